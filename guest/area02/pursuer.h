// The pursuer actor of area02: its overlay data words and the guest addresses of its
// routines. The data comes into guest RAM with the overlay's image; nothing here is
// allocated.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- overlay data ----
// Five u32: the case of states 1..5 of the pursuer's update routine (rest, stir, pursue,
// strike, recover), read at the table + 4 x (state - 1).
constexpr uint32_t gv_pursuer_state_table = 0x80144120;
constexpr uint32_t pursuer_state_count = 5;
// s32: the player's y at or below which (y grows downward) the pursuer notices them; every
// pursuer's set-up stores -869 there.
constexpr uint32_t gv_pursuit_ceiling = 0x80144850;

// ---- the pursuer's routines ----
constexpr uint32_t pursuer_shape_step = 0x8014173C;    // (actor, model selector 0/1/2)
constexpr uint32_t pursuer_notices = 0x80141840;       // (actor, 1 = view cone, 0 = home range): 1 or 0
constexpr uint32_t pursuer_in_cube = 0x801418D8;       // (actor, half-size): 1 or 0
constexpr uint32_t pursuer_enter_rest = 0x80141998;    // (actor): state 1, random wait
constexpr uint32_t pursuer_enter_pursue = 0x801419F0;  // (actor): state 3
constexpr uint32_t pursuer_sign = 0x80141A20;          // (n): 1, 0 or -1
constexpr uint32_t pursuer_trace_decay = 0x80141A40;   // (address of an s16, limit)
constexpr uint32_t pursuer_trace = 0x80141A98;         // (actor): the acceleration trace
constexpr uint32_t pursuer_chase_step = 0x80141AF8;    // (actor, x, y, z)
constexpr uint32_t pursuer_turn = 0x80141BB0;          // (actor): turn in place
constexpr uint32_t pursuer_return_home = 0x80141C1C;   // (actor)
constexpr uint32_t pursuer_strike_sphere = 0x80141C74; // (actor)
constexpr uint32_t pursuer_update = 0x80141CFC;        // (actor): the kind's update routine

// The cases of the update routine, states 1..5.
constexpr uint32_t pursuer_case_rest = 0x80141E40;
constexpr uint32_t pursuer_case_stir = 0x80141EAC;
constexpr uint32_t pursuer_case_pursue = 0x80141F24;
constexpr uint32_t pursuer_case_strike = 0x80141FBC;
constexpr uint32_t pursuer_case_recover = 0x80142020;
