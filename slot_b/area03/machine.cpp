// area03's triggered machine actor kind with its looping-sound pair and run effect
// (slot_b/area03/machine.h), and the pair's second instance that the drop-in actor calls, its
// start taking the sound code from a1.
#include "slot_b/area03/machine.h"

namespace {
struct Machine {
    static constexpr uint32_t root = 0x8013E774;
    static constexpr uint32_t loop_start = 0x8013E674;
    static constexpr uint32_t loop_stop = 0x8013E6B4;
    static constexpr uint32_t run_effect = 0x8013E6F8;
    static constexpr uint32_t sound_code = 0x705D;
    static constexpr bool code_from_a1 = false;
};
struct DropInLoop {
    static constexpr uint32_t loop_start = 0x8013F170;
    static constexpr uint32_t loop_stop = 0x8013F1B0;
    static constexpr uint32_t sound_code = 0;
    static constexpr bool code_from_a1 = true;
};
}  // namespace

// The body resumes at "a resume point or a block start after one".
PSX_BODY_FROM(8013E674, 0x8013E6A0)
PSX_ROUTINE_USING(8013E674, area03::loop_start<Machine>, 8013E6A0)
// The body resumes at "a resume point or a block start after one".
PSX_BODY_FROM(8013E6B4, 0x8013E6E0)
PSX_ROUTINE_USING(8013E6B4, area03::loop_stop<Machine>, 8013E6E0)
// The body resumes at "a resume point or a block start after one".
PSX_BODY_FROM(8013E6F8, 0x8013E718)
PSX_ROUTINE_USING(8013E6F8, area03::run_effect<Machine>, 8013E718, 8013E764)
// The body holds "the end of the set-up and all per-frame work" and resumes at "a resume point or
// a block start after one".
PSX_BODY_FROM(8013E774, 0x8013E7E8)
PSX_ROUTINE_USING(8013E774, area03::machine_root<Machine>, 8013E7E8, 8013E7F4, 8013E830, 8013E83C, 8013E848,
                  8013E858, 8013E8D4, 8013E8DC, 8013E91C, 8013E928, 8013E974, 8013E97C)
PSX_ROUTINE_USING(8013F170, area03::loop_start<DropInLoop>, 8013F19C)
PSX_ROUTINE_USING(8013F1B0, area03::loop_stop<DropInLoop>, 8013F1DC)
