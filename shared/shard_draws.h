// Draws from the 16-bit random seeds as the shard and debris bursts of the area overlays
// (area01's falling object, area04's debris pool B) make them, to scatter their fragments.
#pragma once

#include "psx_routine.h"
#include "shared/seed_advance.h"

// 8 instructions: RD := the high byte of the new seed at OFF(BASE) (seed x 5 + 1, stored);
// T is scratch and FILL the instruction in the load's delay slot.
#define SEED_DRAW_HIGH(RD, T, OFF, BASE, FILL) \
    SEED_ADVANCE(RD, T, OFF, BASE, FILL);      \
    r.andi(RD, RD, 0xFFFF);                    \
    r.srl(RD, RD, 8)

// 15 instructions: a spin from the draw in RD, ((RD mod 20) x 4096) / 360, stored at
// OFF(REC): the remainder by the multiply-high with 0xCCCCCCCD (in M20), the division by the
// multiply-high with 0xB60B60B7 (in M360). v0 and v1 are scratch.
#define SPIN_FROM_DRAW(RD, M20, M360, OFF, REC) \
    r.multu(RD, M20);                           \
    r.mfhi(v0);                                 \
    r.srl(v0, v0, 4);                           \
    r.sll(v1, v0, 2);                           \
    r.addu(v1, v1, v0);                         \
    r.sll(v1, v1, 2);                           \
    r.subu(v0, RD, v1);                         \
    r.sll(v0, v0, 12);                          \
    r.mult(v0, M360);                           \
    r.mfhi(v1);                                 \
    r.addu(v1, v1, v0);                         \
    r.sra(v1, v1, 8);                           \
    r.sra(v0, v0, 31);                          \
    r.subu(v1, v1, v0);                         \
    r.sh(v1, OFF, REC)
