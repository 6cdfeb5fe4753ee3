// setpiece1's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay.
#include "psx_routine.h"
#include "guest/setpiece1/records.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"

namespace {
struct Setpiece1Library {
    static constexpr uint32_t bind_pack = 0x8013D000;             // binds pack entry a0 to model record a1
    static constexpr uint32_t pack_models = gv_stage_pack_models;  // 10 u32: model resource per pack entry
    static constexpr uint32_t pack_anims = gv_stage_pack_anims;    // 10 u32: animation block per pack entry
    static constexpr uint32_t colour_table = 0x8013D0A0;          // lights the colour table, draws the parts
    static constexpr uint32_t model_draw = 0x8013D1FC;            // culls, poses and draws one model record
    static constexpr uint32_t model_parts = colour_table;         // where the model draw hands the model on
};
using L = Setpiece1Library;
}  // namespace

PSX_ROUTINE_USING(8013D000, scene_library::pack_binding<L>, 8013D090)
PSX_ROUTINE_USING(8013D0A0, scene_library::colour_table<L>, 8013D1EC)
PSX_ROUTINE_USING(8013D1FC, scene_library::model_draw<L>, 8013D230, 8013D238, 8013D264, 8013D2C0, 8013D2CC, 8013D2D8,
                  8013D2E0, 8013D31C)
