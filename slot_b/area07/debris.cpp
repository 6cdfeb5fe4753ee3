// The debris burst of area03 (slot_b/area03/debris.h) as area07 carries it, 0x658 bytes
// below area03's: six fragments of area07's own table, models 114 to 119, each started with
// the active word 2.
#include "slot_b/area03/debris.h"

namespace {
struct Debris {
    static constexpr uint32_t burst = 0x8013E388;
    static constexpr uint32_t table = 0x80142008;
    static constexpr int16_t count = 6;
    static constexpr int16_t first_model = 114;
    static constexpr int16_t in_flight = 2;
};
}  // namespace

PSX_ROUTINE_USING(8013E388, area03::debris_burst_routine<Debris>, 8013E3E8, 8013E3F4)
