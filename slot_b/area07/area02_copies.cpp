// area07's copies of area02's shot library (slot_b/area02/shot_library.h) that its guardian
// and its shot pool call: the extra model slot set-up and draw 0x2348 bytes below area02's,
// the floor test, the trail effect (kind 4) and the burst effect (kind 0x102) 0x22B0 bytes
// below, and the pool start 0x2210 below, which frees the four shots at 0x80141DF0 and
// registers area07's own shot pool step routine 0x8013D974.
#include "guest/area07/shots.h"
#include "slot_b/area02/shot_library.h"

namespace {
using namespace area07;
struct ModelSlots {
    static constexpr uint32_t model_setup = model_slot_setup;
    static constexpr uint32_t model_draw = model_slot_draw;
    static constexpr uint32_t models = gv_model_records;
};
struct FloorTest {
    static constexpr uint32_t floor_test = shot_floor_test;
};
struct TrailEffect {
    static constexpr uint32_t point_fx = shot_trail_fx;
    static constexpr int16_t fx_kind = 4;
};
struct BurstEffect {
    static constexpr uint32_t point_fx = shot_burst_fx;
    static constexpr int16_t fx_kind = 0x102;
};
struct PoolStart {
    static constexpr uint32_t pool_start = shot_pool_start;
    static constexpr uint32_t shots = gv_shots;
    static constexpr uint32_t shot_routine = shot_pool_step;
};
static_assert(ModelSlots::model_setup == model_slot_setup && ModelSlots::model_draw == model_slot_draw);
}  // namespace

PSX_ROUTINE_USING(8013D168, area02::model_slot_setup<ModelSlots>, 8013D194, 8013D1A0)
PSX_ROUTINE_USING(8013D208, area02::model_slot_draw<ModelSlots>, 8013D23C, 8013D250, 8013D25C, 8013D264, 8013D29C)
PSX_ROUTINE_USING(8013D7CC, area02::floor_test<FloorTest>, 8013D7F0)
PSX_ROUTINE_USING(8013D810, area02::point_effect<TrailEffect>, 8013D840)
PSX_ROUTINE_USING(8013D850, area02::point_effect<BurstEffect>, 8013D880)
PSX_ROUTINE_USING(8013DB38, area02::shots_start<PoolStart>, 8013DB6C)
