// The hover actor's update routine (0x8013E068, a0 = the actor, kept in s0), once per frame.
//
// Set-up while flags bit 3 is clear: turn rate 22, shadow 100, radius 200, class words 1 /
// 0x8101; with w the u16 at range_b: height, course angle and speed 0, flags bit 12 cleared
// and bit 9 set (stored), range_b = w - 400 (the radius of the goal circle), bit 19 cleared
// (stored again), range = w. Route mode (spawn_param not 0) calls res_actor_init_linked(0)
// and res_actor_init_free(1), then route index 0 and turn rate 91. The course reversal picks
// the first goal; animation 0 from its first frame; bit 3. The same call goes on with the
// dispatch: state - 1 (unsigned) below 5 indexes area10_hover_state_table, whose word is the case:
//   1 roam     speed down by 20 while not 0 (stopping at 0); the steer step at (speed >> 3) + 33 (at the
//              goal it has entered the lunge); the sight test: seen, state 3 with animation 2
//   2 lunge    F = the frame, L = the last frame (signed): before L - 25 a turn toward the
//              player (target mode only); from there the surge: the charge step at
//              3 (L - F) + 33 before L - 15, else 33 (arrived: the lunge again, nothing
//              more), then the strike sphere 400 ahead, radius 200; the lunge cues; at the
//              end of the animation state 4 with animation 0
//   3 charge   the charge step at 33 (its arrival enters the lunge)
//   4 coast    the coast step; from the first frame + 35 on the splash, state 5, speed 640
//   5 recoil   the recoil step; at the end of animation 0 the course reversal, state 1,
//              animation 0
// Frame 32 bytes: the fifth argument of res_turn_actor_toward (91) at sp+16, s0 at sp+24,
// ra at sp+28.
#include "psx_routine.h"
#include "guest/area10/hover.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"
#include "slot_b/area10/actor_code.h"
#include "slot_b/area10/hover_mends.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t frame_size = 32, arg5 = 16, save_s0 = 24, save_ra = 28;
constexpr int16_t pos_x = actor_rec::pos, pos_z = actor_rec::pos + 8;
constexpr uint16_t player_hi = 0x800F;
constexpr int16_t player_x = lo(gv_player + actor_rec::pos), player_z = lo(gv_player + actor_rec::pos + 8);

// Set-up values.
constexpr int16_t slow_turn = 22, route_turn = 91, shadow = 100, body_radius = 200;
constexpr int16_t class_a = 1;
constexpr uint16_t class_b = 0x8101;
constexpr uint32_t clear_bit12 = ~0x1000u, clear_bit19 = ~0x80000u;
constexpr int16_t set_bit9 = 0x200, circle_inset = 400;

// States and steps.
constexpr int16_t charge_state = 3, coast_state = 4, recoil_state = 5, roam_state = 1;
constexpr int16_t charge_anim = 2;
constexpr int16_t speed_step = 20, base_rate = 33, turn_until = 25, surge_until = 15;
constexpr int16_t turn_rate = 91, ahead = 400, strike_radius = 200, coast_frames = 35;
constexpr int16_t recoil_speed = 640;
}  // namespace

