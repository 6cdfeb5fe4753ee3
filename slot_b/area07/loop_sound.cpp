// area07's copy of area03's looping-sound pair (slot_b/area03/machine.h), 0x210 bytes above area03's,
// its start with the sound code 0x7065.
#include "guest/area07/guardian_fx.h"
#include "slot_b/area03/machine.h"

namespace {
struct LoopSound {
    static constexpr uint32_t loop_start = area07::loop_sound_start;
    static constexpr uint32_t loop_stop = area07::loop_sound_stop;
    static constexpr uint32_t sound_code = 0x7065;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013E884, area03::loop_start<LoopSound>, 8013E8B0)
PSX_ROUTINE_USING(8013E8C4, area03::loop_stop<LoopSound>, 8013E8F0)
