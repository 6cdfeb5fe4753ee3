// The second part's draw routines: the core body's draw (guest 0x801420BC) and setpiece1's
// copy of the screen flash (0x80142310, shared/screen_flash.h).
//
// Core draw, a0 = the record (sp_core). Nothing at all while seq_ctl_rec.core_hidden is
// set. Otherwise:
//   - recoil wave: while recoil_step (s8) is not 0 it is subtracted from pos z (recoil_axis
//     0) or pos y, then recoil_step += recoil_accel and recoil_accel += 8 (8-bit sums); a
//     new recoil_step above 0 becomes 0;
//   - tint W, with k16 = frame_tick & 0xF folded to 0..7..0 and k8 = frame_tick & 7 folded
//     to 0..3..0: during a hit flash (flash_timer not 0) kind 0 gives 0x808000 |
//     (0x80 + 8 k16), kind 1 ((0x80 + 8 k16) << 16) | ((0x80 + k16) << 8) | 0x80, any other
//     kind 0; else 2 hits left give 0x10000 | k16 << 4, 0 or 1 hits 0x10000 | k8 << 5, more
//     hits 0;
//   - func_8013D1FC(record, scale 0x80144394, W); when it drew (v0 = 0), anchor_a and
//     anchor_b become the model points at vertex data +0x800 and +0x750 through part
//     matrix 5 of main_rec.part_matrices (res_apply_matrix) plus the low halves of its
//     translation words.
// Frame 32 bytes: s0 (the record) at sp+16, s1 (seq_ctl) at sp+20, s2 (part matrix 5) at
// sp+24, ra at sp+28.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/screen_flash.h"

using namespace psx;

namespace {
struct Stage1Flash {
    static constexpr uint32_t code = 0x80142310;
};

constexpr uint32_t model_draw = 0x8013D1FC;
constexpr uint32_t part5 = gv_main + main_rec::part_matrices + 5 * matrix_rec::size;   // 0x800F47F0
constexpr int16_t point_a = 0x800, point_b = 0x750;   // vertex data offsets of the two model points
constexpr int16_t m_t = matrix_rec::t;

using O = stage_obj_rec;
using C = seq_ctl_rec;
static_assert(part5 == 0x800F47F0);
}  // namespace

PSX_ROUTINE_USING(80142310, shared::screen_flash<Stage1Flash>)

