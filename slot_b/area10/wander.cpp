// The wander actor's update routine (0x8013E8B4, a0 = the actor, kept in s0), its set-up
// (0x8013E834), contact check (0x8013E3F4) and knock-down entry (0x8013E3A0).
//
// Update routine, once per frame: the set-up while flags bit 3 is clear (then bit 3);
// res_actor_begin_frame with the radius. Suspended: flags bits 22-23 cleared and, while flags
// bit 10 is clear, bit 22 set and the spin angle work_d4 advanced by 440 (remainder of 4096,
// the sign following the sum); nothing else that frame. Otherwise a reported hit (flags bit
// 20) is cleared and answered with sound 21 and res_actor_take_hit, the contact check runs,
// and state - 1 (unsigned) below 5 indexes area10_wander_state_table, whose word is the case:
//   1 roam       the roam step 0x8013E518
//   2 sidestep   the sidestep 0x8013E6E4
//   3 down       at the end of animation 1: state 4, animation 2
//   4 rest       the rest step 0x8013E67C, then the player within 512: while not, state 5,
//                animation 3, flags bit 7 cleared, height 60
//   5 get up     at the end of animation 3: state 1, animation 0, res_start_actor_speed with
//                the gait and 1024
// Frame 24 bytes: s0 at sp+16, ra at sp+20.
//
// Set-up (leaf): shadow 50, radius 50, turn rate 91, class words 0x600 / 0x8204, height 60,
// anim2 2, res_param3 0, animation 0; flags bits 12 and 16 cleared (the word read before the
// byte stores), bit 21 set; gait 35; the first frame of animation 0. State, position and
// velocity stay as the resident program placed them.
//
// Contact check: nothing in state 6. A struck contact sphere (code 6) knocks the actor down.
// Then, by the state read again: 1 and 2 make a fresh contact sphere of radius 100 at the
// actor's position (kept in actor_rec.sphere) and go on to the link test; 3 to 5 call
// res_return_actor_idle and res_reset_actor_action for a body of link kind 11 while flags bit 7
// is clear, and end; any other state goes on to the link test: link kind 11 plays sound 103,
// starts burst b and knocks the actor down. Frame 48 bytes: the sphere's stack arguments at
// sp+16..+24, s0 (the actor) at sp+32, s1 (6, the struck code and the idle state) at sp+36,
// ra at sp+40.
//
// Knock-down (leaf): state 3, animation 1, gait 20, velocity 0, the frame ten past the first
// of animation 1.
#include "psx_routine.h"
#include "guest/area10/wander.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"
#include "shared/state_dispatch.h"
#include "slot_b/area10/actor_code.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t frame_size = 24, save_s0 = 16, save_ra = 20;
constexpr int16_t contact_frame = 48, contact_s0 = 32, contact_s1 = 36, contact_ra = 40;
constexpr int16_t arg5 = 16, arg6 = 20, arg7 = 24;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t spin = actor_rec::work_d4;

// Set-up values.
constexpr int16_t body_size = 50, turn_rate = 91, body_height = 60, anim2_value = 2;
constexpr int16_t class_a = 0x600;
constexpr uint16_t class_b = 0x8204;
constexpr uint32_t setup_clear = ~0x00011000u;   // flags bits 12 and 16
constexpr uint16_t setup_set_hi = 0x0020;        // flags bit 21
constexpr int16_t fast_gait = 35, slow_gait = 20;

// Suspension and hits.
constexpr uint32_t spin_clear = ~0x00C00000u;    // flags bits 22 and 23
constexpr uint16_t spin_set_hi = 0x0040;         // flags bit 22
constexpr int16_t no_spin = 0x400, spin_step = 440;
constexpr uint16_t hit_bit_hi = 0x0010;          // flags bit 20
constexpr uint32_t hit_clear = ~0x00100000u;
constexpr int16_t hit_sound = 21;

// States and animations.
constexpr int16_t down_state = 3, rest_state = 4, rise_state = 5, roam_state = 1, idle_state = 6;
constexpr int16_t down_anim = 1, rest_anim = 2, rise_anim = 3, knock_frames = 10;
constexpr int16_t reach = 512, gait_turn = 1024, lying_mark = 0x80;

// Contact.
constexpr int16_t struck = 6, sphere_radius = 100, knock_sound = 103;
}  // namespace

