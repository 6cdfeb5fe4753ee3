// area11's large actor (set-up, update routine, hit-timer effects, homing movement) and the
// routines its update routine calls, and the small routines around the object family area11
// shares with area05: their guest addresses and the words they read.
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

// Routines the update routine calls (reach, actions and their helpers).
constexpr uint32_t large_reach_hold = 0x8013E3B4;     // a0 = actor: the hold's attachments
constexpr uint32_t large_reach_step = 0x8013E580;     // a0 = actor: the reach's sphere and contact
constexpr uint32_t large_blow_window = 0x8013E6F4;    // a0 = actor: the heavy blow's sphere
constexpr uint32_t large_enter_close = 0x8013E804;    // a0 = actor: state 4, animation 9
constexpr uint32_t large_suspended = 0x8013E824;      // a0 = actor: the suspended frame's step
constexpr uint32_t large_hit_reaction = 0x8013E848;   // a0 = actor: v0 non-zero ends the frame
constexpr uint32_t large_enter_idle = 0x8013E980;     // a0 = actor: state 1, animation 0
constexpr uint32_t large_watch_player = 0x8013E99C;   // a0 = actor: state 4 or 5 by distance
constexpr uint32_t large_next_hold_anim = 0x8013EB58; // a0 = actor: the hold's animation chain
constexpr uint32_t large_hold_step = 0x8013EBD4;      // a0 = actor: the contact hold's step
constexpr uint32_t large_close_step = 0x8013EC88;     // a0 = actor: the close attack's frame
constexpr uint32_t large_next_close_anim = 0x8013EE4C;  // a0 = actor: 9 -> 8 -> 7 -> idle

// Routines area11 carries from area02 and area03 that the update routine calls.
constexpr uint32_t large_sparks = 0x8013F264;     // a0 = actor: sparks on some frames
constexpr uint32_t large_landing_dust = 0x8013DCD4;
constexpr uint32_t large_debris_burst = 0x8013DD24;
constexpr uint32_t large_debris_step = 0x8013E010;
constexpr uint32_t large_loop_start = 0x8013E220;
constexpr uint32_t large_loop_stop = 0x8013E260;

// The effect emitters the hit-timer effects call (area03's, carried).
constexpr uint32_t emit_effect7 = 0x8013EF18;
constexpr uint32_t emit_area = 0x8013F01C;
constexpr uint32_t emit_point = 0x8013F084;

// actor_rec.rest_on_contact (+0xDD, u8): while non-zero a contact of link kind 11 returns the
// large actor once to its resting animation.
constexpr uint32_t rest_on_contact = 0xDD;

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
