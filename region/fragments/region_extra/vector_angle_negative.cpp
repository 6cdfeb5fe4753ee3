// The negative-x half of the region program's vector-angle routine (guest 0x80110BF4 up to
// 0x80110D64), which region_main lacks: reached only by the dispatcher's branch at
// 0x80110A7C (its delay slot run), with a2 = x < 0 sign-extended, v0 = the second argument
// << 16 and ra = the dispatcher's caller. a1 := y (v0 >> 16), v1 := -x; with T the u16
// arctangent table gv_atan_table:
//   y >= 0, -x < y:  v0 := (4096 - T[((-x) << 10) / y]) & 4095, returned to ra (a vector
//                    just beside +y gives 0, never 4096);
//   y >= 0, -x >= y: v0 := T[(y << 10) / -x] + 3072, on at region_main's tail 0x80110AF8;
//   y < 0:           the third-quadrant block from 0x80110CAC, the same code as
//                    region_main's func_80110CAC (shared/vector_angle_quadrants.h).
// No frame, no calls, no stores; the divisor is never 0.
#include "psx_routine.h"
#include "guest/region/vector.h"
#include "shared/vector_angle_quadrants.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t angle_mask = 0xFFF;
}  // namespace

PSX_ROUTINE(80110BF4)
  BLOCK(0x80110BF4, 3)
    r.sra(a1, v0, 16);                                  // y
    BLTZ(a1, rg_vec_angle_both_neg, r.negu(v1, a2));
  BLOCK(0x80110C00, 3)
    r.slt(v0, v1, a1);
    BEQ(v0, zero, 0x80110C54, r.sll(v0, v1, ratio_shift));
  BLOCK(0x80110C0C, 2)                                  // -x < y: 4096 - T[r], masked
    DIV_CHECKED(0x80110C0C, v0, a1)
  BLOCK(0x80110C30, 9)
    r.mflo(v0);
    r.lui(at, hi(gv_atan_table));
    r.sll(v0, v0, 1);
    r.addu(at, at, v0);
    r.lhu(v1, lo(gv_atan_table), at);
    r.li(v0, full_turn);
    r.subu(v0, v0, v1);
    JR(ra, r.andi(v0, v0, angle_mask));
  BLOCK(0x80110C54, 3)                                  // -x >= y: 3072 + T[r]
    r.sll(v0, a1, ratio_shift);
    DIV_CHECKED(0x80110C58, v0, v1)
  VECTOR_ANGLE_PLUS(0x80110C7C, three_quarters)
  VECTOR_ANGLE_BOTH_NEGATIVE
PSX_END
