// area14's copy of area08's effect burst (slot_b/area08/effect_burst.h), 0x180 higher.
#include "slot_b/area08/effect_burst.h"

namespace {
struct Area14Burst {
    static constexpr uint32_t code = 0x8013D180;
};
}  // namespace

PSX_ROUTINE_USING(8013D180, area08::effect_burst_code<Area14Burst>, 8013D1DC, 8013D258)
