// The arrow pair beside a changeable value (guest 0x80115170..0x80115327).
//
// a0 = rect_rec (x, y, w, h), a1 = table entry, a2 = style: bit 0 the left arrow, bit 1 the
// right one. The arrows' top ym = y + ((s16) h >> 1) - 9 centres them on the rectangle's
// middle line. Each arrow is a sprite_packet with command word 0x64008070 (modulation red
// 0x70, green 0x80), 12 by 18 texels of gv_image_table entry 28 (its colour table; texels
// at its (u, v) for the left arrow, at (u + 12, v) with an 8-bit sum for the right one),
// at (x - 26, ym) and at (x + w + 14, ym), linked into the entry with the cursor moved past
// it. Then always a draw_mode_packet (0x8011C2A4 with 0, no dither, the image's page
// word read sign-extended, no window). Nothing is checked; v0 is left holding the final
// cursor. Frame 56: the window argument at sp+16, s0..s5 at sp+24..+44, ra at sp+48. s0 =
// the rectangle, s1 = the entry, s2 = the style, s3 = ym, s4 = the image_rec, s5 = its
// page word.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/menus.h"
#include "menu_steps.h"

using namespace psx;
using namespace region;
using namespace region_menus;

namespace {

constexpr int16_t sprite_size = sprite_packet::size;
constexpr uint32_t image = gv_image_table + image_rec::size * arrow_image;
constexpr int16_t half_height = 9, left_x = arrow_sprite::gap + arrow_sprite::w;

// 5 instructions: the sprite_packet at P given its length and command word, and its y.
PSX_INLINE void sprite_head(Cpu& r, Reg p) {
    r.li(v0, arrow_sprite::command);
    r.sw(v0, 4, p);
    r.li(v0, sprite_packet::words);
    r.sb(v0, tag_length, p);
    r.sh(s3, sprite_packet::y, p);
}

// 7 instructions: the image's colour table and the arrow's size into the sprite_packet at P.
PSX_INLINE void sprite_tail(Cpu& r, Reg p) {
    r.lhu(v0, image_rec::clut, s4);
    r.nop();
    r.sh(v0, sprite_packet::clut, p);
    r.li(v0, arrow_sprite::w);
    r.sh(v0, sprite_packet::w, p);
    r.li(v0, arrow_sprite::h);
    r.sh(v0, sprite_packet::h, p);
}

}  // namespace

PSX_ROUTINE(80115170)
  BLOCK(0x80115170, 24)
    drawer_prologue(r);
    r.lh(v0, rect_h, s0);
    r.lhu(v1, rect_y, s0);
    r.sra(v0, v0, 1);
    r.addu(v0, v1, v0);
    r.addiu(s3, v0, -half_height);
    r.sll(s3, s3, 16);
    r.sra(s3, s3, 16);                                // ym
    r.lui(s4, hi(image));
    r.addiu(s4, s4, lo(image));
    r.lh(s5, image_rec::tpage, s4);
    r.andi(v0, s2, menu::arrow_left);
    BEQ(v0, zero, 0x80115240, r.nop());
  BLOCK(0x801151D0, 24)                               // the left arrow
    r.lw(a1, packet, gp);
    sprite_head(r, a1);
    r.lhu(v0, rect_x, s0);
    r.nop();
    r.addiu(v0, v0, -left_x);
    r.sh(v0, sprite_packet::x, a1);
    r.lbu(v1, image_rec::u, s4);
    r.lbu(v0, image_rec::v, s4);
    r.sb(v1, sprite_packet::u, a1);
    r.sb(v0, sprite_packet::v, a1);
    sprite_tail(r, a1);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x80115230, 4)
    cursor_past(r, v0, sprite_size);
  BLOCK(0x80115240, 3)
    r.andi(v0, s2, menu::arrow_right);
    BEQ(v0, zero, 0x801152D4, r.nop());
  BLOCK(0x8011524C, 30)                               // the right arrow
    r.lw(a0, packet, gp);
    sprite_head(r, a0);
    r.lhu(v0, rect_x, s0);
    r.nop();
    r.lhu(v1, rect_w, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, arrow_sprite::gap);
    r.sh(v0, sprite_packet::x, a0);
    r.lbu(v1, image_rec::u, s4);
    r.lbu(v0, image_rec::v, s4);
    r.addiu(v1, v1, arrow_sprite::w);
    r.andi(v1, v1, 0xFF);                             // the next block along the texture row
    r.sb(v1, sprite_packet::u, a0);
    r.sb(v0, sprite_packet::v, a0);
    sprite_tail(r, a0);
    r.move(a1, a0);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x801152C4, 4)
    cursor_past(r, v0, sprite_size);
  BLOCK(0x801152D4, 6)                                // the draw mode: mode 0, no dither, the image's page
    r.lw(a0, packet, gp);
    r.sw(zero, window_arg, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(rg_draw_mode_packet, r.move(a3, s5));
  BLOCK(0x801152EC, 3)
    r.lw(a1, packet, gp);
    JAL(rg_ot_link, r.move(a0, s1));
  BLOCK(0x801152F8, 12)
    DRAWER_EPILOGUE()
PSX_END
