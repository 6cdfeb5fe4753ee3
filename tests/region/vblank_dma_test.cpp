// The vertical-blank and DMA sub-services of the interrupt-callback service (region_main
// 0x801211C4 .. 0x8012155B): their starts, the vertical-blank counter and slots, the DMA
// channel routines with their acknowledgements and the error report, and both setters.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/time.h"
#include "region_host.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kA = 0x80190000, kB = 0x80190100, kC = 0x80190200, kD = 0x80190300;

class SubServices : public RegionHost {
protected:
    // (routine, gv_vsync_count or DMA register)
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> called{"the routines called"};

    void SetUp() override {
        RegionHost::SetUp();
        h.write16(gv_intr_state + intr_state_rec::started, 1);   // the set-callback works
        for (uint32_t pc : {kA, kB, kC, kD}) {
            h.stand_in(pc, [this, pc](Host& host) { called.emplace_back(pc, host.read32(gv_vsync_count)); }, "routine");
        }
    }
    uint32_t slot(unsigned i) { return h.read32(gv_vblank_slots + 4 * i); }
    uint32_t dma_entry(unsigned c) { return h.read32(gv_dma_callbacks + 4 * c); }
    std::vector<uint32_t> dicr_writes() {
        std::vector<uint32_t> v;
        for (const auto& w : h.writes_in(kDmaIntr, kDmaIntr + 4)) v.push_back(w.value);
        return v;
    }
};

TEST_F(SubServices, VerticalBlankStartClearsCounterAndSlotsAndInstallsItsCallback) {
    h.write32(gv_vsync_count, 77);
    for (unsigned i = 0; i < 8; ++i) h.write32(gv_vblank_slots + 4 * i, kA);
    EXPECT_EQ(h.call(rg_vblank_start), rg_vblank_set_slot);
    EXPECT_EQ(h.read32(gv_vsync_count), 0u);
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(slot(i), 0u);
    EXPECT_EQ(h.io_value(img::io_vblank_reg), 0x100u);
    EXPECT_EQ(callback(0), rg_vblank_callback);
    expect_calls(h.calls_to(rg_vblank_clear_words), {{rg_vblank_clear_words, {gv_vblank_slots, 8}}});
    expect_calls(h.calls_to(rg_set_callback_front), {{rg_set_callback_front, {0, rg_vblank_callback}}});
}

TEST_F(SubServices, VerticalBlankCallbackCountsFirstThenCallsTheSlotsInOrder) {
    struct Case {
        const char* what;
        std::vector<uint32_t> slots;
        std::vector<uint32_t> calls;
    };
    const Case cases[] = {
        {"all empty", {0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"gaps skipped, slot 7 the last", {kA, 0, kB, 0, 0, 0, 0, kC}, {kA, kB, kC}},
        {"slot 0 alone", {kC, 0, 0, 0, 0, 0, 0, 0}, {kC}},
    };
    uint32_t count = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned i = 0; i < 8; ++i) h.write32(gv_vblank_slots + 4 * i, c.slots[i]);
        h.write32(gv_vsync_count, count);
        called.clear();
        h.call(rg_vblank_callback);
        ++count;
        EXPECT_EQ(h.read32(gv_vsync_count), count);
        std::vector<uint32_t> got;
        for (auto [pc, seen_count] : called) {
            got.push_back(pc);
            EXPECT_EQ(seen_count, count);
        }
        EXPECT_EQ(got, c.calls);
    }
}

TEST_F(SubServices, ASlotRoutineThatFillsALaterSlotHasItCalledInTheSamePass) {
    h.stand_in(kA, [this](Host& host) {
        called.emplace_back(kA, 0);
        host.guest_write(gv_vblank_slots + 4 * 5, 4, kD);
    });
    for (unsigned i = 0; i < 8; ++i) h.write32(gv_vblank_slots + 4 * i, i == 1 ? kA : 0);
    h.call(rg_vblank_callback);
    ASSERT_EQ(called.size(), 2u);
    EXPECT_EQ(called[1].first, kD);
}

