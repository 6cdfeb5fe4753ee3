// The 8-byte copy the compiler emits for a structure of four halfwords (a point with its
// fourth halfword): two unaligned words through v0 and v1.
#pragma once

#include "psx_routine.h"

// 8 instructions: the 8 bytes at SOFF(SBASE) copied to DOFF(DBASE) through T0 and T1.
#define COPY8_VIA(T0, T1, SOFF, SBASE, DOFF, DBASE) \
    r.lwl(T0, (SOFF) + 3, SBASE);                   \
    r.lwr(T0, (SOFF), SBASE);                       \
    r.lwl(T1, (SOFF) + 7, SBASE);                   \
    r.lwr(T1, (SOFF) + 4, SBASE);                   \
    r.swl(T0, (DOFF) + 3, DBASE);                   \
    r.swr(T0, (DOFF), DBASE);                       \
    r.swl(T1, (DOFF) + 7, DBASE);                   \
    r.swr(T1, (DOFF) + 4, DBASE)

// 8 instructions: the 8 bytes at SOFF(SBASE) copied to DOFF(DBASE) through v0 and v1.
#define COPY8(SOFF, SBASE, DOFF, DBASE) COPY8_VIA(v0, v1, SOFF, SBASE, DOFF, DBASE)
