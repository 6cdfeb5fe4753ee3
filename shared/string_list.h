// The packed-string lookup: guest code that the frontend overlay (0x80136A88) and the
// intermission overlay (0x801361D8) carry from the same source, each at its own address.
// It reads only the list it is given, so the layout holds nothing but the code address.
//
//   A::code  a0 = list of NUL-terminated strings stored back to back, a1 = n (signed):
//            v0 = the address just after the n-th NUL byte, walking the list byte by byte
//            from a0; a0 itself for n <= 0. Leaf; nothing is written and nothing bounds
//            the walk (the list must hold more than n strings). a0 and v1 change.
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

PSX_CODE(string_list_find)
  BLOCK(A::code, 2)
    BLEZ(a1, A::code + 0x28, r.move(v1, zero));       // n <= 0: the list itself
  BLOCK(A::code + 0x08, 4)                            // next byte
    r.lbu(v0, 0, a0);
    r.addiu(a0, a0, 1);
    BNE(v0, zero, A::code + 0x20, r.nop());
  BLOCK(A::code + 0x18, 2)                            // a NUL: one more string passed
    r.addiu(v0, v1, 1);
    r.move(v1, v0);
  BLOCK(A::code + 0x20, 2)
    BNE(v1, a1, A::code + 0x08, r.nop());
  BLOCK(A::code + 0x28, 2)
    JR(ra, r.move(v0, a0));
PSX_END

}  // namespace shared
