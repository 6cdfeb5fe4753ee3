// area04's copies of area01's falling-object routines (slot_b/area01/falling_object.h): the
// shard set-up and burst over this module's own pool, registering this module's own shard
// routine, and the break-up and contact sphere, the break-up calling this module's burst.
#include "psx_routine.h"
#include "slot_b/area01/falling_object.h"

namespace {
struct Area04Falling {
    static constexpr uint32_t shard_setup = 0x8013DA9C;
    static constexpr uint32_t shard_burst = 0x8013DB44;
    static constexpr uint32_t shard_walker = 0x8013DE2C;  // area04's own per-frame routine
    static constexpr uint32_t breakup = 0x8013E11C;
    static constexpr uint32_t sphere = 0x8013E19C;
    static constexpr uint32_t shard_pool = 0x80142CE0;    // 20 shard_rec
};
using L = Area04Falling;
}  // namespace

PSX_ROUTINE_USING(8013DA9C, area01::shard_setup<L>, 8013DAC4, 8013DAF4, 8013DB00)
PSX_ROUTINE_USING(8013DB44, area01::shard_burst<L>)
PSX_ROUTINE_USING(8013E11C, area01::breakup<L>, 8013E140, 8013E148, 8013E154, 8013E174, 8013E18C)
PSX_ROUTINE_USING(8013E19C, area01::sphere<L>, 8013E1EC)
