// area13's home patrol step 0x8013EE70 (a0 = actor_rec), the state-1 step of the blaster kind
// area13 carries (slot_b/area13/blaster.cpp): area12's patrol step (the player's ground
// distance from home, the speed it sets, res_patrol_actor_home; slot_b/area12/blaster.h),
// then a cue - res_play_actor_sound (actor, 0x2B) - when the heading the patrol left differs
// by more than 2048 from the one kept in actor_rec.work_d4 at the last call (nothing sets that
// halfword first: the first call compares with what the resident program left there), and
// work_d4 := the heading. v0 = the heading (u16). Frame 32 bytes: s0 (the actor) at sp+24, ra
// at sp+28, the patrol's speed argument at sp+16.
#include "psx_routine.h"
#include "guest/area13/carried_kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area12/blaster.h"

using namespace psx;
using namespace area12;

namespace {
constexpr int16_t half_turn = 2048;
}  // namespace

PSX_ROUTINE(8013EE70, 8013EEA8, 8013EF08, 8013EF38)
  BLASTER_PATROL_CALL(0x8013EE70);
  BLOCK(0x8013EF08, 6)                                // the heading's turn since the last call
    r.lh(v0, actor_rec::heading, s0);
    r.lh(v1, actor_rec::work_d4, s0);
    r.nop();
    r.subu(v0, v0, v1);
    BGEZ(v0, 0x8013EF24, r.nop());
  BLOCK(0x8013EF20, 1)
    r.negu(v0, v0);
  BLOCK(0x8013EF24, 3)
    r.slti(v0, v0, half_turn + 1);
    BNE(v0, zero, 0x8013EF38, r.move(a0, s0));       // half a turn or less: no cue
  BLOCK(0x8013EF30, 2)
    JAL(res_play_actor_sound, r.li(a1, area13::home_patrol_cue));
  BLOCK(0x8013EF38, 7)
    r.lhu(v0, actor_rec::heading, s0);
    r.nop();
    r.sh(v0, actor_rec::work_d4, s0);
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
