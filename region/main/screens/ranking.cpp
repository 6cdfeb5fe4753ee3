// The ranking screen of the one-player ladder, 0x8010EE98, a0 = the row whose name blinks
// (s16, kept at sp+24). It shows the six rows of gv_ranking until a confirm press (0x860 in
// gv_pad_pressed, either port) and returns 0; it changes nothing of the table.
// Set-up: every ordering table cleared; gv_ot2d := buffer 0's 2D table; gv_buffer,
// gv_screen_counter, gv_frame_count := 0; gv_scene_flags := 0x100; display on;
// gv_pad_held := all ones (a button still down counts as held); wait for the GPU, then for a
// vertical blank.
// Each frame: the music rule (menu_screen.h); the frame end (0x80113434 with 1);
// gv_frame_count + 1; image 20 at (8, 16) into entry 0, then the backdrop behind it. For row
// r = 0..5 with y0 = 52 + 26 r, e its ranking_rec, R its rank_row_rec and S image 19:
// 1. halfword 4 of gv_rank_text_b and halfword 5 of gv_rank_text_a := y0 + 6;
// 2. a sprite_packet at (R.x, R.dy + y0), R.w x R.h, u and v S's plus R's offsets (bytes),
//    colour table S's plus R.dclut, linked into entry 13; then S's draw mode linked after it;
// 3. halfword 1 of text a := '0' + wins, halfword 2 := '0' + losses, halfword 1 of text b :=
//    '0' + extra, each count shown held at 9 (one character holds one digit: a count above 9
//    would give a code past '9'); texts a, then b, drawn;
// 4. the character's name at (60, y0 + 7), except in the blinking row while bit 3 of
//    gv_frame_count is set;
// 5. a bar (tile_packet: the row's word of gv_rank_bar_colours, at (12, y0 + 3), 288 x 22) into
//    entry 13, in front of the row's sprite.
// After the rows, a confirm leaves: wait for the GPU and a vertical blank, sound 0, v0 := 0.
// Frame 72 bytes: the draw mode's window word at sp+16, the argument at sp+24, s0..s7 at
// sp+32..+60, fp at sp+64, ra at sp+68. s0 = r, s1 = e, s2 = R, s3 = y0, s4 = the bar's word,
// s5 = S, s6 = text b (text a lies 32 bytes below it).
#include <algorithm>

#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/render.h"
#include "guest/region/screens.h"
#include "guest/region/system.h"
#include "menu_screen.h"

using namespace psx;
using namespace region;

namespace {
namespace sp_ = sprite_packet;
namespace tp = tile_packet;
namespace row = rank_row_rec;
namespace rk = ranking_rec;
constexpr int16_t ppt = gp_rel(gv_packet_ptr), ot2d = gp_rel(gv_ot2d), buffer = gp_rel(gv_buffer),
                  frame = gp_rel(gv_frame_count),
                  scene = gp_rel(gv_scene_flags), held = gp_rel(gv_pad_held), pressed = gp_rel(gv_pad_pressed);
constexpr uint32_t row_image = gv_image_table + image_rec::size * rank_row_image;   // 0x80135C28
constexpr int16_t text_a = static_cast<int16_t>(gv_rank_text_a - gv_rank_text_b);   // from s6
constexpr int16_t arg = 24, window = 16;
constexpr int16_t banner_x = 8, banner_y = 16;
constexpr int16_t first_y = 52, row_step = 26, text_dy = 6, name_dy = 7, name_x = 60, rows = 6;
constexpr int16_t bar_x = 12, bar_dy = 3, bar_w = 288, bar_h = 22, blink_bit = 3;
constexpr uint32_t digit_max = 9;
constexpr uint32_t frame_loop = 0x8010EF0C, row_loop = 0x8010EFC0, draw_name = 0x8010F130, row_bar = 0x8010F14C;

// The count just loaded into REG is shown as one digit: above 9 (unsigned) it is held at 9.
PSX_INLINE void hold_digit(Cpu& r, Reg reg) { r.set(reg, std::min(r.get(reg), digit_max)); }
}  // namespace

