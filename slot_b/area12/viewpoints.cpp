// area12's copies of area02's player vector copy and orbit view (slot_b/area02/viewpoints.h),
// 0x2000 bytes below area02's: the copy routine by its plain entry alone (its return addresses
// are resumed through it), the orbit view with the entries at its calls' return addresses.
// The copy's 8-byte target is the overlay's word pair between the drive mode's aim vector
// (0x80141728) and the shot records (0x80141738), where area02 keeps its own right before
// its shots. area12 carries no side view: its model slots begin at 0x8013D37C.
#include "slot_b/area02/viewpoints.h"

namespace {
struct Viewpoints {
    static constexpr uint32_t copy = 0x8013D000;
    static constexpr uint32_t vec_copy = 0x80141730;
    static constexpr uint32_t orbit = 0x8013D148;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, area02::player_vec_copy<Viewpoints>)
PSX_ROUTINE_USING(8013D148, area02::orbit_view<Viewpoints>, 8013D164, 8013D194, 8013D220, 8013D244, 8013D2B8,
                  8013D2F8, 8013D32C, 8013D340, 8013D358)
