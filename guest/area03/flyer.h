// The diving flyer of area03: the guest addresses of its update routine and subroutines and
// of its two effect definitions. The data comes into guest RAM with the overlay's image;
// nothing here is allocated.
#pragma once

#include <cstdint>

// ---- overlay data ----
// Two 84-byte effect definitions handed to res_emit_effect: the trail, then the launch.
constexpr uint32_t gv_flyer_effect_defs = 0x80144070;
constexpr uint32_t flyer_effect_def_size = 84;

// ---- the diving flyer's routines (a0 = actor each) ----
constexpr uint32_t flyer_launch_effect = 0x8013DB34;   // the launch effect at a dive's start
constexpr uint32_t flyer_trail = 0x8013DB70;           // the trail, on odd frames
constexpr uint32_t flyer_aura = 0x8013DBBC;            // the area effect and a random cry
constexpr uint32_t flyer_marker = 0x8013DC3C;          // the marker above attach record 0
constexpr uint32_t flyer_enter_return = 0x8013DC88;    // state 4, heading toward home
constexpr uint32_t flyer_enter_wind_up = 0x8013DD14;   // state 2: sound 111, timer 10
constexpr uint32_t flyer_clearance = 0x8013DD60;       // v0 = res_check_actor_clearance's
constexpr uint32_t flyer_return_step = 0x8013DD80;     // state 4's frame
constexpr uint32_t flyer_dive_step = 0x8013DE44;       // state 3's frame
constexpr uint32_t flyer_contact = 0x8013DFA8;         // v0 = 1: back to the idle animation
constexpr uint32_t flyer_update = 0x8013E02C;          // the kind's update routine

// The flyer's states (actor_rec.state).
constexpr uint8_t flyer_watch = 1, flyer_wind_up = 2, flyer_dive = 3, flyer_return = 4;
