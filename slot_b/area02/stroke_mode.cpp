// The stroke mode's per-frame routine (slot_b/area02/stroke_mode.h) at area02's address.
#include "slot_b/area02/stroke_mode.h"

namespace {
struct StrokeFrame {
    static constexpr uint32_t code = area02::stroke_frame;
    static constexpr bool floor_whole = false;
};
}  // namespace

PSX_ROUTINE_USING(801433F0, area02::stroke_frame_code<StrokeFrame>, 80143438, 8014347C, 801437B4, 801437E8,
                  8014381C, 80143850, 80143900, 8014395C, 80143990, 801439C8, 801439FC, 80143AB0, 80143AE8,
                  80143AF4, 80143B0C, 80143C24, 80143CB8, 80143CD8, 80143D78, 80143D80, 80143DB4, 80143DE4,
                  80143DF0, 80143E04, 80143EA4, 80143EAC, 80143ED4, 80143F00, 80143F08, 80143F10)
