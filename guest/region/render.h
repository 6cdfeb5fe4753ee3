// The region program's 3D renderer: the model primitive-list renderer, the character model
// renderer, the object drawers, the drifting triangles and the scene pass with its overlay
// step (region_main, guest base 0x80100000): routines, words and records.
#pragma once

#include <cstdint>

#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_prim_types = 0x80100000;        // u32[8]: handler of poly_group types 8..15 (image data)
constexpr uint32_t rg_empty_routine = 0x80100CB8;     // returns at once
constexpr uint32_t rg_prim_render = 0x80100CC0;       // a0 = poly_model, a1 = positions, a2 = depths, a3 = table end
constexpr uint32_t rg_char_render = 0x80101620;       // a0 = player, a1 = copy, a2 = view, a3 = table; pass, alt flag
constexpr uint32_t rg_scene_pass = 0x801027E0;        // a1 = layout; v0 := gv_scene_flags, runs on into the body
constexpr uint32_t rg_scene_pass_body = 0x801027E4;   // v0 = scene flags, a1 = layout
constexpr uint32_t rg_overlay_step = 0x80103790;      // the scene pass's overlay step
constexpr uint32_t rg_drift_build = 0x801042F8;       // fills gv_drift_recs and gv_drift_shapes
constexpr uint32_t rg_drift_draw = 0x80104434;        // a0 = view, a1 = table end
constexpr uint32_t rg_draw_sorted = 0x80104818;       // a0 = poly_model, a1 = matrix_rec, a2 = table, a3 = depth offset
constexpr uint32_t rg_draw_flat = 0x80104930;         // a0 = poly_model, a1 = matrix_rec, a2 = one entry

// ---- routines of other parts of the program that the renderer calls ----
constexpr uint32_t rg_gte_set_rotation = 0x8011CAE4;     // a0 = matrix_rec: rotation registers
constexpr uint32_t rg_gte_set_translation = 0x8011CB14;  // a0 = matrix_rec: TRX, TRY, TRZ
constexpr uint32_t rg_gte_set_offset = 0x8011CB34;       // a0 = x, a1 = y of the screen centre
constexpr uint32_t rg_gte_set_distance = 0x8011CB54;     // a0 = projection distance
constexpr uint32_t rg_gte_average3 = 0x8011CC64;         // a0..a2 = depths; v0 = OTZ
constexpr uint32_t rg_gte_project = 0x8011CD74;          // a0 = s16 vector, a1..a3 = outputs; v0 = SZ3 >> 2
constexpr uint32_t rg_gte_normal_clip = 0x8011CDA4;      // a0..a2 = screen positions; v0 = MAC0
constexpr uint32_t rg_gte_rotation_product = 0x8011C7E4; // a0 = M (in, out), a1 = N
constexpr uint32_t rg_gte_rotate_long = 0x8011C684;      // a0 = M, a1 = s32 vector, a2 = output
constexpr uint32_t rg_gte_rotate_short = 0x8011C944;     // a0 = M, a1 = s16 vector, a2 = output
constexpr uint32_t rg_gte_rotation_from_angles = 0x8011CDD4; // a0 = s16 angles, a1 = matrix_rec
constexpr uint32_t rg_gte_orthonormal = 0x8011C594;      // a0 = two s16 vectors, a1 = nine s16
constexpr uint32_t rg_ot_link = 0x8011C204;              // a0 = entry, a1 = packet
constexpr uint32_t rg_random = 0x80111C1C;               // v0 = next value of the random sequence
constexpr uint32_t rg_sprite_list_draw = 0x80101D1C;     // a0 = sprite list
constexpr uint32_t rg_sprite_draw = 0x80101F00;          // a0 = entry, a1 = x, a2 = y, a3 = image number
constexpr uint32_t rg_text_draw = 0x80102150;            // a0 = text, a1 = entry, a2 = font; a3, sp+16, sp+20

// ---- gp words ----
constexpr uint32_t gv_frame_count = region_gp + 208;     // u16
constexpr uint32_t gv_scene_flags = region_gp + 216;     // u16
constexpr uint32_t gv_ctrl_flags = region_gp + 218;      // u16
constexpr uint32_t gv_font_tpage = region_gp + 236;      // u16
constexpr uint32_t gv_model_block = region_gp + 244;     // u32 -> alternate vertex sets
constexpr uint32_t gv_packet_ptr = region_gp + 248;      // u32: packet cursor
constexpr uint32_t gv_down_count = region_gp + 252;      // s16: banner time of the overlay step
constexpr uint32_t gv_count_display = region_gp + 254;   // u16: zoom entry (high byte) and countdown (low byte)
constexpr uint32_t gv_font_clut = region_gp + 256;       // u16
constexpr uint32_t gv_anim_block = region_gp + 280;      // u32 -> scene model table (word offsets)
constexpr uint32_t gv_ot2d = region_gp + 288;            // u32 -> the 16-entry 2D table of this buffer
constexpr uint32_t gv_ot3d_a = region_gp + 352;          // u32 -> 1024-entry 3D table of view A
constexpr uint32_t gv_ot3d_b = region_gp + 356;          // u32 -> 1024-entry 3D table of view B
constexpr uint32_t gv_buffer = region_gp + 360;          // u16: buffer being built, 0 or 1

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
constexpr uint32_t gv_banner_table = 0x8012C340;         // u32 per banner: sprite list
constexpr uint32_t gv_font_table = 0x8012C354;
constexpr uint32_t gv_blink_text = 0x8012EDD8;           // text of the overlay step
constexpr uint32_t gv_image_table = 0x80135AF8;          // image_rec[36] of 16 bytes
constexpr uint32_t depth_array = 0x1F800000;             // u16 per vertex, scratchpad

constexpr uint32_t drift_count = 80, drift_shape_count = 32;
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

// Player-record words the renderer reads beside region_player_rec's (guest/region/player.h);
// data[0] and data[1] are the model copies of the two views, data[2] the part_list (u16 count,
// 10-byte entries whose s16 +0 is the part's vertex count).
namespace render_player {
constexpr int32_t floor_anchors = 788;   // two s16 3-vectors (+788, +796): the floor patches' anchors
constexpr int32_t pulse_centre = 520;    // low halves of xform[13]'s translation words
}  // namespace render_player

}  // namespace region
