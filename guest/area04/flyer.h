// area04's swooping flyer and falling breakable actor: the guest addresses of their update
// routines and helpers, and the states the update routines step.
#pragma once

#include <cstdint>

namespace area04 {

// ---- the swooping flyer ----
constexpr uint32_t flyer_update = 0x8013E6BC;      // a0 = actor: the kind's update routine
constexpr uint32_t flyer_stop_sound = 0x8013E5FC;  // a0 = actor: stops (and drops) its looping sound
constexpr uint32_t flyer_removal = 0x8013E620;     // a0 = actor: stop, burst, sound 0x5F, removal
constexpr uint32_t flyer_release = 0x8013E670;     // a0 = actor: idle again on link kind 11
constexpr uint8_t flyer_hover = 1, flyer_swoop = 2, flyer_return = 3;

// ---- the falling breakable actor ----
constexpr uint32_t breakable_update = 0x8013E200;  // a0 = actor: the kind's update routine
constexpr uint32_t breakable_sway = 0x8013E02C;    // a0 = actor, a1 = step, a2 = amplitude, a3 = mode
constexpr uint32_t debris_a_setup = 0x8013DA9C;    // registers pool A's walker, models on first registration
constexpr uint32_t debris_a_burst = 0x8013DB44;    // a0 = actor: all 20 pool A records thrown
constexpr uint32_t breakable_destroy = 0x8013E11C; // a0 = actor: effect, burst, sound, removal
constexpr uint32_t breakable_sphere = 0x8013E19C;  // a0 = actor: the resting contact sphere
constexpr uint8_t breakable_falling = 1, breakable_resting = 2;

}  // namespace area04
