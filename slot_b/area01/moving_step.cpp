// The main actor's moving step (0x8013E814), state-4 entry (0x8013E4C4) and speed ramp
// (0x8013E308), each called with the actor in a0.
//
// Speed ramp: res_ramp_actor_speed (actor, goal 25, step 4, 0); the low half of its
// answer, sign-extended, is the speed. Frame: 24 bytes, ra at sp+16.
//
// State-4 entry (leaf, a1 = animation; only its low byte counts): the animation, state 4,
// timer 0, flags bit 0 cleared, then the first frame of the animation, in that order of
// stores; the entry and the flags are read before the timer is stored. v0 = the flags.
//
// Moving step: res_adjust_actor_motion (actor, speed), then res_test_player_near_point
// (actor, pos x, pos y, pos z, 700 at sp+16) on the full position words; an answer of 0
// (the player is near) starts the strike with animation 11. Either way res_move_actor and
// the frame sound cue (0, 18) follow. Frame: 32 bytes, s0 (the actor) at sp+24, ra at
// sp+28.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t speed_ramp = 0x8013E308;
constexpr uint32_t strike_entry = 0x8013E4C4;
constexpr uint32_t sound_cue = 0x8013E654;

constexpr int16_t speed_goal = 25;
constexpr int16_t speed_step = 4;
constexpr int16_t strike_distance = 700;
constexpr int16_t state_strike = 4;
constexpr int16_t anim_strike = 11;
constexpr int16_t cue_a = 0;
constexpr int16_t cue_b = 18;
}  // namespace

PSX_ROUTINE(8013E308, 8013E320)
  BLOCK(0x8013E308, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a1, speed_goal);
    r.li(a2, speed_step);
    JAL(res_ramp_actor_speed, r.move(a3, zero));
  BLOCK(0x8013E320, 5)
    r.lw(ra, 16, sp);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // the speed as s16
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E4C4)
  BLOCK(0x8013E4C4, 15)
    r.lw(v1, actor_rec::anim_table, a0);
    r.andi(a1, a1, 0xFF);
    r.sb(a1, actor_rec::anim, a0);
    r.sll(a1, a1, 2);
    r.addu(v1, v1, a1);                               // the animation's entry
    r.li(v0, state_strike);
    r.sb(v0, actor_rec::state, a0);
    r.lhu(v1, 0, v1);                                 // its first frame
    r.lw(v0, actor_rec::flags, a0);
    r.sb(zero, actor_rec::timer, a0);
    r.li(a1, -2);
    r.and_(v0, v0, a1);                               // a new strike has not hit
    r.sw(v0, actor_rec::flags, a0);
    JR(ra, r.sh(v1, actor_rec::anim_frame, a0));
PSX_END

PSX_ROUTINE(8013E814, 8013E828, 8013E834, 8013E850, 8013E860, 8013E868, 8013E878)
  BLOCK(0x8013E814, 5)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    JAL(speed_ramp, r.move(s0, a0));
  BLOCK(0x8013E828, 3)
    r.move(a0, s0);
    JAL(res_adjust_actor_motion, r.move(a1, v0));
  BLOCK(0x8013E834, 7)
    r.li(v0, strike_distance);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    r.lw(a1, actor_rec::pos, s0);
    r.lw(a2, actor_rec::pos + 4, s0);
    JAL(res_test_player_near_point, r.lw(a3, actor_rec::pos + 8, s0));
  BLOCK(0x8013E850, 2)
    BNE(v0, zero, 0x8013E860, r.move(a0, s0));        // the player is not near
  BLOCK(0x8013E858, 2)
    JAL(strike_entry, r.li(a1, anim_strike));
  BLOCK(0x8013E860, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013E868, 4)
    r.move(a0, s0);
    r.li(a1, cue_a);
    JAL(sound_cue, r.li(a2, cue_b));
  BLOCK(0x8013E878, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
