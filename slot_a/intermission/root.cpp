// The intermission root (guest 0x80136208): the resident program jumps here once the
// overlay lies in slot A, and the whole screen runs inside this one call.
//
// Start: copy gv_inter_clear_rect to the frame (unaligned word moves), reset the screen
// and the graphics processor, clear that VRAM rectangle to black, set the projection
// distance (328) and the 3D screen, write the render settings (+0x24 := 0, +0x28 and
// +0x2C := 4096) and wait for the GPU.
//
// Variant: inter_rec.variant := 0, then main_rec.scene_id - 2 (unsigned, below 52) picks a
// word of gv_inter_variant_table, the address of one of seven variant blocks; any other
// scene id takes the block of entry 95. Each block writes the archive entry the game goes
// on with (92..98) into main_rec.scene_id, the variant number (entry - 90), its further
// words, the digit of the data file's name and the second parameter (24..30), then the
// name is handed to res_start_file_load; the load runs on behind the frames.
//
// Set-up: main_rec.buf_index := 0, the text words of inter_rec, eye (0, 0, -4096) and
// target (0, 0, 0), phase 0, both buffers clearing to r 0, g 0, b 8, game mode 17.
//
// Frame loop (0x8013657C): begin the frame, count it, service it, point inter_rec.text_ot
// at the current buffer's extra table, run the update (0x80136954), wait for the GPU and
// for the vertical blank (res_wait_vsync(2)), then present by phase:
//   phase 1 / 3, trans_step 0: put the environments of the buffer just drawn, take it as
//     inter_rec.held_buf and set trans_step 1 (phase 1 links the drawing-state primitive
//     first; phase 3 also stops both buffers clearing);
//   trans_step 1 or 2: show the held buffer, draw into the other (phase 1 with trans_step
//     1 keeps both buffers from clearing); with 2 the transition ends: phase 1 -> 2 with
//     clearing back on, phase 3 -> 4; any other step puts no environment;
//   any other phase: the environments of the current buffer.
// Then draw the ordering table from its last entry, service the file load, and leave the
// loop once the phase is 4.
//
// Exit: wait for the GPU and a blank, end the file load, stop the audio, start loading
// archive entry main_rec.scene_id and poll until the loader answers non-zero (serviced
// between polls, no time-out), then return 0.
//
// Frame: 64 bytes; the rectangle at sp+16, s0..s7 at sp+24..52, fp at sp+56, ra at sp+60.
// Loop registers: s1 = gv_main, s2 = inter_rec, s3 / s4 = drawing / display environment
// of buffer 0, s5 = 1, s6 = 0x80140000 (page of gv_inter_phase), s7 = 0x800F0000 (page of
// main_rec.frame_count), fp = ordering table of buffer 0; s0 = trans_step read in a
// transition's presentation.
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t update = 0x80136954;
constexpr uint32_t flag_prim = 0x80137CD4;

constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t counter_a = gv_main + main_rec::counter_8e71;   // the two bytes set by entry 93
constexpr uint32_t counter_b = counter_a + 1;
constexpr uint32_t variant = inter_rec_addr + inter_rec::variant;
constexpr uint32_t variant_arg = inter_rec_addr + inter_rec::variant_arg;

constexpr uint32_t buf0 = gv_main + main_rec::buf;                 // drawing environment of buffer 0
constexpr uint32_t disp0 = buf0 + frame_buf_rec::disp_env;
constexpr uint32_t ot0 = buf0 + frame_buf_rec::ot;
constexpr uint32_t buf1 = buf0 + frame_buf_rec::size;
constexpr int16_t flag1 = static_cast<int16_t>(buf1 - buf0 + frame_buf_rec::clear_flag);
constexpr int16_t red1 = static_cast<int16_t>(buf1 - buf0 + frame_buf_rec::clear_r);
constexpr int16_t green1 = static_cast<int16_t>(buf1 - buf0 + frame_buf_rec::clear_g);
constexpr int16_t blue1 = static_cast<int16_t>(buf1 - buf0 + frame_buf_rec::clear_b);
constexpr int16_t extra_ot_from_ot = frame_buf_rec::extra_ot - frame_buf_rec::ot;   // 0x4000
constexpr int16_t last_from_ot = frame_buf_rec::ot_last - frame_buf_rec::ot;        // 0x3FFC

