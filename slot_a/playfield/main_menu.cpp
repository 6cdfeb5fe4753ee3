// The main menu (guest 0x80136F30), the hub of the playfield: the root calls it at the top
// of its loop and after every game. v0 = 0: a pad confirmed one of the two games (its slot
// state is 1, play_rec.variant 2 or 3, play_rec.time_left set); 1: the unattended loop B
// was chosen, or 601 frames in a row passed without a new press on either pad; -1: the exit
// was confirmed, after the kept best scores were copied into results_rec.
//
// Start: cursor s3 := 0, idle count (sp+16) := 0, both slots reset (0x8013AE1C with 0, 1).
// Frame (top 0x80136F84): res_service_frame, the pad decoding and the actuator upkeep;
// s6 := the buttons newly pressed on either pad (idle count + 1 when none, else 0);
// main_rec.frame_count += 1; res_begin_text_frame; view matrix := camera x identity; the
// picture rectangle linked at main_rec.ot_ptr; the backdrop with its scroll word 0; the
// model pass, once: ship 0 of gv_player_models at x = sin(13f) >> 3, y = (sin(12f) *
// sin(32f)) >> 15, z = (sin(11f) >> 4) + 984 (f the frame count, read anew for each use),
// facing (0, 0, -4096), main_rec.dir_vecs y = 8f, 32f, -64f (x, z 0), prepared, posed and
// drawn; the cursor moves (down +1, then up -1, sound 0 each); a cursor below 9 is the list
// ((s3 + 5) mod 5, five items in style 0), else the question (10 + s3 mod 2: the question in
// style 1, two answers in style 0); lit 0x808080 under the cursor, else 0x202020; the
// presentation of buffer main_rec.buf_index and a loader step.
//
// Action, after the frame was presented, at the word of gv_menu_cases for the cursor (a
// cursor of 12 or more skips it; any other table word leaves through the register jump):
// the two games (variant 2 and 3 written every time; a confirm in pad 1's own words makes
// slot 0's state 1, else one in pad 2's slot 1's; then sound 165 and time_left -1 or
// 10800); loop B (confirm: sound 165, return 1); options (confirm: sound 165, the options
// screen); the question (confirm: sound 165, cursor 11); exit (confirm: sound 165, the kept
// scores saved, return -1); back (confirm: sound 165, cursor 0). Then: a slot state not 0
// returns 0; an idle count of 601 or more returns 1; else the next frame.
//
// Frame: 64 bytes, idle count at sp+16, s0..s8 (fp) at sp+24..56, ra at sp+60. Across the
// calls: s0 = the sine of 12f, later gv_play; s1 = the ship drawn, s4 = its direction
// vector; s2 = main_rec.dir_vecs; s3 = cursor; s5 = model passes made; s6 = new presses;
// s7 = gv_pad_words (slot states at +29 and +85); s8 (fp) = gv_main.
#include "pre_game_frame.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr int16_t slot0_state = gv_slots + slot_rec::state - gv_pad_words;
constexpr int16_t slot1_state = gv_slots + slot_rec::size + slot_rec::state - gv_pad_words;
constexpr int16_t disp_env = main_rec::buf + frame_buf_rec::disp_env;
constexpr int16_t draw_env = main_rec::buf + frame_buf_rec::draw_env;
constexpr int16_t ot0 = main_rec::buf + frame_buf_rec::ot;
constexpr int16_t ot_last = frame_buf_rec::ot_last - frame_buf_rec::ot;
constexpr uint32_t dir_vecs = gv_main + main_rec::dir_vecs;

constexpr uint32_t frame_top = 0x80136F84;
constexpr uint32_t pass_body = 0x801370B4;
constexpr uint32_t pass_test = 0x801371D4;
constexpr uint32_t question = 0x8013731C;
constexpr uint32_t last_text = 0x801373B4;
constexpr uint32_t exit_checks = 0x801375F0;
constexpr uint32_t leave = 0x80137624;

constexpr int32_t idle_limit = 601;
constexpr int32_t list_end = 9;                       // cursor 9 and up: the question
constexpr uint32_t cursor_question = 10;
constexpr uint32_t sound_cursor = 0, sound_confirm = 165;
constexpr int32_t ship_z = 984;

