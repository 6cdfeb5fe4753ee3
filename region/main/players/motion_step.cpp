// The control and motion step of one fighter (guest 0x801067F8, the routine proper at
// 0x801067FC), run once per frame by the player frame step for a figure of mode 19 or less.
//
// 0x801067F8 loads gv_control_freeze into v0 and runs on into 0x801067FC: a0 = the player's
// region_player_rec, v0 = the freeze (only tested against 0). Every call runs the same phases:
//  1. raw input: x1, y1, x2, y2 = control (+1904), or 0 while the freeze is non-zero; the
//     direction a_i (func_80110A74) and length L_i (func_80111A14) of each vector.
//  2. spin meters, vector 1 then 2: d = a_i - stick_angle (unsigned) wrapped to -2048..2047,
//     q = (s16)((d L_i) / 128), turn_rate = (q + 7 turn_rate) / 8, stick_angle = a_i,
//     t = (s16)(spin + |turn_rate|), spin = t - (t >> 3).
//  3. history: the raw y1, y2 into the rings at hist_index; for the entries 1, 3, 5 and 7
//     frames old, (h W[k]) >> 4 (gv_peak_weights) replaces y when strictly stronger; the
//     index advances (mod 8).
//  4. with gv_scene_flags & 0xDC0 the vectors are zero; else a raw length L of 65 or more
//     scales the vector by 64 / L, and with shake_level non-zero a vector with y >= 0 is
//     scaled by 32 / D, D = (s16)(32 + (shake_level y) / 64), and the port gets the
//     vibration value (shake_level >> 3) + 64 (func_80117E24). Stored into ctl (+10).
//  5, 6. steering of control point A, then B (steer_a, steer_b): target T = ctl S, D = T - P,
//     dist = |D|; e = (|P - R| - |T - R|) >> 8 with R = (0, -20000), and for (s16) e > 0 dist
//     = dist max(128 - e, 32) / 128; exertion += dist >> 12; gain k = near below the
//     threshold, else far; V = (keep V + k D) / 256; P += V / 4; a point beyond radius 25856
//     is put back onto the circle along the line to (0, 0).
//  7. exertion -= 2, held within 0..0x6000; fatigue = 0 below 4096, else n = (meter - 4096)
//     >> 8, n up to 16, 2n - 16 beyond.
//  8. the sway spring (motion_steps.h, the same code as the sway pose's).
//  9. shake: with shake_time left, shake_time - 1 and shake_level + 6 (at most 120); else
//     shake_level - 4 down to 0.
// 10. get-up meter: with frame > 0, step = (p / 2048 + 18, at least 16 as s16), p = (spin[0]
//     + spin[1]) q, q = (s16)(((s16)(56 - ((16384 - hud_vals[0]) >> 9)) 64) / (fatigue +
//     64)); down_depth - step below 0 puts the player up (frame and down_depth 0,
//     gv_control_freeze 30). Otherwise down_depth -= (down_depth + 43) >> 5, down to 0.
// 11. frame non-zero: the down-state handler func_80105598 takes the rest of the frame.
// 12-14. the standing pose (from 0x8010755C): the rest pose gv_rest_pose, the cycle, and
//     terms of the control points, the conditioned y values (s6, s7), the shake level and
//     the sway (below).
//
// Frame: 56 bytes, s0..s7 at sp+16..+44, fp at sp+48, ra at sp+52. s2 = the player for the
// whole call. Phases 1-4: s0, s1, s3, s4 = x1, y1, x2, y2; s5, s6 = a1, L1; s7, fp = a2, L2.
// Steering: s0, s1 = T, then the moved P; s3, s4 = D; s5 = dist; fp = |P - R|. From phase 5
// on s6, s7 = the conditioned y1, y2. The return addresses of the calls are fixed by the
// step's callers and callees; where this translation's code is shorter than the room before
// one of them, the rest is nops.
#include "psx_routine.h"
#include "guest/region/motion.h"
#include "guest/region/player.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "motion_steps.h"

using namespace psx;
using namespace region;
using namespace region_motion;

namespace {
constexpr int16_t frame = 56, saves = 16;
constexpr int16_t vector_limit = control_length_limit + 1;     // lengths from 65 on are scaled
constexpr int16_t shoulder_gap = 32;                           // pose[2].x - pose[3].x kept from 32 on
}  // namespace

// Room the code leaves before the next fixed address.
#define FILL(n)                   \
    _Pragma("GCC unroll 64")      \
    for (int f = 0; f < (n); ++f) r.nop();

// Phase 2 for one vector: direction DIR, length LEN, field index I (0 or 2 bytes).
#define SPIN_METER(DIR, LEN, I)                        \
    r.lhu(v0, pr::stick_angle + (I), s2);              \
    r.sll(v1, LEN, 16);                                \
    r.subu(v0, DIR, v0);                               \
    r.sll(v0, v0, 20);                                 \
    r.sra(v0, v0, 20);              /* d, wrapped */   \
    r.sra(v1, v1, 16);                                 \
    r.mult(v0, v1);                                    \
    r.lh(a0, pr::turn_rate + (I), s2);                 \
    r.mflo(v0);                                        \
    div_pow2(r, v0, v0, 7, at);                        \
    sext16(r, v0, v0);              /* q */            \
    r.sll(v1, a0, 3);                                  \
    r.subu(v1, v1, a0);                                \
    r.addu(v0, v0, v1);                                \
    div_pow2(r, v0, v0, 3, at);     /* turn rate */    \
    r.sh(v0, pr::turn_rate + (I), s2);                 \
    r.sh(DIR, pr::stick_angle + (I), s2);              \
    sext16(r, v0, v0);                                 \
    abs_of(r, v0, v0, at);                             \
    r.lh(v1, pr::spin + (I), s2);                      \
    r.nop();                                           \
    r.addu(v0, v1, v0);                                \
    sext16(r, v0, v0);                                 \
    r.sra(v1, v0, 3);                                  \
    r.subu(v0, v0, v1);                                \
    r.sh(v0, pr::spin + (I), s2);

