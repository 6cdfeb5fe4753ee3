// area15's copy of area06's swooping flyer (slot_b/area06/swooping_flyer.h), 0x180 bytes below
// area06's with its own state table; its homeward start is area15's copy of area03's flyer's
// (slot_b/area15/diving_flyer.cpp) and its attack step area15's copy of area04's dive step
// (slot_b/area15/dive_step.cpp).
#include "slot_b/area06/swooping_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t wind_up = 0x8013EFF8;
    static constexpr uint32_t home_step = 0x8013F030;
    static constexpr uint32_t attack_start = 0x8013F21C;
    static constexpr uint32_t suspend = 0x8013F26C;
    static constexpr uint32_t update = 0x8013F2E0;
    static constexpr uint32_t home_start = 0x8013EF6C;
    static constexpr uint32_t attack_step = 0x8013F0F8;
    static constexpr uint32_t state_table = 0x801409A8;
};
}  // namespace

PSX_ROUTINE_USING(8013EFF8, area06::swoop_wind_up<Flyer>, 8013F020)
PSX_ROUTINE_USING(8013F030, area06::swoop_home_step<Flyer>, 8013F050, 8013F074, 8013F0B4, 8013F0CC, 8013F0D8,
                  8013F0E4)
PSX_ROUTINE_USING(8013F21C, area06::swoop_attack_start<Flyer>)
PSX_ROUTINE_USING(8013F26C, area06::swoop_suspend<Flyer>)
PSX_ROUTINE_USING(8013F2E0, area06::swoop_update<Flyer>, 8013F38C, 8013F3A8, 8013F3D0, 8013F418, 8013F424, 8013F430,
                  8013F43C, 8013F454, 8013F4A8, 8013F4D8, 8013F510, 8013F518, 8013F52C, 8013F54C, 8013F5A0, 8013F5EC,
                  8013F640, 8013F650, 8013F668, 8013F40C, 8013F464, 8013F4E0, 8013F598, 8013F5A8)
