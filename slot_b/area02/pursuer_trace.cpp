// The pursuer's acceleration trace, run at the end of every frame of its update routine:
//
//   0x80141A98  a0 = actor. The sign of speed - wait (actor_rec.speed against the speed the
//               previous frame kept in actor_rec.wait, both s16) times 20 is added to the
//               halfword actor_rec.work_d4, which 0x80141A40 then moves 5 toward 0 and holds
//               within -380..380; then actor_rec.wait := actor_rec.speed. Frame 24 bytes,
//               s0 (the actor) at sp+16, ra at +20.
//   0x80141A20  a0 = n (s32): v0 = 1, 0 or -1 by its sign (slot_b/area02/trace_sign.h).
//   0x80141A40  the counter decay with a bound (slot_b/area02/trace_decay.h).
#include "psx_routine.h"
#include "guest/area02/pursuer.h"
#include "guest/records.h"
#include "slot_b/area02/trace_decay.h"
#include "slot_b/area02/trace_sign.h"

using namespace psx;

namespace {
struct TraceSign {
    static constexpr uint32_t code = pursuer_sign;
};
struct TraceDecay {
    static constexpr uint32_t code = pursuer_trace_decay;
};
constexpr int16_t trace_bound = 380;
}  // namespace

PSX_ROUTINE_USING(80141A20, area02::trace_sign<TraceSign>)

PSX_ROUTINE_USING(80141A40, area02::trace_decay<TraceDecay>)

PSX_ROUTINE(80141A98, 80141AB8, 80141ADC)
  BLOCK(0x80141A98, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, actor_rec::speed, a0);
    r.lh(a0, actor_rec::wait, a0);
    JAL(pursuer_sign, r.subu(a0, v0, a0));           // sign of speed - kept speed
  BLOCK(0x80141AB8, 9)                               // trace += 20 x sign, then the decay
    r.lhu(v1, actor_rec::work_d4, s0);
    r.sll(a1, v0, 2);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.addiu(a0, s0, actor_rec::work_d4);
    r.li(a1, trace_bound);
    JAL(pursuer_trace_decay, r.sh(v1, actor_rec::work_d4, s0));
  BLOCK(0x80141ADC, 7)                               // the frame's speed kept for the next
    r.lhu(v0, actor_rec::speed, s0);
    r.nop();
    r.sh(v0, actor_rec::wait, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
