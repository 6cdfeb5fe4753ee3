// The controller library's routines for the game: the expansion-device query (0x801291B0),
// the port state (0x801291FC), the information queries (0x801292C8, 0x801293C0, 0x80129494),
// the actuator parameters and mode switch (0x8012953C, 0x80129574), the actuator buffer
// (0x801295BC with 0x8012A400), the port selection (0x80129610) and the command setter
// (0x8012A40C). Port codes are 0x00 (port 1) and 0x10 (port 2); all but the expansion query
// find the record through gv_port_hook_port_to_rec.
//
// State: a port with a command pending or unanswered, or with its receive buffer not
// holding a reply, is busy and reports 2 as 1 and 6 as 4; otherwise port_rec.state.
// Information by selector: 1 type, 2 mode id, 3 mode index, 4 mode id of an index (the count
// for a negative index, 0 past it), 100 the error count, others 0. Actuator descriptor byte
// 1-5 through the jump table at 0x80100C64 (count for a negative index, 0 out of range). List
// byte (count, length, 0 out of range). Selection (bit 0 port 1, bit 1 port 2): the previous
// mask; a port selected again after 150 blanks or more is reset; the library is disabled
// meanwhile. The expansion query answers only for the codes 0x00 and 0x10 (another code
// names no record: 0).
//
// Frames: 24 or 32 bytes, ra at the top, the caller's further arguments in s0 / s1.
#include "psx_routine.h"
#include "guest/region/ports.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t act_table = 0x80100C64;   // 5 words: the descriptor byte reads
constexpr uint32_t idle1 = gv_port_idle_frames, idle2 = gv_port_idle_frames + 4;
constexpr uint32_t sel_type = 1, sel_mode_id = 2, sel_mode_index = 3, sel_mode_ids = 4, sel_errors = 100;
constexpr uint32_t byte_1 = 0x8012943C, byte_2 = 0x80129444, byte_3 = 0x8012944C, byte_4 = 0x80129454,
                   byte_5 = 0x8012945C;
}  // namespace

