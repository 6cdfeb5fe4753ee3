// area11's large actor: the routines of its reach and attached objects, its action routines
// and the action helpers of its contact hold and close attack, with the overlay data of the
// reach. The root (0x8013F4F4) calls them with the actor's actor_rec in a0.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area11 {

// ---- reach and attached objects ----
constexpr uint32_t set_attach_words = 0x8013E2A4;   // a0 actor, a1 flag: kind and id of both objects
constexpr uint32_t puffs_and_sphere = 0x8013E310;   // a0 actor, a1 point, a2 spread, a3 radius word
constexpr uint32_t aim_reach_tip = 0x8013E3B4;      // a0 actor: tip at the midpoint, step toward the player
constexpr uint32_t reach_hold = 0x8013E49C;         // a0 actor, a1 origin point: one frame of the hold
constexpr uint32_t reach_handling = 0x8013E580;     // a0 actor: per-frame reach work by state

// ---- action routines ----
constexpr uint32_t blow_window = 0x8013E6F4;        // a0 actor: radius-600 sphere, effect 0x117, sound 0x67
constexpr uint32_t enter_close_attack = 0x8013E804; // state 4, animation 9
constexpr uint32_t note_suspended = 0x8013E824;     // anim_prev 9 or 4
constexpr uint32_t hit_reaction = 0x8013E848;       // v0 1 after the contact reaction, else 0
constexpr uint32_t enter_idle = 0x8013E980;         // state 1, animation 0
constexpr uint32_t watch_player = 0x8013E99C;       // state 4 within 0x400, state 5 within 0x800

// ---- action helpers of the contact hold and the close attack ----
constexpr uint32_t hold_chain_next = 0x8013EB58;    // animation 6 -> 5 -> 1 -> 2
constexpr uint32_t hold_step = 0x8013EBD4;          // walk in animation 2, the blow within 512, state 1
constexpr uint32_t close_attack_step = 0x8013EC88;  // four spheres along the objects, sound 20
constexpr uint32_t close_attack_next = 0x8013EE4C;  // animation 9 -> 8 -> 7 -> state 1

// ---- module routines of the kind called here (built beside) ----
constexpr uint32_t move_step = 0x8013EA38;          // a0 actor: the movement step with its step sound
constexpr uint32_t level_test = 0x8013D770;         // v0 0 while both input levels are 1600 or less
constexpr uint32_t loop_sound_stop = 0x8013E260;    // a0 actor: ends the looping sound

// ---- overlay data ----
constexpr uint32_t gv_reach_tip = 0x801418F8;       // s16 x, y, z: the tip's position
constexpr uint32_t gv_reach_step = 0x801418FE;      // s16 x, y, z: the tip's travel per frame
constexpr int16_t reach_step_off = gv_reach_step - gv_reach_tip;

// ---- values ----
constexpr int16_t reach_kind = 17, first_reach_id = 215, second_reach_id = 217;   // the set-up's pose
constexpr int16_t blow_kind = 16, blow_id = 202, blow_second_id = 0;               // the close attack's
constexpr int16_t contact = 6;                       // res_actor_sphere_contact: touched
constexpr int16_t puff_count = 4;
constexpr uint32_t puff_colour = 0x645050;
constexpr int16_t sphere_drop = 128;                 // the strike sphere lies this far below its point
constexpr int16_t tip_radius = 120;                  // spread and radius at the tip
constexpr int16_t strike_base = 120;                 // strike radius 120 - 24 hit_count
constexpr int16_t aim_drop = 125;                    // the aim's origin lies this far below the midpoint
constexpr int16_t step_scale = 15, step_shift = 10;  // 4096 x 15 / 1024: a step of about 60

}  // namespace area11
