// area03's orbiting sphere actor kind (slot_b/area03/orbit_sphere.h).
#include "slot_b/area03/orbit_sphere.h"

namespace {
struct OrbitSphere {
    static constexpr uint32_t root = 0x8013E340;
    static constexpr bool whole_floor = false;
};
}  // namespace

// The body runs "the end of the set-up and all per-frame work" and resumes at "a resume point or
// a block start after one".
PSX_BODY_FROM(8013E340, 0x8013E434)
PSX_ROUTINE_USING(8013E340, area03::orbit_sphere<OrbitSphere>, 8013E434, 8013E450, 8013E474, 8013E484, 8013E494,
                  8013E57C, 8013E5A8, 8013E610, 8013E640, 8013E65C)
