// area09's thrown bomb: an object the bomb thrower (slot_b/area09/bomb_thrower.cpp) creates
// with res_spawn_object kind 79 and holds. Held (state 1, hold count actor_rec.hit_count not 0)
// it rides 40 units to the side of the thrower's hold point and counts down; at count 27 its
// fuse starts to spark (res_param2 10: effect 267 every frame from then on); at 0 it is
// launched along the thrower's angle2 + 330 and upward. It flies under gravity, bounces on its
// first two touchdowns and rests on the third (state 2), exploding when the 40-frame count
// armed there has run out. A reported hit explodes it at once. A suspended frame stops a held
// or flying bomb (state 2, to explode when the 35-frame count of its set-up has run out); a
// suspended bomb touching a body of link kind 5 raises gv_front_body_hit and explodes at once.
// While held or flying it is removed without an explosion when the thrower's host leaves its
// state 1 or the host's byte +0x81 is 0. The thrower and its host are the entries the
// actor_rec.offset_ca bytes name, trusted as they are.
//
//   spark      0x8013E7D8: res_param2 set: res_spawn_effect(267, (x, y - 170, z)) of the low
//              halves of pos, at sp+16. Frame 32: ra +24.
//   flight     0x8013E82C: floor := res_get_actor_floor(bomb, 0, 0, 0); vel y + 7; res_move_actor;
//              a floor (low half, signed) above pos y (less) is a touchdown: pos y := floor; the
//              third (timer 2) rests (state 2, vel y 0, the 40-frame count); the others count
//              in timer, halve vel x and z, make vel y := -vel y / 3 (toward zero) and play 81.
//              Frame 32: s0 (the floor) +16, s1 (the bomb) +20, ra +24.
//   place      0x8013E934 (a0 = object, a1 = carrier; leaf): pos := the carrier's attached
//              point (+0x74) with x - (-(40 dir z) >> 12) and z + (-(40 dir x) >> 12), dir the
//              carrier's work_vec halfwords +0x64 and +0x60.
//   explode    0x8013E994: effect 0x102 at the low halves of pos (sp+32); res_remove_actor;
//              suspend 0 and flags bit 20 cleared; sound 110; a blast sphere of radius 300 at
//              pos (classes 0x201, 0x202), not kept. Frame 48: s0 (the bomb) +40, ra +44.
//   suspend    0x8013EA38: link kind 5: gv_front_body_hit := 1 and explode; else state 1 -> 2.
//              Frame 24: ra +16.
//   set-up     0x8013EA8C: shadow 100, classes 0x800 and 0xC101, +0xDB 4, +0x83 2, radius 80,
//              height 200, hit_timer 10, timer 0; flags bit 12 cleared, bit 21 set; placed on
//              the thrower's hold point; the thrower's eight bytes +0x60..+0x67; the 35-frame
//              count with res_param2 0; state 1, animation 0. Frame 32: s0 (the thrower) +16,
//              s1 (the bomb) +20, ra +24.
//   contact    0x8013EB8C: link kind 11: res_apply_body_contact(bomb, res_find_body(link &
//              0xFFF)), then res_play_sound 95 and 21. Frame 24: s0 (the bomb) +16, ra +20.
//   host check 0x8013EBE8 (a1 = thrower): the host in state 1 with +0x81 not 0: v0 = 0; else
//              res_remove_actor(bomb, 0) and v0 = 1. Frame 24: ra +16.
//   update     0x8013EC54: set-up once (flags bit 3); res_actor_begin_frame(bomb, radius); a
//              suspended frame runs the suspend step and clears hit_mark, nothing else; a hit
//              (flags bit 20, cleared) explodes the bomb; spark and contact; state 1: the host
//              check, then flight (released) or the hold (place, count down, spark flag at 27,
//              launch at 0: vel x, z = 5 cos, 5 sin >> 9 of the angle, vel y -56); state 2: the
//              count polled, run out: explode. Frame 32: s0 (the thrower) +16, s1 (the bomb)
//              +20, ra +24.
//
// One mend: a bomb that a reported hit has exploded, and so removed, ends its frame there; the
// guest code went on with the spark, contact and state steps on the removed actor, whose host
// check then removed it a second time.
#include "psx_routine.h"
#include "guest/area09/bomb.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/copy8.h"
#include "slot_b/area09/actor_entry.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t param_83 = 0x83, param_db = 0xDB;   // actor_rec bytes the resident program reads
constexpr int16_t hold_count = actor_rec::hit_count;  // the bomb's hold count (0 = released)
constexpr int16_t bounces = actor_rec::timer;
constexpr int16_t spark_flag = actor_rec::res_param2;
constexpr int16_t host_life = actor_rec::hit_timer;   // the host's byte +0x81 (0: the host is done)
// spark
constexpr int16_t spark_kind = 267, spark_above = 170, spark_on = 10, spark_from = 27;
// flight
constexpr int16_t gravity = 7;
constexpr int16_t last_bounce = 2;
constexpr int16_t rest_count = 40;
constexpr uint16_t third_hi = 0x5555, third_lo = 0x5556;   // x / 3 = hi (x * 0x55555556) - sign
constexpr int16_t bounce_sound = 81;
// placement
constexpr int16_t side = 40;
// explosion
constexpr int16_t blast_kind = 0x102, blast_sound = 110, blast_radius = 300;
constexpr int16_t blast_class_a = 0x201, blast_class_b = 0x202;
constexpr uint16_t no_hit_hi = 0xFFEF, no_hit_lo = 0xFFFF;  // flags & ~(1 << 20)
constexpr uint16_t hit_bit_hi = 0x10;                        // 1 << 20
// suspend and contact
constexpr int16_t front_body_link = 5, body_link = 11;
constexpr int16_t contact_sound_a = 95, contact_sound_b = 21;
// set-up
constexpr int16_t shadow = 100, class_a = 0x800;
constexpr uint16_t class_b = 0xC101;
constexpr int16_t db_value = 4, value_83 = 2, radius = 80, height = 200, life = 10;
constexpr int16_t keep_bit12 = -4097;                        // flags & ~(1 << 12)
constexpr uint16_t bit21_hi = 0x20;                          // 1 << 21
constexpr int16_t fuse_count = 35;
constexpr uint32_t setup_done = 8;
// launch
constexpr int16_t launch_turn = 330;
constexpr int16_t launch_up = -56;
constexpr int16_t poll = -1;

