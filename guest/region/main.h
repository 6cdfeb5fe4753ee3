// The region program's main routine, its vertical-blank callback and the saved values'
// defaults (region_main), the start code (region_extra), and the words they own: the
// scratchpad parameter block launch_rec, the display buffers, ordering tables and packets
// laid out at start-up, the frame hand-over flags, the saved values and the start-up's files
// (gp = 0x80135888).
#pragma once

#include <cstdint>

#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_start_code = 0x80100C84;       // region_extra: clears the zero data, gp, jumps to main
constexpr uint32_t rg_start_clear_loop = 0x80100C94; // its clearing loop
constexpr uint32_t rg_start_jump = 0x80100CA8;       // after the loop: gp, then the jump to main
constexpr uint32_t rg_vsync_callback = 0x801136D4;   // the per-frame callback, at interrupt time
constexpr uint32_t rg_saved_defaults = 0x801137F0;   // every saved value to its default
constexpr uint32_t rg_main = 0x801138B8;             // start-up, attract loop, title, shut-down; v0 = 0

// The routines main hands the screen to are named by the headers of the program's parts
// that carry them: rg_match (match.h), rg_title_screen, rg_demo_screen (screens.h), the game
// modes (modes.h), rg_stick_tables, rg_menu_choice_reset (services.h).

// ---- the parameter block at the start of the scratchpad (130 bytes) ----
constexpr uint32_t launch_block = 0x1F800000;
namespace launch_rec {
constexpr int16_t flags = 0x00;         // u16: low half of gv_options, outside the checksum
constexpr int16_t tag = 0x02;           // 12 bytes: gv_launch_tag, zero-padded
constexpr int16_t checksum = 0x0E;      // u16: makes the 64 halfwords from +0x02 sum to 0
constexpr int16_t values = 0x10;        // u16: high half of gv_options
constexpr int16_t param16 = 0x12, param18 = 0x14;
constexpr int16_t param30 = 0x20;       // u16: entries of gv_unlocked_chars in use
constexpr int16_t chars = 0x22;         // 20 pairs of u16 (character, best knock-out), 4 bytes apart
constexpr int16_t best_ko = 0x24;
constexpr int16_t pair_size = 4;
constexpr int16_t summed = 0x02;        // the checksummed halfwords: +0x02 up to +0x82
constexpr uint32_t summed_halves = 64;
constexpr uint32_t tag_bytes = 12;
constexpr uint32_t size = 0x82;
}  // namespace launch_rec
constexpr uint32_t gv_launch_tag = 0x8012E990;       // the program's tag string (at most 12 bytes)
constexpr uint32_t launch_foreign_stereo = 0x2;      // flags bit of a damaged or foreign block ...
constexpr uint32_t launch_foreign_option = 0x10000;  // ... that sets this option bit

// ---- saved values (kept in launch_rec between runs) ----
constexpr uint32_t gv_param30 = region_gp + 232;     // s16: entries of gv_unlocked_chars in use, 1..20
constexpr uint32_t gv_unlocked_chars = 0x80135AD0;   // s16[20]: characters the selection offers
constexpr uint32_t gv_best_ko = 0x80135AA8;          // s16[20]: best knock-out per entry, 1024 = none
constexpr uint32_t gv_default_chars = 0x8012EAD4;    // s16[5]: the first five entries' defaults
constexpr uint32_t saved_chars = 20, default_char_count = 5, roster_size = 20;
constexpr uint32_t draw_min_chars = 4;               // different characters the attract draw needs
constexpr int16_t best_ko_none = 1024, param16_default = 2000, param18_default = 50;

// ---- frame hand-over (gv_frame_flags and its bits: pads.h) ----
constexpr uint32_t gv_prev_vsync_cb = region_gp + 500; // u32: the callback main replaced
constexpr uint32_t gv_load_blink = region_gp + 504;  // u16: vertical blanks of the loading display
constexpr uint16_t load_blink_bit = 0x10;            // set: buffer 0's display environment

// ---- controllers (gv_pad_state, gv_region_pad_buf, gv_pad_actuators: pads.h) ----
constexpr uint32_t pad_act_levels = 2, pad_act_level_count = 2;
constexpr uint8_t pad_act_byte0 = 1, pad_act_byte1 = 64;
constexpr uint32_t port_code_1 = 0x00, port_code_2 = 0x10;

