// area11's copy of area05's input-level test above 1600 (slot_b/area05/level_test.h), 0x730
// bytes above area05's 0x8013D040; plain entry only.
#include "slot_b/area05/level_test.h"

namespace {
struct Above1600 {
    static constexpr uint32_t code = 0x8013D770;
    static constexpr int16_t limit = 1600;
};
}  // namespace

PSX_ROUTINE_USING(8013D770, area05::level_test<Above1600>)
