// The last step of a port's transfer (0x8012B290, step 4 of gv_port_step_table), a0 = the
// record of port gv_port_cur, entered with the first data byte on the wire and
// gv_port_rx_left = N >= 2 data bytes to come.
//
// First the other port's completed reply is decoded while this byte shifts: when its
// gv_port_decode_due word is 0, gv_port_hook_decode and gv_port_hook_cmd_taken run on its
// record and the word becomes -1. Then, while more than one data byte is to come, the byte
// for the record's position comes from gv_port_hook_tx_byte and goes out through the
// exchange 0x80129E94 (a negative result, -20, is returned as it is); unless the serial
// port runs at the fast rate (baud reload 0x22) the release wait follows (60 units; -3
// when the acknowledge stays). The first exchange after a decoding is its own copy of the
// loop body and always has the release wait: the fast rate never starts before reply
// byte 9. The last byte is only received: the data register goes to reply byte rx_count
// (rx_count += 1) once a byte is there, and the port ends through gv_port_hook_finish(0);
// v0 = 0.
//
// Frame 32: s0 = the record at sp+16, s1 = the other port's record at sp+20, ra at sp+24,
// the other port's decode word's address at sp+28.
#include "psx_routine.h"
#include "guest/region/ports_modes.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t release_units = port_release;
constexpr int16_t rx_left_lo = lo(gv_port_rx_left);
}  // namespace

PSX_ROUTINE(8012B290)
  BLOCK(0x8012B290, 22)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v0);
    r.lui(a0, hi(gv_port_recs));
    r.lw(a0, lo(gv_port_recs), a0);
    r.sltiu(v1, v0, 1);                               // the other port
    r.sll(v0, v1, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.addu(s1, a0, v0);                               // s1 = its record
    r.sll(v1, v1, 2);
    r.la(v0, gv_port_decode_due);
    r.addu(v1, v0, v1);
    r.lw(v0, 0, v1);
    r.sw(v1, 28, sp);
    BEQ(v0, zero, 0x8012B47C, r.nop());               // its reply waits
  BLOCK(0x8012B2E8, 2)
    J(0x8012B528, r.nop());
  BLOCK(0x8012B47C, 5)                                // decode the other port's reply
    r.lui(v0, hi(gv_port_hook_decode));
    r.lw(v0, lo(gv_port_hook_decode), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s1));
  BLOCK(0x8012B490, 5)
    r.lui(v0, hi(gv_port_hook_cmd_taken));
    r.lw(v0, lo(gv_port_hook_cmd_taken), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s1));
  BLOCK(0x8012B4A4, 8)
    r.lw(v1, 28, sp);
    r.li(v0, -1);
    r.sw(v0, 0, v1);                                  // nothing due
    r.lui(v0, hi(gv_port_hook_tx_byte));
    r.lw(v0, lo(gv_port_hook_tx_byte), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012B4C4, 3)
    r.move(a0, s0);
    JAL(rg_port_exchange, r.andi(a1, v0, 0xFF));
  BLOCK(0x8012B4D0, 2)
    BLTZ(v0, 0x8012B508, r.nop());
  BLOCK(0x8012B4D8, 2)
    JAL(rg_port_timeout_arm, r.li(a0, release_units));
  BLOCK(0x8012B4E0, 2)
    JAL(rg_port_release_wait, r.nop());
  BLOCK(0x8012B4E8, 2)
    BEQ(v0, zero, 0x8012B510, r.nop());
  BLOCK(0x8012B4F0, 6)
    r.lui(v1, hi(gv_port_rx_left));
    r.lw(v0, rx_left_lo, v1);
    r.nop();
    r.addiu(v0, v0, -1);
    J(0x8012B528, r.sw(v0, rx_left_lo, v1));
  BLOCK(0x8012B508, 2)                                // the exchange's failure
    J(0x8012B514, r.nop());
  BLOCK(0x8012B510, 1)
    r.li(v0, port_err_release);
  BLOCK(0x8012B514, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x8012B528, 6)                                // more than one byte to come?
    r.lui(v0, hi(gv_port_rx_left));
    r.lw(v0, rx_left_lo, v0);
    r.nop();
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8012B5B8, r.nop());
  BLOCK(0x8012B540, 5)
    r.lui(v0, hi(gv_port_hook_tx_byte));
    r.lw(v0, lo(gv_port_hook_tx_byte), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012B554, 3)
    r.move(a0, s0);
    JAL(rg_port_exchange, r.andi(a1, v0, 0xFF));
  BLOCK(0x8012B560, 2)
    BLTZ(v0, 0x8012B508, r.nop());
  BLOCK(0x8012B568, 7)
    r.lui(v0, hi(gv_port_sio_regs2));
    r.lw(v0, lo(gv_port_sio_regs2), v0);
    r.nop();
    r.lhu(v1, sio_reg::baud, v0);
    r.li(v0, sio_baud_fast);
    BEQ(v1, v0, 0x8012B59C, r.nop());                 // fast rate: no release wait
  BLOCK(0x8012B584, 2)
    JAL(rg_port_timeout_arm, r.li(a0, release_units));
  BLOCK(0x8012B58C, 2)
    JAL(rg_port_release_wait, r.nop());
  BLOCK(0x8012B594, 2)
    BEQ(v0, zero, 0x8012B510, r.nop());
  BLOCK(0x8012B59C, 7)
    r.lui(v1, hi(gv_port_rx_left));
    r.lw(v0, rx_left_lo, v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, rx_left_lo, v1);
    J(0x8012B528, r.nop());
  BLOCK(0x8012B5B8, 2)                                // the last byte: receive only
    JAL(rg_port_rx_wait, r.nop());
  BLOCK(0x8012B5C0, 15)
    r.lui(v0, hi(gv_port_sio_regs2));
    r.lw(v0, lo(gv_port_sio_regs2), v0);
    r.lbu(v1, port_rec::rx_count, s0);
    r.lw(a1, port_rec::rx_work, s0);
    r.lbu(v0, sio_reg::data, v0);
    r.addu(a1, a1, v1);
    r.sb(v0, 0, a1);
    r.addiu(v1, v1, 1);
    r.sb(v1, port_rec::rx_count, s0);
    r.lui(v0, hi(gv_port_hook_finish));
    r.lw(v0, lo(gv_port_hook_finish), v0);
    r.nop();
    r.move(a0, zero);
    JALR(ra, v0, r.nop());
  BLOCK(0x8012B5FC, 2)
    J(0x8012B514, r.move(v0, zero));
PSX_END
