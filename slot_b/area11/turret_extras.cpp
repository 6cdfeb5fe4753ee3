// area11's copy of the pop-up turret's periodic burst (slot_b/area02/turret_extras.h),
// 0x140C bytes below area02's. It exports its plain entry only; its return points resume
// through it.
#include "slot_b/area02/turret_extras.h"

namespace {
struct TurretExtras {
    static constexpr uint32_t burst = 0x8013F264;
};
}  // namespace

PSX_ROUTINE_USING(8013F264, area02::burst_around<TurretExtras>)
