// The wake step of a waiting actor: the kind's wake test (A::wake_test, a0 = the actor,
// answering 0 or 1) and, on a 1, state A::woken_state with animation 0 at its first
// frame. Timer and flags stay as they are. v0: 0 when nothing changed, else the frame
// just stored.
//
// Frame: 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace area01 {
using namespace psx;

PSX_CODE(wake_step)
  BLOCK(A::code, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(A::wake_test, r.move(s0, a0));
  BLOCK(A::code + 0x14, 2)
    BEQ(v0, zero, A::code + 0x34, r.nop());          // not woken: nothing changes
  BLOCK(A::code + 0x1C, 6)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, A::woken_state);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, 0, v1);                                 // first frame of animation 0
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::code + 0x34, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area01
