// The main actor's wake test (0x8013E888) and wake step (0x8013E8EC).
//
// Wake test: res_test_player_near_point (actor, home x, pos y, home z, range at sp+16),
// home and range taken as signed halfwords and y as the full word. A non-zero answer
// gives 0; otherwise 1 when pos y - 300 < the player's y (signed words: the player is
// less than 300 above the actor, or below it; y grows downward), else 0.
// Frame: 32 bytes, s0 (the actor) at sp+24, ra at sp+28.
//
// Wake step: on a woken test, state 3 with animation 0 (slot_b/area01/wake_step.h).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area01/wake_step.h"

using namespace psx;

namespace {
constexpr uint32_t wake_test = 0x8013E888;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t wake_height = 300;

struct MainActorWake {
    static constexpr uint32_t code = 0x8013E8EC;
    static constexpr uint32_t wake_test = 0x8013E888;
    static constexpr int32_t woken_state = 3;
};
}  // namespace

PSX_ROUTINE(8013E888, 8013E8B4)
  BLOCK(0x8013E888, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lh(v0, actor_rec::range, s0);
    r.lh(a1, actor_rec::home, s0);                    // home x
    r.lw(a2, actor_rec::pos + 4, s0);                 // pos y
    r.lh(a3, actor_rec::home + 4, s0);                // home z
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013E8B4, 2)
    BNE(v0, zero, 0x8013E8D8, r.lui(v1, hi(player_y)));   // near test failed: not woken
  BLOCK(0x8013E8BC, 7)                                // height: y - 300 < player y
    r.lw(v0, actor_rec::pos + 4, s0);
    r.lw(v1, lo(player_y), v1);
    r.nop();
    r.addiu(v0, v0, -wake_height);
    r.slt(v0, v0, v1);
    J(0x8013E8DC, r.nop());
  BLOCK(0x8013E8D8, 1)
    r.move(v0, zero);
  BLOCK(0x8013E8DC, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE_USING(8013E8EC, area01::wake_step<MainActorWake>, 8013E900)
static_assert(MainActorWake::wake_test == wake_test);
