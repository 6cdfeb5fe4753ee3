// The scene's display set-up (guest 0x80136BD4), the last step of the scene set-up: a
// 384 x 240 double-buffered display with projection distance 328 and centre (192, 120).
//
// Buffer 0 draws into VRAM lines 0..239 and shows lines 256..495, buffer 1 the other way
// round. With scene_desc_rec.flags bit 3 (letterbox) the drawing areas lose 30 lines at the
// top and at the bottom (top = 30, cut = 60, kept in stack words) while the drawing offsets
// stay (0, 0) and (0, 256). After the resident environment routines have filled the records,
// the routine writes, in this order: the drawing offsets, the scene packet areas 0x801C6000
// and 0x801DF000, dither 1, draw-on-display 0, display flag 0 (buffer 1 before buffer 0),
// the black clear colour (buffer 0 first), gv_render_cfg +0x23 = 0 and +0x22, +0x21, +0x20 =
// 255, and the clear-screen flags = flags bit 2 (buffer 1 first). Then the scene colour
// (255, 255, 255), a zero matrix record for the scene matrix, gv_render_cfg +0x24 = 0 and
// +0x28 = 0x2000, both read back into the scratchpad draw parameters 0x1F8003C0/+2 with
// +0x1C = 0 written between the reads and those stores, and a wait for the GPU, whose v0 is
// left as the result.
//
// Frame: 104 bytes. sp+16 the height argument; sp+32/36 the copy of the eight bytes of
// gv_ss_display_init_bytes (nothing reads it); sp+40 the 32-byte matrix record; sp+72 top,
// sp+76 cut; s0..s3 at sp+80..92, ra at sp+96. s0 = buffer 0, s1 = buffer 1, s2 = 384
// (later the scratchpad), s3 = 240 (later gv_render_cfg).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"

using namespace psx;

namespace {
constexpr int16_t screen_w = 384, screen_h = 240;
constexpr int16_t letterbox_top = 30, letterbox_cut = 60;
constexpr int16_t other_half = 256;                    // VRAM y of the second picture
constexpr int16_t proj_distance = 328;
constexpr int16_t centre_x = 192, centre_y = 120;
constexpr uint16_t render_color = 255;
constexpr uint32_t draw_param_28 = 0x2000;
constexpr int16_t top_word = 72, cut_word = 76, matrix = 40, init_copy = 32;
constexpr int16_t disp_env = frame_buf_rec::disp_env;
constexpr int16_t buf1_from_buf0 = frame_buf_rec::size;
constexpr int16_t packets = frame_buf_rec::packet_area;
static_assert(packets == 0x4074);
}  // namespace

