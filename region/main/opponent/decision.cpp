// The computer opponent's decision routine (guest 0x8011225C), once per frame for a player
// no human drives, before the player steps (a0 = S, its record; O the other record, index
// xor 1). It writes the two control vectors S.control (s16 x, y each), the steering the
// player's motion reads; control vector i goes with part timer i and with S's key point i + 1.
//
//   Wobble (S.frame != 0): per vector c = 0, 1: a = func_80110A74(control[c]), r = a random
//     value; d = (s16(a) >> 2) + profile.wobble_bias + (r & wobble_mask), 1024 a turn;
//     control[c] = (sin[d] >> 4, cos[d] >> 4). cpu_phase := phase_reload[0]; return.
//   Guard: for O's key points 1 and 2, four frames ahead (c + 4 (c - previous)) and seen from
//     S's point 0 in S's frame (func_8011C944 with S's matrix[1]): a point less than 128
//     ahead and within 256 sideways of m (the middle of S's two control points, with their
//     rates four frames ahead, >> 9) weighs w = 256 - |diff| / 4; side += trunc(-+w x weight
//     / 32). W = s16(weight) below 65: steer (-16, 16), guard y t = -idle_y. Else steer 64
//     for both, -64 when side < 0, and t = -idle_y - e, e the depth: with phase flag 0x2000
//     (sin[(12 count) & 0x7FC as bytes] >> 6) - 8, else (W - 208) >> 1 held in 0..64 - idle_y.
//     Idle parts (timer 0) approach (steer[i], t) by the difference >> idle_shift, snapping
//     once the step is 0. The phase timer counts down; at a count of 0 it reloads [0] when
//     its old value has 0x8000, else [1]; 0 stays 0.
//   Parts, 0 then 1 (Y, VY the y of S's point i and its rate, OTHER the other point's y):
//     idle: unless phase flag 0x4000, ch = start_chance[i], less ch (OTHER - 4096) >> 14
//     while OTHER > 4096, at most 256; a draw below ch starts the part (timer 576).
//     active: timer -= 16; the bearing B from S's point 0 (offset (28, 10) part 0, (-36, 10)
//     part 1, mirrored for record index 1) to O's point 0, plus S's facing, as a signed
//     12-bit angle. Strike (timer < 320): held at 48 while VY > 4096 and Y > 16384; k =
//     (dist(S's point i + 1, O's point 0) - 80) >> 4, at least 0; the target along
//     A = lead(k). Wind-up: the timer climbs by 8, or, when Y + 4 VY (s16) < -8192 or
//     Y < -12288, by adj from O's lean (u = O's point 0 from its origin, w = its motion, both
//     turned into O's frame: d = trunc(6 u.z / 16) - w.z; adj = 8 d up to 8, or 2 d down to
//     -64 and then no gain; part 0 half), at most 576; 320 when Y < -12288 and VY > 4096;
//     k = 20 - trunc((576 - timer) / 32), at least 8; A = lead(k) pulled in (part 0 a
//     negative A halved, above 128 (A + 128) >> 1; part 1 mirrored); the target away from A.
//     lead(k) = (6 B - 8 s16(trunc(L / 512))) >> 5, L = (O's x rates + k dz) k, dz the
//     x distance of the two records' point sums / 32 less a dead zone of 512. The control
//     vector approaches the target by the difference >> active_shift (0: at once). A timer
//     run out (<= 0) draws: below rearm_chance 576, else 0. Then, for part 0 at a timer <= 0
//     and part 1 below 97, a draw below other_chance starts the other part if it is idle.
//   Random draws, in this order: wobble: vector 0, vector 1; parts: part 0 before part 1,
//     each part's start, run-out and follow-up draws as they come.
//
// Frame 104: ra +100, fp +96, s7 +92, s6 +88, s5 +84, s4 +80, s3 +76, s2 +72, s1 +68,
// s0 +64; +16 the input vector of a threat turn, +24 its output, +40/+42 the steer pair, +48
// and +56 the two lean vectors (turned in place). s4 = S, s3 = O, s7 = the profile, fp =
// S.control, s2 = the loop index; guard: s0 weight, s1 side, s5 m, s6 O + 16 k; idle loop:
// t0/t1 = t, t2 = sp+40, a3 = idle_shift; parts: s5 = &Y, s6 = &VY, a2 = &OTHER, s1 = S +
// 2i, then B and A, s0 the start chance, O + 700 for the lean turns, then &control[i].
//
// The entries 0x80112594 (a2 negated, then as 0x80112598), 0x80112598 (the steer pair
// stored), 0x80112634 (the weak guard, v0 = -16), 0x8011264C (the idle parts, t0 = t) and
// 0x80112F38 (the epilogue) run one body, which resumes at every block from 0x80112594 on.
#include "psx_routine.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/opponent.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/vector.h"

using namespace psx;
using namespace region;

