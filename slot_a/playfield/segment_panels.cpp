// The panels drawn in the module's segment font: the segment-digit drawer (guest
// 0x8013CA94), the time panel of gameplay loop A (0x8013CBF0), the eight-digit number panel
// (0x8013E940) and loop B's best-score panel (0x8013E9E0).
//
// Segment-digit drawer, a leaf: a0 = glyph 0..10 (digits, then the time separator), a1 = x,
// a2 = y, a3 = coordinate shift. Glyph n's mask is word n of gv_segment_glyphs; for every
// set bit k of 0..9 (read afresh each time) segment k's eight corner bytes at
// gv_segment_quads + 8 k become a green opaque quad (GP0 0x28, 24 bytes: word 0x0000FF00 at
// +4, count 5, command 0x28, then corner i at (byte >> a3) + a1, (byte >> a3) + a2), and a
// draw-mode packet (count 1, 0xE1000220) follows; every packet is linked at the head of the
// entry main_rec.ot_ptr names, so the GPU meets the draw mode first, then the segments from
// the highest. The cursor is stored back at the end; nothing checks the room (248 bytes at
// most). Registers: t2 the cursor P, t0 = P + 2, t4 the entry, t1 the segment's corners,
// t3 = k, t8 = 1, t7 = 0xFF00, t6 = 5, t5 = 0x28, a0 the glyph's mask word.
//
// Time panel, no arguments: T = play_rec.time_left; nothing while T < 0 or the start delay
// runs (play_rec.start_delay > 0). Otherwise it shows T as minutes and seconds, five glyphs
// at y 180 with shift 2: M / 10, M % 10 at x 248, 266, the separator at 284, S / 10, S % 10
// at 302, 320 (M = T / 3600, S = T / 60 - 60 M, all by the reciprocal multiplications). Then
// T > 0 stores T - 1; T = 0 is the time-out: time_left := -1, one more life for each slot in
// play, both slot states := 0 (the play is over). Frame 48: s0 .. s5 at sp+16 .. 36, ra at
// sp+40; across the drawer's calls s5 = gv_play, s4 = T, s1 = T >> 31, s2 = 0x66666667,
// s3 = M (then S), s0 = its tens.
//
// Number panel: a0 = x, a1 = y, a2 = the number (0 or more); its eight digits from the units
// at x + 144 leftward in steps of 18, leading zeros drawn, by eight calls of the drawer with
// shift 2. Frame 40: s0 .. s4 at sp+16 .. 32, ra at sp+36; s0 the next digit's x, s1 the
// part not drawn yet, s2 the digits left - 1, s3 = 0x66666667, s4 = y. The product for a
// digit is started after the previous call (in the loop test's delay slot).
//
// Best-score panel, no arguments: text style 2 and the title at (126, 52), style 0 and
// variant 2's label at (126, 74) over its kept best score at (102, 98), style 0 and variant
// 3's label at (72, 140) over its best at (102, 164), texts in the 12 x 12 font, colour
// 0x808080. Frame 24: s0 at sp+16 (gv_play once the first score is read), ra at sp+20.
#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "text_call.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(packet_ptr) == main_hi && hi(ot_ptr) == main_hi);
constexpr uint32_t segment_colour = 0x0000FF00;   // green
constexpr uint32_t segment_words = 5;
constexpr uint32_t segment_command = 0x28;        // monochrome opaque quad
constexpr uint32_t digit_mode = 0xE1000220;       // texture page (0, 0), mode 1, 4-bit, dithered
constexpr int16_t segment_packet = 24, mode_packet = 8;

