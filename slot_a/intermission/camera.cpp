// The intermission camera (guest 0x80136000): gv_view_matrix rebuilt from the eye (a0, three
// s16) and the point looked at (a1, three s16), both only read.
//
// 1. Translation := the negated eye (each s16 sign-extended, negated as s32).
// 2. d := (target.x - eye.x, 0, target.z - eye.z) (s32; d.z := 4096 when d.x and d.z are both
//    0); u := res_normalize_vector_l(d): row 0 := (u.z, 0, -u.x), the horizontal side.
// 3. d.y := target.y - eye.y; n := res_normalize_vector_l(d); L := res_sqrt(n.x^2 + n.z^2).
// 4. Row 1 := (((-hx) * n.y) >> 12, L, (-(n.y * hz)) >> 12), row 2 := ((-(L * (-hx))) >> 12,
//    n.y, (L * hz) >> 12), with hz and -hx read back from row 0 (products: the low 32 bits,
//    arithmetic shift).
// 5. res_apply_matrix_lv turns the translation by the 3x3 part; res_mul_matrix puts
//    gv_camera_matrix on its left; S := identity, res_scale_matrix_b(S, 2.0 on each axis),
//    res_mul_matrix(S, view, view) doubles it. The two products leave the translation as
//    res_apply_matrix_lv made it: neither turned by the camera matrix nor doubled.
//
// Frame 120: d (three s32) at sp+16, u at sp+32, S (matrix_rec) at sp+48, the scale vector
// at sp+80, s0 at sp+96, s1 +100, s2 +104, s3 +108, ra +112. s0 = gv_view_matrix, s2 = eye,
// s3 = target, s1 = d.y until the second normalisation, then S. The calls return to
// 0x80136098, 0x801360C0, 0x801360EC, 0x80136170, 0x80136184, 0x80136190, 0x801361AC and
// 0x801361BC.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t fr_d = 16, fr_u = 32, fr_s = 48, fr_scale = 80;
constexpr int16_t m = matrix_rec::m, t = matrix_rec::t;
constexpr int16_t m00 = m + 0, m01 = m + 2, m02 = m + 4, m10 = m + 6, m11 = m + 8, m12 = m + 10;
constexpr int16_t m20 = m + 12, m21 = m + 14, m22 = m + 16;
constexpr uint32_t one = 4096;                 // 1.0 in 4.12
constexpr uint32_t scale_two = 0x2000;         // 2.0 in 4.12
}  // namespace

PSX_ROUTINE(80136000, 80136098, 801360C0, 801360EC, 80136170, 80136184, 80136190, 801361AC, 801361BC)
  BLOCK(0x80136000, 31)
    r.addiu(sp, sp, -120);
    r.sw(s2, 104, sp);
    r.move(s2, a0);                                   // eye
    r.sw(s3, 108, sp);
    r.move(s3, a1);                                   // target
    r.sw(s0, 96, sp);
    r.la(s0, gv_view_matrix);
    r.sw(ra, 112, sp);
    r.sw(s1, 100, sp);
    r.lh(v0, 0, s2);                                  // translation: the negated eye
    r.lh(v1, 2, s2);
    r.lh(a0, 4, s2);
    r.negu(v0, v0);
    r.negu(v1, v1);
    r.negu(a0, a0);
    r.sw(v0, t + 0, s0);
    r.sw(v1, t + 4, s0);
    r.sw(a0, t + 8, s0);
    r.lh(v0, 0, s3);                                  // d, read again after the stores
    r.lh(a0, 0, s2);
    r.lh(v1, 4, s3);
    r.lh(a1, 4, s2);
    r.lh(s1, 2, s3);
    r.lh(a2, 2, s2);
    r.subu(v0, v0, a0);                               // d.x
    r.subu(v1, v1, a1);                               // d.z
    r.subu(s1, s1, a2);                               // d.y, kept for the second pass
    r.sw(v0, fr_d + 0, sp);
    BNE(v0, zero, 0x80136088, r.sw(zero, fr_d + 4, sp));
  BLOCK(0x8013607C, 2)
    BNE(v1, zero, 0x80136088, r.nop());
  BLOCK(0x80136084, 1)                                // straight above or below: look along +z
    r.li(v1, one);
  BLOCK(0x80136088, 4)
    r.sw(v1, fr_d + 8, sp);
    r.addiu(a0, sp, fr_d);
    JAL(res_normalize_vector_l, r.addiu(a1, sp, fr_u));
  BLOCK(0x80136098, 10)                               // row 0: (hz, 0, -hx)
    r.lw(v0, fr_u + 0, sp);
    r.lw(v1, fr_u + 8, sp);
    r.sw(s1, fr_d + 4, sp);
    r.negu(v0, v0);
    r.sh(v1, m00, s0);
    r.sh(zero, m01, s0);
    r.sh(v0, m02, s0);
    r.addiu(a0, sp, fr_d);
    JAL(res_normalize_vector_l, r.addiu(a1, sp, fr_u));
  BLOCK(0x801360C0, 11)                               // L = sqrt(n.x^2 + n.z^2)
    r.lw(v0, fr_u + 0, sp);
    r.nop();
    r.mult(v0, v0);
    r.lw(v1, fr_u + 8, sp);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.mult(v1, v1);
    r.mflo(v0);
    JAL(res_sqrt, r.addu(a0, a0, v0));
  BLOCK(0x801360EC, 33)                               // rows 1 and 2 (v0 = L)
    r.lh(v1, m02, s0);                                // -hx
    r.lw(a0, fr_u + 4, sp);                           // n.y
    r.sh(v0, m11, s0);
    r.mult(v1, a0);
    r.mflo(v1);
    r.sra(v1, v1, 12);
    r.sh(v1, m10, s0);
    r.lw(a0, fr_u + 4, sp);
    r.lh(v1, m00, s0);                                // hz
    r.nop();
    r.mult(a0, v1);
    r.mflo(v1);
    r.negu(v1, v1);
    r.sra(v1, v1, 12);
    r.sh(v1, m12, s0);
    r.lh(v1, m02, s0);
    r.nop();
    r.mult(v0, v1);
    r.mflo(v1);
    r.negu(v1, v1);
    r.sra(v1, v1, 12);
    r.sh(v1, m20, s0);
    r.lw(v1, fr_u + 4, sp);
    r.lh(a1, m00, s0);
    r.sh(v1, m21, s0);
    r.mult(v0, a1);
    r.mflo(v1);
    r.sra(v1, v1, 12);
    r.sh(v1, m22, s0);
    r.move(a0, s0);
    r.addiu(a1, s0, t);
    JAL(res_apply_matrix_lv, r.move(a2, a1));
  BLOCK(0x80136170, 5)
    r.la(a0, gv_camera_matrix);
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(0x80136184, 3)
    r.addiu(s1, sp, fr_s);
    JAL(res_make_identity_matrix, r.move(a0, s1));
  BLOCK(0x80136190, 7)
    r.li(v0, scale_two);
    r.sw(v0, fr_scale + 0, sp);
    r.sw(v0, fr_scale + 4, sp);
    r.sw(v0, fr_scale + 8, sp);
    r.move(a0, s1);
    JAL(res_scale_matrix_b, r.addiu(a1, sp, fr_scale));
  BLOCK(0x801361AC, 4)
    r.move(a0, s1);
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(0x801361BC, 7)
    r.lw(ra, 112, sp);
    r.lw(s3, 108, sp);
    r.lw(s2, 104, sp);
    r.lw(s1, 100, sp);
    r.lw(s0, 96, sp);
    JR(ra, r.addiu(sp, sp, 120));
PSX_END
