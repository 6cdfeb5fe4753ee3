// The per-frame update of both players (guest 0x8010858C, 0x80108594), once per round frame
// after the round frame routine has filled gv_sticks.
//
//   0x8010858C loads gv_control_freeze into v0 (signed) and v1 (unsigned) and runs on into
//              0x80108594.
//   0x80108594 the control freeze counts down by one while it is not 0. Player 0 gets its
//              raw control vectors from the sticks of its port when bit 0x4000 of
//              gv_ctrl_flags is set, else from the computer opponent (func_8011225C), and
//              is stepped (func_801083BC); then player 1 the same with bit 0x8000, from the
//              sticks of port 1 whatever its port holds. Then the count clock, the glove
//              passes behind the fight gate and the recovery pass, and the return.
//              s0 player 0, s1 player 1; the frame as players_steps.h gives it.
// After the player steps the count clock (count_clock.inc), behind the gate the glove contact
// (glove_contact.inc) and the hit pass (punch.inc), then the recovery pass (recovery.inc).
// Layout: count clock 0x80108814, gate 0x8010890C, contact 0x80108928, hit pass 0x80108DC8,
// the resolution after the punch push 0x80109238, knock-down 0x80109428-0x801099BF, shake
// 0x801099C0, feedback 0x80109A08-0x80109C03, hit lock and the loops 0x80109C04, recovery
// 0x80109C74, return 0x80109F00-0x80109F2F. The room each pass leaves before the next is
// filled with nops (UPDATE_FILL).
#include "hits_steps.h"

using namespace region_players;

namespace {
constexpr int16_t freeze = gp_rel(gv_control_freeze);
constexpr uint32_t update_exit = 0x80109F00;
}  // namespace

PSX_DECLARE(80108594)

PSX_ROUTINE(8010858C)
  BLOCK(0x8010858C, 2)
    r.lh(v0, freeze, gp);
    r.lhu(v1, freeze, gp);
    FALLTHROUGH(80108594);
PSX_END

PSX_ROUTINE(80108594)
  BLOCK(0x80108594, 13)
    r.addiu(sp, sp, -104);
    r.save(64, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    BEQ(v0, zero, 0x801085CC, r.addiu(v1, v1, -1));
  BLOCK(0x801085C8, 1)
    r.sh(v1, freeze, gp);
  BLOCK(0x801085CC, 6)                                  // player 0
    r.lhu(v0, gp_rel(gv_ctrl_flags), gp);
    r.la(s0, player0);
    r.andi(v0, v0, ctrl_human0);
    BEQ(v0, zero, 0x801086E8, r.nop());
  BLOCK(0x801085E4, 22)                                 // from the sticks of its port
    r.lh(v0, pl::port, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.addu(a0, v0, gp);
    UPDATE_HUMAN(0x8010863C, s0, 2)
    J(0x801086F0, r.nop());
  BLOCK(0x801086E8, 2)
    JAL(rg_cpu_step, r.move(a0, s0));
  BLOCK(0x801086F0, 2)
    JAL(rg_player_step, r.move(a0, s0));
  BLOCK(0x801086F8, 5)                                  // player 1
    r.lhu(v0, gp_rel(gv_ctrl_flags), gp);
    r.addiu(s1, s0, region_player_size);
    r.andi(v0, v0, ctrl_human1);
    BEQ(v0, zero, 0x80108804, r.nop());
  BLOCK(0x8010870C, 19)                                 // from the sticks of port 1
    r.addiu(a0, gp, 2);
    UPDATE_HUMAN(0x80108758, s1, 2)
    J(0x8010880C, r.nop());
  BLOCK(0x80108804, 2)
    JAL(rg_cpu_step, r.move(a0, s1));
  BLOCK(0x8010880C, 2)
    JAL(rg_player_step, r.move(a0, s1));
#include "count_clock.inc"
  UPDATE_GATE(0x8010890C, 0x80109C74)
#include "glove_contact.inc"
#include "punch.inc"
#include "recovery.inc"
  UPDATE_RETURN(update_exit)
PSX_END
