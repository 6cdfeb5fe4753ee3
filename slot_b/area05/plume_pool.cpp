// area05's copy of area03's plume pool (slot_b/area03/plume_pool.h), 0x8F0 bytes below
// area03's, with twelve records of its own at 0x801431B0; its set-up registers its own pool
// routine 0x8013FA20.
#include "slot_b/area03/plume_pool.h"

namespace {
struct Plumes {
    static constexpr uint32_t setup = 0x8013F904;
    static constexpr uint32_t search = 0x8013F948;
    static constexpr uint32_t start = 0x8013F984;
    static constexpr uint32_t routine = 0x8013FA20;
    static constexpr uint32_t plumes = 0x801431B0;
    static constexpr uint32_t count = 12;
};
}  // namespace

PSX_ROUTINE_USING(8013F904, area03::plume_setup<Plumes>, 8013F938)
PSX_ROUTINE_USING(8013F948, area03::plume_search<Plumes>)
// The body "also accepts ctx.pc at its own later block starts (0x801402A0 and 0x801402FC in the
// starter; ...)": 0x8013F9B0 and 0x8013FA0C here.
PSX_BODY_ACCEPTS(8013F984, 8013F9A0, 8013F9B0, 8013FA0C)
PSX_ROUTINE_USING(8013F984, area03::plume_start<Plumes>, 8013F9A0)
// The body "also accepts ctx.pc at its own later block starts (...; 0x80140338, 0x80140348 and
// 0x80140368 in the registered routine)": 0x8013FA48, 0x8013FA58 and 0x8013FA78 here.
PSX_BODY_ACCEPTS(8013FA20, 8013FA6C, 8013FA48, 8013FA58, 8013FA78)
PSX_ROUTINE_USING(8013FA20, area03::plume_routine<Plumes>, 8013FA6C)
