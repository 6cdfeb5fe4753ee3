// The player entry screen (guest 0x80136704), which the root runs after the main menu chose
// a game and right before gameplay loop A, and its text panel (0x801365D0).
//
// The screen lets the second player join. Every frame: the pad decoding and the actuator
// upkeep, main_rec.frame_count += 1, res_service_frame, res_begin_text_frame, the view
// matrix := camera x identity; the two ships (gv_player_models records 0 and 1) at
// (-250, 192, 984) and (250, 192, 984) facing (0, 0, -4096), each with its matrix rebuilt
// and main_rec.dir_vecs (x and z 0, y 8f, 32f and -64f with f the frame count) written right
// before it is prepared, posed and drawn; the backdrop with its scroll word 0; the text
// panel; the presentation of buffer main_rec.buf_index and a loader step. Then the input:
// a new press of a confirm button (0x0860) on pad 1 ends the screen when slot 0's state is
// 1, else it makes it 1; then the same for pad 2 and slot 1. No sound, no time limit.
//
// Exit: play_rec.start_slots := bit 0 for a slot 0 state not 0, bit 1 for slot 1's;
// play_rec.best_score := saved_best of variant 2 when play_rec.variant (s16) is 2, else
// that of variant 3.
//
// Frame: 56 bytes, s0..s8 (fp) at sp+16..48, ra at sp+52. Across the calls s0 = the ship being
// drawn, s1 = main_rec.dir_vecs, s2 = x of the next ship, s3 = its direction vector, s4 =
// ships started this frame, s5 = gv_main, s6 = s8 = 0x800F0000 (frame count and dir_vecs
// are reached from there), s7 = gv_view_matrix.
//
// Text panel: 24-byte frame, s0 at sp+16 (= gv_pad_words across the calls; the slot states
// at +29 and +85), ra at sp+20. Style 0, heading 1 at (96, 60); when slot 0's state is 0
// the two prompt lines at (80, 126) and (38, 138); style 1, heading 2 at (264, 60); when
// slot 1's state is 0 the prompt lines at (252, 126) and (210, 138); while bit 5 of
// main_rec.frame_count is set, style 2 and the blinking line at (120, 200) in the 8 x 8
// font. All in colour 0x808080.
#include "pre_game_frame.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr uint32_t upper_main = 0x800F0000;
constexpr int16_t frame_count_far = static_cast<int16_t>(gv_main + main_rec::frame_count - upper_main);
constexpr int16_t dir_vecs_far = static_cast<int16_t>(gv_main + main_rec::dir_vecs - upper_main);
constexpr int16_t disp_env_far = static_cast<int16_t>(gv_main + main_rec::buf + frame_buf_rec::disp_env - upper_main);
constexpr int16_t draw_env_far = static_cast<int16_t>(gv_main + main_rec::buf + frame_buf_rec::draw_env - upper_main);
constexpr int16_t ot_far = static_cast<int16_t>(gv_main + main_rec::buf + frame_buf_rec::ot - upper_main);
constexpr int16_t ot_last = frame_buf_rec::ot_last - frame_buf_rec::ot;

// Slot states from gv_pad_words.
constexpr int16_t slot0_state = gv_slots + slot_rec::state - gv_pad_words;
constexpr int16_t slot1_state = gv_slots + slot_rec::size + slot_rec::state - gv_pad_words;
constexpr int16_t slot0_state_far = lo(gv_slots + slot_rec::state);
constexpr int16_t slot1_state_far = lo(gv_slots + slot_rec::size + slot_rec::state);
static_assert(hi(gv_slots) == hi(gv_pad_words) && hi(gv_pad_words) == hi(gv_play));

constexpr int32_t ship_x0 = -250, ship_dx = 500, ship_y = 192, ship_z = 984;
constexpr uint32_t pass_loop = 0x80136798;
constexpr uint32_t frame_loop = 0x80136744;
constexpr uint32_t exit_path = 0x80136958;
constexpr uint32_t panel_end = 0x801366F4;

constexpr uint16_t colour_hi = colour_lit >> 16;
constexpr uint16_t colour_lo = colour_lit & 0xFFFF;
}  // namespace

