// area07's copy of area02's path stepper (guest 0x80141134, 0x37E8 bytes above area02's; a0 =
// scene entry): see slot_b/area02/path_stepper.h. Its resume after res_start_record_sound,
// 0x801412D0, has its own entry.
#include "psx_routine.h"
#include "slot_b/area02/path_stepper.h"

namespace {
struct PathStepper {
    static constexpr uint32_t code = 0x80141134;
};
}  // namespace

PSX_ROUTINE_USING(80141134, area02::path_stepper<PathStepper>, 801412D0)
