// The menu screens' backdrop, 0x8010CBA8: image 22 (a 256 x 128 texture) laid as four sprites in
// two courses, offset against each other like bricks, into entry 0 of the current 2D table:
// for y = -16, 112 (while (s16) y < 224) the row starts at x = -32 - (y & 0x80) and puts a
// sprite at every x below 320 (as s16), 256 apart: (-160, -16), (96, -16), (-32, 112),
// (224, 112). Each sprite_packet (20 bytes at gv_packet_ptr, command 0x65, the colour bytes
// left as they are) takes image 22's u, v and colour table; then a draw-mode packet with the
// image's texture page (no dither, no drawing to the display, no window) is linked after
// them, so that the GPU takes it first. gv_packet_ptr advances by 4 x 20 + 12; v0 is left
// holding it.
// Frame 40 bytes: the draw mode's window word at sp+16, s0 at sp+24, s1, s2, ra at sp+36.
// s0 = x, s1 = y, s2 = image 22's image_rec.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/screens.h"

using namespace psx;
using namespace region;

namespace {
namespace sp_ = sprite_packet;
constexpr int16_t ppt = gp_rel(gv_packet_ptr), ot2d = gp_rel(gv_ot2d);
constexpr uint32_t image = gv_image_table + image_rec::size * backdrop_image;   // 0x80135C58
constexpr int16_t first_y = -16, row_x = -32, course = 0x80, step_x = 256, step_y = 128;
constexpr int16_t right_edge = 320, bottom_edge = 224, tile_w = 256, tile_h = 128;
constexpr int16_t window = 16;
constexpr uint32_t row_head = 0x8010CBC8, column_test = 0x8010CBD4, next_row = 0x8010CC68;
}  // namespace

PSX_ROUTINE(8010CBA8)
  BLOCK(0x8010CBA8, 8)
    r.addiu(sp, sp, -40);
    r.save(24, s0, s1, s2, ra);
    r.li(s1, first_y);
    r.la(s2, image);
  BLOCK(row_head, 3)                                   // x := -32 - (y & 0x80)
    r.andi(v0, s1, course);
    r.li(v1, row_x);
    r.subu(s0, v1, v0);
  BLOCK(column_test, 5)
    r.sll(v0, s0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, right_edge);
    BEQ(v0, zero, next_row, r.nop());
  BLOCK(0x8010CBE8, 26)                                // the sprite at (x, y)
    r.lw(a1, ppt, gp);
    r.nop();
    r.li(v0, sp_::words);
    r.sb(v0, ot_tag::length_byte, a1);
    r.li(v0, sp_::raw);
    r.sb(v0, sp_::code, a1);
    r.sll(v0, s0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, sp_::x, a1);
    r.sh(s1, sp_::y, a1);
    r.lhu(v0, image_rec::u, s2);
    r.nop();
    r.sb(v0, sp_::u, a1);
    r.srl(v0, v0, 8);
    r.sb(v0, sp_::v, a1);
    r.lhu(v0, image_rec::clut, s2);
    r.nop();
    r.sh(v0, sp_::clut, a1);
    r.li(v0, tile_w);
    r.sh(v0, sp_::w, a1);
    r.li(v0, tile_h);
    r.sh(v0, sp_::h, a1);
    r.lw(a0, ot2d, gp);                                // entry 0
    r.nop();
    JAL(rg_ot_link, r.nop());
  BLOCK(0x8010CC50, 6)
    r.lw(v0, ppt, gp);
    r.addiu(s0, s0, step_x);
    r.addiu(v0, v0, sp_::size);
    r.sw(v0, ppt, gp);
    J(column_test, r.nop());
  BLOCK(next_row, 6)
    r.addiu(s1, s1, step_y);
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, bottom_edge);
    BNE(v0, zero, row_head, r.nop());
  BLOCK(0x8010CC80, 10)                                // the image's draw mode, linked last
    r.lw(s0, ppt, gp);
    r.lhu(a3, image_rec::tpage, s2);
    r.sw(zero, window, sp);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(rg_draw_mode_packet, r.nop());
  BLOCK(0x8010CCA8, 4)
    r.lw(a0, ot2d, gp);
    r.move(a1, s0);
    JAL(rg_ot_link, r.nop());
  BLOCK(0x8010CCB8, 9)
    r.lw(v0, ppt, gp);
    r.lw(ra, 36, sp);
    r.addiu(v0, v0, draw_mode_packet_size);
    r.sw(v0, ppt, gp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
