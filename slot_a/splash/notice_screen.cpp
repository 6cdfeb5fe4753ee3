// The notice screen (guest 0x801366EC), the third screen of the start-up sequence.
//
// The 640 x 512 area at the VRAM origin is blackened in two halves (each followed by a GPU
// wait), then a vertical blank; archive entry 34 is loaded into gv_notice_data
// (res_load_entry_to, res_wait_load_done) and handed to res_install_data; a GPU wait and
// res_wait_vsync(2). The frame loop: res_begin_frame(0), res_service_frame, count + 1; the
// pass whose count reaches 721 returns 0 there, presenting nothing. The other passes run
// res_service_file_load, a GPU wait, a vertical blank and present the current buffer: its
// display environment, drawing environment and ordering table, buf_index read before
// each. Passes 1 to 720 are presented. Nothing reads the controller.
//
// Frame: 48 bytes; rectangle (s16 x, y, w, h) at sp+16, s0..s4 at sp+24..40, ra at sp+44.
// s0 = count, s1 = gv_main, s2 = buffer 0's display environment, s3 = buffer 0's drawing
// environment, s4 = 721.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/splash/records.h"
#include "slot_a/splash/screen_code.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr int16_t rect = 16;
constexpr int16_t vram_w = 640, half_h = 256;
constexpr int16_t draw_env0 = main_rec::buf;                       // from gv_main
constexpr int16_t disp_env0 = main_rec::buf + frame_buf_rec::disp_env;
constexpr int16_t ot_last0 = main_rec::buf + frame_buf_rec::ot_last;
}  // namespace

PSX_ROUTINE(801366EC, 80136734, 8013673C, 80136760, 80136768, 80136770, 80136780, 80136788, 80136794,
            8013679C, 801367A4, 801367C4, 801367CC, 801367EC, 801367F4, 801367FC, 80136820, 80136844,
            8013686C)
  BLOCK(0x801366EC, 18)                               // black: (0, 0, 640, 256)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(ra, 44, sp);
    SP_BLACK_FIRST_HALF()
  SP_BLACK_SECOND_HALF(0x80136734)                    // and (0, 256, 640, 256)
  BLOCK(0x80136770, 4)                                // entry 34 into gv_notice_data
    r.li(a0, sp_notice_entry);
    r.lui(a1, hi(gv_notice_data));
    JAL(res_load_entry_to, r.addiu(a1, a1, lo(gv_notice_data)));
  BLOCK(0x80136780, 2)
    JAL(res_wait_load_done, r.move(a0, zero));
  BLOCK(0x80136788, 3)
    r.lui(a0, hi(gv_notice_data));
    JAL(res_install_data, r.addiu(a0, a0, lo(gv_notice_data)));
  BLOCK(0x80136794, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013679C, 2)
    JAL(res_wait_vsync, r.li(a0, 2));
  BLOCK(0x801367A4, 6)
    r.move(s0, zero);
    r.lui(s1, hi(gv_main));
    r.addiu(s1, s1, lo(gv_main));
    r.addiu(s2, s1, disp_env0);
    r.addiu(s3, s1, draw_env0);
    r.li(s4, sp_notice_passes);
  BLOCK(0x801367BC, 2)                                // frame loop
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x801367C4, 2)
    JAL(res_service_frame, r.addiu(s0, s0, 1));
  BLOCK(0x801367CC, 2)                                // pass 721 presents nothing
    BNE(s0, s4, 0x801367E4, r.nop());
  BLOCK(0x801367D4, 4)
    r.move(v0, zero);
    r.nop();
    J(0x80136874, r.nop());
  SP_FRAME_END(0x801367E4)
  BLOCK(0x801367FC, 9)                                // the current buffer presented
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);                             // buf_index * 16504
    JAL(res_put_disp_env, r.addu(a0, v0, s2));
  BLOCK(0x80136820, 9)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_draw_env, r.addu(a0, v0, s3));
  BLOCK(0x80136844, 10)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s1);
    JAL(res_draw_ot, r.addiu(a0, v0, ot_last0));
  BLOCK(0x8013686C, 2)
    J(0x801367BC, r.nop());
  BLOCK(0x80136874, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
