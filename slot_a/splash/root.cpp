// The splash program's root (guest 0x80136000): the start-up sequence of the main game.
//
// One vertical-blank wait, then the running vertical-blank count t0 (res_wait_vsync(-1)),
// kept in s0. The start-up file gv_start_file_name is loaded and polled until
// res_poll_file_load answers non-zero (res_service_file_load and res_wait_vsync(2) between
// polls). Then the minimum on-screen time: the count c is read and one vertical blank is
// waited for, again while c - t0 < 240 (signed), so the sequence goes on no earlier than 240
// blanks after t0. Display off, GPU reset and its set-up step, the 640 x 512 area at the
// VRAM origin blackened in two halves, a GPU wait and a vertical blank; main_rec.word_8164
// := 0; the rectangle (0, 0, 640, 512) is written to the stack record, where it stays for
// the last clear; the display set-up, audio start, the two splash screens. The notice
// screen follows unless controller 1 reports a valid reception (gv_pad_buf byte 0 = 0) from
// a type-7 controller (byte 1 >> 4). Audio stop, the last clear, GPU wait, screen reset, the
// current buffer's display and drawing environments (buf_index read before each), archive
// entry 12 loaded and polled like the start-up file, then game mode 26, menu_sel 2 and
// word_815c 4, and v0 = 0.
//
// Frame: 40 bytes; the rectangle record (s16 x, y, w, h) at sp+16, s0 at sp+24, s1 at
// sp+28, ra at sp+32. s0 holds t0, then 256, then the base of gv_main; s1 holds 640, then
// 0x800EC360 (buffer 0's drawing environment, to which the current buffer's offset is added).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/splash/records.h"
#include "slot_a/splash/screen_code.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr int16_t rect = 16;
constexpr int16_t vram_w = 640, half_h = 256, full_h = 512;
constexpr uint32_t word_8164 = gv_main + main_rec::word_8164;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t menu_sel = gv_main + main_rec::menu_sel;
constexpr uint32_t word_815c = gv_main + main_rec::word_815c;
constexpr int16_t buf_index = main_rec::buf_index;
constexpr int16_t draw_env0 = main_rec::buf;                       // from gv_main
constexpr int16_t disp_env0 = main_rec::buf + frame_buf_rec::disp_env;
static_assert(hi(game_mode) == hi(menu_sel) && hi(menu_sel) == hi(word_815c));
}  // namespace

