// The lowest system layer of region_main in the reference host: the kernel call stubs, the
// register save and restore pair, the video-mode word and the three word clears.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/system.h"
#include "guest/region/time.h"
#include "host/testing/psxhost_gtest.h"
#include "region_image.h"

namespace {

using namespace psxhost;
using namespace region;

constexpr uint32_t kBuf = 0x80150000;     // a reg_save_rec

const unsigned kSaved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7};

class RegionSystem : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::install_region_image(h);
    }
};

// Each stub reaches its kernel function with the caller's arguments and ra, t2 = the table
// and t1 = the function, and nothing else changed; the kernel's v0 comes back to the caller.
TEST_F(RegionSystem, KernelStubsPassArgumentsThroughToTheirFunction) {
    struct Case {
        uint32_t stub, table, function;
    };
    const Case cases[] = {
        {rg_bios_b5b, kernel_table_b, kfn_b5b},
        {rg_bios_a72, kernel_table_a, kfn_a72},
        {rg_bios_return_from_exception, kernel_table_b, kfn_return_from_exception},
        {rg_bios_set_default_exit, kernel_table_b, kfn_set_default_exit},
        {rg_bios_set_custom_exit, kernel_table_b, kfn_set_custom_exit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stub " << hex8(c.stub));
        uint32_t seen[8] = {};
        h.bios_stand_in(c.table, c.function, [&](Host& host) {
            seen[0] = host.arg(0);
            seen[1] = host.arg(3);
            seen[2] = host.arg(4);
            seen[3] = host.reg(reg::ra);
            seen[4] = host.reg(reg::t1);
            seen[5] = host.reg(reg::t2);
            seen[6] = host.reg(reg::sp);
            seen[7] = host.reg(reg::t0);
            host.ret(0x55);
        });
        h.set_reg(reg::t0, 0x7777);
        EXPECT_EQ(h.call(c.stub, {3, 0, 0, 9, 0x1234}), 0x55u);
        EXPECT_EQ(seen[0], 3u);
        EXPECT_EQ(seen[1], 9u);
        EXPECT_EQ(seen[2], 0x1234u) << "the fifth argument on the caller's stack";
        EXPECT_EQ(seen[3], kReturnSentinel) << "ra is the stub caller's";
        EXPECT_EQ(seen[4], c.function);
        EXPECT_EQ(seen[5], c.table);
        EXPECT_EQ(seen[6], kDefaultStackTop);
        EXPECT_EQ(seen[7], 0x7777u);
    }
}

// The save writes the twelve registers, in the order ra, gp, sp, fp, s0..s7, and answers 0.
TEST_F(RegionSystem, SaveWritesTheTwelveRegistersInOrder) {
    h.set_reg(reg::gp, 0x80135888);
    h.set_reg(reg::fp, 0x801F0000);
    for (unsigned k = 0; k < 8; ++k) h.set_reg(kSaved[k], 0x1000 + k);
    h.fill(kBuf - 8, reg_save_rec::size + 16, 0xEE);
    EXPECT_EQ(h.call(rg_save_regs, {kBuf}), 0u);

    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(kBuf - 8, kBuf + reg_save_rec::size + 8)) order.push_back(w.addr - kBuf);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 44, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40}));
    EXPECT_EQ(h.read32(kBuf + reg_save_rec::ra), kReturnSentinel);
    EXPECT_EQ(h.read32(kBuf + reg_save_rec::sp), kDefaultStackTop);
    EXPECT_EQ(h.read32(kBuf + reg_save_rec::fp), 0x801F0000u);
    EXPECT_EQ(h.read32(kBuf + reg_save_rec::gp), 0x80135888u);
    for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(h.read32(kBuf + reg_save_rec::s0 + 4 * k), 0x1000 + k);
    EXPECT_EQ(h.read32(kBuf - 4), 0xEEEEEEEEu);
    EXPECT_EQ(h.read32(kBuf + reg_save_rec::size), 0xEEEEEEEEu);
}