PSX_ROUTINE(8013E068, 8013E10C, 8013E118, 8013E12C, 8013E17C, 8013E1A8, 8013E1B8, 8013E1DC, 8013E254,
            8013E28C, 8013E2A0, 8013E2A8, 8013E2DC, 8013E2E8, 8013E2F0, 8013E2F8, 8013E328, 8013E33C,
            8013E344, 8013E374)
  BLOCK(0x8013E068, 9)
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(ra, save_ra, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013E148, r.li(v0, slow_turn));
  BLOCK(0x8013E08C, 28)                      // set-up: the body and the goal circle
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, body_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.lhu(v1, actor_rec::range_b, s0);       // w: the placement distance
    r.lw(v0, actor_rec::flags, s0);
    r.sh(zero, actor_rec::height, s0);
    r.sh(zero, actor_rec::angle2, s0);
    r.sh(zero, actor_rec::speed, s0);
    r.li(a0, clear_bit12);
    r.and_(v0, v0, a0);
    r.ori(v0, v0, set_bit9);
    r.sw(v0, actor_rec::flags, s0);
    r.addiu(a0, v1, -circle_inset);
    r.sh(a0, actor_rec::range_b, s0);
    r.li(a0, clear_bit19);                   // lui + ori
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.sh(v1, actor_rec::range, s0);
    BEQ(v0, zero, 0x8013E124, r.nop());      // target mode: no placement calls
  BLOCK(0x8013E0FC, 4)                       // route mode
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_actor_init_linked, r.nop());
  BLOCK(0x8013E10C, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013E118, 3)
    r.sb(zero, actor_rec::flag_8e, s0);
    r.li(v0, route_turn);
    r.sh(v0, actor_rec::turn_rate, s0);
  BLOCK(0x8013E124, 2)                       // the first goal
    JAL(hover_turn_about, r.move(a0, s0));
  BLOCK(0x8013E12C, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    ANIM0_AND_SET_UP_DONE();
  STATE_TABLE_DISPATCH(0x8013E148, hover_state_count, area10_hover_state_table, 0x8013E390,
                       0x8013E17C, 0x8013E1DC, 0x8013E2DC, 0x8013E2F0, 0x8013E33C);
  BLOCK(0x8013E17C, 4)                       // 1 roam: the speed runs down
    r.lh(v0, actor_rec::speed, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E190, r.addiu(v0, v0, -speed_step));
  BLOCK(0x8013E18C, 1)
    keep_speed_at_zero(r);                   // stops at 0
    r.sh(v0, actor_rec::speed, s0);
  BLOCK(0x8013E190, 6)                       // the steer step at (speed >> 3) + 33
    r.lh(a1, actor_rec::speed, s0);
    r.nop();
    r.sra(a1, a1, 3);
    r.addiu(a1, a1, base_rate);
    JAL(hover_steer, r.move(a0, s0));
  BLOCK(0x8013E1A8, 2)
    BNE(v0, zero, 0x8013E390, r.nop());      // at the goal: the lunge is entered
  BLOCK(0x8013E1B0, 2)
    JAL(hover_sight, r.move(a0, s0));
  BLOCK(0x8013E1B8, 2)
    BEQ(v0, zero, 0x8013E390, r.li(v0, charge_state));
  BLOCK(0x8013E1C0, 7)                       // seen: the charge, animation 2
    START_STATE_ANIM(charge_anim, 0x8013E390);
  BLOCK(0x8013E1DC, 11)                      // 2 lunge: F in v1, L in v0
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.addiu(a0, v0, -turn_until);
    r.slt(a0, v1, a0);
    BEQ(a0, zero, 0x8013E25C, r.nop());
  BLOCK(0x8013E208, 4)                       // before L - 25: the turn (target mode)
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BNE(v0, zero, 0x8013E2A0, r.lui(v0, player_hi));
  BLOCK(0x8013E218, 15)
    r.lhu(a1, player_x, v0);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, player_z, v0);
    r.lhu(v0, pos_z, s0);
    r.subu(a1, a1, v1);
    r.subu(a2, a2, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                       // dx as s16
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                       // dz as s16
    r.li(v0, turn_rate);
    r.sw(v0, arg5, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013E254, 2)
    J(0x8013E2A0, r.nop());
  BLOCK(0x8013E25C, 4)                       // the surge: 3 (L - F) + 33 before L - 15
    r.addiu(a0, v0, -surge_until);
    r.slt(a0, v1, a0);
    BEQ(a0, zero, 0x8013E27C, r.li(a1, base_rate));
  BLOCK(0x8013E26C, 4)
    r.subu(a1, v0, v1);
    r.sll(v0, a1, 1);
    r.addu(a1, v0, a1);
    r.addiu(a1, a1, base_rate);
  BLOCK(0x8013E27C, 4)
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    JAL(hover_charge, r.move(a0, s0));
  BLOCK(0x8013E28C, 2)
    BNE(v0, zero, 0x8013E390, r.move(a0, s0));   // arrived: the lunge again, nothing more
  BLOCK(0x8013E294, 3)
    r.li(a1, ahead);
    JAL(hover_strike, r.li(a2, strike_radius));  // the body is dropped
  BLOCK(0x8013E2A0, 2)
    JAL(hover_cues, r.move(a0, s0));
  BLOCK(0x8013E2A8, 10)                      // at the end of the animation: the coast
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(a0, a0, v0);
    BNE(a0, zero, 0x8013E390, r.li(v0, coast_state));
  BLOCK(0x8013E2D0, 3)
    r.sb(v0, actor_rec::state, s0);
    J(0x8013E384, r.sb(zero, actor_rec::anim, s0));   // animation 0 from its first frame
  BLOCK(0x8013E2DC, 3)                       // 3 charge
    r.move(a0, s0);
    JAL(hover_charge, r.li(a1, base_rate));
  BLOCK(0x8013E2E8, 2)
    J(0x8013E390, r.nop());
  BLOCK(0x8013E2F0, 2)                       // 4 coast
    JAL(hover_coast, r.move(a0, s0));
  BLOCK(0x8013E2F8, 10)                      // before the first frame + 35: nothing more
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, coast_frames);
    r.slt(v1, v1, v0);
    BNE(v1, zero, 0x8013E390, r.nop());
  BLOCK(0x8013E320, 2)
    JAL(hover_splash, r.move(a0, s0));
  BLOCK(0x8013E328, 5)                       // the recoil at speed 640, animation 0 goes on
    r.li(v0, recoil_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, recoil_speed);
    J(0x8013E390, r.sh(v0, actor_rec::speed, s0));
  BLOCK(0x8013E33C, 2)                       // 5 recoil
    JAL(hover_recoil, r.move(a0, s0));
  BLOCK(0x8013E344, 10)
    ANIM_BELOW_LAST_OF(s0, 0x8013E390, r.nop());
  BLOCK(0x8013E36C, 2)                       // at its end: turn about, the next goal
    JAL(hover_turn_about, r.move(a0, s0));
  BLOCK(0x8013E374, 4)
    r.li(v0, roam_state);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
  BLOCK(0x8013E384, 3)                       // animation 0 from its first frame (table in v1)
    r.lhu(v1, first_of(0), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013E390, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
