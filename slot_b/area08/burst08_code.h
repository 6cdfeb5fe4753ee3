// Sequences the area08 actor routines around the 20-state kind share.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 6 instructions: D := S rem 4096, the remainder of the truncating division (its sign is S's),
// as the compiler forms it: S + (4095 when S < 0), rounded down to 4096, taken from S. T is
// scratch; D may be S.
#define REM4096(D, S, T)   \
    r.sra(T, S, 31);       \
    r.srl(T, T, 20);       \
    r.addu(T, S, T);       \
    r.sra(T, T, 12);       \
    r.sll(T, T, 12);       \
    r.subu(D, S, T)

// 5 instructions: actor_rec.flags of the actor in A with the hold bit (bit 16) cleared,
// through V and T.
#define CLEAR_HOLD_BIT(A, V, T)            \
    r.lw(V, actor_rec::flags, A);          \
    r.li(T, ~0x10000u);                    \
    r.and_(V, V, T);                       \
    r.sw(V, actor_rec::flags, A)

// 6 instructions: task_rec.timer of the task in s1 advanced by N (16 bits) and stored; v0 := the
// new count read as s16.
#define TASK_TIMER_ADD(N)                  \
    r.lhu(v0, task_rec::timer, s1);        \
    r.nop();                               \
    r.addiu(v0, v0, N);                    \
    r.sh(v0, task_rec::timer, s1);         \
    r.sll(v0, v0, 16);                     \
    r.sra(v0, v0, 16)
