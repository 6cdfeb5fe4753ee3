// area04's copy of area02's free shot-record search (slot_b/area02/shot_library.h), 0x1460 bytes
// above area02's, over 8 records of 20 bytes at 0x801440F0 (the highest of its 8 records first).
#include "slot_b/area02/shot_library.h"

namespace {
struct ShotSearch {
    static constexpr uint32_t search = 0x80140A54;
    static constexpr uint32_t shots = 0x801440F0;
    static constexpr uint32_t shot_records = 8;
};
}  // namespace

PSX_ROUTINE_USING(80140A54, area02::free_shot_search<ShotSearch>)
