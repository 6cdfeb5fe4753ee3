// The start of area05's object roots that keep the actor in s0 over a 24-byte frame: what
// each update routine runs before its kind's set-up; and the mark an update routine sets once
// that set-up has run.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 10 instructions (one block, from the routine's start): the frame (s0 at sp+16, ra at
// sp+20), s0 = the actor, and on to SET_UP when bit 3 of actor_rec.flags (the kind's set-up
// has run) is set; else on into the set-up block right after.
#define AREA05_ROOT_START(SET_UP)                    \
    r.addiu(sp, sp, -24);                            \
    r.sw(s0, 16, sp);                                \
    r.move(s0, a0);                                  \
    r.sw(ra, 20, sp);                                \
    r.lw(v0, actor_rec::flags, s0);                  \
    r.nop();                                         \
    r.srl(v0, v0, 3);                                \
    r.andi(v0, v0, 1);                               \
    BNE(v0, zero, SET_UP, r.nop())

// 4 instructions: bit 3 of actor_rec.flags of the actor in s0 set (the kind's set-up has run),
// the flags word read again after the set-up's call.
#define AREA05_SET_UP_DONE()                         \
    r.lw(v0, actor_rec::flags, s0);                  \
    r.nop();                                         \
    r.ori(v0, v0, 8);                                \
    r.sw(v0, actor_rec::flags, s0)