// The restore makes the saved call return again with the value handed to it and the saved
// registers, and tells the host once the pc names the resume point (when the slot is set).
TEST_F(RegionSystem, RestoreReturnsFromTheSavedCallAgain) {
    for (uint32_t value : {5u, 0u}) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        h.set_reg(reg::gp, 0x80135888);
        h.set_reg(reg::fp, 0x801E0000);
        for (unsigned k = 0; k < 8; ++k) h.set_reg(kSaved[k], 0x2000 + k);
        ASSERT_EQ(h.call(rg_save_regs, {kBuf}), 0u);

        for (unsigned k = 0; k < 8; ++k) h.set_reg(kSaved[k], 0xBAD);
        h.set_reg(reg::gp, 0xBAD);
        h.set_reg(reg::fp, 0xBAD);
        h.set_reg(reg::v1, 0x3333);
        const size_t escapes = h.escapes().size();
        EXPECT_EQ(h.call(rg_restore_regs, {kBuf, value}), value);
        for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(h.reg(kSaved[k]), 0x2000 + k);
        EXPECT_EQ(h.reg(reg::gp), 0x80135888u);
        EXPECT_EQ(h.reg(reg::fp), 0x801E0000u);
        EXPECT_EQ(h.reg(reg::v1), 0x3333u) << "not in the buffer";
        ASSERT_EQ(h.escapes().size(), escapes + 1);
        EXPECT_STREQ(h.escapes().back().kind, "restore_state_escape");
        EXPECT_EQ(h.escapes().back().pc, kReturnSentinel);
    }
}

TEST_F(RegionSystem, RestoreWithoutTheEscapeSlotJustReturnsToTheHost) {
    h.callbacks().restore_state_escape = nullptr;
    h.apply_callbacks();
    ASSERT_EQ(h.call(rg_save_regs, {kBuf}), 0u);
    EXPECT_EQ(h.call(rg_restore_regs, {kBuf, 9}), 9u);
    EXPECT_TRUE(h.escapes().empty());
}

TEST_F(RegionSystem, VideoModeSetterAnswersTheOldWord) {
    h.write32(gv_video_mode, 7);                      // the value the image came with
    EXPECT_EQ(h.call(rg_set_video_mode, {1}), 7u);
    EXPECT_EQ(h.call(rg_set_video_mode, {0}), 1u);
    EXPECT_EQ(h.call(rg_get_video_mode), 0u);
    EXPECT_EQ(h.call(rg_set_video_mode, {0x1234}), 0u) << "any value is kept";
    EXPECT_EQ(h.call(rg_get_video_mode), 0x1234u);
}

// The three copies of the word clear: count words from a0 zeroed, the neighbours kept;
// v0 = -1 always, v1 = -1 and a0 past the words when there were any.
TEST_F(RegionSystem, WordClearsZeroTheirCountOfWords) {
    constexpr uint32_t kArea = 0x80160000;
    for (uint32_t copy : {rg_clear_words, rg_vblank_clear_words, rg_dma_clear_words}) {
        for (uint32_t count : {0u, 1u, 8u}) {
            SCOPED_TRACE(testing::Message() << hex8(copy) << " count " << count);
            h.fill(kArea - 4, 4 * 10, 0xAB);
            h.set_reg(reg::v1, 0x4444);
            EXPECT_EQ(h.call(copy, {kArea, count}), 0xFFFFFFFFu);
            EXPECT_EQ(h.read32(kArea - 4), 0xABABABABu);
            for (uint32_t k = 0; k < count; ++k) EXPECT_EQ(h.read32(kArea + 4 * k), 0u) << "word " << k;
            EXPECT_EQ(h.read32(kArea + 4 * count), 0xABABABABu);
            EXPECT_EQ(h.reg(reg::v1), count == 0 ? 0x4444u : 0xFFFFFFFFu);
            EXPECT_EQ(h.reg(reg::a0), kArea + 4 * count);
        }
    }
}

}  // namespace
