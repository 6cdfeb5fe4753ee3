// area02's viewpoint routines (slot_b/area02/viewpoints.h): the player vector copy, the orbit
// view and the side view, each with the entries at its calls' return addresses.
#include "guest/area02/viewpoints.h"
#include "slot_b/area02/viewpoints.h"

namespace {
struct Viewpoints {
    static constexpr uint32_t copy = 0x8013F000;
    static constexpr uint32_t vec_copy = gv_a02_player_vec_copy;
    static constexpr uint32_t orbit = 0x8013F148;
    static constexpr uint32_t side = 0x8013F37C;
};
}  // namespace

PSX_ROUTINE_USING(8013F000, area02::player_vec_copy<Viewpoints>, 8013F040, 8013F048)
PSX_ROUTINE_USING(8013F148, area02::orbit_view<Viewpoints>, 8013F164, 8013F194, 8013F220, 8013F244, 8013F2B8,
                  8013F2F8, 8013F32C, 8013F340, 8013F358)
PSX_ROUTINE_USING(8013F37C, area02::side_view<Viewpoints>, 8013F3C4, 8013F440, 8013F498)
