// area13's copy of area03's looping-sound pair (slot_b/area03/machine.h), 0xF8 bytes below area03's,
// its start with the sound code 0x70B0.
#include "slot_b/area03/machine.h"

namespace {
struct LoopSound {
    static constexpr uint32_t loop_start = 0x8013E57C;
    static constexpr uint32_t loop_stop = 0x8013E5BC;
    static constexpr uint32_t sound_code = 0x70B0;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013E57C, area03::loop_start<LoopSound>, 8013E5A8)
PSX_ROUTINE_USING(8013E5BC, area03::loop_stop<LoopSound>, 8013E5E8)
