// area09's shot burst (slot_b/area09/shot_burst.h), the end of every shot of its shot module.
#include "guest/area09/bomb.h"
#include "slot_b/area09/shot_burst.h"

namespace {
struct Burst {
    static constexpr uint32_t burst = 0x80140338;
};
static_assert(Burst::burst == area09::shot_burst);
}  // namespace

PSX_ROUTINE_USING(80140338, area09::shot_end_burst<Burst>, 80140374, 80140388, 801403A4, 801403B0)
