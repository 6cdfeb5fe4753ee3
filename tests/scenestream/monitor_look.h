// What both monitor-look overlays (the scenestream handler and the intermission screen's
// scan-line overlay) have in common, for their tests: the row jitter they draw from
// gv_rand_seed, replayed (the seed's sequence, the jitter timer's reload and threshold, the
// rows shifted and by how much), and the 168-byte slot of a scan-line. Each test checks its
// own overlay's packets against these.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/core/host.h"

namespace frametest {

// The seed as the overlays advance it (s := 5 s + 1, 16 bits), and the random byte of each
// draw.
struct JitterSeed {
    uint16_t s;
    uint32_t next() {
        s = static_cast<uint16_t>(s * 5 + 1);
        return s >> 8;
    }
};

// What one call is expected to do with the timer and the seed it starts from.
struct JitterPlan {
    int32_t threshold = 0;
    int32_t timer_after = 0;
    std::vector<std::pair<int, int>> shifts;   // row, d
    uint16_t seed_after = 0;
    uint32_t draws = 0;
};

// A timer at 0 or below reloads to 20 + random mod 200 (one draw); a timer at 10 or below
// lets a row shift when its draw mod 100 is at most 10, else at most 0; a shifted row's d is
// 2 + random mod 4 (one more draw). Rows 0, 2 .. 238.
inline JitterPlan jitter_plan(int32_t timer, uint16_t seed) {
    JitterPlan p;
    JitterSeed rnd{seed};
    p.threshold = timer <= 10 ? 10 : 0;
    p.timer_after = timer - 1;
    if (timer <= 0) {
        p.timer_after = static_cast<int32_t>(20 + rnd.next() % 200);
        ++p.draws;
    }
    for (int row = 0; row < 240; row += 2) {
        ++p.draws;
        if (static_cast<int32_t>(rnd.next() % 100) > p.threshold) continue;
        ++p.draws;
        p.shifts.push_back({row, static_cast<int>(2 + rnd.next() % 4)});
    }
    p.seed_after = rnd.s;
    return p;
}

// The slot of a scan-line at `line`, past the line's own 20 bytes: the rest of its 120 bytes
// untouched (still `marker`), then the 48-byte draw-mode slot with one word, 0xE1000240
// (subtractive blending), and nothing after it.
inline void expect_scan_line_slot_rest(psxhost::Host& h, uint32_t line, uint8_t marker) {
    EXPECT_EQ(h.read8(line + 20), marker) << "the rest of the 120-byte slot stays";
    EXPECT_EQ(h.read8(line + 119), marker);
    EXPECT_EQ(h.read8(line + 120 + 3), 1u);
    EXPECT_EQ(h.read32(line + 120 + 4), 0xE1000240u);
    EXPECT_EQ(h.read8(line + 120 + 8), marker) << "the rest of the 48-byte slot stays";
}

}  // namespace frametest
