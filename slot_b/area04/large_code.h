// Guest code the routines of area04's two large actors, the dropping sentry and the falling
// weight, write alike: their vertical step, the division by 255 of their random draws and the
// debug display check of their body upkeeps.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 9 instructions: vel y (s16 at actor_rec.vel + 2 of the actor in s0) += ACCEL, pos y (s32)
// += the new vel y; v1 := the new pos y, v0 := home y (s16). Every case of the two actors
// that rises or falls under its own velocity runs this step, then compares v1 with a height
// made from v0. (A macro: as an inline function the compiler lays the routine's blocks out
// otherwise.)
#define VERTICAL_STEP(ACCEL)                     \
    r.lhu(v0, actor_rec::vel + 2, s0);           \
    r.lw(v1, actor_rec::pos + 4, s0);            \
    r.addiu(v0, v0, ACCEL);                      \
    r.sh(v0, actor_rec::vel + 2, s0);            \
    r.sll(v0, v0, 16);                           \
    r.sra(v0, v0, 16);                           \
    r.addu(v1, v1, v0);                          \
    r.lh(v0, actor_rec::home + 2, s0);           \
    r.sw(v1, actor_rec::pos + 4, s0)

// x / 255 of the signed value in X, truncated toward zero, with M holding the constant
// 0x80808081: Q := the quotient; T is scratch; X is left holding its sign. 6 instructions.
#define DIV255(Q, X, M, T)  \
    r.mult(X, M);           \
    r.mfhi(T);              \
    r.addu(T, T, X);        \
    r.sra(T, T, 7);         \
    r.sra(X, X, 31);        \
    r.subu(Q, T, X)

// 5 instructions with the delay slot: to SKIP while the debug display level (gv_volume_level,
// guest/area04/large.h) is below 2, past the drawing of the body's volume that both body
// upkeeps then make.
#define UNLESS_VOLUMES_SHOWN(SKIP)                    \
    r.lui(v0, hi(gv_volume_level));                   \
    r.lbu(v0, lo(gv_volume_level), v0);               \
    r.nop();                                          \
    r.sltiu(v0, v0, 2);                               \
    BNE(v0, zero, SKIP, r.nop())
