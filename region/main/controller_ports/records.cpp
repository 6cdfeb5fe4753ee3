// The port records and the library routines installed in the hook table: the registration
// (0x8012B630), the record reset (0x8012B790), the end of a port's transfer (0x8012B7F8),
// the command hand-over (0x8012B8EC) and the transmit-byte source (0x8012B8FC).
//
// Registration (a0, a1 = the two 34-byte receive buffers): the library is disabled, the
// mode machine's three hooks are installed (0x8012BCC0), then finish, reset, tx_byte,
// act_plan, rec_to_port, port_to_rec, gv_port_recs and cmd_taken in that order; both records
// are zero-filled, get their receive buffer (marked empty: 0xFF, 0), their own address,
// their work and transmit buffers and an empty actuator map; the kernel record is filled and
// the library enabled. Answers 1.
//
// Reset (a0 = record): nothing for a record in state 0; else the state, mode machine,
// counts, current mode id, routines and table addresses are cleared and the actuator map
// emptied, in that order.
//
// End of a transfer (a0 = result code) for the record of gv_port_cur (at its fixed address):
// 0 marks the reply due; any other code books the error (0x8012C068) and hands the command
// over. Then gv_port_step := 0, the port is deselected through gv_port_sio_regs3 and the
// next selected port's transfer started; one that does not start is ended at once with
// 0xFFFF. Answers 1 after the last port, else the start's result.
//
// Transmit byte (a0 = record): data byte k = tx_index - 3. A poll sends the actuator buffer's
// byte where act_send allows it (only the first six positions are gated), 0 past the
// buffer; a command its parameter k, then 0 (0xFF for 0x4D).
//
// Frames: registration 32 bytes (s0, s1 = the buffers, ra at sp+24); end of a transfer 24
// bytes (s0 = the record, ra at sp+20); the others are leaves.
#include "psx_routine.h"
#include "guest/region/ports.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t rec1 = gv_port_rec_table, recs_size = 2 * port_rec::size;
constexpr uint32_t act_map_empty = 0xFF, no_more = 0xFF, map_cmd = 0x4D;
constexpr uint32_t first_data_pos = 3, gated_bytes = 6;
static_assert(hi(gv_port_hook_finish) == hi(gv_port_recs));
}  // namespace

