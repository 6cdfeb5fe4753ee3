// The controller library's configuration-mode commands: the command builders, which only
// fill a record's command fields, the identification's builder, and the two procedures a
// caller starts on an idle record that knows its controller (actuator mapping, mode switch).
//
//   0x8012AF54 / AF88 / AFA8 / AFC8  a0 = record, a1 = parameter: command 0x43 / 0x4C /
//            0x46 / 0x47 with one parameter byte (port_rec.cmd_arg, pointed to by
//            cmd_params, count 1). Leaves.
//   0x8012AF74 / AFE8  command 0x45 / 0x4B without parameters. Leaves.
//   0x8012A41C  the identification's builder, by port_rec.mode_step: 2 -> 0x45, 3 -> 0x4C
//            with port_rec.mode_index, 4 -> 0x47 with port_rec.step_index, else nothing.
//            Frame 24: s0 = the record at sp+16, ra at sp+20.
//   0x8012ACBC  a0 = record, a1 = 6-byte actuator table: unless gv_port_hook_cmd_blocked
//            refuses (v0 = 0, nothing written), step 1, builder 0x8012AD24, the table,
//            handler 0x8012AD40, in that order; v0 = 1. Frame 24 (s0, ra; the table kept in
//            the caller's argument slot at sp+28).
//   0x8012AD24  builder: 0x4D with the caller's table as its 6 parameters. Leaf.
//   0x8012AD40  handler: for each actuator a < act_count, n = the table positions naming a,
//            need = its descriptor's byte +2 (1 for 0); each naming position gets a in
//            port_rec.act_map while n reaches need, else 0xFF (n counting down); positions
//            naming no actuator keep their value. Then step 0xFE; v0 = 0. Leaf.
//   0x8012AE08  a0 = record, a1 = mode, a2 = second byte: unless refused, step 1, builder
//            0x8012AEA0, handler 0x8012AEF4, req_mode, req_flags, same_mode (mode equal to
//            port_rec.mode_index); v0 = 1. Frame 24 (s0, ra; a1, a2 at sp+28, sp+32).
//   0x8012AEA0  builder: step 2 -> 0x44 with req_mode, req_flags; step 3 -> 0x4D with
//            port_rec.act_map; else nothing. Leaf.
//   0x8012AEF4  handler: another mode asked -> the record is reset through
//            gv_port_hook_reset, v0 = 0; step 2 -> v0 = 1; else step 0xFE, v0 = 0.
//            Frame 24 (s0, ra).
#include "psx_routine.h"
#include "guest/region/ports_modes.h"

using namespace psx;
using namespace region;

namespace {

// A command with one parameter byte, kept in the record itself.
PSX_CODE(one_param_command)
  BLOCK(A::at, 8)
    r.li(v0, A::code);
    r.sb(v0, port_rec::cmd, a0);
    r.addiu(v0, a0, port_rec::cmd_arg);
    r.sw(v0, port_rec::cmd_params, a0);
    r.li(v0, 1);
    r.sb(a1, port_rec::cmd_arg, a0);
    JR(ra, r.sb(v0, port_rec::cmd_param_count, a0));
PSX_END

// A command without parameters.
PSX_CODE(no_param_command)
  BLOCK(A::at, 5)
    r.li(v0, A::code);
    r.sb(v0, port_rec::cmd, a0);
    r.sw(zero, port_rec::cmd_params, a0);
    JR(ra, r.sb(zero, port_rec::cmd_param_count, a0));
PSX_END

template <uint32_t At, uint32_t Code>
struct Command {
    static constexpr uint32_t at = At, code = Code;
};
using EnterLeave = Command<rg_port_cmd_config, pad_cmd_config>;
using ModeInfo = Command<rg_port_cmd_mode_info, pad_cmd_mode_info>;
using ModeId = Command<rg_port_cmd_mode_id, pad_cmd_mode_id>;
using ActInfo = Command<rg_port_cmd_act_info, pad_cmd_act_info>;
using ListInfo = Command<rg_port_cmd_list_info, pad_cmd_list_info>;
using ListMore = Command<rg_port_cmd_list_more, pad_cmd_list_more>;

}  // namespace

PSX_ROUTINE_USING(8012AF54, one_param_command<EnterLeave>)
PSX_ROUTINE_USING(8012AF74, no_param_command<ModeInfo>)
PSX_ROUTINE_USING(8012AF88, one_param_command<ModeId>)
PSX_ROUTINE_USING(8012AFA8, one_param_command<ActInfo>)
PSX_ROUTINE_USING(8012AFC8, one_param_command<ListInfo>)
PSX_ROUTINE_USING(8012AFE8, no_param_command<ListMore>)

