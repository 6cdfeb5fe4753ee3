// The object drawers and the drift-table builder of the region renderer, and the empty
// routine main calls first.
//
// Empty routine (guest 0x80100CB8): returns at once.
//
// Depth-sorted object drawer (0x80104818): a0 = poly_model, a1 = matrix_rec (rotation and
// translation as they stand), a2 = a 1024-entry 3D table (entry 0), a3 = depth offset (s16).
// Every vertex (u16 count at +0, vertices at model + [+8]) is projected with RTPS into the
// position buffer at sp+16 and its depth index SZ3 + a3 - 2048 into the depth array at
// 0x1F800000 (0 outside 0..4091 on either side); then func_80100CC0(model, sp+16,
// 0x1F800000, a2 + 4092). Frame: 2088 bytes; s0 = model, s1 = matrix, s2 = table, s3 = the
// offset - 2048 at sp+2064..+2076, ra at sp+2080.
//
// Flat object drawer (0x80104930): a0 = poly_model, a1 = matrix_rec, a2 = one entry: the same
// projection with every depth index 0, then func_80100CC0(model, sp+16, 0x1F800000, a2).
// Frame: 2080 bytes; s0..s2 as above at sp+2064..+2072, ra at sp+2076.
//
// Both store at most 512 vertices, what their position buffer and the depth array hold.
//
// Drift-table builder (0x801042F8): for each of the 80 drift_rec, four values r1..r4 of the
// random sequence give x = (r1 & 1023) - 512, y = r2 | 0xFE00, z = (r3 & 1023) - 512,
// phase = r4 & 255 (halfword stores). Then for shape n = 0..31 the rotation of the angles
// (128n, -128n, 64n) (func_8011CDD4) turns the three vertices of gv_drift_base into
// gv_drift_shapes + 24n (func_8011C944). Frame: 72 bytes; the angles at sp+16, the matrix
// at sp+24, s0..s2 at sp+56..+64, ra at sp+68. s0 = record, s1 = count or n, s2 = shape.
#include "psx_routine.h"
#include "guest/region/render.h"
#include "model_steps.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t sorted_frame = 2088, flat_frame = 2080, buffer = 16;
constexpr int16_t save_base = 2064;
constexpr int16_t random_phase = 255;
constexpr int16_t angle_x_step = 7, angle_z_step = 6;   // 128 n and 64 n as shifts
constexpr int16_t drift_angles = 16, drift_matrix = 24;
}  // namespace

PSX_ROUTINE(80100CB8)
  BLOCK(0x80100CB8, 2)
    JR(ra, r.nop());
PSX_END

// ---- the drift tables ----
PSX_ROUTINE(801042F8)
  BLOCK(0x801042F8, 8)
    r.addiu(sp, sp, -72);
    r.save(56, s0, s1, s2, ra);
    r.la(s0, gv_drift_recs);
    r.li(s1, drift_count);
  BLOCK(0x80104318, 2)                                // the next record
    JAL(rg_rand_next, r.nop());
  BLOCK(0x80104320, 4)
    r.andi(v0, v0, drift_wrap_mask);
    r.addiu(v0, v0, -drift_wrap_centre);
    JAL(rg_rand_next, r.sh(v0, drift_rec::x, s0));
  BLOCK(0x80104330, 3)
    r.ori(v0, v0, drift_y_floor);
    JAL(rg_rand_next, r.sh(v0, drift_rec::y, s0));
  BLOCK(0x8010433C, 4)
    r.andi(v0, v0, drift_wrap_mask);
    r.addiu(v0, v0, -drift_wrap_centre);
    JAL(rg_rand_next, r.sh(v0, drift_rec::z, s0));
  BLOCK(0x8010434C, 5)
    r.andi(v0, v0, random_phase);
    r.sh(v0, drift_rec::phase, s0);
    r.addiu(s1, s1, -1);
    BNE(s1, zero, 0x80104318, r.addiu(s0, s0, drift_rec::size));
  BLOCK(0x80104360, 3)
    r.move(s1, zero);
    r.la(s2, gv_drift_shapes);
  BLOCK(0x8010436C, 9)                                // shape n: the rotation of its angles
    r.sll(v0, s1, angle_x_step);
    r.sh(v0, drift_angles + 0, sp);
    r.negu(v0, v0);
    r.sh(v0, drift_angles + 2, sp);
    r.sll(v0, s1, angle_z_step);
    r.sh(v0, drift_angles + 4, sp);
    r.addiu(a0, sp, drift_angles);
    JAL(rg_rotation_xyz, r.addiu(a1, sp, drift_matrix));
  BLOCK(0x80104390, 5)                                // its three turned vertices
    r.addiu(a0, sp, drift_matrix);
    r.la(a1, gv_drift_base);
    JAL(rg_rotate_v16, r.move(a2, s2));
  BLOCK(0x801043A4, 5)
    r.addiu(a0, sp, drift_matrix);
    r.la(a1, gv_drift_base + drift_shape_vertex);
    JAL(rg_rotate_v16, r.addiu(a2, s2, drift_shape_vertex));
  BLOCK(0x801043B8, 5)
    r.addiu(a0, sp, drift_matrix);
    r.la(a1, gv_drift_base + 2 * drift_shape_vertex);
    JAL(rg_rotate_v16, r.addiu(a2, s2, 2 * drift_shape_vertex));
  BLOCK(0x801043CC, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, drift_shape_count);
    BNE(v0, zero, 0x8010436C, r.addiu(s2, s2, drift_shape_size));
  BLOCK(0x801043DC, 6)
    r.restore(56, s0, s1, s2, ra);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

// ---- the depth-sorted object drawer ----
PSX_ROUTINE(80104818)
  BLOCK(0x80104818, 12)
    r.addiu(sp, sp, -sorted_frame);
    r.sw(s0, save_base, sp);
    r.move(s0, a0);
    r.sw(s1, save_base + 4, sp);
    r.move(s1, a1);
    r.sw(s2, save_base + 8, sp);
    r.move(s2, a2);
    r.sw(s3, save_base + 12, sp);
    r.sll(s3, a3, 16);
    r.sra(s3, s3, 16);
    r.addiu(s3, s3, -region_render::depth_base);
    r.sw(ra, save_base + 16, sp);
  SORTED_STEP(0x80104848, s0, s1, s3, r.move(a3, s2), buffer)
  BLOCK(0x801048F8, 7)
    r.lw(ra, save_base + 16, sp);
    r.restore(save_base, s0, s1, s2, s3);
    JR(ra, r.addiu(sp, sp, sorted_frame));
PSX_END

// ---- the flat object drawer ----
PSX_ROUTINE(80104930)
  BLOCK(0x80104930, 8)
    r.addiu(sp, sp, -flat_frame);
    r.sw(s0, save_base, sp);
    r.move(s0, a0);
    r.sw(s1, save_base + 4, sp);
    r.move(s1, a1);
    r.sw(s2, save_base + 8, sp);
    r.move(s2, a2);
    r.sw(ra, save_base + 12, sp);
  FLAT_STEP(0x80104950, s0, s1, r.move(a3, s2), buffer)
  BLOCK(0x801049C8, 6)
    r.lw(ra, save_base + 12, sp);
    r.restore(save_base, s0, s1, s2);
    JR(ra, r.addiu(sp, sp, flat_frame));
PSX_END
