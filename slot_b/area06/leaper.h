// area06's leaper. It rests at its home point (state 1: animation 0 while a random count
// runs, then animations 1 and 0 in turn); the player within actor_rec.range of home rouses it
// (state 2, animation 2), and the end of that animation starts the leaps (state 3, animation
// 3). The leap step launches at the animation's first frame + 8 (toward the player while he
// is within actor_rec.range_b of home, else straight along actor_rec.work_vec with factor
// 17), lets vel y grow by actor_rec.speed in the leap window (first + 9 .. first + 31), sets
// the leaper onto home when it is within 17 units of it and the player is away, and offers
// res_test_actor_trigger once a leap. It carries a contact sphere of radius 170 every frame;
// contact code 6 holds it in state 4 for 30 frames (motion primed outside the window,
// applied inside), back home with the player away it settles (state 5, animation 4) and
// rests again. Each landing (animation 3 at first + 31) raises the landing effect on the
// floor and cries 75; a hit reported by res_actor_begin_frame forces state 3; a body of link
// kind 11 restarts animation 5 in every state but 1. actor_rec.work_dd is the leap's trigger
// latch: 1 = the trigger has fired (the set-up leaves it at 1), each launch clears it.
//
// area08 and area15 carry the same routines; one source, instantiated per carrier with a
// layout of its addresses. Every code address keeps its distance from the launch routine.
//
// Layout A (guest addresses):
//   A::code              the launch routine, the first of the twelve (area06: 0x8013D000)
//   A::state_table       five u32 pcs, word state - 1: the update routine's handlers
//   A::landing_effect    the effect definition handed to res_emit_effect at a landing
//   A::param2_first      the set-up stores actor_rec.res_param2 before res_param1
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area06 {
using namespace psx;

namespace leaper {
// The routines, at their distance from the launch routine.
template <class A>
struct at {
    static constexpr uint32_t launch = A::code;
    static constexpr uint32_t add_sphere = A::code + 0xEC;
    static constexpr uint32_t landing_cue = A::code + 0x144;
    static constexpr uint32_t leap_window = A::code + 0x1E0;
    static constexpr uint32_t player_near = A::code + 0x210;
    static constexpr uint32_t at_home = A::code + 0x240;
    static constexpr uint32_t snap_home = A::code + 0x27C;
    static constexpr uint32_t leap_step = A::code + 0x2D0;
    static constexpr uint32_t contact_motion = A::code + 0x430;
    static constexpr uint32_t body_height = A::code + 0x474;
    static constexpr uint32_t reaction = A::code + 0x4B4;
    static constexpr uint32_t update = A::code + 0x51C;
};
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t aux_y = actor_rec::aux_point + 2;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t trigger_latch = actor_rec::work_dd;   // 1 = the leap's trigger has fired
// the kind's set-up
constexpr int16_t turn_rate = 91, radius = 100, shadow = 100;
constexpr uint16_t hit_class_b = 0xC000;
constexpr int16_t hit_timer = 12, param1 = 7, param2 = 6, param3 = 1;
constexpr int16_t keep_bit12 = -4097;                    // flags & ~0x1000
constexpr uint16_t setup_done = 8;
constexpr uint16_t hit_hi = 0x0010, keep_hit_hi = 0xFFEF;   // flags bit 20
constexpr uint16_t low_half = 0xFFFF;
// states and animations
constexpr int16_t state_idle = 1, state_rousing = 2, state_leaping = 3, state_contact = 4, state_settling = 5;
constexpr int16_t states = 5;
constexpr int16_t anim_rest = 0, anim_rest2 = 1, anim_rouse = 2, anim_leap = 3, anim_settle = 4, anim_react = 5;
constexpr int16_t rest_more = 10;                        // the idle handler's count: draw >> 9, + 10
constexpr int16_t step_timer = -1;
// the leap
constexpr int16_t launch_frame = 8;                      // a launch when the frame is first + 8
constexpr int16_t window_start = 9, window_span = 23;    // first + 9 .. first + 31
constexpr int16_t landing_frame = 31;
constexpr int16_t rise_base = 7, rise_neg = -11;         // vel y = -11 (speed + 7)
constexpr uint16_t div22_hi = 0x2E8B, div22_lo = 0xA2E9; // x / 22 = (hi (x * 0x2E8BA2E9) >> 2) - sign
constexpr int16_t away_factor = 17;
constexpr uint16_t leaping_bit = 0x400;
constexpr int16_t keep_bit5 = -33;                       // flags & ~0x20
constexpr int16_t leap_cry = 104, landing_cry = 75;
constexpr int16_t home_near = 289;                       // 17 x 17
constexpr int16_t contact_code = 6, contact_frames = 30;
constexpr int16_t sphere_radius = 170, sphere_drop = -120, sphere_class_a = 1, sphere_class_b = 0x202;
constexpr int16_t motion_rate = 17;
constexpr int16_t height_base = 120, height_flagged = 240;
constexpr uint16_t height_flag = 4;                      // flags bit 2
constexpr int16_t react_kind = 11, react_prev = 3;
}  // namespace leaper

// The launch (a0 = actor): vel y := -11 (speed + 7); with speed non-zero k = the length of
// the step to the player (gv_player pos - pos, x and z, 32 bits) / 22 toward zero, else 17;
// then, in this order, move_result := 0, the trigger latch := 0, flags := (flags | 0x400) &
// ~0x20, vel x := (work_vec x * k) >> 12, vel z := (work_vec z * k) >> 12, and the cry 104.
// Frame 24: s0 at sp+16 (the actor), ra at sp+20.
PSX_CODE(leaping_launch)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::launch, 14)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, actor_rec::speed, s0);
    r.nop();
    r.addiu(v0, v1, rise_base);                        // -11 (s + 7) = -(12 (s + 7) - (s + 7))
    r.sll(a0, v0, 1);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);
    r.subu(a0, a0, v0);
    r.negu(a0, a0);
    BEQ(v1, zero, P::launch + 0x80, r.sh(a0, vel_y, s0));
  BLOCK(P::launch + 0x38, 10)                          // toward the player: his distance
    r.lui(v0, hi(player_x));
    r.lw(a0, lo(player_x), v0);
    r.lw(v1, pos_x, s0);
    r.lw(a2, lo(player_z), v0);
    r.lw(v0, pos_z, s0);
    r.subu(a0, a0, v1);
    r.move(a1, zero);
    r.subu(a2, a2, v0);
    JAL(res_vector_length, r.nop());
  BLOCK(P::launch + 0x60, 8)                           // k = length / 22
    r.lui(v1, div22_hi);
    r.ori(v1, v1, div22_lo);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(t0);
    r.sra(v1, t0, 2);
    J(P::launch + 0x84, r.subu(v1, v1, v0));
  BLOCK(P::launch + 0x80, 1)                           // the player away: k = 17
    r.li(v1, away_factor);
  BLOCK(P::launch + 0x84, 22)
    r.lh(v0, dir_x, s0);
    r.lh(a0, dir_z, s0);
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, v1);
    r.lw(v1, actor_rec::flags, s0);
    r.sh(zero, actor_rec::move_result, s0);
    r.sb(zero, trigger_latch, s0);
    r.ori(v1, v1, leaping_bit);
    r.li(a1, keep_bit5);
    r.and_(v1, v1, a1);
    r.sw(v1, actor_rec::flags, s0);
    r.sra(v0, v0, 12);
    r.sh(v0, vel_x, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, vel_z, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, leap_cry));
  BLOCK(P::launch + 0xDC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The contact sphere (a0 = actor): res_actor_add_sphere (actor, 170, pos x, (u16 aux y -
// 120) as s16, sp+16 = pos z, classes 1 and 0x202) kept in actor_rec.sphere, and returned.
// Frame 40: s0 at sp+32, ra at sp+36.
PSX_CODE(leaping_add_sphere)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::add_sphere, 17)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.li(a1, sphere_radius);
    r.lh(a2, pos_x, s0);
    r.lhu(v0, aux_y, s0);
    r.lh(v1, pos_z, s0);
    r.addiu(v0, v0, sphere_drop);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    r.sw(v1, 16, sp);
    r.li(v0, sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(ra, 36, sp);
    JAL(res_actor_add_sphere, r.sw(v0, 24, sp));
  BLOCK(P::add_sphere + 0x44, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The landing cue (a0 = actor): animation 3 at its first frame + 31 raises the landing
// effect (res_emit_effect: the point {pos x, the floor under the actor, pos z} at sp+24, one
// count) and cries 75. Frame 40: s0 at sp+32, ra at sp+36, sp+16 the fifth argument.
PSX_CODE(leaping_landing_cue)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::landing_cue, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, anim_leap);
    BNE(v1, v0, P::landing_cue + 0x8C, r.nop());
  BLOCK(P::landing_cue + 0x20, 8)
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_leap * anim_entry::size + anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.nop();
    r.addiu(v0, v0, landing_frame);
    BNE(v1, v0, P::landing_cue + 0x8C, r.move(a0, s0));
  BLOCK(P::landing_cue + 0x40, 6)                      // the point's x, then the floor
    r.lhu(v0, pos_x, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    r.sh(v0, 24, sp);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(P::landing_cue + 0x58, 10)
    r.sh(v0, 26, sp);
    r.lhu(v1, pos_z, s0);
    r.addiu(a0, sp, 24);
    r.sh(v1, 28, sp);
    r.sw(zero, 16, sp);
    r.lui(a1, hi(A::landing_effect));
    r.addiu(a1, a1, lo(A::landing_effect));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(P::landing_cue + 0x80, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, landing_cry));
  BLOCK(P::landing_cue + 0x8C, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The leap window (a0 = actor; leaf): v0 = 0 while frame - first of the current animation
// (u16 each, 32-bit difference) lies in 9 .. 31, else 1.
PSX_CODE(leaping_leap_window)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::leap_window, 12)
    ANIM_FRAME_OFFSET(a0);
    r.addiu(v1, v1, -window_start);
    r.sltiu(v1, v1, window_span);
    JR(ra, r.xori(v0, v1, 1));
PSX_END

// The player near home (a0 = actor): res_test_player_near (home x, home z, range_b), its v0
// returned. Frame 24: ra at sp+16.
PSX_CODE(leaping_player_near)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::player_near, 8)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lh(v0, home_x, a0);
    r.lh(a1, home_z, a0);
    r.lh(a2, actor_rec::range_b, a0);
    r.move(a0, v0);
    JAL(res_test_player_near, r.nop());
  BLOCK(P::player_near + 0x20, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// At home (a0 = actor; leaf): v0 = 1 when dx^2 + dz^2 (home - pos, 32-bit products and sum,
// wrapping) is below 289 as a signed word, else 0.
PSX_CODE(leaping_at_home)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::at_home, 15)
    r.lh(v0, home_x, a0);
    r.lw(v1, pos_x, a0);
    r.lh(a1, home_z, a0);
    r.lw(a2, pos_z, a0);
    r.subu(v0, v0, v1);
    r.mult(v0, v0);
    r.subu(a1, a1, a2);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a1, a1);
    r.mflo(a1);
    r.addu(v0, v0, a1);
    JR(ra, r.slti(v0, v0, home_near));
PSX_END

// The snap home (a0 = actor): with the player away and the leaper at home, vel z := 0,
// vel x := 0, pos x := home x and pos z := home z, in this order. Frame 24: s0 at sp+16, ra
// at sp+20.
PSX_CODE(leaping_snap_home)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::snap_home, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    JAL(P::player_near, r.move(s0, a0));
  BLOCK(P::snap_home + 0x14, 2)
    BNE(v0, zero, P::snap_home + 0x44, r.nop());       // the player near: no snap
  BLOCK(P::snap_home + 0x1C, 2)
    JAL(P::at_home, r.move(a0, s0));
  BLOCK(P::snap_home + 0x24, 2)
    BEQ(v0, zero, P::snap_home + 0x44, r.nop());
  BLOCK(P::snap_home + 0x2C, 6)
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_x, s0);
    r.lh(v0, home_x, s0);
    r.lh(v1, home_z, s0);
    r.sw(v0, pos_x, s0);
    r.sw(v1, pos_z, s0);
  BLOCK(P::snap_home + 0x44, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The leap step, the leap handler's frame (a0 = actor). Outside the leap window: with the
// player near the animation steps and speed := 1; with him away the leaper turns toward home
// at its turn rate, speed := 0, and at home it settles (state 5, animation 4 from its first
// frame). Then a launch when the frame is the current animation's first + 8. Inside the
// window: vel y += speed, the snap home, and while the trigger latch is 0 res_test_actor_trigger,
// whose non-zero answer sets the latch. Last, the contact of the frame's sphere: code 6 enters
// state 4 with the count armed for 30 frames (the old sphere kept), else a new sphere. Frame
// 32: s0 at sp+24, ra at sp+28, sp+16 the turn rate.
PSX_CODE(leaping_leap_step)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::leap_step, 5)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.sw(ra, 28, sp);
    JAL(P::leap_window, r.move(s0, a0));
  BLOCK(P::leap_step + 0x14, 2)
    BEQ(v0, zero, P::leap_step + 0xDC, r.move(a0, s0));   // inside the window
  BLOCK(P::leap_step + 0x1C, 2)
    JAL(P::player_near, r.nop());
  BLOCK(P::leap_step + 0x24, 2)
    BEQ(v0, zero, P::leap_step + 0x40, r.move(a0, s0));
  BLOCK(P::leap_step + 0x2C, 2)                        // the player near
    JAL(res_step_actor_anim, r.nop());
  BLOCK(P::leap_step + 0x34, 3)
    r.li(v0, 1);
    J(P::leap_step + 0xA8, r.sh(v0, actor_rec::speed, s0));
  BLOCK(P::leap_step + 0x40, 14)                       // the player away: turn toward home
    r.move(a3, zero);
    r.lh(v0, actor_rec::turn_rate, s0);
    r.lhu(v1, home_x, s0);
    r.sw(v0, 16, sp);
    r.lhu(v0, pos_x, s0);
    r.lhu(a2, home_z, s0);
    r.subu(v1, v1, v0);
    r.lhu(v0, pos_z, s0);
    r.sll(a1, v1, 16);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 16);
    r.sra(a1, a1, 16);
    JAL(res_turn_actor_toward, r.sra(a2, a2, 16));
  BLOCK(P::leap_step + 0x78, 3)
    r.sh(zero, actor_rec::speed, s0);
    JAL(P::at_home, r.move(a0, s0));
  BLOCK(P::leap_step + 0x84, 2)
    BEQ(v0, zero, P::leap_step + 0xA8, r.li(v0, state_settling));
  BLOCK(P::leap_step + 0x8C, 7)                        // home: settle
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_settle);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_settle * anim_entry::size + anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(P::leap_step + 0xA8, 9)                        // a launch at the first frame + 8
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, launch_frame);
    BNE(v1, v0, P::leap_step + 0x11C, r.move(a0, s0));
  BLOCK(P::leap_step + 0xCC, 2)
    JAL(P::launch, r.move(a0, s0));
  BLOCK(P::leap_step + 0xD4, 2)
    J(P::leap_step + 0x11C, r.move(a0, s0));
  BLOCK(P::leap_step + 0xDC, 6)                        // inside the window: rise, snap home
    r.lhu(v0, vel_y, s0);
    r.lhu(v1, actor_rec::speed, s0);
    r.nop();
    r.addu(v0, v0, v1);
    JAL(P::snap_home, r.sh(v0, vel_y, s0));
  BLOCK(P::leap_step + 0xF4, 4)                        // the trigger, once a leap
    r.lbu(v0, trigger_latch, s0);
    r.nop();
    BNE(v0, zero, P::leap_step + 0x118, r.nop());
  BLOCK(P::leap_step + 0x104, 2)
    JAL(res_test_actor_trigger, r.move(a0, s0));
  BLOCK(P::leap_step + 0x10C, 2)
    BEQ(v0, zero, P::leap_step + 0x118, r.li(v0, 1));
  BLOCK(P::leap_step + 0x114, 1)
    r.sb(v0, trigger_latch, s0);
  BLOCK(P::leap_step + 0x118, 1)
    r.move(a0, s0);
  BLOCK(P::leap_step + 0x11C, 2)                       // the contact of the frame's sphere
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(P::leap_step + 0x124, 3)
    r.li(v1, contact_code);
    BNE(v0, v1, P::leap_step + 0x148, r.move(a0, s0));
  BLOCK(P::leap_step + 0x130, 4)
    r.li(v0, state_contact);
    r.sb(v0, actor_rec::state, s0);
    JAL(res_run_actor_timer, r.li(a1, contact_frames));
  BLOCK(P::leap_step + 0x140, 2)
    J(P::leap_step + 0x150, r.nop());
  BLOCK(P::leap_step + 0x148, 2)
    JAL(P::add_sphere, r.nop());
  BLOCK(P::leap_step + 0x150, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The post-contact motion (a0 = actor): outside the leap window res_prime_actor_motion_b
// (actor, 17), inside it res_apply_actor_velocity (actor). Frame 24: s0 at sp+16, ra at
// sp+20.
PSX_CODE(leaping_contact_motion)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::contact_motion, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(P::leap_window, r.move(s0, a0));
  BLOCK(P::contact_motion + 0x14, 2)
    BEQ(v0, zero, P::contact_motion + 0x2C, r.move(a0, s0));
  BLOCK(P::contact_motion + 0x1C, 2)
    JAL(res_prime_actor_motion_b, r.li(a1, motion_rate));
  BLOCK(P::contact_motion + 0x24, 2)
    J(P::contact_motion + 0x34, r.nop());
  BLOCK(P::contact_motion + 0x2C, 2)
    JAL(res_apply_actor_velocity, r.nop());
  BLOCK(P::contact_motion + 0x34, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The body height (a0 = actor; leaf): 240 with flags bit 2 set, else the low half of
// ((pos y - aux y) + 120) x 2 (32 bits; that word is v0).
PSX_CODE(leaping_body_height)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::body_height, 6)
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, height_flag);
    r.li(v1, height_flagged);
    BEQ(v0, zero, P::body_height + 0x20, r.nop());
  BLOCK(P::body_height + 0x18, 2)
    JR(ra, r.sh(v1, actor_rec::height, a0));
  BLOCK(P::body_height + 0x20, 8)
    r.lw(v0, pos_y, a0);
    r.lh(v1, aux_y, a0);
    r.nop();
    r.subu(v0, v0, v1);
    r.addiu(v0, v0, height_base);
    r.sll(v0, v0, 1);
    JR(ra, r.sh(v0, actor_rec::height, a0));
