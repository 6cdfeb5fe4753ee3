// area04's shot-lobbing actor. It lies dormant with a ground shadow (state 1) until its
// countdown has run out and the player test at its home point answers 0; then it wakes
// (state 3: effect 0x106, facing the player at once), emerges through animations 1 and 4,
// throws (state 4, animation 3: a cue whenever the frame is the animation's first + 20; the
// first cue launches one shot from the pool and cries 75, the next two cry 72, the third
// ends the phase) and retreats (state 6, animation 0) to lie dormant again with its
// countdown armed for 60 frames. Link kind 6 while throwing makes it retreat at once; link
// kind 0xB in any state, unless flags bit 1 is set, makes it flinch (animation anim2, the
// state kept). The first call of every actor of the kind rebuilds the shot model, frees all
// eight shot records and registers the shot routine (slot_b/area04/shot_pool.h).
//
// area06 carries the effect, flinch and wake again for a shooter of its own, and area09 the
// shot pool's set-up; one source, instantiated per carrier with a layout of its addresses.
// Every other code address keeps its distance from its routine's start.
//
// Layout A (guest addresses):
//   A::pool_setup, A::launch, A::effect, A::flinch, A::wake, A::cue, A::setup,
//   A::throw_step, A::update      this kind's routines (a partial carrier names those it
//                                 carries and those they call)
//   A::model_setup, A::find_free  the model slot set-up and free-record search it calls
//   A::shot_routine               the routine the pool's set-up registers
//   A::shots, A::shot_model       the eight shot records and the model they are drawn by
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "slot_b/area04/shot_pool.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace lobber {
constexpr uint32_t player = gv_player;                    // its actor_rec.pos: the turn's aim
constexpr int16_t pos_y = actor_rec::pos + 4;
constexpr int16_t pos_z = actor_rec::pos + 8;
constexpr int16_t home_z = actor_rec::home + 4;
constexpr int16_t shadow_arg = 0xD0;                      // u32 handed to res_draw_shadow
// the shot records: the pool's (slot_b/area04/shot_pool.h), laid out as area02's
constexpr int16_t shot_pos_x = shot_pool::pos_x, shot_pos_y = shot_pool::pos_y;
constexpr int16_t shot_pos_z = shot_pool::pos_z;
constexpr int16_t shot_vel_x = shot_pool::vel_x, shot_vel_y = shot_pool::vel_y;
constexpr int16_t shot_vel_z = shot_pool::vel_z;
constexpr int16_t shot_age = shot_pool::age, shot_owner = shot_pool::owner;
using shot_pool::stride;
using shot_pool::last;
constexpr int16_t shot_model_id = 131;
constexpr int16_t throw_vel_y = -40;
constexpr uint16_t div48_hi = 0x2AAA, div48_lo = 0xAAAB;  // x / 48 = (hi (x * 0x2AAAAAAB) >> 3) - sign
// states and animations
constexpr int16_t state_dormant = 1, state_emerging = 3, state_throwing = 4, state_retreating = 6;
constexpr int16_t anim_retreat = 0, anim_dormant = 1, anim_throw = 3, anim_emerge2 = 4;
// the kind's set-up
constexpr int16_t radius = 200;
constexpr int16_t turn_rate = 91;
constexpr uint16_t hit_class_b = 0x8103;
constexpr int16_t flinch_anim = 5;
constexpr int16_t param1 = 8, param2 = 14, param3 = 1;
constexpr uint16_t keep_bit12_hi = 0xFFFF, keep_bit12_lo = 0xEFFF;   // flags & ~0x1000
constexpr uint16_t div60_hi = 0x8888, div60_lo = 0x8889;  // x / 60 = ((hi (x * 0x88888889) + x) >> 5) - sign
constexpr int16_t countdown = 60;
constexpr int16_t shadow = 100;
constexpr uint16_t setup_done = 8;
// the states
constexpr int16_t near_range = 1500;
constexpr int16_t step_timer = -1;
constexpr int16_t turn_at_once = 0x1000;
constexpr int16_t cue_frame = 20;                         // a cue when the frame is first + 20
constexpr int16_t cues = 3;
constexpr int16_t launch_height = 70, launch_ahead = 160;
constexpr int16_t first_cry = 75, cue_cry = 72;
constexpr int16_t effect_kind = 0x106;
constexpr uint32_t retreat_link = 6, flinch_link = 0xB;
constexpr uint16_t no_flinch = 2;                         // flags bit 1
}  // namespace lobber

