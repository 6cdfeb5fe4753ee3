// The idle return of an actor: actor_rec.anim_prev = actor_rec.anim, then
// res_return_actor_idle (actor) hands it back to its resting pose (the store is made
// before the resident routine runs). Frame: 24 bytes, ra at sp+16.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area01 {
using namespace psx;

PSX_CODE(idle_return)
  BLOCK(A::code, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v0, actor_rec::anim, a0);
    JAL(res_return_actor_idle, r.sb(v0, actor_rec::anim_prev, a0));
  BLOCK(A::code + 0x14, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area01
