// The sway pose (guest 0x80108028) and the punch push (0x801081D4).
//
// Sway pose: a0 = the record of a figure of mode 20 or more, which the frame step poses from
// the sway alone. place.y = -27; the sway spring (motion_steps.h, the code of the control and
// motion step's phase 8); with (X, Y, Z) the new sway and L = func_80111A14(X, Y): pose[0] =
// (-1024, 0, 0), pose[2] = (96 - (X >> 5), Y >> 5, 128), pose[3] = (-96 - (X >> 5), Y >> 5,
// 128), pose[4] = (Y >> 5, X >> 5, 2048), pose[5] = (-X, -Y, (Z >> 3) - (L >> 4)). The other
// entries and every entry's fourth halfword are left as they are. Frame: 24 bytes, s0 (the
// record) at sp+16, ra at sp+20.
//
// Punch push: a0 = the struck record S, a1 = the attacker's matrix[1] M, a2 = the glove's
// movement v (s16 x, y, z), a3 = the push strength k (low 16 bits, signed). gv_recoil = the
// transpose of S's xform[2] rotation applied to v (func_8011C944), (0, 1, 0) if zero,
// normalised in place (func_8011C4A4); S.sway_vel = (gv_recoil k) / 4096 rounded toward
// zero, replacing the old velocity. Then gv_recoil = M v, (0, 1, 0) if zero, normalised and
// halved (>> 1 each). v0 = gv_recoil. Frame: 80 bytes; the transposed matrix at sp+16..+33,
// the three velocities at sp+48..+53 before they are stored, s0..s3 at sp+56..+68, ra at
// sp+72. s0 = S, s1 = M, s2 = v, s3 = k.
#include "psx_routine.h"
#include "guest/region/gte.h"
#include "guest/region/motion.h"
#include "guest/region/player.h"
#include "motion_steps.h"

using namespace psx;
using namespace region;
using namespace region_motion;

namespace {
constexpr int16_t pose_frame = 24;
constexpr int16_t push_frame = 80, push_saves = 56, push_matrix = 16, push_vel = 48;
constexpr int16_t recoil = gp_rel(gv_recoil);
constexpr int16_t struck_rotation = pr::xform + 2 * 32;   // xform[2]: its nine elements
constexpr int16_t pose_bend = -1024, pose_shoulder = 96, pose_shoulder_z = 128, pose_turn = 2048;
}  // namespace

PSX_ROUTINE(80108028)
  BLOCK(0x80108028, 43)
    r.addiu(sp, sp, -pose_frame);
    r.save(16, s0, ra);
    r.move(s0, a0);
    r.li(v0, sway_place_y);
    r.sh(v0, pr::place + 2, s0);
    sway_spring(r, s0);
    r.lh(a0, pr::sway + 0, s0);
    r.lh(a1, pr::sway + 2, s0);
    JAL(rg_vec_length, r.nop());
  BLOCK(0x801080D4, 36)
    r.lh(a0, pr::sway + 0, s0);
    r.lh(a1, pr::sway + 2, s0);
    r.lh(a2, pr::sway + 4, s0);
    r.li(v1, pose_bend);
    r.sh(v1, px(0), s0);
    r.sh(zero, py(0), s0);
    r.sh(zero, pz(0), s0);
    r.sra(t0, a0, 5);                                // X >> 5
    r.sra(t1, a1, 5);                                // Y >> 5
    r.li(v1, pose_shoulder);
    r.subu(v1, v1, t0);
    r.sh(v1, px(2), s0);
    r.sh(t1, py(2), s0);
    r.li(t3, pose_shoulder_z);
    r.sh(t3, pz(2), s0);
    r.li(v1, -pose_shoulder);
    r.subu(v1, v1, t0);
    r.sh(v1, px(3), s0);
    r.sh(t1, py(3), s0);
    r.sh(t3, pz(3), s0);
    r.sh(t1, px(4), s0);
    r.sh(t0, py(4), s0);
    r.li(v1, pose_turn);
    r.sh(v1, pz(4), s0);
    r.negu(v1, a0);
    r.sh(v1, px(5), s0);
    r.negu(v1, a1);
    r.sh(v1, py(5), s0);
    r.sra(v1, a2, 3);
    r.sra(v0, v0, 4);
    r.subu(v1, v1, v0);
    r.sh(v1, pz(5), s0);
    r.restore(16, s0, ra);
    JR(ra, r.addiu(sp, sp, pose_frame));
