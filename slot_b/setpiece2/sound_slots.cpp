// setpiece2's two looping-sound slots (shared/loop_sound_slot.h): slot A at guest 0x8013DB98
// with its handle in sp2_loop_sound_a, slot B at 0x8013DC00 with sp2_loop_sound_b. The mode
// initialisation resets both; the main sequencer starts and stops slot A with sounds 0xBC
// and 0xBE and slot B with 0xBB.
#include "shared/loop_sound_slot.h"
#include "guest/setpiece2/records.h"

namespace {
struct SlotA {
    static constexpr uint32_t code = 0x8013DB98;
    static constexpr uint32_t handle = sp2_loop_sound_a;
};
struct SlotB {
    static constexpr uint32_t code = 0x8013DC00;
    static constexpr uint32_t handle = sp2_loop_sound_b;
};
}  // namespace

PSX_ROUTINE_USING(8013DB98, shared::loop_sound_reset<SlotA>)
PSX_ROUTINE_USING(8013DBA8, shared::loop_sound_start<SlotA>, 8013DBBC)
PSX_ROUTINE_USING(8013DBD0, shared::loop_sound_stop<SlotA>, 8013DBF0)
PSX_ROUTINE_USING(8013DC00, shared::loop_sound_reset<SlotB>)
PSX_ROUTINE_USING(8013DC10, shared::loop_sound_start<SlotB>, 8013DC24)
PSX_ROUTINE_USING(8013DC38, shared::loop_sound_stop<SlotB>, 8013DC58)
