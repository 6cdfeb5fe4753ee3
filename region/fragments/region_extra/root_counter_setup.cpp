// The region program's root-counter set-up (guest 0x80118304), over gv_rcnt_regs_ptr: see
// shared/root_counter_setup.h.
#include "psx_routine.h"
#include "guest/region/time.h"
#include "shared/root_counter_setup.h"

namespace {
struct RegionSetup {
    static constexpr uint32_t code = region::rg_rcnt_setup;
    static constexpr uint32_t regs_ptr = region::gv_rcnt_regs_ptr;
};
}  // namespace

PSX_ROUTINE_USING(80118304, shared::root_counter_setup<RegionSetup>)
