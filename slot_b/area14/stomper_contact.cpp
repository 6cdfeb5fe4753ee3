// The leaping stomper's contact and effect routines (a0 = the stomper's actor_rec; no result):
//
// 0x8013F37C contact handling, every frame before the state dispatch. A running cool-down
//   (actor_rec.timer) counts down by one, res_apply_actor_param at 0, and nothing more that
//   frame. Otherwise res_actor_sphere_contact(actor, 0) = 6: sound 28, cool-down 30,
//   res_enter_actor_state, hit_count 0; else in animation 1 (the leap's flight) the attack
//   sphere res_actor_add_sphere(actor, 200, x, y - 160, z, 0x0A01, 0x0101), kept in
//   actor_rec.sphere. Frame 40: the stack arguments at sp+16..24, s0 +32, ra +36.
// 0x8013F450 effect 5 at the actor (actor_point_effect.h).
// 0x8013F5F8 enters state 3 (turning): state 3, animation 4 from its first frame,
//   a14_head_armed 0, model 86, the looping sound stopped (0x8013F490). Frame 24: s0 +16,
//   ra +20.
// 0x8013F64C touch reaction: only while a14_head_armed is set, the link kind (bits 28-31 of
//   actor_rec.link) is 11 and res_test_player_near(home x, home z, range_b) answers
//   non-zero: res_test_body_contact(actor, res_find_body(link & 0xFFF)) (the body the link
//   names, used as found), state 3 through 0x8013F5F8, a14_head_armed 0, move_result 0,
//   hit_mark 20, res_reset_actor_action and the burst 0x8013D180(actor, 0, 0, 0).
//   Frame 32: s0 (the actor) +16, s1 (0x80140000, the area words) +20, ra +24.
// 0x8013F6FC effect trail: the point (x - (125 work_vec x >> 11), y - 200, z - (125 work_vec
//   z >> 11)) from the low halves; main_rec.frame_count & 3 = 0 spawns effect group 200,
//   2 group 201 (res_spawn_effect_group(kind, &point, the area's parameters, 0)), 1 and 3
//   nothing. Frame 32: the point at sp+16..20, ra +24.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area14/actor_point_effect.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t contact_done = 0x8013F440, no_touch = 0x8013F3F8, sphere_test = 0x8013F3BC;
constexpr uint32_t touch_done = 0x8013F6E8;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;

struct Effect5 {
    static constexpr uint32_t code = a14_stomper_effect5;
    static constexpr int16_t kind = stomper_effect_kind;
};

// 8 instructions: R := the low half at POS(a0) less (125 x the s16 at OFF(a0)) >> 11 (T and
// v1 scratch).
#define TRAIL_AXIS(R, T, OFF, POS)         \
    r.lh(T, (OFF), a0);                    \
    r.lhu(R, (POS), a0);                   \
    r.sll(v1, T, 5);                       \
    r.subu(v1, v1, T);                     \
    r.sll(v1, v1, 2);                      \
    r.addu(v1, v1, T);                     \
    r.sra(v1, v1, 11);                     \
    r.subu(R, R, v1)
}  // namespace

