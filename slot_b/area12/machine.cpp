// area12's copy of area03's triggered machine actor kind with its looping-sound pair and run
// effect (slot_b/area03/machine.h), 0x12B8 bytes above area03's; the loop sound is 0x705D as there.
#include "slot_b/area03/machine.h"

namespace {
struct Machine {
    static constexpr uint32_t root = 0x8013FA2C;
    static constexpr uint32_t loop_start = 0x8013F92C;
    static constexpr uint32_t loop_stop = 0x8013F96C;
    static constexpr uint32_t run_effect = 0x8013F9B0;
    static constexpr uint32_t sound_code = 0x705D;
    static constexpr bool code_from_a1 = false;
};
}  // namespace

PSX_ROUTINE_USING(8013F92C, area03::loop_start<Machine>, 8013F958)
PSX_ROUTINE_USING(8013F96C, area03::loop_stop<Machine>, 8013F998)
PSX_ROUTINE_USING(8013F9B0, area03::run_effect<Machine>, 8013F9D0, 8013FA1C)
PSX_ROUTINE_USING(8013FA2C, area03::machine_root<Machine>, 8013FAA0, 8013FAAC, 8013FAE8, 8013FAF4, 8013FB00,
                  8013FB10, 8013FB8C, 8013FB94, 8013FBD4, 8013FBE0, 8013FC2C, 8013FC34)
