// The bonus tally of the timed game (guest 0x8013DF88), one frame per call from the
// end-of-game step, and the eight-character number formatter it prints with (0x8013DEFC).
//
// Tally, no arguments; v0 = 1 when cross or circle ends its totals page, else 0. Its state
// is tally_rec.frame (the end-of-game step clears it before the first call). s7 holds the
// buttons newly pressed on either pad for the whole call.
//   - Frame 0: the bonuses of both slots, in this order: life_bonus1 = lives * 10000,
//     life_bonus2, count_bonus1 = slot_rec.level * 1000, count_bonus2 (shift-and-add
//     products; lives as s16).
//   - Bit 5 of main_rec.frame_count: the prompt line at (200, 202).
//   - Frames below 1980, the tally page: style 2 and gv_tally_title at (162, 52); the
//     scratchpad buffers from 0x1F800000 rebuilt for both slots (+0, +5 the counts in
//     decimal: one, two or, for the counter's 100 and 101, three digits in the 5-byte
//     buffer; +10, +20 the lives digits '0' + the low byte, +30, +40, +50, +60 the four
//     bonuses formatted by 0x8013DEFC); for each slot that took part (play_rec.start_slots
//     bit 0, bit 1) its block - heading in its own style, the life icon, the lives mark in
//     the 8 x 8 font, the count label, the lives digit, the count, the two bonuses still to
//     pay (positions below; slot 1 is 66 lower) - then its transfer: before frame 181 the
//     nothing-left flag s3 is cleared and nothing is paid; else a press of the skip buttons
//     (start, cross, circle for slot 0; cross, circle for slot 1) pays both bonuses at once,
//     then each bonus above 0 pays 100 into slot_rec.score (s4 := 1 paid, s3 := 0). A paying
//     frame whose frame is odd ticks (res_play_sound(1)). Nothing left (s3) below 1800 jumps
//     to 1800; the frame then advances; from 1801 on what is left of the taking-part slots'
//     bonuses is paid at once and cross or circle moves to the totals page (1980).
//   - Frames from 1980, the totals page: style 2 and gv_totals_title at (162, 52); for each
//     slot that took part its heading and its score in eight segment digits (0x8013E940) at
//     (102, 98) or (102, 164). Cross or circle answers 1.
//
// Frame 56: s0 .. s7 at sp+16 .. 44, fp at sp+48, ra at sp+52. Across the calls: s0 =
// 0x1F800000 on the tally page, gv_play on the totals page (from 0x8013E628); s1 =
// gv_pad_words (the scores at s1 + 0x38, s1 + 0x70), gv_tally on the tally page from
// 0x8013E194; s2 = 0x80140000 (the tally's frame at s2 - 704), gv_pad_words from
// 0x8013E194; s3 nothing left to pay; s4 paid this frame; s5, s6 the first count and life
// bonus texts (0x1F800032, 0x1F80001E); s7 the new presses; fp = 0x80140000.
//
// Formatter, a leaf: a0 = value, a1 = a 9-byte buffer. Eight characters from a1 + 7 (the
// units) down to a1, then a zero at a1 + 8; a position takes '0' + the remainder of a
// division by 10 (by the reciprocal, truncating) when it is not 0, '0' when the quotient is
// still not 0 or it is the units, else a blank. A negative value gives '0' + a negative
// remainder (the tally passes none).
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "text_call.h"

using namespace psx;

