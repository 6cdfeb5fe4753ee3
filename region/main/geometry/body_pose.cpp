// The body part transforms from an animation (guest 0x8010A5FC): a0 = region_player_rec,
// a1..a3 = position x, y, z (low 16 bits, sign-extended), sp+16 = facing, sp+20 = extra yaw.
//
// The root rotation RotXYZ(0, facing + yaw, 0) (func_8011CDD4) goes to sp+80 and to the
// rotation part of matrix[0] (its pad and translation are left), its transpose to the nine
// halfwords of matrix[1]; the facing rotation RotXYZ(0, facing, 0) to sp+112. The root
// translation is (x, y, z) plus pose[1] turned by the facing (func_8011C944), so the yaw turns
// the body about its root without moving it.
//
// The animation (anim, frame anim_pos as s16): key = f >> 7, frac = (f >> 1) & 63, 0 on the
// last key (key count = key + 1); cur = anim + 4 + 12 key E, next = cur + 12 E (E the entries
// per key). Frames past the keys are not checked: the callers keep them in range. Then 14
// passes, counter c = -1..12 at sp+160, cur and next one 12-byte entry further each pass:
// destination sp+48 (the animated root) for c = -1, else xform[c]; parent sp+80 for c = -1,
// sp+48 for c = 0, else xform[gv_part_parent_table[c]] (unchecked: a later part gives what it
// held from the previous call). Local angles (-ax, ay, -az) of cur, or with frac each cur +
// (d frac) / 64 (toward zero), d = next - cur reduced to -2048..2047 (the short way round),
// then negated for x and z; L = RotZYX(angles) (func_8011D064) at sp+16; the parent copied
// into the destination, then R(dest) = R(parent) L (func_8011C7E4); the joint offset
// (-px, py, -pz) of cur, or interpolated on the full signed difference, turned by the parent
// and added to T(dest). Body part 13: L = RotXYZ(pose[16]), its parent from the table, the offset
// of entry 14 of the current key (never interpolated).
//
// Frame: 208 bytes: L at sp+16, the animated root at sp+48, the root at sp+80, the facing at
// sp+112, the s16 vector at sp+144, the counter at sp+160, s0..s7, fp, ra at sp+168..+204.
// s0 = the record, s1..s3 = x, y, z (then s1 the destination, s2 the parent), s4 = cur,
// s5 = next, s6 = frac, s7 = key (then xform[0]), fp = gv_part_parent_table.
//
// The part loop from 0x8010A7DC to the end has a second translation, the alias body behind
// the wrappers 0x8010A7DC (the loop head), 0x8010AA00 (inside the interpolating path's copy
// of the parent) and 0x8010AAC8 (the call turning a joint offset).
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/gte.h"

using namespace psx;
using namespace region;
namespace pr = region_player_rec;

namespace {
constexpr int16_t frame = 208, saves = 168;
constexpr int16_t local = 16, anim_root = 48, root = 80, facing_m = 112, vec = 144, counter = 160;
constexpr int16_t arg_facing = frame + 16, arg_yaw = frame + 20;
constexpr int16_t entry_size = 12, angles = 6;
constexpr int16_t last_counter = 13;                 // passes while the counter is below
constexpr int16_t part13 = 13;
constexpr int16_t pose1 = pr::pose + 8, pose16 = pr::pose + 8 * 16;
constexpr int16_t t_word = 20;                       // matrix_rec translation
constexpr uint16_t short_way_bit = 0x800, short_way_low = 0x0FFF, short_way_high = 0xF000;
}  // namespace

// The negated-x, y, negated-z triple at s4 + OFF into the vector at sp+144 (11 instructions).
#define NEGATED_TRIPLE(OFF)              \
    r.lh(v0, (OFF) + 0, s4);             \
    r.nop();                             \
    r.negu(v0, v0);                      \
    r.sh(v0, vec + 0, sp);               \
    r.lh(v0, (OFF) + 2, s4);             \
    r.nop();                             \
    r.sh(v0, vec + 2, sp);               \
    r.lh(v0, (OFF) + 4, s4);             \
    r.nop();                             \
    r.negu(v0, v0);                      \
    r.sh(v0, vec + 4, sp);

// The parent (s2) copied into the destination (s1), then R(dest) := R(parent) x L. The first
// 16 bytes (10 instructions), then the rest and the call (9).
#define COPY_HEAD                        \
    r.move(a0, s1);                      \
    r.addiu(a1, sp, local);              \
    r.lw(t0, 0, s2);                     \
    r.lw(t1, 4, s2);                     \
    r.lw(t2, 8, s2);                     \
    r.lw(t3, 12, s2);                    \
    r.sw(t0, 0, a0);                     \
    r.sw(t1, 4, a0);                     \
    r.sw(t2, 8, a0);                     \
    r.sw(t3, 12, a0);
