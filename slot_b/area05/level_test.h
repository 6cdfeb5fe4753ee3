// The input-level test of area05's challenge object, which area05 carries twice (limits 400
// and 1600) and area11 once (limit 1600), each instance at its own address.
//
//   A::code  (no arguments) v0 = 1 when either of the two input levels input_rec.limit_1bc
//            (s16 at 0x800E54DC, then the s16 at 0x800E54DE) is above A::limit, else 0
//            (signed compares; the second level is read only while the first is not above
//            the limit). A leaf without a frame.
//
// Layout: A::code (routine), A::limit (the level to pass).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace area05 {
using namespace psx;

namespace level_test_words {
constexpr uint32_t first_level = gv_input + input_rec::limit_1bc;
constexpr uint32_t second_level = first_level + 2;
}  // namespace level_test_words

PSX_CODE(level_test)
  BLOCK(A::code, 6)
    r.lui(v1, hi(level_test_words::first_level));
    r.lh(v0, lo(level_test_words::first_level), v1);
    r.nop();
    r.slti(v0, v0, A::limit + 1);
    BEQ(v0, zero, A::code + 0x34, r.nop());           // the first level is above the limit
  BLOCK(A::code + 0x18, 5)
    r.lh(v0, lo(level_test_words::second_level), v1);
    r.nop();
    r.slti(v0, v0, A::limit + 1);
    BEQ(v0, zero, A::code + 0x34, r.nop());           // the second one is
  BLOCK(A::code + 0x2C, 2)
    J(A::code + 0x38, r.move(v0, zero));              // neither
  BLOCK(A::code + 0x34, 1)
    r.li(v0, 1);
  BLOCK(A::code + 0x38, 2)
    JR(ra, r.nop());
PSX_END

}  // namespace area05
