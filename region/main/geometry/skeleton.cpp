// The body skeleton builder (guest 0x8010AC5C): a0 = region_player_rec; rebuilds the 14 part
// matrices xform from place, heading, the pose entries and the character's joint table
// (data[2]), with the command table of the mode (gv_joint_cmd_table below 20, the second
// table from 20 on).
//
// Root pass: W = RotXYZ(0, heading, 0) at sp+16 (its pad and translation are the stack's);
// W's 32 bytes to xform[0] and to the limb frame F at sp+48; xform[0] 3x3 = W R(pose[0]);
// F's 32 bytes to matrix[0], F's transpose to matrix[1]'s nine halfwords; xform[0]
// translation = place + F pose[1]; F 3x3 = F gv_limb_frame_matrix.
//
// The part loop, i = 1..13: command c (P = xform[c & 0xFF], e' = part i's joint offset with x and z
// negated, 16 bits, kept at sp+80), kind c & 0xFF00; each kind below reads a pose index k:
//   0x000: xform[i] = P with 3x3 P R(pose[k]), translation P.t + P e';
//   0x100: as 0x000 with the offset e' + pose[k+1] (16-bit sums);
//   0x600: 3x3 = basis(P's rows 0 and 1) x (R(pose[k]) with pose[k+1] added to column 2),
//          offset e' + (pose[k+1] >> 8), turned by P;
//   0x200: translation P.t + P e'; V = -(pose[k] + pose[k+1]) (z = 1 for a zero V) and U =
//          pose[k+1] - pose[k] (x = 1 for a zero U), each normalised and turned by P at full
//          precision; S = unit(V x U); columns U, S, V;
//   0x400, 0x500: the two-segment limbs (below);
//   any other kind: no parameter, the part keeps what it holds.
// Limbs (segment length L = the word at gp + ((c >> 6) & 4)): J = P.t + P e' to sp+88 and
// xform[i].t; T = F pose[k+2]; for 0x500, J.y + T.y >= -7 gives T.y = -8 - J.y and xform[i+4].t
// = J + T; Q = F pose[k]; S = unit(Q x T) (0x400) or unit(T x Q) (0x500); A = unit(T x S);
// h = len(T) >> 1; m = rg_vec_length_ordered(L, min(h, L)), negated for 0x500; M = ((T << 11) +
// A m) >> 12; xform[i+2].t = J + M; D2 = T - M (z = 1 when zero), normalised; D1 = M (z = 1
// when zero), normalised; for 0x400 an excess E = h - L > 0 moves xform[i+2].t by (D2 E) >> 12;
// xform[i] columns S, unit(D1 x S), D1; xform[i+2] columns S, unit(D2 x S), D2; for 0x500
// xform[i+4] 3x3 = xform[i+2] 3x3 R(pose[k+4]).
//
// Frame: 512 bytes: W at sp+16, F at sp+48, the s16 vector at sp+80, the s32 result at sp+88,
// the work vectors at sp+376, +392, +408, +424; i at sp+440, xform[i] at sp+448, the joint
// entry at sp+452, the work vectors' addresses at sp+456..+464; s0..s7, fp, ra at sp+472..+508.
// s0 = the record, s1 = the command cursor, s2 = xform[i], s3 = the joint entry (h in a limb),
// s4 = P, s5 = the command, s6 = pose[k], s7 = i, fp = L.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/gte.h"
#include "guest/region/vector.h"

using namespace psx;
using namespace region;
namespace pr = region_player_rec;
namespace jk = joint_kind;

namespace {
constexpr int16_t frame = 512, saves = 472;
constexpr int16_t work = 16, limb_frame = 48, vec16 = 80, vec32 = 88;
constexpr int16_t w_t = 376, w_q = 392, w_s = 408, w_m = 424;
constexpr int16_t slot_i = 440, slot_xform = 448, slot_joint = 452, slot_vectors = 456;
constexpr int16_t mt = 20;                                   // matrix_rec translation
constexpr int16_t part_size = 32;
constexpr int16_t pose0 = pr::pose, pose1 = pr::pose + 8;
constexpr int16_t parts = 14;
constexpr int16_t end_clamp = -7, end_floor = -8;
constexpr int16_t chord_shift = 11;
// Column-major store order of the 3x3 part: m00, m10, m20, m01, ...
constexpr int16_t column_slot(int col, int row) { return static_cast<int16_t>(2 * (3 * row + col)); }
}  // namespace