PSX_ROUTINE(80136BD4, 80136C28, 80136C30, 80136C3C, 80136CA8, 80136CC0, 80136CF4, 80136D0C, 80136DB0,
            80136DB8, 80136DE0)
  BLOCK(0x80136BD4, 21)
    r.addiu(sp, sp, -104);
    r.sw(s3, 92, sp);
    r.sw(s2, 88, sp);
    r.sw(s1, 84, sp);
    r.sw(s0, 80, sp);
    r.sw(ra, 96, sp);
    r.lui(v0, hi(gv_ss_display_init_bytes));
    r.addiu(v0, v0, lo(gv_ss_display_init_bytes));
    r.lwl(v1, 3, v0);
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, init_copy + 3, sp);
    r.swr(v1, init_copy, sp);
    r.swl(a0, init_copy + 7, sp);
    r.swr(a0, init_copy + 4, sp);
    r.addiu(a0, sp, matrix);
    r.move(a1, zero);
    r.li(s2, screen_w);
    JAL(res_memset, r.li(a2, matrix_rec::size));
  BLOCK(0x80136C28, 2)
    JAL(res_set_projection_distance, r.li(a0, proj_distance));
  BLOCK(0x80136C30, 3)
    r.li(a0, centre_x);
    JAL(res_set_screen_offset, r.li(a1, centre_y));
  BLOCK(0x80136C3C, 8)                                // letterbox?
    r.lui(v0, hi(gv_ss_cur_desc));
    r.lw(v0, lo(gv_ss_cur_desc), v0);
    r.li(s3, screen_h);
    r.lw(v0, scene_desc_rec::flags, v0);
    r.lui(s0, hi(ss_frame_buf0));
    r.andi(v0, v0, scene_letterbox);
    BEQ(v0, zero, 0x80136C74, r.addiu(s0, s0, lo(ss_frame_buf0)));
  BLOCK(0x80136C5C, 6)
    r.li(v0, letterbox_top);
    r.sw(v0, top_word, sp);
    r.li(v0, letterbox_cut);
    r.sw(v0, cut_word, sp);
    J(0x80136C7C, r.nop());
  BLOCK(0x80136C74, 2)
    r.sw(zero, top_word, sp);
    r.sw(zero, cut_word, sp);
  BLOCK(0x80136C7C, 11)                               // buffer 0 draws at y = top
    r.lw(v0, cut_word, sp);
    r.nop();
    r.subu(v0, s3, v0);
    r.sw(v0, 16, sp);
    r.lw(a2, top_word, sp);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a3, s2);
    r.addiu(s1, s0, buf1_from_buf0);
    JAL(res_set_draw_env, r.nop());
  BLOCK(0x80136CA8, 6)                                // and shows y = 256
    r.sw(s3, 16, sp);
    r.addiu(a0, s0, disp_env);
    r.move(a1, zero);
    r.li(a2, other_half);
    JAL(res_set_disp_env, r.move(a3, s2));
  BLOCK(0x80136CC0, 13)
    r.sh(zero, draw_env_rec::ofs_y, s0);
    r.sh(zero, draw_env_rec::ofs_x, s0);
    r.lw(v0, cut_word, sp);                           // buffer 1 draws at y = 256 + top
    r.nop();
    r.subu(v0, s3, v0);
    r.sw(v0, 16, sp);
    r.lw(a2, top_word, sp);
    r.move(a0, s1);
    r.move(a1, zero);
    r.addiu(a2, a2, other_half);
    r.move(a3, s2);
    JAL(res_set_draw_env, r.nop());
  BLOCK(0x80136CF4, 6)                                // and shows y = 0
    r.sw(s3, 16, sp);
    r.addiu(a0, s1, disp_env);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_set_disp_env, r.move(a3, s2));
  BLOCK(0x80136D0C, 41)                               // the fields the scene sets itself
    r.li(v0, other_half);
    r.sh(v0, draw_env_rec::ofs_y, s1);
    r.sh(zero, draw_env_rec::ofs_x, s1);
    r.lui(v0, static_cast<uint16_t>(ss_scene_packets0 >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(ss_scene_packets0));
    r.sw(v0, packets, s0);
    r.lui(v0, static_cast<uint16_t>(ss_scene_packets1 >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(ss_scene_packets1));
    r.sw(v0, packets, s1);
    r.li(v0, 1);
    r.sb(v0, draw_env_rec::dither, s1);
    r.sb(v0, draw_env_rec::dither, s0);
    r.sb(zero, draw_env_rec::draw_on_disp, s1);
    r.sb(zero, draw_env_rec::draw_on_disp, s0);
    r.sb(zero, disp_env + disp_env_rec::flag, s1);
    r.sb(zero, disp_env + disp_env_rec::flag, s0);
    r.sb(zero, frame_buf_rec::clear_r, s0);
    r.sb(zero, frame_buf_rec::clear_g, s0);
    r.sb(zero, frame_buf_rec::clear_b, s0);
    r.sb(zero, frame_buf_rec::clear_r, s1);
    r.sb(zero, frame_buf_rec::clear_g, s1);
    r.sb(zero, frame_buf_rec::clear_b, s1);
    r.lui(s3, hi(gv_render_cfg));
    r.addiu(s3, s3, lo(gv_render_cfg));
    r.sb(zero, render_cfg_rec::color + 3, s3);
    r.li(v0, render_color);
    r.sb(v0, render_cfg_rec::color + 2, s3);
    r.sb(v0, render_cfg_rec::color + 1, s3);
    r.sb(v0, render_cfg_rec::color, s3);
    r.lui(v0, hi(gv_ss_cur_desc));
    r.lw(v0, lo(gv_ss_cur_desc), v0);
    r.lui(s2, hi(ss_draw_param_block));
    r.lw(v0, scene_desc_rec::flags, v0);
    r.li(a0, render_color);
    r.srl(v0, v0, 2);                                 // flags bit 2: clear the screen
    r.andi(v0, v0, 1);
    r.sb(v0, frame_buf_rec::clear_flag, s1);
    r.sb(v0, frame_buf_rec::clear_flag, s0);
    r.li(a1, render_color);
    JAL(res_set_scene_color, r.li(a2, render_color));
  BLOCK(0x80136DB0, 2)
    JAL(res_set_scene_matrix, r.addiu(a0, sp, matrix));
  BLOCK(0x80136DB8, 10)                               // draw parameters, read back through the record
    r.li(v0, draw_param_28);
    r.sw(zero, render_cfg_rec::word_24, s3);
    r.sw(v0, render_cfg_rec::word_28, s3);
    r.lhu(v0, render_cfg_rec::word_24, s3);
    r.lhu(v1, render_cfg_rec::word_28, s3);
    r.sw(zero, render_cfg_rec::word_1c, s3);
    r.sh(v0, lo(ss_draw_param_block), s2);
    r.sh(v1, lo(ss_draw_param_block) + 2, s2);
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136DE0, 7)
    r.lw(ra, 96, sp);
    r.lw(s3, 92, sp);
    r.lw(s2, 88, sp);
    r.lw(s1, 84, sp);
    r.lw(s0, 80, sp);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END
