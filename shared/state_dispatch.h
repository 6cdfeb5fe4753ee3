// The jump of an actor's update routine to the case of its state, as the area overlays write
// it: through a table of case addresses in the overlay's data, indexed by the state byte.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 13 instructions in two blocks, at AT and AT + 0x18: state - 1 (actor_rec.state of the actor
// in ACTOR, unsigned) of COUNT or more goes to NONE; else the word state - 1 of TABLE is the
// case jumped to. The cases follow, in the order of the table's load-time words (JR_TABLE).
// Leaves v0 and v1 changed.
#define STATE_TABLE_DISPATCH_OF(ACTOR, AT, COUNT, TABLE, NONE, ...) \
  BLOCK(AT, 6)                                                      \
    r.lbu(v0, actor_rec::state, ACTOR);                             \
    r.nop();                                                        \
    r.addiu(v0, v0, -1);                                            \
    r.sltiu(v1, v0, COUNT);                                         \
    BEQ(v1, zero, NONE, r.sll(v0, v0, 2));                          \
  BLOCK((AT) + 0x18, 7)                                             \
    r.lui(v1, hi(TABLE));                                           \
    r.addiu(v1, v1, lo(TABLE));                                     \
    r.addu(v0, v0, v1);                                             \
    r.lw(v0, 0, v0);                                                \
    r.nop();                                                        \
    JR_TABLE(v0, r.nop(), __VA_ARGS__)

// The same with the actor in s0, as most update routines hold it.
#define STATE_TABLE_DISPATCH(AT, COUNT, TABLE, NONE, ...) \
    STATE_TABLE_DISPATCH_OF(s0, AT, COUNT, TABLE, NONE, __VA_ARGS__)
