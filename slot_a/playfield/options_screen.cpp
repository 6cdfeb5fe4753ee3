// The options screen (guest 0x801369F4), which the main menu runs when its options item is
// confirmed; it returns, with no result, when its exit item is confirmed.
//
// Every frame: res_service_frame, the pad decoding and the actuator upkeep; s2 := the
// buttons newly pressed on either pad; res_begin_text_frame; the picture rectangle linked at
// main_rec.ot_ptr; the backdrop (its scroll word is not written here); the cursor moves
// (down +1, then up -1, each with sound 0); then, for a cursor below 6, the list (cursor
// (s1 + 5) mod 5): the two vibration switches with their on/off texts, the audio mode, the
// reset item and the exit item; else the reset question (cursor 16 + s1 mod 2) with its two
// answers. The entry under the cursor is drawn with 0x808080, the others with 0x202020.
// Then the presentation of buffer main_rec.buf_index and a loader step.
//
// Action, after the frame was presented: a cursor of 18 or more goes back to the top;
// else the screen goes on at the word of gv_options_cases for it. The cases: vibration
// switch of slot 0 / slot 1 (left, right, cross, circle: sound 0, bit 0 toggled); audio mode
// (the same and start: bit 0 toggled and stored, res_set_audio_mode(new), sound 0); the
// reset question (confirm: cursor 16, sound 0); exit (confirm: sound 165, return); answer 16
// (confirm: cursor 3, the defaults restored, sound 108); answer 17 (confirm: sound 165,
// cursor 3). Any other table word leaves through the register jump.
//
// Frame: 56 bytes, s0..s8 (fp) at sp+16..48, ra at sp+52. Across the calls: s0 = colour of the
// item being drawn, s1 = cursor, s2 = new presses, s3 = gv_pad_words (the two switches at
// +66 and +122), s4 = gv_main, s5 = gv_main + 0x8000 (main_rec.audio_mode at +314), s6 =
// s7 = 0x80140000 (texts, the case table and the pad words), s8 (fp) = the ordering table of
// buffer 0.
#include "pre_game_frame.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr uint32_t upper_main = 0x800F0000;
constexpr uint32_t main_high = gv_main + 0x8000;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr int16_t main_far = static_cast<int16_t>(gv_main - upper_main);
constexpr int16_t ot0_far = static_cast<int16_t>(ot0 - upper_main);
constexpr int16_t main_high_near = static_cast<int16_t>(main_high - upper_main);
constexpr int16_t disp_env_from_ot = static_cast<int16_t>(frame_buf_rec::disp_env - frame_buf_rec::ot);
constexpr int16_t draw_env_from_ot = static_cast<int16_t>(frame_buf_rec::draw_env - frame_buf_rec::ot);
constexpr int16_t ot_last_from_ot = static_cast<int16_t>(frame_buf_rec::ot_last - frame_buf_rec::ot);
constexpr int16_t audio_mode = static_cast<int16_t>(gv_main + main_rec::audio_mode - main_high);
constexpr int16_t vibration_1 = gv_slots + slot_rec::vibration - gv_pad_words;
constexpr int16_t vibration_2 = gv_slots + slot_rec::size + slot_rec::vibration - gv_pad_words;
constexpr uint16_t base = 0x8014;                     // s6, s7
static_assert(hi(gv_pad_words) == base && hi(gv_options_cases) == base && hi(gv_opt_reset) == base);

constexpr uint32_t toggle_mask = pad_left | pad_right | button_cross | button_circle;  // 0xA060
constexpr uint32_t audio_mask = toggle_mask | button_start;                           // 0xA860

constexpr uint32_t loop_top = 0x80136A44;
constexpr uint32_t loop_end = 0x80136E00;
constexpr uint32_t list = 0x80136BC0;
constexpr uint32_t last_text = 0x80136D48;
constexpr uint32_t cursor_sound = 0x80136E94;
constexpr uint32_t leave = 0x80136F00;
constexpr uint32_t cursor_question = 16;
constexpr uint32_t cursor_reset_item = 3;
constexpr uint32_t sound_cursor = 0, sound_confirm = 165, sound_reset = 108;

constexpr uint16_t lit_hi = colour_lit >> 16, lit_lo = colour_lit & 0xFFFF;
constexpr uint16_t dim_hi = colour_dim >> 16, dim_lo = colour_dim & 0xFFFF;
}  // namespace

