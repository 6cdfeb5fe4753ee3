// The two starters the projectile pass calls when a projectile ends.
//
// func_8013D810, a0 = an 8-byte point (any alignment): the ring effect sequence begins only
// while it is off: state 1, counter 50 and the point as its origin; otherwise nothing.
//
// func_8013DE38, a1 = an 8-byte point (any alignment; a0 is not read): the first free chain
// starts: active 1, level 1, the point as its goal with y raised by 192, every trail point at
// the mode's aim point (the 8 bytes at sp4_mode_rec.aim_point), and no body of the flight
// frame before (the body word cleared, so that the first flight frame does not test the
// body a former use of the record left there). With all four chains in use nothing changes.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t countdown = 50;
constexpr int16_t goal_rise = 192;
constexpr uint32_t aim_point = sp4_mode + sp4_mode_rec::aim_point;   // 0x801408E4, word-aligned
}  // namespace

PSX_ROUTINE(8013D810)
  BLOCK(0x8013D810, 6)
    r.lui(v1, hi(sp4_effect));
    r.addiu(v1, v1, lo(sp4_effect));
    r.lbu(v0, sp4_effect_rec::state, v1);
    r.nop();
    BNE(v0, zero, 0x8013D858, r.nop());               // running: no new sequence
  BLOCK(0x8013D828, 12)
    r.li(v0, 1);
    r.sb(v0, sp4_effect_rec::state, v1);
    r.li(v0, countdown);
    r.sh(v0, sp4_effect_rec::counter, v1);
    r.lwl(v0, 3, a0);
    r.lwr(v0, 0, a0);
    r.lwl(a1, 7, a0);
    r.lwr(a1, 4, a0);
    r.swl(v0, sp4_effect_rec::origin + 3, v1);
    r.swr(v0, sp4_effect_rec::origin + 0, v1);
    r.swl(a1, sp4_effect_rec::origin + 7, v1);
    r.swr(a1, sp4_effect_rec::origin + 4, v1);
  BLOCK(0x8013D858, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013DE38)
  BLOCK(0x8013DE38, 3)
    r.lui(v1, hi(sp4_chains));
    r.addiu(v1, v1, lo(sp4_chains));
    r.move(a2, zero);                                 // k
  BLOCK(0x8013DE44, 4)                                // loop head: a free chain?
    r.lbu(v0, sp4_chain_rec::active, v1);
    r.nop();
    BEQ(v0, zero, 0x8013DE6C, r.nop());
  BLOCK(0x8013DE54, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, sp4_chain_count);
    BNE(v0, zero, 0x8013DE44, r.addiu(v1, v1, sp4_chain_rec::size));
  BLOCK(0x8013DE64, 2)                                // all four in use
    J(0x8013DEE4, r.nop());
  BLOCK(0x8013DE6C, 23)                               // chain k starts
    r.li(v0, 1);
    r.sb(v0, sp4_chain_rec::active, v1);
    r.sh(v0, sp4_chain_rec::level, v1);
    r.sw(zero, sp4_chain_rec::body, v1);              // no body from a former use
    r.lwl(v0, 3, a1);
    r.lwr(v0, 0, a1);
    r.lwl(a0, 7, a1);
    r.lwr(a0, 4, a1);
    r.nop();
    r.swl(v0, sp4_chain_rec::goal + 3, v1);
    r.swr(v0, sp4_chain_rec::goal + 0, v1);
    r.swl(a0, sp4_chain_rec::goal + 7, v1);
    r.swr(a0, sp4_chain_rec::goal + 4, v1);
    r.lhu(v0, sp4_chain_rec::goal + 2, v1);
    r.nop();
    r.addiu(v0, v0, goal_rise);
    r.sh(v0, sp4_chain_rec::goal + 2, v1);
    r.lui(a0, hi(aim_point));
    r.addiu(a0, a0, lo(aim_point));
    r.li(a2, 7);                                      // points 7..0
    r.addiu(a3, v1, sp4_chain_rec::points);
    r.nop();
    r.nop();
  BLOCK(0x8013DEC8, 7)                                // every trail point at the aim point
    r.lw(t0, 0, a0);
    r.lw(t1, 4, a0);
    r.addiu(a2, a2, -1);
    r.sw(t0, 0, a3);
    r.sw(t1, 4, a3);
    BGEZ(a2, 0x8013DEC8, r.addiu(a3, a3, sp4_chain_rec::point_size));
  BLOCK(0x8013DEE4, 2)
    JR(ra, r.nop());
PSX_END