// Phase 3 for one ring: the entry at a0 (k frames old) weighted by t0; a stronger one
// replaces Y. Branches to NEXT when it is not stronger.
#define PEAK_CANDIDATE(RING, Y, NEXT)                  \
    r.lh(a3, RING, a0);                                \
    r.nop();                                           \
    r.mult(a3, t0);                                    \
    r.mflo(a3);                                        \
    r.sra(a3, a3, 4);                                  \
    sext16(r, a3, a3);                                 \
    abs_of(r, t2, a3, at);                             \
    abs_of(r, t3, Y, at);                              \
    r.slt(at, t3, t2);                                 \
    BEQ(at, zero, NEXT, r.nop());

// Phase 4: the vector (X, Y) scaled by 64 / the length in v0; divisions at B and B + 36.
#define LENGTH_LIMIT(B, X, Y)                          \
    r.sll(a0, X, 6);                                   \
    DIV_CHECKED(B, a0, v0)                             \
  BLOCK((B) + 36, 4)                                   \
    r.mflo(X);                                         \
    r.sll(a0, Y, 6);                                   \
    DIV_CHECKED((B) + 44, a0, v0)                      \
  BLOCK((B) + 80, 1)                                   \
    r.mflo(Y);

// Phase 4: (X, Y) scaled by 32 / D, D = (s16)(32 + (shake_level (v0) Y) / 64), from block
// B; runs on at B + 124.
#define SHAKE_DAMP(B, X, Y)                            \
  BLOCK(B, 12)                                         \
    r.mult(v0, Y);                                     \
    r.mflo(v1);                                        \
    div_pow2(r, v1, v1, 6, at);                        \
    r.addiu(v1, v1, 32);                               \
    sext16(r, v1, v1);                                 \
    r.sll(a0, X, 5);                                   \
    DIV_CHECKED((B) + 40, a0, v1)                      \
  BLOCK((B) + 76, 4)                                   \
    r.mflo(X);                                         \
    r.sll(a0, Y, 5);                                   \
    DIV_CHECKED((B) + 84, a0, v1)                      \
  BLOCK((B) + 120, 1)                                  \
    r.mflo(Y);

// Steering, first part: T = ctl S into s0, s1; D = T - P into s3, s4; length of D.
#define STEER_HEAD(CTL, POINT, K)                      \
    r.lh(v0, (CTL), s2);                               \
    r.lh(v1, (CTL) + 2, s2);                           \
    r.li(a0, (K).scale);                               \
    r.mult(v0, a0);                                    \
    r.mflo(s0);                                        \
    r.mult(v1, a0);                                    \
    r.lw(v0, (POINT), s2);                             \
    r.mflo(s1);                                        \
    r.lw(v1, (POINT) + 4, s2);                         \
    r.subu(s3, s0, v0);                                \
    r.subu(s4, s1, v1);                                \
    r.move(a0, s3);                                    \
    JAL(rg_vec_length, r.move(a1, s4));