constexpr uint32_t tenth = 0x66666667;            // n / 10 = (hi(n * tenth) >> 2) - (n >> 31)
constexpr uint32_t per_hour = 0x91A2B3C5;         // n / 3600 = ((n + hi) >> 11) - (n >> 31)
constexpr uint32_t per_minute = 0x88888889;       // n / 60 = ((n + hi) >> 5) - (n >> 31)
constexpr int16_t panel_y = 180, panel_shift = 2;
constexpr int16_t separator_glyph = 10;
constexpr int16_t x_min_tens = 248, x_min = 266, x_sep = 284, x_sec_tens = 302, x_sec = 320;
// Slot words from gv_pad_words (a0 of the time-out).
constexpr int16_t state0 = gv_slots + slot_rec::state - gv_pad_words;                    // 0x1D
constexpr int16_t lives0 = gv_slots + slot_rec::lives - gv_pad_words;                    // 0x40
constexpr int16_t state1 = gv_slots + slot_rec::size + slot_rec::state - gv_pad_words;   // 0x55
constexpr int16_t lives1 = gv_slots + slot_rec::size + slot_rec::lives - gv_pad_words;   // 0x78

constexpr int16_t units_x = 144, digit_step = 18, digit_shift = 2;

constexpr int16_t best_title_x = 126, best_title_y = 52;
constexpr int16_t best2_label_x = 126, best2_label_y = 74, best3_label_x = 72, best3_label_y = 140;
constexpr int16_t best_x = 102, best2_y = 98, best3_y = 164;
}  // namespace

// 5 instructions: the drawer's call for the glyph in a0 at x X, y 180, shift 2.
#define SP_DRAW_GLYPH(X)                                              \
    r.li(a1, (X));                                                    \
    r.li(a2, panel_y);                                                \
    JAL(segment_digit, r.li(a3, panel_shift))

// 5 instructions: D := N / 10 (the product goes to hi/lo; v0, v1, t0 scratch).
#define SP_TENS(D, N)                                                 \
    r.mult(N, s2);                                                    \
    r.sra(v1, N, 31);                                                 \
    r.mfhi(t0);                                                       \
    r.sra(v0, t0, 2);                                                 \
    r.subu(D, v0, v1)

// 4 instructions: a0 := N - 10 D.
#define SP_UNITS(N, D)                                                \
    r.sll(v0, D, 2);                                                  \
    r.addu(v0, v0, D);                                                \
    r.sll(v0, v0, 1);                                                 \
    r.subu(a0, N, v0)

// ---- the segment-digit drawer ----
PSX_ROUTINE(8013CA94)
  BLOCK(0x8013CA94, 16)
    r.sll(a0, a0, 2);
    r.la(v0, gv_segment_glyphs);
    r.addu(a0, a0, v0);                               // the glyph's mask
    r.lui(v0, main_hi);
    r.lw(t2, lo(packet_ptr), v0);                     // P
    r.lui(v1, main_hi);
    r.lw(t4, lo(ot_ptr), v1);                         // the entry
    r.addiu(t0, t2, 2);
    r.move(t3, zero);                                 // k
    r.la(t1, gv_segment_quads);
    r.li(t8, 1);
    r.li(t7, segment_colour);
    r.li(t6, segment_words);
    r.li(t5, segment_command);
  BLOCK(0x8013CAD4, 5)                                // segment k in the glyph?
    r.lw(v0, 0, a0);
    r.sllv(v1, t8, t3);
    r.and_(v0, v0, v1);
    BEQ(v0, zero, 0x8013CBAC, r.nop());
  BLOCK(0x8013CAE8, 49)                               // its quad
    r.sw(t7, 2, t0);
    r.sb(t6, 1, t0);
    r.sb(t5, 5, t0);
    #pragma GCC unroll 64
    for (int16_t c = 0; c < 8; ++c) {                 // x0, y0, .. x3, y3
        r.lbu(v0, c, t1);
        r.nop();
        r.srlv(v0, v0, a3);
        r.addu(v0, v0, (c & 1) ? a2 : a1);
        r.sh(v0, static_cast<int16_t>(6 + 2 * c), t0);
    }
    r.lwl(v0, 2, t4);                                 // linked at the head of the entry
    r.sll(v1, t2, 8);
    r.swl(v1, 2, t4);
    r.swl(v0, 0, t0);
    r.addiu(t2, t2, segment_packet);
    r.addiu(t0, t0, segment_packet);
  BLOCK(0x8013CBAC, 4)
    r.addiu(t3, t3, 1);
    r.slti(v0, t3, static_cast<int16_t>(segment_count));
    BNE(v0, zero, 0x8013CAD4, r.addiu(t1, t1, 8));
  BLOCK(0x8013CBBC, 13)                               // the draw mode, then the cursor
    r.li(v0, 1);
    r.sb(v0, 3, t2);
    r.li(v0, digit_mode);
    r.sw(v0, 4, t2);
    OT_LINK(t2, t4, v0, v1);
    r.addiu(t2, t2, mode_packet);
    r.lui(v1, main_hi);
    JR(ra, r.sw(t2, lo(packet_ptr), v1));
