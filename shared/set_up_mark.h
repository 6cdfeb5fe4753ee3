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
