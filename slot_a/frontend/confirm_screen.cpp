// The confirmation screen's frame loop (guest 0x80137104): card-screen text page 35 in the
// standard frame window over the 3D backdrop, with the two-item cursor of the two-choice
// step. The root runs it when the front end starts in game mode 35 and whenever its
// dispatch selects it. It runs no worker thread and makes no card request.
//
// Start: copy fe_screen_rect to the frame, res_begin_screen, res_reset_gpu(1), both frame
// buffers clear to black, fe_fade_phase := 0, fe_fade_level := 30, buf_index := 0,
// fe_card_page := 35. fe_choice_index is left as it is: the cursor starts on the answer
// the previous two-choice question left there.
//
// Frame (loop head 0x801371C0): res_begin_frame(2), res_service_frame, the fade step (a
// negative answer leaves at once), the page texts 0x8014016C, the two-choice step
// 0x80139F08 (0 nothing, 1 or 2 the answer confirmed), the frame window 0x80139A3C, the
// backdrop 0x80139A68; an answer picks the next game mode (the second answer 0, the first
// 14) and starts the fade-out; res_wait_gpu_idle(0), res_wait_vsync(2) and the
// presentation of buffer main_rec.buf_index.
//
// Exit: main_rec.game_mode := the next mode, the screen rectangle is cleared to black,
// res_wait_gpu_idle(0); v0 = 0.
//
// Frame: 56 bytes; the rectangle at sp+16, s0..s5 at sp+24..44, ra at sp+48. In the loop
// s0 = 0x800F0000 (upper half of main_rec), s1, s2, s3 = display environment, drawing
// environment and last ordering-table entry of buffer 0, s4 = the two-choice step's
// answer, s5 = the next game mode.
#include "screen_frame.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page_texts = 0x8014016C;
constexpr uint32_t two_choice_step = 0x80139F08;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t second_answer = 2;
}  // namespace

PSX_ROUTINE(80137104,
            80137154, 8013715C, 801371C8, 801371D0, 801371D8, 801371E8, 801371F0, 801371FC,
            80137204, 80137228, 80137230, 80137260, 80137288, 801372B0, 801372DC, 801372E4)
  FE_SCREEN_OPEN(0x80137104)
  BLOCK(0x8013715C, 25)
    FE_CLEAR_BOTH_BUFFERS;
    r.lui(v1, hi(fe_fade_phase));
    r.sh(zero, lo(fe_fade_phase), v1);
    r.lui(v1, hi(fe_fade_level));
    r.li(v0, fe_fade_black);
    r.sh(v0, lo(fe_fade_level), v1);
    r.lui(v1, hi(fe_screen::buf_index));
    r.sw(zero, lo(fe_screen::buf_index), v1);
    r.lui(v1, hi(fe_card_page));
    r.li(v0, fe_confirm_page);
    r.sh(v0, lo(fe_card_page), v1);
    r.addiu(s1, s0, lo(gv_disp_env0));
    r.addiu(s2, s0, lo(gv_draw_env0));
    r.addiu(s3, s0, lo(gv_ot_last0));
    r.move(s4, zero);
    r.move(s5, zero);
  // ---- frame ----
  FE_FRAME_START(0x801371C0, 0x801372B8)
  BLOCK(0x801371E0, 2)
    JAL(page_texts, r.nop());
  BLOCK(0x801371E8, 2)
    JAL(two_choice_step, r.nop());
  BLOCK(0x801371F0, 3)
    r.move(s4, v0);
    JAL(frame_window, r.nop());
  BLOCK(0x801371FC, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x80137204, 2)
    BEQ(s4, zero, 0x80137220, r.li(v0, second_answer));
  BLOCK(0x8013720C, 2)
    BNE(s4, v0, 0x80137218, r.li(s5, fe_mode_item1));
  BLOCK(0x80137214, 1)
    r.move(s5, zero);                                 // the second answer: mode 0
  BLOCK(0x80137218, 2)                                // the fade-out starts with the next frame
    r.lui(v1, hi(fe_fade_phase));
    r.sh(v0, lo(fe_fade_phase), v1);
  BLOCK(0x80137220, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137228, 2)
    JAL(res_wait_vsync, r.li(a0, 2));
  FE_PRESENT(0x80137230, s0, lo(fe_screen::buf_index), s1, s2, s3)
  BLOCK(0x801372B0, 2)
    J(0x801371C0, r.nop());
  // ---- exit ----
  BLOCK(0x801372B8, 9)
    FE_MODE_HALF(s5);
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_clear_vram_rect, r.sh(v0, lo(fe_screen::game_mode), s0));
  BLOCK(0x801372DC, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801372E4, 10)
    FE_SCREEN_CLOSE
PSX_END
