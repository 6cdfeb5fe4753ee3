// A satellite in the orbit state (a0 = its a14_satellite_rec, a1 = the owner's actor_rec):
//   0x8013DDAC  the orbit placement: share = index x 4096 / a14_satellite_count (signed);
//               angle = (heading + share) % 4096 (signed remainder); x = owner x +
//               (300 cos angle >> 12), z = owner z + (300 sin angle >> 12), y = owner y +
//               (100 sin phase >> 12) - 600 with phase = (angle + (frame mod 60) x 4096 / 60)
//               & 0xFFF (unsigned); written x, z, y. Frame 32: s0 rec +16, s1 owner +20,
//               s2 angle +24, ra +28.
//   0x8013DF10  the orbit step: the placement, then the owner's eight bytes at +0x60 (work_vec
//               and +0x66) copied to the record's +0x60 (unaligned word copies). Frame 32.
//   0x8013DF60  the aim test: v = (x - owner x, 0, z - owner z) as s16 at sp+16, normalised
//               in place; v0 = 1 when (v x wait + v z aim_z) / 4096 (toward zero) >= 3959.
//               Frame 32: s0 owner +24, ra +28.
//   0x8013DFF4  the launch: state 2, timer 70, animation 1, the looping sound. Frame 24.
//   0x8013E034  the launch control: r = the aim test; r: a14_satellite_aimed := index; a
//               running timer counts down (no launch that frame), else r launches. Frame 24.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area14/homing_steps.h"

using namespace psx;
using namespace area14;
namespace sat = area14::a14_satellite_rec;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
}  // namespace

// 5 instructions: D := 300 x S, through a0.
#define TIMES_300(D, S)    \
    r.sll(D, S, 4);        \
    r.subu(D, D, S);       \
    r.sll(a0, D, 2);       \
    r.addu(D, a0, D);      \
    r.sll(D, D, 2)

// The body holds every block of the unit but those "only in the plain function": 0x8013DDAC, 0x8013DDE4,
// 0x8013DDE8, 0x8013DDF4, 0x8013DDFC, 0x8013DE00, 0x8013DE1C, 0x8013DE20.
PSX_BODY_FROM(8013DDAC, 0x8013DE34)
PSX_ROUTINE(8013DDAC, 8013DE34, 8013DE60, 8013DECC)
  BLOCK(0x8013DDAC, 14)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.lbu(v0, sat::index, a0);
    r.lui(v1, hi(a14_satellite_count));
    r.lw(v1, lo(a14_satellite_count), v1);
    r.sll(v0, v0, 12);
    r.nop();
    DIV_CHECKED(0x8013DDDC, v0, v1);                  // the slot's share of a turn
  BLOCK(0x8013DE00, 7)
    r.mflo(v0);
    r.lh(v1, actor_rec::heading, s1);
    r.nop();
    r.addu(v0, v1, v0);
    r.move(a0, v0);
    BGEZ(v0, 0x8013DE20, r.nop());
  BLOCK(0x8013DE1C, 1)
    r.addiu(a0, v0, 4095);
  BLOCK(0x8013DE20, 5)                                // the remainder by 4096 keeps the sign
    r.sra(a0, a0, 12);
    r.sll(a0, a0, 12);
    r.subu(s2, v0, a0);
    JAL(res_cos, r.move(a0, s2));
  BLOCK(0x8013DE34, 11)
    TIMES_300(v1, v0);
    r.lw(a0, actor_rec::pos, s1);
    r.sra(v1, v1, 12);
    r.addu(a0, a0, v1);
    r.sw(a0, sat::pos, s0);
    JAL(res_sin, r.move(a0, s2));
  BLOCK(0x8013DE60, 27)                               // z, then the bob's phase
    TIMES_300(v1, v0);
    r.lw(a0, actor_rec::pos + 8, s1);
    r.sra(v1, v1, 12);
    r.addu(a0, a0, v1);
    r.sw(a0, sat::pos + 8, s0);
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.lui(t0, 0x8888);
    r.ori(t0, t0, 0x8889);
    r.multu(v0, t0);
    r.mfhi(t1);
    r.srl(t1, t1, 5);                                 // frame / 60
    r.sll(t2, t1, 4);
    r.subu(t2, t2, t1);
    r.sll(t2, t2, 2);
    r.subu(v0, v0, t2);                               // frame mod 60
    r.sll(v0, v0, 12);
    r.li(v1, sat_bob_period);
    r.divu(v0, v1);
    r.mflo(v0);
    r.addu(v0, s2, v0);
    JAL(res_sin, r.andi(a0, v0, 0xFFF));
  BLOCK(0x8013DECC, 17)                               // y: 600 above, 100 up and down
    r.lw(a0, actor_rec::pos + 4, s1);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.sra(v1, v1, 12);
    r.addu(v1, a0, v1);
    r.addiu(v1, v1, sat_orbit_rise);
    r.sw(v1, sat::pos + 4, s0);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The body holds every block of the unit but the one "only in the plain function", 0x8013DF10.
