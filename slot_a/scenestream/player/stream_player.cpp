// The scene stream player (guest 0x80136074): plays one streamed scene for the scene entry.
// a0 = the scene selector. v0 = 0 when the stream reached its end record, 1 for every other
// end; every end goes through the scene teardown 0x801369E0 once:
//
//   first frame missing       teardown(2)  1      (the display stays off)
//   end record (0xFFFF)       teardown(0)  0      (presented without drawing)
//   frame limit reached       teardown(0)  1      (that frame neither released nor presented)
//   button of 0x0860 changed  teardown(1)  1
//   later frame missing       teardown(1)  1
//
// Start: the set-up 0x8013668C(&gv_ss_stream_mode, selector) until it answers 0; the
// descriptor's stream position moved 5 sectors on in place; the stream started
// (0x80136454); the first frame fetched (0x80136E00); the display on; c = the running
// vertical-blank count; main_rec.frame_count = 1.
// Each pass: res_service_frame; the frame's records walked, each handed to the routine
// gv_ss_handler_table names for its opcode (a0 = the record, a1 = its payload; the size is
// read again after the handler); 0x80139E00, res_draw_world, res_draw_world_b; the end mark;
// the frame limit (scene_desc_rec.frame_limit, 0 = none, against frame_count); the frame
// released; the button test (pad word changed and a bit of 0x0860 set; 0 in the first
// pass); frame_count + 1; the next frame fetched; up to lag / 2 frames dropped when the
// skip flag is set (each try asks res_cd_stream_ring_status and drops only when its second
// s16 is above 3; every try counts; the lag keeps its lowest bit); the GPU and
// vertical-blank waits, gv_ss_vsync_wait = gv_ss_vsync_next; the environments of buffer
// main_rec.buf_index installed; lag += vertical blanks since c (skip flag at 3 or more);
// both ordering tables drawn (the main one from its last entry, then frame_buf_rec.extra_ot);
// res_begin_frame(0); the pad word = input_rec.held (low half) | input_rec.held2 << 16.
//
// An opcode past the handler table's room (38 entries) names no handler: its record is
// passed over, and the walk goes on with the next one.
//
// Frame: 72 bytes. sp+16 the frame address, sp+20 its header word, sp+24 the two s16 of the
// ring status; s0 at sp+32, s1..s7 at sp+36..60, fp at sp+64, ra at sp+68.
// Registers: s0 = the record (then the drop counter, then the buffer offset); s1 = the
// selector, later 0x80140000; s2 = pad word, s3 = pad word of the frame before (in the
// presentation: the new vertical-blank count); s4 = c; s5 = lag; s6 = skip flag (on the end
// path: the display environment); s7 = drop tries (0x800F0000 while presenting; the result
// of a teardown-0 end); fp = gv_ss_handler_table.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t scene_setup = 0x8013668C;
constexpr uint32_t stream_start = 0x80136454;
constexpr uint32_t frame_fetch = 0x80136E00;
constexpr uint32_t scene_pass = 0x80139E00;
constexpr uint32_t scene_teardown = 0x801369E0;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint16_t main_hi = hi(buf_index);
static_assert(hi(frame_count) == main_hi && hi(ss_disp_env0) == main_hi && hi(ss_draw_env0) == main_hi &&
              hi(ss_ot_last0) == main_hi && hi(ss_extra_ot0) == main_hi);
constexpr uint16_t ss_hi = hi(gv_ss_cur_desc);
static_assert(hi(gv_ss_stream_mode) == ss_hi && hi(gv_ss_vsync_wait) == ss_hi && hi(gv_ss_vsync_next) == ss_hi &&
              hi(gv_ss_handler_table) == ss_hi);
constexpr uint32_t held = gv_input + input_rec::held;
constexpr uint32_t held2 = gv_input + input_rec::held2;
static_assert(hi(held) == hi(held2));
constexpr int16_t frame_word = 16, header_word = 20, ring_pair = 24;
constexpr int16_t start_skip = 5;                       // sectors the stream starts past its file's position
constexpr int16_t lag_to_skip = 3;
constexpr int16_t ring_drop_above = 3;
constexpr uint32_t after_handler = 0x80136190;
}  // namespace

