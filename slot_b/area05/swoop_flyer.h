// The swooping flyer: its update routine, set-up and the motion steps of its dive and return,
// which area11 carries as well, each module at its own addresses.
//
//   A::climb        (a0 = actor, a1 = value, a2 = limit >= 0) res_apply_actor_step (actor,
//                   60); then vel y := the value clamped to +-limit plus (30 sin(heading)) >> 12.
//                   Frame 32 bytes: s0 (the value) at sp+16, s1 (the actor) at +20, s2 (the
//                   limit) at +24, ra at +28.
//   A::dive_step    (a0 = actor) res_apply_actor_rate (actor, 18); A::climb with an eighth of
//                   the height to 256 above the player, limit 50; res_move_actor. Frame 24
//                   bytes: s0 (the actor) at sp+16, ra at +20.
//   A::return_step  (a0 = actor) res_turn_actor_toward home (16-bit differences, the actor's
//                   turn rate at sp+16), res_set_actor_speed (actor, 18), A::climb with a
//                   quarter of the height to home y, limit 20; res_move_actor. Frame 32 bytes:
//                   s0 at sp+24, ra at +28.
//   A::setup        (a0 = actor) turn rate 125, classes 1 and 0x103, res_param2 4, radius 30,
//                   res_param1 10, shadow and height 50, heading 0, res_param3 0, flags bit 12
//                   cleared; A::sound_start (actor); res_init_actor_flight (actor, 50);
//                   animation 0 from its first frame. Frame 24 bytes: s0 at sp+16, ra at +20.
//   A::update       (a0 = actor, once per frame) the set-up once (flags bit 3), then on
//                   actor_rec.state: 1 hover (flight step, vel y 0, move; dive when the player
//                   is 1..2047 below home y and in view: state 2, turn rate 113, 40..59 frames
//                   from gv_rand_seed2); 2 dive (A::dive_step; contact 6 on sphere slot 0 runs
//                   A::removal and ends the frame; else this frame's sphere of radius 50, and
//                   state 3 once the frames have run out); 3 return (A::return_step; within the
//                   range of home and 19 of home y: heading a quarter turn on from home ->
//                   actor, state 1, vel y 0, turn rate 125, pos y := home y). Every frame but
//                   the removal's ends with A::tail (actor). Frame 48 bytes: s0 (the actor) at
//                   sp+32, s1 (2 from the dispatch on) at +36, ra at +40; sp+16..+24 carry the
//                   sphere's fifth to seventh arguments.
//   A::release      (a0 = actor) the update routine's contact tail: when the link kind
//                   (actor_rec.link >> 28) is 11, A::stop (the actor; its call's delay slot sets
//                   a0 from s0 unless A::stop_on_a0, where a0 is still the actor passed in),
//                   res_return_actor_idle and res_reset_actor_action, each with the actor; any
//                   other kind does nothing. Frame 24 bytes: s0 (the actor) at sp+16, ra at +20.
//
// Layout: A::climb, A::dive_step, A::return_step, A::setup, A::update (code); A::sound_start,
// A::tail, A::removal (the routines they call). The release's: A::release (code), A::stop and
// A::stop_on_a0.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area04/swoop_steps.h"
#include "slot_b/area05/kind_steps.h"
#include "slot_b/area05/object_root.h"

