// area13's copy of area02's path stepper (guest 0x80140368, 0x2A1C bytes above area02's; a0 =
// scene entry): see slot_b/area02/path_stepper.h. The host resumes it after
// res_start_record_sound through its own export 0x80140504.
#include "psx_routine.h"
#include "slot_b/area02/path_stepper.h"

namespace {
struct PathStepper {
    static constexpr uint32_t code = 0x80140368;
};
}  // namespace

PSX_ROUTINE_USING(80140368, area02::path_stepper<PathStepper>, 80140504)
