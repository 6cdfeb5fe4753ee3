// area16's copy of area03's looping-sound pair (slot_b/area03/machine.h), 0x448 bytes below area03's,
// its start with the sound code 0x7065.
#include "slot_b/area03/machine.h"

namespace {
struct LoopSound {
    static constexpr uint32_t loop_start = 0x8013E22C;
    static constexpr uint32_t loop_stop = 0x8013E26C;
    static constexpr uint32_t sound_code = 0x7065;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013E22C, area03::loop_start<LoopSound>, 8013E258)
PSX_ROUTINE_USING(8013E26C, area03::loop_stop<LoopSound>, 8013E298)