// Steering from the return of the length of D at B: the two lengths from R, the outward
// check, the exertion, the gain, the velocity and the move; FILLING nops before the length
// of the moved point (whose return is B + 320 + 4 FILLING).
#define STEER_MOVE(B, POINT, VEL, K, FILLING)          \
  BLOCK(B, 5)                                          \
    r.move(s5, v0);                                    \
    r.lw(a0, (POINT), s2);                             \
    r.lw(a1, (POINT) + 4, s2);                         \
    JAL(rg_vec_length, r.addiu(a1, a1, point_reference_y)); \
  BLOCK((B) + 20, 4)                                   \
    r.move(fp, v0);                                    \
    r.move(a0, s0);                                    \
    JAL(rg_vec_length, r.addiu(a1, s1, point_reference_y)); \
  BLOCK((B) + 36, 6)                  /* e */          \
    r.subu(v0, fp, v0);                                \
    r.sra(v0, v0, 8);                                  \
    sext16(r, v1, v0);                                 \
    BLEZ(v1, (B) + 112, r.li(a0, 128));                \
  BLOCK((B) + 60, 6)                  /* f */          \
    r.subu(v0, a0, v1);                                \
    sext16(r, a1, v0);                                 \
    r.slti(at, a1, 32);                                \
    BEQ(at, zero, (B) + 88, r.nop());                  \
  BLOCK((B) + 84, 1)                                   \
    r.li(v0, 32);                                      \
  BLOCK((B) + 88, 6)                                   \
    r.mult(s5, v0);                                    \
    r.mflo(s5);                                        \
    div_pow2(r, s5, s5, 7, at);                        \
  BLOCK((B) + 112, 8)                 /* exertion, gain */ \
    r.lh(v0, pr::exertion, s2);                        \
    r.sra(v1, s5, 12);                                 \
    r.addu(v0, v0, v1);                                \
    r.sh(v0, pr::exertion, s2);                        \
    r.slti(at, s5, (K).threshold);                     \
    r.li(v0, (K).far_gain);                            \
    BEQ(at, zero, (B) + 148, r.nop());                 \
  BLOCK((B) + 144, 1)                                  \
    r.li(v0, (K).near_gain);                           \
  BLOCK((B) + 148, 43 + (FILLING))    /* velocity, move */ \
    r.lw(v1, (VEL), s2);                               \
    r.li(a0, (K).keep);                                \
    r.mult(v1, a0);                                    \
    r.mflo(v1);                                        \
    r.mult(s3, v0);                                    \
    r.mflo(a1);                                        \
    r.addu(v1, v1, a1);                                \
    div_pow2(r, v1, v1, 8, at);                        \
    r.sw(v1, (VEL), s2);                               \
    r.lw(a2, (VEL) + 4, s2);                           \
    r.nop();                                           \
    r.mult(a2, a0);                                    \
    r.mflo(a2);                                        \
    r.mult(s4, v0);                                    \
    r.mflo(a1);                                        \
    r.addu(a2, a2, a1);                                \
    div_pow2(r, a2, a2, 8, at);                        \
    r.sw(a2, (VEL) + 4, s2);                           \
    div_pow2(r, v1, v1, 2, at);                        \
    r.lw(a0, (POINT), s2);                             \
    r.nop();                                           \
    r.addu(a0, a0, v1);                                \
    r.sw(a0, (POINT), s2);                             \
    div_pow2(r, a2, a2, 2, at);                        \
    r.lw(a1, (POINT) + 4, s2);                         \
    r.nop();                                           \
    r.addu(a1, a1, a2);                                \
    r.sw(a1, (POINT) + 4, s2);                         \
    r.move(s0, a0);                                    \
    FILL(FILLING)                                      \
    JAL(rg_vec_length, r.move(s1, a1));

// Disc limit of the point (s0, s1) whose length is in v0, from the return B; runs on at
// B + 128.
#define DISC_LIMIT(B, POINT)                           \
  BLOCK(B, 3)                                          \
    r.slti(at, v0, point_disc_radius + 1);             \
    BNE(at, zero, (B) + 128, r.nop());                 \
  BLOCK((B) + 12, 5)                                   \
    r.addiu(v1, v0, -point_disc_radius);               \
    r.mult(s0, v1);                                    \
    r.mflo(a0);                                        \
    DIV_CHECKED((B) + 24, a0, v0)                      \
  BLOCK((B) + 60, 7)                                   \
    r.mflo(a0);                                        \
    r.subu(s0, s0, a0);                                \
    r.sw(s0, (POINT), s2);                             \
    r.mult(s1, v1);                                    \
    r.mflo(a0);                                        \
    DIV_CHECKED((B) + 80, a0, v0)                      \
  BLOCK((B) + 116, 3)                                  \
    r.mflo(a0);                                        \
    r.subu(s1, s1, a0);                                \
    r.sw(s1, (POINT) + 4, s2);

// Phase 13, a point with y >= 0 (X, Y its offsets, OTHER the other point's y): pose[E].x,
// .y += X, Y; v0 = 2 Y when OTHER < 0, else (2 Y (128 - OTHER)) / 128; runs on at B + 72.
#define ARM_RAISED(B, X, Y, OTHER, E)                  \
  BLOCK(B, 10)                                         \
    pose_add(r, px(E), X);                             \
    pose_add(r, py(E), Y);                             \
    BLTZ(OTHER, (B) + 72, r.sll(v0, Y, 1));            \
  BLOCK((B) + 40, 8)                                   \
    r.li(v1, 128);                                     \
    r.subu(v1, v1, OTHER);                             \
    r.mult(v0, v1);                                    \
    r.mflo(v0);                                        \
    div_pow2(r, v0, v0, 7, at);

// After the length (v0) of a point with y >= 0: pose[E].z += length >> 1; pose[4].z OP 4 Y,
// pose[4].x -= 4 Y; on to DONE unless OTHER < 0 (the cross term).
#define ARM_REACH(B, Y, OTHER, E, OP, DONE)            \
  BLOCK(B, 16)                                         \
    r.sra(v0, v0, 1);                                  \
    pose_add(r, pz(E), v0);                            \
    r.sll(v0, Y, 2);                                   \
    OP(r, pz(4), v0);                                  \
    pose_sub(r, px(4), v0);                            \
    BGEZ(OTHER, DONE, r.nop());

// The cross term of points with y of opposite signs: c = (ay by) >> 7, at least -32;
// pose[E].y -= c >> 1, pose[E].x and pose[F].x OP c; on to DONE.
#define ARM_CROSS(B, E, F, OP, DONE)                   \
  BLOCK(B, 6)                                          \
    r.mult(s1, s4);                                    \
    r.mflo(v0);                                        \
    r.sra(v0, v0, 7);                                  \
    r.slti(at, v0, -32);                               \
    BEQ(at, zero, (B) + 28, r.nop());                  \
  BLOCK((B) + 24, 1)                                   \
    r.li(v0, -32);                                     \
  BLOCK((B) + 28, 15)                                  \
    r.sra(v1, v0, 1);                                  \
    pose_sub(r, py(E), v1);                            \
    OP(r, px(E), v0);                                  \
    OP(r, px(F), v0);                                  \
    J(DONE, r.nop());