namespace {
namespace P = region_player_rec;
namespace C = region_cpu_profile_rec;
constexpr int16_t frame_size = 104;
constexpr int16_t matrix_size = 32;               // matrix[1] follows matrix[0]
constexpr int16_t threat_depth = 128, threat_reach = 256, guard_weight = 65;
constexpr int16_t steer_strong = 64;
constexpr uint16_t phase_count = cpu_phase_bit::count, phase_wave = cpu_phase_bit::wave;
constexpr uint16_t phase_hold = cpu_phase_bit::hold, phase_first = cpu_phase_bit::first;
constexpr uint16_t wave_mask = 0x7FC;             // byte offset of the wave's table entry
constexpr int16_t depth_from = 208, depth_limit = 64;
constexpr int16_t timer_step = 16, timer_full = 576, strike_below = 320, strike_hold = 48;
constexpr int16_t aim_dx0 = 28, aim_dx1 = -36, aim_dz = 10;
constexpr int16_t rise_fast = 4097, rise_high = 16385;
constexpr int16_t strike_reach = 80;
constexpr int16_t windup_k_top = 20, windup_k_least = 8, aim_wide = 128;
constexpr uint16_t chance_mask = 511;
constexpr int16_t follow_below = 97;
constexpr int16_t other_high = 4096, start_cap_value = 256;
constexpr int16_t dead_zone = 512;
}  // namespace

// dst := sin[idx & 1023] (v0 and at scratch). 5 instructions.
#define CPU_SINE(dst, idx)                                              \
    r.andi(v0, idx, 1023);                                              \
    r.sll(v0, v0, 1);                                                   \
    r.lui(at, hi(gv_sine_table));                                       \
    r.addu(at, at, v0);                                                 \
    r.lh(dst, lo(gv_sine_table), at)

// Wobble of control vector at fp + off: s0 = its direction a, v0 = the random value.
// 25 instructions.
#define CPU_WOBBLE_TURN(off)                                            \
    r.lhu(a0, C::wobble_mask, s7);                                      \
    r.lhu(v1, C::wobble_bias, s7);                                      \
    r.nop();                                                            \
    r.and_(v0, v0, a0);                                                 \
    r.sll(a0, s0, 16);                                                  \
    r.sra(a0, a0, 18);                                                  \
    r.addu(a0, a0, v1);                                                 \
    r.addu(a0, a0, v0);                 /* d */                         \
    CPU_SINE(v0, a0);                                                   \
    r.nop();                                                            \
    r.addiu(a0, a0, 256);                                               \
    r.sra(v0, v0, 4);                                                   \
    r.sh(v0, (off), fp);                                                \
    CPU_SINE(v0, a0);                                                   \
    r.nop();                                                            \
    r.sra(v0, v0, 4);                                                   \
    r.sh(v0, (off) + 2, fp);

// Component c of a threat: O's key point (s6) four frames ahead, less S's point 0, to
// sp+16+c. 9 instructions.
#define CPU_THREAT_AHEAD(c)                                             \
    r.lh(v1, P::glove + (c), s6);                                       \
    r.lh(v0, P::glove + 8 + (c), s6);                                   \
    r.lh(a0, P::hit_point + (c), s4);                                   \
    r.nop();                                                            \
    r.subu(v0, v1, v0);                                                 \
    r.sll(v0, v0, 2);                                                   \
    r.addu(v0, v1, v0);                                                 \
    r.subu(v0, v0, a0);                                                 \
    r.sh(v0, 16 + (c), sp);

// A lean vector at sp+spo: O's point 0 less O's three halfwords at sub. 12 instructions.
#define CPU_LEAN_VECTOR(spo, sub)                                       \
    r.lh(v0, P::hit_point, s3);                                         \
    r.lh(v1, (sub), s3);                                                \
    r.lh(a0, P::hit_point + 2, s3);                                     \
    r.subu(v0, v0, v1);                                                 \
    r.lh(v1, (sub) + 2, s3);                                            \
    r.sh(v0, (spo), sp);                                                \
    r.subu(a0, a0, v1);                                                 \
    r.lh(v0, P::hit_point + 4, s3);                                     \
    r.lh(v1, (sub) + 4, s3);                                            \
    r.sh(a0, (spo) + 2, sp);                                            \
    r.subu(v0, v0, v1);                                                 \
    r.sh(v0, (spo) + 4, sp);

