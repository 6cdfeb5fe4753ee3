// The drop-and-circle actor kind: five routines that area01, area10 and area19 carry as the
// same guest code, each module at its own place (the layout gives the five starts; every
// other code address is the same distance from its routine's start in every copy). The
// kind reads no data of its own module.
//
// An actor of the kind hangs 256 below its home point (world y grows downward), drops when
// the player passes beneath it, then circles its home point at the home height with a
// contact sphere around its body, strikes when that sphere touches something, and goes
// back to the hanging point once the player has left the home point's neighbourhood while
// bit 2 of its flags is set.
//
//   A::root          actor update routine (a0 = actor_rec), once per frame from the
//                    resident actor table: the one-time set-up while flags bit 3 is clear
//                    (shadow 50, turn rate 91, class words 1 / 0x8203, radius 88, height
//                    276, anim2 4, res_param3 0, state 1, animation 0, pos y = home y + 256,
//                    flags | 8, the first frame of animation 0), res_actor_begin_frame, then
//                    the state byte: 1 waiting (the drop test; on 1: state 2, animation 1,
//                    vel y 4 and a radius-1 sphere at the actor), 2 dropping (landed when the
//                    low half of res_check_actor_clearance is 0: state 3, animation 2, sound
//                    162; vel y + 6 either way; animation 1 at its last frame goes on as
//                    animation 2), 3 circling (contact step, circle step, return test), 4
//                    striking (back to state 3, animation 2 once the frame is no longer below
//                    the animation's last frame); any other state: nothing. Frame 48 bytes:
//                    the fifth to seventh sphere arguments at sp+16..24, s0 (the actor) at
//                    sp+32, s1 (the state byte) at +36, s2 (the constant 2) at +40, ra +44.
//   A::drop_test     1 when the floor under the actor is not above the player (floor y >=
//                    player y), the actor is above the player (pos y < player y, whole words)
//                    and res_test_player_near(home x, home z, 0x600) is non-zero; else 0.
//                    Frame 24 bytes: s0 at sp+16, ra at sp+20.
//   A::circle_step   heading := (heading + 34) rem 4096 (truncating: a negative heading stays
//                    negative), then the velocity toward the point at distance range2
//                    (+0xA6) from home in that direction at home height, res_set_actor_velocity
//                    (actor, &vel, 60, 0) and res_apply_actor_accel(actor, 64), whose v0 it
//                    answers. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//   A::return_test   unless res_test_player_near(home x, home z, 0xA00) or flags bit 2 is
//                    clear: state 1, animation 0, pos = home with y + 256, the first frame of
//                    animation 0. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//   A::contact_step  res_actor_sphere_contact(actor, 0) = 6: state 4, animation 3, sound 81;
//                    any other code: a new sphere of radius 150 at pos with y less half the
//                    height, kept in actor_rec.sphere. Frame 40 bytes: the fifth to seventh
//                    sphere arguments at sp+16..24, s0 at sp+32, ra at sp+36.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area01 {
using namespace psx;

namespace drop_circle {
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t class_a = actor_rec::hit_class, class_b = actor_rec::hit_class + 2;
constexpr int16_t circle_radius = actor_rec::range + 2;   // the second range value
// anim_table entries: {u16 first frame, u16 last frame}
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(4 * anim); }
constexpr int16_t last_of(int anim) { return static_cast<int16_t>(4 * anim + 2); }

constexpr uint32_t setup_done = 8;         // flags bit 3
constexpr uint32_t may_return = 4;         // flags bit 2
constexpr int16_t hang_drop = 256;         // the hanging point lies this far below home
constexpr int16_t drop_range = 0x600, return_range = 0xA00;
constexpr int16_t heading_step = 34, gravity = 6, drop_speed = 4;
constexpr int16_t speed_limit = 60, accel = 64;
constexpr int16_t strike_radius = 150;
constexpr int16_t landing_sound = 162, strike_sound = 81;
constexpr int16_t contact_hit = 6;
constexpr int16_t waiting = 1, dropping = 2, circling = 3, striking = 4;
}  // namespace drop_circle

