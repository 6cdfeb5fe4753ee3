// The region program's vector lengths and integer square root: no square roots, no
// floating point; the length of a pair is the larger magnitude times the tabulated factor
// sqrt(1 + t^2), t the ratio of the smaller magnitude to the larger in 1/1024 (the
// hypotenuse step, hypot_step.h) or in 1/256 for the ordered pair. Leaves: no frame, no
// calls, no stores; results truncate (>> 10, >> 8). Routines that end in another pass
// control to it by a guest jump or branch (its own export).
//
//   0x801108B4  a0, a1, a2 = x, y, z (s32): L = 0 for x = y = 0, else the step of (|x|, |y|);
//               L = z = 0 leaves for 0x80110A6C with v0 = 0; else, with P = |L|, Q = |z|
//               (left in a0, a2): P < Q gives (Q x T[(P << 10) / Q]) >> 10 here, P >= Q
//               leaves for 0x80110A14.
//   0x80110A14  a0 = P > 0, a2 = Q <= P: (P x T[(Q << 10) / P]) >> 10.
//   0x80110A6C  jr ra (v0 = 0 set before the jump).
//   0x80111A14  a0 = x, a1 = y (s32): 0 for (0, 0) through 0x80111AF8, no other register
//               changed; else a0, a1 := |x|, |y|; |x| < |y| on at 0x80111AA0, else the step
//               with |x| the larger. a0, a1 keep the magnitudes, at 0x80000000.
//   0x80111AA0  a0 = |x| < a1 = |y|: the step with |y| the larger.
//   0x80111AF8  jr ra (v0 = 0).
//   0x80111B00  a0 = larger n, a1 = smaller c (0 <= c <= n): (T256[(c << 8) / n] x n) >> 8
//               with T256 = gv_hypot_table_256; a0 = 0 gives 0 (the product is 0).
//   0x80111B58  a0 = n: v0 = the integer nearest sqrt |n| (0 for 0) through 0x80111B74 with
//               t2 = 12.
//   0x80111B74  a0 = |n| > 0: a search from r = 1 in steps s = 4096, 2048, .. 1 (s^2 the
//               entries of gv_square_table, from entry 12 down; t1 the cursor, a2 its entry),
//               r in a3, s in t0, r^2 in v1, d = r^2 - (r - s)^2 in a1: r grows by s while
//               r^2 < n; then, unless r^2 = n or the step was 1, r goes back by s, s halves
//               and the growth goes on. Last, r - s when n - (r - s)^2 < r^2 - n, else r
//               (v0 and a3). For n = 1 no growth runs and the result is 1 - 4096 = -4095:
//               the routine is the program's own and no routine calls it.
#include "psx_routine.h"
#include "guest/region/vector.h"
#include "hypot_step.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t root_first_step = 1 << square_levels;             // 4096
constexpr int16_t root_first_d = 2 * root_first_step;               // 2 s r for r = 1
constexpr uint32_t root_first_square = gv_square_table + 4 * square_levels;
}  // namespace

PSX_ROUTINE(801108B4)
  BLOCK(0x801108B4, 3)
    r.or_(v0, a0, a1);
    BEQ(v0, zero, 0x80110980, r.move(v0, zero));        // L = 0 for x = y = 0
  ABS_IN_PLACE(0x801108C0, a0)
  ABS_IN_PLACE(0x801108CC, a1)
  BLOCK(0x801108D8, 3)
    r.slt(v0, a0, a1);
    BEQ(v0, zero, 0x80110934, r.nop());
  BLOCK(0x801108E4, 3)                                  // |x| < |y|
    HYPOT_STEP(0x801108E4, a1, a0, 2)
    J(0x80110980, r.sra(v0, v1, ratio_shift));
  BLOCK(0x80110934, 3)                                  // |x| >= |y|
    HYPOT_STEP(0x80110934, a0, a1, 1)
    r.sra(v0, v1, ratio_shift);
  BLOCK(0x80110980, 2)                                  // v0 = L: the second step, with z
    BNE(v0, zero, 0x80110998, r.move(a0, v0));
  BLOCK(0x80110988, 2)
    BNE(a2, zero, 0x80110998, r.nop());
  BLOCK(0x80110990, 2)                                  // the zero vector
    J(rg_vec_length3_zero, r.move(v0, zero));
  ABS_IN_PLACE(0x80110998, a0)
  ABS_IN_PLACE(0x801109A4, a2)
  BLOCK(0x801109B0, 3)
    r.slt(v0, a0, a2);
    BNE(v0, zero, 0x801109C4, r.nop());
  BLOCK(0x801109BC, 2)                                  // |L| >= |z|: finished by 0x80110A14
    J(rg_vec_length3_last, r.nop());
  BLOCK(0x801109C4, 3)                                  // |L| < |z|
    HYPOT_STEP(0x801109C4, a2, a0, 2)
    JR(ra, r.sra(v0, v1, ratio_shift));
