// The 8-byte copy the compiler emits for a structure of four halfwords (a point with its
// fourth halfword): two unaligned words through v0 and v1.
#pragma once

#include "psx_routine.h"

// 8 instructions: the 8 bytes at SOFF(SBASE) copied to DOFF(DBASE).
#define COPY8(SOFF, SBASE, DOFF, DBASE) \
    r.lwl(v0, (SOFF) + 3, SBASE);       \
    r.lwr(v0, (SOFF), SBASE);           \
    r.lwl(v1, (SOFF) + 7, SBASE);       \
    r.lwr(v1, (SOFF) + 4, SBASE);       \
    r.swl(v0, (DOFF) + 3, DBASE);       \
    r.swr(v0, (DOFF), DBASE);           \
    r.swl(v1, (DOFF) + 7, DBASE);       \
    r.swr(v1, (DOFF) + 4, DBASE)
