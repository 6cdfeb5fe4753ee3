// What the satellite hub draws and steps for a satellite in use (a0 = its a14_satellite_rec):
//   0x8013DAC8  the model draw (a1 = stage, a2 = &flash): res_get_floor_height (pos) and
//               res_draw_shadow (&pos, the floor's low half, 100, gv_sp_ground_word);
//               res_make_model_matrix_b (&dir, the record's matrix); while the flash byte
//               (signed) is not 0: a14_spin_matrix copied to sp+16, the level L = 255 t / 2
//               with t = 0, 1, 2, 2, 1 by frame_count mod 5, flash - 1 stored, the copy turned
//               by res_rotate_matrix_z (4096 - 10 x the new flash) and multiplied into the
//               record's matrix (res_mul_matrix); L = 0 otherwise; res_scale_matrix by three
//               words stage x 4096 / 10 (sp+48); res_prepare_model (rec, 3), res_update_model,
//               res_draw_model_ex (the current ordering table, gv_model_view, rec, L).
//               Frame 88: s0 rec +64, s1 stage +68, s2 &flash +72, s3 L +76, ra +80.
//   0x8013DCC4  the sparks: the s16 point at (word +0x10) + 0x2F0 turned by the resident
//               matrix 0x800F4810 (res_apply_matrix into sp+16), its translation added (low
//               halves), then res_spawn_effect_group (0xCA, then 0xCB, the point,
//               a14_effect_params, 0). Frame 32: s0 (the block) +24, ra +28.
//   0x8013DD64  the animation step: anim_frame + 1, back to the first frame once past the
//               last of its animation (unsigned 16-bit comparison). A leaf.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;
using namespace area14;
namespace sat = area14::a14_satellite_rec;

namespace {
constexpr int16_t spin = 16, scale_words = 48;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
}  // namespace