PSX_ROUTINE(801369F4,
            80136A44, 80136A4C, 80136A54, 80136A5C, 80136A7C, 80136AEC, 80136B04, 80136B1C,
            80136B48, 80136B60, 80136B68, 80136B94, 80136BF8, 80136C1C, 80136C4C, 80136C7C,
            80136CAC, 80136CF4, 80136D20, 80136D50, 80136D58, 80136D60, 80136D88, 80136DB0,
            80136DD8, 80136DE0, 80136E08, 80136E1C, 80136E30, 80136E44, 80136E58, 80136E7C,
            80136E84, 80136E9C, 80136EA4, 80136EB8, 80136EC0, 80136ED4, 80136EDC, 80136EE4,
            80136EF8)
  BLOCK(0x801369F4, 20)
    r.addiu(sp, sp, -56);
    r.sw(s5, 36, sp);
    r.lui(s5, upper_main >> 16);
    r.sw(s4, 32, sp);
    r.addiu(s4, s5, main_far);
    r.sw(fp, 48, sp);
    r.addiu(fp, s5, ot0_far);
    r.addiu(s5, s5, main_high_near);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s3, 28, sp);
    r.la(s3, gv_pad_words);
    r.sw(s7, 44, sp);
    r.lui(s7, base);
    r.sw(s6, 40, sp);
    r.lui(s6, base);
    r.sw(ra, 52, sp);
    r.sw(s2, 24, sp);
    r.sw(s0, 16, sp);
  // ---- frame ----
  BLOCK(0x80136A44, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80136A4C, 2)
    JAL(pad_decode, r.nop());
  BLOCK(0x80136A54, 2)
    JAL(pad_upkeep, r.nop());
  BLOCK(0x80136A5C, 8)
    r.lw(v0, lo(gv_pad1_held), s7);
    r.lw(v1, lo(gv_pad1_changed), s7);
    r.lw(a0, lo(gv_pad2_held), s7);
    r.lw(a1, lo(gv_pad2_changed), s7);
    r.and_(v0, v0, v1);
    r.and_(a0, a0, a1);
    JAL(res_begin_text_frame, r.or_(s2, v0, a0));
  BLOCK(0x80136A7C, 28)
    PF_PICTURE_PACKET(s4);
    PF_LINK_PACKET(s4);
    r.addiu(v1, v1, 24);
    JAL(backdrop, r.sw(v1, main_rec::packet_ptr, s4));
  // ---- cursor: down, then up, on the same presses ----
  BLOCK(0x80136AEC, 3)
    r.andi(v0, s2, pad_down);
    BEQ(v0, zero, 0x80136B04, r.nop());
  BLOCK(0x80136AF8, 3)
    r.addiu(s1, s1, 1);
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136B04, 3)
    r.andi(v0, s2, pad_up);
    BEQ(v0, zero, 0x80136B1C, r.nop());
  BLOCK(0x80136B10, 3)
    r.addiu(s1, s1, -1);
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136B1C, 3)
    r.slti(v0, s1, 6);
    BNE(v0, zero, list, r.addiu(v1, s1, 5));
  // ---- the reset question: cursor 16 + s1 mod 2 ----
  BLOCK(0x80136B28, 8)
    r.srl(v0, s1, 31);
    r.addu(v0, s1, v0);
    r.sra(v0, v0, 1);
    r.sll(v0, v0, 1);
    r.subu(v0, s1, v0);
    r.addiu(s1, v0, cursor_question);
    JAL(set_text_style, r.li(a0, 1));
  BLOCK(0x80136B48, 6)
    r.li(a0, 126);
    r.li(a1, 158);
    r.addiu(a2, s6, lo(gv_opt_reset));
    r.lui(a3, lit_hi);
    JAL(draw_text_12, r.ori(a3, a3, lit_lo));
  BLOCK(0x80136B60, 2)
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x80136B68, 4)
    r.lui(a3, lit_hi);
    r.li(v0, 16);
    BEQ(s1, v0, 0x80136B80, r.ori(a3, a3, lit_lo));
  BLOCK(0x80136B78, 2)
    r.lui(a3, dim_hi);
    r.ori(a3, a3, dim_lo);
  BLOCK(0x80136B80, 5)
    r.li(a0, 174);
    r.li(a1, 172);
    r.lui(a2, hi(gv_answer_yes));
    JAL(draw_text_12, r.addiu(a2, a2, lo(gv_answer_yes)));
  BLOCK(0x80136B94, 4)
    r.lui(a3, lit_hi);
    r.li(v0, 17);
    BEQ(s1, v0, 0x80136BAC, r.ori(a3, a3, lit_lo));
  BLOCK(0x80136BA4, 2)
    r.lui(a3, dim_hi);
    r.ori(a3, a3, dim_lo);
  BLOCK(0x80136BAC, 5)                                // the last text call is shared with the list
    r.li(a0, 180);
    r.li(a1, 186);
    r.lui(a2, hi(gv_answer_no));
    J(last_text, r.addiu(a2, a2, lo(gv_answer_no)));
  // ---- the list: cursor (s1 + 5) mod 5 ----
  BLOCK(0x80136BC0, 14)
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);
    r.mult(v1, v0);
    r.sra(v0, v1, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 1);
    r.subu(a0, a0, v0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, a0);
    r.subu(s1, v1, v0);
    r.lui(s0, dim_hi);
    r.ori(s0, s0, dim_lo);
    JAL(set_text_style, r.move(a0, zero));
  BLOCK(0x80136BF8, 2)                                // item 0: vibration of slot 0
    BNE(s1, zero, 0x80136C08, r.nop());
  BLOCK(0x80136C00, 2)
    r.lui(s0, lit_hi);
    r.ori(s0, s0, lit_lo);
  BLOCK(0x80136C08, 5)
    r.li(a0, 102);
    r.li(a1, 148);
    r.addiu(a2, s6, lo(gv_opt_vib_1));
    JAL(draw_text_12, r.move(a3, s0));
  BLOCK(0x80136C1C, 4)
    r.lh(v0, vibration_1, s3);
    r.li(a0, 270);
    BEQ(v0, zero, 0x80136C38, r.li(a1, 148));
  BLOCK(0x80136C2C, 3)
    r.lui(a2, hi(gv_opt_on));
    J(0x80136C40, r.addiu(a2, a2, lo(gv_opt_on)));
  BLOCK(0x80136C38, 2)
    r.lui(a2, hi(gv_opt_off));
    r.addiu(a2, a2, lo(gv_opt_off));
  BLOCK(0x80136C40, 3)
    r.move(a3, s0);
    JAL(draw_text_12, r.nop());
  BLOCK(0x80136C4C, 4)                                // item 1: vibration of slot 1
    r.li(v0, 1);
    r.lui(s0, dim_hi);
    BNE(s1, v0, 0x80136C64, r.ori(s0, s0, dim_lo));
  BLOCK(0x80136C5C, 2)
    r.lui(s0, lit_hi);
    r.ori(s0, s0, lit_lo);
  BLOCK(0x80136C64, 6)
    r.li(a0, 102);
    r.li(a1, 162);
    r.lui(a2, hi(gv_opt_vib_2));
    r.addiu(a2, a2, lo(gv_opt_vib_2));
    JAL(draw_text_12, r.move(a3, s0));
  BLOCK(0x80136C7C, 4)
    r.lh(v0, vibration_2, s3);
    r.li(a0, 270);
    BEQ(v0, zero, 0x80136C98, r.li(a1, 162));
  BLOCK(0x80136C8C, 3)
    r.lui(a2, hi(gv_opt_on));
    J(0x80136CA0, r.addiu(a2, a2, lo(gv_opt_on)));
  BLOCK(0x80136C98, 2)
    r.lui(a2, hi(gv_opt_off));
    r.addiu(a2, a2, lo(gv_opt_off));
  BLOCK(0x80136CA0, 3)
    r.move(a3, s0);
    JAL(draw_text_12, r.nop());
  BLOCK(0x80136CAC, 4)                                // item 2: audio mode
    r.li(v0, 2);
    r.lui(s0, dim_hi);
    BNE(s1, v0, 0x80136CC4, r.ori(s0, s0, dim_lo));
  BLOCK(0x80136CBC, 2)
    r.lui(s0, lit_hi);
    r.ori(s0, s0, lit_lo);
  BLOCK(0x80136CC4, 4)
    r.lhu(v0, audio_mode, s5);
    r.li(a0, 156);
    BEQ(v0, zero, 0x80136CE0, r.li(a1, 176));
  BLOCK(0x80136CD4, 3)
    r.lui(a2, hi(gv_opt_audio_1));
    J(0x80136CE8, r.addiu(a2, a2, lo(gv_opt_audio_1)));
  BLOCK(0x80136CE0, 2)
    r.lui(a2, hi(gv_opt_audio_0));
    r.addiu(a2, a2, lo(gv_opt_audio_0));
  BLOCK(0x80136CE8, 3)
    r.move(a3, s0);
    JAL(draw_text_12, r.nop());
  BLOCK(0x80136CF4, 4)                                // item 3: the reset question
    r.li(v0, 3);
    r.lui(s0, dim_hi);
    BNE(s1, v0, 0x80136D0C, r.ori(s0, s0, dim_lo));
  BLOCK(0x80136D04, 2)
    r.lui(s0, lit_hi);
    r.ori(s0, s0, lit_lo);
  BLOCK(0x80136D0C, 5)
    r.li(a0, 126);
    r.li(a1, 190);
    r.addiu(a2, s6, lo(gv_opt_reset));
    JAL(draw_text_12, r.move(a3, s0));
  BLOCK(0x80136D20, 4)                                // item 4: exit
    r.li(v0, 4);
    r.lui(a3, dim_hi);
    BNE(s1, v0, 0x80136D38, r.ori(a3, a3, dim_lo));
  BLOCK(0x80136D30, 2)
    r.lui(a3, lit_hi);
    r.ori(a3, a3, lit_lo);
  BLOCK(0x80136D38, 4)
    r.li(a0, 156);
    r.li(a1, 204);
    r.lui(a2, hi(gv_opt_exit));
    r.addiu(a2, a2, lo(gv_opt_exit));
  BLOCK(0x80136D48, 2)
    JAL(draw_text_12, r.nop());
  // ---- presentation ----
  BLOCK(0x80136D50, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136D58, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  PF_BUF_CALL(0x80136D60, s4, fp, res_put_disp_env, disp_env_from_ot)
  PF_BUF_CALL(0x80136D88, s4, fp, res_put_draw_env, draw_env_from_ot)
  PF_BUF_CALL(0x80136DB0, s4, fp, res_draw_ot, ot_last_from_ot)
  BLOCK(0x80136DD8, 2)
    JAL(res_service_file_load, r.nop());
  // ---- action: the case of the cursor ----
  BLOCK(0x80136DE0, 3)
    r.sltiu(v0, s1, options_case_count);
    BEQ(v0, zero, loop_end, r.sll(v0, s1, 2));
  BLOCK(0x80136DEC, 5)
    r.addu(v0, v0, s6);
    r.lw(v0, lo(gv_options_cases), v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80136A44, 0x80136E08, 0x80136E30, 0x80136E58, 0x80136E84,
             0x80136EA4, 0x80136EC0, 0x80136EE4);
  BLOCK(0x80136E00, 2)
    J(loop_top, r.nop());
  BLOCK(0x80136E08, 3)                                // vibration of slot 0
    r.andi(v0, s2, toggle_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136E14, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136E1C, 5)
    r.lhu(v0, vibration_1, s3);
    r.nop();
    r.xori(v0, v0, 1);
    J(loop_top, r.sh(v0, vibration_1, s3));
  BLOCK(0x80136E30, 3)                                // vibration of slot 1
    r.andi(v0, s2, toggle_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136E3C, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136E44, 5)
    r.lhu(v0, vibration_2, s3);
    r.nop();
    r.xori(v0, v0, 1);
    J(loop_top, r.sh(v0, vibration_2, s3));
  BLOCK(0x80136E58, 3)                                // audio mode: stored, then applied
    r.andi(v0, s2, audio_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136E64, 6)
    r.lhu(v0, audio_mode, s5);
    r.nop();
    r.xori(v0, v0, 1);
    r.sh(v0, audio_mode, s5);
    JAL(res_set_audio_mode, r.andi(a0, v0, 0xFFFF));
  BLOCK(0x80136E7C, 2)
    J(cursor_sound, r.nop());
  BLOCK(0x80136E84, 3)                                // open the reset question
    r.andi(v0, s2, confirm_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136E90, 1)
    r.li(s1, cursor_question);
  BLOCK(0x80136E94, 2)
    JAL(res_play_sound, r.li(a0, sound_cursor));
  BLOCK(0x80136E9C, 2)
    J(loop_top, r.nop());
  BLOCK(0x80136EA4, 3)                                // exit
    r.andi(v0, s2, confirm_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136EB0, 2)
    JAL(res_play_sound, r.li(a0, sound_confirm));
  BLOCK(0x80136EB8, 2)
    J(leave, r.nop());
  BLOCK(0x80136EC0, 3)                                // answer 16: defaults restored
    r.andi(v0, s2, confirm_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136ECC, 2)
    JAL(store_default_best, r.li(s1, cursor_reset_item));
  BLOCK(0x80136ED4, 2)
    JAL(res_play_sound, r.li(a0, sound_reset));
  BLOCK(0x80136EDC, 2)
    J(loop_top, r.nop());
  BLOCK(0x80136EE4, 3)                                // answer 17: nothing changed
    r.andi(v0, s2, confirm_mask);
    BEQ(v0, zero, loop_top, r.nop());
  BLOCK(0x80136EF0, 2)
    JAL(res_play_sound, r.li(a0, sound_confirm));
  BLOCK(0x80136EF8, 2)
    J(loop_top, r.li(s1, cursor_reset_item));
  // ---- leave ----
  BLOCK(0x80136F00, 12)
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
