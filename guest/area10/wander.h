// area10's wander actor: a small body that roams with a velocity changed at random (state 1),
// now and then steps sideways (2), is knocked down by a body of link kind 11 or a struck
// contact sphere (3), rests while the player stays near (4) and gets up once the player has
// gone (5); while the resident program holds it suspended it spins. Its update routine, its
// set-up, contact check and knock-down entry, the three step routines of states 1, 2 and 4,
// and the state table in the overlay's data (five words, loaded with the overlay's image).
#pragma once

#include <cstdint>

namespace area10 {

// ---- the update routine (a0 = the actor's actor_rec), once per frame ----
constexpr uint32_t wander_root = 0x8013E8B4;
constexpr uint32_t wander_setup = 0x8013E834;     // leaf: body, classes, gait 35, animation 0
constexpr uint32_t wander_contact = 0x8013E3F4;   // contact check, every unsuspended frame
constexpr uint32_t wander_knock_down = 0x8013E3A0; // leaf: state 3, animation 1 ten frames in
constexpr uint32_t wander_exit = 0x8013EAE8;      // the root's epilogue

// area10_wander_state_table: word state - 1 is the case of states 1..5.
constexpr uint32_t area10_wander_state_table = 0x801411C8;
constexpr uint32_t wander_state_count = 5;
constexpr uint32_t wander_roam_case = 0x8013E9E8;   // 1
constexpr uint32_t wander_side_case = 0x8013E9F8;   // 2
constexpr uint32_t wander_down_case = 0x8013EA08;   // 3
constexpr uint32_t wander_rest_case = 0x8013EA4C;   // 4
constexpr uint32_t wander_rise_case = 0x8013EA9C;   // 5

// ---- the step routines of states 1, 2 and 4 (a0 = the actor) ----
constexpr uint32_t wander_roam = 0x8013E518;      // gait motion, random turns, stops and gaits
constexpr uint32_t wander_sidestep = 0x8013E6E4;  // a step across the direction vector
constexpr uint32_t wander_rest = 0x8013E67C;      // body height and flags bit 7 from two ranges

// The link kind (actor_rec.link bits 28-31) that knocks the actor down.
constexpr uint32_t wander_knock_link = 11;

}  // namespace area10
