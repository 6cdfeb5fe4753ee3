// area13's sally actor: the guest addresses of its update routine and helpers, the overlay
// data they read and the numbers their code is built from (actor_rec in guest/records.h).
#pragma once

#include <cstdint>

namespace area13 {

// ---- the routines ----
constexpr uint32_t a13_sally_root = 0x8013D8CC;       // the update routine (a0 = actor)
constexpr uint32_t a13_sally_walk_back = 0x8013D6CC;  // state 4, animation 1
constexpr uint32_t a13_sally_cry = 0x8013D6EC;        // cry 0xB1 one call in eight
constexpr uint32_t a13_sally_motion = 0x8013D738;     // res_move_actor, then the cry
constexpr uint32_t a13_sally_return = 0x8013D764;     // toward the route point; state 5 on arrival
constexpr uint32_t a13_sally_link_cue = 0x8013D834;   // sound 0x15 while the link kind is 0xB
constexpr uint32_t a13_sally_defeat = 0x8013D868;     // cry, effect, defeat note, removal

// The five state blocks, in the order of the image's table words.
constexpr uint32_t a13_sally_wait = 0x8013DA24;
constexpr uint32_t a13_sally_out = 0x8013DA78;
constexpr uint32_t a13_sally_strike = 0x8013DB2C;
constexpr uint32_t a13_sally_back = 0x8013DB6C;
constexpr uint32_t a13_sally_rest = 0x8013DB7C;

// ---- overlay data ----
// Five u32: the guest pc of the block of state k at word k - 1.
constexpr uint32_t ov_sally_state_table = 0x80141150;
constexpr uint32_t sally_state_count = 5;
// The effect definition of the defeat (handed whole to res_emit_effect_at).
constexpr uint32_t ov_sally_defeat_effect = 0x80141248;

// ---- the kind's bytes of actor_rec ----
constexpr uint32_t sally_param_83 = 0x83;             // u8: 2 at set-up

// ---- numbers ----
constexpr uint32_t sally_turn_rate = 0x5B, sally_class_b = 0xC000, sally_size = 80;
constexpr uint32_t sally_out_speed = 50;              // res_actor_prepare_move's a1
constexpr uint32_t sally_sphere_radius = 130, sally_sphere_rise = 100;   // 100 above the position
constexpr uint32_t sally_sphere_class_a = 1, sally_sphere_class_b = 0x202;
constexpr uint32_t sally_cry = 0xB1, sally_cue = 0x15, sally_death_cry = 0x4D;
constexpr uint32_t sally_rest_frames = 60;
constexpr uint32_t sally_return_step = 12;            // res_move_actor_toward's step
constexpr uint32_t sally_contact = 6;                 // res_actor_sphere_contact: touching
constexpr uint32_t sally_cue_kind = 0xB;              // link kind of the cue

}  // namespace area13
