// area07's shot launcher 0x8013D2E8 (a0 = thrower, a1 = side offset, a2 = rise, a3 = forward
// offset, sp+16 = aim flag, sp+20 = floor query; the only caller is the guardian's twin shot).
// Its first part is area02's shot launch (SHOT_LAUNCH_START, slot_b/area02/shot_library.h):
// no free record gives v0 = -1 and nothing else; else the record taken from index 3 down
// starts at the offsets along the thrower's facing (angle_base + 0x1000 + angle2, reduced by
// 4096 toward zero), age 1, and d = the horizontal distance to the player. Aimed at 0x80
// above the player:
//   d <= 0x400 (or the aim flag 0): straight, the unit vector to the target / 100, gravity 0;
//   farther: an arc toward the player, k = 50 when (gv_shot_range_level + 6) x 512 < d, else
//           100: vel x, z = the horizontal unit vector / k, T = d / (4096 / k), vel y = dy / T
//           - T / 2 with dy = player y word - (shot y + 0x80), gravity 1.
// Then floor_query := the sixth argument, owner := the thrower's s8 +0xCB, and sound 0x77 at
// the thrower (res_play_actor_sound). Divisions truncate toward zero. Frame 64: the vector at
// sp+16, s0-s7 from sp+24, fp +56 (the thrower), ra +60; the divisor k in s0, d in s2.
#include "guest/area07/shots.h"
#include "slot_b/area02/shot_library.h"

using namespace psx;
using namespace area07;

namespace {
constexpr int16_t pos_x = shot_rec::pos, pos_y = pos_x + 2, pos_z = pos_x + 4;
constexpr int16_t vel_x = shot_rec::vel, vel_y = vel_x + 2, vel_z = vel_x + 4;
constexpr int16_t apos_x = actor_rec::pos, apos_y = actor_rec::pos + 4, apos_z = actor_rec::pos + 8;
constexpr int16_t aim_flag = 0x50, floor_query_arg = 0x54;   // the fifth and sixth arguments
constexpr int16_t near_range = 0x400, aim_lift = 0x80, launch_sound = 0x77;
constexpr int16_t slow = 100, fast = 50, one = 4096;
constexpr uint32_t straight = 0x8013D5F0, finish = 0x8013D77C, done = 0x8013D79C;

// 8 instructions: the velocity word `field` of the shot in s1 := the s16 at `from`(sp) / 100,
// rounding toward zero, by the multiply-high with `m` = 0x51EB851F shifted right by 5, less
// the value's sign. v0 and a0 scratch.
PSX_INLINE void velocity_by_100(Cpu& r, Reg m, int16_t from, int16_t field) {
    r.lh(v0, from, sp);
    r.nop();
    r.mult(v0, m);
    r.sra(v0, v0, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 5);
    r.subu(a0, a0, v0);
    r.sh(a0, field, s1);
}
}  // namespace

PSX_ROUTINE(8013D2E8, 8013D328, 8013D380, 8013D38C, 8013D448, 8013D4B8, 8013D630, 8013D79C)
  SHOT_LAUNCH_START(0x8013D2E8, shot_find_free, gv_shots, done);
  BLOCK(0x8013D448, 5)
    r.move(s2, v0);                                   // d
    r.lw(v1, aim_flag, sp);
    r.nop();
    BEQ(v1, zero, straight, r.lhu(v1, pos_x, s1));    // not aimed: straight
  BLOCK(0x8013D45C, 3)
    r.slti(v0, s2, near_range + 1);
    BNE(v0, zero, straight, r.lhu(v1, pos_x, s1));
  BLOCK(0x8013D468, 8)                                // far: an arc
    r.lui(v0, hi(gv_shot_range_level));
    r.lbu(v0, lo(gv_shot_range_level), v0);
    r.nop();
    r.addiu(v0, v0, 6);
    r.sll(v0, v0, 9);
    r.slt(v0, v0, s2);
    BEQ(v0, zero, 0x8013D48C, r.li(s0, slow));
  BLOCK(0x8013D488, 1)
    r.li(s0, fast);                                   // beyond the range: twice as fast
  BLOCK(0x8013D48C, 11)
    SHOT_AIM_FLAT();
  BLOCK(0x8013D4B8, 4)
    r.lh(v0, 16, sp);
    r.nop();
    DIV_CHECKED(0x8013D4C0, v0, s0);
  BLOCK(0x8013D4E4, 5)
    r.mflo(v0);
    r.sh(v0, vel_x, s1);                              // ux / k
    r.li(v0, one);
    DIV_CHECKED(0x8013D4F0, v0, s0);
  BLOCK(0x8013D514, 5)
    r.mflo(a2);                                       // the step: 4096 / k
    r.lh(v0, 20, sp);
    r.nop();
    DIV_CHECKED(0x8013D520, v0, s0);
  BLOCK(0x8013D544, 4)
    r.mflo(v0);
    r.sh(v0, vel_z, s1);                              // uz / k
    DIV_CHECKED(0x8013D54C, s2, a2);
  BLOCK(0x8013D570, 10)
    r.mflo(a2);                                       // T = d / step
    r.li(v0, 1);
    r.sh(v0, shot_rec::gravity, s1);
    r.lw(v0, apos_y, s3);
    r.lh(v1, pos_y, s1);
    r.nop();
    r.addiu(v1, v1, aim_lift);
    r.subu(v0, v0, v1);                               // dy
    DIV_CHECKED(0x8013D590, v0, a2);
  BLOCK(0x8013D5B4, 7)
    r.mflo(v0);
    r.srl(v1, a2, 31);
    r.addu(v1, a2, v1);
    r.sra(v1, v1, 1);
    r.subu(v0, v0, v1);                               // dy / T - T / 2
    J(finish, r.sh(v0, vel_y, s1));
  BLOCK(straight, 16)                                 // v1 = shot x
    SHOT_AIM_STRAIGHT();
  BLOCK(0x8013D630, 28)
    r.lui(a1, 0x51EB);
    r.ori(a1, a1, 0x851F);
    velocity_by_100(r, a1, 16, vel_x);
    velocity_by_100(r, a1, 18, vel_y);
    velocity_by_100(r, a1, 20, vel_z);
    J(finish, r.sh(zero, shot_rec::gravity, s1));
  BLOCK(finish, 8)                                    // both aims end here
    r.lw(v0, floor_query_arg, sp);
    r.lb(v1, actor_rec::index, fp);
    r.sh(v0, shot_rec::floor_query, s1);
    r.sh(v1, shot_rec::owner, s1);
    r.move(a0, fp);
    r.li(a1, launch_sound);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(done, 12)
    SHOT_LAUNCH_END();
PSX_END