// ---- the identification's builder ----
PSX_ROUTINE(8012A41C)
  BLOCK(0x8012A41C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, port_rec::mode_step, a0);
    r.li(v0, 3);
    BEQ(v1, v0, 0x8012A470, r.slti(v0, v1, 4));
  BLOCK(0x8012A43C, 2)
    BNE(v0, zero, 0x8012A458, r.li(v0, 2));           // below 3
  BLOCK(0x8012A444, 3)
    r.li(v0, 4);
    BEQ(v1, v0, 0x8012A484, r.nop());
  BLOCK(0x8012A450, 2)
    J(0x8012A490, r.nop());                           // no command
  BLOCK(0x8012A458, 2)
    BNE(v1, v0, 0x8012A490, r.nop());
  BLOCK(0x8012A460, 2)                                // step 2: counts and current mode
    JAL(rg_port_cmd_mode_info, r.move(a0, s0));
  BLOCK(0x8012A468, 2)
    J(0x8012A490, r.nop());
  BLOCK(0x8012A470, 3)                                // step 3: the current mode's id
    r.lbu(a1, port_rec::mode_index, s0);
    JAL(rg_port_cmd_mode_id, r.move(a0, s0));
  BLOCK(0x8012A47C, 2)
    J(0x8012A490, r.nop());
  BLOCK(0x8012A484, 3)                                // step 4: a list's size
    r.lbu(a1, port_rec::step_index, s0);
    JAL(rg_port_cmd_list_info, r.move(a0, s0));
  BLOCK(0x8012A490, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- actuator mapping: start, builder, handler ----
PSX_ROUTINE(8012ACBC)
  BLOCK(0x8012ACBC, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(gv_port_hook_cmd_blocked));
    r.lw(v0, lo(gv_port_hook_cmd_blocked), v0);
    r.sw(a1, 28, sp);                                 // the table
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012ACE0, 2)
    BNE(v0, zero, 0x8012AD14, r.move(v0, zero));      // refused
  BLOCK(0x8012ACE8, 11)
    r.lw(v1, 28, sp);
    r.li(v0, 1);
    r.sb(v0, port_rec::mode_step, s0);
    r.la(v0, rg_port_act_map_build);
    r.sw(v0, port_rec::step_build, s0);
    r.sw(v1, port_rec::act_params, s0);
    r.la(v0, rg_port_act_map_reply);
    r.sw(v0, port_rec::step_reply, s0);
    r.li(v0, 1);
  BLOCK(0x8012AD14, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8012AD24)
  BLOCK(0x8012AD24, 7)
    r.li(v0, pad_cmd_act_map);
    r.sb(v0, port_rec::cmd, a0);
    r.li(v0, port_act_positions);
    r.sb(v0, port_rec::cmd_param_count, a0);
    r.lw(v0, port_rec::act_params, a0);
    JR(ra, r.sw(v0, port_rec::cmd_params, a0));
PSX_END

PSX_ROUTINE(8012AD40)
  BLOCK(0x8012AD40, 4)
    r.lbu(v0, port_rec::act_count, a0);
    r.nop();
    BEQ(v0, zero, 0x8012ADF4, r.move(a1, zero));      // a1 = actuator
  BLOCK(0x8012AD50, 1)
    r.lw(t0, port_rec::act_params, a0);               // t0 = the caller's table
  BLOCK(0x8012AD54, 2)                                // each actuator
    r.move(a2, zero);                                 // a2 = positions naming it
    r.move(t1, zero);
  BLOCK(0x8012AD5C, 5)
    r.addu(v0, t0, t1);
    r.lbu(v0, 0, v0);
    r.addiu(t1, t1, 1);
    BNE(v0, a1, 0x8012AD74, r.slti(v1, t1, port_act_positions));
  BLOCK(0x8012AD70, 1)
    r.addiu(a2, a2, 1);
  BLOCK(0x8012AD74, 2)
    BNE(v1, zero, 0x8012AD5C, r.nop());
  BLOCK(0x8012AD7C, 8)                                // a3 = positions it needs
    r.lw(v0, port_rec::act_descs, a0);
    r.sll(v1, a1, 2);
    r.addu(v1, v1, a1);
    r.addu(v0, v0, v1);
    r.lbu(a3, 2, v0);
    r.nop();
    BNE(a3, zero, 0x8012ADA0, r.move(t1, zero));
  BLOCK(0x8012AD9C, 1)
    r.li(a3, 1);
  BLOCK(0x8012ADA0, 5)
    r.addu(v0, t0, t1);
    r.lbu(v0, 0, v0);
    r.nop();
    BNE(v0, a1, 0x8012ADD0, r.addu(v1, a0, t1));
  BLOCK(0x8012ADB4, 3)
    r.slt(v0, a2, a3);
    BEQ(v0, zero, 0x8012ADCC, r.li(v0, 0xFF));
  BLOCK(0x8012ADC0, 3)                                // named too seldom: none
    r.sb(v0, port_rec::act_map, v1);
    J(0x8012ADD0, r.addiu(a2, a2, -1));
  BLOCK(0x8012ADCC, 1)
    r.sb(a1, port_rec::act_map, v1);
  BLOCK(0x8012ADD0, 4)
    r.addiu(t1, t1, 1);
    r.slti(v0, t1, port_act_positions);
    BNE(v0, zero, 0x8012ADA0, r.nop());
  BLOCK(0x8012ADE0, 5)
    r.lbu(v0, port_rec::act_count, a0);
    r.addiu(a1, a1, 1);
    r.slt(v0, a1, v0);
    BNE(v0, zero, 0x8012AD54, r.nop());
  BLOCK(0x8012ADF4, 4)
    r.li(v0, port_step_leave);
    r.sb(v0, port_rec::mode_step, a0);
    JR(ra, r.move(v0, zero));
