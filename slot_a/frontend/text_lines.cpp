// The text-line drawers: small routines that draw chosen lines of the front end's bank of
// text lines (fe_text_lines, 36-byte records: s16 x, s16 y, 32 bytes of glyph codes) with
// the glyph-text routine 0x80136000, and two that hand out the address of a line's text so
// that its caller can patch characters of it before it is drawn.
//
// Every drawer reads x and y with sign-extending halfword loads, passes record + 4 as the
// string, returns v0 = 0 and keeps the values it needs across the glyph calls in saved
// registers. The list drawers walk consecutive records beside a caller's array of s16
// flags and draw an item only when its flag is exactly 1. The selection box
// (res_draw_cursor_box) gets a0-a2 only: a3 is whatever the last glyph call left.
#include "psx_routine.h"
#include "guest/frontend/text_lines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t draw_text = 0x80136000;  // a0 = string, a1 = x, a2 = y, a3 = palette

constexpr uint16_t bank_hi = 0x8014;
constexpr int16_t rec_lo(uint32_t k) { return lo(fe_text_line(k)); }
constexpr int16_t text_lo(uint32_t k) { return lo(fe_text_line(k) + text_line_rec::text); }
static_assert(hi(fe_text_line(0)) == bank_hi && hi(fe_text_line(147) + text_line_rec::text) == bank_hi);

constexpr int16_t stride = text_line_rec::size;
constexpr uint16_t main_hi = hi(gv_main);
constexpr int16_t frame_count_lo = lo(gv_main + main_rec::frame_count);
}  // namespace

// 3 instructions: D := 36 S, the offset of record S from the bank's start.
#define TIMES_STRIDE(D, S)                      \
    r.sll(D, S, 3);                             \
    r.addu(D, D, S);                            \
    r.sll(D, D, 2)
static_assert(stride == 36);

// 3 instructions: the glyph call's x (a1), y (a2) and string (a0) from the record at REC.
#define LINE_ARGS(REC)                          \
    r.lh(a1, text_line_rec::x, REC);            \
    r.lh(a2, text_line_rec::y, REC);            \
    r.addiu(a0, REC, text_line_rec::text)

// 3 instructions: x (a1) and y (a2) of record K, reached through v0 = the bank's high half;
// the caller adds the string, text_lo(K) from v0.
#define LINE_XY_AT(K)                                       \
    r.lui(v0, bank_hi);                                     \
    r.lh(a1, rec_lo(K) + text_line_rec::x, v0);             \
    r.lh(a2, rec_lo(K) + text_line_rec::y, v0)

// Three blocks from B: a3 (the palette) := 1 when ITEM is SEL, else 0; on at B + 0x18.
#define SELECTED_PALETTE(B, ITEM, SEL)             \
  BLOCK((B), 2)                                    \
    BNE(ITEM, SEL, (B) + 0x14, r.nop());           \
  BLOCK((B) + 8, 3)                                \
    r.li(a3, 1);                                   \
    J((B) + 0x18, r.nop());                        \
  BLOCK((B) + 0x14, 1)                             \
    r.move(a3, zero);

// One block of 4 at B: on at SKIP unless the s16 flag at FLAG equals ONE (which holds 1).
#define ITEM_FLAG_TEST(B, FLAG, ONE, SKIP)         \
  BLOCK(B, 4)                                      \
    r.lh(v0, 0, FLAG);                             \
    r.nop();                                       \
    BNE(v0, ONE, SKIP, r.nop());

// One block of 6 at B, the step of the seven-item lists (s3 = item, s0 = flag, s1 = record,
// s2 = its text): all one further on, back to LOOP while the item is below 7.
#define SEVEN_ITEM_STEP(B, LOOP)                   \
  BLOCK(B, 6)                                      \
    r.addiu(s3, s3, 1);                            \
    r.addiu(s0, s0, 2);                            \
    r.addiu(s1, s1, stride);                       \
    r.slti(v0, s3, 7);                             \
    BNE(v0, zero, LOOP, r.addiu(s2, s2, stride));

