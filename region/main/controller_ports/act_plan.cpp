// The controller library's actuator planning, gv_port_hook_act_plan (0x8012B9B8), run with
// a0 = record before the data bytes of a poll go out. It decides which of the first six
// actuator-buffer bytes may be sent in this vertical blank by refilling port_rec.act_send
// (cleared first through the zero fill), under a budget of 60 power units a vertical blank
// that both ports share (gv_port_power_used, cleared by the vertical-blank handler).
//
// With an actuator map (mode id known and an actuator buffer registered): for each actuator
// t of the descriptor table in order, it is requested when a buffer position i below
// min(act_len, 6) with act_map[i] = t holds a non-zero level (only bit 0 counts when the
// descriptor's byte +2 is 0); a requested actuator whose cost (byte +3) still fits the
// budget is granted, its cost added, and every position mapped to it is enabled. Without a
// map: types 4, 5 and 7 with no mode id and two buffer bytes send both when byte 0 AND 0xC0
// is 0x40, bit 0 of byte 1 is set and 10 units fit (10 are added); else type 3 sends byte 0
// alone, no mode id sends all six, and otherwise none.
//
// Frame 24: s0 = the record at sp+16, ra at sp+20. Registers of the mapped form: a1 = the
// actuator, a2 = the position, a3 = the positions examined, t0 = its descriptor, t1 = the
// level mask.
#include "psx_routine.h"
#include "guest/region/ports_modes.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t power = gv_port_power_used;
constexpr int16_t send0 = port_rec::act_send;
constexpr uint32_t switch_units = 10;
}  // namespace

