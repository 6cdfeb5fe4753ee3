// The CD-ROM library's front ends: a 24-byte frame with ra at sp+16, one guest call, then the
// return.
//
// CD_FRONT(B, target, step): the call of `target` from B with a0-a3 as found, back at
// B + 0x10; `step` is the instruction after ra is reloaded (what becomes of the callee's v0).
// CD_FORWARD(B, target): the same with the callee's v0 returned as it is.
#pragma once

#include "psx_routine.h"

#define CD_FRONT(B, target, step)                                         \
  BLOCK((B), 4)                                                           \
    r.addiu(sp, sp, -24);                                                 \
    r.sw(ra, 16, sp);                                                     \
    JAL((target), r.nop());                                               \
  BLOCK((B) + 0x10, 4)                                                    \
    r.lw(ra, 16, sp);                                                     \
    step;                                                                 \
    JR(ra, r.addiu(sp, sp, 24));

#define CD_FORWARD(B, target) CD_FRONT(B, target, r.nop())
