// The two text styles of the intermission screen's text items, drawn at the pen position
// the script interpreter has just stored in inter_rec.text_x / text_y (a0 = the text).
//
// Sprite text (guest 0x80137214, no calls): every character c (bytes read unsigned, up to
// the NUL) becomes a 40-byte textured quad at the packet cursor, command 0x2F
// (semi-transparent, texture not tinted), cut from the 16 x 16-cell glyph page: u = (c & 0x0F)
// * 16, v = c & 0xF0, corners (x, y), (x + size, y), (x, y + size), (x + size, y + size) with
// u/v and u/v + 15, the colour-table word inter_rec.text_clut after vertex 0 and the
// texture-page word inter_rec.text_tpage after vertex 1; colour bytes and the halfwords after
// vertices 2 and 3 are not written. Each quad is linked at the head of the word inter_rec.text_ot
// names. The pen then moves right by gv_inter_glyph_widths[c] * size / 16 (signed, toward
// zero). At the end the pen x goes back to inter_rec.text_x (16 bits) and the cursor to
// main_rec.packet_ptr. size = inter_rec.glyph_size, read once; coordinates are worked out in
// 32 bits and stored as their low 16 bits.
// Registers: t0 = inter_rec, t1 = cursor, t2 = pen x, t3 = y, t4 = size, v1 = the character.
//
// Doubled text (guest 0x80137334): res_text_at(text_x, text_y), res_text_print(text), then
// res_text_at(text_x + 1 as s16, text_y), res_text_print(text), the position read again for
// the second pair. Frame 32: s0 at sp+16 (the text), s1 at sp+20 (&text_y), s2 at sp+24
// (&text_x), ra at sp+28. Its calls return to 0x80137364, 0x8013736C, 0x80137384 and
// 0x8013738C.
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t glyph_packet_size = 40;
constexpr uint32_t glyph_words = 9;
constexpr uint32_t gp0_quad_textured_semi = 0x2F;
constexpr uint32_t glyph_cell_last = 15;             // u + 15, v + 15: the cell's far texel
}  // namespace

PSX_ROUTINE(80137214)
  BLOCK(0x80137214, 11)
    r.la(t0, inter_rec_addr);
    r.lui(v0, hi(packet_ptr));
    r.lw(t1, lo(packet_ptr), v0);                     // cursor
    r.lh(t2, inter_rec::text_x, t0);                  // pen x
    r.lh(t3, inter_rec::text_y, t0);
    r.lw(t4, inter_rec::glyph_size, t0);
    r.lbu(v1, 0, a0);                                 // the first character
    r.nop();
    BEQ(v1, zero, 0x80137320, r.nop());               // empty text: nothing drawn
  BLOCK(0x80137240, 51)                               // one glyph
    r.andi(v0, v1, 0x0F);
    r.sll(v0, v0, 4);                                 // u
    r.andi(a1, v1, 0xF0);                             // v
    r.li(a2, glyph_words);
    r.sb(a2, 3, t1);
    r.li(a2, gp0_quad_textured_semi);
    r.sb(a2, 7, t1);
    r.sh(t2, 8, t1);                                  // vertex 0: x, y, u, v
    r.sh(t3, 10, t1);
    r.sb(v0, 12, t1);
    r.sb(a1, 13, t1);
    r.lhu(a2, inter_rec::text_clut, t0);
    r.nop();
    r.sh(a2, 14, t1);
    r.addu(a3, t2, t4);                               // x + size
    r.sh(a3, 16, t1);                                 // vertex 1
    r.sh(t3, 18, t1);
    r.addiu(t5, v0, glyph_cell_last);
    r.sb(t5, 20, t1);
    r.sb(a1, 21, t1);
    r.lhu(a2, inter_rec::text_tpage, t0);
    r.nop();
    r.sh(a2, 22, t1);
    r.addu(t6, t3, t4);                               // y + size
    r.sh(t2, 24, t1);                                 // vertex 2
    r.sh(t6, 26, t1);
    r.sb(v0, 28, t1);
    r.addiu(t7, a1, glyph_cell_last);
    r.sb(t7, 29, t1);
    r.sh(a3, 32, t1);                                 // vertex 3
    r.sh(t6, 34, t1);
    r.sb(t5, 36, t1);
    r.sb(t7, 37, t1);
    r.lw(a2, inter_rec::text_ot, t0);                 // the word the glyphs hang from
    r.nop();
    OT_LINK(t1, a2, a3, t8);
    r.la(v0, gv_inter_glyph_widths);
    r.addu(v0, v0, v1);
    r.lbu(v0, 0, v0);                                 // the character's width in sixteenths
    r.nop();
    r.mult(v0, t4);
    r.addiu(t1, t1, glyph_packet_size);
    r.addiu(a0, a0, 1);
    r.lbu(v1, 0, a0);                                 // the next character
    r.mflo(v0);
    BGEZ(v0, 0x80137310, r.nop());
  BLOCK(0x8013730C, 1)                                // a negative advance rounds toward zero
    r.addiu(v0, v0, 15);
  BLOCK(0x80137310, 4)
    r.sra(v0, v0, 4);
    r.addu(t2, t2, v0);
    BNE(v1, zero, 0x80137240, r.nop());
  BLOCK(0x80137320, 5)
    r.sh(t2, inter_rec::text_x, t0);
    r.lui(v0, hi(packet_ptr));
    r.sw(t1, lo(packet_ptr), v0);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80137334, 80137364, 8013736C, 80137384, 8013738C)
  BLOCK(0x80137334, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);                                   // the text
    r.sw(s2, 24, sp);
    r.la(s2, inter_rec_addr + inter_rec::text_x);
    r.sw(s1, 20, sp);
    r.addiu(s1, s2, inter_rec::text_y - inter_rec::text_x);
    r.sw(ra, 28, sp);
    r.lh(a0, 0, s2);
    JAL(res_text_at, r.lh(a1, 0, s1));
  BLOCK(0x80137364, 2)
    JAL(res_text_print, r.move(a0, s0));
  BLOCK(0x8013736C, 6)                                // once more, one pixel to the right
    r.lhu(v0, 0, s2);
    r.lh(a1, 0, s1);
    r.addiu(v0, v0, 1);
    r.sll(v0, v0, 16);
    JAL(res_text_at, r.sra(a0, v0, 16));
  BLOCK(0x80137384, 2)
    JAL(res_text_print, r.move(a0, s0));
  BLOCK(0x8013738C, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
