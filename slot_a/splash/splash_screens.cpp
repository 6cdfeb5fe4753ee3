// The two start-up splash screens: the first (guest 0x801362A4) and the second
// (0x80136528), twins that the splash root calls in a row after the display set-up.
//
// Each blackens the 640 x 512 area at the VRAM origin in two halves (each followed by a GPU
// wait), waits for a vertical blank and starts loading its archive entry (0, then 6). The
// first then prepares buffer 1: main_rec.buf_index := 1, main_rec.packet_ptr := buffer 1's
// packet area, buffer 1's display environment and the current drawing environment
// installed. The frame loop: res_begin_frame(0), res_service_frame; while loading, a
// negative res_poll_file_load ends the load; the count starts at 1 in the first frame the
// gate gv_splash_gate is open (first: non-zero, second: not 6) and then goes up by one
// every frame whatever the gate does. The first screen returns once the count has reached
// 211 and its load has ended, the second at a count of 361 whether or not its load has
// ended; a returning frame skips the frame end: res_service_file_load, a GPU wait and a
// vertical blank, and on the second screen the current buffer's display and drawing
// environments and its ordering table (buf_index read before each). v0 = 0.
//
// First screen frame: 40 bytes; rectangle (s16 x, y, w, h) at sp+16, s0..s2 at sp+24..32,
// ra at sp+36. s0 = gate base 0x800E3890 (the gate at +0x20), s1 = count (-1 = not
// started), s2 = loading.
// Second screen frame: 48 bytes; rectangle at sp+16, s0..s4 at sp+24..40, ra at sp+44.
// s0 = count, s1 = gv_main, s2 = loading, s3 = buffer 0's ordering table 0x800EC3D0,
// s4 = gate base.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/splash/records.h"
#include "slot_a/splash/screen_code.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr int16_t rect = 16;
constexpr int16_t vram_w = 640, half_h = 256;
constexpr int16_t gate = static_cast<int16_t>(gv_splash_gate - sp_gate_base);
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr int16_t draw_env0 = main_rec::buf;                       // from gv_main
constexpr int16_t disp_env0 = main_rec::buf + frame_buf_rec::disp_env;
constexpr int16_t ot0 = main_rec::buf + frame_buf_rec::ot;
constexpr int16_t ot_last = frame_buf_rec::ot_last - frame_buf_rec::ot;   // from entry 0
static_assert(hi(sp_packet_area1) == hi(buf_index) && hi(buf_index) == hi(packet_ptr));
static_assert(hi(sp_disp_env1) == hi(sp_packet_area1) && lo(sp_disp_env1) >= 0);
static_assert(hi(sp_buf0) == hi(buf_index));
}  // namespace