PSX_ROUTINE(80136074, 801360C0, 801360D8, 801360E8, 801360FC, 80136108, 80136118, 80136128, 80136130,
            80136158, 80136190, 801361B8, 801361C0, 801361C8, 80136210, 80136238, 80136260, 80136280,
            8013628C, 801362A8, 801362B8, 801362E8, 80136310, 80136318, 80136360, 80136388, 80136390,
            801363B8, 801363C8, 801363F4, 80136418, 80136420)
  BLOCK(0x80136074, 15)
    r.addiu(sp, sp, -72);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 68, sp);
    r.sw(fp, 64, sp);
    r.sw(s7, 60, sp);
    r.sw(s6, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s4, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s0, 32, sp);
    r.lui(fp, ss_hi);
    r.addiu(fp, fp, lo(gv_ss_handler_table));
    r.move(s2, zero);                                 // pad word
  BLOCK(0x801360B0, 4)                                // the set-up, until it answers 0
    r.lui(a0, ss_hi);
    r.addiu(a0, a0, lo(gv_ss_stream_mode));
    JAL(scene_setup, r.move(a1, s1));
  BLOCK(0x801360C0, 2)
    BNE(v0, zero, 0x801360B0, r.nop());
  BLOCK(0x801360C8, 4)                                // start 5 sectors on
    r.lui(s1, ss_hi);
    r.lw(s0, lo(gv_ss_cur_desc), s1);
    JAL(res_cd_pos_to_int, r.addiu(a0, s0, scene_desc_rec::stream_pos));
  BLOCK(0x801360D8, 4)
    r.addiu(a1, s0, scene_desc_rec::stream_pos);
    r.nop();
    JAL(res_cd_int_to_pos, r.addiu(a0, v0, start_skip));
  BLOCK(0x801360E8, 5)
    r.addiu(a0, s0, scene_desc_rec::stream_pos);
    r.lw(a1, lo(gv_ss_stream_mode), s1);
    r.nop();
    JAL(stream_start, r.nop());
  BLOCK(0x801360FC, 3)
    r.addiu(a0, sp, frame_word);
    JAL(frame_fetch, r.addiu(a1, sp, header_word));
  BLOCK(0x80136108, 2)
    BEQ(v0, zero, 0x80136120, r.nop());
  BLOCK(0x80136110, 2)                                // no first frame
    JAL(scene_teardown, r.li(a0, 2));
  BLOCK(0x80136118, 2)
    J(0x80136424, r.li(v0, 1));
  BLOCK(0x80136120, 2)
    JAL(res_set_display_enabled, r.li(a0, 1));
  BLOCK(0x80136128, 2)
    JAL(res_wait_vsync, r.li(a0, -1));
  BLOCK(0x80136130, 8)
    r.move(s4, v0);                                   // c
    r.lui(v1, main_hi);
    r.li(v0, 1);
    r.sw(v0, lo(frame_count), v1);
    r.move(s5, zero);                                 // lag
    r.move(s6, zero);                                 // skip flag
    r.move(s3, zero);
    r.nop();
  // ---- one pass per processed frame ----
  BLOCK(0x80136150, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80136158, 6)                                // the record walk
    r.lw(s0, frame_word, sp);
    r.nop();
    r.lhu(v0, stream_cmd_rec::size, s0);
    r.nop();
    BEQ(v0, zero, 0x801361B0, r.nop());
  BLOCK(0x80136170, 8)
    r.lbu(v1, stream_cmd_rec::opcode, s0);
    r.move(a0, s0);
    r.sll(v0, v1, 2);
    r.addu(v0, v0, fp);
    r.lw(v0, 0, v0);
    r.sltiu(v1, v1, ss_handler_room);                 // within the table's room?
    J_IF(r.get(v1) == 0, after_handler, r.addiu(a1, s0, stream_cmd_rec::payload));   // no: passed over
    JALR(ra, v0, r.addiu(a1, s0, stream_cmd_rec::payload));
  BLOCK(0x80136190, 8)
    r.lhu(v0, stream_cmd_rec::size, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.addu(s0, s0, v0);
    r.lhu(v0, stream_cmd_rec::size, s0);
    r.nop();
    BNE(v0, zero, 0x80136170, r.nop());
  BLOCK(0x801361B0, 2)
    JAL(scene_pass, r.nop());
  BLOCK(0x801361B8, 2)
    JAL(res_draw_world, r.nop());
  BLOCK(0x801361C0, 2)
    JAL(res_draw_world_b, r.nop());
  BLOCK(0x801361C8, 4)                                // the stream's last frame?
    r.lhu(v1, stream_cmd_rec::end_mark, s0);
    r.ori(v0, zero, ss_last_frame_mark);
    BEQ(v1, v0, 0x80136410, r.move(s7, zero));
  BLOCK(0x801361D8, 6)                                // the frame limit
    r.lw(v0, lo(gv_ss_cur_desc), s1);
    r.nop();
    r.lw(v1, scene_desc_rec::frame_limit, v0);
    r.nop();
    BEQ(v1, zero, 0x80136218, r.lui(v0, main_hi));
  BLOCK(0x801361F0, 5)
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.sltu(v0, v0, v1);
    BNE(v0, zero, 0x80136218, r.li(s7, 1));
  BLOCK(0x80136204, 1)                                // teardown 0; v0 = s7 (1 limit, 0 end)
    r.move(a0, zero);
  BLOCK(0x80136208, 2)
    JAL(scene_teardown, r.nop());
  BLOCK(0x80136210, 2)
    J(0x80136424, r.move(v0, s7));
  BLOCK(0x80136218, 8)                                // the drop tries of this pass, then release
    r.negu(v0, s6);
    r.srl(s7, s5, 1);
    r.and_(s7, s7, v0);                               // lag / 2 when the skip flag is set
    r.sll(v0, s7, 1);
    r.subu(s5, s5, v0);                               // the lag keeps its lowest bit
    r.move(s6, zero);
    JAL(res_cd_free_stream_frame, r.lw(a0, frame_word, sp));
  BLOCK(0x80136238, 6)                                // a masked button that changed ends it
    r.lui(a3, main_hi);
    r.lw(a2, lo(frame_count), a3);
    r.andi(v0, s2, ss_stop_buttons);
    r.addiu(a2, a2, 1);
    BEQ(s2, s3, 0x80136268, r.nop());
  BLOCK(0x80136250, 2)
    BEQ(v0, zero, 0x80136268, r.nop());
  BLOCK(0x80136258, 2)                                // teardown 1
    JAL(scene_teardown, r.li(a0, 1));
  BLOCK(0x80136260, 2)
    J(0x80136424, r.li(v0, 1));
  BLOCK(0x80136268, 4)
    r.sw(a2, lo(frame_count), a3);
    r.addiu(a0, sp, frame_word);
    J(0x80136284, r.move(s0, zero));
  BLOCK(0x80136278, 2)                                // a drop: release, then fetch again
    JAL(res_cd_free_stream_frame, r.lw(a0, frame_word, sp));
  BLOCK(0x80136280, 1)
    r.addiu(a0, sp, frame_word);
  BLOCK(0x80136284, 2)
    JAL(frame_fetch, r.addiu(a1, sp, header_word));
  BLOCK(0x8013628C, 2)
    BNE(v0, zero, 0x80136258, r.nop());               // no frame: teardown 1
  BLOCK(0x80136294, 2)
    J(0x801362FC, r.nop());
  // ---- end record: the current buffer's environments, no drawing (s6 = its display
  // environment, s7 = 0) ----
  BLOCK(0x8013629C, 3)
    r.addu(a0, a0, v0);
    JAL(res_put_disp_env, r.move(s6, v0));
  BLOCK(0x801362A8, 4)
    r.lui(a0, main_hi);
    r.addiu(a0, a0, lo(ss_draw_env0));
    JAL(res_put_draw_env, r.addu(a0, a0, s6));
  BLOCK(0x801362B8, 2)
    J(0x80136204, r.nop());
  // (the words up to 0x801362DC hold no code that runs)
  BLOCK(0x801362DC, 3)                                // one drop try
    r.addiu(a0, sp, ring_pair);
    JAL(res_cd_stream_ring_status, r.addiu(a1, a0, 2));
  BLOCK(0x801362E8, 5)
    r.lh(v0, ring_pair + 2, sp);
    r.nop();
    r.slti(v0, v0, ring_drop_above + 1);
    BEQ(v0, zero, 0x80136278, r.addiu(s0, s0, 1));    // every try counts
  BLOCK(0x801362FC, 3)
    r.slt(v0, s0, s7);
    BNE(v0, zero, 0x801362DC, r.nop());
  // ---- present ----
  BLOCK(0x80136308, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136310, 2)
    JAL(res_wait_vsync, r.lw(a0, lo(gv_ss_vsync_wait), s1));
  BLOCK(0x80136318, 3)
    r.lw(v0, lo(gv_ss_vsync_next), s1);
    r.lui(s7, main_hi);
    r.sw(v0, lo(gv_ss_vsync_wait), s1);
  BLOCK(0x80136324, 11)                               // the end path joins here with s7 = 0
    r.lui(v1, main_hi);
    r.lw(v1, lo(buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.lui(a0, main_hi);
    BEQ(s7, zero, 0x8013629C, r.addiu(a0, a0, lo(ss_disp_env0)));
  BLOCK(0x80136350, 4)
    r.nop();
    r.nop();
    JAL(res_put_disp_env, r.addu(a0, a0, v0));
  BLOCK(0x80136360, 10)
    r.lw(v1, lo(buf_index), s7);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(a0, s7, lo(ss_draw_env0));
    JAL(res_put_draw_env, r.addu(a0, a0, v0));
  BLOCK(0x80136388, 2)
    JAL(res_wait_vsync, r.li(a0, -1));
  BLOCK(0x80136390, 10)                               // the main table from its last entry
    r.lw(v1, lo(buf_index), s7);
    r.move(s3, v0);                                   // the running count now
    FB_TIMES_BUF(s0, v1);
    r.addiu(a0, s7, lo(ss_ot_last0));
    JAL(res_draw_ot, r.addu(a0, a0, s0));
  BLOCK(0x801363B8, 4)                                // then frame_buf_rec.extra_ot
    r.addiu(a0, s7, lo(ss_extra_ot0));
    r.subu(s3, s3, s4);
    JAL(res_draw_ot, r.addu(a0, a0, s0));
  BLOCK(0x801363C8, 5)                                // pacing: the vertical blanks of this frame
    r.addu(s5, s5, s3);
    r.addu(s4, s4, s3);
    r.sltiu(v0, s5, lag_to_skip);
    BNE(v0, zero, 0x801363EC, r.nop());
  BLOCK(0x801363DC, 4)
    r.li(s6, 1);
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x801363EC, 2)
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x801363F4, 7)                                // the pads, then the next pass
    r.lui(v0, hi(held));
    r.lw(v1, lo(held2), v0);
    r.lhu(v0, lo(held), v0);
    r.sll(v1, v1, 16);
    r.move(s3, s2);
    J(0x80136150, r.or_(s2, v0, v1));
  // ---- end record ----
  BLOCK(0x80136410, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136418, 2)
    JAL(res_wait_vsync, r.lw(a0, lo(gv_ss_vsync_wait), s1));
  BLOCK(0x80136420, 2)
    J(0x80136324, r.lw(ra, 68, sp));
  BLOCK(0x80136424, 12)
    r.lw(ra, 68, sp);
    r.lw(fp, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

