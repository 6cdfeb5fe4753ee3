// area04's copies of three of area02's shot-library routines (slot_b/area02/shot_library.h)
// that its shot thrower and shot routine call: the extra model slot set-up 0x13E8 bytes above
// area02's, the floor test and the trail effect (kind 4) 0x114C bytes above.
#include "slot_b/area02/shot_library.h"

namespace {
struct ModelSlot {
    static constexpr uint32_t model_setup = 0x80140898;
};
struct FloorTest {
    static constexpr uint32_t floor_test = 0x80140BC8;
};
struct TrailEffect {
    static constexpr uint32_t point_fx = 0x80140C0C;
    static constexpr int16_t fx_kind = 4;
};
}  // namespace

PSX_ROUTINE_USING(80140898, area02::model_slot_setup<ModelSlot>, 801408C4, 801408D0)
PSX_ROUTINE_USING(80140BC8, area02::floor_test<FloorTest>, 80140BEC)
PSX_ROUTINE_USING(80140C0C, area02::point_effect<TrailEffect>, 80140C3C)
