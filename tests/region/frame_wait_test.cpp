// The frame synchronisation (0x80120814) and its bounded wait (0x8012098C), run from
// region_main in the reference host with the frame timer on root counter 1 (host/hardware/
// timers.h) and the display status of the host's GPU (host/hardware/gpu.h). A vertical blank advances gv_vsync_count as the
// vertical-blank service does; the console text routine and the two kernel functions are
// recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/region/system.h"
#include "guest/region/time.h"
#include "host/testing/psxhost_gtest.h"
#include "host/hardware/gpu.h"
#include "host/hardware/timers.h"
#include "region_image.h"

namespace {

using namespace psxhost;
using namespace region;

constexpr uint32_t kFrame = 40000;        // cycles per vertical blank: about 3000 polls
constexpr uint32_t kTimerRate = 100;      // cycles per count of the frame timer

struct KernelCall {
    uint32_t function, a0, a1;
    bool operator==(const KernelCall&) const = default;
};

class FrameWait : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        h.log_writes(false);
        region_image::install_region_image(h);
        timers = install_timers(h);
        gpu = install_gpu(h);
        h.set_cycles_per_vblank(kFrame);
        h.on_vblank([this] {
            if (counting) h.write32(gv_vsync_count, h.read32(gv_vsync_count) + 1);
        });
        h.stand_in(rg_console_text, [this](Host& host) {
            printed.push_back(host.read_string(host.arg(0)));
        }, "console_text");
        h.bios_stand_in(kernel_table_b, kfn_b5b, [this](Host& host) {
            kernel.push_back({kfn_b5b, host.arg(0), 0});
        }, "bios_b5b");
        h.bios_stand_in(0xC0, 0x0A, [this](Host& host) {
            kernel.push_back({0x0A, host.arg(0), host.arg(1)});
        }, "bios_c0a");
        if (h.export_at(rg_bios_c0a) == nullptr) {   // until the module carries the stub
            h.stand_in(rg_bios_c0a, [this](Host& host) {
                kernel.push_back({0x0A, host.arg(0), host.arg(1)});
            }, "bios_c0a stub");
        }
    }

    uint32_t sync(int32_t mode) { return h.call(rg_frame_sync, {static_cast<uint32_t>(mode)}); }
    uint32_t vsync() { return h.read32(gv_vsync_count); }
    void set_marks(uint32_t vsync_at_end, uint32_t timer_at_end) {
        h.write32(gv_frame_wait_vsync, vsync_at_end);
        h.write32(gv_frame_wait_mark, timer_at_end);
    }
    // The time-out's output: the message, then B 0x5B(0) and C 0x0A(3, 0), per time-out.
    void expect_timeouts(size_t n) {
        EXPECT_EQ(printed, std::vector<std::string>(n, "frame wait: time out\n"));
        std::vector<KernelCall> want;
        for (size_t i = 0; i < n; ++i) {
            want.push_back({kfn_b5b, 0, 0});
            want.push_back({0x0A, 3, 0});
        }
        EXPECT_EQ(kernel, want);
    }

    std::shared_ptr<Timers> timers;
    std::shared_ptr<Gpu> gpu;
    bool counting = true;
    std::vector<std::string> printed;
    std::vector<KernelCall> kernel;
};

// Modes that only read: the counter (negative) or the advance since the last wait (1),
// taken modulo 65536; neither waits or writes the marks.
TEST_F(FrameWait, ReadingModesAnswerWithoutWaitingOrWriting) {
    struct Case {
        int32_t mode;
        uint32_t timer, mark;
        uint32_t want;
    };
    const Case cases[] = {
        {-1, 500, 100, 77},          // the counter
        {INT32_MIN, 500, 100, 77},
        {1, 500, 100, 400},          // the advance
        {1, 100, 100, 0},
        {1, 0x0010, 0xFFF0, 0x20},   // the timer wrapped below the mark
        {1, 0x0000, 0x0001, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " timer " << c.timer << " mark " << c.mark);
        h.write32(gv_vsync_count, 77);
        set_marks(70, c.mark);
        timers->set_count(h, 1, c.timer);
        const uint64_t blanks = h.vblanks();
        EXPECT_EQ(sync(c.mode), c.want);
        EXPECT_EQ(h.vblanks(), blanks);
        EXPECT_EQ(h.read32(gv_frame_wait_vsync), 70u);
        EXPECT_EQ(h.read32(gv_frame_wait_mark), c.mark);
    }
    EXPECT_TRUE(printed.empty());
}

