// The knock-out launch of a scene object (guest 0x8013F78C): a0 = a record of the
// stage_obj_rec layout, a1..a3 = the launch velocity x, y, z (low halves stored). The record
// takes fly_vel and status 2 (in flight; the main sequencer moves it from then on), the
// fourth halfword of fly_vel is cleared, and three effects start at its anchor_a: a point
// effect of strength 0x300, the emitted definition 3 of gv_stage_effect_defs with a spread
// vector of three draws of gv_rand_seed ((n >> 4) & 0xFF0 each, bits 8-15 of the new seed
// times 16), and effect kind 0x109, whose v0 is handed back.
//
// Frame 40: s0 at sp+32, ra at +36; s0 = the record + 0x74 (&anchor_a) across the calls.
// The spread vector lies at sp+24..+28 and the word at sp+16 (fifth argument) points at it.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t point_strength = 0x300;
constexpr uint32_t launch_def = gv_stage_effect_defs + 3 * stage_effect_def_size;   // 0x80144068
constexpr uint32_t launch_effect = 0x109;
constexpr int16_t seed = lo(gv_rand_seed);
constexpr int16_t spread = 24;                        // sp+24: the spread vector
// Fields from s0 = the record + 0x74.
constexpr int16_t fly_vel_w = stage_obj_rec::fly_vel + 6 - stage_obj_rec::anchor_a;

static_assert(launch_def == 0x80144068 && hi(launch_def) == 0x8014);
}  // namespace

PSX_ROUTINE(8013F78C, 8013F7CC, 8013F850, 8013F85C)
  BLOCK(0x8013F78C, 16)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.sh(a1, stage_obj_rec::fly_vel, s0);
    r.sh(a2, stage_obj_rec::fly_vel + 2, s0);
    r.sh(a3, stage_obj_rec::fly_vel + 4, s0);
    r.li(v0, stage_obj_flying);
    r.sb(v0, stage_obj_rec::status, s0);
    r.addiu(s0, s0, stage_obj_rec::anchor_a);
    r.move(a0, s0);
    r.move(a1, zero);
    r.li(a2, point_strength);
    r.move(a3, zero);
    JAL(res_start_point_effect, r.sh(zero, fly_vel_w, s0));
  BLOCK(0x8013F7CC, 33)                               // the spread vector: three draws
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed, v1, r.lui(a1, hi(launch_def)));
    r.srl(v0, v0, 4);
    r.andi(v0, v0, 0xFF0);
    r.sh(v0, spread, sp);
    SEED_ADVANCE(v0, a0, seed, v1, r.addiu(a1, a1, lo(launch_def)));
    r.srl(v0, v0, 4);
    r.andi(v0, v0, 0xFF0);
    r.sh(v0, spread + 2, sp);
    SEED_ADVANCE(v0, a0, seed, v1, r.li(a2, 1));
    r.srl(v0, v0, 4);
    r.andi(v0, v0, 0xFF0);
    r.sh(v0, spread + 4, sp);
    r.addiu(v0, sp, spread);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013F850, 3)
    r.li(a0, launch_effect);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013F85C, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
