// The hover actor's steps (a0 = the actor):
//   0x8013D770 goal choice    route mode: the route index toggled (byte), the goal the x / z of
//                             that route_point_rec; target mode: the goal on the circle of
//                             radius range_b around home x / z, at the course angle + 256
//                             (remainder of 4096 with the sign of the sum). Frame 32 bytes: s0
//                             (the angle) at sp+16, s1 (the actor) at sp+20, ra at sp+24.
//   0x8013D850 course reversal the course angle + 2048 (the same remainder), the direction
//                             work_vec = (cos, sin) of it, then the goal choice. Frame 24 bytes.
//   0x8013D8BC sight test     v0 = 1 when the player is in the 90 cone within 1024 but not
//                             within 256, at most 1024 apart in height, and (target mode) the
//                             ground check answers 0. Frame 24 bytes.
//   0x8013DE0C strike sphere  a1 = distance d, a2 = radius: a sphere at the low halves of pos x,
//                             y, z plus work_vec x d >> 12, z d >> 12 (s16 each, kept at sp+32),
//                             the class words; v0 = its body. Frame 48 bytes, ra at sp+40.
//   0x8013DEA8 lunge cues     sound 180 at the first frame + 20, 105 at + 25. Frame 24 bytes.
//   0x8013DF04 surface splash effect 0x100 at 25 work_vec >> 9 ahead (200 units) at y = -2276,
//                             sound 163. Frame 32 bytes: the point at sp+16, s0 at sp+24.
//   0x8013DF8C coast step     res_pick_actor_target(0, 0, -4); pos x, z on by work_vec x k
//                             >> 12, k = speed >> 3. Frame 24 bytes.
//   0x8013E004 recoil step    (leaf) speed down by 20 while not 0, stopping at 0; pos x, z back by work_vec
//                             k >> 12, k = (speed >> 3) + 33.
#include "psx_routine.h"
#include "guest/area10/hover.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "slot_b/area10/actor_code.h"
#include "slot_b/area10/hover_mends.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t target_x = actor_rec::target, target_z = actor_rec::target + 4;
constexpr uint16_t player_hi = 0x800F;
constexpr int16_t player_y = lo(gv_player + actor_rec::pos + 4);

constexpr int16_t goal_lead = 256, half_turn = 2048;
constexpr int16_t cone = 90, view_far = 2896, seen_far = 1024, seen_near = 256, seen_height = 1025;
constexpr int16_t cue_a = 20, cue_b = 25, sound_a = 180, sound_b = 105;
constexpr int16_t splash_kind = 0x100, splash_y = -2276, splash_sound = 163;
constexpr int16_t pick_a3 = -4, speed_step = 20, recoil_base = 33;
}  // namespace

// 8 instructions: the goal's coordinate TARGET := the home coordinate HOME (u16) + the 4.12
// value in v0 times the circle radius (range_b) >> 12, stored as 16 bits (actor in s1).
#define GOAL_AXIS(HOME, TARGET)                      \
    r.lh(v1, actor_rec::range_b, s1);                \
    r.nop();                                         \
    r.mult(v0, v1);                                  \
    r.lhu(v0, HOME, s1);                             \
    r.mflo(v1);                                      \
    r.sra(v1, v1, 12);                               \
    r.addu(v0, v0, v1);                              \
    r.sh(v0, TARGET, s1)

