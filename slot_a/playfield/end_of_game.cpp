// The end-of-game sequence step (guest 0x8013E71C), run by gameplay loop A once per frame
// while both slot states are 0; v0 = 1 ends the play, 0 goes on. gv_endgame_frame counts
// the sequence's frames (0 = not started; the reset 0x8013E700 sets it back while a slot
// plays), gv_endgame_sound keeps the handle of its looping sound.
//
// A positive play_rec.time_left is set to 0 (the time panel then takes its time-out). The
// first call (count 0) starts the looping sound 0x50 (res_start_sound(0, 0x50), handle
// kept) and makes every object vanish (0x80136000). With n = the count + 1:
//   - n < 420: text style 3 and the caption gv_endgame_caption at x 138, y = n - 6 up to 114
//     (12 x 12 font, colour 0x808080); at n = 119 the looping sound stops (unless its handle
//     is -1) and the sound 0x6C plays;
//   - play_rec.variant 3: below 480 the tally's frame is cleared (0x8013DF7C) and the count
//     stored; from 480 on one frame of the bonus tally (0x8013DF88) runs with the count kept
//     at 479, and its v0 = 1 ends the play (the count not stored);
//   - any other variant: below 151 the count is stored; from 421 on the play ends; else a new
//     press of start, cross or circle on pad 1 ends it, and otherwise the count is stored.
// Every store of the count is a halfword store.
//
// The tally's frame clear (0x8013DF7C), a leaf: tally_rec.frame := 0 (v0 left 0x80140000).
//
// Frame 32: s0 at sp+16, s1 at sp+20, ra at sp+24; s0 = the count (n from 0x8013E764 on),
// s1 = gv_endgame_frame (the handle at s1 + 4).
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "text_call.h"

using namespace psx;

namespace {
constexpr uint32_t data_page = 0x80140000;
constexpr uint32_t time_left = gv_play + play_rec::time_left;
constexpr uint32_t variant = gv_play + play_rec::variant;
static_assert(gv_endgame_sound == gv_endgame_frame + 4);
static_assert(hi(time_left) == data_page >> 16 && hi(variant) == data_page >> 16);
static_assert(hi(gv_endgame_frame) == data_page >> 16 && hi(gv_tally) == data_page >> 16);
static_assert(hi(gv_pad1_held) == data_page >> 16 && hi(gv_pad1_changed) == data_page >> 16);

constexpr uint32_t loop_sound = 0x50;
constexpr uint32_t end_sound = 0x6C;
constexpr int16_t sound_frame = 119;
constexpr int16_t caption_frames = 420;               // the caption shows on frames 1 .. 419
constexpr int16_t caption_x = 138, caption_rise = 6, caption_rest_y = 114;
constexpr int16_t tally_from = 480;
constexpr int16_t press_from = 151, end_at = 421;
constexpr uint32_t end_buttons = button_start | button_cross | button_circle;
}  // namespace

// ---- the tally's frame cleared ----
PSX_ROUTINE(8013DF7C)
  BLOCK(0x8013DF7C, 3)
    r.lui(v0, hi(data_page));
    JR(ra, r.sh(zero, lo(gv_tally + tally_rec::frame), v0));
PSX_END

// ---- the sequence step ----
// The body carries "the same guest code from 0x8013E75C to the end".
PSX_BODY_ACCEPTS(8013E71C, 8013E75C, 8013E764, 8013E774, 8013E77C, 8013E78C, 8013E790, 8013E7A4, 8013E7B0,
                 8013E7C0, 8013E7C8, 8013E7D0, 8013E7E4, 8013E7F0, 8013E7F8, 8013E800, 8013E808,
                 8013E810, 8013E820, 8013E82C, 8013E834, 8013E850, 8013E85C, 8013E860)
