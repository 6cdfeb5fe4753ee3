// The labelled line-up of gameplay loop B (guest 0x8013D910): the five object templates at
// gv_obj_templates side by side, each moved 32 units to the left per frame, run through its
// object pass, labelled and drawn. Loop B calls it while its counter is 1792..2623.
//
// Per template k (s0 its obj_rec, s1 = k, s2 = its word of gv_lineup_cases): x := x - 32 and
// stored; the lower limit is -768 while main_rec.frame_count is below 2432 (unsigned), else
// -4096; x below the limit becomes the limit, above 4096 becomes 4096, stored in the delay
// slot of the next branch. Then a jump through gv_lineup_cases[k] to its case block: the
// five cases call the passes 1, 2, 3, 5, 4 with a0 = the template, select text style 0, 1, 0,
// 1, 0 and name the label's y (52, 86, 120, 154, 188) and text (gv_lineup_labels + 16 k). The
// label is drawn at ((x >> 3) + 240, y) with x read after the pass; then the model by
// obj_rec.draw_kind: 0 res_draw_model_b, 1 res_draw_model_d with a3 = 6, else none.
//
// The jump through gv_lineup_cases leaves to the host with the word read as the next pc;
// the host resumes the plain routine at that case block. The case blocks and their return
// addresses are resume points of the plain routine only: the body (the record loop, from
// the model calls' returns) does not own them, nor the label block 0x8013DA58.
//
// Frame: 48 bytes, s0..s5 at sp+16..36, ra at sp+40. s3 = 0x800E0000 (gv_model_view at
// s3 + 32000), s4 = gv_main, s5 = the counter's page.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t frame_count = static_cast<int16_t>(gv_main + main_rec::frame_count - page);
constexpr int16_t model_view = static_cast<int16_t>(gv_model_view - 0x800E0000);   // 32000
constexpr int16_t x = obj_rec::pos;
constexpr int16_t step = 32;
constexpr int16_t far_from = 2432;                   // the lower limit opens from here
constexpr int16_t near_limit = -768, far_limit = -4096, right_limit = 4096;
constexpr int16_t label_x = 240;
constexpr uint32_t text_colour = 0x808080;
constexpr int16_t draw_d_style = 6;
constexpr int16_t templates_from_cases = static_cast<int16_t>(gv_obj_templates - gv_lineup_cases);
constexpr int16_t label(uint32_t k) {
    return static_cast<int16_t>(gv_lineup_labels + lineup_label_stride * k - 0x80140000);
}
}  // namespace

// A case block at B calling PASS, then text style STYLE, with the label's y and text of
// template K; the first four jump to the label at 0x8013DA58, the last one runs on into it.
#define LINEUP_CASE(B, PASS, STYLE, Y, K)                                    \
  BLOCK((B), 2)                                                              \
    JAL(PASS, r.move(a0, s0));                                               \
  BLOCK((B) + 8, 2)                                                          \
    JAL(set_text_style, r.li(a0, STYLE));                                    \
  BLOCK((B) + 16, 4)                                                         \
    r.li(a1, Y);                                                             \
    r.lui(a2, hi(0x80140000));                                               \
    J(0x8013DA58, r.addiu(a2, a2, label(K)));

// The body covers "the record loop: blocks 0x8013D950, 0x8013D974, ... 0x8013DABC, 0x8013DACC (not the
// prologue, not the case blocks, not 0x8013DA58)".
PSX_BODY_ACCEPTS(8013D910, 8013D950, 8013D974, 8013D97C, 8013D984, 8013D990, 8013D99C, 8013D9A0, 8013D9A4,
                 8013D9AC, 8013DA70, 8013DA80, 8013DA88, 8013DA90, 8013DAA0, 8013DAA8, 8013DAB8, 8013DABC,
                 8013DACC)
