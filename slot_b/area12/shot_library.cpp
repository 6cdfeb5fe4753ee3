// area12's copy of area02's shot library (slot_b/area02/shot_library.h), 0x2134 bytes below
// area02's: the extra model slots over its four model records at 0x80141788, the shot launch
// with its free-record search, and the shot pool with its per-frame routine over its four
// shot records at 0x80141738, each routine with the entries at its calls' return addresses.
// The model slots follow the orbit view (0x8013D37C); the pool start ends where the diving
// flyer's routines begin (0x8013DC58).
#include "slot_b/area02/shot_library.h"

namespace {
constexpr uint32_t library_shift = 0x2134;
struct ShotLibrary {
    static constexpr uint32_t model_setup = 0x8013F4B0 - library_shift;   // 0x8013D37C
    static constexpr uint32_t model_draw = 0x8013F550 - library_shift;    // 0x8013D41C
    static constexpr uint32_t models = 0x80141788;                        // four 112-byte model records
    static constexpr uint32_t search = 0x8013F5F4 - library_shift;        // 0x8013D4C0
    static constexpr uint32_t launch = 0x8013F630 - library_shift;        // 0x8013D4FC
    static constexpr uint32_t floor_test = 0x8013FA7C - library_shift;    // 0x8013D948
    static constexpr uint32_t trail_fx = 0x8013FAC0 - library_shift;      // 0x8013D98C
    static constexpr uint32_t end_fx = 0x8013FB00 - library_shift;        // 0x8013D9CC
    static constexpr uint32_t shot_routine = 0x8013FB40 - library_shift;  // 0x8013DA0C
    static constexpr uint32_t pool_start = 0x8013FD48 - library_shift;    // 0x8013DC14
    static constexpr uint32_t shots = 0x80141738;
    static constexpr uint32_t shot_records = 4;
    static constexpr uint32_t shot_model = models + 3 * 112;              // record 3: the shot
};
struct TrailEffect {
    static constexpr uint32_t point_fx = ShotLibrary::trail_fx;
    static constexpr int16_t fx_kind = 4;
};
struct EndEffect {
    static constexpr uint32_t point_fx = ShotLibrary::end_fx;
    static constexpr int16_t fx_kind = 0x102;
};
static_assert(ShotLibrary::model_setup == 0x8013D37C && ShotLibrary::model_draw == 0x8013D41C &&
              ShotLibrary::search == 0x8013D4C0 && ShotLibrary::launch == 0x8013D4FC &&
              ShotLibrary::floor_test == 0x8013D948 && ShotLibrary::trail_fx == 0x8013D98C &&
              ShotLibrary::end_fx == 0x8013D9CC && ShotLibrary::shot_routine == 0x8013DA0C &&
              ShotLibrary::pool_start == 0x8013DC14);
static_assert(ShotLibrary::shots + 4 * 20 == ShotLibrary::models, "the model records follow the shots");
}  // namespace

PSX_ROUTINE_USING(8013D37C, area02::model_slot_setup<ShotLibrary>, 8013D3A8, 8013D3B4)
PSX_ROUTINE_USING(8013D41C, area02::model_slot_draw<ShotLibrary>, 8013D450, 8013D464, 8013D470, 8013D478, 8013D4B0)
PSX_ROUTINE_USING(8013D4C0, area02::free_shot_search<ShotLibrary>)
PSX_ROUTINE_USING(8013D4FC, area02::launch_shot<ShotLibrary>, 8013D53C, 8013D594, 8013D5A0, 8013D65C, 8013D6A4,
                  8013D7B4, 8013D918)
PSX_ROUTINE_USING(8013D948, area02::floor_test<ShotLibrary>, 8013D96C)
PSX_ROUTINE_USING(8013D98C, area02::point_effect<TrailEffect>, 8013D9BC)
PSX_ROUTINE_USING(8013D9CC, area02::point_effect<EndEffect>, 8013D9FC)
PSX_ROUTINE_USING(8013DA0C, area02::shots_frame<ShotLibrary>, 8013DA94, 8013DAD0, 8013DADC, 8013DB48, 8013DB54,
                  8013DBA8, 8013DBB0, 8013DBDC)
PSX_ROUTINE_USING(8013DC14, area02::shots_start<ShotLibrary>, 8013DC48)
