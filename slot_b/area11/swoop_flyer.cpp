// area11's copy of area05's swooping flyer (slot_b/area05/swoop_flyer.h): its five routines
// 0x2D9C below area05's. The set-up calls area11's empty routine 0x8013D7B0 where area05
// starts its looping sound; the frame's contact tail 0x8013D810 and the removal 0x8013D7C0 are
// area11's own (they call an empty routine where area05 stops the sound).
#include "slot_b/area05/swoop_flyer.h"

namespace {
struct Area11Flyer {
    static constexpr uint32_t climb = 0x8013D85C;
    static constexpr uint32_t dive_step = 0x8013D8E8;
    static constexpr uint32_t return_step = 0x8013D93C;
    static constexpr uint32_t setup = 0x8013D9C4;
    static constexpr uint32_t update = 0x8013DA5C;
    static constexpr uint32_t sound_start = 0x8013D7B0;   // returns at once
    static constexpr uint32_t tail = 0x8013D810;
    static constexpr uint32_t removal = 0x8013D7C0;
};
using L = Area11Flyer;
}  // namespace

PSX_ROUTINE_USING(8013D85C, area05::swoop_climb<L>, 8013D884, 8013D8B8)
PSX_ROUTINE_USING(8013D8E8, area05::swoop_dive_step<L>, 8013D900, 8013D924, 8013D92C)
PSX_ROUTINE_USING(8013D93C, area05::swoop_return_step<L>, 8013D984, 8013D990, 8013D9AC, 8013D9B4)
PSX_ROUTINE_USING(8013D9C4, area05::swoop_setup<L>, 8013DA2C, 8013DA38)
PSX_ROUTINE_USING(8013DA5C, area05::swoop_update<L>, 8013DA90, 8013DAE4, 8013DAF0, 8013DB28, 8013DB70,
                  8013DB80, 8013DB8C, 8013DBA0, 8013DBD4, 8013DBE4, 8013DBFC, 8013DC1C, 8013DC78,
                  8013DCC0)
