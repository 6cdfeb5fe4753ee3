// One effect at an actor's position, as area14's stomper (effect 5, 0x8013F450) and escort
// flier (effect 4, 0x8013FEB0) each carry it: the low halves of actor_rec.pos x, y, z
// copied into a point of three s16 and res_spawn_effect(A::kind, &point). a0 = the actor;
// no result. Frame 32 bytes: the point at sp+16, +18, +20, ra at sp+24. One extra entry,
// A::code + 0x30, after res_spawn_effect.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area14 {
using namespace psx;

PSX_CODE(actor_point_effect)
  BLOCK(A::code, 12)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lhu(v0, actor_rec::pos, a0);
    r.lhu(v1, actor_rec::pos + 4, a0);
    r.lhu(a0, actor_rec::pos + 8, a0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.li(a0, A::kind);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.nop());
  BLOCK(A::code + 0x30, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area14
