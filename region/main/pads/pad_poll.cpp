// The controller poll (guest 0x80113294), once per frame from the frame end: the kind of
// controller in each port and its set-up.
//
// gv_ctrl_flags &= 0xF0FF; then for port n = 0, 1 (port code k = 16 n) with the library
// state s = (s16) func_801291FC(k):
//   s < 2   no usable controller (or a command under way on a plain one): gv_pad_state[n] := 0;
//   s = 2   a plain controller: kind bit 0x200 << 2n; its actuator bytes +1..+3 of its
//           gv_pad_actuators record registered (func_801295BC(k, 0x8016A0C1 + 8n, 3)), every
//           frame; gv_pad_state[n] := 2;
//   s = 6   an extended controller, idle: kind bit 0x100 << 2n; then by gv_pad_state[n]:
//           0: the actuator table gv_act_params asked for (func_8012953C(k, gp+48)), the state
//              1 when it was taken; either way bytes +2..+3 registered (func_801295BC(k,
//              0x8016A0C2 + 8n, 2));
//           1: the analog mode, locked (func_80129574(k, 1, 3)), the state 2 when it was taken;
//           2: nothing more;
//   other   (a command under way on an extended controller) the port as it was, no kind bit.
// A refused request is asked again at the next idle frame.
//
// Frame of 48 bytes: s0-s6 at sp+16..sp+40, ra at sp+44. s3 = n, s1 = k, s5 = &gv_pad_state,
// s4 = 2, s6 = 0x8016A0C1, s0 = s, s2 = &gv_pad_state[n] across the extended controller's
// calls. Resume points: 0x801132E8 after the state query, 0x80113348 after the plain
// controller's registration, 0x801133A4 after the table request, 0x801133CC after the
// extended controller's registration, 0x801133E4 after the mode switch.
#include "psx_routine.h"
#include "guest/region/pads.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t ctrl = gp_rel(gv_ctrl_flags), state = gp_rel(gv_pad_state), params = gp_rel(gv_act_params);
constexpr uint32_t plain_acts = gv_pad_actuators + pad_act::plain_first;   // 0x8016A0C1
constexpr uint32_t next_port = 0x801133F0;
}  // namespace

// The port's kind bit KIND << 2n into gv_ctrl_flags (7 instructions).
#define KIND_BIT(KIND)                                      \
    r.sll(v1, s3, 1);                                       \
    r.li(a0, KIND);                                         \
    r.sllv(a0, a0, v1);                                     \
    r.lhu(v0, ctrl, gp);                                    \
    r.nop();                                                \
    r.or_(v0, v0, a0);                                      \
    r.sh(v0, ctrl, gp);

PSX_ROUTINE(80113294)
  BLOCK(0x80113294, 19)
    r.addiu(sp, sp, -48);
    r.sw(s3, 28, sp);
    r.move(s3, zero);
    r.sw(s5, 36, sp);
    r.addiu(s5, gp, state);
    r.sw(s4, 32, sp);
    r.li(s4, pad_ready);
    r.sw(s6, 40, sp);
    r.la(s6, plain_acts);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(ra, 44, sp);
    r.sw(s0, 16, sp);
    r.lhu(v0, ctrl, gp);
    r.nop();
    r.andi(v0, v0, ctrl_kind_mask);
    r.sh(v0, ctrl, gp);
  BLOCK(0x801132E0, 2)                                  // port n
    JAL(rg_port_state, r.move(a0, s1));
  BLOCK(0x801132E8, 5)
    r.sll(v0, v0, 16);
    r.sra(s0, v0, 16);
    r.slti(v0, s0, port_state_plain);
    BEQ(v0, zero, 0x8011330C, r.nop());
  BLOCK(0x801132FC, 4)                                  // no usable controller
    r.sll(v0, s3, 1);
    r.addu(v0, v0, s5);
    J(next_port, r.sh(zero, 0, v0));
  BLOCK(0x8011330C, 2)
    BNE(s0, s4, 0x80113358, r.nop());
  BLOCK(0x80113314, 13)                                 // a plain controller
    KIND_BIT(ctrl_plain)
    r.sll(a1, s3, 3);
    r.addu(a1, a1, s6);
    r.move(a0, s1);
    r.li(a2, plain_act_count);
    JAL(rg_port_set_act_buf, r.nop());
  BLOCK(0x80113348, 4)
    r.sll(v0, s3, 1);
    r.addu(v0, v0, s5);
    J(next_port, r.sh(s4, 0, v0));
  BLOCK(0x80113358, 3)
    r.li(v0, port_state_extended_idle);
    BNE(s0, v0, next_port, r.nop());
  BLOCK(0x80113364, 13)                                 // an extended controller, idle
    KIND_BIT(ctrl_extended)
    r.sll(v0, s3, 1);
    r.addu(s2, v0, s5);
    r.lh(v0, 0, s2);
    r.li(v1, pad_params_taken);
    BNE(v0, zero, 0x801133D4, r.li(a1, pad_mode_analog));
  BLOCK(0x80113398, 3)                                  // not set up: the actuator table
    r.move(a0, s1);
    JAL(rg_port_set_act_params, r.addiu(a1, gp, params));
  BLOCK(0x801133A4, 2)
    BEQ(v0, zero, 0x801133B0, r.li(v0, pad_params_taken));
  BLOCK(0x801133AC, 1)
    r.sh(v0, 0, s2);
  BLOCK(0x801133B0, 7)
    r.sll(a1, s3, 3);
    r.addu(a1, a1, s6);
    r.addiu(a1, a1, 1);
    r.move(a0, s1);
    r.li(a2, extended_act_count);
    JAL(rg_port_set_act_buf, r.nop());
  BLOCK(0x801133CC, 2)
    J(next_port, r.nop());
  BLOCK(0x801133D4, 2)                                  // the table taken: the analog mode
    BNE(v0, v1, next_port, r.move(a0, s1));
  BLOCK(0x801133DC, 2)
    JAL(rg_port_set_mode, r.li(a2, pad_mode_lock));
  BLOCK(0x801133E4, 2)
    BEQ(v0, zero, next_port, r.nop());
  BLOCK(0x801133EC, 1)
    r.sh(s4, 0, s2);
  BLOCK(0x801133F0, 4)                                  // the next port
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, 2);
    BNE(v0, zero, 0x801132E0, r.addiu(s1, s1, 16));
  BLOCK(0x80113400, 10)
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, ra);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
