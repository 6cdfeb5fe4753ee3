// area14's satellite carrier (the owner actor, update routine 0x8013EE4C): the guest addresses
// of its routines and state blocks and the numbers its code is built from. Its data words and
// the satellite record are in guest/area14/words.h.
#pragma once

#include <cstdint>

#include "guest/area14/homing.h"

namespace area14 {

// ---- the carrier's own routines ----
constexpr uint32_t a14_owner_root = 0x8013EE4C;        // the update routine (a0 = actor)
constexpr uint32_t a14_owner_setup = 0x8013ED4C;       // the kind's once-only set-up
constexpr uint32_t a14_head_place = 0x8013EC24;        // head body and marker above the actor (leaf)
constexpr uint32_t a14_satellites_setup = 0x8013D910;  // the five records (no argument)
constexpr uint32_t a14_owner_checks = 0x8013EC70;      // status and suspend check: v0 1 ends the frame
constexpr uint32_t a14_owner_hits = 0x8013E8CC;        // head hit, body hit, re-arm count-down
constexpr uint32_t a14_owner_attack = 0x8013EAD4;      // attack sphere and its contact
constexpr uint32_t a14_owner_remove = 0x8013E88C;      // removal with the satellites' clear-out
constexpr uint32_t a14_satellites_clear = 0x8013E730;  // every satellite in use detonated
constexpr uint32_t a14_owner_remains = 0x8013E83C;     // the remains object 0x39
constexpr uint32_t a14_owner_event = 0x8013E864;       // res_post_event(11, 1, 0)
constexpr uint32_t a14_enter_state2 = 0x8013E7C8;      // turn 56, state 2, animation 4 (leaf)
constexpr uint32_t a14_enter_state6 = 0x8013E7F0;      // state 6, animation 0, turn 91 (leaf)
constexpr uint32_t a14_enter_state3 = 0x8013E814;      // state 3, animation 5, head disarmed (leaf)
constexpr uint32_t a14_aim_vector = 0x8013EBC0;        // wait / aim_z = cos / sin(angle2 + 0xC00)
constexpr uint32_t a14_satellite_grow = 0x8013E650;    // a1 = n: record n / 5 grows to 5 - n mod 5
constexpr uint32_t a14_satellite_activate = 0x8013E2C4; // body linked and marker added once

// The state blocks, in address order.
constexpr uint32_t a14_owner_hold = 0x8013EF64;
constexpr uint32_t a14_owner_sequence = 0x8013EFC0;
constexpr uint32_t a14_owner_advance = 0x8013F064;
constexpr uint32_t a14_owner_return = 0x8013F09C;
constexpr uint32_t a14_owner_cue = 0x8013F110;
constexpr uint32_t a14_owner_playout = 0x8013F158;
constexpr uint32_t a14_owner_growth = 0x8013F190;
constexpr uint32_t a14_owner_turn = 0x8013F218;
constexpr uint32_t a14_owner_timed = 0x8013F2A4;
constexpr uint32_t a14_owner_tail = 0x8013F35C;        // head placement and the satellite hub
constexpr uint32_t a14_carrier_states = 9;

// The satellite routines the carrier calls (a14_status_check, sat_anim_start, sat_detonate,
// sat_hub) are named in guest/area14/homing.h.

// ---- the kind's words of actor_rec ----
// The aim vector (4.12): x in actor_rec.wait (+0xC2), z here; the satellites' aim test reads it.
constexpr uint32_t a14_owner_aim_z = 0xC6;             // s16

// ---- numbers ----
constexpr uint32_t a14_head_lift = 0x1A4;              // the head body 420 above the actor
constexpr uint32_t a14_marker_lift = 0xB4;             // the marker 180 above the head body
constexpr uint32_t a14_launch_gap = 51;                // frames between two launches
constexpr uint32_t a14_low_level = 13;                 // hit_timer below it: five satellites
constexpr uint32_t a14_head_kind = 0xB;                // link kind of a head hit
constexpr uint32_t a14_hit_bit = 0x100000;             // flags bit 20: a body hit
constexpr uint32_t a14_rearm_frames = 30;
constexpr uint32_t a14_attack_contact = 6;             // res_actor_sphere_contact: touching
constexpr uint32_t a14_event_frame = 32;               // frames past the first of the suspend event

}  // namespace area14