// ---- the text panel ----
PSX_ROUTINE(801365D0,
            801365E4, 80136600, 80136630, 8013664C, 80136654, 80136670, 8013669C, 801366B8,
            801366D8, 801366F4)
  BLOCK(0x801365D0, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x801365E4, 7)
    r.li(a0, 96);
    r.li(a1, 60);
    r.la(a2, gv_entry_heading_1);
    r.lui(a3, colour_hi);
    JAL(draw_text_12, r.ori(a3, a3, colour_lo));
  BLOCK(0x80136600, 6)                                // slot 0 not in: its prompt
    r.lui(s0, hi(gv_pad_words));
    r.addiu(s0, s0, lo(gv_pad_words));
    r.lbu(v0, slot0_state, s0);
    r.nop();
    BNE(v0, zero, 0x8013664C, r.lui(a3, colour_hi));
  BLOCK(0x80136618, 6)
    r.li(a0, 80);
    r.li(a1, 126);
    r.la(a2, gv_entry_prompt_1);
    JAL(draw_text_12, r.ori(a3, a3, colour_lo));
  BLOCK(0x80136630, 7)
    r.li(a0, 38);
    r.li(a1, 138);
    r.la(a2, gv_entry_prompt_2);
    r.lui(a3, colour_hi);
    JAL(draw_text_12, r.ori(a3, a3, colour_lo));
  BLOCK(0x8013664C, 2)
    JAL(set_text_style, r.li(a0, 1));
  BLOCK(0x80136654, 7)
    r.li(a0, 264);
    r.li(a1, 60);
    r.la(a2, gv_entry_heading_2);
    r.lui(a3, colour_hi);
    JAL(draw_text_12, r.ori(a3, a3, colour_lo));
  BLOCK(0x80136670, 4)                                // slot 1 not in: its prompt
    r.lbu(v0, slot1_state, s0);
    r.nop();
    BNE(v0, zero, 0x801366B8, r.nop());
  BLOCK(0x80136680, 7)
    r.li(a0, 252);
    r.li(a1, 126);
    r.la(a2, gv_entry_prompt_1);
    r.lui(a3, colour_hi);
    JAL(draw_text_12, r.ori(a3, a3, colour_lo));
  BLOCK(0x8013669C, 7)
    r.li(a0, 210);
    r.li(a1, 138);
    r.la(a2, gv_entry_prompt_2);
    r.lui(a3, colour_hi);
    JAL(draw_text_12, r.ori(a3, a3, colour_lo));
  BLOCK(0x801366B8, 6)                                // the blinking line: 32 frames on, 32 off
    r.lui(v0, hi(gv_main));
    r.lw(v0, lo(gv_main + main_rec::frame_count), v0);
    r.nop();
    r.andi(v0, v0, 0x20);
    BEQ(v0, zero, panel_end, r.nop());
  BLOCK(0x801366D0, 2)
    JAL(set_text_style, r.li(a0, 2));
  BLOCK(0x801366D8, 7)
    r.li(a0, 120);
    r.li(a1, 200);
    r.la(a2, gv_entry_blink);
    r.lui(a3, colour_hi);
    JAL(draw_text_8, r.ori(a3, a3, colour_lo));
  BLOCK(0x801366F4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the screen ----
PSX_ROUTINE(80136704,
            8013674C, 80136754, 80136774, 8013677C, 80136784, 80136798, 801367DC, 80136820,
            80136828, 80136840, 80136854, 8013685C, 80136864, 8013686C, 80136894, 801368BC,
            801368E8, 801368F0)
  BLOCK(0x80136704, 16)
    r.addiu(sp, sp, -56);
    r.sw(s7, 44, sp);
    r.la(s7, gv_view_matrix);
    r.sw(s6, 40, sp);
    r.lui(s6, upper_main >> 16);
    r.sw(s5, 36, sp);
    r.addiu(s5, s6, frame_count_far);                 // gv_main
    r.sw(fp, 48, sp);
    r.lui(fp, upper_main >> 16);
    r.sw(ra, 52, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
  // ---- frame ----
  BLOCK(0x80136744, 2)
    JAL(pad_decode, r.move(s4, zero));
  BLOCK(0x8013674C, 2)
    JAL(pad_upkeep, r.li(s2, ship_x0));
  BLOCK(0x80136754, 8)
    r.lui(s0, hi(gv_player_models));
    r.addiu(s0, s0, lo(gv_player_models));
    r.addiu(s3, s0, obj_rec::dir);
    r.lw(v0, frame_count_far, s6);
    r.nop();
    r.addiu(v0, v0, 1);
    JAL(res_service_frame, r.sw(v0, frame_count_far, s6));
  BLOCK(0x80136774, 2)
    JAL(res_begin_text_frame, r.nop());
  BLOCK(0x8013677C, 2)
    JAL(res_make_identity_matrix, r.move(a0, s7));
  BLOCK(0x80136784, 5)
    r.la(a0, gv_camera_matrix);
    r.move(a1, s7);
    JAL(res_mul_matrix, r.move(a2, s7));
  // ---- each ship: place it, face it, rebuild its matrix ----
  BLOCK(0x80136798, 17)
    r.addiu(s4, s4, 1);
    r.sw(s2, obj_rec::pos + 0, s0);
    r.addiu(s2, s2, ship_dx);
    r.li(v0, ship_y);
    r.sw(v0, obj_rec::pos + 4, s0);
    r.li(v0, ship_z);
    r.sw(v0, obj_rec::pos + 8, s0);
    r.li(v0, -4096);
    r.sh(zero, 0, s3);
    r.sh(zero, 2, s3);
    r.sh(v0, 4, s3);
    r.lui(s1, upper_main >> 16);
    r.addiu(s1, s1, dir_vecs_far);
    r.move(a0, s3);
    r.addiu(s3, s3, obj_rec::size);
    JAL(res_make_model_matrix_b, r.lw(a1, obj_rec::matrix, s0));
  BLOCK(0x801367DC, 17)                               // dir_vecs from this frame's count
    r.lw(v0, frame_count_far, fp);
    r.sh(zero, 0, s1);
    r.sll(v1, v0, 3);
    r.sh(v1, 2, s1);
    r.sll(v1, v0, 5);
    r.sh(v1, 10, s1);
    r.sll(v0, v0, 6);
    r.negu(v0, v0);
    r.sh(v0, 18, s1);
    r.sh(zero, 4, s1);
    r.sh(zero, 8, s1);
    r.sh(zero, 12, s1);
    r.sh(zero, 16, s1);
    r.sh(zero, 20, s1);
    r.move(a0, s0);
    JAL(res_prepare_model_b, r.li(a1, 1));
  BLOCK(0x80136820, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(0x80136828, 6)
    r.lw(a0, main_rec::ot_ptr, s5);
    r.la(a1, gv_model_view);
    r.move(a2, s0);
    JAL(res_draw_model_b, r.addiu(s0, s0, obj_rec::size));
  BLOCK(0x80136840, 3)
    r.slti(v0, s4, 2);
    BNE(v0, zero, pass_loop, r.lui(v1, hi(gv_backdrop_scroll)));
  BLOCK(0x8013684C, 2)
    JAL(backdrop, r.sw(zero, lo(gv_backdrop_scroll), v1));
  BLOCK(0x80136854, 2)
    JAL(text_panel, r.nop());
  BLOCK(0x8013685C, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136864, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_BUF_CALL(0x8013686C, s5, s6, res_put_disp_env, disp_env_far)
  PF_BUF_CALL(0x80136894, s5, fp, res_put_draw_env, draw_env_far)
  BLOCK(0x801368BC, 11)
    r.lw(v1, main_rec::buf_index, s5);
    r.nop();
    FB_TIMES_BUF(a0, v1);
    r.addu(a0, a0, s6);
    r.addiu(a0, a0, ot_far);
    JAL(res_draw_ot, r.addiu(a0, a0, ot_last));
  BLOCK(0x801368E8, 2)
    JAL(res_service_file_load, r.nop());
  // ---- input: a confirm on a slot already in ends the screen, else brings it in ----
  BLOCK(0x801368F0, 8)
    r.lui(a0, hi(gv_pad_words));
    r.lw(v0, lo(gv_pad1_held), a0);
    r.lw(v1, lo(gv_pad1_changed), a0);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, confirm_mask);
    BEQ(v0, zero, 0x80136924, r.li(v1, 1));
  BLOCK(0x80136910, 4)
    r.lbu(v0, slot0_state_far, a0);
    r.nop();
    BEQ(v0, v1, exit_path, r.nop());
  BLOCK(0x80136920, 1)
    r.sb(v1, slot0_state_far, a0);
  BLOCK(0x80136924, 7)
    r.lw(v0, lo(gv_pad2_held), a0);
    r.lw(v1, lo(gv_pad2_changed), a0);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, confirm_mask);
    BEQ(v0, zero, frame_loop, r.li(v1, 1));
  BLOCK(0x80136940, 4)
    r.lbu(v0, slot1_state_far, a0);
    r.nop();
    BEQ(v0, v1, exit_path, r.nop());
  BLOCK(0x80136950, 2)
    J(frame_loop, r.sb(v1, slot1_state_far, a0));
  // ---- exit: who takes part, and the best score of the variant ----
  BLOCK(0x80136958, 8)
    r.lui(v1, hi(gv_play));
    r.addiu(v1, v1, lo(gv_play));
    r.sw(zero, play_rec::start_slots, v1);
    r.lui(a0, hi(gv_pad_words));
    r.lbu(v0, slot0_state_far, a0);
    r.nop();
    BEQ(v0, zero, 0x8013697C, r.li(v0, 1));
  BLOCK(0x80136978, 1)
    r.sw(v0, play_rec::start_slots, v1);
  BLOCK(0x8013697C, 4)
    r.lbu(v0, slot1_state_far, a0);
    r.nop();
    BEQ(v0, zero, 0x8013699C, r.nop());
  BLOCK(0x8013698C, 4)
    r.lw(v0, play_rec::start_slots, v1);
    r.nop();
    r.ori(v0, v0, 2);
    r.sw(v0, play_rec::start_slots, v1);
  BLOCK(0x8013699C, 4)
    r.lh(v0, play_rec::variant, v1);
    r.li(a0, play_variant_free);
    BNE(v0, a0, 0x801369B8, r.nop());
  BLOCK(0x801369AC, 3)
    r.lw(v0, play_rec::saved_best_2, v1);
    J(0x801369C0, r.nop());
  BLOCK(0x801369B8, 2)
    r.lw(v0, play_rec::saved_best_3, v1);
    r.nop();
  BLOCK(0x801369C0, 13)
    r.sw(v0, play_rec::best_score, v1);
    r.lw(ra, 52, sp);
    r.lw(fp, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
