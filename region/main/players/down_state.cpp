// The down-state handler func_80105598 (guest 0x80105598..0x801067F7): a0 = the record of a
// fighter whose region_player_rec.frame is not 0. The control and motion step calls it in place
// of the standing pose and ends its frame after it. Which stage runs follows from frame and
// flags bit 0x10:
//
//   frame >= 601 (signed), the fall (0x801059C8): anim := animation 1; the cycle step; the pose
//     moves by a small gravity-and-spring simulation - the body turns toward fall_heading, the
//     body point (pose[1]) flies and bounces on the floor y = 0, the paired joints 2 and 3 fold
//     with fall_speed, joints 4 and 5 follow the fall speed, the sway and the rest pose, the
//     swing vectors 8 and 9 fall and bounce above pose[1].y - 16 and are held to length 128;
//     from 0x80106018 the two limb chains (12 with 10, 13 with 11) fall by fall_vel[1] and [2]
//     against the body's velocity, bounce on pose[1].y, follow their first links and are held
//     to length 128; the x and z of entries 14 and 15 ease to their rest angles.
//   frame < 601, the lying body (0x801055C8): pose[1] turned by the heading is kept inside the
//     ring -340..340 of world x and z (turned back into pose[1] only when a limit acted); the
//     cycle step; then with flags bit 0x10 clear the animation follows down_depth: the lying
//     loop (animation 2 at one and a half times down_clock) while 2 down_depth >= (na + nb + 8)
//     x 128, then the first get-up animation a (4, or 5 for down_depth_at_fall >= 17000) from
//     its start to its end, then animation 6, whose last position is held below 2 down_depth of
//     1024; with one of the scene bits 0x100, 0x400, 0x800 set down_depth is first brought down
//     to the loop's last position. With flags bit 0x10 (counted out) the animation runs on by
//     96 a frame; at its end the collapse (7 after animation 4 or 5, 8 after 6, else 1) starts
//     (flags 0x40); at the collapse's end sound 12 plays once (flags 0x20) and its last frame is
//     held.
//   The cycle step (both): cycle_rate += ((down_depth >> 6, held to 64..256) - cycle_rate) >> 4;
//     cycle_phase += cycle_rate; pose[16].z := cycle_phase.
//
// Frame: 96 bytes; the heading's matrix_rec at sp+16, the turned body offset w at sp+48, the
// angle triple at sp+56; s0..s3 at sp+72..+84, ra at sp+88; the single exit at 0x801067DC.
// s0 = the record throughout. Lying: s1 = the limits that acted, then the first get-up
// animation, s2 = its frame count, s3 = animation 6's, t0 = gv_anim_table. Fall: s1 =
// gv_rest_pose, s2 = joint 4's target t; from 0x80106018 only v0, v1, a0..a2 and at.
#include "psx_routine.h"
#include "guest/region/down_state.h"
#include "guest/region/gte.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/screen.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
namespace pl = region_player_rec;
constexpr int X = 0, Y = 1, Z = 2;
constexpr int16_t pose_at(int k, int c) { return static_cast<int16_t>(pl::pose + 8 * k + 2 * c); }
constexpr int16_t vel_at(int k, int c) { return static_cast<int16_t>(pl::fall_vel + 8 * k + 2 * c); }
constexpr int16_t rest4(int c) { return static_cast<int16_t>(8 * 4 + 2 * c); }   // of gv_rest_pose (s1)
constexpr int16_t anim_word(uint32_t e) { return static_cast<int16_t>(4 * e); }  // of gv_anim_table
constexpr int16_t sway_at(int c) { return static_cast<int16_t>(pl::sway + 2 * c); }
constexpr int16_t turn = 16, w = 48, angles = 56;                                 // the frame's locals
constexpr uint16_t scene_down_hold = scene_bit::fight | scene_bit::fight_gate | scene_bit::passes_off;

constexpr uint32_t lying = 0x801055C8;
constexpr uint32_t fall = 0x801059C8;
constexpr uint32_t down_exit = 0x801067DC;

// 4 instructions: DST := trunc(SRC / 2^N), 2^N - 1 added to a negative SRC before the shift.
PSX_INLINE void trunc_shift(Cpu& r, Reg dst, Reg src, uint32_t n) {
    r.sra(dst, src, 31);
    r.srl(dst, dst, 32 - n);
    r.addu(dst, src, dst);
    r.sra(dst, dst, n);
}

// 8 instructions: the s16 at OFF -= trunc(itself / 2^N).
PSX_INLINE void damp(Cpu& r, int16_t off, uint32_t n) {
    r.lh(v0, off, s0);
    r.nop();
    trunc_shift(r, v1, v0, n);
    r.subu(v0, v0, v1);
    r.sh(v0, off, s0);
}

