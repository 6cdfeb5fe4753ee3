// area01's shot-firing actor kind (slot_b/area01/shot_firing.h) at its own addresses.
#include "slot_b/area01/shot_firing.h"

namespace {
struct ShotFiring {
    static constexpr uint32_t shot_step = 0x80142218;
    static constexpr uint32_t launch = 0x801422E8;
    static constexpr uint32_t range_test = 0x801423E4;
    static constexpr uint32_t start_attack = 0x80142418;
    static constexpr uint32_t aim = 0x8014246C;
    static constexpr uint32_t root = 0x801424D4;
};
}  // namespace

PSX_ROUTINE_USING(80142218, area01::shot_step<ShotFiring>, 80142294, 801422C0)
PSX_ROUTINE_USING(801422E8, area01::launch<ShotFiring>, 801423C0)
PSX_ROUTINE_USING(801423E4, area01::range_test<ShotFiring>, 80142408)
PSX_ROUTINE_USING(80142418, area01::start_attack<ShotFiring>, 8014242C, 80142458)
PSX_ROUTINE_USING(8014246C, area01::aim<ShotFiring>, 801424C4)
PSX_ROUTINE_USING(801424D4, area01::shot_firing_root<ShotFiring>, 801425A0, 801425A8, 801425E0, 80142628, 80142694, 8014269C)
