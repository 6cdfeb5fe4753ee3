// area02's path stepper (guest 0x8013D94C; a0 = scene entry): see
// slot_b/area02/path_stepper.h. The host resumes it after res_start_record_sound.
#include "psx_routine.h"
#include "slot_b/area02/path_stepper.h"

namespace {
struct PathStepper {
    static constexpr uint32_t code = 0x8013D94C;
};
}  // namespace

PSX_ROUTINE_USING(8013D94C, area02::path_stepper<PathStepper>, 8013DAE8)
