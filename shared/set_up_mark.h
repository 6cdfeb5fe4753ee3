// The mark an actor's update routine sets once its kind's set-up has run: the same four guest
// instructions in the update routines of several modules' kinds.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 4 instructions: bit 3 of actor_rec.flags of the actor in s0 set, the flags word read again
// after the set-up's call.
#define ACTOR_SET_UP_DONE()                          \
    r.lw(v0, actor_rec::flags, s0);                  \
    r.nop();                                         \
    r.ori(v0, v0, 8);                                \
    r.sw(v0, actor_rec::flags, s0)

// 10 instructions with the delay slot: the opening of an update routine that keeps the actor
// in s0 - a frame of FRAME bytes with s0 at sp+SAVE_S0 and ra at sp+SAVE_RA - and goes on at
// DONE when bit 3 of actor_rec.flags shows its set-up has run.
#define ACTOR_OPEN_SET_UP_TEST(FRAME, SAVE_S0, SAVE_RA, DONE) \
    r.addiu(sp, sp, -(FRAME));                       \
    r.sw(s0, SAVE_S0, sp);                           \
    r.move(s0, a0);                                  \
    r.sw(ra, SAVE_RA, sp);                           \
    r.lw(v0, actor_rec::flags, a0);                  \
    r.nop();                                         \
    r.srl(v0, v0, 3);                                \
    r.andi(v0, v0, 1);                               \
    BNE(v0, zero, DONE, r.nop())
