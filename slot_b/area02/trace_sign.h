// The sign of a word, which area02 (the pursuer's acceleration trace) and area06 (the zone
// guard's movement-direction counters) carry at their own addresses: a0 = n (s32); v0 = 1
// when n is positive, 0 when it is 0, -1 when it is negative.
//
// Leaf without a frame. Layout: A::code.
#pragma once

#include "psx_routine.h"

namespace area02 {
using namespace psx;

PSX_CODE(trace_sign)
  BLOCK(A::code, 2)
    BEQ(a0, zero, A::code + 0x18, r.move(v0, zero));
  BLOCK(A::code + 0x08, 2)
    BGTZ(a0, A::code + 0x18, r.li(v0, 1));
  BLOCK(A::code + 0x10, 2)
    JR(ra, r.li(v0, -1));
  BLOCK(A::code + 0x18, 2)
    JR(ra, r.nop());
PSX_END

}  // namespace area02