// ---- the first screen ----
PSX_ROUTINE(801362A4, 801362E4, 801362EC, 80136310, 80136318, 80136320, 8013632C, 80136354, 8013637C,
            8013638C, 80136394, 801363A4, 801363F4, 801363FC, 80136404)
  BLOCK(0x801362A4, 16)                               // black: (0, 0, 640, 256)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(ra, 36, sp);
    SP_BLACK_FIRST_HALF()
  SP_BLACK_SECOND_HALF(0x801362E4)                    // and (0, 256, 640, 256)
  BLOCK(0x80136320, 3)
    r.move(a0, zero);
    JAL(res_start_entry_load, r.li(a1, sp_first_entry));
  BLOCK(0x8013632C, 10)                               // buffer 1 becomes current
    r.lui(v1, hi(sp_packet_area1));
    r.lw(v0, lo(sp_packet_area1), v1);
    r.li(a0, 1);
    r.sw(a0, lo(buf_index), v1);
    r.sw(v0, lo(packet_ptr), v1);
    r.lui(s0, hi(sp_gate_base));
    r.addiu(s0, s0, lo(sp_gate_base));
    r.lui(a0, hi(sp_disp_env1));
    JAL(res_put_disp_env, r.addiu(a0, a0, lo(sp_disp_env1)));
  BLOCK(0x80136354, 10)
    r.lui(a0, hi(buf_index));
    r.lw(v1, lo(buf_index), a0);
    r.addiu(a0, a0, lo(sp_buf0));
    FB_TIMES_BUF(v0, v1);                             // buf_index * 16504
    JAL(res_put_draw_env, r.addu(a0, v0, a0));
  BLOCK(0x8013637C, 2)
    r.li(s1, -1);                                     // count: not started
    r.li(s2, 1);                                      // loading
  BLOCK(0x80136384, 2)                                // frame loop
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x8013638C, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x80136394, 2)
    BEQ(s2, zero, 0x801363AC, r.nop());
  BLOCK(0x8013639C, 2)
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x801363A4, 2)                                // a negative poll ends the load
    r.slt(v0, v0, zero);
    r.xori(s2, v0, 1);
  BLOCK(0x801363AC, 4)                                // the gate: open when non-zero
    r.lw(v0, gate, s0);
    r.nop();
    BEQ(v0, zero, 0x801363CC, r.nop());
  BLOCK(0x801363BC, 2)
    BGEZ(s1, 0x801363D4, r.nop());
  BLOCK(0x801363C4, 2)                                // first open frame
    J(0x801363D8, r.li(s1, 1));
  BLOCK(0x801363CC, 2)                                // closed: counts only once started
    BLTZ(s1, 0x801363EC, r.nop());
  BLOCK(0x801363D4, 1)
    r.addiu(s1, s1, 1);
  BLOCK(0x801363D8, 3)                                // 211 frames and the load over: done
    r.slti(v0, s1, sp_first_frames);
    BNE(v0, zero, 0x801363EC, r.nop());
  BLOCK(0x801363E4, 2)
    BEQ(s2, zero, 0x8013640C, r.move(v0, zero));
  SP_FRAME_END(0x801363EC)                            // frame end
  BLOCK(0x80136404, 2)
    J(0x80136384, r.nop());
  BLOCK(0x8013640C, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the second screen ----
PSX_ROUTINE(80136528, 80136570, 80136578, 8013659C, 801365A4, 801365AC, 801365B8, 801365DC, 801365E4,
            801365F4, 8013663C, 80136644, 8013664C, 80136674, 8013669C, 801366C4)
  BLOCK(0x80136528, 18)                               // black: (0, 0, 640, 256)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(ra, 44, sp);
    SP_BLACK_FIRST_HALF()
  SP_BLACK_SECOND_HALF(0x80136570)                    // and (0, 256, 640, 256)
  BLOCK(0x801365AC, 3)
    r.move(a0, zero);
    JAL(res_start_entry_load, r.li(a1, sp_second_entry));
  BLOCK(0x801365B8, 7)
    r.li(s0, -1);                                     // count: not started
    r.li(s2, 1);                                      // loading
    r.lui(s4, hi(sp_gate_base));
    r.addiu(s4, s4, lo(sp_gate_base));
    r.lui(s1, hi(gv_main));
    r.addiu(s1, s1, lo(gv_main));
    r.addiu(s3, s1, ot0);
  BLOCK(0x801365D4, 2)                                // frame loop
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x801365DC, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x801365E4, 2)
    BEQ(s2, zero, 0x801365FC, r.nop());
  BLOCK(0x801365EC, 2)
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x801365F4, 2)                                // a negative poll ends the load
    r.slt(v0, v0, zero);
    r.xori(s2, v0, 1);
  BLOCK(0x801365FC, 4)                                // the gate: open when not 6
    r.lw(v0, gate, s4);
    r.li(v1, sp_second_gate_wait);
    BEQ(v0, v1, 0x8013661C, r.nop());
  BLOCK(0x8013660C, 2)
    BGEZ(s0, 0x80136624, r.nop());
  BLOCK(0x80136614, 2)                                // first open frame
    J(0x80136628, r.li(s0, 1));
  BLOCK(0x8013661C, 2)                                // closed: counts only once started
    BLTZ(s0, 0x80136634, r.nop());
  BLOCK(0x80136624, 1)
    r.addiu(s0, s0, 1);
  BLOCK(0x80136628, 3)                                // 361 frames: done, loaded or not
    r.slti(v0, s0, sp_second_frames);
    BEQ(v0, zero, 0x801366CC, r.move(v0, zero));
  SP_FRAME_END(0x80136634)                            // frame end
  BLOCK(0x8013664C, 10)                               // the current buffer presented
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);                             // buf_index * 16504
    r.addu(v0, v0, s1);
    JAL(res_put_disp_env, r.addiu(a0, v0, disp_env0));
  BLOCK(0x80136674, 10)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s1);
    JAL(res_put_draw_env, r.addiu(a0, v0, draw_env0));
  BLOCK(0x8013669C, 10)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s3);
    JAL(res_draw_ot, r.addiu(a0, v0, ot_last));
  BLOCK(0x801366C4, 2)
    J(0x801365D4, r.nop());
  BLOCK(0x801366CC, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
