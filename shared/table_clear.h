// Emptying a table of fixed-size entries: guest code that the set-piece overlays carry from
// one source, each instance at its own address over its own table. A leaf without a frame
// or arguments.
//
// It walks the table with a counter from (entries - 1) down while it is >= 0 and a pointer
// moved by the stride per pass, and stores 0 into the entry's busy byte: nothing else of an
// entry changes, so a free entry keeps the values of its last use. Layout: A::code,
// A::table, A::count (entries), A::stride, A::busy (offset of the busy byte in an entry),
// A::downward (from the last entry down), A::also_cleared (a byte cleared after the walk, 0
// for none).
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

PSX_CODE(table_clear)
  BLOCK(A::code, A::downward ? 4 : 3)
    r.li(v1, A::count - 1);
    r.lui(v0, hi(A::table));
    r.addiu(v0, v0, lo(A::table));
    if constexpr (A::downward) r.addiu(v0, v0, static_cast<int16_t>(A::stride * (A::count - 1)));   // the last entry
  BLOCK(A::code + (A::downward ? 0x10 : 0x0C), 4)
    r.sb(zero, A::busy, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, A::code + (A::downward ? 0x10 : 0x0C),
         r.addiu(v0, v0, A::downward ? -static_cast<int16_t>(A::stride) : static_cast<int16_t>(A::stride)));
  BLOCK(A::code + (A::downward ? 0x20 : 0x1C), A::also_cleared != 0 ? 3 : 2)
    if constexpr (A::also_cleared != 0) {
        r.lui(v0, hi(A::also_cleared));
        JR(ra, r.sb(zero, lo(A::also_cleared), v0));
    } else {
        JR(ra, r.nop());
    }
PSX_END

}  // namespace shared
