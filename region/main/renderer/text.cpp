// The region program's text renderer and its width measure (guest 0x80102034..0x8010214F and
// 0x80102150..0x8010253F). A text_string is u16 codes to 0xFFFF, classed by code & 0xFFF0
// (n = code & 15): 0xFF00 position (x, y follow; x bits 14-15: 01 right-aligned at x &
// 0x3FFF, 10 centred there, else x as read; then palette n), 0xFF10 palette (CLUT base + n),
// 0xFF20 box (x, y, w, h follow), 0xFF30 extent reset (n = 0) or draw, 0xFF40 the code at
// index n of the string drawn as a glyph, 0xFF50 skip n codes; 0 a blank of the width of the
// entry before code 32's (font - 188) + 1; any other code a glyph of the font entry at font +
// (s16 code - 32) x 6 (glyph_rec), advancing by x offset + width + 1.
//
//   0x80102034 width (a0 = first code, a1 = font; leaf, uses v0, v1, a0, a2, a3, t0, t1, t2):
//              the advance of the codes up to the next position or end code, v0 = its low 16
//              bits sign-extended; a repeat code counts from a0.
//   0x80102150 renderer (a0 = text, a1 = entry, a2 = font, a3 = added to each glyph's uv,
//              sp+16 = CLUT base, sp+20 = texture-page value): per glyph a sprite_packet (code
//              0x65), per box and extent draw a tile_packet (0x62000000), each linked into a1;
//              last a draw_mode_packet (rg_draw_mode_packet(cursor, 0, 1, page, none)) linked
//              there too, so it is drawn first. The pen starts at (0, 0); after each glyph or
//              blank gv_text_extent's y range takes in pen y - 1 .. pen y + 17, after every
//              code its x range pen x - 2 .. pen x + 2 (s16 compares).
//              Frame 88: s0..s7 +24, fp +56, ra +60. s0 cursor, s1 entry, s2 font, s3 uv add,
//              s4 CLUT base, s5 CLUT id, s6 pen x, s7 pen y, fp the string's start.
#include "psx_routine.h"
#include "guest/region/screen.h"
#include "screen_steps.h"

using namespace psx;
using namespace region;
using namespace region_screen;

namespace {
constexpr int16_t ext_min_x = gp_rel(gv_text_extent), ext_min_y = gp_rel(gv_text_extent + 2),
                  ext_max_x = gp_rel(gv_text_extent + 4), ext_max_y = gp_rel(gv_text_extent + 6);
}  // namespace

