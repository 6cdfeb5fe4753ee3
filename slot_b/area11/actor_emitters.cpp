// area11 carries the first three of area03's actor effect emitters
// (slot_b/area03/actor_emitters.h) 0x17DC higher.
#include "slot_b/area03/actor_emitters.h"

namespace {
struct Emitters {
    static constexpr uint32_t effect7 = 0x8013EF18;
    static constexpr uint32_t area = 0x8013F01C;
    static constexpr uint32_t emit = 0x8013F084;
};
}  // namespace

PSX_ROUTINE_USING(8013EF18, area03::emitter_effect7<Emitters>, 8013EF9C, 8013EFE8, 8013F008)
PSX_ROUTINE_USING(8013F01C, area03::emitter_area<Emitters>, 8013F040, 8013F074)
PSX_ROUTINE_USING(8013F084, area03::emitter_emit<Emitters>, 8013F108, 8013F154, 8013F170)
