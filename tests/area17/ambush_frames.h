// The ambush actor over real frames: what its runs through the host's frame driver share (the
// frames until a state, the model pool's records and the throws that fill them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area17/ambush_fixture.h"
#include "tests/support/frames_until.h"

namespace area17test {

class AmbushFrames : public AmbushTest {
protected:
    unsigned run_to(uint8_t st, unsigned limit, const char* what) {
        return frames_until([&] { svc->run_frame(); }, [&] { return state() == st; }, limit, what);
    }
    uint32_t record(unsigned i) { return h.read32(ov17_pool_base) + ov17_pool_rec::size * i; }
    uint8_t life(unsigned i) { return h.read8(record(i) + ov17_pool_rec::life); }
    // Frames until state `st`; the index of the pool record each throw filled, seen in its
    // frame: the model task has counted it down from 20 to 19 and moved it once. The actor in
    // table entry 0 faces +x and stands 1000 below the player: each throw leaves 130 above it
    // at 80 a frame along x and -50 along y.
    std::vector<unsigned> throws_until(uint8_t st, unsigned limit, const char* what) {
        std::vector<unsigned> filled;
        frames_until([&] {
            const size_t before = h.calls_to(pool_spawn).size();
            svc->run_frame();
            if (h.calls_to(pool_spawn).size() == before) return;
            for (unsigned i = 0; i < h.read32(ov17_pool_count); ++i) {
                if (life(i) != 19) continue;
                filled.push_back(i);
                const uint32_t rec = record(i);
                EXPECT_EQ(h.read8(rec + ov17_pool_rec::owner), 0u) << "thrown by table entry 0";
                EXPECT_EQ(s16(rec + 2), s16(actor + kPosY) - 130 - 50) << "thrown 130 above it, moved once";
                EXPECT_EQ(s16(rec + 8), 80);
                EXPECT_EQ(s16(rec + 10), -50) << "(player y - y) / 20";
            }
        }, [&] { return state() == st; }, limit, what);
        return filled;
    }
};

}  // namespace area17test
