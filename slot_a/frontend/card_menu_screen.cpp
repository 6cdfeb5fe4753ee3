// The memory-card menu screen's frame loop (guest 0x8013758C) and its menu step
// (0x80137E1C). The root runs the loop from its dispatch with a0 = fe_entry_mode: 21 after
// the carousel menu, 35 after the confirmation screen, -1 after neither.
//
// Opening: res_begin_screen, res_reset_gpu(1), both frame buffers clear to black;
// fe_menu_index := 0, fe_card_page_arg := 5, fe_slot_mode := 0, fe_card_word_a := 0,
// buf_index := 0, fe_card_word_b := 0; card access opens (0x80137DA8 with a0 = 0), the card
// worker thread 0x8013829C starts (0x80141A10), then fe_fade_phase := 0 and
// fe_fade_level := 30.
//
// Frame (loop head 0x80137658): res_begin_frame(2), res_service_frame, the fade step (a
// negative answer leaves at once), one step of the menu state machine through 0x80137E1C,
// whose outcome picks the next game mode and starts the fade-out:
//   -1: 13 with a negative entry mode, 0 with entry mode 35, else 21;
//   -2: 3;  -4: 3 with a negative entry mode, 35 with entry mode 35, else 21;  -5: 0;
// any other answer changes nothing. Then res_wait_gpu_idle(0), res_wait_vsync(0), the
// worker's turn 0x80141B00 (it runs until the next vertical blank hands the processor
// back) and the presentation of buffer main_rec.buf_index.
//
// Exit: main_rec.game_mode := the next mode, the worker is closed (0x80141AB4), card access
// ends (request 9); v0 = 0.
//
// Frame: 48 bytes; s0..s6 at sp+16..40, ra at sp+44. In the loop s0 = 0x800F0000 (upper
// half of main_rec), s1, s2, s3 = display environment, drawing environment and last
// ordering-table entry of buffer 0, s4 = the entry mode (s16), s5 = the next game mode,
// s6 = &main_rec.buf_index.
#include "screen_frame.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_open = 0x80137DA8;
constexpr uint32_t menu_machine = 0x80137E4C;
constexpr uint32_t menu_step = 0x80137E1C;
constexpr uint32_t worker_create = 0x80141A10;
constexpr uint32_t worker_turn = 0x80141B00;
constexpr uint32_t worker_close = 0x80141AB4;
}  // namespace

