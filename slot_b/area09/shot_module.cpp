// area09's shot module, carried of area04's (0x914 bytes below it, the shot routine 0x8EC below
// area04's since area09's burst is longer): the model slot set-up and the floor test and trail
// of area02's shot library (slot_b/area02/shot_library.h), the scaled model-record renderer
// (slot_b/area04/scaled_model_draw.h) over the shot model, the pool's set-up
// (slot_b/area04/lobber.h) and the registered shot routine (slot_b/area04/shot_pool.h), whose
// shots end in area09's own burst (slot_b/area09/shot_burst.cpp). Eight shot records at
// 0x801411A0, drawn through the model record at 0x80141240. The launcher that fills the records
// (0x8014017C) is left to the host: no routine here calls it.
#include "guest/area09/bomb.h"
#include "slot_b/area02/shot_library.h"
#include "slot_b/area04/lobber.h"
#include "slot_b/area04/scaled_model_draw.h"
#include "slot_b/area04/shot_pool.h"

namespace {
using namespace area09;
struct ModelSlot {
    static constexpr uint32_t model_setup = 0x8013FF84;
};
struct ScaledDraw {
    static constexpr uint32_t draw = 0x80140024;
    static constexpr uint32_t models = ov_shot_model;
};
struct PoolSetUp {
    static constexpr uint32_t pool_setup = 0x801400EC;
    static constexpr uint32_t model_setup = ModelSlot::model_setup;
    static constexpr uint32_t shot_routine = 0x801403C0;
    static constexpr uint32_t shots = ov_shots;
    static constexpr uint32_t shot_model = ov_shot_model;
};
struct FloorTest {
    static constexpr uint32_t floor_test = 0x801402B4;
};
struct TrailEffect {
    static constexpr uint32_t point_fx = 0x801402F8;
    static constexpr int16_t fx_kind = 4;
};
struct ShotPool {
    static constexpr uint32_t burst = area09::shot_burst;
    static constexpr uint32_t shot_routine = PoolSetUp::shot_routine;
    static constexpr uint32_t trail = TrailEffect::point_fx;
    static constexpr uint32_t floor_test = FloorTest::floor_test;
    static constexpr uint32_t model_draw = ScaledDraw::draw;
    static constexpr uint32_t shots = ov_shots;
    static constexpr uint32_t shot_model = ov_shot_model;
};
static_assert(ModelSlot::model_setup == shot_model_setup && ScaledDraw::draw == model_draw_scaled &&
              PoolSetUp::pool_setup == shot_pool_setup && FloorTest::floor_test == shot_floor_test &&
              TrailEffect::point_fx == shot_trail && ShotPool::shot_routine == area09::shot_routine);
}  // namespace

PSX_ROUTINE_USING(8013FF84, area02::model_slot_setup<ModelSlot>, 8013FFB0, 8013FFBC)
PSX_ROUTINE_USING(80140024, area04::draw_scaled_record<ScaledDraw>, 80140060, 80140080, 8014008C, 80140098,
                  801400A0, 801400D8)
PSX_ROUTINE_USING(801400EC, area04::lobbing_pool_setup<PoolSetUp>, 80140104, 80140130)
PSX_ROUTINE_USING(801402B4, area02::floor_test<FloorTest>, 801402D8)
PSX_ROUTINE_USING(801402F8, area02::point_effect<TrailEffect>, 80140328)
PSX_ROUTINE_USING(801403C0, area04::shots_frame<ShotPool>, 80140440, 8014047C, 80140494, 801404A0, 801404B0,
                  801404DC, 80140530, 8014053C, 80140568)
