// Look-at view matrix (guest 0x801368E8): a0 = eye, a1 = target (three s16 each).
//
// gv_view_matrix gets the translation -eye, the horizontal unit direction (nx, 0, nz) of
// target - eye (z = 4096 when the x and z differences are both 0) and the 3D unit
// direction (fx, fy, fz) of the same difference with its y filled in, h = sqrt(fx*fx +
// fz*fz), and the rotation rows
//     nz, 0, -nx
//     (-nx * fy) >> 12, h, (-(fy * nz)) >> 12
//     (h * nx) >> 12, fy, (h * nz) >> 12
// then the translation is turned by that rotation (res_apply_matrix_lv) and the rotation
// is multiplied by the camera matrix from the left (res_mul_matrix(gv_camera_matrix,
// view, view)).
//
// Frame: 64 bytes; difference vector (3 x s32) at sp+16, unit vector at sp+32, s0 at
// sp+44, s1 +48, s2 +52, s3 +56, ra +60. s0 = eye and, from the sqrt on, gv_view_matrix;
// s1 = target; s2 = nx; s3 = nz.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t mt = matrix_rec::t;  // translation words of a matrix_rec
constexpr int16_t m(int row, int col) { return static_cast<int16_t>(matrix_rec::m + 2 * (3 * row + col)); }
}  // namespace

PSX_ROUTINE(801368E8, 80136980, 801369A8, 801369D4, 80136A58, 80136A6C)
  BLOCK(0x801368E8, 30)
    r.addiu(sp, sp, -64);
    r.sw(s0, 44, sp);
    r.move(s0, a0);
    r.sw(s1, 48, sp);
    r.move(s1, a1);
    r.sw(ra, 60, sp);
    r.sw(s3, 56, sp);
    r.sw(s2, 52, sp);
    r.lui(a2, hi(gv_view_matrix));
    r.addiu(a2, a2, lo(gv_view_matrix));
    r.lh(v0, 0, s0);                       // translation = -eye
    r.lh(v1, 2, s0);
    r.negu(v0, v0);
    r.sw(v0, mt + 0, a2);
    r.lh(v0, 4, s0);
    r.negu(v1, v1);
    r.sw(v1, mt + 4, a2);
    r.negu(v0, v0);
    r.sw(v0, mt + 8, a2);
    r.lh(v0, 0, s1);                       // horizontal difference
    r.lh(v1, 0, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.lh(a0, 4, s1);
    r.lh(v1, 4, s0);
    r.sw(v0, 16, sp);
    r.subu(a0, a0, v1);
    r.sw(zero, 20, sp);
    BNE(v0, zero, 0x8013696C, r.nop());
  BLOCK(0x80136960, 2)
    BNE(a0, zero, 0x8013696C, r.nop());
  BLOCK(0x80136968, 1)                     // straight above or below: look along z
    r.li(a0, 4096);
  BLOCK(0x8013696C, 5)
    r.sw(a0, 24, sp);
    r.addiu(a0, sp, 16);
    r.addiu(a1, sp, 32);
    JAL(res_normalize_vector_l, r.nop());
  BLOCK(0x80136980, 10)
    r.lh(v0, 2, s1);                       // the same difference with its y
    r.lh(v1, 2, s0);
    r.lw(s2, 32, sp);                      // nx
    r.subu(v0, v0, v1);
    r.lw(s3, 40, sp);                      // nz
    r.sw(v0, 20, sp);
    r.addiu(a0, sp, 16);
    r.addiu(a1, sp, 32);
    JAL(res_normalize_vector_l, r.nop());
  BLOCK(0x801369A8, 11)
    r.lw(v0, 32, sp);                      // h = sqrt(fx * fx + fz * fz)
    r.nop();
    r.mult(v0, v0);
    r.lw(v1, 40, sp);
    r.mflo(a0);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.mult(v1, v1);
    r.mflo(v0);
    JAL(res_sqrt, r.addu(a0, a0, v0));
  BLOCK(0x801369D4, 33)
    r.lw(t0, 36, sp);                      // fy
    r.negu(a1, s2);
    r.mult(a1, t0);
    r.sh(s3, m(0, 0), s0);
    r.sh(zero, m(0, 1), s0);
    r.sh(a1, m(0, 2), s0);
    r.sh(v0, m(1, 1), s0);
    r.sh(t0, m(2, 1), s0);
    r.mflo(v1);
    r.move(a0, s0);
    r.nop();
    r.mult(t0, s3);
    r.sra(v1, v1, 12);
    r.sh(v1, m(1, 0), s0);
    r.mflo(v1);
    r.nop();
    r.nop();
    r.mult(v0, s2);
    r.negu(v1, v1);
    r.sra(v1, v1, 12);
    r.sh(v1, m(1, 2), s0);
    r.mflo(v1);
    r.nop();
    r.nop();
    r.mult(v0, s3);
    r.sra(v1, v1, 12);
    r.sh(v1, m(2, 0), s0);
    r.mflo(v1);
    r.sra(v1, v1, 12);
    r.sh(v1, m(2, 2), s0);
    r.addiu(a1, s0, mt);
    JAL(res_apply_matrix_lv, r.move(a2, a1));
  BLOCK(0x80136A58, 5)
    r.lui(a0, hi(gv_camera_matrix));
    r.addiu(a0, a0, lo(gv_camera_matrix));
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(0x80136A6C, 7)
    r.lw(ra, 60, sp);
    r.lw(s3, 56, sp);
    r.lw(s2, 52, sp);
    r.lw(s1, 48, sp);
    r.lw(s0, 44, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
