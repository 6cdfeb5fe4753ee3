// The fragment launch (guest 0x8013ED18, a0 = a start point, three s16): refused while
// fragment 0 is still in flight (nothing written, no draw). Otherwise one draw s of
// gv_rand_seed picks k = (3 x (s >> 8)) >> 8 (0, 1 or 2), and fragments 0 and 1 take state 1,
// the point as their position, timer 0 and the velocity sets k and k + 1 of
// sp2_fragment_vels; then camera shake 1, sounds 143 and 149, and the view-offset sweep of
// sp2_ctrl_rec starts at -190 for 15 camera steps.
//
// Frame 24, ra at sp+16. In the loop a2 = the entry, a1 = its velocity set, a3 = 1, t0 = i.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t first_state = sp2_fragments + sp2_fragment_rec::state;   // 0x8014457A
constexpr uint32_t throw_sound_a = 143, throw_sound_b = 149;
constexpr int16_t sweep_start = -190;
constexpr uint32_t sweep_frames = 15;
// Fields of an entry from a2, of a velocity set from a1.
constexpr int16_t fx = sp2_fragment_rec::pos_x, fy = sp2_fragment_rec::pos_y, fz = sp2_fragment_rec::pos_z;
}  // namespace

PSX_ROUTINE(8013ED18, 8013EDE4, 8013EDEC, 8013EDF4)
  BLOCK(0x8013ED18, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, hi(first_state));
    r.lbu(v0, lo(first_state), v0);
    r.nop();
    BNE(v0, zero, 0x8013EE0C, r.nop());               // fragment 0 still flies: refused
  BLOCK(0x8013ED34, 20)                               // k from one draw
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a1, seed, v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.srl(v1, v1, 8);                                 // k
    r.sll(v1, v1, 3);
    r.lui(a1, hi(sp2_fragment_vels));
    r.addiu(a1, a1, lo(sp2_fragment_vels));
    r.addu(a1, a1, v1);
    r.lui(a2, hi(sp2_fragments));
    r.addiu(a2, a2, lo(sp2_fragments));
    r.li(a3, sp2_fragment_flying);
    r.move(t0, zero);
  BLOCK(0x8013ED84, 22)                               // both fragments: the point, set k + i
    r.sb(a3, sp2_fragment_rec::state, a2);
    r.lhu(v0, 0, a0);
    r.lhu(v1, 2, a0);
    r.sh(v0, fx, a2);
    r.sh(v1, fy, a2);
    r.lhu(v0, 4, a0);
    r.nop();
    r.sh(v0, fz, a2);
    r.lhu(v0, 0, a1);
    r.nop();
    r.sh(v0, sp2_fragment_rec::vel_x, a2);
    r.lhu(v0, 2, a1);
    r.nop();
    r.sh(v0, sp2_fragment_rec::vel_y, a2);
    r.sb(zero, sp2_fragment_rec::timer, a2);
    r.lhu(v0, 4, a1);
    r.addiu(t0, t0, 1);
    r.sh(v0, sp2_fragment_rec::vel_z, a2);
    r.addiu(a1, a1, sp2_fragment_vel_size);
    r.slti(v0, t0, sp2_fragment_count);
    BNE(v0, zero, 0x8013ED84, r.addiu(a2, a2, sp2_fragment_rec::size));
  BLOCK(0x8013EDDC, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013EDE4, 2)
    JAL(res_play_sound, r.li(a0, throw_sound_a));
  BLOCK(0x8013EDEC, 2)
    JAL(res_play_sound, r.li(a0, throw_sound_b));
  BLOCK(0x8013EDF4, 6)                                // the view-offset sweep
    r.lui(v1, hi(sp2_ctrl));
    r.addiu(v1, v1, lo(sp2_ctrl));
    r.li(v0, sweep_start);
    r.sh(v0, sp2_ctrl_rec::view_offset, v1);
    r.li(v0, sweep_frames);
    r.sb(v0, sp2_ctrl_rec::view_offset_frames, v1);
  BLOCK(0x8013EE0C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
