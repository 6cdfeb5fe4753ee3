// The single-command GTE wrappers (guest 0x8011CB64 .. 0x8011CDD3): each loads its inputs
// into GTE data registers (the words its arguments point to, or the argument registers),
// runs one command after an idle instruction (the leading-bit count runs none) and stores the
// result registers to the caller's words or returns one in v0. One block each; none checks
// its arguments. The two outer products borrow the rotation diagonal (control registers 0,
// 2 and 4) and give it back.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/gte.h"
#include "region/main/gte_library/gte_steps.h"

using namespace psx;
using namespace region;
using namespace region_gte;

namespace {
constexpr uint32_t gte_cmd_mvmva_light_bk = 0x004DA412;   // light colour x IR + background, >> 12, lm
constexpr uint32_t gte_cmd_dpcl = 0x00680029;
constexpr uint32_t gte_cmd_dpct = 0x00F8002A;
constexpr uint32_t gte_cmd_intpl = 0x00980011;
constexpr uint32_t gte_cmd_sqr_sf = 0x00A80428;           // SQR, >> 12, lm
constexpr uint32_t gte_cmd_avsz3 = 0x0158002D;
constexpr uint32_t gte_cmd_avsz4 = 0x0168002E;
constexpr uint32_t gte_cmd_op_sf = 0x0178000C;            // OP, >> 12
constexpr uint32_t gte_cmd_op = 0x0170000C;               // OP, no shift
constexpr uint32_t gte_cmd_rtps = 0x00180001;
}  // namespace

// Light colour: IR := the words at a0; IR1..IR3 (clamped to 0..0x7FFF) to the words at a1.
PSX_ROUTINE(8011CB64)
  BLOCK(0x8011CB64, 10)
    load_ir_vector(r);
    r.nop();
    r.cop2(gte_cmd_mvmva_light_bk);
    r.swc2(gte_ir1, 0, a1);
    r.swc2(gte_ir2, 4, a1);
    r.swc2(gte_ir3, 8, a1);
    JR(ra, r.nop());
PSX_END

// Depth cue of the colour at a1 times IR (the words at a0) by IR0 = a2; RGB2 to [a3].
PSX_ROUTINE(8011CB8C)
  BLOCK(0x8011CB8C, 10)
    load_ir_vector(r);
    r.lwc2(gte_rgbc, 0, a1);
    r.mtc2(a2, gte_ir0);
    r.nop();
    r.cop2(gte_cmd_dpcl);
    r.swc2(gte_rgb2, 0, a3);
    JR(ra, r.nop());
PSX_END

// Depth cue of the three colours at a0, a1, a2 (code byte of [a2]) by IR0 = a3; the results
// to the words whose addresses are the caller's stack words sp+16, +20, +24.
PSX_ROUTINE(8011CBB4)
  BLOCK(0x8011CBB4, 15)
    r.lwc2(gte_rgb0, 0, a0);
    r.lwc2(gte_rgb1, 0, a1);
    r.lwc2(gte_rgb2, 0, a2);
    r.lwc2(gte_rgbc, 0, a2);
    r.mtc2(a3, gte_ir0);
    r.nop();
    r.cop2(gte_cmd_dpct);
    r.lw(t0, 16, sp);
    r.lw(t1, 20, sp);
    r.lw(t2, 24, sp);
    r.swc2(gte_rgb0, 0, t0);
    r.swc2(gte_rgb1, 0, t1);
    r.swc2(gte_rgb2, 0, t2);
    JR(ra, r.nop());
PSX_END

// The vector at a0 moved toward the far colour by IR0 = a1; RGB2 to [a2].
PSX_ROUTINE(8011CBF0)
  BLOCK(0x8011CBF0, 9)
    load_ir_vector(r);
    r.mtc2(a1, gte_ir0);
    r.nop();
    r.cop2(gte_cmd_intpl);
    r.swc2(gte_rgb2, 0, a2);
    JR(ra, r.nop());
PSX_END

// Squares of the words at a0 (>> 12) to the words at a1; v0 = a1.
PSX_ROUTINE(8011CC14)
  BLOCK(0x8011CC14, 10)
    square_vector(r, gte_cmd_sqr_sf);
    JR(ra, r.move(v0, a1));
PSX_END

// The same without the shift.
PSX_ROUTINE(8011CC3C)
  BLOCK(0x8011CC3C, 10)
    square_vector(r, gte_cmd_sqr);
    JR(ra, r.move(v0, a1));
PSX_END

// v0 = OTZ of the depths a0, a1, a2 (SZ1..SZ3).
PSX_ROUTINE(8011CC64)
  BLOCK(0x8011CC64, 8)
    r.mtc2(a0, gte_sz1);
    r.mtc2(a1, gte_sz2);
    r.mtc2(a2, gte_sz3);
    r.nop();
    r.cop2(gte_cmd_avsz3);
    r.mfc2(v0, gte_otz);
    JR(ra, r.nop());
PSX_END

// v0 = OTZ of the depths a0..a3 (SZ0..SZ3).
PSX_ROUTINE(8011CC84)
  BLOCK(0x8011CC84, 9)
    r.mtc2(a0, gte_sz0);
    r.mtc2(a1, gte_sz1);
    r.mtc2(a2, gte_sz2);
    r.mtc2(a3, gte_sz3);
    r.nop();
    r.cop2(gte_cmd_avsz4);
    r.mfc2(v0, gte_otz);
    JR(ra, r.nop());
PSX_END

// Outer product of the words at a0 and a1 (>> 12) to the words at a2.
PSX_ROUTINE(8011CCA8)
  BLOCK(0x8011CCA8, 22)
    outer_product(r, gte_cmd_op_sf);
    JR(ra, r.nop());
PSX_END

// The same without the shift.
PSX_ROUTINE(8011CD00)
  BLOCK(0x8011CD00, 22)
    outer_product(r, gte_cmd_op);
    JR(ra, r.nop());
PSX_END

// v0 = the number of leading bits of a0 equal to its bit 31.
PSX_ROUTINE(8011CD58)
  BLOCK(0x8011CD58, 6)
    r.mtc2(a0, gte_lzcs);
    r.nop();
    r.nop();
    r.mfc2(v0, gte_lzcr);
    JR(ra, r.nop());
PSX_END

// The vec16_rec at a0 through RTPS: [a1] := SXY2, [a2] := IR0, [a3] := FLAG (v1 keeps it);
// v0 = SZ3 >> 2.
PSX_ROUTINE(8011CD74)
  BLOCK(0x8011CD74, 11)
    r.lwc2(gte_vxy0, 0, a0);
    r.lwc2(gte_vz0, 4, a0);
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.swc2(gte_sxy2, 0, a1);
    r.swc2(gte_ir0, 0, a2);
    r.cfc2(v1, gte_flag);
    r.mfc2(v0, gte_sz3);
    r.sw(v1, 0, a3);
    JR(ra, r.sra(v0, v0, 2));
PSX_END

// v0 = MAC0 of NCLIP over the screen positions a0, a1, a2.
PSX_ROUTINE(8011CDA4)
  BLOCK(0x8011CDA4, 9)
    r.mtc2(a0, gte_sxy0);
    r.mtc2(a2, gte_sxy2);
    r.mtc2(a1, gte_sxy1);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_nclip);
    r.mfc2(v0, gte_mac0);
    JR(ra, r.nop());
PSX_END
