// area05's two input-level tests of the challenge object (slot_b/area05/level_test.h): above
// 400 at 0x8013D000, above 1600 at 0x8013D040.
#include "slot_b/area05/level_test.h"

namespace {
struct Above400 {
    static constexpr uint32_t code = 0x8013D000;
    static constexpr int16_t limit = 400;
};
struct Above1600 {
    static constexpr uint32_t code = 0x8013D040;
    static constexpr int16_t limit = 1600;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, area05::level_test<Above400>)
PSX_ROUTINE_USING(8013D040, area05::level_test<Above1600>)
