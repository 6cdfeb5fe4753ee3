// area08's copy of area02's free shot-record search (slot_b/area02/shot_library.h), 0x158 bytes
// below area02's, over 8 records of 20 bytes at 0x801412E0 (the highest of its 8 records first).
#include "slot_b/area02/shot_library.h"

namespace {
struct ShotSearch {
    static constexpr uint32_t search = 0x8013F49C;
    static constexpr uint32_t shots = 0x801412E0;
    static constexpr uint32_t shot_records = 8;
};
}  // namespace

PSX_ROUTINE_USING(8013F49C, area02::free_shot_search<ShotSearch>)
