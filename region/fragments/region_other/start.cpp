// The second program's entry point (guest 0x80101180): zeroes its data from 0x80140270 up
// to 0x80180AF8, sets gp = 0x80140190 and jumps to its main at 0x80120048, which no module
// holds (see shared/program_start.h).
#include "guest/region/time.h"
#include "shared/program_start.h"

namespace {
struct SecondStart {
    static constexpr uint32_t code = region::alt_start;
    static constexpr uint32_t bss = region::alt_bss;
    static constexpr uint32_t bss_end = region::alt_bss_end;
    static constexpr uint32_t gp = region::alt_gp;
    static constexpr uint32_t main = region::alt_main;
};
}  // namespace

PSX_ROUTINE_USING(80101180, shared::program_start<SecondStart>)
