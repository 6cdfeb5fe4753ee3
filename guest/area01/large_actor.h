// The large actor kind of area01 (update routine 0x80140F84): the effect descriptions of
// the overlay's guest data that its routines hand to the resident effect routines, the
// guest addresses of its routines, and the numbers its code is built from.
#pragma once

#include <cstdint>

#include "guest/area01/records.h"
#include "guest/records.h"

// ---- effect descriptions in the overlay's guest data (handed over by address only) ----
constexpr uint32_t ov_strike_effect = 0x801449D8;      // strike burst at the first object
constexpr uint32_t ov_ambient_effect = 0x801449E4;     // every tenth frame of state 2
constexpr uint32_t ov_burst_defs = 0x801449F0;         // 3 definitions: the charged strike
constexpr uint32_t ov_form_defs = 0x80144AEC;          // 4 definitions: the form effects
constexpr uint32_t effect_def_size = 84;
// A resident effect definition: the defeat's closing effect.
constexpr uint32_t gv_defeat_effect = 0x800B1CD0;

// ---- the kind's routines ----
constexpr uint32_t large_enter_idle = 0x8014006C;      // state 2, animation 0
constexpr uint32_t large_enter_charge = 0x80140088;    // state 7 (a1: also animation 6)
constexpr uint32_t large_strike_burst = 0x801400B4;
constexpr uint32_t large_note_idle = 0x801401D4;       // anim_prev := anim, res_return_actor_idle
constexpr uint32_t large_contact_test = 0x801401F8;    // link kind 6: state 8
constexpr uint32_t large_reaction = 0x80140244;        // link kind 11: v0 1 when it reacted
constexpr uint32_t large_hit_test = 0x801402D8;        // flags bit 20: state 4 or 9
constexpr uint32_t large_speed_ramp = 0x80140358;
constexpr uint32_t large_area_effect = 0x80140398;     // (point, size - 250)
constexpr uint32_t large_object_effects = 0x801403C0;  // area effects at both objects
constexpr uint32_t large_attack_frames = 0x801403FC;
constexpr uint32_t large_mark_wake_point = 0x80140530;
constexpr uint32_t large_model_flicker = 0x80140554;
constexpr uint32_t large_random_sound = 0x801405BC;
constexpr uint32_t large_place_effect_point = 0x80140610;
constexpr uint32_t large_charge_step = 0x80140778;
constexpr uint32_t large_step_effect = 0x801408C8;
constexpr uint32_t large_frame_cue = 0x8014095C;
constexpr uint32_t large_motion_step = 0x801409AC;
constexpr uint32_t large_setup = 0x80140A18;
constexpr uint32_t large_ambient_effects = 0x80140B40;
constexpr uint32_t large_form_effects = 0x80140C54;
constexpr uint32_t large_wake_test = 0x80140EE0;
constexpr uint32_t large_defeat_event = 0x80140F5C;
constexpr uint32_t large_actor_root = 0x80140F84;

// ---- numbers of the kind ----
constexpr uint32_t large_radius = 200;
constexpr uint32_t large_height = 700;
constexpr uint32_t large_attach_kind = 18;
constexpr uint32_t large_attach_id_a = 309;
constexpr uint32_t large_attach_id_b = 302;
constexpr uint32_t large_model_plain = 30;             // res_set_object_model id
constexpr uint32_t large_charge_length = 240;          // ov_charge_timer in state 7
constexpr uint32_t large_struck_hold = 31;             // ov_charge_timer in state 8 / on contact
constexpr uint32_t large_area_size = 250;              // area effect size at increment 0
constexpr uint32_t large_point_lift = 350;             // sphere and effect point above pos y