PSX_BODY_FROM(8013DF10, 0x8013DF2C)
PSX_ROUTINE(8013DF10, 8013DF2C)
  BLOCK(0x8013DF10, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    JAL(sat_orbit_place, r.move(s0, a0));
  BLOCK(0x8013DF2C, 13)                               // the owner's direction, eight bytes
    r.lwl(t0, actor_rec::work_vec + 3, s1);
    r.lwr(t0, actor_rec::work_vec, s1);
    r.lwl(t1, actor_rec::work_vec + 7, s1);
    r.lwr(t1, actor_rec::work_vec + 4, s1);
    r.swl(t0, sat::dir + 3, s0);
    r.swr(t0, sat::dir, s0);
    r.swl(t1, sat::dir + 7, s0);
    r.swr(t1, sat::dir + 4, s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013DF60, 8013DFA0)
  BLOCK(0x8013DF60, 16)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a1);
    r.sw(ra, 28, sp);
    r.lhu(v0, sat::pos, a0);
    r.lhu(v1, actor_rec::pos, a1);
    r.lhu(a2, sat::pos + 8, a0);
    r.lhu(a3, actor_rec::pos + 8, a1);
    r.subu(v0, v0, v1);
    r.subu(a2, a2, a3);
    r.sh(v0, 16, sp);
    r.sh(zero, 18, sp);
    r.sh(a2, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013DFA0, 13)                               // dotted with the owner's aim vector
    r.lh(v0, 16, sp);
    r.lh(v1, actor_rec::wait, s0);
    r.lh(a0, 20, sp);
    r.lh(a1, actor_rec::wait + 4, s0);
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(a0);
    r.addu(v0, v0, a0);
    BGEZ(v0, 0x8013DFD8, r.nop());
  BLOCK(0x8013DFD4, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x8013DFD8, 7)
    r.sra(v0, v0, 12);
    r.slti(v0, v0, sat_aim_min);
    r.xori(v0, v0, 1);                                // on the aim line
    RETURN_S0(32, 24, 28);
PSX_END

PSX_ROUTINE(8013DFF4, 8013E01C, 8013E024)
  BLOCK(0x8013DFF4, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, sat_flight);
    r.sb(v0, sat::state, a0);
    r.li(v0, sat_fuse);
    r.sb(v0, sat::timer, a0);
    JAL(sat_anim_start, r.li(a1, sat_launch_anim));
  BLOCK(0x8013E01C, 2)
    JAL(sat_loop_start, r.move(a0, s0));
  BLOCK(0x8013E024, 4)
    RETURN_S0(24, 16, 20);
PSX_END

PSX_ROUTINE(8013E034, 8013E048, 8013E088)
  BLOCK(0x8013E034, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(sat_aim_test, r.move(s0, a0));
  BLOCK(0x8013E048, 2)
    BEQ(v0, zero, 0x8013E05C, r.nop());
  BLOCK(0x8013E050, 3)                                // on the aim line: the slot noted
    r.lbu(v1, sat::index, s0);
    r.lui(a0, hi(a14_satellite_aimed));
    r.sw(v1, lo(a14_satellite_aimed), a0);
  BLOCK(0x8013E05C, 4)
    r.lbu(v1, sat::timer, s0);
    r.nop();
    BEQ(v1, zero, 0x8013E074, r.addiu(v1, v1, -1));
  BLOCK(0x8013E06C, 2)                                // the delay runs: no launch this frame
    J(0x8013E088, r.sb(v1, sat::timer, s0));
  BLOCK(0x8013E074, 2)
    BEQ(v0, zero, 0x8013E088, r.nop());
  BLOCK(0x8013E07C, 3)
    r.move(a0, s0);
    JAL(sat_launch, r.nop());
  BLOCK(0x8013E088, 4)
    RETURN_S0(24, 16, 20);
PSX_END
