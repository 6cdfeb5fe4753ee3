// Guest code that several modules carry at different addresses, written once over an
// address layout A:
//   A::code     guest address of the routine
//   A::counter  guest address of the counter word it updates
// counter += 1, or += 2 when a0 != 0; returns the new count in v0.
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

PSX_CODE(counter_bump)
  BLOCK(A::code, 5)
    r.lui(v1, hi(A::counter));
    r.lw(v0, lo(A::counter), v1);
    r.nop();
    BEQ(a0, zero, A::code + 0x18, r.addiu(v0, v0, 1));
  BLOCK(A::code + 0x14, 1)
    r.addiu(v0, v0, 1);
  BLOCK(A::code + 0x18, 2)
    JR(ra, r.sw(v0, lo(A::counter), v1));
PSX_END

}  // namespace shared