namespace {
constexpr uint32_t tenth = 0x66666667;           // n / 10 = (hi(n * tenth) >> 2) - (n >> 31)
constexpr uint32_t blank = 0x20;

constexpr uint32_t data_page = 0x80140000;       // s2 at entry, fp
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr int16_t tally_frame = static_cast<int16_t>(gv_tally + tally_rec::frame - data_page);   // -704
constexpr int16_t start_slots = static_cast<int16_t>(gv_play + play_rec::start_slots - data_page);
static_assert(tally_frame == -704);
// Slot words from gv_pad_words.
constexpr int16_t slot0 = gv_slots - gv_pad_words, slot1 = slot0 + slot_rec::size;
constexpr int16_t score0 = slot0 + slot_rec::score, score1 = slot1 + slot_rec::score;     // 0x38, 0x70
constexpr int16_t count0 = slot0 + slot_rec::level, count1 = slot1 + slot_rec::level;
constexpr int16_t lives0 = slot0 + slot_rec::lives, lives1 = slot1 + slot_rec::lives;
// The text buffers in the scratchpad.
constexpr int16_t buf_count0 = 0, buf_count1 = 5, buf_lives0 = 10, buf_lives1 = 20;
constexpr int16_t buf_life0 = 30, buf_life1 = 40, buf_bonus0 = 50, buf_bonus1 = 60;

constexpr int16_t life_value = 100, pay_from = 181, all_paid = 1800, pay_rest_after = 1800;
constexpr int16_t totals_from = 1980;
constexpr uint32_t skip0 = button_start | button_cross | button_circle;
constexpr uint32_t skip1 = button_cross | button_circle;
constexpr uint32_t tick_sound = 1;
constexpr int16_t prompt_x = 200, prompt_y = 202;
constexpr int16_t title_x = 162, title_y = 52;
constexpr int16_t number_x = 102, number_y0 = 98, number_y1 = 164;
constexpr uint32_t prompt_frame_bit = 0x20;
}  // namespace

// ---- the formatter ----
PSX_ROUTINE(8013DEFC)
  BLOCK(0x8013DEFC, 6)
    r.sb(zero, 8, a1);                                // the terminator
    r.addiu(a1, a1, 7);                               // the units
    r.li(a2, 7);
    r.li(a3, 7);
    r.li(t2, tenth);
  BLOCK(0x8013DF14, 11)                               // one position
    r.mult(a0, t2);
    r.sra(v1, a0, 31);
    r.mfhi(t0);
    r.sra(t0, t0, 2);
    r.subu(t0, t0, v1);                               // q
    r.sll(v1, t0, 2);
    r.addu(v1, v1, t0);
    r.sll(v1, v1, 1);
    r.subu(v1, a0, v1);                               // the remainder
    BNE(v1, zero, 0x8013DF58, r.move(a0, t0));
  BLOCK(0x8013DF40, 2)
    BNE(a0, zero, 0x8013DF50, r.nop());               // a digit above: '0'
  BLOCK(0x8013DF48, 2)
    BNE(a2, a3, 0x8013DF60, r.nop());                 // not the units: a blank
  BLOCK(0x8013DF50, 2)
    J(0x8013DF64, r.li(v0, '0'));
  BLOCK(0x8013DF58, 2)
    J(0x8013DF64, r.addiu(v0, v1, '0'));
  BLOCK(0x8013DF60, 1)
    r.li(v0, blank);
  BLOCK(0x8013DF64, 4)
    r.sb(v0, 0, a1);
    r.addiu(a2, a2, -1);
    BGEZ(a2, 0x8013DF14, r.addiu(a1, a1, -1));
  BLOCK(0x8013DF74, 2)
    JR(ra, r.nop());
PSX_END

// 8 instructions: N * 10000 = ((5 N * 8 - N) * 16 + N) * 16 stored to the tally word F.
#define BT_TIMES_10000(N, F)                                          \
    r.sll(v1, N, 2);                                                  \
    r.addu(v1, v1, N);                                                \
    r.sll(v1, v1, 3);                                                 \
    r.subu(v1, v1, N);                                                \
    r.sll(v1, v1, 4);                                                 \
    r.addu(v1, v1, N);                                                \
    r.sll(v1, v1, 4);                                                 \
    r.sw(v1, tally_frame + static_cast<int16_t>(F), s2)

// 6 instructions: N * 1000 = ((32 N - N) * 4 + N) * 8 stored to the tally word F.
#define BT_TIMES_1000(N, F)                                           \
    r.sll(v1, N, 5);                                                  \
    r.subu(v1, v1, N);                                                \
    r.sll(v1, v1, 2);                                                 \
    r.addu(v1, v1, N);                                                \
    r.sll(v1, v1, 3);                                                 \
    r.sw(v1, tally_frame + static_cast<int16_t>(F), s2)