constexpr uint32_t update_return = 0x8013EE20;
// Back from the explosion a reported hit made: ra is then the block's own address (the other
// way in, from the hit test, follows res_actor_begin_frame's return).
PSX_INLINE bool back_from_hit_explosion(const Cpu& r) { return r.get(ra) == 0x8013ED10; }
}  // namespace

// ---- spark step ----

PSX_ROUTINE(8013E7D8, 8013E81C)
  BLOCK(0x8013E7D8, 6)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lbu(v0, spark_flag, a0);
    r.nop();
    BEQ(v0, zero, 0x8013E81C, r.nop());
  BLOCK(0x8013E7F0, 11)                                // the fuse sparks above the bomb
    r.lhu(v0, pos_x, a0);
    r.lhu(v1, pos_y, a0);
    r.lhu(a1, pos_z, a0);
    r.addiu(v1, v1, -spark_above);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a1, 20, sp);
    r.li(a0, spark_kind);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013E81C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- flight step ----

// 6 instructions: the s16 at OFF of the bomb in s1 divided by 2 toward zero (the sign bit
// added before the shift). Uses v0 and v1.
#define HALVE_TOWARD_ZERO(OFF)   \
    r.lh(v0, (OFF), s1);         \
    r.nop();                     \
    r.srl(v1, v0, 31);           \
    r.addu(v0, v0, v1);          \
    r.sra(v0, v0, 1);            \
    r.sh(v0, (OFF), s1)

