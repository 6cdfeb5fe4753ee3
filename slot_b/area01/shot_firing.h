// The shot-firing actor kind: six routines that area01 and area19 carry whole, and of which
// area02 carries the range test and area03 the aim, each module at its own place (the
// layout gives the starts; every other code address keeps its distance from its routine's
// start). The kind reads no data of its own module.
//
// The actor hangs 200 above its placement point (y grows downward), keeps a 4.12 unit
// vector toward the player in actor_rec.work_vec, and when the range test allows it winds
// up (animation 1, sound 98), then at the eighth frame of its shot animation (2) launches a
// shot along that vector (sound 77). The shot lives in the record: actor_rec.timer is its
// age (0 = none), actor_rec.target its point, actor_rec.vel its step; each frame the point
// moves, an effect is emitted there and a sphere of radius 80 is put at it, for 50 steps.
//
//   A::root          update routine (a0 = actor_rec): the set-up while flags bit 3 is clear
//                    (shadow 50, turn rate 91, radius 60, class words 0x201 / 0x8202, height
//                    100, anim2 3, res_param3 5, hit_count 0, animation 0, home y - 200 and
//                    pos y at it, flags bit 22 cleared and bit 23 set, then bit 3, the first
//                    frame of animation 0; the state is left as the record holds it), then
//                    res_actor_begin_frame, the aim, state 1 (the start test while hit_count
//                    is 0; hit_count counts down on frames at or past the animation's last),
//                    state 2 (the launch; at the end of an animation: after animation 2 back
//                    to state 1, animation 0 and hit_count 5, after any other to animation
//                    2), the shot step in every state, and res_finish_actor_frame, whose v0
//                    it answers. Frame 32 bytes: s0 (actor) at sp+16, s1 (state byte) +20,
//                    s2 (the constant 1) +24, ra +28.
//   A::aim           work_vec := player pos - actor pos (low halves, 16-bit), then
//                    res_normalize_vector(&work_vec, &work_vec), whose v0 it answers. Frame 24
//                    bytes, ra at sp+16.
//   A::start_attack  range test 0: answers 2. Else state 2, animation 1 from its first frame,
//                    res_play_actor_sound(actor, 98), then timer 0 (a shot in flight ends);
//                    answers the sound's v0. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//   A::range_test    res_test_player_near_point(actor, home x, pos y word, home z, range)
//                    = 0 answers 1, anything else 0. Frame 32 bytes: the fifth argument at
//                    sp+16, ra at sp+24.
//   A::launch        with flags bit 2 clear, animation 2 and the frame at its first + 7:
//                    vel := (15 * work_vec) >> 11, target := pos + 2 * vel (low halves),
//                    res_play_actor_sound(actor, 77), timer 1, flags | 1 (answered). Else it
//                    answers 2 (bit 2 set), the animation (not 2), or the first frame + 7.
//                    Frame 24 bytes: s0 at sp+16, ra at sp+20.
//   A::shot_step     timer 0: answers 0. Else timer + 1, target += vel, the point copied to
//                    sp+32 and res_emit_at_point_v(sp+32, vel y zero-extended), then a sphere
//                    of radius 80 at the point read back (class words as the actor's), kept in
//                    actor_rec.sphere and answered; a timer of 51 or more ends the shot.
//                    Frame 48 bytes: the fifth to seventh sphere arguments at sp+16..24, the
//                    point at sp+32, s0 at sp+40, ra at sp+44.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area01 {
using namespace psx;

namespace shot_firing {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t aim_x = actor_rec::work_vec, aim_y = actor_rec::work_vec + 2, aim_z = actor_rec::work_vec + 4;
constexpr int16_t shot_x = actor_rec::target, shot_y = actor_rec::target + 2, shot_z = actor_rec::target + 4;
constexpr int16_t class_a = actor_rec::hit_class, class_b = actor_rec::hit_class + 2;
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(4 * anim); }
constexpr int16_t last_of(int anim) { return static_cast<int16_t>(4 * anim + 2); }

constexpr uint32_t setup_done = 8;         // flags bit 3
constexpr uint32_t hold_fire = 4;          // flags bit 2: no launch while set
constexpr uint32_t fired = 1;              // flags bit 0, set at every launch
constexpr uint16_t keep_bits_hi = 0xFF3F;  // flags & 0xFF3FFFFF: bits 22 and 23 cleared ...
constexpr uint16_t bit23_hi = 0x0080;      // ... then bit 23 set
constexpr int16_t hang_rise = -200;        // home y moves 200 up at the set-up
constexpr int16_t launch_frame = 7;        // frames after the shot animation's first
constexpr int16_t shot_radius = 80, shot_steps_end = 51;
constexpr int16_t windup_sound = 98, launch_sound = 77;
constexpr int16_t rest_count = 5;          // hit_count after a shot animation
constexpr int16_t waiting = 1, attacking = 2;
}  // namespace shot_firing