// 6 instructions: the scratchpad buffer at s0 + OFF in the 12 x 12 font at (X, Y).
#define BT_BUFFER(X, Y, OFF)                                          \
    r.li(a0, (X));                                                    \
    r.li(a1, (Y));                                                    \
    r.addiu(a2, s0, (OFF));                                           \
    PF_TEXT_CALL(draw_text_12)

// A count c (s32 at s1 + FIELD) as text in the buffer at s0 + OFF, one, two or three
// digits and a zero (t1 = 0x66666667): 8 instructions placing p at the units (the buffer
// + 2, less one below 100 and one more below 10), then the loop at LOOP (15) writing
// '0' + c % 10 at p and going left with c / 10 until p passes the buffer's start.
#define BT_COUNT_TEXT(FIELD, OFF, LOOP)                               \
    r.lw(v1, (FIELD), s1);                                            \
    r.addiu(a3, s0, (OFF));                                           \
    r.addiu(a2, a3, 2);                                               \
    r.slti(v0, v1, 10);                                               \
    r.subu(a2, a2, v0);                                               \
    r.slti(v0, v1, 100);                                              \
    r.subu(a2, a2, v0);                                               \
    r.sb(zero, 1, a2);                                                \
  BLOCK((LOOP), 15)                                                   \
    r.mult(v1, t1);                                                   \
    r.sra(a0, v1, 31);                                                \
    r.mfhi(a1);                                                       \
    r.sra(a1, a1, 2);                                                 \
    r.subu(a1, a1, a0);                                               \
    r.sll(v0, a1, 2);                                                 \
    r.addu(v0, v0, a1);                                               \
    r.sll(v0, v0, 1);                                                 \
    r.subu(v0, v1, v0);                                               \
    r.addiu(v0, v0, '0');                                             \
    r.sb(v0, 0, a2);                                                  \
    r.addiu(a2, a2, -1);                                              \
    r.sltu(v0, a2, a3);                                               \
    BEQ(v0, zero, (LOOP), r.move(v1, a1));

// The tally-page block of one slot, from B (its style already selected): the heading, the icon, the lives mark, the
// count label, the lives digit, the count and the two bonuses, DY lower for slot 1.
#define BT_SLOT_BLOCK(B, LABEL, DY, LIVES, COUNT, LIFE, BONUS)        \
  BLOCK((B), 7)                                                       \
    PF_TEXT_AT(draw_text_12, 180, 74 + (DY), (LABEL));                   \
  BLOCK((B) + 0x1C, 2)                                                \
    JAL(set_text_style, r.li(a0, 2));                                 \
  BLOCK((B) + 0x24, 3)                                                \
    r.li(a0, 80);                                                     \
    JAL(draw_life_icon, r.li(a1, 84 + (DY)));                         \
  BLOCK((B) + 0x30, 7)                                                \
    PF_TEXT_AT(draw_text_8, 112, 100 + (DY), gv_lives_mark);             \
  BLOCK((B) + 0x4C, 7)                                                \
    PF_TEXT_AT(draw_text_12, 80, 118 + (DY), gv_count_label);            \
  BLOCK((B) + 0x68, 6)                                                \
    BT_BUFFER(128, 96 + (DY), (LIVES));                               \
  BLOCK((B) + 0x80, 6)                                                \
    BT_BUFFER(152, 118 + (DY), (COUNT));                              \
  BLOCK((B) + 0x98, 6)                                                \
    BT_BUFFER(220, 96 + (DY), (LIFE));                                \
  BLOCK((B) + 0xB0, 6)                                                \
    BT_BUFFER(220, 118 + (DY), (BONUS));

// 8 instructions: both bonuses of a slot (tally words +L, +C) paid into its score at s2 + S
// at once.
#define BT_PAY_ALL(L, C, S)                                           \
    r.lw(v0, (S), s2);                                                \
    r.lw(v1, (L), s1);                                                \
    r.lw(a0, (C), s1);                                                \
    r.addu(v0, v0, v1);                                               \
    r.addu(v0, v0, a0);                                               \
    r.sw(v0, (S), s2);                                                \
    r.sw(zero, (L), s1);                                              \
    r.sw(zero, (C), s1)

