// area04's dive step (slot_b/area04/diver.h), which area15 carries 0x24C0 bytes below area04's
// as its swooping flyer's attack step, ending a run through area15's homeward start.
#include "slot_b/area04/diver.h"

namespace {
struct Diver {
    static constexpr uint32_t dive_step = 0x8013F0F8;
    static constexpr uint32_t enter_return = 0x8013EF6C;
};
static_assert(Diver::dive_step == 0x801415B8 - 0x24C0);
}  // namespace

PSX_ROUTINE_USING(8013F0F8, area04::diving_step<Diver>, 8013F110, 8013F124, 8013F14C, 8013F170, 8013F180,
                  8013F1C4, 8013F208)
