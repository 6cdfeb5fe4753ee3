// The intermission screen's monitor look (0x80138490) run from the intermission module in
// the reference host: the 120 scan-lines with their draw modes and the rolling band, the
// jitter timer and the row shifts through the scratch row 254, all linked into the entry
// main_rec.ot_ptr names. The row decisions follow gv_rand_seed, whose sequence the tests
// replay.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixture.h"
#include "tests/scenestream/monitor_look.h"

namespace {

using namespace imtest;

constexpr uint32_t overlay = 0x80138490;
constexpr uint32_t kShifts = kPackets + 20160;   // the row shifts follow the scan-lines
constexpr uint8_t kMarker = 0xCC;

class MonitorOverlay : public DrawTest {
protected:
    void reset() override {
        DrawTest::reset();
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
    void set_timer(int32_t t) { h.write32(gv_inter_glitch_timer, static_cast<uint32_t>(t)); }
    void run() {
        gpu->copies.clear();
        h.call(overlay, {0x11111111, 0x22222222});
    }
    // The scan-line slot of row r (1, 3 .. 239); its draw-mode slot follows 120 bytes on.
    static uint32_t line_slot(int r) { return kPackets + 168 * static_cast<uint32_t>((r - 1) / 2); }
    bool reversed(int r) { return h.read32(line_slot(r) + 4) == 0x52202020u; }
    std::vector<VramCopyPrim>& copies = gpu->copies;
};

TEST_F(MonitorOverlay, ScanLinesDarkenOddRowsAndTheBandReversesTheirGradient) {
    struct Case {
        uint32_t frame_count;
        int first, last;   // rows whose gradient is reversed; first > last: none
    };
    const Case cases[] = {
        {0, 235, 239},          // band 260
        {300, 235, 239},        // the band rolls every 300 frames
        {100, 135, 185},        // band 160
        {284, 1, 1},            // band -24: row 1 is 25 away
        {285, 1, 0},            // band -25: none
        {299, 1, 0},            // band -39
        {0xFFFFFFFF, 41, 89},   // 0xFFFFFFFF mod 300 = 195: band 65
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_count);
        reset();
        h.write32(kFrameCount, c.frame_count);
        run();
        const auto prims = walk_frame(h, 0);
        for (int r = 1; r < 240; r += 2) {
            const bool rev = r >= c.first && r <= c.last;
            EXPECT_EQ(reversed(r), rev) << "row " << r;
            const uint32_t line = line_slot(r);
            const auto p = decode_packet(h, line);
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].kind, GpuPrim::Kind::ShadedLine);
            EXPECT_EQ(p[0].code, 0x52);
            EXPECT_EQ(p[0].v[0].x, 0);
            EXPECT_EQ(p[0].v[0].y, r);
            EXPECT_EQ(p[0].v[1].x, 384);
            EXPECT_EQ(p[0].v[1].y, r);
            EXPECT_EQ(p[0].v[0].color, rev ? 0x202020u : 0x101010u) << r;
            EXPECT_EQ(p[0].v[1].color, rev ? 0x101010u : 0x202020u) << r;
            EXPECT_EQ(h.read8(line + 15), 0u);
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
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_inter_glitch_timer)), p.timer_after);
        EXPECT_EQ(h.read16(gv_rand_seed), p.seed_after) << "the seed advanced " << p.draws << " times";
        ASSERT_EQ(copies.size(), 2 * p.shifts.size());
        EXPECT_EQ(packet_ptr(), kShifts + 48 * p.shifts.size());
        for (size_t i = 0; i < p.shifts.size(); ++i) {
            const int row = p.shifts[i].first, d = p.shifts[i].second;
            const uint32_t at = kShifts + 48 * static_cast<uint32_t>(i);
            EXPECT_EQ(copies[2 * i], (VramCopyPrim{at, 0, 254, static_cast<int16_t>(384 - d), 1, d, row}));
            EXPECT_EQ(copies[2 * i + 1], (VramCopyPrim{at + 24, 0, static_cast<int16_t>(row), 384, 1, 0, 254}));
        }
    }
}

