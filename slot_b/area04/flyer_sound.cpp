// area04's swooping-flyer sound stop, removal and release (slot_b/area04/flyer_sound.h).
#include "slot_b/area04/flyer_sound.h"

namespace {
struct Area04FlyerSound {
    static constexpr uint32_t stop = 0x8013E5FC;
    static constexpr uint32_t removal = 0x8013E620;
    static constexpr uint32_t release = 0x8013E670;
};
using L = Area04FlyerSound;
}  // namespace

PSX_ROUTINE_USING(8013E5FC, area04::flyer_stop<L>, 8013E610)
PSX_ROUTINE_USING(8013E620, area04::flyer_removal<L>, 8013E634, 8013E648, 8013E654, 8013E660)
PSX_ROUTINE_USING(8013E670, area04::flyer_release<L>, 8013E69C, 8013E6A4, 8013E6AC)
