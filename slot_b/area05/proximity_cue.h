// The hopper's proximity sound cue, which area09, area17 and area20 carry as well, each module
// at its own address and with its own distance.
//
//   A::cue  (a0 = actor, a1 = sound) res_play_actor_sound (actor, sound) when
//           res_test_player_near (pos x, pos z, A::distance) - the whole position words -
//           reports the player that near; nothing else. Frame 32 bytes: s0 (the actor) at
//           sp+16, s1 (the sound) at +20, ra at +24.
//
// Layout: A::cue (code), A::distance.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area05 {
using namespace psx;

PSX_CODE(proximity_cue)
  BLOCK(A::cue, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, actor_rec::pos + 8, s0);
    JAL(res_test_player_near, r.li(a2, A::distance));
  BLOCK(A::cue + 0x28, 2)
    BEQ(v0, zero, A::cue + 0x38, r.move(a0, s0));     // not near: no sound
  BLOCK(A::cue + 0x30, 2)
    JAL(res_play_actor_sound, r.move(a1, s1));
  BLOCK(A::cue + 0x38, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area05
