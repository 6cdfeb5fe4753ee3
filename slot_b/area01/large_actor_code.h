// Instruction sequences area01's routines repeat, written once.
#pragma once

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "guest/records.h"

// 6 instructions: RD := X / 30, signed and rounding toward zero, by the multiply-high of X
// with M = 0x88888889, plus X, shifted right by 4, minus X's sign; S is scratch.
#define DIV_BY_30(RD, X, M, S)               \
    r.mult(X, M);                            \
    r.sra(S, X, 31);                         \
    r.mfhi(RD);                              \
    r.addu(RD, RD, X);                       \
    r.sra(RD, RD, 4);                        \
    r.subu(RD, RD, S)
