// Guest routines written only to drive the timing of loads (timing_routines.cpp), at
// addresses no front-end routine uses. Each is called with a0 = the words it loads,
// a1 = the words it stores to, a2 and a3 = small values its branches and loops test, and
// returns to ra.
#pragma once

#include <cstdint>

namespace timing_routines {

// The routines the test calls, in the order it calls them.
constexpr uint32_t kCalled[] = {0x80150000, 0x80150100, 0x80150200, 0x80150300, 0x80150400,
                                0x80150500, 0x80150600, 0x80150700, 0x80150800};
// Every plain routine, the one the run on from 0x80150400 enters included (the host
// resumes a block through the routine below it).
constexpr uint32_t kPlain[] = {0x80150000, 0x80150100, 0x80150200, 0x80150300, 0x80150400,
                               0x80150440, 0x80150500, 0x80150600, 0x80150700, 0x80150800};
// The routines load from the first kDataBytes bytes at a0.
constexpr uint32_t kDataBytes = 64;

}  // namespace timing_routines
