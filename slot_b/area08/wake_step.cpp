// area08's copy of the wake step: its own wake test at 0x8013D520 decides, and a woken
// actor goes to state 11.
#include "slot_b/area01/wake_step.h"

namespace {
struct Area08Wake {
    static constexpr uint32_t code = 0x8013D578;
    static constexpr uint32_t wake_test = 0x8013D520;
    static constexpr int32_t woken_state = 11;
};
}  // namespace

PSX_ROUTINE_USING(8013D578, area01::wake_step<Area08Wake>)
