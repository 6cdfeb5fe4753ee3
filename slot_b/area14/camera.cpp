// area14's camera controller, 0x8013D000 (a0 = camera_rec; once per frame through the resident
// program's camera pointer; no state of its own). res_get_camera_anchor (camera, 2, sp+16)
// gives the reference point R (s16 x at sp+16, z at sp+20); the direction d = (R x - focus x,
// 0, R z - focus z) at sp+24 is normalised in place, and the squared length it had (v0)
// chooses the mode:
//   - 0x63FFFF or less: the hand-over: 0x800E6904 := -210, the mode bytes 0x800E6912,
//     0x800E690F, 0x800E6910 := 1 (in that order), 0x800E6906 := 1504; no goal, no easing.
//   - more: the mode bytes := 0; look-at goal := (focus x, focus y + 30, focus z) and
//     res_ease_camera_target (camera, 2, 0x14, 2); d turned by 0x2D about the vertical
//     (identity matrix at sp+32, res_rotate_matrix_y, res_apply_matrix in place); eye goal :=
//     (R x - (4832 d x >> 12), look-at y - 840, R z - (4832 d z >> 12)) and
//     res_ease_camera_eye (camera, 2, 0x20, 2).
// Sums and differences are of the low halves, stored as halfwords. Frame 88: R at sp+16, d at
// sp+24, the matrix at sp+32, s0 (the camera) +72, s1 (the scratchpad) +76, s2 (&d) +80,
// ra +84.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t eye = static_cast<int16_t>(gv_sp_eye_goal - scratch);
constexpr int16_t look = static_cast<int16_t>(gv_sp_look_goal - scratch);
constexpr int16_t focus = static_cast<int16_t>(gv_sp_player_pos - scratch);
constexpr int16_t ref_x = 16, ref_z = 20, dir = 24, matrix = 32;
constexpr int16_t modes = static_cast<int16_t>(lo(a14_camera_modes));
}  // namespace

PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 10)
    r.addiu(sp, sp, -88);
    r.sw(s0, 72, sp);
    r.move(s0, a0);
    r.sw(s1, 76, sp);
    r.lui(s1, hi(scratch));
    r.sw(s2, 80, sp);
    r.sw(ra, 84, sp);
    r.li(a1, camera_anchor_kind);
    JAL(res_get_camera_anchor, r.addiu(a2, sp, ref_x));
  BLOCK(0x8013D028, 14)                               // d: from the focus toward R
    r.lhu(v0, ref_x, sp);
    r.lhu(v1, focus, s1);
    r.lhu(a0, ref_z, sp);
    r.lhu(a1, focus + 4, s1);
    r.subu(v0, v0, v1);
    r.subu(a0, a0, a1);
    r.sh(v0, dir, sp);
    r.sh(zero, dir + 2, sp);
    r.sh(a0, dir + 4, sp);
    r.addiu(s2, sp, dir);
    r.sh(zero, dir + 6, sp);
    r.move(a0, s2);
    JAL(res_normalize_vector, r.move(a1, s2));
  BLOCK(0x8013D060, 5)
    r.lui(v1, camera_switch_dist2 >> 16);
    r.ori(v1, v1, camera_switch_dist2 & 0xFFFF);
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x8013D0A0, r.lui(a0, hi(a14_camera_modes)));   // farther: steered here
  BLOCK(0x8013D074, 11)                               // the hand-over to the resident placement
    r.li(v0, camera_hand_offset_a);
    r.sh(v0, modes + camera_offset_a, a0);
    r.li(a1, 1);
    r.sb(a1, modes + camera_mode_a, a0);
    r.sb(a1, modes + camera_mode_b, a0);
    r.sb(a1, modes + camera_mode_c, a0);
    r.li(v0, camera_hand_offset_b);
    r.sh(v0, modes + camera_offset_b, a0);
    r.nop();
    J(0x8013D164, r.nop());
  BLOCK(0x8013D0A0, 16)                               // steering: the look-at goal at the focus
    r.sb(zero, modes + camera_mode_a, a0);
    r.sb(zero, modes + camera_mode_b, a0);
    r.sb(zero, modes + camera_mode_c, a0);
    r.lhu(v0, focus, s1);
    r.lhu(v1, focus + 2, s1);
    r.lhu(a0, focus + 4, s1);
    r.nop();
    r.addiu(v1, v1, camera_look_lift);
    r.sh(v0, look, s1);
    r.sh(v1, look + 2, s1);
    r.sh(a0, look + 4, s1);
    r.move(a0, s0);
    r.li(a1, 2);
    r.li(a2, 0x14);
    JAL(res_ease_camera_target, r.li(a3, 2));
  BLOCK(0x8013D0E0, 3)                                // d turned about the vertical
    r.addiu(a0, sp, matrix);
    JAL(res_make_identity_matrix, r.nop());
  BLOCK(0x8013D0EC, 3)
    r.li(a0, camera_turn);
    JAL(res_rotate_matrix_y, r.addiu(a1, sp, matrix));
  BLOCK(0x8013D0F8, 4)
    r.addiu(a0, sp, matrix);
    r.move(a1, s2);
    JAL(res_apply_matrix, r.move(a2, s2));
  BLOCK(0x8013D108, 23)                               // the eye goal 4832 back from R
    r.lhu(v0, look + 2, s1);
    r.lh(v1, dir, sp);
    r.lh(a0, dir + 4, sp);
    r.li(a1, camera_eye_reach);
    r.addiu(v0, v0, camera_eye_lift);
    r.sh(v0, eye + 2, s1);
    r.mult(v1, a1);
    r.lhu(t0, ref_x, sp);
    r.mflo(v1);
    r.sra(v1, v1, 12);
    r.subu(t0, t0, v1);
    r.sh(t0, eye, s1);
    r.mult(a0, a1);
    r.lhu(t1, ref_z, sp);
    r.mflo(a0);
    r.sra(a0, a0, 12);
    r.subu(t1, t1, a0);
    r.sh(t1, eye + 4, s1);
    r.move(a0, s0);
    r.li(a1, 2);
    r.li(a2, 0x20);
    JAL(res_ease_camera_eye, r.li(a3, 2));
  BLOCK(0x8013D164, 6)
    r.lw(ra, 84, sp);
    r.lw(s2, 80, sp);
    r.lw(s1, 76, sp);
    r.lw(s0, 72, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END
