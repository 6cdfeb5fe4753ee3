// The main actor's next-state selector (0x8013E7A8) and end event (0x8013E134).
//
// Selector (leaf, a0 = the actor), after an animation that has run to its end: after the
// strike animation 11, state 12 with animation 12 when flags bit 0 (the strike hit) is
// set, else 13; after any other animation, state 3 with animation 0. The frame is the new
// animation's first frame, which is also v0.
//
// End event: res_post_event (8, 6, 0); its answer is handed back. Frame: 24 bytes, ra at
// sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t anim_strike = 11;
constexpr int16_t state_recover = 12;
constexpr int16_t anim_recover_hit = 12;
constexpr int16_t anim_recover_miss = 13;
constexpr int16_t state_chase = 3;
constexpr int16_t event_code = 8;
constexpr int16_t event_value = 6;
}  // namespace

PSX_ROUTINE(8013E7A8)
  BLOCK(0x8013E7A8, 4)
    r.lbu(v1, actor_rec::anim, a0);
    r.li(v0, anim_strike);
    BNE(v1, v0, 0x8013E7FC, r.lw(a1, actor_rec::anim_table, a0));
  BLOCK(0x8013E7B8, 6)                                // after the strike: recovery
    r.lw(v0, actor_rec::flags, a0);
    r.li(v1, state_recover);
    r.sb(v1, actor_rec::state, a0);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013E7E4, r.nop());
  BLOCK(0x8013E7D0, 5)                                // the strike hit
    r.li(v0, anim_recover_hit);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, 4 * anim_recover_hit, a1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x8013E7E4, 6)                                // it missed
    r.li(v0, anim_recover_miss);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, 4 * anim_recover_miss, a1);
    r.nop();
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x8013E7FC, 6)                                // any other animation: chase again
    r.li(v0, state_chase);
    r.sb(v0, actor_rec::state, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lhu(v0, 0, a1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

PSX_ROUTINE(8013E134, 8013E14C)
  BLOCK(0x8013E134, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a0, event_code);
    r.li(a1, event_value);
    JAL(res_post_event, r.move(a2, zero));
  BLOCK(0x8013E14C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
