// setpiece3's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay. It has no model draw of its own.
#include "psx_routine.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"

namespace {
struct Setpiece3Library {
    static constexpr uint32_t bind_pack = 0x8013D000;     // binds pack entry a0 to model record a1
    // The two pointer tables lie one word apart: slot 1 of the model table is slot 0 of the
    // animation table, and slot 1 of the animation table is the first word of the record
    // after it (0x80142338), which binding entry 1 writes and this overlay relies on.
    static constexpr uint32_t pack_models = 0x80142330;   // u32 per pack entry: its model resource
    static constexpr uint32_t pack_anims = 0x80142334;    // u32 per pack entry: its animation block
    static constexpr uint32_t colour_table = 0x8013D0A0;  // lights the colour table, draws the parts
};
using L = Setpiece3Library;
}  // namespace

PSX_ROUTINE_USING(8013D000, scene_library::pack_binding<L>, 8013D090)
PSX_ROUTINE_USING(8013D0A0, scene_library::colour_table<L>, 8013D1EC)
