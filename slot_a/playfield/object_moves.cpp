// The key-list object passes: a0 = obj_rec, no result. The object update pass calls them for
// kind words 1..3 and loop B's legend step on the templates. Pass 1 (guest 0x8013BC28) is
// a chaser whose model grows as it takes hits; passes 2 (0x8013BE5C) and 3 (0x8013C0E4)
// are chasers of double and triple size that fire at their target: one source, pass 3 the
// same code 0x284 bytes on with its own vectors and scales.
//
// Each call: obj_rec.frame + 1 (u16), back to the key entry's first frame when its last
// frame (s16, entry obj_rec.anim of obj_rec.keys) is below it; dir and up set (pass 1
// (0, 0, -4096) and (0, 4096, 0); passes 2 and 3 (0, 4096, 0) and (0, 0, -4096 / 4096)).
// While play_rec.variant is not 1: passes 2 and 3 step gv_rand_seed (seed * 5 + 1) and
// fire when its high byte is below 8 (func_801394C8 along the unit vector toward the
// target, at sp+16); then func_80138958(x + vel.x, y + vel.y): 0 stops the object (both
// velocity words 0), else pos += vel and each velocity word steps by 1 toward the target
// point (gv_chase_targets[obj_rec.target]) and is kept within -16..16. Always: z := 0xA40,
// res_make_model_matrix_c(dir, up, obj_rec.matrix, 0), res_scale_matrix_b by a uniform
// scale (three words on the stack), obj_rec.radius := 3 scale >> 7, res_prepare_model(obj,
// 1), res_update_model(obj). Scales: pass 1 0x1000 + ((16 - hits) << 12) / 3 (signed, toward
// zero), 0x1800 in loop B; pass 2 0x2000, 0x1000 in loop B; pass 3 0x3000, 0x1800 in loop B.
//
// Pass 1: frame 48, s0 +32 (the scale), s1 +36 (obj), ra +40, the scale words at sp+16.
// Passes 2 and 3: frame 56, s0 +40 (obj), s1 +44 (the scale), ra +48, the direction at
// sp+16, the scale words at sp+24.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t variant_word = gv_play + play_rec::variant;
constexpr int16_t key_first = 0, key_last = 2;   // u16 first frame, s16 last frame
}  // namespace

