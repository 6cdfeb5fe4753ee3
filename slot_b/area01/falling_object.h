// The falling object's guest code that area04 carries as well, each module at its own
// addresses: the shard set-up, the shard burst, the break-up and the contact sphere.
//
//   A::shard_setup  (a0 ignored) hands A::shard_walker to res_register_routine; only when
//                   that answers 1 (a new registration) it gives the 20 shard records their
//                   models (res_set_object_model, then res_link_object_model, model 161 for
//                   even and 162 for odd records) and model words (+0x5C, +0x62, +0x60 = 0,
//                   +0x64 = 0x1000, +0x66 = 3). Frame 40 bytes: s0-s4 at sp+16..+32, ra at
//                   +36; s1 = the record, s2 = its number, s0 = its model, s3 = 3, s4 = 0x1000.
//   A::shard_burst  (a0 = the actor that breaks) restarts all 20 records around the actor,
//                   drawing per record, in this order: r1 (first seed), r2, r3, r4 (second
//                   seed), r5, r6, r7, r8, r9 (first seed), each the stored new seed >> 8.
//                   Position x = pos x + r2 - 128, y = pos y - r3, z = pos z + r4 - 128; vel x
//                   = (r1 - 128) / 4 + (15 work_vec x >> 11), vel z likewise from r5 and
//                   work_vec z, vel y = -r6 / 4 - 32 (divisions toward zero); spins (r mod 20)
//                   * 4096 / 360 from r7, r8, r9 (remainder by the multiplier 0xCCCCCCCD, the
//                   division by 0xB60B60B7); angles 0, life 30, tag = the actor's byte +0xCB,
//                   scale (2 + i mod 3) * 4096, base height = low half of pos y - 50. A leaf:
//                   frame 24 bytes, s0 (scratch) at sp+16, s1 (the record number) at sp+20;
//                   t8 = the seeds' page, t9 = the record, a1/a2 the two multipliers.
//   A::breakup      (a0 = actor) effect 6 (0, 128, 0), the shard burst, sound 77, one actor
//                   fewer in gv_spawn_count, res_remove_actor (actor, 0), then the actor's
//                   looping sound stopped unless its handle is -1. Frame 32 bytes: s0 (the
//                   actor) at sp+24, ra at sp+28.
//   A::sphere       (a0 = actor) this frame's contact sphere: res_actor_add_sphere (actor,
//                   200, aux_point x, y, z, class words 1 - or 0xA01 for the bouncing
//                   variant - and 0x201), kept in actor_rec.sphere and left in v0. Frame 40
//                   bytes: s0 (the actor) at sp+32, ra at sp+36.
//
// Layout: A::shard_setup, A::shard_burst, A::breakup, A::sphere (code), A::shard_walker (the
// registered per-frame shard routine), A::shard_pool (20 shard_rec).
#pragma once

#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "shared/shard_draws.h"

namespace area01 {
using namespace psx;

namespace falling {
constexpr int16_t shard_models = 161;                 // 161 for even records, 162 for odd
constexpr int16_t model_scale_word = 0x1000;
constexpr int16_t model_mode_word = 3;
constexpr int16_t shard_life = 30;
constexpr int16_t shard_lift = -32;                   // every shard flies upward
constexpr int16_t base_drop = -50;
constexpr int16_t seed = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));
constexpr uint32_t by_20 = 0xCCCCCCCD;                // x * this >> 36 = x / 20
constexpr uint32_t by_360 = 0xB60B60B7;               // ((x * this >> 32) + x) >> 8 = x / 360
constexpr int16_t burst_effect = 6;
constexpr int16_t burst_effect_lift = 128;
constexpr int16_t burst_sound = 77;
constexpr int16_t sphere_radius = 200;
constexpr uint16_t bounce_class = 0xA00;              // class word A of the bouncing variant
constexpr int16_t sphere_class2 = 0x201;
// the root's steps below (area01's falling object and area04's falling breakable actor)
constexpr int16_t shadow_base = 300;
constexpr int16_t fall_param = 8;                     // actor_rec.res_param2
constexpr int16_t fall_lift = -2000;                  // comes into play 2000 units higher
constexpr int16_t area_radius = 200;
constexpr int16_t contact_hit = 6;
constexpr int16_t cool_down = 10;
}  // namespace falling