// 14 instructions: the s16 at A and the one at B each -= trunc(itself / 16).
PSX_INLINE void damp_pair(Cpu& r, int16_t a, int16_t b) {
    r.lh(v0, a, s0);
    r.lh(a0, b, s0);
    trunc_shift(r, v1, v0, 4);
    r.subu(v0, v0, v1);
    r.sh(v0, a, s0);
    trunc_shift(r, v1, a0, 4);
    r.subu(a0, a0, v1);
    r.sh(a0, b, s0);
}

// 4 instructions: a falling velocity's y += 16.
PSX_INLINE void gravity(Cpu& r, int16_t off) {
    r.lhu(v0, off, s0);
    r.nop();
    r.addiu(v0, v0, fall_gravity);
    r.sh(v0, off, s0);
}

// 9 instructions: the pose word at POSE += trunc(the velocity at VEL / 16).
PSX_INLINE void drive_add(Cpu& r, int16_t vel, int16_t pose) {
    r.lh(v1, pose, s0);
    r.lh(v0, vel, s0);
    r.nop();
    trunc_shift(r, a0, v0, 4);
    r.addu(v1, v1, a0);
    r.sh(v1, pose, s0);
}

// 6 instructions: the s16 at OFF += (TARGET - itself) >> 4.
PSX_INLINE void ease_in(Cpu& r, int16_t off, int16_t target) {
    r.lh(v0, off, s0);
    r.li(v1, target);
    r.subu(v1, v1, v0);
    r.sra(v1, v1, 4);
    r.addu(v0, v0, v1);
    r.sh(v0, off, s0);
}

// 9 instructions: the swing vector's z at POSE -= trunc((its velocity's y at VEL - a2) / 16).
PSX_INLINE void swing_lift(Cpu& r, int16_t vel, int16_t pose) {
    r.lh(v0, vel, s0);
    r.lhu(v1, pose, s0);
    r.subu(v0, v0, a2);
    trunc_shift(r, a0, v0, 4);
    r.subu(v1, v1, a0);
    r.sh(v1, pose, s0);
}

// 10 instructions: the chain's first link's z at POSE -= trunc((the chain velocity's y at VEL -
// the body's) / 16).
PSX_INLINE void chain_lift(Cpu& r, int16_t vel, int16_t pose) {
    r.lh(v0, vel, s0);
    r.lh(v1, vel_at(0, Y), s0);
    r.lhu(a0, pose, s0);
    r.subu(v0, v0, v1);
    trunc_shift(r, a1, v0, 4);
    r.subu(a0, a0, a1);
    r.sh(a0, pose, s0);
}

// 11 instructions: both links of a chain (the words at FIRST and SECOND) -= trunc(the velocity
// at VEL / 16).
PSX_INLINE void chain_drive(Cpu& r, int16_t vel, int16_t first, int16_t second) {
    r.lh(v0, vel, s0);
    r.lhu(a0, first, s0);
    r.lhu(a1, second, s0);
    trunc_shift(r, v1, v0, 4);
    r.subu(a0, a0, v1);
    r.subu(a1, a1, v1);
    r.sh(a0, first, s0);
    r.sh(a1, second, s0);
}

// 3 instructions: DST := animation E of the table at TABLE (TABLE + its word E).
PSX_INLINE void anim_entry(Cpu& r, Reg dst, Reg table, uint32_t e) {
    r.lw(dst, anim_word(e), table);
    r.nop();
    r.addu(dst, table, dst);
}
}  // namespace

// 8 instructions ending a block, then block B: the velocity word at OFF := 4 - (itself >> 1),
// then 0 if that is above 0 as an s16. The block at B + 4 follows.
#define BOUNCE(B, off)                                  \
    r.lh(v0, off, s0);                                  \
    r.nop();                                            \
    r.sra(v0, v0, 1);                                   \
    r.li(a0, bounce_base);                              \
    r.subu(v0, a0, v0);                                 \
    r.sll(a0, v0, 16);                                  \
    BLEZ(a0, (B) + 4, r.sh(v0, off, s0));               \
  BLOCK(B, 1)                                           \
    r.sh(zero, off, s0);

// 4 instructions ending a block, block B, then block B + 4 of N instructions opened with 2:
// v0 := wrap12(v0) >> SHIFT, the low 12 bits of v0 read as a signed 12-bit number (bits 12 to
// 15 set with bit 11) and shifted (a0 is lost).
#define WRAP12(B, shift, n)                             \
    r.andi(v0, v0, 0xFFF);                              \
    r.andi(a0, v0, 0x800);                              \
    BEQ(a0, zero, (B) + 4, r.nop());                    \
  BLOCK(B, 1)                                           \
    r.ori(v0, v0, 0xF000);                              \
  BLOCK((B) + 4, n)                                     \
    r.sll(v0, v0, 16);                                  \
    r.sra(v0, v0, 16 + (shift));

