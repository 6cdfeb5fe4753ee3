// The HUD of gameplay loop A (guest 0x8013B14C), once a frame after the spawn script, and
// the life icon it draws (0x8013B444), which the score tally draws too.
//
// HUD, no arguments: both slots' scores above 99,999,999 (unsigned) are stored back as
// 99,999,999. Then, each as eight digits (most significant first, leading zeros, unsigned
// division by 10 through the reciprocal) in the scratchpad buffer 0x1F800000 with its
// terminator at +8, in the 12-pixel font and colour 0x808080:
//   player 1's score at (16, 26) in style 0, its label at (34, 18) in style 1;
//   player 2's score at (262, 26) in style 1, its label at (280, 18) in style 0;
//   the best score at (144, 26) in style 2, its label at (152, 18) in style 2.
// Before a player's score is written the best score (play_rec.best_score, u32) is raised
// to it when it is larger (unsigned), so the best drawn is that frame's. Last, for a slot
// whose state byte is non-zero, one life icon per spare ship (lives as s16, read again
// before each icon) on the row y = 36: slot 0's from x = 16 rightwards, slot 1's from
// x = 336 leftwards, 24 pixels apart.
// Frame 32: s0 +16, s1 +20, s2 +24, ra +28. s0 = gv_pad_words (the slots' fields from it),
// s1 = the digit buffer; during the icons s0 = the icon count, s1 = its x, s2 = gv_pad_words.
//
// Life icon, a leaf: a0 = x, a1 = y. A 24-byte packet at main_rec.packet_ptr: word count
// 5, draw mode 0xE100020F, the raw-textured rectangle 0x65 at (x, y), texture (160, 64)
// with palette 0x3A7F, 32 x 32; linked at the head of the entry main_rec.ot_ptr, and the
// packet pointer moved on by 24.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t score_max = 99999999;
constexpr uint32_t best = gv_play + play_rec::best_score;
constexpr uint32_t score0 = gv_slots + slot_rec::score;
constexpr uint32_t score1 = gv_slots + slot_rec::size + slot_rec::score;
static_assert(hi(score0) == hi(score1));
// The slots' fields from gv_pad_words.
constexpr int16_t from_pads(uint32_t slot, uint32_t field) {
    return static_cast<int16_t>(gv_slots - gv_pad_words + slot_rec::size * slot + field);
}
constexpr int16_t score0_at = from_pads(0, slot_rec::score), score1_at = from_pads(1, slot_rec::score);
constexpr int16_t state0_at = from_pads(0, slot_rec::state), state1_at = from_pads(1, slot_rec::state);
constexpr int16_t lives0_at = from_pads(0, slot_rec::lives), lives1_at = from_pads(1, slot_rec::lives);
constexpr uint32_t state1 = gv_slots + slot_rec::size + slot_rec::state;
constexpr uint32_t colour = 0x808080;
constexpr uint32_t digits = 8;
constexpr uint32_t score_y = 26, label_y = 18, icon_y = 36;
constexpr uint32_t score0_x = 16, label0_x = 34, score1_x = 262, label1_x = 280;
constexpr uint32_t best_x = 144, best_label_x = 152;
constexpr uint32_t icons0_x = 16, icons1_x = 336;
constexpr int16_t icon_step = 24;
// Unsigned division by 10: the high word of v * 0xCCCCCCCD, shifted right by 3.
constexpr uint16_t tenth_hi = 0xCCCC, tenth_lo = 0xCCCD;

constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
static_assert(hi(packet_ptr) == hi(ot_ptr));
constexpr uint32_t icon_words = 5;
constexpr uint32_t icon_mode = 0xE100020F;
constexpr uint32_t gp0_raw_rect = 0x65;
constexpr uint32_t icon_uv = 0x40A0, icon_clut = 0x3A7F;
constexpr uint32_t icon_size = 0x00200020;
constexpr int16_t icon_packet = 24;
}  // namespace

// The eight digits of a0 into the buffer at s1, from its last character back (a1 walks
// down, t0 = the reciprocal).
#define HUD_DIGITS(at, extra_nops)                   \
  BLOCK(at, 14 + extra_nops)                         \
    r.multu(a0, t0);                                 \
    r.mfhi(v0);                                      \
    _Pragma("GCC unroll 64")                         \
    for (int n = 0; n < extra_nops; ++n) r.nop();    \
    r.srl(v0, v0, 3);                                \
    r.sll(v1, v0, 2);                                \
    r.addu(v1, v1, v0);                              \
    r.sll(v1, v1, 1);                                \
    r.subu(v1, a0, v1);                              \
    r.addiu(v1, v1, '0');                            \
    r.sb(v1, 0, a1);                                 \
    r.move(a0, v0);                                  \
    r.addiu(a1, a1, -1);                             \
    r.sltu(v1, a1, s1);                              \
    BEQ(v1, zero, at, r.nop());

