// area06's event-switched object (slot_b/area06/switched_object.h).
#include "guest/area06/flyer.h"
#include "slot_b/area06/switched_object.h"

namespace {
struct Switched {
    static constexpr uint32_t update = area06::switched_update;
};
}  // namespace

PSX_ROUTINE_USING(8013EF7C, area06::switched_object_update<Switched>, 8013EFFC, 8013F018, 8013F034, 8013F068)