PSX_END

// gv_recoil as (0, 1, 0) when all three components are 0, then normalised in place; from
// block B, returning at B + 48.
#define RECOIL_UNIT(B)                                 \
  BLOCK(B, 7)                                          \
    r.lh(v0, recoil + 0, gp);                          \
    r.lh(v1, recoil + 2, gp);                          \
    r.lh(a0, recoil + 4, gp);                          \
    r.or_(v0, v0, v1);                                 \
    r.or_(v0, v0, a0);                                 \
    BNE(v0, zero, (B) + 36, r.nop());                  \
  BLOCK((B) + 28, 2)                                   \
    r.li(v0, 1);                                       \
    r.sh(v0, recoil + 2, gp);                          \
  BLOCK((B) + 36, 3)                                   \
    r.addiu(a0, gp, recoil);                           \
    JAL(rg_norm_v16, r.addiu(a1, gp, recoil));

// One component of the struck player's new sway velocity into the frame: (gv_recoil k) /
// 4096 rounded toward zero.
#define PUSH_COMPONENT(I)                              \
    r.lh(v0, recoil + 2 * (I), gp);                    \
    r.nop();                                           \
    r.mult(v0, s3);                                    \
    r.mflo(v0);                                        \
    div_pow2(r, v0, v0, 12, at);                       \
    r.sh(v0, push_vel + 2 * (I), sp);

PSX_ROUTINE(801081D4)
  BLOCK(0x801081D4, 33)
    r.addiu(sp, sp, -push_frame);
    r.save(push_saves, s0, s1, s2, s3, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    r.move(s2, a2);
    sext16(r, s3, a3);
    // The transpose of the struck body part's rotation: element n of xform[2] becomes
    // (n % 3, n / 3) of the frame's copy.
    r.lh(t0, struck_rotation + 0, s0);
    r.lh(t1, struck_rotation + 2, s0);
    r.lh(t2, struck_rotation + 4, s0);
    r.lh(t3, struck_rotation + 6, s0);
    r.lh(t4, struck_rotation + 8, s0);
    r.lh(t5, struck_rotation + 10, s0);
    r.lh(t6, struck_rotation + 12, s0);
    r.lh(t7, struck_rotation + 14, s0);
    r.lh(t8, struck_rotation + 16, s0);
    r.sh(t0, push_matrix + 0, sp);
    r.sh(t1, push_matrix + 6, sp);
    r.sh(t2, push_matrix + 12, sp);
    r.sh(t3, push_matrix + 2, sp);
    r.sh(t4, push_matrix + 8, sp);
    r.sh(t5, push_matrix + 14, sp);
    r.sh(t6, push_matrix + 4, sp);
    r.sh(t7, push_matrix + 10, sp);
    r.sh(t8, push_matrix + 16, sp);
    r.addiu(a0, sp, push_matrix);
    r.move(a1, s2);
    JAL(rg_rotate_v16, r.addiu(a2, gp, recoil));
  RECOIL_UNIT(0x80108258)
  BLOCK(0x80108288, 37)                              // the struck player's sway velocity
    PUSH_COMPONENT(0)
    PUSH_COMPONENT(1)
    PUSH_COMPONENT(2)
    r.lh(v0, push_vel + 0, sp);
    r.lh(v1, push_vel + 2, sp);
    r.lh(a0, push_vel + 4, sp);
    r.sh(v0, pr::sway_vel + 0, s0);
    r.sh(v1, pr::sway_vel + 2, s0);
    r.sh(a0, pr::sway_vel + 4, s0);
    r.move(a0, s1);                                  // the attacker's frame
    r.move(a1, s2);
    JAL(rg_rotate_v16, r.addiu(a2, gp, recoil));
  RECOIL_UNIT(0x8010831C)
  BLOCK(0x8010834C, 17)                              // halved: the recoil of length about 2048
    r.lh(v0, recoil + 0, gp);
    r.lh(v1, recoil + 2, gp);
    r.lh(a0, recoil + 4, gp);
    r.sra(v0, v0, 1);
    r.sra(v1, v1, 1);
    r.sra(a0, a0, 1);
    r.sh(v0, recoil + 0, gp);
    r.sh(v1, recoil + 2, gp);
    r.sh(a0, recoil + 4, gp);
    r.addiu(v0, gp, recoil);
    r.restore(push_saves, s0, s1, s2, s3, ra);
    JR(ra, r.addiu(sp, sp, push_frame));
PSX_END
