// The region program's computer opponent (region_main): the decision routine that steers a
// player no human drives, its set-up and its phase reset (the routine addresses are in
// guest/region/players.h: rg_cpu_step, rg_cpu_setup, rg_cpu_phase_reset); the profile table
// and the opponent's block of region_player_rec.
#pragma once

#include <cstdint>

#include "guest/region/player.h"
#include "guest/region/time.h"

namespace region {

// The alias entries of the decision routine (one body from 0x80112594 on).
constexpr uint32_t rg_cpu_steer_negate = 0x80112594;   // a2 = steer magnitude: negated, then stored
constexpr uint32_t rg_cpu_steer_store = 0x80112598;    // a2 = steer: the pair at sp+40, sp+42
constexpr uint32_t rg_cpu_guard_weak = 0x80112634;     // v0 = -16: the weak-threat guard
constexpr uint32_t rg_cpu_idle_parts = 0x8011264C;     // t0 = guard y target: the idle parts
constexpr uint32_t rg_cpu_epilogue = 0x80112F38;       // the frame of 104 bytes popped

constexpr uint32_t gv_cpu_profile_table = 0x8012E7E8;  // region_cpu_profile_rec[], indexed from 0
constexpr uint32_t gv_cpu_profile_index = region_gp + 506;   // u16: the profile while scene bit 0x200 is set

// One profile: 32 bytes, read only.
namespace region_cpu_profile_rec {
constexpr int16_t active_shift = 0;    // s16: shift of an active part's approach (0: at once)
constexpr int16_t idle_shift = 2;      // s16: shift (low 5 bits) of an idle part's approach
constexpr int16_t start_chance = 4;    // u16 [2]: start chance of parts 0 and 1 (in 1/512)
constexpr int16_t idle_y = 8;          // u16: base of the guard target's y
constexpr int16_t phase_reload = 12;   // u16 [2]: reload values of the phase timer
constexpr int16_t rearm_chance = 16;   // s16: a run-out part starts again
constexpr int16_t other_chance = 18;   // s16: the other part is started
constexpr int16_t wobble_bias = 24;    // u16: added direction of the wobble, 1024 a turn
constexpr int16_t wobble_mask = 26;    // u16: mask of the random direction of the wobble
constexpr uint32_t size = 32;
}  // namespace region_cpu_profile_rec

// The opponent's block of the record (region_player_rec::cpu_profile, cpu_part_timer,
// cpu_phase) is named in player.h.

namespace cpu_phase_bit {
constexpr uint16_t count = 0x0FFF;     // frames left of the phase
constexpr uint16_t wave = 0x2000;      // the guard target's y oscillates
constexpr uint16_t hold = 0x4000;      // no new part starts
constexpr uint16_t first = 0x8000;     // at the end of the count: reload [0], else [1]
}  // namespace cpu_phase_bit

constexpr uint16_t scene_cpu_profile = 0x200;   // gv_scene_flags: the profile from gv_cpu_profile_index

}  // namespace region
