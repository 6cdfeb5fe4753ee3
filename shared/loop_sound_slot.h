// A looping-sound slot: one guest word holding the handle the resident program gave when a
// looping sound was started, with the three routines that serve it. setpiece2 carries two
// slots and setpiece3 one, each from this source at its own address with its own word.
//
//   A::code         reset: word := -1; v0 = -1. Leaf.
//   A::code + 0x10  start: a0 = sound id; res_start_sound(0, id), its handle stored in the
//                   word and left in v0. The word is not looked at first: a second start
//                   leaves only the second handle. Frame 24 bytes, ra at sp+16.
//   A::code + 0x38  stop: a0 = sound id; when the word is not -1, res_stop_sound(id, word)
//                   and v0 = its result; else v0 = -1 and no call. The word is not written,
//                   so a stopped slot still holds its handle and a second stop repeats the
//                   call with it. Frame 24 bytes, ra at sp+16.
//
// Layout: A::code (the reset routine; the slot's three routines span 0x68 bytes) and
// A::handle (the u32 word).
#pragma once

#include "psx_routine.h"
#include "guest/resident.h"

namespace shared {
using namespace psx;

PSX_CODE(loop_sound_reset)
  BLOCK(A::code, 4)
    r.li(v0, -1);
    r.lui(at, hi(A::handle));
    JR(ra, r.sw(v0, lo(A::handle), at));
PSX_END

PSX_CODE(loop_sound_start)
  BLOCK(A::code + 0x10, 5)
    r.addiu(sp, sp, -24);
    r.move(a1, a0);                                   // the id
    r.sw(ra, 16, sp);
    JAL(res_start_sound, r.move(a0, zero));
  BLOCK(A::code + 0x24, 5)
    r.lw(ra, 16, sp);
    r.lui(at, hi(A::handle));
    r.sw(v0, lo(A::handle), at);                      // whatever the slot held
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(loop_sound_stop)
  BLOCK(A::code + 0x38, 6)
    r.addiu(sp, sp, -24);
    r.lui(a1, hi(A::handle));
    r.lw(a1, lo(A::handle), a1);
    r.li(v0, -1);
    BEQ(a1, v0, A::code + 0x58, r.sw(ra, 16, sp));   // reset slot: nothing to stop
  BLOCK(A::code + 0x50, 2)
    JAL(res_stop_sound, r.nop());                     // a0 = the caller's id, a1 = the handle
  BLOCK(A::code + 0x58, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace shared