#define PAD(n)                                  \
    _Pragma("GCC unroll 64")                    \
    for (int q = 0; q < (n); ++q) r.nop();

// k := the next command word; s6 = pose[k] (5 instructions).
#define READ_K                                  \
    r.lh(v0, 0, s1);                            \
    r.addiu(s1, s1, 2);                         \
    r.sll(v0, v0, 3);                           \
    r.addu(v0, s0, v0);                         \
    r.addiu(s6, v0, pose0);

// The 32 bytes of P into xform[i], then xform[i] 3x3 = P x W (17 instructions and the call).
#define COPY_P_THEN_PRODUCT                     \
    _Pragma("GCC unroll 64")                    \
    for (int16_t o = 0; o < 32; o += 8) {       \
        r.lw(v0, o, s4);                        \
        r.lw(v1, o + 4, s4);                    \
        r.sw(v0, o, s2);                        \
        r.sw(v1, o + 4, s2);                    \
    }                                           \
    r.move(a0, s2);                             \
    JAL(rg_matrix_product, r.addiu(a1, sp, work));

// xform[PART] translation (s2 + PART) = BASE translation + the s32 vector at sp + VEC
// (12 instructions).
#define PLUS_TRANSLATION(BASE, BOFF, VEC, PART)                \
    _Pragma("GCC unroll 64")                                   \
    for (int16_t c = 0; c < 3; ++c) {                          \
        r.lw(v0, (BOFF) + 4 * c, BASE);                        \
        r.lw(v1, (VEC) + 4 * c, sp);                           \
        r.addu(v0, v0, v1);                                    \
        r.sw(v0, (PART) + mt + 4 * c, s2);                     \
    }

// The 3x3 part at s2 + PART from the s32 columns at sp + C0, C1, C2, in column order
// (18 instructions).
#define COLUMNS(PART, C0, C1, C2)                              \
    _Pragma("GCC unroll 64")                                   \
    for (int col = 0; col < 3; ++col) {                        \
        _Pragma("GCC unroll 64")                               \
        for (int row = 0; row < 3; ++row) {                    \
            const int16_t src = col == 0 ? (C0) : (col == 1 ? (C1) : (C2)); \
            r.lw(v0, src + 4 * row, sp);                       \
            r.sh(v0, (PART) + column_slot(col, row), s2);      \
        }                                                      \
    }

// The s32 work vector at sp + V: 1 into component SUB when all three are 0 (B: 6 instructions
// in two blocks, the vector's components in t0..t2; the test and its branch, then the
// substitution; continues at B + 24).
#define ZERO_GUARD(B, V, SUB)                                  \
    r.or_(v0, t0, t1);                                         \
    r.or_(v0, v0, t2);                                         \
    BNE(v0, zero, (B) + 24, r.nop());                          \
  BLOCK((B) + 16, 2)                                           \
    r.li(v0, 1);                                               \
    r.sw(v0, (V) + 4 * (SUB), sp);

// The work vector at sp + V normalised in place, then turned by P at full precision: from
// B the normaliser's call (after PADN filler steps), from its return address B + 12 + 4 PADN
// the turn (the two blocks end at B + 28 + 4 PADN).
#define UNIT_IN_PARENT(B, V, PADN)                             \
  BLOCK(B, 3 + (PADN))                                         \
    r.addiu(a0, sp, V);                                        \
    PAD(PADN)                                                  \
    JAL(rg_norm_v32, r.addiu(a1, sp, V));                      \
  BLOCK((B) + 12 + 4 * (PADN), 4)                              \
    r.move(a0, s4);                                            \
    r.addiu(a1, sp, V);                                        \
    JAL(rg_rotate_v32_full, r.addiu(a2, sp, V));

