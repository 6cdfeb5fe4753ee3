// area07's guardian: its update routine, the state table in the overlay's data with the 23
// case entries it holds, and the module routines the states call. The table comes into guest
// RAM with the overlay's image; the update routine reads its words at run time.
#pragma once

#include <cstdint>

#include "guest/area07/guardian_fx.h"
#include "guest/area07/player.h"
#include "guest/records.h"

namespace area07 {

// ---- the update routine (a0 = the guardian's actor_rec), once per frame ----
constexpr uint32_t guardian_root = 0x8013FB34;
constexpr uint32_t guardian_common_tail = 0x80140BA4;  // body sphere, damage effects, hit reaction
constexpr uint32_t guardian_epilogue = 0x80140BBC;

// guardian_state_table: word state - 1 is the case of states 1..23.
constexpr uint32_t guardian_state_table = 0x801419E8;
constexpr uint32_t guardian_state_count = 23;
constexpr uint32_t guardian_wait_home = 0x8013FC10;        // 1
constexpr uint32_t guardian_opening_charge = 0x8013FC84;   // 2
constexpr uint32_t guardian_opening_recover = 0x8013FCD4;  // 3
constexpr uint32_t guardian_walk = 0x8013FD20;             // 4
constexpr uint32_t guardian_dying = 0x80140ADC;            // 5
constexpr uint32_t guardian_recoil_jump = 0x801404CC;      // 6
constexpr uint32_t guardian_recoil_air = 0x80140568;       // 7
constexpr uint32_t guardian_land = 0x80140638;             // 8
constexpr uint32_t guardian_swipe = 0x80140680;            // 9
constexpr uint32_t guardian_swipe_hold = 0x8014082C;       // 10
constexpr uint32_t guardian_swipe_slam = 0x801408B8;       // 11
constexpr uint32_t guardian_leap_jump = 0x801401EC;        // 12
constexpr uint32_t guardian_leap_hover = 0x80140360;       // 13
constexpr uint32_t guardian_leap_rise = 0x801402D0;        // 14
constexpr uint32_t guardian_emerge_rise = 0x801409BC;      // 15
constexpr uint32_t guardian_emerge_fall = 0x80140A14;      // 16
constexpr uint32_t guardian_charge = 0x8013FF9C;           // 17
constexpr uint32_t guardian_charge_end = 0x8013FFE0;       // 18
constexpr uint32_t guardian_charge_windup = 0x8013FEE0;    // 19
constexpr uint32_t guardian_recoil_start = 0x801404A4;     // 20
constexpr uint32_t guardian_defeated = 0x80140B80;         // 21
constexpr uint32_t guardian_wait_here = 0x801400EC;        // 22
constexpr uint32_t guardian_stop_walk = 0x80140090;        // 23

// ---- module routines the update routine calls (a0 = the guardian each) ----
// The kind's set-up, once; the state steps' helpers and the common tail's three routines
// (the blink, spheres, effects, jumps, the hit reaction, the debris) are named with their
// own words in guest/area07/guardian_fx.h.
constexpr uint32_t guardian_setup = 0x8013FA24;

}  // namespace area07