TEST_F(FrameWait, TwoMeasuresInARowCountFromTheSameMark) {
    timers->set_rate(h, 1, kTimerRate);
    set_marks(0, 0);
    const uint32_t first = sync(1);
    h.add_cycles(50 * kTimerRate);
    const uint32_t second = sync(1);
    EXPECT_GE(second, first + 50);
    EXPECT_EQ(h.read32(gv_frame_wait_mark), 0u);
}

// The waiting modes: the first wait ends at gv_frame_wait_vsync + k - 1 (k = 0: at the mark
// itself), the second after the next blank; the marks then hold the end of this wait.
TEST_F(FrameWait, WaitingModesEndAfterTheirBlanksAndSetTheMarks) {
    struct Case {
        int32_t mode;
        uint32_t count, last_end;   // gv_vsync_count now, gv_frame_wait_vsync
        uint32_t end;               // gv_vsync_count when it returns
        size_t timeouts;
    };
    const Case cases[] = {
        {0, 10, 10, 11, 0},         // the usual frame end
        {0, 12, 10, 13, 0},         // late: the first wait passes at once
        {0, 4, 10, 5, 1},           // the counter was restarted: the first wait times out at once
        {30, 100, 100, 130, 0},     // 29 blanks, then one more
        {2, 100, 100, 102, 0},
        {2, 101, 100, 102, 0},      // the target passed already: only the next blank
    };
    timers->set_rate(h, 1, kTimerRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count << " last end " << c.last_end);
        printed.clear();
        kernel.clear();
        h.write32(gv_vsync_count, c.count);
        const uint32_t mark = (timers->count(h, 1) - 25) & 0xFFFF;
        set_marks(c.last_end, mark);
        const uint32_t d = sync(c.mode);
        EXPECT_EQ(vsync(), c.end);
        EXPECT_EQ(h.read32(gv_frame_wait_vsync), c.end);
        const uint32_t now = timers->count(h, 1);
        EXPECT_LE(h.read32(gv_frame_wait_mark), now);
        EXPECT_GE(h.read32(gv_frame_wait_mark) + 2, now) << "a fresh reading";
        EXPECT_TRUE(d == 25 || d == 26) << d << ": the advance up to the call";
        expect_timeouts(c.timeouts);
    }
}

// A counter that never advances: a wait of k frames times out twice, after (k - 1) x 32768
// polls and after 32768, and goes on.
TEST_F(FrameWait, CounterThatNeverAdvancesTimesOutOnceForEachWait) {
    counting = false;
    h.write32(gv_vsync_count, 5);
    set_marks(5, 0);
    sync(2);
    expect_timeouts(2);
    EXPECT_EQ(h.read32(gv_frame_wait_vsync), 5u);
}

TEST_F(FrameWait, BoundedWaitAnswersAtOnceOrTimesOut) {
    struct Case {
        uint32_t count, target, frames;
        size_t timeouts;
    };
    const Case cases[] = {
        {7, 7, 0, 0},                 // reached: no poll at all
        {8, 7, 0, 0},
        {6, 7, 0, 1},                 // no budget: the first poll times out
        {0xFFFFFFFF, 1, 0, 1},        // compared signed: -1 is below 1
        {1, 0xFFFFFFFF, 0, 0},
    };
    counting = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " target " << c.target);
        printed.clear();
        kernel.clear();
        h.write32(gv_vsync_count, c.count);
        const uint64_t blanks = h.vblanks();
        h.call(rg_vsync_wait, {c.target, c.frames});
        EXPECT_EQ(h.vblanks(), blanks);
        expect_timeouts(c.timeouts);
    }
}

