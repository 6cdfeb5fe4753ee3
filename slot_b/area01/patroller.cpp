// The patrolling actor (guest 0x8013FF2C): see slot_b/area01/patroller.h.
#include "psx_routine.h"
#include "slot_b/area01/patroller.h"

namespace {
struct Patroller {
    static constexpr uint32_t code = 0x8013FF2C;
};
}  // namespace

PSX_BODY_ACCEPTS(8013FF2C, 8013FFA0, 8013FFC8, 8013FFD8, 8013FFE0, 8013FFE8, 8013FFF4, 8013FFFC,
                 80140008, 80140048, 80140050, 80140058)
PSX_ROUTINE_USING(8013FF2C, area01::patroller<Patroller>, 8013FFA0, 8013FFC8, 8013FFF4, 80140048)
