// area17's copy of area05's proximity sound cue (slot_b/area05/proximity_cue.h), 0x29C0 bytes below
// area05's, with the distance 0xA00.
#include "slot_b/area05/proximity_cue.h"

namespace {
struct Cue {
    static constexpr uint32_t cue = 0x8013E9EC;
    static constexpr int16_t distance = 0xA00;
};
}  // namespace

PSX_ROUTINE_USING(8013E9EC, area05::proximity_cue<Cue>, 8013EA14, 8013EA24)