#define COPY_TAIL_AND_PRODUCT            \
    r.lw(t0, 16, s2);                    \
    r.lw(t1, 20, s2);                    \
    r.lw(t2, 24, s2);                    \
    r.lw(t3, 28, s2);                    \
    r.sw(t0, 16, a0);                    \
    r.sw(t1, 20, a0);                    \
    r.sw(t2, 24, a0);                    \
    JAL(rg_matrix_product, r.sw(t3, 28, a0));

// T(dest) += the turned offset at sp+144 (15 instructions).
#define ADD_TURNED_OFFSET                                \
    _Pragma("GCC unroll 64")                             \
    for (int16_t c = 0; c < 3; ++c) {                    \
        r.lw(v0, t_word + 4 * c, s1);                    \
        r.lh(v1, vec + 2 * c, sp);                       \
        r.nop();                                         \
        r.addu(v0, v0, v1);                              \
        r.sw(v0, t_word + 4 * c, s1);                    \
    }

// Angle component C interpolated the short way round into sp+144 + 2C, from B (17
// instructions, 18 negated; the last block holds EXTRA more).
#define ANGLE_LERP(B, C, NEG, EXTRA, ...)                               \
  BLOCK(B, 6)                                                           \
    r.lhu(v0, angles + 2 * (C), s5);                                    \
    r.lhu(v1, angles + 2 * (C), s4);                                    \
    r.subu(v0, v0, v1);                                                 \
    r.andi(a0, v0, short_way_bit);                                      \
    BEQ(a0, zero, (B) + 28, r.andi(a1, v0, short_way_low));             \
  BLOCK((B) + 24, 1)                                                    \
    r.ori(a1, v0, short_way_high);                                      \
  BLOCK((B) + 28, 6)                                                    \
    r.sll(a1, a1, 16);                                                  \
    r.sra(a1, a1, 16);                                                  \
    r.mult(a1, s6);                                                     \
    r.mflo(a1);                                                         \
    BGEZ(a1, (B) + 56, r.nop());                                        \
  BLOCK((B) + 52, 1)                                                    \
    r.addiu(a1, a1, 63);                                                \
  BLOCK((B) + 56, 3 + (NEG) + (EXTRA))                                  \
    r.sra(a1, a1, 6);                                                   \
    r.addu(v1, v1, a1);                                                 \
    if (NEG) r.negu(v1, v1);                                            \
    r.sh(v1, vec + 2 * (C), sp);                                        \
    __VA_ARGS__

// Offset component C interpolated on the full signed difference into sp+144 + 2C, from B
// (12 instructions, 13 negated; the last block holds EXTRA more).
#define OFFSET_LERP(B, C, NEG, EXTRA, ...)                              \
  BLOCK(B, 8)                                                           \
    r.lh(v0, 2 * (C), s5);                                              \
    r.lh(v1, 2 * (C), s4);                                              \
    r.nop();                                                            \
    r.subu(v0, v0, v1);                                                 \
    r.mult(v0, s6);                                                     \
    r.mflo(v0);                                                         \
    BGEZ(v0, (B) + 36, r.nop());                                        \
  BLOCK((B) + 32, 1)                                                    \
    r.addiu(v0, v0, 63);                                                \
  BLOCK((B) + 36, 3 + (NEG) + (EXTRA))                                  \
    r.sra(v0, v0, 6);                                                   \
    r.addu(v0, v1, v0);                                                 \
    if (NEG) r.negu(v0, v0);                                            \
    r.sh(v0, vec + 2 * (C), sp);                                        \
    __VA_ARGS__