TEST_F(SubServices, SlotSetterStoresOnlyAChange) {
    struct Case {
        uint32_t slot, old_word, routine;
        bool stores;
    };
    const Case cases[] = {
        {4, 0, kA, true}, {4, kA, kB, true}, {0, kA, 0, true}, {7, kC, kC, false}, {2, 0, 0, false},
        {7, kA, kB, true},
    };
    h.set_reg(reg::gp, region_gp);   // the setter reaches its table through gp
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        h.write32(gv_vblank_slots + 4 * c.slot, c.old_word);
        h.clear_records();
        EXPECT_EQ(h.call(rg_vblank_set_slot, {c.slot, c.routine}), c.old_word);
        EXPECT_EQ(slot(c.slot), c.routine);
        EXPECT_EQ(h.writes_in(gv_vblank_slots, gv_vblank_slots + 32).size(), c.stores ? 1u : 0u);
    }
}

// A slot past the eight (the first outside, and one whose index times four wraps to slot
// 0) answers 0 and writes nothing, neither in the table nor in the words after it.
TEST_F(SubServices, SlotSetterRefusesASlotOutsideTheTable) {
    h.set_reg(reg::gp, region_gp);
    for (uint32_t bad : {8u, 0x40000000u}) {
        SCOPED_TRACE(testing::Message() << "slot " << bad);
        for (unsigned i = 0; i < 8; ++i) h.write32(gv_vblank_slots + 4 * i, kA);
        h.write32(gv_vblank_slots + 32, kC);
        h.clear_records();
        EXPECT_EQ(h.call(rg_vblank_set_slot, {bad, kB}), 0u);
        EXPECT_TRUE(h.writes_in(gv_vblank_slots, gv_vblank_slots + 36).empty());
        EXPECT_EQ(slot(0), kA);
        EXPECT_EQ(h.read32(gv_vblank_slots + 32), kC);
    }
}

TEST_F(SubServices, DmaStartClearsTheTableAndTheRegisterBeforeItsCallbackIsInstalled) {
    for (unsigned c = 0; c < 8; ++c) h.write32(gv_dma_callbacks + 4 * c, kA);
    dma->set(h, 0x00FF0000);
    EXPECT_EQ(h.call(rg_dma_start), rg_dma_set_callback);
    for (unsigned c = 0; c < 8; ++c) EXPECT_EQ(dma_entry(c), 0u);
    EXPECT_EQ(dma->read(), 0u);
    EXPECT_EQ(callback(3), rg_dma_callback);
    const auto w = h.writes_in(kDmaIntr, kDmaIntr + 4);
    const auto installs = h.calls_to(rg_set_callback_front);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_LT(w[0].seq, installs[0].seq);
    EXPECT_EQ(installs[0].a[0], 3u);
}