// ---- set-up ----
PSX_ROUTINE(8013E834)
  BLOCK(0x8013E834, 32)
    r.lw(v1, actor_rec::flags, a0);          // the flags word, read before the byte stores
    r.li(v0, body_size);
    r.sh(v0, actor_rec::shadow_size, a0);
    r.sh(v0, actor_rec::radius, a0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, a0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, a0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, a0);
    r.li(v0, body_height);
    r.sh(v0, actor_rec::height, a0);
    r.li(v0, anim2_value);
    r.sb(v0, actor_rec::anim2, a0);
    r.sb(zero, actor_rec::res_param3, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.li(v0, setup_clear);                   // lui + ori
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.lui(v1, setup_set_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, a0);
    r.li(v0, fast_gait);
    r.sh(v0, actor_rec::speed, a0);
    r.lw(v0, actor_rec::anim_table, a0);
    r.nop();
    r.lhu(v0, first_of(0), v0);
    r.nop();
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

// ---- knock-down entry ----
PSX_ROUTINE(8013E3A0)
  BLOCK(0x8013E3A0, 21)
    r.li(v0, down_state);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, down_anim);
    r.sb(v0, actor_rec::anim, a0);
    r.li(v0, slow_gait);
    r.sh(v0, actor_rec::speed, a0);
    r.sh(zero, vel_z, a0);
    r.sh(zero, vel_y, a0);
    r.sh(zero, vel_x, a0);
    ANIM_ENTRY(v0, v1, a0);                  // animation 1, just stored
    r.lhu(v1, anim_entry::first, v0);
    r.nop();
    r.addiu(v1, v1, knock_frames);
    r.sll(v1, v1, 16);                       // 16 bits
    r.srl(v1, v1, 16);
    r.sh(v1, actor_rec::anim_frame, a0);
    JR(ra, r.nop());
PSX_END

// ---- contact check ----
PSX_ROUTINE(8013E3F4, 8013E420, 8013E430, 8013E484, 8013E4A8, 8013E4BC, 8013E4C4, 8013E4FC, 8013E504)
  BLOCK(0x8013E3F4, 9)
    r.addiu(sp, sp, -contact_frame);
    r.sw(s0, contact_s0, sp);
    r.move(s0, a0);
    r.sw(ra, contact_ra, sp);
    r.sw(s1, contact_s1, sp);
    r.lbu(v0, actor_rec::state, a0);
    r.li(s1, struck);                        // 6: the struck code and the idle state
    BEQ(v0, s1, 0x8013E504, r.nop());
  BLOCK(0x8013E418, 2)
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013E420, 2)
    BNE(v0, s1, 0x8013E430, r.nop());
  BLOCK(0x8013E428, 2)
    JAL(0x8013E3A0, r.move(a0, s0));         // struck: knocked down
  BLOCK(0x8013E430, 4)                       // the state again
    r.lbu(v1, actor_rec::state, s0);
    r.nop();
    BEQ(v1, zero, 0x8013E488, r.sltiu(v0, v1, 3));
  BLOCK(0x8013E440, 2)
    BNE(v0, zero, 0x8013E45C, r.nop());      // 1, 2: the contact sphere
  BLOCK(0x8013E448, 3)
    r.sltiu(v0, v1, idle_state);
    BNE(v0, zero, 0x8013E4CC, r.nop());      // 3..5: lying
  BLOCK(0x8013E454, 2)
    J(0x8013E488, r.nop());
  BLOCK(0x8013E45C, 10)                      // a fresh sphere at the actor's position
    r.lh(a2, pos_x, s0);
    r.lh(a3, pos_y, s0);
    r.lh(v0, pos_z, s0);
    r.sw(v0, arg5, sp);
    r.lh(v0, actor_rec::hit_class, s0);
    r.sw(v0, arg6, sp);
    r.lh(v0, actor_rec::hit_class_b, s0);
    r.sw(v0, arg7, sp);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013E484, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8013E488, 5)                       // link kind 11: knocked down with a burst
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, wander_knock_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013E504, r.nop());
  BLOCK(0x8013E49C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, knock_sound));
  BLOCK(0x8013E4A8, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_spawn_actor_burst_b, r.move(a3, zero));
  BLOCK(0x8013E4BC, 2)
    JAL(0x8013E3A0, r.move(a0, s0));
  BLOCK(0x8013E4C4, 2)
    J(0x8013E504, r.nop());
  BLOCK(0x8013E4CC, 5)                       // lying: link kind 11 while flags bit 7 is clear
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, wander_knock_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013E504, r.nop());
  BLOCK(0x8013E4E0, 5)
    r.lbu(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, lying_mark);
    BNE(v0, zero, 0x8013E504, r.nop());
  BLOCK(0x8013E4F4, 2)
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(0x8013E4FC, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013E504, 5)
    r.lw(ra, contact_ra, sp);
    r.lw(s1, contact_s1, sp);
    r.lw(s0, contact_s0, sp);
    JR(ra, r.addiu(sp, sp, contact_frame));
