// The region program's fighter motion (region_main): the control and motion step with its
// entry, the sway pose and the punch push; the words and tables they use, and the routines
// of other parts of the program they call.
#pragma once

#include <cstdint>

#include "guest/region/down_state.h"
#include "guest/region/players.h"
#include "guest/region/time.h"
#include "guest/region/vector.h"

namespace region {

// ---- routines (the entry 0x801067F8 and the sway pose are named in players.h) ----
constexpr uint32_t rg_motion_step = 0x801067FC;      // a0 = player, v0 = gv_control_freeze (tested against 0)
constexpr uint32_t rg_punch_push = 0x801081D4;       // a0 = struck, a1 = attacker's matrix[1], a2 = s16[3] movement, a3 = strength; v0 = gv_recoil

// Resume points of the step fixed by its callers' contracts.
constexpr uint32_t motion_standing_pose = 0x8010755C; // the standing pose, after the hand-over test
constexpr uint32_t motion_exit = 0x80107FF8;         // the step's single exit sequence

// The routines of other parts of the program that the motion routines call are named in
// players.h (the vibration value's rg_vib_strength), down_state.h and vector.h.

// ---- words ----
constexpr uint32_t gv_recoil = region_gp + 384;          // s16 x, y, z: the punch push's vector (0x80135A08)

// ---- program data (gv_rest_pose and gv_control_freeze are named in players.h) ----
constexpr uint32_t gv_peak_weights = 0x80100020;     // s16 [8]: peak-hold weight by age in frames, 16 = 1.0

// ---- the control and motion step's constants ----
constexpr uint16_t motion_gate_flags = 0xDC0;        // gv_scene_flags bits that zero the conditioned vectors
constexpr int16_t control_length_limit = 64;         // longer raw vectors are scaled to this length
constexpr int16_t vib_base = 64;                     // vibration value = (shake_level >> 3) + 64
constexpr int16_t point_reference_y = 20000;         // the outward check measures from (0, -20000)
constexpr int16_t point_disc_radius = 25856;         // the control points stay within this radius of (0, 0)
constexpr int16_t exertion_cap = 0x6000;
constexpr int16_t exertion_settle = 2;               // taken off the meter every frame
constexpr int16_t fatigue_base = 4096;               // the meter above this makes the fatigue
constexpr int16_t fatigue_knee = 16;
constexpr int16_t shake_rise = 6, shake_fall = 4, shake_max = 120;
constexpr int16_t getup_rate_base = 56, getup_step_base = 18, getup_step_min = 16;
constexpr int16_t getup_freeze = 30;                 // gv_control_freeze when a player gets up
constexpr int16_t depth_decay_bias = 43;
constexpr int32_t cycle_fast_limit = 6144;           // hud_vals[1] below: the fast cycle
constexpr int16_t cycle_fast = 256, cycle_slow = 64;
constexpr int16_t shake_jitter_base = 60;
constexpr int16_t sway_place_y = -27;                // the sway pose's figure floats 27 units up

// Per-point steering constants: target scale, near/far threshold, velocity keep factor (of
// 256), near and far gains.
struct steer_consts {
    int16_t scale, threshold, keep, near_gain, far_gain;
};
constexpr steer_consts steer_a{188, 6144, 238, 14, 42};
constexpr steer_consts steer_b{148, 4096, 248, 10, 32};

}  // namespace region
