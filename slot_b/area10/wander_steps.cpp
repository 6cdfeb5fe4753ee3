// The wander actor's step routines of states 1, 2 and 4 (a0 = the actor, kept in s0).
//
// Roam (0x8013E518): res_apply_actor_speed with the gait (actor_rec.speed) and 1024; a
// non-zero low half of its answer makes the state 2 (the rest runs either way). Then three
// draws from gv_rand_seed (seed x 5 + 1, low half stored; a hit when bits 8-12 are 0): the
// first reverses the x / z velocity, the second stops it (x, y, z), the third changes the
// gait - from 20 to 35 with the x / z velocity doubled, from any other to 20 with the x / z
// velocity halved (arithmetic shifts) when vx^2 + vz^2 is 26 or more. Last
// res_apply_actor_velocity (a1 still 20 from the gait test). The draws address the seed
// through a0 = 0x800B0000. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//
// Sidestep (0x8013E6E4): move_result m 0 ends it (state 1). The step L is 2 x gait for m of
// 11 or more, else 2 x (gait x m / 10, toward zero), taken as s16; with the direction vector
// (wx, wz) it is dx = (wz L) >> 12, dz = (-(wx L)) >> 12 for work_b2 > 0, else dx =
// (-(wz L)) >> 12, dz = (wx L) >> 12, kept as halfwords in the frame. A refusing ground check
// leaves the actor; else pos x, z gain dx, dz and pos y becomes the floor (res_get_actor_floor,
// low half). Frame 32 bytes: dx at sp+16, dz at sp+20, s0 at sp+24, ra at sp+28.
//
// Rest (0x8013E67C): height -60 while res_test_actor_distance(150) answers non-zero, else 60;
// flags bit 7 set while res_test_actor_distance(100) answers non-zero, else cleared (the
// flags word read after that test). Frame 24 bytes: s0 at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area10/wander.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t frame_size = 24, save_s0 = 16, save_ra = 20;
constexpr int16_t side_frame = 32, side_dx = 16, side_dz = 20, side_s0 = 24, side_ra = 28;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t side = actor_rec::angle_base;   // work_b2: the side of the step
constexpr uint16_t seed_hi = 0x800B;
constexpr int16_t seed_lo = static_cast<int16_t>(gv_rand_seed - 0x800B0000u);

constexpr int16_t gait_turn = 1024, slow_gait = 20, fast_gait = 35, halve_from = 26;
constexpr int16_t side_state = 2, roam_state = 1, full_step_from = 11;
constexpr uint16_t tenth_hi = 0x6666, tenth_lo = 0x6667;   // x / 10: (x * 0x66666667) >> 34
constexpr int16_t near_range = 150, mark_range = 100, low_body = -60, high_body = 60;
constexpr int16_t lying_mark = 0x80;
}  // namespace

// 10 instructions with the delay slot: a draw from the seed at lo(gv_rand_seed)(a0), on to
// MISS (DELAY in the slot) unless bits 8-12 of the new value are 0.
#define SEED_DRAW_MISSES(MISS, DELAY)                \
    SEED_ADVANCE(v0, v1, seed_lo, a0, r.nop());      \
    r.srl(v0, v0, 8);                                \
    r.andi(v0, v0, 31);                              \
    BNE(v0, zero, MISS, DELAY)

