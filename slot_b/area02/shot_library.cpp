// area02's own instance of the shot library (slot_b/area02/shot_library.h): the extra model
// slots, the shot pool with its per-frame routine, and the shot launch with its free-record
// search, over the overlay's four shot records and four extra model records.
#include "guest/area02/shots.h"
#include "slot_b/area02/shot_library.h"

namespace {
struct ShotLibrary {
    static constexpr uint32_t model_setup = 0x8013F4B0;
    static constexpr uint32_t model_draw = 0x8013F550;
    static constexpr uint32_t models = gv_extra_models;
    static constexpr uint32_t search = 0x8013F5F4;
    static constexpr uint32_t launch = 0x8013F630;
    static constexpr uint32_t floor_test = 0x8013FA7C;
    static constexpr uint32_t trail_fx = 0x8013FAC0;
    static constexpr uint32_t end_fx = 0x8013FB00;
    static constexpr uint32_t shot_routine = 0x8013FB40;
    static constexpr uint32_t pool_start = 0x8013FD48;
    static constexpr uint32_t shots = gv_shots;
    static constexpr uint32_t shot_records = shot_count;
    static constexpr uint32_t shot_model = gv_shot_model;
};
struct TrailEffect {
    static constexpr uint32_t point_fx = 0x8013FAC0;
    static constexpr int16_t fx_kind = 4;
};
struct EndEffect {
    static constexpr uint32_t point_fx = 0x8013FB00;
    static constexpr int16_t fx_kind = 0x102;
};
static_assert(ShotLibrary::model_setup == extra_model_setup && ShotLibrary::model_draw == extra_model_draw &&
              ShotLibrary::search == shot_find_free && ShotLibrary::launch == shot_launch &&
              ShotLibrary::floor_test == shot_floor_test && ShotLibrary::trail_fx == shot_trail_fx &&
              ShotLibrary::end_fx == shot_end_fx && ShotLibrary::shot_routine == shot_routine &&
              ShotLibrary::pool_start == shot_pool_start);
}  // namespace

PSX_ROUTINE_USING(8013F4B0, area02::model_slot_setup<ShotLibrary>, 8013F4DC, 8013F4E8)
PSX_ROUTINE_USING(8013F550, area02::model_slot_draw<ShotLibrary>, 8013F584, 8013F598, 8013F5A4, 8013F5AC, 8013F5E4)
PSX_ROUTINE_USING(8013F5F4, area02::free_shot_search<ShotLibrary>)
PSX_ROUTINE_USING(8013F630, area02::launch_shot<ShotLibrary>, 8013F670, 8013F6C8, 8013F6D4, 8013F790, 8013F7D8,
                  8013F8E8, 8013FA4C)
PSX_ROUTINE_USING(8013FA7C, area02::floor_test<ShotLibrary>, 8013FAA0)
PSX_ROUTINE_USING(8013FAC0, area02::point_effect<TrailEffect>, 8013FAF0)
PSX_ROUTINE_USING(8013FB00, area02::point_effect<EndEffect>, 8013FB30)
PSX_ROUTINE_USING(8013FB40, area02::shots_frame<ShotLibrary>, 8013FBC8, 8013FC04, 8013FC10, 8013FC7C, 8013FC88,
                  8013FCDC, 8013FCE4, 8013FD10)
PSX_ROUTINE_USING(8013FD48, area02::shots_start<ShotLibrary>, 8013FD7C)
