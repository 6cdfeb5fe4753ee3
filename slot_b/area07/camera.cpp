// area07's camera controller (slot_b/area07/camera.h) at 0x8013D000, the first routine of the
// module; it exports its plain entry only, its return points and the two blocks of its
// rounding resume through it.
#include "slot_b/area07/camera.h"

namespace {
struct Camera {
    static constexpr uint32_t code = 0x8013D000;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, area07::camera_controller<Camera>)