// ---- roam ----
PSX_ROUTINE(8013E518, 8013E534, 8013E66C)
  BLOCK(0x8013E518, 7)
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(ra, save_ra, sp);
    r.lh(a1, actor_rec::speed, a0);
    JAL(res_apply_actor_speed, r.li(a2, gait_turn));
  BLOCK(0x8013E534, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x8013E544, r.li(v0, side_state));
  BLOCK(0x8013E540, 1)
    r.sb(v0, actor_rec::state, s0);         // the sidestep from the next frame
  BLOCK(0x8013E544, 11)                      // first draw: turn about
    r.lui(a0, seed_hi);
    SEED_DRAW_MISSES(0x8013E588, r.nop());
  BLOCK(0x8013E570, 6)
    r.lh(v0, vel_x, s0);
    r.lh(v1, vel_z, s0);
    r.negu(v0, v0);
    r.negu(v1, v1);
    r.sh(v0, vel_x, s0);
    r.sh(v1, vel_z, s0);
  BLOCK(0x8013E588, 10)                      // second draw: stop
    SEED_DRAW_MISSES(0x8013E5BC, r.nop());
  BLOCK(0x8013E5B0, 3)
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, vel_x, s0);
  BLOCK(0x8013E5BC, 10)                      // third draw: the other gait
    SEED_DRAW_MISSES(0x8013E664, r.li(a1, slow_gait));
  BLOCK(0x8013E5E4, 4)
    r.lh(v0, actor_rec::speed, s0);
    r.nop();
    BNE(v0, a1, 0x8013E614, r.li(v0, fast_gait));
  BLOCK(0x8013E5F4, 8)                       // slow to fast: the velocity doubled
    r.sh(v0, actor_rec::speed, s0);
    r.lhu(v0, vel_x, s0);
    r.lhu(v1, vel_z, s0);
    r.sll(v0, v0, 1);
    r.sll(v1, v1, 1);
    r.sh(v0, vel_x, s0);
    J(0x8013E664, r.sh(v1, vel_z, s0));
  BLOCK(0x8013E614, 14)                      // fast to slow: halved unless already slow
    r.sh(a1, actor_rec::speed, s0);
    r.lh(v0, vel_x, s0);
    r.lh(v1, vel_z, s0);
    r.nop();
    r.mult(v0, v0);
    r.mflo(a2);
    r.nop();
    r.nop();
    r.mult(v1, v1);
    r.mflo(a3);
    r.addu(a2, a2, a3);
    r.slti(a2, a2, halve_from);
    BNE(a2, zero, 0x8013E664, r.nop());
  BLOCK(0x8013E64C, 6)
    r.lh(v0, vel_x, s0);
    r.lh(v1, vel_z, s0);
    r.sra(v0, v0, 1);
    r.sra(v1, v1, 1);
    r.sh(v0, vel_x, s0);
    r.sh(v1, vel_z, s0);
  BLOCK(0x8013E664, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x8013E66C, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END

// ---- rest ----
PSX_ROUTINE(8013E67C, 8013E694, 8013E6B0)
  BLOCK(0x8013E67C, 6)
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(ra, save_ra, sp);
    JAL(res_test_actor_distance, r.li(a1, near_range));
  BLOCK(0x8013E694, 2)
    BEQ(v0, zero, 0x8013E6A0, r.li(v0, high_body));
  BLOCK(0x8013E69C, 1)
    r.li(v0, low_body);
  BLOCK(0x8013E6A0, 4)
    r.sh(v0, actor_rec::height, s0);
    r.move(a0, s0);
    JAL(res_test_actor_distance, r.li(a1, mark_range));
  BLOCK(0x8013E6B0, 2)
    BEQ(v0, zero, 0x8013E6C4, r.lw(v0, actor_rec::flags, s0));
  BLOCK(0x8013E6B8, 3)
    r.nop();
    J(0x8013E6D0, r.ori(v0, v0, lying_mark));
  BLOCK(0x8013E6C4, 3)
    r.nop();
    r.li(v1, ~static_cast<uint32_t>(lying_mark));
    r.and_(v0, v0, v1);
  BLOCK(0x8013E6D0, 5)
    r.sw(v0, actor_rec::flags, s0);
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END

// ---- sidestep ----
PSX_ROUTINE(8013E6E4, 8013E7D4, 8013E80C)
  BLOCK(0x8013E6E4, 8)
    r.addiu(sp, sp, -side_frame);
    r.sw(s0, side_s0, sp);
    r.move(s0, a0);
    r.sw(ra, side_ra, sp);
    r.lh(v1, actor_rec::move_result, a0);
    r.nop();
    BNE(v1, zero, 0x8013E70C, r.slti(v0, v1, full_step_from));
  BLOCK(0x8013E704, 2)
    J(0x8013E81C, r.nop());                  // m = 0: back to roaming
  BLOCK(0x8013E70C, 3)
    r.lh(a1, actor_rec::speed, s0);
    BEQ(v0, zero, 0x8013E748, r.nop());
  BLOCK(0x8013E718, 12)                      // m below 11: L = 2 (gait x m / 10), << 16
    r.mult(a1, v1);
    r.mflo(v0);
    r.lui(t0, tenth_hi);
    r.ori(t0, t0, tenth_lo);
    r.mult(v0, t0);
    r.sra(v0, v0, 31);
    r.mfhi(t0);
    r.sra(t0, t0, 2);
    r.subu(t0, t0, v0);
    r.sll(t0, t0, 1);
    J(0x8013E758, r.sll(v0, t0, 16));
  BLOCK(0x8013E748, 4)                       // m of 11 or more: L = 2 x gait, << 16
    r.lh(v0, actor_rec::speed, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.sll(v0, v0, 16);
  BLOCK(0x8013E758, 14)                      // L as s16; the step for work_b2 > 0
    r.sra(v0, v0, 16);
    r.lh(v1, side, s0);
    r.lh(t1, dir_z, s0);
    r.lh(t0, dir_x, s0);
    r.mult(t1, v0);
    r.mflo(t1);
    r.sra(t2, t1, 12);
    r.sh(t2, side_dx, sp);
    r.mult(t0, v0);
    r.mflo(t0);
    r.negu(t3, t0);
    r.sra(t3, t3, 12);
    BGTZ(v1, 0x8013E7C4, r.sh(t3, side_dz, sp));
  BLOCK(0x8013E790, 13)                      // work_b2 <= 0: the other side
    r.lh(t1, dir_z, s0);
    r.lh(t0, dir_x, s0);
    r.nop();
    r.mult(t1, v0);
    r.mflo(t1);
    r.negu(t1, t1);
    r.sra(t2, t1, 12);
    r.mult(t0, v0);
    r.sh(t2, side_dx, sp);
    r.mflo(t0);
    r.nop();
    r.sra(t3, t0, 12);
    r.sh(t3, side_dz, sp);
  BLOCK(0x8013E7C4, 4)
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_check_actor_ground, r.nop());
  BLOCK(0x8013E7D4, 2)
    BNE(v0, zero, 0x8013E824, r.move(a0, s0));   // refused: no step
  BLOCK(0x8013E7DC, 12)
    r.lw(v0, pos_x, s0);
    r.lh(v1, side_dx, sp);
    r.lw(t0, pos_z, s0);
    r.lh(t1, side_dz, sp);
    r.addu(v0, v0, v1);
    r.sw(v0, pos_x, s0);
    r.addu(t0, t0, t1);
    r.sw(t0, pos_z, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013E80C, 4)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    J(0x8013E824, r.sw(v0, pos_y, s0));
  BLOCK(0x8013E81C, 2)
    r.li(v0, roam_state);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013E824, 4)
    r.lw(ra, side_ra, sp);
    r.lw(s0, side_s0, sp);
    JR(ra, r.addiu(sp, sp, side_frame));
PSX_END