// The chase of a key-list pass after its cell claim (v0 = 0: the cell is taken): pos +=
// vel, then each velocity word one toward the target point (gv_chase_targets[target]),
// kept within -16..16: 13 blocks from `at`, the record in R, leaving with a jump to
// at + 0xD8 (the matrix). x steers by two paths; y stores +1 first and -1 over it when
// not below; each clamp keeps the value in a register and stores it once.
#define CHASE_STEP(at, R)                                                             \
  BLOCK(at, 18)                                                                       \
    /* move by vel, then vel.x one toward the target's x */                           \
    r.lhu(v0, obj_rec::target, R);                                                    \
    r.lw(a0, obj_rec::vel + 0, R);                                                    \
    r.sll(v0, v0, 2);                                                                 \
    r.lui(a2, hi(gv_chase_targets));                                                  \
    r.addu(a2, a2, v0);                                                               \
    r.lw(a2, lo(gv_chase_targets), a2);                                               \
    r.lw(v0, obj_rec::pos + 0, R);                                                    \
    r.lw(a1, obj_rec::vel + 4, R);                                                    \
    r.lw(v1, obj_rec::pos + 4, R);                                                    \
    r.addu(v0, v0, a0);                                                               \
    r.addu(v1, v1, a1);                                                               \
    r.sw(v0, obj_rec::pos + 0, R);                                                    \
    r.sw(v1, obj_rec::pos + 4, R);                                                    \
    r.lw(v1, 0, a2);                                                                  \
    r.nop();                                                                          \
    r.slt(v0, v0, v1);                                                                \
    BEQ(v0, zero, at + 0x50, r.nop());                                                \
  BLOCK(at + 0x48, 2)                                                                 \
    J(at + 0x54, r.addiu(v0, a0, 1));                                                 \
  BLOCK(at + 0x50, 1)                                                                 \
    r.addiu(v0, a0, -1);                                                              \
  BLOCK(at + 0x54, 8)                                                                 \
    /* vel.y one toward the target's y (+1 stored, then -1 over it when not below) */ \
    r.sw(v0, obj_rec::vel + 0, R);                                                    \
    r.lw(v0, obj_rec::pos + 4, R);                                                    \
    r.lw(v1, 4, a2);                                                                  \
    r.addiu(a0, a1, 1);                                                               \
    r.addiu(a3, a1, -1);                                                              \
    r.slt(v0, v0, v1);                                                                \
    BNE(v0, zero, at + 0x78, r.sw(a0, obj_rec::vel + 4, R));                          \
  BLOCK(at + 0x74, 1)                                                                 \
    r.sw(a3, obj_rec::vel + 4, R);                                                    \
  BLOCK(at + 0x78, 5)                                                                 \
    /* each velocity word kept within -16..16 and stored */                           \
    r.lw(v1, obj_rec::vel + 0, R);                                                    \
    r.nop();                                                                          \
    r.slti(v0, v1, -16);                                                              \
    BNE(v0, zero, at + 0x9C, r.li(a0, -16));                                          \
  BLOCK(at + 0x8C, 3)                                                                 \
    r.slti(v0, v1, 17);                                                               \
    BEQ(v0, zero, at + 0x9C, r.li(a0, 16));                                           \
  BLOCK(at + 0x98, 1)                                                                 \
    r.move(a0, v1);                                                                   \
  BLOCK(at + 0x9C, 5)                                                                 \
    r.lw(v1, obj_rec::vel + 4, R);                                                    \
    r.sw(a0, obj_rec::vel + 0, R);                                                    \
    r.slti(v0, v1, -16);                                                              \
    BEQ(v0, zero, at + 0xBC, r.slti(v0, v1, 17));                                     \
  BLOCK(at + 0xB0, 3)                                                                 \
    r.li(v1, -16);                                                                    \
    J(at + 0xC8, r.nop());                                                            \
  BLOCK(at + 0xBC, 2)                                                                 \
    BNE(v0, zero, at + 0xC8, r.nop());                                                \
  BLOCK(at + 0xC4, 1)                                                                 \
    r.li(v1, 16);                                                                     \
  BLOCK(at + 0xC8, 2)                                                                 \
    J(at + 0xD8, r.sw(v1, obj_rec::vel + 4, R));

// ---- pass 1 ----
// "Resume pcs accepted besides the entries (block starts)", "pass 1: 0x8013BCD0, 0x8013BD18, ...
// 0x8013BE08, 0x8013BE0C".
PSX_BODY_ACCEPTS(8013BC28, 8013BCC8, 8013BCD0, 8013BD18, 8013BD20, 8013BD24, 8013BD44, 8013BD48,
                 8013BD5C, 8013BD68, 8013BD6C, 8013BD80, 8013BD8C, 8013BD94, 8013BD98, 8013BDA0,
                 8013BDA8, 8013BDAC, 8013BDC4, 8013BDD8, 8013BE08, 8013BE0C, 8013BE24, 8013BE40,
                 8013BE48)
