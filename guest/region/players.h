// The region program's fighter simulation (region_main): the player set-up, the per-frame
// update of both players, the player frame step, the animation scripts and their walkers,
// the animation step and the round resets; the words and tables they share (gp = 0x80135888).
// The records themselves are region_player_rec in guest/region/player.h.
#pragma once

#include <cstdint>

#include "guest/region/player.h"
#include "guest/region/time.h"

namespace region {

// ---- player set-up ----
constexpr uint32_t rg_players_setup = 0x801053F8;      // both records, no arguments
constexpr uint32_t rg_player_head = 0x80104FF0;        // a0 = record: head, health, GPU primitives
constexpr uint32_t rg_player_clear_motion = 0x80104DC8; // a0 = record: the motion state cleared

// ---- per-frame update and frame step ----
constexpr uint32_t rg_players_update = 0x8010858C;     // loads gv_control_freeze, runs on into 0x80108594
constexpr uint32_t rg_players_update_body = 0x80108594; // v0 / v1 = gv_control_freeze signed / unsigned
constexpr uint32_t rg_player_step = 0x801083BC;        // a0 = record

// ---- animation scripts ----
constexpr uint32_t rg_script_start = 0x8010A2A8;       // a0 = record, a1 = script header
constexpr uint32_t rg_script_start_loop = 0x8010A33C;  // entries inside the start routine
constexpr uint32_t rg_script_start_mark = 0x8010A37C;
constexpr uint32_t rg_script_start_next = 0x8010A384;
constexpr uint32_t rg_script_start_select = 0x8010A3A0;
constexpr uint32_t rg_script_step = 0x8010A1F8;        // a0 = record; v0 = 1 at an end entry, else 0
constexpr uint32_t rg_script_step_loop = 0x8010A220;   // entries inside the step routine
constexpr uint32_t rg_script_step_mark = 0x8010A260;
constexpr uint32_t rg_script_step_next = 0x8010A268;
constexpr uint32_t rg_script_step_select = 0x8010A284;

// ---- animation step ----
constexpr uint32_t rg_anim_step = 0x80109F30;          // a0 = record
constexpr uint32_t rg_anim_step_both = 0x8010A3C4;     // player 0, then player 1

// ---- round resets and small routines ----
constexpr uint32_t rg_round_reset = 0x8010A078;        // motion and opponent state, four fight counters
constexpr uint32_t rg_players_empty_a = 0x8010A0E0;    // returns at once
constexpr uint32_t rg_player_first_anim = 0x8010A0E8;  // a0 = record: frame, position, mark 0, animation 0
constexpr uint32_t rg_players_empty_b = 0x8010A108;    // returns at once
constexpr uint32_t rg_players_refill = 0x8010A110;     // both health values of both players full
constexpr uint32_t rg_players_first_anim = 0x8010A130; // rg_player_first_anim on both
constexpr uint32_t rg_players_place = 0x8010A174;      // both players placed for the fights
constexpr uint32_t rg_angle_diff = 0x8010A1D0;         // a0, a1 = angles; v0 = a1 - a0 in -2048..2047

// ---- routines of other parts of the program these call ----
constexpr uint32_t rg_cpu_step = 0x8011225C;           // a0 = record: the computer opponent's input
constexpr uint32_t rg_cpu_setup = 0x80112F68;          // a0 = record, a1 = profile selector
constexpr uint32_t rg_cpu_phase_reset = 0x80112FC0;    // a0 = record
constexpr uint32_t rg_motion_entry = 0x801067F8;       // a0 = record: loads gv_control_freeze, runs on
constexpr uint32_t rg_sway_pose = 0x80108028;          // a0 = record: figures of mode 20 and more
constexpr uint32_t rg_body_placed = 0x8010A5FC;        // a0 = record, a1-a3 = x, y, z, sp+16 heading, sp+20 turn
constexpr uint32_t rg_body_build = 0x8010AC5C;         // a0 = record
constexpr uint32_t rg_body_points = 0x8010B83C;        // a0 = record
constexpr uint32_t rg_vib_pulse = 0x80117DF4;          // a0 = port, a1 = value
constexpr uint32_t rg_vib_rumble = 0x80117E0C;         // a0 = port, a1 = value
constexpr uint32_t rg_vib_strength = 0x80117E24;       // a0 = index, a1 = value
constexpr uint32_t rg_hit_statistics = 0x80110534;     // a0 = punch force
constexpr uint32_t rg_effect_step = 0x8011027C;        // no arguments

// ---- gp words ----
constexpr uint32_t gv_title_flag = region_gp + 220;    // u16: the title's port choice (player 0's port)
constexpr uint32_t gv_sticks = region_gp + 316;        // s16 left_x[2], left_y[2], right_x[2], right_y[2]
constexpr uint32_t gv_anim_table = region_gp + 340;    // u32 -> table of u32 offsets (animation i at table + word[i])
constexpr uint32_t gv_control_freeze = region_gp + 392; // s16: frames the raw control vectors count as zero
constexpr uint32_t gv_round_score = region_gp + 404;   // s16: points balance of the round, -16384..16384
constexpr uint32_t gv_vib_level = region_gp + 520;     // u16 pulse[2], strength[2], rumble[2] per port

namespace sticks {
constexpr uint32_t left_x = 0, left_y = 4, right_x = 8, right_y = 12;   // + 2 x port
}  // namespace sticks
namespace vib_level {
constexpr uint32_t pulse = 0, strength = 4, rumble = 8;                 // + 2 x port
}  // namespace vib_level

// ---- fixed words and program data ----
constexpr uint32_t gv_char_data = 0x8014B3F8;          // four areas of 0x7400 bytes
constexpr uint32_t char_area_size = 0x7400;
// The areas: the character files of players 0 and 1, then their second blocks.
constexpr uint32_t char_file1 = gv_char_data + char_area_size;          // 0x801527F8
constexpr uint32_t char_block0 = gv_char_data + 2 * char_area_size;     // 0x80159BF8
constexpr uint32_t char_block1 = gv_char_data + 3 * char_area_size;     // 0x80160FF8
constexpr uint32_t gv_player_root_matrix = 0x8012C8EC; // matrix_rec: the records' root matrices at a clear
constexpr uint32_t gv_rest_pose = 0x8012C954;          // 17 pose entries of 8 bytes
constexpr uint32_t rest_pose_size = 136;

// Scene flag bits these routines read or write (gv_scene_flags, guest/region/screen.h).
namespace scene_bit {
constexpr uint16_t lying = 0x20;                       // set by the frame step while a downed player lies
constexpr uint16_t fight = 0x100, count = 0x200, fight_gate = 0x400, passes_off = 0x800;
constexpr uint16_t fight_mask = 0x500;                 // & fight_mask == fight: the frame step builds the body from the animation
// & fight_mask == fight_open (and passes_off clear): the glove passes run. Neither the rest (0x100)
// nor the introduction, call and bell (0x400) is set: the fight (0x200), the challenge run's timed
// phase (0x200) and the attract run's timed phase (0, hits land but knock nobody down).
constexpr uint16_t fight_open = 0;
constexpr uint16_t ports_fixed = 0x1000;               // at set-up: ports 0 and 1
}  // namespace scene_bit
// gv_ctrl_flags (guest/region/render.h): player i is driven by a human.
constexpr uint16_t ctrl_human0 = 0x4000, ctrl_human1 = 0x8000;

// ---- values of the set-up ----
constexpr uint16_t player_flags_setup = 0x0080;
constexpr int32_t health_full = 0x4000;
constexpr int16_t place_z0 = -128, place_z1 = 128, place_z1_tall = 120;
constexpr int16_t heading1 = 2048;
constexpr int16_t mode_tall = 20;                      // figures of this mode and more: sway pose
constexpr uint32_t image_quads_b = 6, image_quads_a = 8;   // gv_image_table entries of the primitives

// Animation record: s16 frame count, u16 entries per frame, then the entries (12 bytes each).
namespace anim_rec {
constexpr uint32_t frames = 0, entries = 2, data = 4;
constexpr uint32_t entry_size = 12;
}  // namespace anim_rec
constexpr uint32_t anim_pos_per_frame = 128;

// Script entries (u16): below 0x8000 an animation index (then its speed), 0x80nn a mark,
// 0x81nn the end, the rest a jump by 2 x (s16) entry bytes.
constexpr uint16_t script_mark = 0x8000, script_end = 0x8100, script_class = 0xFF00;
namespace script_flag {
constexpr uint16_t x = 1, y = 2, z = 4, heading = 8;
}  // namespace script_flag

}  // namespace region
