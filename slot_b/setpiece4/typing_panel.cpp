// The typing panel (guest 0x8013F848): 18 rows of tiny glyphs drawn each active frame as if
// a text were being typed, then typed on by one glyph. A leaf: it calls nothing.
//
// Drawing, into the frame's packet area (main_rec.packet_ptr, stored back at the end), each
// packet at the head of ordering-table entry 1 of the current buffer:
//   - while (frame_count & 7) <= 3 the cursor: a monochrome line (GP0 0x42, colour 0x0C280A)
//     from x 252 + 3 len to 255 + 3 len at y 92 + 6 row, under the row's next glyph;
//   - every glyph j of every non-empty row r: draw mode 0xE1000228 and a 2 x 5 textured
//     rectangle (GP0 0x66, 0x0C280A) at (252 + 3 j, 88 + 6 r) from u = 4 (v & 7), v 0xB8,
//     CLUT 0x3877, with v = v x 5 + 1 from the row's seed (so a row keeps its look).
// Typing: a pause counts down and at 0 starts one or two new rows (a seed draw); otherwise the
// row grows by one glyph, from the sixth glyph on one time in 16 a pause of 0..63 frames is
// drawn, and a row of 30 glyphs starts a new one. A new row: one time in 32 the panel is
// cleared (row 0, every length 0), past row 17 it scrolls up one row; the row is emptied and
// gets a fresh seed. Every draw advances gv_rand_seed (seed x 5 + 1) and takes bits 8..15.
//
// Frame: 16 bytes, s0..s3 at sp+0..sp+12 (no ra); while drawing s0 = 0x660C280A, s1 =
// 0xE1000228, s2 = 5 and s3 = sp4_panel. t0 = the packet cursor, t1 = ordering-table entry 1.
#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/records.h"
#include "guest/setpiece4/records.h"
#include "slot_b/setpiece4/packet_link.h"

using namespace psx;

namespace {
constexpr uint32_t ot_base = 0x800EC3D0, ot_size = 16504;
constexpr int16_t packet_ptr_off = static_cast<int16_t>(gv_main + main_rec::packet_ptr - 0x800F0000);
constexpr int16_t buf_index_off = static_cast<int16_t>(gv_main + main_rec::buf_index - 0x800F0000);
constexpr int16_t frame_count_off = static_cast<int16_t>(sp4_mode + sp4_mode_rec::frame_count - sp4_panel);
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);
constexpr int16_t glyph_x = 252, glyph_y = 88, cursor_y = 92;
constexpr uint32_t row_glyphs = 30;
}  // namespace

