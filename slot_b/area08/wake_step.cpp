// area08's copy of the wake step, the warden's home check: its own home-range test at
// 0x8013D520 decides, and a warden beyond its home range goes to state 11 (the walk home).
// The return point of the test's call (0x8013D58C) has its wrapper.
#include "guest/area08/warden.h"
#include "slot_b/area01/wake_step.h"

namespace {
struct Area08Wake {
    static constexpr uint32_t code = area08::warden_home_check;
    static constexpr uint32_t wake_test = area08::warden_home_test;
    static constexpr int32_t woken_state = 11;
};
}  // namespace

PSX_ROUTINE_USING(8013D578, area01::wake_step<Area08Wake>, 8013D58C)