constexpr uint32_t phase_page = 0x80140000;     // s6
constexpr uint32_t main_page = 0x800F0000;      // s7
constexpr int16_t phase_off = static_cast<int16_t>(gv_inter_phase - phase_page);
constexpr int16_t frame_count_off = static_cast<int16_t>(gv_main - main_page);
static_assert(hi(gv_inter_phase) == 0x8014 && hi(inter_rec_addr) == 0x8014);

constexpr int16_t R(uint32_t field) { return static_cast<int16_t>(field); }

constexpr uint32_t v98 = 0x80136304, v92 = 0x80136338, v93 = 0x80136374, v94 = 0x801363C8,
                   v96 = 0x80136404, v97 = 0x80136440, v95 = 0x8013648C;
constexpr uint32_t start_load = 0x801364CC;
constexpr uint32_t frame_loop = 0x8013657C;
constexpr uint32_t present_end = 0x80136888;
constexpr uint32_t frame_buf_size = frame_buf_rec::size;

constexpr uint32_t projection_distance = 328;
constexpr uint32_t one = 4096;                  // 1.0 in 4.12
constexpr uint32_t sprite_clut = 0x3FDF;        // inter_rec.text_clut of the sprite text
constexpr uint32_t sprite_tpage = 38;           // inter_rec.text_tpage
constexpr uint32_t glyph_size = 32;             // inter_rec.glyph_size
constexpr uint32_t eye_z = static_cast<uint32_t>(-4096);
constexpr uint32_t clear_blue = 8;
constexpr uint32_t game_mode_intermission = 17;
}  // namespace

// The three writes every variant block makes first: main_rec.scene_id and inter_rec.variant.
#define ROOT_VARIANT_HEAD(ENTRY)                          \
    r.li(v0, ENTRY);                                      \
    r.lui(at, hi(scene_id));                              \
    r.sh(v0, lo(scene_id), at);                           \
    r.li(v0, (ENTRY) - 90);                               \
    r.lui(at, hi(variant));                               \
    r.sw(v0, lo(variant), at);
// a0 := the data file's name; its digit halfword := DIGIT.
#define ROOT_VARIANT_NAME(DIGIT)                          \
    r.lui(a0, hi(gv_inter_file_name));                    \
    r.addiu(a0, a0, lo(gv_inter_file_name));              \
    r.li(v0, DIGIT);                                      \
    r.sh(v0, static_cast<int16_t>(gv_inter_file_name_digit - gv_inter_file_name), a0);
// inter_rec.variant_arg := ARG, then on to the file load.
#define ROOT_VARIANT_TAIL(ARG)                            \
    r.li(v0, ARG);                                        \
    r.lui(at, hi(variant_arg));                           \
    r.sw(v0, lo(variant_arg), at);                        \
    J(start_load, r.nop());

// 9 instructions: the current buffer's drawing environment to res_put_draw_env.
#define ROOT_PUT_CURRENT_DRAW_ENV                         \
    r.lw(v1, main_rec::buf_index, s1);                    \
    r.nop();                                              \
    FB_TIMES_BUF(v0, v1);                                 \
    JAL(res_put_draw_env, r.addu(a0, v0, s3));
