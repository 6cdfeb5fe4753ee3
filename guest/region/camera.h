// The region program's cameras and the effect sprite pass (region_main): the in-game camera,
// the orbiting camera of the screens around a round, the intro sweep, and the pass that draws
// the hit effects as screen-facing squares into both 3D views; the words they keep
// (gp = 0x80135888). The view matrices are gv_region_view_matrix and gv_region_view_matrix2
// (guest/region/render.h).
#pragma once

#include <cstdint>

#include "guest/region/render.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_camera_orbit = 0x8010BAF0;       // no arguments
constexpr uint32_t rg_camera_sweep = 0x8010BC34;       // loads gv_screen_counter, runs on into 0x8010BC38
constexpr uint32_t rg_camera_sweep_body = 0x8010BC38;  // v0 = (s16) gv_screen_counter
constexpr uint32_t rg_camera_game = 0x8010BD10;        // no arguments
constexpr uint32_t rg_effect_sprite = 0x8010C0A4;      // a0 = effect record, a1 = last entry of a 3D table, a2 = shrink flag
constexpr uint32_t rg_effect_sprites = 0x8010C2FC;     // no arguments

// ---- gp words ----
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

// ---- poses ----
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