PSX_END

PSX_ROUTINE(80110A14)
  BLOCK(0x80110A14, 3)
    HYPOT_STEP(0x80110A14, a0, a2, 2)
    JR(ra, r.sra(v0, v1, ratio_shift));
PSX_END

PSX_ROUTINE(80110A6C)
  BLOCK(0x80110A6C, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80111A14)
  BLOCK(0x80111A14, 3)
    r.or_(v0, a0, a1);
    BEQ(v0, zero, rg_vec_length_zero, r.nop());         // (0, 0): v0 = 0
  ABS_IN_PLACE(0x80111A20, a0)
  ABS_IN_PLACE(0x80111A2C, a1)
  BLOCK(0x80111A38, 3)
    r.slt(v0, a0, a1);
    BNE(v0, zero, rg_vec_length_y_major, r.nop());
  BLOCK(0x80111A44, 3)                                  // |x| >= |y|
    HYPOT_STEP(0x80111A44, a0, a1, 2)
    JR(ra, r.sra(v0, v1, ratio_shift));
PSX_END

PSX_ROUTINE(80111AA0)
  BLOCK(0x80111AA0, 3)
    HYPOT_STEP(0x80111AA0, a1, a0, 2)
    JR(ra, r.sra(v0, v1, ratio_shift));
PSX_END

PSX_ROUTINE(80111AF8)
  BLOCK(0x80111AF8, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80111B00)
  BLOCK(0x80111B00, 3)
    r.sll(a1, a1, ratio_shift_256);
    DIV_CHECKED(0x80111B04, a1, a0)
  BLOCK(0x80111B28, 11)
    r.mflo(a1);
    r.sll(a1, a1, 1);
    r.lui(v0, hi(gv_hypot_table_256));
    r.addiu(v0, v0, lo(gv_hypot_table_256));
    r.addu(a1, a1, v0);
    r.lh(v0, 0, a1);
    r.nop();
    r.mult(v0, a0);
    r.mflo(a2);
    JR(ra, r.sra(v0, a2, ratio_shift_256));
PSX_END

PSX_ROUTINE(80111B58)
  ABS_IN_PLACE(0x80111B58, a0)
  BLOCK(0x80111B64, 2)
    BNE(a0, zero, rg_square_root_search, r.li(t2, square_levels));
  BLOCK(0x80111B6C, 2)                                  // 0
    JR(ra, r.move(v0, zero));
PSX_END

PSX_ROUTINE(80111B74)
  BLOCK(0x80111B74, 8)
    r.li(t0, root_first_step);
    r.lui(t1, hi(root_first_square));
    r.addiu(t1, t1, lo(root_first_square));
    r.lw(a2, 0, t1);
    r.li(a3, 1);
    r.li(v1, 1);
    r.li(a1, root_first_d);
    r.subu(a1, a1, a2);                                 // so that the first growth gives d
  BLOCK(0x80111B94, 3)                                  // grow r by s while r^2 < n
    r.slt(v0, v1, a0);
    BEQ(v0, zero, 0x80111BB0, r.sll(v0, a2, 1));
  BLOCK(0x80111BA0, 4)
    r.addu(a3, a3, t0);
    r.addu(a1, a1, v0);
    J(0x80111B94, r.addu(v1, v1, a1));
  BLOCK(0x80111BB0, 3)                                  // r^2 >= n
    r.addiu(t2, t2, -1);
    BEQ(v1, a0, 0x80111BE8, r.addiu(t1, t1, -4));
  BLOCK(0x80111BBC, 2)
    BLTZ(t2, 0x80111BE8, r.lw(a2, 0, t1));              // the step was 1
  BLOCK(0x80111BC4, 9)                                  // back by s, half the step
    r.subu(a3, a3, t0);
    r.sra(t0, t0, 1);
    r.subu(v1, v1, a1);
    r.sll(v0, t0, 1);
    r.mult(a3, v0);
    r.mflo(t3);
    r.subu(a1, t3, a2);
    J(0x80111BA0, r.sll(v0, a2, 1));
  BLOCK(0x80111BE8, 6)                                  // r - s or r, whichever is nearer
    r.subu(a1, v1, a1);
    r.subu(v1, v1, a0);
    r.subu(v0, a0, a1);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80111C04, r.nop());
  BLOCK(0x80111C00, 1)
    r.subu(a3, a3, t0);
  BLOCK(0x80111C04, 2)
    JR(ra, r.move(v0, a3));
PSX_END
