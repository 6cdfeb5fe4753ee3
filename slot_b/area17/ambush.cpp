// The ambush actor's update routine (0x8013E134, a0 = the actor's actor_rec, kept in s0), once
// per frame: the kind set-up while flags bit 3 is clear (shadow 70, turn rate 182, height 260,
// radius 90, hit_timer 12, flags bit 21 set and bit 12 cleared, the pool set-up 0x8013D77C,
// animation 9; the state is left as it is), res_actor_begin_frame with the radius; a suspended
// frame only lets animation 2 hand over to animation 3 at first(2) + 5 (hit_timer 0, bit 21
// cleared); else the contact hook 0x8013E058, whose non-zero answer ends the frame; then state
// - 1 (unsigned) below 11 indexes ov17_ambush_state_table, whose word is the block to run (any other
// word is left to the host at that pc). Every block ends at the epilogue 0x8013E9DC, which is
// also state 10's word. The states:
//   1 wait      res_param2 0; the timer run out and the player near home (range +0xA4): 2 with
//               animation 1 at first + 15, the drop point, a burst there, res_param2 5
//   2 drop      animation stepped, falling by vel y (+14 a frame); at the floor sound 180, then
//               the attack test (3) or 7 with the timer armed with 30 (the shared tail)
//   3 strike    animation 4: sound 104 at first + 14, animation 5 with sound 180 from last - 23;
//               at the end of 5: 4 with animation 6, timer 60, no throws yet; of 7: 5 with
//               animation 0, timer 45
//   4 throw     the link test; a throw when hit_count is a multiple of 10 and flags bit 2 is
//               clear; after three, at the animation's end, 3 with animation 7; the timer stepped
//   5 run       moving (with the step sound) while res_prime_actor_motion answers; else 9 with
//               animation 1, turned home, vel y = -7 x range b / 100; the timer run out: 6 with
//               animation 9
//   6 airborne  hit_count down to 0; from first + 15: moving and falling (+7 a frame) while
//               move_result is 0; at the floor 5 with animation 0 and sound 180
//   7 chain     animation stepped; at its end the next one (10 and 13 arm the timer with 30);
//               after 14, 8 with animation 4
//   8 watch     animation stepped, the attack test; the timer and the animation run out: 6 with
//               the next animation
//   9 vanish    from last - 23: a burst, 1 with the timer armed with 60
//   11 knocked  falling by last frame's vel y (+14) to 150 above the floor, bursts while
//               hit_count >= 57, res_param2 15 or 0; the timer run out: 1 with timer 60, model
//               22, work_d4 0, flags bits 22 and 23 cleared
// Frame 32 bytes: the fifth argument word at sp+16, s0 at sp+24, ra at sp+28.
#include "psx_routine.h"
#include "guest/area17/ambush.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area17;

namespace {
constexpr int16_t frame_size = 32, save_s0 = 24, save_ra = 28, arg5 = 16;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr uint32_t end = ambush_epilogue;

// Set-up values.
constexpr int16_t setup_done = 8, shadow = 70, turn_rate = 182, anim2_value = 2, height = 260;
constexpr int16_t radius = 90, start_hit_timer = 12, param3 = 10;
constexpr int16_t bit21 = 0x20;                             // lui half of 0x200000
constexpr uint32_t bit12_clear = ~0x1000u;
constexpr uint32_t bit21_clear = ~0x200000u, bits22_23_clear = ~0xC00000u;

// States and animations.
constexpr int16_t wait_state = 1, drop_state = 2, strike_state = 3, throw_state = 4, run_state = 5;
constexpr int16_t airborne_state = 6, chain_state = 7, watch_state = 8, vanish_state = 9;
constexpr int16_t run_anim = 0, drop_anim = 1, react_anim = 2, recover_anim = 3, strike_anim = 4;
constexpr int16_t strike2_anim = 5, throw_anim = 6, dodge_anim = 7, setup_anim = 9;
constexpr int16_t chain_end = 15, chain_timer_a = 10, chain_timer_b = 13;

// Frames, counts and sounds.
constexpr int16_t recover_at = 5, drop_from = 15, strike_cue = 14, end_margin = 23, lift_from = 15;
constexpr int16_t strike_sound = 104, fall_step = 14, glide_step = 7;
constexpr int16_t drop_param = 5, throw_flag_shift = 2, max_throws = 3;
constexpr int16_t run_prime = 50, turn_at_once = 0x1000;
constexpr int16_t chain_frames = 30, throw_frames = 60, run_frames = 45, wait_frames = 60;
constexpr int16_t rest_above = 150, burst_from = 57, burst_count = 60, param_full = 20, param_on = 15;
constexpr uint32_t tenth_magic = 0xCCCCCCCD;                // high word >> 3: a tenth
constexpr uint32_t hundredth_magic = 0x51EB851F;            // high word >> 5: a hundredth
constexpr int16_t tenth_shift = 3, hundredth_shift = 5;
}  // namespace

