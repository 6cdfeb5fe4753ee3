// The demonstration's cursor: its controller (guest 0x8013D044), which eases gv_cursor
// toward the point of a target, and the overlay (0x8013D1F0) that loop B draws with it.
//
// Controller, a0 = target (signed): 0 parks the cursor at (0, 190) and switches it off;
// 1 and 2 ease x toward 148 or 236 and y toward 190 (res_approach_value, rate 8; the new x
// is stored before y's call) and record the target; 3 follows marker 0 when it is in use:
// the view matrix loaded into the GTE, the marker's (x, y, 0xA40) projected with RTPS at
// scratch 0x1F800020 (its y + 2 there), x and y eased toward the projection, the target 3
// and the projected word kept in mark_x / mark_y; with marker 0 free the target becomes 0
// and nothing else happens. Other targets store nothing. A target above 0 that differs from
// the one found on entry plays sound 0x24 (not for target 3 with marker 0 free).
// Frame: 48 bytes, s0..s6 at sp+16..40, ra at sp+44. s1 = gv_cursor, s2 = 0x80140000,
// s3 = the target, s6 = the old target; for target 3 s4 = gv_markers, s5 = 0x80140000 and
// s0 = gv_view_matrix across the two loads, then the scratch page.
//
// Overlay: while the cursor has a target, three square outlines turn around it (32 units of
// 4096 per frame, square i 64 units ahead, half-diagonal 32 pixels: c = cos >> 7,
// s = sin >> 7), semi-transparent green poly-lines 0x4E with g = 0x40, 0x60, 0x80; the packet
// cursor is stored back. Up to counter 1664 the captions follow: leader lines 0x42 (g = 0xA0)
// ending at (148, 190), (236, 190) and, while marker 0 is in use, at (mark_x, mark_y), each
// starting 32 up and 32 to the side (to the right for the second); an additive draw-mode
// packet; text style 2 and four labels (12 x 12 font); a fifth label at (mark_x - 64,
// mark_y - 44) while the target is 3 and marker 0 is in use. Every packet goes to the head
// of main_rec.ot_ptr's entry. Frame: 56 bytes, s0..s7 at sp+16..44, fp at sp+48, ra at
// sp+52. s2 = the packet cursor, s1 = s2 + 2 in the squares, s3/s5 = the square's centre,
// then the end of the last leader line; s4 = i, s6 = the square's colour word, s7 = the
// counter's page, fp = gv_main, s0 = 2 i, then sin >> 7.
#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x80140000;
constexpr uint32_t counter_page = 0x800F0000;
constexpr int16_t frame_count = static_cast<int16_t>(gv_main + main_rec::frame_count - counter_page);
constexpr int16_t packet_ptr = static_cast<int16_t>(gv_main + main_rec::packet_ptr - counter_page);
constexpr int16_t cur_x = static_cast<int16_t>(gv_cursor + cursor_rec::x - page);           // -720
constexpr int16_t cur_y = static_cast<int16_t>(gv_cursor + cursor_rec::y - page);
constexpr int16_t cur_target = static_cast<int16_t>(gv_cursor + cursor_rec::target - page);
constexpr int16_t mark_x = static_cast<int16_t>(gv_cursor + cursor_rec::mark_x - page);
constexpr int16_t mark_y = static_cast<int16_t>(gv_cursor + cursor_rec::mark_y - page);
constexpr int16_t marker0_kind = static_cast<int16_t>(gv_markers + marker_rec::kind - page); // -778
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t point = 0x20;                       // scratch s16 x, y, z / the projected word
constexpr uint32_t cmd_rtps = 0x180001;               // RTPS, sf = 1
constexpr int16_t rate = 8;
constexpr int16_t left_x = 148, right_x = 236, stick_y = 190;
constexpr uint32_t sound_target = 0x24;