TEST_F(SubServices, DmaCallbackAcknowledgesEachFlaggedChannelBeforeItsRoutine) {
    struct Case {
        const char* what;
        uint32_t reg;                              // bits 0-30 (bit 31 follows)
        std::vector<std::pair<unsigned, uint32_t>> entries;
        std::vector<uint32_t> calls;
        std::vector<uint32_t> writes;
        uint32_t reg_after;
        bool report;
    };
    const uint32_t en = 0x00800000 | (0x14u << 16);   // master, channels 2 and 4
    const Case cases[] = {
        {"channels 2 and 4", en | 0x14000000, {{2, kA}, {4, kB}}, {kA, kB},
         {en | 0x04000000, en | 0x10000000}, en, false},
        {"a flag without a routine", en | 0x04000000, {{4, kB}}, {}, {en | 0x04000000}, en, false},
        {"channel 6, the last", 0x00C00000 | 0x40000000, {{6, kC}}, {kC}, {0x00C00000 | 0x40000000}, 0x00C00000, false},
        {"nothing flagged", en, {{2, kA}}, {}, {}, en, false},
        {"error bit 15 (master flag alone)", 0x00008000, {}, {}, {}, 0x00008000, true},
        {"served, then the error bit", en | 0x8000 | 0x04000000, {{2, kA}}, {kA}, {en | 0x8000 | 0x04000000},
         en | 0x8000, true},
    };
    for (unsigned c = 0; c < 7; ++c) h.write32(img::io_dma_base + 16 * c, 0x1000 + c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned ch = 0; ch < 8; ++ch) h.write32(gv_dma_callbacks + 4 * ch, 0);
        for (auto [ch, routine] : c.entries) h.write32(gv_dma_callbacks + 4 * ch, routine);
        dma->set(h, c.reg);
        called.clear();
        h.clear_records();
        h.call(rg_dma_callback);
        std::vector<uint32_t> got;
        for (auto [pc, count] : called) got.push_back(pc);
        EXPECT_EQ(got, c.calls);
        EXPECT_EQ(dicr_writes(), c.writes);
        EXPECT_EQ(dma->value, c.reg_after);
        const auto prints = print_calls();
        if (!c.report) {
            EXPECT_TRUE(prints.empty());
            continue;
        }
        ASSERT_EQ(prints.size(), 8u);
        EXPECT_EQ(prints[0].format, txt_dma_error);
        EXPECT_EQ(prints[0].a1, dma->read());
        for (unsigned ch = 0; ch < 7; ++ch) {
            EXPECT_EQ(prints[1 + ch].format, txt_dma_channel);
            EXPECT_EQ(prints[1 + ch].a1, ch);
            EXPECT_EQ(prints[1 + ch].a2, 0x1000 + ch);
        }
    }
}

TEST_F(SubServices, DmaCallbackServesAFlagRaisedByARoutineInAnotherPass) {
    const uint32_t en = 0x00800000 | (0x09u << 16);   // channels 0 and 3
    h.stand_in(kA, [this](Host& host) {
        called.emplace_back(kA, 0);
        dma->end_channel(host, 0);                      // channel 0 again, behind the pass
    });
    h.write32(gv_dma_callbacks + 12, kA);
    h.write32(gv_dma_callbacks + 0, kB);
    dma->set(h, en | 0x08000000);
    h.call(rg_dma_callback);
    ASSERT_EQ(called.size(), 2u);
    EXPECT_EQ(called[0].first, kA);
    EXPECT_EQ(called[1].first, kB);
    EXPECT_EQ(dma->value, en);
}

TEST_F(SubServices, DmaSetterSwitchesTheChannelEnableAndNeverAcknowledges) {
    struct Case {
        const char* what;
        uint32_t channel, old_routine, routine, reg;
        uint32_t result, entry_after, reg_after;
        bool writes;
    };
    const uint32_t pending = 0x00040000 | 0x04000000 | 0x8000 | 0x3F;   // channel 2 flagged, bit 15, low bits
    const Case cases[] = {
        {"install channel 3", 3, 0, kA, 0, 0, kA, 0x00880000, true},
        {"remove channel 3", 3, kA, 0, 0x00880000, kA, 0, 0x00800000, true},
        {"install channel 0 with a flag pending", 0, 0, kB, pending, 0, kB, 0x04850000 | 0x8000 | 0x3F, true},
        {"install channel 6, the last", 6, 0, kC, 0, 0, kC, 0x00C00000, true},
        {"the routine it has", 3, kA, kA, 0x00880000, kA, kA, 0x00880000, false},
        {"channel 7: the master's bit", 7, 0, kA, 0x00800000, 0, 0, 0x00800000, false},
        {"channel far out", 0x40000000, 0, kA, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.channel < 8) h.write32(gv_dma_callbacks + 4 * c.channel, c.old_routine);
        dma->set(h, c.reg);
        h.clear_records();
        EXPECT_EQ(h.call(rg_dma_set_callback, {c.channel, c.routine}), c.result);
        if (c.channel < 8) {
            EXPECT_EQ(dma_entry(c.channel), c.entry_after);
        }
        EXPECT_EQ(dma->value, c.reg_after);
        EXPECT_EQ(dicr_writes().size(), c.writes ? 1u : 0u);
        if (!c.writes) {
            EXPECT_TRUE(h.writes_in(gv_dma_callbacks, gv_dma_callbacks + 32).empty());
        }
    }
}

}  // namespace
