// area05's swooping flyer, burst mover, home patroller and hopper: the guest addresses of their
// update routines and helpers, and the states their update routines step.
#pragma once

#include <cstdint>

namespace area05 {

// ---- the swooping flyer ----
constexpr uint32_t flyer_sound_start = 0x80140504;  // a0 = actor: looping sound 0x70B4 at its position
constexpr uint32_t flyer_stop = 0x80140538;         // a0 = actor: stops (and drops) the looping sound
constexpr uint32_t flyer_removal = 0x8014055C;      // a0 = actor: stop, burst, sound 0x5F, removal
constexpr uint32_t flyer_tail = 0x801405AC;         // a0 = actor: stop, idle, reset on link kind 11
constexpr uint32_t flyer_climb = 0x801405F8;        // a0 = actor, a1 = value, a2 = limit: vel y
constexpr uint32_t flyer_dive_step = 0x80140684;    // a0 = actor
constexpr uint32_t flyer_return_step = 0x801406D8;  // a0 = actor
constexpr uint32_t flyer_setup = 0x80140760;        // a0 = actor
constexpr uint32_t flyer_update = 0x801407F8;       // a0 = actor: the kind's update routine
constexpr uint8_t flyer_hover = 1, flyer_dive = 2, flyer_return = 3;

// ---- the burst mover ----
constexpr uint32_t burst_puff = 0x80140A70;         // a0 = actor, a1 = divisor: one puff beside it
constexpr uint32_t burst_update = 0x80140BC8;       // a0 = actor: the kind's update routine
constexpr uint32_t burst_effect_def = 0x801426F8;   // the burst's effect definition (overlay data)
constexpr uint8_t burst_quiet = 1, burst_sounding = 2, burst_bursting = 3;

// ---- the home patroller ----
constexpr uint32_t patroller_update = 0x801411B8;   // a0 = actor: the kind's update routine
constexpr uint8_t patroller_watch = 1, patroller_pick = 2;

// ---- the hopper ----
constexpr uint32_t hopper_launch = 0x801412C4;      // a0 = actor: state 3 and the hop velocity
constexpr uint32_t hopper_cue = 0x801413AC;         // a0 = actor, a1 = sound: played when the player is near
constexpr uint32_t hopper_puffs = 0x801413F8;       // a0 = actor: two effects at frames first + 10, + 17
constexpr uint32_t hopper_idle_step = 0x80141504;   // a0 = actor: animation or turn toward home
constexpr uint32_t hopper_update = 0x80141588;      // a0 = actor: the kind's update routine
constexpr uint8_t hopper_idle = 1, hopper_wind_up = 2, hopper_airborne = 3, hopper_landing = 4;

}  // namespace area05
