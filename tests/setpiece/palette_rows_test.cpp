// setpiece1's palette rows in the reference host: the two row copies queued at the head of
// ordering-table entry 4095 of the current buffer, and the per-frame cycling step with its
// fast and slow rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/resident/gpu_setup.h"
#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t first_row_copy = 0x80140498, second_row_copy = 0x80140564, row_cycle = 0x8014063C;
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t clut_timer = seq_ctl + seq_ctl_rec::clut_timer;
constexpr uint32_t ot_last(uint32_t buf) { return gv_main + main_rec::buf + frame_buf_rec::size * buf + frame_buf_rec::ot_last; }

class PaletteRows : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        gpu = install_gpu_setup(h);
        h.write32(packet_ptr, kPackets);
    }
    std::shared_ptr<GpuSetupService> gpu;
};

TEST_F(PaletteRows, CopiesAreLinkedAtTheHeadOfTheLastEntryOfTheCurrentBuffer) {
    struct Case {
        uint32_t routine, k, buf;
        int16_t src_y, dst_y;
    };
    const Case cases[] = {
        {first_row_copy, 0, 0, 0xBE, 0xBD}, {first_row_copy, 2, 1, 0xC0, 0xBD},
        {second_row_copy, 0, 1, 0xC2, 0xC1}, {second_row_copy, 4, 0, 0xC6, 0xC1},
    };
    for (const Case& c : cases) {
        gpu->copies.clear();
        h.write32(packet_ptr, kPackets);
        h.write32(buf_index, c.buf);
        h.write32(ot_last(c.buf), 0xAB123456);
        h.write32(ot_last(c.buf ^ 1), 0xCD000000);
        h.write32(kPackets, 0x77000000);
        h.call(c.routine, {c.k});
        EXPECT_EQ(gpu->copies, (std::vector<VramCopyPrim>{{kPackets, 0x200, c.src_y, 0x10, 1, 0x200, c.dst_y}}));
        EXPECT_EQ(h.read32(kPackets), 0x05123456u) << "the packet takes the entry's link, its own top byte stays";
        EXPECT_EQ(h.read32(ot_last(c.buf)), 0xAB000000u | (kPackets & 0xFFFFFF));
        EXPECT_EQ(h.read32(ot_last(c.buf ^ 1)), 0xCD000000u) << "the other buffer is left alone";
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 24);
    }
}

TEST_F(PaletteRows, TheCopyQueuedLastIsAtTheHeadOfTheChain) {
    h.write32(buf_index, 0);
    h.write32(ot_last(0), 0x00FFFFFF);
    h.call(first_row_copy, {1});
    h.call(second_row_copy, {3});
    EXPECT_EQ(h.read32(ot_last(0)) & 0xFFFFFF, (kPackets + 24) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 24) & 0xFFFFFF, kPackets & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PaletteRows, CyclingRowFromTheTimerOrTheFrameCounter) {
    struct Case {
        uint16_t timer;
        uint32_t frames;
        int16_t row;             // prepared row copied: 0xC2 + k
        uint16_t timer_after;
    };
    const Case cases[] = {
        {0, 0, 0, 0},        {0, 5, 0, 0},        {0, 6, 1, 0},      {0, 11, 1, 0},     {0, 24, 4, 0},
        {0, 29, 4, 0},       {0, 30, 4, 0},       {0, 35, 4, 0},     {0, 36, 3, 0},     {0, 54, 0, 0},
        {0, 59, 0, 0},       {0, 60, 0, 0},       {0, 66, 1, 0},     {0, 0xFFFFFFFF, 2, 0},   // (2^32-1)/6 = 715827882, unsigned
        {1, 33, 0, 0},       {2, 33, 1, 1},       {5, 33, 4, 4},     {6, 33, 4, 5},     {7, 33, 3, 6},
        {10, 33, 0, 9},      {11, 33, 0, 10},     {0x32, 33, 0, 0x31},
    };
    for (const Case& c : cases) {
        gpu->copies.clear();
        h.write16(clut_timer, c.timer);
        h.write32(frame_count, c.frames);
        h.call(row_cycle);
        ASSERT_EQ(gpu->copies.size(), 1u);
        EXPECT_EQ(gpu->copies[0].y, 0xC2 + c.row) << "timer " << c.timer << " frames " << c.frames;
        EXPECT_EQ(h.read16(clut_timer), c.timer_after);
    }
}

TEST_F(PaletteRows, FiftyFastFramesRunTheRowsFiveTimesThenTheSlowCycleResumes) {
    h.write16(clut_timer, 0x32);
    h.write32(frame_count, 42);   // slow row 42 / 6 = 7: k = 2
    psxhost::Recorded<int16_t> rows{"the rows copied"};
    for (int i = 0; i < 51; ++i) {
        h.call(row_cycle);
        rows.push_back(static_cast<int16_t>(gpu->copies.back().y - 0xC2));
    }
    const int16_t cycle[10] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};   // x = 9 down to 0
    for (int i = 0; i < 50; ++i) EXPECT_EQ(rows[i], cycle[i % 10]) << i;
    EXPECT_EQ(rows[50], 2);
    EXPECT_EQ(h.read16(clut_timer), 0u);
}

}  // namespace
