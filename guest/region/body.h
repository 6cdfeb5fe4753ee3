// The region program's body geometry and cameras (region_main): the body part transforms from
// an animation, the skeleton builder from the record's pose, its two-segment limb solver, the
// normalised cross product they use, the body key points, the hit effect spawners with the
// effect record they fill; the in-game camera, the orbiting camera of the screens around a
// round, the intro sweep, and the pass that draws the hit effects as screen-facing squares
// into both 3D views, with the words they keep (gp = 0x80135888). The records are
// region_player_rec (guest/region/player.h); the view matrices are gv_region_view_matrix and
// gv_region_view_matrix2 (guest/region/render.h).
#pragma once

#include <cstdint>

#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/time.h"

namespace region {

// ---- routines (the body transforms rg_body_placed, the skeleton rg_body_build and the key
// points rg_body_points are named in guest/region/players.h) ----
constexpr uint32_t rg_cross_unit = 0x8010A3F8;         // a0 = out (4 words), a1 = u, a2 = v: unit(v x u)
constexpr uint32_t rg_body_placed_loop = 0x8010A7DC;   // entries of the second translation of its part loop
constexpr uint32_t rg_body_placed_copy = 0x8010AA00;
constexpr uint32_t rg_body_placed_turn = 0x8010AAC8;
constexpr uint32_t rg_effect_small = 0x8010C430;       // a0-a2 = x, y, z: three sparks
constexpr uint32_t rg_effect_large = 0x8010C768;       // a0-a2 = x, y, z, a3 = strength, sp+16 -> s16 direction

// ---- program data ----
constexpr uint32_t gv_part_parent_table = 0x8012CA0C;  // s16[14]: parent part of part i (1..13)
constexpr uint32_t gv_joint_cmd_table = 0x8012CA2C;    // u16 commands, table A (modes below 20)
constexpr uint32_t gv_joint_cmd_table_b = 0x8012CA58;  // table B (modes 20 and more)
constexpr uint32_t gv_limb_frame_matrix = 0x8012CA78;  // matrix_rec: its 3x3 part turns the facing into the limb frame
constexpr uint32_t gv_key_point_vectors = 0x8012CA98;  // 5 x (s16 x, y, z, pad)
constexpr uint32_t gv_effect_life_table = 0x8012CB28;  // 2 bytes per kind, the first the life
constexpr uint32_t gv_effect_sprite_index_table = 0x8012CB38;  // s16 per kind: gv_image_table entry
constexpr uint32_t gv_effect_turn_matrices = 0x8012CB48;       // 2 matrix_rec: the second and third particle
constexpr uint32_t gv_limb_length = region_gp + 0;     // s32[2]: segment length of kinds 0x400 and 0x500
constexpr uint32_t gv_cross_work = 0x80168408;         // s32[4]: the cross product, halved, then normalised
constexpr uint32_t gv_effect_table = 0x801685C8;       // effect_rec[8]

namespace key_vector {
constexpr uint32_t low_point = 0, low_glove = 8, low_ground = 16, high_point = 24, high_ground = 32;
}  // namespace key_vector
constexpr int16_t key_mode_high = 20;

// Skeleton commands (u16): the high byte the joint kind, the low byte the parent part; every
// kind here but the skips is followed by an s16 pose index.
namespace joint_kind {
constexpr uint16_t rotate = 0x000, displace = 0x100, aim = 0x200, limb = 0x400, limb_end = 0x500, ortho = 0x600;
constexpr uint16_t mask = 0xFF00;
}  // namespace joint_kind
// region_joint_rec: the entry of part i at byte 6 + 10 i of the character's joint table
// (data[2]): s16 x, y, z offset from the parent.
constexpr uint32_t joint_first = 6, joint_size = 10;                  // modes from here on: the second vector set

// Player-record words the body code writes beside region_player_rec's (guest/region/player.h;
// +788 and +796 are the renderer's floor anchors).
namespace body_player {
constexpr int32_t part0_pos = 780;                     // s16 x, y, z: position of body part 0
constexpr int32_t ground_pts = render_player::floor_anchors;   // 2 x (s16 x, y, z, pad)
constexpr int32_t point_prev = 8;                      // in a 16-byte point entry: the previous frame's 8 bytes
}  // namespace body_player

// effect_rec: one hit effect (40 bytes), 8 of them in gv_effect_table.
namespace effect_rec {
constexpr int16_t pos = 0;       // s16 x, y, z: pos_fx >> 8
constexpr int16_t vel = 8;       // s16 x, y, z: added to pos_fx each frame (then a pad)
constexpr int16_t pos_fx = 16;   // s32 x, y, z: position, 24.8
constexpr int16_t kind = 32;     // u8
constexpr int16_t life = 33;     // u8: frames left, 0 = free
constexpr int16_t size = 34;     // u8: base size, given at spawn
constexpr int16_t scale = 35;    // u8: size factor in sixteenths, 0 at spawn, recomputed each step
constexpr int16_t image = 36;    // u32: guest address of the kind's gv_image_table descriptor
constexpr uint32_t stride = 40;  // bytes per record (`size` is a field)
}  // namespace effect_rec
constexpr uint32_t effect_count = 8;
constexpr uint8_t effect_flash = 0, effect_particle = 4, effect_spark = 5;

// ---- cameras and the effect sprite pass: routines ----
constexpr uint32_t rg_camera_orbit = 0x8010BAF0;       // no arguments
constexpr uint32_t rg_camera_sweep = 0x8010BC34;       // loads gv_screen_counter, runs on into 0x8010BC38
constexpr uint32_t rg_camera_sweep_body = 0x8010BC38;  // v0 = (s16) gv_screen_counter
constexpr uint32_t rg_camera_game = 0x8010BD10;        // no arguments
constexpr uint32_t rg_effect_sprite = 0x8010C0A4;      // a0 = effect record, a1 = last entry of a 3D table, a2 = shrink flag
constexpr uint32_t rg_effect_sprites = 0x8010C2FC;     // no arguments

// ---- cameras: gp words ----
constexpr uint32_t gv_screen_counter = region_gp + 234;  // u16: frames since the screen or round started
constexpr uint32_t gv_camera_vec = region_gp + 272;      // s16 x (pitch), y (yaw), z (roll): the view's angles
constexpr uint32_t gv_camera_aux = region_gp + 424;      // s16: 1 once the intro sweep holds its end pose
constexpr uint32_t gv_camera_spin = region_gp + 438;     // u16: the orbiting camera's running yaw
constexpr uint32_t gv_rand_pair = region_gp + 440;       // u16 [2]: the orbit's pitch and base yaw

// Scene flag bits the in-game camera reads and writes (gv_scene_flags, guest/region/screen.h).
namespace camera_bit {
constexpr uint16_t close_up = 0x20;          // look at one player's body (or each player's, one per view)
constexpr uint16_t close_up_first = 0x40;    // the close-up is on player 0 (clear: player 1)
constexpr uint16_t close_up_both = 0x10C0;   // all three with close_up: player 0 in view A, player 1 in view B
constexpr uint16_t second_view = 0x1000;     // view B looks along player 1's facing
constexpr uint16_t dual_close_up = 0x2000;   // the camera's own note that both views are close-ups
}  // namespace camera_bit

// ---- cameras: poses ----
constexpr int16_t camera_game_pitch = 576;
constexpr int32_t camera_game_y = 70, camera_game_z = 4000, camera_second_view_back = 600;
constexpr int16_t camera_close_pitch = 896, camera_both_pitch = 768;
constexpr int32_t camera_close_z = 3800, camera_both_z = 5000;
constexpr uint16_t camera_spin_step = 3;
constexpr int32_t camera_orbit_y = 108, camera_orbit_z = 4400;
constexpr int16_t sweep_frames = 540;                  // the sweep's last frame
constexpr int16_t sweep_pitch = 396, sweep_yaw = -150;  // at frame 0; both move by frame / 2
constexpr int32_t sweep_y = 144, sweep_z = 4696;       // z comes closer by 2 per frame

// ---- effect sprites ----
constexpr uint32_t effect_grey_cmd = 0x2F000000;       // four-point polygon, textured, semi-transparent, raw
constexpr int16_t effect_grey_max = 128;               // grey = 16 life + 32, at most this
constexpr int16_t effect_size_max = 96;                // half-size limit
constexpr int16_t effect_shrink_above = 16;            // with the shrink flag: (s + 16) / 2 above this
constexpr int16_t effect_depth_near = 516;             // depths 516 .. 1538 are drawn
constexpr uint16_t effect_depth_span = 1023;
constexpr uint16_t effect_tpage_mask = 0xFF9F;         // the descriptor's page without its semi-transparency mode
constexpr uint32_t effect_packets = 52;                // draw mode (12) and quad (40) per drawn sprite

}  // namespace region
