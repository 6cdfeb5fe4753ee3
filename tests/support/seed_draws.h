// The resident 16-bit random seeds (gv_rand_seed, gv_rand_seed2) as the guest routines draw
// from them: each draw stores seed x 5 + 1, low half kept. Tests run the step forward to
// predict the draws, and backward to pick the seed that makes a chosen draw come up.
#pragma once

#include <cstdint>

namespace seeddraws {

// The seed after n draws.
inline uint16_t advance(uint16_t s, int n = 1) {
    for (int i = 0; i < n; ++i) s = static_cast<uint16_t>(s * 5u + 1u);
    return s;
}

// The seed that leads to `s` after n draws.
inline uint16_t rewind(uint16_t s, int n) {
    for (int i = 0; i < n; ++i) s = static_cast<uint16_t>((s - 1u) * 52429u);   // 52429 = 1 / 5 mod 65536
    return s;
}

}  // namespace seeddraws
