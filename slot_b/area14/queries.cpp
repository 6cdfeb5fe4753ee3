// Two queries several of area14's kinds call.
//
// 0x8013D280, the status check (no argument): v0 = 1 when res_query_status (4) reports 4 or
// more, else when res_query_event (0) does, else 0; the event query is not asked once the
// status query has reported. Frame 24: s0 (the level 4) +16, ra +20.
//
// 0x8013D2D0, the scene query at a point (a0 = three s32 x, y, z, only their low halves
// read): the 8-byte point at sp+16 cleared by res_memset, filled with (x, y - 50, z) and a
// zero pad, copied word by word (unaligned loads and stores) to sp+24, and that copy handed
// to res_scene_query (1, copy, 3, 1), then res_scene_query (3, copy, 3, 0); v0 = the second
// query's answer. Frame 40: s0 (the position) +32, ra +36.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;

namespace {
constexpr int16_t point = 16, copy = 24;
}  // namespace

PSX_ROUTINE(8013D280, 8013D298, 8013D2AC)
  BLOCK(0x8013D280, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.li(s0, status_level);
    JAL(res_query_status, r.move(a0, s0));
  BLOCK(0x8013D298, 3)
    r.slt(v0, v0, s0);
    BEQ(v0, zero, 0x8013D2BC, r.li(v0, 1));           // 4 or more: 1, the event not asked
  BLOCK(0x8013D2A4, 2)
    JAL(res_query_event, r.move(a0, zero));
  BLOCK(0x8013D2AC, 3)
    r.slt(v0, v0, s0);
    BEQ(v0, zero, 0x8013D2BC, r.li(v0, 1));
  BLOCK(0x8013D2B8, 1)
    r.move(v0, zero);                                 // neither reached 4
  BLOCK(0x8013D2BC, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013D2D0, 8013D2F4, 8013D34C, 8013D360)
  BLOCK(0x8013D2D0, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.addiu(a0, sp, point);
    r.move(a1, zero);
    r.li(a2, 8);
    JAL(res_memset, r.nop());
  BLOCK(0x8013D2F4, 22)                               // (x, y - 50, z, 0), then its copy
    r.lhu(v0, 0, s0);
    r.lhu(v1, 4, s0);
    r.lhu(a0, 8, s0);
    r.addiu(v1, v1, query_lift);
    r.sh(v0, point, sp);
    r.sh(v1, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.sh(zero, point + 6, sp);
    r.lwl(t0, point + 3, sp);
    r.lwr(t0, point, sp);
    r.lwl(t1, point + 7, sp);
    r.lwr(t1, point + 4, sp);
    r.nop();
    r.swl(t0, copy + 3, sp);
    r.swr(t0, copy, sp);
    r.swl(t1, copy + 7, sp);
    r.swr(t1, copy + 4, sp);
    r.li(a0, 1);
    r.addiu(a1, sp, copy);
    r.li(a2, 3);
    JAL(res_scene_query, r.li(a3, 1));
  BLOCK(0x8013D34C, 5)
    r.li(a0, 3);
    r.addiu(a1, sp, copy);
    r.li(a2, 3);
    JAL(res_scene_query, r.move(a3, zero));
  BLOCK(0x8013D360, 5)                                // v0: the second query's answer
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
