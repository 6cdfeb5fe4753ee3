// area18's effect-group spawner (0x8013F0C0, no arguments): one effect group of kind 200 at a
// random point on the player's level within 64 of the player in x and z.
//
// A first draw of gv_rand_seed bounds the point loop at 3..10 passes; each pass stores the
// player's y, x + 0..127 - 64 from gv_rand_seed2, a new bound from gv_rand_seed and z + 0..127 -
// 64 from gv_rand_seed2 into the one point at sp+16 (s16 x, y, z), and the loop goes on while the
// pass count is below the bound drawn last. Then res_spawn_effect_group (200, the point,
// effect_group_params 0x8013F248, 0), whose v0 is handed back. Frame 32: ra at sp+24.
#include "psx_routine.h"
#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area18;

namespace {
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr int16_t seed_a = lo(gv_rand_seed), seed_b = lo(gv_rand_seed2);
constexpr int16_t spread = 0x7F, half_spread = -64;
constexpr int16_t least_passes = 3;
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));
static_assert(hi(player_x) == hi(player_x + 8));
}  // namespace

// 3 instructions: a3 := the loop bound from the draw in v0.
#define PASS_BOUND()                                  \
    r.srl(v0, v0, 8);                                 \
    r.andi(v0, v0, 7);                                \
    r.addiu(a3, v0, least_passes)

// 11 instructions: a gv_rand_seed2 draw; the player's coordinate in `from` plus 0..127 - 64,
// stored at `at`(sp).
#define SPREAD_FROM(from, at)                         \
    SEED_ADVANCE(v0, v1, seed_b, t0, r.nop());        \
    r.srl(v0, v0, 8);                                 \
    r.andi(v0, v0, spread);                           \
    r.addu(v0, from, v0);                             \
    r.addiu(v0, v0, half_spread);                     \
    r.sh(v0, at, sp)

// The body "holds only the return block", 0x8013F1A4.
PSX_BODY_ACCEPTS(8013F0C0, 8013F1A4)
PSX_ROUTINE(8013F0C0, 8013F1A4)
  BLOCK(0x8013F0C0, 16)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lui(t0, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, seed_a, t0, r.move(t1, zero));
    PASS_BOUND();
    r.lui(v0, hi(player_x));
    r.lhu(t2, lo(player_x), v0);
    r.lhu(t3, lo(player_x) + 4, v0);
    r.lhu(t4, lo(player_x) + 8, v0);
  BLOCK(0x8013F100, 36)                                 // one trial point
    r.addiu(t1, t1, 1);
    r.sh(t3, 18, sp);
    SPREAD_FROM(t2, 16);
    SEED_ADVANCE(v0, v1, seed_a, t0, r.nop());
    PASS_BOUND();
    SPREAD_FROM(t4, 20);
    r.slt(v0, t1, a3);
    BNE(v0, zero, 0x8013F100, r.li(a0, spawner_group_kind));
  BLOCK(0x8013F190, 5)
    r.addiu(a1, sp, 16);
    r.lui(a2, hi(effect_group_params));
    r.addiu(a2, a2, lo(effect_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013F1A4, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef PASS_BOUND
#undef SPREAD_FROM
