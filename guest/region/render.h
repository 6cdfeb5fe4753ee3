// The region program's 3D renderer: the model primitive-list renderer, the character model
// renderer, the object drawers, the drifting triangles and the scene pass with its overlay
// step (region_main, guest base 0x80100000): routines, words and records.
#pragma once

#include <cstdint>

#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/gte.h"
#include "guest/region/screen.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_prim_types = 0x80100000;        // u32[8]: handler of poly_group types 8..15 (image data)
constexpr uint32_t rg_empty_routine = 0x80100CB8;     // returns at once
constexpr uint32_t rg_prim_render = 0x80100CC0;       // a0 = poly_model, a1 = positions, a2 = depths, a3 = table end
// Its eight layout handlers, the words of rg_prim_types in type order: textured triangle, textured
// quad, shaded textured triangle, shaded textured quad, flat triangle, flat quad, shaded
// triangle, shaded quad.
constexpr uint32_t rg_prim_handlers[8] = {0x80100DA0, 0x80100E6C, 0x80100F88, 0x80101054,
                                          0x80101170, 0x8010123C, 0x80101358, 0x80101424};
constexpr uint32_t rg_char_render = 0x80101620;       // a0 = player, a1 = copy, a2 = view, a3 = table; pass, alt flag
constexpr uint32_t rg_scene_pass = 0x801027E0;        // a1 = layout; v0 := gv_scene_flags, runs on into the body
constexpr uint32_t rg_scene_pass_body = 0x801027E4;   // v0 = scene flags, a1 = layout
constexpr uint32_t rg_overlay_step = 0x80103790;      // the scene pass's overlay step
constexpr uint32_t rg_drift_build = 0x801042F8;       // fills gv_drift_recs and gv_drift_shapes
constexpr uint32_t rg_drift_draw = 0x80104434;        // a0 = view, a1 = table end
constexpr uint32_t rg_draw_sorted = 0x80104818;       // a0 = poly_model, a1 = matrix_rec, a2 = table, a3 = depth offset
constexpr uint32_t rg_draw_flat = 0x80104930;         // a0 = poly_model, a1 = matrix_rec, a2 = one entry

// The routines the renderer calls are named in gte.h (GTE library), gpu.h (rg_ot_link),
// game_services.h (rg_rand_next) and screen.h (sprites and text), with the gp words and tables
// the 2D side shares (gv_scene_flags, gv_packet_ptr, gv_buffer, gv_ot2d, the font words,
// gv_banner_table, gv_font_table, gv_image_table).

// ---- gp words ----
constexpr uint32_t gv_frame_count = region_gp + 208;     // u16
constexpr uint32_t gv_ctrl_flags = region_gp + 218;      // u16
constexpr uint32_t gv_model_block = region_gp + 244;     // u32 -> alternate vertex sets
constexpr uint32_t gv_down_count = region_gp + 252;      // s16: banner time of the overlay step
constexpr uint32_t gv_count_display = region_gp + 254;   // u16: zoom entry (high byte) and countdown (low byte)
constexpr uint32_t gv_anim_block = region_gp + 280;      // u32 -> scene model table (word offsets)
constexpr uint32_t gv_ot3d_a = region_gp + 352;          // u32 -> 1024-entry 3D table of view A
constexpr uint32_t gv_ot3d_b = region_gp + 356;          // u32 -> 1024-entry 3D table of view B

// ---- fixed words and program data ----
constexpr uint32_t gv_region_view_matrix = 0x80135D38;   // matrix_rec: view A
constexpr uint32_t gv_region_view_matrix2 = 0x801470A8;  // matrix_rec: view B
constexpr uint32_t gv_drift_recs = 0x80145D58;           // 80 drift_rec
constexpr uint32_t gv_drift_shapes = 0x801470C8;         // 32 shapes of three 8-byte vertices
constexpr uint32_t gv_drift_colours = 0x8012C8B4;        // u32[8]: colour and command word per record & 7
constexpr uint32_t gv_drift_base = 0x8012C8D4;           // three 8-byte vertices: the base triangle
constexpr uint32_t gv_sine_table = 0x8012DFB8;           // s16[1024], 1.0 = 1024
constexpr uint32_t gv_backdrop_packets = 0x8012C2A8;     // two 16-byte packets, one per buffer
constexpr uint32_t gv_zoom_table = 0x8012C578;           // 10 zoom entries of 6 bytes
constexpr uint32_t gv_blink_text = 0x8012EDD8;           // text of the overlay step
constexpr uint32_t depth_array = 0x1F800000;             // u16 per vertex, scratchpad

constexpr uint32_t drift_count = 80, drift_shape_count = 32;
constexpr int16_t drift_shape_size = 24, drift_shape_vertex = 8;   // a shape's bytes, a vertex's
constexpr uint32_t stored_vertex_limit = 512;            // position words and depth entries a drawer stores

// poly_model: a vertex array and groups of polygon records with ready-made packets.
namespace poly_model {
constexpr uint32_t vertex_count = 0;   // u16
constexpr uint32_t vertices = 8;       // u32: offset of the 8-byte vertices (s16 x, y, z, pad)
constexpr uint32_t group_count = 16;   // u32
constexpr uint32_t groups = 20;        // u32[group_count]: offsets of the poly_groups
}  // namespace poly_model
namespace poly_group {
constexpr uint32_t count = 0;          // u16: records
constexpr uint32_t type = 2;           // u16: 8..15 selects the layout, others skip the group
constexpr uint32_t records = 4;
}  // namespace poly_group
constexpr uint32_t poly_type_first = 8, poly_layout_count = 8;

// drift_rec: one drifting triangle.
namespace drift_rec {
constexpr int16_t x = 0, y = 2, z = 4, phase = 6;
constexpr uint32_t size = 8;
}  // namespace drift_rec
// A record's x and z stay in -512..511 ((v & 0x3FF) - 512), its y in -512..-1 (v | 0xFE00).
constexpr uint16_t drift_wrap_mask = 0x3FF, drift_y_floor = 0xFE00;
constexpr int16_t drift_wrap_centre = 512;

// Player-record words the renderer reads beside region_player_rec's (guest/region/player.h);
// data[0] and data[1] are the model copies of the two views, data[2] the part_list (u16 count,
// 10-byte entries whose s16 +0 is the part's vertex count).
namespace render_player {
constexpr int32_t floor_anchors = 788;   // two s16 3-vectors (+788, +796): the floor patches' anchors
constexpr int32_t pulse_centre = 520;    // low halves of xform[13]'s translation words
}  // namespace render_player

}  // namespace region