// The pool's set-up up to its emptied records: frame 24 with ra at sp+16, the shot model placed
// from the actor (MODEL_SETUP (a0, MODEL, 131)), then the ages of records 7..0 of SHOTS cleared;
// three blocks from AT, the caller's code follows at AT + 0x38.
#define LOBBER_POOL_EMPTY(AT, MODEL_SETUP, MODEL, SHOTS)                 \
  BLOCK((AT), 6)                                                         \
    r.addiu(sp, sp, -24);                                                \
    r.sw(ra, 16, sp);                                                    \
    r.lui(a1, hi((MODEL)));                                              \
    r.addiu(a1, a1, lo((MODEL)));                                        \
    JAL((MODEL_SETUP), r.li(a2, ::area04::lobber::shot_model_id));       \
  BLOCK((AT) + 0x18, 4)                                                  \
    r.li(v1, ::area04::lobber::last);                                    \
    r.lui(v0, hi((SHOTS)));                                              \
    r.addiu(v0, v0, lo((SHOTS)));                                        \
    r.addiu(v0, v0, ::area04::lobber::last * ::area04::lobber::stride);  \
  BLOCK((AT) + 0x28, 4)                                                  \
    r.sh(zero, ::area04::lobber::shot_age, v0);                          \
    r.addiu(v1, v1, -1);                                                 \
    BGEZ(v1, (AT) + 0x28, r.addiu(v0, v0, -::area04::lobber::stride))

