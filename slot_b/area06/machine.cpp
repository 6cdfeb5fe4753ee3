// area06's copy of area03's triggered machine actor kind with its looping-sound pair and run
// effect (slot_b/area03/machine.h), 0x5EC bytes above area03's; the loop sound is 0x705D as there.
#include "slot_b/area03/machine.h"

namespace {
struct Machine {
    static constexpr uint32_t root = 0x8013ED60;
    static constexpr uint32_t loop_start = 0x8013EC60;
    static constexpr uint32_t loop_stop = 0x8013ECA0;
    static constexpr uint32_t run_effect = 0x8013ECE4;
    static constexpr uint32_t sound_code = 0x705D;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013EC60, area03::loop_start<Machine>, 8013EC8C)
PSX_ROUTINE_USING(8013ECA0, area03::loop_stop<Machine>, 8013ECCC)
PSX_ROUTINE_USING(8013ECE4, area03::run_effect<Machine>, 8013ED04, 8013ED50)
PSX_ROUTINE_USING(8013ED60, area03::machine_root<Machine>, 8013EDD4, 8013EDE0, 8013EE1C, 8013EE28, 8013EE34,
                  8013EE44, 8013EEC0, 8013EEC8, 8013EF08, 8013EF14, 8013EF60, 8013EF68)
