// The mine burst effects (guest 0x8013F838, a0 = a point, three s16): all at the caller's
// point, in this order - the burst 0x8013DE24 twice (eight effect groups 0xCE each), effect
// 0x112, effect group 0xD4, the point effect (1, 512, 0) and the mine's own definition
// sp2_piece_burst_def emitted once. Nothing is returned; the point is neither copied nor
// written.
//
// Frame 32: the fifth argument word at sp+16, s0 at sp+24, ra at +28; s0 = the point.
#include "psx_routine.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"

using namespace psx;

namespace {
constexpr uint32_t burst = 0x8013DE24;                // a0 = point: eight effect groups
constexpr uint32_t burst_effect = 0x112, burst_group = 0xD4;
constexpr uint32_t point_effect_kind = 1, point_effect_strength = 512;
}  // namespace

PSX_ROUTINE(8013F838, 8013F84C, 8013F854, 8013F860, 8013F878, 8013F88C, 8013F8A8)
  BLOCK(0x8013F838, 5)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    JAL(burst, r.move(s0, a0));
  BLOCK(0x8013F84C, 2)
    JAL(burst, r.move(a0, s0));
  BLOCK(0x8013F854, 3)
    r.li(a0, burst_effect);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013F860, 6)
    r.li(a0, burst_group);
    r.move(a1, s0);
    r.lui(a2, hi(sp2_group_params));
    r.addiu(a2, a2, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013F878, 5)
    r.move(a0, s0);
    r.li(a1, point_effect_kind);
    r.li(a2, point_effect_strength);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8013F88C, 7)
    r.sw(zero, 16, sp);
    r.move(a0, s0);
    r.lui(a1, hi(sp2_piece_burst_def));
    r.addiu(a1, a1, lo(sp2_piece_burst_def));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013F8A8, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
