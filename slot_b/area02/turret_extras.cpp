// area02's own instance of the pop-up turret's front contact sphere and periodic burst
// (slot_b/area02/turret_extras.h).
#include "slot_b/area02/turret_extras.h"

namespace {
struct TurretExtras {
    static constexpr uint32_t front_sphere = 0x80140578;
    static constexpr uint32_t burst = 0x80140670;
};
}  // namespace

PSX_ROUTINE_USING(80140578, area02::front_contact_sphere<TurretExtras>, 801405CC, 8014065C)
PSX_ROUTINE_USING(80140670, area02::burst_around<TurretExtras>, 80140744, 8014078C, 801407AC, 801407B8, 801407C4)
