// The typing text box gv_text_box and the six on-screen messages gv_messages of the
// playfield screens: reset (guest 0x801380B4), open the box (0x801380E0), step and draw the
// box (0x80138110), add a message (0x8013825C) and draw the messages (0x801382C0).
//
// Box: text_box_rec.steps counts the steps since the box opened; the box shows steps >> 3
// characters of its text (fewer where the text ends), then the cursor glyph 'c' while bit 2
// of main_rec.frame_count is set. The line is put together in the scratchpad at 0x1F800000
// and drawn with the 12 x 12 font (0x80138368) in colour 0x808080 and the box's own style,
// which stays in gv_text_style. The typing sound 0xA4 plays on steps that are a multiple
// of 8 while the copy has not met the text's end. Typing counts steps up; the first count
// above text_box_rec.hold turns the box to erasing, which counts down by 4 and closes the
// box in the step that finds the count at 0 or below. The copy of the text is not bounded
// by the buffer: the callers' holds keep their texts short.
// Step frame: 24 bytes, s0 at sp+16 holding gv_text_box across both calls, ra at sp+20;
// the calls return to 0x801381D4 (res_play_sound) and 0x801381EC (the string drawer).
//
// Messages: an entry whose message_rec.frames is 0 or less is free; an added message takes
// the first free entry with 60 frames and the palette row 241 - k, or is dropped when all
// six are shown. The draw gives every entry whose frames is not 0 one more frame down and
// draws its text with the 8 x 8 font (0x801384CC) in its style, leaving the last style in
// gv_text_style. Draw frame: 40 bytes, s0 at sp+16 (the entry + 6), s1 at sp+20 (the entry),
// s2 at sp+24 (its index), s3 at sp+28 (0x80140000), ra at sp+32; the drawer returns to
// 0x80138320.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
static_assert(message_rec::y == 6 && message_rec::x == 4 && message_rec::frames == 8 && message_rec::style == 10);
constexpr uint32_t line_buffer = 0x1F800000;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t text_colour = 0x808080;
constexpr uint32_t typing_sound = 0xA4;
constexpr uint32_t cursor_code = 0x63;            // 'c'
constexpr uint32_t cursor_frame_bit = 4;
constexpr uint32_t message_frames = 60;
constexpr uint32_t message_row_base = 0xF1;       // palette row 241 - k
constexpr uint32_t style_x = 0x37;
constexpr uint32_t data_hi = 0x80140000;          // s3 of the message draw
constexpr uint32_t last_message = gv_messages + message_rec::size * (message_count - 1);
static_assert(hi(gv_text_box) == hi(gv_messages) && hi(gv_text_box) == hi(last_message));
static_assert(hi(gv_text_box) == data_hi >> 16);
}  // namespace

// ---- reset: the box closed, every message free (entry 5 first) ----
PSX_ROUTINE(801380B4)
  BLOCK(0x801380B4, 4)
    r.lui(v0, hi(gv_text_box));
    r.sh(zero, lo(gv_text_box + text_box_rec::state), v0);
    r.addiu(v1, v0, lo(last_message));
    r.li(a0, message_count - 1);
  BLOCK(0x801380C4, 5)
    r.sh(zero, message_rec::frames, v1);
    r.addiu(a0, a0, -1);
    r.addiu(v1, v1, -static_cast<int16_t>(message_rec::size));
    BGEZ(a0, 0x801380C4, r.nop());
  BLOCK(0x801380D8, 2)
    JR(ra, r.nop());
PSX_END

// ---- open the box: a0 = x, a1 = y, a2 = text, a3 = hold ----
PSX_ROUTINE(801380E0)
  BLOCK(0x801380E0, 12)
    r.lui(v0, hi(gv_text_box));
    r.addiu(v0, v0, lo(gv_text_box));
    r.sh(a0, text_box_rec::x, v0);
    r.sh(a1, text_box_rec::y, v0);
    r.sw(a2, text_box_rec::text, v0);
    r.sh(a3, text_box_rec::hold, v0);
    r.li(v1, 1);                                      // typing
    r.sh(v1, text_box_rec::state, v0);
    r.lhu(v1, text_box_rec::text_style, v0);          // the style selected now
    r.sh(zero, text_box_rec::steps, v0);
    JR(ra, r.sh(v1, text_box_rec::style, v0));
PSX_END

