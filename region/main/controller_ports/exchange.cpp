// The byte exchanges with a controller port: the transfer start (0x80129A70), the address
// and data exchange (0x80129E94) and the header exchange (0x8012A0A4). The time-outs count
// units of 8 cycles on root counter 2 (the pair at 0x8012C180 / 0x8012C1A0, or inline).
//
// Start (a0 = the record of port gv_port_cur): the port is reset, deselected, set to mode
// 0x0D and baud 0x88, the selection delay is started (80 units for an expansion device, else
// 145) and the port selected (0x1003 port 1, 0x3003 port 2); a reply of this port still due
// is decoded and its command handed over in the delay. A pending request that an
// acknowledge (control bit 4) clears: the port bit of the interrupt status is cleared; one
// that stays: a throw-away exchange of 0x01, 0x42, 0x01 whose every failure, and its end,
// answer 0. Otherwise 1.
//
// Exchange (a0 = record, a1 = byte; a negative a1 is the complement of the address byte):
// the address byte goes out once the port is ready and the selection delay has run out,
// answering what the data register held; rx_count := 0xFF (the next reply dropped),
// tx_index := 1 and tx_buf[0] := the address byte. A data byte waits for the received byte
// and its acknowledge (430 units from the start, else -20), sends the byte and stores the
// reply; after an 0x8? id byte and more than 8 stored reply bytes it goes at baud 0x22 and
// its acknowledge is cleared at once.
//
// Header exchange (a0 = record, a1 = byte): waits for the received byte, takes it, sets the
// baud (0x22 for the third byte after an 0x8? id byte), waits up to 400 units for the
// acknowledge (else -2, nothing stored or sent), waits 60 units before the command byte
// (not for an expansion device), sends the byte, clears the acknowledge at once after the
// third byte of an 0x80 reply, and stores the reply unless it is the one to drop.
//
// Frames: start 32 bytes (s0 record, s1 the serial block, s2 the interrupt status, ra at
// sp+28); exchanges 40 bytes (s0 record, s1 byte, s2 reply, s3 serial block or rate, ra at
// sp+32).
#include "psx_routine.h"
#include "guest/region/ports.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t rx_work = port_rec::rx_work, tx_buf = port_rec::tx_buf, rx_count = port_rec::rx_count,
                  tx_index = port_rec::tx_index, type = port_rec::type;
constexpr uint32_t rc2_hi = 0x1F80;
constexpr int16_t rc2_count = 0x1120, rc2_mode = 0x1124, rc2_target = 0x1128;
constexpr uint32_t rc2_div8 = 0x200, ack_bit = 0x80, fast_nibble = 8, fast_after = 9, fast_id = 0x80;
constexpr uint32_t addr_byte = 0x01, poll_cmd = 0x42;
}  // namespace

// One round of the throw-away exchange at pc: take the reply byte, wait up to 430 units for
// its acknowledge, send byte, wait 60 units for the line's release and for the next reply.
// Every failure goes to 0x80129D48 (answer 0).
#define THROWAWAY_ROUND(pc, byte)                                  \
  BLOCK((pc), 6)                                                   \
    r.lbu(v0, sio_reg::data, s1);                                  \
    r.nop();                                                       \
    r.nop();                                                       \
    r.nop();                                                       \
    JAL(rg_port_timeout_arm, r.li(a0, port_data_ack));             \
  BLOCK((pc) + 0x18, 2)                                            \
    J((pc) + 0x30, r.nop());                                       \
  BLOCK((pc) + 0x20, 2)                                            \
    JAL(rg_port_timeout_test, r.nop());                            \
  BLOCK((pc) + 0x28, 2)                                            \
    BNE(v0, zero, 0x80129D48, r.nop());                            \
  BLOCK((pc) + 0x30, 5)                                            \
    r.lw(v0, 0, s2);                                               \
    r.nop();                                                       \
    r.andi(v0, v0, ack_bit);                                       \
    BEQ(v0, zero, (pc) + 0x20, r.nop());                           \
  BLOCK((pc) + 0x44, 8)                                            \
    r.li(v0, (byte));                                              \
    r.sb(v0, sio_reg::data, s1);                                   \
    r.nop();                                                       \
    r.nop();                                                       \
    r.nop();                                                       \
    r.nop();                                                       \
    JAL(rg_port_timeout_arm, r.li(a0, port_release));              \
  BLOCK((pc) + 0x64, 2)                                            \
    JAL(rg_port_release_wait, r.nop());                            \
  BLOCK((pc) + 0x6C, 2)                                            \
    BEQ(v0, zero, 0x80129D48, r.nop());                            \
  BLOCK((pc) + 0x74, 2)                                            \
    JAL(rg_port_rx_wait, r.nop());

