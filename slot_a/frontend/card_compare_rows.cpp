// The value rows of the card comparison view (guest 0x8013E604): the twelve fe_card_value
// words, each drawn as a label glyph followed by right-aligned decimal digits of the font
// fe_card_glyphs, with the view's lit/dim rule (card_compare_view.cpp); then one draw mode
// (page x 576, y 0) that the GPU meets before all of them. 768 bytes of packets per frame.
//
// Row i (fe_card_value_rows[i], value word i; row 1 shows its word minus 1):
//   label: glyph 10 at the row's y, 15 high (glyph 12 at y + 3, 9 high, for group 0);
//   digits: value / 10 and / 100 as the guest divides (high words of the products with
//   0x66666667 and 0x51EB851F, minus the sign), each digit d drawn with glyph d - 1
//   (glyph 9 for 0); rows 0 and 6 draw units, tens and hundreds leftwards from x + 52,
//   the others units and tens from x + 38, two pixels apart.
// The hundreds quotient is not reduced modulo 10, and a negative value gives negative
// digits, so outside 0..999 the glyph index could fall past the ten digit glyphs. Such a
// value is shown held to 0..999, as the front end's number text (0x80137C84) shows it:
// below 0 as 0, above 999 as 999 (a two-digit row then shows 0 0 or 9 9). The hold is made
// as each digit is drawn, from the row's value: its glyph becomes that of the held value's
// digit (glyph 9 for 0, glyph 8 for 9); the stack words keep the indices of the value as
// it is. Values 0..999 draw exactly as before.
//
// Frame: 64 bytes; sp+0, sp+4, sp+8 the glyph indices of the units, tens and hundreds;
// sp+16 the constant 0x66666667, reloaded before each division by 10; s0..s7, fp at
// sp+24..56. Registers: s0 = packet cursor, s1 = row record, s2 = value word, s3 = row i,
// s4 = 0x80140000, s5 = right edge of the next digit, s6 = digits of the row, s7 = digit
// k, fp = 0x800F0000; t0 = 0x51EB851F, t1 = 1, t2 = entry 0 of buffer 0, t3 = 4, t4 = 0x64,
// t5 = 0x65, t6 = 48, t7 = 29, t8 = fe_card_glyphs, t9 = 15; a2 = the row's value (s16)
// from the digit split to the row's last digit.
#include "card_packets.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/card_view.h"

using namespace psx;

namespace {
constexpr uint16_t upper = 0x8014;
static_assert(hi(fe_card_page) == upper && hi(fe_card_choice) == upper && hi(fe_card_value_rows) == upper &&
              hi(fe_card_value) == upper && hi(fe_card_glyphs) == upper);
constexpr int16_t glyph_off(uint32_t g, uint32_t field) {
    return static_cast<int16_t>(g * card_glyph_rec::size + field);
}
}  // namespace

// The lit/dim rule for the sprite at s0 of the row record s1, blocks B (6), B + 24 (4),
// B + 40 (3, lit) and B + 52 (5, dimmed); both go on at B + 72. t3 = 4, t4 = 0x64,
// t5 = 0x65, t6 = 48, t7 = 29, s4 = 0x80140000.
#define ROW_SPRITE_SHADE(B)                                          \
  BLOCK(B, 6)                                                        \
    r.lh(v0, card_sprite_rec::group, s1);                            \
    r.lw(v1, lo(fe_card_choice), s4);                                \
    r.nop();                                                         \
    r.nop();                                                         \
    BNE(v0, v1, (B) + 0x34, r.nop());                                \
  BLOCK((B) + 0x18, 4)                                               \
    r.lh(v0, lo(fe_card_page), s4);                                  \
    r.nop();                                                         \
    BNE(v0, t7, (B) + 0x34, r.nop());                                \
  BLOCK((B) + 0x28, 3)                             /* lit */         \
    r.sb(t3, 3, s0);                                                 \
    J((B) + 0x48, r.sb(t5, 7, s0));                                  \
  BLOCK((B) + 0x34, 5)                             /* dimmed */      \
    r.sb(t3, 3, s0);                                                 \
    r.sb(t4, 7, s0);                                                 \
    r.sb(t6, 4, s0);                                                 \
    r.sb(t6, 5, s0);                                                 \
    r.sb(t6, 6, s0);

