// The four routines with which the mode initialisation empties the overlay's tables of
// sparks (guest 0x8013E070), trails (0x8013E4A8), shots (0x8013E7F8) and debris
// (0x8013F080). Leaves without a frame or arguments.
//
// Each walks its table with a counter from (entries - 1) down while it is >= 0 and a
// pointer moved by the stride per pass, and stores 0 into the entry's busy byte: nothing
// else of an entry changes, so a free entry keeps the values of its last use. The spark
// table is walked from its last entry down to entry 0, the others upward; the trail
// routine also puts the ring's fill index gv_stage_trail_next back to slot 0.
#include "psx_routine.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t last_effect = gv_stage_effects + stage_effect_rec::size * (stage_effect_count - 1);
static_assert(hi(gv_stage_effects) == 0x8014 && hi(gv_stage_trails) == 0x8014 && hi(gv_stage_trail_next) == 0x8014);
static_assert(hi(gv_stage_shots) == 0x8014 && hi(gv_stage_debris) == 0x8014);
}  // namespace

PSX_ROUTINE(8013E070)
  BLOCK(0x8013E070, 4)
    r.li(v1, stage_effect_count - 1);
    r.lui(v0, hi(gv_stage_effects));
    r.addiu(v0, v0, lo(gv_stage_effects));
    r.addiu(v0, v0, static_cast<int16_t>(last_effect - gv_stage_effects));   // from the last entry down
  BLOCK(0x8013E080, 4)
    r.sb(zero, stage_effect_rec::life, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013E080, r.addiu(v0, v0, -static_cast<int16_t>(stage_effect_rec::size)));
  BLOCK(0x8013E090, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013E4A8)
  BLOCK(0x8013E4A8, 3)
    r.li(v1, stage_trail_count - 1);
    r.lui(v0, hi(gv_stage_trails));
    r.addiu(v0, v0, lo(gv_stage_trails));
  BLOCK(0x8013E4B4, 4)
    r.sb(zero, stage_trail_rec::count, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013E4B4, r.addiu(v0, v0, stage_trail_rec::size));
  BLOCK(0x8013E4C4, 3)
    r.lui(v0, hi(gv_stage_trail_next));
    JR(ra, r.sb(zero, lo(gv_stage_trail_next), v0));  // the ring fills from slot 0 again
PSX_END

PSX_ROUTINE(8013E7F8)
  BLOCK(0x8013E7F8, 3)
    r.li(v1, stage_shot_count - 1);
    r.lui(v0, hi(gv_stage_shots));
    r.addiu(v0, v0, lo(gv_stage_shots));
  BLOCK(0x8013E804, 4)
    r.sb(zero, stage_shot_rec::state, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013E804, r.addiu(v0, v0, stage_shot_rec::size));
  BLOCK(0x8013E814, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013F080)
  BLOCK(0x8013F080, 3)
    r.li(v1, stage_debris_count - 1);
    r.lui(v0, hi(gv_stage_debris));
    r.addiu(v0, v0, lo(gv_stage_debris));
  BLOCK(0x8013F08C, 4)
    r.sb(zero, stage_debris_rec::state, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013F08C, r.addiu(v0, v0, stage_debris_rec::size));
  BLOCK(0x8013F09C, 2)
    JR(ra, r.nop());
PSX_END
