// area18's copy of area06's shot floor test (slot_b/area06/shooter.h), 0x914 bytes below it.
#include "slot_b/area06/shooter.h"

namespace {
struct ShotFloor {
    static constexpr uint32_t floor_test = 0x8013D990;
};
}  // namespace

PSX_ROUTINE_USING(8013D990, area06::shooting_floor_test<ShotFloor>, 8013D9B4)