// lead(k) from address b: v0 = k, s1 = B (s16); s1 := A = (6 B - 8 q) >> 5 with
// q = s16(trunc(L / 512)), L = (O.vx_a + O.vx_b + k dz) k and dz = trunc((S.x_a + S.x_b -
// O.x_a - O.x_b) / 32) less a dead zone of 512 either way. 44 instructions.
#define CPU_LEAD(b)                                                     \
  BLOCK((b), 11)                                                        \
    r.sll(a3, v0, 16);                                                  \
    r.sra(a3, a3, 16);                  /* k */                         \
    r.lw(v1, P::point_a, s4);                                           \
    r.lw(a0, P::point_b, s4);                                           \
    r.lw(a1, P::point_a, s3);                                           \
    r.lw(a2, P::point_b, s3);                                           \
    r.addu(v1, v1, a0);                                                 \
    r.subu(v1, v1, a1);                                                 \
    r.subu(v1, v1, a2);                                                 \
    BGEZ(v1, (b) + 0x30, r.nop());                                      \
  BLOCK((b) + 0x2C, 1)                                                  \
    r.addiu(v1, v1, 31);                                                \
  BLOCK((b) + 0x30, 3)                                                  \
    r.sra(v1, v1, 5);                   /* dz */                        \
    BLTZ(v1, (b) + 0x50, r.nop());                                      \
  BLOCK((b) + 0x3C, 3)                                                  \
    r.addiu(v1, v1, -dead_zone);                                        \
    BGEZ(v1, (b) + 0x60, r.nop());                                      \
  BLOCK((b) + 0x48, 2)                                                  \
    J((b) + 0x60, r.move(v1, zero));                                    \
  BLOCK((b) + 0x50, 3)                                                  \
    r.addiu(v1, v1, dead_zone);                                         \
    BLEZ(v1, (b) + 0x60, r.nop());                                      \
  BLOCK((b) + 0x5C, 1)                                                  \
    r.move(v1, zero);                                                   \
  BLOCK((b) + 0x60, 10)                 /* L */                         \
    r.mult(a3, v1);                                                     \
    r.lw(a0, P::point_a_vel, s3);                                       \
    r.lw(a1, P::point_b_vel, s3);                                       \
    r.mflo(v1);                                                         \
    r.addu(a0, a0, a1);                                                 \
    r.addu(v1, a0, v1);                                                 \
    r.mult(v1, a3);                                                     \
    r.mflo(v1);                                                         \
    BGEZ(v1, (b) + 0x8C, r.nop());                                      \
  BLOCK((b) + 0x88, 1)                                                  \
    r.addiu(v1, v1, 511);                                               \
  BLOCK((b) + 0x8C, 9)                                                  \
    r.sra(v1, v1, 9);                                                   \
    r.sll(v1, v1, 16);                                                  \
    r.sra(v1, v1, 16);                  /* q */                         \
    r.sll(v0, s1, 1);                                                   \
    r.addu(v0, v0, s1);                                                 \
    r.sll(v0, v0, 1);                   /* 6 B */                       \
    r.sll(v1, v1, 3);                                                   \
    r.subu(v0, v0, v1);                                                 \
    r.sra(s1, v0, 5);

// The approach of the halfword at base + off toward target from address b (in the block the
// caller has open: its first seven instructions, to the branch and its delay slot), with
// the shift in `shift` and `tmp` scratch: step = (target - value) >> shift; a step of 0
// snaps the halfword to `snap` (the target's own register, or the word it came from).
// 13 instructions; the code goes on at b + 0x34.
#define CPU_APPROACH(b, off, base, target, snap, shift, tmp)            \
    r.lh(v0, (off), base);                                              \
    r.nop();                                                            \
    r.subu(v0, target, v0);                                             \
    r.srav(v0, v0, shift);                                              \
    r.sll(tmp, v0, 16);                                                 \
    BEQ(tmp, zero, (b) + 0x30, r.nop());                                \
  BLOCK((b) + 0x1C, 5)                                                  \
    r.lhu(tmp, (off), base);                                            \
    r.nop();                                                            \
    r.addu(v0, tmp, v0);                                                \
    J((b) + 0x34, r.sh(v0, (off), base));                               \
  BLOCK((b) + 0x30, 1)                                                  \
    r.sh(snap, (off), base);

