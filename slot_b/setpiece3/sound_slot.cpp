// setpiece3's looping-sound slot (shared/loop_sound_slot.h) at guest 0x8013D9A8, with its
// handle in gv_sp3_sound_handle.
#include "shared/loop_sound_slot.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"

namespace {
struct Stage3Slot {
    static constexpr uint32_t code = reset_sound;
    static constexpr uint32_t handle = gv_sp3_sound_handle;
};
}  // namespace

PSX_ROUTINE_USING(8013D9A8, shared::loop_sound_reset<Stage3Slot>)
PSX_ROUTINE_USING(8013D9B8, shared::loop_sound_start<Stage3Slot>, 8013D9CC)
PSX_ROUTINE_USING(8013D9E0, shared::loop_sound_stop<Stage3Slot>, 8013DA00)
