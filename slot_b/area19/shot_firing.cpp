// area19's copy of area01's shot-firing actor kind (slot_b/area01/shot_firing.h), 0x5218
// bytes below area01's; its shot step is the overlay's first routine.
#include "slot_b/area01/shot_firing.h"

namespace {
struct ShotFiring {
    static constexpr uint32_t shot_step = 0x8013D000;
    static constexpr uint32_t launch = 0x8013D0D0;
    static constexpr uint32_t range_test = 0x8013D1CC;
    static constexpr uint32_t start_attack = 0x8013D200;
    static constexpr uint32_t aim = 0x8013D254;
    static constexpr uint32_t root = 0x8013D2BC;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, area01::shot_step<ShotFiring>, 8013D07C, 8013D0A8)
PSX_ROUTINE_USING(8013D0D0, area01::launch<ShotFiring>, 8013D1A8)
PSX_ROUTINE_USING(8013D1CC, area01::range_test<ShotFiring>, 8013D1F0)
PSX_ROUTINE_USING(8013D200, area01::start_attack<ShotFiring>, 8013D214, 8013D240)
PSX_ROUTINE_USING(8013D254, area01::aim<ShotFiring>, 8013D2AC)
PSX_ROUTINE_USING(8013D2BC, area01::shot_firing_root<ShotFiring>, 8013D388, 8013D390, 8013D3C8, 8013D410, 8013D47C, 8013D484)
