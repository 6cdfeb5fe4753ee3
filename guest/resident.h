// Guest addresses of the resident program's routines (guest code 0x80010000-0x80100000)
// that the modules call by guest call: arguments in a0-a3 (fifth and later at sp+16),
// result in v0. What each caller passes and relies on is stated with the caller.
#pragma once

#include <cstdint>

// ---- screen and frame ----
constexpr uint32_t res_begin_screen = 0x8005CFEC;
constexpr uint32_t res_reset_gpu = 0x80028350;
constexpr uint32_t res_begin_frame = 0x8001325C;
constexpr uint32_t res_service_frame = 0x8005DF48;
constexpr uint32_t res_wait_gpu_idle = 0x800286CC;
constexpr uint32_t res_wait_vsync = 0x8002E520;
constexpr uint32_t res_put_disp_env = 0x80028EFC;
constexpr uint32_t res_put_draw_env = 0x80028D30;
constexpr uint32_t res_draw_ot = 0x80028CC0;
constexpr uint32_t res_clear_vram_rect = 0x80028850;
constexpr uint32_t res_load_image_b = 0x8002AE18;
constexpr uint32_t res_set_vsync_callback = 0x8002E7C0;  // returns the previous callback
constexpr uint32_t res_draw_cursor_box = 0x8008211C;     // a0 = x, a1 = y, a2 = width

// ---- vertical-blank services ----
constexpr uint32_t res_vsync_task_c = 0x8001300C;
constexpr uint32_t res_vsync_task_a = 0x8009BA90;
constexpr uint32_t res_vsync_task_b = 0x80088578;

// ---- loading and memory ----
constexpr uint32_t res_start_file_load = 0x80011194;
constexpr uint32_t res_poll_file_load = 0x800116C0;      // negative once the load is over
constexpr uint32_t res_service_file_load = 0x800125B8;
constexpr uint32_t res_reset_heap = 0x8008C01C;
constexpr uint32_t res_alloc = 0x8008C09C;               // returns the block

// ---- controllers ----
constexpr uint32_t res_stop_pads = 0x8002B4C0;
constexpr uint32_t res_init_pad_buffers = 0x8002B940;
// One of the routines of the front end's controller restart; the gameplay screens call
// it on their way out.
constexpr uint32_t res_loader_reset = 0x80012CA0;

// ---- sound ----
constexpr uint32_t res_audio_init = 0x80086170;
constexpr uint32_t res_audio_stop = 0x80086FD0;
constexpr uint32_t res_play_sound = 0x800877F8;          // a0 = sound id

// ---- memory card ----
constexpr uint32_t res_card_request = 0x80010000;        // a0 = request code, a1 = 0
constexpr uint32_t res_card_sync = 0x80021EC8;
constexpr uint32_t res_prepare_card_slot = 0x8001078C;
constexpr uint32_t res_slot_completion = 0x8009816C;
constexpr uint32_t res_finish_card_screen = 0x80095D44;
constexpr uint32_t res_query_value = 0x800962B0;         // a0 = 0; v0 = the value

// ---- 3D ----
constexpr uint32_t res_set_projection_distance = 0x8002FAF0;
constexpr uint32_t res_init_3d_screen = 0x80015D58;
constexpr uint32_t res_init_3d_screen_b = 0x800323F8;
constexpr uint32_t res_make_identity_matrix = 0x8004637C;
constexpr uint32_t res_rotate_matrix_x = 0x800306F0;
constexpr uint32_t res_rotate_matrix_y = 0x80030890;
constexpr uint32_t res_rotate_matrix_z = 0x80030A30;
constexpr uint32_t res_rotate_matrix_by_angles = 0x80030BD0;
constexpr uint32_t res_scale_matrix = 0x80030E60;
constexpr uint32_t res_mul_matrix = 0x8002FF50;
constexpr uint32_t res_apply_matrix_lv = 0x80030450;
constexpr uint32_t res_normalize_vector_l = 0x800301B0;
constexpr uint32_t res_sqrt = 0x800303C0;
constexpr uint32_t res_sin = 0x8002FB50;                 // 4096 per turn, 4.12 result
constexpr uint32_t res_cos = 0x8002FC20;                 // 4096 per turn, 4.12 result
constexpr uint32_t res_approach_value = 0x800463A4;
constexpr uint32_t res_bind_instance_model = 0x80015C34;
constexpr uint32_t res_set_model_view = 0x800160EC;
constexpr uint32_t res_draw_backdrop = 0x8001A414;
constexpr uint32_t res_draw_scene_part = 0x800180B8;

// ---- text ----
constexpr uint32_t res_printf = 0x800A3720;

// ---- threads, critical sections, interrupt chains, cache ----
constexpr uint32_t res_get_gp = 0x8002F200;              // v0 = gp value for a new thread
constexpr uint32_t res_enter_critical = 0x8002F210;
constexpr uint32_t res_open_thread = 0x8002F220;         // a0 = routine, a1 = stack top, a2 = gp; v0 = handle
constexpr uint32_t res_exit_critical = 0x8002F230;
constexpr uint32_t res_close_thread = 0x8002F240;        // a0 = handle
constexpr uint32_t res_change_thread = 0x8002F250;       // a0 = handle
constexpr uint32_t res_remove_int_handler = 0x8002F260;  // a0 = priority, a1 = handler record
constexpr uint32_t res_set_counter_switch = 0x8002F270;
constexpr uint32_t res_install_int_handler = 0x8002F280;
constexpr uint32_t res_flush_cache = 0x8002F290;

// ---- front end: the root's controller restart and start-up file choice ----
constexpr uint32_t res_pad_restart_a = 0x8002B4A0;       // no argument
constexpr uint32_t res_pad_restart_b = 0x8002F1F0;       // a0 = 0
constexpr uint32_t res_start_file_choice = 0x80086408;   // negative: the root loads its alternative start-up file

// ---- front end: card menu ----
// Called with a0 = 1 when a card-menu question's first answer leaves the card screens.
constexpr uint32_t res_card_menu_leave = 0x80095E80;
