// The scene player's own presentation loops (guest 0x801367DC, 0x80136EA8, 0x80136FF0).
//
// Every presented frame: res_put_disp_env and res_put_draw_env of frame buffer
// main_rec.buf_index (read afresh for each use), then res_draw_ot of its last ordering-table
// entry. The address of buffer i's field f is 0x800EC360 + 16504 x i + f; the multiply is
// the shift sequence (i << 7) + i, << 4, - i, << 3.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t display_copy = 0x801367DC;
constexpr uint32_t fade_rect = 0x80138354;             // a0 = unused frame address, a1 = fade record
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint16_t main_hi = hi(buf_index);
static_assert(hi(ss_disp_env0) == main_hi && hi(ss_draw_env0) == main_hi && hi(ss_ot_last0) == main_hi &&
              hi(ss_clear_flag0) == main_hi && hi(ss_clear_flag1) == main_hi);
constexpr int16_t screen_w = 384, screen_h = 240, other_half = 256;
constexpr int16_t disp_y0 = lo(ss_disp_env0 + disp_env_rec::y);
constexpr int16_t transition_inset = 30;
constexpr int16_t level_step = 4, level_end = 256;
constexpr uint32_t fade_blend_1 = 0x80137068, fade_blend_2 = 0x80137074, fade_one_frame = 0x80137080;
// The fade record on the closing fade's stack: r, g, b = the level, then the blend byte.
constexpr int16_t fade_scratch = 32, fade_rec = 36, fade_blend = fade_rec + 3;
}  // namespace

// A block of 9 instructions at B: FN(a0 = ENV, buffer 0's environment, + the offset of
// buffer main_rec.buf_index, read from BASE = 0x800F0000).
#define SS_PUT_ENV(B, BASE, FN, ENV)                  \
  BLOCK((B), 9)                                       \
    r.lw(v1, lo(buf_index), BASE);                    \
    r.nop();                                          \
    FB_TIMES_BUF(v0, v1);                             \
    JAL(FN, r.addu(a0, v0, ENV));

