// The region program's packet area and its 2D sprite builders (guest 0x80101D1C..0x80102033,
// 0x801040CC..0x801042F7, 0x80104A34..0x80104BA3, 0x80104CD8..0x80104D0F). Every builder
// writes its packets at gv_packet_ptr, links them with rg_ot_link and moves the cursor on
// by each packet's size; nothing is checked (sprite and group numbers, the area's end).
//
// Sprite size: pixels per VRAM unit = 4 >> ((image_rec.tpage >> 7) & 3), width = (s16 w) x
// that (low 16 bits used), height = image_rec.h. A requested x or y with bit 15 set is
// centred: (x & 0x7FFF) - ((s16) width >> 1), likewise y with the height.
//
//   0x80101D1C sprite list (a0 = sprite_list): per element a sprite_packet (code 0x65) and a
//              draw_mode_packet, both into gv_ot2d entry 13; form < 0: the whole image (8-byte
//              element), else the part at (u + du, v + dv) of size (w, h) (14 bytes); the
//              list ends at a zero first halfword. Frame 40: s0 +24, s1 +28, ra +32.
//   0x80101F00 single sprite (a0 = entry, a1 = x, a2 = y, a3 = image number): one
//              sprite_packet and one draw_mode_packet into a0; v0 = the new cursor.
//   0x80104A6C the same with code (mode | 0x64) & 0xFF, mode the halfword at the caller's
//              sp+16. Frame 40 for both: s0 +24, s1 +28, ra +32.
//   0x801040CC scaled sprite group (a0 = entry, a1 = x, a2 = y, a3 = group, sp+16 = s16 scale
//              in 1/256): one textured_quad_packet (code 0x2D, tag 0x09000000) per entry,
//              textured from image 17; no draw-mode packet. Frame 32: s0..s3 +16, ra +32.
//   0x80104A34 banner step (v0 = s16, v1 = u16 gv_banner_time, a0 = count-down flag): with
//              a time, the flag's low half counts it down, then gv_banner_list is drawn.
//              Frame 24: ra +16.
//   0x80104CD8 gv_packet_ptr := gv_packet_area + 0x8000 x (s16) gv_buffer; v0 = the area.
//   0x80104CF8, 0x80104D00, 0x80104D08: return at once.
#include "psx_routine.h"
#include "guest/region/screen.h"
#include "screen_steps.h"

using namespace psx;
using namespace region;
using namespace region_screen;

namespace {

// The single-sprite builders; A::code, A::mode_arg (the code byte from the caller's sp+16).
PSX_CODE(single_sprite)
  BLOCK(A::code, 24)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);                                   // the entry
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 12);                                // image number x 16
    r.lui(v0, hi(gv_image_table));
    r.addiu(v0, v0, lo(gv_image_table));
    r.addu(a3, a3, v0);                               // its image_rec
    r.lh(s1, image_rec::tpage, a3);
    sprite_size(r, a3, s1);                           // t1 width, t2 height
    CENTRE(a1, t1, A::code + 0x64)
  BLOCK(A::code + 0x60, 1)
    r.subu(a1, t4, t3);
  BLOCK(A::code + 0x64, 5)
    CENTRE(a2, t2, A::code + 0x7C)
  BLOCK(A::code + 0x78, 1)
    r.subu(a2, t4, t3);
  BLOCK(A::code + 0x7C, 19)
    r.lw(a0, gp_rel(gv_packet_ptr), gp);
    if constexpr (A::mode_arg) {
        r.lhu(t0, 56, sp);                            // the mode
        r.ori(t0, t0, 0x64);
    } else {
        r.li(t0, sprite_packet::raw);
        r.nop();
    }
    r.sb(t0, sprite_packet::code, a0);
    r.li(v0, sprite_packet::words);
    r.sb(v0, 3, a0);
    r.sh(a1, sprite_packet::x, a0);
    r.sh(a2, sprite_packet::y, a0);
    r.lbu(v0, image_rec::u, a3);
    r.lbu(v1, image_rec::v, a3);
    r.sb(v0, sprite_packet::u, a0);
    r.sb(v1, sprite_packet::v, a0);
    r.sh(t1, sprite_packet::w, a0);
    r.sh(t2, sprite_packet::h, a0);
    r.lhu(v0, image_rec::clut, a3);
    r.move(a1, a0);
    r.sh(v0, sprite_packet::clut, a0);
    JAL(rg_ot_link, r.move(a0, s0));
  BLOCK(A::code + 0xC8, 8)
    DRAW_MODE_AFTER(sprite_packet::size, s1)
  BLOCK(A::code + 0xE8, 3)
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    JAL(rg_ot_link, r.move(a0, s0));
  BLOCK(A::code + 0xF4, 8)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.lw(ra, 32, sp);
    r.addiu(v0, v0, draw_mode_packet_size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

struct SpriteDraw {
    static constexpr uint32_t code = rg_sprite_draw;
    static constexpr bool mode_arg = false;
};
struct SpriteDrawCode {
    static constexpr uint32_t code = rg_sprite_draw_code;
    static constexpr bool mode_arg = true;
};

}  // namespace