PSX_END

// The link kind 11 reaction (a0 = actor): outside state 1, a body of kind 11 in contact
// (actor_rec.link >> 28) gives anim_prev := 3, animation 5 from its first frame, then
// res_return_actor_idle and res_reset_actor_action; the state is kept. Frame 24: s0 at
// sp+16, ra at sp+20.
PSX_CODE(leaping_reaction)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::reaction, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.move(s0, a0);
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_idle);
    BEQ(v1, v0, P::reaction + 0x58, r.nop());
  BLOCK(P::reaction + 0x20, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, react_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, P::reaction + 0x58, r.li(v0, react_prev));
  BLOCK(P::reaction + 0x34, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim_prev, s0);
    r.li(v0, anim_react);
    r.lhu(v1, anim_react * anim_entry::size + anim_entry::first, v1);
    r.sb(v0, actor_rec::anim, s0);
    JAL(res_return_actor_idle, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(P::reaction + 0x50, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(P::reaction + 0x58, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// 10 instructions: animation 0 and a draw from gv_rand_seed (the new seed in v0, v1 its
// address, not yet stored), a1 := the draw >> 9, a2 := the first frame of animation 0.
#define LEAPER_REST_DRAW()                             \
    r.sb(zero, actor_rec::anim, s0);                   \
    r.lui(v1, hi(gv_rand_seed));                       \
    r.lhu(v0, lo(gv_rand_seed), v1);                   \
    r.lw(a2, actor_rec::anim_table, s0);               \
    r.sll(a1, v0, 2);                                  \
    r.addu(v0, a1, v0);                                \
    r.addiu(v0, v0, 1);                                \
    r.andi(a1, v0, low_half);                          \
    r.srl(a1, a1, 9);                                  \
    r.lhu(a2, anim_rest * anim_entry::size + anim_entry::first, a2)

// The update routine (a0 = actor), once per frame: the set-up in the first frame (flags bit
// 3), the body height and res_actor_begin_frame; a hit (flags bit 20) is cleared and forces
// state 3; the handler of the state (word state - 1 of A::state_table; states 1..5), then the
// landing cue and the kind-11 reaction. Frame 24: s0 at sp+16, ra at sp+20.
PSX_CODE(leaping_update)
  using namespace leaper;
  using P = at<A>;
  BLOCK(P::update, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, turn_rate);
    r.andi(v0, v0, setup_done);
    r.ori(a0, zero, hit_class_b);
    BNE(v0, zero, P::update + 0xBC, r.li(v0, shadow));
  BLOCK(P::update + 0x28, 33)                          // one-time set-up
    r.sh(v1, actor_rec::turn_rate, s0);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::radius, s0);
    r.sh(a0, actor_rec::hit_class_b, s0);
    r.li(v0, hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    if constexpr (A::param2_first) {
        r.li(v0, param2);
        r.sb(v0, actor_rec::res_param2, s0);
        r.li(v0, param1);
        r.sb(v0, actor_rec::res_param1, s0);
    } else {
        r.li(v0, param1);
        r.sb(v0, actor_rec::res_param1, s0);
        r.li(v0, param2);
        r.sb(v0, actor_rec::res_param2, s0);
    }
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(v0, trigger_latch, s0);                       // no trigger test before the first leap
    r.sb(zero, actor_rec::anim, s0);
    r.sh(zero, actor_rec::speed, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, keep_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lui(v1, hi(gv_rand_seed));                       // the first count: 0 .. 127
    SEED_ADVANCE(v0, a1, lo(gv_rand_seed), v1, r.nop());
    r.lw(a2, actor_rec::anim_table, s0);
    r.andi(v0, v0, low_half);
    r.lhu(a2, anim_rest * anim_entry::size + anim_entry::first, a2);
    r.srl(a1, v0, 9);
    r.sh(a2, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.move(a0, s0));
  BLOCK(P::update + 0xAC, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(P::update + 0xBC, 2)                           // every frame
    JAL(P::body_height, r.move(a0, s0));
  BLOCK(P::update + 0xC4, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(P::update + 0xD0, 6)                           // a hit: state 3
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.lui(v1, hit_hi);
    r.and_(v1, v0, v1);
    BEQ(v1, zero, P::update + 0xFC, r.lui(v1, keep_hit_hi));
  BLOCK(P::update + 0xE8, 5)
    r.ori(v1, v1, low_half);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, state_leaping);
    r.sb(v0, actor_rec::state, s0);
  STATE_TABLE_DISPATCH(P::update + 0xFC, states, A::state_table, P::update + 0x2C8,
                       P::update + 0x130, P::update + 0x1F0, P::update + 0x230, P::update + 0x240,
                       P::update + 0x264);
  // ---- idle: rest, roused by the player near home ----
  BLOCK(P::update + 0x130, 5)
    r.lh(a0, home_x, s0);
    r.lh(a1, home_z, s0);
    r.lh(a2, actor_rec::range, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(P::update + 0x144, 2)
    BEQ(v0, zero, P::update + 0x164, r.li(v0, state_rousing));
  BLOCK(P::update + 0x14C, 6)                          // roused: state 2, animation 2
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_rouse * anim_entry::size + anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(P::update + 0x164, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(P::update + 0x170, 2)
    BNE(v0, zero, P::update + 0x2C8, r.nop());         // the count still runs
  BLOCK(P::update + 0x178, 10)
    ANIM_BELOW_LAST_KEEP(a0, a1, P::update + 0x2C8, r.nop());
  BLOCK(P::update + 0x1A0, 2)
    BNE(a0, zero, P::update + 0x1C0, r.move(a0, s0));
  BLOCK(P::update + 0x1A8, 6)                          // animation 0 done: animation 1
    r.li(v0, anim_rest2);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_rest2 * anim_entry::size + anim_entry::first, a1);
    r.nop();
    J(P::update + 0x2C8, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(P::update + 0x1C0, 12)                         // animation 1 done: rest 10 .. 137
    LEAPER_REST_DRAW();
    J(P::update + 0x2BC, r.addiu(a1, a1, rest_more));
  // ---- rousing: to the leaps at the animation's end ----
  BLOCK(P::update + 0x1F0, 10)
    ANIM_BELOW_LAST_KEEP(a0, a1, P::update + 0x2C8, r.li(v0, state_leaping));
  BLOCK(P::update + 0x218, 6)
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_leap * anim_entry::size + anim_entry::first, a1);
    r.nop();
    J(P::update + 0x2C8, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- leaping ----
  BLOCK(P::update + 0x230, 2)
    JAL(P::leap_step, r.move(a0, s0));
  BLOCK(P::update + 0x238, 2)
    J(P::update + 0x2C8, r.nop());
  // ---- contact: the counted time ----
  BLOCK(P::update + 0x240, 2)
    JAL(P::contact_motion, r.move(a0, s0));
  BLOCK(P::update + 0x248, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, step_timer));
  BLOCK(P::update + 0x254, 2)
    BNE(v0, zero, P::update + 0x2C8, r.li(v0, state_leaping));
  BLOCK(P::update + 0x25C, 2)
    J(P::update + 0x2C8, r.sb(v0, actor_rec::state, s0));
  // ---- settling: rest again at the animation's end ----
  BLOCK(P::update + 0x264, 10)
    ANIM_BELOW_LAST_KEEP(a0, a1, P::update + 0x2C8, r.li(v0, state_idle));
  BLOCK(P::update + 0x28C, 12)                         // rest 0 .. 127
    r.sb(v0, actor_rec::state, s0);
    LEAPER_REST_DRAW();
    r.move(a0, s0);
  BLOCK(P::update + 0x2BC, 3)                          // the draw stored, animation 0, the count
    r.sh(v0, lo(gv_rand_seed), v1);
    JAL(res_run_actor_timer, r.sh(a2, actor_rec::anim_frame, s0));
  BLOCK(P::update + 0x2C8, 2)                          // common tail
    JAL(P::landing_cue, r.move(a0, s0));
  BLOCK(P::update + 0x2D0, 2)
    JAL(P::reaction, r.move(a0, s0));
  BLOCK(P::update + 0x2D8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef LEAPER_REST_DRAW

}  // namespace area06
