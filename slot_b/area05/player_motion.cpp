// The stroke mode's per-frame routine (slot_b/area02/stroke_mode.h) and the motion model's
// stand-alone draw (slot_b/area02/motion_model.h) that area05 carries, 0x1B84 below area02's (the draw 0x1B8C),
// both keeping the floor result whole.
#include "slot_b/area02/motion_model.h"
#include "slot_b/area02/stroke_mode.h"

namespace {
struct StrokeFrame {
    static constexpr uint32_t code = 0x8014186C;
    static constexpr bool floor_whole = true;
};
struct ModelDraw {
    static constexpr uint32_t code = 0x801423AC;
    static constexpr bool floor_whole = true;
};
}  // namespace

PSX_ROUTINE_USING(8014186C, area02::stroke_frame_code<StrokeFrame>, 801418B4, 801418F0, 80141C28, 80141C5C,
                  80141C90, 80141CC4, 80141D74, 80141DD0, 80141E04, 80141E3C, 80141E70, 80141F24, 80141F5C,
                  80141F68, 80141F80, 80142098, 8014212C, 8014214C, 801421EC, 801421F4, 80142228, 80142258,
                  80142264, 80142278, 80142318, 80142320, 80142348, 80142374, 8014237C, 80142384)
PSX_ROUTINE_USING(801423AC, area02::motion_model_draw_code<ModelDraw>, 801423DC, 801423F0, 8014248C, 801424A4,
                  801424FC, 80142504, 80142518)
