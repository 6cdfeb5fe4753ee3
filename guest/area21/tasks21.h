// Guest words of area21: the transition event task, the barrier task and the three hooks
// (all reached by the resident program through routine pointers), the event task's step
// table and the values the resident program sees.
#pragma once

#include <cstdint>

// ---- the transition event task ----
constexpr uint32_t event_task_init = 0x8013D000;     // a0 = task_rec
constexpr uint32_t event_task_init_rest = 0x8013D038;  // where the set-up goes on outside game mode 19
constexpr uint32_t event_task_step = 0x8013D0FC;     // a0 = task_rec, once per frame
constexpr uint32_t event_task_table = 0x8013D6B0;    // six code words, one per step 0..5
constexpr uint32_t event_task_steps = 6;
constexpr uint32_t event_case_start = 0x8013D15C;
constexpr uint32_t event_case_transition = 0x8013D22C;
constexpr uint32_t event_case_scripts = 0x8013D254;
constexpr uint32_t event_case_idle = 0x8013D288;
constexpr uint32_t event_quiet_mode = 19;            // main_rec.game_mode in which neither routine acts
constexpr int16_t event_marked_step = 5;             // a first step that also arms the two script tasks
constexpr uint32_t event_start_status = 5;           // res_query_status(5) and (4) must answer this
constexpr uint32_t event_ready_byte = 3;             // main_rec.status_812c the start needs
constexpr uint32_t event_transition = 6;             // res_start_transition code
constexpr uint32_t event_fade_level = 0x28;          // res_audio_fade(2, 0x28) at the start

// ---- the barrier task ----
constexpr uint32_t barrier_init = 0x8013D308;        // a0 = task_rec
constexpr uint32_t barrier_step = 0x8013D388;        // a0 = task_rec, once per frame
constexpr uint32_t barrier_sound = 0x66;             // looping hum: res_start_sound(1, 0x66)
constexpr uint32_t barrier_sound_range = 0x1800;
constexpr int16_t barrier_x = 0xD80;                 // the line of the barrier: x = 0xD80 ...
constexpr int16_t barrier_z_near = -0x300;           // ... from z = -0x300 ...
constexpr int16_t barrier_z_far = -0x700;            // ... to z = -0x700
constexpr int16_t barrier_z_mid = -0x500;
constexpr int16_t barrier_pass_height = -704;        // pass i (1..5) at y = -704 i / 6
constexpr uint32_t barrier_passes = 5;
constexpr int16_t barrier_sound_x = 0xD00, barrier_sound_y = -0x12E, barrier_sound_z = -0x500;
constexpr int16_t barrier_half_x = 0x100;            // the player box: |x - 0xD80| <= 0x100 ...
constexpr int16_t barrier_half_z = 0x200;            // ... and |z + 0x500| <= 0x200
constexpr int16_t barrier_band_z = 0x1C0;            // middle band: |z + 0x500| <= 0x1C0
constexpr int16_t barrier_body_offset = 0x40;
constexpr int16_t barrier_body_radius = 0x80;
constexpr uint16_t barrier_body_class_a = 0x401;
constexpr uint16_t barrier_body_class_b = 0x202;
constexpr int16_t barrier_body_list = 6;

// ---- the hooks ----
constexpr uint32_t hook_status_word = 0x8013D2A0;    // status 0xA not 5: word +0xA0 of main_rec.rec40_table's record := 4
constexpr uint32_t hook_nothing = 0x8013D300;
constexpr uint32_t hook_status_flag = 0x8013D66C;    // res_set_flag(res_query_status(8) == 5)
constexpr uint32_t hook_word_status = 0xA;
constexpr uint32_t hook_word_value = 4;
constexpr uint32_t hook_word_offset = 0xA0;
constexpr uint32_t hook_flag_status = 8;