PSX_CODE(shot_step)
  using namespace shot_firing;
  BLOCK(A::shot_step, 8)
    r.addiu(sp, sp, -48);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, A::shot_step + 0xC0, r.nop());       // no shot: v0 = 0
  BLOCK(A::shot_step + 0x20, 23)
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.lhu(v0, shot_x, s0);
    r.lhu(v1, vel_x, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, shot_x, s0);
    r.lhu(a0, shot_y, s0);
    r.lhu(v1, vel_y, s0);
    r.nop();
    r.addu(a0, a0, v1);
    r.sh(a0, shot_y, s0);
    r.lhu(a1, shot_z, s0);
    r.lhu(v1, vel_z, s0);
    r.nop();
    r.addu(a1, a1, v1);
    r.sh(a1, shot_z, s0);
    r.sh(v0, 32, sp);                                 // the point's copy in the frame
    r.sh(a0, 34, sp);
    r.sh(a1, 36, sp);
    r.lhu(a1, vel_y, s0);
    JAL(res_emit_at_point_v, r.addiu(a0, sp, 32));
  BLOCK(A::shot_step + 0x7C, 11)                      // a sphere at the point read back
    r.lh(a2, 32, sp);
    r.lh(a3, 34, sp);
    r.lh(v0, 36, sp);
    r.lh(v1, class_a, s0);
    r.sw(v0, 16, sp);
    r.lh(v0, class_b, s0);
    r.sw(v1, 20, sp);
    r.sw(v0, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, shot_radius));
  BLOCK(A::shot_step + 0xA8, 5)
    r.lbu(v1, actor_rec::timer, s0);
    r.sw(v0, actor_rec::sphere, s0);
    r.sltiu(v1, v1, shot_steps_end);
    BNE(v1, zero, A::shot_step + 0xC0, r.nop());
  BLOCK(A::shot_step + 0xBC, 1)                       // the shot's last step
    r.sb(zero, actor_rec::timer, s0);
  BLOCK(A::shot_step + 0xC0, 4)
    r.lw(ra, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_CODE(launch)
  using namespace shot_firing;
  BLOCK(A::launch, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, hold_fire);
    BNE(v0, zero, A::launch + 0xEC, r.li(v0, attacking));
  BLOCK(A::launch + 0x24, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.nop();
    BNE(v1, v0, A::launch + 0xEC, r.move(v0, v1));    // not the shot animation
  BLOCK(A::launch + 0x34, 7)
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, first_of(2), v0);
    r.nop();
    r.addiu(v0, v0, launch_frame);
    BNE(a0, v0, A::launch + 0xEC, r.nop());
  BLOCK(A::launch + 0x50, 34)                         // launch along the aim vector
    r.lh(v0, aim_x, s0);
    r.nop();
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sra(v1, v1, 11);
    r.sh(v1, vel_x, s0);
    r.lh(v0, aim_y, s0);
    r.nop();
    r.sll(a0, v0, 4);
    r.subu(a0, a0, v0);
    r.sra(a0, a0, 11);
    r.sh(a0, vel_y, s0);
    r.lh(v0, aim_z, s0);
    r.nop();
    r.sll(a1, v0, 4);
    r.subu(a1, a1, v0);
    r.sra(a1, a1, 11);
    r.sh(a1, vel_z, s0);
    r.lhu(v0, pos_x, s0);                             // the shot starts two steps out
    r.nop();
    r.sll(v1, v1, 1);
    r.addu(v0, v0, v1);
    r.sh(v0, shot_x, s0);
    r.lhu(v0, pos_y, s0);
    r.sll(a0, a0, 1);
    r.addu(v0, v0, a0);
    r.sh(v0, shot_y, s0);
    r.lhu(v0, pos_z, s0);
    r.sll(a1, a1, 1);
    r.addu(v0, v0, a1);
    r.sh(v0, shot_z, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, launch_sound));
  BLOCK(A::launch + 0xD8, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, 1);
    r.sb(v1, actor_rec::timer, s0);
    r.ori(v0, v0, fired);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(A::launch + 0xEC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(range_test)
  using namespace shot_firing;
  BLOCK(A::range_test, 9)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lh(v0, actor_rec::range, a0);
    r.lh(a1, home_x, a0);
    r.lw(a2, pos_y, a0);
    r.lh(a3, home_z, a0);
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.nop());
  BLOCK(A::range_test + 0x24, 4)
    r.lw(ra, 24, sp);
    r.sltiu(v0, v0, 1);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(start_attack)
  using namespace shot_firing;
  BLOCK(A::start_attack, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(A::range_test, r.move(s0, a0));
  BLOCK(A::start_attack + 0x14, 2)
    BEQ(v0, zero, A::start_attack + 0x44, r.li(v0, attacking));
  BLOCK(A::start_attack + 0x1C, 9)                    // the wind-up
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(1), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, windup_sound));
  BLOCK(A::start_attack + 0x40, 1)
    r.sb(zero, actor_rec::timer, s0);                 // a shot in flight ends
  BLOCK(A::start_attack + 0x44, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(aim)
  using namespace shot_firing;
  BLOCK(A::aim, 22)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.la(v0, gv_player);
    r.lhu(v1, pos_x, v0);
    r.lhu(a1, pos_x, a0);
    r.nop();
    r.subu(v1, v1, a1);
    r.sh(v1, aim_x, a0);
    r.lhu(v1, pos_y, v0);
    r.lhu(a1, pos_y, a0);
    r.nop();
    r.subu(v1, v1, a1);
    r.sh(v1, aim_y, a0);
    r.lhu(v1, pos_z, v0);
    r.lhu(a1, pos_z, a0);
    r.nop();
    r.subu(v1, v1, a1);
    r.sh(v1, aim_z, a0);
    r.addiu(a0, a0, actor_rec::work_vec);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(A::aim + 0x58, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(shot_firing_root)
  using namespace shot_firing;
  BLOCK(A::root, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v1, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v1, setup_done);
    BNE(v0, zero, A::root + 0xC0, r.li(v0, 50));
  // ---- one-time set-up ----
  BLOCK(A::root + 0x2C, 37)
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 91);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 60);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 0x201);
    r.sh(v0, class_a, s0);
    r.li(v0, 0x8202);
    r.sh(v0, class_b, s0);
    r.li(v0, 100);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, 5);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(zero, actor_rec::hit_count, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, home_y, s0);
    r.nop();
    r.addiu(v0, v0, hang_rise);
    r.sh(v0, home_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, pos_y, s0);
    r.lui(v0, keep_bits_hi);
    r.ori(v0, v0, 0xFFFF);
    r.and_(v1, v1, v0);
    r.lui(v0, bit23_hi);
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.ori(v1, v1, setup_done);
    r.sw(v1, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(0), v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(A::root + 0xC0, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::root + 0xCC, 2)
    JAL(A::aim, r.move(a0, s0));
  // ---- the state byte ----
  BLOCK(A::root + 0xD4, 4)
    r.lbu(s1, actor_rec::state, s0);
    r.li(s2, waiting);
    BEQ(s1, s2, A::root + 0xF4, r.li(v0, attacking));
  BLOCK(A::root + 0xE4, 2)
    BEQ(s1, v0, A::root + 0x14C, r.nop());
  BLOCK(A::root + 0xEC, 2)
    J(A::root + 0x1B8, r.nop());
  // ---- waiting ----
  BLOCK(A::root + 0xF4, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BNE(v0, zero, A::root + 0x10C, r.nop());
  BLOCK(A::root + 0x104, 2)
    JAL(A::start_attack, r.move(a0, s0));
  BLOCK(A::root + 0x10C, 10)                          // counting down at the animation's end
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, last_of(0), v0);
    r.nop();
    r.sltu(a0, a0, v0);
    BNE(a0, zero, A::root + 0x1B8, r.nop());
  BLOCK(A::root + 0x134, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, A::root + 0x1B8, r.addiu(v0, v0, -1));
  BLOCK(A::root + 0x144, 2)
    J(A::root + 0x1B8, r.sb(v0, actor_rec::hit_count, s0));
  // ---- attacking ----
  BLOCK(A::root + 0x14C, 2)
    JAL(A::launch, r.move(a0, s0));
  BLOCK(A::root + 0x154, 10)
    r.lbu(v1, actor_rec::anim, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sll(v0, v1, 2);
    r.addu(v0, v0, a0);
    r.lhu(a1, actor_rec::anim_frame, s0);
    r.lhu(v0, last_of(0), v0);
    r.nop();
    r.sltu(a1, a1, v0);
    BNE(a1, zero, A::root + 0x1B8, r.nop());
  BLOCK(A::root + 0x17C, 2)
    BNE(v1, s1, A::root + 0x1A0, r.nop());
  BLOCK(A::root + 0x184, 7)                           // the shot animation is over: rest
    r.sb(s2, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.li(v0, rest_count);
    r.sb(v0, actor_rec::hit_count, s0);
    r.lhu(v0, first_of(0), a0);
    J(A::root + 0x1B8, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::root + 0x1A0, 6)                           // the wind-up is over: the shot animation
    r.sb(s1, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(2), v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  // ---- every state ----
  BLOCK(A::root + 0x1B8, 2)
    JAL(A::shot_step, r.move(a0, s0));
  BLOCK(A::root + 0x1C0, 2)
    JAL(res_finish_actor_frame, r.move(a0, s0));
  BLOCK(A::root + 0x1C8, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area01
