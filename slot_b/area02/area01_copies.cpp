// The routines of area01 that area02 carries: the shot-firing kind's range test
// (slot_b/area01/shot_firing.h) 0x1444 bytes below area01's, and the script-start step
// handlers (slot_b/area01/script_starts.h) 0x3914 bytes below area01's, the first of them
// a second time as the overlay's first routine, which takes its resume pcs itself.
#include "slot_b/area01/script_starts.h"
#include "slot_b/area01/shot_firing.h"

namespace {
struct RangeTest {
    static constexpr uint32_t range_test = 0x80140FA0;
};
struct ScriptStarts {
    static constexpr uint32_t script_start = 0x8013EDA0;
    static constexpr uint32_t script_start_armed = 0x8013EE2C;
    static constexpr uint32_t item_skip = 0xE0;   // without an item: the step store alone
};
struct FirstScriptStart {
    static constexpr uint32_t script_start = 0x8013D000;
};
}  // namespace

PSX_ROUTINE_USING(80140FA0, area01::range_test<RangeTest>, 80140FC4)
PSX_ROUTINE_USING(8013D000, area01::script_start<FirstScriptStart>)
PSX_ROUTINE_USING(8013EDA0, area01::script_start<ScriptStarts>, 8013EDFC, 8013EE08)
PSX_ROUTINE_USING(8013EE2C, area01::script_start_armed<ScriptStarts>, 8013EEE0, 8013EEEC, 8013EF04)
