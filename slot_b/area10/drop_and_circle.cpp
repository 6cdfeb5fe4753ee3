// area10's copy of area01's drop-and-circle actor kind (slot_b/area01/drop_and_circle.h),
// 0x1BFC bytes below area01's.
#include "slot_b/area01/drop_and_circle.h"

namespace {
struct DropAndCircle {
    static constexpr uint32_t drop_test = 0x80140168;
    static constexpr uint32_t circle_step = 0x801401E0;
    static constexpr uint32_t return_test = 0x801402BC;
    static constexpr uint32_t contact_step = 0x8014033C;
    static constexpr uint32_t root = 0x801403E0;
};
}  // namespace

PSX_ROUTINE_USING(80140168, area01::drop_test<DropAndCircle>, 80140188, 801401C8)
PSX_ROUTINE_USING(801401E0, area01::circle_step<DropAndCircle>, 80140224, 80140254, 801402A0, 801402AC)
PSX_ROUTINE_USING(801402BC, area01::return_test<DropAndCircle>, 801402DC)
PSX_ROUTINE_USING(8014033C, area01::contact_step<DropAndCircle>, 80140354, 80140384, 801403CC)
PSX_ROUTINE_USING(801403E0, area01::drop_and_circle<DropAndCircle>, 80140480, 801404CC, 8014051C, 80140530, 8014055C, 801405AC, 801405B4, 801405BC)