PSX_ROUTINE(8013E71C, 8013E75C, 8013E764, 8013E77C, 8013E7A4, 8013E7C8, 8013E7D0, 8013E7F8, 8013E808)
  BLOCK(0x8013E71C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lui(v1, hi(time_left));
    r.lw(v0, lo(time_left), v1);
    r.lui(s1, hi(gv_endgame_frame));
    r.lh(s0, lo(gv_endgame_frame), s1);
    BLEZ(v0, 0x8013E748, r.addiu(s1, s1, lo(gv_endgame_frame)));
  BLOCK(0x8013E744, 1)                                // the time panel's time-out comes next
    r.sw(zero, lo(time_left), v1);
  BLOCK(0x8013E748, 2)
    BNE(s0, zero, 0x8013E764, r.nop());
  BLOCK(0x8013E750, 3)                                // first frame: the looping sound
    r.move(a0, zero);
    JAL(res_start_sound, r.li(a1, loop_sound));
  BLOCK(0x8013E75C, 2)                                // and every object vanishes
    JAL(burst_objects, r.sw(v0, gv_endgame_sound - gv_endgame_frame, s1));
  BLOCK(0x8013E764, 4)
    r.addiu(s0, s0, 1);                               // n
    r.slti(v0, s0, caption_frames);
    BEQ(v0, zero, 0x8013E7D0, r.nop());
  BLOCK(0x8013E774, 2)                                // the caption
    JAL(set_text_style, r.li(a0, 3));
  BLOCK(0x8013E77C, 4)
    r.addiu(a1, s0, -caption_rise);
    r.slti(v0, a1, caption_rest_y + 1);
    BNE(v0, zero, 0x8013E790, r.li(a0, caption_x));
  BLOCK(0x8013E78C, 1)
    r.li(a1, caption_rest_y);
  BLOCK(0x8013E790, 5)
    r.la(a2, gv_endgame_caption);
    PF_TEXT_CALL(draw_text_12);
  BLOCK(0x8013E7A4, 3)
    r.li(v0, sound_frame);
    BNE(s0, v0, 0x8013E7D0, r.li(v0, -1));
  BLOCK(0x8013E7B0, 4)                                // the looping sound stops
    r.lw(a1, gv_endgame_sound - gv_endgame_frame, s1);
    r.nop();
    BEQ(a1, v0, 0x8013E7C8, r.nop());
  BLOCK(0x8013E7C0, 2)
    JAL(res_stop_sound, r.li(a0, loop_sound));
  BLOCK(0x8013E7C8, 2)
    JAL(res_play_sound, r.li(a0, end_sound));
  BLOCK(0x8013E7D0, 5)                                // by the variant
    r.lui(v0, hi(variant));
    r.lh(v1, lo(variant), v0);
    r.li(v0, play_variant_timed);
    BNE(v1, v0, 0x8013E820, r.nop());
  BLOCK(0x8013E7E4, 3)                                // timed: the tally from frame 480
    r.slti(v0, s0, tally_from);
    BEQ(v0, zero, 0x8013E800, r.nop());
  BLOCK(0x8013E7F0, 2)
    JAL(restart_tally, r.nop());
  BLOCK(0x8013E7F8, 2)
    J(0x8013E850, r.nop());
  BLOCK(0x8013E800, 2)
    JAL(bonus_tally, r.nop());
  BLOCK(0x8013E808, 2)
    BNE(v0, zero, 0x8013E85C, r.nop());               // the tally is over
  BLOCK(0x8013E810, 4)                                // the count stays at 479
    r.addiu(v0, s0, -1);
    r.sh(v0, 0, s1);
    J(0x8013E860, r.move(v0, zero));
  BLOCK(0x8013E820, 3)                                // other variants
    r.slti(v0, s0, press_from);
    BNE(v0, zero, 0x8013E850, r.slti(v0, s0, end_at));
  BLOCK(0x8013E82C, 2)
    BEQ(v0, zero, 0x8013E85C, r.lui(v1, hi(gv_pad1_held)));
  BLOCK(0x8013E834, 7)                                // a new press of start, cross or circle
    r.lw(v0, lo(gv_pad1_held), v1);
    r.lw(v1, lo(gv_pad1_changed), v1);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, end_buttons);
    BNE(v0, zero, 0x8013E85C, r.nop());
  BLOCK(0x8013E850, 3)
    r.sh(s0, 0, s1);
    J(0x8013E860, r.move(v0, zero));
  BLOCK(0x8013E85C, 1)
    r.li(v0, 1);
  BLOCK(0x8013E860, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
