// The computer opponent's set-up (guest 0x80112F68) and phase reset (0x80112FC0).
//
//   0x80112F68  a0 = record, a1 = profile selector (the player set-up passes 0): the profile
//               gv_cpu_profile_index while bit 0x200 of gv_scene_flags is set, else
//               (a1 & 1) + 1; the entry 0x8012E7E8 + 32 x index (index as s16). Stores, in
//               this order, cpu_profile, cpu_part_timer[1] = 0, cpu_part_timer[0] = 0 and
//               cpu_phase = the profile's phase_reload[0], which is left in v0.
//   0x80112FC0  a0 = record with its profile set: cpu_phase := phase_reload[0] (also v0);
//               the part timers stay.
// Leaves, no calls; neither checks its input.
#include "psx_routine.h"
#include "guest/region/opponent.h"
#include "guest/region/screen.h"

using namespace psx;
using namespace region;

namespace {
namespace P = region_player_rec;
namespace C = region_cpu_profile_rec;
constexpr int16_t profile_shift = 5;   // 32-byte entries
}  // namespace

PSX_ROUTINE(80112F68)
  BLOCK(0x80112F68, 5)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, scene_cpu_profile);
    BEQ(v0, zero, 0x80112F84, r.andi(v1, a1, 1));
  BLOCK(0x80112F7C, 2)                                  // the game flow's profile
    J(0x80112F88, r.lhu(v1, gp_rel(gv_cpu_profile_index), gp));
  BLOCK(0x80112F84, 1)                                  // the selector's
    r.addiu(v1, v1, 1);
  BLOCK(0x80112F88, 13)
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sll(v1, v1, profile_shift);
    r.lui(v0, hi(gv_cpu_profile_table));
    r.addiu(v0, v0, lo(gv_cpu_profile_table));
    r.addu(v1, v1, v0);
    r.sw(v1, P::cpu_profile, a0);
    r.sh(zero, P::cpu_part_timer + 2, a0);
    r.sh(zero, P::cpu_part_timer, a0);
    r.lhu(v0, C::phase_reload, v1);
    r.nop();
    JR(ra, r.sh(v0, P::cpu_phase, a0));
PSX_END

PSX_ROUTINE(80112FC0)
  BLOCK(0x80112FC0, 6)
    r.lw(v0, P::cpu_profile, a0);
    r.nop();
    r.lhu(v0, C::phase_reload, v0);
    r.nop();
    JR(ra, r.sh(v0, P::cpu_phase, a0));
PSX_END
