// The counter decay with a bound that area06 carries 0x1FE0 bytes below area02's (guest
// 0x8013FA60): see slot_b/area02/trace_decay.h.
#include "psx_routine.h"
#include "slot_b/area02/trace_decay.h"

namespace {
struct TraceDecay {
    static constexpr uint32_t code = 0x8013FA60;
};
}  // namespace

PSX_ROUTINE_USING(8013FA60, area02::trace_decay<TraceDecay>)
