// The region program's frame routines (region_main): the six routines that produce one frame
// of a 3D game scene each, the frame skip, the per-frame game update, the ordering-table
// reset and three small flow routines (a character file into its slot, the sound output
// option, the option word's default); the words and packets they use (gp = 0x80135888).
#pragma once

#include <cstdint>

#include "guest/region/main.h"
#include "guest/region/time.h"

namespace region {

// ---- frame routines (no arguments, v0 = 0) ----
constexpr uint32_t rg_frame_play = 0x80114778;      // play: game update, play camera, one or two views
constexpr uint32_t rg_frame_rest = 0x8011496C;      // rest between rounds: game update, sweep, two views
constexpr uint32_t rg_frame_decision = 0x80114AE0;  // introduction and decision: animation only, sweep, two views
constexpr uint32_t rg_frame_winner = 0x80114C80;    // knock-out winner: losers step, orbit, one view
constexpr uint32_t rg_frame_attract = 0x80117F7C;   // game update, orbit, effects, one view
constexpr uint32_t rg_frame_ending = 0x8011800C;    // record 0 animated, orbit, one view
constexpr uint32_t rg_frame_skip = 0x80117E8C;      // a0 = frames (low 16 bits) ended without drawing

// ---- per-frame game update ----
constexpr uint32_t rg_game_update = 0x80114654;       // loads gv_play_active, runs on into 0x80114658
constexpr uint32_t rg_game_update_body = 0x80114658;  // v0 = gv_play_active (s16)

// ---- ordering tables and small flow routines ----
constexpr uint32_t rg_ot_reset = 0x80117D00;        // every table of both buffers emptied
constexpr uint32_t rg_char_slot_load = 0x80117ED0;  // a0 = slot, a1 = archive entry
constexpr uint32_t rg_sound_output = 0x80117F48;    // bit 0 of gv_options to the sound driver
constexpr uint32_t rg_options_default = 0x80117F68; // gv_options := options_default

// The routines of other parts of the program these call are named by their headers:
// rg_frame_end, rg_vib_update (pads.h), rg_stick_response (services.h); so are the words
// gv_stick_out (services.h), gv_frame_routine, gv_play_active (match.h), gv_region_pad_buf
// and its bytes (pads.h), and the tables and packets main lays out (main.h).

// ---- gp words ----
constexpr uint32_t gv_loaded_char = region_gp + 496;    // u16 [2]: archive entry in each slot, 0xFFFF none

// ---- fixed words and program data ----
constexpr uint32_t gv_char_file_name = 0x8012EAC4;      // indexed name: 0, entry, archive name
constexpr uint32_t char_slot_size = 0x7400;             // a slot's file block in gv_char_data

constexpr uint32_t ot2d_stride = 4 * ot2d_entries, ot3d_stride = 8 * ot3d_entries;
constexpr int16_t ot3d_last = 4 * (ot3d_entries - 1);   // byte offset of entry 1023
constexpr int16_t ot3d_near = 4 * 767;                  // byte offset of entry 767: one view stops here
constexpr int16_t ot2d_views = 16;                      // byte offset of entry 4: the 3D views

// Split-view packets, one set per buffer b: the halves' drawing areas and offsets (gv_half_area,
// gv_half_offset: 24 bytes per buffer, left then right), the whole drawing environment
// (gv_env_packet: 64), the overlay primitive (16).
constexpr uint32_t gv_split_overlay_prims = 0x8012E970;
constexpr uint32_t half_stride = 24, half_right = 12, env_stride = 64, overlay_stride = 16;

// gv_scene_flags bits of the frame routines.
namespace frame_flags {
constexpr uint16_t challenge = 0x0010, stepped = 0x0020, loser0 = 0x4000, split = 0x2000;
}  // namespace frame_flags
constexpr uint16_t ctrl_pad1 = 0x8000;                  // gv_ctrl_flags: record 1 steered by a pad

constexpr uint32_t options_default = 0x00010003;

}  // namespace region
