// The end of the routines that turn an animation's phase into a value swinging between two
// bounds (area04's moving platform, area18's zone actor): the sine just returned in v0 scales
// the span between the bounds.
#pragma once

#include "psx_routine.h"

// 20 instructions with the return: v0 := (v0 x (h - l)) >> 13 + (h + l) / 2 (toward zero) as
// s16, h and l the low halves of H and L; then the 32-byte frame's s0 (+16), s1 (+20) and ra
// (+24) restored.
#define SIN_SPAN_RETURN(H, L)                 \
    r.sll(v1, H, 16);                         \
    r.sra(v1, v1, 16);                        \
    r.sll(a0, L, 16);                         \
    r.sra(a0, a0, 16);                        \
    r.subu(a1, v1, a0);                       \
    r.mult(v0, a1);                           \
    r.addu(v1, v1, a0);                       \
    r.srl(a0, v1, 31);                        \
    r.addu(v1, v1, a0);                       \
    r.sra(v1, v1, 1);                         \
    r.mflo(v0);                               \
    r.sra(v0, v0, 13);                        \
    r.addu(v0, v0, v1);                       \
    r.sll(v0, v0, 16);                        \
    r.sra(v0, v0, 16);                        \
    r.lw(ra, 24, sp);                         \
    r.lw(s1, 20, sp);                         \
    r.lw(s0, 16, sp);                         \
    JR(ra, r.addiu(sp, sp, 32))
