// Root-counter-2 time-outs of the serial driver and its byte send.
//
// The time-out pair (0x80142114 arm, 0x80142134 test) is the region program's code too
// (shared/root_counter_timeout.h); here its words are sio_timer_start and sio_timer_limit.
//
// The byte send (0x801421D4, a0 = byte) first reads the reply to the byte sent before into
// sio_last_rx. For the first byte of a frame (a0 = the byte's complement, negative) it
// waits until the transmitter takes a byte and the guard time the connector selection
// armed has passed (an inline copy of the test), then sends the byte. Any other byte is
// sent, interrupt 7 acknowledged, 60 units armed at the send time, and the acknowledge
// line (JOY_STAT bit 7) awaited: if it is still active when the 60 units have run out, the
// result is -768 - sio_last_rx; once it drops, JOY_CTRL bit 4 acknowledges the port.
// v0 = sio_last_rx otherwise. Frame 24 bytes, ra at sp+16. The waits for the transmitter
// and the guard time have no time-out.
#include "psx_routine.h"
#include "guest/frontend/sio.h"
#include "shared/root_counter_timeout.h"

using namespace psx;

namespace {
struct SioTimeout {
    static constexpr uint32_t arm = sio_timer_arm;
    static constexpr uint32_t start = sio_timer_start;
    static constexpr uint32_t limit = sio_timer_limit;
};
static_assert(sio_timer_test == sio_timer_arm + 0x20);
constexpr uint16_t sio_hi = hi(sio_last_rx);
static_assert(hi(sio_regs_byte) == sio_hi && hi(sio_irq_byte) == sio_hi);
static_assert(hi(sio_timer_start) == sio_hi && hi(sio_timer_limit) == sio_hi);
constexpr int16_t off_data = 0, off_stat = 4, off_ctrl = 10;
constexpr uint32_t guard_wait = 0x80142238;
constexpr uint32_t guard_wrapped = 0x80142264;
constexpr uint32_t guard_elapsed = 0x80142270;
constexpr uint32_t guard_compare = 0x8014228C;
constexpr uint32_t other_byte = 0x801422AC;
constexpr uint32_t ack_wait = 0x801422E4;
constexpr uint32_t ack_late = 0x80142314;
constexpr uint32_t ack_done = 0x80142328;
constexpr uint32_t send_return = 0x80142340;
}  // namespace

PSX_ROUTINE_USING(80142114, shared::timeout_arm<SioTimeout>)
PSX_ROUTINE_USING(80142134, shared::timeout_test<SioTimeout>)

PSX_ROUTINE(801421D4, 801422F8)
  BLOCK(0x801421D4, 9)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_regs_byte), v0);
    r.nop();
    r.lbu(v1, off_data, v0);                          // the reply to the byte sent before
    r.lui(at, sio_hi);
    BGEZ(a0, other_byte, r.sw(v1, lo(sio_last_rx), at));
  BLOCK(0x801421F8, 5)                                // first byte: the transmitter must be ready
    r.lhu(v1, off_stat, v0);
    r.nop();
    r.andi(v1, v1, 1);
    BEQ(v1, zero, 0x801421F8, r.nop());
  BLOCK(0x8014220C, 11)                               // then the guard time must have passed
    r.lui(a1, sio_hi);
    r.lw(a1, lo(sio_timer_start), a1);
    r.lui(a2, sio_hi);
    r.lw(a2, lo(sio_timer_limit), a2);
    r.lui(t1, shared::rc2::io_hi);
    r.ori(t1, t1, shared::rc2::count);
    r.lui(a3, shared::rc2::io_hi);
    r.ori(a3, a3, shared::rc2::target);
    r.lui(t0, shared::rc2::io_hi);
    r.ori(t0, t0, shared::rc2::mode);
    r.lui(t2, 1);
  BLOCK(0x80142238, 5)
    r.lhu(v1, 0, t1);
    r.nop();
    r.sltu(at, v1, a1);
    BEQ(at, zero, guard_elapsed, r.nop());
  BLOCK(0x8014224C, 4)
    r.lhu(at, 0, a3);
    r.nop();
    BNE(at, zero, guard_wrapped, r.nop());
  BLOCK(0x8014225C, 2)
    J(guard_elapsed, r.addu(v1, v1, t2));
  BLOCK(0x80142264, 3)
    r.lhu(at, 0, a3);
    r.nop();
    r.addu(v1, v1, at);
  BLOCK(0x80142270, 6)
    r.subu(v1, v1, a1);
    r.lhu(at, 0, t0);
    r.nop();
    r.andi(at, at, 0x200);
    BNE(at, zero, guard_compare, r.nop());
  BLOCK(0x80142288, 1)
    r.srl(v1, v1, 3);
  BLOCK(0x8014228C, 3)
    r.sltu(v1, v1, a2);
    BNE(v1, zero, guard_wait, r.nop());
  BLOCK(0x80142298, 5)
    r.nor(v1, zero, a0);
    r.sb(v1, off_data, v0);                           // the first byte
    r.lui(v0, sio_hi);
    J(send_return, r.lw(v0, lo(sio_last_rx), v0));
  BLOCK(0x801422AC, 14)                               // any other byte
    r.sb(a0, off_data, v0);
    r.lui(v1, shared::rc2::io_hi);
    r.lhu(v1, shared::rc2::count, v1);                // the send time
    r.lui(a1, sio_hi);
    r.lw(a1, lo(sio_irq_byte), a1);
    r.nop();
    r.li(a2, -129);
    r.sw(a2, 0, a1);                                  // acknowledge interrupt 7
    r.lhu(a0, off_stat, v0);
    r.li(a2, 60);
    r.lui(at, sio_hi);
    r.sw(a2, lo(sio_timer_limit), at);
    r.lui(at, sio_hi);
    r.sw(v1, lo(sio_timer_start), at);
  BLOCK(0x801422E4, 3)                                // wait for the acknowledge line to drop
    r.andi(v1, a0, 0x80);
    BEQ(v1, zero, ack_done, r.nop());
  BLOCK(0x801422F0, 2)
    JAL(sio_timer_test, r.nop());
  BLOCK(0x801422F8, 2)
    BNE(v0, zero, ack_late, r.nop());
  BLOCK(0x80142300, 5)
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_regs_byte), v0);
    r.nop();
    J(ack_wait, r.lhu(a0, off_stat, v0));
  BLOCK(0x80142314, 5)                                // still active after 60 units
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_last_rx), v0);
    r.li(v1, -768);
    J(send_return, r.subu(v0, v1, v0));
  BLOCK(0x80142328, 6)
    r.lhu(v1, off_ctrl, v0);
    r.nop();
    r.ori(v1, v1, 0x10);
    r.sh(v1, off_ctrl, v0);                           // acknowledge the port
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_last_rx), v0);
  BLOCK(0x80142340, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
