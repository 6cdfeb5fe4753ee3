// The effect-group burst of area02's task step handler (called from 0x8013E410 with no
// arguments): three groups of kind 200 through res_spawn_effect_group on the plane x = -4096,
// y = base + 6 (r - 128) and z = 300 + 6 (r - 128) from two draws of gv_rand_seed each, all
// with the parameter block gv_group_params. The base is -3419 while the player is high up
// (pos y < -1940, y grows downward) and -383 otherwise; the two variants are the same code
// with only that constant different. v0 = 0 (the last loop test).
//
// Frame 48 bytes: the point (three s16) at sp+0x10, s0 (groups started) at sp+0x18, s1 (the
// seed's base) +0x1C, s2 (the parameter block's base) +0x20, s3 (-4096) +0x24, ra +0x28.
#include "psx_routine.h"
#include "guest/area02/drive.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace {
using namespace psx;

constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t high_up = -1940;
constexpr int16_t group_kind = 200, plane_x = -4096, mid_z = 300;
constexpr int16_t seed = lo(gv_rand_seed);

// The rest of a draw once the seed is loaded into v0 (and its load slot filled): the seed
// advanced and stored back, then v0 := 6 (r - 128) + `add`.
PSX_INLINE void spread(Cpu& r, int16_t add) {
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed, s1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, add);
}

// The registers of the loop, then the three groups at heights around `base_y`; the loop
// runs from `loop` and resumes after each call at `resume`.
#define PSX_GROUP_VARIANT(start, loop, resume, base_y, after)                 \
  BLOCK(start, 5)                                                             \
    r.move(s0, zero);                                                         \
    r.lui(s1, hi(gv_rand_seed));                                              \
    r.lui(s2, hi(gv_group_params));                                           \
    r.li(s3, static_cast<uint32_t>(plane_x));                                 \
    r.li(a0, group_kind);                                                     \
  BLOCK(loop, 32)                                                             \
    r.sh(s3, 0x10, sp);                                                       \
    r.lhu(v0, seed, s1);                                                      \
    r.addiu(s0, s0, 1);                                                       \
    spread(r, base_y);                                                        \
    r.sh(v0, 0x12, sp);                                                       \
    r.lhu(v0, seed, s1);                                                      \
    r.addiu(a1, sp, 0x10);                                                    \
    spread(r, mid_z);                                                         \
    r.sh(v0, 0x14, sp);                                                       \
    r.addiu(a2, s2, lo(gv_group_params));                                     \
    JAL(res_spawn_effect_group, r.move(a3, zero));                            \
  BLOCK(resume, 3)                                                            \
    r.slti(v0, s0, 3);                                                        \
    BNE(v0, zero, loop, r.li(a0, group_kind));                                \
    after

}  // namespace

PSX_ROUTINE(801426B0, 8014276C, 80142814)
  BLOCK(0x801426B0, 10)
    r.addiu(sp, sp, -48);
    r.sw(s0, 0x18, sp);
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.sw(s3, 0x24, sp);
    r.sw(s2, 0x20, sp);
    r.slti(v0, v0, high_up);
    r.sw(s1, 0x1C, sp);
    BEQ(v0, zero, 0x80142780, r.sw(ra, 0x28, sp));    // not high up: the low variant
  PSX_GROUP_VARIANT(0x801426D8, 0x801426EC, 0x8014276C, -3419,
  BLOCK(0x80142778, 2)
    J(0x80142820, r.nop());)
  PSX_GROUP_VARIANT(0x80142780, 0x80142794, 0x80142814, -383, )
  BLOCK(0x80142820, 7)
    r.lw(ra, 0x28, sp);
    r.lw(s3, 0x24, sp);
    r.lw(s2, 0x20, sp);
    r.lw(s1, 0x1C, sp);
    r.lw(s0, 0x18, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