// ---- registration ----
PSX_ROUTINE(8012B630)
  BLOCK(0x8012B630, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s0, a0);
    r.move(s1, a1);
    r.lui(at, hi(gv_port_enabled));
    r.sw(zero, lo(gv_port_enabled), at);
    r.lui(at, hi(gv_port_expand_mode));
    r.sw(zero, lo(gv_port_expand_mode), at);
    JAL(rg_port_install_hooks, r.nop());
  BLOCK(0x8012B660, 35)                               // the hook table
    r.la(v0, rg_port_finish);
    r.lui(at, hi(gv_port_hook_finish));
    r.sw(v0, lo(gv_port_hook_finish), at);
    r.la(v0, rg_port_reset);
    r.lui(at, hi(gv_port_hook_reset));
    r.sw(v0, lo(gv_port_hook_reset), at);
    r.la(v0, rg_port_tx_byte);
    r.lui(at, hi(gv_port_hook_tx_byte));
    r.sw(v0, lo(gv_port_hook_tx_byte), at);
    r.la(v0, rg_port_act_plan);
    r.lui(at, hi(gv_port_hook_act_plan));
    r.sw(v0, lo(gv_port_hook_act_plan), at);
    r.la(v0, rg_port_rec_to_port);
    r.lui(at, hi(gv_port_hook_rec_to_port));
    r.sw(v0, lo(gv_port_hook_rec_to_port), at);
    r.la(v0, rg_port_port_to_rec);
    r.lui(at, hi(gv_port_hook_port_to_rec));
    r.sw(v0, lo(gv_port_hook_port_to_rec), at);
    r.la(a0, gv_port_rec_table);
    r.lui(at, hi(gv_port_recs));
    r.sw(a0, lo(gv_port_recs), at);
    r.la(v0, rg_port_cmd_taken);
    r.lui(at, hi(gv_port_hook_cmd_taken));
    r.sw(v0, lo(gv_port_hook_cmd_taken), at);
    r.li(a1, recs_size);
    JAL(rg_port_zero_fill, r.nop());                  // both records zero
  BLOCK(0x8012B6EC, 10)
    r.la(a1, rec1);
    r.sw(s0, port_rec::rx_buf, a1);
    r.sw(s1, port_rec::size + port_rec::rx_buf, a1);
    r.la(a2, gv_port_rx_work);
    r.la(a3, gv_port_tx_buf);
    r.move(t1, zero);
    r.li(t0, 0xFF);
  BLOCK(0x8012B714, 20)                               // per port
    r.sw(a1, port_rec::link_rec, a1);
    r.lw(v1, port_rec::rx_buf, a1);
    r.nop();
    r.sb(t0, 0, v1);                                  // the receive buffer empty
    r.sb(zero, 1, v1);
    r.sw(a2, port_rec::rx_work, a1);
    r.sw(a3, port_rec::tx_buf, a1);
    #pragma GCC unroll 64
    for (int16_t i = 0; i < 6; ++i) r.sb(t0, static_cast<int16_t>(port_rec::act_map + i), a1);
    r.addiu(a1, a1, port_rec::size);
    r.addiu(a2, a2, port_work_size);
    r.addiu(a3, a3, port_work_size);
    r.addiu(t1, t1, 1);
    r.slti(v1, t1, 2);
    BNE(v1, zero, 0x8012B714, r.nop());
  BLOCK(0x8012B764, 2)
    JAL(rg_port_fill_int_rec, r.nop());
  BLOCK(0x8012B76C, 8)
    r.li(v0, 1);
    r.lui(at, hi(gv_port_enabled));
    r.sw(v0, lo(gv_port_enabled), at);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- record reset ----
PSX_ROUTINE(8012B790)
  BLOCK(0x8012B790, 4)
    r.lbu(v0, port_rec::state, a0);
    r.nop();
    BEQ(v0, zero, 0x8012B7E8, r.li(v0, act_map_empty));
  BLOCK(0x8012B7A0, 18)
    r.sb(zero, port_rec::state, a0);
    r.sb(zero, port_rec::mode_step, a0);
    r.sh(zero, port_rec::mode_id, a0);
    r.sw(zero, port_rec::step_build, a0);
    r.sw(zero, port_rec::step_reply, a0);
    r.sb(zero, port_rec::mode_count, a0);
    r.sb(zero, port_rec::mode_index, a0);
    r.sb(zero, port_rec::act_count, a0);
    r.sb(zero, port_rec::list_count, a0);
    r.sw(zero, port_rec::mode_ids, a0);
    r.sw(zero, port_rec::act_descs, a0);
    r.sw(zero, port_rec::list_table, a0);
    #pragma GCC unroll 64
    for (int16_t i = 0; i < 6; ++i) r.sb(v0, static_cast<int16_t>(port_rec::act_map + i), a0);
  BLOCK(0x8012B7E8, 2)
    JR(ra, r.nop());
PSX_END

