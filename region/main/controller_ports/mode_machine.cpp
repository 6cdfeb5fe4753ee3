// The controller library's mode machine around each exchange of a port (a0 = record;
// frames 24 bytes, s0 = the record at sp+16, ra at sp+20):
//
//   0x8012BCF4  gv_port_hook_pre_exchange, before the address byte; v0 = 0. After a
//            configuration-mode reply (id 0xF3 in port_rec.rx_work): with no device type
//            known, 0x43 with 0 and nothing more; else a record given up (state 2) that is
//            not idle is reset. Then by port_rec.mode_step: 0, 0xFF nothing (plain poll);
//            1 -> 0x43 with 1; 0xFE -> 0x43 with 0; 2..0xFD -> port_rec.step_build, or the
//            identification's builder when that word is 0.
//   0x8012BE04  gv_port_hook_decode, after the port's transfer (port_rec.cmd still holds
//            the command sent). Id high nibble 0: receive buffer 0xFF/0, no type, length 0,
//            reset. Otherwise the type is the id's high nibble; a configuration reply keeps
//            the old type and leaves the receive buffer; any other reply is published
//            (status 0, id, bytes 2 .. rx_count - 1, rx_len). A reply byte 1 of 0 resets
//            unless the record is entering configuration with the identification's routines
//            or is held; else a type change resets. retries := 0; then the step moves: idle
//            0xFF stays; a step other than 0 without a command stays; 2..0xFD need id 0xF3
//            (else reset) and add the reply handler's v0; 1 -> 2 (step_index 0); 0 -> 1
//            (state 1); 0xFE -> 0xFF.
//   0x8012C068  books a failed exchange: error_count += 1. Step 0: the receive-buffer
//            check. Step 1: up to 11 retries, then state 2 and step 0xFF (given up). Other
//            steps: up to 11 retries, then a reset of a record in use and the check. The
//            check marks the receive buffer empty (0xFF/0, type 0, length 0) unless the
//            last id was 0xF3.
#include "psx_routine.h"
#include "guest/region/ports_modes.h"

using namespace psx;
using namespace region;