PSX_CODE(shard_setup)
  BLOCK(A::shard_setup, 10)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 36, sp);
    r.lui(a0, hi(A::shard_walker));
    JAL(res_register_routine, r.addiu(a0, a0, lo(A::shard_walker)));
  BLOCK(A::shard_setup + 0x28, 3)
    r.li(v1, 1);
    BNE(v0, v1, A::shard_setup + 0x88, r.move(s2, zero));   // registered before: records stay
  BLOCK(A::shard_setup + 0x34, 4)
    r.lui(s1, hi(A::shard_pool));
    r.addiu(s1, s1, lo(A::shard_pool));
    r.li(s4, falling::model_scale_word);
    r.li(s3, falling::model_mode_word);
  BLOCK(A::shard_setup + 0x44, 5)                     // per record: its model
    r.andi(v0, s2, 1);
    r.addiu(s0, v0, falling::shard_models);
    r.move(a0, s1);
    JAL(res_set_object_model, r.move(a1, s0));
  BLOCK(A::shard_setup + 0x58, 3)
    r.move(a0, s1);
    JAL(res_link_object_model, r.move(a1, s0));
  BLOCK(A::shard_setup + 0x64, 9)
    r.sh(zero, shard_rec::model_5c, s1);
    r.sh(zero, shard_rec::model_62, s1);
    r.sh(zero, shard_rec::model_60, s1);
    r.sh(s4, shard_rec::model_64, s1);
    r.sh(s3, shard_rec::model_66, s1);
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, shard_count);
    BNE(v0, zero, A::shard_setup + 0x44, r.addiu(s1, s1, shard_rec::size));
  BLOCK(A::shard_setup + 0x88, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// One draw: RD := (the stored new seed) >> 8, from the seed at OFF(t8); v1 is scratch.
#define SHARD_DRAW(RD, OFF, FILL) SEED_DRAW_HIGH(RD, v1, OFF, t8, FILL)

// A spin from the draw in RD: ((RD mod 20) * 4096) / 360, stored at OFF(t9); the
// multipliers in a1 and a2.
#define SHARD_SPIN(RD, OFF) SPIN_FROM_DRAW(RD, a1, a2, OFF, t9)

PSX_CODE(shard_burst)
  BLOCK(A::shard_burst, 11)
    r.addiu(sp, sp, -24);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(t8, hi(gv_rand_seed));
    r.lui(t9, hi(A::shard_pool));
    r.addiu(t9, t9, lo(A::shard_pool));
    r.li(a1, falling::by_20);
    r.li(a2, falling::by_360);
    r.move(s1, zero);
  BLOCK(A::shard_burst + 0x2C, 51)                    // per record
    SHARD_DRAW(t0, falling::seed, r.nop());           // r1
    SHARD_DRAW(t1, falling::seed2, r.nop());          // r2
    SHARD_DRAW(t2, falling::seed2, r.lw(a3, actor_rec::pos + 4, a0));   // r3
    SHARD_DRAW(t3, falling::seed2, r.lw(v0, actor_rec::pos, a0));       // r4
    r.addu(v0, v0, t1);
    r.subu(a3, a3, t2);                               // y: up to 255 above the actor
    r.addiu(v0, v0, -128);
    r.sw(v0, shard_rec::pos, t9);
    r.lw(v0, actor_rec::pos + 8, a0);
    r.sw(a3, shard_rec::pos + 4, t9);
    r.addu(v0, v0, t3);
    r.addiu(v0, v0, -128);
    r.sw(v0, shard_rec::pos + 8, t9);
    SHARD_DRAW(t4, falling::seed, r.addiu(v0, t0, -128));               // r5
    BGEZ(v0, A::shard_burst + 0xFC, r.lh(v1, actor_rec::work_vec, a0));
  BLOCK(A::shard_burst + 0xF8, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::shard_burst + 0xFC, 9)                     // vel x: (r1 - 128) / 4 + 15 wx >> 11
    r.sra(v0, v0, 2);
    r.sll(s0, v1, 4);
    r.subu(s0, s0, v1);
    r.sra(s0, s0, 11);
    r.addu(v0, v0, s0);
    r.sh(v0, shard_rec::vel, t9);
    r.addiu(v0, t4, -128);
    BGEZ(v0, A::shard_burst + 0x124, r.lh(v1, actor_rec::work_vec + 4, a0));
  BLOCK(A::shard_burst + 0x120, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::shard_burst + 0x124, 24)                   // vel z likewise from r5
    r.sra(v0, v0, 2);
    r.sll(s0, v1, 4);
    r.subu(s0, s0, v1);
    r.sra(s0, s0, 11);
    r.addu(v0, v0, s0);
    r.sh(v0, shard_rec::vel + 4, t9);
    SHARD_DRAW(t5, falling::seed, r.nop());           // r6
    SHARD_DRAW(t6, falling::seed, r.negu(v0, t5));    // r7
    BGEZ(v0, A::shard_burst + 0x188, r.nop());
  BLOCK(A::shard_burst + 0x184, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::shard_burst + 0x188, 84)                   // vel y: -r6 / 4 - 32
    r.sra(v0, v0, 2);
    r.addiu(v0, v0, falling::shard_lift);
    r.sh(v0, shard_rec::vel + 2, t9);
    SHARD_DRAW(t7, falling::seed, r.nop());           // r8
    SHARD_DRAW(t0, falling::seed, r.nop());           // r9
    SHARD_SPIN(t6, shard_rec::spin);
    SHARD_SPIN(t7, shard_rec::spin + 2);
    SHARD_SPIN(t0, shard_rec::spin + 4);
    r.sh(zero, shard_rec::angle, t9);
    r.sh(zero, shard_rec::angle + 2, t9);
    r.sh(zero, shard_rec::angle + 4, t9);
    r.lbu(v0, actor_rec::index, a0);          // the actor's own index
    r.lhu(a3, actor_rec::pos + 4, a0);
    r.li(v1, falling::shard_life);
    r.sb(v1, shard_rec::life, t9);
    r.sb(v0, shard_rec::tag, t9);
    r.addiu(a3, a3, falling::base_drop);
    r.sh(a3, shard_rec::base_height, t9);
    r.li(v0, 3);                                      // scale by the record number
    r.divu(s1, v0);
    r.mfhi(v0);
    r.addiu(v0, v0, 2);
    r.sll(v0, v0, 12);
    r.sh(v0, shard_rec::scale, t9);
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, shard_count);
    BNE(v0, zero, A::shard_burst + 0x2C, r.addiu(t9, t9, shard_rec::size));
  BLOCK(A::shard_burst + 0x2D8, 4)
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef SHARD_DRAW
#undef SHARD_SPIN