PSX_CODE(drop_test)
  using namespace drop_circle;
  BLOCK(A::drop_test, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(A::drop_test + 0x20, 8)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // floor y
    r.lui(v1, hi(player_y));
    r.lw(v1, lo(player_y), v1);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::drop_test + 0x64, r.move(v0, zero));   // the floor lies above the player
  BLOCK(A::drop_test + 0x40, 5)
    r.lw(v0, pos_y, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, A::drop_test + 0x64, r.li(a2, drop_range));   // not above the player
  BLOCK(A::drop_test + 0x54, 3)
    r.lh(a0, home_x, s0);
    JAL(res_test_player_near, r.lh(a1, home_z, s0));
  BLOCK(A::drop_test + 0x60, 1)
    r.sltu(v0, zero, v0);
  BLOCK(A::drop_test + 0x64, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END

PSX_CODE(circle_step)
  using namespace drop_circle;
  BLOCK(A::circle_step, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, actor_rec::heading, s0);
    r.nop();
    r.addiu(v1, v1, heading_step);                    // h
    BGEZ(v1, A::circle_step + 0x28, r.move(v0, v1));
  BLOCK(A::circle_step + 0x24, 1)
    r.addiu(v0, v1, 4095);
  BLOCK(A::circle_step + 0x28, 7)                     // h rem 4096, truncating
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, v1, v0);
    r.sh(v0, actor_rec::heading, s0);
    r.sll(a0, v0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(A::circle_step + 0x44, 12)                    // vel x toward the circle point
    r.lh(v1, circle_radius, s0);
    r.nop();
    r.mult(v0, v1);
    r.lh(a0, home_x, s0);
    r.lh(a1, pos_x, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, a0, v0);
    r.subu(v0, v0, a1);
    r.sh(v0, vel_x, s0);
    JAL(res_sin, r.lh(a0, actor_rec::heading, s0));
  BLOCK(A::circle_step + 0x74, 19)                    // vel y to the home height, vel z
    r.lh(v1, circle_radius, s0);
    r.lh(a0, home_y, s0);
    r.mult(v0, v1);
    r.lh(a1, pos_y, s0);
    r.nop();
    r.subu(a0, a0, a1);
    r.sh(a0, vel_y, s0);
    r.lh(a0, home_z, s0);
    r.lh(a1, pos_z, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, a0, v0);
    r.subu(v0, v0, a1);
    r.sh(v0, vel_z, s0);
    r.move(a0, s0);
    r.addiu(a1, s0, actor_rec::vel);
    r.li(a2, speed_limit);
    JAL(res_set_actor_velocity, r.move(a3, zero));
  BLOCK(A::circle_step + 0xC0, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_accel, r.li(a1, accel));
  BLOCK(A::circle_step + 0xCC, 4)                     // its v0 is the answer
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(return_test)
  using namespace drop_circle;
  BLOCK(A::return_test, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a0, home_x, s0);
    r.lh(a1, home_z, s0);
    JAL(res_test_player_near, r.li(a2, return_range));
  BLOCK(A::return_test + 0x20, 2)
    BNE(v0, zero, A::return_test + 0x70, r.nop());    // the player is still near
  BLOCK(A::return_test + 0x28, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, may_return);
    BEQ(v0, zero, A::return_test + 0x70, r.li(v0, waiting));
  BLOCK(A::return_test + 0x3C, 13)                    // back to the hanging point
    r.sb(v0, actor_rec::state, s0);
    r.lh(v0, home_x, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.sw(v0, pos_x, s0);
    r.lh(v0, home_y, s0);
    r.lh(v1, home_z, s0);
    r.addiu(v0, v0, hang_drop);
    r.sw(v0, pos_y, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sw(v1, pos_z, s0);
    r.lhu(a0, first_of(0), a0);
    r.nop();
    r.sh(a0, actor_rec::anim_frame, s0);
  BLOCK(A::return_test + 0x70, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(contact_step)
  using namespace drop_circle;
  BLOCK(A::contact_step, 6)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(A::contact_step + 0x18, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, A::contact_step + 0x50, r.li(v0, striking));
  BLOCK(A::contact_step + 0x24, 9)                    // the sphere touched something: strike
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(3), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, strike_sound));
  BLOCK(A::contact_step + 0x48, 2)
    J(A::contact_step + 0x94, r.nop());
  BLOCK(A::contact_step + 0x50, 16)                   // a new strike sphere at half height
    r.lh(v0, actor_rec::height, s0);
    r.lhu(v1, pos_y, s0);
    r.sra(v0, v0, 1);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 16);
    r.sra(a3, v1, 16);
    r.lh(v0, pos_z, s0);
    r.lh(v1, class_a, s0);
    r.sw(v0, 16, sp);
    r.lh(v0, class_b, s0);
    r.sw(v1, 20, sp);
    r.sw(v0, 24, sp);
    r.move(a0, s0);
    r.lh(a2, pos_x, s0);
    JAL(res_actor_add_sphere, r.li(a1, strike_radius));
  BLOCK(A::contact_step + 0x90, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(A::contact_step + 0x94, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(drop_and_circle)
  using namespace drop_circle;
  BLOCK(A::root, 11)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, A::root + 0x94, r.li(v0, 50));
  // ---- one-time set-up ----
  BLOCK(A::root + 0x2C, 26)
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 91);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 0x8203);
    r.sh(v0, class_b, s0);
    r.li(v0, 88);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 276);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 4);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, 1);
    r.sh(v0, class_a, s0);
    r.sb(zero, actor_rec::res_param3, s0);
    r.sb(v0, actor_rec::state, s0);                   // waiting
    r.lh(v0, home_y, s0);
    r.lw(v1, actor_rec::flags, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.addiu(v0, v0, hang_drop);
    r.sw(v0, pos_y, s0);                              // at the hanging point
    r.ori(v1, v1, setup_done);
    r.sw(v1, actor_rec::flags, s0);
    r.lhu(v0, first_of(0), a0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::root + 0x94, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  // ---- the state byte ----
  BLOCK(A::root + 0xA0, 4)
    r.lbu(s1, actor_rec::state, s0);
    r.li(s2, dropping);
    BEQ(s1, s2, A::root + 0x144, r.slti(v0, s1, 3));
  BLOCK(A::root + 0xB0, 2)
    BEQ(v0, zero, A::root + 0xC8, r.li(v0, waiting));
  BLOCK(A::root + 0xB8, 2)
    BEQ(s1, v0, A::root + 0xE4, r.nop());
  BLOCK(A::root + 0xC0, 2)
    J(A::root + 0x224, r.nop());
  BLOCK(A::root + 0xC8, 3)
    r.li(v0, circling);
    BEQ(s1, v0, A::root + 0x1C0, r.li(v0, striking));
  BLOCK(A::root + 0xD4, 2)
    BEQ(s1, v0, A::root + 0x1E4, r.nop());
  BLOCK(A::root + 0xDC, 2)
    J(A::root + 0x224, r.nop());
  // ---- waiting ----
  BLOCK(A::root + 0xE4, 2)
    JAL(A::drop_test, r.move(a0, s0));
  BLOCK(A::root + 0xEC, 2)
    BEQ(v0, zero, A::root + 0x224, r.li(a1, 1));
  BLOCK(A::root + 0xF4, 18)                           // the drop, with a sphere of radius 1
    r.lw(v0, actor_rec::anim_table, s0);
    r.li(v1, 1);
    r.sb(s2, actor_rec::state, s0);
    r.sb(v1, actor_rec::anim, s0);
    r.li(v1, drop_speed);
    r.sh(v1, vel_y, s0);
    r.lhu(v0, first_of(1), v0);
    r.lh(v1, pos_z, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lh(v0, class_a, s0);
    r.sw(v1, 16, sp);
    r.lh(v1, class_b, s0);
    r.sw(v0, 20, sp);
    r.sw(v1, 24, sp);
    r.move(a0, s0);
    r.lh(a2, pos_x, s0);
    JAL(res_actor_add_sphere, r.lh(a3, pos_y, s0));
  BLOCK(A::root + 0x13C, 2)
    J(A::root + 0x224, r.sw(v0, actor_rec::sphere, s0));
  // ---- dropping ----
  BLOCK(A::root + 0x144, 3)
    r.move(a0, s0);
    JAL(res_check_actor_clearance, r.move(a1, zero));
  BLOCK(A::root + 0x150, 3)
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, A::root + 0x17C, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(A::root + 0x15C, 8)                           // landed
    r.li(v0, circling);
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v0, first_of(2), v1);
    r.sb(s2, actor_rec::anim, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, landing_sound));
  BLOCK(A::root + 0x17C, 7)                           // gravity, the drop animation's end
    r.lhu(v0, vel_y, s0);
    r.lbu(v1, actor_rec::anim, s0);
    r.addiu(v0, v0, gravity);
    r.sh(v0, vel_y, s0);
    r.li(v0, 1);
    BNE(v1, v0, A::root + 0x224, r.nop());
  BLOCK(A::root + 0x198, 6)
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(a0, last_of(1), v0);
    r.nop();
    BNE(v1, a0, A::root + 0x224, r.nop());
  BLOCK(A::root + 0x1B0, 4)
    r.lhu(v0, first_of(2), v0);
    r.sb(s2, actor_rec::anim, s0);
    J(A::root + 0x224, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- circling ----
  BLOCK(A::root + 0x1C0, 3)
    r.move(a0, s0);
    JAL(A::contact_step, r.nop());
  BLOCK(A::root + 0x1CC, 2)
    JAL(A::circle_step, r.move(a0, s0));
  BLOCK(A::root + 0x1D4, 2)
    JAL(A::return_test, r.move(a0, s0));
  BLOCK(A::root + 0x1DC, 2)
    J(A::root + 0x224, r.nop());
  // ---- striking ----
  BLOCK(A::root + 0x1E4, 12)
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.lw(v1, actor_rec::anim_table, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, last_of(0), v0);
    r.nop();
    r.sltu(a0, a0, v0);
    BNE(a0, zero, A::root + 0x224, r.li(v0, circling));
  BLOCK(A::root + 0x214, 4)
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v0, first_of(2), v1);
    r.sb(s2, actor_rec::anim, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::root + 0x224, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

}  // namespace area01