// ---- goal choice ----
PSX_ROUTINE(8013D770, 8013D7F4, 8013D81C)
  BLOCK(0x8013D770, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.lhu(v0, actor_rec::spawn_param, s1);
    r.nop();
    BEQ(v0, zero, 0x8013D7C8, r.sw(s0, 16, sp));
  BLOCK(0x8013D790, 14)                      // route mode: the other route point
    r.lbu(v0, actor_rec::flag_8e, s1);
    r.nop();
    r.xori(v0, v0, 1);
    r.sb(v0, actor_rec::flag_8e, s1);
    r.lw(v1, actor_rec::path, s1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.lhu(v1, route_point_rec::x, v0);
    r.nop();
    r.sh(v1, target_x, s1);
    r.lhu(v0, route_point_rec::z, v0);
    r.nop();
    J(0x8013D83C, r.sh(v0, target_z, s1));
  BLOCK(0x8013D7C8, 5)                       // target mode: the course angle + 256
    r.lh(v0, actor_rec::angle2, s1);
    r.nop();
    r.addiu(a0, v0, goal_lead);
    BGEZ(a0, 0x8013D7E0, r.move(v0, a0));
  TURN_REMAINDER(0x8013D7DC, a0, v0, s0, 5);    // s0: the angle across both calls
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013D7F4, 10)
    GOAL_AXIS(home_x, target_x);
    JAL(res_sin, r.move(a0, s0));
  BLOCK(0x8013D81C, 8)
    GOAL_AXIS(home_z, target_z);
  BLOCK(0x8013D83C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- course reversal ----
PSX_ROUTINE(8013D850, 8013D894, 8013D8A0, 8013D8AC)
  BLOCK(0x8013D850, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, actor_rec::angle2, a0);
    r.nop();
    r.addiu(v1, v0, half_turn);
    BGEZ(v1, 0x8013D878, r.move(v0, v1));
  TURN_REMAINDER(0x8013D874, v1, v0, v1, 7);
    r.sh(v1, actor_rec::angle2, s0);
    r.sll(a0, v1, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x8013D894, 3)
    r.sh(v0, dir_x, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x8013D8A0, 3)
    r.sh(v0, dir_z, s0);
    JAL(hover_pick_goal, r.move(a0, s0));
  BLOCK(0x8013D8AC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- sight test ----
PSX_ROUTINE(8013D8BC, 8013D8DC, 8013D8F4, 8013D944)
  BLOCK(0x8013D8BC, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a1, cone);
    r.li(a2, view_far);
    JAL(res_test_player_in_view, r.li(a3, seen_far));
  BLOCK(0x8013D8DC, 2)
    BEQ(v0, zero, 0x8013D954, r.move(a0, s0));
  BLOCK(0x8013D8E4, 4)                       // not within 256
    r.li(a1, cone);
    r.li(a2, view_far);
    JAL(res_test_player_in_view, r.li(a3, seen_near));
  BLOCK(0x8013D8F4, 2)
    BNE(v0, zero, 0x8013D954, r.lui(v1, player_hi));
  BLOCK(0x8013D8FC, 6)                       // at most 1024 apart in height
    r.lw(v1, player_y, v1);
    r.lw(v0, pos_y, s0);
    r.nop();
    r.subu(v1, v1, v0);
    BGEZ(v1, 0x8013D918, r.nop());
  BLOCK(0x8013D914, 1)
    r.negu(v1, v1);
  BLOCK(0x8013D918, 3)
    r.slti(v0, v1, seen_height);
    BEQ(v0, zero, 0x8013D954, r.nop());
  BLOCK(0x8013D924, 4)                       // route mode: seen
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BNE(v0, zero, 0x8013D94C, r.nop());
  BLOCK(0x8013D934, 4)
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_check_actor_ground, r.nop());
  BLOCK(0x8013D944, 2)
    BNE(v0, zero, 0x8013D954, r.nop());
  BLOCK(0x8013D94C, 2)
    J(0x8013D958, r.li(v0, 1));
  BLOCK(0x8013D954, 1)
    r.move(v0, zero);
  BLOCK(0x8013D958, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- strike sphere ----
PSX_ROUTINE(8013DE0C, 8013DE98)
  BLOCK(0x8013DE0C, 35)
    r.addiu(sp, sp, -48);
    r.sw(ra, 40, sp);
    r.lh(v0, dir_x, a0);
    r.lhu(t0, pos_x, a0);
    r.mult(v0, a1);
    r.lh(v1, dir_z, a0);
    r.lhu(t1, pos_z, a0);
    r.lhu(t2, pos_y, a0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(t0, t0, v0);
    r.mult(v1, a1);
    r.sll(t0, t0, 16);
    r.sra(t0, t0, 16);                       // x
    r.sll(t2, t2, 16);
    r.mflo(v1);
    r.sra(t2, t2, 16);                       // y
    r.sra(v1, v1, 12);
    r.addu(t1, t1, v1);
    r.sll(t1, t1, 16);
    r.sra(t1, t1, 16);                       // z
    r.sh(t0, 32, sp);
    r.sh(t2, 34, sp);
    r.sh(t1, 36, sp);
    r.lh(v0, actor_rec::hit_class, a0);
    r.lh(v1, actor_rec::hit_class_b, a0);
    r.sw(t1, 16, sp);
    r.sw(v0, 20, sp);
    r.sw(v1, 24, sp);
    r.sll(a1, a2, 16);
    r.sra(a1, a1, 16);                       // the radius
    r.move(a2, t0);
    r.move(a3, t2);
    JAL(res_actor_add_sphere, r.nop());
  BLOCK(0x8013DE98, 4)                       // the body handed back
    r.lw(ra, 40, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- lunge cues ----
PSX_ROUTINE(8013DEA8, 8013DEF4)
  BLOCK(0x8013DEA8, 13)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ANIM_FRAME_OFFSET(a0);
    r.li(v0, cue_a);
    BNE(v1, v0, 0x8013DEE4, r.li(v0, cue_b));
  BLOCK(0x8013DEDC, 2)
    J(0x8013DEEC, r.li(a1, sound_a));
  BLOCK(0x8013DEE4, 2)
    BNE(v1, v0, 0x8013DEF4, r.li(a1, sound_b));
  BLOCK(0x8013DEEC, 2)
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013DEF4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// 5 instructions: RD := 25 x the s16 in RD >> 9 (T scratch).
#define AHEAD_200(RD, T)                             \
    TIMES_25(T, RD);                                 \
    r.sra(RD, T, 9)

// ---- surface splash ----
PSX_ROUTINE(8013DF04, 8013DF70, 8013DF7C)
  BLOCK(0x8013DF04, 27)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lh(v0, dir_x, a0);
    r.lhu(v1, pos_x, a0);
    AHEAD_200(v0, a1);
    r.addu(v1, v1, v0);
    r.sh(v1, 16, sp);
    r.li(v0, splash_y);
    r.sh(v0, 18, sp);
    r.lh(v0, dir_z, s0);
    r.lhu(v1, pos_z, s0);
    AHEAD_200(v0, a1);
    r.addu(v1, v1, v0);
    r.sh(v1, 20, sp);
    r.li(a0, splash_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013DF70, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, splash_sound));
  BLOCK(0x8013DF7C, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// 12 instructions: pos x and pos z of the actor in A moved by OP (addu on, subu back) of
// work_vec x / z times the step in v0, >> 12, with work_vec x already in v1 (X, Z, W scratch:
// X and W end holding the new pos x and pos z, W not yet stored).
#define COURSE_STEP(A, OP, X, Z, W)                  \
    r.mult(v1, v0);                                  \
    r.lw(X, pos_x, A);                               \
    r.lh(Z, dir_z, A);                               \
    r.mflo(v1);                                      \
    r.sra(v1, v1, 12);                               \
    r.OP(X, X, v1);                                  \
    r.mult(Z, v0);                                   \
    r.sw(X, pos_x, A);                               \
    r.lw(W, pos_z, A);                               \
    r.mflo(Z);                                       \
    r.sra(Z, Z, 12);                                 \
    r.OP(W, W, Z)

// ---- coast step ----
PSX_ROUTINE(8013DF8C, 8013DFAC)
  BLOCK(0x8013DF8C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_pick_actor_target, r.li(a3, pick_a3));
  BLOCK(0x8013DFAC, 22)
    r.lh(v0, actor_rec::speed, s0);
    r.nop();
    r.sra(v0, v0, 3);                        // k
    r.lh(v1, dir_x, s0);
    r.nop();
    COURSE_STEP(s0, addu, a0, a1, a2);
    r.sw(a2, pos_z, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- recoil step ----
PSX_ROUTINE(8013E004)
  BLOCK(0x8013E004, 4)
    r.lh(v0, actor_rec::speed, a0);
    r.nop();
    BEQ(v0, zero, 0x8013E01C, r.nop());
  BLOCK(0x8013E014, 2)
    r.addiu(v0, v0, -speed_step);
    keep_speed_at_zero(r);                   // stops at 0
    r.sh(v0, actor_rec::speed, a0);
  BLOCK(0x8013E01C, 19)
    r.lh(v0, actor_rec::speed, a0);
    r.nop();
    r.lh(v1, dir_x, a0);
    r.sra(v0, v0, 3);
    r.addiu(v0, v0, recoil_base);            // k
    COURSE_STEP(a0, subu, a1, a2, a3);
    JR(ra, r.sw(a3, pos_z, a0));
PSX_END
