// The serial driver's engine: one frame (a first byte 0x81 + device, then one byte per
// acknowledge of the device) run byte by byte at interrupt level, and the state block
// through which the request entries hand frames to it (sio_state: 2 queued, 4 running,
// 0x11 timed out, 0x21 failed, 0x41 complete; odd = idle).
//
// The tick (0x80141D14, priority-2 chain, once per vertical blank) starts a queued frame:
// it links sio_byte_rec into the priority-1 chain, runs the byte event once for the first
// byte, then acknowledges and unmasks interrupt 7. A frame still running at the next tick
// has timed out: a request-17 frame is restarted at once while sio_retry stays below 3,
// any other is given up (0x11) and the port is reset. The byte event (0x80141EBC) runs for
// every port interrupt: it hands a fast block's byte to the fast byte handler, else it runs
// the byte step and ends the frame on completion (repeating it while sio_repeat allows)
// or failure. The byte step (0x80142530) selects the connector and sends the first byte
// at the first event; later it takes each byte from the frame's send step, sends it, logs
// the reply and hands it to the receive step; the reply to the last byte is polled.
//
// Registers are reached through the image's pointer words: sio_regs_tick and sio_irq_tick
// (tick, byte event), sio_regs_byte and sio_irq_byte (connector selection), sio_regs_engine
// (byte step). JOY_DATA +0, JOY_STAT +4, JOY_MODE +8, JOY_CTRL +10, JOY_BAUD +14; I_STAT
// +0, I_MASK +4.
#include "psx_routine.h"
#include "guest/frontend/sio.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t sio_hi = hi(sio_state);
static_assert(hi(sio_event_count) == sio_hi && hi(sio_request) == sio_hi && hi(sio_retry) == sio_hi);
static_assert(hi(sio_regs_tick) == sio_hi && hi(sio_byte_rec) == sio_hi && hi(sio_fast_left) == sio_hi);
static_assert(hi(sio_regs_byte) == sio_hi && hi(sio_send_log) == sio_hi && hi(sio_recv_log) == sio_hi);
static_assert(hi(sio_send_log) == hi(sio_send_log + sio_log_size) && hi(sio_recv_log) == hi(sio_recv_log + sio_log_size));
constexpr int16_t off_data = 0, off_stat = 4, off_mode = 8, off_ctrl = 10, off_baud = 14;
constexpr int16_t ack_port_irq = -129;                // 0xFFFFFF7F: acknowledges / masks interrupt 7

// tick
constexpr uint32_t tick_give_up = 0x80141DCC;
constexpr uint32_t tick_start_test = 0x80141E48;
constexpr uint32_t tick_return = 0x80141EAC;
// byte event
constexpr uint32_t event_step = 0x80141EF0;
constexpr uint32_t event_result = 0x80141F1C;
constexpr uint32_t event_end = 0x80141F68;
constexpr uint32_t event_failed = 0x80141F9C;
constexpr uint32_t event_unlink = 0x80141FD8;
constexpr uint32_t event_return = 0x80141FEC;
// byte step
constexpr uint32_t step_later = 0x801425B4;
constexpr uint32_t step_reply = 0x80142610;
constexpr uint32_t step_length = 0x80142650;
constexpr uint32_t step_last_len = 0x80142690;
constexpr uint32_t step_poll = 0x801426B0;
constexpr uint32_t step_read = 0x801426D0;
constexpr uint32_t step_return0 = 0x80142754;
constexpr uint32_t step_return = 0x80142758;
constexpr uint32_t step_overflow = 0x80142768;
}  // namespace

