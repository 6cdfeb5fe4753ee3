// area07's copy of area02's free shot-record search (slot_b/area02/shot_library.h), 0x2348 bytes
// below area02's, over 4 records of 20 bytes at 0x80141DF0 (the highest of its 4 records first).
#include "guest/area07/shots.h"
#include "slot_b/area02/shot_library.h"

namespace {
struct ShotSearch {
    static constexpr uint32_t search = area07::shot_find_free;
    static constexpr uint32_t shots = area07::gv_shots;
    static constexpr uint32_t shot_records = area07::shot_count;
};
}  // namespace

PSX_ROUTINE_USING(8013D2AC, area02::free_shot_search<ShotSearch>)