// ---- page heading -------------------------------------------------------------------------
// Record 114 + n in palette 1; then, in palette 0, by a switch on n: 1 -> record 119,
// 0 -> records 117 and 118, 2 -> record 120, anything else nothing more. Frame 32 bytes:
// s0 +16 (the heading record), s1 +20 (n), ra +24.
PSX_ROUTINE(8013FB30, 8013FB74, 8013FBC4, 8013FC08)
  BLOCK(0x8013FB30, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    TIMES_STRIDE(v0, s1);                        // n * 36
    r.lui(v1, bank_hi);
    r.addiu(v1, v1, rec_lo(fe_line_heading));
    r.sw(s0, 16, sp);
    r.addu(s0, v0, v1);
    r.sw(ra, 24, sp);
    LINE_ARGS(s0);
    r.li(a3, 1);
    JAL(draw_text, r.nop());
  BLOCK(0x8013FB74, 3)                           // switch (n): 1?
    r.li(v0, 1);
    BEQ(s1, v0, 0x8013FBD8, r.slti(v0, s1, 2));
  BLOCK(0x8013FB80, 2)                           // n < 2?
    BEQ(v0, zero, 0x8013FB98, r.nop());
  BLOCK(0x8013FB88, 2)                           // 0?
    BEQ(s1, zero, 0x8013FBAC, r.nop());
  BLOCK(0x8013FB90, 2)
    J(0x8013FC08, r.nop());
  BLOCK(0x8013FB98, 3)                           // 2?
    r.li(v0, 2);
    BEQ(s1, v0, 0x8013FBEC, r.nop());
  BLOCK(0x8013FBA4, 2)
    J(0x8013FC08, r.nop());
  BLOCK(0x8013FBAC, 6)                           // 0: record 117, then 118
    LINE_XY_AT(fe_line_heading0_extra);
    r.addiu(a0, v0, text_lo(fe_line_heading0_extra));
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x8013FBC4, 5)
    LINE_XY_AT(fe_line_heading0_extra + 1);
    J(0x8013FC00, r.addiu(a0, v0, text_lo(fe_line_heading0_extra + 1)));
  BLOCK(0x8013FBD8, 5)                           // 1: record 119
    LINE_XY_AT(fe_line_heading1_extra);
    J(0x8013FC00, r.addiu(a0, v0, text_lo(fe_line_heading1_extra)));
  BLOCK(0x8013FBEC, 5)                           // 2: record 120
    r.lui(v0, bank_hi);
    r.addiu(v0, v0, rec_lo(fe_line_status));
    LINE_ARGS(v0);
  BLOCK(0x8013FC00, 2)                           // the last line, palette 0
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x8013FC08, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- address of the status line's text (record 120) ----------------------------------------
PSX_ROUTINE(8013FC20)
  BLOCK(0x8013FC20, 3)
    r.lui(v0, bank_hi);
    JR(ra, r.addiu(v0, v0, text_lo(fe_line_status)));
PSX_END