PSX_ROUTINE(80136000)
  BLOCK(0x80136000, 16)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.sw(ra, 32, sp);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80136040, 2)                                // t0: the running count
    JAL(res_wait_vsync, r.li(a0, -1));
  BLOCK(0x80136048, 4)
    r.move(s0, v0);
    r.lui(a0, hi(gv_start_file_name));
    JAL(res_start_file_load, r.addiu(a0, a0, lo(gv_start_file_name)));
  SP_LOAD_WAIT(0x80136058)                            // load wait: poll until non-zero
  BLOCK(0x80136080, 2)                                // minimum time: c, then one blank
    JAL(res_wait_vsync, r.li(a0, -1));
  BLOCK(0x80136088, 4)
    r.subu(v0, v0, s0);
    r.slti(v0, v0, sp_startup_min_vblanks);
    BEQ(v0, zero, 0x801360A8, r.nop());
  BLOCK(0x80136098, 2)                                // c - t0 < 240: wait and read again
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x801360A0, 2)
    J(0x80136080, r.nop());
  BLOCK(0x801360A8, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x801360B0, 2)                                // display off, GPU reset and set-up
    JAL(res_set_display_enabled, r.move(a0, zero));
  BLOCK(0x801360B8, 2)
    JAL(res_reset_gpu, r.move(a0, zero));
  BLOCK(0x801360C0, 2)
    JAL(res_gpu_init_step, r.move(a0, zero));
  BLOCK(0x801360C8, 11)                               // black: (0, 0, 640, 256)
    r.li(s0, half_h);
    r.li(s1, vram_w);
    r.sh(zero, rect + 0, sp);
    r.sh(zero, rect + 2, sp);
    r.sh(s1, rect + 4, sp);
    r.sh(s0, rect + 6, sp);
    r.addiu(a0, sp, rect);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x801360F4, 9)                                // and (0, 256, 640, 256)
    r.sh(zero, rect + 0, sp);
    r.sh(s0, rect + 2, sp);
    r.sh(s1, rect + 4, sp);
    r.sh(s0, rect + 6, sp);
    r.addiu(a0, sp, rect);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x80136118, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136120, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80136128, 11)                               // word_8164, the kept rectangle, the set-up
    r.lui(v0, hi(word_8164));
    r.sh(zero, lo(word_8164), v0);
    r.li(v0, full_h);
    r.sh(zero, rect + 0, sp);
    r.sh(zero, rect + 2, sp);
    r.sh(s1, rect + 4, sp);
    r.sh(v0, rect + 6, sp);
    r.nop();
    r.nop();
    JAL(splash_display_setup, r.nop());
  BLOCK(0x80136154, 2)
    JAL(res_audio_init, r.nop());
  BLOCK(0x8013615C, 2)
    JAL(splash_first_screen, r.nop());
  BLOCK(0x80136164, 4)
    r.nop();
    r.nop();
    JAL(splash_second_screen, r.nop());
  BLOCK(0x80136174, 5)                                // notice unless a valid type-7 pad
    r.lui(v0, hi(gv_pad_buf));
    r.lbu(v0, lo(gv_pad_buf), v0);
    r.nop();
    BNE(v0, zero, 0x801361A8, r.lui(v0, hi(gv_pad_buf + 1)));
  BLOCK(0x80136188, 6)
    r.lbu(v0, lo(gv_pad_buf + 1), v0);
    r.nop();
    r.srl(v0, v0, 4);
    r.li(v1, sp_notice_pad_type);
    BNE(v0, v1, 0x801361A8, r.nop());
  BLOCK(0x801361A0, 2)
    J(0x801361B0, r.nop());
  BLOCK(0x801361A8, 2)
    JAL(splash_notice_screen, r.nop());
  BLOCK(0x801361B0, 4)
    r.lui(s0, hi(gv_main));
    r.addiu(s0, s0, lo(gv_main));
    JAL(res_audio_stop, r.li(a0, 1));
  BLOCK(0x801361C0, 5)                                // the kept (0, 0, 640, 512) black
    r.addiu(a0, sp, rect);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect_b, r.move(a3, zero));
  BLOCK(0x801361D4, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801361DC, 2)
    JAL(res_begin_screen, r.nop());
  BLOCK(0x801361E4, 11)                               // the current buffer's environments
    r.lw(v1, buf_index, s0);
    r.nop();
    FB_TIMES_BUF(v0, v1);                             // buf_index * 16504
    r.addu(v0, v0, s0);
    r.addiu(s1, s0, draw_env0);
    JAL(res_put_disp_env, r.addiu(a0, v0, disp_env0));
  BLOCK(0x80136210, 9)
    r.lw(v1, buf_index, s0);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_draw_env, r.addu(a0, v0, s1));
  BLOCK(0x80136234, 3)                                // archive entry 12, polled until non-zero
    r.move(a0, zero);
    JAL(res_start_entry_load, r.li(a1, sp_final_entry));
  SP_LOAD_WAIT(0x80136240)
  BLOCK(0x80136268, 15)                               // the next mode for the resident program
    r.lui(v1, hi(game_mode));
    r.li(v0, sp_next_mode);
    r.sh(v0, lo(game_mode), v1);
    r.lui(v1, hi(menu_sel));
    r.li(v0, sp_next_menu_sel);
    r.sh(v0, lo(menu_sel), v1);
    r.lui(v1, hi(word_815c));
    r.li(v0, sp_next_word_815c);
    r.sh(v0, lo(word_815c), v1);
    r.move(v0, zero);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
