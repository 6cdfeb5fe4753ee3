// area14's camera, its homing objects (the chaser actor and the satellites) and the two queries
// several of its kinds call: the routines' guest addresses and the numbers their code is built
// from (the shared words and a14_satellite_rec are in guest/area14/words.h).
#pragma once

#include <cstdint>

#include "guest/area14/words.h"

namespace area14 {

// ---- the camera ----
constexpr uint32_t a14_camera = 0x8013D000;           // a0 = camera_rec
constexpr uint32_t a14_camera_modes = 0x800E6904;     // the resident words the hand-over writes
constexpr int16_t camera_offset_a = 0x6904 - 0x6904;  // s16: -210 in the hand-over
constexpr int16_t camera_offset_b = 0x6906 - 0x6904;  // s16: 1504 in the hand-over
constexpr int16_t camera_mode_a = 0x6912 - 0x6904;    // the three mode bytes, in the order written
constexpr int16_t camera_mode_b = 0x690F - 0x6904;
constexpr int16_t camera_mode_c = 0x6910 - 0x6904;
constexpr int32_t camera_switch_dist2 = 0x63FFFF;     // squared distance still within the hand-over
constexpr int16_t camera_hand_offset_a = -210, camera_hand_offset_b = 1504;
constexpr int16_t camera_look_lift = 30;              // look-at y = focus y + 30
constexpr int16_t camera_eye_lift = -840;             // eye y = look-at y - 840
constexpr int16_t camera_eye_reach = 4832;            // eye distance from the reference point
constexpr int16_t camera_turn = 0x2D;                 // the direction turned about the vertical
constexpr int16_t camera_anchor_kind = 2;

// ---- the two queries ----
constexpr uint32_t a14_scene_query = 0x8013D2D0;      // a0 = three s32: the scene queries 50 above
constexpr int16_t status_level = 4;
constexpr int16_t query_lift = -50;

// ---- the chaser actor ----
constexpr uint32_t a14_loop_start = 0x8013D374;       // area03's looping-sound start (0x70AF)
constexpr uint32_t chaser_sound_stop = 0x8013D3B4;
constexpr uint32_t chaser_destroy = 0x8013D3E4;
constexpr uint32_t chaser_detonate = 0x8013D43C;
constexpr uint32_t chaser_contact = 0x8013D4D8;
constexpr uint32_t chaser_chase_step = 0x8013D538;
constexpr uint32_t chaser_trail = 0x8013D62C;
constexpr uint32_t chaser_setup = 0x8013D684;
constexpr uint32_t chaser_root = 0x8013D738;
constexpr uint32_t chaser_hover = 1, chaser_chase = 2;   // actor_rec.state
constexpr int16_t chaser_shadow = 50, chaser_turn_rate = 91, chaser_near_param = 5;
constexpr int16_t chaser_radius = 80, chaser_height = 130, chaser_float = 300;
constexpr uint32_t chaser_flag_setup = 0x8, chaser_flag_a = 0x1000, chaser_flag_chase = 0x2000;
constexpr int16_t chaser_attach_kind = 7, chaser_attach_id = 0x5E, chaser_flight = 6;
constexpr int16_t chaser_near = 0x800, chaser_near_point = 0x400, chaser_patrol_rate = 6;
constexpr int16_t chaser_start_height = 512;          // the chase starts within 511 in height
constexpr int16_t chaser_timer = 70;
constexpr int16_t chaser_speed = 35;                  // forward step (35 x work_vec) >> 12

// ---- the homing objects' shared numbers ----
constexpr int16_t homing_lift = 50;                   // they settle 50 above the player's y
constexpr int16_t homing_climb = 12, homing_dead_band = 13;
constexpr uint32_t contact_detonate = 1, contact_destroy = 0xB;  // link kinds (bits 28-31)
constexpr int16_t blast_effect = 0x102, blast_sound = 0x6E;
constexpr int16_t blast_radius = 300, blast_rise = 100, blast_class = 0x201;
constexpr int16_t wreck_sound = 0x5F, wreck_sound_b = 0x15;
constexpr int16_t trail_group_a = 0xCA, trail_group_b = 0xCB;

// ---- the satellites ----
constexpr uint32_t sat_anim_start = 0x8013D8F0;       // a0 rec, a1 animation
constexpr uint32_t sat_loop_start = 0x8013DA44;
constexpr uint32_t sat_loop_stop = 0x8013DA84;
constexpr uint32_t sat_draw = 0x8013DAC8;             // a0 rec, a1 stage, a2 &flash
constexpr uint32_t sat_sparks = 0x8013DCC4;
constexpr uint32_t sat_anim_step = 0x8013DD64;
constexpr uint32_t sat_orbit_place = 0x8013DDAC;      // a0 rec, a1 owner
constexpr uint32_t sat_orbit_step = 0x8013DF10;
constexpr uint32_t sat_aim_test = 0x8013DF60;
constexpr uint32_t sat_launch = 0x8013DFF4;
constexpr uint32_t sat_launch_control = 0x8013E034;
constexpr uint32_t sat_turn = 0x8013E098;             // a0 rec, a1 dx, a2 dz
constexpr uint32_t sat_flight_step = 0x8013E1A4;
constexpr uint32_t sat_removal = 0x8013E27C;
constexpr uint32_t sat_hand_over = 0x8013E310;        // a0 = the destroyed slot
constexpr uint32_t sat_detonate = 0x8013E3B8;
constexpr uint32_t sat_contact = 0x8013E44C;
constexpr uint32_t sat_hub = 0x8013E4E0;              // a0 = the owner's actor_rec
constexpr uint32_t sat_orbit = 1, sat_flight = 2;     // a14_satellite_rec.state

constexpr uint32_t sat_spark_matrix = 0x800F4810;     // resident matrix_rec placing the sparks
constexpr int16_t sat_spark_point = 0x2F0;            // s16 x, y, z at (word +0x10) + 0x2F0
constexpr int16_t sat_shadow = 100, sat_flash_steps = 5;
constexpr int16_t sat_spin_step = 10, sat_scale_tenths = 10;
constexpr int16_t sat_orbit_radius = 300, sat_bob = 100, sat_orbit_rise = -600;
constexpr int16_t sat_bob_period = 60;
constexpr int16_t sat_aim_min = 3959;                 // dot product (4.12) on the aim line
constexpr int16_t sat_fuse = 70, sat_max_turn = 91;
constexpr int16_t sat_launch_anim = 1;

}  // namespace area14
