// The panel box behind the menus and the captions (guest 0x80114DD4..0x8011516F) and its
// one-line wrapper for the text entry of gv_ot2d (0x801180CC..0x801180F3).
//
// 0x80114DD4, a0 = rect_rec (x, y, w, h), a1 = table entry, a2 = style: bit 0 the shade,
// bit 1 the frame, bit 2 the outline, bits 8-11 the frame colour's index in
// gv_panel_colours. Each part is built at gv_packet_ptr, linked into the entry at once and
// the cursor moved past it:
//   shade    tile_packet 0x62000000 (semi-transparent black) at (x - 6, y - 2), w + 12 by h + 4;
//   frame    four tile_packets colour | 0x60000000: top (x - 10, y - 3) w + 20 by 1, bottom
//            (x - 10, y + h + 2) w + 20 by 1, left (x - 10, y - 2) 4 by h + 4, right
//            (x + w + 6, y - 2) 4 by h + 4;
//   outline  two black polylines (0x8011C284 sets them up): (x - 11, y - 4) to (x + w + 10,
//            y - 4) to (x + w + 10, y + h + 3), and (x - 11, y - 4) to (x - 11, y + h + 3) to
//            (x + w + 10, y + h + 3);
//   always   a draw_mode_packet (0x8011C2A4 with 0, dither 1, page bits 5, no window).
// Every coordinate is stored as its low 16 bits. Nothing is checked: the rectangle, the
// style, the room left in the packet area. v0 is left holding the final cursor.
// Frame 56: the window argument at sp+16, s0..s5 at sp+24..+44, ra at sp+48. s0 = the
// rectangle, s1 = the entry, s2 = the style, s3 = the frame's colour word, s4 = x, s5 = y.
// The halfword stores into a packet may alias the rectangle, so its fields are read again
// for each packet.
//
// 0x801180CC, a0 = rect_rec: 0x80114DD4 with gv_ot2d entry 14 and the full style. Frame
// 24: ra at sp+16.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/menus.h"
#include "menu_steps.h"

using namespace psx;
using namespace region;
using namespace region_menus;

namespace {

constexpr int16_t tile_size = tile_packet::size, line_size = panel_line::size;
constexpr uint32_t outline_link = 0x8011511C;   // the draw mode, where a style without the outline goes on

// 4 instructions: a1 := the cursor, the tile_packet there given its length and the frame's
// colour word.
PSX_INLINE void frame_head(Cpu& r) {
    r.lw(a1, packet, gp);
    r.li(v0, tile_packet::words);
    r.sb(v0, tag_length, a1);
    r.sw(s3, tile_packet::r, a1);
}

// 4 instructions: the halfword at OUT of the packet at a1 := the rectangle's field + D.
PSX_INLINE void field_plus(Cpu& r, int16_t out, int16_t field, int16_t d) {
    r.lhu(v0, field, s0);
    r.nop();
    r.addiu(v0, v0, d);
    r.sh(v0, out, a1);
}

// 4 instructions: v0 := the rectangle's field + the saved coordinate BASE + D.
PSX_INLINE void edge(Cpu& r, Reg base, int16_t field, int16_t d) {
    r.lhu(v0, field, s0);
    r.nop();
    r.addu(v0, base, v0);
    r.addiu(v0, v0, d);
}

// 7 instructions: a1 := the cursor, the polyline there given its black command word and
// its first point, the outline's top left corner (x - 11, y - 4).
PSX_INLINE void line_start(Cpu& r) {
    r.lw(a1, packet, gp);
    r.lui(v0, panel_line::command >> 16);
    r.sw(v0, panel_line::colour, a1);
    r.addiu(v0, s4, -11);
    r.sh(v0, panel_line::x0, a1);
    r.addiu(v0, s5, -4);
    r.sh(v0, panel_line::y0, a1);
}

}  // namespace

