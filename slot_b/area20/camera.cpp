// area20's copy of area07's camera controller (slot_b/area07/camera.h), 0x5C4 bytes above
// area07's. No routine of area20 calls it.
#include "slot_b/area07/camera.h"

namespace {
struct Camera {
    static constexpr uint32_t code = 0x8013D5C4;
};
}  // namespace

PSX_ROUTINE_USING(8013D5C4, area07::camera_controller<Camera>)
