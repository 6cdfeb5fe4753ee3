// setpiece4's copy of the scene library's vibration requests and scene query
// (slot_b/scene_library), at the addresses of this overlay. It carries no collision bodies
// and no particle burst.
#include "psx_routine.h"
#include "slot_b/scene_library/scene_query.h"
#include "slot_b/scene_library/vibrations.h"

namespace {
struct Setpiece4Bodies {
    static constexpr uint32_t vibration_strong = 0x8013D000;  // strength 200, 10 frames
    static constexpr uint32_t vibration_weak = 0x8013D028;    // strength 60, 2 frames
    static constexpr uint32_t vibration_medium = 0x8013D050;  // strength 120, 2 frames
    static constexpr uint32_t scene_query = 0x8013D078;       // res_scene_query of a random kind
};
using L = Setpiece4Bodies;
using namespace scene_library;
}  // namespace

PSX_ROUTINE_USING(8013D000, vibration_request<strong_vibration<L>>, 8013D018)
PSX_ROUTINE_USING(8013D028, vibration_request<weak_vibration<L>>, 8013D040)
PSX_ROUTINE_USING(8013D050, vibration_request<medium_vibration<L>>, 8013D068)
PSX_ROUTINE_USING(8013D078, scene_query<L>, 8013D0FC)
