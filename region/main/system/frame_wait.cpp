// The frame synchronisation (guest 0x80120814) and its bounded wait for the vertical-blank
// counter (0x8012098C).
//
// Frame synchronisation, a0 = mode. A stable frame-timer reading c is taken first (read
// the register into the stack word, read the word back and the register again, until the
// two agree); d = (c - gv_frame_wait_mark) & 0xFFFF. A negative mode answers
// gv_vsync_count; mode 1 answers d; neither writes anything. Mode 0 waits from
// gv_frame_wait_vsync with no frames of time-out, a frame count k >= 2 until
// gv_frame_wait_vsync + k - 1 with k - 1 frames; then the display status s is read and the
// wait runs again for the next vertical blank (gv_vsync_count + 1, one frame). On an
// interlaced display (s bit 22) the status is read until its bit 31 (the field) differs
// from s's, without a time-out. gv_frame_wait_vsync := the counter; gv_frame_wait_mark :=
// a stable frame-timer reading (stored into the mark and read back until it agrees with the
// register); the answer is d.
//
// Frame: 40 bytes; the stable-read word at sp+16, s0 at sp+24 (d), s1 at sp+28 (the mode,
// later the display status and its field bit), ra at sp+32.
//
// Bounded wait, a0 = target (signed), a1 = frames n: a budget of n x 32768 polls in the
// stack word sp+16 (frame: 32 bytes, ra at sp+24). While gv_vsync_count < target the
// budget is counted down; when it passes 0 the wait times out: the message at 0x801009C4
// is printed, B 0x5B(0) and C 0x0A(3, 0) are called, and it returns as if the target had
// been reached. With n = 0 a wait not satisfied at the first test times out at once.
#include "psx_routine.h"
#include "guest/region/system.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t stable_read = 0x80120828;
constexpr uint32_t sync_epilogue = 0x8012096C;
constexpr uint32_t interlaced_hi = 0x0040;          // display status bit 22
constexpr uint32_t field_bit = 31;
constexpr int16_t budget = 16;
}  // namespace

