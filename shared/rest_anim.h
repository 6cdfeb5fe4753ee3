// An actor's return to its resting animation on a contact, as the contact reactions of
// several kinds write it: the animation left kept in actor_rec.anim_prev and actor_rec.anim2
// started from its first frame.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 8 instructions: for the actor in s0, anim_prev := anim, anim := anim2; v0 is left holding
// anim2's first frame (not yet stored), v1 anim2, a0 the animation table.
#define REST_ANIM_START()                            \
    r.lbu(v0, actor_rec::anim, s0);                  \
    r.lbu(v1, actor_rec::anim2, s0);                 \
    r.lw(a0, actor_rec::anim_table, s0);             \
    r.sb(v0, actor_rec::anim_prev, s0);              \
    r.sll(v0, v1, 2);                                \
    r.addu(v0, v0, a0);                              \
    r.lhu(v0, anim_entry::first, v0);                \
    r.sb(v1, actor_rec::anim, s0)