PSX_ROUTINE(80114DD4)
  BLOCK(0x80114DD4, 23)
    drawer_prologue(r);
    r.srl(v0, s2, menu::style_colour_shift - 2);
    r.andi(v0, v0, menu::style_colour_mask << 2);   // the colour's index x 4
    r.lui(at, hi(gv_panel_colours));
    r.addu(at, at, v0);
    r.lw(s3, lo(gv_panel_colours), at);
    r.lui(v0, gp0_cmd_rect >> 16);
    r.or_(s3, s3, v0);                                // opaque rectangle in that colour
    r.lh(s4, rect_x, s0);
    r.lh(s5, rect_y, s0);
    r.andi(v0, s2, menu::style_shade);
    BEQ(v0, zero, 0x80114E8C, r.nop());
  BLOCK(0x80114E30, 19)                               // the shade
    r.lw(a1, packet, gp);
    r.li(v0, tile_packet::words);
    r.sb(v0, tag_length, a1);
    r.lui(v0, tile_packet::shade_box >> 16);
    r.sw(v0, tile_packet::r, a1);
    r.addiu(v0, s4, -6);
    r.sh(v0, tile_packet::x, a1);
    r.addiu(v0, s5, -2);
    r.sh(v0, tile_packet::y, a1);
    field_plus(r, tile_packet::w, rect_w, 12);
    field_plus(r, tile_packet::h, rect_h, 4);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80114E7C, 4)
    cursor_past(r, v0, tile_size);
  BLOCK(0x80114E8C, 3)
    r.andi(v0, s2, menu::style_frame);
    BEQ(v0, zero, 0x8011500C, r.nop());
  BLOCK(0x80114E98, 20)                               // the frame's top line
    frame_head(r);
    field_plus(r, tile_packet::x, rect_x, -10);
    field_plus(r, tile_packet::y, rect_y, -3);
    field_plus(r, tile_packet::w, rect_w, 20);
    r.li(v0, 1);
    r.sh(v0, tile_packet::h, a1);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80114EE8, 24)                               // its bottom line
    cursor_past(r, v0, tile_size);
    frame_head(r);
    field_plus(r, tile_packet::x, rect_x, -10);
    r.lh(v0, rect_y, s0);
    r.lh(v1, rect_h, s0);
    r.addiu(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.sh(v0, tile_packet::y, a1);
    r.lhu(v0, rect_w, s0);
    r.li(v1, 1);
    r.addiu(v0, v0, 20);
    r.sh(v0, tile_packet::w, a1);
    r.sh(v1, tile_packet::h, a1);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80114F48, 22)                               // its left band
    cursor_past(r, v0, tile_size);
    frame_head(r);
    r.lhu(v0, rect_x, s0);
    r.lhu(v1, rect_y, s0);
    r.addiu(v0, v0, -10);
    r.addiu(v1, v1, -2);
    r.sh(v0, tile_packet::x, a1);
    r.sh(v1, tile_packet::y, a1);
    r.li(v0, 4);
    r.sh(v0, tile_packet::w, a1);
    field_plus(r, tile_packet::h, rect_h, 4);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80114FA0, 23)                               // its right band
    cursor_past(r, v0, tile_size);
    frame_head(r);
    r.lh(v0, rect_x, s0);
    r.lh(v1, rect_w, s0);
    r.addiu(v0, v0, 6);
    r.addu(v0, v0, v1);
    r.sh(v0, tile_packet::x, a1);
    r.lhu(v0, rect_y, s0);
    r.lhu(v1, rect_h, s0);
    r.addiu(v0, v0, -2);
    r.addiu(v1, v1, 4);
    r.sh(v0, tile_packet::y, a1);
    r.sh(v1, tile_packet::h, a1);
    r.li(v0, 4);
    r.sh(v0, tile_packet::w, a1);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80114FFC, 4)
    cursor_past(r, v0, tile_size);
  BLOCK(0x8011500C, 3)
    r.andi(v0, s2, menu::style_outline);
    BEQ(v0, zero, outline_link, r.nop());
  BLOCK(0x80115018, 3)
    r.lw(a0, packet, gp);
    JAL(rg_polyline3_init, r.nop());
  BLOCK(0x80115024, 26)                               // the outline's top and right edges
    line_start(r);
    edge(r, s4, rect_w, 10);
    r.sh(v0, panel_line::x1, a1);
    r.addiu(v0, s5, -4);
    r.sh(v0, panel_line::y1, a1);
    edge(r, s4, rect_w, 10);
    r.sh(v0, panel_line::x2, a1);
    edge(r, s5, rect_h, 3);
    r.sh(v0, panel_line::y2, a1);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x8011508C, 6)
    cursor_past(r, a0, line_size);
    JAL(rg_polyline3_init, r.nop());
  BLOCK(0x801150A4, 26)                               // its left and bottom edges
    line_start(r);
    r.addiu(v0, s4, -11);
    r.sh(v0, panel_line::x1, a1);
    edge(r, s5, rect_h, 3);
    r.sh(v0, panel_line::y1, a1);
    edge(r, s4, rect_w, 10);
    r.sh(v0, panel_line::x2, a1);
    edge(r, s5, rect_h, 3);
    r.sh(v0, panel_line::y2, a1);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x8011510C, 4)
    cursor_past(r, v0, line_size);
  BLOCK(0x8011511C, 6)                                // the draw mode: mode 0, dither, page bits 5
    r.lw(a0, packet, gp);
    r.sw(zero, window_arg, sp);
    r.move(a1, zero);
    r.li(a2, 1);
    JAL(rg_draw_mode_packet, r.li(a3, 5));
  BLOCK(0x80115134, 3)
    r.lw(a1, packet, gp);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80115140, 12)
    DRAWER_EPILOGUE()
PSX_END

PSX_ROUTINE(801180CC)
  BLOCK(0x801180CC, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(a1, gp_rel(gv_ot2d), gp);
    r.li(a2, menu::style_full);
    JAL(rg_panel_draw, r.addiu(a1, a1, ot2d_text));
  BLOCK(0x801180E4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