PSX_ROUTINE(8013E82C, 8013E850, 8013E868, 8013E8A4, 8013E920)
  BLOCK(0x8013E82C, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.move(a1, zero);
    r.move(a2, zero);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013E850, 6)                                 // gravity, then the move
    r.move(s0, v0);
    r.lhu(v0, vel_y, s1);
    r.move(a0, s1);
    r.addiu(v0, v0, gravity);
    JAL(res_move_actor, r.sh(v0, vel_y, s1));
  BLOCK(0x8013E868, 7)
    r.sll(v0, s0, 16);
    r.sra(a2, v0, 16);                                 // the floor's low half
    r.lw(v1, pos_y, s1);
    r.nop();
    r.slt(v0, a2, v1);
    BEQ(v0, zero, 0x8013E920, r.move(a0, s1));         // still above the floor
  BLOCK(0x8013E884, 4)                                 // touchdown
    r.lbu(v1, bounces, s1);
    r.li(v0, last_bounce);
    BNE(v1, v0, 0x8013E8AC, r.sw(a2, pos_y, s1));
  BLOCK(0x8013E894, 4)                                 // the third: at rest
    r.sb(v0, actor_rec::state, s1);
    r.sh(zero, vel_y, s1);
    JAL(res_run_actor_timer, r.li(a1, rest_count));
  BLOCK(0x8013E8A4, 2)
    J(0x8013E920, r.nop());
  BLOCK(0x8013E8AC, 29)                                // a bounce
    r.lbu(v0, bounces, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, bounces, s1);
    HALVE_TOWARD_ZERO(vel_x);
    HALVE_TOWARD_ZERO(vel_z);
    r.lh(v0, vel_y, s1);                               // -vel y / 3
    r.lui(v1, third_hi);
    r.ori(v1, v1, third_lo);
    r.negu(v0, v0);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.move(a0, s1);
    r.mfhi(a2);
    r.subu(a2, a2, v0);
    r.sh(a2, vel_y, s1);
    r.li(a1, bounce_sound);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013E920, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- hold-point placement ----

PSX_ROUTINE(8013E934)
  BLOCK(0x8013E934, 24)
    r.lh(v1, dir_z, a1);
    r.lw(a2, actor_rec::attach, a1);
    r.sll(v0, v1, 2);                                  // 40 dir z
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.negu(v0, v0);
    r.sra(v0, v0, 12);
    r.lh(v1, 0, a2);
    r.nop();
    r.subu(v1, v1, v0);
    r.sw(v1, pos_x, a0);
    r.lh(v0, 2, a2);
    r.lh(v1, dir_x, a1);
    r.sw(v0, pos_y, a0);
    r.sll(v0, v1, 2);                                  // 40 dir x
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.negu(v0, v0);
    r.sra(v0, v0, 12);
    r.lh(v1, 4, a2);
    r.nop();
    r.addu(v1, v1, v0);
    JR(ra, r.sw(v1, pos_z, a0));
PSX_END

// ---- explosion ----

