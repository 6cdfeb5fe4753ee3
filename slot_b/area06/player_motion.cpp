// The stroke mode's per-frame routine (slot_b/area02/stroke_mode.h) and the motion model's
// stand-alone draw (slot_b/area02/motion_model.h) that area06 carries, 0x28F4 below area02's (the draw 0x28FC),
// both keeping the floor result whole.
#include "slot_b/area02/motion_model.h"
#include "slot_b/area02/stroke_mode.h"

namespace {
struct StrokeFrame {
    static constexpr uint32_t code = 0x80140AFC;
    static constexpr bool floor_whole = true;
};
struct ModelDraw {
    static constexpr uint32_t code = 0x8014163C;
    static constexpr bool floor_whole = true;
};
}  // namespace

PSX_ROUTINE_USING(80140AFC, area02::stroke_frame_code<StrokeFrame>, 80140B44, 80140B80, 80140EB8, 80140EEC,
                  80140F20, 80140F54, 80141004, 80141060, 80141094, 801410CC, 80141100, 801411B4, 801411EC,
                  801411F8, 80141210, 80141328, 801413BC, 801413DC, 8014147C, 80141484, 801414B8, 801414E8,
                  801414F4, 80141508, 801415A8, 801415B0, 801415D8, 80141604, 8014160C, 80141614)
PSX_ROUTINE_USING(8014163C, area02::motion_model_draw_code<ModelDraw>, 8014166C, 80141680, 8014171C, 80141734,
                  8014178C, 80141794, 801417A8)