// A player's score a0 (from s0 + its offset) raises the best score; the buffer's terminator.
#define HUD_SCORE(at, count, score_at, keep)                     \
  BLOCK(at, count)                                               \
    r.lw(a0, score_at, s0);                                      \
    r.lui(v1, hi(best));                                         \
    r.lw(v0, lo(best), v1);                                      \
    r.nop();                                                     \
    r.sltu(v0, v0, a0);                                          \
    r.sb(zero, digits, s1);                                      \
    _Pragma("GCC unroll 64")                                     \
    for (int n = 0; n < count - 8; ++n) r.nop();                 \
    BEQ(v0, zero, keep, r.nop());                                \
  BLOCK(at + 4 * count, 1)                                       \
    r.sw(a0, lo(best), v1);

#define HUD_DIGITS_START(at)                         \
  BLOCK(at, 3)                                       \
    r.addiu(a1, s1, digits - 1);                     \
    r.lui(t0, tenth_hi);                             \
    r.ori(t0, t0, tenth_lo);

#define HUD_TEXT(at, count, routine, x, y, text)     \
  BLOCK(at, count)                                   \
    r.li(a0, x);                                     \
    r.li(a1, y);                                     \
    if (text == scratch) {                           \
      r.move(a2, s1);                                \
    } else {                                         \
      r.lui(a2, hi(text));                           \
      r.addiu(a2, a2, lo(text));                     \
    }                                                \
    r.lui(a3, colour >> 16);                         \
    JAL(routine, r.ori(a3, a3, colour & 0xFFFF));

// A slot's life icons while the icon count s0 stays below its lives (read again before
// each icon), at x = s1 from `first_x` on by `step`; none (to `none`) for lives <= 0.
#define HUD_ICONS(at, lives_at, none, first_x, step)      \
  BLOCK(at, 4)                                            \
    r.lh(v0, lives_at, s2);                               \
    r.nop();                                              \
    BLEZ(v0, none, r.nop());                              \
  BLOCK(at + 0x10, 2)                                     \
    r.move(s0, zero);                                     \
    r.li(s1, first_x);                                    \
  BLOCK(at + 0x18, 3)                                     \
    r.move(a0, s1);                                       \
    JAL(draw_life_icon, r.li(a1, icon_y));                \
  BLOCK(at + 0x24, 5)                                     \
    r.lh(v0, lives_at, s2);                               \
    r.addiu(s0, s0, 1);                                   \
    r.slt(v0, s0, v0);                                    \
    BNE(v0, zero, at + 0x18, r.addiu(s1, s1, step));

#define HUD_STYLE(at, n)                             \
  BLOCK(at, 2)                                       \
    JAL(set_text_style, r.li(a0, n));

// "Resume pcs that the body accepts (its guest block starts, which include the 13 entries):
// 0x8013B1A8, 0x8013B1C8, ... 0x8013B418, 0x8013B42C."
PSX_BODY_ACCEPTS(8013B14C, 8013B1A8, 8013B228, 8013B230, 8013B24C, 8013B254, 8013B2D8, 8013B2E0,
                 8013B2FC, 8013B304, 8013B370, 8013B38C, 8013B3C8, 8013B418, 8013B1C8, 8013B1CC,
                 8013B1D8, 8013B210, 8013B278, 8013B27C, 8013B288, 8013B2C0, 8013B318, 8013B358,
                 8013B3A4, 8013B3B4, 8013B3BC, 8013B3DC, 8013B3E0, 8013B3F4, 8013B404, 8013B40C,
                 8013B42C)
