// A collision body's push vector (body_rec.push, 8 bytes: s16 x, y, z and the fourth
// halfword) copied from an 8-byte vector in the caller's frame as the task routines do it
// inline: two unaligned words read with lwl/lwr and written with swl/swr, whatever the
// alignment. The fourth halfword goes along as the frame holds it.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 8 instructions: the vector at sp + VEC into body_rec.push of the body at BODY, through v0
// and v1.
#define BODY_PUSH_FROM_FRAME(VEC, BODY)               \
    r.lwl(v0, (VEC) + 3, sp);                         \
    r.lwr(v0, (VEC), sp);                             \
    r.lwl(v1, (VEC) + 7, sp);                         \
    r.lwr(v1, (VEC) + 4, sp);                         \
    r.swl(v0, body_rec::push + 3, BODY);              \
    r.swr(v0, body_rec::push, BODY);                  \
    r.swl(v1, body_rec::push + 7, BODY);              \
    r.swr(v1, body_rec::push + 4, BODY)
