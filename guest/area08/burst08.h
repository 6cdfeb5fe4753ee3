// area08's own routines and data around its 20-state actor that the reaction, motion, look,
// cue and burst routines use, and the two scene task handlers (falling scenery, jet).
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area08 {

// ---- routines ----
constexpr uint32_t effect_burst = 0x8013D000;       // a0 actor, a1-a3 offsets: effect 0x113 and three emits
constexpr uint32_t leap_reaction = 0x8013D100;      // a0 actor: link kind 11 starts the leap-away (v0 1, state 6)
constexpr uint32_t floor_probe = 0x8013D230;        // a0 actor: v0 1 when the floor ahead stops it
constexpr uint32_t heading_velocity = 0x8013D2FC;   // a0 actor, a1 target param, a2 reverse: velocity + probe
constexpr uint32_t sweep_motion_step = 0x8013D3B4;  // a0 actor: v0 0 moved, 1 held / grounded, 2 probe
constexpr uint32_t state_motion_step = 0x8013D4B8;  // a0 actor: the state's ground motion
constexpr uint32_t burst_step = 0x8013D5BC;         // a0 actor
constexpr uint32_t effect_emitter = 0x8013D7AC;     // a0 actor, a1 attached object
constexpr uint32_t model_select = 0x8013D904;       // a0 actor
constexpr uint32_t anim_unwind = 0x8013D9EC;        // a0 actor, a1 animation to start
constexpr uint32_t sight_trigger = 0x8013DA9C;      // a0 actor: v0 1 when the player is seen (state 5)
constexpr uint32_t airborne_step = 0x8013DB2C;      // a0 actor
constexpr uint32_t frame_cue = 0x8013DD04;          // a0 actor, a1 / a2 frame offsets of the footfalls
constexpr uint32_t falling_scenery_task = 0x80140730;  // a0 task_rec
constexpr uint32_t jet_task = 0x801409B0;           // a0 task_rec

// ---- resident data ----
constexpr uint32_t gv_player_x = gv_player + actor_rec::pos;
constexpr uint32_t gv_player_z = gv_player + actor_rec::pos + 8;

// ---- the leap-away and its burst ----
constexpr uint32_t leap_link_kind = 11;             // bits 28-31 of actor_rec.link
constexpr uint32_t leap_state = 6;                  // state and animation of the leap
constexpr int32_t leap_speed = 240;
constexpr int32_t leap_rise = -120;                 // vel y (y grows downward)
constexpr int32_t leap_burst_lift = -200;           // y offset of the burst point
constexpr uint32_t leap_sound = 180;                // res_play_actor_sound
constexpr uint32_t leap_sound_b = 95;               // res_play_sound, then
constexpr uint32_t leap_sound_c = 21;
constexpr uint32_t burst_effect_kind = 0x113;       // res_spawn_effect at the point
constexpr uint32_t burst_effect_def = 0x800B1C28;   // resident definition of the three emits
constexpr uint32_t hold_bit = 0x10000;              // actor_rec.flags: the kind's hold bit

// ---- ground motion ----
constexpr int32_t probe_reach = 200;                // the floor probe's distance ahead
constexpr int32_t probe_drop = 200;                 // the largest floor step from home y let through
constexpr int32_t sweep_step = 22;                  // angle2's turn per call
constexpr uint32_t forward_anim = 16;               // the state motion's forward animation

// ---- look and puffs ----
constexpr uint32_t model_default = 9;
constexpr uint32_t model_lit = 157;
constexpr uint32_t model_leap = 158;
constexpr uint32_t puff_effect = 4;

// ---- cues and sight ----
constexpr uint32_t cue_sound = 67;
constexpr uint32_t sight_state = 5;
constexpr uint32_t sight_anim = 3;
constexpr uint32_t sight_sound = 180;

// ---- burst and airborne step ----
constexpr uint32_t burst_fx_def = 0x800B1CD0;       // resident definition of the burst's emit
constexpr uint32_t burst_fx_at = 0x80141164;        // area08's two definitions of res_emit_effect_at
constexpr uint32_t burst_fx_at_b = 0x80141170;
constexpr int32_t burst_sphere_radius = 300;
constexpr uint32_t burst_sphere_class = 0x204;
constexpr uint32_t burst_scatter_effect = 6;
constexpr uint32_t burst_scatter_count = 32;
constexpr uint32_t burst_sound = 128;
constexpr uint32_t burst_sound_b = 121;
constexpr uint32_t burst_state = 8;                 // state and animation after the burst
constexpr int32_t burst_speed = 280;
constexpr uint32_t trail_effect = 9;
constexpr int32_t fall_gravity = 14;
constexpr uint32_t landing_state = 7;               // state and animation at landing
constexpr int32_t landing_speed = 320;
constexpr uint32_t landing_sound = 43;

// ---- falling scenery ----
constexpr uint32_t scenery_drop_sound = 0xB1;

// ---- jet ----
constexpr uint32_t jet_sound = 0xB2;
constexpr uint32_t jet_puff_effect = 5;
constexpr uint32_t jet_body_list = 6;

}  // namespace area08
