// area04's scaled model-record renderer (slot_b/area04/scaled_model_draw.h) over its table of
// model records at 0x80144190, whose entry 0 the shot routine draws.
#include "guest/area04/bouncer.h"
#include "slot_b/area04/scaled_model_draw.h"

namespace {
struct ScaledDraw {
    static constexpr uint32_t draw = area04::scaled_model_draw;
    static constexpr uint32_t models = area04::ov_model_records;
};
}  // namespace

PSX_ROUTINE_USING(80140938, area04::draw_scaled_record<ScaledDraw>, 80140974, 80140994, 801409A0, 801409AC,
                  801409B4, 801409EC)
