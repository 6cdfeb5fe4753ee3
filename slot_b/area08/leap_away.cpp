// The 20-state actor's leap-away reaction and the effect burst it sets off.
//
// 0x8013D100 (a0 = actor_rec, kept in s0; frame 24 bytes, s0 at sp+16, ra at sp+20): only
// when bits 28-31 of actor_rec.link are 11 it starts the leap: state 6 and animation 6 from
// its first frame, the hold bit cleared, speed 240, vel y -120 (upward); the heading points
// from the player to the actor (res_atan2 of the 32-bit differences, rem 4096) and angle2
// with work_vec x / z (cos / sin) point the other way, toward the player; move_result 0; the
// burst 200 above the actor, actor sound 180, sounds 95 and 21; v0 = 1. Any other link kind:
// v0 = 0 and nothing written.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "slot_b/area08/burst08_code.h"
#include "slot_b/area08/effect_burst.h"

using namespace psx;
using namespace area08;

namespace {
struct Area08Burst {
    static constexpr uint32_t code = effect_burst;
};
static_assert(hi(gv_player_x) == hi(gv_player_z));
}  // namespace

PSX_ROUTINE_USING(8013D000, area08::effect_burst_code<Area08Burst>, 8013D05C, 8013D0D8)

PSX_ROUTINE(8013D100, 8013D184, 8013D1D8, 8013D1E4, 8013D200, 8013D20C, 8013D214, 8013D21C)
  BLOCK(0x8013D100, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, leap_link_kind);
    r.srl(v0, v0, 28);                                // the link kind
    BNE(v0, v1, 0x8013D220, r.move(v0, zero));
  BLOCK(0x8013D124, 24)                               // the leap: state, animation, speeds
    r.li(v0, leap_state);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    CLEAR_HOLD_BIT(s0, v0, v1);
    r.li(v0, leap_speed);
    r.sh(v0, actor_rec::speed, s0);
    r.li(v0, static_cast<uint32_t>(leap_rise));
    r.sh(v0, actor_rec::vel + 2, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, leap_state * anim_entry::size + anim_entry::first, v0);
    r.lui(t0, hi(gv_player_x));
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(a0, actor_rec::pos, s0);
    r.lw(v1, lo(gv_player_x), t0);
    r.lw(a1, actor_rec::pos + 8, s0);
    r.lw(v0, lo(gv_player_z), t0);
    r.subu(a0, a0, v1);                               // away from the player
    JAL(res_atan2, r.subu(a1, a1, v0));
  BLOCK(0x8013D184, 21)                               // heading, and angle2 half a turn round
    REM4096(v0, v0, v1);
    r.sh(v0, actor_rec::heading, s0);
    r.lh(v0, actor_rec::heading, s0);
    r.nop();
    r.addiu(v0, v0, 2048);
    REM4096(v0, v0, v1);
    r.sh(v0, actor_rec::angle2, s0);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    JAL(res_cos, r.nop());
  BLOCK(0x8013D1D8, 3)
    r.sh(v0, actor_rec::work_vec, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x8013D1E4, 7)
    r.sh(v0, actor_rec::work_vec + 4, s0);
    r.sh(zero, actor_rec::move_result, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.li(a2, static_cast<uint32_t>(leap_burst_lift));
    JAL(effect_burst, r.move(a3, zero));
  BLOCK(0x8013D200, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, leap_sound));
  BLOCK(0x8013D20C, 2)
    JAL(res_play_sound, r.li(a0, leap_sound_b));
  BLOCK(0x8013D214, 2)
    JAL(res_play_sound, r.li(a0, leap_sound_c));
  BLOCK(0x8013D21C, 1)
    r.li(v0, 1);
  BLOCK(0x8013D220, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
