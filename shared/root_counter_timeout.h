// Root-counter-2 time-outs: guest code that the frontend overlay (for its serial driver)
// and the region program (for its controller library) carry from the same source, each at
// its own address with its own two words.
//
//   A::arm   a0 = limit in time-out units: start := the counter's count, limit := a0;
//            v0 = the count. Leaf.
//   A::test  v0 = 1 when the armed time-out has run out, else 0; a0 and v1 change. Leaf.
//
// A time-out unit is 8 counts while counter mode bit 9 is clear (the counter then counts
// the system clock) and one count while it is set. A count below the start has wrapped
// at the counter's target (0x10000 when the target is 0), which is added before the
// start is taken away; a target that does not bring the count above the start leaves a
// difference that wraps round to a large value, so the time-out has run out. The counter
// is only read, with 16-bit reads.
//
// Layout: A::arm (code of the arm routine; the test follows 0x20 above it), A::start and
// A::limit (the two u32 words).
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

namespace rc2 {
constexpr uint16_t io_hi = 0x1F80;
constexpr int16_t count = 0x1120, mode = 0x1124, target = 0x1128;
}  // namespace rc2

PSX_CODE(timeout_arm)
  BLOCK(A::arm, 7)
    r.lui(v0, rc2::io_hi);
    r.lhu(v0, rc2::count, v0);
    r.lui(at, hi(A::limit));
    r.sw(a0, lo(A::limit), at);
    r.lui(at, hi(A::start));
    JR(ra, r.sw(v0, lo(A::start), at));
PSX_END

PSX_CODE(timeout_test)
  BLOCK(A::arm + 0x20, 8)
    r.lui(v1, rc2::io_hi);
    r.lhu(a0, rc2::count, v1);                        // now
    r.lui(v0, hi(A::start));
    r.lw(v0, lo(A::start), v0);
    r.nop();
    r.sltu(v0, a0, v0);
    BEQ(v0, zero, A::arm + 0x68, r.nop());
  BLOCK(A::arm + 0x40, 4)                             // the count has wrapped at its target
    r.lhu(v0, rc2::target, v1);
    r.nop();
    BNE(v0, zero, A::arm + 0x5C, r.nop());
  BLOCK(A::arm + 0x50, 3)
    r.lui(v0, 1);
    J(A::arm + 0x68, r.addu(a0, a0, v0));             // target 0: 0x10000
  BLOCK(A::arm + 0x5C, 3)
    r.lhu(v0, rc2::target, v1);
    r.nop();
    r.addu(a0, a0, v0);
  BLOCK(A::arm + 0x68, 9)                             // elapsed counts, in units
    r.lui(v0, hi(A::start));
    r.lw(v0, lo(A::start), v0);
    r.nop();
    r.subu(a0, a0, v0);
    r.lhu(v0, rc2::mode, v1);
    r.nop();
    r.andi(v0, v0, 0x200);
    BNE(v0, zero, A::arm + 0x90, r.nop());
  BLOCK(A::arm + 0x8C, 1)
    r.srl(a0, a0, 3);
  BLOCK(A::arm + 0x90, 6)
    r.lui(v0, hi(A::limit));
    r.lw(v0, lo(A::limit), v0);
    r.nop();
    r.sltu(v0, a0, v0);
    JR(ra, r.xori(v0, v0, 1));
PSX_END

}  // namespace shared
