// Vector normalisation and the orthonormal basis (guest 0x8011C3D4 .. 0x8011C67B): leaf
// routines without a stack frame. The core 0x8011C4D4 scales t0, t1, t2 to length 4096:
// SQR gives the squares, their sum S goes to the leading-bit counter, the count L rounded
// down to even gives the shift s = (31 - L) >> 1 and S's 8-bit mantissa m (64..255), whose
// gv_rsqrt_table entry (4096 / sqrt(m / 64)) scales each component through GPF; each
// product is shifted right by s. v0 = S. The normalising entries keep their return address
// in a3 across the core; 0x8011C460 loads a vec32_rec and jumps to 0x8011C4B0, the entry
// inside 0x8011C4A4 that takes the components already in t0..t2. The basis 0x8011C594
// borrows the rotation diagonal for two outer products (c = a x b, d = b x c), parks b in
// VXY0, VZ0, VXY1 and writes the rows d, b, c normalised.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/gte.h"
#include "region/main/gte_library/gte_steps.h"

using namespace psx;
using namespace region;
using namespace region_gte;

namespace {
constexpr uint32_t gte_cmd_gpf = 0x0190003D;      // GPF: IR0 x IR, no shift
constexpr uint32_t gte_cmd_op_sf = 0x0178000C;    // OP: outer product, >> 12
}  // namespace

// Reciprocal square root of a0: a2 := the shift s, a1 := the table entry e (e / 2^s =
// 4096 / sqrt(a0)); v0 = 1. A count of 32 (a0 = 0 or -1) or 0 leaves for 0x8011C458.
PSX_ROUTINE(8011C3D4)
  BLOCK(0x8011C3D4, 7)
    r.mtc2(a0, gte_lzcs);
    r.nop();
    r.nop();
    r.mfc2(t0, gte_lzcr);
    r.addiu(at, zero, 32);
    BEQ(t0, at, rg_rsqrt_fail, r.nop());
  BLOCK(0x8011C3F0, 2)
    BEQ(t0, zero, rg_rsqrt_fail, r.nop());
  BLOCK(0x8011C3F8, 8)
    mantissa_shifts(r, t0, t1, t2);
    BLTZ(t2, 0x8011C424, r.nop());
  GTE_MANTISSA_BLOCKS(0x8011C418, a0, t0, t2, t3, t3)
  BLOCK(0x8011C430, 10)
    rsqrt_entry_address(r, t3, t4);
    r.lh(t5, 0, t3);
    r.sw(t1, 0, a2);
    r.sw(t5, 0, a1);
    JR(ra, r.li(v0, 1));
PSX_END

PSX_ROUTINE(8011C458)
  BLOCK(0x8011C458, 2)
    JR(ra, r.li(v0, static_cast<uint32_t>(-1)));
PSX_END

// vec32_rec at a0 -> vec16_rec at a1, through the entry 0x8011C4B0.
PSX_ROUTINE(8011C460)
  BLOCK(0x8011C460, 5)
    r.lw(t0, vec32_rec::x, a0);
    r.lw(t1, vec32_rec::y, a0);
    r.lw(t2, vec32_rec::z, a0);
    J(rg_norm_regs_to_v16, r.nop());
PSX_END

// vec32_rec at a0 -> vec32_rec at a1.
PSX_ROUTINE(8011C474)
  BLOCK(0x8011C474, 6)
    r.lw(t0, vec32_rec::x, a0);
    r.lw(t1, vec32_rec::y, a0);
    r.lw(t2, vec32_rec::z, a0);
    r.move(a3, ra);
    JAL(rg_norm_core, r.nop());
  BLOCK(0x8011C48C, 6)
    r.sw(t0, vec32_rec::x, a1);
    r.sw(t1, vec32_rec::y, a1);
    r.sw(t2, vec32_rec::z, a1);
    r.move(ra, a3);
    JR(ra, r.nop());
PSX_END

// vec16_rec at a0 -> vec16_rec at a1; from 0x8011C4B0 the components come in t0..t2.
// The body is entered "through the wrapper func_8011C4B0 at 0x8011C4B0 (resume 0x8011C4BC)".
PSX_BODY_ACCEPTS(8011C4A4, 8011C4B0, 8011C4BC)
PSX_ROUTINE(8011C4A4, 8011C4B0)
  BLOCK(0x8011C4A4, 3)
    r.lh(t0, vec16_rec::x, a0);
    r.lh(t1, vec16_rec::y, a0);
    r.lh(t2, vec16_rec::z, a0);
  BLOCK(0x8011C4B0, 3)
    r.move(a3, ra);
    JAL(rg_norm_core, r.nop());
  BLOCK(0x8011C4BC, 6)
    r.sh(t0, vec16_rec::x, a1);
    r.sh(t1, vec16_rec::y, a1);
    r.sh(t2, vec16_rec::z, a1);
    r.move(ra, a3);
    JR(ra, r.nop());
PSX_END

