// Steps area04's and area05's swooping flyers share (different routines, the same guest
// sequences): the actor in s0, the frame's stack words from sp+16.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

// 16 instructions, the call included: the swoop starts - actor_rec.state := STATE (a
// register), turn rate := the value in a2 - and res_run_actor_timer (actor, BASE + (5 (s >> 8))
// >> 6) with s a fresh draw of gv_rand_seed2.
#define SWOOP_START(STATE, BASE)                               \
    r.lui(v1, hi(gv_rand_seed2));                              \
    r.lhu(v0, lo(gv_rand_seed2), v1);                          \
    r.sb(STATE, actor_rec::state, s0);                         \
    r.sh(a2, actor_rec::turn_rate, s0);                        \
    r.sll(a0, v0, 2);                                          \
    r.addu(v0, a0, v0);                                        \
    r.addiu(v0, v0, 1);                                        \
    r.sh(v0, lo(gv_rand_seed2), v1);                           \
    r.andi(v0, v0, 0xFFFF);                                    \
    r.srl(v0, v0, 8);                                          \
    r.sll(a1, v0, 2);                                          \
    r.addu(a1, a1, v0);                                        \
    r.sra(a1, a1, 6);                                          \
    r.addiu(a1, a1, BASE);                                     \
    JAL(res_run_actor_timer, r.move(a0, s0))

// 11 instructions, the call included: res_actor_add_sphere (actor, RADIUS, the low halves of
// pos x, y, z, the two class words).
#define SWOOP_SPHERE(RADIUS)                                   \
    r.move(a0, s0);                                            \
    r.li(a1, RADIUS);                                          \
    r.lh(a2, actor_rec::pos, s0);                              \
    r.lh(a3, actor_rec::pos + 4, s0);                          \
    r.lh(v0, actor_rec::pos + 8, s0);                          \
    r.lh(v1, actor_rec::hit_class, s0);                        \
    r.sw(v0, 16, sp);                                          \
    r.lh(v0, actor_rec::hit_class_b, s0);                      \
    r.sw(v1, 20, sp);                                          \
    JAL(res_actor_add_sphere, r.sw(v0, 24, sp))

// 8 instructions, the call included: res_test_within_radius (home x - pos x, home z - pos z,
// the second range word).
#define SWOOP_HOME_TEST()                                      \
    r.lh(v0, actor_rec::home, s0);                             \
    r.lw(v1, actor_rec::pos, s0);                              \
    r.lh(a1, actor_rec::home + 4, s0);                         \
    r.lw(a2, actor_rec::pos + 8, s0);                          \
    r.subu(a0, v0, v1);                                        \
    r.subu(a1, a1, a2);                                        \
    JAL(res_test_within_radius, r.lh(a2, actor_rec::range_b, s0))

// From AT (the block after a home test that passed): on to TAIL unless the height is within
// NEAR - 1 of home y; else the arrival - heading := (res_atan2 (home -> actor) + TURN)
// remainder 4096, state := HOVER, vel y := 0, turn rate := RATE, pos y := home y. Six blocks,
// the last (AT + 0x64, 12 instructions) running on into the next.
#define SWOOP_ARRIVAL(AT, TAIL, NEAR, TURN, HOVER, RATE)       \
  BLOCK(AT, 7)                                                 \
    r.lh(v0, actor_rec::home + 2, s0);                         \
    r.lw(v1, actor_rec::pos + 4, s0);                          \
    r.nop();                                                   \
    r.subu(v0, v0, v1);                                        \
    r.slti(v1, v0, NEAR);                                      \
    BEQ(v1, zero, TAIL, r.nop());                              \
  BLOCK((AT) + 0x1C, 3)                                        \
    r.slti(v0, v0, 1 - (NEAR));                                \
    BNE(v0, zero, TAIL, r.nop());                              \
  BLOCK((AT) + 0x28, 11)                                       \
    r.lw(a0, actor_rec::pos, s0);                              \
    r.lh(v0, actor_rec::home, s0);                             \
    r.nop();                                                   \
    r.subu(a0, a0, v0);                                        \
    r.lw(a1, actor_rec::pos + 8, s0);                          \
    r.lh(v1, actor_rec::home + 4, s0);                         \
    r.nop();                                                   \
    r.subu(a1, a1, v1);                                        \
    r.nop();                                                   \
    JAL(res_atan2, r.nop());                                   \
  BLOCK((AT) + 0x54, 3)                                        \
    r.addiu(v0, v0, TURN);                                     \
    BGEZ(v0, (AT) + 0x64, r.move(v1, v0));                     \
  BLOCK((AT) + 0x60, 1)                                        \
    r.addiu(v1, v0, 4095);                                     \
  BLOCK((AT) + 0x64, 12)                                       \
    r.sra(v1, v1, 12);                                         \
    r.sll(v1, v1, 12);                                         \
    r.subu(v0, v0, v1);                                        \
    r.sh(v0, actor_rec::heading, s0);                          \
    r.li(v0, HOVER);                                           \
    r.sb(v0, actor_rec::state, s0);                            \
    r.sh(zero, actor_rec::vel + 2, s0);                        \
    r.li(v0, RATE);                                            \
    r.sh(v0, actor_rec::turn_rate, s0);                        \
    r.lh(v0, actor_rec::home + 2, s0);                         \
    r.nop();                                                   \
    r.sw(v0, actor_rec::pos + 4, s0)
