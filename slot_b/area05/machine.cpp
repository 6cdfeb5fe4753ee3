// area05's copy of area03's triggered machine actor kind with its looping-sound pair and run
// effect (slot_b/area03/machine.h), 0x2828 bytes above area03's; the loop sound is 0x705D as there.
#include "slot_b/area03/machine.h"

namespace {
struct Machine {
    static constexpr uint32_t root = 0x80140F9C;
    static constexpr uint32_t loop_start = 0x80140E9C;
    static constexpr uint32_t loop_stop = 0x80140EDC;
    static constexpr uint32_t run_effect = 0x80140F20;
    static constexpr uint32_t sound_code = 0x705D;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(80140E9C, area03::loop_start<Machine>, 80140EC8)
PSX_ROUTINE_USING(80140EDC, area03::loop_stop<Machine>, 80140F08)
PSX_ROUTINE_USING(80140F20, area03::run_effect<Machine>, 80140F40, 80140F8C)
PSX_ROUTINE_USING(80140F9C, area03::machine_root<Machine>, 80141010, 8014101C, 80141058, 80141064, 80141070,
                  80141080, 801410FC, 80141104, 80141144, 80141150, 8014119C, 801411A4)