// 6 instructions ending a block, blocks B, B + 4 and B + 16, then block B + 20 of N
// instructions opened with 11: the cycle step.
#define CYCLE_STEP(B, n)                                \
    r.lh(v0, pl::down_depth, s0);                       \
    r.nop();                                            \
    r.sra(v1, v0, 6);                                   \
    r.slti(v0, v1, cycle_rate_max + 1);                 \
    BNE(v0, zero, (B) + 4, r.nop());                    \
  BLOCK(B, 1)                                           \
    r.li(v1, cycle_rate_max);                           \
  BLOCK((B) + 4, 3)                                     \
    r.slti(v0, v1, cycle_rate_min);                     \
    BEQ(v0, zero, (B) + 20, r.nop());                   \
  BLOCK((B) + 16, 1)                                    \
    r.li(v1, cycle_rate_min);                           \
  BLOCK((B) + 20, n)                                    \
    r.lh(v0, pl::cycle_rate, s0);                       \
    r.nop();                                            \
    r.subu(v1, v1, v0);                                 \
    r.sra(v1, v1, 4);                                   \
    r.addu(v0, v0, v1);                                 \
    r.sh(v0, pl::cycle_rate, s0);                       \
    r.lhu(v1, pl::cycle_phase, s0);                     \
    r.nop();                                            \
    r.addu(v1, v1, v0);                                 \
    r.sh(v1, pl::cycle_phase, s0);                      \
    r.sh(v1, pose_at(16, Z), s0);

// 7 instructions ending a block, then blocks B, B + 16 and B + 44; the block at B + 60 follows:
// the world coordinate place + w (PLACE of the record, W of the frame) held to -340..340 by
// rewriting w, s1 counting the limits that acted.
#define RING_LIMIT(B, place, wc)                        \
    r.lh(v1, place, s0);                                \
    r.lh(v0, wc, sp);                                   \
    r.nop();                                            \
    r.addu(v0, v1, v0);                                 \
    r.slti(v0, v0, -ring_edge);                         \
    BEQ(v0, zero, (B) + 16, r.nop());                   \
  BLOCK(B, 4)                                           \
    r.li(v0, -ring_edge);                               \
    r.subu(v0, v0, v1);                                 \
    r.sh(v0, wc, sp);                                   \
    r.addiu(s1, s1, 1);                                 \
  BLOCK((B) + 16, 7)                                    \
    r.lh(v1, place, s0);                                \
    r.lh(v0, wc, sp);                                   \
    r.nop();                                            \
    r.addu(v0, v1, v0);                                 \
    r.slti(v0, v0, ring_edge + 1);                      \
    BNE(v0, zero, (B) + 60, r.nop());                   \
  BLOCK((B) + 44, 4)                                    \
    r.li(v0, ring_edge);                                \
    r.subu(v0, v0, v1);                                 \
    r.sh(v0, wc, sp);                                   \
    r.addiu(s1, s1, 1);

// 3 instructions ending a block with the length call of pose entry K (the length in v0 at the
// return point).
#define LENGTH_OF(k)                                    \
    r.lh(a0, pose_at(k, X), s0);                        \
    r.lh(a1, pose_at(k, Y), s0);                        \
    r.lh(a2, pose_at(k, Z), s0);                        \
    JAL(rg_vec_length3, r.nop());

// Components scaled to 128 by the length in v1, (c x 128) / len: the first, with its division
// at D, ends a block; each next one opens the block after the previous division (D - 24) with
// that one's store.
#define SCALE_LOAD(d, off)                              \
    r.lhu(v0, off, s0);                                 \
    r.nop();                                            \
    r.sll(v0, v0, 16);                                  \
    r.sra(v0, v0, 9);                                   \
    DIV_CHECKED(d, v0, v1)
#define SCALE_STORE(off)                                \
    r.mflo(v0);                                         \
    r.sh(v0, off, s0);
#define SCALE_NEXT(d, prev, off)                        \
  BLOCK((d) - 24, 8)                                    \
    SCALE_STORE(prev)                                   \
    SCALE_LOAD(d, off)

// The length limit at the return point R of a length call (v0): with the length's low 16
// bits, signed, at 129 or more, entry K (and with LIMIT_CHAIN entry J too) is scaled to 128;
// the code goes on at R + 200 (R + 380).
#define LIMIT_OPEN(R, skip, k)                          \
  BLOCK(R, 5)                                           \
    r.sll(v0, v0, 16);                                  \
    r.sra(v1, v0, 16);                                  \
    r.slti(v0, v1, limb_length + 1);                    \
    BNE(v0, zero, skip, r.nop());                       \
  BLOCK((R) + 20, 6)                                    \
    SCALE_LOAD((R) + 36, pose_at(k, X))                 \
    SCALE_NEXT((R) + 96, pose_at(k, X), pose_at(k, Y))  \
    SCALE_NEXT((R) + 156, pose_at(k, Y), pose_at(k, Z))