// Phase 13, a point with y < 0: k = max(Y + 32, 0), pose[E].x += (X (k + 96)) / 128; m =
// min(|X + MOFF|, 64), n = max(Y, -32), pose[E].y += (n (m + 16)) / 64; pose[S].y += Y >> 1,
// pose[1].z += Y >> 5; FILLING nops, then the length of (X, Y), returning at B + 204 +
// 4 FILLING.
#define ARM_LOWERED(B, X, Y, MOFF, E, S, FILLING)      \
  BLOCK(B, 3)                                          \
    r.addiu(v0, Y, 32);                                \
    BGEZ(v0, (B) + 16, r.nop());                       \
  BLOCK((B) + 12, 1)                                   \
    r.move(v0, zero);                                  \
  BLOCK((B) + 16, 18)                                  \
    r.addiu(v0, v0, 96);                               \
    r.mult(X, v0);                                     \
    r.mflo(v0);                                        \
    div_pow2(r, v0, v0, 7, at);                        \
    pose_add(r, px(E), v0);                            \
    r.addiu(v1, X, MOFF);                              \
    abs_of(r, v1, v1, at);                             \
    r.slti(at, v1, 65);                                \
    BNE(at, zero, (B) + 92, r.nop());                  \
  BLOCK((B) + 88, 1)                                   \
    r.li(v1, 64);                                      \
  BLOCK((B) + 92, 3)                                   \
    r.slti(at, Y, -32);                                \
    BEQ(at, zero, (B) + 108, r.move(v0, Y));           \
  BLOCK((B) + 104, 1)                                  \
    r.li(v0, -32);                                     \
  BLOCK((B) + 108, 24 + (FILLING))                     \
    r.addiu(v1, v1, 16);                               \
    r.mult(v0, v1);                                    \
    r.mflo(v0);                                        \
    div_pow2(r, v0, v0, 6, at);                        \
    pose_add(r, py(E), v0);                            \
    r.sra(v0, Y, 1);                                   \
    pose_add(r, py(S), v0);                            \
    r.sra(v0, Y, 5);                                   \
    pose_add(r, pz(1), v0);                            \
    r.move(a0, X);                                     \
    FILL(FILLING)                                      \
    JAL(rg_vec_length, r.move(a1, Y));

PSX_DECLARE(801067FC)

// The entry: v0 := gv_control_freeze, then the step proper.
PSX_ROUTINE(801067F8)
  BLOCK(0x801067F8, 1)
    r.lh(v0, gp_rel(gv_control_freeze), gp);
    FALLTHROUGH(801067FC);
PSX_END