// ---- five-item card menu with its selection box --------------------------------------------
// Items 0..4 are records 121..125; item i is drawn when flag i is 1, in palette 1 when it
// is the selected item s. Then, whatever the flags, the box at x of record 121 + s plus
// 28, y of that record, width 80. Frame 56 bytes: s0 +16 .. s7 +44, fp +48, ra +52.
// s0 = item, s1 = its flag, s2 = its record, s3 = its text, fp = its y, s4 = s, s5 = 1,
// s6 = the record after the list, s7 = record 121.
PSX_ROUTINE(8013FC2C, 8013FCCC, 8013FD10)
  BLOCK(0x8013FC2C, 25)
    r.addiu(sp, sp, -56);
    r.sw(s7, 44, sp);
    r.lui(s7, bank_hi);
    r.addiu(s7, s7, rec_lo(fe_line_card_menu));
    r.sw(s6, 40, sp);
    r.lui(s6, bank_hi);
    r.addiu(s6, s6, rec_lo(fe_line_card_menu + 5));
    r.sw(s5, 36, sp);
    r.li(s5, 1);
    r.sw(s4, 32, sp);
    r.move(s4, a0);
    r.sw(s3, 28, sp);
    r.lui(s3, bank_hi);
    r.addiu(s3, s3, text_lo(fe_line_card_menu));
    r.sw(s2, 24, sp);
    r.lui(s2, bank_hi);
    r.addiu(s2, s2, rec_lo(fe_line_card_menu));
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.move(s0, zero);
    r.sw(fp, 48, sp);
    r.lui(fp, bank_hi);
    r.addiu(fp, fp, rec_lo(fe_line_card_menu) + text_line_rec::y);
    r.sw(ra, 52, sp);
  ITEM_FLAG_TEST(0x8013FC90, s1, s5, 0x8013FCCC)  // shown only when the flag is 1
  SELECTED_PALETTE(0x8013FCA0, s0, s4)
  BLOCK(0x8013FCB8, 5)
    r.move(a0, s3);
    r.lh(a1, 0, s2);
    r.lh(a2, 0, fp);
    JAL(draw_text, r.nop());
  BLOCK(0x8013FCCC, 8)
    r.addiu(s0, s0, 1);
    r.addiu(s1, s1, 2);
    r.addiu(fp, fp, stride);
    r.addiu(s3, s3, stride);
    r.addiu(s2, s2, stride);
    r.slt(v0, s2, s6);
    BNE(v0, zero, 0x8013FC90, r.nop());
  BLOCK(0x8013FCEC, 9)                           // the box beside record 121 + s
    TIMES_STRIDE(v0, s4);
    r.addu(v0, v0, s7);
    r.lh(a0, text_line_rec::x, v0);
    r.lh(a1, text_line_rec::y, v0);
    r.addiu(a0, a0, 28);
    JAL(res_draw_cursor_box, r.li(a2, 80));
  BLOCK(0x8013FD10, 13)
    r.lw(ra, 52, sp);
    r.lw(fp, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- address of the default name's text (record 139) ----------------------------------------
PSX_ROUTINE(8013FD44)
  BLOCK(0x8013FD44, 3)
    r.lui(v0, bank_hi);
    JR(ra, r.addiu(v0, v0, text_lo(fe_line_default_name)));
PSX_END

// ---- the name entry's labels ----------------------------------------------------------------
// Records 132..138, each drawn in palette 0 when its flag is 1. Frame 40 bytes: s0 +16
// (flag), s1 +20 (record), s2 +24 (text), s3 +28 (item), s4 +32 (1), ra +36.
PSX_ROUTINE(8013FD50, 8013FDA8)
  BLOCK(0x8013FD50, 13)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s3, 28, sp);
    r.move(s3, zero);
    r.sw(s4, 32, sp);
    r.li(s4, 1);
    r.sw(s1, 20, sp);
    r.lui(s1, bank_hi);
    r.addiu(s1, s1, rec_lo(fe_line_name_labels));
    r.sw(s2, 24, sp);
    r.addiu(s2, s1, text_line_rec::text);
    r.sw(ra, 36, sp);
  ITEM_FLAG_TEST(0x8013FD84, s0, s4, 0x8013FDA8)
  BLOCK(0x8013FD94, 5)
    r.move(a0, s2);
    r.lh(a1, text_line_rec::x, s1);
    r.lh(a2, text_line_rec::y, s1);
    JAL(draw_text, r.move(a3, zero));
  SEVEN_ITEM_STEP(0x8013FDA8, 0x8013FD84)
  BLOCK(0x8013FDC0, 9)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the card loops' seven-item menu ---------------------------------------------------------