TEST_F(MonitorOverlay, ABurstShiftsEveryRowAQuietCallShiftsAndMore) {
    const uint16_t seed = 0x2468;
    const JitterPlan quiet = jitter_plan(50, seed), burst = jitter_plan(5, seed);
    ASSERT_GT(burst.shifts.size(), quiet.shifts.size());
    set_timer(5);
    h.write16(gv_rand_seed, seed);
    run();
    EXPECT_EQ(copies.size(), 2 * burst.shifts.size());
}

TEST_F(MonitorOverlay, EverythingHangsFromTheEntryInUseInDrawingOrder) {
    for (uint32_t index : {0u, 1u, 7u}) {
        SCOPED_TRACE(index);
        reset();
        use_buffer(index);
        set_timer(3);
        h.write16(gv_rand_seed, 0x1357);
        run();
        const JitterPlan p = jitter_plan(3, 0x1357);
        ASSERT_FALSE(p.shifts.empty());
        const int base = index != 0 ? 256 : 0;
        // The picture's row n is VRAM row base + n; the scratch row is 254 for both buffers.
        EXPECT_EQ(copies[0].dy, base + p.shifts[0].first);
        EXPECT_EQ(copies[0].y, 254);
        EXPECT_EQ(copies[1].y, base + p.shifts[0].first);
        EXPECT_EQ(copies[1].dy, 254);

        std::vector<Drawn> want;
        for (size_t i = p.shifts.size(); i-- > 0;) {
            const uint32_t at = kShifts + 48 * static_cast<uint32_t>(i);
            want.push_back({at + 24, 0});   // the row saved to the scratch row first
            want.push_back({at, 0});
        }
        for (int r = 239; r >= 1; r -= 2) {
            want.push_back({line_slot(r) + 120, 0});
            want.push_back({line_slot(r), 0});
        }
        const uint32_t b = index != 0 ? 1 : 0;
        EXPECT_EQ(drawn(b), want);
        EXPECT_TRUE(drawn(b ^ 1).empty());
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

// The row-shift blocks entered with a shift the random draw never gives: resumed at the
// shift's first block with the row jitter's registers on the last row, the routine shifts
// (or leaves) that row, stores the cursor and returns through its frame.
class MonitorOverlayRowShift : public MonitorOverlay {
protected:
    void shift_last_row(uint32_t pc, int32_t d, uint32_t vy) {
        h.write32(kDefaultStackTop + 68, kReturnSentinel);   // the frame's saved ra
        h.write32(kDefaultStackTop + 24, 2);
        h.set_reg(reg::s0, kShifts);
        h.set_reg(reg::s1, static_cast<uint32_t>(d));
        h.set_reg(reg::s2, ot_entry(0, 0));
        h.set_reg(reg::s3, vy);
        h.set_reg(reg::s4, 4);
        h.set_reg(reg::s5, 1);
        h.set_reg(reg::s6, 238);
        h.set_reg(reg::s7, 0x800B0000);
        gpu->copies.clear();
        h.call(pc);
    }
};

TEST_F(MonitorOverlayRowShift, ANegativeShiftMovesTheRowLeftThroughTheScratchRow) {
    struct Case {
        int32_t d;
        uint32_t vy;
    };
    const Case cases[] = {{-2, 238}, {-5, 256 + 238}, {-383, 238}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        reset();
        shift_last_row(0x80138724, c.d, c.vy);
        const auto vy = static_cast<int16_t>(c.vy);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0], (VramCopyPrim{kShifts, static_cast<int16_t>(-c.d), 254, static_cast<int16_t>(384 + c.d), 1, 0, vy}));
        EXPECT_EQ(copies[1], (VramCopyPrim{kShifts + 24, 0, vy, 384, 1, 0, 254}));
        EXPECT_EQ(packet_ptr(), kShifts + 48);
        EXPECT_EQ(drawn(0), (std::vector<Drawn>{{kShifts + 24, 0}, {kShifts, 0}}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop + 72);
    }
}

TEST_F(MonitorOverlayRowShift, AShiftOfZeroLeavesTheRow) {
    shift_last_row(0x8013879C, 0, 238);
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(packet_ptr(), kShifts);
    EXPECT_TRUE(drawn(0).empty());
}

}  // namespace
