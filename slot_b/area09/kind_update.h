// The opening of the charger's and the roamer's update routines: the same four blocks at the
// start of each, up to the frame's res_actor_begin_frame.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/set_up_mark.h"

// Four blocks from the routine's start AT: the 32-byte frame (sp+16 left for a stack argument,
// s0 at sp+24, ra at sp+28), s0 = the actor; while bit 3 of actor_rec.flags is clear the kind's
// SET_UP with the actor in a0 and then the mark; res_actor_begin_frame (actor, radius).
#define KIND_UPDATE_OPENING(AT, SET_UP)              \
  BLOCK(AT, 10)                                      \
    r.addiu(sp, sp, -32);                            \
    r.sw(s0, 24, sp);                                \
    r.move(s0, a0);                                  \
    r.sw(ra, 28, sp);                                \
    r.lw(v0, actor_rec::flags, a0);                  \
    r.nop();                                         \
    r.srl(v0, v0, 3);                                \
    r.andi(v0, v0, 1);                               \
    BNE(v0, zero, (AT) + 0x40, r.nop());             /* set up already */ \
  BLOCK((AT) + 0x28, 2)                              \
    JAL(SET_UP, r.nop());                            \
  BLOCK((AT) + 0x30, 4)                              \
    ACTOR_SET_UP_DONE();                             \
  BLOCK((AT) + 0x40, 3)                              \
    r.lh(a1, actor_rec::radius, s0);                 \
    JAL(res_actor_begin_frame, r.move(a0, s0))
