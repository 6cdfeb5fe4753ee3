// The matrix builders and scene lookups of the model handlers.
//
// 0x80139668 (m = a0, pose = a1, form = a2): the matrix of one pose. Form 1 reads a
// scaled_pose_rec: res_make_rot_matrix(pose + 12, m), the three scale halfwords as s32 into
// a vector at sp+16, res_scale_matrix(m, vector), then the translation from pose +6. Any
// other form reads a pose_rec: res_make_rot_matrix(pose + 6, m), the translation from
// pose +0. Halfwords are sign-extended; the translation is written last and unscaled.
// Frame 40: vector sp+16, s0 = m at sp+28, s1 = pose at sp+32, ra at sp+36.
//
// 0x8013973C (poses = a0, instance = a1, form = a2): for i while i < the model's part
// count (re-read before every pass): part matrix i (gv_part_matrices + 32 i) from pose i
// (stride 6 x form + 12), then times gv_view_matrix; last res_update_model(instance).
// Frame 48: s0 pose, s1 instance, s2 form, s3 i, s4 stride, s5 part matrix, s6
// gv_view_matrix, at sp+16..40; ra at sp+44.
//
// 0x8013980C (matrices = a0, instance = a1): part matrix i := gv_view_matrix x matrix i for
// every part, then res_update_model(instance). Frame 40: s0 matrix, s1 instance, s2 i,
// s3 part matrix, s4 gv_view_matrix at sp+16..32; ra at sp+36.
//
// 0x801398D0 (index = a0): the scene_inst_rec of entry (s16) a0, from gv_ss_inst_table; 0
// when the index is not below gv_ss_entry_count (a stream record naming an entry the scene
// does not have reaches no record: the handlers then draw nothing). Leaf.
// 0x80139DE4 (index = a0): the entry's flag byte. Leaf.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"

using namespace psx;

namespace {
constexpr uint32_t pose_matrix = 0x80139668;
constexpr uint16_t ss_hi = 0x8014;
static_assert(hi(gv_ss_inst_table) == ss_hi && hi(gv_ss_entry_count) == ss_hi && hi(gv_ss_entry_flags) == ss_hi);
}  // namespace

// 3 instructions: translation element K of the matrix at s0 := the s16 K of the pose at s1
// (REC::pos).
#define TRANSLATION_ROW(REC, K)                              \
    r.lh(v0, REC::pos + 2 * (K), s1);                        \
    r.nop();                                                 \
    r.sw(v0, matrix_rec::t + 4 * (K), s0)