PSX_ROUTINE(8013758C,
            801375B8, 801375C0, 8013762C, 80137638, 80137660, 80137668, 80137670, 80137680,
            80137714, 8013771C, 80137724, 80137754, 8013777C, 801377A4, 801377C0, 801377CC)
  BLOCK(0x8013758C, 11)
    r.addiu(sp, sp, -48);
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    JAL(res_begin_screen, r.move(s4, a0));
  BLOCK(0x801375B8, 2)
    JAL(res_reset_gpu, r.li(a0, 1));
  BLOCK(0x801375C0, 27)
    FE_CLEAR_BOTH_BUFFERS;
    r.lui(v1, hi(fe_menu_index));
    r.sh(zero, lo(fe_menu_index), v1);
    r.li(v0, fe_card_menu_page_arg);
    r.lui(v1, hi(fe_card_page_arg));
    r.sh(v0, lo(fe_card_page_arg), v1);
    r.lui(v1, hi(fe_slot_mode));
    r.sh(zero, lo(fe_slot_mode), v1);
    r.lui(v1, hi(fe_card_word_a));
    r.sh(zero, lo(fe_card_word_a), v1);
    r.sw(zero, lo(fe_screen::buf_index), s0);
    r.lui(v1, hi(fe_card_word_b));
    r.sh(zero, lo(fe_card_word_b), v1);
    r.sll(s4, s4, 16);                                // the entry mode as s16
    r.sra(s4, s4, 16);
    r.addiu(s1, s0, lo(gv_disp_env0));
    JAL(card_open, r.move(a0, zero));
  BLOCK(0x8013762C, 3)
    r.lui(a0, hi(fe_card_worker));
    JAL(worker_create, r.addiu(a0, a0, lo(fe_card_worker)));
  BLOCK(0x80137638, 8)
    r.lui(v1, hi(fe_fade_phase));
    r.sh(zero, lo(fe_fade_phase), v1);
    r.li(v0, fe_fade_black);
    r.lui(v1, hi(fe_fade_level));
    r.sh(v0, lo(fe_fade_level), v1);
    r.addiu(s2, s0, lo(gv_draw_env0));
    r.addiu(s3, s0, lo(gv_ot_last0));
    r.addiu(s6, s0, lo(fe_screen::buf_index));
  // ---- frame ----
  FE_FRAME_START(0x80137658, 0x801377AC)
  BLOCK(0x80137678, 2)
    JAL(menu_step, r.nop());
  // The menu's outcome: 0 or more goes on; -1, -2, -4, -5 leave the screen.
  BLOCK(0x80137680, 4)
    r.move(v1, v0);
    r.li(v0, -2);
    BEQ(v1, v0, 0x801376D8, r.slti(v0, v1, -1));
  BLOCK(0x80137690, 2)
    BEQ(v0, zero, 0x801376B0, r.li(v0, -4));
  BLOCK(0x80137698, 2)
    BEQ(v1, v0, 0x801376E0, r.li(v0, -5));
  BLOCK(0x801376A0, 2)
    BEQ(v1, v0, 0x801376FC, r.nop());
  BLOCK(0x801376A8, 2)
    J(0x8013770C, r.nop());
  BLOCK(0x801376B0, 3)
    r.li(v0, -1);
    BNE(v1, v0, 0x8013770C, r.nop());
  BLOCK(0x801376BC, 2)                                // -1: back where the screen came from
    BLTZ(s4, 0x80137700, r.li(s5, fe_mode_cancel));
  BLOCK(0x801376C4, 3)
    r.li(v0, fe_mode_confirm_screen);
    BEQ(s4, v0, 0x80137700, r.move(s5, zero));
  BLOCK(0x801376D0, 2)
    J(0x80137700, r.li(s5, fe_mode_carousel_screen));
  BLOCK(0x801376D8, 2)                                // -2
    J(0x80137700, r.li(s5, fe_mode_three));
  BLOCK(0x801376E0, 2)                                // -4
    BLTZ(s4, 0x80137700, r.li(s5, fe_mode_three));
  BLOCK(0x801376E8, 3)
    r.li(v0, fe_mode_confirm_screen);
    BEQ(s4, v0, 0x80137700, r.li(s5, fe_mode_confirm_screen));
  BLOCK(0x801376F4, 2)
    J(0x80137700, r.li(s5, fe_mode_carousel_screen));
  BLOCK(0x801376FC, 1)                                // -5
    r.move(s5, zero);
  BLOCK(0x80137700, 3)                                // the fade-out starts with the next frame
    r.li(v0, fe_phase_fade_out);
    r.lui(v1, hi(fe_fade_phase));
    r.sh(v0, lo(fe_fade_phase), v1);
  BLOCK(0x8013770C, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137714, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x8013771C, 2)
    JAL(worker_turn, r.nop());
  FE_PRESENT(0x80137724, s6, 0, s1, s2, s3)
  BLOCK(0x801377A4, 2)
    J(0x80137658, r.nop());
  // ---- exit ----
  BLOCK(0x801377AC, 5)
    FE_MODE_HALF(s5);
    JAL(worker_close, r.sh(v0, lo(fe_screen::game_mode), s0));
  BLOCK(0x801377C0, 3)
    r.li(a0, card_req_close);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x801377CC, 11)
    r.move(v0, zero);
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// One step of the menu state machine: v0 = its outcome, unchanged (and in v1 as well).
// Frame: 24 bytes, ra at sp+16.
PSX_ROUTINE(80137E1C, 80137E2C)
  BLOCK(0x80137E1C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(menu_machine, r.nop());
  BLOCK(0x80137E2C, 4)
    r.move(v1, v0);
    r.move(v0, v1);
    J(0x80137E3C, r.nop());
  BLOCK(0x80137E3C, 4)
    r.lw(ra, 16, sp);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END
