// Sequences that several of the region program's 2D builders share (object code unchanged:
// each expands in place).
#pragma once

#include "psx_routine.h"
#include "guest/region/screen.h"

namespace region_screen {
using namespace psx;
using namespace region;

// 8 instructions: the size of the image_rec at DEF whose texture-page bits are in PAGE:
// t1 := (s16 w) x (4 >> depth) (its low 16 bits are the width), t2 := h. Uses v0, v1.
PSX_INLINE void sprite_size(Cpu& r, Reg def, Reg page) {
    r.lh(t1, image_rec::w, def);
    r.srl(v0, page, 7);
    r.andi(v0, v0, 3);                                // colour depth
    r.li(v1, 4);
    r.srlv(v1, v1, v0);                               // pixels per VRAM unit
    r.mult(t1, v1);
    r.lhu(t2, image_rec::h, def);
    r.mflo(t1);
}

// 4 instructions: vertex I of the textured_quad_packet at a1.
PSX_INLINE void quad_vertex(Cpu& r, int16_t i, Reg x, Reg y, Reg u, Reg v) {
    r.sh(x, quad_packet::vx + quad_packet::stride * i, a1);
    r.sh(y, quad_packet::vy + quad_packet::stride * i, a1);
    r.sb(u, quad_packet::vu + quad_packet::stride * i, a1);
    r.sb(v, quad_packet::vv + quad_packet::stride * i, a1);
}

}  // namespace region_screen

// 5 instructions ending a block: the centring test of a requested position in REG for a
// picture of SIZE (its low 16 bits, s16): t3 := size >> 1, t4 := reg & 0x7FFF; without bit
// 15 on at SKIP, else the next block makes reg := t4 - t3.
#define CENTRE(reg, size, skip)                                         \
    r.sll(t3, size, 16);                                                \
    r.sra(t3, t3, 17);                                                  \
    r.andi(v0, reg, 0x8000);                                            \
    BEQ(v0, zero, skip, r.andi(t4, reg, 0x7FFF));

// 8 instructions ending a block: the cursor moved past the packet just linked (SIZE bytes)
// and a draw_mode_packet filled there by rg_draw_mode_packet(cursor, 0, 1, PAGE, no window).
#define DRAW_MODE_AFTER(size, page)                                     \
    r.lw(a0, gp_rel(gv_packet_ptr), gp);                                \
    r.move(a3, page);                                                   \
    r.addiu(a0, a0, size);                                              \
    r.sw(a0, gp_rel(gv_packet_ptr), gp);                                \
    r.sw(zero, 16, sp);                                                 \
    r.move(a1, zero);                                                   \
    JAL(rg_draw_mode_packet, r.li(a2, 1));

// The sprite group walk: 4 instructions ending the current block, then blocks at W (4) and
// W + 0x10 (3): ENT := the first entry of group NUM (low 16 bits) of gv_sprite_groups, on
// at FOUND; each end entry passed counts NUM down. Uses v0, t9.
#define GROUP_WALK(num, ent, W, found)                                  \
    r.andi(num, num, 0xFFFF);                                           \
    r.lui(ent, hi(gv_sprite_groups));                                   \
    BEQ(num, zero, found, r.addiu(ent, ent, lo(gv_sprite_groups)));     \
  BLOCK((W), 4)                                                         \
    r.lhu(v0, group_entry::w, ent);                                     \
    r.li(t9, group_entry::end_mark);                                    \
    BNE(v0, t9, (W), r.addiu(ent, ent, group_entry::size));             \
  BLOCK((W) + 0x10, 3)                                                  \
    r.addiu(num, num, -1);                                              \
    BNE(num, zero, (W), r.nop());

// The banner step: blocks at B (2), B + 8 (2), B + 0x10 (1) and B + 0x14 (3), entered with
// v0 = (s16) and v1 = (u16) gv_banner_time and the count-down flag in FLAG: without a time
// on at DONE; with one, a non-zero low half of the flag counts it down, then gv_banner_list
// is drawn (rg_sprite_list_draw, which returns to B + 0x20).
#define BANNER_STEP(B, flag, done)                                      \
  BLOCK((B), 2)                                                         \
    BEQ(v0, zero, (done), r.andi(flag, flag, 0xFFFF));                  \
  BLOCK((B) + 0x08, 2)                                                  \
    BEQ(flag, zero, (B) + 0x14, r.addiu(v1, v1, -1));                   \
  BLOCK((B) + 0x10, 1)                                                  \
    r.sh(v1, gp_rel(gv_banner_time), gp);                               \
  BLOCK((B) + 0x14, 3)                                                  \
    r.lw(a0, gp_rel(gv_banner_list), gp);                               \
    JAL(rg_sprite_list_draw, r.nop());