PSX_ROUTINE(8013F37C, 8013F3B4, 8013F3C8, 8013F3E0, 8013F3F0, 8013F43C)
  BLOCK(0x8013F37C, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v0, actor_rec::timer, a0);
    r.nop();
    BEQ(v0, zero, sphere_test, r.addiu(v0, v0, -1));  // no cool-down running
  BLOCK(0x8013F39C, 4)
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, contact_done, r.nop());             // the cool-down goes on
  BLOCK(0x8013F3AC, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));       // its last frame
  BLOCK(0x8013F3B4, 2)
    J(contact_done, r.nop());
  BLOCK(sphere_test, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013F3C8, 3)
    r.li(v1, stomper_contact_touched);
    BNE(v0, v1, no_touch, r.nop());
  BLOCK(0x8013F3D4, 3)                                // touched: sound and cool-down
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, stomper_touch_sound));
  BLOCK(0x8013F3E0, 4)
    r.li(v0, stomper_cool_down);
    r.sb(v0, actor_rec::timer, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013F3F0, 2)
    J(contact_done, r.sb(zero, actor_rec::hit_count, s0));
  BLOCK(no_touch, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, stomper_anim_air);
    BNE(v1, v0, contact_done, r.move(a0, s0));        // the sphere only in the leap's flight
  BLOCK(0x8013F408, 13)
    r.lh(a2, actor_rec::pos, s0);
    r.lhu(v0, actor_rec::pos + 4, s0);
    r.lh(v1, actor_rec::pos + 8, s0);
    r.addiu(v0, v0, -stomper_sphere_rise);
    r.sw(v1, 16, sp);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    r.li(v0, stomper_sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, stomper_sphere_class_b);
    r.sw(v0, 24, sp);
    JAL(res_actor_add_sphere, r.li(a1, stomper_sphere_radius));
  BLOCK(0x8013F43C, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(contact_done, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE_USING(8013F450, actor_point_effect<Effect5>, 8013F480)

PSX_ROUTINE(8013F5F8, 8013F634, 8013F63C)
  BLOCK(0x8013F5F8, 15)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, stomper_anim_turn);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_entry::size * stomper_anim_turn + anim_entry::first, v1);
    r.lui(at, hi(a14_head_armed));
    r.sw(zero, lo(a14_head_armed), at);               // the touch reaction disarmed
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_set_object_model, r.li(a1, stomper_turn_model));
  BLOCK(0x8013F634, 2)
    JAL(a14_stomper_loop_stop, r.move(a0, s0));
  BLOCK(0x8013F63C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013F64C, 8013F694, 8013F6A8, 8013F6B4, 8013F6BC, 8013F6D4, 8013F6E8)
  BLOCK(0x8013F64C, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(a14_head_armed));
    r.lw(v0, lo(a14_head_armed), s1);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    BEQ(v0, zero, touch_done, r.move(s0, a0));        // not armed
  BLOCK(0x8013F66C, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, stomper_touch_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, touch_done, r.nop());                 // no body of kind 11 in contact
  BLOCK(0x8013F680, 5)
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
    r.lh(a2, actor_rec::range_b, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013F694, 2)
    BEQ(v0, zero, touch_done, r.nop());               // the player is away from home
  BLOCK(0x8013F69C, 3)
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013F6A8, 3)
    r.move(a0, s0);
    JAL(res_test_body_contact, r.move(a1, v0));       // the body as found
  BLOCK(0x8013F6B4, 2)
    JAL(a14_stomper_turn, r.move(a0, s0));
  BLOCK(0x8013F6BC, 6)
    r.sw(zero, lo(a14_head_armed), s1);
    r.li(v0, stomper_hit_mark);
    r.sh(zero, actor_rec::move_result, s0);
    r.sb(v0, actor_rec::hit_mark, s0);
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013F6D4, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(a14_actor_burst, r.move(a3, zero));
  BLOCK(touch_done, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013F6FC, 8013F798)
  BLOCK(0x8013F6FC, 30)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    TRAIL_AXIS(a1, v0, actor_rec::work_vec, actor_rec::pos);
    r.sh(a1, 16, sp);
    r.lhu(v0, actor_rec::pos + 4, a0);
    r.nop();
    r.addiu(v0, v0, -stomper_trail_rise);
    r.sh(v0, 18, sp);
    TRAIL_AXIS(a1, v0, actor_rec::work_vec + 4, actor_rec::pos + 8);
    r.sh(a1, 20, sp);
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v0, v0, 3);
    BEQ(v0, zero, 0x8013F780, r.li(a0, stomper_trail_kind_a));
  BLOCK(0x8013F774, 3)
    r.li(v1, 2);
    BNE(v0, v1, 0x8013F798, r.li(a0, stomper_trail_kind_b));   // odd frames: no effect
  BLOCK(0x8013F780, 6)
    r.addiu(a1, sp, 16);
    r.lui(a2, hi(a14_effect_params));
    r.addiu(a2, a2, lo(a14_effect_params));
    r.move(a3, zero);
    JAL(res_spawn_effect_group, r.nop());
  BLOCK(0x8013F798, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