PSX_ROUTINE(8010EE98)
  BLOCK(0x8010EE98, 13)
    r.addiu(sp, sp, -72);
    r.save(32, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JAL(rg_ot_reset, r.sh(a0, arg, sp));
  BLOCK(0x8010EECC, 10)
    RESET_SCREEN_WORDS()
    r.li(v0, 0x100);
    r.sh(v0, scene, gp);
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x8010EEF4, 4)
    r.li(v0, -1);
    r.sw(v0, held, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010EF04, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  MUSIC_RULE(frame_loop)
  BLOCK(0x8010EF64, 2)
    JAL(rg_frame_end, r.li(a0, 1));
  BLOCK(0x8010EF6C, 11)                                // the banner into entry 0
    r.lhu(v0, frame, gp);
    r.lw(a0, ot2d, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, frame, gp);
    r.li(a1, banner_x);
    r.li(a2, banner_y);
    r.li(a3, rank_banner);
    r.la(s5, row_image);
    JAL(rg_sprite_draw, r.nop());
  BLOCK(0x8010EF98, 2)
    JAL(rg_backdrop_draw, r.nop());
  BLOCK(0x8010EFA0, 8)
    r.move(s0, zero);
    r.la(s1, gv_ranking);
    r.la(s2, gv_rank_row_sprites);
    r.li(s3, first_y);
    r.la(s4, gv_rank_bar_colours);
  BLOCK(row_loop, 52)                                  // the texts' y, the row's sprite
    r.lui(s6, hi(gv_rank_text_b));
    r.addiu(s6, s6, lo(gv_rank_text_b));
    r.addiu(v0, s3, text_dy);
    r.sh(v0, 8, s6);
    r.sh(v0, text_a + 10, s6);
    r.lw(v1, ppt, gp);
    r.li(v0, sp_::words);
    r.sb(v0, ot_tag::length_byte, v1);
    r.lw(v1, ppt, gp);
    r.li(v0, sp_::raw);
    r.sb(v0, sp_::code, v1);
    r.lw(v1, ppt, gp);
    r.lh(v0, row::x, s2);
    r.nop();
    r.sh(v0, sp_::x, v1);
    r.lh(v0, row::dy, s2);
    r.lw(v1, ppt, gp);
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sh(v0, sp_::y, v1);
    r.lbu(v0, image_rec::u, s5);
    r.lbu(a0, row::du, s2);
    r.lw(v1, ppt, gp);
    r.addu(v0, v0, a0);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, sp_::u, v1);
    r.lbu(v0, image_rec::v, s5);
    r.lbu(a0, row::dv, s2);
    r.lw(v1, ppt, gp);
    r.addu(v0, v0, a0);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, sp_::v, v1);
    r.lhu(v0, image_rec::clut, s5);
    r.lhu(a0, row::dclut, s2);
    r.lw(v1, ppt, gp);
    r.addu(v0, v0, a0);
    r.sh(v0, sp_::clut, v1);
    r.lw(v1, ppt, gp);
    r.lhu(v0, row::w, s2);
    r.nop();
    r.sh(v0, sp_::w, v1);
    r.lw(v1, ppt, gp);
    r.lhu(v0, row::h, s2);
    r.nop();
    r.sh(v0, sp_::h, v1);
    r.lw(a0, ot2d, gp);
    r.lw(a1, ppt, gp);
    r.nop();
    r.nop();
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));
  BLOCK(0x8010F090, 8)                                 // S's draw mode
    r.lw(v0, ppt, gp);
    r.lh(a3, image_rec::tpage, s5);
    r.addiu(a0, v0, sp_::size);
    r.sw(a0, ppt, gp);
    r.sw(zero, window, sp);
    r.move(a1, zero);
    JAL(rg_draw_mode_packet, r.move(a2, zero));
  BLOCK(0x8010F0B0, 4)
    r.lw(a0, ot2d, gp);
    r.lw(a1, ppt, gp);
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));
  BLOCK(0x8010F0C0, 15)                                // the counts
    r.lw(v0, ppt, gp);
    r.lhu(v1, rk::wins, s1);
    hold_digit(r, v1);
    r.addiu(v0, v0, draw_mode_packet_size);
    r.sw(v0, ppt, gp);
    r.lhu(v0, rk::losses, s1);
    hold_digit(r, v0);
    r.addiu(v1, v1, '0');
    r.sh(v1, text_a + 2, s6);
    r.lhu(v1, rk::kos, s1);
    hold_digit(r, v1);
    r.addiu(v0, v0, '0');
    r.sh(v0, text_a + 4, s6);
    r.addiu(v1, v1, '0');
    r.sh(v1, 2, s6);
    r.nop();
    JAL(rg_text_print, r.addiu(a0, s6, text_a));
  BLOCK(0x8010F0FC, 2)
    JAL(rg_text_print, r.move(a0, s6));
  BLOCK(0x8010F104, 5)                                 // the name, unless blinked off
    r.lh(v0, arg, sp);
    r.sll(v1, s0, 16);
    r.sra(v1, v1, 16);
    BNE(v0, v1, draw_name, r.nop());
  BLOCK(0x8010F118, 6)
    r.lhu(v0, frame, gp);
    r.nop();
    r.srl(v0, v0, blink_bit);
    r.andi(v0, v0, 1);
    BNE(v0, zero, row_bar, r.nop());
  BLOCK(draw_name, 7)
    r.li(a0, name_x);
    r.addiu(a1, s3, name_dy);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.lh(a2, rk::character, s1);
    JAL(rg_label_print, r.nop());
  BLOCK(row_bar, 23)                                   // the bar, in front of the sprite
    r.lw(v0, 0, s4);
    r.lw(v1, ppt, gp);
    r.nop();
    r.sw(v0, 4, v1);
    r.lw(v1, ppt, gp);
    r.li(v0, tp::words);
    r.sb(v0, ot_tag::length_byte, v1);
    r.lw(v1, ppt, gp);
    r.li(v0, bar_x);
    r.sh(v0, tp::x, v1);
    r.lw(v1, ppt, gp);
    r.addiu(v0, s3, bar_dy);
    r.sh(v0, tp::y, v1);
    r.lw(v1, ppt, gp);
    r.li(v0, bar_w);
    r.sh(v0, tp::w, v1);
    r.lw(v1, ppt, gp);
    r.li(v0, bar_h);
    r.sh(v0, tp::h, v1);
    r.lw(a0, ot2d, gp);
    r.lw(a1, ppt, gp);
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));
  BLOCK(0x8010F1A8, 10)                                // the next row
    r.lw(v0, ppt, gp);
    r.addiu(s0, s0, 1);
    r.addiu(v0, v0, tp::size);
    r.sw(v0, ppt, gp);
    r.addiu(s1, s1, ranking_size);
    r.addiu(s2, s2, row::size);
    r.addiu(s3, s3, row_step);
    r.slti(v0, s0, rows);
    BNE(v0, zero, row_loop, r.addiu(s4, s4, 4));
  BLOCK(0x8010F1D0, 5)                                 // only a confirm ends the screen
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BEQ(v0, zero, frame_loop, r.nop());
  BLOCK(0x8010F1E4, 2)
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010F1EC, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8010F1F4, 2)
    JAL(rg_sound_play, r.move(a0, zero));
  BLOCK(0x8010F1FC, 13)
    r.move(v0, zero);
    r.restore(32, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
