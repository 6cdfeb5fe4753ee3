// area19's copy of area02's path stepper (guest 0x8013E54C, 0xC00 bytes above area02's; a0 =
// scene entry): see slot_b/area02/path_stepper.h. The host resumes it after
// res_start_record_sound through its own export 0x8013E6E8.
#include "psx_routine.h"
#include "slot_b/area02/path_stepper.h"

namespace {
struct PathStepper {
    static constexpr uint32_t code = 0x8013E54C;
};
}  // namespace

PSX_ROUTINE_USING(8013E54C, area02::path_stepper<PathStepper>, 8013E6E8)