// ---- before an exchange ----
PSX_ROUTINE(8012BCF4)
  BLOCK(0x8012BCF4, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, port_rec::rx_work, a0);
    r.nop();
    r.lbu(v1, 0, v0);                                 // id of the last reply
    r.li(v0, port_id_config);
    BNE(v1, v0, 0x8012BD60, r.nop());
  BLOCK(0x8012BD1C, 4)                                // configuration mode
    r.lbu(v0, port_rec::type, s0);
    r.nop();
    BEQ(v0, zero, 0x8012BDB4, r.nop());               // no type: leave it
  BLOCK(0x8012BD2C, 4)
    r.lbu(v1, port_rec::mode_step, s0);
    r.li(v0, port_step_idle);
    BEQ(v1, v0, 0x8012BD60, r.nop());
  BLOCK(0x8012BD3C, 4)
    r.lbu(v1, port_rec::state, s0);
    r.li(v0, port_state_given_up);
    BNE(v1, v0, 0x8012BD60, r.nop());
  BLOCK(0x8012BD4C, 5)                                // given up but answering: start over
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012BD60, 4)                                // by the step
    r.lbu(v1, port_rec::mode_step, s0);
    r.nop();
    BEQ(v1, zero, 0x8012BDF0, r.li(v0, port_step_idle));
  BLOCK(0x8012BD70, 2)
    BEQ(v1, v0, 0x8012BDF0, r.li(v0, 1));
  BLOCK(0x8012BD78, 2)
    BEQ(v1, v0, 0x8012BDA0, r.li(v0, port_step_leave));
  BLOCK(0x8012BD80, 2)
    BEQ(v1, v0, 0x8012BDB4, r.nop());
  BLOCK(0x8012BD88, 4)
    r.addiu(v0, v1, -2);
    r.sltiu(v0, v0, 0xFC);
    BNE(v0, zero, 0x8012BDC8, r.nop());
  BLOCK(0x8012BD98, 2)
    J(0x8012BDF0, r.nop());
  BLOCK(0x8012BDA0, 3)                                // step 1: enter configuration
    r.move(a0, s0);
    JAL(rg_port_cmd_config, r.li(a1, 1));
  BLOCK(0x8012BDAC, 2)
    J(0x8012BDF0, r.nop());
  BLOCK(0x8012BDB4, 3)                                // leave configuration
    r.move(a0, s0);
    JAL(rg_port_cmd_config, r.move(a1, zero));
  BLOCK(0x8012BDC0, 2)
    J(0x8012BDF0, r.nop());
  BLOCK(0x8012BDC8, 4)                                // a procedure's step
    r.lw(v0, port_rec::step_build, s0);
    r.nop();
    BEQ(v0, zero, 0x8012BDE8, r.nop());
  BLOCK(0x8012BDD8, 2)
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012BDE0, 2)
    J(0x8012BDF0, r.nop());
  BLOCK(0x8012BDE8, 2)
    JAL(rg_port_id_build, r.move(a0, s0));
  BLOCK(0x8012BDF0, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- after a completed exchange ----
PSX_ROUTINE(8012BE04)
  BLOCK(0x8012BE04, 11)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, port_rec::rx_work, a0);
    r.nop();
    r.lbu(a1, 0, v0);                                 // a1 = id
    r.nop();
    r.andi(v0, a1, 0xF0);
    BNE(v0, zero, 0x8012BE6C, r.nop());
  BLOCK(0x8012BE30, 13)                               // nothing answered
    r.lw(v1, port_rec::rx_buf, s0);
    r.nop();
    r.li(v0, 0xFF);
    r.sb(v0, 0, v1);
    r.sb(zero, 1, v1);
    r.sb(zero, port_rec::type, s0);
    r.sb(zero, port_rec::rx_len, s0);
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    r.move(a0, s0);
    JALR(ra, v0, r.nop());
  BLOCK(0x8012BE64, 2)
    J(0x8012C058, r.nop());
  BLOCK(0x8012BE6C, 5)
    r.lbu(a3, port_rec::type, s0);                    // a3 = the old type
    r.srl(v0, a1, 4);
    r.li(v1, 0xF);
    BEQ(v0, v1, 0x8012BEE0, r.sb(v0, port_rec::type, s0));
  BLOCK(0x8012BE80, 11)                               // publish the reply
    r.lw(v1, port_rec::rx_buf, s0);
    r.nop();
    r.sb(zero, 0, v1);
    r.sb(a1, 1, v1);
    r.lbu(v0, port_rec::rx_count, s0);
    r.nop();
    r.sb(v0, port_rec::rx_len, s0);
    r.li(a2, 2);                                      // a2 = byte index
    r.slt(v0, a2, v0);
    BEQ(v0, zero, 0x8012BEE4, r.nop());
  BLOCK(0x8012BEAC, 11)
    r.lw(v0, port_rec::rx_work, s0);
    r.lw(v1, port_rec::rx_buf, s0);
    r.addu(v0, v0, a2);
    r.lbu(v0, 0, v0);
    r.addu(v1, v1, a2);
    r.sb(v0, 0, v1);
    r.lbu(v0, port_rec::rx_count, s0);
    r.addiu(a2, a2, 1);
    r.slt(v0, a2, v0);
    BNE(v0, zero, 0x8012BEAC, r.nop());
  BLOCK(0x8012BED8, 2)
    J(0x8012BEE4, r.nop());
  BLOCK(0x8012BEE0, 1)                                // configuration reply: old type
    r.sb(a3, port_rec::type, s0);
  BLOCK(0x8012BEE4, 6)                                // reset tests
    r.lw(v0, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v0, 1, v0);
    r.nop();
    BNE(v0, zero, 0x8012BF2C, r.nop());
  BLOCK(0x8012BEFC, 4)
    r.lbu(v0, port_rec_more::hold, s0);
    r.nop();
    BNE(v0, zero, 0x8012BF2C, r.nop());
  BLOCK(0x8012BF0C, 4)
    r.lbu(v1, port_rec::mode_step, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8012BF3C, r.nop());
  BLOCK(0x8012BF1C, 4)
    r.lw(v0, port_rec::step_build, s0);
    r.nop();
    BNE(v0, zero, 0x8012BF3C, r.nop());
  BLOCK(0x8012BF2C, 4)                                // type changed?
    r.lbu(v0, port_rec::type, s0);
    r.nop();
    BEQ(v0, a3, 0x8012BF50, r.nop());
  BLOCK(0x8012BF3C, 5)
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012BF50, 5)                                // the step
    r.sb(zero, port_rec::retries, s0);
    r.lbu(v1, port_rec::mode_step, s0);
    r.li(v0, port_step_idle);
    BEQ(v1, v0, 0x8012C058, r.nop());
  BLOCK(0x8012BF64, 2)
    BEQ(v1, zero, 0x8012BF7C, r.nop());
  BLOCK(0x8012BF6C, 4)
    r.lbu(v0, port_rec::cmd, s0);
    r.nop();
    BEQ(v0, zero, 0x8012C058, r.nop());               // nothing went out
  BLOCK(0x8012BF7C, 5)
    r.addiu(v0, v1, -2);
    r.andi(v0, v0, 0xFF);
    r.sltiu(v0, v0, 0xFC);
    BEQ(v0, zero, 0x8012BFC8, r.nop());
  BLOCK(0x8012BF90, 6)                                // a procedure's step
    r.lw(v0, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v1, 0, v0);
    r.li(v0, port_id_config);
    BEQ(v1, v0, 0x8012C014, r.lui(v0, hi(gv_port_hook_reset)));
  BLOCK(0x8012BFA8, 4)                                // left configuration: start over
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012BFB8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
  BLOCK(0x8012BFC8, 3)
    r.li(v0, 1);
    BNE(v1, v0, 0x8012BFE8, r.nop());
  BLOCK(0x8012BFD4, 5)                                // 1: configuration entered
    r.sb(zero, port_rec::step_index, s0);
    r.addiu(v0, v1, 1);
    r.sb(v0, port_rec::mode_step, s0);
    J(0x8012C058, r.nop());
  BLOCK(0x8012BFE8, 2)
    BNE(v1, zero, 0x8012C004, r.nop());
  BLOCK(0x8012BFF0, 5)                                // 0: a controller answered
    r.li(v0, port_state_probing);
    r.sb(v0, port_rec::state, s0);
    r.sb(v0, port_rec::mode_step, s0);
    J(0x8012C058, r.nop());
  BLOCK(0x8012C004, 4)                                // 0xFE: configuration left
    r.li(v0, port_step_idle);
    r.sb(v0, port_rec::mode_step, s0);
    J(0x8012C058, r.nop());
  BLOCK(0x8012C014, 4)
    r.lw(v0, port_rec::step_reply, s0);
    r.nop();
    BEQ(v0, zero, 0x8012C040, r.nop());
  BLOCK(0x8012C024, 5)
    r.lw(v0, port_rec::step_reply, s0);
    r.nop();
    r.move(a0, s0);
    JALR(ra, v0, r.nop());
  BLOCK(0x8012C038, 2)
    J(0x8012C048, r.nop());
  BLOCK(0x8012C040, 2)
    JAL(rg_port_id_reply, r.move(a0, s0));
  BLOCK(0x8012C048, 4)                                // step += v0
    r.lbu(v1, port_rec::mode_step, s0);
    r.nop();
    r.addu(v0, v1, v0);
    r.sb(v0, port_rec::mode_step, s0);
  BLOCK(0x8012C058, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- a failed exchange ----
PSX_ROUTINE(8012C068)
  BLOCK(0x8012C068, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, port_rec::error_count, a0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, port_rec::error_count, a0);
    r.lbu(v1, port_rec::mode_step, a0);
    r.nop();
    BEQ(v1, zero, 0x8012C100, r.li(v0, 1));
  BLOCK(0x8012C098, 2)
    BNE(v1, v0, 0x8012C0C0, r.lbu(v0, port_rec::retries, s0));
  BLOCK(0x8012C0A0, 4)                                // entering configuration
    r.nop();
    r.sltiu(v1, v0, port_retry_max);
    BNE(v1, zero, 0x8012C0D0, r.li(v1, port_state_given_up));
  BLOCK(0x8012C0B0, 4)                                // no configuration mode: give up
    r.sb(v1, port_rec::state, s0);
    r.li(v0, port_step_idle);
    J(0x8012C130, r.sb(v0, port_rec::mode_step, s0));
  BLOCK(0x8012C0C0, 4)
    r.nop();
    r.sltiu(v1, v0, port_retry_max);
    BEQ(v1, zero, 0x8012C0DC, r.nop());
  BLOCK(0x8012C0D0, 3)                                // one more retry
    r.addiu(v0, v0, 1);
    J(0x8012C130, r.sb(v0, port_rec::retries, s0));
  BLOCK(0x8012C0DC, 4)
    r.lbu(v0, port_rec::state, s0);
    r.nop();
    BEQ(v0, zero, 0x8012C100, r.nop());
  BLOCK(0x8012C0EC, 5)
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012C100, 6)                                // receive-buffer check
    r.lw(v0, port_rec::rx_work, s0);
    r.nop();
    r.lbu(v1, 0, v0);
    r.li(v0, port_id_config);
    BEQ(v1, v0, 0x8012C130, r.li(v0, 0xFF));
  BLOCK(0x8012C118, 6)
    r.lw(v1, port_rec::rx_buf, s0);
    r.nop();
    r.sb(v0, 0, v1);
    r.sb(zero, 1, v1);
    r.sb(zero, port_rec::type, s0);
    r.sb(zero, port_rec::rx_len, s0);
  BLOCK(0x8012C130, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
