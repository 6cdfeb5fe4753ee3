// area11's copy of the pop-up turret's periodic burst (slot_b/area02/turret_extras.h),
// 0x140C bytes below area02's, with the wrappers of its return points: after res_cos, res_sin,
// res_spawn_effect and the first sound, and the shared end (the second sound's return). The
// copy ends at 0x8013F3D0, where the large actor's set-up begins.
#include "slot_b/area02/turret_extras.h"

namespace {
struct TurretExtras {
    static constexpr uint32_t burst = 0x8013F264;
};
}  // namespace

PSX_ROUTINE_USING(8013F264, area02::burst_around<TurretExtras>, 8013F338, 8013F380, 8013F3A0, 8013F3AC, 8013F3B8)