// ---- width ----
PSX_ROUTINE(80102034)
  BLOCK(0x80102034, 2)
    r.move(v0, zero);
    r.move(a2, a0);                                   // base of repeat codes
  CODE_CLASS(0x8010203C, a0, t0, 0x801020F8, 0x801020F8, 0x8010203C, 0x801020CC, 0x8010203C, 0x801020D4, 0x801020E8)
  GLYPH_ADVANCE(0x80102084, a1, v0, t1, t2, 0x8010203C, 6)  // v1 = a glyph code
    J(0x8010203C, r.addu(v0, v0, t2));
  BLOCK(0x801020CC, 2)
    J(0x8010203C, r.addiu(a0, a0, 8));                // over x, y, w, h
  BLOCK(0x801020D4, 5)
    r.andi(v1, v1, 15);
    r.sll(v1, v1, 1);
    r.addu(v1, a2, v1);
    J(0x80102084, r.lhu(v1, 0, v1));
  BLOCK(0x801020E8, 4)
    r.andi(v1, v1, 15);
    r.sll(v1, v1, 1);
    J(0x8010203C, r.addu(a0, a0, v1));
  BLOCK(0x801020F8, 3)
    r.sll(v0, v0, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END

// ---- renderer ----
PSX_ROUTINE(80102150)
  BLOCK(0x80102150, 20)
    r.addiu(sp, sp, -88);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(s6, 48, sp);
    r.sw(s7, 52, sp);
    r.sw(fp, 56, sp);
    r.sw(ra, 60, sp);
    r.move(s0, a0);
    r.move(fp, a0);                                   // the string's start
    r.move(s1, a1);
    r.move(s2, a2);
    r.move(s3, a3);
    r.lhu(s4, 104, sp);                               // CLUT base
    r.move(s6, zero);
    r.move(s7, zero);
    r.move(s5, s4);
  CODE_CLASS(0x801021A0, s0, v0, 0x80102450, 0x801022D0, 0x80102330, 0x8010233C, 0x80102378, 0x801023EC, 0x80102400)
  BLOCK(0x801021E8, 8)                                // v1 = a glyph code
    glyph_entry(r, v0, v1, a0);
    BNE(v1, zero, 0x80102218, r.addu(t0, s2, v0));
  BLOCK(0x80102208, 4)
    r.lbu(v0, glyph_rec::w, t0);
    r.addiu(s6, s6, 1);
    J(0x8010228C, r.addu(s6, s6, v0));
  BLOCK(0x80102218, 25)
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    r.li(v0, sprite_packet::words);
    r.sb(v0, 3, a1);
    r.li(v0, sprite_packet::raw);
    r.sb(v0, sprite_packet::code, a1);
    r.lb(v0, glyph_rec::dx, t0);
    r.lb(v1, glyph_rec::dy, t0);
    r.addu(a0, s6, v0);
    r.sh(a0, sprite_packet::x, a1);
    r.addu(a0, s7, v1);
    r.sh(a0, sprite_packet::y, a1);
    r.lhu(a0, glyph_rec::uv, t0);
    r.nop();
    r.addu(a0, a0, s3);
    r.sh(a0, sprite_packet::uv, a1);
    r.sh(s5, sprite_packet::clut, a1);
    r.lbu(a0, glyph_rec::w, t0);
    r.lbu(a2, glyph_rec::h, t0);
    r.sh(a0, sprite_packet::w, a1);
    r.sh(a2, sprite_packet::h, a1);
    r.addu(s6, s6, v0);                               // pen x + x offset + width + 1
    r.addiu(s6, s6, 1);
    r.addu(s6, s6, a0);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x8010227C, 4)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.nop();
    r.addiu(v0, v0, sprite_packet::size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
  BLOCK(0x8010228C, 7)                                // the y extent takes in the glyph
    EXTENT_PASSES(ext_min_y, s7, -1, true, 0x801022AC)
  BLOCK(0x801022A8, 1)
    r.sh(v1, ext_min_y, gp);
  BLOCK(0x801022AC, 7)
    EXTENT_PASSES(ext_max_y, s7, 17, false, 0x8010240C)
  BLOCK(0x801022C8, 2)
    J(0x8010240C, r.sh(v1, ext_max_y, gp));
  BLOCK(0x801022D0, 10)                               // position code: x, y
    r.andi(v0, v1, 15);
    r.addu(s5, s4, v0);                               // its palette
    r.lhu(a0, 0, s0);
    r.lhu(s7, 2, s0);
    r.addiu(s0, s0, 4);
    r.andi(s6, a0, 0x3FFF);
    r.andi(v0, a0, text_code::flag_mask);
    r.li(v1, text_code::right);
    BEQ(v0, v1, 0x80102308, r.li(v1, text_code::centre));
  BLOCK(0x801022F8, 2)
    BEQ(v0, v1, 0x8010231C, r.move(a0, s0));
  BLOCK(0x80102300, 2)
    J(0x8010240C, r.lhu(s6, -4, s0));                 // x as read, flag bits included
  BLOCK(0x80102308, 3)
    r.move(a0, s0);
    JAL(rg_text_width, r.move(a1, s2));
  BLOCK(0x80102314, 2)
    J(0x8010240C, r.subu(s6, s6, v0));
  BLOCK(0x8010231C, 2)
    JAL(rg_text_width, r.move(a1, s2));
  BLOCK(0x80102324, 3)
    r.sra(v0, v0, 1);
    J(0x8010240C, r.subu(s6, s6, v0));
  BLOCK(0x80102330, 3)
    r.andi(v0, v1, 15);
    J(0x8010240C, r.addu(s5, s4, v0));
  BLOCK(0x8010233C, 15)                               // box: x, y, w, h
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    r.li(v0, tile_packet::words);
    r.sb(v0, 3, a1);
    r.lui(v0, tile_packet::shade_box >> 16);
    r.sw(v0, 4, a1);
    r.lhu(v0, 0, s0);
    r.lhu(v1, 2, s0);
    r.sh(v0, tile_packet::x, a1);
    r.sh(v1, tile_packet::y, a1);
    r.lhu(v0, 4, s0);
    r.lhu(v1, 6, s0);
    r.sh(v0, tile_packet::w, a1);
    r.sh(v1, tile_packet::h, a1);
    J(0x801023D0, r.addiu(s0, s0, 8));
  BLOCK(0x80102378, 2)
    BNE(v1, a3, 0x80102394, r.nop());
  BLOCK(0x80102380, 5)                                // 0xFF30: the extent is the pen
    r.sh(s6, ext_min_x, gp);
    r.sh(s7, ext_min_y, gp);
    r.sh(s6, ext_max_x, gp);
    J(0x8010240C, r.sh(s7, ext_max_y, gp));
  BLOCK(0x80102394, 15)                               // 0xFF31..0xFF3F: a box over the extent
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    r.li(v0, tile_packet::words);
    r.sb(v0, 3, a1);
    r.lui(v0, tile_packet::shade_box >> 16);
    r.sw(v0, 4, a1);
    r.lhu(v0, ext_min_x, gp);
    r.lhu(v1, ext_min_y, gp);
    r.sh(v0, tile_packet::x, a1);
    r.sh(v1, tile_packet::y, a1);
    r.lhu(a0, ext_max_x, gp);
    r.lhu(a2, ext_max_y, gp);
    r.subu(a0, a0, v0);
    r.subu(a2, a2, v1);
    r.sh(a0, tile_packet::w, a1);
    r.sh(a2, tile_packet::h, a1);
  BLOCK(0x801023D0, 2)
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x801023D8, 5)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.nop();
    r.addiu(v0, v0, tile_packet::size);
    J(0x8010240C, r.sw(v0, gp_rel(gv_packet_ptr), gp));
  BLOCK(0x801023EC, 5)                                // the code at index n from the start
    r.andi(v0, v1, 15);
    r.sll(v0, v0, 1);
    r.addu(v0, fp, v0);
    J(0x801021E8, r.lhu(v1, 0, v0));
  BLOCK(0x80102400, 3)
    r.andi(v0, v1, 15);
    r.sll(v0, v0, 1);
    r.addu(s0, s0, v0);
  BLOCK(0x8010240C, 7)                                // the x extent takes in the pen
    EXTENT_PASSES(ext_min_x, s6, -2, true, 0x8010242C)
  BLOCK(0x80102428, 1)
    r.sh(v1, ext_min_x, gp);
  BLOCK(0x8010242C, 7)
    EXTENT_PASSES(ext_max_x, s6, 2, false, 0x801021A0)
  BLOCK(0x80102448, 2)
    J(0x801021A0, r.sh(v1, ext_max_x, gp));
  BLOCK(0x80102450, 6)                                // the draw-mode packet, drawn first
    r.lw(a0, gp_rel(gv_packet_ptr), gp);
    r.lh(a3, 108, sp);
    r.sw(zero, 16, sp);
    r.move(a1, zero);
    JAL(rg_draw_mode_packet, r.li(a2, 1));
  BLOCK(0x80102468, 3)
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80102474, 15)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.lw(ra, 60, sp);
    r.addiu(v0, v0, draw_mode_packet_size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
    r.lw(fp, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END
