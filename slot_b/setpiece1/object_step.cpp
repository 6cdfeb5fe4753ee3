// The per-frame step of one scene object (guest 0x8013DD44): a0 = a stage_obj_rec of
// gv_stage_objs. One call pushes, draws and re-anchors the object:
//
// Push: while seq_ctl_rec.recoil_step (s8, v) is not 0 the object's y word (recoil_axis set)
// or z word moves by -v; then the bytes step and accel advance (step += accel, accel += 8,
// 8-bit wrap) and a step that turns positive is stored as 0, which ends the push. The bytes
// are shared: every object drawn in a frame advances them once more.
// Tint: while flash_timer runs, p = fold16(frame_tick) gives kind 0 (16p, 12p, 12p + 1) or
// kind 1 (8p + 1, 12p, 16p), any other kind 0; otherwise an object with hits_left 2 (and
// hits_full not 2) pulses (16 fold16, 0, 1) and one with hits_left below 2 (32 fold8, 0, 1)
// (fold16: t & 15 folded at 8, a triangle 0..7; fold8: t & 7 folded at 4, 0..3). The colour
// word is red | green << 8 | blue << 16.
// Draw: the model draw 0x8013D1FC(record, gv_stage_obj_scale, tint). Drawn (v0 = 0), the
// anchor points are recomputed from main_rec.part_matrices: objects 1, 2, 5, 6 take part 0
// applied to the model point +0x50 plus the part's translation (low halves, 16-bit wrap) as
// anchor_a and copy it with its fourth halfword to anchor_b; objects 3 and 4 take part 5 at
// +0x340 as anchor_a and part 8 at +0x480 as anchor_b (fourth halfwords untouched); object 0
// and any other record have none.
//
// Frame 32: s0..s2 at sp+16..+24, ra at +28. s2 = the record, s0 = the page of the part
// matrices and then the part matrix in use, s1 = model_points (objects 3 and 4).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t model_draw = 0x8013D1FC;           // a0 = record, a1 = scale, a2 = tint; v0 = 0 when drawn
constexpr uint32_t part_matrices = gv_main + main_rec::part_matrices;   // 0x800F4750
constexpr int16_t part0 = lo(part_matrices), part5_from_base = lo(part_matrices + 5 * matrix_rec::size);
constexpr int16_t part8_from_part5 = 3 * matrix_rec::size;
constexpr int16_t tx = matrix_rec::t, ty = matrix_rec::t + 4, tz = matrix_rec::t + 8;
constexpr int16_t point_one = 0x50, point_a = 0x340, point_b = 0x480;   // model points of the anchors
constexpr int16_t ax = stage_obj_rec::anchor_a, ay = ax + 2, az = ax + 4;
constexpr int16_t bx = stage_obj_rec::anchor_b, by = bx + 2, bz = bx + 4;
constexpr int16_t ctl = lo(seq_ctl);
constexpr int16_t c_step = ctl + seq_ctl_rec::recoil_step, c_accel = ctl + seq_ctl_rec::recoil_accel,
                  c_axis = ctl + seq_ctl_rec::recoil_axis, c_tick = ctl + seq_ctl_rec::frame_tick,
                  c_flash = ctl + seq_ctl_rec::flash_timer, c_kind = ctl + seq_ctl_rec::flash_kind;
constexpr uint16_t objs_hi = hi(gv_stage_objs);
constexpr int16_t obj_lo(uint32_t i) { return lo(stage_obj(i)); }
static_assert(part_matrices == 0x800F4750 && hi(part_matrices) == 0x800F && part0 > 0);
static_assert(hi(stage_obj(6)) == objs_hi && hi(seq_ctl) == objs_hi && hi(gv_stage_obj_scale) == objs_hi);
}  // namespace

// One axis of a part's translation added to an anchor coordinate (low halves, 16-bit wrap).
#define OBJ_ADD_T(field, t)                       \
    r.lhu(v0, (field), s2);                       \
    r.lhu(v1, (t), s0);                           \
    r.nop();                                      \
    r.addu(v0, v0, v1);                           \
    r.sh(v0, (field), s2)

// The body "carries the guest code from 0x8013DF00 to the end, handles the four resume entries
// and the block starts from 0x8013DF00 on".
PSX_BODY_ACCEPTS(8013DD44, 8013DF00, 8013DF08, 8013DF14, 8013DF1C, 8013DF24, 8013DF2C, 8013DF48, 8013DFAC,
                 8013DFB4, 8013DFBC, 8013DFD8, 8013E01C, 8013E058)
