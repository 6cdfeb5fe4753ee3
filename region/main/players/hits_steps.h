// Guest sequences the glove passes of the per-frame update (0x80108594) carry more than
// once: divisions by powers of two toward zero, midpoints, sine-table look-ups, sound-table
// entries, the round score's step, a cooldown's countdown and the levels of a punch's sound.
// The passes run with s0 = player 0 and s1 = player 1; the hit pass with s2 the attacker,
// s3 the victim, s4 the attacker's index k, s5 the glove j, s6 the glove's entry and s7 the
// launch strength of a knock-down.
#pragma once

#include "players_steps.h"
#include "guest/region/hits.h"

namespace region_players {

// The frame of 0x80108594 as the passes use it: +16 the fifth argument of the large effect,
// +24 the contact normal, +32 and +40 the two gloves' new velocities, +48 the rotated
// velocity (contact) or punch_force (hit pass), +52 punch_damage, +56 the push vector V.
namespace hit_frame {
constexpr int16_t arg5 = 16, normal = 24, vel0 = 32, vel1 = 40, rotated = 48;
constexpr int16_t force = 48, damage = 52, push = 56;
}  // namespace hit_frame

// 4 instructions (3 for n = 1): d := s / 2^n rounded toward zero (t the scratch register).
PSX_INLINE void trunc_shift(Cpu& r, Reg d, Reg s, int n, Reg t) {
    if (n == 1) {
        r.srl(t, s, 31);
    } else {
        r.sra(t, s, 31);
        r.srl(t, t, static_cast<uint8_t>(32 - n));
    }
    r.addu(d, s, t);
    r.sra(d, d, static_cast<uint8_t>(n));
}

// 6 instructions: d := (s16 at a + s16 at b) / 2 toward zero (v0, v1 scratch).
PSX_INLINE void midpoint(Cpu& r, Reg d, int16_t off_a, Reg base_a, int16_t off_b, Reg base_b) {
    r.lh(v0, off_a, base_a);
    r.lh(v1, off_b, base_b);
    r.addu(v0, v0, v1);
    trunc_shift(r, d, v0, 1, v1);
}

// 5 instructions: a0 := entry v0 & 7 of the u16 table at T (v1 scratch).
PSX_INLINE void sound_entry(Cpu& r, uint32_t table) {
    r.andi(v0, v0, 7);
    r.sll(v0, v0, 1);
    r.lui(v1, hi(table));
    r.addu(v1, v1, v0);
    r.lhu(a0, lo(table), v1);
}

// 8 instructions: a0, a1 := the x and y differences of the points at a and b (s16 x, y, z),
// a2 := a's z and t1 := b's z, for the delay slot's subtraction (v0, v1, t0 scratch).
PSX_INLINE void point_difference(Cpu& r, int16_t off_a, Reg base_a, int16_t off_b, Reg base_b) {
    r.lh(v0, off_a, base_a);
    r.lh(v1, off_b, base_b);
    r.lh(a1, off_a + 2, base_a);
    r.lh(t0, off_b + 2, base_b);
    r.lh(a2, off_a + 4, base_a);
    r.lh(t1, off_b + 4, base_b);
    r.subu(a0, v0, v1);
    r.subu(a1, a1, t0);
}

// 3 instructions: d := 96 s.
PSX_INLINE void times_96(Cpu& r, Reg d, Reg s) {
    r.sll(d, s, 1);
    r.addu(d, d, s);
    r.sll(d, d, 5);
}

// 12 instructions: the control point of glove IDX of the record REC (point_a_vel, or
// point_b_vel 8 bytes on) := 96 x and 96 z of the rotated velocity on the frame.
PSX_INLINE void control_velocity(Cpu& r, Reg rec, Reg idx) {
    r.lh(v0, hit_frame::rotated, sp);
    r.lh(v1, hit_frame::rotated + 4, sp);
    r.sll(a0, idx, 3);
    r.addu(a0, rec, a0);
    times_96(r, a1, v0);
    r.sw(a1, pl::point_a_vel, a0);
    times_96(r, a1, v1);
    r.sw(a1, pl::point_a_vel + 4, a0);
}

// 8 instructions: a0 := the port of REC, a1 := punch_damage / 2^n toward zero + k.
PSX_INLINE void damage_vibration(Cpu& r, int n, int16_t k, Reg rec) {
    r.lw(v0, hit_frame::damage, sp);
    r.nop();
    trunc_shift(r, a1, v0, n, v1);
    r.addiu(a1, a1, k);
    r.lh(a0, pl::port, rec);
}

// 3 instructions: d := s + k taken as s16.
PSX_INLINE void add_s16(Cpu& r, Reg d, Reg s, int16_t k) {
    r.addiu(d, s, k);
    r.sll(d, d, 16);
    r.sra(d, d, 16);
}

// 4 instructions: d := the sine table's entry at the index in i (i doubled in place).
PSX_INLINE void sine_entry(Cpu& r, Reg d, Reg i) {
    r.sll(i, i, 1);
    r.lui(d, hi(gv_sine_table));
    r.addu(d, d, i);
    r.lh(d, lo(gv_sine_table), d);
}

// 13 instructions: sn := sin i, cs := cos i from gv_sine_table, i (v0) taken as s16 first
// (v1, i's register scratch).
PSX_INLINE void sine_pair(Cpu& r, Reg sn, Reg cs) {
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.andi(v1, v0, 0x3FF);
    sine_entry(r, sn, v1);
    r.addiu(v0, v0, 256);
    r.andi(v0, v0, 0x3FF);
    sine_entry(r, cs, v0);
}

// 7 instructions: the victim's s16 at off := d x s7 (the launch strength) / 256 toward zero.
PSX_INLINE void launch_part(Cpu& r, Reg d, int16_t off) {
    r.mult(d, s7);
    r.mflo(d);
    trunc_shift(r, d, d, 8, v1);
    r.sh(d, off, s3);
}

// 14 instructions: the victim's s16 at off := d / 32 + 3 x (s16 at from) / 4, each toward
// zero: a leg of the fall, three quarters of the main fall plus a side part.
PSX_INLINE void side_part(Cpu& r, Reg d, int16_t from, int16_t off) {
    trunc_shift(r, d, d, 5, v1);
    r.lh(v0, from, s3);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    trunc_shift(r, v0, v0, 2, v1);
    r.addu(d, d, v0);
    r.sh(d, off, s3);
}

// 8 instructions: the victim's s16 at off := d x (s7 + 4) / 256 toward zero (t0 scratch).
PSX_INLINE void far_part(Cpu& r, Reg d, int16_t off) {
    r.addiu(t0, s7, 4);
    r.mult(d, t0);
    r.mflo(d);
    trunc_shift(r, d, d, 8, v1);
    r.sh(d, off, s3);
}

// 10 instructions: the victim's s16 at off := (base - (v0 & mask)) x s7 / 256 toward zero.
PSX_INLINE void fall_rise(Cpu& r, uint16_t mask, int16_t base, int16_t off) {
    r.andi(v0, v0, mask);
    r.li(v1, base);
    r.subu(v0, v1, v0);
    launch_part(r, v0, off);
}

}  // namespace region_players