// The overlay's packets.
constexpr int16_t square_colour = 0x4000, colour_step = 0x2000;
constexpr uint32_t square_len = 7, square_code = 0x4C, semi_bit = 2;
constexpr int16_t square_size = 32;
constexpr uint32_t line_colour = 0xA000, line_len = 3, line_code = 0x42;
constexpr int16_t line_size = 16, line_reach = 32;
constexpr uint32_t mode_word = 0xE1000220, mode_len = 1;
constexpr int16_t mode_size = 8;
constexpr int16_t last_caption = 1664;
constexpr uint32_t text_colour = 0x808080;
}  // namespace

// ---- the controller ----
// The body "covers the blocks 0x8013D0DC, 0x8013D0F0, 0x8013D124, 0x8013D12C, 0x8013D184, 0x8013D1A0,
// 0x8013D1B0, 0x8013D1B8, 0x8013D1C0 and 0x8013D1C8".
PSX_BODY_ACCEPTS(8013D044, 8013D0DC, 8013D0F0, 8013D124, 8013D12C, 8013D184, 8013D1A0, 8013D1B0, 8013D1B8,
                 8013D1C0, 8013D1C8)
PSX_ROUTINE(8013D044, 8013D0DC, 8013D0F0, 8013D124, 8013D12C, 8013D184, 8013D1A0, 8013D1C8)
  BLOCK(0x8013D044, 17)
    r.addiu(sp, sp, -48);
    r.sw(s3, 28, sp);
    r.move(s3, a0);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_cursor));
    r.addiu(s1, s1, lo(gv_cursor));
    r.sw(s2, 24, sp);
    r.lui(s2, hi(page));
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s0, 16, sp);
    r.lw(s6, cursor_rec::target, s1);                 // the old target
    r.li(v0, 1);
    BEQ(s3, v0, 0x8013D0C4, r.slti(v0, s3, 2));
  BLOCK(0x8013D088, 2)
    BEQ(v0, zero, 0x8013D0AC, r.li(v0, 2));
  BLOCK(0x8013D090, 2)                                // negative: nothing
    BNE(s3, zero, 0x8013D1B0, r.nop());
  BLOCK(0x8013D098, 5)                                // 0: parked, off
    r.li(v0, stick_y);
    r.sh(zero, cur_x, s2);
    r.sh(v0, cursor_rec::y, s1);
    J(0x8013D1B0, r.sw(zero, cursor_rec::target, s1));
  BLOCK(0x8013D0AC, 2)
    BEQ(s3, v0, 0x8013D0CC, r.li(v0, 3));
  BLOCK(0x8013D0B4, 2)
    BEQ(s3, v0, 0x8013D0FC, r.nop());
  BLOCK(0x8013D0BC, 2)                                // 4 and above: nothing
    J(0x8013D1B0, r.nop());
  // ---- 1 and 2: the two stick points ----
  BLOCK(0x8013D0C4, 2)
    J(0x8013D0D0, r.li(a1, left_x));
  BLOCK(0x8013D0CC, 1)
    r.li(a1, right_x);
  BLOCK(0x8013D0D0, 3)
    r.lh(a0, cur_x, s2);
    JAL(res_approach_value, r.li(a2, rate));
  BLOCK(0x8013D0DC, 5)
    r.sh(v0, cur_x, s2);
    r.lh(a0, cursor_rec::y, s1);
    r.li(a1, stick_y);
    JAL(res_approach_value, r.li(a2, rate));
  BLOCK(0x8013D0F0, 3)
    r.sh(v0, cursor_rec::y, s1);
    J(0x8013D1B0, r.sw(s3, cursor_rec::target, s1));
  // ---- 3: marker 0 ----
  BLOCK(0x8013D0FC, 5)
    r.lui(s5, hi(page));
    r.lh(v0, marker0_kind, s5);
    r.lui(s0, hi(gv_view_matrix));
    BNE(v0, zero, 0x8013D118, r.addiu(s4, s5, static_cast<int16_t>(gv_markers - page)));
  BLOCK(0x8013D110, 2)                                // marker 0 free: off, silent
    J(0x8013D1C8, r.sw(zero, cursor_rec::target, s1));
  BLOCK(0x8013D118, 3)
    r.addiu(s0, s0, lo(gv_view_matrix));
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013D124, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013D12C, 22)                               // the marker projected
    r.lui(s0, hi(scratch));
    r.lh(v0, marker_rec::x, s4);
    r.lh(v1, marker_rec::y, s4);
    r.li(a0, play_plane_z);
    r.sh(v0, point + 0, s0);
    r.sh(v1, point + 2, s0);
    r.sh(a0, point + 4, s0);
    r.lwc2(gte_vxy0, point + 0, s0);
    r.lwc2(gte_vz0, point + 4, s0);
    r.nop();
    r.nop();
    r.cop2(cmd_rtps);
    r.swc2(gte_sxy2, point + 0, s0);
    r.lhu(v0, point + 2, s0);
    r.lhu(a1, point + 0, s0);
    r.addiu(v0, v0, 2);                               // the screen y + 2
    r.sh(v0, point + 2, s0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.lh(a0, cur_x, s2);
    JAL(res_approach_value, r.li(a2, rate));
  BLOCK(0x8013D184, 7)
    r.sh(v0, cur_x, s2);
    r.lh(a0, cur_y, s2);
    r.lhu(v0, point + 2, s0);
    r.li(a2, rate);
    r.sll(a1, v0, 16);
    JAL(res_approach_value, r.sra(a1, a1, 16));
  BLOCK(0x8013D1A0, 4)
    r.sh(v0, cursor_rec::y, s1);
    r.lw(v0, point, s0);
    r.sw(s3, cursor_rec::target, s1);
    r.sw(v0, cursor_rec::mark_x, s1);                 // mark_x, mark_y as one word
  // ---- the sound of a new target ----
  BLOCK(0x8013D1B0, 2)
    BLEZ(s3, 0x8013D1C8, r.nop());
  BLOCK(0x8013D1B8, 2)
    BEQ(s3, s6, 0x8013D1C8, r.nop());
  BLOCK(0x8013D1C0, 2)
    JAL(res_play_sound, r.li(a0, sound_target));
  BLOCK(0x8013D1C8, 10)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the overlay ----
// A 7-instruction block at B: the label TEXT at (X, Y) in the 12 x 12 font.
#define LABEL(B, X, Y, TEXT)                                        \
  BLOCK((B), 7)                                                     \
    r.li(a0, X);                                                    \
    r.li(a1, Y);                                                    \
    r.lui(a2, hi(TEXT));                                            \
    r.addiu(a2, a2, lo(TEXT));                                      \
    r.lui(a3, static_cast<uint16_t>(text_colour >> 16));            \
    JAL(draw_text_12, r.ori(a3, a3, static_cast<uint16_t>(text_colour)));

// The body carries "the same guest code from the square loop's head 0x8013D258 on (all the block
// starts ... but 0x8013D23C)".
PSX_BODY_ACCEPTS(8013D1F0, 8013D258, 8013D26C, 8013D284, 8013D32C, 8013D344, 8013D374, 8013D37C, 8013D38C,
                 8013D39C, 8013D3A8, 8013D3AC, 8013D3B0, 8013D3BC, 8013D3C4, 8013D3C8, 8013D3FC, 8013D40C,
                 8013D44C, 8013D468, 8013D484, 8013D4A0, 8013D4BC, 8013D4D0, 8013D4E0, 8013D4F8)
PSX_ROUTINE(8013D1F0, 8013D26C, 8013D284, 8013D44C, 8013D468, 8013D484, 8013D4A0, 8013D4BC, 8013D4F8)
  BLOCK(0x8013D1F0, 19)
    r.addiu(sp, sp, -56);
    r.sw(ra, 52, sp);
    r.sw(fp, 48, sp);
    r.sw(s7, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(v0, hi(page));
    r.lw(v1, cur_target, v0);
    r.lui(v0, hi(gv_main));
    r.addiu(v0, v0, lo(gv_main));
    r.lw(s2, main_rec::packet_ptr, v0);               // p
    r.move(s4, zero);
    BEQ(v1, zero, 0x8013D32C, r.lui(s7, hi(counter_page)));   // no target: no squares
  BLOCK(0x8013D23C, 7)
    r.addiu(fp, s7, static_cast<int16_t>(gv_main - counter_page));
    r.li(s6, square_colour);
    r.addiu(s1, s2, 2);
    r.lui(v0, hi(gv_cursor));
    r.addiu(v0, v0, lo(gv_cursor));
    r.lh(s3, cursor_rec::x, v0);
    r.lh(s5, cursor_rec::y, v0);
  // ---- the three squares ----
  BLOCK(0x8013D258, 5)
    r.lw(a0, frame_count, s7);
    r.sll(s0, s4, 1);
    r.addu(a0, a0, s0);
    JAL(res_sin, r.sll(a0, a0, 5));
  BLOCK(0x8013D26C, 6)
    r.lw(a0, frame_count, s7);
    r.nop();
    r.addu(a0, a0, s0);
    r.sll(a0, a0, 5);
    JAL(res_cos, r.sra(s0, v0, 7));                   // s
  BLOCK(0x8013D284, 42)
    r.sra(v1, v0, 7);                                 // c
    r.li(v0, square_len);
    r.sb(v0, 1, s1);
    r.sw(s6, 2, s1);                                  // the colour word
    r.li(v0, square_code);
    r.sb(v0, 5, s1);
    r.addu(v0, s3, v1);
    r.sh(v0, 6, s1);                                  // x0 = cx + c
    r.addu(a0, s5, s0);
    r.sh(a0, 8, s1);                                  // y0 = cy + s
    r.subu(a1, s3, s0);
    r.sh(a1, 10, s1);                                 // x1 = cx - s
    r.addu(a1, s5, v1);
    r.sh(a1, 12, s1);                                 // y1 = cy + c
    r.subu(a1, s3, v1);
    r.sh(a1, 14, s1);                                 // x2 = cx - c
    r.subu(a1, s5, s0);
    r.sh(a1, 16, s1);                                 // y2 = cy - s
    r.addu(a1, s3, s0);
    r.sh(a1, 18, s1);                                 // x3 = cx + s
    r.subu(a1, s5, v1);
    r.sh(a1, 20, s1);                                 // y3 = cy - c
    r.sh(v0, 22, s1);                                 // back to the first point
    r.sh(a0, 24, s1);
    r.lui(v0, 0x5555);
    r.ori(v0, v0, 0x5555);
    r.sw(v0, 26, s1);                                 // end of the poly-line
    r.lbu(v0, 5, s1);
    r.lw(a0, main_rec::ot_ptr, fp);
    r.ori(v0, v0, semi_bit);
    r.sb(v0, 5, s1);
    OT_LINK(s2, a0, v1, v0);
    r.addiu(s2, s2, square_size);
    r.addiu(s1, s1, square_size);
    r.addiu(s6, s6, colour_step);
    r.addiu(s4, s4, 1);
    r.slti(v0, s4, 3);
    BNE(v0, zero, 0x8013D258, r.nop());
  BLOCK(0x8013D32C, 6)
    r.sw(s2, packet_ptr, s7);
    r.lw(v0, frame_count, s7);
    r.addiu(fp, s7, static_cast<int16_t>(gv_main - counter_page));
    r.sltiu(v0, v0, last_caption + 1);
    BEQ(v0, zero, 0x8013D4F8, r.nop());               // past 1664: no captions
  // ---- the leader lines, j = 0, 1, 2 in a3 ----
  BLOCK(0x8013D344, 12)
    r.move(a3, zero);
    r.lui(t4, hi(page));
    r.ori(t3, zero, line_colour);
    r.li(t2, line_len);
    r.li(t1, line_code);
    r.li(t5, left_x);
    r.li(t6, stick_y);
    r.li(t7, right_x);
    r.li(t8, 1);
    r.li(t9, 3);
    r.move(s3, t5);
    r.move(s5, t6);
  BLOCK(0x8013D374, 2)
    BNE(a3, zero, 0x8013D38C, r.nop());
  BLOCK(0x8013D37C, 4)                                // the left stick's point
    r.move(s3, t5);
    r.move(s5, t6);
    J(0x8013D3B0, r.nop());
  BLOCK(0x8013D38C, 4)
    r.lh(v1, marker0_kind, t4);
    r.move(a2, t6);
    BEQ(a3, t8, 0x8013D3AC, r.move(s3, t7));          // the right stick's point
  BLOCK(0x8013D39C, 3)                                // marker 0's point, while it is in use
    r.lh(a1, mark_x, t4);
    BEQ(v1, zero, 0x8013D3FC, r.lh(a2, mark_y, t4));
  BLOCK(0x8013D3A8, 1)
    r.move(s3, a1);
  BLOCK(0x8013D3AC, 1)
    r.move(s5, a2);
  BLOCK(0x8013D3B0, 3)                                // the start: 32 up, 32 to the side
    r.li(v0, 1);
    BNE(a3, v0, 0x8013D3C4, r.addiu(a1, s5, -line_reach));
  BLOCK(0x8013D3BC, 2)
    J(0x8013D3C8, r.addiu(a0, s3, line_reach));
  BLOCK(0x8013D3C4, 1)
    r.addiu(a0, s3, -line_reach);
  BLOCK(0x8013D3C8, 13)
    r.lw(t0, main_rec::ot_ptr, fp);
    r.sw(t3, 4, s2);
    r.sb(t2, 3, s2);
    r.sb(t1, 7, s2);
    r.sh(a0, 8, s2);
    r.sh(a1, 10, s2);
    r.sh(s3, 12, s2);
    r.sh(s5, 14, s2);
    OT_LINK(s2, t0, v1, v0);
    r.addiu(s2, s2, line_size);
  BLOCK(0x8013D3FC, 4)
    r.addiu(a3, a3, 1);
    r.slt(v0, a3, t9);
    BNE(v0, zero, 0x8013D374, r.nop());
  // ---- the draw mode, then the labels ----
  BLOCK(0x8013D40C, 16)
    r.li(v0, mode_len);
    r.sb(v0, 3, s2);
    r.lui(v0, static_cast<uint16_t>(mode_word >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(mode_word));
    r.sw(v0, 4, s2);
    r.lw(a0, main_rec::ot_ptr, fp);
    r.nop();
    OT_LINK(s2, a0, v1, v0);
    r.addiu(v0, s2, mode_size);
    r.sw(v0, main_rec::packet_ptr, fp);
    r.move(s2, v0);
    JAL(set_text_style, r.li(a0, 2));
  LABEL(0x8013D44C, 64, 148, gv_label_l1)
  LABEL(0x8013D468, 28, 136, gv_label_l2)
  LABEL(0x8013D484, 270, 148, gv_label_r1)
  LABEL(0x8013D4A0, 234, 136, gv_label_r2)
  BLOCK(0x8013D4BC, 5)                                // the fifth: target 3 and marker 0 in use
    r.lui(s0, hi(page));
    r.lw(v1, cur_target, s0);
    r.li(v0, 3);
    BNE(v1, v0, 0x8013D4F8, r.nop());
  BLOCK(0x8013D4D0, 4)
    r.lh(v0, marker0_kind, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D4F8, r.addiu(a0, s3, -64));
  BLOCK(0x8013D4E0, 6)
    r.addiu(a1, s5, -44);
    r.lui(a2, hi(gv_label_mark));
    r.addiu(a2, a2, lo(gv_label_mark));
    r.lui(a3, static_cast<uint16_t>(text_colour >> 16));
    JAL(draw_text_12, r.ori(a3, a3, static_cast<uint16_t>(text_colour)));
  BLOCK(0x8013D4F8, 12)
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
#undef LABEL
