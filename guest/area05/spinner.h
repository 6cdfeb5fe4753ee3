// area05's words of the input-level challenge object (the spinning contact object): overlay
// data its routines reach and the routines' guest addresses that tests name.
#pragma once

#include <cstdint>

#include "guest/area05/effect_groups.h"

namespace area05 {

// ---- overlay data ----
constexpr uint32_t spinner_state_table = 0x80142540;  // 10 words: the case block of states 1..10
constexpr uint32_t spinner_emit_def = 0x801426CC;     // effect definition of res_emit_effect_at

// ---- routines ----
constexpr uint32_t level_above_400 = 0x8013D000;      // v0 = 1 while an input level is above 400
constexpr uint32_t level_above_1600 = 0x8013D040;     // v0 = 1 while an input level is above 1600
constexpr uint32_t spinner_sphere = 0x8013D430;       // a0 actor, a1 dist, a2/a3 class words
constexpr uint32_t spinner_touch = 0x8013D4C8;        // a0 actor: sphere contact 6 starts state 2
constexpr uint32_t spinner_sphere_step = 0x8013D520;  // a0 actor: the frame's sphere by state
constexpr uint32_t spinner_start_spin = 0x8013D608;   // a0 actor: state 7, sound 154, timer 12
constexpr uint32_t spinner_burst = 0x8013D660;        // a0 actor, a1 flag: four effect groups (+ emit)
constexpr uint32_t spinner_idle = 0x8013D790;         // a0 actor: home-keeping motion of state 1
constexpr uint32_t spinner_root = 0x8013D914;         // the update routine

// area11's copy of the level test above 1600.
constexpr uint32_t area11_level_above_1600 = 0x8013D770;

}  // namespace area05
