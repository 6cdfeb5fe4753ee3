// area12's copies of area02's free shot-record search and shot launch
// (slot_b/area02/shot_library.h), 0x2134 bytes below area02's, over its own four shot
// records at 0x80141738. Both export their plain entry only; their return points resume
// through it.
#include "slot_b/area02/shot_library.h"

namespace {
struct ShotLibrary {
    static constexpr uint32_t search = 0x8013D4C0;
    static constexpr uint32_t launch = 0x8013D4FC;
    static constexpr uint32_t shots = 0x80141738;
    static constexpr uint32_t shot_records = 4;
};
}  // namespace

PSX_ROUTINE_USING(8013D4C0, area02::free_shot_search<ShotLibrary>)
PSX_ROUTINE_USING(8013D4FC, area02::launch_shot<ShotLibrary>)
