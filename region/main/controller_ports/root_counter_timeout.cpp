// The controller library's root-counter-2 time-outs (guest 0x8012C180 arm, 0x8012C1A0
// test): the same code as the frontend overlay's serial-driver pair, over the region
// program's two words. See shared/root_counter_timeout.h.
#include "psx_routine.h"
#include "shared/root_counter_timeout.h"

namespace {
struct RegionTimeout {
    static constexpr uint32_t arm = 0x8012C180;
    static constexpr uint32_t start = 0x80170E48;   // u32: the count when armed
    static constexpr uint32_t limit = 0x80170E4C;   // u32: the time-out length in units
};
}  // namespace

PSX_ROUTINE_USING(8012C180, shared::timeout_arm<RegionTimeout>)
PSX_ROUTINE_USING(8012C1A0, shared::timeout_test<RegionTimeout>)
