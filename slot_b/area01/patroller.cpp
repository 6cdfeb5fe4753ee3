// The patrolling actor (guest 0x8013FF2C): see slot_b/area01/patroller.h.
#include "psx_routine.h"
#include "slot_b/area01/patroller.h"

namespace {
struct Patroller {
    static constexpr uint32_t code = 0x8013FF2C;
};
}  // namespace

// The body accepts "every block start of the plain translation except 0x8013FF2C, 0x8013FF58
// and 0x8013FF94 (the start, the one-time set-up and the block that calls
// res_actor_begin_frame)".
PSX_BODY_ACCEPTS(8013FF2C, 8013FFA0, 8013FFC8, 8013FFD8, 8013FFE0, 8013FFE8, 8013FFF4, 8013FFFC,
                 80140008, 80140048, 80140050, 80140058)
PSX_ROUTINE_USING(8013FF2C, area01::patroller<Patroller>, 8013FFA0, 8013FFC8, 8013FFF4, 80140048)
