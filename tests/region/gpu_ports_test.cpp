// The GPU library's port and DMA primitives (region_main 0x8011A9C0 .. 0x8011B293), the
// fill operation (0x8011AAB8) and the image transfers (0x8011ACE8, 0x8011AF24), on the
// reference host's GPU, VRAM and DMA channels 2 and 6.
#include <gtest/gtest.h>

#include <vector>

#include "gpu_env_host.h"

namespace {

using namespace gpu_env_test;

constexpr uint32_t kRect = 0x80180000, kBuf = 0x80181000, kTable = 0x80140000;

class GpuPorts : public GpuEnvHost {};

TEST_F(GpuPorts, StatusIsTheWordAtTheControlPort) {
    gpu->extra_status = 0x00400000;
    EXPECT_EQ(h.call(rg_gpu_dev_status), gpu->status());
    EXPECT_NE(h.call(rg_gpu_dev_status) & 0x04000000, 0u);
}

TEST_F(GpuPorts, ControlWordIsSentAndItsParameterByteKeptPerCommandByte) {
    struct Case {
        uint32_t word, command;
        uint8_t param;
    };
    const Case cases[] = {{0x03000001, 3, 0x01}, {0xFF000080, 0xFF, 0x80}, {0x00000000, 0, 0}, {0x08000027, 8, 0x27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.word));
        EXPECT_EQ(h.call(rg_gpu_dev_gp1, {c.word}), c.command);
        EXPECT_EQ(gpu->gp1_log.back(), c.word);
        EXPECT_EQ(h.call(rg_gpu_ctl_param, {c.command}), c.param);
    }
    EXPECT_EQ(h.call(rg_gpu_ctl_param, {4}), 0u) << "a command byte never written keeps 0";
}

TEST_F(GpuPorts, DataWordsGoToGp0AfterTheDmaOffWord) {
    for (uint32_t i = 0; i < 3; ++i) h.write32(kBuf + 4 * i, 0xE1000100 + i);
    for (uint32_t count : {0u, 3u}) {
        SCOPED_TRACE(count);
        h.clear_records();
        gpu->gp1_log.clear();
        EXPECT_EQ(h.call(rg_gpu_dev_gp0_words, {kBuf, count}), 0u);
        EXPECT_EQ(gp1_words(), (std::vector<uint32_t>{gp1_dma_off}));
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < count; ++i) want.push_back(0xE1000100 + i);
        EXPECT_EQ(gp0_cpu_words(), want);
    }
}

TEST_F(GpuPorts, ChainIsStartedOnChannelTwoInListModeWithoutAWait) {
    h.write32(kBuf, 0x02000000 | ((kBuf + 0x40) & 0xFFFFFF));
    h.write32(kBuf + 4, 0xE3000000);
    h.write32(kBuf + 8, 0xE5000000);
    h.write32(kBuf + 0x40, 0x00FFFFFF);
    gpu_dma->busy_cycles[0] = 100000;
    h.call(rg_gpu_dev_draw_chain, {kBuf});
    const auto w = h.writes_in(0x1F801000, 0x1F802000);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].addr, kGpuControl);
    EXPECT_EQ(w[0].value, gp1_dma_to_gp0);
    EXPECT_EQ(w[1].addr, kDmaGpu);
    EXPECT_EQ(w[1].value, kBuf);
    EXPECT_EQ(w[2].addr, kDmaGpu + 4);
    EXPECT_EQ(w[2].value, 0u);
    EXPECT_EQ(w[3].addr, kDmaGpu + 8);
    EXPECT_EQ(w[3].value, chcr_list_from_memory);
    EXPECT_TRUE(gpu_dma->busy(2)) << "the routine returns while the channel runs";
    ASSERT_EQ(gpu_dma->runs.size(), 1u);
    EXPECT_EQ(gpu_dma->runs[0].packets, 2u);
    EXPECT_EQ(gpu->area_tl, 0u);
}