PSX_ROUTINE(80120814)
  BLOCK(0x80120814, 5)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
  // ---- a stable frame-timer reading in the stack word ----
  BLOCK(0x80120828, 13)
    r.lui(v0, hi(gv_frame_timer_reg));
    r.lw(v0, lo(gv_frame_timer_reg), v0);
    r.nop();
    r.lw(v1, 0, v0);
    r.nop();
    r.sw(v1, 16, sp);
    r.lui(v0, hi(gv_frame_timer_reg));
    r.lw(v0, lo(gv_frame_timer_reg), v0);
    r.lw(a0, 16, sp);
    r.lw(v1, 0, v0);
    r.nop();
    BNE(a0, v1, stable_read, r.nop());
  BLOCK(0x8012085C, 7)                                // d: the advance since the last wait
    r.lui(v0, hi(gv_frame_wait_mark));
    r.lw(v0, lo(gv_frame_wait_mark), v0);
    r.lw(v1, 16, sp);
    r.nop();
    r.subu(v1, v1, v0);
    BGEZ(s1, 0x80120888, r.andi(s0, v1, 0xFFFF));
  BLOCK(0x80120878, 4)                                // negative: the counter, no wait
    r.lui(v0, hi(gv_vsync_count));
    r.lw(v0, lo(gv_vsync_count), v0);
    J(sync_epilogue, r.nop());
  BLOCK(0x80120888, 3)
    r.li(v0, 1);
    BNE(s1, v0, 0x8012089C, r.nop());
  BLOCK(0x80120894, 2)                                // 1: the advance alone
    J(sync_epilogue, r.move(v0, s0));
  BLOCK(0x8012089C, 2)
    BNE(s1, zero, 0x801208B4, r.lui(v0, hi(gv_frame_wait_vsync)));
  BLOCK(0x801208A4, 4)                                // 0: from the last wait's count, no budget
    r.lw(a0, lo(gv_frame_wait_vsync), v0);
    r.move(a1, zero);
    J(0x801208C4, r.nop());
  BLOCK(0x801208B4, 4)                                // k: k - 1 frames on, k - 1 frames of budget
    r.addiu(a1, s1, -1);
    r.lw(a0, lo(gv_frame_wait_vsync), v0);
    r.nop();
    r.addu(a0, a0, a1);
  BLOCK(0x801208C4, 2)
    JAL(rg_vsync_wait, r.nop());
  BLOCK(0x801208CC, 9)                                // the display status, then the next blank
    r.lui(v0, hi(gv_display_status_reg));
    r.lw(v0, lo(gv_display_status_reg), v0);
    r.nop();
    r.lw(s1, 0, v0);
    r.lui(a0, hi(gv_vsync_count));
    r.lw(a0, lo(gv_vsync_count), a0);
    r.li(a1, 1);
    JAL(rg_vsync_wait, r.addiu(a0, a0, 1));
  BLOCK(0x801208F0, 4)
    r.lui(v0, interlaced_hi);
    r.and_(v0, s1, v0);
    BEQ(v0, zero, 0x80120920, r.srl(s1, s1, field_bit));
  BLOCK(0x80120900, 3)                                // interlaced: wait for the other field
    r.lui(v0, hi(gv_display_status_reg));
    r.lw(v0, lo(gv_display_status_reg), v0);
    r.nop();
  BLOCK(0x8012090C, 5)
    r.lw(v1, 0, v0);
    r.nop();
    r.srl(v1, v1, field_bit);
    BEQ(v1, s1, 0x8012090C, r.nop());
  BLOCK(0x80120920, 4)                                // the end of this wait
    r.lui(v0, hi(gv_vsync_count));
    r.lw(v0, lo(gv_vsync_count), v0);
    r.lui(at, hi(gv_frame_wait_vsync));
    r.sw(v0, lo(gv_frame_wait_vsync), at);
  BLOCK(0x80120930, 14)                               // a stable reading in the mark
    r.lui(v0, hi(gv_frame_timer_reg));
    r.lw(v0, lo(gv_frame_timer_reg), v0);
    r.nop();
    r.lw(v1, 0, v0);
    r.lui(at, hi(gv_frame_wait_mark));
    r.sw(v1, lo(gv_frame_wait_mark), at);
    r.lui(v0, hi(gv_frame_timer_reg));
    r.lw(v0, lo(gv_frame_timer_reg), v0);
    r.lui(a0, hi(gv_frame_wait_mark));
    r.lw(a0, lo(gv_frame_wait_mark), a0);
    r.lw(v1, 0, v0);
    r.nop();
    BNE(a0, v1, 0x80120930, r.nop());
  BLOCK(0x80120968, 1)
    r.move(v0, s0);
  BLOCK(0x8012096C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8012098C)
  BLOCK(0x8012098C, 6)
    r.addiu(sp, sp, -32);
    r.sll(a1, a1, polls_per_frame_shift);
    r.sw(ra, 24, sp);
    r.sw(a1, budget, sp);
    r.lui(v1, hi(gv_vsync_count));
    r.li(a2, -1);
  BLOCK(0x801209A4, 5)                                // reached?
    r.lw(v0, lo(gv_vsync_count), v1);
    r.nop();
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x801209F4, r.nop());
  BLOCK(0x801209B8, 6)                                // one poll of the budget
    r.lw(v0, budget, sp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, budget, sp);
    BNE(v0, a2, 0x801209A4, r.nop());
  // ---- time-out: the message, the two kernel calls, then on as if reached ----
  BLOCK(0x801209D0, 4)
    r.lui(a0, hi(txt_frame_timeout));
    r.addiu(a0, a0, lo(txt_frame_timeout));
    JAL(rg_console_text, r.nop());
  BLOCK(0x801209E0, 2)
    JAL(rg_bios_b5b, r.move(a0, zero));
  BLOCK(0x801209E8, 3)
    r.li(a0, 3);
    JAL(rg_bios_c0a, r.move(a1, zero));
  BLOCK(0x801209F4, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
