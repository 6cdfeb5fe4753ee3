// area14's leaping stomper, its escort fliers, the type 34 removal and the area's three scene
// tasks: the routines' guest addresses and the kinds' constants (slot_b/area14/stomper*.cpp,
// escort_flier.cpp, type34_removal.cpp, zone_task.cpp, transition_task.cpp, scenery_task.cpp).
// The words they share with the satellite owner are in guest/area14/words.h.
#pragma once

#include <cstdint>

#include "guest/area14/words.h"
#include "guest/records.h"

namespace area14 {

// ---- the leaping stomper ----
constexpr uint32_t a14_stomper_contact = 0x8013F37C;   // per-frame contact handling
constexpr uint32_t a14_stomper_effect5 = 0x8013F450;   // effect 5 at the actor
constexpr uint32_t a14_stomper_loop_stop = 0x8013F490; // area03's loop stop, carried
constexpr uint32_t a14_stomper_loop_sound = 0x8013F4D4; // (actor, id): stop the old, start 0x7000 | id
constexpr uint32_t a14_stomper_set_up = 0x8013F528;
constexpr uint32_t a14_stomper_turn = 0x8013F5F8;      // enters state 3
constexpr uint32_t a14_stomper_touch = 0x8013F64C;     // touch reaction
constexpr uint32_t a14_stomper_trail = 0x8013F6FC;     // effect groups behind the actor
constexpr uint32_t a14_stomper_root = 0x8013F7A8;      // update routine

// The state blocks, in the order of a14_stomper_state_table's words (states 1 .. 6).
constexpr uint32_t a14_stomper_waiting = 0x8013F838, a14_stomper_resting = 0x8013F8A4,
                   a14_stomper_turning = 0x8013F8D8, a14_stomper_leaping = 0x8013F9A4,
                   a14_stomper_landing = 0x8013FC18, a14_stomper_dying = 0x8013FC8C;
constexpr uint32_t a14_stomper_states = 6;

constexpr int16_t stomper_radius = 140, stomper_height = 360, stomper_shadow = 180;
constexpr int16_t stomper_turn_rate = 45, stomper_speed = 45;
constexpr int16_t stomper_class_a = 1;
constexpr uint16_t stomper_class_b = 0x8103;
constexpr int16_t stomper_param1 = 10, stomper_hit_timer = 14, stomper_param2 = 15, stomper_anim2 = 3;
constexpr int16_t stomper_wait_sound = 177;            // looping, states 1 and 2
constexpr int16_t stomper_flight_sound = 124;          // looping, the leap's second animation
constexpr int16_t stomper_land_cry = 178;              // actor sound at the landing
constexpr int16_t stomper_thud = 121;                  // plain sound: landing and death burst
constexpr int16_t stomper_touch_sound = 28;
constexpr int16_t stomper_land_model = 57, stomper_turn_model = 86;
constexpr int16_t stomper_level_band = 30;             // |player y - y| below this: level
constexpr int16_t stomper_near = 1536;
constexpr int16_t stomper_leap_frames = 30, stomper_rest_frames = 60;
constexpr int16_t stomper_land_drops = 32, stomper_death_drops = 24;
constexpr int16_t stomper_land_rise = 256, stomper_death_rise = 32;
constexpr int16_t stomper_death_lead = 10;             // the death burst this many frames before the end
constexpr int16_t stomper_cool_down = 30;
constexpr int16_t stomper_sphere_radius = 200, stomper_sphere_rise = 160;
constexpr int16_t stomper_sphere_class_a = 0x0A01, stomper_sphere_class_b = 0x0101;
constexpr int16_t stomper_hit_mark = 20;
constexpr int16_t stomper_trail_rise = 200;
constexpr int16_t stomper_trail_back = 125;            // x 1/2048 of the direction
constexpr int16_t stomper_trail_kind_a = 200, stomper_trail_kind_b = 201;
constexpr int16_t stomper_touch_kind = 11;             // link kind of the touch reaction
constexpr uint32_t stomper_effect_def = 0x800B1CD0;    // resident 84-byte effect definition
// Animations: 0 leap start, 1 in the air, 2 landing, 3 waiting and resting, 4 turn, 5 death.
constexpr uint8_t stomper_anim_leap = 0, stomper_anim_air = 1, stomper_anim_land = 2, stomper_anim_wait = 3,
                  stomper_anim_turn = 4, stomper_anim_death = 5;
constexpr int16_t stomper_effect_kind = 5, stomper_drop_kind = 6, stomper_death_kind = 22;
constexpr int16_t stomper_contact_touched = 6;         // res_actor_sphere_contact's answer

// ---- the type 34 removal ----
constexpr uint32_t a14_remove_type34 = 0x8013FE04;
constexpr int16_t removal_type = 34;

// ---- the escort flier ----
constexpr uint32_t a14_flier_in_range = 0x8013FE5C;    // (flier, extra): nearer than 2048 + extra
constexpr uint32_t a14_flier_trail = 0x8013FEB0;       // effect 4 at the flier
constexpr uint32_t a14_flier_side = 0x8013FEF0;        // flags bit 19 := side of the stomper line
constexpr uint32_t a14_flier_take_off = 0x8013FF58;
constexpr uint32_t a14_flier_landing_check = 0x8014001C;
constexpr uint32_t a14_flier_root = 0x80140070;
constexpr int16_t flier_shadow = 100, flier_turn_rate = 182;
constexpr int16_t flier_param2 = 10, flier_near_height = 1536;
constexpr int16_t flier_join = 2048, flier_stray = 300;
constexpr int16_t flier_range_less = 512;
constexpr int16_t flier_flight = 40, flier_take_off_frames = 20;
constexpr int16_t flier_trail_kind = 4;
constexpr uint32_t flier_side_flag = 0x80000;          // flags bit 19
// Animations: 0 waiting, 1 launched by a landing, 2 flying, 3 take-off.
constexpr uint8_t flier_anim_wait = 0, flier_anim_launch = 1, flier_anim_fly = 2, flier_anim_take_off = 3;

// ---- the scene tasks ----
constexpr uint32_t a14_transition_task = 0x80140278;
// Its step blocks in image order (the words of a14_transition_step_table name each once).
constexpr uint32_t a14_transition_start = 0x801402D4, a14_transition_first_wait = 0x80140314,
                   a14_transition_direct = 0x80140338, a14_transition_signal_wait = 0x80140360,
                   a14_transition_second_wait = 0x8014038C, a14_transition_rest = 0x801403A8;
constexpr uint32_t a14_transition_steps = 6;
constexpr int16_t transition_mode = 19;                // main_rec.game_mode the task acts in
constexpr int16_t transition_line_z = -2047;           // the player's z from which it starts
constexpr int16_t transition_signal = 0x0E;            // s16 of the task set from outside
constexpr uint32_t a14_scenery_task = 0x801403DC;
constexpr int16_t scenery_rest_mode = 19;
constexpr int16_t scenery_first_task_hold = 5;         // the first task at this step holds the task
constexpr int16_t scenery_point_y = -2560, scenery_point_z = 3328, scenery_reach = 2512;
constexpr int16_t scenery_top = -3119;
constexpr uint32_t scene_mark = 0x8000;                // bit 15 of scene_entry_rec.flags
constexpr uint32_t a14_zone_task = 0x80140574;
constexpr uint32_t a14_zone_mark_chain = 0x80140710;   // (task index, entry index): set bit 15 along the chain
constexpr uint32_t a14_zone_clear_chain = 0x801407AC;  // the same, clearing it
constexpr int16_t zone_radius = 0x06, zone_height = 0x08;  // s16 of the zone's scene entry

}  // namespace area14
