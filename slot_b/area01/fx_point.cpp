// Moving effect point of an effect-pool record (a kind routine the walker runs with the
// fx_rec in a0): vec_a += vec_b (each component a 16-bit wrap), then res_spawn_effect (43,
// &vec_a) at the moved point. All three stores are made before the call.
// Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t trail_effect = 43;
}  // namespace

PSX_ROUTINE(8013D740, 8013D784)
  BLOCK(0x8013D740, 17)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, a0);
    r.lhu(v0, fx_rec::vec_a, a1);                       // x
    r.lhu(v1, fx_rec::vec_b, a1);
    r.lhu(a2, fx_rec::vec_b + 2, a1);
    r.lhu(a3, fx_rec::vec_b + 4, a1);
    r.addu(v0, v0, v1);
    r.sh(v0, fx_rec::vec_a, a1);
    r.lhu(v0, fx_rec::vec_a + 2, a1);                   // y
    r.lhu(v1, fx_rec::vec_a + 4, a1);                   // z
    r.addu(v0, v0, a2);
    r.addu(v1, v1, a3);
    r.sh(v0, fx_rec::vec_a + 2, a1);
    r.li(a0, trail_effect);
    JAL(res_spawn_effect, r.sh(v1, fx_rec::vec_a + 4, a1));
  BLOCK(0x8013D784, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
