// Free-record search of an effect pool: v0 = the index of the first record, from 0, whose
// life byte (+0x10, read signed) is 0, or -1 when all A::count records are live or the count
// word is 0 or negative (the pool is then not read). The count word is read again after
// every record. A leaf with no frame; it changes v0, v1, a0 and a1 only.
//
// area01 carries it beside its pool (count 0x80144F30, base 0x80144F34), and area17 with its
// own pool words (A::count, A::pool: count first, base word after it).
#pragma once

#include "psx_routine.h"

namespace area01 {
using namespace psx;

PSX_CODE(fx_search)
  static_assert(A::pool == A::count + 4 && hi(A::pool) == hi(A::count));
  BLOCK(A::code, 5)
    r.lui(v0, hi(A::count));
    r.lw(v0, lo(A::count), v0);
    r.nop();
    BLEZ(v0, A::code + 0x44, r.move(a0, zero));         // an empty pool: none free
  BLOCK(A::code + 0x14, 3)
    r.lui(v0, hi(A::pool));
    r.lw(v1, lo(A::pool), v0);                          // record 0
    r.lui(a1, hi(A::count));
  BLOCK(A::code + 0x20, 4)                              // record a0 at v1
    r.lb(v0, 16, v1);                                   // life
    r.nop();
    BEQ(v0, zero, A::code + 0x4C, r.addiu(v1, v1, 20));
  BLOCK(A::code + 0x30, 5)                              // live: the next one while inside the pool
    r.lw(v0, lo(A::count), a1);
    r.addiu(a0, a0, 1);
    r.slt(v0, a0, v0);
    BNE(v0, zero, A::code + 0x20, r.nop());
  BLOCK(A::code + 0x44, 2)
    JR(ra, r.li(v0, -1));
  BLOCK(A::code + 0x4C, 2)
    JR(ra, r.move(v0, a0));
PSX_END

}  // namespace area01