// The body "holds the same guest code from 0x80112594 to the routine's end and accepts, when entered with a resume
// pc, every block start from 0x80112594 on and the return addresses in that range".
PSX_BODY_FROM(8011225C, 0x80112594)
PSX_ROUTINE(8011225C, 80112594, 80112598, 80112634, 8011264C, 80112F38)
  BLOCK(0x8011225C, 29)                               // frame, records, profile
    r.addiu(sp, sp, -frame_size);
    r.sw(s4, 80, sp);
    r.move(s4, a0);
    r.sw(ra, 100, sp);
    r.sw(fp, 96, sp);
    r.sw(s7, 92, sp);
    r.sw(s6, 88, sp);
    r.sw(s5, 84, sp);
    r.sw(s3, 76, sp);
    r.sw(s2, 72, sp);
    r.sw(s1, 68, sp);
    r.sw(s0, 64, sp);
    r.lhu(v0, P::index, s4);
    r.nop();
    r.xori(v0, v0, 1);                                  // the opponent: 2088 x (index ^ 1)
    r.sll(a1, v0, 2);
    r.addu(a1, a1, v0);
    r.sll(v0, v0, 8);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.lui(v1, hi(gv_region_players));
    r.addiu(v1, v1, lo(gv_region_players));
    r.addu(s3, a1, v1);
    r.lw(s7, P::cpu_profile, s4);
    r.addiu(fp, s4, P::control);
    r.lh(v0, P::frame, s4);
    r.nop();
    BEQ(v0, zero, 0x801123D0, r.nop());
  BLOCK(0x801122D0, 4)                                // frame != 0: turn both vectors
    r.lh(a0, 0, fp);
    r.lh(a1, 2, fp);
    JAL(rg_vec_angle, r.nop());
  BLOCK(0x801122E0, 2)
    JAL(rg_rand_next, r.move(s0, v0));
  BLOCK(0x801122E8, 28)
    CPU_WOBBLE_TURN(0);
    r.lh(a0, 4, fp);
    JAL(rg_vec_angle, r.lh(a1, 6, fp));
  BLOCK(0x80112358, 2)
    JAL(rg_rand_next, r.move(s0, v0));
  BLOCK(0x80112360, 28)
    CPU_WOBBLE_TURN(4);
    r.lhu(v0, C::phase_reload, s7);                     // the first phase again
    J(0x80112F38, r.sh(v0, P::cpu_phase, s4));
  BLOCK(0x801123D0, 13)                               // frame == 0: the threat scan
    r.move(s0, zero);
    r.move(s1, zero);
    r.move(s2, zero);
    r.lw(v0, P::point_a, s4);                           // m: the lateral middle of the two points, ahead
    r.lw(v1, P::point_b, s4);
    r.lw(a0, P::point_a_vel, s4);
    r.lw(a1, P::point_b_vel, s4);
    r.addu(v0, v0, v1);
    r.addu(a0, a0, a1);
    r.sll(a0, a0, 2);
    r.addu(v0, v0, a0);
    BGEZ(v0, 0x80112408, r.move(s6, s3));
  BLOCK(0x80112404, 1)
    r.addiu(v0, v0, 1);
  BLOCK(0x80112408, 1)
    r.sra(s5, v0, 9);
  BLOCK(0x8011240C, 32)                               // opponent point k + 1, four frames ahead, from S's point 0
    CPU_THREAT_AHEAD(0);
    CPU_THREAT_AHEAD(2);
    CPU_THREAT_AHEAD(4);
    r.addiu(a0, s4, P::matrix + matrix_size);
    r.addiu(a1, sp, 16);
    r.addiu(a2, sp, 24);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x8011248C, 5)
    r.lh(v0, 28, sp);
    r.nop();
    r.slti(v0, v0, threat_depth);
    BEQ(v0, zero, 0x8011250C, r.nop());
  BLOCK(0x801124A0, 5)
    r.lh(v0, 24, sp);
    r.nop();
    r.subu(a0, v0, s5);                                 // diff
    BGEZ(a0, 0x801124B8, r.move(v1, a0));
  BLOCK(0x801124B4, 1)
    r.negu(v1, a0);
  BLOCK(0x801124B8, 5)
    r.sll(v0, v1, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, threat_reach);
    BEQ(v0, zero, 0x8011250C, r.sll(v1, v1, 16));
  BLOCK(0x801124CC, 6)
    r.sra(v1, v1, 18);
    r.li(v0, threat_reach);
    r.subu(v1, v0, v1);                                 // w
    r.addu(s0, s0, v1);
    BGEZ(a0, 0x801124E8, r.negu(v0, v1));
  BLOCK(0x801124E4, 1)
    r.move(v0, v1);
  BLOCK(0x801124E8, 6)                                // side += trunc(+-w x s16(weight) / 32)
    r.sll(a0, s0, 16);
    r.sra(a0, a0, 16);
    r.mult(v0, a0);
    r.mflo(v0);
    BGEZ(v0, 0x80112504, r.nop());
  BLOCK(0x80112500, 1)
    r.addiu(v0, v0, 31);
  BLOCK(0x80112504, 2)
    r.sra(v0, v0, 5);
    r.addu(s1, s1, v0);
  BLOCK(0x8011250C, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 2);
    BNE(v0, zero, 0x8011240C, r.addiu(s6, s6, 16));
  BLOCK(0x8011251C, 5)
    r.sll(v0, s0, 16);                                  // W
    r.sra(s0, v0, 16);
    r.slti(v0, s0, guard_weight);
    BNE(v0, zero, 0x80112634, r.li(v0, -16));
  BLOCK(0x80112530, 4)                                // W >= 65: steer away from the side
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    BLTZ(v0, 0x80112594, r.li(a2, steer_strong));
  BLOCK(0x80112540, 2)
    J(0x80112598, r.nop());
  BLOCK(0x80112548, 13)                               // phase flag 0x2000: the depth oscillates
    r.lhu(v0, P::cpu_phase, s4);
    r.nop();
    r.andi(v0, v0, phase_count);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.andi(v1, v1, wave_mask);
    r.lui(at, hi(gv_sine_table));
    r.addu(at, at, v1);
    r.lh(v0, lo(gv_sine_table), at);
    r.nop();
    r.sra(v0, v0, 6);
    r.addiu(v1, v0, -8);
  BLOCK(0x8011257C, 6)                                // t = -idle_y - e
    r.lhu(v0, C::idle_y, s7);
    r.nop();
    r.negu(v0, v0);
    r.subu(t0, v0, v1);
    J(0x8011264C, r.nop());
  BLOCK(0x80112594, 1)
    r.negu(a2, a2);
  BLOCK(0x80112598, 7)
    r.sh(a2, 40, sp);
    r.sh(a2, 42, sp);
    r.lhu(v0, P::cpu_phase, s4);
    r.nop();
    r.andi(v0, v0, phase_wave);
    BNE(v0, zero, 0x80112548, r.nop());
  BLOCK(0x801125B4, 3)
    r.addiu(v1, s0, -depth_from);                       // e = (W - 208) >> 1, at least 0
    BGEZ(v1, 0x801125C4, r.sra(v1, v1, 1));
  BLOCK(0x801125C0, 1)
    r.move(v1, zero);
  BLOCK(0x801125C4, 8)                                // at most 64 - idle_y
    r.lhu(a0, C::idle_y, s7);
    r.li(v0, depth_limit);
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(a0, v1, v0);
    BNE(a0, zero, 0x8011257C, r.nop());
  BLOCK(0x801125E4, 2)
    J(0x8011257C, r.move(v1, v0));
  BLOCK(0x801125EC, 4)                                // the phase timer
    r.lh(v1, P::cpu_phase, s4);
    r.nop();
    BEQ(v1, zero, 0x8011270C, r.addiu(v0, v1, -1));
  BLOCK(0x801125FC, 4)
    r.sh(v0, P::cpu_phase, s4);
    r.andi(v0, v0, phase_count);
    BNE(v0, zero, 0x8011270C, r.andi(v1, v1, phase_first));
  BLOCK(0x8011260C, 2)
    BNE(v1, zero, 0x80112624, r.nop());
  BLOCK(0x80112614, 4)
    r.lhu(v0, C::phase_reload + 2, s7);
    r.nop();
    J(0x8011270C, r.sh(v0, P::cpu_phase, s4));
  BLOCK(0x80112624, 4)
    r.lhu(v0, C::phase_reload, s7);
    r.nop();
    J(0x8011270C, r.sh(v0, P::cpu_phase, s4));
  BLOCK(0x80112634, 6)                                // W < 65: the pair (-16, 16), t = -idle_y
    r.sh(v0, 40, sp);
    r.li(v0, 16);
    r.sh(v0, 42, sp);
    r.lhu(v0, C::idle_y, s7);
    r.nop();
    r.negu(t0, v0);
  BLOCK(0x8011264C, 5)                                // idle parts approach (steer, t)
    r.sll(v0, t0, 16);
    r.sra(t1, v0, 16);
    r.addiu(t2, sp, 40);
    r.lhu(a3, C::idle_shift, s7);
    r.move(s2, zero);
  BLOCK(0x80112660, 6)
    r.sll(v0, s2, 1);
    r.addu(v0, s4, v0);
    r.lh(v0, P::cpu_part_timer, v0);
    r.nop();
    BNE(v0, zero, 0x801126F4, r.nop());
  BLOCK(0x80112678, 12)
    r.sll(v0, s2, 1);
    r.addu(v1, t2, v0);
    r.lh(a0, 0, v1);                                    // steer[i]
    r.sll(v0, s2, 2);
    r.addu(a1, fp, v0);
    CPU_APPROACH(0x8011268C, 0, a1, a0, a0, a3, v1)
  BLOCK(0x801126C0, 7)
    CPU_APPROACH(0x801126C0, 2, a1, t1, t0, a3, v1)
  BLOCK(0x801126F4, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 2);
    BNE(v0, zero, 0x80112660, r.nop());
  BLOCK(0x80112704, 2)
    J(0x801125EC, r.nop());
  BLOCK(0x8011270C, 1)                                // the part actions, part 0 then part 1
    r.move(s2, zero);
  BLOCK(0x80112710, 14)
    r.sll(v0, s2, 3);
    r.addiu(v1, v0, P::point_a + 4);
    r.addu(s5, s4, v1);                                 // Y
    r.addiu(v1, v0, P::point_a_vel + 4);
    r.addu(s6, s4, v1);                                 // VY
    r.li(v1, P::point_b + 4);
    r.subu(v1, v1, v0);
    r.addu(a2, s4, v1);                                 // OTHER
    r.sll(v0, s2, 1);
    r.addu(s1, s4, v0);
    r.lh(v0, P::cpu_part_timer, s1);
    r.nop();
    BEQ(v0, zero, 0x80112E94, r.addiu(v0, v0, -timer_step));
  BLOCK(0x80112748, 18)                               // an active part: the timer runs, the aim
    r.sh(v0, P::cpu_part_timer, s1);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.lhu(v0, P::index, s4);
    r.nop();
    BNE(v0, zero, 0x801127B0, r.nop());
  BLOCK(0x80112790, 2)
    BNE(s2, zero, 0x801127A4, r.nop());
  BLOCK(0x80112798, 3)
    r.li(a0, aim_dx0);                                  // record index 0, part 0
    J(0x801127CC, r.li(a1, aim_dz));
  BLOCK(0x801127A4, 3)                                // record index 0, part 1
    r.li(a0, aim_dx1);
    J(0x801127CC, r.li(a1, aim_dz));
  BLOCK(0x801127B0, 2)                                // record index 1: the offsets mirrored
    BNE(s2, zero, 0x801127C4, r.nop());
  BLOCK(0x801127B8, 3)
    r.li(a0, -aim_dx0);
    J(0x801127CC, r.li(a1, -aim_dz));
  BLOCK(0x801127C4, 2)
    r.li(a0, -aim_dx1);
    r.li(a1, -aim_dz);
  BLOCK(0x801127CC, 17)
    r.lhu(v0, P::hit_point, s3);
    r.nop();
    r.lhu(v1, P::hit_point, s4);
    r.nop();
    r.subu(v0, v0, v1);
    r.addu(v0, v0, a0);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    r.lhu(v0, P::hit_point + 4, s3);
    r.nop();
    r.lhu(v1, P::hit_point + 4, s4);
    r.nop();
    r.subu(v0, v0, v1);
    r.addu(v0, v0, a1);
    r.sll(a1, v0, 16);
    JAL(rg_vec_angle, r.sra(a1, a1, 16));
  BLOCK(0x80112810, 13)                               // B: facing + a as a signed 12-bit angle
    r.lhu(v1, P::heading, s4);
    r.nop();
    r.addu(v0, v1, v0);
    r.andi(v0, v0, 0xFFF);
    r.sll(v0, v0, 20);
    r.sra(s1, v0, 20);
    r.sll(v0, s2, 1);
    r.addu(v0, s4, v0);
    r.lh(v0, P::cpu_part_timer, v0);
    r.nop();
    r.slti(v1, v0, strike_below);
    BEQ(v1, zero, 0x801129AC, r.nop());
  BLOCK(0x80112844, 5)                                // the strike: held at 48 while the point still rises fast
    r.lw(v1, 0, s6);
    r.nop();
    r.slti(v1, v1, rise_fast);
    BNE(v1, zero, 0x80112880, r.nop());
  BLOCK(0x80112858, 5)
    r.lw(v1, 0, s5);
    r.nop();
    r.slti(v1, v1, rise_high);
    BNE(v1, zero, 0x80112880, r.slti(v0, v0, strike_hold));
  BLOCK(0x8011286C, 2)
    BEQ(v0, zero, 0x80112880, r.sll(v0, s2, 1));
  BLOCK(0x80112874, 3)
    r.addu(v0, s4, v0);
    r.li(v1, strike_hold);
    r.sh(v1, P::cpu_part_timer, v0);
  BLOCK(0x80112880, 11)                               // dist from part i + 1 to the opponent's point 0
    r.sll(v0, s2, 4);
    r.addu(v0, s4, v0);
    r.lh(v1, P::hit_point, s3);
    r.lh(a0, P::glove, v0);
    r.nop();
    r.lh(a2, P::hit_point + 4, s3);
    r.nop();
    r.lh(a1, P::glove + 4, v0);
    r.subu(a0, v1, a0);
    JAL(rg_vec_length, r.subu(a1, a2, a1));
  BLOCK(0x801128AC, 5)                                // k = (dist - 80) >> 4, at least 0
    r.addiu(v0, v0, -strike_reach);
    r.sra(v0, v0, 4);
    r.sll(v1, v0, 16);
    BGEZ(v1, 0x801128C4, r.nop());
  BLOCK(0x801128C0, 1)
    r.move(v0, zero);
  CPU_LEAD(0x801128C4)
  BLOCK(0x80112974, 14)
    r.andi(v0, s1, 1023);                               // target along A
    r.sll(v0, v0, 1);
    r.lui(at, hi(gv_sine_table));
    r.addu(at, at, v0);
    r.lh(a0, lo(gv_sine_table), at);
    r.addiu(v0, s1, 256);
    CPU_SINE(a1, v0);
    r.sra(a0, a0, 4);
    J(0x80112D28, r.sra(a1, a1, 4));
  BLOCK(0x801129AC, 9)                                // the wind-up: the timer climbs back by 8, or by the opponent's lean
    r.lw(v0, 0, s6);
    r.lw(v1, 0, s5);
    r.sll(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, -8192);
    BNE(v0, zero, 0x801129D8, r.slti(v1, v1, -12288));
  BLOCK(0x801129D0, 2)
    BEQ(v1, zero, 0x80112B14, r.nop());
  BLOCK(0x801129D8, 23)                               // u = O's point 0 from its origin, turned into O's frame
    r.addiu(s0, s3, P::matrix + matrix_size);
    CPU_LEAN_VECTOR(48, P::place);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.move(a0, s0);
    r.addiu(a1, sp, 48);
    r.addiu(a2, sp, 48);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x80112A34, 16)                               // w = O's point 0 since the last frame, turned the same way
    CPU_LEAN_VECTOR(56, P::hit_point + 8);
    r.move(a0, s0);
    r.addiu(a1, sp, 56);
    JAL(rg_rotate_v16, r.addiu(a2, sp, 56));
  BLOCK(0x80112A74, 7)                                // d = trunc(6 u.z / 16) - w.z
    r.lh(v0, 52, sp);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    BGEZ(v1, 0x80112A94, r.nop());
  BLOCK(0x80112A90, 1)
    r.addiu(v1, v1, 15);
  BLOCK(0x80112A94, 9)
    r.sra(v1, v1, 4);
    r.lh(v0, 60, sp);
    r.nop();
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);                                  // d
    r.slti(v0, v1, 2);
    BNE(v0, zero, 0x80112AD4, r.sll(v0, v1, 3));
  BLOCK(0x80112AB8, 5)
    r.sll(a0, v0, 16);                                  // d >= 2: 8 d, or 8 once it passes 8
    r.sra(a0, a0, 16);
    r.slti(a0, a0, 9);
    BNE(a0, zero, 0x80112B00, r.nop());
  BLOCK(0x80112ACC, 2)
    J(0x80112B00, r.li(v0, 8));
  BLOCK(0x80112AD4, 6)                                // d < 2: 2 d, at least -64; then no gain
    r.sll(v0, v1, 1);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    r.slti(a0, a0, -64);
    BEQ(a0, zero, 0x80112AF0, r.nop());
  BLOCK(0x80112AEC, 1)
    r.li(v0, -64);
  BLOCK(0x80112AF0, 3)
    r.sll(a0, v0, 16);
    BLTZ(a0, 0x80112B00, r.nop());
  BLOCK(0x80112AFC, 1)
    r.move(v0, zero);
  BLOCK(0x80112B00, 2)                                // part 0 takes half
    BNE(s2, zero, 0x80112B18, r.nop());
  BLOCK(0x80112B08, 3)
    r.sll(v0, v0, 16);
    J(0x80112B18, r.sra(v0, v0, 17));
  BLOCK(0x80112B14, 1)
    r.li(v0, 8);
  BLOCK(0x80112B18, 11)                               // timer += adj, at most 576
    r.sll(v1, s2, 1);
    r.addu(v1, s4, v1);
    r.lhu(a0, P::cpu_part_timer, v1);
    r.nop();
    r.addu(v0, a0, v0);
    r.sh(v0, P::cpu_part_timer, v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, timer_full + 1);
    BNE(v0, zero, 0x80112B48, r.li(v0, timer_full));
  BLOCK(0x80112B44, 1)
    r.sh(v0, P::cpu_part_timer, v1);
  BLOCK(0x80112B48, 5)                                // a point high up and still rising: straight to the strike
    r.lw(v0, 0, s5);
    r.nop();
    r.slti(v0, v0, -12288);
    BEQ(v0, zero, 0x80112B74, r.nop());
  BLOCK(0x80112B5C, 5)
    r.lw(v0, 0, s6);
    r.nop();
    r.slti(v0, v0, rise_fast);
    BNE(v0, zero, 0x80112B74, r.li(v0, strike_below));
  BLOCK(0x80112B70, 1)
    r.sh(v0, P::cpu_part_timer, v1);
  BLOCK(0x80112B74, 5)                                // k = 20 - trunc((576 - timer) / 32), at least 8
    r.lh(v0, P::cpu_part_timer, v1);
    r.li(a0, timer_full);
    r.subu(v0, a0, v0);
    BGEZ(v0, 0x80112B8C, r.nop());
  BLOCK(0x80112B88, 1)
    r.addiu(v0, v0, 31);
  BLOCK(0x80112B8C, 6)
    r.sra(v0, v0, 5);
    r.li(a0, windup_k_top);
    r.subu(v0, a0, v0);
    r.slti(a0, v0, windup_k_least);
    BEQ(a0, zero, 0x80112BA8, r.nop());
  BLOCK(0x80112BA4, 1)
    r.li(v0, windup_k_least);
  CPU_LEAD(0x80112BA8)
  BLOCK(0x80112C58, 14)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    BNE(s2, zero, 0x80112CBC, r.sll(v0, s1, 16));
  BLOCK(0x80112C90, 2)
    BGEZ(v0, 0x80112C9C, r.nop());                 // part 0: a negative A halved
  BLOCK(0x80112C98, 1)
    r.sra(s1, v0, 17);
  BLOCK(0x80112C9C, 5)
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, aim_wide + 1);
    BNE(v0, zero, 0x80112CE4, r.nop());
  BLOCK(0x80112CB0, 3)
    r.addiu(v0, s1, aim_wide);                          // above 128: (A + 128) >> 1
    J(0x80112CE4, r.srl(s1, v0, 1));
  BLOCK(0x80112CBC, 2)                                // part 1: a positive A halved
    BLEZ(v0, 0x80112CC8, r.nop());
  BLOCK(0x80112CC4, 1)
    r.sra(s1, v0, 17);
  BLOCK(0x80112CC8, 5)
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, -aim_wide);
    BEQ(v0, zero, 0x80112CE4, r.nop());
  BLOCK(0x80112CDC, 2)
    r.addiu(v0, s1, -aim_wide);                         // below -128: (A - 128) >> 1
    r.srl(s1, v0, 1);
  BLOCK(0x80112CE4, 17)                               // target away from A
    CPU_SINE(a0, s1);
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.addiu(v0, v0, 256);
    CPU_SINE(a1, v0);
    r.negu(a0, a0);
    r.sra(a0, a0, 4);
    r.negu(a1, a1);
    r.sra(a1, a1, 4);
  BLOCK(0x80112D28, 6)                                // control[i] approaches the target (a0, a1)
    r.sll(v0, s2, 2);
    r.addu(s0, fp, v0);
    r.lh(v1, C::active_shift, s7);
    r.nop();
    BNE(v1, zero, 0x80112D4C, r.nop());
  BLOCK(0x80112D40, 3)
    r.sh(a0, 0, s0);                                    // shift 0: at once
    J(0x80112DDC, r.sh(a1, 2, s0));
  BLOCK(0x80112D4C, 7)
    CPU_APPROACH(0x80112D4C, 0, s0, a0, a0, v1, a3)
  BLOCK(0x80112D80, 7)
    CPU_APPROACH(0x80112D80, 2, s0, a1, a1, v1, a3)
  BLOCK(0x80112DB4, 10)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x80112DDC, 6)                                // the action ran out: again, or idle
    r.sll(v0, s2, 1);
    r.addu(s0, s4, v0);
    r.lh(v0, P::cpu_part_timer, s0);
    r.nop();
    BGTZ(v0, 0x80112E1C, r.nop());
  BLOCK(0x80112DF4, 2)
    JAL(rg_rand_next, r.nop());
  BLOCK(0x80112DFC, 6)
    r.andi(v0, v0, chance_mask);
    r.lh(v1, C::rearm_chance, s7);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80112E18, r.move(v1, zero));
  BLOCK(0x80112E14, 1)
    r.li(v1, timer_full);
  BLOCK(0x80112E18, 1)
    r.sh(v1, P::cpu_part_timer, s0);
  BLOCK(0x80112E1C, 3)                                // part 0 at n <= 0, part 1 at n < 97: start the other part?
    r.lh(v0, P::cpu_part_timer, s0);
    BNE(s2, zero, 0x80112E38, r.nop());
  BLOCK(0x80112E28, 2)
    BGTZ(v0, 0x80112F28, r.nop());
  BLOCK(0x80112E30, 2)
    J(0x80112E44, r.nop());
  BLOCK(0x80112E38, 3)
    r.slti(v0, v0, follow_below);
    BEQ(v0, zero, 0x80112F28, r.nop());
  BLOCK(0x80112E44, 6)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(rg_rand_next, r.nop());
  BLOCK(0x80112E5C, 6)
    r.andi(v0, v0, chance_mask);
    r.lh(v1, C::other_chance, s7);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80112F28, r.xori(v1, s2, 1));
  BLOCK(0x80112E74, 6)
    r.sll(v1, v1, 1);
    r.addu(v1, s4, v1);
    r.lh(v0, P::cpu_part_timer, v1);
    r.nop();
    BNE(v0, zero, 0x80112F28, r.li(v0, timer_full));
  BLOCK(0x80112E8C, 2)
    J(0x80112F28, r.sh(v0, P::cpu_part_timer, v1));
  BLOCK(0x80112E94, 5)                                // an idle part: a start, unless the phase forbids one
    r.lhu(v0, P::cpu_phase, s4);
    r.nop();
    r.andi(v0, v0, phase_hold);
    BNE(v0, zero, 0x80112F28, r.sll(v0, s2, 1));
  BLOCK(0x80112EA8, 7)
    r.addu(v0, s7, v0);
    r.lhu(s0, C::start_chance, v0);                     // ch
    r.lw(v0, 0, a2);
    r.nop();
    r.slti(v1, v0, other_high + 1);
    BNE(v1, zero, 0x80112EDC, r.addiu(v0, v0, -other_high));
  BLOCK(0x80112EC4, 6)
    r.sll(v1, s0, 16);                                  // the other point high: ch less ch x (OTHER - 4096) >> 14
    r.sra(v1, v1, 16);
    r.mult(v1, v0);
    r.mflo(v0);
    r.sra(v0, v0, 14);
    r.subu(s0, s0, v0);
  BLOCK(0x80112EDC, 5)
    r.sll(v0, s0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, start_cap_value + 1);
    BNE(v0, zero, 0x80112EF4, r.nop());
  BLOCK(0x80112EF0, 1)
    r.li(s0, start_cap_value);
  BLOCK(0x80112EF4, 3)
    r.nop();
    JAL(rg_rand_next, r.nop());
  BLOCK(0x80112F00, 8)
    r.andi(v0, v0, chance_mask);
    r.nop();
    r.nop();
    r.sll(v1, s0, 16);
    r.sra(v1, v1, 16);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80112F28, r.nop());
  BLOCK(0x80112F20, 2)
    r.li(v0, timer_full);
    r.sh(v0, P::cpu_part_timer, s1);
  BLOCK(0x80112F28, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 2);
    BNE(v0, zero, 0x80112710, r.nop());
  BLOCK(0x80112F38, 12)                               // the saved registers back, the frame popped
    r.lw(ra, 100, sp);
    r.lw(fp, 96, sp);
    r.lw(s7, 92, sp);
    r.lw(s6, 88, sp);
    r.lw(s5, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
