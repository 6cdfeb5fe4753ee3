// Three-digit number text (guest 0x80137C84): a0 = value (its low 16 bits, signed),
// a1 = destination. Writes three glyph codes of fe_digit_glyphs and a 0 byte; a leading
// code 106 (the zero digit) becomes the blank 239, the tens only after a blanked hundreds
// digit, the units never. Leaf routine without a frame.
//
// The three digits index the ten-entry fe_digit_glyphs, so the value is first held to
// 0..999: larger values (tallies add up to 6375) show as 999 and negative ones as 0,
// instead of glyph codes read from past either end of the table. Values 0..999 are shown
// as they always were (255, of which a caller keeps the last two digits, still gives 2 5 5).
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"

using namespace psx;

PSX_ROUTINE(80137C84)
  BLOCK(0x80137C84, 5)
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);                     // v
    r.sltiu(v0, a0, 1000);
    BNE(v0, zero, 0x80137CA0, r.slt(v1, a0, zero));
  BLOCK(0x80137C98, 2)                     // out of range: 0 below, 999 above
    r.addiu(v1, v1, -1);
    r.andi(a0, v1, 999);
  BLOCK(0x80137CA0, 14)                    // hundreds: h = v / 100
    r.lui(v0, 0x51EB);
    r.ori(v0, v0, 0x851F);
    r.mult(a0, v0);
    r.sra(t0, a0, 31);
    r.mfhi(t1);
    r.sra(t1, t1, 5);
    r.subu(t1, t1, t0);
    r.lui(v0, hi(fe_digit_glyphs));
    r.addiu(v0, v0, lo(fe_digit_glyphs));
    r.addu(v0, t1, v0);
    r.lbu(v1, 0, v0);
    r.li(v0, fe_glyph_zero);
    BNE(v1, v0, 0x80137CE0, r.sb(v1, 0, a1));
  BLOCK(0x80137CD8, 2)
    r.li(v0, fe_glyph_blank);
    r.sb(v0, 0, a1);
  BLOCK(0x80137CE0, 25)                    // tens: t = r / 10, r = v - 100 h as a short
    r.sll(v0, t1, 1);
    r.addu(v0, v0, t1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, t1);
    r.sll(v0, v0, 2);                      // 100 h
    r.subu(v0, a0, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                     // r
    r.lui(v1, 0x6666);
    r.ori(v1, v1, 0x6667);
    r.mult(v0, v1);
    r.sra(t0, v0, 31);
    r.mfhi(v1);
    r.sra(v1, v1, 2);
    r.subu(v1, v1, t0);                    // t
    r.lui(v0, hi(fe_digit_glyphs));
    r.addiu(v0, v0, lo(fe_digit_glyphs));
    r.addu(v0, v1, v0);
    r.lbu(v1, 0, v0);
    r.nop();
    r.sb(v1, 1, a1);
    r.lbu(v0, 0, a1);                      // blanked only after a blanked hundreds digit
    r.li(a2, fe_glyph_blank);
    BNE(v0, a2, 0x80137D50, r.li(v0, fe_glyph_zero));
  BLOCK(0x80137D44, 2)
    BNE(v1, v0, 0x80137D50, r.nop());
  BLOCK(0x80137D4C, 1)
    r.sb(a2, 1, a1);
  BLOCK(0x80137D50, 22)                    // units: u = v - 10 (v / 10) as a short
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);
    r.mult(a0, v0);
    r.sra(t0, a0, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 2);
    r.subu(v0, v0, t0);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);                      // 10 (v / 10)
    r.subu(v1, a0, v1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);                     // u
    r.lui(v0, hi(fe_digit_glyphs));
    r.addiu(v0, v0, lo(fe_digit_glyphs));
    r.addu(v0, v1, v0);
    r.lbu(v0, 0, v0);
    r.nop();
    r.sb(zero, 3, a1);
    r.sb(v0, 2, a1);
    JR(ra, r.move(v0, zero));
PSX_END
