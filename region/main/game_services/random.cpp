// The region program's pseudo-random generator (guest 0x80111C0C reseed, 0x80111C1C next):
// one halfword of state, gv_region_seed (gp-relative). A step from s: t = s - 30875;
// u = (t rotated left by 9) ^ 0xBCDE; w = (u rotated right by 2) + 6505; the new state is
// s + (w rotated right by 1), all in 16 bits (the rotations work on the low halves of 32-bit
// words; the bits above bit 15 never reach the state). v0 = the new state sign-extended.
// Leaf routines, one block each.
#include "psx_routine.h"
#include "guest/region/game_services.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t seed = gp_rel(gv_region_seed);
}  // namespace

PSX_ROUTINE(80111C0C)
  BLOCK(0x80111C0C, 4)
    r.li(v0, rand_reseed_value);
    r.sh(v0, seed, gp);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80111C1C)
  BLOCK(0x80111C1C, 22)
    r.lhu(v0, seed, gp);
    r.nop();
    r.addiu(a0, v0, static_cast<int16_t>(-rand_step_offset));
    r.andi(v1, a0, 0xFFFF);                             // rotate left by 9
    r.srl(v1, v1, 7);
    r.sll(a0, a0, 9);
    r.or_(v1, a0, v1);
    r.xori(v1, v1, rand_step_mask);
    r.andi(a0, v1, 0xFFFF);                             // rotate right by 2
    r.srl(a0, a0, 2);
    r.sll(v1, v1, 14);
    r.or_(a0, v1, a0);
    r.addiu(a0, a0, static_cast<int16_t>(rand_step_add));
    r.andi(v1, a0, 0xFFFF);                             // rotate right by 1
    r.srl(v1, v1, 1);
    r.sll(a0, a0, 15);
    r.or_(v1, v1, a0);
    r.addu(v0, v0, v1);
    r.sh(v0, seed, gp);
    r.sll(v0, v0, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END
