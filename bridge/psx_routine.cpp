#include "psx_routine.h"
#include "psx_flow_reach.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

// The module's flow records, bounded by the linker (absent where no routine is built in).
extern "C" {
[[gnu::weak, gnu::visibility("hidden")]] extern const psx::FlowRecord __start_psx_flow[];
[[gnu::weak, gnu::visibility("hidden")]] extern const psx::FlowRecord __stop_psx_flow[];
}

namespace psx {

// Each unit's blocks are derived from the records once, at the first entry that needs them:
// the records are constant, and a body resumed at a return address asks at every return.
bool body_reaches(uint32_t unit, uint32_t pc) {
    if (__start_psx_flow == nullptr) return false;
    static std::mutex lock;
    static std::map<uint32_t, std::vector<uint32_t>> known;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = known.find(unit);
    if (it == known.end()) it = known.emplace(unit, body_blocks(unit_flow(__start_psx_flow, __stop_psx_flow, unit))).first;
    return std::binary_search(it->second.begin(), it->second.end(), pc);
}

void translation_fault(const char* what, uint32_t pc, uint32_t expected) {
    std::fprintf(stderr, "translated routine fault at guest pc %08X (expected %08X): %s\n", pc, expected, what);
    std::abort();
}

}  // namespace psx
