// The quit prompt of gameplay loop A (guest 0x80139098) and the bordered box it draws
// (0x80138FD4).
//
// The prompt freezes the picture: it presents the frame loop A built (environments and
// ordering table of the current buffer), starts a frame, and copies the 384 x 256 area at
// y = 256 c (c = main_rec.buf_index after that frame start) to the other half of the frame
// area with a VRAM copy packet (res_init_vram_copy_prim, linked at main_rec.ot_ptr), which
// it presents after res_wait_vsync(1). Then, once per frame: both pads decoded
// (0x801360F0), the controller ports served (0x801364CC), a frame started; the new presses
// of both pads (held & changed, merged) are tested: any of 0x0860 plays sound 3 and leaves
// at once (nothing drawn that frame); else any of 0x5000 plays sound 0 and flips the
// highlighted choice. The heading (style 3) and the two choices (style 2; the highlighted
// one at colour 0x808080, the other at 0x202020) are drawn over the box (130, 90, 124, 60);
// the frame is presented with display environment c and drawing environment c ^ 1 (the
// area on show), the ordering table of the current buffer, and a loader step.
//
// Leaving: play_rec.end_request := 0; choice 1 (end the play) stores play_variant_quit in
// play_rec.variant and, when the end-of-play step has a looping sound running (handle
// gv_endgame_sound not -1; the step keeps it until its frame 119 and only its reset drops the
// handle), stops it as the step does: res_stop_sound(0x50, handle). v0 = the choice.
//
// Frame: 64 bytes; the copy rectangle x, y, w, h at sp+16..22; s0..s7 at sp+24..52, fp at
// sp+56, ra at sp+60. s2 = choice, s3 = c (from the loop on 16504 c), s1 = c ^ 1, s4 = the
// display environment of buffer 0, s0 = its ordering table, fp and s7 = the choice texts,
// s5 = gv_pad_words, s6 = 0x80140000.
//
// The box: a0 = x, a1 = y, a2 = w, a3 = h. At main_rec.packet_ptr a green (0x008000)
// polyline through (x, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y) with its
// terminator (32 bytes), then a black rectangle x, y, w, h (16 bytes), each linked at the
// head of the entry at main_rec.ot_ptr (so the fill is drawn first); the cursor moves on 48.
#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/playfield/screens.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t packet_ptr = static_cast<int16_t>(gv_main + main_rec::packet_ptr - page);
constexpr int16_t ot_ptr = static_cast<int16_t>(gv_main + main_rec::ot_ptr - page);
constexpr int16_t buf_index = static_cast<int16_t>(gv_main + main_rec::buf_index - page);
constexpr uint32_t disp0 = gv_main + main_rec::buf + frame_buf_rec::disp_env;          // s4
constexpr int16_t disp_to_draw = static_cast<int16_t>(frame_buf_rec::draw_env) - static_cast<int16_t>(frame_buf_rec::disp_env);
constexpr int16_t disp_to_ot = frame_buf_rec::ot - frame_buf_rec::disp_env;           // 0x14
constexpr int16_t ot_last = frame_buf_rec::ot_last - frame_buf_rec::ot;               // 0x3FFC
constexpr uint32_t pads_page = 0x80140000;                                           // s6
constexpr int16_t pad2_changed = static_cast<int16_t>(gv_pad2_changed - pads_page);
constexpr int16_t end_request = static_cast<int16_t>(gv_play + play_rec::end_request - pads_page);
constexpr int16_t variant = static_cast<int16_t>(gv_play + play_rec::variant - pads_page);
constexpr int16_t end_sound = static_cast<int16_t>(gv_endgame_sound - pads_page);

constexpr uint32_t move_mask = pad_up | pad_down;                                 // 0x5000
constexpr uint32_t sound_confirm = 3;
constexpr uint32_t sound_move = 0;
constexpr uint32_t sound_end_loop = 0x50;     // the end-of-play step's looping sound

constexpr uint32_t loop_top = 0x801392A4;
constexpr uint32_t confirm = 0x80139194;
constexpr uint32_t mend = 0x801393F8;
constexpr uint32_t leave = 0x80139410;

// Polyline and rectangle packets of the box.
constexpr uint32_t border_words = 7;
constexpr uint32_t border_cmd = 0x4C008000;   // monochrome polyline, green
constexpr uint32_t polyline_end = 0x55555555;
constexpr uint32_t fill_words = 3;
constexpr uint32_t fill_cmd = 0x60000000;     // monochrome rectangle, black
constexpr uint32_t border_size = 32;
constexpr uint32_t box_size = 48;
}  // namespace

