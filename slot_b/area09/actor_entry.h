// The address of a gv_actor_table entry from its signed byte index, as area09's bomb and bomb
// thrower compute it inline each time they look up the actor an index byte names.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

// 8 instructions: DST := gv_actor_table + 228 i for the index i in v1 (228 i formed as
// ((i 8 - i) 8 + i) 4); uses v0 and v1.
#define ACTOR_TABLE_ENTRY(DST)                   \
    r.sll(v0, v1, 3);                            \
    r.subu(v0, v0, v1);                          \
    r.sll(v0, v0, 3);                            \
    r.addu(v0, v0, v1);                          \
    r.sll(v0, v0, 2);                            \
    r.lui(v1, hi(gv_actor_table));               \
    r.addiu(v1, v1, lo(gv_actor_table));         \
    r.addu(DST, v0, v1)