PSX_ROUTINE(8013E994, 8013E9CC, 8013E9D8, 8013E9FC, 8013EA28)
  BLOCK(0x8013E994, 14)
    r.addiu(sp, sp, -48);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, 32, sp);
    r.sh(v1, 34, sp);
    r.sh(a0, 36, sp);
    r.li(a0, blast_kind);
    r.addiu(a1, sp, 32);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013E9CC, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013E9D8, 9)
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, no_hit_hi);
    r.ori(v1, v1, no_hit_lo);
    r.sb(zero, actor_rec::suspend, s0);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, blast_sound));
  BLOCK(0x8013E9FC, 11)                                // the blast sphere, not kept
    r.lh(a2, pos_x, s0);
    r.lh(a3, pos_y, s0);
    r.lh(v0, pos_z, s0);
    r.li(v1, blast_class_a);
    r.sw(v1, 20, sp);
    r.li(v1, blast_class_b);
    r.sw(v1, 24, sp);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, blast_radius));
  BLOCK(0x8013EA28, 4)
    r.lw(ra, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- suspend step ----

PSX_ROUTINE(8013EA38, 8013EA60)
  BLOCK(0x8013EA38, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, front_body_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013EA68, r.li(v0, 1));
  BLOCK(0x8013EA54, 3)                                 // the front body: its hit, and the blast
    r.lui(v1, hi(gv_front_body_hit));
    JAL(0x8013E994, r.sw(v0, lo(gv_front_body_hit), v1));
  BLOCK(0x8013EA60, 2)
    J(0x8013EA7C, r.nop());
  BLOCK(0x8013EA68, 4)                                 // held or flying: it stops
    r.lbu(v1, actor_rec::state, a0);
    r.nop();
    BNE(v1, v0, 0x8013EA7C, r.li(v0, 2));
  BLOCK(0x8013EA78, 1)
    r.sb(v0, actor_rec::state, a0);
  BLOCK(0x8013EA7C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- set-up ----

PSX_ROUTINE(8013EA8C, 8013EB2C, 8013EB5C)
  BLOCK(0x8013EA8C, 40)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s1);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s1);
    r.ori(v0, zero, class_b);
    r.sh(v0, actor_rec::hit_class_b, s1);
    r.li(v0, db_value);
    r.sb(v0, param_db, s1);
    r.li(v0, value_83);
    r.sb(v0, param_83, s1);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s1);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s1);
    r.li(v0, life);
    r.sb(v0, actor_rec::hit_timer, s1);
    r.sb(zero, bounces, s1);
    r.sw(s0, 16, sp);
    r.lb(v1, actor_rec::offset_ca, s1);
    r.sw(ra, 24, sp);
    ACTOR_TABLE_ENTRY(s0);                             // the thrower
    r.lw(v0, actor_rec::flags, s1);
    r.li(v1, keep_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    r.lui(v1, bit21_hi);
    r.or_(v0, v0, v1);
    r.move(a1, s0);
    JAL(0x8013E934, r.sw(v0, actor_rec::flags, s1));
  BLOCK(0x8013EB2C, 12)                                // the thrower's direction words
    COPY8(actor_rec::work_vec, s0, actor_rec::work_vec, s1);
    r.move(a0, s1);
    r.li(a1, fuse_count);
    JAL(res_run_actor_timer, r.sb(zero, spark_flag, s1));
  BLOCK(0x8013EB5C, 12)
    r.lw(v1, actor_rec::anim_table, s1);
    r.nop();
    r.lhu(v1, anim_entry::first, v1);                  // animation 0
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s1);
    r.sb(zero, actor_rec::anim, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- contact step ----

PSX_ROUTINE(8013EB8C, 8013EBBC, 8013EBC8, 8013EBD0, 8013EBD8)
  BLOCK(0x8013EB8C, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, body_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013EBD8, r.nop());
  BLOCK(0x8013EBB0, 3)                                 // the body touched
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013EBBC, 3)
    r.move(a0, s0);
    JAL(res_apply_body_contact, r.move(a1, v0));
  BLOCK(0x8013EBC8, 2)
    JAL(res_play_sound, r.li(a0, contact_sound_a));
  BLOCK(0x8013EBD0, 2)
    JAL(res_play_sound, r.li(a0, contact_sound_b));
  BLOCK(0x8013EBD8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- host check ----

PSX_ROUTINE(8013EBE8, 8013EC40)
  BLOCK(0x8013EBE8, 17)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lb(v1, actor_rec::offset_ca, a1);
    r.nop();
    ACTOR_TABLE_ENTRY(v1);                             // the thrower's host
    r.lbu(a2, actor_rec::state, v1);
    r.lbu(v1, host_life, v1);
    r.li(v0, 1);
    BNE(a2, v0, 0x8013EC34, r.nop());
  BLOCK(0x8013EC2C, 2)
    BNE(v1, zero, 0x8013EC44, r.move(v0, zero));       // the host plays on: the bomb stays
  BLOCK(0x8013EC34, 3)
    r.move(a1, zero);
    JAL(res_remove_actor, r.nop());
  BLOCK(0x8013EC40, 1)
    r.li(v0, 1);
  BLOCK(0x8013EC44, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- update routine ----

PSX_ROUTINE(8013EC54, 8013ECA8, 8013ECC4, 8013ECDC, 8013ED10, 8013ED18, 8013ED20, 8013ED44, 8013ED54, 8013ED68,
            8013ED88, 8013EDE4, 8013EDFC, 8013EE20)
  BLOCK(0x8013EC54, 18)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lb(v1, actor_rec::offset_ca, a0);
    r.lw(a1, actor_rec::flags, a0);
    ACTOR_TABLE_ENTRY(s0);                             // the thrower
    r.andi(a1, a1, setup_done);
    BNE(a1, zero, 0x8013ECB8, r.nop());
  BLOCK(0x8013EC9C, 3)                                 // the one-time set-up
    r.move(a0, s1);
    JAL(0x8013EA8C, r.nop());
  BLOCK(0x8013ECA8, 4)
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s1);
  BLOCK(0x8013ECB8, 3)
    r.lh(a1, actor_rec::radius, s1);
    JAL(res_actor_begin_frame, r.move(a0, s1));
  BLOCK(0x8013ECC4, 4)
    r.lbu(v0, actor_rec::suspend, s1);
    r.nop();
    BEQ(v0, zero, 0x8013ECE4, r.nop());
  BLOCK(0x8013ECD4, 2)                                 // suspended: that step alone
    JAL(0x8013EA38, r.move(a0, s1));
  BLOCK(0x8013ECDC, 2)
    J(update_return, r.sb(zero, actor_rec::hit_mark, s1));
  BLOCK(0x8013ECE4, 5)
    r.lw(v0, actor_rec::flags, s1);
    r.lui(v1, hit_bit_hi);
    r.and_(v0, v0, v1);
    BEQ(v0, zero, 0x8013ED10, r.lui(v1, no_hit_hi));
  BLOCK(0x8013ECF8, 6)                                 // a reported hit: the bomb explodes
    r.lw(v0, actor_rec::flags, s1);
    r.ori(v1, v1, no_hit_lo);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    JAL(0x8013E994, r.move(a0, s1));
  BLOCK(0x8013ED10, 2)
    if (back_from_hit_explosion(r)) GOTO_BLOCK(update_return);   // removed: its frame ends
    JAL(0x8013E7D8, r.move(a0, s1));
  BLOCK(0x8013ED18, 2)
    JAL(0x8013EB8C, r.move(a0, s1));
  BLOCK(0x8013ED20, 4)
    r.lbu(v1, actor_rec::state, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013ED5C, r.li(v0, 2));
  BLOCK(0x8013ED30, 2)
    BNE(v1, v0, update_return, r.nop());
  BLOCK(0x8013ED38, 3)                                 // state 2: at rest, the count
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, poll));
  BLOCK(0x8013ED44, 2)
    BNE(v0, zero, update_return, r.nop());
  BLOCK(0x8013ED4C, 2)                                 // run out
    JAL(0x8013E994, r.move(a0, s1));
  BLOCK(0x8013ED54, 2)
    J(update_return, r.nop());
  BLOCK(0x8013ED5C, 3)                                 // state 1: held or flying
    r.move(a0, s1);
    JAL(0x8013EBE8, r.move(a1, s0));
  BLOCK(0x8013ED68, 2)
    BNE(v0, zero, update_return, r.nop());             // removed
  BLOCK(0x8013ED70, 4)
    r.lbu(v0, hold_count, s1);
    r.nop();
    BEQ(v0, zero, 0x8013EE18, r.move(a0, s1));         // released: the flight
  BLOCK(0x8013ED80, 2)                                 // held on the hold point
    JAL(0x8013E934, r.move(a1, s0));
  BLOCK(0x8013ED88, 8)
    r.lbu(v0, hold_count, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, hold_count, s1);
    r.andi(v0, v0, 0xFF);
    r.li(v1, spark_from);
    BNE(v0, v1, 0x8013EDB0, r.nop());
  BLOCK(0x8013EDA8, 2)                                 // the fuse starts to spark
    r.li(v1, spark_on);
    r.sb(v1, spark_flag, s1);
  BLOCK(0x8013EDB0, 2)
    BNE(v0, zero, update_return, r.nop());
  BLOCK(0x8013EDB8, 5)                                 // the launch: (angle2 + 330) % 4096
    r.lh(v0, actor_rec::angle2, s0);
    r.nop();
    r.addiu(v1, v0, launch_turn);
    BGEZ(v1, 0x8013EDD0, r.move(v0, v1));
  BLOCK(0x8013EDCC, 1)
    r.addiu(v0, v1, 4095);
  BLOCK(0x8013EDD0, 5)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(s0, v1, v0);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013EDE4, 6)
    r.sll(v1, v0, 2);                                  // vel x = 5 cos >> 9
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 9);
    r.sh(v1, vel_x, s1);
    JAL(res_sin, r.move(a0, s0));
  BLOCK(0x8013EDFC, 7)
    r.sll(v1, v0, 2);                                  // vel z = 5 sin >> 9, upward
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 9);
    r.li(v0, launch_up);
    r.sh(v1, vel_z, s1);
    J(update_return, r.sh(v0, vel_y, s1));
  BLOCK(0x8013EE18, 2)
    JAL(0x8013E82C, r.nop());
  BLOCK(0x8013EE20, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