PSX_ROUTINE(8013E604)
  BLOCK(0x8013E604, 33)
    r.addiu(sp, sp, -64);
    r.sw(fp, 56, sp);
    r.sw(s7, 52, sp);
    r.sw(s6, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.li(v0, 0x66666667u);
    r.sw(v0, 16, sp);
    r.lui(fp, card_pk::main_hi);
    r.lw(s0, lo(card_pk::packet_ptr), fp);
    r.la(s1, fe_card_value_rows);
    r.la(s2, fe_card_value);
    r.move(s3, zero);
    r.lui(s4, upper);
    r.li(t0, 0x51EB851Fu);
    r.li(t1, 1);
    r.addiu(t2, fp, lo(card_pk::ot_entry0));
    r.li(t3, 4);
    r.li(t4, gp0_sprite_modulated);
    r.li(t5, gp0_sprite_raw);
    r.li(t6, fe_card_dim);
    r.li(t7, fe_card_lit_page);
    r.la(t8, fe_card_glyphs);
    r.li(t9, 15);
  // ---- row i: the label ----
  ROW_SPRITE_SHADE(0x8013E688)
  BLOCK(0x8013E6D0, 14)
    r.lhu(v0, card_sprite_rec::clut_y, s1);
    r.lhu(v1, card_sprite_rec::clut_x, s1);
    r.sll(v0, v0, 6);
    r.srl(v1, v1, 4);
    r.andi(v1, v1, 0x3F);
    r.or_(v0, v0, v1);
    r.sh(v0, 14, s0);
    r.lhu(v0, card_sprite_rec::x, s1);
    r.nop();
    r.sh(v0, 8, s0);
    r.lh(v0, card_sprite_rec::group, s1);
    r.nop();
    BEQ(v0, zero, 0x8013E74C, r.nop());
  BLOCK(0x8013E708, 17)                            // label of a group other than 0
    r.lhu(v0, card_sprite_rec::y, s1);
    r.addiu(a0, t8, glyph_off(fe_card_glyph_label, 0));
    r.sh(v0, 10, s0);
    r.sh(t9, 18, s0);
    r.lhu(v0, card_glyph_rec::w, a0);
    r.nop();
    r.sh(v0, 16, s0);
    r.lbu(v0, card_sprite_rec::u, s1);
    r.lbu(v1, card_glyph_rec::u, a0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, 12, s0);
    r.lbu(v0, card_sprite_rec::v, s1);
    r.lbu(v1, card_glyph_rec::v, a0);
    r.nop();
    J(0x8013E788, r.nop());
  BLOCK(0x8013E74C, 15)                            // label of group 0: 3 lower, 9 high
    r.lhu(v0, card_sprite_rec::y, s1);
    r.addiu(a0, t8, glyph_off(fe_card_glyph_label0, 0));
    r.addiu(v0, v0, 3);
    r.sh(v0, 10, s0);
    r.li(v0, 9);
    r.sh(v0, 18, s0);
    r.lhu(v0, card_glyph_rec::w, a0);
    r.lbu(v1, card_sprite_rec::u, s1);
    r.sh(v0, 16, s0);
    r.lbu(v0, card_glyph_rec::u, a0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sb(v1, 12, s0);
    r.lbu(v0, card_sprite_rec::v, s1);
    r.lbu(v1, card_glyph_rec::v, a0);
  BLOCK(0x8013E788, 18)
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, 13, s0);
    r.lw(a1, lo(card_pk::buf_index), fp);
    r.nop();
    FB_TIMES_BUF(v0, a1);
    r.addu(v0, v0, t2);
    OT_LINK(s0, v0, v1, a1);
    r.lhu(a2, 0, s2);                              // value word i
    BNE(s3, t1, 0x8013E7D4, r.addiu(s0, s0, 20));
  BLOCK(0x8013E7D0, 1)                             // row 1 shows its word minus 1
    r.addiu(a2, a2, -1);
  // ---- the digits: units ----
  BLOCK(0x8013E7D4, 16)
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lw(v0, 16, sp);
    r.nop();
    r.mult(a2, v0);
    r.sra(v1, a2, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 2);
    r.subu(v0, v0, v1);                            // value / 10
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.subu(a3, a2, v1);                            // units
    r.mult(a2, t0);
    BNE(a3, zero, 0x8013E818, r.nop());
  BLOCK(0x8013E814, 1)
    r.li(a3, 10);
  // ---- hundreds and tens ----
  BLOCK(0x8013E818, 27)
    r.addiu(a3, a3, -1);
    r.sw(a3, 0, sp);
    r.sra(v1, a2, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 5);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(a1, v0, 16);                             // hundreds = value / 100
    r.sll(v1, a1, 1);
    r.addu(v1, v1, a1);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, a1);
    r.sll(v1, v1, 2);
    r.subu(v1, a2, v1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);                             // r = value - 100 x hundreds
    r.lw(v0, 16, sp);
    r.nop();
    r.mult(v1, v0);
    r.sra(a0, v1, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 2);
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                             // tens = r / 10
    BNE(v0, zero, 0x8013E888, r.nop());
  BLOCK(0x8013E884, 1)
    r.li(v0, 10);
  BLOCK(0x8013E888, 7)
    r.addiu(v0, v0, -1);
    r.sw(v0, 4, sp);
    r.nop();
    r.nop();
    r.nop();
    BNE(a1, zero, 0x8013E8A8, r.nop());
  BLOCK(0x8013E8A4, 1)
    r.li(a1, 10);
  BLOCK(0x8013E8A8, 5)
    r.addiu(a1, a1, -1);
    r.sw(a1, 8, sp);
    r.nop();
    BEQ(s3, zero, 0x8013E8C8, r.nop());
  BLOCK(0x8013E8BC, 3)
    r.li(v0, 6);
    BNE(s3, v0, 0x8013E8D8, r.nop());
  BLOCK(0x8013E8C8, 4)                             // rows 0 and 6: three digits
    r.lh(v0, card_sprite_rec::x, s1);
    r.li(s6, 3);
    J(0x8013E8E4, r.addiu(s5, v0, 52));
  BLOCK(0x8013E8D8, 3)                             // other rows: two
    r.lh(v0, card_sprite_rec::x, s1);
    r.li(s6, 2);
    r.addiu(s5, v0, 38);
  BLOCK(0x8013E8E4, 2)
    BLEZ(s6, 0x8013EA78, r.move(s7, zero));
  // ---- digit k, right to left ----
  BLOCK(0x8013E8EC, 3)
    r.sll(v0, s7, 2);
    r.addu(v0, v0, sp);
    r.lw(a1, 0, v0);                               // its glyph index
  ROW_SPRITE_SHADE(0x8013E8F8)
  BLOCK(0x8013E940, 78)
    r.sltiu(v0, a2, 1000);                         // the row's value held to 0..999:
    r.addiu(v0, v0, -1);                           // v0 = 0 inside, all ones outside;
    r.slt(v1, a2, zero);
    r.addiu(v1, v1, 8);                            // below 0 glyph 9 (digit 0), above 999
    r.xor_(v1, v1, a1);                            // glyph 8 (digit 9); inside, the index
    r.and_(v1, v1, v0);                            // as it is
    r.xor_(a1, a1, v1);
    r.nop();                                       // (the block keeps its 78 instructions)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.sll(v1, a1, 1);                              // g = fe_card_glyphs[index]
    r.addu(v1, v1, a1);
    r.sll(v1, v1, 1);
    r.la(a0, fe_card_glyphs);
    r.addu(a0, a0, v1);
    r.lhu(v0, card_sprite_rec::clut_y, s1);        // the row's palette
    r.lhu(v1, card_sprite_rec::clut_x, s1);
    r.nop();
    r.sll(v0, v0, 6);
    r.srl(v1, v1, 4);
    r.andi(v1, v1, 0x3F);
    r.or_(v0, v0, v1);
    r.sh(v0, 14, s0);
    r.lhu(v0, card_glyph_rec::w, a0);              // x = right - width
    r.nop();
    r.subu(v0, s5, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, 8, s0);
    r.lhu(v0, card_sprite_rec::y, s1);
    r.nop();
    r.sh(v0, 10, s0);
    r.lhu(v0, card_glyph_rec::w, a0);
    r.nop();
    r.sh(v0, 16, s0);
    r.li(v0, 15);
    r.sh(v0, 18, s0);
    r.lbu(v0, card_sprite_rec::u, s1);
    r.lbu(v1, card_glyph_rec::u, a0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, 12, s0);
    r.lbu(v0, card_sprite_rec::v, s1);
    r.lbu(v1, card_glyph_rec::v, a0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, 13, s0);
    r.lui(v0, card_pk::main_hi);
    r.lw(a1, lo(card_pk::buf_index), v0);
    r.nop();
    FB_TIMES_BUF(v0, a1);
    r.lui(v1, card_pk::main_hi);
    r.addiu(v1, v1, lo(card_pk::ot_entry0));
    r.addu(v0, v0, v1);
    OT_LINK(s0, v0, v1, a1);
    r.addiu(s0, s0, 20);
    r.lh(v0, card_glyph_rec::w, a0);               // right -= 2 + width
    r.nop();
    r.addiu(v0, v0, 2);
    r.subu(s5, s5, v0);
    r.sll(s5, s5, 16);
    r.sra(s5, s5, 16);
    r.addiu(s7, s7, 1);
    r.slt(v0, s7, s6);
    BNE(v0, zero, 0x8013E8EC, r.nop());
  // ---- next row ----
  BLOCK(0x8013EA78, 5)
    r.addiu(s3, s3, 1);
    r.addiu(s1, s1, card_sprite_rec::size);
    r.slti(v0, s3, fe_card_value_count);
    BNE(v0, zero, 0x8013E688, r.addiu(s2, s2, 2));
  // ---- the draw mode, met before every sprite above ----
  BLOCK(0x8013EA8C, 34)
    r.li(v0, 1);
    r.sb(v0, 3, s0);
    r.li(v0, gp0_draw_mode_value_rows);
    r.sw(v0, 4, s0);
    r.lw(a1, lo(card_pk::buf_index), fp);
    r.nop();
    FB_TIMES_BUF(v0, a1);
    r.lui(v1, card_pk::main_hi);
    r.addiu(v1, v1, lo(card_pk::ot_entry0));
    r.addu(v0, v0, v1);
    OT_LINK(s0, v0, v1, a1);
    r.addiu(s0, s0, 8);
    r.lui(v0, card_pk::main_hi);
    r.sw(s0, lo(card_pk::packet_ptr), v0);
    r.lw(fp, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
