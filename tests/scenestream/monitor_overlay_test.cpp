// The monitor-look overlay (0x8013AF50) run from the scenestream module in the reference
// host: the scratch-row copy, the 120 scanlines with their draw modes and the rolling band,
// the jitter timer and the row shifts, all linked into the entry main_rec.ot_ptr names.
// The row decisions follow gv_rand_seed, whose sequence the tests replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "prims_fixture.h"
#include "tests/scenestream/monitor_look.h"

namespace {

using namespace sstest;

constexpr uint32_t overlay = 0x8013AF50;
constexpr uint8_t kMarker = 0xCC;

class MonitorOverlay : public ScenePrimsTest {
protected:
    void reset() override {
        ScenePrimsTest::reset();
        h.fill(kPackets, 0x7000, kMarker);
        use_buffer(0);
        h.write32(kFrameCount, 0);
        set_timer(100);
        h.write16(gv_rand_seed, 0);
    }
    void use_buffer(uint32_t index) {
        h.write32(kBufIndex, index);
        h.write32(kOtPtr, ot_entry(index != 0 ? 1 : 0, 0));
    }
    void set_timer(int32_t t) { h.write32(scene_glitch_timer, static_cast<uint32_t>(t)); }
    void run() {
        copies.clear();
        h.call(overlay, {0x11111111, 0x22222222});
    }
    // The scanline slot of row r (1, 3 .. 239) and its draw-mode slot.
    static uint32_t line_slot(int r) { return kPackets + 24 + 168 * static_cast<uint32_t>((r - 1) / 2); }
    bool reversed(int r) { return h.read32(line_slot(r) + 4) == 0x52202020u; }
};

TEST_F(MonitorOverlay, ScanlinesDarkenOddRowsAndTheBandReversesTheirGradient) {
    struct Case {
        uint32_t frame_count;
        int first, last;   // rows whose gradient is reversed; first > last: none
    };
    const Case cases[] = {
        {0, 235, 239},      // band 260
        {300, 235, 239},    // the band rolls every 300 frames
        {100, 135, 185},    // band 160
        {385, 151, 199},    // band 175
        {284, 1, 1},        // band -24: row 1 is 25 away
        {285, 1, 0},        // band -25: none
        {299, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_count);
        reset();
        h.write32(kFrameCount, c.frame_count);
        run();
        for (int r = 1; r < 240; r += 2) {
            const bool rev = r >= c.first && r <= c.last;
            EXPECT_EQ(reversed(r), rev) << "row " << r;
            const uint32_t line = line_slot(r);
            EXPECT_EQ(h.read32(line + 4), rev ? 0x52202020u : 0x52101010u) << r;
            EXPECT_EQ(h.read32(line + 8), static_cast<uint32_t>(r) << 16) << r;
            EXPECT_EQ(h.read32(line + 12), rev ? 0x101010u : 0x202020u) << r;
            EXPECT_EQ(h.read32(line + 16), static_cast<uint32_t>(r) << 16 | 384u) << r;
            EXPECT_EQ(h.read8(line + 3), 4u);
            expect_scan_line_slot_rest(h, line, kMarker);
        }
    }
}

TEST_F(MonitorOverlay, TimerSetsTheJitterThresholdAndReloadsAtZero) {
    struct Case {
        int32_t timer;
        uint16_t seed;
    };
    // 11: threshold 0; 10: threshold 10; 1: the last call before the reload; 0 and -5 reload.
    const Case cases[] = {{11, 0x1234}, {10, 0x1234}, {1, 0x0BAD}, {0, 0x0BAD}, {-5, 0x7777}, {100, 0x4321}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        reset();
        set_timer(c.timer);
        h.write16(gv_rand_seed, c.seed);
        run();
        const JitterPlan p = jitter_plan(c.timer, c.seed);
        EXPECT_EQ(static_cast<int32_t>(h.read32(scene_glitch_timer)), p.timer_after);
        EXPECT_EQ(h.read16(gv_rand_seed), p.seed_after) << "the seed advanced " << p.draws << " times";
        ASSERT_EQ(copies.size(), 1 + 2 * p.shifts.size());
        EXPECT_EQ(packet_ptr(), kPackets + 20184 + 48 * p.shifts.size());
        for (size_t i = 0; i < p.shifts.size(); ++i) {
            const int row = p.shifts[i].first, d = p.shifts[i].second;
            const uint32_t at = kPackets + 20184 + 48 * static_cast<uint32_t>(i);
            EXPECT_EQ(copies[1 + 2 * i], (CopyCall{at, 0, 255, static_cast<int16_t>(384 - d), 1, d, row}));
            EXPECT_EQ(copies[2 + 2 * i], (CopyCall{at + 24, 0, static_cast<int16_t>(row), 384, 1, 0, 255}));
        }
    }
}

TEST_F(MonitorOverlay, ThresholdTenShiftsMoreRowsThanThresholdZero) {
    // With the same seed, a burst call shifts every row a quiet call shifts, and more.
    const uint16_t seed = 0x2468;
    const JitterPlan quiet = jitter_plan(50, seed), burst = jitter_plan(5, seed);
    ASSERT_GT(burst.shifts.size(), quiet.shifts.size());
    set_timer(5);
    h.write16(gv_rand_seed, seed);
    run();
    EXPECT_EQ(copies.size(), 1 + 2 * burst.shifts.size());
}

TEST_F(MonitorOverlay, EverythingHangsFromTheEntryInUseInDrawingOrder) {
    for (uint32_t index : {1u, 7u}) {
        SCOPED_TRACE(index);
        reset();
        use_buffer(index);
        set_timer(3);
        h.write16(gv_rand_seed, 0x1357);
        run();
        const JitterPlan p = jitter_plan(3, 0x1357);
        ASSERT_FALSE(p.shifts.empty());
        // Base 256: the scratch row is 511, the picture's row n is VRAM row 256 + n.
        EXPECT_EQ(copies[0], (CopyCall{kPackets, 0, 510, 384, 1, 0, 511}));
        EXPECT_EQ(copies[1].dy, 256 + p.shifts[0].first);
        EXPECT_EQ(copies[2].y, 256 + p.shifts[0].first);
        EXPECT_EQ(copies[2].dy, 511);

        std::vector<Drawn> want;
        for (size_t i = p.shifts.size(); i-- > 0;) {
            const uint32_t at = kPackets + 20184 + 48 * static_cast<uint32_t>(i);
            want.push_back({at + 24, 0});   // the row saved to the scratch row first
            want.push_back({at, 0});
        }
        for (int r = 239; r >= 1; r -= 2) {
            want.push_back({line_slot(r) + 120, 0});
            want.push_back({line_slot(r), 0});
        }
        want.push_back({kPackets, 0});
        EXPECT_EQ(drawn(1), want);
        EXPECT_TRUE(drawn(0).empty());
    }
}

TEST_F(MonitorOverlay, KeepsTheSavedRegisters) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (unsigned r : saved) h.set_reg(r, 0x2000 + r);
    set_timer(0);
    h.write16(gv_rand_seed, 0x0F0F);
    run();
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x2000 + r) << r;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
