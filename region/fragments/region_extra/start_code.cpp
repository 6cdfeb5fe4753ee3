// The region program's start code (guest 0x80100C84), the address the launching program
// enters: clears the zero-initialised data 0x80135950 up to 0x80170E50, sets gp = 0x80135888
// and jumps to main 0x801138B8 in region_main (see shared/program_start.h). The host resumes
// it at its loop (0x80100C94) and after it (0x80100CA8).
#include "guest/region/main.h"
#include "shared/program_start.h"

namespace {
struct RegionStart {
    static constexpr uint32_t code = region::rg_start_code;
    static constexpr uint32_t bss = region::zero_data_start;
    static constexpr uint32_t bss_end = region::zero_data_end;
    static constexpr uint32_t gp = region::region_gp;
    static constexpr uint32_t main = region::rg_main;
};
static_assert(RegionStart::code + 0x10 == region::rg_start_clear_loop && RegionStart::code + 0x24 == region::rg_start_jump);
}  // namespace

PSX_ROUTINE_USING(80100C84, shared::program_start<RegionStart>)
