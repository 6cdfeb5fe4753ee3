// Text of every playfield screen: the style selector (guest 0x80138350) and the two string
// drawers, the 12 x 12 font (0x80138368) and the 8 x 8 font (0x801384CC).
//
// Style: gv_text_style = ((n + 240) << 6) | 0x37, the palette at (880, 240 + n) that every
// glyph packet names. No frame, no calls.
//
// String drawers (a0 = x, a1 = y, a2 = the text, a3 = colour; no result, no calls): every
// byte c up to the NUL becomes a 24-byte sprite packet at main_rec.packet_ptr, linked at the
// head of the ordering-table word main_rec.ot_ptr names: count 5, draw mode 0xE1000239
// (page 576, 256), the colour with command 0x64 over its top byte, x, y, the glyph's u, v,
// gv_text_style (read per glyph) and the cell size. x moves on by the pitch; y stays.
// The glyph index n of a code 0x20..0x64 (0x20..0x5A for the 8 x 8 font) comes from a case
// block whose pc the font's table in the overlay data holds (gv_glyph_cases_12, _8); the
// table's jump leaves to the host, which resumes the drawer at that block. Any other code is
// its own glyph. The case blocks leave n in v1, which held c: the last case block of each
// font is the "n = c" one and is where every case continues.
//   12 x 12: u = 12 (n mod 10), v = 12 (n div 10) + 136 (unsigned division by the
//            reciprocal of 10); frame 16, s0 at sp+0, s1 at sp+4, s2 at sp+8 holding the
//            draw-mode word, the command byte and the cell size; the link is made with
//            word masks (the tag's and the entry's top bytes kept).
//   8 x 8:   u = 8 (n & 15), v = 8 (n >> 4) + 112; no frame; the link is made with the
//            unaligned word stores (shared/frame_buffer.h).
// The packet cursor stays in t0 and is stored back once (also for an empty text). Nothing
// bounds the packet area: the caller leaves 24 bytes per character.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/records.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
static_assert(hi(packet_ptr) == hi(ot_ptr));
constexpr uint32_t glyph_packet_size = 24;
constexpr uint32_t glyph_words = 5;
constexpr uint32_t glyph_draw_mode = 0xE1000239;     // page (576, 256), 4-bit texels, mode 1, dither
constexpr uint32_t gp0_sprite_textured = 0x64;
constexpr uint32_t style_row_base = 0xF0;            // palette rows from 240
constexpr uint32_t style_x = 0x37;                   // palette x 880 / 16
constexpr uint32_t first_code = 0x20;
constexpr uint32_t big_cell = 12, big_row0 = 136;
constexpr uint32_t small_cell = 8, small_row0 = 112;
}  // namespace

PSX_ROUTINE(80138350)
  BLOCK(0x80138350, 6)
    r.addiu(a0, a0, style_row_base);
    r.sll(a0, a0, 6);
    r.ori(a0, a0, style_x);
    r.lui(at, hi(gv_text_style));
    JR(ra, r.sh(a0, lo(gv_text_style), at));
PSX_END