// The shot pool's set-up (a0 = actor): the shot model from the actor (model 131), the ages of
// records 7..0 cleared, then res_register_routine (the shot routine). Frame 24, ra at sp+16.
PSX_CODE(lobbing_pool_setup)
  using namespace lobber;
  LOBBER_POOL_EMPTY(A::pool_setup, A::model_setup, A::shot_model, A::shots);
  BLOCK(A::pool_setup + 0x38, 3)
    r.lui(a0, hi(A::shot_routine));
    JAL(res_register_routine, r.addiu(a0, a0, lo(A::shot_routine)));
  BLOCK(A::pool_setup + 0x44, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The launcher's code up to the owner byte (actor_rec s8 +0xCB) loaded into v0: the search
// (FIND_FREE; none free: on to DONE with v0 = -1), the record of SHOTS, res_cos and res_sin of
// angle2 and the start point's block at AT + 0x64 of COUNT instructions, whose last ones the
// caller writes (the owner's store and what follows it). Frame 40 as below.
#define LOBBER_LAUNCH_TO_OWNER(AT, DONE, COUNT, FIND_FREE, SHOTS)  \
  BLOCK((AT), 11)                                                  \
    r.addiu(sp, sp, -40);                                          \
    r.sw(s2, 24, sp);                                              \
    r.move(s2, a0);                                                \
    r.sw(s4, 32, sp);                                              \
    r.move(s4, a1);                                                \
    r.sw(s3, 28, sp);                                              \
    r.move(s3, a2);                                                \
    r.sw(ra, 36, sp);                                              \
    r.sw(s1, 20, sp);                                              \
    JAL((FIND_FREE), r.sw(s0, 16, sp));                            \
  BLOCK((AT) + 0x2C, 4)                                            \
    r.li(v1, -1);                                                  \
    r.sll(s0, v0, 2);                                              \
    BEQ(v0, v1, (DONE), r.addu(s0, s0, v0));                       \
  BLOCK((AT) + 0x3C, 7)                                            \
    r.sll(s0, s0, 2);                                              \
    r.lui(v0, hi((SHOTS)));                                        \
    r.addiu(v0, v0, lo((SHOTS)));                                  \
    r.addu(s0, s0, v0);                                            \
    r.lh(a0, actor_rec::angle2, s2);                               \
    JAL(res_cos, r.nop());                                         \
  BLOCK((AT) + 0x58, 3)                                            \
    r.lh(a0, actor_rec::angle2, s2);                               \
    JAL(res_sin, r.move(s1, v0));                                  \
  BLOCK((AT) + 0x64, (COUNT))                                      \
    r.sll(v1, s1, 16);                                             \
    r.sra(t0, v1, 16);                                             \
    r.sll(v0, v0, 16);                                             \
    r.sra(t1, v0, 16);                                             \
    r.lhu(v0, actor_rec::pos, s2);                                 \
    r.mult(t0, s3);                                                \
    r.mflo(v1);                                                    \
    r.sra(v1, v1, 12);                                             \
    r.addu(v0, v0, v1);                                            \
    r.sh(v0, ::area04::lobber::shot_pos_x, s0);                    \
    r.lhu(v0, ::area04::lobber::pos_y, s2);                        \
    r.nop();                                                       \
    r.subu(v0, v0, s4);                                            \
    r.sh(v0, ::area04::lobber::shot_pos_y, s0);                    \
    r.lui(a1, ::area04::lobber::div48_hi);                         \
    r.ori(a1, a1, ::area04::lobber::div48_lo);                     \
    r.mult(t0, a1);                                                \
    r.mfhi(a2);                                                    \
    r.nop();                                                       \
    r.nop();                                                       \
    r.mult(t1, a1);                                                \
    r.sra(v0, a2, 3);                                              \
    r.sra(v1, t0, 31);                                             \
    r.subu(v0, v0, v1);                                            \
    r.sh(v0, ::area04::lobber::shot_vel_x, s0);                    \
    r.mfhi(a2);                                                    \
    r.sra(v0, a2, 3);                                              \
    r.sra(v1, t1, 31);                                             \
    r.subu(v0, v0, v1);                                            \
    r.sh(v0, ::area04::lobber::shot_vel_z, s0);                    \
    r.li(v0, ::area04::lobber::throw_vel_y);                       \
    r.sh(v0, ::area04::lobber::shot_vel_y, s0);                    \
    r.lhu(v0, ::area04::lobber::shot_age, s0);                     \
    r.nop();                                                       \
    r.addiu(v0, v0, 1);                                            \
    r.sh(v0, ::area04::lobber::shot_age, s0);                      \
    r.lhu(v0, ::area04::lobber::pos_z, s2);                        \
    r.mult(t1, s3);                                                \
    r.mflo(v1);                                                    \
    r.sra(v1, v1, 12);                                             \
    r.addu(v0, v0, v1);                                            \
    r.sh(v0, ::area04::lobber::shot_pos_z, s0);                    \
    r.lb(v0, actor_rec::index, s2);

// The launcher (a0 = actor, a1 = height above it, a2 = distance ahead): a free record (the
// search's index, none: back at once) gets, in this order, pos x = (s16) pos x + ((c x
// distance) >> 12), pos y = (s16) pos y - height, vel x = c / 48, vel z = s / 48 (toward
// zero), vel y = -40, age + 1, pos z = (s16) pos z + ((s x distance) >> 12) and the owner =
// the actor's byte +0xCB, with c and s the low halves of res_cos and res_sin of angle2.
// Frame 40: s0 the record, s1 the cosine, s2 the actor, s3 the distance, s4 the height.
PSX_CODE(lobbing_launch)
  using namespace lobber;
  LOBBER_LAUNCH_TO_OWNER(A::launch, A::launch + 0x118, 45, A::find_free, A::shots)
    r.nop();
    r.sh(v0, shot_owner, s0);
  BLOCK(A::launch + 0x118, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The effect (a0 = actor): res_spawn_actor_effect (actor, 0x106, 0, 0, sp+16 = 0). Frame 32,
// ra at sp+24.
PSX_CODE(lobbing_effect)
  BLOCK(A::effect, 7)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.li(a1, lobber::effect_kind);
    r.move(a2, zero);
    r.sw(zero, 16, sp);
    JAL(res_spawn_actor_effect, r.move(a3, zero));
  BLOCK(A::effect + 0x1C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The flinch (a0 = actor), every frame: with link kind 0xB and flags bit 1 clear, anim_prev :=
// anim, animation anim2 from its first frame, res_spawn_actor_burst (actor, 0, 0, 0),
// res_return_actor_idle, res_reset_actor_action; the state is kept. Frame 24, s0 (the actor)
// at sp+16, ra at sp+20.
PSX_CODE(lobbing_flinch)
  BLOCK(A::flinch, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, lobber::flinch_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, A::flinch + 0x80, r.nop());
  BLOCK(A::flinch + 0x24, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, lobber::no_flinch);
    BNE(v0, zero, A::flinch + 0x80, r.nop());
  BLOCK(A::flinch + 0x38, 14)
    r.lbu(v1, actor_rec::anim, s0);
    r.lbu(v0, actor_rec::anim2, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sb(v1, actor_rec::anim_prev, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_spawn_actor_burst, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::flinch + 0x70, 2)
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(A::flinch + 0x78, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(A::flinch + 0x80, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The wake (a0 = actor): state 3, animation 1, vel z, y, x := 0, the animation's first frame;
// the effect; then res_turn_actor_toward (actor, (s16) (player x - x), (s16) (player z - z),
// 0, sp+16 = 4096) from the low halves of the positions. Frame 32, s0 (the actor) at sp+24,
// ra at sp+28.
PSX_CODE(lobbing_wake)
  using namespace lobber;
  BLOCK(A::wake, 15)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.li(v0, state_emerging);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_dormant);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sh(zero, actor_rec::vel + 4, s0);
    r.sh(zero, actor_rec::vel + 2, s0);
    r.sh(zero, actor_rec::vel, s0);
    r.lhu(v0, anim_dormant * anim_entry::size + anim_entry::first, v0);
    JAL(A::effect, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::wake + 0x3C, 17)                            // face the player at once
    r.lui(v1, hi(player));
    r.addiu(v1, v1, lo(player));
    r.lhu(v0, actor_rec::pos, v1);
    r.lhu(a0, actor_rec::pos, s0);
    r.lhu(a2, pos_z, v1);
    r.lhu(v1, pos_z, s0);
    r.li(t0, turn_at_once);
    r.sw(t0, 16, sp);
    r.subu(v0, v0, a0);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(A::wake + 0x80, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// A throw cue (a0 = actor): timer + 1 (8 bits); the first cue (count below 2) launches a shot
// 70 above and 160 ahead and cries 75, the others cry 72. Frame 24, s0 (the actor) at sp+16,
// ra at sp+20.
PSX_CODE(lobbing_cue)
  using namespace lobber;
  BLOCK(A::cue, 11)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lbu(v0, actor_rec::timer, a0);
    r.move(s0, a0);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, A::cue + 0x44, r.li(a1, launch_height));
  BLOCK(A::cue + 0x2C, 3)                              // the first cue: one shot
    r.li(a2, launch_ahead);
    JAL(A::launch, r.move(a0, s0));
  BLOCK(A::cue + 0x38, 3)
    r.move(a0, s0);
    J(A::cue + 0x4C, r.li(a1, first_cry));
  BLOCK(A::cue + 0x44, 2)
    r.move(a0, s0);
    r.li(a1, cue_cry);
  BLOCK(A::cue + 0x4C, 2)
    JAL(res_play_actor_sound, r.nop());
  BLOCK(A::cue + 0x54, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The end of the kind's set-up (actor in s0), 28 instructions to the end of the call: flags bit
// 12 cleared with shadow size and the first class word 0 stored on the way, animation 1's first
// frame, and res_run_actor_timer (actor, 60 + (home x remainder 60, with the sign of home x)).
#define LOBBER_SETUP_COUNTDOWN()                                                           \
    r.lw(v0, actor_rec::flags, s0);                                                        \
    r.lui(v1, ::area04::lobber::keep_bit12_hi);                                            \
    r.ori(v1, v1, ::area04::lobber::keep_bit12_lo);                                        \
    r.sh(zero, actor_rec::shadow_size, s0);                                                \
    r.sh(zero, actor_rec::hit_class, s0);                                                  \
    r.and_(v0, v0, v1);                                                                    \
    r.sw(v0, actor_rec::flags, s0);                                                        \
    r.lw(v0, actor_rec::anim_table, s0);                                                   \
    r.lhu(a1, actor_rec::home, s0);                                                        \
    r.lhu(v0, ::area04::lobber::anim_dormant * anim_entry::size + anim_entry::first, v0);  \
    r.sll(a1, a1, 16);                                                                     \
    r.sra(a1, a1, 16);                                                                     \
    r.lui(v1, ::area04::lobber::div60_hi);                                                 \
    r.ori(v1, v1, ::area04::lobber::div60_lo);                                             \
    r.mult(a1, v1);                                                                        \
    r.sh(v0, actor_rec::anim_frame, s0);                                                   \
    r.sra(v0, a1, 31);                                                                     \
    r.mfhi(v1);                                                                            \
    r.addu(v1, v1, a1);                                                                    \
    r.sra(v1, v1, 5);                                                                      \
    r.subu(v1, v1, v0);                                                                    \
    r.sll(v0, v1, 4);                                                                      \
    r.subu(v0, v0, v1);                                                                    \
    r.sll(v0, v0, 2);                                                                      \
    r.subu(a1, a1, v0);                                                                    \
    r.addiu(a1, a1, ::area04::lobber::countdown);                                          \
    r.nop();                                                                               \
    JAL(res_run_actor_timer, r.move(a0, s0))

// The kind's set-up (a0 = actor), storing in this order: radius 200, turn rate 91, the second
// class word 0x8103, anim2 5, the parameters 8, 14 and 1, animation 1, shadow size 0, the
// first class word 0, flags bit 12 cleared, animation 1's first frame; then the countdown
// armed with 60 + (home x remainder 60, with the sign of home x) and res_enter_actor_state.
// Frame 24, s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(lobbing_setup)
  using namespace lobber;
  BLOCK(A::setup, 48)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, flinch_anim);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(v0, actor_rec::anim, s0);                     // animation 1
    LOBBER_SETUP_COUNTDOWN();
  BLOCK(A::setup + 0xC0, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(A::setup + 0xC8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The throwing state's step (a0 = actor): res_step_actor_anim; with link kind 6 the retreat
// (state 6, animation 0 from its first frame, the effect) and v0 = 1, else v0 = 0. Frame 24,
// s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(lobbing_throw_step)
  using namespace lobber;
  BLOCK(A::throw_step, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(res_step_actor_anim, r.move(s0, a0));
  BLOCK(A::throw_step + 0x14, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, retreat_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, A::throw_step + 0x4C, r.move(v0, zero));
  BLOCK(A::throw_step + 0x28, 8)                       // link kind 6: retreat
    r.li(v0, state_retreating);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(A::effect, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::throw_step + 0x48, 1)
    r.li(v0, 1);
  BLOCK(A::throw_step + 0x4C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The update routine (a0 = actor), once per frame from the resident actor loop. Set-up while
// flags bit 3 is clear (the kind's set-up; shadow size 100, res_param2 and hit_count 0, flags
// bit 0 cleared; the shot pool's set-up; flags bit 3 set); res_actor_begin_frame (actor,
// radius); the state's step (1 dormant, 3 emerging, 4 throwing, 6 retreating, any other
// none); the flinch. Frame 40: s0 (the actor) at sp+24, s1 (the state byte) at sp+28, ra at
// sp+32; sp+16 the fifth argument word.
PSX_CODE(lobbing_update)
  using namespace lobber;
  BLOCK(A::update, 10)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, A::update + 0x6C, r.nop());
  BLOCK(A::update + 0x28, 3)                           // one-time set-up
    r.move(a0, s0);
    JAL(A::setup, r.nop());
  BLOCK(A::update + 0x34, 10)
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.sb(zero, actor_rec::res_param2, s0);
    r.sb(zero, actor_rec::hit_count, s0);
    r.and_(v0, v0, v1);
    r.move(a0, s0);
    JAL(A::pool_setup, r.sw(v0, actor_rec::flags, s0));   // stored before the set-up runs
  BLOCK(A::update + 0x5C, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(A::update + 0x6C, 3)                           // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::update + 0x78, 4)                           // dispatch: 3; below 4: 1; 4, 6
    r.lbu(s1, actor_rec::state, s0);
    r.li(v0, state_emerging);
    BEQ(s1, v0, A::update + 0x13C, r.slti(v0, s1, 4));
  BLOCK(A::update + 0x88, 2)
    BNE(v0, zero, A::update + 0xA8, r.li(v0, state_throwing));
  BLOCK(A::update + 0x90, 2)
    BEQ(s1, v0, A::update + 0x1A4, r.li(v0, state_retreating));
  BLOCK(A::update + 0x98, 2)
    BEQ(s1, v0, A::update + 0x218, r.nop());
  BLOCK(A::update + 0xA0, 2)
    J(A::update + 0x270, r.nop());
  BLOCK(A::update + 0xA8, 3)
    r.li(v0, state_dormant);
    BNE(s1, v0, A::update + 0x270, r.nop());
  // ---- state 1: dormant ----
  BLOCK(A::update + 0xB4, 7)
    r.sb(zero, actor_rec::res_param2, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_get_actor_floor, r.nop());
  BLOCK(A::update + 0xD0, 6)                           // the shadow on the floor
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.lh(a2, actor_rec::shadow_size, s0);
    r.lw(a3, shadow_arg, s0);
    JAL(res_draw_shadow, r.addiu(a0, s0, actor_rec::pos));
  BLOCK(A::update + 0xE8, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(A::update + 0xF4, 2)
    BNE(v0, zero, A::update + 0x270, r.move(a0, s0));
  BLOCK(A::update + 0xFC, 6)                           // the player near the home point
    r.lh(a1, actor_rec::home, s0);
    r.lw(a2, pos_y, s0);
    r.lh(a3, home_z, s0);
    r.li(v0, near_range);
    JAL(res_test_player_near_point, r.sw(v0, 16, sp));
  BLOCK(A::update + 0x114, 2)
    BNE(v0, zero, A::update + 0x270, r.nop());
  BLOCK(A::update + 0x11C, 2)                          // wake
    JAL(A::wake, r.move(a0, s0));
  BLOCK(A::update + 0x124, 4)
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(A::update + 0x134, 2)
    J(A::update + 0x270, r.nop());
  // ---- state 3: emerging ----
  BLOCK(A::update + 0x13C, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(A::update + 0x144, 10)
    ANIM_BELOW_LAST_KEEP(a0, a1, A::update + 0x270, r.li(v0, anim_dormant));
  BLOCK(A::update + 0x16C, 2)
    BNE(a0, v0, A::update + 0x184, r.li(v0, anim_emerge2));
  BLOCK(A::update + 0x174, 4)                          // animation 1 done: animation 4
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_emerge2 * anim_entry::size + anim_entry::first, a1);
    J(A::update + 0x270, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x184, 8)                          // emerged: throwing, animation 3
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_throw);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.lhu(v1, anim_throw * anim_entry::size + anim_entry::first, v1);
    J(A::update + 0x270, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- state 4: throwing ----
  BLOCK(A::update + 0x1A4, 2)
    JAL(A::throw_step, r.move(a0, s0));
  BLOCK(A::update + 0x1AC, 2)
    BNE(v0, zero, A::update + 0x270, r.nop());
  BLOCK(A::update + 0x1B4, 9)                          // a cue at the first frame + 20
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, cue_frame);
    BNE(v1, v0, A::update + 0x1E0, r.nop());
  BLOCK(A::update + 0x1D8, 2)
    JAL(A::cue, r.move(a0, s0));
  BLOCK(A::update + 0x1E0, 5)                          // the third cue ends the phase
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.sltiu(v0, v0, cues);
    BNE(v0, zero, A::update + 0x270, r.li(v0, state_retreating));
  BLOCK(A::update + 0x1F4, 7)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(A::effect, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x210, 2)
    J(A::update + 0x270, r.nop());
  // ---- state 6: retreating ----
  BLOCK(A::update + 0x218, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(A::update + 0x220, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, A::update + 0x270, r.li(v0, state_dormant));
  BLOCK(A::update + 0x248, 7)                          // back to dormant, animation 1
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_dormant * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    JAL(A::effect, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(A::update + 0x264, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, countdown));
  BLOCK(A::update + 0x270, 2)                          // every state: the flinch
    JAL(A::flinch, r.move(a0, s0));
  BLOCK(A::update + 0x278, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area04
