// area13's shot routine (0x8013DDD8), registered by the column base's set-up through the pool
// reset and called once per frame by the resident program, no argument: every live record of
// the 32-record shot pool, from the last (0x80141684) down to the first, loses a frame of life
// (its life byte, tested signed, is non-zero: 0 is a free record), moves by its velocity
// (16-bit sums), shows res_emit_at_point at its new position and runs the contact step, which
// gives the shot's owner a sphere there when the player is near. A shot is still moved, shown
// and tested on the frame its life runs out. The same walk as area03's mover
// (slot_b/area03/shots.h), without its contact flag and with the plain point effect.
// Frame 32 bytes: s0 (record) +16, s1 (index) +20, ra +24.
#include "psx_routine.h"
#include "guest/area13/column.h"
#include "guest/resident.h"
#include "slot_b/area03/shots.h"

using namespace psx;
using namespace area13;

// The body "resumes at the block starts 0x8013DDF8, 0x8013DE08, 0x8013DE44, 0x8013DE4C and
// 0x8013DE58".
PSX_BODY_ACCEPTS(8013DDD8, 8013DDF8, 8013DE08, 8013DE44, 8013DE4C, 8013DE58)
PSX_ROUTINE(8013DDD8, 8013DE44, 8013DE4C)
  BLOCK(0x8013DDD8, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.li(s1, area13_shots::count - 1);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(a13_shot_pool));
    r.addiu(s0, s0, lo(a13_shot_pool));
    r.addiu(s0, s0, area03::shot::stride * (area13_shots::count - 1));   // the last record first
    r.sw(ra, 24, sp);
  BLOCK(0x8013DDF8, 4)                                  // each record
    r.lb(v0, area03::shot::life, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DE4C, r.addiu(v0, v0, -1));    // free
  BLOCK(0x8013DE08, 15)
    SHOT_LIFE_AND_MOVE(s0);
    JAL(res_emit_at_point, r.move(a0, s0));            // at the new position
  BLOCK(0x8013DE44, 2)
    JAL(area13_shots::contact, r.move(a0, s0));
  BLOCK(0x8013DE4C, 3)
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013DDF8, r.addiu(s0, s0, -area03::shot::stride));
  BLOCK(0x8013DE58, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