TEST_F(GpuPorts, InformationRequestAnswersTheLow24BitsOfGpuRead) {
    h.write32(kBuf, 0xE3000000 | 0x123456);
    h.call(rg_gpu_dev_gp0_words, {kBuf, 1});
    gpu->gp1_log.clear();
    EXPECT_EQ(h.call(rg_gpu_info, {3}), 0x123456u);
    EXPECT_EQ(gpu->gp1_log, (std::vector<uint32_t>{0x10000003}));
}

// ---- ordering-table clear by channel 6 ----

TEST_F(GpuPorts, OrderingTableClearRunsChannelSixFromTheLastEntry) {
    gpu_dma->busy_cycles[1] = 0;
    h.write32(kTable + 16 * 4, 0x5A5A5A5A);
    EXPECT_EQ(h.call(rg_gpu_dev_ot_clear, {kTable, 16}), 16u);
    EXPECT_EQ(gpu_dma->madr[1], kTable + 0x3C);
    EXPECT_EQ(gpu_dma->bcr[1], 16u);
    EXPECT_EQ(h.read32(kTable), 0x00FFFFFFu);
    for (uint32_t i = 1; i < 16; ++i) EXPECT_EQ(h.read32(kTable + 4 * i), (kTable + 4 * (i - 1)) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kTable + 64), 0x5A5A5A5Au);
    EXPECT_NE(dma_control->value & dpcr_ot_clear_enable, 0u);
    EXPECT_EQ(h.calls_to(rg_gpu_arm_timeout).size(), 1u);
    EXPECT_TRUE(h.calls_to(rg_gpu_check_timeout).empty());
}

TEST_F(GpuPorts, OrderingTableClearPollsWithATimeOutCheckPerPass) {
    struct Case {
        const char* what;
        std::vector<uint32_t> checks;   // the time-out's answers
        bool busy_for_good;
        uint32_t result;
        size_t calls;
    };
    const Case cases[] = {
        {"expires at the third check", {0, 0, 1}, true, 0xFFFFFFFF, 3},
        {"expires at once", {1}, true, 0xFFFFFFFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeout_results = c.checks;
        timeout_calls = 0;
        gpu_dma->hold_busy[1] = c.busy_for_good;
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_dev_ot_clear, {kTable, 4}), c.result);
        EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), c.calls);
        EXPECT_TRUE(gpu_dma->busy(6)) << "the channel runs on after the time-out";
        gpu_dma->hold_busy[1] = false;
    }
}

TEST_F(GpuPorts, OrderingTableClearReturnsWhenTheChannelEndsBeforeTheTimeOut) {
    gpu_dma->busy_cycles[1] = 300;   // a few passes of the poll
    EXPECT_EQ(h.call(rg_gpu_dev_ot_clear, {kTable, 8}), 8u);
    EXPECT_FALSE(h.calls_to(rg_gpu_check_timeout).empty());
    EXPECT_FALSE(gpu_dma->busy(6));
}

// A clear of no entries writes nothing: without the check BCR 0 would clear 65536 entries
// from the word below the table.
TEST_F(GpuPorts, OrderingTableClearOfNoEntriesTouchesNothing) {
    h.write32(kTable - 4, 0x11111111);
    EXPECT_EQ(h.call(rg_gpu_dev_ot_clear, {kTable, 0}), 0u);
    EXPECT_TRUE(h.writes_in(0x1F801000, 0x1F802000).empty());
    EXPECT_TRUE(gpu_dma->runs.empty());
    EXPECT_EQ(h.read32(kTable - 4), 0x11111111u);
    EXPECT_TRUE(h.calls_to(rg_gpu_arm_timeout).empty());
}

// ---- the fill operation ----

class GpuFill : public GpuEnvHost {
protected:
    std::vector<uint32_t> packet(uint32_t at, unsigned n) {
        std::vector<uint32_t> v;
        for (unsigned i = 0; i < n; ++i) v.push_back(h.read32(at + 4 * i));
        return v;
    }
};

