// The movie screen's root (guest 0x801385B0), entered by a register jump from the resident
// program when the game mode selects the movie screen. It prepares the screen for a black
// clear, plays the movie once through the playback loop, clears the screen area again, puts
// frame buffer 0's standard display and drawing environments back, writes game mode 3 and
// loads the next file before it returns 0.
//
// Frame: 48 bytes. sp+16..23 the copy of gv_movie_clear_rect (two unaligned words), whose
// address s3 keeps for both clears; s0, s1, s2, s3, ra saved at sp+24, +28, +32, +36, +40.
// s0 = gv_main (0x800EC350), s2 = frame buffer 0 (0x800EC360), s1 = 0x800F4350 (gv_main +
// 0x8000, the base of the words past the frame buffers: main_rec.game_mode, screen_flags).
//
// Preparation: res_reset_gpu(1), the first black clear, res_wait_gpu_idle(0); the clear flag
// of both drawing environments set and their clear colours black; main_rec.buf_index = 0 and
// bit 1 of main_rec.screen_flags set (the word is read before frame buffer 1's colour bytes
// are written and stored with the call of res_prepare_movie). After playback:
// res_wait_vsync(0), the second clear with the same copy, res_begin_screen, res_wait_vsync(0),
// res_put_disp_env / res_put_draw_env of frame buffer 0. The mode is written before the load
// starts, so the resident program sees mode 3 during the whole load wait, which polls
// res_poll_file_load and runs res_service_file_load after every non-negative answer, with no
// limit and no vertical-blank wait.
//
// The root has no multi-entry body: its plain export takes every resume pc.
#include "psx_routine.h"
#include "guest/movieplayer/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t upper_main = gv_main + 0x8000;                               // 0x800F4350
constexpr uint32_t std_buf0 = gv_main + main_rec::buf;                          // 0x800EC360
constexpr uint32_t std_buf1 = std_buf0 + frame_buf_rec::size;                   // 0x800F03D8
static_assert(std_buf0 == mv_std_draw_env);
// Offsets the root addresses its fields with.
constexpr int16_t ofs_buf1_clear = static_cast<int16_t>(std_buf1 + frame_buf_rec::clear_flag - upper_main);
constexpr int16_t ofs_flags = static_cast<int16_t>(gv_main + main_rec::screen_flags - upper_main);
constexpr int16_t ofs_mode = static_cast<int16_t>(gv_main + main_rec::game_mode - upper_main);
static_assert(ofs_buf1_clear == -0x3F60 && ofs_flags == 0x2BA && ofs_mode == 0x120);
}  // namespace

PSX_ROUTINE(801385B0)
  BLOCK(0x801385B0, 18)
    r.addiu(sp, sp, -48);
    r.sw(ra, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.la(v0, gv_movie_clear_rect);
    r.lwl(v1, 3, v0);                                  // the rectangle copied to sp+16
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, 19, sp);
    r.swr(v1, 16, sp);
    r.swl(a0, 23, sp);
    r.swr(a0, 20, sp);
    JAL(res_reset_gpu, r.li(a0, 1));
  BLOCK(0x801385F8, 6)                                 // first black clear
    r.addiu(s3, sp, 16);
    r.move(a0, s3);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x80138610, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80138618, 20)                                // both environments clear to black
    r.la(s0, gv_main);
    r.la(s1, upper_main);
    r.la(s2, std_buf0);
    r.li(v0, 1);
    r.sb(v0, ofs_buf1_clear, s1);
    r.sb(v0, frame_buf_rec::clear_flag, s2);
    r.sb(zero, frame_buf_rec::clear_r, s2);
    r.sb(zero, frame_buf_rec::clear_g, s2);
    r.sb(zero, frame_buf_rec::clear_b, s2);
    r.lhu(v1, ofs_flags, s1);
    r.sb(zero, ofs_buf1_clear + 1, s1);
    r.sb(zero, ofs_buf1_clear + 2, s1);
    r.sb(zero, ofs_buf1_clear + 3, s1);
    r.sw(zero, main_rec::buf_index, s0);
    r.ori(v1, v1, mv_screen_flag_movie);
    JAL(res_prepare_movie, r.sh(v1, ofs_flags, s1));
  BLOCK(0x80138668, 2)                                 // the movie plays here
    JAL(mv_play, r.nop());
  BLOCK(0x80138670, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80138678, 5)                                 // second clear, the same copy
    r.move(a0, s3);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x8013868C, 2)
    JAL(res_begin_screen, r.nop());
  BLOCK(0x80138694, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x8013869C, 2)                                 // frame buffer 0's standard environments
    JAL(res_put_disp_env, r.addiu(a0, s2, frame_buf_rec::disp_env));
  BLOCK(0x801386A4, 2)
    JAL(res_put_draw_env, r.move(a0, s2));
  BLOCK(0x801386AC, 5)                                 // mode 3, then the next file
    r.li(v0, mv_next_game_mode);
    r.sh(v0, ofs_mode, s1);
    r.lui(a0, hi(gv_next_file_name));
    JAL(res_start_file_load, r.addiu(a0, a0, lo(gv_next_file_name)));
  BLOCK(0x801386C0, 2)                                 // load wait: poll ...
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x801386C8, 2)
    BLTZ(v0, 0x801386E0, r.move(v0, zero));
  BLOCK(0x801386D0, 2)                                 // ... and service while not over
    JAL(res_service_file_load, r.nop());
  BLOCK(0x801386D8, 2)
    J(0x801386C0, r.nop());
  BLOCK(0x801386E0, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