// ---- display-area copy ----
// Copies the picture at the current buffer's display position to the other buffer's, so
// that both hold the same picture: res_move_image(rectangle (0, display y of buffer i, 384,
// 240) on the stack, 0, display y of buffer i ^ 1). The first y is read as u16, the second
// as s16. Frame: 32 bytes, the rectangle at sp+16, ra at sp+24.
PSX_ROUTINE(801367DC, 80136874)
  BLOCK(0x801367DC, 38)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lui(v1, main_hi);
    r.lw(v1, lo(buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.lui(a1, main_hi);
    r.addiu(a1, a1, disp_y0);
    r.addu(a1, a1, v0);
    r.lhu(v0, 0, a1);
    r.sh(zero, 16, sp);
    r.sh(v0, 18, sp);
    r.li(v0, screen_w);
    r.sh(v0, 20, sp);
    r.li(v0, screen_h);
    r.sh(v0, 22, sp);
    r.lui(v1, main_hi);
    r.lw(v1, lo(buf_index), v1);
    r.nop();
    r.xori(v1, v1, 1);                                // the other buffer
    FB_TIMES_BUF(v0, v1);
    r.lui(a1, main_hi);
    r.addiu(a1, a1, disp_y0);
    r.addu(a1, a1, v0);
    r.lh(a2, 0, a1);
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    r.nop();
    JAL(res_move_image, r.nop());
  BLOCK(0x80136874, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- opening transition ----
// Only for a letterbox scene (scene_desc_rec.flags bit 3); otherwise nothing happens.
// The buffer index is toggled, the display area copied, the GPU waited for, and both
// clear-screen flags cleared (buffer 1 first). Then 64 frames: res_service_frame,
// res_draw_transition(30, 30, level) for level 0, 4, .. 252, the GPU and vertical-blank
// waits (argument 0) and the presentation. Last both clear-screen flags are set again.
//
// Frame: 40 bytes, s0..s4 at sp+16..32, ra at sp+36. s0 = level, s1 = 0x800F0000,
// s2 = buffer 0's display environment, s3 its drawing environment, s4 its last
// ordering-table entry.
PSX_ROUTINE(80136EA8, 80136F0C, 80136F14, 80136F24, 80136F34, 80136F3C, 80136F44, 80136F68, 80136F8C,
            80136FB4)
  BLOCK(0x80136EA8, 15)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 36, sp);
    r.lui(v0, hi(gv_ss_cur_desc));
    r.lw(v0, lo(gv_ss_cur_desc), v0);
    r.nop();
    r.lw(v0, scene_desc_rec::flags, v0);
    r.nop();
    r.andi(v0, v0, scene_letterbox);
    BEQ(v0, zero, 0x80136FCC, r.nop());               // no transition for a full-screen scene
  BLOCK(0x80136EE4, 10)
    r.lui(s1, main_hi);
    r.lw(v0, lo(buf_index), s1);
    r.move(s0, zero);
    r.xori(v0, v0, 1);
    r.sw(v0, lo(buf_index), s1);
    r.addiu(s2, s1, lo(ss_disp_env0));
    r.addiu(s3, s1, lo(ss_draw_env0));
    r.addiu(s4, s1, lo(ss_ot_last0));
    JAL(display_copy, r.nop());
  BLOCK(0x80136F0C, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136F14, 2)
    r.sb(zero, lo(ss_clear_flag1), s1);
    r.sb(zero, lo(ss_clear_flag0), s1);
  BLOCK(0x80136F1C, 2)                                // one frame of the transition
    JAL(res_service_frame, r.nop());
  BLOCK(0x80136F24, 4)
    r.li(a0, transition_inset);
    r.li(a1, transition_inset);
    JAL(res_draw_transition, r.move(a2, s0));
  BLOCK(0x80136F34, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136F3C, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  SS_PUT_ENV(0x80136F44, s1, res_put_disp_env, s2)
  SS_PUT_ENV(0x80136F68, s1, res_put_draw_env, s3)
  BLOCK(0x80136F8C, 10)
    r.lw(v1, lo(buf_index), s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(s0, s0, level_step);
    JAL(res_draw_ot, r.addu(a0, v0, s4));
  BLOCK(0x80136FB4, 3)
    r.slti(v0, s0, level_end);
    BNE(v0, zero, 0x80136F1C, r.nop());
  BLOCK(0x80136FC0, 3)
    r.li(v0, 1);
    r.sb(v0, lo(ss_clear_flag1), s1);
    r.sb(v0, lo(ss_clear_flag0), s1);
  BLOCK(0x80136FCC, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- closing fade ----
// a0 = the teardown's reason (0 = end or frame limit, 1 = button or stream failure, 2 =
// first frame missing). limit = 256 for a letterbox scene or a reason other than 0, else
// 0. scene_desc_rec.fade_kind 0..8 selects a case through gv_ss_fade_cases: blend 1,
// blend 2, or one frame (limit 1) with blend 0; any other address there is left to as a
// register jump. A kind past the table keeps the blend byte 0 that the routine writes
// before the switch (the cases write their own value over it).
// Then: GPU and vertical-blank waits (gv_ss_vsync_wait), the current buffer's environments
// installed, the display area copied, both drawing environments rebuilt for the whole
// screen (0, 0) and (0, 256), 384 x 240, both clear-screen flags cleared (buffer 1 first),
// res_service_frame and a GPU wait. Unless limit is 0, frames follow: the fade rectangle
// of colour level (0x80138354), the waits, the presentation with the ordering table; a
// blend byte of 0 returns right there (the clear-screen flags stay 0), else level += 4,
// res_service_frame, and the next frame while level < limit. Last both clear-screen flags
// are set (buffer 1 first).
//
// Frame: 72 bytes. sp+16 the height argument, sp+32 the word handed to 0x80138354 (not
// read), sp+36 the fade record, s0..s5 at sp+40..60, ra at sp+64. s0 = level, s1 = limit,
// s2 = 0x800F0000, s3/s4 = buffer 0's display/drawing environment, s5 = 240.
PSX_ROUTINE(80136FF0, 80137068, 80137074, 80137080, 80137090, 801370A0, 801370CC, 801370F0, 801370F8,
            80137114, 8013712C, 80137138, 80137140, 80137164, 8013716C, 80137178, 8013719C, 801371C4,
            801371EC, 80137204)
  BLOCK(0x80136FF0, 17)
    r.addiu(sp, sp, -72);
    r.sw(s5, 60, sp);
    r.sw(s4, 56, sp);
    r.sw(s3, 52, sp);
    r.sw(s2, 48, sp);
    r.sw(s1, 44, sp);
    r.sw(s0, 40, sp);
    r.sw(ra, 64, sp);
    r.lui(v1, hi(gv_ss_cur_desc));
    r.lw(v1, lo(gv_ss_cur_desc), v1);
    r.nop();
    r.lw(v0, scene_desc_rec::flags, v1);
    r.lbu(a1, scene_desc_rec::fade_kind, v1);
    r.andi(v0, v0, scene_letterbox);
    r.li(s5, screen_h);
    BNE(v0, zero, 0x8013703C, r.li(s1, level_end));   // letterbox: always 64 frames
  BLOCK(0x80137034, 2)
    r.sltu(s1, zero, a0);                             // else only when the scene stopped early
    r.sll(s1, s1, 8);
  BLOCK(0x8013703C, 5)
    r.move(s0, zero);
    r.sltiu(v0, a1, ss_fade_case_count);
    r.sb(zero, fade_blend, sp);                       // a kind past the table: blend byte 0
    BEQ(v0, zero, 0x80137088, r.sll(v0, a1, 2));
  BLOCK(0x80137050, 6)
    r.lui(at, hi(gv_ss_fade_cases));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_ss_fade_cases), at);
    r.nop();
    JR_TABLE(v0, r.nop(), fade_blend_1, fade_blend_2, fade_one_frame);
  BLOCK(0x80137068, 3)
    r.li(v0, 1);
    J(0x80137088, r.sb(v0, fade_blend, sp));
  BLOCK(0x80137074, 3)
    r.li(v0, 2);
    J(0x80137088, r.sb(v0, fade_blend, sp));
  BLOCK(0x80137080, 2)
    r.li(s1, 1);
    r.sb(zero, fade_blend, sp);
  BLOCK(0x80137088, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137090, 4)
    r.lui(a0, hi(gv_ss_vsync_wait));
    r.lw(a0, lo(gv_ss_vsync_wait), a0);
    JAL(res_wait_vsync, r.nop());
  BLOCK(0x801370A0, 11)
    r.lui(s2, main_hi);
    r.lw(v1, lo(buf_index), s2);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(s3, s2, lo(ss_disp_env0));
    JAL(res_put_disp_env, r.addu(a0, v0, s3));
  BLOCK(0x801370CC, 9)
    r.lw(v1, lo(buf_index), s2);
    r.addiu(s4, s2, lo(ss_draw_env0));
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_draw_env, r.addu(a0, v0, s4));
  BLOCK(0x801370F0, 2)
    JAL(display_copy, r.nop());
  BLOCK(0x801370F8, 7)                                // whole-screen drawing areas again
    r.sw(s5, 16, sp);
    r.move(a0, s4);
    r.move(a1, zero);
    r.move(a2, zero);
    r.li(a3, screen_w);
    JAL(res_set_draw_env, r.nop());
  BLOCK(0x80137114, 6)
    r.sw(s5, 16, sp);
    r.addiu(a0, s4, frame_buf_rec::size);
    r.move(a1, zero);
    r.li(a2, other_half);
    JAL(res_set_draw_env, r.li(a3, screen_w));
  BLOCK(0x8013712C, 3)
    r.sb(zero, lo(ss_clear_flag1), s2);
    JAL(res_service_frame, r.sb(zero, lo(ss_clear_flag0), s2));
  BLOCK(0x80137138, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137140, 2)
    BEQ(s1, zero, 0x80137210, r.nop());
  BLOCK(0x80137148, 7)                                // one fade frame
    r.sb(s0, fade_rec, sp);
    r.sb(s0, fade_rec + 1, sp);
    r.sb(s0, fade_rec + 2, sp);
    r.addiu(a0, sp, fade_scratch);
    r.addiu(a1, sp, fade_rec);
    JAL(fade_rect, r.nop());
  BLOCK(0x80137164, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013716C, 3)
    r.lui(a0, hi(gv_ss_vsync_wait));
    JAL(res_wait_vsync, r.lw(a0, lo(gv_ss_vsync_wait), a0));
  SS_PUT_ENV(0x80137178, s2, res_put_disp_env, s3)
  BLOCK(0x8013719C, 10)
    r.lw(v1, lo(buf_index), s2);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.move(a0, s4);
    JAL(res_put_draw_env, r.addu(a0, a0, v0));
  BLOCK(0x801371C4, 10)
    r.lw(v1, lo(buf_index), s2);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(a0, s2, lo(ss_ot_last0));
    JAL(res_draw_ot, r.addu(a0, a0, v0));
  BLOCK(0x801371EC, 4)
    r.lbu(v0, fade_blend, sp);
    r.nop();
    BEQ(v0, zero, 0x8013721C, r.addiu(s0, s0, level_step));   // blend 0: one frame, flags stay 0
  BLOCK(0x801371FC, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80137204, 3)
    r.slt(v0, s0, s1);
    BNE(v0, zero, 0x80137148, r.nop());
  BLOCK(0x80137210, 3)
    r.li(v0, 1);
    r.sb(v0, lo(ss_clear_flag1), s2);
    r.sb(v0, lo(ss_clear_flag0), s2);
  BLOCK(0x8013721C, 9)
    r.lw(ra, 64, sp);
    r.lw(s5, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

#undef SS_PUT_ENV
