#include "psx_routine.h"

#include <cstdio>
#include <cstdlib>

namespace psx {

void translation_fault(const char* what, uint32_t pc, uint32_t expected) {
    std::fprintf(stderr, "translated routine fault at guest pc %08X (expected %08X): %s\n", pc, expected, what);
    std::abort();
}

}  // namespace psx