PSX_ROUTINE(8012B9B8)
  BLOCK(0x8012B9B8, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.addiu(a0, a0, send0);
    JAL(rg_port_zero_fill, r.li(a1, port_act_positions));
  BLOCK(0x8012B9D4, 4)
    r.lhu(v0, port_rec::mode_id, s0);
    r.nop();
    BEQ(v0, zero, 0x8012B9F4, r.nop());
  BLOCK(0x8012B9E4, 4)
    r.lw(v0, port_rec::act_buf, s0);
    r.nop();
    BNE(v0, zero, 0x8012BADC, r.nop());               // the mapped form
  BLOCK(0x8012B9F4, 5)                                // types 4, 5, 7: the two-byte switch
    r.lbu(v1, port_rec::type, s0);
    r.addiu(v0, v1, -4);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8012BA10, r.li(v0, 7));
  BLOCK(0x8012BA08, 2)
    BNE(v1, v0, 0x8012BA98, r.nop());
  BLOCK(0x8012BA10, 4)
    r.lhu(v0, port_rec::mode_id, s0);
    r.nop();
    BNE(v0, zero, 0x8012BA98, r.nop());
  BLOCK(0x8012BA20, 5)
    r.lbu(v0, port_rec::act_len, s0);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8012BA98, r.nop());
  BLOCK(0x8012BA34, 8)
    r.lw(a0, port_rec::act_buf, s0);
    r.nop();
    r.lbu(v0, 0, a0);
    r.nop();
    r.andi(v0, v0, 0xC0);
    r.li(v1, 0x40);
    BNE(v0, v1, 0x8012BBD4, r.nop());
  BLOCK(0x8012BA54, 5)
    r.lbu(v0, 1, a0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8012BBD4, r.lui(v1, hi(power)));
  BLOCK(0x8012BA68, 6)
    r.lw(v1, lo(power), v1);
    r.nop();
    r.addiu(v0, v1, switch_units);
    r.slti(v0, v0, port_power_budget + 1);
    BEQ(v0, zero, 0x8012BBD4, r.li(v0, 1));           // over the budget
  BLOCK(0x8012BA80, 6)
    r.sb(v0, send0 + 1, s0);
    r.sb(v0, send0, s0);
    r.addiu(v1, v1, switch_units);
    r.lui(at, hi(power));
    J(0x8012BBD4, r.sw(v1, lo(power), at));
  BLOCK(0x8012BA98, 4)                                // other pads
    r.lbu(v1, port_rec::type, s0);
    r.li(v0, 3);
    BNE(v1, v0, 0x8012BAB0, r.li(v0, 1));
  BLOCK(0x8012BAA8, 2)
    J(0x8012BBD4, r.sb(v0, send0, s0));
  BLOCK(0x8012BAB0, 4)
    r.lhu(v0, port_rec::mode_id, s0);
    r.nop();
    BNE(v0, zero, 0x8012BBD4, r.li(v0, 1));
  BLOCK(0x8012BAC0, 7)
    r.sb(v0, send0 + 5, s0);
    r.sb(v0, send0 + 4, s0);
    r.sb(v0, send0 + 3, s0);
    r.sb(v0, send0 + 2, s0);
    r.sb(v0, send0 + 1, s0);
    J(0x8012BBD4, r.sb(v0, send0, s0));
  BLOCK(0x8012BADC, 5)                                // mapped form: a3 = min(act_len, 6)
    r.lbu(a3, port_rec::act_len, s0);
    r.nop();
    r.sltiu(v0, a3, port_act_positions + 1);
    BNE(v0, zero, 0x8012BAF4, r.nop());
  BLOCK(0x8012BAF0, 1)
    r.li(a3, port_act_positions);
  BLOCK(0x8012BAF4, 4)
    r.lbu(v0, port_rec::act_count, s0);
    r.nop();
    BLEZ(v0, 0x8012BBD4, r.move(a1, zero));
  BLOCK(0x8012BB04, 8)                                // each actuator
    r.lw(v0, port_rec::act_descs, s0);
    r.sll(v1, a1, 2);
    r.addu(v1, v1, a1);
    r.addu(t0, v0, v1);
    r.lbu(v0, 2, t0);
    r.nop();
    BNE(v0, zero, 0x8012BB28, r.li(t1, 0xFF));
  BLOCK(0x8012BB24, 1)
    r.li(t1, 1);                                      // only bit 0 asks for it
  BLOCK(0x8012BB28, 1)
    r.move(a2, zero);
  BLOCK(0x8012BB2C, 3)                                // requested at some position?
    r.slt(v0, a2, a3);
    BEQ(v0, zero, 0x8012BBC0, r.addu(v1, s0, a2));
  BLOCK(0x8012BB38, 4)
    r.lbu(v0, port_rec::act_map, v1);
    r.nop();
    BNE(v0, a1, 0x8012BB68, r.nop());
  BLOCK(0x8012BB48, 8)
    r.lw(v0, port_rec::act_buf, s0);
    r.nop();
    r.addu(v0, v0, a2);
    r.lbu(v0, 0, v0);
    r.nop();
    r.and_(v0, v0, t1);
    BNE(v0, zero, 0x8012BB70, r.nop());
  BLOCK(0x8012BB68, 2)
    J(0x8012BB2C, r.addiu(a2, a2, 1));
  BLOCK(0x8012BB70, 8)                                // requested: does it fit?
    r.lbu(v0, 3, t0);
    r.lui(v1, hi(power));
    r.lw(v1, lo(power), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.slti(v1, v0, port_power_budget + 1);
    BEQ(v1, zero, 0x8012BBC0, r.lui(at, hi(power)));
  BLOCK(0x8012BB90, 2)                                // granted
    r.sw(v0, lo(power), at);
    r.move(a2, zero);
  BLOCK(0x8012BB98, 3)
    r.slt(v0, a2, a3);
    BEQ(v0, zero, 0x8012BBC0, r.addu(v1, s0, a2));
  BLOCK(0x8012BBA4, 4)
    r.lbu(v0, port_rec::act_map, v1);
    r.nop();
    BNE(v0, a1, 0x8012BBB8, r.li(v0, 1));
  BLOCK(0x8012BBB4, 1)
    r.sb(v0, send0, v1);
  BLOCK(0x8012BBB8, 2)
    J(0x8012BB98, r.addiu(a2, a2, 1));
  BLOCK(0x8012BBC0, 5)
    r.lbu(v0, port_rec::act_count, s0);
    r.addiu(a1, a1, 1);
    r.slt(v0, a1, v0);
    BNE(v0, zero, 0x8012BB04, r.nop());
  BLOCK(0x8012BBD4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