PSX_ROUTINE(8013F848)
  BLOCK(0x8013F848, 22)
    r.addiu(sp, sp, -16);
    r.sw(s0, 0, sp);
    r.sw(s1, 4, sp);
    r.sw(s2, 8, sp);
    r.sw(s3, 12, sp);
    r.lui(v0, 0x800F);
    r.lw(t0, packet_ptr_off, v0);                     // p
    r.lw(v1, buf_index_off, v0);
    r.lui(s3, hi(sp4_panel));
    r.addiu(s3, s3, lo(sp4_panel));
    r.lw(a1, frame_count_off, s3);
    r.li(a0, ot_size);
    r.mult(v1, a0);
    r.lui(t1, hi(ot_base));
    r.addiu(t1, t1, lo(ot_base));
    r.andi(a1, a1, 7);
    r.sltiu(a1, a1, 4);
    r.mflo(v1);
    r.addu(t1, t1, v1);
    r.addiu(t1, t1, 4);                               // entry 1
    BEQ(a1, zero, 0x8013F960, r.nop());                   // the cursor blinks
  BLOCK(0x8013F8A0, 48)  // the cursor: a line under the glyph after the row's last
    r.lw(v0, sp4_panel_rec::row, s3);
    r.nop();
    r.addu(v1, s3, v0);
    r.lbu(v1, sp4_panel_rec::row_len, v1);
    r.lw(v0, sp4_panel_rec::row, s3);
    r.nop();
    r.sll(a0, v0, 1);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 1);
    r.addiu(a0, a0, cursor_y);
    r.sll(a0, a0, 16);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.addiu(a2, a1, glyph_x);
    r.addiu(a1, a1, glyph_x + 3);
    r.andi(a2, a2, 0xFFFF);
    r.andi(a1, a1, 0xFFFF);
    r.or_(a2, a2, a0);
    r.or_(a1, a1, a0);
    r.lui(v0, 0x0300);
    r.sw(v0, 0, t0);
    r.li(v0, 0x420C280A);
    r.sw(v0, 4, t0);
    r.sw(a2, 8, t0);
    r.sw(a1, 12, t0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 16);
  BLOCK(0x8013F960, 16)  // the rows: glyph constants held across the loop
    r.li(s0, 0x660C280A);
    r.li(s1, 0xE1000228);
    r.li(s2, 5);
    r.li(t7, 0x3877B800);
    r.lui(t8, 0x0500);
    r.li(t9, 0x00FFFFFF);
    r.lui(t2, 0xFF00);
    r.move(a3, zero);
    r.move(a2, s3);
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x8013F9A0, 4)  // loop head: row a3
    r.lbu(t3, sp4_panel_rec::row_len, a2);
    r.nop();
    BEQ(t3, zero, 0x8013FA58, r.nop());
  BLOCK(0x8013F9B0, 7)
    r.lbu(t4, sp4_panel_rec::row_seed, a2);          // v
    r.move(t5, zero);
    r.sll(v0, a3, 1);
    r.addu(v0, v0, a3);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, glyph_y);
    r.sll(t6, v0, 16);
  BLOCK(0x8013F9CC, 35)  // glyph t5 of the row
    r.andi(t4, t4, 0xFFFF);
    r.sll(v0, t4, 2);
    r.addu(t4, v0, t4);
    r.addiu(t4, t4, 1);                               // v x 5 + 1
    r.sll(v0, t5, 1);
    r.addu(v0, v0, t5);
    r.addiu(v0, v0, glyph_x);
    r.andi(v0, v0, 0xFFFF);
    r.or_(v0, v0, t6);
    r.andi(v1, t4, 7);
    r.sll(v1, v1, 2);
    r.or_(v1, v1, t7);                                // u = 4 (v & 7), v 0xB8, CLUT
    r.sw(t8, 0, t0);
    r.sw(s1, 4, t0);
    r.sw(s0, 8, t0);
    r.sw(v0, 12, t0);
    r.sw(v1, 16, t0);
    r.sll(a0, s2, 16);
    r.ori(a0, a0, 2);
    r.sw(a0, 20, t0);
    LINK_AT_HEAD(t0, t1, 0, a0, a0);
    r.addiu(t0, t0, 24);
    r.addiu(t5, t5, 1);
    r.slt(v0, t5, t3);
    BNE(v0, zero, 0x8013F9CC, r.nop());
  BLOCK(0x8013FA58, 6)
    r.addiu(a3, a3, 1);
    r.addiu(a2, a2, 1);
    r.slti(v0, a3, sp4_panel_rec::rows);
    r.nop();
    BNE(v0, zero, 0x8013F9A0, r.nop());
  BLOCK(0x8013FA70, 6)  // typing: a pause?
    r.lw(v1, sp4_panel_rec::pause, s3);
    r.move(a3, zero);                                 // n
    r.lui(t4, 0x800B);
    r.lw(t5, sp4_panel_rec::row, s3);
    BEQ(v1, zero, 0x8013FAC0, r.addiu(v1, v1, -1));
  BLOCK(0x8013FA88, 3)
    r.sw(v1, sp4_panel_rec::pause, s3);
    BNE(v1, zero, 0x8013FC54, r.nop());
  BLOCK(0x8013FA94, 11)  // the pause is over: one or two new rows
    SEED_ADVANCE(v0, v1, seed_off, t4, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    r.addiu(a3, v0, 1);
    J(0x8013FB7C, r.nop());
  BLOCK(0x8013FAC0, 15)  // one glyph more
    r.lw(v0, sp4_panel_rec::row, s3);
    r.nop();
    r.addu(v0, s3, v0);
    r.lbu(v1, sp4_panel_rec::row_len, v0);
    r.nop();
    r.addiu(v1, v1, 1);
    r.sb(v1, sp4_panel_rec::row_len, v0);
    r.lw(v0, sp4_panel_rec::row, s3);
    r.nop();
    r.addu(v0, s3, v0);
    r.lbu(v0, sp4_panel_rec::row_len, v0);
    r.nop();
    r.sltiu(v0, v0, 6);
    BNE(v0, zero, 0x8013FB50, r.nop());
  BLOCK(0x8013FAFC, 11)  // from the sixth glyph: one time in 16 a pause
    SEED_ADVANCE(v0, v1, seed_off, t4, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 15);
    BNE(v0, zero, 0x8013FB50, r.nop());
  BLOCK(0x8013FB28, 10)
    SEED_ADVANCE(v0, v1, seed_off, t4, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 63);
    r.sw(v0, sp4_panel_rec::pause, s3);
  BLOCK(0x8013FB50, 8)  // a full row: a new one
    r.lw(v0, sp4_panel_rec::row, s3);
    r.nop();
    r.addu(v0, s3, v0);
    r.lbu(v0, sp4_panel_rec::row_len, v0);
    r.nop();
    r.sltiu(v0, v0, row_glyphs);
    BNE(v0, zero, 0x8013FB74, r.nop());
  BLOCK(0x8013FB70, 1)
    r.li(a3, 1);
  BLOCK(0x8013FB74, 2)  // n new rows
    BLEZ(a3, 0x8013FC54, r.nop());
  BLOCK(0x8013FB7C, 3)
    r.lui(t4, 0x800B);
    r.nop();
    r.nop();
  BLOCK(0x8013FB88, 11)  // loop head: the next row; one time in 32 the panel is cleared
    SEED_ADVANCE(v0, a0, seed_off, t4, r.lw(v1, sp4_panel_rec::row, s3));
    r.addiu(v1, v1, 1);
    r.sw(v1, sp4_panel_rec::row, s3);
    r.andi(v0, v0, 0x1F00);
    BNE(v0, zero, 0x8013FBD8, r.nop());
  BLOCK(0x8013FBB4, 3)
    r.sw(zero, sp4_panel_rec::row, s3);
    r.li(v0, sp4_panel_rec::rows - 1);
    r.addiu(v1, s3, sp4_panel_rec::rows - 1);
  BLOCK(0x8013FBC0, 4)
    r.sb(zero, sp4_panel_rec::row_len, v1);
    r.addiu(v0, v0, -1);
    BGEZ(v0, 0x8013FBC0, r.addiu(v1, v1, -1));
  BLOCK(0x8013FBD0, 2)
    J(0x8013FC18, r.nop());
  BLOCK(0x8013FBD8, 3)  // past the last row: the panel scrolls
    r.li(v0, sp4_panel_rec::rows);
    BNE(v1, v0, 0x8013FC18, r.nop());
  BLOCK(0x8013FBE4, 3)
    r.li(v0, sp4_panel_rec::rows - 1);
    r.sw(v0, sp4_panel_rec::row, s3);
    r.li(t5, 1);
  BLOCK(0x8013FBF0, 10)
    r.addu(v1, s3, t5);
    r.lbu(v0, sp4_panel_rec::row_seed, v1);
    r.lbu(a0, sp4_panel_rec::row_len, v1);
    r.addiu(t5, t5, 1);
    r.sb(v0, sp4_panel_rec::row_seed - 1, v1);
    r.sb(a0, sp4_panel_rec::row_len - 1, v1);
    r.slti(v0, t5, sp4_panel_rec::rows);
    r.nop();
    BNE(v0, zero, 0x8013FBF0, r.nop());
  BLOCK(0x8013FC18, 15)  // the new row: empty, with a fresh seed
    r.lw(v1, sp4_panel_rec::row, s3);
    r.lhu(v0, seed_off, t4);
    r.nop();
    r.addu(v1, s3, v1);
    r.sll(a0, v0, 2);
    r.sb(zero, sp4_panel_rec::row_len, v1);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_off, t4);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sb(v0, sp4_panel_rec::row_seed, v1);
    r.addiu(a3, a3, -1);
    BGTZ(a3, 0x8013FB88, r.nop());
  BLOCK(0x8013FC54, 8)
    r.lui(v0, 0x800F);
    r.sw(t0, packet_ptr_off, v0);
    r.lw(s3, 12, sp);
    r.lw(s2, 8, sp);
    r.lw(s1, 4, sp);
    r.lw(s0, 0, sp);
    JR(ra, r.addiu(sp, sp, 16));
PSX_END