PSX_ROUTINE(8013D910, 8013DAA0, 8013DAB8)
  BLOCK(0x8013D910, 16)
    r.addiu(sp, sp, -48);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s5, 36, sp);
    r.lui(s5, hi(page));
    r.sw(s4, 32, sp);
    r.lui(s4, hi(gv_main));
    r.addiu(s4, s4, lo(gv_main));
    r.sw(s3, 28, sp);
    r.lui(s3, 0x800E);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(gv_lineup_cases));
    r.addiu(s2, s2, lo(gv_lineup_cases));
    r.sw(s0, 16, sp);
    r.addiu(s0, s2, templates_from_cases);
    r.sw(ra, 40, sp);
  // ---- each template ----
  BLOCK(0x8013D950, 9)
    r.lw(v0, x, s0);
    r.nop();
    r.addiu(v1, v0, -step);
    r.sw(v1, x, s0);
    r.lw(v0, frame_count, s5);
    r.nop();
    r.sltiu(v0, v0, far_from);
    BEQ(v0, zero, 0x8013D97C, r.li(a0, near_limit));
  BLOCK(0x8013D974, 2)
    J(0x8013D984, r.move(a1, v1));
  BLOCK(0x8013D97C, 2)
    r.li(a0, far_limit);
    r.move(a1, v1);
  BLOCK(0x8013D984, 3)
    r.slt(v0, a1, a0);
    BNE(v0, zero, 0x8013D9A0, r.sltiu(v0, s1, obj_kind_count));
  BLOCK(0x8013D990, 3)
    r.slti(v0, a1, right_limit + 1);
    BNE(v0, zero, 0x8013D9A4, r.sltiu(v0, s1, obj_kind_count));
  BLOCK(0x8013D99C, 1)
    r.li(a0, right_limit);
  BLOCK(0x8013D9A0, 1)
    r.move(a1, a0);
  BLOCK(0x8013D9A4, 2)
    BEQ(v0, zero, 0x8013DA58, r.sw(a1, x, s0));
  BLOCK(0x8013D9AC, 4)                                // through gv_lineup_cases[k]
    r.lw(v0, 0, s2);
    r.nop();
    JR(v0, r.nop());
  LINEUP_CASE(0x8013D9BC, key_pass_1, 0, 52, 0)
  LINEUP_CASE(0x8013D9DC, key_pass_2, 1, 86, 1)
  LINEUP_CASE(0x8013D9FC, key_pass_3, 0, 120, 2)
  LINEUP_CASE(0x8013DA1C, spinning_pass, 1, 154, 3)
  BLOCK(0x8013DA3C, 2)
    JAL(homing_pass, r.move(a0, s0));
  BLOCK(0x8013DA44, 2)
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x8013DA4C, 3)
    r.li(a1, 188);
    r.lui(a2, hi(0x80140000));
    r.addiu(a2, a2, label(4));
  // ---- the label, then the model ----
  BLOCK(0x8013DA58, 6)
    r.lw(v0, x, s0);
    r.lui(a3, static_cast<uint16_t>(text_colour >> 16));
    r.ori(a3, a3, static_cast<uint16_t>(text_colour));
    r.sra(v0, v0, 3);
    JAL(draw_text_12, r.addiu(a0, v0, label_x));
  BLOCK(0x8013DA70, 4)
    r.lw(v1, obj_rec::draw_kind, s0);
    r.nop();
    BEQ(v1, zero, 0x8013DA90, r.li(v0, 1));
  BLOCK(0x8013DA80, 2)
    BEQ(v1, v0, 0x8013DAA8, r.lw(a0, main_rec::ot_ptr, s4));
  BLOCK(0x8013DA88, 2)                                // no model
    J(0x8013DABC, r.addiu(s2, s2, 4));
  BLOCK(0x8013DA90, 4)
    r.lw(a0, main_rec::ot_ptr, s4);
    r.addiu(a1, s3, model_view);
    JAL(res_draw_model_b, r.move(a2, s0));
  BLOCK(0x8013DAA0, 2)
    J(0x8013DABC, r.addiu(s2, s2, 4));
  BLOCK(0x8013DAA8, 4)
    r.addiu(a1, s3, model_view);
    r.move(a2, s0);
    JAL(res_draw_model_d, r.li(a3, draw_d_style));
  BLOCK(0x8013DAB8, 1)
    r.addiu(s2, s2, 4);
  BLOCK(0x8013DABC, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, obj_kind_count);
    BNE(v0, zero, 0x8013D950, r.addiu(s0, s0, obj_rec::size));
  BLOCK(0x8013DACC, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
#undef LINEUP_CASE
