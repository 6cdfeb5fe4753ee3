// The free-record search of a shot table as the actor overlays carry it (area02's shot
// library and area03's shots, with their copies): a leaf without a frame that walks the
// records from the highest down and answers the index of the first whose busy field reads 0.
#pragma once

#include "psx_routine.h"

// 15 instructions in five blocks from S: v0 = the index of the highest of COUNT records,
// STRIDE bytes apart from RECORDS, whose busy field reads 0, or -1 when every one is busy.
// LOAD_BUSY loads the busy field of the record at a0 into v0 (its width and offset are the
// table's). Changes v0, v1 and a0 only.
#define PSX_FREE_RECORD_SEARCH(S, RECORDS, COUNT, STRIDE, LOAD_BUSY)                    \
  BLOCK(S, 4)                                                                         \
    r.li(v1, (COUNT) - 1);                                                            \
    r.lui(v0, hi(RECORDS));                                                           \
    r.addiu(v0, v0, lo(RECORDS));                                                     \
    r.addiu(a0, v0, (STRIDE) * ((COUNT) - 1));       /* the highest record first */  \
  BLOCK((S) + 0x10, 4)                                                                \
    LOAD_BUSY;                                                                        \
    r.nop();                                                                          \
    BEQ(v0, zero, (S) + 0x34, r.nop());                                               \
  BLOCK((S) + 0x20, 3)                                                                \
    r.addiu(v1, v1, -1);                                                              \
    BGEZ(v1, (S) + 0x10, r.addiu(a0, a0, -(STRIDE)));                                 \
  BLOCK((S) + 0x2C, 2)                                                                \
    JR(ra, r.li(v0, -1));                            /* no record free */            \
  BLOCK((S) + 0x34, 2)                                                                \
    JR(ra, r.move(v0, v1));
