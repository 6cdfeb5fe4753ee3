// The decay of a signed halfword counter toward 0 with a bound, which area02 (the pursuer's
// acceleration trace) and area06 carry at their own addresses: a0 = guest address of an
// s16, a1 = the bound L (positive).
//
// A positive counter loses 5 and is stored; if it is then (as s16) above L it becomes L. A
// negative counter gains 5 and is stored; if it is then below -L it becomes -L. A counter of
// 0 is left alone. v0 = 1 when the bound was applied, 0 when not, 5 for a counter of 0. A
// counter of 1..4 thus turns negative (3 becomes -2) and one of -4..-1 positive.
//
// Leaf without a frame. Layout: A::code.
#pragma once

#include "psx_routine.h"

namespace area02 {
using namespace psx;

namespace decay {
constexpr int16_t step = 5;
}  // namespace decay

PSX_CODE(trace_decay)
  BLOCK(A::code, 4)
    r.lh(v1, 0, a0);
    r.lhu(v0, 0, a0);
    BLEZ(v1, A::code + 0x28, r.nop());
  BLOCK(A::code + 0x10, 6)                           // positive: down by 5, then at most L
    r.addiu(v0, v0, -decay::step);
    r.sh(v0, 0, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    J(A::code + 0x44, r.slt(v0, a1, v0));
  BLOCK(A::code + 0x28, 2)                           // 0 stays 0 (v0 = 5)
    BEQ(v1, zero, A::code + 0x50, r.addiu(v0, v0, decay::step));
  BLOCK(A::code + 0x30, 5)                           // negative: up by 5, then at least -L
    r.sh(v0, 0, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.negu(a1, a1);
    r.slt(v0, v0, a1);
  BLOCK(A::code + 0x44, 2)
    BEQ(v0, zero, A::code + 0x50, r.nop());
  BLOCK(A::code + 0x4C, 1)                           // past the bound: the bound itself
    r.sh(a1, 0, a0);
  BLOCK(A::code + 0x50, 2)
    JR(ra, r.nop());
PSX_END

}  // namespace area02
