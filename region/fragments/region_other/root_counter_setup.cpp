// The second program's copy of the root-counter set-up (guest 0x80123728), over its own
// pointer word 0x80139BBC: see shared/root_counter_setup.h.
#include "psx_routine.h"
#include "guest/region/time.h"
#include "shared/root_counter_setup.h"

namespace {
struct SecondProgramSetup {
    static constexpr uint32_t code = region::alt_rcnt_setup;
    static constexpr uint32_t regs_ptr = region::alt_rcnt_regs_ptr;
};
}  // namespace

PSX_ROUTINE_USING(80123728, shared::root_counter_setup<SecondProgramSetup>)