// ---- end of a port's transfer ----
PSX_ROUTINE(8012B7F8)
  BLOCK(0x8012B7F8, 4)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(v1, a0);                                   // the code
  BLOCK(0x8012B808, 11)                               // the record of gv_port_cur
    r.lui(v0, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v0);
    r.nop();
    r.sll(a0, v0, 4);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 4);
    r.la(s0, rec1);
    r.addu(s0, s0, a0);
    BNE(v1, zero, 0x8012B844, r.sll(v0, v0, 2));
  BLOCK(0x8012B834, 4)                                // 0: the reply is due
    r.lui(at, hi(gv_port_decode_due));
    r.addu(at, at, v0);
    J(0x8012B86C, r.sw(zero, lo(gv_port_decode_due), at));
  BLOCK(0x8012B844, 8)                                // a failure: booked, the command taken
    #pragma GCC unroll 64
    for (int i = 0; i < 6; ++i) r.nop();
    JAL(rg_port_book_error, r.move(a0, s0));
  BLOCK(0x8012B864, 2)
    JAL(rg_port_cmd_taken, r.move(a0, s0));
  BLOCK(0x8012B86C, 16)                               // deselect; the next port
    r.lui(v0, hi(gv_port_sio_regs3));
    r.lw(v0, lo(gv_port_sio_regs3), v0);
    r.lui(at, hi(gv_port_step));
    r.sw(zero, lo(gv_port_step), at);
    r.sh(zero, sio_reg::ctrl, v0);
    r.lui(v1, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(gv_port_cur), v1);
    r.lui(a0, hi(gv_port_last));
    r.lw(a0, lo(gv_port_last), a0);
    r.nop();
    r.slt(a0, a0, v0);
    BNE(a0, zero, 0x8012B8CC, r.nop());
  BLOCK(0x8012B8AC, 4)
    r.nop();
    r.nop();
    JAL(rg_port_begin, r.addiu(a0, s0, port_rec::size));
  BLOCK(0x8012B8BC, 2)
    BNE(v0, zero, 0x8012B8D0, r.nop());
  BLOCK(0x8012B8C4, 2)                                // not started: ended with 0xFFFF
    J(0x8012B808, r.ori(v1, zero, port_not_started));
  BLOCK(0x8012B8CC, 1)
    r.li(v0, 1);
  BLOCK(0x8012B8D0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- command hand-over ----
PSX_ROUTINE(8012B8EC)
  BLOCK(0x8012B8EC, 4)
    r.lbu(v0, port_rec::cmd, a0);
    r.sb(zero, port_rec::cmd, a0);
    JR(ra, r.sb(v0, port_rec::cmd_sent, a0));
PSX_END

// ---- transmit byte ----
PSX_ROUTINE(8012B8FC)
  BLOCK(0x8012B8FC, 5)
    r.lbu(v0, port_rec::tx_index, a0);
    r.lbu(v1, port_rec::cmd, a0);
    r.addiu(a1, v0, -static_cast<int16_t>(first_data_pos));   // k
    BNE(v1, zero, 0x8012B954, r.slti(v0, a1, gated_bytes));
  BLOCK(0x8012B910, 2)                                // a poll: act_send gates the first six
    BEQ(v0, zero, 0x8012B928, r.addu(v0, a0, a1));
  BLOCK(0x8012B918, 4)
    r.lbu(v0, port_rec::act_send, v0);
    r.nop();
    BEQ(v0, zero, 0x8012B994, r.nop());
  BLOCK(0x8012B928, 5)
    r.lbu(v0, port_rec::act_len, a0);
    r.nop();
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x8012B994, r.nop());
  BLOCK(0x8012B93C, 6)
    r.lw(v0, port_rec::act_buf, a0);
    r.nop();
    r.addu(v0, v0, a1);
    r.lbu(v0, 0, v0);
    JR(ra, r.nop());
  BLOCK(0x8012B954, 5)                                // a command: its parameters
    r.lbu(v0, port_rec::cmd_param_count, a0);
    r.nop();
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x8012B980, r.nop());
  BLOCK(0x8012B968, 6)
    r.lw(v0, port_rec::cmd_params, a0);
    r.nop();
    r.addu(v0, v0, a1);
    r.lbu(v0, 0, v0);
    JR(ra, r.nop());
  BLOCK(0x8012B980, 3)
    r.li(v0, map_cmd);
    BNE(v1, v0, 0x8012B994, r.nop());
  BLOCK(0x8012B98C, 2)
    JR(ra, r.li(v0, no_more));
  BLOCK(0x8012B994, 2)
    JR(ra, r.move(v0, zero));
PSX_END
