// A draw from a 16-bit random seed as the set-piece behaviours make it inline: the seed is
// read zero-extended, n = 5 x seed + 1 is formed in 32 bits and its low half stored back.
#pragma once

#include "psx_routine.h"

// 6 instructions: RD := n from the seed at OFF(BASE), stored back; T is scratch; FILL is the
// instruction in the load's delay slot (r.nop() when there is nothing to put there).
#define SEED_ADVANCE(RD, T, OFF, BASE, FILL) \
    r.lhu(RD, (OFF), BASE);                  \
    FILL;                                    \
    SEED_STEP(RD, T, OFF, BASE)

// 4 instructions: the next draw from the seed value in RD (a draw drawn before, its upper
// bits still there), RD := n, stored back at OFF(BASE); T is scratch.
#define SEED_STEP(RD, T, OFF, BASE) \
    r.sll(T, RD, 2);                \
    r.addu(RD, T, RD);              \
    r.addiu(RD, RD, 1);             \
    r.sh(RD, (OFF), BASE)

// 4 instructions: SEED_STEP with the sum's operands the other way round (addu RD, RD, T), as
// some routines have it.
#define SEED_STEP_SWAPPED(RD, T, OFF, BASE) \
    r.sll(T, RD, 2);                        \
    r.addu(RD, RD, T);                      \
    r.addiu(RD, RD, 1);                     \
    r.sh(RD, (OFF), BASE)
