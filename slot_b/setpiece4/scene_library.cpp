// setpiece4's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay. It has no colour-table routine (its model draw hands
// the posed model to the overlay's own part drawer at 0x8013D324), no collision bodies and
// no particle burst.
#include "psx_routine.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"
#include "slot_b/scene_library/scene_query.h"
#include "slot_b/scene_library/vibrations.h"

namespace {
struct Stage4Library {
    static constexpr uint32_t bind_pack = 0x8013D10C;     // binds pack entry a0 to model record a1
    static constexpr uint32_t pack_models = 0x80140870;   // u32 per pack entry: its model resource
    static constexpr uint32_t pack_anims = 0x80140898;    // u32 per pack entry: its animation block
    static constexpr uint32_t model_draw = 0x8013D43C;    // culls, poses and draws one model record
    static constexpr uint32_t model_parts = 0x8013D324;   // the overlay's own part drawer
    static constexpr uint32_t vibration_strong = 0x8013D000;  // strength 200, 10 frames
    static constexpr uint32_t vibration_weak = 0x8013D028;    // strength 60, 2 frames
    static constexpr uint32_t vibration_medium = 0x8013D050;  // strength 120, 2 frames
    static constexpr uint32_t scene_query = 0x8013D078;       // res_scene_query of a random kind
};
using L = Stage4Library;
using namespace scene_library;
}  // namespace

PSX_ROUTINE_USING(8013D10C, pack_binding<L>, 8013D19C)
PSX_ROUTINE_USING(8013D43C, model_draw<L>, 8013D470, 8013D478, 8013D4A4, 8013D500, 8013D50C, 8013D518,
                  8013D520, 8013D55C)

PSX_ROUTINE_USING(8013D000, vibration_request<strong_vibration<L>>, 8013D018)
PSX_ROUTINE_USING(8013D028, vibration_request<weak_vibration<L>>, 8013D040)
PSX_ROUTINE_USING(8013D050, vibration_request<medium_vibration<L>>, 8013D068)
PSX_ROUTINE_USING(8013D078, scene_query<L>, 8013D0FC)
