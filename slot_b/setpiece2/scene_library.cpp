// setpiece2's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay. It has no model draw of its own.
#include "psx_routine.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"

namespace {
struct Setpiece2Library {
    static constexpr uint32_t bind_pack = 0x8013D1F0;     // binds pack entry a0 to model record a1
    static constexpr uint32_t pack_models = 0x80143D50;   // u32 per pack entry: its model resource
    static constexpr uint32_t pack_anims = 0x80143D60;    // u32 per pack entry: its animation block
    static constexpr uint32_t colour_table = 0x8013D290;  // lights the colour table, draws the parts
};
using L = Setpiece2Library;
}  // namespace

PSX_ROUTINE_USING(8013D1F0, scene_library::pack_binding<L>, 8013D280)
PSX_ROUTINE_USING(8013D290, scene_library::colour_table<L>, 8013D3DC)
