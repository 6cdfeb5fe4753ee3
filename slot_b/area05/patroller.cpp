// The home patroller (update routine 0x801411B8, a0 = actor, once per frame).
//
// The kind's set-up runs once (flags bit 3): shadow 50, turn rate 91, speed, timer and
// animation 0, flags bit 16 and then bit 3 set, animation 0 from its first frame. Every frame
// then res_actor_begin_frame, res_patrol_actor_home (actor, home x, home z, range, at sp+16
// (speed >> 3) + 4) and, on actor_rec.state: 1 watch (res_test_player_in_reach (actor, 350)
// non-zero: state 2); 2 target pick (res_pick_actor_target (actor, 20, 80, -6) non-zero:
// speed 0, state 1); any other state nothing more.
//
// Frame 40 bytes: s0 (the actor) at sp+24, s1 (1 from the patrol call on) at +28, ra at +32;
// sp+16 carries the patrol's fifth argument.
#include "psx_routine.h"
#include "guest/area05/flyer_kinds.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t set_up_bit = 8;
constexpr int16_t shadow = 50, turn_rate = 91;
constexpr int16_t patrol_bit_hi = 1;                 // bit 16, as lui's upper half
constexpr int16_t patrol_base_speed = 4;
constexpr int16_t reach = 350;
constexpr int16_t pick_a = 20, pick_b = 80, pick_c = -6;
constexpr uint32_t exit_block = 0x801412B0;
}  // namespace

PSX_ROUTINE(801411B8, 8014122C, 80141254, 80141280, 801412A0)
  BLOCK(0x801411B8, 10)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, set_up_bit);
    BNE(v0, zero, 0x80141220, r.nop());
  BLOCK(0x801411E0, 16)                               // one-time set-up
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lui(a0, patrol_bit_hi);
    r.sh(zero, actor_rec::speed, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.sb(zero, actor_rec::timer, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.or_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.ori(v0, v0, set_up_bit);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  // ---- every frame ----
  BLOCK(0x80141220, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8014122C, 10)                               // the patrol about home
    r.lh(v0, actor_rec::speed, s0);
    r.lh(a1, actor_rec::home, s0);
    r.lh(a2, actor_rec::home + 4, s0);
    r.lh(a3, actor_rec::range_b, s0);
    r.sra(v0, v0, 3);
    r.addiu(v0, v0, patrol_base_speed);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_patrol_actor_home, r.li(s1, patroller_watch));
  BLOCK(0x80141254, 4)                                // state dispatch
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    BEQ(v0, s1, 0x80141274, r.li(v1, patroller_pick));
  BLOCK(0x80141264, 2)
    BEQ(v0, v1, 0x80141290, r.move(a0, s0));
  BLOCK(0x8014126C, 2)
    J(exit_block, r.nop());
  // ---- state 1: watch ----
  BLOCK(0x80141274, 3)
    r.move(a0, s0);
    JAL(res_test_player_in_reach, r.li(a1, reach));
  BLOCK(0x80141280, 2)
    BEQ(v0, zero, exit_block, r.li(v0, patroller_pick));
  BLOCK(0x80141288, 2)
    J(exit_block, r.sb(v0, actor_rec::state, s0));
  // ---- state 2: target pick ----
  BLOCK(0x80141290, 4)
    r.li(a1, pick_a);
    r.li(a2, pick_b);
    JAL(res_pick_actor_target, r.li(a3, pick_c));
  BLOCK(0x801412A0, 2)
    BEQ(v0, zero, exit_block, r.nop());
  BLOCK(0x801412A8, 2)                                // a target: speed 0, watching again
    r.sh(zero, actor_rec::speed, s0);
    r.sb(s1, actor_rec::state, s0);
  BLOCK(0x801412B0, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
