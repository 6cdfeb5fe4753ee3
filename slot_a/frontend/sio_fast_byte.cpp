// The fast byte handler (guest 0x80145440): moves one byte of a block between the serial
// port and memory per port interrupt, without the engine's step routines. Guest code
// outside the module sets the block up (sio_fast_send, sio_fast_ptr, sio_fast_sum_ptr,
// then a non-zero sio_fast_left).
//
// Each entry with bytes left and I_STAT bit 7 set moves one byte: sending, it reads and
// drops the reply, then sends the buffer's next byte; receiving, it stores the reply and
// sends 0. It acknowledges interrupt 7 (I_STAT) and the port (JOY_CTRL bit 4), XORs the
// byte into the checksum byte, counts sio_fast_left down and sio_event_count up. Called
// from the byte event (sio_fast_direct = 1) it returns to ra; entered from the exception
// code through the hook (sio_fast_direct = 0) it leaves the exception itself: at, v0, v1
// and ra come back from the current thread context and the thread resumes at its saved pc.
//
// With nothing to move it passes on: ra is kept in sio_saved_ra around four words without
// effect (the first three are what the hook removal copies over the hook site) and the
// handler returns to ra. No stack; only at, v0, v1, k0 (and ra) change.
#include "psx_routine.h"
#include "guest/bios.h"
#include "guest/frontend/sio.h"

using namespace psx;

namespace {
constexpr uint16_t sio_hi = hi(sio_fast_left);
static_assert(hi(sio_fast_send) == sio_hi && hi(sio_fast_ptr) == sio_hi && hi(sio_fast_sum_ptr) == sio_hi);
static_assert(hi(sio_fast_direct) == sio_hi && hi(sio_event_count) == sio_hi && hi(sio_saved_ra) == sio_hi);
constexpr uint16_t io_hi = 0x1F80;
constexpr int16_t joy_data = lo(hw_joy_data), joy_ctrl = lo(hw_joy_ctrl), irq_status = lo(hw_irq_status);
constexpr uint32_t pass_on = 0x8014554C;
constexpr uint32_t receive = 0x8014549C;
constexpr uint32_t account = 0x801454B8;
constexpr uint32_t direct_exit = 0x80145520;
constexpr int16_t ctx_reg(unsigned r) { return static_cast<int16_t>(thread_ctx_rec::regs + 4 * r); }
}  // namespace

PSX_ROUTINE(80145440)
  BLOCK(0x80145440, 5)
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_fast_left), v0);
    r.lui(v1, io_hi);
    BEQ(v0, zero, pass_on, r.nop());                  // no block byte left
  BLOCK(0x80145454, 5)
    r.lw(v0, irq_status, v1);
    r.nop();
    r.andi(v0, v0, 0x80);
    BEQ(v0, zero, pass_on, r.lui(k0, sio_hi));        // not the port's interrupt
  BLOCK(0x80145468, 4)
    r.lw(k0, lo(sio_fast_send), k0);
    r.nop();
    BEQ(k0, zero, receive, r.lui(k0, sio_hi));
  BLOCK(0x80145478, 9)                                // send: drop the reply, send the next byte
    r.lbu(v0, joy_data, v1);
    r.lw(k0, lo(sio_fast_ptr), k0);
    r.nop();
    r.lbu(v0, 0, k0);
    r.addiu(k0, k0, 1);
    r.sb(v0, joy_data, v1);
    r.lui(at, sio_hi);
    J(account, r.sw(k0, lo(sio_fast_ptr), at));
  BLOCK(0x8014549C, 7)                                // receive: store the reply, send 0
    r.lw(k0, lo(sio_fast_ptr), k0);
    r.lbu(v0, joy_data, v1);
    r.sb(zero, joy_data, v1);
    r.sb(v0, 0, k0);
    r.addiu(k0, k0, 1);
    r.lui(at, sio_hi);
    r.sw(k0, lo(sio_fast_ptr), at);
  BLOCK(0x801454B8, 24)                               // acknowledge, checksum, count
    r.li(k0, -129);
    r.sw(k0, irq_status, v1);
    r.lhu(k0, joy_ctrl, v1);
    r.nop();
    r.ori(k0, k0, 0x10);
    r.sh(k0, joy_ctrl, v1);
    r.lw(v1, lo(sio_fast_sum_ptr), at);
    r.nop();
    r.lbu(k0, 0, v1);
    r.nop();
    r.xor_(k0, k0, v0);
    r.sb(k0, 0, v1);
    r.lw(k0, lo(sio_fast_left), at);
    r.nop();
    r.addiu(k0, k0, -1);
    r.sw(k0, lo(sio_fast_left), at);
    r.lw(k0, lo(sio_event_count), at);
    r.nop();
    r.addiu(k0, k0, 1);
    r.sw(k0, lo(sio_event_count), at);
    r.lw(k0, lo(sio_fast_direct), at);
    r.nop();
    BEQ(k0, zero, direct_exit, r.lw(k0, bios_dir_process, zero));
  BLOCK(0x80145518, 2)                                // called by the byte event
    JR(ra, r.nop());
  BLOCK_COP0(0x80145520, 11)                          // leave the exception: resume the thread
    r.nop();
    r.lw(k0, process_rec::current_thread, k0);
    r.nop();
    r.lw(v0, ctx_reg(v0), k0);
    r.lw(v1, ctx_reg(v1), k0);
    r.lw(ra, ctx_reg(ra), k0);
    r.lw(at, ctx_reg(at), k0);
    r.lw(k0, thread_ctx_rec::pc, k0);
    r.nop();
    JR(k0, r.rfe());
  BLOCK(0x8014554C, 11)                               // pass on
    r.lui(at, sio_hi);
    r.sw(ra, lo(sio_saved_ra), at);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.lui(at, sio_hi);
    r.lw(ra, lo(sio_saved_ra), at);
    r.nop();
    JR(ra, r.nop());
PSX_END
