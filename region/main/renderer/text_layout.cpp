// The region program's text layout and screen-text routines (guest 0x80102540..0x801027DF,
// 0x801049F8..0x80104A33, 0x80104BA4..0x80104CD7, 0x80104D10..).
//
//   0x80102540 layout (a0 = text_string, a1 = rect_rec, a2 = font): the renderer's walk
//              and advance without packets. Pen x, pen y and the four extents start at -32768
//              (unset); the first glyph puts an unset pen at (0, 0); after each glyph the y
//              extent takes in pen y - 1 .. pen y + 17; then, once the pen is set, the first
//              time all four extents become the pen, and the x extent takes in pen x - 2 ..
//              pen x + 2 (s16 compares). Box and extent codes are measured as glyphs. The
//              rectangle: (min x, min y, max x - min x, max y - min y). Frame 64: the string's
//              start +16, s0..s7 +20, fp +52, ra +56, a1 in the caller's slot +68. s0 cursor,
//              s1 font, s2 pen x, s3 pen y, s4 min x, s5 max x, s6 min y, s7 max y, fp -32768.
//   0x80104BA4 a0 = text: the renderer with the standard font arguments. Frame 32: ra +24.
//   0x80104BE4 label (a0 = x, a1 = y, a2 = label number): gv_label_table[a2]'s bytes, at most
//              15, as a text at (x, y) in palette 3. Frame 72: the text +24, ra +68.
//   0x80104CB4 a0 = text, a1 = rect_rec: the layout in gv_font_table. Frame 24: ra +16.
//   0x801049F8 gv_banner_time := 0.
//   0x80104A04 a0 = banner index (s16), a1 = count: gv_banner_list := gv_banner_table[a0],
//              gv_banner_time := a1; v0 = the list.
//   0x80104D10 a0 = group number: v0 = the greatest x offset + width of the group's entries.
#include "psx_routine.h"
#include "guest/region/screen.h"
#include "screen_steps.h"

using namespace psx;
using namespace region;
using namespace region_screen;

namespace {
constexpr int16_t rect_x = 0, rect_y = 2, rect_w = 4, rect_h = 6;   // rect_rec: s16 x, y, w, h
}  // namespace

// ---- layout ----
PSX_ROUTINE(80102540)
  BLOCK(0x80102540, 22)
    r.addiu(sp, sp, -64);
    r.sw(a1, 68, sp);
    r.sw(a0, 16, sp);                                 // the string's start
    r.sw(s0, 20, sp);
    r.sw(s1, 24, sp);
    r.sw(s2, 28, sp);
    r.sw(s3, 32, sp);
    r.sw(s4, 36, sp);
    r.sw(s5, 40, sp);
    r.sw(s6, 44, sp);
    r.sw(s7, 48, sp);
    r.sw(fp, 52, sp);
    r.sw(ra, 56, sp);
    r.move(s0, a0);
    r.move(s1, a2);
    r.li(fp, -32768);                                 // unset
    r.move(s2, fp);
    r.move(s3, fp);
    r.move(s4, fp);
    r.move(s5, fp);
    r.move(s6, fp);
    r.move(s7, fp);
  CODE_CLASS(0x80102598, s0, v0, 0x80102780, 0x80102728, 0x80102684, 0x801025E0, 0x801025E0, 0x80102700, 0x80102718)
  BLOCK(0x801025E0, 4)                                // v1 = a code measured as a glyph
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    BNE(v0, fp, 0x801025F8, r.nop());
  BLOCK(0x801025F0, 2)
    r.move(s2, zero);
    r.move(s3, zero);
  GLYPH_ADVANCE(0x801025F8, s1, s2, v0, a0, 0x8010263C, 5)
    r.addu(s2, s2, a0);
  BLOCK(0x8010263C, 8)
    LIMIT_PASSES(s6, s3, -1, true, 0x80102660)
  BLOCK(0x8010265C, 1)
    r.move(s6, v1);
  BLOCK(0x80102660, 8)
    LIMIT_PASSES(s7, s3, 17, false, 0x80102684)
  BLOCK(0x80102680, 1)
    r.move(s7, v1);
  BLOCK(0x80102684, 4)                                // nothing before the pen is set
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    BEQ(v0, fp, 0x80102598, r.nop());
  BLOCK(0x80102694, 4)
    r.sll(v0, s4, 16);
    r.sra(v0, v0, 16);
    BNE(v0, fp, 0x801026B4, r.nop());
  BLOCK(0x801026A4, 4)                                // the first time: all four at the pen
    r.move(s4, s2);
    r.move(s5, s2);
    r.move(s6, s3);
    r.move(s7, s3);
  BLOCK(0x801026B4, 8)
    LIMIT_PASSES(s4, s2, -2, true, 0x801026D8)
  BLOCK(0x801026D4, 1)
    r.move(s4, v1);
  BLOCK(0x801026D8, 8)
    LIMIT_PASSES(s5, s2, 2, false, 0x80102598)
  BLOCK(0x801026F8, 2)
    J(0x80102598, r.move(s5, v1));
  BLOCK(0x80102700, 6)                                // the code at index n from the start
    r.andi(v0, v1, 15);
    r.lw(a0, 16, sp);
    r.sll(v0, v0, 1);
    r.addu(v0, a0, v0);
    J(0x801025E0, r.lhu(v1, 0, v0));
  BLOCK(0x80102718, 4)
    r.andi(v0, v1, 15);
    r.sll(v0, v0, 1);
    J(0x80102684, r.addu(s0, s0, v0));
  BLOCK(0x80102728, 8)                                // position code: x, y
    r.lhu(a0, 0, s0);
    r.lhu(s3, 2, s0);
    r.addiu(s0, s0, 4);
    r.andi(s2, a0, 0x3FFF);
    r.andi(v0, a0, text_code::flag_mask);
    r.li(v1, text_code::right);
    BEQ(v0, v1, 0x80102758, r.li(v1, text_code::centre));
  BLOCK(0x80102748, 2)
    BEQ(v0, v1, 0x8010276C, r.move(a0, s0));
  BLOCK(0x80102750, 2)
    J(0x80102684, r.lhu(s2, -4, s0));
  BLOCK(0x80102758, 3)
    r.move(a0, s0);
    JAL(rg_text_width, r.move(a1, s1));
  BLOCK(0x80102764, 2)
    J(0x80102684, r.subu(s2, s2, v0));
  BLOCK(0x8010276C, 2)
    JAL(rg_text_width, r.move(a1, s1));
  BLOCK(0x80102774, 3)
    r.sra(v0, v0, 1);
    J(0x80102684, r.subu(s2, s2, v0));
  BLOCK(0x80102780, 19)
    r.lw(a1, 68, sp);
    r.subu(v0, s5, s4);
    r.subu(v1, s7, s6);
    r.sh(s4, rect_x, a1);
    r.sh(s6, rect_y, a1);
    r.sh(v0, rect_w, a1);
    r.sh(v1, rect_h, a1);
    r.lw(ra, 56, sp);
    r.lw(fp, 52, sp);
    r.lw(s7, 48, sp);
    r.lw(s6, 44, sp);
    r.lw(s5, 40, sp);
    r.lw(s4, 36, sp);
    r.lw(s3, 32, sp);
    r.lw(s2, 28, sp);
    r.lw(s1, 24, sp);
    r.lw(s0, 20, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- banner stop and start ----
PSX_ROUTINE(801049F8)
  BLOCK(0x801049F8, 3)
    r.sh(zero, gp_rel(gv_banner_time), gp);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80104A04)
  BLOCK(0x80104A04, 12)
    r.andi(a1, a1, 0xFFFF);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(v0, a0, 2);
    r.lui(at, hi(gv_banner_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_banner_table), at);
    r.nop();
    r.sh(a1, gp_rel(gv_banner_time), gp);
    r.sw(v0, gp_rel(gv_banner_list), gp);
    JR(ra, r.nop());