TEST_F(GpuFill, AlignedRectangleIsOneFillCommand) {
    write_rect(kRect, 64, 10, 128, 20);
    const uint32_t e1 = 0xE1000000 | (gpu->status() & 0x7FF);
    EXPECT_EQ(h.call(rg_gpu_dev_fill, {kRect, 0x7F112233}), 0u);
    EXPECT_EQ(packet(gv_gpu_fill_packet, 6),
              (std::vector<uint32_t>{0x05FFFFFF, 0xE6000000, e1, 0x02112233, 0x000A0040, 0x00140080}));
    EXPECT_TRUE(h.calls_to(rg_gpu_info).empty());
    expect_calls(h.calls_to(rg_gpu_dev_draw_chain), {{rg_gpu_dev_draw_chain, {gv_gpu_fill_packet}}});
    EXPECT_EQ(gpu->vram->at(64, 10), vram_pixel(0x33, 0x22, 0x11));
    EXPECT_EQ(gpu->vram->at(191, 29), vram_pixel(0x33, 0x22, 0x11));
    EXPECT_EQ(gpu->vram->at(192, 29), 0u);
}

TEST_F(GpuFill, OtherRectangleIsAFlatRectangleThenTheAreaAndOffsetPutBack) {
    // the GPU's drawing area and offset before the fill
    h.write32(kBuf, 0xE3000000 | 0x002010);
    h.write32(kBuf + 4, 0xE4000000 | 0x03FFFF);
    h.write32(kBuf + 8, 0xE5000000 | 0x000808);
    h.call(rg_gpu_dev_gp0_words, {kBuf, 3});
    write_rect(kRect, 0, 0, 100, 50);
    const uint32_t e1 = 0xE1000000 | 0x400 | (gpu->status() & 0x7FF);
    EXPECT_EQ(h.call(rg_gpu_dev_fill, {kRect, 0x80112233}), 0u);
    EXPECT_EQ(packet(gv_gpu_fill_packet, 9),
              (std::vector<uint32_t>{0x0816A258, 0xE3000000, 0xE4FFFFFF, 0xE5000000, 0xE6000000, e1, 0x60112233,
                                     0x00000000, 0x00320064}));
    EXPECT_EQ(packet(gpu_fill_packet2, 4), (std::vector<uint32_t>{0x03FFFFFF, 0xE3002010, 0xE403FFFF, 0xE5000808}));
    const auto info = h.calls_to(rg_gpu_info);
    ASSERT_EQ(info.size(), 3u);
    for (uint32_t n = 0; n < 3; ++n) EXPECT_EQ(info[n].a[0], 3 + n);
    EXPECT_LT(info[2].seq, h.calls_to(rg_gpu_dev_draw_chain)[0].seq) << "asked before anything is sent";
    EXPECT_EQ(gpu->vram->at(99, 49), vram_pixel(0x33, 0x22, 0x11)) << "drawn without the offset";
    EXPECT_EQ(gpu->area_tl, 0x002010u);
    EXPECT_EQ(gpu->offset, 0x000808u);
}

TEST_F(GpuFill, WidthAndHeightAreClampedAndStoredBack) {
    struct Case {
        int16_t x, w, h;
        int16_t w_after, h_after;
        bool fill_command;
    };
    const Case cases[] = {
        {0, 1024, 512, 1023, 511, false},   // the limits themselves: one below
        {0, 1023, 511, 1023, 511, false},   // the last value inside
        {64, -5, -1, 0, 0, true},           // negative: 0, and width 0 on a 64 column
        {0, 960, 600, 960, 511, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        write_rect(kRect, c.x, 0, c.w, c.h);
        h.call(rg_gpu_dev_fill, {kRect, 0});
        EXPECT_EQ(static_cast<int16_t>(h.read16(kRect + 4)), c.w_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kRect + 6)), c.h_after);
        EXPECT_EQ(h.read32(gv_gpu_fill_packet) == 0x05FFFFFF, c.fill_command);
    }
}

// ---- image transfers ----