constexpr uint16_t lit_hi = colour_lit >> 16, lit_lo = colour_lit & 0xFFFF;
constexpr uint16_t dim_hi = colour_dim >> 16, dim_lo = colour_dim & 0xFFFF;
}  // namespace

// Colour of the entry for cursor value K into a3: lit when s3 equals K.
#define PF_MENU_COLOUR(B, K)                                         \
  BLOCK((B), 4)                                                      \
    r.lui(a3, lit_hi);                                               \
    r.li(v0, (K));                                                   \
    BEQ(s3, v0, (B) + 24, r.ori(a3, a3, lit_lo));                    \
  BLOCK((B) + 16, 2)                                                 \
    r.lui(a3, dim_hi);                                               \
    r.ori(a3, a3, dim_lo);

// One of the games: variant V, time T; a confirm in a pad's own words brings its slot in.
#define PF_MENU_GAME(B, V, T)                                        \
  BLOCK((B), 11)                                                     \
    r.lui(s0, hi(gv_play));                                          \
    r.addiu(s0, s0, lo(gv_play));                                    \
    r.li(v0, (V));                                                   \
    r.sh(v0, play_rec::variant, s0);                                 \
    r.lw(v0, lo(gv_pad1_held) - lo(gv_pad_words), s7);               \
    r.lw(v1, lo(gv_pad1_changed) - lo(gv_pad_words), s7);            \
    r.nop();                                                         \
    r.and_(v0, v0, v1);                                              \
    r.andi(v0, v0, confirm_mask);                                    \
    BEQ(v0, zero, (B) + 56, r.nop());                                \
  BLOCK((B) + 44, 3)                                                 \
    r.li(v0, 1);                                                     \
    J((B) + 92, r.sb(v0, slot0_state, s7));                          \
  BLOCK((B) + 56, 7)                                                 \
    r.lw(v0, lo(gv_pad2_held) - lo(gv_pad_words), s7);               \
    r.lw(v1, lo(gv_pad2_changed) - lo(gv_pad_words), s7);            \
    r.nop();                                                         \
    r.and_(v0, v0, v1);                                              \
    r.andi(v0, v0, confirm_mask);                                    \
    BEQ(v0, zero, exit_checks, r.nop());                             \
  BLOCK((B) + 84, 2)                                                 \
    r.li(v0, 1);                                                     \
    r.sb(v0, slot1_state, s7);                                       \
  BLOCK((B) + 92, 2)                                                 \
    JAL(res_play_sound, r.li(a0, sound_confirm));                    \
  BLOCK((B) + 100, 3)                                                \
    r.li(v0, (T));                                                   \
    J(exit_checks, r.sw(v0, play_rec::time_left, s0));

// A case that needs a confirm on either pad and plays sound 165 first.
#define PF_MENU_CONFIRM(B)                                           \
  BLOCK((B), 3)                                                      \
    r.andi(v0, s6, confirm_mask);                                    \
    BEQ(v0, zero, exit_checks, r.nop());                             \
  BLOCK((B) + 12, 2)                                                 \
    JAL(res_play_sound, r.li(a0, sound_confirm));