PSX_ROUTINE(8013BC28, 8013BCC8, 8013BDC4, 8013BE24, 8013BE40, 8013BE48)
  BLOCK(0x8013BC28, 17)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 40, sp);
    r.sw(s0, 32, sp);
    // the frame steps through the key entry: past its last frame back to its first
    r.lhu(v0, obj_rec::frame, s1);
    r.lhu(a0, obj_rec::anim, s1);
    r.lw(v1, obj_rec::keys, s1);
    r.addiu(v0, v0, 1);
    r.sll(a0, a0, 2);
    r.sh(v0, obj_rec::frame, s1);
    r.addu(v1, v1, a0);
    r.lh(a0, key_last, v1);
    r.andi(v0, v0, 0xFFFF);
    r.slt(a0, a0, v0);                                // last < frame (signed)
    BEQ(a0, zero, 0x8013BC78, r.nop());
  BLOCK(0x8013BC6C, 3)
    r.lhu(v0, key_first, v1);
    r.nop();
    r.sh(v0, obj_rec::frame, s1);
  BLOCK(0x8013BC78, 13)
    // dir (0, 0, -4096), up (0, 4096, 0)
    r.li(v0, -4096);
    r.sh(zero, obj_rec::dir + 0, s1);
    r.sh(zero, obj_rec::dir + 2, s1);
    r.sh(v0, obj_rec::dir + 4, s1);
    r.li(v0, 4096);
    r.sh(zero, obj_rec::up + 0, s1);
    r.sh(v0, obj_rec::up + 2, s1);
    r.sh(zero, obj_rec::up + 4, s1);
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.li(v1, 1);
    BEQ(v0, v1, 0x8013BDAC, r.addiu(a0, s1, obj_rec::dir));   // loop B: no movement
  BLOCK(0x8013BCAC, 7)
    // the cell at pos + vel
    r.lw(a0, obj_rec::pos + 0, s1);
    r.lw(v0, obj_rec::vel + 0, s1);
    r.lw(a1, obj_rec::pos + 4, s1);
    r.lw(v1, obj_rec::vel + 4, s1);
    r.addu(a0, a0, v0);
    JAL(claim_cell, r.addu(a1, a1, v1));
  BLOCK(0x8013BCC8, 2)
    BEQ(v0, zero, 0x8013BDA0, r.nop());                   // the cell is taken
    CHASE_STEP(0x8013BCD0, s1)
  BLOCK(0x8013BDA0, 2)
    r.sw(zero, obj_rec::vel + 0, s1);
    r.sw(zero, obj_rec::vel + 4, s1);
  BLOCK(0x8013BDA8, 1)
    r.addiu(a0, s1, obj_rec::dir);
  BLOCK(0x8013BDAC, 6)
    // z on the play plane; the matrix from dir and up
    r.li(v0, 0xA40);
    r.sw(v0, obj_rec::pos + 8, s1);
    r.lw(a2, obj_rec::matrix, s1);
    r.addiu(a1, s1, obj_rec::up);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(0x8013BDC4, 5)
    // the scale: 1.5 in loop B, else 1.0 + (16 - hits) / 3
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.li(v1, 1);
    BEQ(v0, v1, 0x8013BE08, r.nop());
  BLOCK(0x8013BDD8, 12)
    r.lh(v0, obj_rec::hits, s1);
    r.li(v1, 16);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 12);
    r.lui(v0, 0x5555);
    r.ori(v0, v0, 0x5556);
    r.mult(v1, v0);
    r.sra(v1, v1, 31);
    r.mfhi(v0);
    r.subu(v0, v0, v1);
    J(0x8013BE0C, r.addiu(s0, v0, 0x1000));
  BLOCK(0x8013BE08, 1)
    r.li(s0, 0x1800);
  BLOCK(0x8013BE0C, 6)
    r.sw(s0, 16, sp);
    r.sw(s0, 20, sp);
    r.sw(s0, 24, sp);
    r.lw(a0, obj_rec::matrix, s1);
    JAL(res_scale_matrix_b, r.addiu(a1, sp, 16));
  BLOCK(0x8013BE24, 7)
    // radius = 3 scale >> 7; then the model posed for its draw
    r.sll(v0, s0, 1);
    r.addu(v0, v0, s0);
    r.srl(v0, v0, 7);
    r.sh(v0, obj_rec::radius, s1);
    r.move(a0, s1);
    JAL(res_prepare_model, r.li(a1, 1));
  BLOCK(0x8013BE40, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(0x8013BE48, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- passes 2 and 3: A::code the routine, A::body its first extra entry ----
namespace {
PSX_CODE(firing_chaser)
  BLOCK(A::code, 17)
    r.addiu(sp, sp, -56);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 48, sp);
    r.sw(s1, 44, sp);
    // the frame steps through the key entry: past its last frame back to its first
    r.lhu(v0, obj_rec::frame, s0);
    r.lhu(a0, obj_rec::anim, s0);
    r.lw(v1, obj_rec::keys, s0);
    r.addiu(v0, v0, 1);
    r.sll(a0, a0, 2);
    r.sh(v0, obj_rec::frame, s0);
    r.addu(v1, v1, a0);
    r.lh(a0, key_last, v1);
    r.andi(v0, v0, 0xFFFF);
    r.slt(a0, a0, v0);                                // last < frame (signed)
    BEQ(a0, zero, A::code + 0x50, r.nop());
  BLOCK(A::code + 0x44, 3)
    r.lhu(v0, key_first, v1);
    r.nop();
    r.sh(v0, obj_rec::frame, s0);
  BLOCK(A::code + 0x50, A::up_z != A::dir_y ? 13 : 12)
    // dir (0, 4096, 0), up (0, 0, A::up_z): one li when the two are the same
    r.li(v0, A::dir_y);
    r.sh(zero, obj_rec::dir + 0, s0);
    r.sh(v0, obj_rec::dir + 2, s0);
    r.sh(zero, obj_rec::dir + 4, s0);
    if constexpr (A::up_z != A::dir_y) r.li(v0, A::up_z);
    r.sh(zero, obj_rec::up + 0, s0);
    r.sh(zero, obj_rec::up + 2, s0);
    r.sh(v0, obj_rec::up + 4, s0);
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.li(v1, 1);
    BEQ(v0, v1, A::body + 0x10C, r.nop());                   // loop B: no movement, no shot
  BLOCK(A::body - 0x70, 12)
    // a shot in 8 of 256: seed * 5 + 1, its high byte below 8
    r.lui(a0, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), a0);
    r.lui(v1, hi(gv_chase_targets));
    r.sll(a1, v0, 2);
    r.addu(v0, a1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), a0);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sltiu(v0, v0, 8);
    BEQ(v0, zero, A::body + 0x10, r.nop());
  BLOCK(A::body - 0x40, 16)
    // the unit vector toward the target at sp+16 (low halves of the s32 words)
    r.lhu(v0, obj_rec::target, s0);
    r.lhu(a1, obj_rec::pos + 4, s0);
    r.sll(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.lw(v1, lo(gv_chase_targets), v1);
    r.lhu(v0, obj_rec::pos + 0, s0);
    r.lhu(a0, 0, v1);
    r.lhu(v1, 4, v1);
    r.subu(v0, a0, v0);
    r.subu(v1, v1, a1);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(zero, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.addiu(a1, sp, 16));
  BLOCK(A::body, 4)
    // the shot along it
    r.addiu(a0, s0, obj_rec::pos);
    r.addiu(a1, sp, 16);
    JAL(add_object_shot, r.li(a2, 1));
  BLOCK(A::body + 0x10, 7)
    // the cell at pos + vel
    r.lw(a0, obj_rec::pos + 0, s0);
    r.lw(v0, obj_rec::vel + 0, s0);
    r.lw(a1, obj_rec::pos + 4, s0);
    r.lw(v1, obj_rec::vel + 4, s0);
    r.addu(a0, a0, v0);
    JAL(claim_cell, r.addu(a1, a1, v1));
  BLOCK(A::body + 0x2C, 2)
    BEQ(v0, zero, A::body + 0x104, r.nop());                   // the cell is taken
    CHASE_STEP(A::body + 0x34, s0)
  BLOCK(A::body + 0x104, 2)
    r.sw(zero, obj_rec::vel + 0, s0);
    r.sw(zero, obj_rec::vel + 4, s0);
  BLOCK(A::body + 0x10C, 8)
    // z on the play plane; the matrix from dir and up
    r.li(s1, A::scale_b);
    r.li(v0, 0xA40);
    r.sw(v0, obj_rec::pos + 8, s0);
    r.addiu(a0, s0, obj_rec::dir);
    r.addiu(a1, s0, obj_rec::up);
    r.lw(a2, obj_rec::matrix, s0);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(A::body + 0x12C, 5)
    // the scale: scale_b in loop B, else scale_a
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.li(v1, 1);
    BEQ(v0, v1, A::body + 0x144, r.nop());
  BLOCK(A::body + 0x140, 1)
    r.li(s1, A::scale_a);
  BLOCK(A::body + 0x144, 6)
    r.sw(s1, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s1, 32, sp);
    r.lw(a0, obj_rec::matrix, s0);
    JAL(res_scale_matrix_b, r.addiu(a1, sp, 24));
  BLOCK(A::body + 0x15C, 7)
    // radius = 3 scale >> 7; then the model posed for its draw
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.srl(v0, v0, 7);
    r.sh(v0, obj_rec::radius, s0);
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, 1));
  BLOCK(A::body + 0x178, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(A::body + 0x180, 5)
    r.lw(ra, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

struct DoubleChaser {
    static constexpr uint32_t code = 0x8013BE5C;
    static constexpr uint32_t body = 0x8013BF50;
    static constexpr int16_t dir_y = 4096, up_z = -4096;
    static constexpr int16_t scale_a = 0x2000, scale_b = 0x1000;
};
struct TripleChaser {
    static constexpr uint32_t code = 0x8013C0E4;
    static constexpr uint32_t body = 0x8013C1D4;
    static constexpr int16_t dir_y = 4096, up_z = 4096;
    static constexpr int16_t scale_a = 0x3000, scale_b = 0x1800;
};
static_assert(TripleChaser::body - DoubleChaser::body == 0x284);
}  // namespace

// "Resume pcs accepted besides the entries (block starts)", "pass 2: 0x8013BF84, 0x8013BFCC, ...
// 0x8013C090, 0x8013C094".
PSX_BODY_ACCEPTS(8013BE5C, 8013BF50, 8013BF60, 8013BF7C, 8013BF84, 8013BFCC, 8013BFD4, 8013BFD8,
                 8013BFF8, 8013BFFC, 8013C010, 8013C01C, 8013C020, 8013C034, 8013C040, 8013C048,
                 8013C04C, 8013C054, 8013C05C, 8013C07C, 8013C090, 8013C094, 8013C0AC, 8013C0C8,
                 8013C0D0)
PSX_ROUTINE_USING(8013BE5C, firing_chaser<DoubleChaser>, 8013BF50, 8013BF60, 8013BF7C, 8013C07C,
                  8013C0AC, 8013C0C8, 8013C0D0)

// "Resume pcs accepted besides the entries (block starts)", "pass 3: the pass-2 list moved by 0x284:
// 0x8013C208, 0x8013C250, ... 0x8013C314, 0x8013C318".
PSX_BODY_ACCEPTS(8013C0E4, 8013C1D4, 8013C1E4, 8013C200, 8013C208, 8013C250, 8013C258, 8013C25C,
                 8013C27C, 8013C280, 8013C294, 8013C2A0, 8013C2A4, 8013C2B8, 8013C2C4, 8013C2CC,
                 8013C2D0, 8013C2D8, 8013C2E0, 8013C300, 8013C314, 8013C318, 8013C330, 8013C34C,
                 8013C354)
PSX_ROUTINE_USING(8013C0E4, firing_chaser<TripleChaser>, 8013C1D4, 8013C1E4, 8013C200, 8013C300,
                  8013C330, 8013C34C, 8013C354)
