// Instruction sequences the fighter motion routines share: divisions by powers of two
// rounded toward zero, sign extension, absolute values, additions into the pose, and the
// sway spring that both the control and motion step and the sway pose run.
#pragma once

#include "psx_routine.h"
#include "guest/region/player.h"

namespace region_motion {

using namespace psx;
namespace pr = region::region_player_rec;

// Offsets of pose[k].x, .y and .z in the player record.
constexpr int16_t px(int k) { return static_cast<int16_t>(pr::pose + 8 * k); }
constexpr int16_t py(int k) { return static_cast<int16_t>(pr::pose + 8 * k + 2); }
constexpr int16_t pz(int k) { return static_cast<int16_t>(pr::pose + 8 * k + 4); }

// rd = rs / 2^n rounded toward zero: 2^n - 1 added to a negative rs before the shift.
PSX_INLINE void div_pow2(Cpu& r, Reg rd, Reg rs, int n, Reg t) {
    r.sra(t, rs, 31);
    r.srl(t, t, 32 - n);
    r.addu(t, rs, t);
    r.sra(rd, t, n);
}

// rd = the low 16 bits of rs, sign-extended.
PSX_INLINE void sext16(Cpu& r, Reg rd, Reg rs) {
    r.sll(rd, rs, 16);
    r.sra(rd, rd, 16);
}

// rd = |rs|.
PSX_INLINE void abs_of(Cpu& r, Reg rd, Reg rs, Reg t) {
    r.sra(t, rs, 31);
    r.xor_(rd, rs, t);
    r.subu(rd, rd, t);
}

// The halfword at off(s2) += v, or -= v (16-bit store).
PSX_INLINE void pose_add(Cpu& r, int16_t off, Reg v) {
    r.lh(t9, off, s2);
    r.nop();
    r.addu(t9, t9, v);
    r.sh(t9, off, s2);
}
PSX_INLINE void pose_sub(Cpu& r, int16_t off, Reg v) {
    r.lh(t9, off, s2);
    r.nop();
    r.subu(t9, t9, v);
    r.sh(t9, off, s2);
}

// The sway spring of the record in REC: with t(v) = v / 32 rounded toward zero, first
// sway_vel -= t(sway) on x, y and z, then sway += sway_vel - t(sway) with the new velocity
// and the t of the offset before its own update. Leaves the new sway in t0, t1, t2 (not
// sign-extended). An offset of magnitude 31 or less exerts no force and is not damped.
// 33 instructions, no branch.
PSX_INLINE void sway_spring(Cpu& r, Reg rec) {
    r.lh(t0, pr::sway + 0, rec);
    r.lh(t1, pr::sway + 2, rec);
    r.lh(t2, pr::sway + 4, rec);
    div_pow2(r, a0, t0, 5, at);
    div_pow2(r, a1, t1, 5, at);
    div_pow2(r, a2, t2, 5, at);
    r.lh(v0, pr::sway_vel + 0, rec);
    r.lh(v1, pr::sway_vel + 2, rec);
    r.lh(t3, pr::sway_vel + 4, rec);
    r.subu(v0, v0, a0);
    r.subu(v1, v1, a1);
    r.subu(t3, t3, a2);
    r.sh(v0, pr::sway_vel + 0, rec);
    r.sh(v1, pr::sway_vel + 2, rec);
    r.sh(t3, pr::sway_vel + 4, rec);
    r.addu(t0, t0, v0);
    r.subu(t0, t0, a0);
    r.sh(t0, pr::sway + 0, rec);
    r.addu(t1, t1, v1);
    r.subu(t1, t1, a1);
    r.sh(t1, pr::sway + 2, rec);
    r.addu(t2, t2, t3);
    r.subu(t2, t2, a2);
    r.sh(t2, pr::sway + 4, rec);
}

}  // namespace region_motion