PSX_CODE(breakup)
  BLOCK(A::breakup, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.li(a1, falling::burst_effect);
    r.move(a2, zero);
    r.li(a3, falling::burst_effect_lift);
    JAL(res_spawn_actor_effect, r.sw(zero, 16, sp));
  BLOCK(A::breakup + 0x24, 2)
    JAL(A::shard_burst, r.move(a0, s0));
  BLOCK(A::breakup + 0x2C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, falling::burst_sound));
  BLOCK(A::breakup + 0x38, 8)
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, lo(gv_spawn_count), v1);
    r.move(a0, s0);
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(A::breakup + 0x58, 4)                         // the looping sound, if any, stops
    r.lb(a0, actor_rec::sound, s0);
    r.li(v0, -1);
    BEQ(a0, v0, A::breakup + 0x70, r.nop());
  BLOCK(A::breakup + 0x68, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(A::breakup + 0x70, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(sphere)
  BLOCK(A::sphere, 20)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v0, actor_rec::work_dd, s0);                // the variant
    r.lh(a2, actor_rec::aux_point, s0);
    r.lh(a3, actor_rec::aux_point + 2, s0);
    r.lh(v1, actor_rec::aux_point + 4, s0);
    r.sltu(v0, zero, v0);                             // class word A: 0xA00 when bouncing
    r.negu(v0, v0);
    r.andi(v0, v0, falling::bounce_class);
    r.ori(v0, v0, 1);
    r.sw(v0, 20, sp);
    r.li(v0, falling::sphere_class2);
    r.sw(v0, 24, sp);
    r.sw(v1, 16, sp);
    r.move(a0, s0);
    r.li(a1, falling::sphere_radius);
    JAL(res_actor_add_sphere, r.nop());
  BLOCK(A::sphere + 0x50, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area01

// Steps of the falling object's root that area04's falling breakable actor (its update
// routine, slot_b/area04/breakable.cpp) runs as well, at its own addresses: the actor in s1,
// each written once here. Macros, so that both roots compile to the same code as when they
// wrote the steps out.

// 11 instructions of the set-up: res_param2 := 8, vel y, timer, heading and move_result 0,
// pos y lifted by 2000; v1 and a1 := work_vec x and z (s16) for the drift.
#define FALLING_FALL_START()                                                   \
    r.li(v0, ::area01::falling::fall_param);                                   \
    r.sb(v0, actor_rec::res_param2, s1);                                       \
    r.sh(zero, actor_rec::vel + 2, s1);                                        \
    r.sb(zero, actor_rec::timer, s1);                                          \
    r.sh(zero, actor_rec::heading, s1);                                        \
    r.sh(zero, actor_rec::move_result, s1);                                    \
    r.lw(v0, actor_rec::pos + 4, s1);                                          \
    r.lh(v1, actor_rec::work_vec, s1);                                         \
    r.lh(a1, actor_rec::work_vec + 4, s1);                                     \
    r.addiu(v0, v0, ::area01::falling::fall_lift);                             \
    r.sw(v0, actor_rec::pos + 4, s1)

// 11 instructions of the set-up: the variant (work_dd) := bit 8 of a new gv_rand_seed, and
// the looping sound's handle (actor_rec.sound) := -1.
#define FALLING_DRAW_VARIANT()                                                 \
    r.lui(a0, hi(gv_rand_seed));                                               \
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a0, r.li(a2, -1));                  \
    r.srl(v0, v0, 8);                                                          \
    r.andi(v0, v0, 1);                                                         \
    r.sb(v0, actor_rec::work_dd, s1);                                          \
    r.sb(a2, actor_rec::sound, s1)

// The shadow and the cue's test, blocks from AT to AT + 0x58: shadow_size := 300 - (pos y -
// aux y) x 100 / 1024 (toward zero); then on to NO_CUE unless the variant (work_dd) and the
// animation frame are both 0, a0 := the actor in the last delay slot.
#define FALLING_SHADOW_CUE_TEST(AT, NO_CUE)                                    \
  BLOCK(AT, 11)                                                                \
    r.lw(v0, actor_rec::pos + 4, s1);                                          \
    r.lh(v1, actor_rec::aux_point + 2, s1);                                    \
    r.nop();                                                                   \
    r.subu(v1, v0, v1);                                                        \
    r.sll(v0, v1, 1);                                                          \
    r.addu(v0, v0, v1);                                                        \
    r.sll(v0, v0, 3);                                                          \
    r.addu(v0, v0, v1);                                                        \
    r.sll(v0, v0, 2);                                                          \
    BGEZ(v0, (AT) + 0x30, r.li(v1, ::area01::falling::shadow_base));           \
  BLOCK((AT) + 0x2C, 1)                                                        \
    r.addiu(v0, v0, 1023);                                                     \
  BLOCK((AT) + 0x30, 8)                                                        \
    r.sra(v0, v0, 10);                                                         \
    r.subu(v0, v1, v0);                                                        \
    r.sh(v0, actor_rec::shadow_size, s1);                                      \
    r.lbu(v0, actor_rec::work_dd, s1);                                         \
    r.lhu(v1, actor_rec::anim_frame, s1);                                      \
    r.nop();                                                                   \
    BNE(v0, zero, NO_CUE, r.nop());                                            \
  BLOCK((AT) + 0x50, 2)                                                        \
    BNE(v1, zero, NO_CUE, r.move(a0, s1))

// A block of 11 instructions: the falling sphere, res_actor_add_sphere (actor, 200, aux_point
// x, y, z, class words s3 | 1 and 0x201), its answer not kept.
#define FALLING_SPHERE()                                                       \
    r.move(a0, s1);                                                            \
    r.li(a1, ::area01::falling::sphere_radius);                                \
    r.lh(a2, actor_rec::aux_point, s1);                                        \
    r.lh(a3, actor_rec::aux_point + 2, s1);                                    \
    r.lh(v0, actor_rec::aux_point + 4, s1);                                    \
    r.ori(v1, s3, 1);                                                          \
    r.sw(v0, 16, sp);                                                          \
    r.li(v0, ::area01::falling::sphere_class2);                                \
    r.sw(v1, 20, sp);                                                          \
    JAL(res_actor_add_sphere, r.sw(v0, 24, sp))

// The rest's area test, blocks from AT to AT + 0x48: res_actor_prepare_move (actor, SPEED,
// 0, 1), then res_actor_test_area (actor, &pos, 200, spawn_param - 1 as a byte); when its
// low half is not 0, BREAK (actor) and on to END (the record is gone); else on at AT + 0x48.
#define FALLING_REST_AREA_TEST(AT, SPEED, BREAK, END)                          \
  BLOCK(AT, 4)                                                                 \
    r.li(a1, (SPEED));                                                         \
    r.move(a2, zero);                                                          \
    JAL(res_actor_prepare_move, r.li(a3, 1));                                  \
  BLOCK((AT) + 0x10, 7)                                                        \
    r.lbu(v0, actor_rec::spawn_param, s1);                                     \
    r.move(a0, s1);                                                            \
    r.addiu(a1, s1, actor_rec::pos);                                           \
    r.li(a2, ::area01::falling::area_radius);                                  \
    r.addiu(v0, v0, -1);                                                       \
    JAL(res_actor_test_area, r.andi(a3, v0, 0xFF));                            \
  BLOCK((AT) + 0x2C, 3)                                                        \
    r.andi(v0, v0, 0xFFFF);                                                    \
    BEQ(v0, zero, (AT) + 0x48, r.nop());                                       \
  BLOCK((AT) + 0x38, 2)                                                        \
    JAL(BREAK, r.move(a0, s1));                                                \
  BLOCK((AT) + 0x40, 2)                                                        \
    J(END, r.nop())

// The rest's contact and sphere, blocks from AT to AT + 0x3C: res_actor_sphere_contact
// (actor, 0) = 6 arms the timer for 10 frames; then while res_run_actor_timer (actor, -1)
// runs on to END with no sphere, else SPHERE (actor).
#define FALLING_REST_CONTACT(AT, END, SPHERE)                                  \
  BLOCK(AT, 3)                                                                 \
    r.move(a0, s1);                                                            \
    JAL(res_actor_sphere_contact, r.move(a1, zero));                           \
  BLOCK((AT) + 0x0C, 3)                                                        \
    r.li(v1, ::area01::falling::contact_hit);                                  \
    BNE(v0, v1, (AT) + 0x20, r.move(a0, s1));                                  \
  BLOCK((AT) + 0x18, 2)                                                        \
    JAL(res_run_actor_timer, r.li(a1, ::area01::falling::cool_down));          \
  BLOCK((AT) + 0x20, 3)                                                        \
    r.move(a0, s1);                                                            \
    JAL(res_run_actor_timer, r.li(a1, -1));                                    \
  BLOCK((AT) + 0x2C, 2)                                                        \
    BNE(v0, zero, END, r.nop());                                               \
  BLOCK((AT) + 0x34, 2)                                                        \
    JAL(SPHERE, r.move(a0, s1))
