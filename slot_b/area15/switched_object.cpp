// area15's copy of area06's event-switched object (slot_b/area06/switched_object.h), 0xBF0
// bytes below area06's.
#include "slot_b/area06/switched_object.h"

namespace {
struct Switched {
    static constexpr uint32_t update = 0x8013E38C;
};
}  // namespace

PSX_ROUTINE_USING(8013E38C, area06::switched_object_update<Switched>, 8013E40C, 8013E428, 8013E444, 8013E478)
