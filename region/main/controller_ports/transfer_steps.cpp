// The steps of a port's transfer: the stepper (0x80129DA4), the header steps 0-3
// (0x8012B000, 0x8012B048, 0x8012B120, 0x8012B1CC, reached only through gv_port_step_table),
// the acknowledge release wait (0x8012A31C) and the received-byte wait (0x8012A3AC).
//
// The stepper advances gv_port_step and runs the step it names with a0 = the record. A
// negative result ends the port through gv_port_hook_finish; a step that ended the port
// itself (gv_port_step back at 0) or the third byte after an 0x80 id byte (its acknowledge
// cleared at once) needs nothing more; otherwise the acknowledge line must go inactive within
// 60 units, else the port is ended with -3.
//
// Step 0: the mode machine's step (gv_port_hook_pre_exchange), reply byte 0 := 0, then the
// address byte 0x01. Step 1: the frame hooks for the first port when gv_port_frame_hooks_on
// is set, then the command byte (port_rec.cmd, or the poll 0x42). Step 2: the third byte
// 0x00; the id byte gives gv_port_rx_left = 2 * (id & 0x0F), 32 for 0. Step 3: the actuator
// plan (gv_port_hook_act_plan) and the first data byte from gv_port_hook_tx_byte; the reply
// to the third byte must be 0x5A or 0x00, else -4.
//
// The release wait clears the port bit of the interrupt status, then waits while the
// acknowledge line (serial status bit 7) is active, testing the running time-out only after
// the line was seen active; released, it acknowledges the request (control bit 4) and
// answers 1, else 0 with the control register untouched.
//
// Frames: stepper and steps 24 bytes, s0 = the record at sp+16, ra at sp+20 (step 1 keeps
// the command byte at sp+24 of its 32 bytes); the release wait 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/region/ports.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t rx_work = port_rec::rx_work, cmd = port_rec::cmd;
constexpr uint32_t poll_cmd = 0x42, fast_id = 0x80, reply_ok = 0x5A;
}  // namespace

