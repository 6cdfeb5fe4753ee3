// One object of the front-end carousel (guest 0x8013A804): a0 = position, a1 = angles
// (three s16 each), a2 = model record, a3 = colour factor (4.12).
//
// The object matrix: identity, turned by the angles, scaled by fe_carousel_scale (copied
// to the frame), translated to the position, then multiplied by gv_view_matrix from the
// left; it is handed to res_set_model_view with the record. The model's colour table is
// tinted into the scratchpad by the GTE (IR1 = factor, IR2 = IR3 = 0, RGBC = colour, CC,
// RGB2 stored at 0x1F800000 + 4 i), and res_draw_scene_part links the model into the
// current buffer's ordering table with the record's word +8. The scratchpad fields at
// 0x1F8003F4 (byte), 0x1F8003C6 and 0x1F8003C4 (halfwords) are cleared first.
//
// The tinted table must end below 0x1F8003C4: the colour count from the model data is
// bounded to 241 words so that a model with more colours cannot overwrite the fields this
// routine has just cleared.
//
// v0 is what res_draw_scene_part returned. Frame: 88 bytes; object matrix at sp+16, scale
// vector at sp+48, s0..s4 at sp+64..80, ra at sp+84. s0 = position, s1 = angles,
// s2 = record, s3 = colour factor, s4 = the record's word +8.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t matrix_at = 16;
constexpr int16_t scale_at = 48;
constexpr uint32_t buf_index_addr = gv_main + main_rec::buf_index;
constexpr uint16_t scratch_hi = static_cast<uint16_t>(sp_colour_table >> 16);
constexpr int16_t scratch(uint32_t a) { return static_cast<int16_t>(a - sp_colour_table); }
static_assert(sp_colour_table_max == 241);
}  // namespace

PSX_ROUTINE(8013A804, 8013A84C, 8013A858, 8013A890, 8013A8BC, 8013A8D0, 8013A96C)
  BLOCK(0x8013A804, 18)
    r.addiu(sp, sp, -88);
    r.sw(s0, 64, sp);
    r.move(s0, a0);
    r.sw(s1, 68, sp);
    r.move(s1, a1);
    r.sw(s2, 72, sp);
    r.move(s2, a2);
    r.sw(s3, 76, sp);
    r.move(s3, a3);
    r.sw(s4, 80, sp);
    r.lw(s4, fe_model_rec::part, s2);
    r.lui(v0, scratch_hi);
    r.sw(ra, 84, sp);
    r.sb(zero, scratch(sp_byte_3f4), v0);
    r.sh(zero, scratch(sp_half_3c6), v0);
    r.sh(zero, scratch(sp_half_3c4), v0);
    JAL(res_make_identity_matrix, r.addiu(a0, sp, matrix_at));
  BLOCK(0x8013A84C, 3)
    r.move(a0, s1);
    JAL(res_rotate_matrix_by_angles, r.addiu(a1, sp, matrix_at));
  BLOCK(0x8013A858, 14)
    r.lui(v0, hi(fe_carousel_scale));
    r.addiu(v0, v0, lo(fe_carousel_scale));
    r.lw(v1, 0, v0);
    r.lw(a0, 4, v0);
    r.lw(a1, 8, v0);
    r.lw(a2, 12, v0);
    r.sw(v1, scale_at + 0, sp);
    r.sw(a0, scale_at + 4, sp);
    r.sw(a1, scale_at + 8, sp);
    r.sw(a2, scale_at + 12, sp);
    r.addiu(a0, sp, matrix_at);
    r.addiu(a1, sp, scale_at);
    JAL(res_scale_matrix, r.nop());
  BLOCK(0x8013A890, 11)
    r.lh(v0, 0, s0);                       // translation = position
    r.lh(v1, 2, s0);
    r.lh(a0, 4, s0);
    r.sw(v0, matrix_at + matrix_rec::t + 0, sp);
    r.sw(v1, matrix_at + matrix_rec::t + 4, sp);
    r.sw(a0, matrix_at + matrix_rec::t + 8, sp);
    r.lui(a0, hi(gv_view_matrix));
    r.addiu(a0, a0, lo(gv_view_matrix));
    r.addiu(a1, sp, matrix_at);
    JAL(res_mul_matrix, r.move(a2, a1));
  BLOCK(0x8013A8BC, 5)
    r.move(a0, s2);
    r.addiu(a1, sp, matrix_at);
    r.lui(a2, hi(gv_model_view));
    JAL(res_set_model_view, r.addiu(a2, a2, lo(gv_model_view)));
  BLOCK(0x8013A8D0, 7)                     // colour tint: n words, at most 241
    r.lw(v0, fe_model_rec::data, s2);
    r.lw(a1, fe_model_rec::colours, s2);
    r.lhu(v1, fe_model_data_colour_count, v0);
    r.lui(a0, scratch_hi);
    r.sltiu(v0, v1, sp_colour_table_max + 1);
    BNE(v0, zero, 0x8013A8F0, r.move(v0, zero));
  BLOCK(0x8013A8EC, 1)
    r.li(v1, sp_colour_table_max);
  BLOCK(0x8013A8F0, 2)
    BEQ(v1, zero, 0x8013A930, r.nop());
  BLOCK(0x8013A8F8, 14)
    r.mtc2(s3, gte_ir1);
    r.mtc2(zero, gte_ir2);
    r.mtc2(zero, gte_ir3);
    r.lwc2(gte_rgbc, 0, a1);
    r.nop();
    r.cop2(gte_cmd_cc);
    r.nop();
    r.nop();
    r.swc2(gte_rgb2, 0, a0);
    r.addiu(v0, v0, 1);
    r.addiu(a1, a1, 4);
    r.sltu(t0, v0, v1);
    BNE(t0, zero, 0x8013A8F8, r.addiu(a0, a0, 4));
  BLOCK(0x8013A930, 15)                    // into the current buffer's ordering table
    r.lui(v0, hi(buf_index_addr));
    r.lw(v0, lo(buf_index_addr), v0);
    r.nop();
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v0, v0, 11);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.lui(a0, hi(gv_ot0));
    r.addiu(a0, a0, lo(gv_ot0));
    r.addu(a0, v1, a0);
    r.move(a1, s4);
    r.lui(a2, hi(gv_model_view));
    JAL(res_draw_scene_part, r.addiu(a2, a2, lo(gv_model_view)));
  BLOCK(0x8013A96C, 8)
    r.lw(ra, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END
