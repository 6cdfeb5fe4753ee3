#include "psx_routine.h"
#include "psx_flow_reach.h"

#include <cstdio>
#include <cstdlib>

// The module's flow records, bounded by the linker (absent where no routine is built in).
extern "C" {
[[gnu::weak, gnu::visibility("hidden")]] extern const psx::FlowRecord __start_psx_flow[];
[[gnu::weak, gnu::visibility("hidden")]] extern const psx::FlowRecord __stop_psx_flow[];
}

namespace psx {

bool body_reaches(uint32_t unit, uint32_t pc) {
    if (__start_psx_flow == nullptr) return false;
    const std::vector<uint32_t> blocks = body_blocks(unit_flow(__start_psx_flow, __stop_psx_flow, unit));
    return std::binary_search(blocks.begin(), blocks.end(), pc);
}

void translation_fault(const char* what, uint32_t pc, uint32_t expected) {
    std::fprintf(stderr, "translated routine fault at guest pc %08X (expected %08X): %s\n", pc, expected, what);
    std::abort();
}

}  // namespace psx
