// area19's copy of area01's drop-and-circle actor kind (slot_b/area01/drop_and_circle.h),
// 0x48C8 bytes below area01's.
#include "slot_b/area01/drop_and_circle.h"

namespace {
struct DropAndCircle {
    static constexpr uint32_t drop_test = 0x8013D49C;
    static constexpr uint32_t circle_step = 0x8013D514;
    static constexpr uint32_t return_test = 0x8013D5F0;
    static constexpr uint32_t contact_step = 0x8013D670;
    static constexpr uint32_t root = 0x8013D714;
};
}  // namespace

PSX_ROUTINE_USING(8013D49C, area01::drop_test<DropAndCircle>, 8013D4BC, 8013D4FC)
PSX_ROUTINE_USING(8013D514, area01::circle_step<DropAndCircle>, 8013D558, 8013D588, 8013D5D4, 8013D5E0)
PSX_ROUTINE_USING(8013D5F0, area01::return_test<DropAndCircle>, 8013D610)
PSX_ROUTINE_USING(8013D670, area01::contact_step<DropAndCircle>, 8013D688, 8013D6B8, 8013D700)
PSX_ROUTINE_USING(8013D714, area01::drop_and_circle<DropAndCircle>, 8013D7B4, 8013D800, 8013D850, 8013D864, 8013D890, 8013D8E0, 8013D8E8, 8013D8F0)
