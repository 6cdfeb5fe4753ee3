// area08's 20-state actor, the warden: a large actor that sleeps at its home point, wakes,
// walks, pursues and strikes at the player, leaps away on one kind of contact, bursts and
// walks home to sleep again. Its update routine, the state table in the overlay's data (20
// words, 19 distinct targets: 18 state cases and the end step), and the module routines the
// cases call. The table and the parameter blocks come into guest RAM with the overlay's image.
#pragma once

#include <cstdint>

#include "guest/area08/burst08.h"
#include "guest/records.h"

namespace area08 {

// ---- the update routine (a0 = the warden's actor_rec), once per frame, and its set-up ----
constexpr uint32_t warden_root = 0x8013DE5C;
constexpr uint32_t warden_setup = 0x8013DD5C;
constexpr uint32_t warden_end_step = 0x8013E6F8;   // model selection and the effect group
constexpr uint32_t warden_epilogue = 0x8013E7A4;

// warden_state_table: word state - 1 is the case of states 1..20.
constexpr uint32_t warden_state_table = 0x80141010;
constexpr uint32_t warden_state_count = 20;
constexpr uint32_t warden_sleep = 0x8013DF04;        // 1
constexpr uint32_t warden_wake = 0x8013DF78;         // 2
constexpr uint32_t warden_walk = 0x8013DFC0;         // 3
constexpr uint32_t warden_approach = 0x8013E058;     // leads into the pursuit (state 4)
constexpr uint32_t warden_pursuit = 0x8013E0D0;      // 4
constexpr uint32_t warden_strike = 0x8013E114;       // 5
constexpr uint32_t warden_strike_over = 0x8013E2FC;  // reaction test, then the walk
constexpr uint32_t warden_airborne = 0x8013E34C;     // 6
constexpr uint32_t warden_burst = 0x8013E39C;        // the burst step
constexpr uint32_t warden_slide = 0x8013E3AC;        // the motion step, then radius 280 and 9
constexpr uint32_t warden_to_10 = 0x8013E3E8;        // at the end: state 10, animation 9
constexpr uint32_t warden_to_walk = 0x8013E42C;      // at the end: state 3, animation 0
constexpr uint32_t warden_return_home = 0x8013E46C;  // 11
constexpr uint32_t warden_at_home = 0x8013E524;      // 20
constexpr uint32_t warden_fall_asleep = 0x8013E5C0;  // 19
constexpr uint32_t warden_arm_countdown = 0x8013E60C; // at the end: radius 280, 13 for 120 frames
constexpr uint32_t warden_countdown = 0x8013E668;    // 13
constexpr uint32_t warden_to_9 = 0x8013E6B0;         // at the end: state 9, animation 10
constexpr uint32_t warden_store_9 = 0x8013E6D8;      // state 9 with animation 10, then the end step

// ---- module routines the cases call (a0 = the actor); the others are in burst08.h ----
constexpr uint32_t warden_home_test = 0x8013D520;     // v0 = 1: player beyond the home range + 200
constexpr uint32_t warden_home_check = 0x8013D578;    // state 11 when the home test answers 1

// ---- overlay data ----
constexpr uint32_t warden_group_params = 0x80141150;  // a2 of res_spawn_effect_group
constexpr uint32_t warden_hit_effect = 0x80141158;    // a1 of res_emit_effect_at

// ---- resident data ----
constexpr uint32_t gv_hit_point = 0x800B4D88;         // s16 x, y, z: where hit effects start
constexpr uint32_t hit_spray_effect = 0x800B1BD4;     // 84-byte effect definition for res_emit_effect
constexpr uint32_t gv_player_5e = gv_player + 0x5E;   // u16: no hit effect while in 464..528

}  // namespace area08
