// area10's copy of area06's shot floor test (slot_b/area06/shooter.h), 0xCC4 bytes above it.
#include "slot_b/area06/shooter.h"

namespace {
struct ShotFloor {
    static constexpr uint32_t floor_test = 0x8013EF68;
};
}  // namespace

PSX_ROUTINE_USING(8013EF68, area06::shooting_floor_test<ShotFloor>, 8013EF8C)
