// Vector rotation, the matrix product and column scaling (guest 0x8011C684 .. 0x8011CAE3):
// leaf routines without a stack frame. The four GTE routines load the matrix_rec at a0 as
// the GTE rotation and leave it there.
//
// 0x8011C684 rotates a vec32_rec at full precision: each component v splits into a high
// part h and a low part l with v's sign (v = 32768 h + l, |l| <= 32767); MVMVA without a
// shift on h, with >> 12 on l, and the sum MAC + 8 H per row. 0x8011C7E4 multiplies A (a0)
// by B (a1) column by column on the GTE and writes the product over A (its pad takes the sign
// of element (2,2)). 0x8011C8F4 and 0x8011C944 rotate a vec16_rec with 32-bit and saturated
// 16-bit results. 0x8011C9A4 multiplies element (r, c) by factor c on the CPU (4.12, the
// result wraps to 16 bits; the pad takes bits 16-31 of element (2,2)'s product).
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/gte.h"
#include "region/main/gte_library/gte_steps.h"

using namespace psx;
using namespace region;
using namespace region_gte;

namespace {
constexpr uint32_t gte_cmd_mvmva_rt_ir = 0x0041E012;      // rotation x IR, no shift
constexpr uint32_t gte_cmd_mvmva_rt_ir_sf = 0x0049E012;   // rotation x IR, >> 12
}  // namespace

// Split of the component in v at S (the bltz): h := v >> 15 and l := v & 0x7FFF with the
// sign of v (a negative v through its magnitude); goes on at S + 0x24.
#define SPLIT_COMPONENT(S, v, h)               \
    BLTZ(v, (S) + 0x10, r.sra(h, v, 15));      \
  BLOCK((S) + 8, 2)                            \
    BEQ(zero, zero, (S) + 0x24, r.andi(v, v, 0x7FFF)); \
  BLOCK((S) + 0x10, 5)                         \
    r.subu(v, zero, v);                        \
    r.sra(h, v, 15);                           \
    r.andi(v, v, 0x7FFF);                      \
    r.subu(h, zero, h);                        \
    r.subu(v, zero, v);

// h := 8 h at S (the bltz), a negative h through its magnitude; goes on at S + 0x1C.
#define TIMES_EIGHT(S, h)                      \
    BLTZ(h, (S) + 0x10, r.nop());              \
  BLOCK((S) + 8, 2)                            \
    BEQ(zero, zero, (S) + 0x1C, r.sll(h, h, 3)); \
  BLOCK((S) + 0x10, 3)                         \
    r.subu(h, zero, h);                        \
    r.sll(h, h, 3);                            \
    r.subu(h, zero, h);

// Full-precision rotation: h parts in t3..t5, l parts in t0..t2.
PSX_ROUTINE(8011C684)
  BLOCK(0x8011C684, 15)
    load_rotation(r);
    r.lw(t0, vec32_rec::x, a1);
    r.lw(t1, vec32_rec::y, a1);
    r.lw(t2, vec32_rec::z, a1);
    SPLIT_COMPONENT(0x8011C6B8, t0, t3)
  BLOCK(0x8011C6DC, 2)
    SPLIT_COMPONENT(0x8011C6DC, t1, t4)
  BLOCK(0x8011C700, 2)
    SPLIT_COMPONENT(0x8011C700, t2, t5)
  BLOCK(0x8011C724, 15)                                 // rows . h without a shift, rows . l >> 12
    r.mtc2(t3, gte_ir1);
    r.mtc2(t4, gte_ir2);
    r.mtc2(t5, gte_ir3);
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_ir);
    r.mfc2(t3, gte_mac1);
    r.mfc2(t4, gte_mac2);
    r.mfc2(t5, gte_mac3);
    r.mtc2(t0, gte_ir1);
    r.mtc2(t1, gte_ir2);
    r.mtc2(t2, gte_ir3);
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_ir_sf);
    TIMES_EIGHT(0x8011C758, t3)
  BLOCK(0x8011C774, 2)
    TIMES_EIGHT(0x8011C774, t4)
  BLOCK(0x8011C790, 2)
    TIMES_EIGHT(0x8011C790, t5)
  BLOCK(0x8011C7AC, 11)
    r.mfc2(t0, gte_mac1);
    r.mfc2(t1, gte_mac2);
    r.mfc2(t2, gte_mac3);
    r.addu(t0, t0, t3);
    r.addu(t1, t1, t4);
    r.addu(t2, t2, t5);
    r.sw(t0, vec32_rec::x, a2);
    r.sw(t1, vec32_rec::y, a2);
    r.sw(t2, vec32_rec::z, a2);
    JR(ra, r.move(v0, a2));
PSX_END

#undef SPLIT_COMPONENT
#undef TIMES_EIGHT