// ---- expansion device ----
PSX_ROUTINE(801291B0)
  BLOCK(0x801291B0, 5)
    r.lui(v0, hi(gv_port_expand_mode));
    r.lw(v0, lo(gv_port_expand_mode), v0);
    r.li(v1, static_cast<uint32_t>(-17));
    BEQ(v0, zero, 0x801291F4, r.and_(v1, a0, v1));
  BLOCK(0x801291C4, 2)                                // a code other than 0x00 / 0x10: 0
    BNE(v1, zero, 0x801291F4, r.sll(v0, a0, 4));
  BLOCK(0x801291CC, 10)
    r.subu(v0, v0, a0);                               // 240 * (code >> 4)
    r.lui(a1, hi(gv_port_recs));
    r.lw(a1, lo(gv_port_recs), a1);
    r.nop();
    r.addu(a1, a1, v0);
    r.lbu(v0, port_rec::type, a1);
    r.nop();
    r.xori(v0, v0, port_type_expander);
    JR(ra, r.sltiu(v0, v0, 1));
  BLOCK(0x801291F4, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---- port state ----
PSX_ROUTINE(801291FC)
  BLOCK(0x801291FC, 6)
    r.addiu(sp, sp, -24);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.sw(ra, 16, sp);
    JALR(ra, v0, r.nop());
  BLOCK(0x80129214, 4)                                // busy?
    r.lbu(v1, port_rec::cmd, v0);
    r.nop();
    BNE(v1, zero, 0x80129254, r.nop());
  BLOCK(0x80129224, 4)
    r.lbu(v1, port_rec::cmd_sent, v0);
    r.nop();
    BNE(v1, zero, 0x80129254, r.nop());
  BLOCK(0x80129234, 6)
    r.lw(v1, port_rec::rx_buf, v0);
    r.nop();
    r.lbu(v1, 0, v1);
    r.nop();
    BNE(v1, zero, 0x80129254, r.nop());
  BLOCK(0x8012924C, 2)
    J(0x80129280, r.lbu(v0, port_rec::state, v0));
  BLOCK(0x80129254, 4)                                // busy: 2 -> 1, 6 -> 4
    r.lbu(v1, port_rec::state, v0);
    r.li(a0, 2);
    BNE(v1, a0, 0x8012926C, r.li(a0, 6));
  BLOCK(0x80129264, 2)
    J(0x80129280, r.li(v0, 1));
  BLOCK(0x8012926C, 2)
    BNE(v1, a0, 0x8012927C, r.nop());
  BLOCK(0x80129274, 2)
    J(0x80129280, r.li(v0, 4));
  BLOCK(0x8012927C, 1)
    r.move(v0, v1);
  BLOCK(0x80129280, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- information ----
PSX_ROUTINE(801292C8)
  BLOCK(0x801292C8, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.sw(ra, 24, sp);
    r.move(s0, a1);
    JALR(ra, v0, r.move(s1, a2));
  BLOCK(0x801292EC, 3)
    r.li(v1, sel_type);
    BEQ(s0, v1, 0x80129320, r.li(v1, sel_mode_id));
  BLOCK(0x801292F8, 2)
    BEQ(s0, v1, 0x80129328, r.li(v1, sel_mode_index));
  BLOCK(0x80129300, 2)
    BEQ(s0, v1, 0x80129330, r.li(v1, sel_mode_ids));
  BLOCK(0x80129308, 2)
    BEQ(s0, v1, 0x80129338, r.li(v1, sel_errors));
  BLOCK(0x80129310, 2)
    BEQ(s0, v1, 0x80129378, r.nop());
  BLOCK(0x80129318, 2)
    J(0x80129380, r.move(v0, zero));
  BLOCK(0x80129320, 2)
    J(0x80129380, r.lbu(v0, port_rec::type, v0));
  BLOCK(0x80129328, 2)
    J(0x80129380, r.lhu(v0, port_rec::mode_id, v0));
  BLOCK(0x80129330, 2)
    J(0x80129380, r.lbu(v0, port_rec::mode_index, v0));
  BLOCK(0x80129338, 2)                                // mode ids by index
    BGEZ(s1, 0x80129348, r.nop());
  BLOCK(0x80129340, 2)
    J(0x80129380, r.lbu(v0, port_rec::mode_count, v0));
  BLOCK(0x80129348, 5)
    r.lbu(v1, port_rec::mode_count, v0);
    r.nop();
    r.slt(v1, s1, v1);
    BNE(v1, zero, 0x80129364, r.nop());
  BLOCK(0x8012935C, 2)
    J(0x80129380, r.move(v0, zero));
  BLOCK(0x80129364, 5)
    r.lw(v0, port_rec::mode_ids, v0);
    r.sll(v1, s1, 1);
    r.addu(v0, v0, v1);
    J(0x80129380, r.lhu(v0, 0, v0));
  BLOCK(0x80129378, 2)
    J(0x80129380, r.lw(v0, port_rec::error_count, v0));
  BLOCK(0x80129380, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- actuator descriptor ----
PSX_ROUTINE(801293C0)
  BLOCK(0x801293C0, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.move(s0, a1);
    JALR(ra, v0, r.move(s1, a2));
  BLOCK(0x801293E4, 2)
    BGEZ(s0, 0x801293F4, r.nop());
  BLOCK(0x801293EC, 2)
    J(0x80129468, r.lbu(v0, port_rec::act_count, v0));
  BLOCK(0x801293F4, 5)
    r.lbu(v1, port_rec::act_count, v0);
    r.nop();
    r.slt(v1, s0, v1);
    BEQ(v1, zero, 0x80129464, r.addiu(a0, s1, -1));
  BLOCK(0x80129408, 3)
    r.sltiu(v1, a0, 5);
    BEQ(v1, zero, 0x80129464, r.sll(v1, s0, 2));
  BLOCK(0x80129414, 10)                               // descriptor + byte through the table
    r.addu(v1, v1, s0);
    r.lw(a1, port_rec::act_descs, v0);
    r.sll(a0, a0, 2);
    r.addu(a1, a1, v1);
    r.lui(at, hi(act_table));
    r.addu(at, at, a0);
    r.lw(v1, lo(act_table), at);
    r.nop();
    JR_TABLE(v1, r.nop(), byte_1, byte_2, byte_3, byte_4, byte_5);
  BLOCK(0x8012943C, 2)
    J(0x80129468, r.lbu(v0, 0, a1));
  BLOCK(0x80129444, 2)
    J(0x80129468, r.lbu(v0, 1, a1));
  BLOCK(0x8012944C, 2)
    J(0x80129468, r.lbu(v0, 2, a1));
  BLOCK(0x80129454, 2)
    J(0x80129468, r.lbu(v0, 3, a1));
  BLOCK(0x8012945C, 2)
    J(0x80129468, r.lbu(v0, 4, a1));
  BLOCK(0x80129464, 1)
    r.move(v0, zero);
  BLOCK(0x80129468, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- list byte ----
PSX_ROUTINE(80129494)
  BLOCK(0x80129494, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.move(s0, a1);
    JALR(ra, v0, r.move(s1, a2));
  BLOCK(0x801294B8, 2)
    BGEZ(s0, 0x801294C8, r.nop());
  BLOCK(0x801294C0, 2)
    J(0x80129520, r.lbu(v0, port_rec::list_count, v0));
  BLOCK(0x801294C8, 5)
    r.lbu(v1, port_rec::list_count, v0);
    r.nop();
    r.slt(v1, s0, v1);
    BEQ(v1, zero, 0x8012951C, r.sll(v1, s0, 3));
  BLOCK(0x801294DC, 5)                                // the header
    r.lw(a0, port_rec::list_table, v0);
    r.nop();
    r.addu(a0, a0, v1);
    BGEZ(s1, 0x801294F8, r.lbu(v1, 0, a0));
  BLOCK(0x801294F0, 2)
    J(0x80129520, r.move(v0, v1));
  BLOCK(0x801294F8, 4)
    r.nop();
    r.slt(v1, s1, v1);
    BEQ(v1, zero, 0x8012951C, r.nop());
  BLOCK(0x80129508, 5)
    r.lw(v0, 4, a0);
    r.nop();
    r.addu(v0, v0, s1);
    J(0x80129520, r.lbu(v0, 0, v0));
  BLOCK(0x8012951C, 1)
    r.move(v0, zero);
  BLOCK(0x80129520, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- actuator parameters, mode switch, actuator buffer ----
PSX_ROUTINE(8012953C)
  BLOCK(0x8012953C, 7)
    r.addiu(sp, sp, -24);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JALR(ra, v0, r.move(s0, a1));
  BLOCK(0x80129558, 3)
    r.move(a0, v0);
    JAL(rg_port_start_act_map, r.move(a1, s0));
  BLOCK(0x80129564, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80129574)
  BLOCK(0x80129574, 9)
    r.addiu(sp, sp, -32);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s0, a1);
    JALR(ra, v0, r.move(s1, a2));
  BLOCK(0x80129598, 4)
    r.move(a0, v0);
    r.andi(a1, s0, 0xFF);
    JAL(rg_port_start_mode_switch, r.andi(a2, s1, 0xFF));
  BLOCK(0x801295A8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(801295BC)
  BLOCK(0x801295BC, 9)
    r.addiu(sp, sp, -32);
    r.lui(v0, hi(gv_port_hook_port_to_rec));
    r.lw(v0, lo(gv_port_hook_port_to_rec), v0);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s0, a1);
    JALR(ra, v0, r.move(s1, a2));
  BLOCK(0x801295E0, 4)
    r.move(a0, v0);
    r.move(a1, s0);
    JAL(rg_port_store_act_buf, r.move(a2, s1));     // v0 stays the record
  BLOCK(0x801295F0, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- port selection ----
PSX_ROUTINE(80129610)
  BLOCK(0x80129610, 14)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s0, a0);
    r.lui(v0, hi(gv_port_last));
    r.lw(v0, lo(gv_port_last), v0);
    r.lui(v1, hi(gv_port_first));
    r.lw(v1, lo(gv_port_first), v1);
    r.sll(s1, v0, 1);
    r.sltiu(v1, v1, 1);
    r.or_(s1, s1, v1);                                // the previous mask
    BEQ(s0, s1, 0x80129710, r.andi(v0, s0, 1));
  BLOCK(0x80129648, 4)
    r.lui(at, hi(gv_port_enabled));
    r.sw(zero, lo(gv_port_enabled), at);
    BEQ(v0, zero, 0x801296A4, r.li(v0, 1));
  BLOCK(0x80129658, 8)                                // port 1 selected
    r.lui(at, hi(gv_port_first));
    r.sw(zero, lo(gv_port_first), at);
    r.lui(v0, hi(idle1));
    r.lw(v0, lo(idle1), v0);
    r.nop();
    r.slti(v0, v0, idle_frames_max);
    BNE(v0, zero, 0x80129698, r.nop());
  BLOCK(0x80129678, 8)                                // unselected 150 blanks: reset
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.lui(a0, hi(gv_port_recs));
    r.lw(a0, lo(gv_port_recs), a0);
    r.nop();
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x80129698, 3)
    r.lui(at, hi(idle1));
    J(0x801296AC, r.sw(zero, lo(idle1), at));
  BLOCK(0x801296A4, 2)
    r.lui(at, hi(gv_port_first));
    r.sw(v0, lo(gv_port_first), at);
  BLOCK(0x801296AC, 3)
    r.andi(v0, s0, 2);
    BEQ(v0, zero, 0x801296FC, r.li(v0, 1));
  BLOCK(0x801296B8, 8)                                // port 2 selected
    r.lui(at, hi(gv_port_last));
    r.sw(v0, lo(gv_port_last), at);
    r.lui(v0, hi(idle2));
    r.lw(v0, lo(idle2), v0);
    r.lui(a0, hi(gv_port_recs));
    r.slti(v0, v0, idle_frames_max);
    BNE(v0, zero, 0x801296F0, r.lw(a0, lo(gv_port_recs), a0));
  BLOCK(0x801296D8, 6)
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.addiu(a0, a0, port_rec::size);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x801296F0, 3)
    r.lui(at, hi(idle2));
    J(0x80129704, r.sw(zero, lo(idle2), at));
  BLOCK(0x801296FC, 2)
    r.lui(at, hi(gv_port_last));
    r.sw(zero, lo(gv_port_last), at);
  BLOCK(0x80129704, 3)
    r.li(v0, 1);
    r.lui(at, hi(gv_port_enabled));
    r.sw(v0, lo(gv_port_enabled), at);
  BLOCK(0x80129710, 6)
    r.move(v0, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the actuator buffer and the command fields of a record ----
PSX_ROUTINE(8012A400)
  BLOCK(0x8012A400, 3)
    r.sw(a1, port_rec::act_buf, a0);
    JR(ra, r.sb(a2, port_rec::act_len, a0));
PSX_END

PSX_ROUTINE(8012A40C)
  BLOCK(0x8012A40C, 4)
    r.sb(a1, port_rec::cmd, a0);
    r.sw(a2, port_rec::cmd_params, a0);
    JR(ra, r.sb(a3, port_rec::cmd_param_count, a0));
PSX_END