// ---- the 12 x 12 font ----
PSX_ROUTINE(80138368)
  BLOCK(0x80138368, 15)
    r.addiu(sp, sp, -16);
    r.sw(s0, 0, sp);
    r.sw(s1, 4, sp);
    r.sw(s2, 8, sp);
    r.lui(v0, hi(packet_ptr));
    r.lw(t0, lo(packet_ptr), v0);                     // P
    r.lw(t1, lo(ot_ptr), v0);                         // E
    r.lbu(v1, 0, a2);                                 // c
    r.lui(s0, static_cast<uint16_t>(glyph_draw_mode >> 16));
    r.ori(s0, s0, static_cast<uint16_t>(glyph_draw_mode));
    r.li(s1, gp0_sprite_textured);
    r.li(s2, big_cell);
    r.lui(t3, hi(gv_text_style));
    BEQ(v1, zero, 0x801384B0, r.li(t9, glyph_words));  // empty text
  BLOCK(0x801383A4, 12)                               // one glyph: the fixed part
    r.sw(a3, 8, t0);                                  // colour
    r.sb(t9, 3, t0);
    r.sw(s0, 4, t0);
    r.sb(s1, 11, t0);
    r.sh(a0, 12, t0);
    r.sh(a1, 14, t0);
    r.sh(s2, 20, t0);
    r.sh(s2, 22, t0);
    r.addiu(t2, v1, -static_cast<int16_t>(first_code));
    r.sltiu(v0, t2, glyph_cases_12_words);
    BEQ(v0, zero, 0x80138418, r.sll(t2, t2, 2));      // outside the table: n = c
  BLOCK(0x801383D4, 6)
    r.lui(at, hi(gv_glyph_cases_12));
    r.addu(at, at, t2);
    r.lw(t2, lo(gv_glyph_cases_12), at);
    r.nop();
    JR(t2, r.nop());                                  // the code's case block
  BLOCK(0x801383EC, 2)
    J(0x80138418, r.addiu(v1, v1, -0x30));
  BLOCK(0x801383F4, 2)
    J(0x80138418, r.addiu(v1, v1, -0x37));
  BLOCK(0x801383FC, 2)
    J(0x80138418, r.addiu(v1, v1, -0x39));
  BLOCK(0x80138404, 2)
    J(0x80138418, r.li(v1, 36));
  BLOCK(0x8013840C, 2)
    J(0x80138418, r.li(v1, 38));
  BLOCK(0x80138414, 1)
    r.li(v1, 39);
  BLOCK(0x80138418, 38)                               // n in v1: the cell, the link
    r.lui(at, 0xCCCC);
    r.ori(at, at, 0xCCCD);
    r.multu(v1, at);
    r.lhu(t4, lo(gv_text_style), t3);
    r.mfhi(t5);
    r.srl(t5, t5, 3);                                 // q = n / 10
    r.sll(v0, t5, 2);
    r.addu(v0, v0, t5);
    r.sll(v0, v0, 1);                                 // 10 q
    r.subu(t6, v1, v0);                               // r
    r.sll(t7, t5, 1);
    r.addu(t7, t7, v0);
    r.addiu(t7, t7, big_row0);                        // v = 12 q + 136
    r.sll(v0, t6, 1);
    r.addu(v0, v0, t6);
    r.sll(t6, v0, 2);                                 // u = 12 r
    r.sb(t6, 16, t0);
    r.sb(t7, 17, t0);
    r.sh(t4, 18, t0);
    r.lw(v0, 0, t1);                                  // link: tag = tag top | E's link
    r.lw(t8, 0, t0);
    r.lui(at, 0x00FF);
    r.ori(at, at, 0xFFFF);
    r.lui(t5, 0xFF00);
    r.and_(t8, t8, t5);
    r.and_(v0, v0, at);
    r.or_(t8, t8, v0);
    r.sw(t8, 0, t0);
    r.lw(v0, 0, t1);                                  //       E = E top | P
    r.and_(t8, t0, at);
    r.and_(v0, v0, t5);
    r.or_(v0, v0, t8);
    r.sw(v0, 0, t1);
    r.addiu(a2, a2, 1);
    r.lbu(v1, 0, a2);
    r.addiu(t0, t0, glyph_packet_size);
    BNE(v1, zero, 0x801383A4, r.addiu(a0, a0, big_cell));
  BLOCK(0x801384B0, 7)
    r.lui(v0, hi(packet_ptr));
    r.sw(t0, lo(packet_ptr), v0);
    r.lw(s2, 8, sp);
    r.lw(s1, 4, sp);
    r.lw(s0, 0, sp);
    JR(ra, r.addiu(sp, sp, 16));
PSX_END

// ---- the 8 x 8 font ----
PSX_ROUTINE(801384CC)
  BLOCK(0x801384CC, 11)
    r.lui(v0, hi(packet_ptr));
    r.lw(t0, lo(packet_ptr), v0);                     // P
    r.lw(t1, lo(ot_ptr), v0);                         // E
    r.lbu(v1, 0, a2);                                 // c
    r.lui(t4, static_cast<uint16_t>(glyph_draw_mode >> 16));
    r.ori(t4, t4, static_cast<uint16_t>(glyph_draw_mode));
    r.li(t5, gp0_sprite_textured);
    r.li(t6, small_cell);
    r.lui(t3, hi(gv_text_style));
    BEQ(v1, zero, 0x80138594, r.li(t9, glyph_words));  // empty text
  BLOCK(0x801384F8, 7)                                // one glyph
    r.sw(a3, 8, t0);                                  // colour
    r.sb(t9, 3, t0);
    r.sw(t4, 4, t0);
    r.addiu(t2, v1, -static_cast<int16_t>(first_code));
    r.sltiu(v0, t2, glyph_cases_8_words);
    BEQ(v0, zero, 0x80138538, r.sll(t2, t2, 2));      // outside the table: n = c
  BLOCK(0x80138514, 6)
    r.lui(at, hi(gv_glyph_cases_8));
    r.addu(at, at, t2);
    r.lw(t2, lo(gv_glyph_cases_8), at);
    r.nop();
    JR(t2, r.nop());                                  // the code's case block
  BLOCK(0x8013852C, 2)
    J(0x80138538, r.addiu(v1, v1, -0x30));
  BLOCK(0x80138534, 1)
    r.addiu(v1, v1, -0x36);
  BLOCK(0x80138538, 23)                               // n in v1
    r.sb(t5, 11, t0);
    r.sh(a0, 12, t0);
    r.sh(a1, 14, t0);
    r.sh(t6, 20, t0);
    r.sh(t6, 22, t0);
    r.andi(v0, v1, 15);
    r.sll(v0, v0, 3);                                 // u = 8 (n & 15)
    r.srl(t7, v1, 4);
    r.sll(t7, t7, 3);
    r.addiu(t7, t7, small_row0);                      // v = 8 (n >> 4) + 112
    r.lhu(t8, lo(gv_text_style), t3);
    r.sb(v0, 16, t0);
    r.sb(t7, 17, t0);
    r.sh(t8, 18, t0);
    OT_LINK(t0, t1, v0, t8);
    r.addiu(a2, a2, 1);
    r.lbu(v1, 0, a2);
    r.addiu(t0, t0, glyph_packet_size);
    BNE(v1, zero, 0x801384F8, r.addiu(a0, a0, small_cell));
  BLOCK(0x80138594, 3)
    r.lui(v0, hi(packet_ptr));
    JR(ra, r.sw(t0, lo(packet_ptr), v0));
PSX_END
