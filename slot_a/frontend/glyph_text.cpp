// Glyph text of the front-end screens: drawing a string as 16 x 16 glyph sprites
// (guest 0x80136000) and measuring its width (guest 0x80136120).
//
// Glyph packet (24 bytes at the packet cursor): ot_tag with 5 words, draw mode
// 0xE1000226 (texture page x 384, y 0, 4-bit texels, semi-transparency 1), the sprite
// command byte 0x67 at +11, x/y at +12/+14, u = (c & 0x0F) << 4 and v = c & 0xF0 at
// +16/+17, the colour-table word ((palette + 248) << 6) | 0x1C at +18 and 16 x 16 at
// +20/+22. The colour bytes +8..+10 are left as they are: the raw-texture sprite ignores
// them. Each packet is linked at the head of the entry main_rec.ot_ptr names (the entry's
// low 24 bits take the packet address, the packet's low 24 bits the old link, both top
// bytes stay), so the glyphs of one string are drawn last-first.
//
// Registers of 0x80136000: s0 = string, s1 = packet cursor, s2 = entry address,
// s3 = palette, s4 = y; x lives in a1. Frame: 40 bytes, s0..s4 at sp+16..32, ra at
// sp+36. The measuring call returns to 0x80136044, which turns the width into the
// centred x = 192 - width / 2.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t measure_text = 0x80136120;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
}  // namespace

PSX_ROUTINE(80136000, 80136044)
  BLOCK(0x80136000, 15)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s4, 32, sp);
    r.move(s4, a2);
    r.sw(s3, 28, sp);
    r.move(s3, a3);
    r.lui(v0, hi(gv_main));
    r.sw(s2, 24, sp);
    r.lw(s2, lo(ot_ptr), v0);
    r.sw(s1, 20, sp);
    r.lw(s1, lo(packet_ptr), v0);
    r.sw(ra, 36, sp);
    BGEZ(a1, 0x80136058, r.nop());
  BLOCK(0x8013603C, 2)                     // negative x: centre the line on x = 192
    JAL(measure_text, r.nop());
  BLOCK(0x80136044, 5)
    r.srl(v1, v0, 31);
    r.addu(v1, v0, v1);
    r.sra(v1, v1, 1);
    r.li(a1, 192);
    r.subu(a1, a1, v1);
  BLOCK(0x80136058, 4)
    r.lbu(v0, 0, s0);
    r.nop();
    BEQ(v0, zero, 0x801360F8, r.nop());
  BLOCK(0x80136068, 10)                    // the words every glyph packet shares
    r.lui(t4, 0xE100);
    r.ori(t4, t4, 0x0226);
    r.li(t3, 0x67);
    r.li(t2, 5);
    r.li(a3, 16);                          // glyph size; callers find a3 = 16 afterwards
    r.addiu(v1, s3, 248);
    r.sll(v1, v1, 6);
    r.ori(t0, v1, 0x1C);
    r.lui(t6, hi(fe_glyph_widths));
    r.addiu(t6, t6, lo(fe_glyph_widths));
  BLOCK(0x80136090, 26)                    // one glyph: packet, link, advance
    r.sb(t2, 3, s1);
    r.sw(t4, 4, s1);
    r.sb(t3, 11, s1);
    r.sh(a1, 12, s1);
    r.sh(s4, 14, s1);
    r.sll(v1, v0, 4);
    r.sb(v1, 16, s1);
    r.andi(v1, v0, 0xF0);
    r.sb(v1, 17, s1);
    r.sh(t0, 18, s1);
    r.sh(a3, 20, s1);
    r.sh(a3, 22, s1);
    r.lw(a0, 0, s2);
    r.sh(s1, 0, s2);
    r.srl(v1, s1, 16);
    r.sb(v1, 2, s2);
    r.sh(a0, 0, s1);
    r.srl(a0, a0, 16);
    r.sb(a0, 2, s1);
    r.addu(v1, t6, v0);
    r.lbu(v1, 0, v1);
    r.addiu(s0, s0, 1);
    r.lbu(v0, 0, s0);
    r.addiu(s1, s1, 24);
    BNE(v0, zero, 0x80136090, r.addu(a1, a1, v1));
  BLOCK(0x801360F8, 10)
    r.lui(v0, hi(gv_main));
    r.sw(s1, lo(packet_ptr), v0);
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Width in pixels of a zero-terminated string: the sum of fe_glyph_widths over its bytes.
// Leaf; a0, a1, a2 and v1 are scratch.
PSX_ROUTINE(80136120)
  BLOCK(0x80136120, 4)
    r.lbu(v1, 0, a0);
    r.nop();
    BEQ(v1, zero, 0x80136158, r.move(v0, zero));
  BLOCK(0x80136130, 2)
    r.lui(a2, hi(fe_glyph_widths));
    r.addiu(a2, a2, lo(fe_glyph_widths));
  BLOCK(0x80136138, 8)
    r.addu(a1, a2, v1);
    r.lbu(a1, 0, a1);
    r.addiu(a0, a0, 1);
    r.addu(v0, v0, a1);
    r.lbu(v1, 0, a0);
    r.nop();
    BNE(v1, zero, 0x80136138, r.nop());
  BLOCK(0x80136158, 2)
    JR(ra, r.nop());
PSX_END
