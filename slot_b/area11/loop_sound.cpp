// area11's copy of area03's looping-sound pair (slot_b/area03/machine.h), 0x454 bytes below area03's,
// its start with the sound code 0x7066.
#include "slot_b/area03/machine.h"

namespace {
struct LoopSound {
    static constexpr uint32_t loop_start = 0x8013E220;
    static constexpr uint32_t loop_stop = 0x8013E260;
    static constexpr uint32_t sound_code = 0x7066;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013E220, area03::loop_start<LoopSound>, 8013E24C)
PSX_ROUTINE_USING(8013E260, area03::loop_stop<LoopSound>, 8013E28C)
