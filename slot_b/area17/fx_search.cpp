// area17's copy of the effect pool's free-record search, over its own pool words.
#include "psx_routine.h"
#include "slot_b/area01/fx_search.h"

namespace {
struct Area17Pool {
    static constexpr uint32_t code = 0x8013D8A4;
    static constexpr uint32_t count = 0x8013F8B0;   // s32: records in the pool
    static constexpr uint32_t pool = 0x8013F8B4;    // u32: guest address of record 0
};
}  // namespace

PSX_ROUTINE_USING(8013D8A4, area01::fx_search<Area17Pool>)
