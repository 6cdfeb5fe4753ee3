// area12's copies of the pop-up turret's front contact sphere and periodic burst
// (slot_b/area02/turret_extras.h), 0x1928 bytes below area02's. Both export their plain
// entry only; their return points resume through it.
#include "slot_b/area02/turret_extras.h"

namespace {
struct TurretExtras {
    static constexpr uint32_t front_sphere = 0x8013EC50;
    static constexpr uint32_t burst = 0x8013ED48;
};
}  // namespace

PSX_ROUTINE_USING(8013EC50, area02::front_contact_sphere<TurretExtras>)
PSX_ROUTINE_USING(8013ED48, area02::burst_around<TurretExtras>)
