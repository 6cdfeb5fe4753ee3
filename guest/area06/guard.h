// area06's flashing zone guard: update routine 0x8013FCE0 with its five state handlers, the
// routines only it calls (flash step, zone test, box test, idle start, chase start), the
// movement-direction counter update with its sign function and the chase, return-home and
// attack-sphere steps, and the overlay data they read.
#pragma once

#include <cstdint>

namespace area06 {

// ---- routines ----
constexpr uint32_t guard_flash = 0x8013F7F8;        // a0 = actor, a1 = flag: model 18 (flag) or 167
constexpr uint32_t guard_zone_test = 0x8013F8BC;    // a0 = actor: v0 = 1 while the player is in the zone
constexpr uint32_t guard_box_test = 0x8013F91C;     // a0 = actor, a1 = distance: v0 = 1 within it on each axis
constexpr uint32_t guard_idle_start = 0x8013F9D4;   // a0 = actor: state 1, a random 64..191-frame timer
constexpr uint32_t guard_chase_start = 0x8013FA20;  // a0 = actor: state 3, speed 0, flags bit 16
constexpr uint32_t guard_sign = 0x8013FA40;         // a0 = n: v0 = 1, 0 or -1 by its sign
constexpr uint32_t guard_trace_decay = 0x8013FA60;  // the counter decay with a bound (area02's source)
constexpr uint32_t guard_direction = 0x8013FAB8;    // a0 = actor: the movement-direction counters
constexpr uint32_t guard_chase_step = 0x8013FB54;   // a0 = actor, a1..a3 = the point moved toward
constexpr uint32_t guard_home_step = 0x8013FC04;    // a0 = actor: toward actor_rec.home at speed 10
constexpr uint32_t guard_sphere_step = 0x8013FC4C;  // a0 = actor: the attack sphere until contact 6
constexpr uint32_t guard_update = 0x8013FCE0;       // a0 = actor: the update routine

// The five handlers the state table's words select (word state - 1).
constexpr uint32_t guard_idle = 0x8013FE0C;
constexpr uint32_t guard_idle_flash = 0x8013FE60;
constexpr uint32_t guard_chase = 0x8013FED4;
constexpr uint32_t guard_attack = 0x8013FF3C;
constexpr uint32_t guard_hold = 0x8013FF90;

// ---- overlay data ----
constexpr uint32_t gv_guard_state_table = 0x80141820;  // five u32 handler pcs, word state - 1
constexpr uint32_t guard_state_count = 5;
constexpr uint32_t gv_zone_top_y = 0x801422E0;         // s32: the zone's height limit, -1892 at every set-up

}  // namespace area06
