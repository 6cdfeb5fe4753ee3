// The fixed texts of the current card or save page (guest 0x8014016C), drawn once per frame
// by the card-screen page step, the name save step and two front-end routines.
//
// Pages 2..49 go through the case table fe_card_page_jump (entry page - 2): the drawing
// block for the pages that have texts, the return for the others; every other page draws
// nothing. The drawing block takes the page's entry of fe_card_page_lines (first record,
// record count; the first record is kept at sp+16) and draws records first .. first +
// count - 1 of fe_text_lines in palette 0, re-reading the page and its count after every
// line. A line whose x is -2 blinks (drawn while main_rec.frame_count mod 20 is below 11);
// a line whose x is -3 follows the name of the selected save slot, the pair centred on
// x 192; any other line is drawn at its own x.
//
// Frame 64 bytes: s0 +24 .. s7 +52, fp +56, ra +60; the first record at sp+16. In the loop:
// s0 = the record, s2 = its x, s3 = the line number, s4 = the pair's x, s5 = the record's
// text, s1 = the name of slot 0, s6 = fe_text_lines, s7 = the text of record 0,
// fp = gv_card_status. The three words after the return are padding before the case table.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/text_lines.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t draw_text = 0x80136000;   // a0 = string, a1 = x, a2 = y, a3 = palette
constexpr uint32_t text_width = 0x80136120;  // a0 = string; v0 = its width in pixels

constexpr uint16_t upper = 0x8014;
static_assert(hi(fe_card_page) == upper && hi(fe_card_page_lines) == upper && hi(fe_card_page_jump) == upper &&
              hi(fe_text_lines) == upper);
constexpr uint32_t slot0_name = gv_card_slots + card_slot_rec::name;  // 0x800E1A18
constexpr int16_t slot_lo = card_status_rec::slot;
constexpr uint16_t main_hi = hi(gv_main);
constexpr int16_t frame_count_lo = lo(gv_main + main_rec::frame_count);
constexpr int16_t centre_x = 192;
}  // namespace

// 5 instructions: v1 := v0 * 1952 (v0 = the selected slot, card_slot_rec's size), with v0
// left at 64 slot.
#define SLOT_RECORD_OFFSET         \
    r.sll(v1, v0, 1);              \
    r.addu(v1, v1, v0);            \
    r.sll(v0, v0, 6);              \
    r.subu(v1, v0, v1);            \
    r.sll(v1, v1, 5)
static_assert(card_slot_rec::size == (64 - 3) * 32);

PSX_ROUTINE(8014016C)
  BLOCK(0x8014016C, 18)
    r.lui(v0, upper);
    r.lhu(v0, lo(fe_card_page), v0);
    r.addiu(sp, sp, -64);
    r.sw(ra, 60, sp);
    r.sw(fp, 56, sp);
    r.sw(s7, 52, sp);
    r.sw(s6, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.addiu(v0, v0, -2);                         // k = page - 2 as a 16-bit value
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 16);
    r.sltiu(v0, v1, fe_card_page_jump_count);
    BEQ(v0, zero, 0x80140370, r.sw(s0, 24, sp));
  BLOCK(0x801401B4, 8)                           // the page's case
    r.lui(v0, upper);
    r.addiu(v0, v0, lo(fe_card_page_jump));
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    JR(v0, r.nop());
  BLOCK(0x801401D4, 11)                          // case: the page's lines
    r.lui(v0, upper);
    r.lh(v0, lo(fe_card_page), v0);
    r.lui(v1, upper);
    r.addiu(v1, v1, lo(fe_card_page_lines));
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lh(v1, page_lines_rec::first, v0);
    r.lh(v0, page_lines_rec::count, v0);
    r.sw(v1, 16, sp);
    BLEZ(v0, 0x80140370, r.move(s3, zero));
  BLOCK(0x80140200, 7)
    r.lui(fp, hi(gv_card_status));
    r.addiu(fp, fp, lo(gv_card_status));
    r.lui(s1, hi(slot0_name));
    r.addiu(s1, s1, lo(slot0_name));
    r.lui(s6, upper);
    r.addiu(s6, s6, lo(fe_text_lines));
    r.addiu(s7, s6, text_line_rec::text);
  BLOCK(0x8014021C, 11)                          // line n: record first + n
    r.lw(v0, 16, sp);
    r.nop();
    r.addu(v0, v0, s3);
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addu(s0, v1, s6);
    r.lh(s2, text_line_rec::x, s0);
    r.li(v0, text_x_blink);
    BNE(s2, v0, 0x80140284, r.li(v0, text_x_after_name));
  BLOCK(0x80140248, 14)                          // blinking line: frame_count mod 20 < 11?
    r.lui(v0, main_hi);
    r.lw(v0, frame_count_lo, v0);
    r.lui(a0, 0xCCCC);
    r.ori(a0, a0, 0xCCCD);
    r.multu(v0, a0);
    r.mfhi(a0);
    r.srl(a0, a0, 4);
    r.sll(a1, a0, 2);
    r.addu(a1, a1, a0);
    r.sll(a1, a1, 2);
    r.subu(v0, v0, a1);
    r.sltiu(v0, v0, 11);
    BEQ(v0, zero, 0x80140344, r.nop());
  BLOCK(0x80140280, 1)
    r.li(v0, text_x_after_name);
  BLOCK(0x80140284, 2)                           // a line at its own x (-2 included)
    BNE(s2, v0, 0x80140334, r.move(a1, s2));
  BLOCK(0x8014028C, 9)                           // after the slot's name: w1 = its width
    r.lh(v0, slot_lo, fp);
    r.addu(s5, v1, s7);
    SLOT_RECORD_OFFSET;
    JAL(text_width, r.addu(a0, v1, s1));
  BLOCK(0x801402B0, 4)                           // w2 = the text's width
    r.move(s4, v0);
    r.move(a0, s5);
    JAL(text_width, r.nop());
  BLOCK(0x801402C0, 17)                          // x0 = 192 - (w1 + w2) / 2; the name at x0
    r.addu(v0, s4, v0);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.li(v1, centre_x);
    r.subu(s4, v1, v0);
    r.lh(v0, slot_lo, fp);
    r.move(a1, s4);
    SLOT_RECORD_OFFSET;
    r.addu(a0, v1, s1);
    r.lh(a2, text_line_rec::y, s0);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x80140304, 9)                           // w3 = the name's width again
    r.lh(v0, slot_lo, fp);
    r.nop();
    SLOT_RECORD_OFFSET;
    JAL(text_width, r.addu(a0, v1, s1));
  BLOCK(0x80140328, 3)                           // the text at x0 + w3
    r.addu(a1, s4, v0);
    J(0x80140338, r.lh(a2, text_line_rec::y, s0));
  BLOCK(0x80140334, 1)
    r.lh(a2, text_line_rec::y, s0);
  BLOCK(0x80140338, 3)
    r.addiu(a0, s0, text_line_rec::text);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x80140344, 1)
    r.addiu(s3, s3, 1);
  BLOCK(0x80140348, 10)                          // while n < the page's count (re-read)
    r.lui(v1, upper);
    r.lh(v0, lo(fe_card_page), v1);
    r.addiu(v1, v1, lo(fe_card_page_lines));
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lh(v0, page_lines_rec::count, v0);
    r.nop();
    r.slt(v0, s3, v0);
    BNE(v0, zero, 0x8014021C, r.nop());
  BLOCK(0x80140370, 13)                          // case: nothing to draw; the return
    r.lw(ra, 60, sp);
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
