// The root-counter routines of region_main (read, interrupt on and off, reset) and the
// root-counter set-up that region_extra and region_other carry from one source, in the
// reference host: counters 0 and 1 from host/hardware/timers.h, counter 2 the host's own.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/time.h"
#include "host/testing/psxhost_gtest.h"
#include "host/hardware/timers.h"
#include "region_image.h"

namespace {

using namespace psxhost;
using namespace region;

constexpr uint32_t kClass = 0xF2000000;    // a counter's kernel event class
constexpr uint32_t kCounter2 = 0x1F801120;

class RootCounters : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::install_region_image(h);
        timers = install_timers(h);
        h.set_reg(reg::gp, region_gp);
    }
    std::shared_ptr<Timers> timers;
};

TEST_F(RootCounters, ReadAnswersTheCountOfCountersZeroToTwo) {
    timers->set_count(h, 0, 0x1111);
    timers->set_count(h, 1, 0xFFFE);
    h.write16(kCounter2 + 8, 0);                    // counter 2 from 0, wrapping at 0x10000
    h.write16(kCounter2, 0x3333);
    struct Case {
        uint32_t a0, want;
    };
    const Case cases[] = {
        {0, 0x1111}, {1, 0xFFFE}, {kClass + 1, 0xFFFE}, {0x00010000, 0x1111},
        {2, 0x3333}, {3, 0}, {0xFFFF, 0}, {kClass + 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.a0));
        const uint32_t got = h.call(rg_rcnt_read, {c.a0});
        if (c.a0 == 2) {
            EXPECT_GE(got, c.want);                 // counter 2 runs with guest time
            EXPECT_LT(got, c.want + 0x100);
        } else {
            EXPECT_EQ(got, c.want);
        }
    }
}

TEST_F(RootCounters, ResetZeroesTheCountOfCountersZeroToTwo) {
    struct Case {
        uint32_t a0, want;
        uint32_t written;     // the register written, 0: none
    };
    const Case cases[] = {
        {0, 1, region_image::io_rcnt_base},
        {kClass + 1, 1, region_image::io_rcnt_base + 0x10},
        {2, 1, kCounter2},
        {3, 0, 0},
        {5, 0, 0},
        {kClass + 0xFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.a0));
        timers->set_count(h, 0, 0x500);
        timers->set_count(h, 1, 0x600);
        h.clear_records();
        EXPECT_EQ(h.call(rg_rcnt_reset, {c.a0}), c.want);
        const auto w = h.writes_in(0x1F801100, 0x1F801130);
        if (c.written == 0) {
            EXPECT_TRUE(w.empty());
        } else {
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0].addr, c.written);
            EXPECT_EQ(w[0].width, 2);
            EXPECT_EQ(w[0].value, 0u);
        }
    }
    EXPECT_EQ(timers->count(h, 0), 0x500u);
}

// The interrupt bits of gv_rcnt_irq_bits (0x10, 0x20, 0x40, then 0x01 for entry 3) go into
// or out of the mask; entry 3 is switched like the others. A counter with no entry (4 or
// more) leaves the mask alone.
TEST_F(RootCounters, InterruptOnAndOffSwitchTheCountersMaskBit) {
    struct Case {
        uint32_t routine, a0, mask_before, mask_after, want;
    };
    const Case cases[] = {
        {rg_rcnt_irq_on, 0, 0x0000, 0x0010, 1},
        {rg_rcnt_irq_on, kClass + 1, 0x0001, 0x0021, 1},
        {rg_rcnt_irq_on, 2, 0x0040, 0x0040, 1},
        {rg_rcnt_irq_on, 3, 0x0000, 0x0001, 0},
        {rg_rcnt_irq_on, kClass + 3, 0x0010, 0x0011, 0},
        {rg_rcnt_irq_on, 4, 0x0010, 0x0010, 0},
        {rg_rcnt_irq_on, 0xFFFF, 0x0000, 0x0000, 0},
        {rg_rcnt_irq_off, kClass + 0, 0x0071, 0x0061, 1},
        {rg_rcnt_irq_off, 2, 0x0071, 0x0031, 1},
        {rg_rcnt_irq_off, kClass + 3, 0x0071, 0x0070, 1},
        {rg_rcnt_irq_off, 1, 0x0000, 0x0000, 1},
        {rg_rcnt_irq_off, 4, 0x0071, 0x0071, 1},
        {rg_rcnt_irq_off, kClass + 0x100, 0x0071, 0x0071, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.routine == rg_rcnt_irq_on ? "on " : "off ") << hex8(c.a0));
        h.set_irq_mask(c.mask_before);
        h.clear_records();
        EXPECT_EQ(h.call(c.routine, {c.a0}), c.want);
        EXPECT_EQ(h.irq_mask(), c.mask_after);
        EXPECT_EQ(h.writes_in(region_image::io_intr_mask, region_image::io_intr_mask + 4).size(),
                  (c.a0 & 0xFFFF) < rcnt_irq_limit ? 1u : 0u);
    }
}

// ---- the set-up, both copies ----

constexpr uint32_t kBlock = 0x80170000;    // a counter block in RAM, to read back

