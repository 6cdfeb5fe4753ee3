// The second program's angle-lookup fragment (guest 0x8011DDD0). a0, a1 = two signed
// components; a1 is negated first. With T the u16 table at 0x80138768:
//   a0 < -a1 (signed): r = (a0 << 10) / -a1, v0 = T[r] read signed, return to ra;
//   else:              r = (-a1 << 10) / a0, v0 = 0x400 - T[r] read unsigned, and on at
//                      0x8011DD78 (the lookup's head, in no module).
// Each division carries the compiler's divide-by-zero and overflow traps. Changes a1, v0,
// v1, at, hi and lo; no calls.
#include "psx_routine.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t quarter = 0x400;     // a quarter turn of the table's angles
constexpr uint32_t scale = 10;          // ratios in 1/1024
}  // namespace

PSX_ROUTINE(8011DDD0)
  BLOCK(0x8011DDD0, 4)
    r.negu(a1, a1);
    r.slt(v0, a0, a1);
    BEQ(v0, zero, 0x8011DE20, r.sll(v0, a0, scale));
  BLOCK(0x8011DDE0, 2)                                // |y| > x: T[(x << 10) / |y|]
    DIV_CHECKED(0x8011DDE0, v0, a1)
  BLOCK(0x8011DE04, 7)
    r.mflo(v0);
    r.lui(at, hi(alt_atan_table));
    r.sll(v0, v0, 1);
    r.addu(at, at, v0);
    r.lh(v0, lo(alt_atan_table), at);
    JR(ra, r.nop());
  BLOCK(0x8011DE20, 3)                                // else: 0x400 - T[(|y| << 10) / x]
    r.sll(v0, a1, scale);
    DIV_CHECKED(0x8011DE24, v0, a0)
  BLOCK(0x8011DE48, 9)
    r.mflo(v0);
    r.lui(at, hi(alt_atan_table));
    r.sll(v0, v0, 1);
    r.addu(at, at, v0);
    r.lhu(v0, lo(alt_atan_table), at);
    r.li(v1, quarter);
    r.subu(v0, v1, v0);
    J(alt_lookup_head, r.nop());
PSX_END
