// The scene library's model draw: one model record (resident model_rec layout) culled at
// the window and depth edges, its matrix built, prepared and posed by the resident model
// routines, its colour table lit on the GTE into the scratchpad and its parts handed to the
// resident scene-part drawer. Carried by the set-piece overlays at their own addresses.
//
// A::model_draw (a0 = record, a1 = scale vector: three s32 4.12 factors, a2 = tint word,
// 0 = none): v0 = 0 when drawn, 1 when culled.
//   The view matrix gv_view_matrix is loaded (res_load_rotation, res_load_translation) and
//   the point made of the low halves of the record's position words (s16 each) projected
//   with res_project_point(point, screen, word, word), which leaves the screen x, y at sp+24
//   and sp+26 and answers the depth. Culled, in this order: (screen x + 128) & 0xFFFF above
//   640 (x outside -128..512), screen y below -128, screen y above 440, depth above 4096,
//   depth 0 or below. Otherwise: res_make_model_matrix(record + 0x60, record matrix),
//   res_scale_matrix(record matrix, a1), res_prepare_model(record, 3),
//   res_update_model(record), then A::model_parts(ordering table of the current buffer,
//   gv_model_view, record, tint), whose v0 is dropped.
//   Frame: 56 bytes; point s16 x, y, z at sp+16..20, screen x, y at sp+24, sp+26, the
//   projection's word at sp+28; s0..s3 at sp+32..44, ra at sp+48. Across the calls s0 =
//   gv_view_matrix, s1 = the record, s2 = the scale vector, s3 = the tint.
//
// A::colour_table (a0 = ordering table, a1 = view record, a2 = record, a3 = tint word):
//   colour word i of the record's colour block (u16 count N at +8, words from +12) is lit
//   by the GTE's CC (light colour matrix and background colour as the resident program
//   loaded them) with IR1 = 4096 and IR2 = IR3 = 0 when the tint is 0, else with IR1 = 2048
//   and the tint added to the result as one 32-bit sum (carries run into the next byte;
//   nothing saturates); the result goes to the scratchpad word 0x1F800000 + 4 i. N is read
//   again from the block in every pass. Then the parameter block the drawer reads: halves 0
//   at 0x1F8003C6 and 0x1F8003C4, byte 6 at 0x1F8003F4, the low halves of gv_render_cfg
//   +0x28 and +0x24 at 0x1F8003C2 and (in the call's delay slot) 0x1F8003C0, and
//   res_draw_scene_part(a0, record part data, a1), whose v0 it hands back.
//   At most 240 colour words are lit: the table must end below the parameter block at
//   0x1F8003C0, and the count comes from resource data, so a larger one would overwrite the
//   block and, past 256 words, run out of the scratchpad.
//   Frame: 24 bytes, ra at sp+16; a0, a1 kept in t2, t3, the scratchpad base in t1.
//
// Layout: A::model_draw and A::colour_table (code), A::model_parts (the routine the model
// draw hands the posed model to: the colour table, or a module's own).
#pragma once

#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

