// area12's copies of the pop-up turret's front contact sphere and periodic burst
// (slot_b/area02/turret_extras.h), 0x1928 bytes below area02's, each with the entries at its
// calls' return addresses.
#include "slot_b/area02/turret_extras.h"

namespace {
struct TurretExtras {
    static constexpr uint32_t front_sphere = 0x8013EC50;
    static constexpr uint32_t burst = 0x8013ED48;
};
}  // namespace

PSX_ROUTINE_USING(8013EC50, area02::front_contact_sphere<TurretExtras>, 8013ECA4, 8013ED34)
PSX_ROUTINE_USING(8013ED48, area02::burst_around<TurretExtras>, 8013EE1C, 8013EE64, 8013EE84, 8013EE90, 8013EE9C)