// The dispatch on the kind in v1: KIND goes to TARGET (one block of 3 at B).
#define KIND_TEST(B, KIND, TARGET)                             \
  BLOCK(B, 3)                                                  \
    r.li(v0, KIND);                                            \
    BEQ(v1, v0, TARGET, r.nop());

// A rotating kind's head at B: k read, then W = R(pose[k]) (PADN filler steps before the call).
#define KIND_ANGLES(B, PADN)                                   \
  BLOCK(B, 8 + (PADN))                                         \
    READ_K                                                     \
    r.move(a0, s6);                                            \
    PAD(PADN)                                                  \
    JAL(rg_rotation_xyz, r.addiu(a1, sp, work));

PSX_ROUTINE(8010AC5C)
  // ---- root pass ----
  BLOCK(0x8010AC5C, 19)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(s0, a0);
    r.lhu(v0, pr::heading, s0);
    r.sh(zero, vec16 + 0, sp);
    r.sh(v0, vec16 + 2, sp);
    r.sh(zero, vec16 + 4, sp);
    r.addiu(a0, sp, vec16);
    JAL(rg_rotation_xyz, r.addiu(a1, sp, work));
  BLOCK(0x8010ACA8, 37)                                 // W to xform[0] and F
    r.lw(v0, pr::data + 8, s0);
    r.addiu(s3, v0, static_cast<int16_t>(joint_first + joint_size));
    r.sw(s3, slot_joint, sp);
    r.addiu(s2, s0, pr::xform);
    _Pragma("GCC unroll 64")
    for (int16_t n = 0; n < 3; ++n) {
        r.addiu(v0, sp, n == 0 ? w_q : (n == 1 ? w_s : w_t));
        r.sw(v0, slot_vectors + 4 * n, sp);
    }
    _Pragma("GCC unroll 64")
    for (int16_t o = 0; o < 32; o += 8) {
        r.lw(v0, work + o, sp);
        r.lw(v1, work + o + 4, sp);
        r.sw(v0, o, s2);
        r.sw(v1, o + 4, s2);
        r.sw(v0, limb_frame + o, sp);
        r.sw(v1, limb_frame + o + 4, sp);
    }
    r.addiu(a0, s0, pose0);
    JAL(rg_rotation_xyz, r.addiu(a1, sp, work));
  BLOCK(0x8010AD3C, 3)
    r.move(a0, s2);
    JAL(rg_matrix_product, r.addiu(a1, sp, work));
  BLOCK(0x8010AD48, 44)                                 // matrix[0], matrix[1], the root offset
    _Pragma("GCC unroll 64")
    for (int16_t o = 0; o < 32; o += 4) {
        r.lw(v0, limb_frame + o, sp);
        r.sw(v0, pr::matrix + o, s0);
    }
    _Pragma("GCC unroll 64")
    for (int16_t k = 0; k < 9; ++k) {
        r.lhu(v0, limb_frame + matrix_rec::element(static_cast<unsigned>(k % 3), static_cast<unsigned>(k / 3)), sp);
        r.sh(v0, pr::matrix + 32 + 2 * k, s0);
    }
    r.addiu(a0, sp, limb_frame);
    r.addiu(a1, s0, pose1);
    PAD(6)
    JAL(rg_rotate_v16_to_v32, r.addiu(a2, sp, vec32));
  BLOCK(0x8010ADF8, 16)                                 // xform[0] placed; F := F x the frame matrix
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lh(v0, pr::place + 2 * c, s0);
        r.lw(v1, vec32 + 4 * c, sp);
        r.addu(v0, v0, v1);
        r.sw(v0, mt + 4 * c, s2);
    }
    r.addiu(a0, sp, limb_frame);
    r.lui(a1, hi(gv_limb_frame_matrix));
    JAL(rg_matrix_product, r.addiu(a1, a1, lo(gv_limb_frame_matrix)));
  // ---- part loop ----
  BLOCK(0x8010AE38, 5)                                  // the command table of the mode
    r.lh(v0, pr::mode, s0);
    r.nop();
    r.slti(v0, v0, key_mode_high);
    BEQ(v0, zero, 0x8010AE5C, r.nop());
  BLOCK(0x8010AE4C, 4)
    r.lui(s1, hi(gv_joint_cmd_table));
    r.addiu(s1, s1, lo(gv_joint_cmd_table));
    J(0x8010AE64, r.nop());
  BLOCK(0x8010AE5C, 2)
    r.lui(s1, hi(gv_joint_cmd_table_b));
    r.addiu(s1, s1, lo(gv_joint_cmd_table_b));
  BLOCK(0x8010AE64, 4)
    r.li(s7, 1);
    r.sh(s7, slot_i, sp);
    r.addiu(s2, s0, pr::xform + part_size);
    r.sw(s2, slot_xform, sp);
  BLOCK(0x8010AE74, 18)                                 // part i: its command, P and e'
    r.lhu(s5, 0, s1);
    r.addiu(s1, s1, 2);
    r.andi(v0, s5, 0xFF);
    r.sll(v0, v0, 5);
    r.addu(v0, s0, v0);
    r.addiu(s4, v0, pr::xform);
    r.lh(v0, 0, s3);
    r.lh(v1, 2, s3);
    r.lh(a0, 4, s3);
    r.negu(v0, v0);
    r.negu(a0, a0);
    r.sh(v0, vec16 + 0, sp);
    r.sh(v1, vec16 + 2, sp);
    r.sh(a0, vec16 + 4, sp);
    r.sw(s3, slot_joint, sp);
    r.andi(v1, s5, jk::mask);
    BEQ(v1, zero, 0x8010AF00, r.nop());
  KIND_TEST(0x8010AEBC, jk::displace, 0x8010AF8C)
  KIND_TEST(0x8010AEC8, jk::aim, 0x8010B178)
  KIND_TEST(0x8010AED4, jk::limb, 0x8010B33C)
  KIND_TEST(0x8010AEE0, jk::limb_end, 0x8010B33C)
  KIND_TEST(0x8010AEEC, jk::ortho, 0x8010B060)
  BLOCK(0x8010AEF8, 2)                                  // any other kind: the part is skipped
    J(0x8010B7D0, r.nop());
  // ---- kind 0x000: rotate ----
  KIND_ANGLES(0x8010AF00, 6)
  BLOCK(0x8010AF38, 19)
    COPY_P_THEN_PRODUCT
  BLOCK(0x8010AF84, 2)
    J(0x8010B130, r.nop());
  // ---- kind 0x100: rotate and displace ----
  KIND_ANGLES(0x8010AF8C, 10)
  BLOCK(0x8010AFD4, 19)
    COPY_P_THEN_PRODUCT
  BLOCK(0x8010B020, 16)                                 // the offset e' + pose[k+1]
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lh(v0, vec16 + 2 * c, sp);
        r.lh(v1, 8 + 2 * c, s6);
        r.addu(v0, v0, v1);
        r.sh(v0, vec16 + 2 * c, sp);
    }
    r.lhu(v0, 8 + 6, s6);
    r.sh(v0, vec16 + 6, sp);
    J(0x8010B130, r.nop());
  // ---- kind 0x600: orthonormalised rotate ----
  KIND_ANGLES(0x8010B060, 6)
  BLOCK(0x8010B098, 16)                                 // pose[k+1] into W's column 2
    _Pragma("GCC unroll 64")
    for (int16_t row = 0; row < 3; ++row) {
        r.lhu(v0, work + matrix_rec::element(static_cast<unsigned>(row), 2), sp);
        r.lhu(v1, 8 + 2 * row, s6);
        r.addu(v0, v0, v1);
        r.sh(v0, work + matrix_rec::element(static_cast<unsigned>(row), 2), sp);
    }
    r.move(a0, s4);
    PAD(1)
    JAL(rg_basis, r.move(a1, s2));
  BLOCK(0x8010B0D8, 3)
    r.move(a0, s2);
    JAL(rg_matrix_product, r.addiu(a1, sp, work));
  BLOCK(0x8010B0E4, 19)                                 // the offset e' + (pose[k+1] >> 8)
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lh(v0, 8 + 2 * c, s6);
        r.sra(v0, v0, 8);
        r.lh(v1, vec16 + 2 * c, sp);
        r.addu(v0, v0, v1);
        r.sh(v0, vec16 + 2 * c, sp);
    }
    PAD(4)
  // ---- kinds 0x000, 0x100, 0x600: the offset turned by P ----
  BLOCK(0x8010B130, 4)
    r.move(a0, s4);
    r.addiu(a1, sp, vec16);
    JAL(rg_rotate_v16_to_v32, r.addiu(a2, sp, vec32));
  BLOCK(0x8010B140, 14)
    PLUS_TRANSLATION(s4, mt, vec32, 0)
    J(0x8010B7D0, r.nop());
  // ---- kind 0x200: aim ----
  BLOCK(0x8010B178, 16)
    READ_K
    r.move(a0, s4);
    r.addiu(a1, sp, vec16);
    PAD(7)
    JAL(rg_rotate_v16_to_v32, r.addiu(a2, sp, vec32));
  BLOCK(0x8010B1B8, 31)                                 // the translation, V
    PLUS_TRANSLATION(s4, mt, vec32, 0)
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        const Reg out = c == 0 ? t0 : (c == 1 ? t1 : t2);
        r.lh(v0, 2 * c, s6);
        r.lh(v1, 8 + 2 * c, s6);
        r.negu(v0, v0);
        r.subu(out, v0, v1);
        r.sw(out, w_q + 4 * c, sp);
    }
    ZERO_GUARD(0x8010B224, w_q, 2)
  UNIT_IN_PARENT(0x8010B23C, w_q, 7)
  BLOCK(0x8010B274, 16)                                 // U
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        const Reg out = c == 0 ? t0 : (c == 1 ? t1 : t2);
        r.lh(v0, 8 + 2 * c, s6);
        r.lh(v1, 2 * c, s6);
        r.subu(out, v0, v1);
        r.sw(out, w_s + 4 * c, sp);
    }
    ZERO_GUARD(0x8010B2A4, w_s, 0)
  UNIT_IN_PARENT(0x8010B2BC, w_s, 1)
  BLOCK(0x8010B2DC, 4)
    r.addiu(a0, sp, w_t);
    r.addiu(a1, sp, w_s);
    JAL(rg_cross_unit, r.addiu(a2, sp, w_q));
  BLOCK(0x8010B2EC, 20)                                 // columns U, S, V
    COLUMNS(0, w_s, w_t, w_q)
    J(0x8010B7D0, r.nop());
  // ---- kinds 0x400 and 0x500: the two-segment limbs ----
  BLOCK(0x8010B33C, 26)                                 // L, the root joint
    r.srl(v0, s5, 6);
    r.andi(v0, v0, 4);
    r.addu(v0, gp, v0);
    r.lw(fp, 0, v0);
    r.move(a0, s4);
    r.addiu(a1, sp, vec16);
    PAD(18)
    JAL(rg_rotate_v16_to_v32, r.addiu(a2, sp, vec32));
  BLOCK(0x8010B3A4, 25)                                 // J, then T
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lw(v0, mt + 4 * c, s4);
        r.lw(v1, vec32 + 4 * c, sp);
        r.addu(v0, v0, v1);
        r.sw(v0, vec32 + 4 * c, sp);
        r.sw(v0, mt + 4 * c, s2);
    }
    READ_K
    r.addiu(a0, sp, limb_frame);
    r.addiu(a1, s6, 16);
    PAD(1)
    JAL(rg_rotate_v16_to_v32, r.addiu(a2, sp, w_t));
  BLOCK(0x8010B408, 4)
    r.andi(v0, s5, jk::mask);
    r.li(v1, jk::limb_end);
    BNE(v0, v1, 0x8010B474, r.nop());
  BLOCK(0x8010B418, 7)                                  // 0x500: the end point kept above the floor
    r.lw(v0, vec32 + 4, sp);
    r.lw(v1, w_t + 4, sp);
    r.nop();
    r.addu(a0, v0, v1);
    r.slti(a0, a0, end_clamp);
    BNE(a0, zero, 0x8010B440, r.nop());
  BLOCK(0x8010B434, 3)
    r.li(a0, static_cast<uint32_t>(end_floor));
    r.subu(a0, a0, v0);
    r.sw(a0, w_t + 4, sp);
  BLOCK(0x8010B440, 13)
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lw(v0, vec32 + 4 * c, sp);
        r.lw(v1, w_t + 4 * c, sp);
        r.addu(v0, v0, v1);
        r.sw(v0, 4 * part_size + mt + 4 * c, s2);
    }
    PAD(1)
  BLOCK(0x8010B474, 4)                                  // Q
    r.addiu(a0, sp, limb_frame);
    r.move(a1, s6);
    JAL(rg_rotate_v16_to_v32, r.addiu(a2, sp, w_q));
  BLOCK(0x8010B484, 6)                                  // S: Q x T, or T x Q for 0x500
    r.andi(v0, s5, jk::mask);
    r.li(v1, jk::limb_end);
    r.addiu(a0, sp, w_s);
    r.addiu(a1, sp, w_t);
    BNE(v0, v1, 0x8010B4A4, r.addiu(a2, sp, w_q));
  BLOCK(0x8010B49C, 2)
    r.addiu(a1, sp, w_q);
    r.addiu(a2, sp, w_t);
  BLOCK(0x8010B4A4, 2)
    JAL(rg_cross_unit, r.nop());
  BLOCK(0x8010B4AC, 4)                                  // A = unit(T x S)
    r.addiu(a0, sp, w_q);
    r.addiu(a1, sp, w_s);
    JAL(rg_cross_unit, r.addiu(a2, sp, w_t));
  BLOCK(0x8010B4BC, 5)                                  // the chord
    r.lw(a0, w_t + 0, sp);
    r.lw(a1, w_t + 4, sp);
    r.lw(a2, w_t + 8, sp);
    JAL(rg_vec_length3, r.nop());
  BLOCK(0x8010B4D0, 4)                                  // m from L and min(h, L)
    r.sra(s3, v0, 1);
    r.slt(v0, fp, s3);
    BEQ(v0, zero, 0x8010B4E4, r.move(a1, s3));
  BLOCK(0x8010B4E0, 1)
    r.move(a1, fp);
  BLOCK(0x8010B4E4, 2)
    JAL(rg_vec_length_ordered, r.move(a0, fp));
  BLOCK(0x8010B4EC, 4)
    r.andi(v1, s5, jk::mask);
    r.li(a0, jk::limb_end);
    BNE(v1, a0, 0x8010B500, r.nop());
  BLOCK(0x8010B4FC, 1)
    r.negu(v0, v0);
  BLOCK(0x8010B500, 52)                                 // M, the middle joint, D2
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lw(v1, w_t + 4 * c, sp);
        r.lw(a0, w_q + 4 * c, sp);
        r.sll(v1, v1, chord_shift);
        r.mult(a0, v0);
        r.mflo(a0);
        r.addu(v1, v1, a0);
        r.sra(v1, v1, 12);
        r.sw(v1, w_m + 4 * c, sp);
    }
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lw(a0, vec32 + 4 * c, sp);
        r.lw(v1, w_m + 4 * c, sp);
        r.addu(a0, a0, v1);
        r.sw(a0, 2 * part_size + mt + 4 * c, s2);
    }
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        const Reg out = c == 0 ? t0 : (c == 1 ? t1 : t2);
        r.lw(v1, w_t + 4 * c, sp);
        r.lw(a0, w_m + 4 * c, sp);
        r.subu(out, v1, a0);
        r.sw(out, w_t + 4 * c, sp);
    }
    ZERO_GUARD(0x8010B5C0, w_t, 2)
  BLOCK(0x8010B5D8, 8)
    r.addiu(a0, sp, w_t);
    PAD(5)
    JAL(rg_norm_v32, r.addiu(a1, sp, w_t));
  BLOCK(0x8010B5F8, 7)                                  // D1
    r.lw(v0, w_m + 0, sp);
    r.lw(v1, w_m + 4, sp);
    r.lw(a1, w_m + 8, sp);
    r.or_(v0, v0, v1);
    r.or_(v0, v0, a1);
    BNE(v0, zero, 0x8010B61C, r.addiu(a0, sp, w_m));
  BLOCK(0x8010B614, 2)
    r.li(v0, 1);
    r.sw(v0, w_m + 8, sp);
  BLOCK(0x8010B61C, 2)
    JAL(rg_norm_v32, r.addiu(a1, sp, w_m));
  BLOCK(0x8010B624, 4)                                  // 0x400: the stretch past reach
    r.andi(v0, s5, jk::mask);
    r.li(v1, jk::limb);
    BNE(v0, v1, 0x8010B694, r.nop());
  BLOCK(0x8010B634, 3)
    r.subu(v1, s3, fp);
    BLEZ(v1, 0x8010B694, r.nop());
  BLOCK(0x8010B640, 21)
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        r.lw(v0, w_t + 4 * c, sp);
        r.mult(v0, v1);
        r.lw(a0, 2 * part_size + mt + 4 * c, s2);
        r.mflo(v0);
        r.sra(v0, v0, 12);
        r.addu(a0, a0, v0);
        r.sw(a0, 2 * part_size + mt + 4 * c, s2);
    }
  BLOCK(0x8010B694, 4)                                  // A1 = unit(D1 x S)
    r.addiu(a0, sp, w_q);
    r.addiu(a1, sp, w_s);
    JAL(rg_cross_unit, r.addiu(a2, sp, w_m));
  BLOCK(0x8010B6A4, 29)                                 // the upper segment; A2 = unit(D2 x S)
    COLUMNS(0, w_s, w_q, w_m)
    r.addiu(a0, sp, w_q);
    r.addiu(a1, sp, w_s);
    PAD(7)
    JAL(rg_cross_unit, r.addiu(a2, sp, w_t));
  BLOCK(0x8010B718, 22)                                 // the lower segment
    COLUMNS(2 * part_size, w_s, w_q, w_t)
    r.andi(v0, s5, jk::mask);
    r.li(v1, jk::limb_end);
    BNE(v0, v1, 0x8010B7D0, r.nop());
  BLOCK(0x8010B770, 21)                                 // 0x500: the end part from the lower one
    _Pragma("GCC unroll 64")
    for (int16_t o = 0; o < 16; o += 4) {
        r.lw(v0, 2 * part_size + o, s2);
        r.sw(v0, 4 * part_size + o, s2);
    }
    r.lhu(v0, 2 * part_size + 16, s2);
    r.sh(v0, 4 * part_size + 16, s2);
    r.addiu(a0, s6, 32);
    PAD(8)
    JAL(rg_rotation_xyz, r.addiu(a1, sp, work));
  BLOCK(0x8010B7C4, 3)
    r.addiu(a0, s2, 4 * part_size);
    JAL(rg_matrix_product, r.addiu(a1, sp, work));
  // ---- the next part ----
  BLOCK(0x8010B7D0, 15)
    r.lw(s3, slot_joint, sp);
    r.addiu(s2, s2, part_size);
    r.addiu(s3, s3, static_cast<int16_t>(joint_size));
    r.addiu(s7, s7, 1);
    r.sh(s7, slot_i, sp);
    r.sw(s2, slot_xform, sp);
    r.sw(s3, slot_joint, sp);
    PAD(3)
    r.sll(v0, s7, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, parts);
    BNE(v0, zero, 0x8010AE74, r.nop());
  BLOCK(0x8010B80C, 12)
    r.restore(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