namespace area05 {
using namespace psx;

namespace swoop {
constexpr int16_t set_up_bit = 8;
constexpr int16_t clear_bit12 = ~0x1000;
constexpr int16_t step_rate = 0x3C;
constexpr int16_t move_rate = 0x12;
constexpr int16_t dive_above = 0x100;                 // the dive aims 256 above the player
constexpr int16_t dive_limit = 0x32;
constexpr int16_t home_limit = 0x14;
constexpr int16_t hover_turn_rate = 0x7D;
constexpr int16_t dive_turn_rate = 0x71;
constexpr uint16_t class_a = 1, class_b = 0x103;
constexpr int16_t param2 = 4, param1 = 10;
constexpr int16_t flyer_radius = 0x1E;
constexpr int16_t flyer_size = 0x32;                  // shadow size and height
constexpr int16_t flight = 0x32;
constexpr int16_t reach = 0x800;                      // the player less than this below home
constexpr int16_t view_angle = 0x168;
constexpr int16_t view_cos = -4096;
constexpr int16_t view_range = 0x400;
constexpr int16_t timer_base = 0x28;
constexpr int16_t sphere_radius = 0x32;
constexpr int16_t contact_hit = 6;
constexpr int16_t arrival_height = 20;
constexpr int16_t quarter_turn = 0x1400;              // 4096 + 1024
constexpr int16_t release_kind = 11;
constexpr uint8_t hover = 1, dive = 2, back = 3;
constexpr int16_t player_y = actor_rec::pos + 4;      // the player's pos y, off gv_player
static_assert(gv_player + player_y == 0x800EC208);
}  // namespace swoop

PSX_CODE(swoop_climb)
  BLOCK(A::climb, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sw(ra, 28, sp);
    JAL(res_apply_actor_step, r.li(a1, swoop::step_rate));
  BLOCK(A::climb + 0x28, 2)                           // |value| beyond the limit: +-limit
    BGEZ(s0, A::climb + 0x34, r.move(v0, s0));
  BLOCK(A::climb + 0x30, 1)
    r.negu(v0, s0);
  BLOCK(A::climb + 0x34, 3)
    r.slt(v0, s2, v0);
    BEQ(v0, zero, A::climb + 0x4C, r.nop());
  BLOCK(A::climb + 0x40, 2)
    BGTZ(s0, A::climb + 0x4C, r.move(s0, s2));
  BLOCK(A::climb + 0x48, 1)
    r.negu(s0, s2);
  BLOCK(A::climb + 0x4C, 4)
    r.lh(a0, actor_rec::heading, s1);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(A::climb + 0x5C, 12)                          // vel y := value + (30 sine) >> 12
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.sra(v1, v1, 12);
    r.addu(v1, v1, s0);
    r.sh(v1, actor_rec::vel + 2, s1);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(swoop_dive_step)
  BLOCK(A::dive_step, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_apply_actor_rate, r.li(a1, swoop::move_rate));
  BLOCK(A::dive_step + 0x18, 9)                       // an eighth of the way to 256 above the player
    r.lui(v0, hi(gv_player + swoop::player_y));
    r.lw(v0, lo(gv_player + swoop::player_y), v0);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.move(a0, s0);
    r.addiu(v1, v1, swoop::dive_above);
    r.subu(v0, v0, v1);
    r.sra(a1, v0, 3);
    JAL(A::climb, r.li(a2, swoop::dive_limit));
  BLOCK(A::dive_step + 0x3C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(A::dive_step + 0x44, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(swoop_return_step)
  BLOCK(A::return_step, 18)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    TURN_HOME_ARGS(a0);                               // toward home, 16-bit differences
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::return_step + 0x48, 3)
    r.move(a0, s0);
    JAL(res_set_actor_speed, r.li(a1, swoop::move_rate));
  BLOCK(A::return_step + 0x54, 7)                     // a quarter of the way to home y
    r.lh(v0, actor_rec::home + 2, s0);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.move(a0, s0);
    r.subu(v0, v0, v1);
    r.sra(a1, v0, 2);
    JAL(A::climb, r.li(a2, swoop::home_limit));
  BLOCK(A::return_step + 0x70, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(A::return_step + 0x78, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(swoop_setup)
  BLOCK(A::setup, 26)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, swoop::hover_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, swoop::class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, swoop::class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, swoop::param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, swoop::flyer_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, swoop::param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, swoop::flyer_size);
    r.lw(v1, actor_rec::flags, s0);
    r.li(a1, swoop::clear_bit12);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::height, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.sb(zero, actor_rec::res_param3, s0);
    r.and_(v1, v1, a1);
    JAL(A::sound_start, r.sw(v1, actor_rec::flags, s0));   // a0 is still the actor
  BLOCK(A::setup + 0x68, 3)
    r.move(a0, s0);
    JAL(res_init_actor_flight, r.li(a1, swoop::flight));
  BLOCK(A::setup + 0x74, 9)                           // animation 0 from its first frame
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(swoop_update)
  BLOCK(A::update, 10)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, swoop::set_up_bit);
    BNE(v0, zero, A::update + 0x44, r.nop());
  BLOCK(A::update + 0x28, 3)                          // one-time set-up
    r.move(a0, s0);
    JAL(A::setup, r.nop());
  BLOCK(A::update + 0x34, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(A::update + 0x44, 5)                          // state dispatch
    r.lbu(v1, actor_rec::state, s0);
    r.li(s1, swoop::dive);
    r.move(a0, s0);
    BEQ(v1, s1, A::update + 0x11C, r.nop());
  BLOCK(A::update + 0x58, 3)
    r.li(v0, swoop::hover);
    BEQ(v1, v0, A::update + 0x78, r.nop());
  BLOCK(A::update + 0x64, 3)
    r.li(v0, swoop::back);
    BEQ(v1, v0, A::update + 0x198, r.nop());
  BLOCK(A::update + 0x70, 2)
    J(A::update + 0x25C, r.nop());
  // ---- state 1: hover ----
  BLOCK(A::update + 0x78, 4)
    r.move(a0, s0);
    r.li(a1, swoop::flight);
    JAL(res_update_actor_flight, r.nop());
  BLOCK(A::update + 0x88, 3)
    r.sh(zero, actor_rec::vel + 2, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(A::update + 0x94, 7)                          // the player lower than home, within reach
    r.lh(v0, actor_rec::home + 2, s0);
    r.lui(v1, hi(gv_player + swoop::player_y));
    r.lw(v1, lo(gv_player + swoop::player_y), v1);
    r.nop();
    r.slt(a0, v0, v1);
    BEQ(a0, zero, A::update + 0x25C, r.subu(v1, v1, v0));
  BLOCK(A::update + 0xB0, 3)
    r.slti(v1, v1, swoop::reach);
    BEQ(v1, zero, A::update + 0x25C, r.move(a0, s0));
  BLOCK(A::update + 0xBC, 4)
    r.li(a1, swoop::view_angle);
    r.li(a2, swoop::view_cos);
    JAL(res_test_player_in_view, r.li(a3, swoop::view_range));
  BLOCK(A::update + 0xCC, 2)
    BEQ(v0, zero, A::update + 0x25C, r.li(a2, swoop::dive_turn_rate));
  BLOCK(A::update + 0xD4, 16)                         // the dive starts: 40..59 frames
    SWOOP_START(s1, swoop::timer_base);
  BLOCK(A::update + 0x114, 2)
    J(A::update + 0x25C, r.nop());
  // ---- state 2: dive ----
  BLOCK(A::update + 0x11C, 2)
    JAL(A::dive_step, r.move(a0, s0));
  BLOCK(A::update + 0x124, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(A::update + 0x130, 3)
    r.li(v1, swoop::contact_hit);
    BNE(v0, v1, A::update + 0x14C, r.nop());
  BLOCK(A::update + 0x13C, 2)                         // touched: removed, nothing more this frame
    JAL(A::removal, r.move(a0, s0));
  BLOCK(A::update + 0x144, 2)
    J(A::update + 0x264, r.nop());
  BLOCK(A::update + 0x14C, 11)                        // this frame's sphere
    SWOOP_SPHERE(swoop::sphere_radius);
  BLOCK(A::update + 0x178, 4)
    r.sw(v0, actor_rec::sphere, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(A::update + 0x188, 2)
    BNE(v0, zero, A::update + 0x25C, r.li(v0, swoop::back));
  BLOCK(A::update + 0x190, 2)                         // the dive's time is up: home
    J(A::update + 0x25C, r.sb(v0, actor_rec::state, s0));
  // ---- state 3: return ----
  BLOCK(A::update + 0x198, 2)
    JAL(A::return_step, r.move(a0, s0));
  BLOCK(A::update + 0x1A0, 8)
    SWOOP_HOME_TEST();
  BLOCK(A::update + 0x1C0, 2)
    BEQ(v0, zero, A::update + 0x25C, r.nop());
  // within 19 of home y: home, hovering again a quarter turn on from home -> actor
  SWOOP_ARRIVAL(A::update + 0x1C8, A::update + 0x25C, swoop::arrival_height, swoop::quarter_turn, swoop::hover,
                swoop::hover_turn_rate);
  // ---- every frame but the removal's ----
  BLOCK(A::update + 0x25C, 2)
    JAL(A::tail, r.move(a0, s0));
  BLOCK(A::update + 0x264, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_CODE(swoop_release)
  BLOCK(A::release, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, swoop::release_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, A::release + 0x3C, r.nop());          // not kind 11: nothing to do
  BLOCK(A::release + 0x24, 2)
    if constexpr (A::stop_on_a0) {
        JAL(A::stop, r.nop());                        // a0 is still the actor
    } else {
        JAL(A::stop, r.move(a0, s0));
    }
  BLOCK(A::release + 0x2C, 2)
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(A::release + 0x34, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(A::release + 0x3C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area05