// 19 instructions at B: gv_round_score moves by S for the attacker k (s4): attacker 0 adds
// and holds at 16384, attacker 1 subtracts and holds at -16384. The caller's block holds
// the first 3; the last block, at B + 72, holds the store and TAIL more of the caller's
// instructions.
#define SCORE_MOVE(B, S, TAIL)                                          \
    r.lhu(v1, gp_rel(gv_round_score), gp);                              \
    BNE(s4, zero, (B) + 44, r.nop());                                   \
  BLOCK((B) + 12, 6)                                                    \
    r.addu(v1, v1, S);                                                  \
    r.sll(v1, v1, 16);                                                  \
    r.sra(v1, v1, 16);                                                  \
    r.slti(v0, v1, score_limit + 1);                                    \
    BNE(v0, zero, (B) + 72, r.nop());                                   \
  BLOCK((B) + 36, 2)                                                    \
    J((B) + 72, r.li(v1, score_limit));                                 \
  BLOCK((B) + 44, 6)                                                    \
    r.subu(v1, v1, S);                                                  \
    r.sll(v1, v1, 16);                                                  \
    r.sra(v1, v1, 16);                                                  \
    r.slti(v0, v1, -score_limit);                                       \
    BEQ(v0, zero, (B) + 72, r.nop());                                   \
  BLOCK((B) + 68, 1)                                                    \
    r.li(v1, -score_limit);                                             \
  BLOCK((B) + 72, 1 + (TAIL))                                           \
    r.sh(v1, gp_rel(gv_round_score), gp);

// 8 instructions at B: VAL held within LO..HI (T scratch). The caller's block holds the
// first 3; a value below LO goes on at DONE, one within at DONE or B + 32 alike; the last
// block, at B + 28, holds the store of HI and TAIL more of the caller's instructions.
#define CLAMP_RANGE(B, VAL, T, LO, HI, DONE, TAIL)                      \
    r.slti(T, VAL, LO);                                                 \
    BEQ(T, zero, (B) + 20, r.slti(T, VAL, (HI) + 1));                   \
  BLOCK((B) + 12, 2)                                                    \
    J((DONE), r.li(VAL, LO));                                           \
  BLOCK((B) + 20, 2)                                                    \
    BNE(T, zero, (DONE), r.nop());                                      \
  BLOCK((B) + 28, 1 + (TAIL))                                           \
    r.li(VAL, HI);

// 5 instructions at B: the halfword at OFF of REC counts down by one while it is not 0. The
// caller's block holds the first 4; the caller goes on with a block at B + 20.
#define COUNT_DOWN_HALF(B, REC, OFF)                                    \
    r.lhu(v0, OFF, REC);                                                \
    r.nop();                                                            \
    BEQ(v0, zero, (B) + 20, r.addiu(v0, v0, -1));                       \
  BLOCK((B) + 16, 1)                                                    \
    r.sh(v0, OFF, REC);

// 13 instructions at B: the levels of a punch's sound from the force F: a1 := 2 F + 1024,
// a3 := 2 (1024 - F) + 4096 below a force of 1024, else 4096 (both as s16; T scratch). The
// caller's block holds the first 7; the caller goes on with a block at B + 52.
#define FORCE_LEVELS(B, F, T)                                           \
    r.sll(a1, F, 1);                                                    \
    add_s16(r, a1, a1, 1024);                                           \
    r.slti(T, F, 1024);                                                 \
    BEQ(T, zero, (B) + 52, r.li(a3, 4096));                             \
  BLOCK((B) + 28, 6)                                                    \
    r.li(T, 1024);                                                      \
    r.subu(T, T, F);                                                    \
    r.sll(T, T, 1);                                                     \
    add_s16(r, a3, T, 4096);

// N nops: the room the update leaves before a block whose address callers and branches
// depend on (a call's return address, the start of the next pass).
#define UPDATE_FILL(N)                                                  \
    _Pragma("GCC unroll 128")                                           \
    for (int q = 0; q < (N); ++q) r.nop();
