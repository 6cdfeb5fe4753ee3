// area04's own instance of the lobbed shot pool (slot_b/area04/shot_pool.h): the burst and
// the registered shot routine over the overlay's eight shot records, drawn through the shot
// model by the module's scaled model draw, with the floor test and trail it carries of area02.
#include "guest/area04/shots.h"
#include "slot_b/area04/shot_pool.h"

namespace {
struct ShotPool {
    static constexpr uint32_t burst = 0x80140C4C;
    static constexpr uint32_t shot_routine = 0x80140CAC;
    static constexpr uint32_t trail = 0x80140C0C;
    static constexpr uint32_t floor_test = 0x80140BC8;
    static constexpr uint32_t model_draw = 0x80140938;
    static constexpr uint32_t shots = 0x801440F0;
    static constexpr uint32_t shot_model = 0x80144190;
};
static_assert(ShotPool::burst == area04::shot_burst && ShotPool::shot_routine == area04::shot_routine &&
              ShotPool::trail == area04::shot_trail && ShotPool::floor_test == area04::shot_floor_test &&
              ShotPool::model_draw == area04::model_draw_scaled && ShotPool::shots == area04::ov_shots &&
              ShotPool::shot_model == area04::ov_shot_model);
}  // namespace

PSX_ROUTINE_USING(80140C4C, area04::shots_burst<ShotPool>, 80140C8C)
PSX_ROUTINE_USING(80140CAC, area04::shots_frame<ShotPool>, 80140D2C, 80140D68, 80140D80, 80140D8C, 80140D9C,
                  80140DC8, 80140E1C, 80140E28, 80140E54)
