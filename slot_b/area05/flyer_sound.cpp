// area05's copies of area04's swooping-flyer sound stop and removal
// (slot_b/area04/flyer_sound.h), 0x1F3C above area04's; the removal calls this module's own
// stop.
#include "slot_b/area04/flyer_sound.h"

namespace {
struct Area05FlyerSound {
    static constexpr uint32_t stop = 0x80140538;
    static constexpr uint32_t removal = 0x8014055C;
};
using L = Area05FlyerSound;
}  // namespace

PSX_ROUTINE_USING(80140538, area04::flyer_stop<L>, 8014054C)
PSX_ROUTINE_USING(8014055C, area04::flyer_removal<L>, 80140570, 80140584, 80140590, 8014059C)