namespace region_screen {

// 6 instructions: DST := the byte offset of the glyph_rec of CODE (s16) from the font
// pointer. Uses TMP.
PSX_INLINE void glyph_entry(Cpu& r, Reg dst, Reg code, Reg tmp) {
    r.sll(dst, code, 16);
    r.sra(dst, dst, 16);
    r.addiu(dst, dst, -32);
    r.sll(tmp, dst, 1);
    r.addu(dst, tmp, dst);
    r.sll(dst, dst, 1);                               // (code - 32) x 6
}

// 4 instructions: V := (s16) (BASE + D), W := (s16) LIMIT, T := V < W (SMALLER: the new value
// lies below the limit) or W < V.
PSX_INLINE void extent_test(Cpu& r, Reg v, Reg base, int16_t d, Reg w, Reg t, bool smaller) {
    r.addiu(v, base, d);
    r.sll(v, v, 16);
    r.sra(v, v, 16);
    if (smaller) r.slt(t, v, w); else r.slt(t, w, v);
}

// 7 instructions: the label-table lookup of the text buffers: v1 := gv_label_table[(s16)
// IDX], t0 := the first code slot (BUF + 6 in the frame), a3 := 0 codes so far.
PSX_INLINE void label_lookup(Cpu& r, Reg idx, int16_t buf) {
    r.sll(idx, idx, 16);
    r.sra(idx, idx, 14);
    r.lui(v0, hi(gv_label_table));
    r.addu(v0, v0, idx);
    r.lw(v1, lo(gv_label_table), v0);
    r.move(a3, zero);
    r.addiu(t0, sp, buf + 6);
}

// 4 instructions: the end code after the label's codes and the position code with palette
// 3 at BUF.
PSX_INLINE void label_close(Cpu& r, int16_t buf) {
    r.li(v0, text_code::end);
    r.sh(v0, 0, t0);
    r.li(v0, text_code::position | 3);
    r.sh(v0, buf, sp);
}

// 8 instructions: colour byte C of the edge slot DST (in the copy at s3) := HI - ((FRAC x
// (HI - LO)) >> 6), HI and LO the bytes of slots HI_SLOT and LO_SLOT of the buffer-0 copies
// at s1.
PSX_INLINE void edge_colour(Cpu& r, int16_t c, Reg frac, int16_t hi_slot, int16_t lo_slot, int16_t dst) {
    r.lbu(v0, hi_slot + tile_packet::r + c, s1);
    r.lbu(v1, lo_slot + tile_packet::r + c, s1);
    r.nop();
    r.subu(v1, v0, v1);
    r.mult(frac, v1);
    r.mflo(v1);
    r.sra(v1, v1, 6);
    r.subu(v0, v0, v1);
    r.sb(v0, dst + tile_packet::r + c, s3);
}

}  // namespace region_screen

// 10 instructions ending a block: the text renderer called on the text in a0 with the
// standard font arguments: entry 14 of gv_ot2d, gv_font_table, 0, (s16) gv_font_clut,
// (s16) gv_font_tpage.
#define TEXT_CALL()                                                     \
    r.lh(v0, gp_rel(gv_font_clut), gp);                                 \
    r.lh(v1, gp_rel(gv_font_tpage), gp);                                \
    r.lw(a1, gp_rel(gv_ot2d), gp);                                      \
    r.lui(a2, hi(gv_font_table));                                       \
    r.addiu(a2, a2, lo(gv_font_table));                                 \
    r.move(a3, zero);                                                   \
    r.sw(v0, 16, sp);                                                   \
    r.addiu(a1, a1, ot2d_text);                                         \
    JAL(rg_text_draw, r.sw(v1, 20, sp));

// The label copy: blocks at B (4) and B + 0x10 (6), entered with v1 = the byte string, t0 =
// the first code slot and a3 = 0: each byte up to the first zero, at most 15, becomes a u16
// code; on at B + 0x28 with t0 past the last code.
#define LABEL_COPY(B)                                                   \
  BLOCK((B), 4)                                                         \
    r.lbu(v0, 0, v1);                                                   \
    r.nop();                                                            \
    BEQ(v0, zero, (B) + 0x28, r.nop());                                 \
  BLOCK((B) + 0x10, 6)                                                  \
    r.sh(v0, 0, t0);                                                    \
    r.addiu(a3, a3, 1);                                                 \
    r.addiu(v1, v1, 1);                                                 \
    r.slti(v0, a3, text_name_max);                                      \
    BNE(v0, zero, (B), r.addiu(t0, t0, 2));