PSX_ROUTINE(8013B14C, 8013B1A8, 8013B228, 8013B230, 8013B24C, 8013B254, 8013B2D8, 8013B2E0,
            8013B2FC, 8013B304, 8013B370, 8013B38C, 8013B3C8, 8013B418)
  BLOCK(0x8013B14C, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.lui(v1, hi(score0));
    r.lw(v0, lo(score0), v1);
    r.lui(a0, score_max >> 16);
    r.ori(a0, a0, score_max & 0xFFFF);
    r.sltu(v0, a0, v0);
    BEQ(v0, zero, 0x8013B180, r.lui(s1, hi(scratch)));
  BLOCK(0x8013B17C, 1)
    r.sw(a0, lo(score0), v1);
  BLOCK(0x8013B180, 5)
    r.lw(v0, lo(score1), v1);
    r.nop();
    r.sltu(v0, a0, v0);
    BEQ(v0, zero, 0x8013B198, r.nop());
  BLOCK(0x8013B194, 1)
    r.sw(a0, lo(score1), v1);
  BLOCK(0x8013B198, 4)
    r.lui(s0, hi(gv_pad_words));
    r.addiu(s0, s0, lo(gv_pad_words));
    JAL(set_text_style, r.move(a0, zero));
  // ---- player 1: score, label ----
  HUD_SCORE(0x8013B1A8, 8, score0_at, 0x8013B1CC)
  HUD_DIGITS_START(0x8013B1CC)
  HUD_DIGITS(0x8013B1D8, 0)
  HUD_TEXT(0x8013B210, 6, draw_text_12, score0_x, score_y, scratch)
  HUD_STYLE(0x8013B228, 1)
  HUD_TEXT(0x8013B230, 7, draw_text_8, label0_x, label_y, gv_score1_label)
  HUD_STYLE(0x8013B24C, 1)
  // ---- player 2: score, label ----
  HUD_SCORE(0x8013B254, 9, score1_at, 0x8013B27C)
  HUD_DIGITS_START(0x8013B27C)
  HUD_DIGITS(0x8013B288, 0)
  HUD_TEXT(0x8013B2C0, 6, draw_text_12, score1_x, score_y, scratch)
  HUD_STYLE(0x8013B2D8, 0)
  HUD_TEXT(0x8013B2E0, 7, draw_text_8, label1_x, label_y, gv_score2_label)
  HUD_STYLE(0x8013B2FC, 2)
  // ---- the best score (unsigned, like the scores), label ----
  BLOCK(0x8013B304, 5)
    r.lui(v0, hi(best));
    r.lw(a0, lo(best), v0);
    r.addiu(a1, s1, digits - 1);
    r.lui(t0, tenth_hi);
    r.ori(t0, t0, tenth_lo);
  HUD_DIGITS(0x8013B318, 2)
  HUD_TEXT(0x8013B358, 6, draw_text_12, best_x, score_y, scratch)
  HUD_TEXT(0x8013B370, 7, draw_text_8, best_label_x, label_y, gv_hud_high_label)
  // ---- slot 0's life icons ----
  BLOCK(0x8013B38C, 6)
    r.lui(s2, hi(gv_pad_words));
    r.addiu(s2, s2, lo(gv_pad_words));
    r.lbu(v0, state0_at, s2);
    r.nop();
    BEQ(v0, zero, 0x8013B3E0, r.lui(v1, hi(state1)));
  HUD_ICONS(0x8013B3A4, lives0_at, 0x8013B3DC, icons0_x, icon_step)
  // ---- slot 1's life icons ----
  BLOCK(0x8013B3DC, 1)
    r.lui(v1, hi(state1));
  BLOCK(0x8013B3E0, 5)
    r.addiu(v1, v1, lo(state1));
    r.lbu(v0, 0, v1);
    r.nop();
    BEQ(v0, zero, 0x8013B42C, r.nop());
  HUD_ICONS(0x8013B3F4, lives1_at, 0x8013B42C, icons1_x, -icon_step)
  BLOCK(0x8013B42C, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef HUD_DIGITS
#undef HUD_SCORE
#undef HUD_DIGITS_START
#undef HUD_TEXT
#undef HUD_STYLE
#undef HUD_ICONS

// ---- one life icon, a leaf ----
PSX_ROUTINE(8013B444)
  BLOCK(0x8013B444, 28)
    r.lui(t0, hi(packet_ptr));
    r.lw(v1, lo(packet_ptr), t0);                     // P
    r.li(v0, icon_words);
    r.sb(v0, 3, v1);
    r.lui(v0, icon_mode >> 16);
    r.ori(v0, v0, icon_mode & 0xFFFF);
    r.sw(v0, 4, v1);
    r.li(v0, gp0_raw_rect);
    r.sb(v0, 11, v1);
    r.sh(a0, 12, v1);
    r.sh(a1, 14, v1);
    r.li(v0, icon_uv);
    r.sh(v0, 16, v1);
    r.li(v0, icon_clut);
    r.sh(v0, 18, v1);
    r.lui(v0, icon_size >> 16);
    r.ori(v0, v0, icon_size & 0xFFFF);
    r.sw(v0, 20, v1);
    r.lw(a0, lo(ot_ptr), t0);                         // E
    r.nop();
    r.lwl(a1, 2, a0);                                 // P's link := E's, E's := P
    r.sll(v0, v1, 8);
    r.swl(v0, 2, a0);
    r.swl(a1, 2, v1);
    r.addiu(v1, v1, icon_packet);
    r.sw(v1, lo(packet_ptr), t0);
    JR(ra, r.nop());
PSX_END
