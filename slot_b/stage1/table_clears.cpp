// The four routines with which the mode initialisation empties the overlay's tables of
// sparks (guest 0x8013E070), trails (0x8013E4A8), shots (0x8013E7F8) and debris
// (0x8013F080). Leaves without a frame or arguments.
//
// Each walks its table with a counter from (entries - 1) down while it is >= 0 and a
// pointer moved by the stride per pass, and stores 0 into the entry's busy byte: nothing
// else of an entry changes, so a free entry keeps the values of its last use. The spark
// table is walked from its last entry down to entry 0, the others upward; the trail
// routine also puts the ring's fill index gv_stage_trail_next back to slot 0.
//
// One guest code, over a layout: A::code, A::table, A::count (entries), A::stride,
// A::busy (offset of the busy byte in an entry), A::downward (from the last entry down),
// A::also_cleared (a byte cleared after the walk, 0 for none).
#include "psx_routine.h"
#include "guest/stage1/records.h"

using namespace psx;

namespace {

PSX_CODE(table_clear)
  BLOCK(A::code, A::downward ? 4 : 3)
    r.li(v1, A::count - 1);
    r.lui(v0, hi(A::table));
    r.addiu(v0, v0, lo(A::table));
    if constexpr (A::downward) r.addiu(v0, v0, static_cast<int16_t>(A::stride * (A::count - 1)));   // the last entry
  BLOCK(A::code + (A::downward ? 0x10 : 0x0C), 4)
    r.sb(zero, A::busy, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, A::code + (A::downward ? 0x10 : 0x0C),
         r.addiu(v0, v0, A::downward ? -static_cast<int16_t>(A::stride) : static_cast<int16_t>(A::stride)));
  BLOCK(A::code + (A::downward ? 0x20 : 0x1C), A::also_cleared != 0 ? 3 : 2)
    if constexpr (A::also_cleared != 0) {
        r.lui(v0, hi(A::also_cleared));
        JR(ra, r.sb(zero, lo(A::also_cleared), v0));
    } else {
        JR(ra, r.nop());
    }
PSX_END

struct SparkTable {
    static constexpr uint32_t code = 0x8013E070;
    static constexpr uint32_t table = gv_stage_effects, count = stage_effect_count, stride = stage_effect_rec::size;
    static constexpr int16_t busy = stage_effect_rec::life;
    static constexpr bool downward = true;
    static constexpr uint32_t also_cleared = 0;
};
struct TrailTable {
    static constexpr uint32_t code = 0x8013E4A8;
    static constexpr uint32_t table = gv_stage_trails, count = stage_trail_count, stride = stage_trail_rec::size;
    static constexpr int16_t busy = stage_trail_rec::count;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = gv_stage_trail_next;   // the ring fills from slot 0 again
};
struct ShotTable {
    static constexpr uint32_t code = 0x8013E7F8;
    static constexpr uint32_t table = gv_stage_shots, count = stage_shot_count, stride = stage_shot_rec::size;
    static constexpr int16_t busy = stage_shot_rec::state;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
struct DebrisTable {
    static constexpr uint32_t code = 0x8013F080;
    static constexpr uint32_t table = gv_stage_debris, count = stage_debris_count, stride = stage_debris_rec::size;
    static constexpr int16_t busy = stage_debris_rec::state;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
static_assert(hi(gv_stage_effects) == 0x8014 && hi(gv_stage_trails) == 0x8014 && hi(gv_stage_trail_next) == 0x8014);
static_assert(hi(gv_stage_shots) == 0x8014 && hi(gv_stage_debris) == 0x8014);

}  // namespace

PSX_ROUTINE_USING(8013E070, table_clear<SparkTable>)
PSX_ROUTINE_USING(8013E4A8, table_clear<TrailTable>)
PSX_ROUTINE_USING(8013E7F8, table_clear<ShotTable>)
PSX_ROUTINE_USING(8013F080, table_clear<DebrisTable>)
