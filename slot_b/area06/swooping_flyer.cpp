// area06's swooping flyer (slot_b/area06/swooping_flyer.h), calling the homeward start this
// module carries of area03's flyer (slot_b/area06/diving_flyer.cpp) and the attack step it
// carries of area04's diving flyer.
#include "guest/area06/flyer.h"
#include "slot_b/area06/swooping_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t wind_up = area06::flyer_wind_up;
    static constexpr uint32_t home_step = area06::flyer_home_step;
    static constexpr uint32_t attack_start = area06::flyer_attack_start;
    static constexpr uint32_t suspend = area06::flyer_suspend;
    static constexpr uint32_t update = area06::flyer_update;
    static constexpr uint32_t home_start = area06::flyer_home_start;
    static constexpr uint32_t attack_step = area06::flyer_attack_step;
    static constexpr uint32_t state_table = area06::flyer_state_table;
};
}  // namespace

PSX_ROUTINE_USING(8013F178, area06::swoop_wind_up<Flyer>, 8013F1A0)
PSX_ROUTINE_USING(8013F1B0, area06::swoop_home_step<Flyer>, 8013F1D0, 8013F1F4, 8013F234, 8013F24C, 8013F258,
                  8013F264)
PSX_ROUTINE_USING(8013F39C, area06::swoop_attack_start<Flyer>)
PSX_ROUTINE_USING(8013F3EC, area06::swoop_suspend<Flyer>)
PSX_ROUTINE_USING(8013F460, area06::swoop_update<Flyer>, 8013F50C, 8013F528, 8013F550, 8013F598, 8013F5A4,
                  8013F5B0, 8013F5BC, 8013F5D4, 8013F628, 8013F658, 8013F690, 8013F698, 8013F6AC, 8013F6CC,
                  8013F720, 8013F76C, 8013F7C0, 8013F7D0, 8013F7E8, 8013F58C, 8013F5E4, 8013F660, 8013F718,
                  8013F728)
