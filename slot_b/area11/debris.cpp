// The debris of area03 (slot_b/area03/debris.h) as area11 carries it, 0xCBC bytes below
// area03's: the landing burst with area11's effect definition, the debris burst and the
// debris step over area11's own table of seven fragments, models 143 to 149.
#include "slot_b/area03/debris.h"

namespace {
struct Debris {
    static constexpr uint32_t landing = 0x8013DCD4;
    static constexpr uint32_t burst = 0x8013DD24;
    static constexpr uint32_t step = 0x8013E010;
    static constexpr uint32_t table = 0x80141908;
    static constexpr int16_t count = 7;
    static constexpr int16_t first_model = 143;
    static constexpr int16_t in_flight = 1;
    static constexpr uint32_t landing_fx = 0x801411D0;
};
}  // namespace

PSX_ROUTINE_USING(8013DCD4, area03::debris_landing_routine<Debris>, 8013DD14)
PSX_ROUTINE_USING(8013DD24, area03::debris_burst_routine<Debris>, 8013DD84, 8013DD90)
PSX_ROUTINE_USING(8013E010, area03::debris_step_routine<Debris>, 8013E0E4, 8013E0F0, 8013E184, 8013E198, 8013E1A4, 8013E1AC,
                  8013E1D8, 8013E1E4, 8013E1EC)