// 6 instructions: 100 of a bonus paid (the bonus already lowered in v0).
#define BT_PAY_STEP(B, S)                                             \
    r.sw(v0, (B), s1);                                                \
    r.lw(v0, (S), s2);                                                \
    r.li(s4, 1);                                                      \
    r.addiu(v0, v0, life_value);                                      \
    r.sw(v0, (S), s2);                                                \
    r.move(s3, zero)

// 8 instructions: 100 of a bonus paid, the bonus and the score loaded afresh.
#define BT_PAY_STEP_AGAIN(B, S)                                       \
    r.lw(v0, (B), s1);                                                \
    r.lw(v1, (S), s2);                                                \
    r.addiu(v0, v0, -life_value);                                     \
    r.sw(v0, (B), s1);                                                \
    r.addiu(v1, v1, life_value);                                      \
    r.sw(v1, (S), s2);                                                \
    r.li(s4, 1);                                                      \
    r.move(s3, zero)

// A 5-instruction block at B: the slot's bit of play_rec.start_slots; clear goes to NEXT.
#define BT_TOOK_PART(B, BIT, NEXT)                                    \
  BLOCK((B), 5)                                                       \
    r.lw(v0, start_slots, fp);                                        \
    r.nop();                                                          \
    r.andi(v0, v0, (BIT));                                            \
    BEQ(v0, zero, (NEXT), r.nop());

// The body carries "the same guest code from 0x8013E098 to the end (it lacks only the blocks before
// 0x8013E098, which no resume pc enters)".
PSX_BODY_ACCEPTS(8013DF88, 8013E098, 8013E0AC, 8013E0B4, 8013E0D0, 8013E0FC, 8013E138, 8013E158,
                 8013E194, 8013E1D4, 8013E1E0, 8013E1F0, 8013E1FC, 8013E210,
                 8013E21C, 8013E238, 8013E240, 8013E24C, 8013E268, 8013E284, 8013E29C, 8013E2B4,
                 8013E2CC, 8013E2E4, 8013E2F8, 8013E300, 8013E308, 8013E328, 8013E338, 8013E350,
                 8013E360, 8013E378, 8013E38C, 8013E398, 8013E3B4, 8013E3BC, 8013E3C8, 8013E3E4,
                 8013E400, 8013E418, 8013E430, 8013E448, 8013E460, 8013E474, 8013E47C, 8013E488,
                 8013E4AC, 8013E4BC, 8013E4DC, 8013E4EC, 8013E50C, 8013E514, 8013E528, 8013E534,
                 8013E53C, 8013E550, 8013E558, 8013E57C, 8013E590, 8013E5B0, 8013E5C4, 8013E5E4,
                 8013E5F0, 8013E5F8, 8013E600, 8013E60C, 8013E628, 8013E644, 8013E64C, 8013E668,
                 8013E678, 8013E68C, 8013E694, 8013E6B0, 8013E6C0, 8013E6CC, 8013E6D8, 8013E6E4,
                 8013E6EC)
