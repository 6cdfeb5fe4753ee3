// area01's drop-and-circle actor kind (slot_b/area01/drop_and_circle.h) at its own addresses.
#include "slot_b/area01/drop_and_circle.h"

namespace {
struct DropAndCircle {
    static constexpr uint32_t drop_test = 0x80141D64;
    static constexpr uint32_t circle_step = 0x80141DDC;
    static constexpr uint32_t return_test = 0x80141EB8;
    static constexpr uint32_t contact_step = 0x80141F38;
    static constexpr uint32_t root = 0x80141FDC;
};
}  // namespace

PSX_ROUTINE_USING(80141D64, area01::drop_test<DropAndCircle>, 80141D84, 80141DC4)
PSX_ROUTINE_USING(80141DDC, area01::circle_step<DropAndCircle>, 80141E20, 80141E50, 80141E9C, 80141EA8)
PSX_ROUTINE_USING(80141EB8, area01::return_test<DropAndCircle>, 80141ED8)
PSX_ROUTINE_USING(80141F38, area01::contact_step<DropAndCircle>, 80141F50, 80141F80, 80141FC8)
PSX_ROUTINE_USING(80141FDC, area01::drop_and_circle<DropAndCircle>, 8014207C, 801420C8, 80142118, 8014212C, 80142158, 801421A8, 801421B0, 801421B8)