PSX_END

// ---- mode switch: start, builder, handler ----
PSX_ROUTINE(8012AE08)
  BLOCK(0x8012AE08, 13)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.andi(a1, a1, 0xFF);
    r.sw(a1, 28, sp);                                 // mode
    r.andi(a2, a2, 0xFF);
    r.sw(a2, 32, sp);                                 // second byte
    r.lui(v0, hi(gv_port_hook_cmd_blocked));
    r.lw(v0, lo(gv_port_hook_cmd_blocked), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012AE3C, 2)
    BNE(v0, zero, 0x8012AE8C, r.move(v0, zero));      // refused
  BLOCK(0x8012AE44, 18)
    r.li(v0, 1);
    r.sb(v0, port_rec::mode_step, s0);
    r.la(v0, rg_port_mode_build);
    r.sw(v0, port_rec::step_build, s0);
    r.la(v0, rg_port_mode_reply);
    r.sw(v0, port_rec::step_reply, s0);
    r.lw(v1, 28, sp);
    r.lw(v0, 32, sp);
    r.sb(v1, port_rec::req_mode, s0);
    r.sb(v0, port_rec::req_flags, s0);
    r.lbu(v0, port_rec::mode_index, s0);
    r.nop();
    r.xor_(v0, v1, v0);
    r.sltiu(v0, v0, 1);
    r.sb(v0, port_rec::same_mode, s0);
    r.li(v0, 1);
  BLOCK(0x8012AE8C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8012AEA0)
  BLOCK(0x8012AEA0, 4)
    r.lbu(v1, port_rec::mode_step, a0);
    r.li(v0, 2);
    BEQ(v1, v0, 0x8012AEC0, r.li(v0, 3));
  BLOCK(0x8012AEB0, 2)
    BEQ(v1, v0, 0x8012AEDC, r.li(v0, pad_cmd_act_map));
  BLOCK(0x8012AEB8, 2)
    JR(ra, r.nop());
  BLOCK(0x8012AEC0, 7)                                // step 2: the mode and second byte
    r.li(v0, pad_cmd_set_mode);
    r.sb(v0, port_rec::cmd, a0);
    r.addiu(v0, a0, port_rec::req_mode);
    r.sw(v0, port_rec::cmd_params, a0);
    r.li(v0, 2);
    JR(ra, r.sb(v0, port_rec::cmd_param_count, a0));
  BLOCK(0x8012AEDC, 6)                                // step 3: the record's actuator map
    r.sb(v0, port_rec::cmd, a0);
    r.addiu(v0, a0, port_rec::act_map);
    r.sw(v0, port_rec::cmd_params, a0);
    r.li(v0, port_act_positions);
    JR(ra, r.sb(v0, port_rec::cmd_param_count, a0));
PSX_END

PSX_ROUTINE(8012AEF4)
  BLOCK(0x8012AEF4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v0, port_rec::same_mode, a0);
    r.lbu(v1, port_rec::mode_step, a0);
    BEQ(v0, zero, 0x8012AF2C, r.li(v0, 2));           // another mode: identify anew
  BLOCK(0x8012AF14, 2)
    BEQ(v1, v0, 0x8012AF44, r.li(v0, 1));             // step 2: on to the map
  BLOCK(0x8012AF1C, 4)
    r.li(v0, port_step_leave);
    r.sb(v0, port_rec::mode_step, s0);
    J(0x8012AF44, r.move(v0, zero));
  BLOCK(0x8012AF2C, 5)
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.nop();
    JALR(ra, v0, r.move(a0, s0));
  BLOCK(0x8012AF40, 1)
    r.move(v0, zero);
  BLOCK(0x8012AF44, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
