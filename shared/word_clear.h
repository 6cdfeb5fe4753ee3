// Word clear: guest code that the region program carries three times from one source (the
// interrupt-callback service and its vertical-blank and DMA sub-services each link a copy).
//
//   a0 = first word (word-aligned), a1 = count of words (unsigned). Stores a1 zero words
//   upward from a0; a count of 0 stores nothing. The count is kept in v0 as count - 1 and
//   stepped down to -1, so v0 = 0xFFFFFFFF on return; v1 holds the -1 it is compared with
//   (set only when there is something to clear) and a0 ends past the last word cleared.
//   Leaf, no frame.
//
// Layout: A::code (the routine's guest address).
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

PSX_CODE(word_clear)
  BLOCK(A::code, 2)
    BEQ(a1, zero, A::code + 0x1C, r.addiu(v0, a1, -1));   // nothing to clear
  BLOCK(A::code + 0x08, 1)
    r.li(v1, -1);
  BLOCK(A::code + 0x0C, 4)                                // one word per pass
    r.sw(zero, 0, a0);
    r.addiu(v0, v0, -1);
    BNE(v0, v1, A::code + 0x0C, r.addiu(a0, a0, 4));
  BLOCK(A::code + 0x1C, 2)
    JR(ra, r.nop());
PSX_END

}  // namespace shared
