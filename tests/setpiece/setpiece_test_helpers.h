// Helpers the set-piece modules' tests share: running a routine's resume entry inside its
// own frame, the shared random seed's step, and points of three s16.
#pragma once

#include <cstdint>
#include <ostream>

#include "host/testing/psxhost_gtest.h"
#include "tests/support/seed_draws.h"

namespace stagetest {

// GTE control registers the tests set: background colour, light colour matrix, screen offset
// and projection distance.
namespace gtec {
constexpr uint8_t rbk = 13, gbk = 14, bbk = 15, lcm = 16, ofx = 24, ofy = 25, h = 26;
}

// The seed after one advance (seed x 5 + 1, low half kept).
using seeddraws::advance;
// A seed whose `draws`-th advance gives a seed with upper byte b (and low byte `low`).
inline uint16_t seed_giving(unsigned draws, uint8_t b, uint8_t low = 0x5A) {
    return seeddraws::rewind(static_cast<uint16_t>(b << 8 | low), static_cast<int>(draws));
}

// A point of three s16 as the records hold them.
struct Xyz {
    int16_t x = 0, y = 0, z = 0;
    bool operator==(const Xyz& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline std::ostream& operator<<(std::ostream& os, const Xyz& p) {
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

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
