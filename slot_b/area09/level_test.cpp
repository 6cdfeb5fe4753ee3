// area09's copy of area05's input-level test (slot_b/area05/level_test.h) at the same address:
// v0 = 1 when either input level is above 400. The catcher's tail asks it while carrying.
#include "slot_b/area05/level_test.h"

namespace {
struct Above400 {
    static constexpr uint32_t code = 0x8013D000;
    static constexpr int16_t limit = 400;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, area05::level_test<Above400>)
