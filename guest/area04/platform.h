// area04's moving platform, contact-opened gate and two camera controllers: their guest
// addresses, the overlay data they keep and the numbers their code is built from.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area04 {

// ---- the routines ----
constexpr uint32_t side_camera = 0x8013D000;         // a0 = camera_rec: goals beside the player, eased
constexpr uint32_t fixed_camera = 0x8013D0C8;        // a0 = camera_rec: eye at a fixed place, turned to the player
constexpr uint32_t platform_motion = 0x8013D2B8;     // a0 = actor, a1 = high, a2 = low: v0 = the motion value
constexpr uint32_t platform_publish = 0x8013D3D0;    // a0 = actor: its point into gv_platform_point
constexpr uint32_t platform_player_on_top = 0x8013D3FC;  // a0 = actor: v0 = 1 when the player stands on top
constexpr uint32_t platform_turn = 0x8013D454;       // a0 = actor: turned along its route
constexpr uint32_t platform_back_to_travel = 0x8013D4A8;  // a0 = actor: flag_8e 2, move_result 0, state 2
constexpr uint32_t platform_update = 0x8013D4BC;     // a0 = actor: the platform's frame
constexpr uint32_t gate_place_body = 0x8013D72C;     // a0 = actor: body placed, linked, marked
constexpr uint32_t gate_closed_step = 0x8013D7FC;    // a0 = actor: opens on a link-kind-11 contact
constexpr uint32_t gate_update = 0x8013D884;         // a0 = actor: the gate's frame

// ---- the moving platform ----
// Five u32: the guest addresses of the platform's cases, word n - 1 for state n.
constexpr uint32_t ov_platform_state_table = 0x801429E0;
constexpr uint32_t platform_state_count = 5;
// u8 of gv_area_vars: the platforms start travelling when it is exactly 1.
constexpr uint32_t gv_platform_start = gv_area_vars + 2;
constexpr uint32_t platform_top = 170;               // the top stands this far above aux_point y
constexpr uint32_t platform_top_band = 50;           // the player counts from the top to 49 above it
constexpr uint32_t platform_near = 200;              // distance of the resident proximity test
constexpr uint32_t platform_motion_high = 52, platform_motion_low = 8;
constexpr uint32_t platform_phase_lead = 26;         // frames added to the animation phase
constexpr uint32_t platform_turn_rate = 22;
constexpr uint32_t platform_start_wait = 40, platform_pause = 30;
constexpr uint32_t platform_raise = 100;             // set-up lift of a platform with a spawn parameter
constexpr uint32_t platform_entry_extent = 250;      // its scene entry's base vector x and z
constexpr uint32_t platform_arrived = 3, platform_returned = 0;  // actor_rec.flag_8e at a route's ends

// ---- the contact-opened gate ----
constexpr uint32_t ov_gate_body = 0x80142CA0;        // body_rec (56 bytes reserved)
constexpr uint32_t ov_gate_marker = 0x80142CD8;      // s16 x, y, z: the marker point at the body's middle
constexpr uint32_t gate_sound = 0x70B5, gate_sound_range = 0x1F40;
constexpr uint32_t gate_open_sound = 0xAC, gate_move_sound = 0xAD;
constexpr uint32_t gate_min_open = 240;              // frames
constexpr uint32_t gate_keep_range = 0x600;          // player distance that keeps it open
constexpr uint32_t gate_body_list = 4;               // a0 of res_link_body
constexpr uint32_t gate_open_link = 11;              // link kind (bits 28-31) that opens it
constexpr uint32_t gate_body_radius = 700, gate_body_height = 1436, gate_marker_lift = 718;
constexpr uint32_t gate_body_class_b = 0xC000;
constexpr uint32_t gate_close_step = 2;              // animation frames per call while closing

// ---- the fixed-position camera ----
constexpr uint32_t fixed_camera_x = 1220, fixed_camera_z = 2639;
constexpr int32_t fixed_camera_ref_y = -4310;        // the reference point is (x, -4310, z)
constexpr int32_t fixed_camera_eye_rest = -4438;     // eye height at rest; its upper limit while following
constexpr int32_t fixed_camera_look_top = -4694;     // look-at upper limit while following
constexpr int32_t fixed_camera_follow_eye = -800, fixed_camera_follow_look = -128;
constexpr int32_t fixed_camera_bias_x = -1986, fixed_camera_bias_y = 2622, fixed_camera_bias_z = 2443;
constexpr uint32_t fixed_camera_entry = 5;           // the actor-table entry it follows
constexpr uint32_t fixed_camera_follow_flag = 0x10;  // actor_rec.flags bit 4 of that entry

}  // namespace area04