// Records 140..146; item i drawn when flag i is 1, in palette 1 when it is the selected item.
// No box. Frame 48 bytes: s0 +16 (flag), s1 +20 (record), s2 +24 (text), s3 +28 (item),
// s4 +32 (selected), s5 +36 (1), ra +40.
PSX_ROUTINE(8013FDE4, 8013FE60)
  BLOCK(0x8013FDE4, 16)
    r.addiu(sp, sp, -48);
    r.sw(s4, 32, sp);
    r.move(s4, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s3, 28, sp);
    r.move(s3, zero);
    r.sw(s5, 36, sp);
    r.li(s5, 1);
    r.sw(s1, 20, sp);
    r.lui(s1, bank_hi);
    r.addiu(s1, s1, rec_lo(fe_line_card_loop_menu));
    r.sw(s2, 24, sp);
    r.lui(s2, bank_hi);
    r.addiu(s2, s2, text_lo(fe_line_card_loop_menu));
    r.sw(ra, 40, sp);
  ITEM_FLAG_TEST(0x8013FE24, s0, s5, 0x8013FE60)
  SELECTED_PALETTE(0x8013FE34, s3, s4)
  BLOCK(0x8013FE4C, 5)
    r.move(a0, s2);
    r.lh(a1, text_line_rec::x, s1);
    r.lh(a2, text_line_rec::y, s1);
    JAL(draw_text, r.nop());
  SEVEN_ITEM_STEP(0x8013FE60, 0x8013FE24)
  BLOCK(0x8013FE78, 10)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the comparison view's two lines ---------------------------------------------------------
// Records 146 and 147 in palette 0. Frame 32 bytes: s0 +16, s1 +20, ra +24.
PSX_ROUTINE(8013FEA0, 8013FED0, 8013FEE4)
  BLOCK(0x8013FEA0, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.lui(s0, bank_hi);
    r.addiu(s0, s0, rec_lo(fe_line_card_view));
    r.sw(s1, 20, sp);
    r.addiu(s1, s0, stride);
    r.sw(ra, 24, sp);
    LINE_ARGS(s0);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x8013FED0, 5)
    LINE_ARGS(s1);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x8013FEE4, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- three-line message ------------------------------------------------------------------------
// Records 0..2 when a0 is 1, else 42..44, in palette 0. A line whose x is -2 blinks: it is
// drawn only while main_rec.frame_count mod 20 is below 11 (quotient by the reciprocal
// 0xCCCCCCCD, high word >> 4). Frame 48 bytes: s0 +16 (record), s1 +20 (line), s2 +24 (-2),
// s3 +28 (the reciprocal), s4 +32 (&frame_count), s5 +36 (11), s6 +40 (3), ra +44.
PSX_ROUTINE(8013FEFC, 8013FFB0)
  BLOCK(0x8013FEFC, 20)
    r.addiu(sp, sp, -48);
    r.sw(s6, 40, sp);
    r.li(s6, 3);
    r.sw(s5, 36, sp);
    r.li(s5, 11);
    r.sw(s4, 32, sp);
    r.lui(s4, main_hi);
    r.addiu(s4, s4, frame_count_lo);
    r.sw(s3, 28, sp);
    r.lui(s3, 0xCCCC);
    r.ori(s3, s3, 0xCCCD);
    r.sw(s2, 24, sp);
    r.li(s2, text_x_blink);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s0, 16, sp);
    r.sw(ra, 44, sp);
    r.li(v0, 1);
    BNE(a0, v0, 0x8013FF54, r.lui(s0, bank_hi));
  BLOCK(0x8013FF4C, 2)                           // selector 1: records 0..2
    J(0x8013FF5C, r.addiu(s0, s0, rec_lo(fe_line_message_wait)));
  BLOCK(0x8013FF54, 2)                           // any other: records 42..44
    r.lui(s0, bank_hi);
    r.addiu(s0, s0, rec_lo(fe_line_message_card));
  BLOCK(0x8013FF5C, 4)
    r.lh(v0, text_line_rec::x, s0);
    r.nop();
    BNE(v0, s2, 0x8013FF9C, r.nop());
  BLOCK(0x8013FF6C, 12)                          // blinking: frame_count mod 20 < 11?
    r.lw(v0, 0, s4);
    r.nop();
    r.multu(v0, s3);
    r.mfhi(v1);
    r.srl(v1, v1, 4);
    r.sll(a0, v1, 2);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 2);
    r.subu(v0, v0, a0);
    r.sltu(v0, v0, s5);
    BEQ(v0, zero, 0x8013FFB0, r.nop());
  BLOCK(0x8013FF9C, 5)
    LINE_ARGS(s0);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x8013FFB0, 4)
    r.addiu(s1, s1, 1);
    r.slt(v0, s1, s6);
    BNE(v0, zero, 0x8013FF5C, r.addiu(s0, s0, stride));
  BLOCK(0x8013FFC0, 11)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- two answers with the box on the chosen one ----------------------------------------------
