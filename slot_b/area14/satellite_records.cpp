// The satellites' record primitives (a0 = an a14_satellite_rec in each):
//   0x8013D8F0  the animation start (a1 = k): anim := k, anim_frame := the first frame of
//               entry k of the record's table; v0 = that frame. A leaf.
//   0x8013DA44  the looping-sound start: area03's (slot_b/area03/machine.h) with the handle
//               at +0x7E: res_start_loop_sound (0x70AF, 0x1000, &pos) while it is -1, the
//               low byte kept; v0 = -1 when one was running.
//   0x8013DA84  the looping-sound stop: res_stop_loop_sound (the s8 handle) and the handle
//               := -1 while it is not -1; nothing, v0 untouched, when it is. Frame 24.
//   0x8013E27C  the removal: stage := 0; while the body is linked: res_unlink_body (&pos),
//               res_remove_point_marker (&marker), body_linked := 0, link := 0. State and
//               sound are left to the callers. Frame 24.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/machine.h"
#include "slot_b/area14/homing_steps.h"

using namespace psx;
using namespace area14;
namespace sat = area14::a14_satellite_rec;

namespace {
struct SatelliteSound {
    static constexpr uint32_t loop_start = 0x8013DA44;
    static constexpr uint32_t sound_code = a14_homing_sound;
    static constexpr bool code_from_a1 = false;
    static constexpr int16_t sound_field = sat::sound;
};
}  // namespace

PSX_ROUTINE(8013D8F0)
  BLOCK(0x8013D8F0, 8)
    r.lw(v0, sat::anim_table, a0);
    r.andi(a1, a1, 0xFF);
    r.sb(a1, sat::anim, a0);
    r.sll(v1, a1, 2);
    r.addu(v1, v1, v0);
    r.lhu(v0, anim_entry::first, v1);
    JR(ra, r.sh(v0, sat::anim_frame, a0));
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013DA44, 0x8013DA64.
PSX_BODY_FROM(8013DA44, 0x8013DA70)
PSX_ROUTINE_USING(8013DA44, area03::loop_start<SatelliteSound>, 8013DA70)

// The body holds every block of the unit but those "only in the plain function": 0x8013DA84, 0x8013DAA8.
PSX_BODY_FROM(8013DA84, 0x8013DAB0)
PSX_ROUTINE(8013DA84, 8013DAB0)
  BLOCK(0x8013DA84, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lb(a0, sat::sound, a0);
    r.nop();
    r.li(v1, -1);
    BEQ(a0, v1, 0x8013DAB8, r.nop());                 // none running: nothing
  BLOCK(0x8013DAA8, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x8013DAB0, 2)
    r.li(v1, -1);
    r.sb(v1, sat::sound, s0);
  BLOCK(0x8013DAB8, 4)
    RETURN_S0(24, 16, 20);
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013E27C, 0x8013E29C.
PSX_BODY_FROM(8013E27C, 0x8013E2A4)
PSX_ROUTINE(8013E27C, 8013E2A4, 8013E2AC)
  BLOCK(0x8013E27C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lb(v0, sat::body_linked, a0);
    r.sb(zero, sat::stage, a0);                       // absent from now on
    BEQ(v0, zero, 0x8013E2B4, r.addiu(a0, a0, sat::body));
  BLOCK(0x8013E29C, 2)                                // the body out of the lists, the marker off
    JAL(res_unlink_body, r.nop());
  BLOCK(0x8013E2A4, 2)
    JAL(res_remove_point_marker, r.addiu(a0, s0, sat::marker));
  BLOCK(0x8013E2AC, 2)
    r.sb(zero, sat::body_linked, s0);
    r.sw(zero, sat::link, s0);
  BLOCK(0x8013E2B4, 4)
    RETURN_S0(24, 16, 20);
PSX_END