// The core: t0..t2 in and out, v0 = the square sum; at, v1, t3..t6 scratch.
PSX_ROUTINE(8011C4D4)
  BLOCK(0x8011C4D4, 22)
    r.mtc2(t0, gte_ir1);
    r.mtc2(t1, gte_ir2);
    r.mtc2(t2, gte_ir3);
    r.nop();
    r.cop2(gte_cmd_sqr);
    r.mfc2(t3, gte_mac1);
    r.mfc2(t4, gte_mac2);
    r.mfc2(t5, gte_mac3);
    r.addu(t3, t3, t4);
    r.addu(v0, t3, t5);                                 // S
    r.mtc2(v0, gte_lzcs);
    r.nop();
    r.nop();
    r.mfc2(v1, gte_lzcr);
    mantissa_shifts(r, v1, t6, at);
    BLTZ(at, 0x8011C538, r.nop());
  GTE_MANTISSA_BLOCKS(0x8011C52C, v0, v1, at, t4, t3)
  BLOCK(0x8011C544, 20)                                 // IR0 := the entry, then GPF
    rsqrt_entry_address(r, t4, t3);
    r.lh(t4, 0, t4);
    r.nop();
    r.mtc2(t4, gte_ir0);
    r.mtc2(t0, gte_ir1);
    r.mtc2(t1, gte_ir2);
    r.mtc2(t2, gte_ir3);
    r.nop();
    r.cop2(gte_cmd_gpf);
    r.mfc2(t0, gte_mac1);
    r.mfc2(t1, gte_mac2);
    r.mfc2(t2, gte_mac3);
    r.srav(t0, t0, t6);
    r.srav(t1, t1, t6);
    JR(ra, r.srav(t2, t2, t6));
PSX_END

// The basis: a = a0 +0..+4, b = a0 +6..+10; rows d, b, c normalised into the matrix_rec at
// a1. Control registers 0, 2, 4 wait in v0, v1, a2, the unsaturated c in t7..t9.
PSX_ROUTINE(8011C594)
  BLOCK(0x8011C594, 37)
    r.cfc2(v0, gte_rt11_12);
    r.cfc2(v1, gte_rt22_23);
    r.cfc2(a2, gte_rt33);
    r.lh(t0, 0, a0);                                    // a on the diagonal
    r.lh(t1, 2, a0);
    r.lh(t2, 4, a0);
    r.lh(t5, 10, a0);
    r.ctc2(t0, gte_rt11_12);
    r.ctc2(t1, gte_rt22_23);
    r.ctc2(t2, gte_rt33);
    r.lh(t3, 6, a0);                                    // b in IR
    r.lh(t4, 8, a0);
    r.mtc2(t5, gte_ir3);
    r.mtc2(t3, gte_ir1);
    r.mtc2(t4, gte_ir2);
    r.nop();
    r.cop2(gte_cmd_op_sf);                              // c = a x b
    r.mfc2(t7, gte_mac1);
    r.mfc2(t8, gte_mac2);
    r.mfc2(t9, gte_mac3);
    r.ctc2(t3, gte_rt11_12);                            // b on the diagonal
    r.ctc2(t4, gte_rt22_23);
    r.ctc2(t5, gte_rt33);
    r.nop();
    r.cop2(gte_cmd_op_sf);                              // d = b x c
    r.mtc2(t3, gte_vxy0);                               // b parked
    r.mtc2(t4, gte_vz0);
    r.mtc2(t5, gte_vxy1);
    r.mfc2(t0, gte_mac1);
    r.mfc2(t1, gte_mac2);
    r.mfc2(t2, gte_mac3);
    r.ctc2(v0, gte_rt11_12);
    r.ctc2(v1, gte_rt22_23);
    r.ctc2(a2, gte_rt33);
    r.move(a3, ra);
    JAL(rg_norm_core, r.nop());
  BLOCK(0x8011C628, 8)                                  // row 0 = d; then b
    r.sh(t0, matrix_rec::element(0, 0), a1);
    r.sh(t1, matrix_rec::element(0, 1), a1);
    r.sh(t2, matrix_rec::element(0, 2), a1);
    r.mfc2(t0, gte_vxy0);
    r.mfc2(t1, gte_vz0);
    r.mfc2(t2, gte_vxy1);
    JAL(rg_norm_core, r.nop());
  BLOCK(0x8011C648, 7)                                  // row 1 = b; then c
    r.sh(t0, matrix_rec::element(1, 0), a1);
    r.sh(t1, matrix_rec::element(1, 1), a1);
    r.sh(t2, matrix_rec::element(1, 2), a1);
    r.move(t0, t7);
    r.move(t1, t8);
    JAL(rg_norm_core, r.move(t2, t9));
  BLOCK(0x8011C664, 6)                                  // row 2 = c
    r.sh(t0, matrix_rec::element(2, 0), a1);
    r.sh(t1, matrix_rec::element(2, 1), a1);
    r.sh(t2, matrix_rec::element(2, 2), a1);
    r.move(ra, a3);
    JR(ra, r.nop());
PSX_END