PSX_ROUTINE(801067FC)
  // ---- phase 1: raw input, directions and lengths ----
  BLOCK(0x801067FC, 17)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(s2, a0);
    r.move(s0, zero);
    r.move(s1, zero);
    r.move(s3, zero);
    BNE(v0, zero, 0x80106850, r.move(s4, zero));   // frozen: both vectors zero
  BLOCK(0x80106840, 4)
    r.lh(s0, pr::control + 0, s2);
    r.lh(s1, pr::control + 2, s2);
    r.lh(s3, pr::control + 4, s2);
    r.lh(s4, pr::control + 6, s2);
  BLOCK(0x80106850, 8)
    r.move(a0, s0);
    r.move(a1, s1);
    FILL(4)
    JAL(rg_vec_angle, r.nop());
  BLOCK(0x80106870, 4)
    r.move(s5, v0);
    r.move(a0, s0);
    JAL(rg_vec_length, r.move(a1, s1));
  BLOCK(0x80106880, 8)
    r.move(s6, v0);
    r.move(a0, s3);
    FILL(4)
    JAL(rg_vec_angle, r.move(a1, s4));
  BLOCK(0x801068A0, 4)
    r.move(s7, v0);
    r.move(a0, s3);
    JAL(rg_vec_length, r.move(a1, s4));
  // ---- phase 2: spin meters; phase 3: history ----
  BLOCK(0x801068B0, 82)
    r.move(fp, v0);
    SPIN_METER(s5, s6, 0)
    SPIN_METER(s7, fp, 2)
    r.lh(v0, pr::hist_index, s2);
    r.lui(t1, hi(gv_peak_weights));
    r.sll(v1, v0, 1);
    r.addu(v1, s2, v1);
    r.sh(s1, pr::hist_y1, v1);
    r.sh(s4, pr::hist_y2, v1);
    r.li(t4, 1);                                     // k: 1, 3, 5, 7
  BLOCK(0x801069F8, 23)
    r.subu(a0, v0, t4);
    r.andi(a0, a0, 7);
    r.sll(a0, a0, 1);
    r.addu(a0, s2, a0);                              // + 2 ((n - k) & 7)
    r.sll(t0, t4, 1);
    r.addu(t0, t1, t0);
    r.lh(t0, lo(gv_peak_weights), t0);               // W[k]
    PEAK_CANDIDATE(pr::hist_y1, s1, 0x80106A58)
  BLOCK(0x80106A54, 1)
    r.move(s1, a3);
  BLOCK(0x80106A58, 16)
    PEAK_CANDIDATE(pr::hist_y2, s4, 0x80106A9C)
  BLOCK(0x80106A98, 1)
    r.move(s4, a3);
  BLOCK(0x80106A9C, 4)
    r.addiu(t4, t4, 2);
    r.slti(at, t4, 8);
    BNE(at, zero, 0x801069F8, r.nop());
  // ---- phase 4: gate, length limit, shake damping, vibration ----
  BLOCK(0x80106AAC, 8)
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 7);
    r.sh(v0, pr::hist_index, s2);
    r.lhu(v1, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v1, v1, motion_gate_flags);
    BEQ(v1, zero, 0x80106AE0, r.sll(v0, s6, 16));
  BLOCK(0x80106ACC, 5)
    r.move(s0, zero);
    r.move(s1, zero);
    r.move(s3, zero);
    J(0x80106D3C, r.move(s4, zero));
  BLOCK(0x80106AE0, 4)
    r.sra(v0, v0, 16);
    r.slti(at, v0, vector_limit);
    BNE(at, zero, 0x80106B48, r.nop());
  BLOCK(0x80106AF0, 3)
    LENGTH_LIMIT(0x80106AF4, s0, s1)
  BLOCK(0x80106B48, 5)
    r.sll(v0, fp, 16);
    r.sra(v0, v0, 16);
    r.slti(at, v0, vector_limit);
    BNE(at, zero, 0x80106BB4, r.nop());
  BLOCK(0x80106B5C, 3)
    LENGTH_LIMIT(0x80106B60, s3, s4)
  BLOCK(0x80106BB4, 4)
    r.lh(v0, pr::shake_level, s2);
    r.nop();
    BEQ(v0, zero, 0x80106D3C, r.nop());
  BLOCK(0x80106BC4, 2)
    BLTZ(s1, 0x80106C48, r.nop());
  SHAKE_DAMP(0x80106BCC, s0, s1)
  BLOCK(0x80106C48, 4)
    r.lh(v0, pr::shake_level, s2);
    r.nop();
    BLTZ(s4, 0x80106CD4, r.nop());
  SHAKE_DAMP(0x80106C58, s3, s4)
  BLOCK(0x80106CD4, 26)
    r.lh(a0, pr::port, s2);
    r.sra(a1, v0, 3);
    FILL(22)
    JAL(rg_vib_strength, r.addiu(a1, a1, vib_base));
  // ---- the conditioned vectors; phase 5: steering of point A ----
  BLOCK(0x80106D3C, 23)
    r.sh(s0, pr::ctl + 0, s2);
    r.sh(s1, pr::ctl + 2, s2);
    r.sh(s3, pr::ctl + 4, s2);
    r.sh(s4, pr::ctl + 6, s2);
    r.move(s6, s1);
    r.move(s7, s4);
    FILL(3)
    STEER_HEAD(pr::ctl, pr::point_a, steer_a)
  STEER_MOVE(0x80106D98, pr::point_a, pr::point_a_vel, steer_a, 33)
  DISC_LIMIT(0x80106F5C, pr::point_a)
  // ---- phase 6: steering of point B ----
  BLOCK(0x80106FDC, 30)
    FILL(16)
    STEER_HEAD(pr::ctl + 4, pr::point_b, steer_b)
  STEER_MOVE(0x80107054, pr::point_b, pr::point_b_vel, steer_b, 20)
  DISC_LIMIT(0x801071E4, pr::point_b)
  // ---- phase 7: exertion settle and fatigue ----
  BLOCK(0x80107264, 7)
    r.lh(v0, pr::exertion, s2);
    r.nop();
    r.addiu(v0, v0, -exertion_settle);
    sext16(r, v0, v0);
    BGEZ(v0, 0x80107284, r.slti(at, v0, exertion_cap + 1));
  BLOCK(0x80107280, 1)
    r.move(v0, zero);
  BLOCK(0x80107284, 2)
    BNE(at, zero, 0x80107290, r.nop());
  BLOCK(0x8010728C, 1)
    r.li(v0, exertion_cap);
  BLOCK(0x80107290, 6)
    r.sh(v0, pr::exertion, s2);
    r.addiu(v1, v0, -fatigue_base);
    sext16(r, v1, v1);
    BLTZ(v1, 0x801072C0, r.move(a0, zero));
  BLOCK(0x801072A8, 4)
    r.sra(a0, v1, 8);
    r.slti(at, a0, fatigue_knee + 1);
    BNE(at, zero, 0x801072C0, r.nop());
  BLOCK(0x801072B8, 2)
    r.sll(a0, a0, 1);
    r.addiu(a0, a0, -fatigue_knee);
  // ---- phase 8 (from 0x80107304): the sway spring; phase 9: shake timer ----
  BLOCK(0x801072C0, 54)
    r.sh(a0, pr::fatigue, s2);
    FILL(16)
    sway_spring(r, s2);
    r.lh(v0, pr::shake_time, s2);
    r.nop();
    BEQ(v0, zero, 0x801073B8, r.lh(v1, pr::shake_level, s2));
  BLOCK(0x80107398, 6)
    r.addiu(v0, v0, -1);
    r.sh(v0, pr::shake_time, s2);
    r.addiu(v1, v1, shake_rise);
    r.slti(at, v1, shake_max);
    BNE(at, zero, 0x801073D0, r.nop());
  BLOCK(0x801073B0, 2)
    J(0x801073D0, r.li(v1, shake_max));
  BLOCK(0x801073B8, 2)
    BEQ(v1, zero, 0x801073D4, r.nop());
  BLOCK(0x801073C0, 3)
    r.addiu(v1, v1, -shake_fall);
    BGEZ(v1, 0x801073D0, r.nop());
  BLOCK(0x801073CC, 1)
    r.move(v1, zero);
  BLOCK(0x801073D0, 1)
    r.sh(v1, pr::shake_level, s2);
  // ---- phase 10: get-up meter ----
  BLOCK(0x801073D4, 4)
    r.lh(v0, pr::frame, s2);
    r.nop();
    BLEZ(v0, 0x801074BC, r.nop());
  BLOCK(0x801073E4, 14)
    r.lw(v0, pr::hud_vals, s2);
    r.li(v1, 16384);
    r.subu(v0, v1, v0);
    r.sra(v0, v0, 9);                                // a
    r.li(v1, getup_rate_base);
    r.subu(v1, v1, v0);
    sext16(r, v1, v1);
    r.sll(v1, v1, 6);                                // n
    r.lh(a0, pr::fatigue, s2);
    r.nop();
    r.addiu(a0, a0, 64);
    DIV_CHECKED(0x80107414, v1, a0)
  BLOCK(0x80107438, 18)
    r.mflo(v1);
    r.lh(a0, pr::spin + 0, s2);
    r.lh(a1, pr::spin + 2, s2);
    sext16(r, v1, v1);                               // q
    r.addu(a0, a0, a1);
    r.mult(a0, v1);
    r.mflo(a0);                                      // p
    div_pow2(r, a0, a0, 11, at);
    r.addiu(a0, a0, getup_step_base);
    sext16(r, v0, a0);
    r.slti(at, v0, getup_step_min);
    BEQ(at, zero, 0x80107484, r.nop());
  BLOCK(0x80107480, 1)
    r.li(a0, getup_step_min);
  BLOCK(0x80107484, 7)
    r.lh(v0, pr::down_depth, s2);
    r.nop();
    r.subu(v0, v0, a0);
    sext16(r, v1, v0);
    BGEZ(v1, 0x801074B0, r.nop());
  BLOCK(0x801074A0, 4)                               // up: both players' controls freeze
    r.sh(zero, pr::frame, s2);
    r.li(v1, getup_freeze);
    r.sh(v1, gp_rel(gv_control_freeze), gp);
    r.move(v0, zero);
  BLOCK(0x801074B0, 3)
    r.sh(v0, pr::down_depth, s2);
    J(0x8010753C, r.nop());
  BLOCK(0x801074BC, 4)                               // not down or counted out: decay
    r.lh(v0, pr::down_depth, s2);
    r.nop();
    BEQ(v0, zero, 0x8010753C, r.addiu(v1, v0, depth_decay_bias));
  BLOCK(0x801074CC, 6)
    r.sra(v1, v1, 5);
    r.subu(v0, v0, v1);
    sext16(r, v1, v0);
    BGEZ(v1, 0x801074E8, r.nop());
  BLOCK(0x801074E4, 1)
    r.move(v0, zero);
  BLOCK(0x801074E8, 21)
    r.sh(v0, pr::down_depth, s2);
    FILL(20)
  // ---- phase 11: hand-over to the down-state handler ----
  BLOCK(0x8010753C, 4)
    r.lh(v0, pr::frame, s2);
    r.nop();
    BEQ(v0, zero, motion_standing_pose, r.nop());
  BLOCK(0x8010754C, 2)
    JAL(rg_down_state, r.move(a0, s2));
  BLOCK(0x80107554, 2)
    J(motion_exit, r.nop());
  // ---- phase 12: rest pose, cycle, the control points' offsets ----
  // The standing pose: the rest pose copied over pose; cycle_rate += (T - rate) >> 4 with T
  // = 256 while hud_vals[1] < 6144, else 64; cycle_phase += rate into pose[16].z. Then terms
  // of the offsets ax, ay, bx, by = point / 256 (s0, s1, s3, s4; a raised and a lowered branch
  // per point, a cross term while ay and by have opposite signs), the shoulders, the
  // conditioned y values (s6, s7), the combined y value W (s5), D = ay - by (fp) and Q = (ax
  // + bx) / 4 (a3), the shake jitter, the sway, and last the shoulders' separation. Every
  // addition into the pose stores the halfword's low 16 bits.
  BLOCK(0x8010755C, 4)
    r.la(t0, gv_rest_pose);
    r.addiu(t1, s2, pr::pose);
    r.addiu(t2, t0, rest_pose_size - 8);
  BLOCK(0x8010756C, 11)                              // 16 bytes a pass
    r.lw(v0, 0, t0);
    r.lw(v1, 4, t0);
    r.lw(a0, 8, t0);
    r.lw(a1, 12, t0);
    r.sw(v0, 0, t1);
    r.sw(v1, 4, t1);
    r.sw(a0, 8, t1);
    r.sw(a1, 12, t1);
    r.addiu(t0, t0, 16);
    BNE(t0, t2, 0x8010756C, r.addiu(t1, t1, 16));
  BLOCK(0x80107598, 9)
    r.lw(v0, 0, t0);
    r.lw(v1, 4, t0);
    r.sw(v0, 0, t1);
    r.sw(v1, 4, t1);
    r.lw(v0, pr::hud_vals + 4, s2);
    r.li(v1, cycle_slow);
    r.slti(v0, v0, cycle_fast_limit);
    BEQ(v0, zero, 0x801075C0, r.nop());
  BLOCK(0x801075BC, 1)
    r.li(v1, cycle_fast);
  BLOCK(0x801075C0, 39)
    r.lh(v0, pr::cycle_rate, s2);
    r.lh(a0, pr::cycle_phase, s2);
    r.subu(v1, v1, v0);
    r.sra(v1, v1, 4);
    r.addu(v0, v0, v1);
    r.sh(v0, pr::cycle_rate, s2);
    r.addu(a0, a0, v0);
    r.sh(a0, pr::cycle_phase, s2);
    r.sh(a0, pz(16), s2);
    r.lw(v0, pr::point_a + 0, s2);
    r.lw(v1, pr::point_a + 4, s2);
    div_pow2(r, s0, v0, 8, at);                      // ax
    sext16(r, s0, s0);
    div_pow2(r, s1, v1, 8, at);                      // ay
    sext16(r, s1, s1);
    r.lw(a0, pr::point_b + 0, s2);
    r.lw(a1, pr::point_b + 4, s2);
    div_pow2(r, s3, a0, 8, at);                      // bx
    sext16(r, s3, s3);
    div_pow2(r, s4, a1, 8, at);                      // by
    sext16(r, s4, s4);
    BLTZ(s1, 0x8010775C, r.nop());
  // ---- phase 13: point A ----
  ARM_RAISED(0x8010765C, s0, s1, s4, 8)
  BLOCK(0x801076A4, 8)
    pose_add(r, py(2), v0);
    r.move(a0, s0);
    FILL(1)
    JAL(rg_vec_length, r.move(a1, s1));
  ARM_REACH(0x801076C4, s1, s4, 8, pose_add, 0x80107890)
  ARM_CROSS(0x80107704, 9, 7, pose_sub, 0x80107890)
  ARM_LOWERED(0x8010775C, s0, s1, -16, 8, 2, 3)
  BLOCK(0x80107834, 6)                               // j = (3 LA) >> 3, slope 2 beyond 16
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 3);
    r.slti(at, v1, 17);
    BNE(at, zero, 0x80107854, r.nop());
  BLOCK(0x8010784C, 2)
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, -16);
  BLOCK(0x80107854, 15)
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 1);
    div_pow2(r, v0, v0, 2, at);                      // 6 j / 4
    pose_add(r, pz(8), v0);
    pose_sub(r, px(4), s1);
  // ---- phase 13: point B ----
  BLOCK(0x80107890, 2)
    BLTZ(s4, 0x801079BC, r.nop());
  ARM_RAISED(0x80107898, s3, s4, s1, 9)
  BLOCK(0x801078E0, 17)
    pose_add(r, py(3), v0);
    r.move(a0, s3);
    FILL(10)
    JAL(rg_vec_length, r.move(a1, s4));
  ARM_REACH(0x80107924, s4, s1, 9, pose_sub, 0x80107AF4)
  ARM_CROSS(0x80107964, 8, 6, pose_add, 0x80107AF4)
  ARM_LOWERED(0x801079BC, s3, s4, 16, 9, 3, 2)
  BLOCK(0x80107A90, 6)                               // j = (5 LB) >> 3, slope 1/2 beyond 24
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 3);
    r.slti(at, v1, 25);
    BNE(at, zero, 0x80107ABC, r.nop());
  BLOCK(0x80107AA8, 5)
    r.addiu(v1, v1, 24);
    div_pow2(r, v1, v1, 1, at);
  BLOCK(0x80107ABC, 14)
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    div_pow2(r, v0, v0, 2, at);                      // 5 j / 4
    pose_add(r, pz(9), v0);
    pose_sub(r, px(4), s4);
  // ---- phase 13: the shoulders and the conditioned y values ----
  BLOCK(0x80107AF4, 2)
    BGTZ(s0, 0x80107B00, r.move(v0, s0));
  BLOCK(0x80107AFC, 1)
    r.sll(v0, s0, 1);
  BLOCK(0x80107B00, 6)
    pose_sub(r, px(2), v0);
    BLTZ(s3, 0x80107B1C, r.move(v0, s3));
  BLOCK(0x80107B18, 1)
    r.sll(v0, s3, 1);
  BLOCK(0x80107B1C, 22)
    pose_sub(r, px(3), v0);
    div_pow2(r, v0, s0, 1, at);
    pose_add(r, px(6), v0);
    div_pow2(r, v0, s3, 1, at);
    pose_add(r, px(7), v0);
    BGEZ(s6, 0x80107B84, r.move(v0, s6));
  BLOCK(0x80107B74, 4)
    div_pow2(r, v0, s6, 2, at);
  BLOCK(0x80107B84, 6)
    pose_add(r, py(6), v0);
    BGEZ(s7, 0x80107BAC, r.move(v0, s7));
  BLOCK(0x80107B9C, 4)
    div_pow2(r, v0, s7, 2, at);
  // ---- phase 14: the combined y value W ----
  BLOCK(0x80107BAC, 6)
    pose_add(r, py(7), v0);
    BLTZ(s1, 0x80107BC8, r.move(v0, s1));
  BLOCK(0x80107BC4, 1)
    r.sll(v0, s1, 1);                                // w1
  BLOCK(0x80107BC8, 2)
    BLTZ(s4, 0x80107BD8, r.move(v1, s4));
  BLOCK(0x80107BD0, 2)
    r.sll(v1, s4, 1);
    r.addu(v1, v1, s4);                              // w2
  BLOCK(0x80107BD8, 3)
    r.xor_(a0, s1, s4);
    BLTZ(a0, 0x80107C0C, r.addu(a2, v0, v1));       // signs differ: w1 + w2
  BLOCK(0x80107BE4, 9)
    abs_of(r, a0, v0, at);
    abs_of(r, a1, v1, at);
    r.slt(at, a1, a0);
    BNE(at, zero, 0x80107C0C, r.move(a2, v0));
  BLOCK(0x80107C08, 1)
    r.move(a2, v1);
  BLOCK(0x80107C0C, 4)
    sext16(r, s5, a2);                               // W
    BLTZ(s5, 0x80107C34, r.sll(v0, s5, 1));
  BLOCK(0x80107C1C, 6)
    pose_sub(r, px(15), v0);
    J(0x80107C54, r.nop());
  BLOCK(0x80107C34, 8)
    div_pow2(r, v0, s5, 3, at);
    pose_add(r, py(13), v0);
  BLOCK(0x80107C54, 131)
    div_pow2(r, v0, s5, 1, at);
    pose_sub(r, px(0), v0);
    r.subu(fp, s1, s4);
    sext16(r, fp, fp);                               // D
    r.addu(v0, s0, s3);
    div_pow2(r, a3, v0, 2, at);
    sext16(r, a3, a3);                               // Q
    div_pow2(r, v0, fp, 2, at);
    pose_add(r, px(2), v0);
    pose_add(r, px(3), v0);
    pose_add(r, pz(0), fp);
    div_pow2(r, v0, fp, 5, at);
    r.subu(v0, a3, v0);
    pose_add(r, px(1), v0);
    pose_sub(r, px(12), a3);
    pose_sub(r, px(13), a3);
    div_pow2(r, v0, fp, 4, at);
    pose_sub(r, py(12), v0);
    pose_add(r, py(13), v0);
    r.sll(v0, a3, 3);
    pose_sub(r, pz(14), v0);
    r.sll(v0, a3, 2);
    pose_sub(r, pz(15), v0);
    div_pow2(r, v0, a3, 1, at);
    pose_sub(r, px(10), v0);
    pose_sub(r, px(11), v0);
    div_pow2(r, v0, s5, 5, at);
    pose_add(r, py(1), v0);
    div_pow2(r, v0, s5, 3, at);                      // W / 8
    pose_add(r, pz(1), v0);
    pose_sub(r, py(11), v0);
    pose_sub(r, py(10), v0);
    pose_sub(r, py(13), v0);
    pose_sub(r, py(12), v0);
    r.sll(v1, v0, 3);
    pose_add(r, px(14), v1);
    pose_add(r, px(15), v1);
    r.lh(v0, pr::shake_level, s2);                   // shake jitter
    r.nop();
    r.addiu(v0, v0, -shake_jitter_base);
    BLTZ(v0, 0x80107E88, r.sll(v0, v0, 1));
  BLOCK(0x80107E60, 5)
    r.lhu(v1, gp_rel(gv_frame_count), gp);
    r.nop();
    r.andi(v1, v1, 1);
    BNE(v1, zero, 0x80107E78, r.nop());
  BLOCK(0x80107E74, 1)
    r.negu(v0, v0);
  BLOCK(0x80107E78, 4)
    pose_add(r, py(4), v0);
  // ---- phase 14: the sway; the separation of the shoulders ----
  BLOCK(0x80107E88, 26)
    r.lh(a0, pr::sway + 0, s2);
    r.lh(a1, pr::sway + 2, s2);
    r.nop();
    pose_add(r, px(5), a0);
    pose_add(r, py(5), a1);
    r.sra(v0, a1, 5);
    pose_sub(r, px(4), v0);
    r.sra(v0, a0, 5);
    pose_add(r, py(4), v0);
    FILL(3)
    JAL(rg_vec_length, r.nop());
  BLOCK(0x80107EF0, 53)
    r.lh(a0, pr::sway + 0, s2);
    r.lh(a1, pr::sway + 2, s2);
    r.lh(a2, pr::sway + 4, s2);
    r.sra(v0, v0, 4);
    r.sra(v1, a2, 3);
    r.subu(v1, v1, v0);
    pose_add(r, pz(5), v1);
    div_pow2(r, v0, a0, 5, at);
    pose_add(r, px(2), v0);
    pose_add(r, px(3), v0);
    div_pow2(r, v0, a1, 5, at);
    pose_sub(r, py(2), v0);
    pose_sub(r, py(3), v0);
    div_pow2(r, v0, a2, 5, at);
    pose_sub(r, pz(2), v0);
    pose_sub(r, pz(3), v0);
    r.lh(v0, px(2), s2);
    r.lh(v1, px(3), s2);
    r.nop();
    r.subu(a0, v0, v1);
    r.slti(at, a0, shoulder_gap);
    BEQ(at, zero, motion_exit, r.nop());
  BLOCK(0x80107FC4, 13)                              // M = pose[2].x + pose[3].x / 2, not the mean
    div_pow2(r, a0, v1, 1, at);
    r.addu(a0, v0, a0);
    r.addiu(v0, a0, shoulder_gap / 2);
    r.addiu(v1, a0, -shoulder_gap / 2);
    r.sh(v0, px(2), s2);
    r.sh(v1, px(3), s2);
    FILL(4)
  // ---- the single exit ----
  BLOCK(0x80107FF8, 12)
    r.restore(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