// ---- transfer start ----
PSX_ROUTINE(80129A70)
  BLOCK(0x80129A70, 19)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_port_sio_regs));
    r.lw(s1, lo(gv_port_sio_regs), s1);
    r.sw(s0, 16, sp);
    r.li(v0, sio_ctrl_reset);
    r.sh(v0, sio_reg::ctrl, s1);
    r.sh(zero, sio_reg::ctrl, s1);
    r.li(v0, sio_mode_pads);
    r.sh(v0, sio_reg::mode, s1);
    r.li(v0, sio_baud_normal);
    r.sh(v0, sio_reg::baud, s1);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.lbu(v1, type, a0);
    r.move(s0, a0);
    r.li(v0, port_type_expander);
    BEQ(v1, v0, 0x80129D74, r.li(a0, port_select_delay));
  BLOCK(0x80129ABC, 2)
    JAL(rg_port_timeout_arm, r.nop());                // the selection delay
  BLOCK(0x80129AC4, 5)
    r.lui(v0, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v0);
    r.li(v1, sio_ctrl_port2);
    BNE(v0, zero, 0x80129ADC, r.nop());
  BLOCK(0x80129AD8, 1)
    r.li(v1, sio_ctrl_port1);
  BLOCK(0x80129ADC, 13)                               // select; a reply still due?
    r.sh(v1, sio_reg::ctrl, s1);
    r.lui(s2, hi(gv_port_intc_regs));
    r.lw(s2, lo(gv_port_intc_regs), s2);
    r.lui(v1, hi(gv_port_cur));
    r.lw(v1, lo(gv_port_cur), v1);
    r.nop();
    r.sll(v1, v1, 2);
    r.lui(at, hi(gv_port_decode_due));
    r.addu(at, at, v1);
    r.lw(v0, lo(gv_port_decode_due), at);
    r.nop();
    BNE(v0, zero, 0x80129BCC, r.li(v0, static_cast<uint32_t>(-1)));
  BLOCK(0x80129B10, 42)                               // decoded within the selection delay
    r.sw(v0, lo(gv_port_decode_due), at);
    #pragma GCC unroll 64
    for (int i = 0; i < 36; ++i) r.nop();
    r.lui(v0, hi(gv_port_hook_decode));
    r.lw(v0, lo(gv_port_hook_decode), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x80129BB8, 5)
    r.lui(v0, hi(gv_port_hook_cmd_taken));
    r.lw(v0, lo(gv_port_hook_cmd_taken), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x80129BCC, 5)                                // a pending request?
    r.lhu(v1, sio_reg::stat, s1);
    r.nop();
    r.andi(v1, v1, sio_stat_irq);
    BEQ(v1, zero, 0x80129D58, r.nop());
  BLOCK(0x80129BE0, 9)
    r.lhu(v1, sio_reg::ctrl, s1);
    r.nop();
    r.ori(v1, v1, sio_ctrl_irq_ack);
    r.sh(v1, sio_reg::ctrl, s1);
    r.lhu(v1, sio_reg::stat, s1);
    r.nop();
    r.andi(v1, v1, sio_stat_irq);
    BEQ(v1, zero, 0x80129D50, r.nop());
  BLOCK(0x80129C04, 3)                                // it stays: the throw-away exchange
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x80129C10, 2)
    JAL(rg_port_timeout_test, r.nop());
  BLOCK(0x80129C18, 2)
    BEQ(v0, zero, 0x80129C10, r.nop());
  BLOCK(0x80129C20, 5)
    r.li(v0, addr_byte);
    r.sb(v0, sio_reg::data, s1);
    r.ori(a0, zero, port_recovery);
    JAL(rg_port_timeout_arm, r.nop());
  BLOCK(0x80129C34, 2)
    JAL(rg_port_release_wait, r.nop());
  BLOCK(0x80129C3C, 2)
    BEQ(v0, zero, 0x80129D48, r.nop());
  BLOCK(0x80129C44, 2)
    JAL(rg_port_rx_wait, r.nop());
  THROWAWAY_ROUND(0x80129C4C, poll_cmd)
  THROWAWAY_ROUND(0x80129CC8, addr_byte)
  BLOCK(0x80129D44, 1)
    r.lbu(v0, sio_reg::data, s1);
  BLOCK(0x80129D48, 2)                                // not started
    J(0x80129D5C, r.move(v0, zero));
  BLOCK(0x80129D50, 2)                                // cleared by the acknowledge
    r.li(v0, static_cast<uint32_t>(intc_port_clear));
    r.sw(v0, 0, s2);
  BLOCK(0x80129D58, 1)
    r.li(v0, 1);
  BLOCK(0x80129D5C, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x80129D74, 2)                                // an expansion device: the short delay
    J(0x80129ABC, r.li(a0, port_select_delay_expander));
