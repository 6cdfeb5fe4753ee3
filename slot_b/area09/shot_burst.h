// The burst a shot of area09's shot module ends in, which area18 carries again 0x292C bytes
// lower: one source, a template over a layout giving its start (every other code address keeps
// its distance).
//
//   shot_end_burst  A::burst. a0 = the shot record, whose first three s16 are its point: the
//                   point copied once to sp+16..20, then 16 passes of res_spawn_effect(10, that
//                   copy), each odd pass followed by res_spawn_effect(22, the copy), then kinds 5
//                   and 0x108: 26 effects at the point the shot had at the call. v0 as the last
//                   res_spawn_effect leaves it. Frame 32: s0 (the pass) +24, ra +28.
#pragma once

#include "psx_routine.h"
#include "guest/resident.h"

namespace area09 {
using namespace psx;

namespace burst {
constexpr int16_t point = 16;                         // the copy of the shot's point in the frame
constexpr int16_t passes = 16;
constexpr int16_t spark = 10, flash = 22;             // every pass; odd passes
constexpr int16_t smoke = 5, ring = 0x108;            // once, after the passes
}  // namespace burst

PSX_CODE(shot_end_burst)
  using namespace burst;
  BLOCK(A::burst, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    r.lhu(v0, 0, a0);                                  // the point, read once
    r.nop();
    r.sh(v0, point, sp);
    r.lhu(v0, 2, a0);
    r.nop();
    r.sh(v0, point + 2, sp);
    r.lhu(v0, 4, a0);
    r.move(s0, zero);
    r.sh(v0, point + 4, sp);
  BLOCK(A::burst + 0x30, 3)                            // each pass
    r.li(a0, spark);
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(A::burst + 0x3C, 3)
    r.andi(v0, s0, 1);
    BEQ(v0, zero, A::burst + 0x50, r.li(a0, flash));
  BLOCK(A::burst + 0x48, 2)                            // odd passes
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(A::burst + 0x50, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, passes);
    BNE(v0, zero, A::burst + 0x30, r.nop());
  BLOCK(A::burst + 0x60, 3)
    r.li(a0, smoke);
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(A::burst + 0x6C, 3)
    r.li(a0, ring);
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(A::burst + 0x78, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area09