// ---- the part loop and part 13 (0x8010A7DC to the end), in both translations ----
#define PART_LOOP                                                        \
  BLOCK(0x8010A7DC, 4)                  /* the pass of counter c */      \
    r.lh(v0, counter, sp);                                               \
    r.li(v1, static_cast<uint32_t>(-1));                                 \
    BNE(v0, v1, 0x8010A7FC, r.nop());                                    \
  BLOCK(0x8010A7EC, 4)                  /* c = -1: the animated root */  \
    r.addiu(s1, sp, anim_root);                                          \
    r.addiu(s2, sp, root);                                               \
    J(0x8010A82C, r.nop());                                              \
  BLOCK(0x8010A7FC, 4)                                                   \
    r.sll(v1, v0, 5);                                                    \
    r.addu(s1, s7, v1);                                                  \
    BNE(v0, zero, 0x8010A814, r.nop());                                  \
  BLOCK(0x8010A80C, 2)                  /* part 0 hangs on the animated root */ \
    J(0x8010A82C, r.addiu(s2, sp, anim_root));                           \
  BLOCK(0x8010A814, 6)                                                   \
    r.sll(v0, v0, 1);                                                    \
    r.addu(v0, fp, v0);                                                  \
    r.lh(v0, 0, v0);                                                     \
    r.nop();                                                             \
    r.sll(v0, v0, 5);                                                    \
    r.addu(s2, s7, v0);                                                  \
  BLOCK(0x8010A82C, 2)                                                   \
    BNE(s6, zero, 0x8010A8F8, r.nop());                                  \
  BLOCK(0x8010A834, 15)                 /* frac 0: the current key alone */ \
    NEGATED_TRIPLE(angles)                                               \
    r.addiu(a0, sp, vec);                                                \
    r.addiu(a1, sp, local);                                              \
    JAL(rg_rotation_zyx, r.nop());                                       \
  BLOCK(0x8010A870, 19)                                                  \
    COPY_HEAD                                                            \
    COPY_TAIL_AND_PRODUCT                                                \
  BLOCK(0x8010A8BC, 15)                                                  \
    NEGATED_TRIPLE(0)                                                    \
    r.move(a0, s2);                                                      \
    r.addiu(a1, sp, vec);                                                \
    J(0x8010AAC8, r.addiu(a2, sp, vec));                                 \
  /* interpolated toward the next key */                                \
  ANGLE_LERP(0x8010A8F8, 0, 1, 0)                                        \
  ANGLE_LERP(0x8010A940, 1, 0, 0)                                        \
  ANGLE_LERP(0x8010A984, 2, 1, 3,                                        \
    r.addiu(a0, sp, vec);                                                \
    JAL(rg_rotation_zyx, r.addiu(a1, sp, local));)                       \
  BLOCK(0x8010A9D8, 10)                                                  \
    COPY_HEAD                                                            \
  BLOCK(0x8010AA00, 9)                                                   \
    COPY_TAIL_AND_PRODUCT                                                \
  OFFSET_LERP(0x8010AA24, 0, 1, 0)                                       \
  OFFSET_LERP(0x8010AA58, 1, 0, 0)                                       \
  OFFSET_LERP(0x8010AA88, 2, 1, 3,                                       \
    r.move(a0, s2);                                                      \
    r.addiu(a1, sp, vec);                                                \
    r.addiu(a2, sp, vec);)                                               \
  BLOCK(0x8010AAC8, 2)                  /* the offset turned by the parent */ \
    JAL(rg_rotate_v16, r.nop());                                         \
  BLOCK(0x8010AAD0, 26)                                                  \
    ADD_TURNED_OFFSET                                                    \
    r.addiu(s4, s4, entry_size);                                         \
    r.addiu(s5, s5, entry_size);                                         \
    r.lh(v0, counter, sp);                                               \
    r.nop();                                                             \
    r.addiu(v0, v0, 1);                                                  \
    r.sh(v0, counter, sp);                                               \
    r.lh(v0, counter, sp);                                               \
    r.nop();                                                             \
    r.slti(v0, v0, last_counter);                                        \
    BNE(v0, zero, 0x8010A7DC, r.nop());                                  \
  BLOCK(0x8010AB38, 15)                 /* part 13: the angles of pose[16] */ \
    r.li(v0, part13);                                                    \
    r.sll(v0, v0, 5);                                                    \
    r.addu(s1, s7, v0);                                                  \
    r.li(v0, part13);                                                    \
    r.sll(v0, v0, 1);                                                    \
    r.lui(v1, hi(gv_part_parent_table));                                 \
    r.addiu(v1, v1, lo(gv_part_parent_table));                           \
    r.addu(v0, v1, v0);                                                  \
    r.lh(v0, 0, v0);                                                     \
    r.nop();                                                             \
    r.sll(v0, v0, 5);                                                    \
    r.addu(s2, s7, v0);                                                  \
    r.addiu(a0, s0, pose16);                                             \
    JAL(rg_rotation_xyz, r.addiu(a1, sp, local));                        \
  BLOCK(0x8010AB74, 19)                                                  \
    COPY_HEAD                                                            \
    COPY_TAIL_AND_PRODUCT                                                \
  BLOCK(0x8010ABC0, 12)                 /* entry 14's offset */          \
    r.lh(v0, 0, s4);                                                     \
    r.lh(v1, 2, s4);                                                     \
    r.lh(a1, 4, s4);                                                     \
    r.negu(v0, v0);                                                      \
    r.negu(a1, a1);                                                      \
    r.sh(v0, vec + 0, sp);                                               \
    r.sh(v1, vec + 2, sp);                                               \
    r.sh(a1, vec + 4, sp);                                               \
    r.move(a0, s2);                                                      \
    r.addiu(a1, sp, vec);                                                \
    JAL(rg_rotate_v16, r.addiu(a2, sp, vec));                            \
  BLOCK(0x8010ABF0, 27)                                                  \
    ADD_TURNED_OFFSET                                                    \
    r.restore(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);            \
    JR(ra, r.addiu(sp, sp, frame));