// Record 112 in palette 1 when n is 0 (n < 1 unsigned), record 113 in palette n, then the
// box at x 192, y of record 112 + 20 n, width 76. Frame 32 bytes: s0 +16 (n), s1 +20
// (record 112), s2 +24 (record 113), ra +28.
PSX_ROUTINE(8013FFEC, 80140024, 80140038, 80140058)
  BLOCK(0x8013FFEC, 14)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.lui(s1, bank_hi);
    r.addiu(s1, s1, rec_lo(fe_line_choice));
    r.sw(s2, 24, sp);
    r.addiu(s2, s1, stride);
    r.sw(ra, 28, sp);
    LINE_ARGS(s1);
    JAL(draw_text, r.sltiu(a3, s0, 1));
  BLOCK(0x80140024, 5)
    LINE_ARGS(s2);
    JAL(draw_text, r.move(a3, s0));
  BLOCK(0x80140038, 8)
    r.sll(v0, s0, 2);                            // 20 n
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 2);
    r.lh(a1, text_line_rec::y, s1);
    r.li(a0, 192);
    r.addu(a1, a1, v0);
    JAL(res_draw_cursor_box, r.li(a2, 76));
  BLOCK(0x80140058, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- mode lines -------------------------------------------------------------------------------
// Record 127, then record 129 when n is 1, else record 128, all in palette 0. Frame 32 bytes:
// s0 +16 (n), s1 +20 (record 127), s2 +24 (1), ra +28.
PSX_ROUTINE(80140074, 801400AC, 801400D8)
  BLOCK(0x80140074, 14)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.lui(s1, bank_hi);
    r.addiu(s1, s1, rec_lo(fe_line_mode));
    r.sw(s2, 24, sp);
    r.li(s2, 1);
    r.sw(ra, 28, sp);
    LINE_ARGS(s1);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x801400AC, 2)
    BNE(s0, s2, 0x801400C0, r.nop());
  BLOCK(0x801400B4, 3)                           // 1: record 129
    r.lui(v0, bank_hi);
    J(0x801400C4, r.addiu(v0, v0, rec_lo(fe_line_mode + 2)));
  BLOCK(0x801400C0, 1)                           // else record 128
    r.addiu(v0, s1, stride);
  BLOCK(0x801400C4, 5)
    LINE_ARGS(v0);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x801400D8, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- an empty save-slot row -------------------------------------------------------------------
// Character 4 of record 130's text := 0x6B + n (the row's digit); record 130 in palette 1 and
// record 131 in palette 0, both 48 n pixels below their stored y. Frame 32 bytes: s0 +16
// (48 n), s1 +20 (record 130), ra +24.
PSX_ROUTINE(801400F4, 8014013C, 80140154)
  BLOCK(0x801400F4, 18)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, bank_hi);
    r.addiu(s1, s1, rec_lo(fe_line_empty_slot));
    r.addiu(v0, a0, fe_glyph_row_digit);
    r.sb(v0, text_line_rec::text + 4, s1);
    r.sw(s0, 16, sp);
    r.sll(s0, a0, 1);                            // 48 n
    r.addu(s0, s0, a0);
    r.sll(s0, s0, 4);
    r.sw(ra, 24, sp);
    r.lh(a2, text_line_rec::y, s1);
    r.lh(a1, text_line_rec::x, s1);
    r.addu(a2, a2, s0);
    r.addiu(a0, s1, text_line_rec::text);
    r.li(a3, 1);
    JAL(draw_text, r.nop());
  BLOCK(0x8014013C, 6)
    r.lh(a2, stride + text_line_rec::y, s1);
    r.lh(a1, stride + text_line_rec::x, s1);
    r.addu(a2, a2, s0);
    r.addiu(a0, s1, stride + text_line_rec::text);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x80140154, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