PSX_ROUTINE_USING(80101F00, single_sprite<SpriteDraw>)
PSX_ROUTINE_USING(80104A6C, single_sprite<SpriteDrawCode>)

// ---- sprite list ----
PSX_ROUTINE(80101D1C)
  BLOCK(0x80101D1C, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lhu(v0, sprite_elem::x, s0);
    r.nop();
    BEQ(v0, zero, 0x80101E84, r.nop());               // an empty list writes nothing
  BLOCK(0x80101D40, 21)                               // one element
    r.lh(a3, sprite_elem::image, s0);
    r.lui(v0, hi(gv_image_table));
    r.sll(a3, a3, 4);
    r.addiu(v0, v0, lo(gv_image_table));
    r.addu(a3, a3, v0);                               // its image_rec
    r.lh(s1, image_rec::tpage, a3);
    sprite_size(r, a3, s1);
    r.lhu(a1, sprite_elem::x, s0);
    r.lhu(a2, sprite_elem::y, s0);
    CENTRE(a1, t1, 0x80101D98)                        // the whole image's size centres
  BLOCK(0x80101D94, 1)
    r.subu(a1, t4, t3);
  BLOCK(0x80101D98, 5)
    CENTRE(a2, t2, 0x80101DB0)
  BLOCK(0x80101DAC, 1)
    r.subu(a2, t4, t3);
  BLOCK(0x80101DB0, 15)
    r.lw(a0, gp_rel(gv_packet_ptr), gp);
    r.li(v0, sprite_packet::raw);
    r.sb(v0, sprite_packet::code, a0);
    r.li(v0, sprite_packet::words);
    r.sb(v0, 3, a0);
    r.sh(a1, sprite_packet::x, a0);
    r.sh(a2, sprite_packet::y, a0);
    r.lbu(t5, image_rec::u, a3);
    r.lbu(t6, image_rec::v, a3);
    r.sb(t5, sprite_packet::u, a0);
    r.sb(t6, sprite_packet::v, a0);
    r.lh(v0, sprite_elem::form, s0);
    r.nop();
    BGEZ(v0, 0x80101DFC, r.nop());
  BLOCK(0x80101DEC, 4)                                // the whole image: 8-byte element
    r.sh(t1, sprite_packet::w, a0);
    r.sh(t2, sprite_packet::h, a0);
    J(0x80101E28, r.addiu(s0, s0, sprite_elem::whole_size));
  BLOCK(0x80101DFC, 11)                               // a part of it: 14-byte element
    r.lbu(v0, sprite_elem::du, s0);
    r.lbu(v1, sprite_elem::dv, s0);
    r.addu(v0, t5, v0);
    r.addu(v1, t6, v1);
    r.sb(v0, sprite_packet::u, a0);
    r.sb(v1, sprite_packet::v, a0);
    r.lhu(v0, sprite_elem::w, s0);
    r.lhu(v1, sprite_elem::h, s0);
    r.sh(v0, sprite_packet::w, a0);
    r.sh(v1, sprite_packet::h, a0);
    r.addiu(s0, s0, sprite_elem::part_size);
  BLOCK(0x80101E28, 6)
    r.lhu(v0, image_rec::clut, a3);
    r.move(a1, a0);
    r.sh(v0, sprite_packet::clut, a0);
    r.lw(a0, gp_rel(gv_ot2d), gp);
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));
  BLOCK(0x80101E40, 8)
    DRAW_MODE_AFTER(sprite_packet::size, s1)
  BLOCK(0x80101E60, 4)
    r.lw(a0, gp_rel(gv_ot2d), gp);
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));
  BLOCK(0x80101E70, 5)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.lhu(v1, sprite_elem::x, s0);
    r.addiu(v0, v0, draw_mode_packet_size);
    BNE(v1, zero, 0x80101D40, r.sw(v0, gp_rel(gv_packet_ptr), gp));
  BLOCK(0x80101E84, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- scaled sprite group ----
PSX_ROUTINE(801040CC)
  BLOCK(0x801040CC, 14)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);                                   // the entry
    r.sw(s1, 20, sp);
    r.move(s1, a1);                                   // x
    r.sw(s2, 24, sp);
    r.move(s2, a2);                                   // y
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.lh(s3, 56, sp);                                 // the scale
    GROUP_WALK(a3, t0, 0x80104104, 0x80104120)
  BLOCK(0x80104120, 4)
    r.lhu(v0, group_entry::w, t0);
    r.li(v1, group_entry::end_mark);
    BEQ(v0, v1, 0x80104240, r.nop());                 // an empty group writes nothing
  BLOCK(0x80104130, 59)
    r.lui(t9, hi(gv_image_table + image_rec::size * group_sheet));
    r.lbu(t8, lo(gv_image_table + image_rec::size * group_sheet + image_rec::u), t9);
    r.lbu(t7, lo(gv_image_table + image_rec::size * group_sheet + image_rec::v), t9);
    r.lbu(v0, group_entry::dx, t0);
    r.lbu(v1, group_entry::w, t0);
    scale_add(r, t1, s1, v0);                         // left
    scale_add(r, t2, t1, v1);                         // right
    r.lb(v0, group_entry::dy, t0);
    r.lbu(v1, group_entry::h, t0);
    scale_add(r, t3, s2, v0);                         // top
    scale_add(r, t4, t3, v1);                         // bottom
    r.lbu(v0, group_entry::du, t0);
    r.lbu(v1, group_entry::w, t0);
    r.addu(t5, v0, t8);                               // left u
    r.addu(t6, t5, v1);                               // right u
    r.lbu(v0, group_entry::dv, t0);
    r.lbu(v1, group_entry::h, t0);
    r.addu(t7, v0, t7);                               // top v
    r.addu(t8, t7, v1);                               // bottom v
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    r.li(v0, quad_packet::raw);
    r.sb(v0, quad_packet::code, a1);
    r.lui(v0, quad_packet::tag >> 16);
    r.sw(v0, 0, a1);
    quad_vertex(r, 0, t1, t3, t5, t7);
    quad_vertex(r, 1, t2, t3, t6, t7);
    quad_vertex(r, 2, t1, t4, t5, t8);
    quad_vertex(r, 3, t2, t4, t6, t8);
    r.lhu(v0, lo(gv_image_table + image_rec::size * group_sheet + image_rec::tpage), t9);
    r.lhu(v1, lo(gv_image_table + image_rec::size * group_sheet + image_rec::clut), t9);
    r.sh(v0, quad_packet::tpage, a1);
    r.sh(v1, quad_packet::clut, a1);
    r.sw(t0, 36, sp);                                 // the entry, across the link
    JAL(rg_ot_link, r.move(a0, s0));
  BLOCK(0x8010421C, 9)
    r.lw(t0, 36, sp);
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.addiu(t0, t0, group_entry::size);
    r.addiu(v0, v0, quad_packet::size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
    r.lhu(v0, group_entry::w, t0);
    r.li(v1, group_entry::end_mark);
    BNE(v0, v1, 0x80104130, r.nop());
  BLOCK(0x80104240, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- banner step ----
PSX_ROUTINE(80104A34)
  BLOCK(0x80104A34, 2)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
  BANNER_STEP(0x80104A3C, a0, 0x80104A5C)
  BLOCK(0x80104A5C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- packet-cursor reset ----
PSX_ROUTINE(80104CD8)
  BLOCK(0x80104CD8, 8)
    r.lh(v1, gp_rel(gv_buffer), gp);
    r.lui(v0, hi(gv_packet_area));
    r.addiu(v0, v0, lo(gv_packet_area));
    r.sll(v1, v1, 15);                                // x 0x8000
    r.addu(v1, v1, v0);
    r.sw(v1, gp_rel(gv_packet_ptr), gp);
    JR(ra, r.nop());
PSX_END

// ---- the three empty routines ----
PSX_ROUTINE(80104CF8)
  BLOCK(0x80104CF8, 2)
    JR(ra, r.nop());
PSX_END
PSX_ROUTINE(80104D00)
  BLOCK(0x80104D00, 2)
    JR(ra, r.nop());
PSX_END
PSX_ROUTINE(80104D08)
  BLOCK(0x80104D08, 2)
    JR(ra, r.nop());
PSX_END