// ---- the stepper ----
PSX_ROUTINE(80129DA4)
  BLOCK(0x80129DA4, 15)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(v1, hi(gv_port_step));
    r.lw(v0, lo(gv_port_step), v1);
    r.move(s0, a0);
    r.addiu(a1, v0, 1);
    r.sw(a1, lo(gv_port_step), v1);                   // step k runs with k + 1 stored
    r.sll(v0, v0, 2);
    r.lui(at, hi(gv_port_step_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_port_step_table), at);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x80129DE0, 2)
    BLTZ(v0, 0x80129E5C, r.nop());                    // a result code: end the port
  BLOCK(0x80129DE8, 5)
    r.lui(v1, hi(gv_port_step));
    r.lw(v1, lo(gv_port_step), v1);
    r.nop();
    BEQ(v1, zero, 0x80129E84, r.nop());               // the step ended the port itself
  BLOCK(0x80129DFC, 3)
    r.li(v0, 3);
    BNE(v1, v0, 0x80129E20, r.nop());
  BLOCK(0x80129E08, 6)                                // after the third byte of an 0x80 reply
    r.lw(v0, rx_work, s0);
    r.nop();
    r.lbu(v1, 0, v0);
    r.li(v0, fast_id);
    BEQ(v1, v0, 0x80129E84, r.nop());
  BLOCK(0x80129E20, 2)                                // the line must go inactive
    JAL(rg_port_timeout_arm, r.li(a0, port_release));
  BLOCK(0x80129E28, 2)
    JAL(rg_port_release_wait, r.nop());
  BLOCK(0x80129E30, 2)
    BNE(v0, zero, 0x80129E84, r.nop());
  BLOCK(0x80129E38, 5)
    r.lui(v0, hi(gv_port_hook_finish));
    r.lw(v0, lo(gv_port_hook_finish), v0);
    r.li(a0, port_err_release);
    JALR(ra, v0, r.nop());
  BLOCK(0x80129E4C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
  BLOCK(0x80129E5C, 10)
    r.move(a0, v0);
    r.lui(v0, hi(gv_port_hook_finish));
    r.lw(v0, lo(gv_port_hook_finish), v0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x80129E84, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the acknowledge release wait ----
PSX_ROUTINE(8012A31C)
  BLOCK(0x8012A31C, 8)
    r.addiu(sp, sp, -24);
    r.lui(v1, hi(gv_port_intc_regs));
    r.lw(v1, lo(gv_port_intc_regs), v1);
    r.li(v0, static_cast<uint32_t>(intc_port_clear));
    r.sw(v0, 0, v1);                                  // the port bit of the status cleared
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.sw(ra, 16, sp);
  BLOCK(0x8012A33C, 5)                                // while the line is active
    r.lhu(v1, sio_reg::stat, v0);
    r.nop();
    r.andi(v1, v1, sio_stat_ack);
    BEQ(v1, zero, 0x8012A370, r.nop());
  BLOCK(0x8012A350, 2)
    JAL(rg_port_timeout_test, r.nop());
  BLOCK(0x8012A358, 2)
    BNE(v0, zero, 0x8012A388, r.nop());
  BLOCK(0x8012A360, 4)
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    J(0x8012A33C, r.nop());
  BLOCK(0x8012A370, 6)                                // released: acknowledge the request
    r.lhu(v1, sio_reg::ctrl, v0);
    r.nop();
    r.ori(v1, v1, sio_ctrl_irq_ack);
    r.sh(v1, sio_reg::ctrl, v0);
    J(0x8012A38C, r.li(v0, 1));
  BLOCK(0x8012A388, 1)
    r.move(v0, zero);
  BLOCK(0x8012A38C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the received-byte wait (no time-out) ----
PSX_ROUTINE(8012A3AC)
  BLOCK(0x8012A3AC, 3)
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
  BLOCK(0x8012A3B8, 5)
    r.lhu(v1, sio_reg::stat, v0);
    r.nop();
    r.andi(v1, v1, sio_stat_rx_ready);
    BEQ(v1, zero, 0x8012A3B8, r.nop());
  BLOCK(0x8012A3CC, 2)
    JR(ra, r.nop());
PSX_END

// ---- step 0: the mode machine's step, then the address byte ----
PSX_ROUTINE(8012B000)
  BLOCK(0x8012B000, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(gv_port_hook_pre_exchange));
    r.lw(v0, lo(gv_port_hook_pre_exchange), v0);
    JALR(ra, v0, r.move(s0, a0));
  BLOCK(0x8012B01C, 7)
    r.lw(v0, rx_work, s0);
    r.nop();
    r.sb(zero, 0, v0);                                // reply byte 0 := 0
    r.move(a0, s0);
    r.li(a1, static_cast<uint32_t>(-2));              // the complement of the address byte 0x01
    JAL(rg_port_exchange, r.nop());
  BLOCK(0x8012B038, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- step 1: the frame hooks, then the command byte ----
PSX_ROUTINE(8012B048)
  BLOCK(0x8012B048, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(s0, a0);
    r.lui(v0, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v0);
    r.lui(v1, hi(gv_port_first));
    r.lw(v1, lo(gv_port_first), v1);
    r.nop();
    BNE(v0, v1, 0x8012B0A8, r.lui(v0, hi(gv_port_frame_hooks_on)));
  BLOCK(0x8012B074, 4)
    r.lw(v0, lo(gv_port_frame_hooks_on), v0);
    r.nop();
    BEQ(v0, zero, 0x8012B0A8, r.lui(v0, hi(gv_port_hook_frame1)));
  BLOCK(0x8012B084, 4)
    r.lw(v0, lo(gv_port_hook_frame1), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012B094, 5)
    r.lui(v0, hi(gv_port_hook_frame2));
    r.lw(v0, lo(gv_port_hook_frame2), v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8012B0A8, 7)                                // the command byte, or the poll
    r.lbu(v0, cmd, s0);
    r.nop();
    r.sb(v0, 24, sp);
    r.lbu(v0, 24, sp);
    r.nop();
    BNE(v0, zero, 0x8012B0CC, r.nop());
  BLOCK(0x8012B0C4, 2)
    r.li(v0, poll_cmd);
    r.sb(v0, 24, sp);
  BLOCK(0x8012B0CC, 17)
    #pragma GCC unroll 64
    for (int i = 0; i < 14; ++i) r.nop();
    r.move(a0, s0);
    JAL(rg_port_header_exchange, r.lbu(a1, 24, sp));
  BLOCK(0x8012B110, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- step 2: the third byte; the id byte gives the number of data bytes ----
PSX_ROUTINE(8012B120)
  BLOCK(0x8012B120, 27)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    #pragma GCC unroll 64
    for (int i = 0; i < 23; ++i) r.nop();
    JAL(rg_port_header_exchange, r.move(a1, zero));
  BLOCK(0x8012B18C, 2)
    BLTZ(v0, 0x8012B1B4, r.nop());
  BLOCK(0x8012B194, 4)
    r.andi(v0, v0, 0x0F);
    r.sll(v0, v0, 1);
    BNE(v0, zero, 0x8012B1A8, r.nop());
  BLOCK(0x8012B1A4, 1)
    r.li(v0, 32);
  BLOCK(0x8012B1A8, 3)
    r.lui(at, hi(gv_port_rx_left));
    r.sw(v0, lo(gv_port_rx_left), at);
    r.move(v0, zero);
  BLOCK(0x8012B1B4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- step 3: the actuator plan, then the first data byte; the reply to the third byte ----
PSX_ROUTINE(8012B1CC)
  BLOCK(0x8012B1CC, 26)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(s0, a0);
    #pragma GCC unroll 64
    for (int i = 0; i < 17; ++i) r.nop();
    r.lui(v0, hi(gv_port_hook_act_plan));
    r.lw(v0, lo(gv_port_hook_act_plan), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012B234, 7)
    r.lui(v0, hi(gv_port_hook_tx_byte));
    r.lw(v0, lo(gv_port_hook_tx_byte), v0);
    r.move(a0, s0);
    r.nop();
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8012B250, 3)
    r.move(a0, s0);
    JAL(rg_port_header_exchange, r.andi(a1, v0, 0xFF));
  BLOCK(0x8012B25C, 3)
    r.li(v1, reply_ok);
    BEQ(v0, v1, 0x8012B27C, r.nop());
  BLOCK(0x8012B268, 2)
    BEQ(v0, zero, 0x8012B27C, r.nop());
  BLOCK(0x8012B270, 2)
    BLTZ(v0, 0x8012B27C, r.nop());
  BLOCK(0x8012B278, 1)
    r.li(v0, static_cast<uint32_t>(port_err_third));
  BLOCK(0x8012B27C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