PSX_ROUTINE(8013DD44, 8013DF00, 8013DF48, 8013DFD8, 8013E01C)
  BLOCK(0x8013DD44, 12)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(part_matrices));
    r.lui(v1, objs_hi);
    r.lb(v0, c_step, v1);
    r.nop();
    BEQ(v0, zero, 0x8013DDDC, r.nop());
  // ---- the push ----
  BLOCK(0x8013DD74, 4)
    r.lbu(a0, c_axis, v1);
    r.nop();
    BEQ(a0, zero, 0x8013DD98, r.nop());
  BLOCK(0x8013DD84, 5)
    r.lw(a0, stage_obj_rec::pos_y, s2);
    r.nop();
    r.subu(a0, a0, v0);
    J(0x8013DDA8, r.sw(a0, stage_obj_rec::pos_y, s2));
  BLOCK(0x8013DD98, 4)
    r.lw(a0, stage_obj_rec::pos_z, s2);
    r.nop();
    r.subu(a0, a0, v0);
    r.sw(a0, stage_obj_rec::pos_z, s2);
  BLOCK(0x8013DDA8, 12)                                // the shared step profile
    r.lui(v1, objs_hi);
    r.lbu(v0, c_step, v1);
    r.lbu(a0, c_accel, v1);
    r.nop();
    r.addu(v0, v0, a0);
    r.sb(v0, c_step, v1);
    r.addiu(a0, a0, 8);
    r.sb(a0, c_accel, v1);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 24);
    BLEZ(v0, 0x8013DDDC, r.nop());
  BLOCK(0x8013DDD8, 1)
    r.sb(zero, c_step, v1);                           // turned positive: the push is over
  // ---- the tint ----
  BLOCK(0x8013DDDC, 6)
    r.lui(v1, objs_hi);
    r.lhu(a1, c_tick, v1);
    r.lbu(v0, c_flash, v1);
    r.nop();
    BEQ(v0, zero, 0x8013DE6C, r.andi(a0, a1, 15));
  BLOCK(0x8013DDF4, 3)                                    // p = fold16(tick)
    r.slti(v0, a0, 8);
    BNE(v0, zero, 0x8013DE08, r.nop());
  BLOCK(0x8013DE00, 2)
    r.li(v0, 15);
    r.subu(a0, v0, a0);
  BLOCK(0x8013DE08, 5)
    r.lui(v1, objs_hi);
    r.lbu(a3, c_kind, v1);
    r.nop();
    BNE(a3, zero, 0x8013DE40, r.sll(v0, a0, 1));
  BLOCK(0x8013DE1C, 9)                                // (16p, 12p, 12p + 1)
    r.addu(v0, v0, a0);
    r.sll(a1, v0, 2);
    r.addiu(a1, a1, 1);
    r.sll(a1, a1, 16);
    r.sll(v0, v0, 10);
    r.or_(a1, a1, v0);
    r.sll(v0, a0, 4);
    J(0x8013DEF0, r.or_(a2, a1, v0));
  BLOCK(0x8013DE40, 3)                                 // (8p + 1, 12p, 16p)
    r.li(v0, 1);
    BNE(a3, v0, 0x8013DEEC, r.sll(v0, a0, 1));
  BLOCK(0x8013DE4C, 8)
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 10);
    r.sll(a1, a0, 20);
    r.or_(a1, a1, v0);
    r.sll(v0, a0, 3);
    r.addiu(v0, v0, 1);
    J(0x8013DEF0, r.or_(a2, a1, v0));
  BLOCK(0x8013DE6C, 5)                                 // the pulses of an object low on hits
    r.lui(v1, objs_hi);
    r.lbu(v0, stage_obj_rec::hits_left, s2);
    r.li(a3, 2);
    BNE(v0, a3, 0x8013DEB4, r.nop());
  BLOCK(0x8013DE80, 4)
    r.lbu(v0, stage_obj_rec::hits_full, s2);
    r.nop();
    BEQ(v0, a3, 0x8013DEEC, r.slti(v0, a0, 8));
  BLOCK(0x8013DE90, 2)                                     // (16 fold16, 0, 1)
    BNE(v0, zero, 0x8013DEA0, r.nop());
  BLOCK(0x8013DE98, 2)
    r.li(v0, 15);
    r.subu(a0, v0, a0);
  BLOCK(0x8013DEA0, 5)
    r.nop();
    r.sll(a0, a0, 4);
    r.lui(v0, 1);
    J(0x8013DEF0, r.or_(a2, a0, v0));
  BLOCK(0x8013DEB4, 4)
    r.lhu(a1, c_tick, v1);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013DEEC, r.andi(a0, a1, 7));
  BLOCK(0x8013DEC4, 3)                                     // (32 fold8, 0, 1)
    r.slti(v0, a0, 4);
    BNE(v0, zero, 0x8013DED8, r.nop());
  BLOCK(0x8013DED0, 2)
    r.li(v0, 7);
    r.subu(a0, v0, a0);
  BLOCK(0x8013DED8, 5)
    r.nop();
    r.sll(a0, a0, 5);
    r.lui(v0, 1);
    J(0x8013DEF0, r.or_(a2, a0, v0));
  BLOCK(0x8013DEEC, 1)
    r.move(a2, zero);
  // ---- the draw ----
  BLOCK(0x8013DEF0, 4)
    r.move(a0, s2);
    r.lui(a1, hi(gv_stage_obj_scale));
    JAL(model_draw, r.addiu(a1, a1, lo(gv_stage_obj_scale)));
  // ---- the anchors, when drawn ----
  BLOCK(0x8013DF00, 2)
    BNE(v0, zero, 0x8013E058, r.lui(v0, objs_hi));
  BLOCK(0x8013DF08, 3)
    r.addiu(v1, v0, obj_lo(1));
    BEQ(s2, v1, 0x8013DF2C, r.addiu(v1, v0, obj_lo(2)));
  BLOCK(0x8013DF14, 2)
    BEQ(s2, v1, 0x8013DF2C, r.addiu(v1, v0, obj_lo(5)));
  BLOCK(0x8013DF1C, 2)
    BEQ(s2, v1, 0x8013DF2C, r.addiu(v1, v0, obj_lo(6)));
  BLOCK(0x8013DF24, 2)
    BNE(s2, v1, 0x8013DFAC, r.addiu(v1, v0, obj_lo(3)));
  BLOCK(0x8013DF2C, 7)                               // objects 1, 2, 5, 6: part 0 at +0x50
    r.lw(a1, stage_obj_rec::model_points, s2);
    r.nop();
    r.addiu(s0, s0, part0);
    r.addiu(a2, s2, ax);
    r.addiu(a1, a1, point_one);
    JAL(res_apply_matrix, r.move(a0, s0));
  BLOCK(0x8013DF48, 25)
    OBJ_ADD_T(ax, tx);
    OBJ_ADD_T(ay, ty);
    OBJ_ADD_T(az, tz);
    r.lwl(v0, ax + 3, s2);                            // anchor_b := anchor_a, fourth halfword too
    r.lwr(v0, ax, s2);
    r.lwl(v1, ax + 7, s2);
    r.lwr(v1, ax + 4, s2);
    r.swl(v0, bx + 3, s2);
    r.swr(v0, bx, s2);
    r.swl(v1, bx + 7, s2);
    r.swr(v1, bx + 4, s2);
    J(0x8013E058, r.nop());
  BLOCK(0x8013DFAC, 2)                                // objects 3 and 4?
    BEQ(s2, v1, 0x8013DFBC, r.addiu(v1, v0, obj_lo(4)));
  BLOCK(0x8013DFB4, 2)
    BNE(s2, v1, 0x8013E058, r.nop());
  BLOCK(0x8013DFBC, 7)                                     // part 5 at +0x340, then part 8 at +0x480
    r.lw(s1, stage_obj_rec::model_points, s2);
    r.nop();
    r.addiu(s0, s0, part5_from_base);
    r.addiu(a2, s2, ax);
    r.move(a0, s0);
    JAL(res_apply_matrix, r.addiu(a1, s1, point_a));
  BLOCK(0x8013DFD8, 17)
    r.lhu(v0, ax, s2);
    r.lhu(v1, tx, s0);
    r.lhu(a0, ay, s2);
    r.addu(v0, v0, v1);
    r.sh(v0, ax, s2);
    r.lhu(v1, ty, s0);
    r.lhu(v0, az, s2);
    r.addu(a0, a0, v1);
    r.sh(a0, ay, s2);
    r.lhu(v1, tz, s0);
    r.addiu(s0, s0, part8_from_part5);
    r.addu(v0, v0, v1);
    r.sh(v0, az, s2);
    r.move(a0, s0);
    r.addiu(a1, s1, point_b);
    JAL(res_apply_matrix, r.addiu(a2, s2, bx));
  BLOCK(0x8013E01C, 15)
    OBJ_ADD_T(bx, tx);
    OBJ_ADD_T(by, ty);
    OBJ_ADD_T(bz, tz);
  BLOCK(0x8013E058, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef OBJ_ADD_T