PSX_END

// ---- text with the standard font arguments ----
PSX_ROUTINE(80104BA4)
  BLOCK(0x80104BA4, 12)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    TEXT_CALL()
  BLOCK(0x80104BD4, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- label ----
PSX_ROUTINE(80104BE4)
  BLOCK(0x80104BE4, 9)
    r.addiu(sp, sp, -72);
    r.sw(ra, 68, sp);
    label_lookup(r, a2, 24);
  LABEL_COPY(0x80104C08)
  BLOCK(0x80104C30, 17)
    label_close(r, 24);
    r.sh(a0, 26, sp);                                 // x
    r.sh(a1, 28, sp);                                 // y
    r.addiu(a0, sp, 24);
    TEXT_CALL()
  BLOCK(0x80104C74, 4)
    r.lw(ra, 68, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

// ---- text rectangle ----
PSX_ROUTINE(80104CB4)
  BLOCK(0x80104CB4, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a2, hi(gv_font_table));
    JAL(rg_text_layout, r.addiu(a2, a2, lo(gv_font_table)));
  BLOCK(0x80104CC8, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- sprite group width ----
PSX_ROUTINE(80104D10)
  BLOCK(0x80104D10, 4)
    GROUP_WALK(a0, t0, 0x80104D20, 0x80104D3C)
  BLOCK(0x80104D3C, 5)
    r.move(v0, zero);
    r.lhu(v1, group_entry::w, t0);
    r.li(a1, group_entry::end_mark);
    BEQ(v1, a1, 0x80104D84, r.nop());                 // an empty group: 0
  BLOCK(0x80104D50, 7)
    r.lbu(v1, group_entry::dx, t0);
    r.lbu(a2, group_entry::w, t0);
    r.nop();
    r.addu(v1, v1, a2);
    r.slt(a2, v0, v1);
    BEQ(a2, zero, 0x80104D70, r.nop());
  BLOCK(0x80104D6C, 1)
    r.move(v0, v1);
  BLOCK(0x80104D70, 5)
    r.addiu(t0, t0, group_entry::size);
    r.lhu(v1, group_entry::w, t0);
    r.nop();
    BNE(v1, a1, 0x80104D50, r.nop());
  BLOCK(0x80104D84, 2)
    JR(ra, r.nop());
PSX_END
