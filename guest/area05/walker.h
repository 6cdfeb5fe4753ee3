// area05's words of the forward-body walker: the overlay data its routines reach and the
// routines' guest addresses that tests and other routines of the module name.
#pragma once

#include <cstdint>

namespace area05 {

// ---- overlay data ----
constexpr uint32_t walker_state_table = 0x801425B0;   // seven case addresses, state 1..7
constexpr uint32_t walker_state_count = 7;
constexpr uint32_t walker_front_body = 0x80143170;    // body_rec shared by every walker
constexpr uint32_t walker_front_list = 4;             // collision list the body is linked into
constexpr uint32_t two_point_effect_pool = 0x801431B0;  // twelve 20-byte records: two points, frames left
constexpr uint32_t two_point_effect_count = 12;
constexpr uint32_t two_point_effect_size = 20;
constexpr uint32_t two_point_effect_left = 16;        // u32 frames left, 0 = free

// ---- the plume pool's routines the walker uses (slot_b/area05/plume_pool.cpp) ----
constexpr uint32_t two_point_effect_setup = 0x8013F904;   // clears the pool, registers the routine
constexpr uint32_t two_point_effect_start = 0x8013F984;   // a0, a1 = the two 8-byte points
constexpr uint32_t two_point_effect_routine = 0x8013FA20; // the registered per-frame routine

// ---- routines ----
constexpr uint32_t walker_place_front = 0x8013F844;   // a0 actor: the front body 600 ahead
constexpr uint32_t walker_link_front = 0x8013F8A4;    // a0 actor: front body filled, placed, linked
constexpr uint32_t walker_point_ahead = 0x8013FA90;   // a0 actor, a1 three s16: 1560 ahead, 100 up
constexpr uint32_t walker_spray = 0x8013FAF4;         // a0 actor, a1 point: sound, effects, sphere
constexpr uint32_t walker_switch_anim = 0x8013FD9C;   // a0 actor, a1 animation: at the last frame
constexpr uint32_t walker_wake = 0x8013FDF0;          // a0 actor: state 2 within the home range
constexpr uint32_t walker_end_action = 0x8013FE4C;    // a0 actor: model 0x52, state 6, animation 3
constexpr uint32_t walker_action = 0x8013FE94;        // a0 actor: the action at the point ahead
constexpr uint32_t walker_face = 0x8013FF1C;          // a0 actor: turn, facing check, home range
constexpr uint32_t walker_leg_done = 0x80140044;      // a0 actor: v0 1 past the leg's end
constexpr uint32_t walker_leg_walk = 0x801400B0;      // a0 actor: one step along the leg
constexpr uint32_t walker_walk_back = 0x80140150;     // a0 actor: toward the leg's start, state 1 there
constexpr uint32_t walker_setup = 0x80140214;         // a0 actor: the kind's one-time set-up
constexpr uint32_t walker_root = 0x801402E8;          // the walker's update routine

// The case blocks of the update routine, as walker_state_table names them.
constexpr uint32_t walker_leg_block = 0x80140370;
constexpr uint32_t walker_scan_block = 0x80140380;
constexpr uint32_t walker_lead_in_block = 0x801403F4;
constexpr uint32_t walker_action_block = 0x80140440;
constexpr uint32_t walker_settle_block = 0x80140488;
constexpr uint32_t walker_return_block = 0x801404D8;
constexpr uint32_t walker_rest_block = 0x801404EC;

}  // namespace area05
