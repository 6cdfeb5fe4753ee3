// area03's orbiting sphere actor kind (slot_b/area03/orbit_sphere.h).
#include "slot_b/area03/orbit_sphere.h"

namespace {
struct OrbitSphere {
    static constexpr uint32_t root = 0x8013E340;
    static constexpr bool whole_floor = false;
};
}  // namespace

// The body resumes after the set-up: at the return points and the block starts from there on.
PSX_BODY_ACCEPTS(8013E340, 8013E434, 8013E444, 8013E450, 8013E460, 8013E468, 8013E474, 8013E484, 8013E48C,
                 8013E494, 8013E4A8, 8013E4D0, 8013E4E0, 8013E4E4, 8013E4F8, 8013E52C, 8013E530, 8013E53C,
                 8013E544, 8013E548, 8013E560, 8013E564, 8013E57C, 8013E5A8, 8013E610, 8013E640, 8013E65C)
PSX_ROUTINE_USING(8013E340, area03::orbit_sphere<OrbitSphere>, 8013E434, 8013E450, 8013E474, 8013E484, 8013E494,
                  8013E57C, 8013E5A8, 8013E610, 8013E640, 8013E65C)