PSX_ROUTINE(8013DAC8, 8013DB04, 8013DB20, 8013DB2C, 8013DC00, 8013DC10, 8013DC54, 8013DC60, 8013DC68,
            8013DCA4)
  BLOCK(0x8013DAC8, 15)
    r.addiu(sp, sp, -88);
    r.sw(s0, 64, sp);
    r.move(s0, a0);
    r.sw(s1, 68, sp);
    r.andi(s1, a1, 0xFF);
    r.sw(s2, 72, sp);
    r.move(s2, a2);
    r.sw(s3, 76, sp);
    r.sw(ra, 80, sp);
    r.lw(a0, sat::pos, s0);
    r.lw(a1, sat::pos + 4, s0);
    r.lw(a2, sat::pos + 8, s0);
    r.move(s3, zero);                                 // no flash: level 0
    JAL(res_get_floor_height, r.nop());
  BLOCK(0x8013DB04, 7)
    r.addiu(a0, s0, sat::pos);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.li(a2, sat_shadow);
    r.lui(v0, hi(gv_sp_ground_word));
    JAL(res_draw_shadow, r.lw(a3, lo(gv_sp_ground_word), v0));
  BLOCK(0x8013DB20, 3)
    r.addiu(a0, s0, sat::dir);
    JAL(res_make_model_matrix_b, r.lw(a1, sat::matrix, s0));
  BLOCK(0x8013DB2C, 4)
    r.lb(v0, 0, s2);
    r.nop();
    BEQ(v0, zero, 0x8013DC10, r.nop());               // not flashing
  BLOCK(0x8013DB3C, 4)                                // the spin template to sp+16
    r.lui(a0, hi(a14_spin_matrix));
    r.addiu(a0, a0, lo(a14_spin_matrix));
    r.addiu(a1, sp, spin);
    r.addiu(a2, a0, 32);
  BLOCK(0x8013DB4C, 11)
    r.lw(t0, 0, a0);
    r.lw(t1, 4, a0);
    r.lw(t2, 8, a0);
    r.lw(t3, 12, a0);
    r.sw(t0, 0, a1);
    r.sw(t1, 4, a1);
    r.sw(t2, 8, a1);
    r.sw(t3, 12, a1);
    r.addiu(a0, a0, 16);
    BNE(a0, a2, 0x8013DB4C, r.addiu(a1, a1, 16));
  BLOCK(0x8013DB78, 9)                                // t: 0, 1, 2, 2, 1 by the frame
    r.lui(v1, hi(frame_count));
    r.lw(v1, lo(frame_count), v1);
    r.nop();
    r.li(v0, sat_flash_steps);
    r.divu(v1, v0);
    r.mfhi(v0);
    r.sltiu(v1, v0, 3);
    BNE(v1, zero, 0x8013DBA4, r.nop());
  BLOCK(0x8013DB9C, 2)
    r.li(v1, sat_flash_steps);
    r.subu(v0, v1, v0);
  BLOCK(0x8013DBA4, 23)                               // flash - 1, the spin by the new value
    r.li(v1, 255);
    r.mult(v0, v1);
    r.lbu(a0, 0, s2);
    r.nop();
    r.addiu(a0, a0, -1);
    r.sb(a0, 0, s2);
    r.sll(a0, a0, 24);
    r.sra(a0, a0, 24);
    r.sll(a1, a0, 2);
    r.addu(a1, a1, a0);
    r.sll(a1, a1, 1);
    r.li(a0, 0x1000);
    r.subu(a0, a0, a1);                               // 4096 - 10 n
    r.mflo(v1);
    r.nop();
    r.nop();
    r.srl(v0, v1, 31);
    r.addu(v1, v1, v0);
    r.sra(s3, v1, 1);                                 // L = 255 t / 2
    r.addiu(a1, sp, spin);
    r.nop();
    JAL(res_rotate_matrix_z, r.nop());
  BLOCK(0x8013DC00, 4)
    r.lw(a0, sat::matrix, s0);
    r.addiu(a1, sp, spin);
    JAL(res_mul_matrix, r.move(a2, a0));
  BLOCK(0x8013DC10, 17)                               // scaled by the stage in tenths
    r.sll(v0, s1, 12);
    r.lui(v1, 0x6666);
    r.ori(v1, v1, 0x6667);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.nop();
    r.nop();
    r.sra(v1, v1, 2);
    r.subu(v1, v1, v0);                               // stage x 4096 / 10
    r.sw(v1, scale_words, sp);
    r.sw(v1, scale_words + 4, sp);
    r.sw(v1, scale_words + 8, sp);
    r.lw(a0, sat::matrix, s0);
    r.addiu(a1, sp, scale_words);
    JAL(res_scale_matrix, r.nop());
  BLOCK(0x8013DC54, 3)
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, 3));
  BLOCK(0x8013DC60, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(0x8013DC68, 15)
    r.move(a3, s3);
    DRAW_IN_CURRENT_OT(res_draw_model_ex, s0);
  BLOCK(0x8013DCA4, 8)
    r.lw(ra, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

PSX_ROUTINE(8013DCC4, 8013DCF0, 8013DD3C, 8013DD50)
  BLOCK(0x8013DCC4, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    r.lw(a1, sat::model, a0);
    r.lui(s0, hi(a14_effect_params));
    r.addiu(s0, s0, lo(a14_effect_params));
    r.lui(a0, hi(sat_spark_matrix));
    r.addiu(a0, a0, lo(sat_spark_matrix));
    r.addiu(a1, a1, sat_spark_point);
    JAL(res_apply_matrix, r.addiu(a2, sp, 16));
  BLOCK(0x8013DCF0, 19)                               // the matrix's translation added
    r.lui(v1, hi(sat_spark_matrix));
    r.lhu(v0, 16, sp);
    r.lw(a0, lo(sat_spark_matrix) + matrix_rec::t, v1);
    r.lhu(a1, 18, sp);
    r.lw(a2, lo(sat_spark_matrix) + matrix_rec::t + 4, v1);
    r.lhu(a3, 20, sp);
    r.lw(t0, lo(sat_spark_matrix) + matrix_rec::t + 8, v1);
    r.nop();
    r.addu(v0, v0, a0);
    r.addu(a1, a1, a2);
    r.addu(a3, a3, t0);
    r.sh(v0, 16, sp);
    r.sh(a1, 18, sp);
    r.sh(a3, 20, sp);
    r.li(a0, trail_group_a);
    r.addiu(a1, sp, 16);
    r.move(a2, s0);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DD3C, 5)
    r.li(a0, trail_group_b);
    r.addiu(a1, sp, 16);
    r.move(a2, s0);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DD50, 5)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013DD64)
  BLOCK(0x8013DD64, 13)
    r.lhu(v0, sat::anim_frame, a0);
    r.lbu(v1, sat::anim, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, sat::anim_frame, a0);
    r.lw(a1, sat::anim_table, a0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a1);
    r.lhu(a1, anim_entry::last, v1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    r.sltu(a1, a1, v0);
    BEQ(a1, zero, 0x8013DDA4, r.nop());               // not past the last frame
  BLOCK(0x8013DD98, 3)
    r.lhu(v0, anim_entry::first, v1);
    r.nop();
    r.sh(v0, sat::anim_frame, a0);                    // again from the first
  BLOCK(0x8013DDA4, 2)
    JR(ra, r.nop());
PSX_END
