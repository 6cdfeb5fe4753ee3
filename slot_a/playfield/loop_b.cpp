// Gameplay loop B (guest 0x8013DB7C): the demonstration sequence that the root runs when the
// main menu answers 1. A frame loop of its own in three phases chosen by
// main_rec.frame_count (its value after the frame's increment): 1..1791 the player step
// (0x80139BF8) with slot 0 driven by the demonstration input (0x8013D578), and from 1665 to
// 1791 ship 0 lowered by 32 per frame before it; 1792..2623 the labelled line-up
// (0x8013D910); 2624.. the saved best scores (0x8013E9E0). The loop ends by itself in the
// frame whose counter reaches 2945, or on a skip in phase 3.
//
// Start: the play start (0x80138860), an empty marker list (0x8013B890), the demonstration's
// player (0x8013D528), the cursor parked (0x8013D044 with 0), the line-up's start
// (0x8013D8B8), closed texts (0x801380B4), the fixed view, play_rec initialised
// (0x8013B4B4), main_rec.frame_count := 0.
//
// Each frame: pads decoded (0x801360F0), controller ports served (0x801364CC), sticks read
// (0x801389E4), the demonstration input (it sees the counter before the increment);
// main_rec.frame_count + 1; the new presses of both pads (held & changed, OR-ed) kept in s1;
// res_service_frame, res_begin_text_frame, both resident world draws (a0-a3 as the previous
// call left them); the phase routine; the player shots (0x80139888), the stick models
// (0x8013CDB0), the cursor and captions (0x8013D1F0), the markers (0x8013B92C); the prompt
// line at (200, 26) (0x8013DAF0) while bit 5 of the counter is set. Skip: cross or circle
// newly pressed on either pad plays sound 0, then a counter below 1792 becomes 1792 and the
// markers are freed, one below 2624 becomes 2624, and from 2624 on the loop ends. Frame
// limit: a counter of 2945 or more plays sound 0 and ends the loop. Then the backdrop
// (0x80137934), the text box (0x80138110) and messages (0x801382C0) and the presentation of
// main_rec.buf_index's buffer, one loader step, and round again.
//
// Leaving (0x8013DE44): the frame built last is presented without the loader step.
//
// Frame: 56 bytes; the fifth argument of res_make_view_matrix at sp+16, s0..s6 at
// sp+24..48, ra at sp+52. Loop registers: s0 = 0x800F0000 (page of main_rec.frame_count),
// s1 = the frame's new presses (gv_main during the start), s2 = gv_main, s3 = gv_pad_words,
// s4 = ship 0, s5 = 0x80140000, s6 = the ordering table of buffer 0.
#include "psx_routine.h"
#include "slot_a/playfield/frame_end.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr uint32_t top = 0x8013DC30;                  // top of the frame
constexpr uint32_t leave = 0x8013DE44;

constexpr uint32_t page = 0x800F0000;                  // s0
constexpr uint32_t pads_page = 0x80140000;             // s5
constexpr int16_t to_main = static_cast<int16_t>(gv_main - page);                    // -15536
constexpr int16_t frame_count = static_cast<int16_t>(gv_main + main_rec::frame_count - page);
constexpr int16_t pad1_held = static_cast<int16_t>(gv_pad1_held - pads_page);        // -1032
constexpr int16_t ship_y = obj_rec::pos + 4;
constexpr int16_t pad1_changed = gv_pad1_changed - gv_pad_words;
constexpr int16_t pad2_held = gv_pad2_held - gv_pad_words;
constexpr int16_t pad2_changed = gv_pad2_changed - gv_pad_words;

// Phases by the counter after the frame's increment.
constexpr int16_t phase_lower = 1665;                 // ship 0 lowered from here
constexpr int16_t phase_lineup = 1792;
constexpr int16_t phase_scores = 2624;
constexpr int16_t frame_limit = 2945;
constexpr int16_t lower_step = 32;
constexpr uint32_t prompt_bit = 0x20;
constexpr uint32_t skip_buttons = button_cross | button_circle;
constexpr int16_t prompt_x = 200, prompt_y = 26;
constexpr int16_t ot_last_of_buf0 = static_cast<int16_t>(pf_frame_end::ot0 + pf_frame_end::ot_last);
static_assert(gv_pad_words - pads_page == static_cast<uint32_t>(pad1_held));
}  // namespace

