// area18's copy of area09's shot burst (slot_b/area09/shot_burst.h), 0x292C bytes below it.
#include "slot_b/area09/shot_burst.h"

namespace {
struct Burst {
    static constexpr uint32_t burst = 0x8013DA0C;
};
}  // namespace

PSX_ROUTINE_USING(8013DA0C, area09::shot_end_burst<Burst>, 8013DA48, 8013DA5C, 8013DA78, 8013DA84)
