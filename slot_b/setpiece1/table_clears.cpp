// The four routines with which the mode initialisation empties the overlay's tables of
// sparks (guest 0x8013E070), trails (0x8013E4A8), shots (0x8013E7F8) and debris
// (0x8013F080). Leaves without a frame or arguments.
//
// Each is the shared table clear (shared/table_clear.h) over its table: the spark table is
// walked from its last entry down to entry 0, the others upward; the trail routine also puts
// the ring's fill index gv_stage_trail_next back to slot 0.
#include "psx_routine.h"
#include "guest/setpiece1/records.h"
#include "shared/table_clear.h"

using namespace psx;

namespace {
using shared::table_clear;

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
