// Shot start (guest 0x80140020): takes the first free record of gv_sp3_shots (state 0, in
// address order) and puts it into the circling state: state 1, age 0, then three draws of
// the shared seed gv_rand_seed (seed := seed x 5 + 1, stored as 16 bits), in this order:
// orbit_angle := (new >> 4) & 0xFF0, orbit_rate := ((new >> 2) & 0xC0) - 96 (-96, -32, 32
// or 96), bob_angle := (new >> 4) & 0xFF0; body := 0; then the start sound
// res_play_sound(142). Position, velocity, size and shade are left for the shot step and the
// throw. Answers v0 = 0 when a shot was started, 1 when all four were busy (nothing written,
// the seed untouched, no sound). Frame 24 bytes, ra at sp+16.
//
// The seed's new value stays in v0 between the draws: bits 8-15 of seed x 5 + 1 depend only
// on the low 16 bits that the next draw would load back. The routine ends at 0x801400E0; the
// words up to the shot step are not reached.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t start_sound = 142;
constexpr uint32_t angle_mask = 0xFF0;             // bits 8-15 of the seed, times 16
constexpr uint32_t rate_mask = 0xC0;               // bits 8-9 of the seed, times 64
constexpr int16_t rate_offset = -96;
constexpr uint32_t found = 0x80140058, done = 0x801400D0;
}  // namespace

PSX_ROUTINE(80140020, 801400CC)
  BLOCK(0x80140020, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.la(a0, gv_sp3_shots);
    r.move(v1, zero);                                 // records looked at
  BLOCK(0x80140034, 4)                                // the first free record
    r.lbu(v0, sp3_shot_rec::state, a0);
    r.addiu(v1, v1, 1);
    BEQ(v0, zero, found, r.li(v0, 1));
  BLOCK(0x80140044, 3)
    r.slti(v0, v1, sp3_shot_count);
    BNE(v0, zero, 0x80140034, r.addiu(a0, a0, sp3_shot_rec::stride));
  BLOCK(0x80140050, 2)
    J(done, r.li(v0, 1));                             // all busy
  // ---- circling, with three draws of the seed ----
  BLOCK(0x80140058, 29)
    r.sb(v0, sp3_shot_rec::state, a0);
    r.sb(zero, sp3_shot_rec::age, a0);
    r.lui(a1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), a1);
    r.sw(zero, sp3_shot_rec::body, a0);
    SEED_STEP_SWAPPED(v0, v1, lo(gv_rand_seed), a1);
    r.srl(v1, v0, 4);
    r.andi(v1, v1, angle_mask);
    r.sw(v1, sp3_shot_rec::orbit_angle, a0);
    SEED_STEP_SWAPPED(v0, v1, lo(gv_rand_seed), a1);
    r.srl(v1, v0, 2);
    r.andi(v1, v1, rate_mask);
    r.addiu(v1, v1, rate_offset);
    r.sh(v1, sp3_shot_rec::orbit_rate, a0);
    SEED_STEP_SWAPPED(v0, v1, lo(gv_rand_seed), a1);
    r.srl(v1, v0, 4);
    r.andi(v1, v1, angle_mask);
    r.sw(v1, sp3_shot_rec::bob_angle, a0);
    JAL(res_play_sound, r.li(a0, start_sound));
  BLOCK(0x801400CC, 1)
    r.move(v0, zero);
  BLOCK(0x801400D0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