// A := A x B. B's words: t0 = +0 (B00, B01), t1 = +4 (B02, B10), t2 = +8 (B11, B12),
// t3 = +12 (B20, B21), t4 = +16 (B22); column j goes to VXY0 / VZ0 after column j - 1's
// command. Results: column 0 in t0, t3, t8; column 1 in t1, t2, t7; column 2 read last.
PSX_ROUTINE(8011C7E4)
  BLOCK(0x8011C7E4, 65)
    load_rotation(r);
    r.lw(t0, 0, a1);
    r.lw(t1, 4, a1);
    r.lw(t3, 12, a1);
    r.lui(at, 0xFFFF);
    r.andi(t5, t0, 0xFFFF);                             // column 0: B00 | B10 << 16, B20
    r.and_(t6, t1, at);
    r.or_(t5, t5, t6);
    r.mtc2(t5, gte_vxy0);
    r.mtc2(t3, gte_vz0);
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_v0);
    r.lw(t2, 8, a1);                                    // column 1: B01 | B11 << 16, B21
    r.srl(t5, t0, 16);
    r.sra(t7, t3, 16);
    r.sll(t6, t2, 16);
    r.or_(t5, t5, t6);
    r.mfc2(t0, gte_ir1);
    r.mfc2(t3, gte_ir2);
    r.mfc2(t8, gte_ir3);
    r.mtc2(t5, gte_vxy0);
    r.mtc2(t7, gte_vz0);
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_v0);
    r.lw(t4, 16, a1);                                   // column 2: B02 | B12 << 16, B22
    r.andi(t5, t1, 0xFFFF);
    r.and_(t6, t2, at);
    r.or_(t5, t5, t6);
    r.mfc2(t1, gte_ir1);
    r.mfc2(t2, gte_ir2);
    r.mfc2(t7, gte_ir3);
    r.mtc2(t5, gte_vxy0);
    r.mtc2(t4, gte_vz0);
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_v0);
    r.andi(t0, t0, 0xFFFF);                             // +0: C00 | C01 << 16
    r.sll(t1, t1, 16);
    r.or_(t0, t0, t1);
    r.sw(t0, 0, a0);
    r.andi(t8, t8, 0xFFFF);                             // +12: C20 | C21 << 16
    r.sll(t7, t7, 16);
    r.or_(t8, t8, t7);
    r.sw(t8, 12, a0);
    r.mfc2(t4, gte_ir1);
    r.mfc2(t5, gte_ir2);
    r.andi(t4, t4, 0xFFFF);                             // +4: C02 | C10 << 16
    r.sll(t3, t3, 16);
    r.or_(t4, t4, t3);
    r.sw(t4, 4, a0);
    r.andi(t2, t2, 0xFFFF);                             // +8: C11 | C12 << 16
    r.sll(t5, t5, 16);
    r.or_(t2, t2, t5);
    r.sw(t2, 8, a0);
    r.swc2(gte_ir3, 16, a0);                            // +16: C22 and its sign in the pad
    JR(ra, r.move(v0, a0));
PSX_END

namespace {
// The matrix_rec at a0 as the rotation, the vec16_rec at a1 as V0, then rotation x V0 >> 12.
PSX_INLINE void rotate_vec16(Cpu& r) {
    load_rotation(r);
    r.lwc2(gte_vxy0, 0, a1);
    r.lwc2(gte_vz0, 4, a1);
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_v0);
}
}  // namespace

// vec16_rec at a1 rotated by the matrix_rec at a0; MAC1..MAC3 as words at a2.
PSX_ROUTINE(8011C8F4)
  BLOCK(0x8011C8F4, 19)
    rotate_vec16(r);
    r.swc2(gte_mac1, vec32_rec::x, a2);
    r.swc2(gte_mac2, vec32_rec::y, a2);
    r.swc2(gte_mac3, vec32_rec::z, a2);
    JR(ra, r.move(v0, a2));
PSX_END

// The same with the saturated IR1..IR3 as halfwords at a2 (left in t0..t2).
PSX_ROUTINE(8011C944)
  BLOCK(0x8011C944, 22)
    rotate_vec16(r);
    r.mfc2(t0, gte_ir1);
    r.mfc2(t1, gte_ir2);
    r.mfc2(t2, gte_ir3);
    r.sh(t0, vec16_rec::x, a2);
    r.sh(t1, vec16_rec::y, a2);
    r.sh(t2, vec16_rec::z, a2);
    JR(ra, r.move(v0, a2));
PSX_END

namespace {
// The matrix word at a0 + off: its low half times `low`, its high half times `high`, each
// product's low word >> 12, packed back (16 bits each).
PSX_INLINE void scale_pair(Cpu& r, int16_t off, Reg low, Reg high) {
    r.lw(t3, off, a0);
    r.nop();
    r.sll(t4, t3, 16);
    r.sra(t4, t4, 16);
    r.multu(t4, low);
    r.sra(t5, t3, 16);
    r.mflo(t4);
    r.sra(t4, t4, 12);
    r.andi(t4, t4, 0xFFFF);
    r.multu(t5, high);
    r.mflo(t5);
    r.sra(t5, t5, 12);
    r.sll(t5, t5, 16);
    r.or_(t4, t4, t5);
    r.sw(t4, off, a0);
}
}  // namespace

// Factors S0, S1, S2 in t0..t2; the k-th element in memory order takes S(k mod 3).
PSX_ROUTINE(8011C9A4)
  BLOCK(0x8011C9A4, 73)
    r.lw(t0, 0, a1);
    r.lw(t1, 4, a1);
    r.lw(t2, 8, a1);
    scale_pair(r, 0, t0, t1);                           // (0,0), (0,1)
    scale_pair(r, 4, t2, t0);                           // (0,2), (1,0)
    scale_pair(r, 8, t1, t2);                           // (1,1), (1,2)
    scale_pair(r, 12, t0, t1);                          // (2,0), (2,1)
    r.lw(t3, 16, a0);                                   // (2,2): the whole word back
    r.nop();
    r.sll(t4, t3, 16);
    r.sra(t4, t4, 16);
    r.multu(t4, t2);
    r.mflo(t4);
    r.sra(t4, t4, 12);
    r.sw(t4, 16, a0);
    JR(ra, r.move(v0, a0));
PSX_END