PSX_ROUTINE(80139668, 80139694, 801396BC, 801396EC)
  BLOCK(0x80139668, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 28, sp);
    r.sw(s1, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s0, a0);
    r.move(s1, a1);
    r.li(v0, 1);
    BNE(a2, v0, 0x801396E4, r.move(a1, a0));          // a1 = m on both roads
  BLOCK(0x8013968C, 2)                                // scaled pose
    JAL(res_make_rot_matrix, r.addiu(a0, s1, scaled_pose_rec::angles));
  BLOCK(0x80139694, 10)
    r.lh(v0, 0, s1);
    r.lh(v1, 2, s1);
    r.lh(a0, 4, s1);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(a0, 24, sp);
    r.move(a0, s0);
    r.addiu(a1, sp, 16);
    JAL(res_scale_matrix, r.nop());
  BLOCK(0x801396BC, 10)
    TRANSLATION_ROW(scaled_pose_rec, 0);
    TRANSLATION_ROW(scaled_pose_rec, 1);
    r.lh(v0, scaled_pose_rec::pos + 4, s1);
    r.nop();
    J(0x80139710, r.sw(v0, matrix_rec::t + 8, s0));
  BLOCK(0x801396E4, 2)                                // plain pose
    JAL(res_make_rot_matrix, r.addiu(a0, s1, pose_rec::angles));
  BLOCK(0x801396EC, 9)
    TRANSLATION_ROW(pose_rec, 0);
    TRANSLATION_ROW(pose_rec, 1);
    TRANSLATION_ROW(pose_rec, 2);
  BLOCK(0x80139710, 5)
    r.lw(ra, 36, sp);
    r.lw(s1, 32, sp);
    r.lw(s0, 28, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013973C, 801397AC, 801397BC, 801397E4)
  BLOCK(0x8013973C, 24)
    r.addiu(sp, sp, -48);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.lw(v0, scene_inst_rec::model, s1);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.lhu(v0, scene_model_hdr::part_count, v0);
    r.move(s2, a2);
    r.sw(s3, 28, sp);
    r.move(s3, zero);
    r.sw(s4, 32, sp);
    r.sll(s4, a2, 1);                                 // stride = 6 x form + 12
    r.addu(s4, s4, a2);
    r.sll(s4, s4, 1);
    r.addiu(s4, s4, 12);
    r.sw(s5, 36, sp);
    r.lui(s5, hi(gv_part_matrices));
    r.sw(s6, 40, sp);
    r.lui(s6, hi(gv_view_matrix));
    r.sw(ra, 44, sp);
    r.addiu(s6, s6, lo(gv_view_matrix));
    BLEZ(v0, 0x801397DC, r.addiu(s5, s5, lo(gv_part_matrices)));
  BLOCK(0x8013979C, 4)                                // part i
    r.move(a0, s5);
    r.move(a1, s0);
    JAL(pose_matrix, r.move(a2, s2));
  BLOCK(0x801397AC, 4)
    r.move(a0, s6);
    r.move(a1, s5);
    JAL(res_mul_matrix, r.move(a2, s5));
  BLOCK(0x801397BC, 8)
    r.addiu(s3, s3, 1);
    r.lw(v0, scene_inst_rec::model, s1);
    r.addu(s0, s0, s4);
    r.lhu(v0, scene_model_hdr::part_count, v0);
    r.addiu(s5, s5, matrix_rec::size);
    r.slt(v0, s3, v0);
    BNE(v0, zero, 0x8013979C, r.nop());
  BLOCK(0x801397DC, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(0x801397E4, 10)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_ROUTINE(8013980C, 80139864, 8013988C)
  BLOCK(0x8013980C, 18)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.lw(v0, scene_inst_rec::model, s1);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.lhu(v0, scene_model_hdr::part_count, v0);
    r.move(s2, zero);
    r.sw(s3, 28, sp);
    r.lui(s3, hi(gv_part_matrices));
    r.sw(s4, 32, sp);
    r.lui(s4, hi(gv_view_matrix));
    r.sw(ra, 36, sp);
    r.addiu(s4, s4, lo(gv_view_matrix));
    r.addiu(s3, s3, lo(gv_part_matrices));
    BLEZ(v0, 0x80139884, r.nop());
  BLOCK(0x80139854, 4)                                // part i
    r.move(a0, s4);
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s3));
  BLOCK(0x80139864, 8)
    r.addiu(s2, s2, 1);
    r.lw(v0, scene_inst_rec::model, s1);
    r.addiu(s0, s0, matrix_rec::size);
    r.lhu(v0, scene_model_hdr::part_count, v0);
    r.addiu(s3, s3, matrix_rec::size);
    r.slt(v0, s2, v0);
    BNE(v0, zero, 0x80139854, r.nop());
  BLOCK(0x80139884, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(0x8013988C, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(801398D0)
  BLOCK(0x801398D0, 7)
    r.lui(v1, ss_hi);
    r.lw(v0, lo(gv_ss_entry_count), v1);
    r.sll(a0, a0, 16);                                // the low 16 bits, signed
    r.sra(a0, a0, 16);
    r.sltu(v0, a0, v0);
    BEQ(v0, zero, 0x801398FC, r.move(v0, zero));      // no such entry: 0
  BLOCK(0x801398EC, 4)
    r.lw(v0, lo(gv_ss_inst_table), v1);
    r.sll(a0, a0, 2);
    r.addu(v0, v0, a0);
    r.lw(v0, 0, v0);
  BLOCK(0x801398FC, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80139DE4)
  BLOCK(0x80139DE4, 7)
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_entry_flags), v0);
    r.nop();
    r.addu(v0, v0, a0);
    r.lbu(v0, 0, v0);
    JR(ra, r.nop());
PSX_END