struct SetupCopy {
    const char* module;
    uint32_t routine, regs_ptr;
};
const SetupCopy kCopies[] = {
    {PSX_MODULE_DIR "/region_extra.so", rg_rcnt_setup, gv_rcnt_regs_ptr},
    {PSX_MODULE_DIR "/region_other.so", alt_rcnt_setup, alt_rcnt_regs_ptr},
};

class RootCounterSetup : public HostTest, public testing::WithParamInterface<SetupCopy> {
protected:
    void SetUp() override {
        h.load(GetParam().module);
        h.write32(GetParam().regs_ptr, kBlock);
    }
    uint32_t setup(uint32_t a0, uint32_t a1, uint32_t a2) { return h.call(GetParam().routine, {a0, a1, a2}); }
};

// The mode register gets 0, then the target, then the mode word; nothing else is written.
TEST_P(RootCounterSetup, ProgramsModeAndTargetOfCountersZeroToTwo) {
    struct Case {
        uint32_t a0, a2, mode;
    };
    const Case cases[] = {
        {0, 0, 0x148}, {1, 0x1, 0x48}, {0, 0x10, 0x149}, {1, 0x11, 0x49},
        {2, 0, 0x248}, {2, 0x1, 0x48}, {2, 0x10, 0x248},            // counter 2 ignores 0x10
        {0, 0x1000, 0x158}, {1, 0x1011, 0x59}, {2, 0x1000, 0x258}, {2, 0x1001, 0x58},
        {0x00010001, 0, 0x148}, {kClass + 2, 0x1, 0x48},          // only the low half counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.a0) << " options " << hex8(c.a2));
        h.fill(kBlock, 0x30, 0xCC);
        h.clear_records();
        EXPECT_EQ(setup(c.a0, 0xABCD1234, c.a2), 1u);
        const uint32_t group = kBlock + 16 * (c.a0 & 0xFFFF);
        std::vector<std::pair<uint32_t, uint32_t>> got;
        for (const WriteRecord& w : h.writes_in(kBlock, kBlock + 0x30)) {
            EXPECT_EQ(w.width, 2);
            got.emplace_back(w.addr - group, w.value);
        }
        EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{4, 0}, {8, 0x1234}, {4, c.mode}}));
        EXPECT_EQ(h.reg(reg::a3), c.mode);
    }
}

TEST_P(RootCounterSetup, RefusesCountersThreeAndAbove) {
    for (uint32_t a0 : {3u, 4u, 0xFFFFu, 0x8000u, kClass + 3}) {
        SCOPED_TRACE(hex8(a0));
        h.clear_records();
        EXPECT_EQ(setup(a0, 100, 0), 0u);
        EXPECT_TRUE(h.writes_in(kBlock, kBlock + 0x40).empty());
    }
}

// The pointer word is read again before the mode word is stored: moved to another block
// just before the last block runs, the mode word goes there.
psx_cb_slice_block g_host_slice = nullptr;
uint32_t g_move_at = 0, g_move_word = 0;
int move_block_at(psx_cpu_ctx* ctx, uint32_t pc, uint32_t count, uint32_t flag) {
    if (pc == g_move_at) ctx->write32(g_move_word, kBlock + 0x100);
    return g_host_slice(ctx, pc, count, flag);
}

TEST_P(RootCounterSetup, ReadsTheBlockPointerAgainForTheModeWord) {
    g_host_slice = h.callbacks().slice_block;
    g_move_at = GetParam().routine + 0x80;
    g_move_word = GetParam().regs_ptr;
    h.callbacks().slice_block = move_block_at;
    h.apply_callbacks();
    h.fill(kBlock, 0x130, 0);
    EXPECT_EQ(setup(1, 7, 0), 1u);
    EXPECT_EQ(h.read16(kBlock + 0x18), 7u);
    EXPECT_EQ(h.read16(kBlock + 0x14), 0u) << "only the first mode write";
    EXPECT_EQ(h.read16(kBlock + 0x114), 0x148u);
}

INSTANTIATE_TEST_SUITE_P(BothCopies, RootCounterSetup, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<SetupCopy>& info) {
                             return info.param.routine == rg_rcnt_setup ? std::string("RegionExtra")
                                                                        : std::string("RegionOther");
                         });

// Through the reference host's counter 1: the writes reach the device, which logs them.
TEST_F(RootCounters, SetUpReachesTheCounterDevice) {
    h.load(PSX_MODULE_DIR "/region_extra.so");
    EXPECT_EQ(h.call(rg_rcnt_setup, {1, 0x2000, 0x1000}), 1u);
    ASSERT_EQ(timers->log.size(), 3u);
    EXPECT_EQ(timers->log[0].reg, 4u);
    EXPECT_EQ(timers->log[0].value, 0u);
    EXPECT_EQ(timers->log[1].reg, 8u);
    EXPECT_EQ(timers->log[1].value, 0x2000u);
    EXPECT_EQ(timers->log[2].value, 0x158u);
    EXPECT_EQ(timers->counter[1].mode, 0x158u);
    EXPECT_EQ(timers->counter[1].target, 0x2000u);
}

}  // namespace