PSX_END

// ---- the time panel ----
// The body covers "the code from 0x8013CC84 to the function's end (blocks 0x8013CC84, 0x8013CCA4, ...
// 0x8013CD84, 0x8013CD8C)".
PSX_BODY_ACCEPTS(8013CBF0, 8013CC84, 8013CCA4, 8013CCB8, 8013CD0C, 8013CD2C, 8013CD34, 8013CD3C,
                 8013CD54, 8013CD64, 8013CD74, 8013CD84, 8013CD8C)
PSX_ROUTINE(8013CBF0, 8013CC84, 8013CCA4, 8013CCB8, 8013CD0C, 8013CD2C)
  BLOCK(0x8013CBF0, 14)
    r.addiu(sp, sp, -48);
    r.sw(s5, 36, sp);
    r.la(s5, gv_play);
    r.sw(ra, 40, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lw(s4, play_rec::time_left, s5);                // T
    r.nop();
    BLTZ(s4, 0x8013CD8C, r.nop());                    // no time limit
  BLOCK(0x8013CC28, 4)
    r.lw(v0, play_rec::start_delay, s5);
    r.nop();
    BGTZ(v0, 0x8013CD8C, r.lui(v0, static_cast<uint16_t>(per_hour >> 16)));   // the start delay runs
  BLOCK(0x8013CC38, 19)                               // minutes
    r.ori(v0, v0, static_cast<uint16_t>(per_hour));
    r.mult(s4, v0);
    r.sra(s1, s4, 31);
    r.li(s2, tenth);
    r.mfhi(t0);
    r.addu(v0, t0, s4);
    r.sra(v0, v0, 11);
    r.subu(s3, v0, s1);                               // M
    SP_TENS(s0, s3);
    r.move(a0, s0);
    SP_DRAW_GLYPH(x_min_tens);
  BLOCK(0x8013CC84, 8)
    SP_UNITS(s3, s0);
    SP_DRAW_GLYPH(x_min);
  BLOCK(0x8013CCA4, 5)
    r.li(a0, separator_glyph);
    SP_DRAW_GLYPH(x_sep);
  BLOCK(0x8013CCB8, 21)                               // seconds
    r.li(v0, per_minute);
    r.mult(s4, v0);
    r.mfhi(t0);
    r.addu(v0, t0, s4);
    r.sra(v0, v0, 5);
    r.subu(v0, v0, s1);                               // T / 60
    r.sll(v1, s3, 4);
    r.subu(v1, v1, s3);
    r.sll(v1, v1, 2);                                 // 60 M
    r.subu(s3, v0, v1);                               // S
    SP_TENS(s0, s3);
    r.move(a0, s0);
    SP_DRAW_GLYPH(x_sec_tens);
  BLOCK(0x8013CD0C, 8)
    SP_UNITS(s3, s0);
    SP_DRAW_GLYPH(x_sec);
  BLOCK(0x8013CD2C, 2)
    BLEZ(s4, 0x8013CD3C, r.addiu(v0, s4, -1));
  BLOCK(0x8013CD34, 2)                                // one frame less
    J(0x8013CD8C, r.sw(v0, play_rec::time_left, s5));
  BLOCK(0x8013CD3C, 6)                                // the time is out
    r.la(a0, gv_pad_words);
    r.lbu(v1, state0, a0);
    r.li(v0, -1);
    BEQ(v1, zero, 0x8013CD64, r.sw(v0, play_rec::time_left, s5));
  BLOCK(0x8013CD54, 4)
    r.lhu(v0, lives0, a0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, lives0, a0);
  BLOCK(0x8013CD64, 4)
    r.lbu(v0, state1, a0);
    r.nop();
    BEQ(v0, zero, 0x8013CD84, r.nop());
  BLOCK(0x8013CD74, 4)
    r.lhu(v0, lives1, a0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, lives1, a0);
  BLOCK(0x8013CD84, 2)                                // both slots out of play
    r.sb(zero, state0, a0);
    r.sb(zero, state1, a0);
  BLOCK(0x8013CD8C, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the eight-digit number panel ----
// The body covers "the digit loop (blocks 0x8013E978, 0x8013E9B8, 0x8013E9C0)".
PSX_BODY_ACCEPTS(8013E940, 8013E978, 8013E9B8, 8013E9C0)
PSX_ROUTINE(8013E940, 8013E9B8)
  BLOCK(0x8013E940, 14)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.move(s4, a1);                                   // y
    r.sw(s1, 20, sp);
    r.move(s1, a2);                                   // the number
    r.sw(s0, 16, sp);
    r.addiu(s0, a0, units_x);                         // the units digit's x
    r.sw(s2, 24, sp);
    r.li(s2, 7);
    r.sw(s3, 28, sp);
    r.li(s3, tenth);
    r.sw(ra, 36, sp);
    r.mult(s1, s3);
  BLOCK(0x8013E978, 16)                               // one digit
    r.move(a1, s0);
    r.addiu(s0, s0, -digit_step);
    r.addiu(s2, s2, -1);
    r.move(a2, s4);
    r.li(a3, digit_shift);
    r.sra(v1, s1, 31);
    r.mfhi(t0);
    r.nop();
    r.sra(v0, t0, 2);
    r.subu(v0, v0, v1);                               // q = s1 / 10
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.subu(a0, s1, v1);                               // the digit
    JAL(segment_digit, r.move(s1, v0));
  BLOCK(0x8013E9B8, 2)
    BGEZ(s2, 0x8013E978, r.mult(s1, s3));
  BLOCK(0x8013E9C0, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- loop B's best-score panel ----
// The body carries "the same guest code from 0x8013E9F4 to the end".
PSX_BODY_ACCEPTS(8013E9E0, 8013E9F4, 8013EA10, 8013EA18, 8013EA34, 8013EA4C, 8013EA54, 8013EA70, 8013EA80)
PSX_ROUTINE(8013E9E0, 8013E9F4, 8013EA10, 8013EA18, 8013EA34, 8013EA4C, 8013EA54, 8013EA70, 8013EA80)
  BLOCK(0x8013E9E0, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    JAL(set_text_style, r.li(a0, 2));
  BLOCK(0x8013E9F4, 7)
    PF_TEXT_AT(draw_text_12, best_title_x, best_title_y, gv_highscore_title);
  BLOCK(0x8013EA10, 2)
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x8013EA18, 7)
    PF_TEXT_AT(draw_text_12, best2_label_x, best2_label_y, gv_highscore_label2);
  BLOCK(0x8013EA34, 6)
    r.la(s0, gv_play);
    r.lw(a2, play_rec::saved_best_2, s0);
    r.li(a0, best_x);
    JAL(number_panel, r.li(a1, best2_y));
  BLOCK(0x8013EA4C, 2)
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x8013EA54, 7)
    PF_TEXT_AT(draw_text_12, best3_label_x, best3_label_y, gv_highscore_label3);
  BLOCK(0x8013EA70, 4)
    r.lw(a2, play_rec::saved_best_3, s0);
    r.li(a0, best_x);
    JAL(number_panel, r.li(a1, best3_y));
  BLOCK(0x8013EA80, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