PSX_ROUTINE(8013DB7C,
            8013DBA4, 8013DBAC, 8013DBB4, 8013DBBC, 8013DBC4, 8013DBCC, 8013DC18, 8013DC20, 8013DC38,
            8013DC40, 8013DC48, 8013DC50, 8013DC7C, 8013DC84, 8013DC8C, 8013DC94, 8013DCC8, 8013DCE4,
            8013DCF4, 8013DCFC, 8013DD04, 8013DD0C, 8013DD14, 8013DD30, 8013DD44, 8013DD60, 8013DD94,
            8013DD9C, 8013DDA4, 8013DDAC, 8013DDB4, 8013DDDC, 8013DE04, 8013DE2C, 8013DE34, 8013DE44,
            8013DE4C, 8013DE54, 8013DE84, 8013DEAC, 8013DED4)
  // ---- start ----
  BLOCK(0x8013DB7C, 10)
    r.addiu(sp, sp, -56);
    r.sw(ra, 52, sp);
    r.sw(s6, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    JAL(play_start, r.sw(s0, 24, sp));
  BLOCK(0x8013DBA4, 2)
    JAL(clear_markers, r.lui(s0, hi(page)));
  BLOCK(0x8013DBAC, 2)
    JAL(demo_player_setup, r.addiu(s1, s0, to_main));
  BLOCK(0x8013DBB4, 2)
    JAL(cursor_step, r.move(a0, zero));                   // parked, off
  BLOCK(0x8013DBBC, 2)
    JAL(lineup_setup, r.lui(s5, hi(pads_page)));
  BLOCK(0x8013DBC4, 2)
    JAL(reset_texts, r.addiu(s3, s5, pad1_held));
  PF_FIXED_VIEW(0x8013DBCC)
  BLOCK(0x8013DC18, 2)
    JAL(init_play, r.move(s2, s1));
  BLOCK(0x8013DC20, 4)
    r.lui(s4, hi(gv_player_models));
    r.addiu(s4, s4, lo(gv_player_models));
    r.addiu(s6, s1, pf_frame_end::ot0);
    r.sw(zero, frame_count, s0);
  // ---- each frame ----
  BLOCK(0x8013DC30, 2)
    JAL(pad_decode, r.nop());
  BLOCK(0x8013DC38, 2)
    JAL(pad_upkeep, r.nop());
  BLOCK(0x8013DC40, 2)
    JAL(read_sticks, r.nop());
  BLOCK(0x8013DC48, 2)
    JAL(demo_input, r.nop());
  BLOCK(0x8013DC50, 11)                                   // the counter and the new presses
    r.lw(v0, frame_count, s0);
    r.lw(v1, pad1_held, s5);
    r.lw(a0, pad1_changed, s3);
    r.addiu(v0, v0, 1);
    r.sw(v0, frame_count, s0);
    r.lw(a1, pad2_held, s3);
    r.lw(a2, pad2_changed, s3);
    r.and_(v1, v1, a0);
    r.and_(a1, a1, a2);
    JAL(res_service_frame, r.or_(s1, v1, a1));
  BLOCK(0x8013DC7C, 2)
    JAL(res_begin_text_frame, r.nop());
  BLOCK(0x8013DC84, 2)
    JAL(res_draw_world, r.nop());
  BLOCK(0x8013DC8C, 2)
    JAL(res_draw_world_b, r.nop());
  // ---- the phase routine ----
  BLOCK(0x8013DC94, 5)
    r.lw(v1, frame_count, s0);
    r.nop();
    r.sltiu(v0, v1, phase_lower);
    BNE(v0, zero, 0x8013DCC0, r.sltiu(v0, v1, phase_lineup));
  BLOCK(0x8013DCA8, 2)
    BEQ(v0, zero, 0x8013DCD0, r.nop());
  BLOCK(0x8013DCB0, 4)                                    // ship 0 sinks
    r.lw(v0, ship_y, s4);
    r.nop();
    r.addiu(v0, v0, -lower_step);
    r.sw(v0, ship_y, s4);
  BLOCK(0x8013DCC0, 2)
    JAL(player_step, r.nop());
  BLOCK(0x8013DCC8, 2)
    J(0x8013DCF4, r.nop());
  BLOCK(0x8013DCD0, 3)
    r.sltiu(v0, v1, phase_scores);
    BEQ(v0, zero, 0x8013DCEC, r.nop());
  BLOCK(0x8013DCDC, 2)
    JAL(lineup, r.nop());
  BLOCK(0x8013DCE4, 2)
    J(0x8013DCF4, r.nop());
  BLOCK(0x8013DCEC, 2)
    JAL(highscore_panel, r.nop());
  BLOCK(0x8013DCF4, 2)
    JAL(draw_player_shots, r.nop());
  BLOCK(0x8013DCFC, 2)
    JAL(stick_models, r.nop());
  BLOCK(0x8013DD04, 2)
    JAL(demo_overlay, r.nop());
  BLOCK(0x8013DD0C, 2)
    JAL(marker_pass, r.nop());
  // ---- the prompt, 32 frames on and 32 off ----
  BLOCK(0x8013DD14, 5)
    r.lw(v0, frame_count, s0);
    r.nop();
    r.andi(v0, v0, prompt_bit);
    BEQ(v0, zero, 0x8013DD30, r.li(a0, prompt_x));
  BLOCK(0x8013DD28, 2)
    JAL(prompt_line, r.li(a1, prompt_y));
  // ---- the skip ----
  BLOCK(0x8013DD30, 3)
    r.andi(v0, s1, skip_buttons);
    BEQ(v0, zero, 0x8013DD78, r.nop());
  BLOCK(0x8013DD3C, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013DD44, 5)
    r.lw(v1, frame_count, s0);
    r.nop();
    r.sltiu(v0, v1, phase_lineup);
    BEQ(v0, zero, 0x8013DD68, r.li(v0, phase_lineup));
  BLOCK(0x8013DD58, 2)                                    // phase 1: on to the line-up
    JAL(clear_markers, r.sw(v0, frame_count, s0));
  BLOCK(0x8013DD60, 2)
    J(0x8013DD78, r.nop());
  BLOCK(0x8013DD68, 3)
    r.sltiu(v0, v1, phase_scores);
    BEQ(v0, zero, leave, r.li(v0, phase_scores));        // phase 3: the end
  BLOCK(0x8013DD74, 1)                                    // phase 2: on to the scores
    r.sw(v0, frame_count, s0);
  // ---- the frame limit ----
  BLOCK(0x8013DD78, 5)
    r.lw(v0, frame_count, s0);
    r.nop();
    r.sltiu(v0, v0, frame_limit);
    BEQ(v0, zero, 0x8013DE3C, r.nop());
  BLOCK(0x8013DD8C, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x8013DD94, 2)
    JAL(step_text_box, r.nop());
  BLOCK(0x8013DD9C, 2)
    JAL(draw_messages, r.nop());
  // ---- presentation ----
  BLOCK(0x8013DDA4, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013DDAC, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_ENV_CALL(0x8013DDB4, s2, pf_frame_end::disp0, res_put_disp_env)
  PF_ENV_CALL(0x8013DDDC, s2, pf_frame_end::draw0, res_put_draw_env)
  PF_DRAW_OT(0x8013DE04, s2, s6)
  BLOCK(0x8013DE2C, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x8013DE34, 2)
    J(top, r.nop());
  BLOCK(0x8013DE3C, 2)                                    // the frame limit: sound 0, the end
    JAL(res_play_sound, r.move(a0, zero));
  // ---- leaving: the last frame presented without the loader step ----
  BLOCK(0x8013DE44, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013DE4C, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_LEAVE_DISP(0x8013DE54)
  PF_ENV_CALL(0x8013DE84, s0, pf_frame_end::draw0, res_put_draw_env)
  BLOCK(0x8013DEAC, 10)                                   // s0 := the current buffer
    r.lw(v1, main_rec::buf_index, s0);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(s0, s0, v0);
    JAL(res_draw_ot, r.addiu(a0, s0, ot_last_of_buf0));
  BLOCK(0x8013DED4, 10)
    r.lw(ra, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