// ---- the box: one straight block ----
PSX_ROUTINE(80138FD4)
  BLOCK(0x80138FD4, 49)
    r.lui(t0, hi(page));
    r.lw(v0, packet_ptr, t0);                            // the border at P
    r.lw(t1, ot_ptr, t0);
    r.li(v1, border_words);
    r.sb(v1, 3, v0);
    r.lui(v1, static_cast<uint16_t>(border_cmd >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(border_cmd));
    r.sw(v1, 4, v0);
    r.sh(a0, 8, v0);                                     // (x, y)
    r.sh(a1, 10, v0);
    r.addu(t2, a0, a2);
    r.sh(t2, 12, v0);                                    // (x + w, y)
    r.sh(a1, 14, v0);
    r.addu(t3, a1, a3);
    r.sh(t2, 16, v0);                                    // (x + w, y + h)
    r.sh(t3, 18, v0);
    r.sh(a0, 20, v0);                                    // (x, y + h)
    r.sh(t3, 22, v0);
    r.sh(a0, 24, v0);                                    // (x, y)
    r.sh(a1, 26, v0);
    r.lui(v1, static_cast<uint16_t>(polyline_end >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(polyline_end));
    r.sw(v1, 28, v0);
    OT_LINK(v0, t1, t4, t5);
    r.lw(v0, packet_ptr, t0);                            // the fill at P + 32
    r.li(v1, fill_words);
    r.addiu(t6, v0, border_size);
    r.sb(v1, 3, t6);
    r.lui(v1, static_cast<uint16_t>(fill_cmd >> 16));
    r.sw(v1, 4, t6);
    r.sh(a0, 8, t6);
    r.sh(a1, 10, t6);
    r.sh(a2, 12, t6);
    r.sh(a3, 14, t6);
    r.lw(t1, ot_ptr, t0);
    r.nop();
    OT_LINK(t6, t1, t4, t5);
    r.lw(v0, packet_ptr, t0);
    r.nop();
    r.addiu(v0, v0, box_size);
    r.sw(v0, packet_ptr, t0);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80139098,
            801390CC, 801390D4, 80139104, 8013912C, 80139154, 8013915C, 8013919C, 801391C0,
            801391EC, 801391F4, 80139224, 8013924C, 80139278, 80139280, 801392AC, 801392B4,
            801392BC, 801392F8, 80139304, 80139320, 80139328, 8013934C, 80139374, 80139388,
            80139390, 80139398, 801393A0, 801393C0, 801393E8, 801393F0)
  // ---- freezing the picture: the frame loop A built is presented ----
  BLOCK(0x80139098, 13)
    r.addiu(sp, sp, -64);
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
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801390CC, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x801390D4, 12)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    r.lui(s4, hi(disp0));
    r.addiu(s4, s4, lo(disp0));
    r.lui(s6, hi(pads_page));
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_disp_env, r.addu(a0, s4, v0));
  BLOCK(0x80139104, 10)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    FB_TIMES_BUF(v0, v1);
    r.addiu(a0, s4, disp_to_draw);
    JAL(res_put_draw_env, r.addu(a0, a0, v0));
  BLOCK(0x8013912C, 10)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, s4, v0);
    JAL(res_draw_ot, r.addiu(a0, v0, disp_to_ot + ot_last));
  BLOCK(0x80139154, 2)
    JAL(res_service_frame, r.move(s2, zero));          // choice 0
  // ---- the copy of the frozen picture to the other half ----
  BLOCK(0x8013915C, 14)
    r.lui(v0, hi(page));
    r.lw(a0, packet_ptr, v0);                            // P
    r.lw(s3, buf_index, v0);                             // c
    r.li(v1, 384);
    r.sh(v1, 20, sp);                                    // w
    r.li(v1, 256);
    r.sh(v1, 22, sp);                                    // h
    r.sh(zero, 16, sp);                                  // x
    r.sll(v1, s3, 8);
    r.sh(v1, 18, sp);                                    // y = 256 c
    r.xori(v0, s3, 1);
    r.sll(a3, v0, 8);                                    // to y = 256 (c ^ 1)
    J(0x801391B8, r.addiu(a1, sp, 16));
  // ---- a confirm: sound 3, then leave ----
  BLOCK(0x80139194, 2)
    JAL(res_play_sound, r.li(a0, sound_confirm));
  BLOCK(0x8013919C, 3)
    r.lui(v1, hi(pads_page));
    BEQ(s2, zero, leave, r.sh(zero, end_request, v1));
  BLOCK(0x801391A8, 4)                                   // choice 1: the play is abandoned
    r.li(v0, play_variant_quit);
    r.sh(v0, variant, v1);
    J(mend, r.nop());
  BLOCK(0x801391B8, 2)
    JAL(res_init_vram_copy_prim, r.move(a2, zero));
  BLOCK(0x801391C0, 11)
    r.lui(v0, hi(page));
    r.lw(a0, packet_ptr, v0);
    r.lw(v1, ot_ptr, v0);
    r.sll(a2, a0, 8);
    r.lwl(a1, 2, v1);
    r.swl(a2, 2, v1);
    r.swl(a1, 2, a0);
    r.addiu(a0, a0, 24);
    r.sw(a0, packet_ptr, v0);
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801391EC, 2)
    JAL(res_wait_vsync, r.li(a0, 1));
  BLOCK(0x801391F4, 12)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    r.xori(s1, s3, 1);
    r.lui(fp, hi(gv_quit_choice_1));
    r.addiu(fp, fp, lo(gv_quit_choice_1));
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_disp_env, r.addu(a0, s4, v0));
  BLOCK(0x80139224, 10)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, s4, v0);
    JAL(res_put_draw_env, r.addiu(a0, v0, disp_to_draw));
  BLOCK(0x8013924C, 11)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    FB_TIMES_BUF(v0, v1);
    r.addiu(s0, s4, disp_to_ot);
    r.addu(v0, s0, v0);
    JAL(res_draw_ot, r.addiu(a0, v0, ot_last));
  BLOCK(0x80139278, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x80139280, 9)
    r.lui(s7, hi(gv_menu_item_4));
    r.addiu(s7, s7, lo(gv_menu_item_4));
    r.lui(s5, hi(gv_pad_words));
    r.addiu(s5, s5, lo(gv_pad_words));
    r.sll(v0, s3, 7);                                    // s3 := c x 16504
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, s3);
    r.sll(s3, v0, 3);
  // ---- the prompt, once per frame ----
  BLOCK(0x801392A4, 2)
    JAL(pad_decode, r.nop());
  BLOCK(0x801392AC, 2)
    JAL(pad_upkeep, r.nop());
  BLOCK(0x801392B4, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x801392BC, 10)
    r.lw(v0, gv_pad1_held - gv_pad_words, s5);
    r.lw(v1, gv_pad1_changed - gv_pad_words, s5);
    r.lw(a0, gv_pad2_held - gv_pad_words, s5);
    r.lw(a1, pad2_changed, s6);
    r.and_(v0, v0, v1);
    r.and_(a0, a0, a1);
    r.or_(v0, v0, a0);                                   // new presses of both pads
    r.andi(v1, v0, confirm_mask);
    BNE(v1, zero, confirm, r.nop());
  BLOCK(0x801392E4, 3)
    r.andi(v0, v0, move_mask);
    BEQ(v0, zero, 0x801392FC, r.nop());
  BLOCK(0x801392F0, 2)
    JAL(res_play_sound, r.li(a0, sound_move));
  BLOCK(0x801392F8, 1)
    r.xori(s2, s2, 1);                                   // the other choice
  BLOCK(0x801392FC, 2)
    JAL(set_text_style, r.li(a0, 3));
  BLOCK(0x80139304, 7)
    r.li(a0, 162);
    r.li(a1, 100);
    r.lui(a2, hi(gv_quit_heading));
    r.addiu(a2, a2, lo(gv_quit_heading));
    r.lui(a3, 0x80);
    JAL(draw_text_12, r.ori(a3, a3, 0x8080));
  BLOCK(0x80139320, 2)
    JAL(set_text_style, r.li(a0, 2));
  BLOCK(0x80139328, 4)                                   // first choice: bright when chosen
    r.lui(a3, 0x80);
    r.ori(a3, a3, 0x8080);
    BEQ(s2, zero, 0x80139340, r.li(a0, 144));
  BLOCK(0x80139338, 2)
    r.lui(a3, 0x20);
    r.ori(a3, a3, 0x2020);
  BLOCK(0x80139340, 3)
    r.li(a1, 116);
    JAL(draw_text_12, r.move(a2, fp));
  BLOCK(0x8013934C, 5)                                   // second choice
    r.lui(a3, 0x80);
    r.ori(a3, a3, 0x8080);
    r.li(v0, 1);
    BEQ(s2, v0, 0x80139368, r.li(a0, 168));
  BLOCK(0x80139360, 2)
    r.lui(a3, 0x20);
    r.ori(a3, a3, 0x2020);
  BLOCK(0x80139368, 3)
    r.li(a1, 132);
    JAL(draw_text_12, r.move(a2, s7));
  BLOCK(0x80139374, 5)
    r.li(a0, 130);
    r.li(a1, 90);
    r.li(a2, 124);
    JAL(draw_box, r.li(a3, 60));
  BLOCK(0x80139388, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80139390, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80139398, 2)                                   // display environment c
    JAL(res_put_disp_env, r.addu(a0, s4, s3));
  BLOCK(0x801393A0, 8)                                   // drawing environment c ^ 1
    FB_TIMES_BUF(v0, s1);
    r.addiu(a0, s4, disp_to_draw);
    JAL(res_put_draw_env, r.addu(a0, a0, v0));
  BLOCK(0x801393C0, 10)
    r.lui(v0, hi(page));
    r.lw(v1, buf_index, v0);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, s0, v0);
    JAL(res_draw_ot, r.addiu(a0, v0, ot_last));
  BLOCK(0x801393E8, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x801393F0, 2)
    J(loop_top, r.nop());
  // ---- choice 1: the end-of-play step's looping sound stopped when it has one ----
  BLOCK(0x801393F8, 4)
    r.lw(a1, end_sound, v1);
    r.li(v0, -1);
    BEQ(a1, v0, leave, r.nop());
  BLOCK(0x80139408, 2)
    JAL(res_stop_sound, r.li(a0, sound_end_loop));
  BLOCK(0x80139410, 13)
    r.move(v0, s2);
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
