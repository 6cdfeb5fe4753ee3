// The routines area06 carries of area02's actor library (slot_b/area02/shot_library.h: the model
// slot set-up, the trail and end effects of a shot, 0x1538 and 0x17E0 bytes below area02's) and
// of area04's actors (slot_b/area04/: the scaled model-record renderer over the shot model's
// table, the effect, contact reaction and turn to the player of its shot-lobbing actor, 0x2920
// and 0x2960 bytes below area04's, and its diving flyer's dive step, 0x2340 below, as the
// swooping flyer's attack step with the state-4 entry at 0x8013F0EC).
#include "slot_b/area02/shot_library.h"
#include "slot_b/area04/diver.h"
#include "slot_b/area04/lobber.h"
#include "slot_b/area04/scaled_model_draw.h"

namespace {
struct ModelSlot {
    static constexpr uint32_t model_setup = 0x8013DF78;
};
struct TrailEffect {
    static constexpr uint32_t point_fx = 0x8013E2E0;
    static constexpr int16_t fx_kind = 4;
};
struct EndEffect {
    static constexpr uint32_t point_fx = 0x8013E320;
    static constexpr int16_t fx_kind = 0x102;
};
struct ScaledDraw {
    static constexpr uint32_t draw = 0x8013E018;
    static constexpr uint32_t models = 0x80142270;   // entry 0: the shot model
};
struct Lobber {
    static constexpr uint32_t effect = 0x8013E528;
    static constexpr uint32_t flinch = 0x8013E554;
    static constexpr uint32_t wake = 0x8013E5E4;
};
struct Diver {
    static constexpr uint32_t dive_step = 0x8013F278;
    static constexpr uint32_t enter_return = 0x8013F0EC;
};
}  // namespace

PSX_ROUTINE_USING(8013DF78, area02::model_slot_setup<ModelSlot>, 8013DFA4, 8013DFB0)
PSX_ROUTINE_USING(8013E2E0, area02::point_effect<TrailEffect>, 8013E310)
PSX_ROUTINE_USING(8013E320, area02::point_effect<EndEffect>, 8013E350)
PSX_ROUTINE_USING(8013E018, area04::draw_scaled_record<ScaledDraw>, 8013E054, 8013E074, 8013E080, 8013E08C, 8013E094, 8013E0CC)
PSX_ROUTINE_USING(8013E528, area04::lobbing_effect<Lobber>, 8013E544)
PSX_ROUTINE_USING(8013E554, area04::lobbing_flinch<Lobber>, 8013E5C4, 8013E5CC, 8013E5D4)
PSX_ROUTINE_USING(8013E5E4, area04::lobbing_wake<Lobber>, 8013E620, 8013E664)
PSX_ROUTINE_USING(8013F278, area04::diving_step<Diver>, 8013F290, 8013F2A4, 8013F2CC, 8013F2F0, 8013F300,
                  8013F344, 8013F388)
