// Sequences the swooping catcher's routines share (catcher.cpp, catcher_steps.cpp).
#pragma once

#include "psx_routine.h"

// 6 instructions: V := V rem 4096 with the remainder keeping V's sign, as V - ((t >> 12) << 12)
// with t = V + 4095 for negative V and t = V otherwise; T is scratch.
#define CATCHER_REM_4096(V, T) \
    r.sra(T, V, 31);           \
    r.srl(T, T, 20);           \
    r.addu(T, V, T);           \
    r.sra(T, T, 12);           \
    r.sll(T, T, 12);           \
    r.subu(V, V, T)