namespace {

void body_pose(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(8010A5FC)
  BLOCK(0x8010A5FC, 25)                                 // the root rotation
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    r.move(s2, a2);
    r.move(s3, a3);
    r.lhu(s4, arg_facing, sp);
    r.lhu(v1, arg_yaw, sp);
    r.nop();
    r.addu(v1, s4, v1);
    r.sh(zero, vec + 0, sp);
    r.sh(v1, vec + 2, sp);
    r.sh(zero, vec + 4, sp);
    r.addiu(a0, sp, vec);
    JAL(rg_rotation_xyz, r.addiu(a1, sp, root));
  BLOCK(0x8010A660, 7)                                  // the facing rotation
    r.sh(zero, vec + 0, sp);
    r.sh(s4, vec + 2, sp);
    r.sh(zero, vec + 4, sp);
    r.addiu(a0, sp, vec);
    r.addiu(a1, sp, facing_m);
    JAL(rg_rotation_xyz, r.nop());
  BLOCK(0x8010A67C, 44)                                 // matrix[0], its transpose, the root offset
    _Pragma("GCC unroll 64")
    for (int16_t k = 0; k < 9; ++k) {
        r.lhu(v0, root + 2 * k, sp);
        r.sh(v0, pr::matrix + 2 * k, s0);
    }
    _Pragma("GCC unroll 64")
    for (int16_t k = 0; k < 9; ++k) {
        r.lhu(v0, root + matrix_rec::element(static_cast<unsigned>(k % 3), static_cast<unsigned>(k / 3)), sp);
        r.sh(v0, pr::matrix + 32 + 2 * k, s0);
    }
    r.lw(s4, pr::anim, s0);
    r.lh(s6, pr::anim_pos, s0);
    r.addiu(a0, sp, facing_m);
    r.addiu(a1, s0, pose1);
    r.sra(s7, s6, 7);                                   // the key
    r.sra(s6, s6, 1);
    JAL(rg_rotate_v16, r.addiu(a2, sp, vec));
  BLOCK(0x8010A72C, 20)                                 // the root translation, frac
    _Pragma("GCC unroll 64")
    for (int16_t c = 0; c < 3; ++c) {
        const Reg coord = c == 0 ? s1 : (c == 1 ? s2 : s3);
        r.sll(v0, coord, 16);
        r.sra(v0, v0, 16);
        r.lh(v1, vec + 2 * c, sp);
        r.addu(v0, v0, v1);
        r.sw(v0, root + t_word + 4 * c, sp);
    }
    r.andi(s6, s6, 63);
    r.lh(v0, 0, s4);                                    // the key count
    r.addiu(v1, s7, 1);
    BNE(v0, v1, 0x8010A780, r.nop());
  BLOCK(0x8010A77C, 1)                                  // the last key: not interpolated
    r.move(s6, zero);
  BLOCK(0x8010A780, 23)                                 // cur, next, the loop's bases
    r.lh(v0, 2, s4);
    r.nop();
    r.mult(s7, v0);
    r.mflo(v1);
    r.nop();
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 2);
    r.addu(a0, s4, a0);
    r.addiu(s4, a0, 4);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addu(s5, s4, v1);
    r.addiu(s7, s0, pr::xform);
    r.lui(fp, hi(gv_part_parent_table));
    r.addiu(fp, fp, lo(gv_part_parent_table));
    r.li(v0, static_cast<uint32_t>(-1));
    r.nop();
    r.nop();
    r.nop();
    r.sh(v0, counter, sp);
  PART_LOOP
PSX_END

void body_pose_loop(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(8010A5FC)
  PART_LOOP
PSX_END

}  // namespace

PSX_ENTRIES(8010A5FC, body_pose)
PSX_ALIAS_ENTRIES(8010A5FC, body_pose_loop, 8010A7DC, 8010AA00, 8010AAC8)
