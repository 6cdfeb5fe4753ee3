// area03's plume pool (slot_b/area03/plume_pool.h): six records at gv_plumes, fed by the
// firing emplacement's muzzle effects.
#include "slot_b/area03/plume_pool.h"

namespace {
struct Plumes {
    static constexpr uint32_t setup = plume_setup;
    static constexpr uint32_t search = plume_search;
    static constexpr uint32_t start = plume_start;
    static constexpr uint32_t routine = plume_routine;
    static constexpr uint32_t plumes = gv_plumes;
    static constexpr uint32_t count = plume_count;
};
}  // namespace

PSX_ROUTINE_USING(801401F4, area03::plume_setup<Plumes>, 80140228)
PSX_ROUTINE_USING(80140238, area03::plume_search<Plumes>)
// The body "also accepts ctx.pc at its own later block starts (0x801402A0 and 0x801402FC in the
// starter; ...)".
PSX_BODY_ACCEPTS(80140274, 80140290, 801402A0, 801402FC)
PSX_ROUTINE_USING(80140274, area03::plume_start<Plumes>, 80140290)
// The body "also accepts ctx.pc at its own later block starts (...; 0x80140338, 0x80140348 and
// 0x80140368 in the registered routine)".
PSX_BODY_ACCEPTS(80140310, 8014035C, 80140338, 80140348, 80140368)
PSX_ROUTINE_USING(80140310, area03::plume_routine<Plumes>, 8014035C)
