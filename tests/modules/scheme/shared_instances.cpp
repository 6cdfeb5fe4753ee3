// Two instances of the shared counter code, each at its own code and data addresses.
// The second one also declares its join block as an extra entry (a wrapper).
#include "shared_counter.h"

namespace {
struct CounterInSlotA {
    static constexpr uint32_t code = 0x80136F00;
    static constexpr uint32_t counter = 0x800F1000;
};
struct CounterInRegion {
    static constexpr uint32_t code = 0x80106004;
    static constexpr uint32_t counter = 0x800F9ABC;  // low half negative: lui 0x8010
};
}  // namespace

PSX_ROUTINE_USING(80136F00, shared::counter_bump<CounterInSlotA>)
PSX_ROUTINE_USING(80106004, shared::counter_bump<CounterInRegion>, 8010601C)
