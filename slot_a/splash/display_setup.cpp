// The start-up display set-up (guest 0x80136424): both frame buffers of gv_main draw and
// display the same 640 x 480 interlaced picture at the VRAM origin.
//
// res_set_screen_offset(192, 120); the drawing environments of buffer 0 and buffer 1, then
// their display environments, filled by the resident routines for (0, 0, 640, 480); then,
// over what those routines wrote: dither 1 (buffer 1, then 0), interlace 1 (1, then 0), no
// clearing (1, then 0), packet areas 0x801A8000 (buffer 0) and 0x801D0000 (buffer 1), a
// black clear colour (buffer 0, then 1). Display output on; v0 = 0.
//
// Frame: 40 bytes; sp+16 the fifth argument (height) of the fill routines, s0..s2 at
// sp+24..32, ra at sp+36. s0 = buffer 0, s1 = 480, s2 = buffer 1.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/splash/records.h"

using namespace psx;

namespace {
constexpr int16_t screen_x = 192, screen_y = 120;
constexpr int16_t width = 640, height = 480;
constexpr int16_t disp_env = frame_buf_rec::disp_env;
constexpr int16_t interlace = frame_buf_rec::disp_env + 0x10;   // disp_env_rec byte +0x10
constexpr int16_t buf_size = frame_buf_rec::size;
constexpr int16_t packets = frame_buf_rec::packet_area;
static_assert(sp_buf1 == sp_buf0 + frame_buf_rec::size);
static_assert((sp_packets1 & 0xFFFF) == 0);
}  // namespace

PSX_ROUTINE(80136424, 80136444, 80136468, 80136484, 8013649C, 801364B4, 8013650C)
  BLOCK(0x80136424, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(ra, 36, sp);
    r.li(a0, screen_x);
    JAL(res_set_screen_offset, r.li(a1, screen_y));
  BLOCK(0x80136444, 9)                                // drawing environments
    r.lui(s0, hi(sp_buf0));
    r.addiu(s0, s0, lo(sp_buf0));
    r.li(s1, height);
    r.sw(s1, 16, sp);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_set_draw_env, r.li(a3, width));
  BLOCK(0x80136468, 7)
    r.addiu(s2, s0, buf_size);
    r.sw(s1, 16, sp);
    r.move(a0, s2);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_set_draw_env, r.li(a3, width));
  BLOCK(0x80136484, 6)                                // display environments
    r.sw(s1, 16, sp);
    r.addiu(a0, s0, disp_env);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_set_disp_env, r.li(a3, width));
  BLOCK(0x8013649C, 6)
    r.sw(s1, 16, sp);
    r.addiu(a0, s2, disp_env);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_set_disp_env, r.li(a3, width));
  BLOCK(0x801364B4, 22)                               // the fields set over the fills
    r.li(v0, 1);
    r.sb(v0, draw_env_rec::dither, s2);
    r.sb(v0, draw_env_rec::dither, s0);
    r.li(v1, 1);
    r.sb(v1, interlace, s2);
    r.sb(v1, interlace, s0);
    r.sb(zero, frame_buf_rec::clear_flag, s2);
    r.sb(zero, frame_buf_rec::clear_flag, s0);
    r.li(v0, sp_packets0);
    r.sw(v0, packets, s0);
    r.li(v0, sp_packets1);
    r.sw(v0, packets, s2);
    r.sb(zero, frame_buf_rec::clear_r, s0);
    r.sb(zero, frame_buf_rec::clear_g, s0);
    r.sb(zero, frame_buf_rec::clear_b, s0);
    r.sb(zero, frame_buf_rec::clear_r, s2);
    r.sb(zero, frame_buf_rec::clear_g, s2);
    r.sb(zero, frame_buf_rec::clear_b, s2);
    r.li(a0, 1);
    JAL(res_set_display_enabled, r.nop());           // display on
  BLOCK(0x8013650C, 7)
    r.move(v0, zero);
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
