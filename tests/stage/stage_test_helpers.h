// Helpers the set-piece modules' tests share: running a routine's resume entry inside its
// own frame, and the shared random seed's step.
#pragma once

#include <cstdint>

#include "host/psxhost_gtest.h"

namespace stagetest {

// The seed after one advance (seed x 5 + 1, low half kept).
inline uint16_t advance(uint16_t seed) { return static_cast<uint16_t>(seed * 5 + 1); }

// Runs a resume entry as the host does after the routine's guest call: sp at the routine's
// frame of `frame` bytes, whose saved ra (at sp + ra_at) returns to the test. Returns v0.
inline uint32_t resume_in_frame(psxhost::Host& h, uint32_t entry, uint32_t frame, uint32_t ra_at) {
    const uint32_t sp = psxhost::kDefaultStackTop - frame;
    h.write32(sp + ra_at, psxhost::kReturnSentinel);
    h.set_stack_top(sp);
    const uint32_t v0 = h.call(entry);
    h.set_stack_top(psxhost::kDefaultStackTop);
    return v0;
}

}  // namespace stagetest