// ---- display buffers, ordering tables and the packets main builds (per buffer b) ----
constexpr uint32_t gv_region_envs = 0x8016A0D0;       // disp_env_rec[2] (guest/region/gpu_env.h)
constexpr uint32_t gv_region_draw_envs = 0x8016A128;  // draw_env_rec[2]
constexpr uint32_t gv_ot2d_tables = 0x80147028;      // 16-entry tables, 64 bytes apart
constexpr uint32_t gv_ot3d_tables = 0x801473F8;      // two 1024-entry tables a buffer, 8192 apart
constexpr uint32_t ot2d_entries = 16, ot3d_entries = 1024, ot2d_size = 64, ot3d_size = 4096,
                   ot3d_pair_size = 8192;
constexpr uint32_t gv_env_packet = 0x8016A040;       // 64-byte drawing-environment packets
constexpr uint32_t env_packet_size = 64;
constexpr uint32_t gv_half_area = 0x8016A0F8;        // left, right drawing-area packets (12 bytes)
constexpr uint32_t gv_half_offset = 0x8016A1E0;      // left, right drawing-offset packets
constexpr uint32_t half_packet_size = 12, half_pair_size = 24;
constexpr int16_t half_offset_shift = 80;
constexpr int16_t screen_w = 320, screen_h = 240, draw_h = 224;
constexpr int16_t disp_y1 = 256, draw_y0 = 264, draw_y1 = 8;

// ---- the loading screen ----
constexpr uint32_t gv_splash_prims = 0x8012EAE0;     // three 20-byte sprites
constexpr uint32_t splash_prim_size = 20;
constexpr uint16_t splash_page_a = 0x108, splash_page_b = 0x10C, splash_page_c = 0x18;
constexpr int16_t splash_x = 512, splash_y1 = 256, splash_clut_y0 = 510, splash_clut_y1 = 511;

// ---- files ----
constexpr uint32_t txt_file_splash = 0x80100060;     // loading screen: two TIM images
constexpr uint32_t txt_file_images = 0x80100070;     // TIM images of gv_image_table
constexpr uint32_t txt_file_seq = 0x8010007C;        // sound header file: bank headers, tunes
constexpr uint32_t txt_file_samples = 0x8010008C;    // sound samples of both banks
constexpr uint32_t txt_file_common = 0x80100098;     // common data: three sub-blocks
constexpr uint32_t gv_image_page_bits = 0x8012E908;  // u16[36] ORed into image_rec.tpage
constexpr uint32_t image_entries = 36;
constexpr uint32_t gv_common_data = region_gp + 228; // u32 -> the common data file
// gv_char_file_name and gv_loaded_char are frames.h's (the character slot load), gv_p1_char
// and gv_p2_char modes.h's.
constexpr uint16_t loaded_none = 0xFFFF;              // gv_loaded_char (frames.h): no entry
constexpr uint16_t char_entries = 40;                // archive entries a slot can hold: 0..39
constexpr uint32_t sample_ram_base = 0x1010;         // sound-RAM address of bank 0's samples
constexpr int16_t stick_dead_zone = 48, stick_half_range = 64;

// ---- sound settings of the start-up ----
constexpr uint32_t snd_voices = 16, snd_master = 127, snd_reverb = 4, snd_depth_play = 20,
                   snd_bank_full = 127;

// ---- attract loop and shut-down ----
constexpr uint16_t attract_flags = 0x6000;
constexpr int16_t code_title = 0x100, code_defaults = 0x400;
constexpr int16_t title_series = 0, title_versus = 1, title_challenge = 2, title_demo = 3;
constexpr uint32_t attract_tune = 1, sound_menu_open = 3;
constexpr uint32_t draw_mask = 4095;
constexpr uint32_t stop_wait_a = 30, stop_wait_b = 10;
constexpr uint32_t rcnt_class = 0xF2000000;

// ---- the start code's zero-initialised area ----
constexpr uint32_t zero_data_start = 0x80135950, zero_data_end = 0x80170E50;   // end exclusive

}  // namespace region
