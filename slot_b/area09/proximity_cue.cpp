// area09's copy of area05's proximity sound cue (slot_b/area05/proximity_cue.h), 0x1768 bytes below
// area05's, with the distance 0xA00.
#include "slot_b/area05/proximity_cue.h"

namespace {
struct Cue {
    static constexpr uint32_t cue = 0x8013FC44;
    static constexpr int16_t distance = 0xA00;
};
}  // namespace

PSX_ROUTINE_USING(8013FC44, area05::proximity_cue<Cue>, 8013FC6C, 8013FC7C)
