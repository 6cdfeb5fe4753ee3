// The region program's hit meter (region_main): its state (the per-frame update and the
// reset), the four displayed number records, the HUD packets built once per match and the
// HUD drawing of each frame; the words, records and packets they keep (gp = 0x80135888).
// A hit enters the meter through 0x80110534 (guest/region/players.h, rg_hit_statistics).
#pragma once

#include <cstdint>

#include "guest/region/screen.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_meter_number_init = 0x8010DAFC;  // a0 = region_hud_number_rec, a1 = value
constexpr uint32_t rg_meter_reset = 0x8010DC54;        // no arguments
constexpr uint32_t rg_meter_setup = 0x8010DF90;        // no arguments: the HUD packets, the numbers, the reset
constexpr uint32_t rg_meter_update = 0x8010E390;       // no arguments, once per frame
constexpr uint32_t rg_meter_needle = 0x8010E8C4;       // a0 = needle packet, a1 = value
constexpr uint32_t rg_meter_draw = 0x8010E9D8;         // loads gv_buffer and gv_meter_value, runs on into 0x8010E9E0
constexpr uint32_t rg_meter_draw_body = 0x8010E9E0;    // v0 = buffer, a1 = the value needle's value

// ---- gp words (s16 unless noted) ----
constexpr uint32_t gv_digit_divisors_init = region_gp + 16;  // s16 [4]: the packet set-up's digit divisors
constexpr uint32_t gv_digit_divisors = region_gp + 24;       // s16 [4]: the meter's digit divisors
constexpr uint32_t gv_digit_steps_top = region_gp + 32;      // u8 [4]: x advance after each digit, row y 168
constexpr uint32_t gv_digit_steps_bottom = region_gp + 36;   // u8 [4]: the same, row y 196
constexpr uint32_t gv_param18 = region_gp + 292;             // best hit count ever (kept by main)
constexpr uint32_t gv_param16 = region_gp + 300;             // best peak ever (kept by main)
constexpr uint32_t gv_record_delay = region_gp + 418;        // frames until the record label flashes
constexpr uint32_t gv_hit_count = region_gp + 444;           // hits since the reset
constexpr uint32_t gv_meter_target = region_gp + 446;        // the value the needle is driven toward
constexpr uint32_t gv_meter_value = region_gp + 448;         // the value the needle shows
constexpr uint32_t gv_meter_hold = region_gp + 450;          // frames the target is held after a hit
constexpr uint32_t gv_record_flash = region_gp + 452;        // frames left of the record label's flash
constexpr uint32_t gv_meter_speed = region_gp + 454;         // the needle's speed per frame
constexpr uint32_t gv_meter_peak = region_gp + 456;          // highest value since the reset
constexpr uint32_t gv_meter_last_peak = region_gp + 458;     // last peak, held for a while
constexpr uint32_t gv_meter_last_hold = region_gp + 460;     // frames left of the last peak's hold

// ---- number records and packets (two copies each, one per buffer) ----
constexpr uint32_t gv_meter_num_best = 0x80168418;       // region_hud_number_rec: the best peak, halved
constexpr uint32_t gv_meter_num_hits = 0x80168730;       // the hit count
constexpr uint32_t gv_meter_num_last = 0x80168908;       // the last peak, halved
constexpr uint32_t gv_meter_num_best_hits = 0x80168AE0;  // the best hit count
constexpr uint32_t gv_meter_mode_panel = 0x80168560;     // draw mode, + 12 b: sprite 16's page
constexpr uint32_t gv_meter_label_bottom_r = 0x80168578; // sprites, + 20 b
constexpr uint32_t gv_meter_label_top_r = 0x801685A0;
constexpr uint32_t gv_meter_record_label = 0x80168708;
constexpr uint32_t gv_needle_value = 0x80168878;         // shaded quadrilaterals, + 36 b
constexpr uint32_t gv_needle_best = 0x801688C0;
constexpr uint32_t gv_meter_mode_font = 0x80168A50;      // draw mode, + 12 b: sprite 15's page
constexpr uint32_t gv_meter_label_bottom = 0x80168A68;   // sprites, + 20 b
constexpr uint32_t gv_meter_dial = 0x80168A90;
constexpr uint32_t gv_meter_label_top = 0x80168AB8;
constexpr uint32_t meter_font_image = 15, meter_panel_image = 16;   // gv_image_table entries

// region_hud_number_rec: one displayed number (328 bytes).
namespace region_hud_number_rec {
constexpr int16_t value = 0;     // s16: the value the digits were made from
constexpr int16_t digits = 2;    // u8 [4]: quotients, most significant first
constexpr int16_t sprites = 8;   // 2 x 8 sprite packets: buffer b at +8 + 160 b, packet j at + 20 j
constexpr uint32_t size = 328;
constexpr int16_t group_size = 160;
constexpr uint32_t packets = 8, shown = 4;
}  // namespace region_hud_number_rec
constexpr uint32_t meter_digit_count = 4;

// needle_packet: a shaded quadrilateral (36 bytes): vertex k's colour at +4 + 8 k, its x, y
// at +8 + 8 k; the command byte at +7.
namespace needle_packet {
constexpr int16_t code = 7, colour = 4, x = 8, y = 10, stride = 8;
constexpr uint32_t size = 36;
constexpr uint32_t tag = 0x08000000;
constexpr uint8_t shaded_quad = 0x38;
}  // namespace needle_packet

// ---- values ----
constexpr int16_t meter_hold_frames = 16, meter_last_hold_frames = 90, meter_flash_frames = 128;
constexpr int16_t meter_decay = 4, meter_push_min = 32, meter_push_max = 128, meter_push_bias = 8;
constexpr uint16_t meter_settle_window = 66;           // (x + 32) & 0xFFFF below this: -32 .. 33
constexpr uint16_t meter_flash_bit = 8;                // the record label shows while this bit is set
constexpr int16_t needle_centre_x = 48, needle_centre_y = 128;
constexpr int32_t needle_full_turn = 4000;             // values per turn of the dial
constexpr int16_t digit_width = 12, digit_height = 16;
constexpr int16_t digits_row_top = 168, digits_row_bottom = 196;
constexpr int16_t digits_left = 20, digits_right = 236;

}  // namespace region
