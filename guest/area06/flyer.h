// area06's event-switched object and swooping flyer: the guest addresses of their update
// routines, helpers and state table, and the states the flyer's update routine steps.
#pragma once

#include <cstdint>

namespace area06 {

// ---- the event-switched object ----
constexpr uint32_t switched_update = 0x8013EF7C;   // a0 = actor: the kind's update routine

// ---- the swooping flyer ----
constexpr uint32_t flyer_home_start = 0x8013F0EC;  // a0 = actor: state 4, heading toward home
constexpr uint32_t flyer_wind_up = 0x8013F178;     // a0 = actor: state 2, animation 2, sound 98
constexpr uint32_t flyer_home_step = 0x8013F1B0;   // a0 = actor: one frame of the flight home
constexpr uint32_t flyer_attack_step = 0x8013F278; // a0 = actor: one frame of the attack run
constexpr uint32_t flyer_attack_start = 0x8013F39C;// a0 = actor: state 3, aim above the player
constexpr uint32_t flyer_suspend = 0x8013F3EC;     // a0 = actor: a suspended frame; may start the fall
constexpr uint32_t flyer_update = 0x8013F460;      // a0 = actor: the kind's update routine
constexpr uint32_t flyer_state_table = 0x80141808; // five u32 case pcs, word state - 1
constexpr uint8_t flyer_hover = 1, flyer_winding = 2, flyer_attack = 3, flyer_homeward = 4, flyer_fall = 5;

}  // namespace area06