namespace scene_library {
using namespace psx;

namespace draw {
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // 0x800EC3D0
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t cfg_24 = gv_render_cfg + 0x24;   // u16 handed to the drawer at 0x1F8003C0
constexpr uint32_t cfg_28 = gv_render_cfg + 0x28;   // u16 handed to the drawer at 0x1F8003C2

// Window and depth the model draw keeps.
constexpr int16_t window_left = -128;    // screen x from -128 ...
constexpr int16_t window_span = 640;     // ... to -128 + 640 = 512
constexpr int16_t window_top = -128;     // screen y from -128 ...
constexpr int16_t window_bottom = 440;   // ... to 440
constexpr int16_t depth_far = 4096;      // depth from 1 to 4096
constexpr uint32_t prepare_mode = 3;     // res_prepare_model's second argument

// Frame of the model draw.
constexpr int16_t point_at = 16;         // s16 x, y, z
constexpr int16_t screen_at = 24;        // s16 x, y
constexpr int16_t word_at = 28;

// The scratchpad the colour table fills, from t1 = 0x1F800000.
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t param_c0 = 0x3C0;      // u16: gv_render_cfg +0x24
constexpr int16_t param_c2 = 0x3C2;      // u16: gv_render_cfg +0x28
constexpr int16_t param_c4 = 0x3C4;      // u16: 0
constexpr int16_t param_c6 = 0x3C6;      // u16: 0
constexpr int16_t param_f4 = 0x3F4;      // u8: 6
constexpr uint32_t param_f4_value = 6;
constexpr int16_t colour_max = param_c0 / 4;   // 240 lit colour words below the block

constexpr uint32_t weight_full = 0x1000;   // IR1 without a tint
constexpr uint32_t weight_half = 0x800;    // IR1 with a tint
}  // namespace draw

PSX_CODE(model_draw)
  BLOCK(A::model_draw, 13)
    r.addiu(sp, sp, -56);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(s2, 40, sp);
    r.move(s2, a1);
    r.sw(s3, 44, sp);
    r.move(s3, a2);
    r.sw(s0, 32, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(ra, 48, sp);
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(A::model_draw + 0x34, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(A::model_draw + 0x3C, 11)                     // the position's low halves, projected
    r.lhu(v0, model_rec::pos + 0, s1);
    r.lhu(v1, model_rec::pos + 4, s1);
    r.lhu(a0, model_rec::pos + 8, s1);
    r.sh(v0, draw::point_at + 0, sp);
    r.sh(v1, draw::point_at + 2, sp);
    r.sh(a0, draw::point_at + 4, sp);
    r.addiu(a0, sp, draw::point_at);
    r.addiu(a1, sp, draw::screen_at);
    r.addiu(a2, sp, draw::word_at);
    JAL(res_project_point, r.move(a3, a2));
  BLOCK(A::model_draw + 0x68, 7)                      // culling: v0 = 1 on every way out
    r.lhu(v1, draw::screen_at + 0, sp);
    r.move(a0, v0);                                   // the depth
    r.addiu(v1, v1, -draw::window_left);
    r.andi(v1, v1, 0xFFFF);
    r.sltiu(v1, v1, draw::window_span + 1);
    BEQ(v1, zero, A::model_draw + 0x124, r.li(v0, 1));
  BLOCK(A::model_draw + 0x84, 5)
    r.lh(v1, draw::screen_at + 2, sp);
    r.nop();
    r.slti(a1, v1, draw::window_top);
    BNE(a1, zero, A::model_draw + 0x124, r.slti(v1, v1, draw::window_bottom + 1));
  BLOCK(A::model_draw + 0x98, 2)
    BEQ(v1, zero, A::model_draw + 0x124, r.slti(v1, a0, draw::depth_far + 1));
  BLOCK(A::model_draw + 0xA0, 2)
    BEQ(v1, zero, A::model_draw + 0x124, r.nop());
  BLOCK(A::model_draw + 0xA8, 2)
    BLEZ(a0, A::model_draw + 0x124, r.nop());
  BLOCK(A::model_draw + 0xB0, 5)                      // on screen: the record's matrix
    r.addiu(a0, s1, model_rec::facing);
    r.lw(a1, model_rec::matrix, s1);
    r.nop();
    JAL(res_make_model_matrix, r.nop());
  BLOCK(A::model_draw + 0xC4, 3)
    r.lw(a0, model_rec::matrix, s1);
    JAL(res_scale_matrix, r.move(a1, s2));
  BLOCK(A::model_draw + 0xD0, 3)
    r.move(a0, s1);
    JAL(res_prepare_model, r.li(a1, draw::prepare_mode));
  BLOCK(A::model_draw + 0xDC, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(A::model_draw + 0xE4, 15)                     // the parts, into the current buffer's table
    r.lui(v0, hi(draw::buf_index));
    r.lw(v0, lo(draw::buf_index), v0);
    r.lui(a0, hi(draw::ot_first0));
    FB_TIMES_BUF(v1, v0);                             // b * 16504
    r.addiu(a0, a0, lo(draw::ot_first0));
    r.addu(a0, v1, a0);
    r.lui(a1, hi(gv_model_view));
    r.addiu(a1, a1, lo(gv_model_view));
    r.move(a2, s1);
    JAL(A::model_parts, r.move(a3, s3));
  BLOCK(A::model_draw + 0x120, 1)
    r.move(v0, zero);
  BLOCK(A::model_draw + 0x124, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// The start of a colour pass, two blocks (9 instructions) from B: N read from the record's
// colour block (none: on to `end` with a0 = 0), then t0 = its colour 0.
#define COLOUR_PASS_START(B, end)                                  \
  BLOCK((B), 6)                                                    \
    r.lw(v0, model_rec::color_block, a2);                          \
    r.nop();                                                       \
    r.lhu(v0, color_block_rec::count, v0);                         \
    r.nop();                                                       \
    BLEZ(v0, (end), r.move(a0, zero));                             \
  BLOCK((B) + 0x18, 3)                                             \
    r.lw(t0, model_rec::color_block, a2);                          \
    r.nop();                                                       \
    r.addiu(t0, t0, color_block_rec::colours);

// Colour i (a0) at t0 lit by CC with IR1 = `weight`, IR2 = IR3 = 0, and stored to the
// scratchpad word t1 + 4 i, whose address is left in `word`: 11 instructions.
#define COLOUR_LIGHT(weight, word)                                 \
    r.li(v0, (weight));                                            \
    r.mtc2(v0, gte_ir1);                                     \
    r.mtc2(zero, gte_ir2);                                   \
    r.mtc2(zero, gte_ir3);                                   \
    r.lwc2(gte_rgbc, 0, t0);                                 \
    r.nop();                                                       \
    r.nop();                                                       \
    r.cop2(gte_cmd_cc);                                          \
    r.sll(word, a0, 2);                                            \
    r.addu(word, word, t1);                                        \
    r.swc2(gte_rgb2, 0, word)

PSX_CODE(colour_table)
  BLOCK(A::colour_table, 7)
    r.addiu(sp, sp, -24);
    r.move(t2, a0);
    r.move(t3, a1);
    r.lw(a1, model_rec::part_data, a2);
    r.lui(t1, static_cast<uint16_t>(draw::scratch >> 16));
    BNE(a3, zero, A::colour_table + 0x98, r.sw(ra, 16, sp));
  // ---- no tint: full weight ----
  COLOUR_PASS_START(A::colour_table + 0x1C, A::colour_table + 0x118)
  BLOCK(A::colour_table + 0x40, 20)                   // colour i
    COLOUR_LIGHT(draw::weight_full, v0);
    r.lw(v0, model_rec::color_block, a2);
    r.addiu(a0, a0, 1);
    r.lhu(v0, color_block_rec::count, v0);            // N, read again
    r.addiu(t0, t0, 4);
    r.slti(v1, a0, draw::colour_max);                 // no more than 240 colours
    r.slt(v0, a0, v0);
    r.and_(v0, v0, v1);
    BNE(v0, zero, A::colour_table + 0x40, r.nop());
  BLOCK(A::colour_table + 0x90, 2)
    J(A::colour_table + 0x118, r.nop());
  // ---- tinted: half weight, then the tint added ----
  COLOUR_PASS_START(A::colour_table + 0x98, A::colour_table + 0x118)
  BLOCK(A::colour_table + 0xBC, 23)                   // colour i
    COLOUR_LIGHT(draw::weight_half, v1);
    r.lw(v0, 0, v1);                                  // read back, the tint added
    r.addiu(a0, a0, 1);
    r.addu(v0, v0, a3);
    r.sw(v0, 0, v1);
    r.lw(v0, model_rec::color_block, a2);
    r.addiu(t0, t0, 4);
    r.lhu(v0, color_block_rec::count, v0);            // N, read again
    r.slti(v1, a0, draw::colour_max);                 // no more than 240 colours
    r.slt(v0, a0, v0);
    r.and_(v0, v0, v1);
    BNE(v0, zero, A::colour_table + 0xBC, r.nop());
  // ---- the parameter block, then the drawer ----
  BLOCK(A::colour_table + 0x118, 13)
    r.sh(zero, draw::param_c6, t1);
    r.sh(zero, draw::param_c4, t1);
    r.lui(v0, hi(draw::cfg_24));
    r.lhu(v1, lo(draw::cfg_24), v0);
    r.lui(v0, hi(draw::cfg_28));
    r.lhu(v0, lo(draw::cfg_28), v0);
    r.li(a0, draw::param_f4_value);
    r.sb(a0, draw::param_f4, t1);
    r.sh(v0, draw::param_c2, t1);
    r.move(a0, t2);
    r.move(a2, t3);
    JAL(res_draw_scene_part, r.sh(v1, draw::param_c0, t1));
  BLOCK(A::colour_table + 0x14C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef COLOUR_PASS_START
#undef COLOUR_LIGHT

}  // namespace scene_library
