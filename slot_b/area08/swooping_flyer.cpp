// area08's copy of area06's swooping flyer (slot_b/area06/swooping_flyer.h), 0xEE8 bytes above
// area06's with its own state table; its homeward start is area08's copy of area03's flyer's
// (slot_b/area08/diving_flyer.cpp) and its attack step area08's copy of area04's dive step.
#include "slot_b/area06/swooping_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t wind_up = 0x80140060;
    static constexpr uint32_t home_step = 0x80140098;
    static constexpr uint32_t attack_start = 0x80140284;
    static constexpr uint32_t suspend = 0x801402D4;
    static constexpr uint32_t update = 0x80140348;
    static constexpr uint32_t home_start = 0x8013FFD4;
    static constexpr uint32_t attack_step = 0x80140160;
    static constexpr uint32_t state_table = 0x80141098;
};
}  // namespace

PSX_ROUTINE_USING(80140060, area06::swoop_wind_up<Flyer>, 80140088)
PSX_ROUTINE_USING(80140098, area06::swoop_home_step<Flyer>, 801400B8, 801400DC, 8014011C, 80140134, 80140140,
                  8014014C)
PSX_ROUTINE_USING(80140284, area06::swoop_attack_start<Flyer>)
PSX_ROUTINE_USING(801402D4, area06::swoop_suspend<Flyer>)
PSX_ROUTINE_USING(80140348, area06::swoop_update<Flyer>, 801403F4, 80140410, 80140438, 80140480, 8014048C, 80140498,
                  801404A4, 801404BC, 80140510, 80140540, 80140578, 80140580, 80140594, 801405B4, 80140608, 80140654,
                  801406A8, 801406B8, 801406D0, 80140474, 801404CC, 80140548, 80140600, 80140610)