// Tick. Frame 24 bytes: s0 at sp+16 (sio_byte_rec across the calls of the start path; the
// retry path sets it too), ra at sp+20. Returns 0.
PSX_ROUTINE(80141D14, 80141D78, 80141DC4, 80141E18, 80141E78, 80141E84, 80141E8C)
  BLOCK(0x80141D14, 8)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_event_count), v0);
    r.nop();
    BEQ(v0, zero, tick_start_test, r.lui(v1, sio_hi));   // no frame running
  BLOCK(0x80141D34, 4)                                // a frame is still running: timed out
    r.lw(v1, lo(sio_request), v1);
    r.li(v0, 17);
    BNE(v1, v0, tick_give_up, r.lui(v1, sio_hi));
  BLOCK(0x80141D44, 7)                                // request 17: retried up to twice
    r.lw(v0, lo(sio_retry), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(sio_retry), v1);
    r.slti(v0, v0, 3);
    BEQ(v0, zero, tick_give_up, r.li(v0, sio_timed_out));
  BLOCK(0x80141D60, 6)
    r.sw(v0, lo(sio_state), v1);                      // 0x11 for a moment: the preparation accepts
    r.lui(a0, sio_hi);
    r.lw(a0, lo(sio_port), a0);
    r.nop();
    JAL(sio_prepare, r.nop());
  BLOCK(0x80141D78, 19)
    r.lui(a1, sio_hi);
    r.li(v0, sio_queued);
    r.sw(v0, lo(sio_state), a1);
    r.lw(v0, lo(sio_regs_tick), a1);
    r.lw(v1, lo(sio_irq_tick), a1);
    r.nop();
    r.li(a0, ack_port_irq);
    r.sh(zero, off_ctrl, v0);                         // deselect
    r.sw(a0, 0, v1);                                  // acknowledge interrupt 7
    r.lw(v0, 4, v1);
    r.nop();
    r.and_(v0, v0, a0);
    r.sw(v0, 4, v1);                                  // mask it
    r.sw(zero, lo(sio_event_count), a1);
    r.lui(s0, sio_hi);
    r.addiu(s0, s0, lo(sio_byte_rec));
    r.li(a0, 1);
    JAL(res_remove_int_handler, r.move(a1, s0));
  BLOCK(0x80141DC4, 2)
    J(tick_start_test, r.nop());                      // the same tick starts it again
  BLOCK(0x80141DCC, 19)                               // give up (v0 = 0x11 on both ways here)
    r.lui(a1, sio_hi);
    r.sw(v0, lo(sio_state), a1);
    r.sw(zero, lo(sio_event_count), a1);
    r.lw(v0, lo(sio_regs_tick), a1);
    r.lw(v1, lo(sio_irq_tick), a1);
    r.nop();
    r.li(a0, ack_port_irq);
    r.sw(a0, 0, v1);
    r.sw(zero, lo(sio_retry), a1);
    r.lw(a2, 4, v1);
    r.nop();
    r.and_(a2, a2, a0);
    r.sw(a2, 4, v1);
    r.sh(zero, off_ctrl, v0);
    r.lui(a1, sio_hi);
    r.addiu(a1, a1, lo(sio_byte_rec));
    r.li(a0, 1);
    JAL(res_remove_int_handler, r.nop());
  BLOCK(0x80141E18, 12)                               // reset the port
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_regs_tick), v1);
    r.sw(zero, lo(sio_fast_left), v1);
    r.li(a0, 0x40);
    r.sh(a0, off_ctrl, v0);
    r.li(a0, 0x88);
    r.sh(a0, off_baud, v0);
    r.li(a0, 0x0D);
    r.sh(a0, off_mode, v0);
    r.sh(zero, off_ctrl, v0);
    J(tick_return, r.move(v0, zero));
  BLOCK(0x80141E48, 6)                                // start a queued frame
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_state), v0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, tick_return, r.move(v0, zero));     // idle
  BLOCK(0x80141E60, 6)
    r.lui(s0, sio_hi);
    r.addiu(s0, s0, lo(sio_byte_rec));
    r.li(a0, 1);
    r.move(a1, s0);
    JAL(res_remove_int_handler, r.nop());
  BLOCK(0x80141E78, 3)
    r.li(a0, 1);
    JAL(res_install_int_handler, r.move(a1, s0));
  BLOCK(0x80141E84, 2)
    JAL(sio_byte_event, r.nop());                     // the first byte goes out from here
  BLOCK(0x80141E8C, 8)
    r.lui(v1, sio_hi);
    r.lw(v1, lo(sio_irq_tick), v1);
    r.li(a0, ack_port_irq);
    r.sw(a0, 0, v1);
    r.lw(a0, 4, v1);
    r.move(v0, zero);
    r.ori(a0, a0, 0x80);
    r.sw(a0, 4, v1);                                  // unmask interrupt 7
  BLOCK(0x80141EAC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The byte event's end of a frame on the port, the first 11 instructions of both its
// ends: deselect, acknowledge interrupt 7, and v0 = I_MASK without it (v1 = the interrupt
// registers), which the caller stores.
#define SIO_END_FRAME_PORT()                 \
    r.lui(v0, sio_hi);                       \
    r.lw(v0, lo(sio_regs_tick), v0);         \
    r.lui(v1, sio_hi);                       \
    r.lw(v1, lo(sio_irq_tick), v1);          \
    r.nop();                                 \
    r.sh(zero, off_ctrl, v0);                \
    r.li(a0, ack_port_irq);                  \
    r.sw(a0, 0, v1);                         \
    r.lw(v0, 4, v1);                         \
    r.nop();                                 \
    r.and_(v0, v0, a0);

// Byte event. Frame 24 bytes, ra at sp+16. Returns 0.
PSX_ROUTINE(80141EBC, 80141EE0, 80141F0C, 80141F4C, 80141FEC)
  BLOCK(0x80141EBC, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_fast_left), v1);
    r.li(a0, 1);
    BEQ(v0, zero, event_step, r.nop());
  BLOCK(0x80141ED8, 2)                                // a fast block byte
    JAL(sio_fast_byte, r.sw(a0, lo(sio_fast_direct), v1));
  BLOCK(0x80141EE0, 4)
    r.lui(at, sio_hi);
    r.sw(zero, lo(sio_fast_direct), at);
    J(event_return, r.nop());
  BLOCK(0x80141EF0, 7)
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_event_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(sio_event_count), v1);
    JAL(sio_byte_step, r.nop());
  BLOCK(0x80141F0C, 2)
    BNE(v0, zero, event_result, r.li(v1, 1));
  BLOCK(0x80141F14, 2)
    J(event_return, r.move(v0, zero));                // go on
  BLOCK(0x80141F1C, 2)
    BNE(v0, v1, event_failed, r.lui(a2, sio_hi));
  BLOCK(0x80141F24, 6)                                // complete
    r.li(v0, sio_complete);
    r.sw(v0, lo(sio_state), a2);
    r.lw(v0, lo(sio_repeat), a2);
    r.nop();
    BEQ(v0, zero, event_end, r.nop());
  BLOCK(0x80141F3C, 4)                                // run it again
    r.lw(a0, lo(sio_port), a2);
    r.nop();
    JAL(sio_prepare, r.nop());
  BLOCK(0x80141F4C, 7)
    r.lui(a2, sio_hi);
    r.li(v0, sio_queued);
    r.sw(v0, lo(sio_state), a2);
    r.lw(v0, lo(sio_repeat), a2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(sio_repeat), a2);
  BLOCK(0x80141F68, 13)                               // end of the frame: deselect, mask
    SIO_END_FRAME_PORT()
    J(event_unlink, r.sw(v0, 4, v1));
  BLOCK(0x80141F9C, 15)                               // failed
    SIO_END_FRAME_PORT()
    r.sw(v0, 4, v1);
    r.li(v0, sio_failed);
    r.lui(at, sio_hi);
    r.sw(v0, lo(sio_state), at);
  BLOCK(0x80141FD8, 5)
    r.lui(a1, sio_hi);
    r.sw(zero, lo(sio_event_count), a1);
    r.addiu(a1, a1, lo(sio_byte_rec));
    JAL(res_remove_int_handler, r.li(a0, 1));
  BLOCK(0x80141FEC, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Connector selection (a0 = connector). Frame 24 bytes: s0 at sp+16 (a0 across the
// guard-time arming), ra at sp+20. v0 = 1, or 0 when a pending port interrupt did not
// clear (then 0x01 is sent and its reply dropped).
PSX_ROUTINE(80142040, 80142064)
  BLOCK(0x80142040, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_regs_byte), v0);
    r.li(a0, 145);                                    // the first byte's guard time
    JAL(sio_timer_arm, r.sh(zero, off_ctrl, v0));     // deselect first
  BLOCK(0x80142064, 4)
    r.lui(v1, sio_hi);
    r.lw(v1, lo(sio_regs_byte), v1);
    BEQ(s0, zero, 0x80142078, r.li(v0, 0x1003));      // first connector
  BLOCK(0x80142074, 1)
    r.li(v0, 0x3003);                                 // second connector
  BLOCK(0x80142078, 6)
    r.sh(v0, off_ctrl, v1);
    r.lhu(v0, off_stat, v1);
    r.nop();
    r.andi(v0, v0, 0x200);
    BEQ(v0, zero, 0x801420F0, r.nop());
  BLOCK(0x80142090, 9)                                // a port interrupt is pending: acknowledge it
    r.lhu(v0, off_ctrl, v1);
    r.nop();
    r.ori(v0, v0, 0x10);
    r.sh(v0, off_ctrl, v1);
    r.lhu(v0, off_stat, v1);
    r.nop();
    r.andi(v0, v0, 0x200);
    BNE(v0, zero, 0x801420C8, r.nop());
  BLOCK(0x801420B4, 5)
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_irq_byte), v0);
    r.li(a0, ack_port_irq);
    J(0x801420F0, r.sw(a0, 0, v0));
  BLOCK(0x801420C8, 2)                                // still pending: clock a byte through
    r.li(v0, 1);
    r.sb(v0, off_data, v1);
  BLOCK(0x801420D0, 5)
    r.lhu(v0, off_stat, v1);
    r.nop();
    r.andi(v0, v0, 2);
    BEQ(v0, zero, 0x801420D0, r.nop());
  BLOCK(0x801420E4, 3)
    r.lbu(v0, off_data, v1);
    J(0x801420F4, r.move(v0, zero));
  BLOCK(0x801420F0, 1)
    r.li(v0, 1);
  BLOCK(0x801420F4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Frame preparation (a0 = port word): while the state is odd, clears the counters and
// stores the port word; v0 = 1. Otherwise v0 = 0 and nothing changes. Leaf.
PSX_ROUTINE(801424E0)
  BLOCK(0x801424E0, 6)
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_state), v1);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80142514, r.nop());
  BLOCK(0x801424F8, 7)
    r.sw(zero, lo(sio_sent_count), v1);
    r.sw(zero, lo(sio_recv_count), v1);
    r.sw(zero, lo(sio_bytes_left), v1);
    r.sw(zero, lo(sio_event_count), v1);
    r.sw(a0, lo(sio_port), v1);
    JR(ra, r.li(v0, 1));
  BLOCK(0x80142514, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// The reply byte in a0 logged at sio_recv_log[sio_recv_count] and handed to the receive
// step (jalr; the call's return address follows the block at B). Five instructions ending
// the current block, then the block B of six; past the reply log the frame fails instead.
#define SIO_LOG_REPLY(B)                                                          \
    r.lui(v1, sio_hi);                                                            \
    r.lw(a1, lo(sio_recv_count), v1);                                             \
    r.lw(v0, lo(sio_recv_step), v1);                                              \
    r.sltiu(at, a1, sio_log_size);                                                \
    BEQ(at, zero, step_overflow, r.lui(at, sio_hi)); /* past the reply log */     \
  BLOCK(B, 6)                                                                     \
    r.addu(at, at, a1);                                                           \
    r.sb(a0, lo(sio_recv_log), at);                                               \
    r.addiu(a1, a1, 1);                                                           \
    r.sw(a1, lo(sio_recv_count), v1);                                             \
    JALR(ra, v0, r.nop());

// Byte step. Frame 24 bytes: s0 at sp+16 (1 throughout, compared with the event count and
// the bytes left), ra at sp+20. v0 = 0 go on, 1 frame complete, else a failure: the byte
// send's code - 1000, a receive step's error - 2000 (- 3000 for the last reply).
//
// The logs hold sio_log_size bytes each and sio_request follows the reply log: a frame
// whose step routines would log a byte past either log fails (- 1000) before the byte is
// sent or logged.
PSX_ROUTINE(80142530, 80142568, 80142584, 801425D8, 80142600, 80142640, 8014273C)
  BLOCK(0x80142530, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.li(s0, 1);
    r.sw(ra, 20, sp);
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_event_count), v1);
    r.nop();
    BNE(v0, s0, step_later, r.li(v0, sio_running));
  BLOCK(0x80142554, 5)                                // first event
    r.sw(v0, lo(sio_state), v1);
    r.lw(a0, lo(sio_port), v1);
    r.nop();
    JAL(sio_select, r.sra(a0, a0, 4));
  BLOCK(0x80142568, 7)
    r.lui(v0, sio_hi);
    r.lw(a0, lo(sio_port), v0);
    r.nop();
    r.andi(a0, a0, 0xF);
    r.addiu(a0, a0, 0x81);
    JAL(sio_send_byte, r.nor(a0, zero, a0));          // complement: the first byte
  BLOCK(0x80142584, 12)
    r.lui(v1, sio_hi);
    r.lbu(v0, lo(sio_port), v1);
    r.nop();
    r.andi(v0, v0, 0xF);
    r.addiu(v0, v0, 0x81);
    r.sb(v0, lo(sio_send_log), v1);
    r.lw(v0, lo(sio_sent_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(sio_sent_count), v1);
    J(step_return, r.move(v0, zero));
  BLOCK(0x801425B4, 9)                                // later events: the send step's byte
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_bytes_left), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(sio_bytes_left), v1);
    r.lw(v0, lo(sio_send_step), v1);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x801425D8, 6)
    r.lui(v1, sio_hi);
    r.lw(a1, lo(sio_sent_count), v1);
    r.andi(a0, v0, 0xFF);
    r.sltiu(a2, a1, sio_log_size);
    BEQ(a2, zero, step_overflow, r.addu(a2, a1, v1)); // past the send log: fail the frame
  BLOCK(0x801425F0, 4)
    r.sb(a0, lo(sio_send_log), a2);
    r.addiu(a1, a1, 1);
    JAL(sio_send_byte, r.sw(a1, lo(sio_sent_count), v1));
  BLOCK(0x80142600, 2)
    BGEZ(v0, step_reply, r.andi(a0, v0, 0xFF));
  BLOCK(0x80142608, 2)
    J(step_return, r.addiu(v0, v0, -1000));           // the acknowledge line stayed active
  BLOCK(0x80142610, 6)                                // log the reply, hand it to the receive step
    SIO_LOG_REPLY(0x80142628)
  BLOCK(0x80142640, 2)
    BEQ(v0, zero, step_length, r.nop());
  BLOCK(0x80142648, 2)
    J(step_return, r.addiu(v0, v0, -2000));           // the receive step failed
  BLOCK(0x80142650, 5)
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_bytes_left), v1);
    r.nop();
    BNE(v0, zero, 0x8014266C, r.nop());
  BLOCK(0x80142664, 2)
    J(step_return, r.move(v0, s0));                   // complete
  BLOCK(0x8014266C, 2)
    BNE(v0, s0, step_return0, r.nop());               // more events to come
  BLOCK(0x80142674, 5)                                // the last byte went out: take its reply now
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_request), v1);
    r.li(a0, 14);
    BEQ(v0, a0, step_last_len, r.li(a0, 15));
  BLOCK(0x80142688, 2)
    BNE(v0, a0, step_poll, r.nop());
  BLOCK(0x80142690, 8)                                // requests 14 and 15: no poll at data length + 4
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_recv_count), v1);
    r.nop();
    r.lw(a0, lo(sio_data_len), v1);
    r.nop();
    r.addiu(a0, a0, 4);
    BEQ(v0, a0, step_read, r.nop());
  BLOCK(0x801426B0, 8)                                // wait for the reply byte (no time-out)
    r.lui(v0, sio_hi);
    r.lw(v0, lo(sio_regs_engine), v0);
    r.nop();
    r.lhu(v0, off_stat, v0);
    r.nop();
    r.andi(v0, v0, 2);
    BEQ(v0, zero, step_poll, r.nop());
  BLOCK(0x801426D0, 21)
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_event_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(sio_event_count), v1);
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_bytes_left), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(sio_bytes_left), v1);
    r.lui(v1, sio_hi);
    r.lw(v0, lo(sio_regs_engine), v1);
    r.nop();
    r.lbu(a0, off_data, v0);
    r.nop();
    SIO_LOG_REPLY(0x80142724)
  BLOCK(0x8014273C, 2)
    BNE(v0, zero, 0x8014274C, r.nop());
  BLOCK(0x80142744, 2)
    J(step_return, r.move(v0, s0));                   // complete
  BLOCK(0x8014274C, 2)
    J(step_return, r.addiu(v0, v0, -3000));           // the receive step failed on the last reply
  BLOCK(0x80142754, 1)
    r.move(v0, zero);
  BLOCK(0x80142758, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
  BLOCK(0x80142768, 2)
    J(step_return, r.li(v0, -1));
PSX_END
