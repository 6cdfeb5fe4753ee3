// The parent-bound follower's marker routine, which area04 and area10 carry as the same guest
// code (area10's 0x2F0 bytes below area04's), and area09's bomb thrower with the record taken
// from its second attach word: a template over a layout giving its start and, where it is not
// actor_rec.attach, the offset of the word naming the record (A::record).
//
//   follower_marker  A::marker. a0 = actor_rec: res_spawn_marker(point, 2, 0) at the point of
//                    the record in actor_rec.attach (or the word at A::record) with y + 220 (a
//                    16-bit sum, so it wraps), built at sp+16..20; v0 as res_spawn_marker leaves
//                    it. Frame 32: ra +24.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace marker {
constexpr int16_t drop = 220;                        // the marker lies this far below the point
constexpr int16_t kind = 2;                          // res_spawn_marker's second argument
// The actor_rec word naming the record whose point the marker takes.
template <class A>
constexpr int16_t record_word() {
    if constexpr (requires { A::record; })
        return A::record;
    else
        return actor_rec::attach;
}
}  // namespace marker

PSX_CODE(place_follower_marker)
  BLOCK(A::marker, 15)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lw(v0, marker::record_word<A>(), a0);
    r.nop();
    r.lhu(v1, 0, v0);
    r.lhu(a0, 2, v0);
    r.lhu(a1, 4, v0);
    r.addiu(a0, a0, marker::drop);
    r.sh(v1, 16, sp);
    r.sh(a0, 18, sp);
    r.sh(a1, 20, sp);
    r.addiu(a0, sp, 16);
    r.li(a1, marker::kind);
    JAL(res_spawn_marker, r.move(a2, zero));
  BLOCK(A::marker + 0x3C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area04
