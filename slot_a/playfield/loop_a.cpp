// Gameplay loop A (guest 0x80138C30): the frame loop of the two games of the mode menu
// (play_rec.variant 2, no limit, and 3, three minutes), and the cell-grid clear it calls
// every frame (0x80138934).
//
// Start: the play start (0x80138860), an empty marker list (0x8013B890), closed texts
// (0x801380B4), the fixed view (eye (0, 0, 0), looking at (0, 0, 0x1000), built once with
// res_make_view_matrix) and play_rec initialised (0x8013B4B4, start delay 300).
//
// Each frame: pads decoded (0x801360F0), controller ports served (0x801364CC), sticks read
// (0x801389E4), the cell grid cleared, the chase targets rebuilt (0x8013A6CC);
// main_rec.frame_count + 1; res_service_frame, res_begin_text_frame, both resident world
// draws (a0-a3 as the previous call left them), the player step (0x80139BF8), the object
// pass (0x8013A548), both shot renderers (0x80139888, 0x80139A74), the markers
// (0x8013B92C). Start test: Start newly pressed (held & changed & 0x0800) on pad 1, else on
// pad 2, while the two slot states add up to more than 0, stores end_request := 1. Then the
// spawn script (0x8013B530), backdrop (0x80137934), HUD (0x8013B14C), edge warnings
// (0x8013C810), text style 2; the start texts open (0x801380E0, hold 100) when start_delay
// reads exactly 240 and exactly 120; messages and text box (0x80138110, 0x801382C0), the time
// panel (0x8013CBF0). End test: both slot states 0 (read again: the time panel may have
// ended the play) run the end-of-play step (0x8013E71C), whose non-zero answer leaves at
// once; a slot in play resets it (0x8013E700) instead. A set end_request plays sound 3 and
// runs the quit prompt (0x80139098), whose non-zero answer leaves. Presentation: wait for
// the GPU and a vertical blank, display and drawing environments and the ordering table of
// main_rec.buf_index (read again before each), one step of the loader, and round again.
//
// Leaving: the frame built last is presented the same way without the loader step.
//
// Frame: 56 bytes; the fifth argument of res_make_view_matrix at sp+16, s0..s5 at
// sp+24..44, ra at sp+48. Loop registers: s1 = gv_main, s3 = 0x800F0000 (page of
// main_rec.frame_count), s4 = 0x80140000, s0 = gv_pad_words (slot states at +0x1D and
// +0x55), s2 = gv_play, s5 = the ordering table of buffer 0; s0 = gv_main when leaving.
#include "psx_routine.h"
#include "slot_a/playfield/frame_end.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr uint32_t top = 0x80138CCC;                 // top of the frame
constexpr uint32_t leave = 0x80138F20;

constexpr uint32_t page = 0x800F0000;                 // s3, and s0 before s1 is set
constexpr uint32_t pads_page = 0x80140000;            // s4
constexpr int16_t to_main = static_cast<int16_t>(gv_main - page);              // -0x3CB0
constexpr int16_t frame_count = static_cast<int16_t>(gv_main + main_rec::frame_count - page);
constexpr int16_t pad1_held = static_cast<int16_t>(gv_pad1_held - pads_page);  // -0x408
using pf_frame_end::disp0;
using pf_frame_end::draw0;
using pf_frame_end::ot0;
// Offsets from gv_pad_words (s0).
constexpr int16_t pad1_changed = gv_pad1_changed - gv_pad_words;
constexpr int16_t pad2_held = gv_pad2_held - gv_pad_words;
constexpr int16_t pad2_changed = gv_pad2_changed - gv_pad_words;
constexpr int16_t state0 = gv_slots + slot_rec::state - gv_pad_words;                  // 0x1D
constexpr int16_t state1 = gv_slots + slot_rec::size + slot_rec::state - gv_pad_words;  // 0x55
constexpr uint32_t start_delay_text_1 = 240;
constexpr uint32_t start_delay_text_2 = 120;
constexpr uint32_t text_box_hold = 100;
constexpr uint32_t sound_prompt = 3;
static_assert(gv_play - pads_page == static_cast<uint32_t>(-0xC20));
}  // namespace