// Two frame-timer readings that differ are taken again until two agree: the reading the
// advance is measured from, and the mark stored at the end of a wait.
TEST_F(FrameWait, DifferingTimerReadingsAreTakenAgain) {
    std::vector<uint32_t> readings;
    h.io_device(region_image::io_frame_timer, 4, [&](uint32_t, unsigned) {
        const uint32_t v = readings.front();
        if (readings.size() > 1) readings.erase(readings.begin());
        return v;
    }, nullptr);
    set_marks(0, 100);
    readings = {150, 160, 160};
    EXPECT_EQ(sync(1), 60u);
    h.write32(gv_vsync_count, 0);
    readings = {150, 150, 300, 310, 310};
    EXPECT_EQ(sync(0), 50u);
    EXPECT_EQ(h.read32(gv_frame_wait_mark), 310u);
}

// The module's word loads (slot 17) counted at gv_vsync_count: the read numbered
// g_reach finds the counter at the target.
Host* g_host = nullptr;
psx_cb_load g_load32 = nullptr;
uint32_t g_reads = 0, g_reach = 0, g_target = 0;
uint32_t counting_load32(psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) {
    if (a == gv_vsync_count && ++g_reads == g_reach) g_host->write32(gv_vsync_count, g_target);
    return g_load32(c, a, rt, m);
}

// With a budget of one frame the counter is tested once and then 32768 times more: reaching
// the target at the last of those tests ends the wait; one test later is a time-out.
TEST_F(FrameWait, TheBudgetEndsAfterItsLastPoll) {
    struct Case {
        uint32_t reached_at;
        size_t timeouts;
    };
    const Case cases[] = {{32769, 0}, {32770, 1}};
    counting = false;
    g_host = &h;
    g_load32 = h.callbacks().load32;
    h.callbacks().load32 = counting_load32;
    h.apply_callbacks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached_at);
        printed.clear();
        kernel.clear();
        h.write32(gv_vsync_count, 0);
        g_reads = 0;
        g_reach = c.reached_at;
        g_target = 1;
        h.call(rg_vsync_wait, {1, 1});
        EXPECT_EQ(g_reads, 32769u);
        expect_timeouts(c.timeouts);
    }
}

// Interlaced display: after the blank the status is read until the field bit differs from
// the one read before the wait. Progressive display: no second read.
TEST_F(FrameWait, InterlacedDisplayWaitsForTheOtherField) {
    struct Case {
        bool interlaced;
        bool field_flips_at_blank;
        bool field_at_start;          // bit 31 before the wait
        uint32_t reads_at_least, reads_at_most;
    };
    const Case cases[] = {
        {false, true, false, 1, 1},
        {true, true, false, 2, 2},           // the field changed during the wait: one read, no loop
        {true, false, false, 3, UINT32_MAX}, // the field changes later: read until it does
        {true, true, true, 2, 2},            // from field 1 (bit 31, taken unsigned)
        {true, false, true, 3, UINT32_MAX},
    };
    bool hold = false;
    h.on_vblank([&] {
        if (hold) {
            gpu->field = !gpu->field;   // undo the flip at this blank, flip later
            hold = false;
            h.schedule(h.cycles() + 5000, [&] { gpu->field = !gpu->field; });
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interlaced " << c.interlaced << " flips at blank " << c.field_flips_at_blank
                                        << " field " << c.field_at_start);
        gpu->extra_status = c.interlaced ? kDisplayInterlaced : 0;
        gpu->field = c.field_at_start;
        hold = !c.field_flips_at_blank;
        h.write32(gv_vsync_count, 0);
        set_marks(0, 0);
        gpu->status_reads = 0;
        sync(0);
        EXPECT_GE(gpu->status_reads, c.reads_at_least);
        EXPECT_LE(gpu->status_reads, c.reads_at_most);
        EXPECT_EQ(vsync(), 1u);
    }
}

}  // namespace
