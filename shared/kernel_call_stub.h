// A kernel call stub: t2 := the kernel table's address, jump there, t1 := the function
// number in the jump's delay slot. a0-a3, the stack words, sp and ra pass through, so the
// kernel function gets the stub caller's arguments and returns straight to its ra.
//
// Layout: A::code (the stub's guest address), A::table (0xA0, 0xB0 or 0xC0), A::function.
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

PSX_CODE(kernel_call_stub)
  BLOCK(A::code, 3)
    r.li(t2, A::table);
    JR(t2, r.li(t1, A::function));
PSX_END

}  // namespace shared