PSX_ROUTINE(8013DF88,
            8013E098, 8013E0B4, 8013E0D0, 8013E1D4, 8013E1E0, 8013E1F0, 8013E1FC, 8013E21C,
            8013E238, 8013E240, 8013E24C, 8013E268, 8013E284, 8013E29C, 8013E2B4, 8013E2CC,
            8013E2E4, 8013E398, 8013E3B4, 8013E3BC, 8013E3C8, 8013E3E4, 8013E400, 8013E418,
            8013E430, 8013E448, 8013E460, 8013E534, 8013E60C, 8013E628, 8013E64C, 8013E668,
            8013E678, 8013E694, 8013E6B0, 8013E6C0)
  BLOCK(0x8013DF88, 26)
    r.addiu(sp, sp, -56);
    r.sw(s1, 20, sp);
    r.la(s1, gv_pad_words);
    r.sw(s7, 44, sp);
    r.sw(s3, 28, sp);
    r.li(s3, 1);                                      // nothing left to pay, so far
    r.sw(ra, 52, sp);
    r.sw(fp, 48, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s2, 24, sp);
    r.sw(s0, 16, sp);
    r.lw(v0, gv_pad1_held - gv_pad_words, s1);
    r.lw(v1, gv_pad1_changed - gv_pad_words, s1);
    r.lw(a0, gv_pad2_held - gv_pad_words, s1);
    r.lw(a1, gv_pad2_changed - gv_pad_words, s1);
    r.and_(v0, v0, v1);
    r.and_(a0, a0, a1);
    r.or_(s7, v0, a0);                                // new presses of either pad
    r.lui(s2, hi(data_page));
    r.lh(v0, tally_frame, s2);
    r.nop();
    BNE(v0, zero, 0x8013E070, r.nop());
  BLOCK(0x8013DFF0, 32)                               // frame 0: the bonuses
    r.lh(v0, lives0, s1);
    r.lh(a0, lives1, s1);
    BT_TIMES_10000(v0, tally_rec::life_bonus1);
    BT_TIMES_10000(a0, tally_rec::life_bonus2);
    r.lw(v0, count0, s1);
    r.lw(a0, count1, s1);
    BT_TIMES_1000(v0, tally_rec::count_bonus1);
    BT_TIMES_1000(a0, tally_rec::count_bonus2);
  BLOCK(0x8013E070, 6)                                // the blinking prompt
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v0, v0, prompt_frame_bit);
    BEQ(v0, zero, 0x8013E098, r.nop());
  BLOCK(0x8013E088, 4)
    r.li(a0, prompt_x);
    r.li(a1, prompt_y);
    JAL(prompt_line, r.nop());
  BLOCK(0x8013E098, 5)
    r.lh(v0, tally_frame, s2);
    r.nop();
    r.slti(v0, v0, totals_from);
    BEQ(v0, zero, 0x8013E600, r.nop());
  // ---- the tally page ----
  BLOCK(0x8013E0AC, 2)
    JAL(set_text_style, r.li(a0, 2));
  BLOCK(0x8013E0B4, 7)
    PF_TEXT_AT(draw_text_12, title_x, title_y, gv_tally_title);
  BLOCK(0x8013E0D0, 11)                               // the counts as text
    r.lui(s0, hi(scratch));
    r.li(t1, tenth);
    BT_COUNT_TEXT(count0, buf_count0, 0x8013E0FC)
  BLOCK(0x8013E138, 8)
    BT_COUNT_TEXT(count1, buf_count1, 0x8013E158)
  BLOCK(0x8013E194, 16)                               // the lives digits, then the bonuses
    r.lbu(v0, lives0, s1);
    r.lbu(v1, lives1, s1);
    r.addiu(v0, v0, '0');
    r.sb(v0, buf_lives0, s0);
    r.addiu(v1, v1, '0');
    r.sb(v1, buf_lives1, s0);
    r.sb(zero, buf_lives0 + 1, s0);
    r.sb(zero, buf_lives1 + 1, s0);
    r.move(fp, s2);
    r.addiu(s1, s2, static_cast<int16_t>(gv_tally - data_page));
    r.addiu(s2, s2, static_cast<int16_t>(gv_pad_words - data_page));
    r.addiu(s6, s0, buf_life0);
    r.lw(a0, tally_rec::life_bonus1, s1);
    r.move(a1, s6);
    JAL(format_number, r.nop());
  BLOCK(0x8013E1D4, 3)
    r.lw(a0, tally_rec::life_bonus2, s1);
    JAL(format_number, r.addiu(a1, s0, buf_life1));
  BLOCK(0x8013E1E0, 4)
    r.addiu(s5, s0, buf_bonus0);
    r.lw(a0, tally_rec::count_bonus1, s1);
    JAL(format_number, r.move(a1, s5));
  BLOCK(0x8013E1F0, 3)
    r.lw(a0, tally_rec::count_bonus2, s1);
    JAL(format_number, r.addiu(a1, s0, buf_bonus1));
  // ---- slot 0 ----
  BLOCK(0x8013E1FC, 5)
    r.lw(v0, start_slots, fp);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013E378, r.move(s4, zero));      // nothing paid yet
  BLOCK(0x8013E210, 3)
    r.move(a0, zero);
    JAL(set_text_style, r.nop());
  BT_SLOT_BLOCK(0x8013E21C, gv_player1_label, 0, buf_lives0, buf_count0, buf_life0, buf_bonus0)
  BLOCK(0x8013E2E4, 5)                                // slot 0's transfer
    r.lh(v0, tally_rec::frame, s1);
    r.nop();
    r.slti(v0, v0, pay_from);
    BEQ(v0, zero, 0x8013E300, r.andi(v0, s7, skip0));
  BLOCK(0x8013E2F8, 2)
    J(0x8013E378, r.move(s3, zero));                  // too early to pay
  BLOCK(0x8013E300, 2)
    BEQ(v0, zero, 0x8013E328, r.nop());
  BLOCK(0x8013E308, 8)                                // skipped: all at once
    BT_PAY_ALL(tally_rec::life_bonus1, tally_rec::count_bonus1, score0);
  BLOCK(0x8013E328, 4)
    r.lw(v0, tally_rec::life_bonus1, s1);
    r.nop();
    BLEZ(v0, 0x8013E350, r.addiu(v0, v0, -life_value));
  BLOCK(0x8013E338, 6)
    BT_PAY_STEP(tally_rec::life_bonus1, score0);
  BLOCK(0x8013E350, 4)
    r.lw(v0, tally_rec::count_bonus1, s1);
    r.nop();
    BLEZ(v0, 0x8013E378, r.addiu(v0, v0, -life_value));
  BLOCK(0x8013E360, 6)
    BT_PAY_STEP(tally_rec::count_bonus1, score0);
  // ---- slot 1 ----
  BT_TOOK_PART(0x8013E378, 2, 0x8013E50C)
  BLOCK(0x8013E38C, 3)
    r.li(a0, 1);
    JAL(set_text_style, r.nop());
  BT_SLOT_BLOCK(0x8013E398, gv_player2_label, 66, buf_lives1, buf_count1, buf_life1, buf_bonus1)
  BLOCK(0x8013E460, 5)                                // slot 1's transfer
    r.lh(v0, tally_rec::frame, s1);
    r.nop();
    r.slti(v0, v0, pay_from);
    BEQ(v0, zero, 0x8013E47C, r.nop());
  BLOCK(0x8013E474, 2)
    J(0x8013E50C, r.move(s3, zero));                  // too early to pay
  BLOCK(0x8013E47C, 3)
    r.andi(v0, s7, skip1);
    BEQ(v0, zero, 0x8013E4AC, r.nop());
  BLOCK(0x8013E488, 9)                                // skipped: all at once
    r.lw(v0, score1, s2);
    r.lw(v1, tally_rec::life_bonus2, s1);
    r.lw(a0, tally_rec::count_bonus2, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.addu(v0, v0, a0);
    r.sw(v0, score1, s2);
    r.sw(zero, tally_rec::life_bonus2, s1);
    r.sw(zero, tally_rec::count_bonus2, s1);
  BLOCK(0x8013E4AC, 4)
    r.lw(v0, tally_rec::life_bonus2, s1);
    r.nop();
    BLEZ(v0, 0x8013E4DC, r.nop());
  BLOCK(0x8013E4BC, 8)
    BT_PAY_STEP_AGAIN(tally_rec::life_bonus2, score1);
  BLOCK(0x8013E4DC, 4)
    r.lw(v0, tally_rec::count_bonus2, s1);
    r.nop();
    BLEZ(v0, 0x8013E50C, r.nop());
  BLOCK(0x8013E4EC, 8)
    BT_PAY_STEP_AGAIN(tally_rec::count_bonus2, score1);
  // ---- the tick, then the frame ----
  BLOCK(0x8013E50C, 2)
    BEQ(s4, zero, 0x8013E534, r.nop());
  BLOCK(0x8013E514, 5)
    r.lhu(v0, tally_rec::frame, s1);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013E534, r.nop());
  BLOCK(0x8013E528, 3)                                // odd frames of a paying stretch
    r.li(a0, tick_sound);
    JAL(res_play_sound, r.nop());
  BLOCK(0x8013E534, 2)
    BEQ(s3, zero, 0x8013E558, r.nop());
  BLOCK(0x8013E53C, 5)                                // nothing left: on to 1800
    r.lh(v0, tally_rec::frame, s1);
    r.nop();
    r.slti(v0, v0, all_paid);
    BEQ(v0, zero, 0x8013E558, r.nop());
  BLOCK(0x8013E550, 2)
    r.li(v0, all_paid);
    r.sh(v0, tally_rec::frame, s1);
  BLOCK(0x8013E558, 9)
    r.lhu(v1, tally_rec::frame, s1);
    r.nop();
    r.addiu(v0, v1, 1);
    r.sh(v0, tally_rec::frame, s1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.slti(v0, v1, pay_rest_after + 1);
    BNE(v0, zero, 0x8013E5F8, r.nop());
  BT_TOOK_PART(0x8013E57C, 1, 0x8013E5B0)             // after 1800: the rest at once
  BLOCK(0x8013E590, 8)
    BT_PAY_ALL(tally_rec::life_bonus1, tally_rec::count_bonus1, score0);
  BT_TOOK_PART(0x8013E5B0, 2, 0x8013E5E4)
  BLOCK(0x8013E5C4, 8)
    BT_PAY_ALL(tally_rec::life_bonus2, tally_rec::count_bonus2, score1);
  BLOCK(0x8013E5E4, 3)
    r.andi(v0, s7, skip1);
    BEQ(v0, zero, 0x8013E5F8, r.nop());
  BLOCK(0x8013E5F0, 2)                                // cross or circle: the totals page
    r.li(v0, totals_from);
    r.sh(v0, tally_rec::frame, s1);
  BLOCK(0x8013E5F8, 2)
    J(0x8013E6EC, r.move(v0, zero));
  // ---- the totals page ----
  BLOCK(0x8013E600, 3)
    r.li(a0, 2);
    JAL(set_text_style, r.nop());
  BLOCK(0x8013E60C, 7)
    PF_TEXT_AT(draw_text_12, title_x, title_y, gv_totals_title);
  BLOCK(0x8013E628, 7)
    r.la(s0, gv_play);
    r.lw(v0, play_rec::start_slots, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013E678, r.nop());
  BLOCK(0x8013E644, 2)
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x8013E64C, 7)
    PF_TEXT_AT(draw_text_12, 180, 74, gv_player1_label);
  BLOCK(0x8013E668, 4)
    r.li(a0, number_x);
    r.lw(a2, score0, s1);
    JAL(number_panel, r.li(a1, number_y0));
  BLOCK(0x8013E678, 5)
    r.lw(v0, play_rec::start_slots, s0);
    r.nop();
    r.andi(v0, v0, 2);
    BEQ(v0, zero, 0x8013E6C0, r.nop());
  BLOCK(0x8013E68C, 2)
    JAL(set_text_style, r.li(a0, 1));
  BLOCK(0x8013E694, 7)
    PF_TEXT_AT(draw_text_12, 180, 140, gv_player2_label);
  BLOCK(0x8013E6B0, 4)
    r.li(a0, number_x);
    r.lw(a2, score1, s1);
    JAL(number_panel, r.li(a1, number_y1));
  BLOCK(0x8013E6C0, 3)                                // circle or cross ends the tally
    r.andi(v0, s7, button_circle);
    BNE(v0, zero, 0x8013E6E4, r.nop());
  BLOCK(0x8013E6CC, 3)
    r.andi(v0, s7, button_cross);
    BNE(v0, zero, 0x8013E6E4, r.nop());
  BLOCK(0x8013E6D8, 3)
    r.move(v0, zero);
    J(0x8013E6EC, r.nop());
  BLOCK(0x8013E6E4, 2)
    J(0x8013E6EC, r.li(v0, 1));
  BLOCK(0x8013E6EC, 12)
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
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