// The walk over a text_string's codes: blocks at B (4), B + 0x10 (4) and five of 2 from B +
// 0x20, then the glyph case at B + 0x48 with the code in v1. Reads the code at CUR into v1
// and steps past it: the end code goes to ON_END; else a3 := code & 0xFFF0 selects ON_POS,
// ON_PAL, ON_BOX, ON_EXT, ON_REP or ON_SKIP for the control classes. Uses K.
#define CODE_CLASS(B, cur, k, on_end, on_pos, on_pal, on_box, on_ext, on_rep, on_skip) \
  BLOCK((B), 4)                                                         \
    r.lhu(v1, 0, cur);                                                  \
    r.li(k, text_code::end);                                            \
    BEQ(v1, k, (on_end), r.addiu(cur, cur, 2));                            \
  BLOCK((B) + 0x10, 4)                                                  \
    r.andi(a3, v1, 0xFFF0);                                             \
    r.li(k, text_code::position);                                       \
    BEQ(a3, k, (on_pos), r.li(k, text_code::palette));                     \
  BLOCK((B) + 0x20, 2)                                                  \
    BEQ(a3, k, (on_pal), r.li(k, text_code::box));                         \
  BLOCK((B) + 0x28, 2)                                                  \
    BEQ(a3, k, (on_box), r.li(k, text_code::extent));                      \
  BLOCK((B) + 0x30, 2)                                                  \
    BEQ(a3, k, (on_ext), r.li(k, text_code::repeat));                      \
  BLOCK((B) + 0x38, 2)                                                  \
    BEQ(a3, k, (on_rep), r.li(k, text_code::skip));                        \
  BLOCK((B) + 0x40, 2)                                                  \
    BEQ(a3, k, (on_skip), r.nop());

// 7 instructions ending a block: the test of pen PEN + D against the gv_text_extent halfword
// at gp offset OFF (below it when SMALLER, else above): v1 := (s16) (pen + d); on at SKIP
// when it does not pass.
#define EXTENT_PASSES(off, pen, d, smaller, skip)                       \
    r.lh(v0, off, gp);                                                  \
    extent_test(r, v1, pen, d, v0, a0, smaller);                        \
    BEQ(a0, zero, (skip), r.nop());

// 8 instructions ending a block: the same test against the layout's extent in LIM (its low
// 16 bits, s16).
#define LIMIT_PASSES(lim, pen, d, smaller, skip)                        \
    r.sll(v0, lim, 16);                                                 \
    r.sra(v0, v0, 16);                                                  \
    extent_test(r, v1, pen, d, v0, a0, smaller);                        \
    BEQ(a0, zero, (skip), r.nop());

namespace region_screen {

// 4 instructions: DST := BASE + ((V x s3) >> 8), s3 the scale in 1/256.
PSX_INLINE void scale_add(Cpu& r, Reg dst, Reg base, Reg v) {
    r.mult(v, s3);
    r.mflo(v);
    r.sra(v, v, 8);
    r.addu(dst, base, v);
}

}  // namespace region_screen

// The advance of the glyph code in v1 (the width and the layout): blocks at B (8), B + 0x20
// (4) and B + 0x30 (SIZED instructions, the first 4 here): t0 := its glyph_rec in the font at
// FONT; the blank code 0 adds its width + 1 to PEN and goes on at ON_BLANK; any other code
// adds its x offset + 1, and the caller's code of the block adds WID, its width. Uses OFF.
#define GLYPH_ADVANCE(B, font, pen, off, wid, on_blank, sized)          \
  BLOCK((B), 8)                                                         \
    glyph_entry(r, off, v1, wid);                                       \
    BNE(v1, zero, (B) + 0x30, r.addu(t0, font, off));                   \
  BLOCK((B) + 0x20, 4)                                                  \
    r.lbu(off, glyph_rec::w, t0);                                       \
    r.addiu(pen, pen, 1);                                               \
    J((on_blank), r.addu(pen, pen, off));                               \
  BLOCK((B) + 0x30, sized)                                              \
    r.lb(off, glyph_rec::dx, t0);                                       \
    r.lbu(wid, glyph_rec::w, t0);                                       \
    r.addu(pen, pen, off);                                              \
    r.addiu(pen, pen, 1);