// The end of a transition's steps 1 and 2, four blocks from B (the step in s0): step 1 goes
// on at B + 0x48; step 2 shows the held buffer once more; any other step goes to the table
// draw. Both then draw into the buffer not held, and the block after them ends the
// transition on step 2.
#define ROOT_HOLD_AND_DRAW_OTHER(B)                       \
  BLOCK((B), 2)                                           \
    J((B) + 0x48, r.nop());                               \
  BLOCK((B) + 0x08, 3)                                    \
    r.li(v0, 2);                                          \
    BNE(s0, v0, present_end, r.nop());                    \
  BLOCK((B) + 0x14, 13)          /* step 2: hold once more, then end */ \
    r.lhu(v0, R(inter_rec::held_buf), s2);                \
    r.nop();                                              \
    r.sll(v0, v0, 16);                                    \
    r.sra(v0, v0, 16);                                    \
    FB_TIMES_BUF(v1, v0);                                 \
    r.lui(a0, hi(disp0));                                 \
    r.addiu(a0, a0, lo(disp0));                           \
    JAL(res_put_disp_env, r.addu(a0, a0, v1));            \
  BLOCK((B) + 0x48, 12)          /* draw into the buffer not held */ \
    r.lhu(v0, R(inter_rec::held_buf), s2);                \
    r.nop();                                              \
    r.xori(v0, v0, 1);                                    \
    r.sll(v0, v0, 16);                                    \
    r.sra(v1, v0, 16);                                    \
    FB_TIMES_BUF(v0, v1);                                 \
    JAL(res_put_draw_env, r.addu(a0, v0, s3));

