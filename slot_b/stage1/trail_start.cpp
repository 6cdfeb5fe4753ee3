// The trail start (guest 0x8013E4D0): a0 = the fixed point, a1 = the moving point (eight
// bytes each: s16 x, y, z and a fourth halfword). The ring slot gv_stage_trail_next names is
// filled whatever it holds - count 7, byte +0x0D = 1, the eight bytes at a0 copied (two
// unaligned words), target = a1, seed = (n >> 4) & 0xFF0 of one advance of gv_rand_seed -
// and the index moves on modulo 16, so the seventeenth trail overwrites the first. Leaf,
// no frame; t0 = the page of gv_stage_trail_next, v1 the slot.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/stage1/records.h"

using namespace psx;

namespace {
constexpr int16_t trail_next = lo(gv_stage_trail_next);
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t start_count = 7;
static_assert(hi(gv_stage_trail_next) == hi(gv_stage_trails));
}  // namespace

PSX_ROUTINE(8013E4D0)
  BLOCK(0x8013E4D0, 32)
    r.lui(t0, hi(gv_stage_trail_next));
    r.lbu(v0, trail_next, t0);
    r.lui(v1, hi(gv_stage_trails));
    r.sll(v0, v0, 4);
    r.addiu(v1, v1, lo(gv_stage_trails));
    r.addu(v1, v0, v1);                               // the slot
    r.li(v0, start_count);
    r.sb(v0, stage_trail_rec::count, v1);
    r.li(v0, 1);
    r.sb(v0, stage_trail_rec::filled, v1);
    r.lwl(v0, 3, a0);                                 // the fixed point, any alignment
    r.lwr(v0, 0, a0);
    r.lwl(a2, 7, a0);
    r.lwr(a2, 4, a0);
    r.swl(v0, stage_trail_rec::point + 3, v1);
    r.swr(v0, stage_trail_rec::point, v1);
    r.swl(a2, stage_trail_rec::point + 7, v1);
    r.swr(a2, stage_trail_rec::point + 4, v1);
    r.sw(a1, stage_trail_rec::target, v1);
    r.lui(a2, hi(gv_rand_seed));
    r.lhu(v0, seed, a2);
    r.lbu(a0, trail_next, t0);                        // the index, read again
    r.sll(a1, v0, 2);
    r.addu(v0, a1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed, a2);
    r.srl(v0, v0, 4);
    r.andi(v0, v0, 0xFF0);
    r.sh(v0, stage_trail_rec::seed, v1);
    r.addiu(v1, a0, 1);                               // (index + 1) modulo 16
    BGEZ(v1, 0x8013E554, r.move(v0, v1));
  BLOCK(0x8013E550, 1)
    r.addiu(v0, v1, 15);
  BLOCK(0x8013E554, 4)
    r.andi(v0, v0, 0x1F0);
    r.subu(v0, v1, v0);
    JR(ra, r.sb(v0, trail_next, t0));
PSX_END
