// area12's own actor kind, the blaster: it patrols about its home point at a speed set by the
// player's distance to that point and, suspended while moving down, turns to the player and
// grows a blast sphere over eight steps before it takes itself out as defeated. The six
// routines' guest addresses (area13 and area17 carry them too, at their own addresses).
#pragma once

#include <cstdint>

namespace area12 {

// ---- routines ----
constexpr uint32_t blaster_contact = 0x8013F484;      // a0 actor, a1..a3 point: contact sphere (radius + 50) there
constexpr uint32_t blaster_blast_step = 0x8013F4F0;   // a0 actor, a1 count n, a2 step k: v0 = k == n
constexpr uint32_t blaster_setup = 0x8013F5D4;        // a0 actor
constexpr uint32_t blaster_blast_start = 0x8013F644;  // a0 actor: state 2, animation 3, the two effects
constexpr uint32_t blaster_patrol = 0x8013F738;       // a0 actor: the patrol step (state 1)
constexpr uint32_t blaster_root = 0x8013F7E0;         // the kind's update routine

// ---- resident data ----
constexpr uint32_t blaster_effect = 0x800B1C28;       // effect definition of the blast start's emit

}  // namespace area12