PSX_END

// ---- update routine ----
PSX_ROUTINE(8013E8B4, 8013E8E4, 8013E900, 8013E9A4, 8013E9AC, 8013E9B4, 8013E9E8, 8013E9F0, 8013E9F8,
            8013EA00, 8013EA08, 8013EA4C, 8013EA54, 8013EA60, 8013EA9C, 8013EAE8)
  BLOCK(0x8013E8B4, 10)
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(ra, save_ra, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    r.nop();
    BNE(v0, zero, 0x8013E8F4, r.nop());
  BLOCK(0x8013E8DC, 2)
    JAL(0x8013E834, r.move(a0, s0));
  BLOCK(0x8013E8E4, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(0x8013E8F4, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013E900, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E974, r.nop());
  BLOCK(0x8013E910, 6)                       // suspended
    r.lw(v1, actor_rec::flags, s0);
    r.li(v0, spin_clear);                    // lui + ori
    r.andi(a0, v1, no_spin);
    BNE(a0, zero, 0x8013E964, r.nop());
  BLOCK(0x8013E928, 9)                       // spinning: bit 22, the angle on by 440
    r.and_(v1, v1, v0);
    r.lui(v0, spin_set_hi);
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.lh(v1, spin, s0);
    r.nop();
    r.addiu(v1, v1, spin_step);
    BGEZ(v1, 0x8013E950, r.move(v0, v1));
  TURN_REMAINDER(0x8013E94C, v1, v0, v1, 5);
    J(0x8013EAE8, r.sh(v1, spin, s0));
  BLOCK(0x8013E964, 4)                       // held still: bits 22 and 23 cleared
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    J(0x8013EAE8, r.nop());
  BLOCK(0x8013E974, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.lui(v1, hit_bit_hi);
    r.and_(v1, v0, v1);
    BEQ(v1, zero, 0x8013E9AC, r.nop());
  BLOCK(0x8013E98C, 6)                       // a reported hit
    r.li(v1, hit_clear);                     // lui + ori
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_play_actor_sound, r.li(a1, hit_sound));
  BLOCK(0x8013E9A4, 2)
    JAL(res_actor_take_hit, r.move(a0, s0));
  BLOCK(0x8013E9AC, 2)
    JAL(0x8013E3F4, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013E9B4, wander_state_count, area10_wander_state_table, 0x8013EAE8,
                       0x8013E9E8, 0x8013E9F8, 0x8013EA08, 0x8013EA4C, 0x8013EA9C);
  BLOCK(0x8013E9E8, 2)                       // 1 roam
    JAL(wander_roam, r.move(a0, s0));
  BLOCK(0x8013E9F0, 2)
    J(0x8013EAE8, r.nop());
  BLOCK(0x8013E9F8, 2)                       // 2 sidestep
    JAL(wander_sidestep, r.move(a0, s0));
  BLOCK(0x8013EA00, 2)
    J(0x8013EAE8, r.nop());
  BLOCK(0x8013EA08, 10)                      // 3 down: at the end of animation 1, the rest
    ANIM_BELOW_LAST_OF(s0, 0x8013EAE8, r.li(v0, rest_state));
  BLOCK(0x8013EA30, 7)
    START_STATE_ANIM(rest_anim, wander_exit);
  BLOCK(0x8013EA4C, 2)                       // 4 rest
    JAL(wander_rest, r.move(a0, s0));
  BLOCK(0x8013EA54, 3)
    r.move(a0, s0);
    JAL(res_test_player_in_reach, r.li(a1, reach));
  BLOCK(0x8013EA60, 2)
    BNE(v0, zero, 0x8013EAE8, r.li(v0, rise_state));
  BLOCK(0x8013EA68, 13)                      // the player gone: getting up
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, rise_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(a0, ~static_cast<uint32_t>(lying_mark));
    r.and_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, body_height);
    r.sh(v0, actor_rec::height, s0);
    r.lhu(v1, first_of(rise_anim), v1);
    J(0x8013EAE8, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013EA9C, 10)                      // 5 get up: at the end of animation 3, roam
    ANIM_BELOW_LAST_OF(s0, 0x8013EAE8, r.li(v0, roam_state));
  BLOCK(0x8013EAC4, 9)
    START_STATE_ANIM_FOR_CALL(zero, 0);
    r.lh(a1, actor_rec::speed, s0);
    JAL(res_start_actor_speed, r.li(a2, gait_turn));
  BLOCK(0x8013EAE8, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
