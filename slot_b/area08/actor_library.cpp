// The routines area08 carries of area02's actor library and area04's actors, 0x1374 bytes above
// area06's copies of them (slot_b/area06/actor_library.cpp): the model slot set-up, the trail
// and end effects, the scaled model-record renderer over the shot model's table at 0x80141380,
// the effect, contact reaction and turn to the player; and the dive step at 0x80140160 (as the
// swooping flyer's attack step, with the state-4 entry at 0x8013FFD4).
#include "slot_b/area02/shot_library.h"
#include "slot_b/area04/diver.h"
#include "slot_b/area04/lobber.h"
#include "slot_b/area04/scaled_model_draw.h"

namespace {
struct ModelSlot {
    static constexpr uint32_t model_setup = 0x8013F2EC;
};
struct TrailEffect {
    static constexpr uint32_t point_fx = 0x8013F654;
    static constexpr int16_t fx_kind = 4;
};
struct EndEffect {
    static constexpr uint32_t point_fx = 0x8013F694;
    static constexpr int16_t fx_kind = 0x102;
};
struct ScaledDraw {
    static constexpr uint32_t draw = 0x8013F38C;
    static constexpr uint32_t models = 0x80141380;   // entry 0: the shot model
};
struct Lobber {
    static constexpr uint32_t effect = 0x8013F89C;
    static constexpr uint32_t flinch = 0x8013F8C8;
    static constexpr uint32_t wake = 0x8013F958;
};
struct Diver {
    static constexpr uint32_t dive_step = 0x80140160;
    static constexpr uint32_t enter_return = 0x8013FFD4;
};
}  // namespace

PSX_ROUTINE_USING(8013F2EC, area02::model_slot_setup<ModelSlot>, 8013F318, 8013F324)
PSX_ROUTINE_USING(8013F654, area02::point_effect<TrailEffect>, 8013F684)
PSX_ROUTINE_USING(8013F694, area02::point_effect<EndEffect>, 8013F6C4)
PSX_ROUTINE_USING(8013F38C, area04::draw_scaled_record<ScaledDraw>, 8013F3C8, 8013F3E8, 8013F3F4, 8013F400, 8013F408, 8013F440)
PSX_ROUTINE_USING(8013F89C, area04::lobbing_effect<Lobber>, 8013F8B8)
PSX_ROUTINE_USING(8013F8C8, area04::lobbing_flinch<Lobber>, 8013F938, 8013F940, 8013F948)
PSX_ROUTINE_USING(8013F958, area04::lobbing_wake<Lobber>, 8013F994, 8013F9D8)
PSX_ROUTINE_USING(80140160, area04::diving_step<Diver>, 80140178, 8014018C, 801401B4, 801401D8, 801401E8,
                  8014022C, 80140270)
