// The hypotenuse step of the region program's vector lengths, written once for every
// routine that takes it (func_801108B4, func_80110A14, func_80111A14, func_80111AA0, and inline
// in the stick routines func_80110D64 and func_80111004):
// with big >= small >= 0, big > 0 and T the s16 table gv_hypot_table
// (T[i] = 1024 sqrt(1 + (i/1024)^2)):
//   v0 := (small << 10) / big   (the compiler's divide traps follow; they never fire)
//   v1 := T[v0] x big           (low word; hi/lo hold the product)
// The caller goes on with the length v1 >> 10 (its own `more` instructions end the last
// block). The first three instructions (the shift, the divisor test and the division) lie in
// the block the caller has open; the step takes 18 instructions from its address s.
#pragma once

#include "psx_routine.h"
#include "guest/region/vector.h"

#define HYPOT_STEP(s, big, small, more)                                 \
    r.sll(v0, small, region::ratio_shift);                              \
    DIV_CHECKED((s) + 4, v0, big)                                       \
  BLOCK((s) + 40, 8 + (more))                                           \
    r.mflo(v0);                                                         \
    r.sll(v0, v0, 1);                                                   \
    r.lui(v1, hi(region::gv_hypot_table));                              \
    r.addu(v1, v1, v0);                                                 \
    r.lh(v1, lo(region::gv_hypot_table), v1);                           \
    r.nop();                                                            \
    r.mult(v1, big);                                                    \
    r.mflo(v1);

// reg := |reg| from address b: two blocks, three instructions.
#define ABS_IN_PLACE(b, reg)                                            \
  BLOCK((b), 2)                                                         \
    BGEZ(reg, (b) + 12, r.nop());                                       \
  BLOCK((b) + 8, 1)                                                     \
    r.negu(reg, reg);