PSX_ROUTINE(80136208,
            80136264, 8013626C, 80136280, 80136288, 8013629C, 801362BC, 80136304, 80136338,
            80136374, 801363C8, 80136404, 80136440, 8013648C, 801364D4, 80136584, 80136598,
            801365C4, 801365D4, 801365DC, 80136614, 80136638, 8013665C, 80136698, 801366E0,
            80136710, 80136754, 80136778, 801367BC, 80136804, 80136834, 80136864, 80136888,
            801368B0, 801368B8, 801368D0, 801368D8, 801368E0, 801368E8, 80136904, 8013690C,
            8013691C)
  // ---- start ----
  BLOCK(0x80136208, 23)
    r.addiu(sp, sp, -64);
    r.lui(v0, hi(gv_inter_clear_rect));
    r.addiu(v0, v0, lo(gv_inter_clear_rect));
    r.lwl(v1, 3, v0);                          // the rectangle as two unaligned words
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, 19, sp);
    r.swr(v1, 16, sp);
    r.swl(a0, 23, sp);
    r.swr(a0, 20, sp);
    r.sw(ra, 60, sp);
    r.sw(fp, 56, sp);
    r.sw(s7, 52, sp);
    r.sw(s6, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    JAL(res_begin_screen, r.nop());
  BLOCK(0x80136264, 2)
    JAL(res_reset_gpu, r.li(a0, 1));
  BLOCK(0x8013626C, 5)
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));   // black
  BLOCK(0x80136280, 2)
    JAL(res_set_projection_distance, r.li(a0, projection_distance));
  BLOCK(0x80136288, 5)
    r.move(a0, zero);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_init_3d_screen, r.move(a3, zero));
  BLOCK(0x8013629C, 8)
    r.lui(v1, hi(gv_render_cfg));
    r.addiu(v1, v1, lo(gv_render_cfg));
    r.sw(zero, render_cfg_rec::word_24, v1);
    r.li(v0, one);
    r.sw(v0, render_cfg_rec::word_28, v1);
    r.sw(v0, render_cfg_rec::word_2c, v1);
    JAL(res_wait_gpu_idle, r.move(a0, zero));

  // ---- variant selection ----
  BLOCK(0x801362BC, 10)
    r.lui(v0, hi(scene_id));
    r.addiu(v0, v0, lo(scene_id));
    r.lhu(v1, 0, v0);
    r.lui(v0, hi(inter_rec_addr));
    r.addiu(v0, v0, lo(inter_rec_addr));
    r.sw(zero, inter_rec::variant, v0);        // every variant block sets it again
    r.addiu(v1, v1, -2);
    r.sltiu(v0, v1, inter_variant_table_words);
    BEQ(v0, zero, v95, r.nop());               // outside the table: entry 95
  BLOCK(0x801362E4, 8)
    r.lui(v0, hi(gv_inter_variant_table));
    r.addiu(v0, v0, lo(gv_inter_variant_table));
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    JR_TABLE(v0, r.nop(), v98, v92, v93, v94, v96, v97, v95);
  BLOCK(0x80136304, 13)                        // entry 98: the name keeps its digit
    ROOT_VARIANT_HEAD(98)
    r.li(v0, 24);
    r.lui(at, hi(variant_arg));
    r.sw(v0, lo(variant_arg), at);
    r.lui(a0, hi(gv_inter_file_name));
    r.addiu(a0, a0, lo(gv_inter_file_name));
    J(start_load, r.nop());
  BLOCK(0x80136338, 15)                        // entry 92
    ROOT_VARIANT_HEAD(92)
    ROOT_VARIANT_NAME(0x30)
    ROOT_VARIANT_TAIL(25)
  BLOCK(0x80136374, 21)                        // entry 93: also the two counter bytes
    ROOT_VARIANT_HEAD(93)
    r.li(v0, 7);
    r.lui(at, hi(counter_a));
    r.sb(v0, lo(counter_a), at);
    r.li(v0, 3);
    r.lui(at, hi(counter_b));
    r.sb(v0, lo(counter_b), at);
    ROOT_VARIANT_NAME(0x31)
    ROOT_VARIANT_TAIL(26)
  BLOCK(0x801363C8, 15)                        // entry 94
    ROOT_VARIANT_HEAD(94)
    ROOT_VARIANT_NAME(0x32)
    ROOT_VARIANT_TAIL(27)
  BLOCK(0x80136404, 15)                        // entry 96
    ROOT_VARIANT_HEAD(96)
    ROOT_VARIANT_NAME(0x33)
    ROOT_VARIANT_TAIL(28)
  BLOCK(0x80136440, 19)                        // entry 97: also the halfword at name +8
    ROOT_VARIANT_HEAD(97)
    r.lui(v1, hi(gv_inter_file_name_mid));
    r.addiu(v1, v1, lo(gv_inter_file_name_mid));
    r.li(v0, 0x24);
    r.sh(v0, 0, v1);
    ROOT_VARIANT_NAME(0x34)
    ROOT_VARIANT_TAIL(29)
  BLOCK(0x8013648C, 16)                        // entry 95, and every scene id outside the table
    ROOT_VARIANT_HEAD(95)
    r.li(v0, 0x35);
    r.lui(at, hi(gv_inter_file_name_digit));
    r.sh(v0, lo(gv_inter_file_name_digit), at);
    r.li(v0, 30);
    r.lui(at, hi(variant_arg));
    r.sw(v0, lo(variant_arg), at);
    r.lui(a0, hi(gv_inter_file_name));
    r.addiu(a0, a0, lo(gv_inter_file_name));
    J(start_load, r.nop());
  BLOCK(0x801364CC, 2)                         // the load runs on behind the frames
    JAL(res_start_file_load, r.nop());

  // ---- set-up ----
  BLOCK(0x801364D4, 42)
    r.la(s1, gv_main);
    r.la(s2, inter_rec_addr);
    r.la(s3, buf0);
    r.la(s4, disp0);
    r.li(s5, 1);
    r.lui(s6, hi(phase_page));
    r.lui(s7, hi(main_page));
    r.la(fp, ot0);
    r.sw(zero, main_rec::buf_index, s1);
    r.li(v0, sprite_clut);
    r.sh(v0, R(inter_rec::text_clut), s2);
    r.li(v0, sprite_tpage);
    r.sh(v0, R(inter_rec::text_tpage), s2);
    r.li(v0, glyph_size);
    r.sw(v0, R(inter_rec::glyph_size), s2);
    r.li(v0, eye_z);
    r.sh(v0, R(inter_rec::eye + 4), s2);
    r.lui(at, hi(gv_inter_phase));
    r.sh(zero, lo(gv_inter_phase), at);        // phase 0: the data file is loading
    r.sh(zero, R(inter_rec::eye), s2);
    r.sh(zero, R(inter_rec::eye + 2), s2);
    r.sh(zero, R(inter_rec::look_at), s2);
    r.sh(zero, R(inter_rec::look_at + 2), s2);
    r.sh(zero, R(inter_rec::look_at + 4), s2);
    r.li(v0, 1);                               // both buffers clear, to r 0, g 0, b 8
    r.sb(v0, flag1, s3);
    r.sb(v0, frame_buf_rec::clear_flag, s3);
    r.li(v0, clear_blue);
    r.sb(v0, blue1, s3);
    r.sb(v0, frame_buf_rec::clear_b, s3);
    r.sb(zero, red1, s3);
    r.sb(zero, frame_buf_rec::clear_r, s3);
    r.sb(zero, green1, s3);
    r.sb(zero, frame_buf_rec::clear_g, s3);
    r.li(v0, game_mode_intermission);
    r.lui(at, hi(game_mode));
    r.sh(v0, lo(game_mode), at);

  // ---- frame loop ----
  BLOCK(0x8013657C, 2)
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x80136584, 5)
    r.lw(v0, frame_count_off, s7);
    r.nop();
    r.addiu(v0, v0, 1);
    JAL(res_service_frame, r.sw(v0, frame_count_off, s7));
  BLOCK(0x80136598, 11)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, fp);
    r.addiu(v0, v0, extra_ot_from_ot);
    JAL(update, r.sw(v0, R(inter_rec::text_ot), s2));
  BLOCK(0x801365C4, 4)
    r.nop();
    r.nop();
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801365D4, 2)
    JAL(res_wait_vsync, r.li(a0, 2));

  // ---- presentation ----
  BLOCK(0x801365DC, 4)
    r.lh(v1, phase_off, s6);
    r.li(v0, inter_phase_opening);
    BEQ(v1, v0, 0x801365FC, r.li(v0, inter_phase_closing));
  BLOCK(0x801365EC, 2)
    BEQ(v1, v0, 0x8013672C, r.nop());
  BLOCK(0x801365F4, 2)
    J(0x80136848, r.nop());
  // phase 1: the opening transition
  BLOCK(0x801365FC, 4)
    r.lh(s0, R(inter_rec::trans_step), s2);
    r.nop();
    BNE(s0, zero, 0x8013666C, r.nop());
  BLOCK(0x8013660C, 2)                         // step 0: take the buffer just drawn
    JAL(flag_prim, r.nop());
  BLOCK(0x80136614, 9)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_disp_env, r.addu(a0, v0, s4));
  BLOCK(0x80136638, 9)
    ROOT_PUT_CURRENT_DRAW_ENV
  BLOCK(0x8013665C, 4)
    r.lhu(v0, main_rec::buf_index, s1);
    r.sh(s5, R(inter_rec::trans_step), s2);
    J(present_end, r.sh(v0, R(inter_rec::held_buf), s2));
  BLOCK(0x8013666C, 3)
    r.li(v0, 1);
    BNE(s0, v0, 0x801366A0, r.nop());
  BLOCK(0x80136678, 8)                         // step 1: hold, neither buffer clears
    r.sb(zero, flag1, s3);
    r.sb(zero, frame_buf_rec::clear_flag, s3);
    r.lh(v1, R(inter_rec::held_buf), s2);
    r.li(v0, frame_buf_size);
    r.mult(v1, v0);
    r.mflo(v0);
    JAL(res_put_disp_env, r.addu(a0, v0, s4));
  ROOT_HOLD_AND_DRAW_OTHER(0x80136698)
  BLOCK(0x80136710, 3)
    r.li(v0, 2);
    BNE(s0, v0, present_end, r.nop());
  BLOCK(0x8013671C, 4)                         // opened: clearing back on, screen running
    r.sb(s5, flag1, s3);
    r.sb(s5, frame_buf_rec::clear_flag, s3);
    J(present_end, r.sh(s0, phase_off, s6));
  // phase 3: the closing transition
  BLOCK(0x8013672C, 4)
    r.lh(s0, R(inter_rec::trans_step), s2);
    r.nop();
    BNE(s0, zero, 0x80136790, r.nop());
  BLOCK(0x8013673C, 6)                         // step 0: take the buffer just drawn
    r.lw(v1, main_rec::buf_index, s1);
    r.li(v0, frame_buf_size);
    r.mult(v1, v0);
    r.mflo(v0);
    JAL(res_put_disp_env, r.addu(a0, v0, s4));
  BLOCK(0x80136754, 9)
    ROOT_PUT_CURRENT_DRAW_ENV
  BLOCK(0x80136778, 6)
    r.lhu(v0, main_rec::buf_index, s1);
    r.sb(zero, flag1, s3);                     // neither buffer clears from here on
    r.sb(zero, frame_buf_rec::clear_flag, s3);
    r.sh(s5, R(inter_rec::trans_step), s2);
    J(present_end, r.sh(v0, R(inter_rec::held_buf), s2));
  BLOCK(0x80136790, 3)
    r.li(v0, 1);
    BNE(s0, v0, 0x801367C4, r.nop());
  BLOCK(0x8013679C, 8)                         // step 1: hold
    r.lh(v1, R(inter_rec::held_buf), s2);
    r.li(v0, frame_buf_size);
    r.mult(v1, v0);
    r.move(a0, s4);
    r.mflo(v0);
    r.addu(a0, a0, v0);
    JAL(res_put_disp_env, r.nop());
  ROOT_HOLD_AND_DRAW_OTHER(0x801367BC)
  BLOCK(0x80136834, 3)
    r.li(v0, 2);
    BNE(s0, v0, present_end, r.li(v0, inter_phase_done));
  BLOCK(0x80136840, 2)                         // closed: the screen is over
    J(present_end, r.sh(v0, phase_off, s6));
  // any other phase: show and draw the current buffer
  BLOCK(0x80136848, 7)
    r.lw(v1, main_rec::buf_index, s1);
    r.li(v0, frame_buf_size);
    r.mult(v1, v0);
    r.move(a0, s4);
    r.mflo(v0);
    JAL(res_put_disp_env, r.addu(a0, a0, v0));
  BLOCK(0x80136864, 9)
    ROOT_PUT_CURRENT_DRAW_ENV
  BLOCK(0x80136888, 10)                        // draw the table from its last entry
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, fp);
    JAL(res_draw_ot, r.addiu(a0, v0, last_from_ot));
  BLOCK(0x801368B0, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x801368B8, 4)
    r.lh(v0, phase_off, s6);
    r.li(v1, inter_phase_done);
    BNE(v0, v1, frame_loop, r.nop());

  // ---- exit ----
  BLOCK(0x801368C8, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801368D0, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x801368D8, 2)
    JAL(res_end_file_load, r.nop());
  BLOCK(0x801368E0, 2)
    JAL(res_audio_stop, r.li(a0, 1));
  BLOCK(0x801368E8, 7)                         // the archive entry the game goes on with
    r.li(a0, 1);
    r.lui(v0, hi(scene_id));
    r.addiu(v0, v0, lo(scene_id));
    r.lhu(a1, 0, v0);
    r.nop();
    JAL(res_start_entry_load, r.nop());
  BLOCK(0x80136904, 2)                         // wait until the loader answers non-zero
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x8013690C, 2)
    BNE(v0, zero, 0x80136924, r.move(v0, zero));   // the root's answer: 0
  BLOCK(0x80136914, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x8013691C, 2)
    J(0x80136904, r.nop());
  BLOCK(0x80136924, 12)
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

#undef ROOT_VARIANT_HEAD
#undef ROOT_VARIANT_NAME
#undef ROOT_VARIANT_TAIL
#undef ROOT_PUT_CURRENT_DRAW_ENV
#undef ROOT_HOLD_AND_DRAW_OTHER
