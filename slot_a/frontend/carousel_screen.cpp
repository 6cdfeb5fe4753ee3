// The carousel menu screen's frame loop (guest 0x80136ED8). The root runs it when the front
// end starts in game mode 21 and whenever its dispatch selects it.
//
// Start: copy fe_screen_rect to the frame, res_begin_screen, res_reset_gpu(1), both frame
// buffers clear to black, buf_index := 0, then the menu's opening 0x8013730C (item 1,
// fade-in from black, card access and the card worker thread).
//
// Frame (loop head 0x80136F74): res_begin_frame(2), res_service_frame, the fade step (a
// negative answer leaves at once, the frame neither finished nor presented), the menu step
// 0x80137454 (a choice 0, 1, 2 or cancel 3 picks the next game mode 22, 14, 28 or 13 and
// starts the fade-out), res_wait_gpu_idle(0), res_wait_vsync(2), the worker's turn
// 0x80141B00 (it runs until the next vertical blank hands the processor back), then the
// presentation of buffer main_rec.buf_index.
//
// Exit: main_rec.game_mode := the next mode, the worker is closed (0x80141AB4), card access
// ends (request 9), the screen rectangle is cleared to black, res_wait_gpu_idle(0); v0 = 0.
//
// Frame: 56 bytes; the rectangle at sp+16, s0..s5 at sp+24..44, ra at sp+48. In the loop
// s0 = 0x800F0000 (upper half of main_rec), s1, s2, s3 = display environment, drawing
// environment and last ordering-table entry of buffer 0, s4 = &fe_fade_phase, s5 = the
// next game mode.
#include "screen_frame.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t menu_open = 0x8013730C;
constexpr uint32_t menu_step = 0x80137454;
constexpr uint32_t worker_turn = 0x80141B00;
constexpr uint32_t worker_close = 0x80141AB4;
}  // namespace

PSX_ROUTINE(80136ED8,
            80136F28, 80136F30, 80136F68, 80136F7C, 80136F84, 80136F8C, 80136F9C, 80137008,
            80137010, 80137018, 80137048, 80137070, 80137098, 801370B4, 801370C0, 801370D4,
            801370DC)
  FE_SCREEN_OPEN(0x80136ED8)
  BLOCK(0x80136F30, 14)
    FE_CLEAR_BOTH_BUFFERS;
    r.addiu(s1, s0, lo(gv_disp_env0));
    r.addiu(s2, s0, lo(gv_draw_env0));
    JAL(menu_open, r.sw(zero, lo(fe_screen::buf_index), s0));
  BLOCK(0x80136F68, 3)
    r.addiu(s3, s0, lo(gv_ot_last0));
    r.la(s4, fe_fade_phase);
  // ---- frame ----
  FE_FRAME_START(0x80136F74, 0x801370A0)
  BLOCK(0x80136F94, 2)
    JAL(menu_step, r.nop());
  // The menu's answer: -1 nothing, 0..2 the item confirmed, 3 cancelled.
  BLOCK(0x80136F9C, 2)
    BLTZ(v0, 0x80137000, r.nop());
  BLOCK(0x80136FA4, 3)
    r.li(v1, 1);
    BEQ(v0, v1, 0x80136FEC, r.slti(v1, v0, 2));
  BLOCK(0x80136FB0, 2)
    BEQ(v1, zero, 0x80136FC8, r.nop());
  BLOCK(0x80136FB8, 2)
    BEQ(v0, zero, 0x80136FE4, r.nop());
  BLOCK(0x80136FC0, 2)
    J(0x80136FF8, r.nop());
  BLOCK(0x80136FC8, 3)
    r.li(v1, 2);
    BEQ(v0, v1, 0x80136FF4, r.li(v1, 3));
  BLOCK(0x80136FD4, 2)
    BNE(v0, v1, 0x80136FF8, r.nop());
  BLOCK(0x80136FDC, 2)
    J(0x80136FF8, r.li(s5, fe_mode_cancel));
  BLOCK(0x80136FE4, 2)
    J(0x80136FF8, r.li(s5, fe_mode_item0));
  BLOCK(0x80136FEC, 2)
    J(0x80136FF8, r.li(s5, fe_mode_item1));
  BLOCK(0x80136FF4, 1)
    r.li(s5, fe_mode_item2);
  BLOCK(0x80136FF8, 2)                                // the fade-out starts with the next frame
    r.li(v0, fe_phase_fade_out);
    r.sh(v0, 0, s4);
  BLOCK(0x80137000, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137008, 2)
    JAL(res_wait_vsync, r.li(a0, 2));
  BLOCK(0x80137010, 2)
    JAL(worker_turn, r.nop());
  FE_PRESENT(0x80137018, s0, lo(fe_screen::buf_index), s1, s2, s3)
  BLOCK(0x80137098, 2)
    J(0x80136F74, r.nop());
  // ---- exit ----
  BLOCK(0x801370A0, 5)
    FE_MODE_HALF(s5);
    JAL(worker_close, r.sh(v0, lo(fe_screen::game_mode), s0));
  BLOCK(0x801370B4, 3)
    r.li(a0, card_req_close);
    JAL(res_card_request, r.move(a1, zero));
  FE_BLANK_RECT_AND_WAIT(0x801370C0)
  BLOCK(0x801370DC, 10)
    FE_SCREEN_CLOSE
PSX_END