PSX_ROUTINE(801420BC, 8014225C, 8014227C, 801422C0)
  BLOCK(0x801420BC, 14)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 28, sp);
    r.move(s0, a0);
    r.lui(s1, hi(seq_ctl));
    r.addiu(s1, s1, lo(seq_ctl));
    r.lui(s2, hi(part5));
    r.addiu(s2, s2, lo(part5));
    r.lbu(v0, C::core_hidden, s1);
    r.nop();
    BNE(v0, zero, 0x801422F8, r.nop());               // hidden: nothing
  // ---- recoil wave ----
  BLOCK(0x801420F4, 4)
    r.lb(v1, C::recoil_step, s1);
    r.nop();
    BEQ(v1, zero, 0x80142168, r.nop());
  BLOCK(0x80142104, 4)
    r.lbu(v0, C::recoil_axis, s1);
    r.nop();
    BNE(v0, zero, 0x80142128, r.nop());
  BLOCK(0x80142114, 5)
    r.lw(v0, O::pos_z, s0);
    r.nop();
    r.subu(v0, v0, v1);
    J(0x80142138, r.sw(v0, O::pos_z, s0));
  BLOCK(0x80142128, 4)
    r.lw(v0, O::pos_y, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sw(v0, O::pos_y, s0);
  BLOCK(0x80142138, 11)
    r.lbu(v0, C::recoil_step, s1);
    r.lbu(v1, C::recoil_accel, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, C::recoil_step, s1);
    r.addiu(v1, v1, 8);
    r.sb(v1, C::recoil_accel, s1);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 24);
    BLEZ(v0, 0x80142168, r.nop());
  BLOCK(0x80142164, 1)
    r.sb(zero, C::recoil_step, s1);                   // the wave is over
  // ---- tint W in a2 ----
  BLOCK(0x80142168, 4)
    r.lbu(v0, C::flash_timer, s1);
    r.nop();
    BEQ(v0, zero, 0x801421D4, r.move(a2, zero));
  BLOCK(0x80142178, 6)                                // hit flash: k16 in t0
    r.lhu(v0, C::frame_tick, s1);
    r.lbu(v1, C::flash_kind, s1);
    r.andi(t0, v0, 0xF);
    r.sltiu(v0, t0, 8);
    BNE(v0, zero, 0x80142194, r.li(v0, 15));
  BLOCK(0x80142190, 1)
    r.subu(t0, v0, t0);
  BLOCK(0x80142194, 2)
    BEQ(v1, zero, 0x801421C0, r.sll(v0, t0, 3));
  BLOCK(0x8014219C, 3)
    r.li(a0, 1);
    BNE(v1, a0, 0x80142248, r.addiu(v0, v0, 0x80));   // another kind: no tint
  BLOCK(0x801421A8, 6)                                // kind 1: blue, a little green
    r.sll(a2, v0, 16);
    r.addiu(v0, t0, 0x80);
    r.sll(v0, v0, 8);
    r.or_(a2, a2, v0);
    J(0x80142248, r.ori(a2, a2, 0x80));
  BLOCK(0x801421C0, 5)                                // kind 0: red
    r.lui(a2, 0x0080);
    r.ori(a2, a2, 0x8000);
    r.addiu(v0, v0, 0x80);
    J(0x80142248, r.or_(a2, a2, v0));
  BLOCK(0x801421D4, 5)                                // no flash: the damage pulse
    r.lbu(v1, O::hits_left, s0);
    r.nop();
    r.li(v0, 2);
    BNE(v1, v0, 0x80142214, r.nop());
  BLOCK(0x801421E8, 6)                                // 2 hits left: k16
    r.lhu(v0, C::frame_tick, s1);
    r.nop();
    r.andi(t0, v0, 0xF);
    r.sltiu(v0, t0, 8);
    BNE(v0, zero, 0x80142204, r.li(v0, 15));
  BLOCK(0x80142200, 1)
    r.subu(t0, v0, t0);
  BLOCK(0x80142204, 4)
    r.sll(a2, t0, 4);
    r.lui(v0, 1);
    J(0x80142248, r.or_(a2, a2, v0));
  BLOCK(0x80142214, 3)                                // 0 or 1 hits left: k8; more: none
    r.sltiu(v0, v1, 2);
    BEQ(v0, zero, 0x80142248, r.nop());
  BLOCK(0x80142220, 6)
    r.lhu(v0, C::frame_tick, s1);
    r.nop();
    r.andi(t1, v0, 7);
    r.sltiu(v0, t1, 4);
    BNE(v0, zero, 0x8014223C, r.li(v0, 7));
  BLOCK(0x80142238, 1)
    r.subu(t1, v0, t1);
  BLOCK(0x8014223C, 3)
    r.sll(a2, t1, 5);
    r.lui(v0, 1);
    r.or_(a2, a2, v0);
  // ---- the draw, then the two points ----
  BLOCK(0x80142248, 5)
    r.move(a0, s0);
    r.lui(a1, hi(gv_stage_core_scale));
    r.addiu(a1, a1, lo(gv_stage_core_scale));
    JAL(model_draw, r.nop());
  BLOCK(0x8014225C, 2)
    BNE(v0, zero, 0x801422F8, r.nop());               // off screen: the points stay
  BLOCK(0x80142264, 6)
    r.move(a0, s2);
    r.lw(a1, O::model_points, s0);
    r.nop();
    r.addiu(a1, a1, point_a);
    JAL(res_apply_matrix, r.addiu(a2, s0, O::anchor_a));
  BLOCK(0x8014227C, 17)                               // anchor_a += the translation's low halves
    r.lhu(v0, O::anchor_a, s0);
    r.lw(v1, m_t, s2);
    r.lhu(a0, O::anchor_a + 2, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, O::anchor_a, s0);
    r.lw(v1, m_t + 4, s2);
    r.lhu(v0, O::anchor_a + 4, s0);
    r.addu(a0, a0, v1);
    r.sh(a0, O::anchor_a + 2, s0);
    r.lw(v1, m_t + 8, s2);
    r.lw(a1, O::model_points, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, O::anchor_a + 4, s0);
    r.move(a0, s2);
    r.addiu(a1, a1, point_b);
    JAL(res_apply_matrix, r.addiu(a2, s0, O::anchor_b));
  BLOCK(0x801422C0, 14)                               // anchor_b += the translation's low halves
    r.lhu(v0, O::anchor_b, s0);
    r.lw(v1, m_t, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, O::anchor_b, s0);
    r.lhu(a0, O::anchor_b + 2, s0);
    r.lw(v1, m_t + 4, s2);
    r.lhu(v0, O::anchor_b + 4, s0);
    r.addu(a0, a0, v1);
    r.sh(a0, O::anchor_b + 2, s0);
    r.lw(v1, m_t + 8, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, O::anchor_b + 4, s0);
  BLOCK(0x801422F8, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
