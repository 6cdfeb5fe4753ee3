// The debris burst of area03 (slot_b/area03/debris.h) as area07 carries it, 0x658 bytes
// below area03's: six fragments of area07's own table, models 114 to 119, each started with
// the active word 2.
#include "slot_b/area03/debris.h"
#include "guest/area07/guardian_fx.h"

namespace {
struct Debris {
    static constexpr uint32_t burst = area07::debris_launch;
    static constexpr uint32_t table = area07::gv_debris_pool;
    static constexpr int16_t count = area07::debris_count;
    static constexpr int16_t first_model = area07::debris_first_model;
    static constexpr int16_t in_flight = area07::debris_in_flight;
};
}  // namespace

PSX_ROUTINE_USING(8013E388, area03::debris_burst_routine<Debris>, 8013E3E8, 8013E3F4)