// 2 instructions: a guest call of ROUTINE with a0 = the actor.
#define CALL_WITH_ACTOR(ROUTINE) JAL(ROUTINE, r.move(a0, s0))

// 4 instructions with the call: res_get_actor_floor(actor, 0, 0, 0).
#define FLOOR_CALL()                                 \
    r.move(a0, s0);                                  \
    r.move(a1, zero);                                \
    r.move(a2, zero);                                \
    JAL(res_get_actor_floor, r.move(a3, zero))

// 3 instructions with the call: the effect burst at the low halves of the actor's position.
#define BURST_AT_ACTOR()                             \
    r.lh(a0, pos_x, s0);                             \
    r.lh(a1, pos_y, s0);                             \
    JAL(effect_burst, r.lh(a2, pos_z, s0))

// The body "holds the unit's blocks from 0x8013E1B4 on".
PSX_BODY_FROM(8013E134, 0x8013E1B4)
PSX_ROUTINE(8013E134, 8013E1B4, 8013E1BC, 8013E1E8, 8013E268, 8013E2B4, 8013E2D0, 8013E2FC, 8013E310,
            8013E318, 8013E32C, 8013E348, 8013E35C, 8013E39C, 8013E3A4, 8013E3EC, 8013E430, 8013E498,
            8013E4BC, 8013E4CC, 8013E520, 8013E528, 8013E58C, 8013E5A0, 8013E5B0, 8013E5B8, 8013E614,
            8013E64C, 8013E6B8, 8013E6DC, 8013E6F0, 8013E738, 8013E748, 8013E7A0, 8013E7EC, 8013E7FC,
            8013E804, 8013E814, 8013E8AC, 8013E8C0, 8013E8DC, 8013E95C, 8013E994, 8013E9AC, 8013E9B8,
            8013E9C4, 8013E2A4, 8013E324, 8013E3B4, 8013E4C4, 8013E594, 8013E670, 8013E740, 8013E7F4,
            8013E870, 8013E8C8, 8013E9DC)
  BLOCK(0x8013E134, 10)
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(ra, save_ra, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, ambush_frame, r.li(v0, shadow));    // set up already
  // ---- the kind set-up (a0 still holds the actor) ----
  BLOCK(0x8013E15C, 22)
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, anim2_value);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, start_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);                   // bit 21 set, then bit 12 cleared
    r.lui(v1, bit21);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, bit12_clear);
    r.and_(v0, v0, v1);
    JAL(res_enter_actor_state, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013E1B4, 2)                                // no argument set for the pool set-up
    JAL(ov17_pool_setup, r.nop());
  BLOCK(0x8013E1BC, 8)                                // animation 9, set up
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, setup_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(setup_anim), v1);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  // ---- every frame ----
  BLOCK(0x8013E1DC, 3)
    r.lh(a1, actor_rec::radius, s0);
    CALL_WITH_ACTOR(res_actor_begin_frame);
  BLOCK(0x8013E1E8, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, ambush_contact, r.nop());
  // ---- suspended: animation 2 hands over to 3 at first(2) + 5 while hit_timer is 0 ----
  BLOCK(0x8013E1F8, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, end, r.li(v1, react_anim));
  BLOCK(0x8013E208, 4)
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BNE(v0, v1, end, r.nop());
  BLOCK(0x8013E218, 7)
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, first_of(react_anim), v0);
    r.nop();
    r.addiu(v0, v0, recover_at);
    BNE(a0, v0, end, r.nop());
  BLOCK(0x8013E234, 11)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, recover_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(a0, bit21_clear >> 16);
    r.ori(a0, a0, bit21_clear & 0xFFFF);
    r.lhu(v1, first_of(recover_anim), v1);
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    J(end, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- the contact hook, then the state's block ----
  BLOCK(0x8013E260, 2)
    CALL_WITH_ACTOR(contact_hook);
  BLOCK(0x8013E268, 2)
    BNE(v0, zero, end, r.nop());
  STATE_TABLE_DISPATCH(0x8013E270, ambush_state_count, ov17_ambush_state_table, end,
    ambush_wait, ambush_drop, ambush_strike, ambush_throw, ambush_run, ambush_airborne,
    ambush_chain, ambush_watch, ambush_vanish, end, ambush_knocked);
  // ---- 1 wait: the timer, then the player near home ----
  BLOCK(0x8013E2A4, 4)
    r.sb(zero, actor_rec::res_param2, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E2B4, 2)
    BNE(v0, zero, end, r.nop());
  BLOCK(0x8013E2BC, 5)
    r.lh(a0, home_x, s0);
    r.lh(a1, home_z, s0);
    r.lh(a2, actor_rec::range, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013E2D0, 2)
    BEQ(v0, zero, end, r.li(v0, drop_state));
  BLOCK(0x8013E2D8, 9)                                // 2 with animation 1 at first + 15
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, drop_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(drop_anim), v1);
    r.move(a0, s0);
    r.addiu(v1, v1, drop_from);
    JAL(drop_position, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E2FC, 5)                                // the burst at the drop point
    r.lh(a0, pos_x, s0);
    r.lh(a1, pos_y, s0);
    r.lh(a2, pos_z, s0);
    JAL(effect_burst, r.nop());
  BLOCK(0x8013E310, 2)
    CALL_WITH_ACTOR(res_apply_actor_param);
  BLOCK(0x8013E318, 3)
    r.li(v0, drop_param);
    J(end, r.sb(v0, actor_rec::res_param2, s0));
  // ---- 2 drop: falling to the floor ----
  BLOCK(0x8013E324, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013E32C, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    CALL_WITH_ACTOR(res_step_actor_anim_to);
  BLOCK(0x8013E348, 5)
    FLOOR_CALL();
  BLOCK(0x8013E35C, 12)                               // a0 := the floor; y += the new vel y
    r.lhu(v1, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(a0, v0, 16);
    r.addiu(v1, v1, fall_step);
    r.sh(v1, vel_y, s0);
    r.lw(v0, pos_y, s0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.addu(v0, v0, v1);
    r.slt(v1, v0, a0);
    BNE(v1, zero, end, r.sw(v0, pos_y, s0));         // still above the floor
  BLOCK(0x8013E38C, 4)                                // landed
    r.sw(a0, pos_y, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, land_sound));
  BLOCK(0x8013E39C, 2)
    CALL_WITH_ACTOR(attack_test);
  BLOCK(0x8013E3A4, 2)
    BNE(v0, zero, end, r.li(v0, chain_state));
  BLOCK(0x8013E3AC, 2)
    J(ambush_tail, r.sb(v0, actor_rec::state, s0));
  // ---- 3 strike: the animation is read as the resident program leaves it ----
  BLOCK(0x8013E3B4, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, strike_anim);
    BNE(v1, v0, 0x8013E430, r.nop());
  BLOCK(0x8013E3C4, 7)                                // animation 4: sound 104 at first + 14
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, first_of(strike_anim), v0);
    r.nop();
    r.addiu(v0, v0, strike_cue);
    BNE(v1, v0, 0x8013E3EC, r.nop());
  BLOCK(0x8013E3E0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, strike_sound));
  BLOCK(0x8013E3EC, 11)                               // from last - 23 (signed): animation 5
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.addiu(v0, v0, -end_margin);
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x8013E430, r.li(v0, strike2_anim));
  BLOCK(0x8013E418, 6)
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(strike2_anim), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, land_sound));
  BLOCK(0x8013E430, 10)                               // at the end of the animation, read again
    ANIM_BELOW_LAST_KEEP(a2, a0, end, r.li(v0, strike2_anim));
  BLOCK(0x8013E458, 2)
    BEQ(a2, v0, 0x8013E470, r.li(v0, dodge_anim));
  BLOCK(0x8013E460, 2)
    BEQ(a2, v0, 0x8013E4A0, r.li(v0, run_state));
  BLOCK(0x8013E468, 2)                                // any other animation
    J(end, r.nop());
  BLOCK(0x8013E470, 10)                               // after 5: 4 with animation 6, timer 60
    r.li(v0, throw_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, throw_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(throw_anim), a0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, throw_frames));
  BLOCK(0x8013E498, 2)                                // no throws yet
    J(end, r.sb(zero, actor_rec::timer, s0));
  BLOCK(0x8013E4A0, 7)                                // after 7: 5 with animation 0, timer 45
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v1, first_of(run_anim), a0);
    r.sb(zero, actor_rec::anim, s0);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.li(a1, run_frames));
  BLOCK(0x8013E4BC, 2)
    J(end, r.nop());
  // ---- 4 throw ----
  BLOCK(0x8013E4C4, 2)
    CALL_WITH_ACTOR(link_test);
  BLOCK(0x8013E4CC, 13)                               // hit_count mod 10 (unsigned), of the byte
    r.lbu(v0, actor_rec::hit_count, s0);
    r.lui(v1, tenth_magic >> 16);
    r.ori(v1, v1, tenth_magic & 0xFFFF);
    r.multu(v0, v1);
    r.mfhi(a0);
    r.srl(a0, a0, tenth_shift);
    r.sll(v1, a0, 2);
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 1);
    r.subu(v0, v0, v1);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013E520, r.nop());
  BLOCK(0x8013E500, 6)                                // flags bit 2 holds the throw back
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, throw_flag_shift);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013E520, r.nop());
  BLOCK(0x8013E518, 2)
    CALL_WITH_ACTOR(thrower);
  BLOCK(0x8013E520, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013E528, 5)
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.sltiu(v0, v0, max_throws);
    BNE(v0, zero, 0x8013E580, r.nop());
  BLOCK(0x8013E53C, 10)                               // three thrown: at the animation's end, 3 with 7
    ANIM_BELOW_LAST(end, r.li(v0, strike_state));
  BLOCK(0x8013E564, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, dodge_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(dodge_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013E580, 3)                                // the timer stepped, its answer unused
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E58C, 2)
    J(end, r.nop());
  // ---- 5 run ----
  BLOCK(0x8013E594, 3)
    r.move(a0, s0);
    JAL(res_prime_actor_motion, r.li(a1, run_prime));
  BLOCK(0x8013E5A0, 2)
    BEQ(v0, zero, 0x8013E5C0, r.move(a0, s0));
  BLOCK(0x8013E5A8, 2)                                // moving; a1 as res_prime_actor_motion left it
    JAL(res_apply_actor_velocity, r.nop());
  BLOCK(0x8013E5B0, 2)
    CALL_WITH_ACTOR(step_sound);
  BLOCK(0x8013E5B8, 2)
    J(0x8013E640, r.nop());
  BLOCK(0x8013E5C0, 21)                               // turning home: 9 with animation 1
    r.lhu(a1, home_x, s0);
    r.lhu(v0, pos_x, s0);
    r.lhu(a2, home_z, s0);
    r.lhu(v1, pos_z, s0);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.li(v0, vanish_state);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, drop_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(drop_anim), v1);
    r.li(v0, turn_at_once);
    r.sw(v0, arg5, sp);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013E614, 11)                               // vel y = -7 x range b / 100, toward zero
    r.lh(v0, actor_rec::range_b, s0);
    r.lui(a0, hundredth_magic >> 16);
    r.sll(v1, v0, 3);
    r.subu(v1, v0, v1);
    r.ori(a0, a0, hundredth_magic & 0xFFFF);
    r.mult(v1, a0);
    r.sra(v1, v1, 31);
    r.mfhi(a0);
    r.sra(a0, a0, hundredth_shift);
    r.subu(a0, a0, v1);
    r.sh(a0, vel_y, s0);
  BLOCK(0x8013E640, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E64C, 2)                                // run out: 6 with animation 9
    BNE(v0, zero, end, r.li(v0, airborne_state));
  BLOCK(0x8013E654, 7)
    START_STATE_ANIM_OF(s0, setup_anim, end);
  // ---- 6 airborne ----
  BLOCK(0x8013E670, 4)                                // hit_count down to 0
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E684, r.addiu(v0, v0, -1));
  BLOCK(0x8013E680, 1)
    r.sb(v0, actor_rec::hit_count, s0);
  BLOCK(0x8013E684, 11)                               // from first + 15 (signed)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v1, anim_entry::first, v0);
    r.nop();
    r.addiu(v1, v1, lift_from);
    r.slt(v1, a0, v1);
    BNE(v1, zero, end, r.move(a0, s0));
  BLOCK(0x8013E6B0, 2)
    JAL(res_step_actor_anim_to, r.lhu(a1, anim_entry::last, v0));
  BLOCK(0x8013E6B8, 4)
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BNE(v0, zero, end, r.nop());
  BLOCK(0x8013E6C8, 5)                                // falling by 7 more, the move
    r.lhu(v0, vel_y, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, glide_step);
    JAL(res_move_actor, r.sh(v0, vel_y, s0));
  BLOCK(0x8013E6DC, 5)
    FLOOR_CALL();
  BLOCK(0x8013E6F0, 6)
    r.sll(v0, v0, 16);
    r.lw(v1, pos_y, s0);
    r.sra(v0, v0, 16);
    r.slt(v1, v1, v0);
    BNE(v1, zero, end, r.move(a0, s0));              // still in the air
  BLOCK(0x8013E708, 12)                               // landed: 5 with animation 0, sound 180
    r.sw(v0, pos_y, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, vel_x, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, run_state);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(run_anim), v1);
    r.li(a1, land_sound);
    JAL(res_play_actor_sound, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E738, 2)
    J(end, r.nop());
  // ---- 7 chain: the next animation at the end of each ----
  BLOCK(0x8013E740, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013E748, 10)                               // a0 := n = anim + 1, a1 := the table
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(a1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, a1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, end, r.addiu(a0, a0, 1));
  BLOCK(0x8013E770, 3)
    r.slti(v0, a0, chain_end);
    BNE(v0, zero, 0x8013E7A8, r.nop());
  BLOCK(0x8013E77C, 9)                               // after 14: 8 with animation 4
    r.li(v0, watch_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, strike_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(strike_anim), a1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    CALL_WITH_ACTOR(res_enter_actor_state);
  BLOCK(0x8013E7A0, 2)
    J(end, r.nop());
  BLOCK(0x8013E7A8, 10)                               // animation n; 10 and 13 arm the timer
    r.sb(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.li(v0, chain_timer_a);
    BEQ(a0, v0, 0x8013E7D8, r.li(v0, chain_timer_b));
  BLOCK(0x8013E7D0, 2)
    BNE(a0, v0, end, r.nop());
  BLOCK(0x8013E7D8, 2)                                // 7 stored again
    r.li(v0, chain_state);
    r.sb(v0, actor_rec::state, s0);
  // ---- the shared tail (states 2 and 7): the timer armed with 30 ----
  BLOCK(0x8013E7E0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, chain_frames));
  BLOCK(0x8013E7EC, 2)
    J(end, r.nop());
  // ---- 8 watch ----
  BLOCK(0x8013E7F4, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013E7FC, 2)
    CALL_WITH_ACTOR(attack_test);
  BLOCK(0x8013E804, 2)
    BNE(v0, zero, end, r.move(a0, s0));
  BLOCK(0x8013E80C, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E814, 2)
    BNE(v0, zero, end, r.nop());
  BLOCK(0x8013E81C, 10)
    ANIM_BELOW_LAST_KEEP(a0, a1, end, r.nop());
  BLOCK(0x8013E844, 11)                               // 6 with the next animation (a byte)
    r.li(v0, airborne_state);
    r.sb(v0, actor_rec::state, s0);
    r.addiu(v0, a0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    J(end, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- 9 vanish: from last - 23 (signed) ----
  BLOCK(0x8013E870, 11)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.addiu(v0, v0, -end_margin);
    r.slt(v1, v1, v0);
    BNE(v1, zero, end, r.nop());
  BLOCK(0x8013E89C, 4)
    BURST_AT_ACTOR();
  BLOCK(0x8013E8AC, 5)                                // 1 with the timer armed with 60
    r.li(v0, wait_state);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, wait_frames));
  BLOCK(0x8013E8C0, 2)
    J(end, r.nop());
  // ---- 11 knocked up: falling back to 150 above the floor ----
  BLOCK(0x8013E8C8, 5)
    FLOOR_CALL();
  BLOCK(0x8013E8DC, 12)                               // a1 := the floor; y += the old vel y
    r.lh(v1, vel_y, s0);
    r.lw(a0, pos_y, s0);
    r.sll(v0, v0, 16);
    r.sra(a1, v0, 16);
    r.addu(a0, a0, v1);
    r.sw(a0, pos_y, s0);
    r.addiu(v1, v1, fall_step);
    r.sh(v1, vel_y, s0);
    r.addiu(a2, a1, -rest_above);
    r.slt(v0, a2, a0);
    BEQ(v0, zero, 0x8013E910, r.nop());
  BLOCK(0x8013E90C, 1)
    r.sw(a2, pos_y, s0);
  BLOCK(0x8013E910, 5)                                // bursts while hit_count >= 57
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v0, burst_from);
    BNE(v0, zero, 0x8013E95C, r.nop());
  BLOCK(0x8013E924, 14)                               // at the floor - 100 x (60 - hit_count)
    r.lbu(v1, actor_rec::hit_count, s0);
    r.li(v0, burst_count);
    r.subu(v0, v0, v1);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.lh(a0, pos_x, s0);
    JAL(effect_burst, r.lh(a2, pos_z, s0));
  BLOCK(0x8013E95C, 5)                                // res_param2 15 from 20 on or when odd, else 0
    r.lbu(v1, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v1, param_full);
    BEQ(v0, zero, 0x8013E97C, r.nop());
  BLOCK(0x8013E970, 3)
    r.andi(v0, v1, 1);
    BEQ(v0, zero, 0x8013E980, r.nop());
  BLOCK(0x8013E97C, 1)
    r.li(v0, param_on);
  BLOCK(0x8013E980, 5)
    r.sb(v0, actor_rec::res_param2, s0);
    r.move(a0, s0);
    r.li(a1, -1);
    JAL(res_run_actor_timer, r.nop());
  BLOCK(0x8013E994, 2)                                // run out: 1 with timer 60 and model 22
    BNE(v0, zero, end, r.li(v0, wait_state));
  BLOCK(0x8013E99C, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, wait_frames));
  BLOCK(0x8013E9AC, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, rest_model));
  BLOCK(0x8013E9B8, 3)
    r.move(a0, s0);
    JAL(res_test_object_model, r.li(a1, rest_model));
  BLOCK(0x8013E9C4, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, bits22_23_clear >> 16);
    r.ori(v1, v1, bits22_23_clear & 0xFFFF);
    r.sh(zero, actor_rec::work_d4, s0);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
  // ---- the epilogue ----
  BLOCK(0x8013E9DC, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