#define LIMIT_ENTRY(R, k)                               \
    LIMIT_OPEN(R, (R) + 200, k)                         \
  BLOCK((R) + 192, 2)                                   \
    SCALE_STORE(pose_at(k, Z))
#define LIMIT_CHAIN(R, k, j)                            \
    LIMIT_OPEN(R, (R) + 380, k)                         \
    SCALE_NEXT((R) + 216, pose_at(k, Z), pose_at(j, X)) \
    SCALE_NEXT((R) + 276, pose_at(j, X), pose_at(j, Y)) \
    SCALE_NEXT((R) + 336, pose_at(j, Y), pose_at(j, Z)) \
  BLOCK((R) + 372, 2)                                   \
    SCALE_STORE(pose_at(j, Z))

// 7 instructions ending a block, then block B and block B + 4 of N instructions opened with
// 4: the angle at OFF += wrap12(TARGET - itself) >> 3.
#define EASE_REST(B, off, target, n)                    \
    r.lh(v1, off, s0);                                  \
    r.li(v0, target);                                   \
    r.subu(v0, v0, v1);                                 \
    WRAP12(B, 3, n)                                     \
    r.addu(v0, v1, v0);                                 \
    r.sh(v0, off, s0);

PSX_ROUTINE(80105598)
  BLOCK(0x80105598, 12)
    r.addiu(sp, sp, -96);
    r.save(72, s0, s1, s2, s3, ra);
    r.move(s0, a0);
    r.lh(v0, pl::frame, s0);
    r.nop();
    r.slti(v0, v0, down_fall_last);
    BEQ(v0, zero, fall, r.nop());

  // ---- lying or counted out: the ring limit ----
  BLOCK(lying, 7)                                     // w := pose[1] turned by (0, heading, 0)
    r.sh(zero, angles + 0, sp);
    r.lhu(v0, pl::heading, s0);
    r.sh(zero, angles + 4, sp);
    r.sh(v0, angles + 2, sp);
    r.addiu(a0, sp, angles);
    JAL(rg_rotation_xyz, r.addiu(a1, sp, turn));
  BLOCK(0x801055E4, 4)
    r.addiu(a0, sp, turn);
    r.addiu(a1, s0, pose_at(1, X));
    JAL(rg_rotate_v16, r.addiu(a2, sp, w));
  BLOCK(0x801055F4, 8)
    r.move(s1, zero);
    RING_LIMIT(0x80105614, pl::place + 0, w + 0)
  BLOCK(0x80105650, 7)
    RING_LIMIT(0x8010566C, pl::place + 4, w + 4)
  BLOCK(0x801056A8, 2)
    BEQ(s1, zero, 0x801056D8, r.nop());
  BLOCK(0x801056B0, 6)                                // a limit acted: pose[1] := w turned back
    r.lhu(v0, pl::heading, s0);
    r.addiu(a0, sp, angles);
    r.negu(v0, v0);
    r.sh(v0, angles + 2, sp);
    JAL(rg_rotation_xyz, r.addiu(a1, sp, turn));
  BLOCK(0x801056C8, 4)
    r.addiu(a0, sp, turn);
    r.addiu(a1, sp, w);
    JAL(rg_rotate_v16, r.addiu(a2, s0, pose_at(1, X)));
  BLOCK(0x801056D8, 6)
    CYCLE_STEP(0x801056F0, 16)
    r.lhu(v0, pl::flags, s0);
    r.nop();
    r.andi(v0, v0, down_flag::counted_out);
    BEQ(v0, zero, 0x8010585C, r.nop());

  // ---- counted out: the animation runs on, then the collapse ----
  BLOCK(0x80105744, 13)
    r.lhu(v0, pl::anim_pos, s0);
    r.nop();
    r.addiu(v0, v0, collapse_step);
    r.sh(v0, pl::anim_pos, s0);
    r.lw(v1, pl::anim, s0);
    r.nop();
    r.lh(a0, 0, v1);                                  // its frame count
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sll(a0, a0, 7);
    r.slt(v0, v0, a0);
    BNE(v0, zero, down_exit, r.nop());
  BLOCK(0x80105778, 5)                                // at its end
    r.lhu(v0, pl::flags, s0);
    r.nop();
    r.andi(v0, v0, down_flag::collapse_started);
    BNE(v0, zero, 0x80105810, r.nop());
  BLOCK(0x8010578C, 7)                                // the collapse chosen by the animation that ended
    r.lw(a0, gp_rel(gv_anim_table), gp);
    r.nop();
    anim_entry(r, v0, a0, down_anim::rise_a);
    BEQ(v1, v0, 0x801057DC, r.nop());
  BLOCK(0x801057A8, 5)
    anim_entry(r, v0, a0, down_anim::rise_b);
    BEQ(v1, v0, 0x801057DC, r.nop());
  BLOCK(0x801057BC, 5)
    anim_entry(r, v0, a0, down_anim::rise_end);
    BNE(v1, v0, 0x801057E8, r.nop());
  BLOCK(0x801057D0, 3)
    r.lw(v0, anim_word(down_anim::collapse_b), a0);
    J(0x801057F0, r.nop());
  BLOCK(0x801057DC, 3)
    r.lw(v0, anim_word(down_anim::collapse_a), a0);
    J(0x801057F0, r.nop());
  BLOCK(0x801057E8, 2)
    r.lw(v0, anim_word(down_anim::lying), a0);
    r.nop();
  BLOCK(0x801057F0, 8)
    r.addu(v0, a0, v0);
    r.sw(v0, pl::anim, s0);
    r.sh(zero, pl::anim_pos, s0);
    r.lhu(v0, pl::flags, s0);
    r.nop();
    r.ori(v0, v0, down_flag::collapse_started);
    J(down_exit, r.sh(v0, pl::flags, s0));
  BLOCK(0x80105810, 5)                                // the collapse has ended: its last frame held
    r.lhu(v0, pl::flags, s0);
    r.nop();
    r.andi(v0, v0, down_flag::collapse_sounded);
    BNE(v0, zero, 0x8010582C, r.nop());
  BLOCK(0x80105824, 2)
    JAL(rg_sound_play, r.li(a0, collapse_sound));
  BLOCK(0x8010582C, 12)
    r.lw(v0, pl::anim, s0);
    r.nop();
    r.lh(v0, 0, v0);
    r.nop();
    r.sll(v0, v0, 7);
    r.addiu(v0, v0, -128);
    r.sh(v0, pl::anim_pos, s0);
    r.lhu(v0, pl::flags, s0);
    r.nop();
    r.ori(v0, v0, down_flag::collapse_sounded);
    J(down_exit, r.sh(v0, pl::flags, s0));

  // ---- lying: the animation from down_depth ----
  BLOCK(0x8010585C, 6)
    r.lw(t0, gp_rel(gv_anim_table), gp);
    r.lh(v0, pl::down_depth_at_fall, s0);
    r.nop();
    r.slti(v0, v0, rise_b_depth);
    BEQ(v0, zero, 0x80105880, r.nop());
  BLOCK(0x80105874, 3)
    r.lw(v0, anim_word(down_anim::rise_a), t0);
    J(0x80105888, r.nop());
  BLOCK(0x80105880, 2)
    r.lw(v0, anim_word(down_anim::rise_b), t0);
    r.nop();
  BLOCK(0x80105888, 10)
    r.addu(s1, t0, v0);                               // a
    r.lw(v0, anim_word(down_anim::rise_end), t0);
    r.lh(s2, 0, s1);                                  // na
    r.addu(v0, t0, v0);
    r.lh(s3, 0, v0);                                  // nb
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, scene_down_hold);
    BEQ(v0, zero, 0x801058E0, r.nop());
  BLOCK(0x801058B0, 9)                                // down_depth at most the loop's last position
    r.addu(v1, s2, s3);
    r.addiu(v1, v1, rise_hold);
    r.sll(v1, v1, 7);
    r.lh(v0, pl::down_depth, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x801058E0, r.nop());
  BLOCK(0x801058D4, 3)
    r.sra(v1, v1, 1);
    r.sh(v1, pl::down_depth, s0);
    r.lw(t0, gp_rel(gv_anim_table), gp);
  BLOCK(0x801058E0, 9)
    r.lh(v0, pl::down_depth, s0);
    r.nop();
    r.sll(a0, v0, 1);                                 // s
    r.addu(v1, s2, s3);
    r.addiu(v1, v1, rise_hold);
    r.sll(v1, v1, 7);
    r.slt(v0, a0, v1);
    BNE(v0, zero, 0x80105958, r.nop());
  BLOCK(0x80105904, 11)                               // the lying loop at 1.5 down_clock
    anim_entry(r, a1, t0, down_anim::loop);
    r.sw(a1, pl::anim, s0);
    r.lw(v0, pl::down_clock, s0);
    r.lh(a2, 0, a1);
    r.sra(v1, v0, 1);
    r.addu(v0, v0, v1);
    r.sll(a2, a2, 7);
    DIV_CHECKED(0x80105928, v0, a2)
  BLOCK(0x8010594C, 3)
    r.mfhi(v0);
    J(down_exit, r.sh(v0, pl::anim_pos, s0));
  BLOCK(0x80105958, 5)
    r.addiu(v0, s3, rise_hold);
    r.sll(v0, v0, 7);
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x80105980, r.nop());
  BLOCK(0x8010596C, 5)                                // a from its start to its end
    r.sw(s1, pl::anim, s0);
    r.subu(v0, v1, a0);
    r.addiu(v0, v0, -1);
    J(down_exit, r.sh(v0, pl::anim_pos, s0));
  BLOCK(0x80105980, 9)                                // animation 6, its last position held
    r.lw(t0, gp_rel(gv_anim_table), gp);
    r.nop();
    anim_entry(r, v0, t0, down_anim::rise_end);
    r.sw(v0, pl::anim, s0);
    r.slti(v0, a0, rise_short);
    BEQ(v0, zero, 0x801059B0, r.nop());
  BLOCK(0x801059A4, 3)
    r.sll(v0, s3, 7);
    J(0x801059C0, r.addiu(v0, v0, -1));
  BLOCK(0x801059B0, 4)
    r.addiu(v0, s3, rise_hold);
    r.sll(v0, v0, 7);
    r.subu(v0, v0, a0);
    r.addiu(v0, v0, -1);
  BLOCK(0x801059C0, 2)
    J(down_exit, r.sh(v0, pl::anim_pos, s0));

  // ---- the fall, first part ----
  BLOCK(fall, 12)
    r.lw(v1, gp_rel(gv_anim_table), gp);
    r.nop();
    anim_entry(r, v0, v1, down_anim::lying);
    r.sw(v0, pl::anim, s0);
    CYCLE_STEP(0x801059F8, 24)
    r.lh(v0, pose_at(0, X), s0);                      // the body's x angle dies away
    r.nop();
    r.sra(v1, v0, 4);
    r.subu(v0, v0, v1);
    r.sh(v0, pose_at(0, X), s0);
    r.lh(v1, pose_at(0, Y), s0);                      // its y angle turns toward the fall
    r.lhu(v0, pl::fall_heading, s0);
    r.nop();
    r.subu(v0, v0, v1);
    WRAP12(0x80105A6C, 4, 55)
    r.addu(v0, v1, v0);
    r.sh(v0, pose_at(0, Y), s0);
    damp(r, vel_at(0, X), 5);                         // the body point flies
    damp(r, vel_at(0, Z), 5);
    gravity(r, vel_at(0, Y));
    drive_add(r, vel_at(0, X), pose_at(1, X));
    drive_add(r, vel_at(0, Z), pose_at(1, Z));
    drive_add(r, vel_at(0, Y), pose_at(1, Y));
    r.lh(v0, pose_at(1, Y), s0);                      // below the floor: the bounce
    r.nop();
    BLEZ(v0, 0x80105B7C, r.nop());
  BLOCK(0x80105B4C, 8)
    BOUNCE(0x80105B6C, vel_at(0, Y))
  BLOCK(0x80105B70, 3)
    r.sh(zero, vel_at(0, Z), s0);
    r.sh(zero, vel_at(0, X), s0);
    r.sh(zero, pose_at(1, Y), s0);
  BLOCK(0x80105B7C, 52)
    r.lhu(v0, pl::fall_speed, s0);
    r.nop();
    r.addiu(v0, v0, fall_speed_gain);
    r.sh(v0, pl::fall_speed, s0);
    ease_in(r, pose_at(2, X), hip_angle);             // the paired joints
    ease_in(r, pose_at(3, X), -hip_angle);
    ease_in(r, pose_at(2, Z), hip_spread);
    ease_in(r, pose_at(3, Z), hip_spread);
    r.lh(v0, pl::fall_speed, s0);                     // they fold by fall_speed - 2 fall_vel[0].y
    r.lh(v1, vel_at(0, Y), s0);
    r.nop();
    r.sll(v1, v1, 1);
    r.subu(v0, v0, v1);
    trunc_shift(r, v1, v0, 4);
    r.lhu(v0, pose_at(2, Y), s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, pose_at(2, Y), s0);
    r.lhu(v0, pose_at(3, Y), s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, pose_at(3, Y), s0);
    r.lh(v0, pose_at(2, Y), s0);                      // folded together: fall_speed bounces
    r.lh(v1, pose_at(3, Y), s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.slti(v0, v0, hips_folded);
    BEQ(v0, zero, 0x80105C70, r.nop());
  BLOCK(0x80105C4C, 8)
    BOUNCE(0x80105C6C, pl::fall_speed)
  BLOCK(0x80105C70, 5)                                // the paired joints' y at least -16
    r.lh(v0, pose_at(2, Y), s0);
    r.nop();
    r.slti(v0, v0, hip_fold_limit);
    BEQ(v0, zero, 0x80105C8C, r.nop());
  BLOCK(0x80105C84, 2)
    r.li(v0, hip_fold_limit);
    r.sh(v0, pose_at(2, Y), s0);
  BLOCK(0x80105C8C, 5)
    r.lh(v0, pose_at(3, Y), s0);
    r.nop();
    r.slti(v0, v0, hip_fold_limit);
    BEQ(v0, zero, 0x80105CA8, r.nop());
  BLOCK(0x80105CA0, 2)
    r.li(v0, hip_fold_limit);
    r.sh(v0, pose_at(3, Y), s0);
  BLOCK(0x80105CA8, 18)                               // joint 4: t, at least 16 pose[1].y
    r.la(s1, gv_rest_pose);
    r.lh(v0, rest4(X), s1);
    r.lh(v1, sway_at(Y), s0);
    r.nop();
    r.sra(v1, v1, 4);
    r.subu(v0, v0, v1);
    r.lh(v1, pl::fall_speed, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(s2, v0, 16);
    r.lh(v0, pose_at(1, Y), s0);
    r.nop();
    r.sll(v0, v0, 4);
    r.slt(v1, s2, v0);
    BEQ(v1, zero, 0x80105CF8, r.nop());
  BLOCK(0x80105CF0, 2)
    r.sll(v0, v0, 16);
    r.sra(s2, v0, 16);
  BLOCK(0x80105CF8, 7)
    r.lh(v1, pose_at(4, X), s0);
    r.nop();
    r.subu(v0, s2, v1);
    WRAP12(0x80105D14, 3, 19)
    r.addu(v0, v1, v0);
    r.sh(v0, pose_at(4, X), s0);
    r.lh(v0, rest4(Y), s1);
    r.lh(v1, sway_at(X), s0);
    r.nop();
    r.sra(v1, v1, 4);
    r.addu(v0, v0, v1);
    r.sh(v0, pose_at(4, Y), s0);
    r.lh(v0, pl::fall_twist, s0);                     // the twist dies away
    r.nop();
    r.sra(v1, v0, 5);
    r.subu(v0, v0, v1);
    r.sh(v0, pl::fall_twist, s0);
    WRAP12(0x80105D64, 4, 5)
    r.sh(v0, pose_at(4, Z), s0);
    BGEZ(s2, 0x80105D80, r.move(v1, s2));             // joint 5: k = |t|, at most 128
  BLOCK(0x80105D7C, 1)
    r.negu(v1, v1);
  BLOCK(0x80105D80, 3)
    r.slti(v0, v1, k_limit + 1);
    BNE(v0, zero, 0x80105D90, r.nop());
  BLOCK(0x80105D8C, 1)
    r.li(v1, k_limit);
  BLOCK(0x80105D90, 19)
    r.lh(v0, rest4(X), s1);
    r.lh(a0, sway_at(X), s0);
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, pose_at(5, X), s0);
    r.lh(a0, sway_at(Y), s0);
    r.nop();
    r.mult(a0, v1);
    r.lh(v0, rest4(Y), s1);
    r.mflo(a0);
    trunc_shift(r, a1, a0, 7);
    r.addu(v0, v0, a1);
    r.sh(v0, pose_at(5, Y), s0);
    r.lh(a0, sway_at(X), s0);
    JAL(rg_vec_length, r.lh(a1, sway_at(Y), s0));
  BLOCK(0x80105DDC, 112)
    r.lh(v1, sway_at(Z), s0);
    r.lh(a0, rest4(Z), s1);
    r.sra(v1, v1, 3);
    r.addu(a0, a0, v1);
    r.sra(v0, v0, 3);
    r.subu(a0, a0, v0);
    r.sh(a0, pose_at(5, Z), s0);
    gravity(r, vel_at(3, Y));                         // the swing vectors
    gravity(r, vel_at(4, Y));
    damp(r, vel_at(3, X), 4);
    damp(r, vel_at(4, X), 4);
    damp(r, vel_at(3, Z), 4);
    damp(r, vel_at(4, Z), 4);
    drive_add(r, vel_at(3, X), pose_at(8, X));
    drive_add(r, vel_at(3, Z), pose_at(8, Y));
    drive_add(r, vel_at(4, X), pose_at(9, X));
    drive_add(r, vel_at(4, Z), pose_at(9, Y));
    r.lh(v0, pl::fall_speed, s0);                     // h = trunc(fall_speed / 2)
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(a2, v0, 1);
    swing_lift(r, vel_at(3, Y), pose_at(8, Z));
    swing_lift(r, vel_at(4, Y), pose_at(9, Z));
    r.lh(v0, pose_at(1, Y), s0);                      // floors 16 above the body point
    r.lh(v1, pose_at(8, Z), s0);
    r.addiu(v0, v0, -swing_floor);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80105FC4, r.nop());
  BLOCK(0x80105F9C, 9)
    r.sh(v0, pose_at(8, Z), s0);
    BOUNCE(0x80105FC0, vel_at(3, Y))
  BLOCK(0x80105FC4, 6)
    r.lh(v0, pose_at(1, Y), s0);
    r.lh(v1, pose_at(9, Z), s0);
    r.addiu(v0, v0, -swing_floor);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80106004, r.nop());
  BLOCK(0x80105FDC, 9)
    r.sh(v0, pose_at(9, Z), s0);
    BOUNCE(0x80106000, vel_at(4, Y))
  BLOCK(0x80106004, 5)
    LENGTH_OF(8)

  // ---- the fall, second part: the swing vectors held to 128 ----
  LIMIT_ENTRY(0x80106018, 8)
  BLOCK(0x801060E0, 5)
    LENGTH_OF(9)
  LIMIT_ENTRY(0x801060F4, 9)
  BLOCK(0x801061BC, 104)                              // the limb chains fall against the body
    r.lhu(v0, vel_at(1, Y), s0);
    r.lhu(v1, vel_at(2, Y), s0);
    r.addiu(v0, v0, fall_gravity);
    r.addiu(v1, v1, fall_gravity);
    r.sh(v0, vel_at(1, Y), s0);
    r.sh(v1, vel_at(2, Y), s0);
    damp_pair(r, vel_at(1, X), vel_at(1, Z));
    damp_pair(r, vel_at(2, X), vel_at(2, Z));
    chain_lift(r, vel_at(1, Y), pose_at(12, Z));
    chain_lift(r, vel_at(2, Y), pose_at(13, Z));
    chain_drive(r, vel_at(1, X), pose_at(12, X), pose_at(10, X));
    chain_drive(r, vel_at(1, Z), pose_at(12, Y), pose_at(10, Y));
    chain_drive(r, vel_at(2, X), pose_at(13, X), pose_at(11, X));
    chain_drive(r, vel_at(2, Z), pose_at(13, Y), pose_at(11, Y));
    r.lh(v0, pose_at(12, Z), s0);                     // chain 1 below the body point: it bounces
    r.lh(v1, pose_at(1, Y), s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8010638C, r.nop());
  BLOCK(0x8010635C, 8)
    BOUNCE(0x8010637C, vel_at(1, Y))
  BLOCK(0x80106380, 3)
    r.sh(zero, vel_at(1, Z), s0);
    r.sh(zero, vel_at(1, X), s0);
    r.sh(v1, pose_at(12, Z), s0);
  BLOCK(0x8010638C, 6)                                // chain 2
    r.lh(v0, pose_at(13, Z), s0);
    r.lh(v1, pose_at(1, Y), s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x801063D4, r.nop());
  BLOCK(0x801063A4, 8)
    BOUNCE(0x801063C4, vel_at(2, Y))
  BLOCK(0x801063C8, 3)
    r.sh(zero, vel_at(2, Z), s0);
    r.sh(zero, vel_at(2, X), s0);
    r.sh(v1, pose_at(13, Z), s0);
  BLOCK(0x801063D4, 15)                               // the second links follow the first
    r.lhu(v0, pose_at(12, Z), s0);
    r.lhu(v1, pose_at(12, Y), s0);
    r.addiu(v0, v0, link_offset);
    r.sh(v0, pose_at(10, Z), s0);
    r.sh(v1, pose_at(10, Y), s0);
    r.lhu(v0, pose_at(13, Z), s0);
    r.lhu(v1, pose_at(13, Y), s0);
    r.addiu(v0, v0, link_offset);
    r.sh(v0, pose_at(11, Z), s0);
    r.sh(v1, pose_at(11, Y), s0);
    LENGTH_OF(12)
  LIMIT_CHAIN(0x80106410, 12, 10)
  BLOCK(0x8010658C, 5)
    LENGTH_OF(13)
  LIMIT_CHAIN(0x801065A0, 13, 11)
  BLOCK(0x8010671C, 7)                                // entries 14 and 15 ease to rest
    EASE_REST(0x80106738, pose_at(14, X), -limb_rest, 11)
    EASE_REST(0x80106768, pose_at(15, X), -limb_rest, 11)
    EASE_REST(0x80106798, pose_at(14, Z), -limb_rest, 11)
    EASE_REST(0x801067C8, pose_at(15, Z), limb_rest, 4)

  BLOCK(down_exit, 7)
    r.restore(72, s0, s1, s2, s3, ra);
    JR(ra, r.addiu(sp, sp, 96));
PSX_END
