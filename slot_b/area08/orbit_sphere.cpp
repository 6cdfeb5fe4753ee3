// area08's copy of area03's orbiting sphere actor kind (slot_b/area03/orbit_sphere.h), 0xC7C
// bytes above area03's; it hands res_draw_shadow the floor word whole, so its exit block lies
// 4 bytes closer.
#include "slot_b/area03/orbit_sphere.h"

namespace {
struct OrbitSphere {
    static constexpr uint32_t root = 0x8013EFBC;
    static constexpr bool whole_floor = true;
};
}  // namespace

PSX_ROUTINE_USING(8013EFBC, area03::orbit_sphere<OrbitSphere>, 8013F0B0, 8013F0CC, 8013F0F0, 8013F100, 8013F110,
                  8013F1F8, 8013F224, 8013F28C, 8013F2BC, 8013F2D4)