PSX_ROUTINE(80136F30,
            80136F6C, 80136F74, 80136F8C, 80136F94, 80136F9C, 80136FF4, 80137004, 8013701C,
            80137094, 801370D0, 801370F4, 80137108, 80137138, 80137164, 801371B0, 801371B8,
            801371D0, 801371F0, 80137208, 80137244, 8013726C, 80137298, 801372C4, 801372F0,
            8013733C, 80137358, 80137360, 8013738C, 801373BC, 801373C4, 801373CC, 801373F4,
            8013741C, 80137448, 80137450, 80137478, 801374DC, 801374E8, 8013754C, 80137558,
            8013756C, 80137574, 80137588, 80137590, 80137598, 801375AC, 801375B4, 801375C8,
            801375D0, 801375D8, 801375EC, 801375F0)
  BLOCK(0x80136F30, 15)
    r.addiu(sp, sp, -64);
    r.sw(s3, 36, sp);
    r.move(s3, zero);
    r.sw(ra, 60, sp);
    r.sw(fp, 56, sp);
    r.sw(s7, 52, sp);
    r.sw(s6, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.sw(zero, 16, sp);                               // idle count
    JAL(slot_reset, r.move(a0, zero));
  BLOCK(0x80136F6C, 2)
    JAL(slot_reset, r.li(a0, 1));
  BLOCK(0x80136F74, 4)
    r.la(s7, gv_pad_words);
    r.la(fp, gv_main);
  // ---- frame ----
  BLOCK(0x80136F84, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80136F8C, 2)
    JAL(pad_decode, r.nop());
  BLOCK(0x80136F94, 2)
    JAL(pad_upkeep, r.nop());
  BLOCK(0x80136F9C, 9)                                // new presses on either pad
    r.lw(v1, lo(gv_pad1_held) - lo(gv_pad_words), s7);
    r.lw(v0, lo(gv_pad1_changed) - lo(gv_pad_words), s7);
    r.lw(a0, lo(gv_pad2_held) - lo(gv_pad_words), s7);
    r.lw(a1, lo(gv_pad2_changed) - lo(gv_pad_words), s7);
    r.and_(v1, v1, v0);
    r.and_(a0, a0, a1);
    r.or_(s6, v1, a0);
    BEQ(s6, zero, 0x80136FCC, r.nop());
  BLOCK(0x80136FC0, 3)
    r.sw(zero, 16, sp);
    J(0x80136FDC, r.nop());
  BLOCK(0x80136FCC, 4)
    r.lw(v0, 16, sp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, 16, sp);
  BLOCK(0x80136FDC, 6)
    r.lw(v0, main_rec::frame_count, fp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, main_rec::frame_count, fp);
    JAL(res_begin_text_frame, r.nop());
  BLOCK(0x80136FF4, 4)
    r.la(a0, gv_view_matrix);
    JAL(res_make_identity_matrix, r.nop());
  BLOCK(0x80137004, 6)
    r.la(a0, gv_camera_matrix);
    r.la(a1, gv_view_matrix);
    JAL(res_mul_matrix, r.move(a2, a1));
  BLOCK(0x8013701C, 30)
    PF_PICTURE_PACKET(fp);
    PF_LINK_PACKET(fp);
    r.addiu(v1, v1, 24);
    r.sw(v1, main_rec::packet_ptr, fp);
    r.lui(v0, hi(gv_backdrop_scroll));
    JAL(backdrop, r.sw(zero, lo(gv_backdrop_scroll), v0));
  // ---- the model pass, run while s5 < 1 ----
  BLOCK(0x80137094, 8)
    r.la(s1, gv_player_models);
    r.la(s2, dir_vecs);
    r.addiu(s4, s1, obj_rec::dir);
    r.move(s5, zero);
    J(pass_test, r.nop());
  BLOCK(0x801370B4, 7)
    r.lw(v0, main_rec::frame_count, fp);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    JAL(res_sin, r.addu(a0, v1, v0));                 // 13f
  BLOCK(0x801370D0, 9)
    r.sra(v0, v0, 3);
    r.sw(v0, obj_rec::pos + 0, s1);
    r.lw(v0, main_rec::frame_count, fp);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    JAL(res_sin, r.move(a0, v1));                     // 12f
  BLOCK(0x801370F4, 5)
    r.move(s0, v0);
    r.lw(v0, main_rec::frame_count, fp);
    r.nop();
    JAL(res_sin, r.sll(a0, v0, 5));                   // 32f
  BLOCK(0x80137108, 12)
    r.mult(s0, v0);
    r.mflo(v0);
    r.sra(v0, v0, 15);
    r.sw(v0, obj_rec::pos + 4, s1);
    r.addiu(s5, s5, 1);
    r.lw(v0, main_rec::frame_count, fp);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    JAL(res_sin, r.addu(a0, v1, v0));                 // 11f
  BLOCK(0x80137138, 11)
    r.sra(v0, v0, 4);
    r.addiu(v0, v0, ship_z);
    r.sw(v0, obj_rec::pos + 8, s1);
    r.li(v0, -4096);
    r.sh(zero, 0, s4);
    r.sh(zero, 2, s4);
    r.sh(v0, 4, s4);
    r.lw(a1, obj_rec::matrix, s1);
    r.move(a0, s4);
    JAL(res_make_model_matrix_b, r.nop());
  BLOCK(0x80137164, 19)                               // dir_vecs from the frame count
    r.lw(v0, main_rec::frame_count, fp);
    r.sh(zero, 0, s2);
    r.sll(v0, v0, 3);
    r.sh(v0, 2, s2);
    r.lw(v0, main_rec::frame_count, fp);
    r.sh(zero, 4, s2);
    r.sll(v0, v0, 5);
    r.sh(v0, 10, s2);
    r.sh(zero, 8, s2);
    r.lw(v0, main_rec::frame_count, fp);
    r.sh(zero, 12, s2);
    r.sll(v0, v0, 6);
    r.negu(v0, v0);
    r.sh(v0, 18, s2);
    r.sh(zero, 16, s2);
    r.sh(zero, 20, s2);
    r.move(a0, s1);
    JAL(res_prepare_model_b, r.li(a1, 1));
  BLOCK(0x801371B0, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(0x801371B8, 6)
    r.lw(a0, main_rec::ot_ptr, fp);
    r.la(a1, gv_model_view);
    r.move(a2, s1);
    JAL(res_draw_model_b, r.addiu(s1, s1, obj_rec::size));
  BLOCK(0x801371D0, 1)
    r.addiu(s4, s4, obj_rec::size);
  BLOCK(0x801371D4, 3)
    r.slti(v0, s5, 1);
    BNE(v0, zero, pass_body, r.andi(v1, s6, pad_down));
  // ---- cursor: down, then up, on the same presses ----
  BLOCK(0x801371E0, 2)
    BEQ(v1, zero, 0x801371F0, r.move(a0, zero));
  BLOCK(0x801371E8, 2)
    JAL(res_play_sound, r.addiu(s3, s3, 1));
  BLOCK(0x801371F0, 3)
    r.andi(v0, s6, pad_up);
    BEQ(v0, zero, 0x80137208, r.nop());
  BLOCK(0x801371FC, 3)
    r.addiu(s3, s3, -1);
    JAL(res_play_sound, r.li(a0, sound_cursor));
  BLOCK(0x80137208, 3)
    r.slti(v0, s3, list_end);
    BEQ(v0, zero, question, r.addiu(v1, s3, 5));
  // ---- the list: cursor (s3 + 5) mod 5 ----
  BLOCK(0x80137214, 12)
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);
    r.mult(v1, v0);
    r.sra(v0, v1, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 1);
    r.subu(a0, a0, v0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, a0);
    r.subu(s3, v1, v0);
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x80137244, 3)
    r.lui(a3, lit_hi);
    BEQ(s3, zero, 0x80137258, r.ori(a3, a3, lit_lo));
  BLOCK(0x80137250, 2)
    r.lui(a3, dim_hi);
    r.ori(a3, a3, dim_lo);
  BLOCK(0x80137258, 5)
    r.li(a0, 132);
    r.li(a1, 148);
    r.lui(a2, hi(gv_menu_item_0));
    JAL(draw_text_12, r.addiu(a2, a2, lo(gv_menu_item_0)));
  PF_MENU_COLOUR(0x8013726C, 1)
  BLOCK(0x80137284, 5)
    r.li(a0, 78);
    r.li(a1, 162);
    r.lui(a2, hi(gv_menu_item_1));
    JAL(draw_text_12, r.addiu(a2, a2, lo(gv_menu_item_1)));
  PF_MENU_COLOUR(0x80137298, 2)
  BLOCK(0x801372B0, 5)
    r.li(a0, 162);
    r.li(a1, 176);
    r.lui(a2, hi(gv_menu_item_2));
    JAL(draw_text_12, r.addiu(a2, a2, lo(gv_menu_item_2)));
  PF_MENU_COLOUR(0x801372C4, 3)
  BLOCK(0x801372DC, 5)
    r.li(a0, 162);
    r.li(a1, 190);
    r.lui(a2, hi(gv_menu_item_3));
    JAL(draw_text_12, r.addiu(a2, a2, lo(gv_menu_item_3)));
  PF_MENU_COLOUR(0x801372F0, 4)
  BLOCK(0x80137308, 5)                                // the last text call is shared with the question
    r.li(a0, 174);
    r.li(a1, 204);
    r.lui(a2, hi(gv_menu_item_4));
    J(last_text, r.addiu(a2, a2, lo(gv_menu_item_4)));
  // ---- the question: cursor 10 + s3 mod 2 ----
  BLOCK(0x8013731C, 8)
    r.srl(v0, s3, 31);
    r.addu(v0, s3, v0);
    r.sra(v0, v0, 1);
    r.sll(v0, v0, 1);
    r.subu(v0, s3, v0);
    r.addiu(s3, v0, cursor_question);
    JAL(set_text_style, r.li(a0, 1));
  BLOCK(0x8013733C, 7)
    r.li(a0, 162);
    r.li(a1, 158);
    r.la(a2, gv_menu_question);
    r.lui(a3, lit_hi);
    JAL(draw_text_12, r.ori(a3, a3, lit_lo));
  BLOCK(0x80137358, 2)
    JAL(set_text_style, r.move(a0, zero));
  PF_MENU_COLOUR(0x80137360, 10)
  BLOCK(0x80137378, 5)
    r.li(a0, 174);
    r.li(a1, 172);
    r.lui(a2, hi(gv_answer_yes));
    JAL(draw_text_12, r.addiu(a2, a2, lo(gv_answer_yes)));
  PF_MENU_COLOUR(0x8013738C, 11)
  BLOCK(0x801373A4, 4)
    r.li(a0, 180);
    r.li(a1, 186);
    r.lui(a2, hi(gv_answer_no));
    r.addiu(a2, a2, lo(gv_answer_no));
  BLOCK(0x801373B4, 2)
    JAL(draw_text_12, r.nop());
  // ---- presentation ----
  BLOCK(0x801373BC, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801373C4, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_BUF_CALL(0x801373CC, fp, fp, res_put_disp_env, disp_env)
  PF_BUF_CALL(0x801373F4, fp, fp, res_put_draw_env, draw_env)
  BLOCK(0x8013741C, 11)
    r.lw(v1, main_rec::buf_index, fp);
    r.nop();
    FB_TIMES_BUF(a0, v1);
    r.addu(a0, a0, fp);
    r.addiu(a0, a0, ot0);
    JAL(res_draw_ot, r.addiu(a0, a0, ot_last));
  BLOCK(0x80137448, 2)
    JAL(res_service_file_load, r.nop());
  // ---- action: the case of the cursor ----
  BLOCK(0x80137450, 3)
    r.sltiu(v0, s3, menu_case_count);
    BEQ(v0, zero, exit_checks, r.sll(v0, s3, 2));
  BLOCK(0x8013745C, 7)
    r.la(v1, gv_menu_cases);
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80137478, 0x801374E8, 0x80137558, 0x80137574, 0x80137598,
             0x801375B4, 0x801375D8, 0x801375F0);
  PF_MENU_GAME(0x80137478, play_variant_free, -1)
  PF_MENU_GAME(0x801374E8, play_variant_timed, play_time_timed)
  PF_MENU_CONFIRM(0x80137558)                         // loop B
  BLOCK(0x8013756C, 2)
    J(leave, r.li(v0, 1));
  PF_MENU_CONFIRM(0x80137574)                         // options
  BLOCK(0x80137588, 2)
    JAL(options_screen, r.nop());
  BLOCK(0x80137590, 2)
    J(exit_checks, r.nop());
  PF_MENU_CONFIRM(0x80137598)                         // open the question on answer 11
  BLOCK(0x801375AC, 2)
    J(exit_checks, r.li(s3, 11));
  PF_MENU_CONFIRM(0x801375B4)                         // exit: the kept scores saved first
  BLOCK(0x801375C8, 2)
    JAL(save_best, r.nop());
  BLOCK(0x801375D0, 2)
    J(leave, r.li(v0, -1));
  PF_MENU_CONFIRM(0x801375D8)                         // back to the list
  BLOCK(0x801375EC, 1)
    r.move(s3, zero);
  // ---- exit checks ----
  BLOCK(0x801375F0, 4)
    r.lbu(v0, slot0_state, s7);
    r.nop();
    BNE(v0, zero, leave, r.move(v0, zero));
  BLOCK(0x80137600, 4)
    r.lbu(v0, slot1_state, s7);
    r.nop();
    BNE(v0, zero, leave, r.move(v0, zero));
  BLOCK(0x80137610, 5)
    r.lw(v0, 16, sp);
    r.nop();
    r.slti(v0, v0, idle_limit);
    BNE(v0, zero, frame_top, r.li(v0, 1));
  BLOCK(0x80137624, 12)
    r.lw(ra, 60, sp);
    r.lw(fp, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
