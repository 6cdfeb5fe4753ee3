// The warden's home-range test (0x8013D520, a0 = the warden's actor_rec): v0 = 1 when the
// player stands outside the circle of radius range + 200 around the home point (x and z),
// else 0. The squares and their sum are the low 32 bits (a sum that wraps to a value not
// above r * r answers 0) and the compare is signed. No frame and no call; only v0, v1, a1,
// a2, hi and lo change.
#include "psx_routine.h"
#include "guest/area08/warden.h"
#include "guest/records.h"

using namespace psx;
using namespace area08;

namespace {
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t range_margin = 200;
}  // namespace

PSX_ROUTINE(8013D520)
  BLOCK(0x8013D520, 22)
    r.lui(v1, hi(gv_player_x));
    r.lw(v1, lo(gv_player_x), v1);
    r.lh(v0, home_x, a0);
    r.lui(a1, hi(gv_player_z));
    r.lw(a1, lo(gv_player_z), a1);
    r.lh(a2, home_z, a0);
    r.subu(v1, v1, v0);                               // dx
    r.mult(v1, v1);
    r.subu(a1, a1, a2);                               // dz
    r.lh(v0, actor_rec::range, a0);
    r.mflo(v1);
    r.addiu(v0, v0, range_margin);                    // r
    r.nop();
    r.mult(a1, a1);
    r.mflo(a1);
    r.addu(v1, v1, a1);                               // dx * dx + dz * dz
    r.nop();
    r.mult(v0, v0);
    r.mflo(v0);
    r.nop();
    JR(ra, r.slt(v0, v0, v1));
PSX_END
