// The region program's small game services (region_main): the effect list (clear, spawn with
// its full-table tail, step), the camera, orbit, intro-camera and title-choice setters, the
// hit statistics, the selection file's load, the four-digit number records (split, place),
// and the analog stick response with the dead-zone tables it reads (gp = 0x80135888).
//
// Words named elsewhere that these routines use: gv_effect_table, effect_rec and the two
// per-kind tables (guest/region/body.h); gv_camera_vec, gv_camera_spin, gv_rand_pair,
// gv_camera_aux (body.h); gv_region_view_matrix (render.h); the hit meter's gv_hit_count,
// gv_meter_target, gv_meter_hold, gv_record_delay, gv_param18, gv_digit_divisors and
// region_hud_number_rec (hit_meter.h); gv_image_table, gv_buffer, gv_ot2d (screen.h);
// gv_sine_table (render.h), gv_hypot_table (vector.h); gv_char_data (players.h). The effect
// step and the hit statistics keep the names the fighter code gave them in players.h:
// rg_effect_step (0x8011027C) and rg_hit_statistics (0x80110534).
#pragma once

#include <cstdint>

#include "guest/region/body.h"
#include "guest/region/hit_meter.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/time.h"
#include "guest/region/vector.h"

namespace region {

// ---- effect list ----
constexpr uint32_t rg_effect_clear = 0x801100E4;       // life := 0 in records 0..7
constexpr uint32_t rg_effect_spawn = 0x8011012C;       // a0-a2 = x, y, z, a3 = kind, sp+16 = size (u16); v0 = record
constexpr uint32_t rg_effect_spawn_full = 0x80110204;  // the spawn's tail for a full table: v0 = 0, jr ra

// ---- camera, hit-count and menu state setters ----
constexpr uint32_t rg_camera_reset = 0x8011020C;       // angles and orbit := 0, view A's rotation for (0, 0, 0)
constexpr uint32_t rg_orbit_start = 0x8011024C;        // a0 = pitch: gv_rand_pair := (pitch, a random yaw)
constexpr uint32_t rg_camera_aux_reset = 0x80110270;   // gv_camera_aux := 0
constexpr uint32_t rg_selection_file_load = 0x8011034C; // the selection file into gv_char_data; v0 = the loader's result
constexpr uint32_t rg_menu_choice_reset = 0x80110684;  // gv_menu_choice := 0

constexpr uint32_t gv_camera_orbit = region_gp + 434;  // s16 [3]: +0, +2 never read; +4 is gv_camera_spin
constexpr uint32_t gv_menu_choice = region_gp + 420;   // s16: the title menu's item when it opens
constexpr uint32_t gv_selection_file_name = 0x80100030; // the selection file's name (program data)

// ---- four-digit number records ----
constexpr uint32_t rg_number_split = 0x8011046C;       // a0 = region_hud_number_rec, a1 = value
constexpr uint32_t rg_number_place = 0x80110588;       // a0 = record, a1 = x, a2 = y, a3 -> u8 [4] x advances
constexpr uint16_t digit_font_step = 12;               // texels from one digit to the next in the font

// ---- analog stick response ----
constexpr uint32_t rg_stick_tables = 0x80110D64;       // a0 = dead-zone radius, a1 = full-deflection value
constexpr uint32_t rg_stick_tables_pass = 0x80110F78;  // the circle table's loop head (a wrapper of the body)
constexpr uint32_t rg_stick_tables_x = 0x80110F98;     // inside a pass, the x product read (a wrapper)
constexpr uint32_t rg_stick_response = 0x80111004;     // a0 = x, a1 = y offsets: gv_stick_out
constexpr uint32_t stick_response_after_angle = 0x80111110;   // return address of its angle call

constexpr uint32_t gv_stick_out = region_gp + 284;     // s16 x, y: the last conversion
constexpr uint32_t gv_stick_dead_zone = region_gp + 472;   // s16: dead-zone radius, at most 64
constexpr uint32_t gv_stick_range = region_gp + 474;   // s16: a full deflection's value, 1..1024 (not read back)
constexpr uint32_t gv_stick_scale_table = 0x80168C88;  // s32 [129]: scale for j/1024 turn from the nearest axis
constexpr uint32_t gv_stick_circle_table = 0x80168E90; // {s16 x, s16 y} [1024]: the dead-zone circle by direction

constexpr int16_t stick_dead_zone_max = 64;
constexpr int16_t stick_range_min = 2, stick_range_max = 1024;   // below min: 1
constexpr int32_t stick_scale_entries = 129, stick_circle_entries = 1024;
constexpr int16_t stick_edge = 128;                    // half-width of the stick's square range
constexpr uint32_t stick_scale_shift = 4;              // the scale carries 16 L r / (L - d)
constexpr uint32_t stick_out_shift = 11;               // an output is the product / 2048
constexpr uint32_t sine_shift = 10;                    // gv_sine_table's 1.0 = 1024
constexpr int16_t sine_quarter = 256;                  // a quarter turn in the table's 1024 entries
constexpr uint16_t sine_mask = 1023;

}  // namespace region