// ---- step and draw the box ----
PSX_ROUTINE(80138110, 801381D4, 801381EC)
  BLOCK(0x80138110, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_text_box));
    r.addiu(s0, s0, lo(gv_text_box));
    r.sw(ra, 20, sp);
    r.lh(v0, text_box_rec::state, s0);
    r.nop();
    BEQ(v0, zero, 0x8013824C, r.nop());               // closed
  BLOCK(0x80138134, 9)
    r.lhu(v0, text_box_rec::style, s0);
    r.lh(v1, text_box_rec::steps, s0);
    r.sh(v0, text_box_rec::text_style, s0);
    r.sra(a1, v1, 3);                                 // characters to show
    r.lw(a0, text_box_rec::text, s0);
    r.move(t1, zero);                                 // bytes in the line
    r.move(t0, zero);                                 // the text's end not met
    BLEZ(a1, 0x80138184, r.lui(a2, hi(line_buffer)));
  BLOCK(0x80138158, 4)                                // copy
    r.lbu(v0, 0, a0);
    r.addiu(a0, a0, 1);
    BEQ(v0, zero, 0x80138180, r.addiu(a1, a1, -1));
  BLOCK(0x80138168, 4)
    r.addu(v1, a2, t1);
    r.sb(v0, 0, v1);
    BGTZ(a1, 0x80138158, r.addiu(t1, t1, 1));
  BLOCK(0x80138178, 2)
    J(0x80138184, r.nop());
  BLOCK(0x80138180, 1)
    r.li(t0, 1);                                      // the copy met the end
  BLOCK(0x80138184, 6)                                // the cursor, every other 4 frames
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v0, v0, cursor_frame_bit);
    BEQ(v0, zero, 0x801381A8, r.li(v1, cursor_code));
  BLOCK(0x8013819C, 3)
    r.addu(v0, a2, t1);
    r.sb(v1, 0, v0);
    r.addiu(t1, t1, 1);
  BLOCK(0x801381A8, 7)
    r.addu(v0, a2, t1);
    r.sb(zero, 0, v0);
    r.lhu(v0, text_box_rec::steps, s0);
    r.nop();
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x801381D4, r.nop());
  BLOCK(0x801381C4, 2)
    BNE(t0, zero, 0x801381D4, r.nop());
  BLOCK(0x801381CC, 2)
    JAL(res_play_sound, r.li(a0, typing_sound));
  BLOCK(0x801381D4, 6)
    r.lh(a0, text_box_rec::x, s0);
    r.lh(a1, text_box_rec::y, s0);
    r.lui(a2, hi(line_buffer));
    r.lui(a3, static_cast<uint16_t>(text_colour >> 16));
    JAL(draw_text_12, r.ori(a3, a3, static_cast<uint16_t>(text_colour)));
  BLOCK(0x801381EC, 4)
    r.lh(v0, text_box_rec::state, s0);
    r.nop();
    BLEZ(v0, 0x8013822C, r.nop());
  BLOCK(0x801381FC, 10)                               // typing: count up to the hold
    r.lhu(v0, text_box_rec::steps, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, text_box_rec::steps, s0);
    r.lh(v1, text_box_rec::hold, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8013824C, r.li(v0, -1));
  BLOCK(0x80138224, 2)
    J(0x8013824C, r.sh(v0, text_box_rec::state, s0));   // erasing from now on
  BLOCK(0x8013822C, 4)                                // erasing: count down by 4
    r.lh(v0, text_box_rec::steps, s0);
    r.nop();
    BGTZ(v0, 0x80138244, r.nop());
  BLOCK(0x8013823C, 2)
    J(0x8013824C, r.sh(zero, text_box_rec::state, s0));  // closed
  BLOCK(0x80138244, 2)
    r.addiu(v0, v0, -4);
    r.sh(v0, text_box_rec::steps, s0);
  BLOCK(0x8013824C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- add a message: a0 = x, a1 = y, a2 = text, a3 = colour index ----
PSX_ROUTINE(8013825C)
  BLOCK(0x8013825C, 8)
    r.li(v0, message_row_base);
    r.subu(v0, v0, a3);
    r.sll(v0, v0, 6);
    r.ori(t1, v0, style_x);
    r.andi(t1, t1, 0xFFFF);                           // the style
    r.move(v1, zero);
    r.lui(t0, hi(gv_messages));
    r.addiu(t0, t0, lo(gv_messages));
  BLOCK(0x8013827C, 4)
    r.lh(v0, message_rec::frames, t0);
    r.nop();
    BGTZ(v0, 0x801382A8, r.nop());                    // shown: the next entry
  BLOCK(0x8013828C, 7)
    r.sw(a2, message_rec::text, t0);
    r.sh(a0, message_rec::x, t0);
    r.sh(a1, message_rec::y, t0);
    r.li(v0, message_frames);
    r.sh(v0, message_rec::frames, t0);
    JR(ra, r.sh(t1, message_rec::style, t0));
  BLOCK(0x801382A8, 4)
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, message_count);
    BNE(v0, zero, 0x8013827C, r.addiu(t0, t0, message_rec::size));
  BLOCK(0x801382B8, 2)                                // all six shown: dropped
    JR(ra, r.nop());
PSX_END

// ---- draw the messages ----
PSX_ROUTINE(801382C0, 80138320)
  BLOCK(0x801382C0, 10)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.lui(s3, static_cast<uint16_t>(data_hi >> 16));
    r.sw(s2, 24, sp);
    r.move(s2, zero);
    r.sw(s1, 20, sp);
    r.addiu(s1, s3, lo(gv_messages));                 // the entry
    r.sw(s0, 16, sp);
    r.addiu(s0, s1, message_rec::y);                  // the entry + 6
    r.sw(ra, 32, sp);
  BLOCK(0x801382E8, 4)
    r.lhu(v0, 2, s0);                                 // frames
    r.nop();
    BEQ(v0, zero, 0x80138320, r.addiu(v0, v0, -1));   // free
  BLOCK(0x801382F8, 10)
    r.sh(v0, 2, s0);
    r.lhu(v0, 4, s0);                                 // style
    r.nop();
    r.sh(v0, lo(gv_text_style), s3);
    r.lh(a0, -2, s0);                                 // x
    r.lh(a1, 0, s0);                                  // y
    r.lw(a2, message_rec::text, s1);
    r.lui(a3, static_cast<uint16_t>(text_colour >> 16));
    JAL(draw_text_8, r.ori(a3, a3, static_cast<uint16_t>(text_colour)));
  BLOCK(0x80138320, 5)
    r.addiu(s2, s2, 1);
    r.addiu(s0, s0, message_rec::size);
    r.slti(v0, s2, message_count);
    BNE(v0, zero, 0x801382E8, r.addiu(s1, s1, message_rec::size));
  BLOCK(0x80138334, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
