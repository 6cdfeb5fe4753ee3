// The drop-in actor's attack routines and its attack and damage effects in the area03
// overlay: the target test, the attack choice, the close-range break, the particle pair,
// the particle stream and the damage smoke. Each takes the actor_rec in a0.
#pragma once

#include <cstdint>

#include "guest/area03/dropin.h"   // the target test, attack choice and close-range break

// ---- the routines (area03's addresses) ----
constexpr uint32_t dropin_particle_pair = 0x8013F390; // a1 = side (0 or 4), a2 = frame offset
constexpr uint32_t dropin_particle_stream = 0x8013F4C8;
constexpr uint32_t dropin_damage_smoke = 0x8013F718;

// ---- the values they use ----
constexpr uint32_t dropin_target_range = 5121;        // distances below this count as a target
constexpr uint32_t dropin_close_range = 1251;         // target test results below this break the attack
constexpr uint32_t dropin_state_windup = 6;
constexpr uint32_t dropin_state_volley = 9;
constexpr uint32_t dropin_state_recover = 11;
constexpr uint32_t dropin_state_breaking = 13;        // no damage smoke in this state
constexpr uint32_t dropin_particle_kind = 6;          // the particle pair's kind; the stream's is 1
constexpr uint32_t dropin_stream_sound = 88;
constexpr uint32_t dropin_smoke_strength = 20;        // remaining strength from which no smoke shows