class GpuTransfer : public GpuEnvHost {
protected:
    psxhost::Recorded<GpuDmaRun> dma2_runs() const {
        psxhost::Recorded<GpuDmaRun> v{"the GPU DMA runs of channel 2"};
        for (const GpuDmaRun& r : gpu_dma->runs)
            if (r.channel == 2) v.push_back(r);
        return v;
    }
};

TEST_F(GpuTransfer, UploadMovesTheFirstWordsByTheCpuAndTheBlocksByDma) {
    struct Case {
        int16_t w, h;
        size_t cpu_words;
        uint32_t bcr;   // 0: no DMA
    };
    const Case cases[] = {
        {16, 1, 8, 0},            // eight words, no block
        {3, 3, 5, 0},             // nine pixels: five words
        {33, 1, 1, 0x00010010},   // 17 words: one by the CPU
        {64, 64, 0, 0x00800010},  // 2048 words, all by DMA
    };
    for (uint32_t i = 0; i < 4096; ++i) h.write32(kBuf + 4 * i, 0x00010001 * (i & 0x7FFF));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        h.clear_records();
        gpu_dma->runs.clear();
        gpu->gp1_log.clear();
        write_rect(kRect, 0, 0, c.w, c.h);
        EXPECT_EQ(h.call(rg_gpu_dev_upload, {kRect, kBuf}), 0u);
        const auto gp0 = gp0_cpu_words();
        ASSERT_EQ(gp0.size(), 4 + c.cpu_words);
        EXPECT_EQ(gp0[0], gp0_cmd_cache_clear);
        EXPECT_EQ(gp0[1], gp0_cmd_upload);
        EXPECT_EQ(gp0[2], 0u);
        EXPECT_EQ(gp0[3], static_cast<uint32_t>(c.w) | static_cast<uint32_t>(c.h) << 16);
        for (size_t i = 0; i < c.cpu_words; ++i) EXPECT_EQ(gp0[4 + i], h.read32(kBuf + 4 * i));
        const auto runs = dma2_runs();
        if (c.bcr == 0) {
            EXPECT_TRUE(runs.empty());
            EXPECT_EQ(gpu->gp1_log, (std::vector<uint32_t>{gp1_dma_off}));
        } else {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].madr, kBuf + 4 * c.cpu_words);
            EXPECT_EQ(runs[0].bcr, c.bcr);
            EXPECT_EQ(runs[0].chcr, chcr_block_from_memory);
            EXPECT_EQ(gpu->gp1_log, (std::vector<uint32_t>{gp1_dma_off, gp1_dma_to_gp0}));
        }
        EXPECT_EQ(gpu->vram->at(c.w - 1, c.h - 1), static_cast<uint16_t>(((c.w * c.h - 1) / 2) & 0x7FFF));
    }
}

TEST_F(GpuTransfer, EmptyOrOversizedRectanglesAreClamped) {
    struct Case {
        int16_t w, h, w_after, h_after;
        uint32_t result;
    };
    const Case cases[] = {
        {0, 4, 0, 4, 0xFFFFFFFF}, {4, -3, 4, 0, 0xFFFFFFFF}, {2000, 1, 1024, 1, 0}, {1024, 1, 1024, 1, 0},
        {2, 513, 2, 512, 0}, {2, 512, 2, 512, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        h.clear_records();
        write_rect(kRect, 0, 0, c.w, c.h);
        EXPECT_EQ(h.call(rg_gpu_dev_upload, {kRect, kBuf}), c.result);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kRect + 4)), c.w_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kRect + 6)), c.h_after);
        EXPECT_EQ(h.calls_to(rg_gpu_arm_timeout).size(), 1u) << "armed before anything else";
        if (c.result != 0) {
            EXPECT_TRUE(h.writes_in(0x1F801000, 0x1F802000).empty());
        }
    }
}

