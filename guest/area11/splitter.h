// area11's splitting actor: one update routine for three sizes of one creature (types 0x67
// large, 0x68 medium, 0x69 small); a hit turns a large or medium actor into the next smaller
// type and launches a waiting partner of that type from its placement group. The routines'
// guest addresses (area13 carries the same ten 0x2A08 bytes lower).
#pragma once

#include <cstdint>

namespace area11 {

// ---- routines ----
constexpr uint32_t splitter_setup = 0x8013FA08;       // a0 actor: the values of its type
constexpr uint32_t splitter_search = 0x8013FB38;      // a0 actor, a1 type, a2 flags bit 4: v0 the group's first match or 0
constexpr uint32_t splitter_gate = 0x8013FBD4;        // a0 actor: v0 a large actor that blocks a medium one, or 0
constexpr uint32_t splitter_launch = 0x8013FC08;      // a0 actor, a1 vel x, a2 vel z: upward, flags 5 off, 10 on
constexpr uint32_t splitter_split = 0x8013FC30;       // a0 actor, a1 the next smaller type
constexpr uint32_t splitter_hit = 0x8013FCE4;         // a0 actor: the hit response
constexpr uint32_t splitter_burst = 0x8013FD44;       // a0 actor: burst, then res_remove_actor (actor, 1)
constexpr uint32_t splitter_height = 0x8013FD80;      // a0 actor: the height rule
constexpr uint32_t splitter_cues = 0x8013FDE0;        // a0 actor: the sound and effect frames
constexpr uint32_t splitter_root = 0x8013FE8C;        // the kind's update routine

// area13's copies lie this far below.
constexpr uint32_t splitter_area13_shift = 0x2A08;

// ---- values ----
constexpr uint8_t splitter_large = 0x67, splitter_medium = 0x68, splitter_small = 0x69;

}  // namespace area11