// ---- the cell grid: 16 words cleared, ascending ----
PSX_ROUTINE(80138934)
  BLOCK(0x80138934, 3)
    r.lui(v1, hi(gv_cell_grid));
    r.addiu(v1, v1, lo(gv_cell_grid));
    r.li(v0, 15);
  BLOCK(0x80138940, 4)
    r.sw(zero, 0, v1);
    r.addiu(v0, v0, -1);
    BGEZ(v0, 0x80138940, r.addiu(v1, v1, 4));
  BLOCK(0x80138950, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80138C30,
            80138C54, 80138C5C, 80138C64, 80138CB0, 80138CB8, 80138CD4, 80138CDC, 80138CE4,
            80138CEC, 80138CF4, 80138D08, 80138D10, 80138D18, 80138D20, 80138D28, 80138D30,
            80138D38, 80138D40, 80138D48, 80138DA4, 80138DAC, 80138DB4, 80138DBC, 80138DC4,
            80138DEC, 80138E10, 80138E18, 80138E20, 80138E28, 80138E48, 80138E60, 80138E78,
            80138E80, 80138E90, 80138E98, 80138EC0, 80138EE8, 80138F10, 80138F18, 80138F28,
            80138F30, 80138F60, 80138F88, 80138FB0)
  // ---- preparation ----
  BLOCK(0x80138C30, 9)
    r.addiu(sp, sp, -56);
    r.sw(ra, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    JAL(play_start, r.sw(s0, 24, sp));
  BLOCK(0x80138C54, 2)
    JAL(clear_markers, r.lui(s0, hi(page)));
  BLOCK(0x80138C5C, 2)
    JAL(reset_texts, r.addiu(s1, s0, to_main));
  PF_FIXED_VIEW(0x80138C64)                              // the fixed view
  BLOCK(0x80138CB0, 2)
    JAL(init_play, r.lui(s3, hi(page)));
  BLOCK(0x80138CB8, 5)
    r.lui(s4, hi(pads_page));
    r.lui(s0, hi(gv_pad_words));
    r.addiu(s0, s0, lo(gv_pad_words));
    r.addiu(s2, s4, static_cast<int16_t>(gv_play - pads_page));
    r.addiu(s5, s1, ot0);
  // ---- each frame ----
  BLOCK(0x80138CCC, 2)
    JAL(pad_decode, r.nop());
  BLOCK(0x80138CD4, 2)
    JAL(pad_upkeep, r.nop());
  BLOCK(0x80138CDC, 2)
    JAL(read_sticks, r.nop());
  BLOCK(0x80138CE4, 2)
    JAL(clear_cell_grid, r.nop());
  BLOCK(0x80138CEC, 2)
    JAL(aim_chase_targets, r.nop());
  BLOCK(0x80138CF4, 5)
    r.lw(v0, frame_count, s3);
    r.nop();
    r.addiu(v0, v0, 1);
    JAL(res_service_frame, r.sw(v0, frame_count, s3));
  BLOCK(0x80138D08, 2)
    JAL(res_begin_text_frame, r.nop());
  BLOCK(0x80138D10, 2)
    JAL(res_draw_world, r.nop());
  BLOCK(0x80138D18, 2)
    JAL(res_draw_world_b, r.nop());
  BLOCK(0x80138D20, 2)
    JAL(player_step, r.nop());
  BLOCK(0x80138D28, 2)
    JAL(object_pass, r.nop());
  BLOCK(0x80138D30, 2)
    JAL(draw_player_shots, r.nop());
  BLOCK(0x80138D38, 2)
    JAL(draw_object_shots, r.nop());
  BLOCK(0x80138D40, 2)
    JAL(marker_pass, r.nop());
  // ---- the Start test: pad 1, then pad 2; only while a slot is in play ----
  BLOCK(0x80138D48, 7)
    r.lw(v0, pad1_held, s4);
    r.lw(v1, pad1_changed, s0);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, button_start);
    BNE(v0, zero, 0x80138D7C, r.lw(v0, pad2_held, s0));
  BLOCK(0x80138D64, 6)
    r.lw(v1, pad2_changed, s0);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, button_start);
    BEQ(v0, zero, 0x80138D9C, r.nop());
  BLOCK(0x80138D7C, 6)
    r.lbu(v0, state0, s0);
    r.lbu(v1, state1, s0);
    r.nop();
    r.addu(v0, v0, v1);
    BEQ(v0, zero, 0x80138D9C, r.nop());
  BLOCK(0x80138D94, 2)
    r.li(v0, 1);
    r.sh(v0, play_rec::end_request, s2);
  BLOCK(0x80138D9C, 2)
    JAL(spawn_step, r.nop());
  BLOCK(0x80138DA4, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x80138DAC, 2)
    JAL(hud_panel, r.nop());
  BLOCK(0x80138DB4, 2)
    JAL(edge_warnings, r.nop());
  BLOCK(0x80138DBC, 2)
    JAL(set_text_style, r.li(a0, 2));
  // ---- the two start texts, each on an exact start delay ----
  BLOCK(0x80138DC4, 4)
    r.lw(v0, play_rec::start_delay, s2);
    r.li(v1, start_delay_text_1);
    BNE(v0, v1, 0x80138DEC, r.nop());
  BLOCK(0x80138DD4, 6)
    r.li(a0, 156);
    r.li(a1, 112);
    r.lui(a2, hi(gv_start_text_1));
    r.addiu(a2, a2, lo(gv_start_text_1));
    JAL(open_text_box, r.li(a3, text_box_hold));
  BLOCK(0x80138DEC, 4)
    r.lw(v0, play_rec::start_delay, s2);
    r.li(v1, start_delay_text_2);
    BNE(v0, v1, 0x80138E10, r.li(a1, 112));
  BLOCK(0x80138DFC, 5)
    r.li(a0, 168);
    r.lui(a2, hi(gv_start_text_2));
    r.addiu(a2, a2, lo(gv_start_text_2));
    JAL(open_text_box, r.li(a3, text_box_hold));
  BLOCK(0x80138E10, 2)
    JAL(step_text_box, r.nop());
  BLOCK(0x80138E18, 2)
    JAL(draw_messages, r.nop());
  BLOCK(0x80138E20, 2)
    JAL(time_panel, r.nop());
  // ---- the end test: both slots out runs the end-of-play step ----
  BLOCK(0x80138E28, 6)
    r.lbu(v0, state0, s0);
    r.lbu(v1, state1, s0);
    r.nop();
    r.addu(v0, v0, v1);
    BNE(v0, zero, 0x80138E58, r.nop());
  BLOCK(0x80138E40, 2)
    JAL(end_of_play, r.nop());
  BLOCK(0x80138E48, 2)
    BEQ(v0, zero, 0x80138E60, r.nop());
  BLOCK(0x80138E50, 2)                                   // the sequence is over
    J(leave, r.nop());
  BLOCK(0x80138E58, 2)
    JAL(reset_end_of_play, r.nop());
  // ---- the quit prompt ----
  BLOCK(0x80138E60, 4)
    r.lhu(v0, play_rec::end_request, s2);
    r.nop();
    BEQ(v0, zero, 0x80138E88, r.nop());
  BLOCK(0x80138E70, 2)
    JAL(res_play_sound, r.li(a0, sound_prompt));
  BLOCK(0x80138E78, 2)
    JAL(quit_prompt, r.nop());
  BLOCK(0x80138E80, 2)
    BNE(v0, zero, leave, r.nop());
  // ---- presentation ----
  BLOCK(0x80138E88, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80138E90, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_ENV_CALL(0x80138E98, s1, disp0, res_put_disp_env)
  PF_ENV_CALL(0x80138EC0, s1, draw0, res_put_draw_env)
  PF_DRAW_OT(0x80138EE8, s1, s5)
  BLOCK(0x80138F10, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x80138F18, 2)
    J(top, r.nop());
  // ---- leaving: the last frame presented without the loader step ----
  BLOCK(0x80138F20, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80138F28, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_LEAVE_DISP(0x80138F30)
  PF_ENV_CALL(0x80138F60, s0, draw0, res_put_draw_env)
  PF_DRAW_OT(0x80138F88, s0, s5)
  BLOCK(0x80138FB0, 9)
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