TEST_F(GpuTransfer, ANotReadyGpuEndsBothTransfersAtTheTimeOut) {
    gpu->hold_not_ready = true;
    timeout_results = {0, 0, 1};
    write_rect(kRect, 0, 0, 8, 8);
    for (uint32_t op : {rg_gpu_dev_upload, rg_gpu_dev_download}) {
        SCOPED_TRACE(hex8(op));
        h.clear_records();
        timeout_calls = 0;
        EXPECT_EQ(h.call(op, {kRect, kBuf}), 0xFFFFFFFFu);
        EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), 3u);
        EXPECT_TRUE(gp0_cpu_words().empty()) << "no command sent";
        EXPECT_TRUE(gpu_dma->runs.empty()) << "no transfer started";
    }
}

TEST_F(GpuTransfer, NotReadyAtFirstThenReadyGoesOn) {
    gpu->hold_not_ready = true;
    on_check = [this] { gpu->hold_not_ready = false; };   // ready from the first check on
    write_rect(kRect, 0, 0, 2, 1);
    EXPECT_EQ(h.call(rg_gpu_dev_upload, {kRect, kBuf}), 0u);
    EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), 1u);
    EXPECT_EQ(gp0_cpu_words().size(), 5u) << "four command words and the one data word";
}

TEST_F(GpuTransfer, DownloadReadsTheRectangleBackByTheCpuAndByDma) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gpu->vram->set(x, y, static_cast<uint16_t>(y * 64 + x));
    struct Case {
        int16_t w, h;
        size_t cpu_words;
        uint32_t bcr;
    };
    const Case cases[] = {{4, 1, 2, 0}, {64, 64, 0, 0x00800010}, {33, 1, 1, 0x00010010}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        h.clear_records();
        gpu_dma->runs.clear();
        gpu->gp1_log.clear();
        write_rect(kRect, 0, 0, c.w, c.h);
        EXPECT_EQ(h.call(rg_gpu_dev_download, {kRect, kBuf}), 0u);
        const auto gp0 = gp0_cpu_words();
        ASSERT_EQ(gp0.size(), 4u);
        EXPECT_EQ(gp0[1], gp0_cmd_download);
        EXPECT_EQ(gp0[3], static_cast<uint32_t>(c.w) | static_cast<uint32_t>(c.h) << 16);
        const auto runs = dma2_runs();
        if (c.bcr) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].bcr, c.bcr);
            EXPECT_EQ(runs[0].chcr, chcr_block_to_memory);
            EXPECT_EQ(runs[0].madr, kBuf + 4 * c.cpu_words);
            EXPECT_EQ(gpu->gp1_log.back(), gp1_dma_from_gpuread);
        } else {
            EXPECT_TRUE(runs.empty());
        }
        EXPECT_EQ(h.read16(kBuf), 0u);
        EXPECT_EQ(h.read16(kBuf + 2 * (c.w - 1)), static_cast<uint16_t>(c.w - 1));
        EXPECT_EQ(h.read16(kBuf + 2 * (c.w * c.h - 1)), static_cast<uint16_t>((c.h - 1) * 64 + c.w - 1));
    }
}

TEST_F(GpuTransfer, DownloadTimesOutWaitingForVramDataAfterTheCommand) {
    // a status port that never shows VRAM data ready (bit 27)
    auto g = gpu;
    h.io_device(kGpuControl, 4, [g](uint32_t, unsigned) { return g->status() & ~kGpuReadySend; },
                [g](uint32_t, unsigned, uint32_t v) { g->gp1(v); });
    timeout_results = {0, 1};
    write_rect(kRect, 0, 0, 4, 1);
    EXPECT_EQ(h.call(rg_gpu_dev_download, {kRect, kBuf}), 0xFFFFFFFFu);
    EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), 2u);
    EXPECT_EQ(gp0_cpu_words(), (std::vector<uint32_t>{gp0_cmd_cache_clear, gp0_cmd_download, 0, 0x00010004}))
        << "the command and the rectangle went out before the wait";
    EXPECT_TRUE(dma2_runs().empty());
}

}  // namespace
