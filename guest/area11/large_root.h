// area11's large actor: the guest addresses of all its routines (set-up, update routine,
// hit-timer effects, homing movement, reach, actions and their helpers, and the carried
// routines it calls) and its states, and the small routines around the object family area11
// shares with area05. The reach's overlay data and values are in guest/area11/reach.h.
#pragma once

#include <cstdint>

namespace area11 {

// ---- the large actor ----
constexpr uint32_t large_setup = 0x8013F3D0;      // a0 = actor: fields, attachments, state 8
constexpr uint32_t large_update = 0x8013F4F4;     // a0 = actor: the kind's update routine
constexpr uint32_t large_state_table = 0x80141190;   // 13 words: the case of state n at word n - 1
constexpr uint32_t large_state_count = 13;
constexpr uint32_t large_hit_effects = 0x8013F184;   // a0 = actor: effects by hit_timer, odd frames

// Homing movement.
constexpr uint32_t large_move_step = 0x8013EA38;  // a0 = actor: velocity step and step sound
constexpr uint32_t large_at_home = 0x8013EABC;    // a0 = actor: v0 non-zero within 50 of home (x, z)
constexpr uint32_t large_walk_home = 0x8013EAF4;  // a0 = actor: state 11's step, v0 = 10

// Reach and attached objects.
constexpr uint32_t set_attach_words = 0x8013E2A4;   // a0 actor, a1 flag: kind and id of both objects
constexpr uint32_t puffs_and_sphere = 0x8013E310;   // a0 actor, a1 point, a2 spread, a3 radius word
constexpr uint32_t aim_reach_tip = 0x8013E3B4;      // a0 actor: tip at the midpoint, step toward the player
constexpr uint32_t reach_hold = 0x8013E49C;         // a0 actor, a1 origin point: one frame of the hold
constexpr uint32_t reach_handling = 0x8013E580;     // a0 actor: per-frame reach work by state

// Action routines.
constexpr uint32_t blow_window = 0x8013E6F4;        // a0 actor: radius-600 sphere, effect 0x117, sound 0x67
constexpr uint32_t enter_close_attack = 0x8013E804; // state 4, animation 9
constexpr uint32_t note_suspended = 0x8013E824;     // anim_prev 9 or 4
constexpr uint32_t hit_reaction = 0x8013E848;       // v0 1 after the contact reaction (ends the frame), else 0
constexpr uint32_t enter_idle = 0x8013E980;         // state 1, animation 0
constexpr uint32_t watch_player = 0x8013E99C;       // state 4 within 0x400, state 5 within 0x800

// Action helpers of the contact hold and the close attack.
constexpr uint32_t hold_chain_next = 0x8013EB58;    // animation 6 -> 5 -> 1 -> 2
constexpr uint32_t hold_step = 0x8013EBD4;          // walk in animation 2, the blow within 512, state 1
constexpr uint32_t close_attack_step = 0x8013EC88;  // four spheres along the objects, sound 20
constexpr uint32_t close_attack_next = 0x8013EE4C;  // animation 9 -> 8 -> 7 -> state 1

// area11's copy of area05's input-level test (slot_b/area11/level_test.cpp).
constexpr uint32_t level_test = 0x8013D770;         // v0 0 while both input levels are 1600 or less

// Routines area11 carries from area02 and area03 that the update routine calls.
constexpr uint32_t large_sparks = 0x8013F264;     // a0 = actor: sparks on some frames
constexpr uint32_t large_landing_dust = 0x8013DCD4;
constexpr uint32_t large_debris_burst = 0x8013DD24;
constexpr uint32_t large_debris_step = 0x8013E010;
constexpr uint32_t large_loop_start = 0x8013E220;   // a0 = actor: starts the looping sound
constexpr uint32_t large_loop_stop = 0x8013E260;    // a0 = actor: ends the looping sound

// The effect emitters the hit-timer effects call (area03's, carried).
constexpr uint32_t emit_effect7 = 0x8013EF18;
constexpr uint32_t emit_area = 0x8013F01C;
constexpr uint32_t emit_point = 0x8013F084;

// The large actor's states.
constexpr uint8_t large_idle = 1, large_hold = 2, large_blow = 3, large_close = 4, large_wind_up = 5,
                  large_strike = 6, large_reach_wait = 7, large_hidden = 8, large_drop = 9,
                  large_finish = 10, large_walk = 11, large_breaking = 12, large_debris = 13;

// ---- the object family shared with area05 ----
constexpr uint32_t family_sound_start = 0x8013D7B0;   // empty: returns at once
constexpr uint32_t family_sound_stop = 0x8013D7B8;    // empty: returns at once
constexpr uint32_t family_removal = 0x8013D7C0;       // a0 = object: burst, sound 0x5F, removal
constexpr uint32_t family_release = 0x8013D810;       // a0 = object: back to rest on link kind 11
constexpr uint32_t family_setup = 0x8013D9C4;
constexpr uint32_t family_update = 0x8013DA5C;

}  // namespace area11