PSX_END

// ---- address and data exchange ----
PSX_ROUTINE(80129E94)
  BLOCK(0x80129E94, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    r.move(s0, a0);
    BGEZ(a1, 0x80129F34, r.move(s1, a1));
  BLOCK(0x80129EB8, 10)                               // the address byte
    r.lui(s3, hi(gv_port_sio_regs));
    r.lw(s3, lo(gv_port_sio_regs), s3);
    r.li(v0, 0xFF);
    r.lbu(s2, sio_reg::data, s3);                     // whatever the register holds
    r.sb(v0, rx_count, s0);
    r.li(v0, 1);
    r.sb(v0, tx_index, s0);
    r.lw(v1, tx_buf, s0);
    r.nor(v0, zero, s1);
    r.sb(v0, 0, v1);
  BLOCK(0x80129EE0, 5)                                // ready to transmit
    r.lhu(v0, sio_reg::stat, s3);
    r.nop();
    r.andi(v0, v0, sio_stat_tx_ready);
    BEQ(v0, zero, 0x80129EE0, r.nop());
  BLOCK(0x80129EF4, 8)
    #pragma GCC unroll 64
    for (int i = 0; i < 8; ++i) r.nop();
  BLOCK(0x80129F14, 2)                                // the rest of the selection delay
    JAL(rg_port_timeout_test, r.nop());
  BLOCK(0x80129F1C, 2)
    BEQ(v0, zero, 0x80129F14, r.nop());
  BLOCK(0x80129F24, 4)
    r.nor(v0, zero, s1);
    r.sb(v0, sio_reg::data, s3);
    J(0x8012A080, r.move(v0, s2));
  BLOCK(0x80129F34, 9)                                // a data byte: its rate
    r.li(s3, sio_baud_normal);
    r.lw(v0, rx_work, s0);
    r.nop();
    r.lbu(v0, 0, v0);
    r.nop();
    r.srl(v0, v0, 4);
    r.li(v1, fast_nibble);
    BNE(v0, v1, 0x80129F70, r.nop());
  BLOCK(0x80129F58, 5)
    r.lbu(v0, rx_count, s0);
    r.nop();
    r.sltiu(v0, v0, fast_after);
    BNE(v0, zero, 0x80129F70, r.nop());
  BLOCK(0x80129F6C, 1)
    r.li(s3, sio_baud_fast);
  BLOCK(0x80129F70, 10)                               // the time-out counts from here
    r.li(v0, port_data_ack);
    r.lui(at, hi(gv_port_timeout_limit));
    r.sw(v0, lo(gv_port_timeout_limit), at);
    r.lui(v0, rc2_hi);
    r.lhu(v0, rc2_count, v0);
    r.lui(at, hi(gv_port_timeout_start));
    r.sw(v0, lo(gv_port_timeout_start), at);
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
  BLOCK(0x80129F98, 5)                                // the received byte
    r.lhu(v1, sio_reg::stat, v0);
    r.nop();
    r.andi(v1, v1, sio_stat_rx_ready);
    BEQ(v1, zero, 0x80129F98, r.nop());
  BLOCK(0x80129FAC, 2)
    r.lbu(s2, sio_reg::data, v0);
    r.sh(s3, sio_reg::baud, v0);
  BLOCK(0x80129FB4, 8)                                // its acknowledge
    r.lui(v0, hi(gv_port_intc_regs));
    r.lw(v0, lo(gv_port_intc_regs), v0);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, ack_bit);
    BNE(v0, zero, 0x8012A000, r.nop());
  BLOCK(0x80129FD4, 7)
    #pragma GCC unroll 64
    for (int i = 0; i < 5; ++i) r.nop();
    JAL(rg_port_timeout_test, r.nop());
  BLOCK(0x80129FF0, 2)
    BNE(v0, zero, 0x8012A07C, r.nop());
  BLOCK(0x80129FF8, 2)
    J(0x80129FB4, r.nop());
  BLOCK(0x8012A000, 7)                                // send; the fast rate clears at once
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
    r.sb(s1, sio_reg::data, v0);
    r.li(v0, sio_baud_fast);
    BNE(s3, v0, 0x8012A048, r.nop());
  BLOCK(0x8012A01C, 11)
    r.lui(v1, hi(gv_port_intc_regs));
    r.lw(v1, lo(gv_port_intc_regs), v1);
    r.li(v0, static_cast<uint32_t>(intc_port_clear));
    r.sw(v0, 0, v1);
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
    r.lhu(v1, sio_reg::ctrl, v0);
    r.nop();
    r.ori(v1, v1, sio_ctrl_irq_ack);
    r.sh(v1, sio_reg::ctrl, v0);
  BLOCK(0x8012A048, 13)                               // tx_index and the stored reply
    r.lbu(v0, tx_index, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, tx_index, s0);
    r.lbu(v1, rx_count, s0);
    r.lw(v0, rx_work, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(s2, 0, v0);
    r.addiu(v1, v1, 1);
    r.sb(v1, rx_count, s0);
    J(0x8012A080, r.move(v0, s2));
  BLOCK(0x8012A07C, 1)
    r.li(v0, static_cast<uint32_t>(port_err_data_ack));
  BLOCK(0x8012A080, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- header exchange ----
PSX_ROUTINE(8012A0A4)
  BLOCK(0x8012A0A4, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    r.move(s0, a0);
    r.move(s1, a1);
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
  BLOCK(0x8012A0D0, 5)                                // the received byte
    r.lhu(v1, sio_reg::stat, v0);
    r.nop();
    r.andi(v1, v1, sio_stat_rx_ready);
    BEQ(v1, zero, 0x8012A0D0, r.nop());
  BLOCK(0x8012A0E4, 8)                                // the rate of this reply
    r.li(s3, sio_baud_normal);
    r.lw(v0, rx_work, s0);
    r.li(v1, fast_nibble);
    r.lbu(v0, 0, v0);
    r.nop();
    r.srl(v0, v0, 4);
    BNE(v0, v1, 0x8012A118, r.lbu(v0, rx_count, s0));
  BLOCK(0x8012A104, 4)
    r.nop();
    r.sltiu(v0, v0, fast_after);
    BNE(v0, zero, 0x8012A118, r.nop());
  BLOCK(0x8012A114, 1)
    r.li(s3, sio_baud_fast);
  BLOCK(0x8012A118, 2)
    JAL(rg_port_timeout_arm, r.li(a0, port_header_ack));
  BLOCK(0x8012A120, 8)                                // take the reply; the baud for the next byte
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
    r.lbu(s2, sio_reg::data, v0);
    r.lbu(v1, rx_count, s0);
    r.nop();
    BNE(v1, zero, 0x8012A150, r.srl(v1, s2, 4));
  BLOCK(0x8012A140, 3)
    r.li(a0, fast_nibble);
    BNE(v1, a0, 0x8012A150, r.nop());
  BLOCK(0x8012A14C, 1)
    r.li(s3, sio_baud_fast);
  BLOCK(0x8012A150, 9)                                // the acknowledge, time-out inline
    r.sh(s3, sio_reg::baud, v0);
    r.lui(v0, hi(gv_port_intc_regs));
    r.lw(v0, lo(gv_port_intc_regs), v0);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, ack_bit);
    BNE(v0, zero, 0x8012A220, r.nop());
  BLOCK(0x8012A174, 8)
    r.lui(v1, rc2_hi);
    r.lhu(a0, rc2_count, v1);                         // now
    r.lui(v0, hi(gv_port_timeout_start));
    r.lw(v0, lo(gv_port_timeout_start), v0);
    r.nop();
    r.sltu(v0, a0, v0);
    BEQ(v0, zero, 0x8012A1C0, r.nop());
  BLOCK(0x8012A194, 4)                                // wrapped at the target (0: 0x10000)
    r.lhu(v0, rc2_target, v1);
    r.nop();
    BNE(v0, zero, 0x8012A1B0, r.nop());
  BLOCK(0x8012A1A4, 3)
    r.lui(v0, 1);
    J(0x8012A1C0, r.addu(a0, a0, v0));
  BLOCK(0x8012A1B0, 4)
    r.lhu(v0, rc2_target, v1);
    r.nop();
    r.addu(a0, a0, v0);
    r.nop();
  BLOCK(0x8012A1C0, 9)
    r.lui(v0, hi(gv_port_timeout_start));
    r.lw(v0, lo(gv_port_timeout_start), v0);
    r.nop();
    r.subu(a0, a0, v0);
    r.lhu(v0, rc2_mode, v1);
    r.nop();
    r.andi(v0, v0, rc2_div8);
    BNE(v0, zero, 0x8012A1E8, r.nop());
  BLOCK(0x8012A1E4, 1)
    r.srl(a0, a0, 3);
  BLOCK(0x8012A1E8, 6)
    r.lui(v0, hi(gv_port_timeout_limit));
    r.lw(v0, lo(gv_port_timeout_limit), v0);
    r.nop();
    r.sltu(v0, a0, v0);
    BEQ(v0, zero, 0x8012A2FC, r.nop());               // run out: -2
  BLOCK(0x8012A200, 8)
    r.lui(v0, hi(gv_port_intc_regs));
    r.lw(v0, lo(gv_port_intc_regs), v0);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, ack_bit);
    BEQ(v0, zero, 0x8012A174, r.nop());
  BLOCK(0x8012A220, 4)                                // before the command byte: 60 units
    r.lbu(v0, type, s0);
    r.li(v1, port_type_expander);
    BEQ(v0, v1, 0x8012A270, r.nop());
  BLOCK(0x8012A230, 5)
    r.lui(v0, hi(gv_port_step));
    r.lw(v0, lo(gv_port_step), v0);
    r.li(v1, 2);
    BNE(v0, v1, 0x8012A270, r.nop());
  BLOCK(0x8012A244, 7)
    #pragma GCC unroll 64
    for (int i = 0; i < 5; ++i) r.nop();
    JAL(rg_port_timeout_arm, r.li(a0, port_release));
  BLOCK(0x8012A260, 2)
    JAL(rg_port_timeout_test, r.nop());
  BLOCK(0x8012A268, 2)
    BEQ(v0, zero, 0x8012A260, r.nop());
  BLOCK(0x8012A270, 6)                                // send
    r.lui(a0, hi(gv_port_sio_regs));
    r.lw(a0, lo(gv_port_sio_regs), a0);
    r.nop();
    r.sb(s1, sio_reg::data, a0);
    r.lui(v0, hi(gv_port_step));
    r.lw(v0, lo(gv_port_step), v0);
  BLOCK(0x8012A288, 3)
    r.li(v1, 3);
    BNE(v0, v1, 0x8012A2BC, r.li(v0, fast_id));
  BLOCK(0x8012A294, 2)
    BNE(s2, v0, 0x8012A2BC, r.nop());
  BLOCK(0x8012A29C, 8)                                // the third byte of an 0x80 reply
    r.lui(v1, hi(gv_port_intc_regs));
    r.lw(v1, lo(gv_port_intc_regs), v1);
    r.li(v0, static_cast<uint32_t>(intc_port_clear));
    r.sw(v0, 0, v1);
    r.lhu(v1, sio_reg::ctrl, a0);
    r.nop();
    r.ori(v1, v1, sio_ctrl_irq_ack);
    r.sh(v1, sio_reg::ctrl, a0);
  BLOCK(0x8012A2BC, 8)                                // tx_index; the reply unless dropped
    r.lbu(v0, tx_index, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, tx_index, s0);
    r.lbu(v1, rx_count, s0);
    r.li(v0, 0xFF);
    BEQ(v1, v0, 0x8012A2EC, r.nop());
  BLOCK(0x8012A2DC, 4)
    r.lw(v0, rx_work, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(s2, 0, v0);
  BLOCK(0x8012A2EC, 4)
    r.addiu(v1, v1, 1);
    r.sb(v1, rx_count, s0);                           // 0xFF becomes 0
    J(0x8012A300, r.move(v0, s2));
  BLOCK(0x8012A2FC, 1)
    r.li(v0, static_cast<uint32_t>(port_err_header_ack));
  BLOCK(0x8012A300, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
