// area10's copy of area04's follower marker routine (slot_b/area04/follower_marker.h), 0x2F0
// bytes below area04's.
#include "slot_b/area04/follower_marker.h"

namespace {
struct Marker {
    static constexpr uint32_t marker = 0x8013FEF8;
};
}  // namespace

PSX_ROUTINE_USING(8013FEF8, area04::place_follower_marker<Marker>, 8013FF34)
