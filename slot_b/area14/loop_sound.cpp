// area14's copy of area03's looping-sound pair (slot_b/area03/machine.h): the start 0x1300
// bytes below area03's with the sound code 0x70AF, the stop 0xDDC bytes above area03's.
#include "slot_b/area03/machine.h"

namespace {
struct LoopSound {
    static constexpr uint32_t loop_start = 0x8013D374;
    static constexpr uint32_t loop_stop = 0x8013F490;
    static constexpr uint32_t sound_code = 0x70AF;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013D374, area03::loop_start<LoopSound>, 8013D3A0)
PSX_ROUTINE_USING(8013F490, area03::loop_stop<LoopSound>, 8013F4BC)
