// The satellite hub, 0x8013E4E0 (a0 = the owner's actor_rec; once per frame from the owner's
// update): the slots from a14_satellite_count - 1 down to 0 (none when the count is 0 or
// less), each present one (stage not 0) by its state:
//   1 (orbit): the orbit step, the contact dispatch, the launch control (a1 = the owner);
//   2 (flight): a running fuse counts down, a spent one detonates; the animation held one
//      short of its last frame; the flight step; the contact dispatch;
//   any other: nothing;
// then the animation step and, while the stage is still not 0 and res_test_point_culled
// (&pos, 0, 0) is 0, the model draw (rec, stage, &flash) and, in the flight state, the sparks.
// A satellite whose stage a call has just cleared (removed by its contact, detonated by its
// fuse) runs nothing more that frame: no launch with a sound nothing would stop, no second
// blast, no animation step. Frame 40: s0 the record +16, s1 the slot +20, s2 the owner +24,
// s3 (the orbit state, 1) +28, ra +32.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;
namespace sat = area14::a14_satellite_rec;

namespace {
constexpr uint32_t next_slot = 0x8013E628;

// The record in s0 has just been taken out of the hub's work (stage 0).
PSX_INLINE bool stage_cleared(const Cpu& r) { return r.ctx->read8(r.get(s0) + sat::stage) == 0; }
}  // namespace

// The body holds every block of the unit but those "only in the plain function": 0x8013E4E0, 0x8013E50C.
PSX_BODY_FROM(8013E4E0, 0x8013E528)
PSX_ROUTINE(8013E4E0, 8013E560, 8013E568, 8013E574, 8013E59C, 8013E5CC, 8013E5D4, 8013E5DC, 8013E5F8,
            8013E610, 8013E628)
  BLOCK(0x8013E4E0, 11)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.lui(v0, hi(a14_satellite_count));
    r.lw(s1, lo(a14_satellite_count), v0);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.addiu(s1, s1, -1);
    BLTZ(s1, 0x8013E634, r.sw(s0, 16, sp));           // no slot in use
  BLOCK(0x8013E50C, 7)                                // the highest slot in use
    r.sll(v0, s1, 5);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(a14_satellites));
    r.addiu(v1, v1, lo(a14_satellites));
    r.addu(s0, v0, v1);
    r.li(s3, sat_orbit);
  BLOCK(0x8013E528, 4)
    r.lbu(v0, sat::stage, s0);
    r.nop();
    BEQ(v0, zero, next_slot, r.nop());                // absent
  BLOCK(0x8013E538, 4)
    r.lbu(v1, sat::state, s0);
    r.move(a1, s2);
    BEQ(v1, s3, 0x8013E558, r.li(v0, sat_flight));
  BLOCK(0x8013E548, 2)
    BEQ(v1, v0, 0x8013E57C, r.nop());
  BLOCK(0x8013E550, 2)                                // any other state: animation and draw
    J(0x8013E5D4, r.nop());
  BLOCK(0x8013E558, 2)                                // orbit
    JAL(sat_orbit_step, r.move(a0, s0));
  BLOCK(0x8013E560, 2)
    JAL(sat_contact, r.move(a0, s0));
  BLOCK(0x8013E568, 3)
    if (stage_cleared(r)) GOTO_BLOCK(next_slot);
    r.move(a0, s0);
    JAL(sat_launch_control, r.move(a1, s2));
  BLOCK(0x8013E574, 2)
    J(0x8013E5D4, r.nop());
  BLOCK(0x8013E57C, 4)                                // flight: the fuse
    r.lbu(v0, sat::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E594, r.addiu(v0, v0, -1));
  BLOCK(0x8013E58C, 2)
    J(0x8013E59C, r.sb(v0, sat::timer, s0));
  BLOCK(0x8013E594, 2)
    JAL(sat_detonate, r.move(a0, s0));
  BLOCK(0x8013E59C, 9)                                // the animation held before its last frame
    if (stage_cleared(r)) GOTO_BLOCK(next_slot);
    r.lbu(v0, sat::anim, s0);
    r.lw(v1, sat::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(a0, sat::anim_frame, s0);
    r.nop();
    BNE(a0, v1, 0x8013E5C4, r.addiu(v1, v1, -1));
  BLOCK(0x8013E5C0, 1)
    r.sh(v1, sat::anim_frame, s0);
  BLOCK(0x8013E5C4, 2)
    JAL(sat_flight_step, r.move(a0, s0));
  BLOCK(0x8013E5CC, 2)
    JAL(sat_contact, r.move(a0, s0));
  BLOCK(0x8013E5D4, 2)
    if (stage_cleared(r)) GOTO_BLOCK(next_slot);
    JAL(sat_anim_step, r.move(a0, s0));
  BLOCK(0x8013E5DC, 4)
    r.lbu(v0, sat::stage, s0);
    r.nop();
    BEQ(v0, zero, next_slot, r.addiu(a0, s0, sat::pos));
  BLOCK(0x8013E5EC, 3)
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  BLOCK(0x8013E5F8, 2)
    BNE(v0, zero, next_slot, r.move(a0, s0));         // out of view
  BLOCK(0x8013E600, 4)
    r.lbu(a1, sat::stage, s0);
    r.addiu(a2, s0, sat::flash);
    JAL(sat_draw, r.nop());
  BLOCK(0x8013E610, 4)
    r.lbu(v1, sat::state, s0);
    r.li(v0, sat_flight);
    BNE(v1, v0, next_slot, r.nop());
  BLOCK(0x8013E620, 2)
    JAL(sat_sparks, r.move(a0, s0));
  BLOCK(0x8013E628, 3)                                // the slot below
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013E528, r.addiu(s0, s0, -static_cast<int16_t>(sat::size)));
  BLOCK(0x8013E634, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
