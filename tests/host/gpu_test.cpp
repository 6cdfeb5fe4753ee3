// The host's GPU (both ports over the VRAM) and its DMA channels 2 and 6 on the shared DMA
// control and interrupt registers, driven by word writes as the guest makes them.
#include <gtest/gtest.h>

#include <vector>

#include "host/hardware/dma_interrupt.h"
#include "host/hardware/gpu.h"
#include "host/hardware/gpu_dma.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

class GpuTest : public HostTest {
protected:
    std::shared_ptr<Gpu> gpu;
    std::shared_ptr<DmaInterrupt> intr;
    std::shared_ptr<DmaControl> control;
    std::shared_ptr<GpuDma> dma;

    void SetUp() override {
        gpu = install_gpu(h);
        intr = install_dma_interrupt(h);
        control = install_dma_control(h);
        dma = install_gpu_dma(h, gpu, intr, control);
    }
    void gp0(std::vector<uint32_t> words) {
        for (uint32_t w : words) h.write32(kGpuData, w);
    }
    void gp1(uint32_t w) { h.write32(kGpuControl, w); }
    uint32_t status() { return h.read32(kGpuControl); }
    uint16_t px(int x, int y) { return gpu->vram->at(x, y); }
};

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;
const uint16_t kRedPx = vram_pixel(0xFF, 0, 0), kGreenPx = vram_pixel(0, 0xFF, 0);

// The fill ignores the drawing area and offset: x in steps of 16, the width rounded up to 16.
TEST_F(GpuTest, FillRoundsItsRectangleToSixteenPixels) {
    gp0({0xE3000000 | (10 << 10) | 10, 0xE4000000 | (20 << 10) | 20, 0xE5000000 | 5});
    gp0({0x02000000 | kRed, 0x00040013, 0x00020011});   // (19, 4) 17 x 2: x 16, width 32
    EXPECT_EQ(px(16, 4), kRedPx);
    EXPECT_EQ(px(47, 5), kRedPx);
    EXPECT_EQ(px(48, 4), 0u) << "one past the rounded width";
    EXPECT_EQ(px(15, 4), 0u);
    EXPECT_EQ(px(16, 6), 0u) << "one past the height";
    ASSERT_EQ(gpu->commands.size(), 4u);
    EXPECT_EQ(gpu->commands[3].kind, GpuPrim::Kind::Fill);
}

// The flat rectangle lands at the drawing offset, clipped to the drawing area (both corners
// inside), with the mask settings applied.
TEST_F(GpuTest, FlatRectangleIsClippedToTheDrawingAreaAtTheOffset) {
    struct Case {
        const char* what;
        uint32_t offset, xy, wh;   // E5's x in bits 0-10, y in bits 11-21
        int inside_x, inside_y, outside_x, outside_y;
    };
    const Case cases[] = {
        {"offset added", 13 << 11 | 12, 0x00000000, 0x00010001, 12, 13, 11, 13},
        {"bottom-right corner drawn, one past it not", 0, 0x00140014, 0x00200020, 40, 40, 41, 40},
        {"top-left corner drawn, one before it not", 0, 0xFFF0FFF0, 0x00200020, 10, 10, 9, 10},
        {"negative positions by 11 bits", 21 << 11 | 21, 0x07FF07FF, 0x00020002, 20, 20, 20, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gpu->vram->fill(VramRect{0, 0, 64, 64}, 0);
        gp0({0xE3000000 | (10 << 10) | 10, 0xE4000000 | (40 << 10) | 40, 0xE5000000 | c.offset});
        gp0({0x60000000 | kGreen, c.xy, c.wh});
        EXPECT_EQ(px(c.inside_x, c.inside_y), kGreenPx);
        EXPECT_EQ(px(c.outside_x, c.outside_y), 0u);
    }
    // E6: bit 0 sets the mask bit of every pixel drawn, bit 1 keeps pixels that have it.
    gpu->vram->fill(VramRect{0, 0, 64, 64}, 0);
    gp0({0xE5000000, 0xE6000001, 0x60000000 | kRed, 0x000C000C, 0x00010002});
    EXPECT_EQ(px(12, 12), kRedPx | 0x8000);
    gp0({0xE6000002, 0x60000000 | kGreen, 0x000C000C, 0x00010002});
    EXPECT_EQ(px(12, 12), kRedPx | 0x8000) << "masked pixel kept";
    EXPECT_EQ(px(13, 12), kRedPx | 0x8000);
    gpu->vram->set(13, 12, 5);
    gp0({0x60000000 | kGreen, 0x000C000C, 0x00010002});
    EXPECT_EQ(px(13, 12), kGreenPx);
}

// Upload and download move whole words, two pixels each, row by row; the last halfword of an
// odd rectangle's last word is ignored on the way in and 0 on the way out. Status bit 27 is
// set while download words wait; VRAM copies take the same sizes.
TEST_F(GpuTest, TransfersMoveTwoPixelsAWordRowByRow) {
    gp0({0xA0000000, 0x00100020, 0x00030003, 0x00020001, 0x00040003, 0x00060005, 0x00080007, 0xFFFF0009});
    EXPECT_EQ(gpu->upload_left(), 0u);
    EXPECT_EQ(px(32, 16), 1u);
    EXPECT_EQ(px(34, 16), 3u);
    EXPECT_EQ(px(32, 17), 4u);
    EXPECT_EQ(px(34, 18), 9u);
    EXPECT_EQ(px(35, 18), 0u) << "the ignored halfword";
    EXPECT_EQ(status() & kGpuReadySend, 0u);
    gp0({0xC0000000, 0x00100020, 0x00030003});
    EXPECT_NE(status() & kGpuReadySend, 0u);
    std::vector<uint32_t> got;
    for (int i = 0; i < 5; ++i) got.push_back(h.read32(kGpuData));
    EXPECT_EQ(got, (std::vector<uint32_t>{0x00020001, 0x00040003, 0x00060005, 0x00080007, 0x00000009}));
    EXPECT_EQ(status() & kGpuReadySend, 0u) << "no words left";
    gp0({0x80000000, 0x00100020, 0x01000200, 0x00030003});   // to (512, 256)
    EXPECT_EQ(px(512, 256), 1u);
    EXPECT_EQ(px(514, 258), 9u);
    // Upload data words are not commands; the transfer commands are kept.
    ASSERT_EQ(gpu->commands.size(), 3u);
    EXPECT_EQ(gpu->commands[0].code, 0xA0);
    EXPECT_EQ(gpu->commands[0].words.size(), 3u);
}

// GP1 words are kept and applied; the information requests answer at once on GPUREAD.
TEST_F(GpuTest, ControlWordsAreAppliedAndInformationIsAnsweredOnGpuRead) {
    gp0({0xE3000000 | 0x2801, 0xE4000000 | 0x7FD3F, 0xE5000000 | 0x1234, 0xE1000000 | 0x8FF});
    struct Case {
        uint32_t request, answer;
    };
    for (const Case& c : {Case{0x10000003, 0x2801}, Case{0x10000004, 0x7FD3F}, Case{0x10000005, 0x1234},
                          Case{0x10000007, 2}}) {
        gp1(c.request);
        EXPECT_EQ(h.read32(kGpuData), c.answer) << hex8(c.request);
    }
    gpu->version = 1;
    gp1(0x10000007);
    EXPECT_EQ(h.read32(kGpuData), 1u);
    gp1(0x10000006);
    EXPECT_EQ(h.read32(kGpuData), 1u) << "an unanswered request keeps GPUREAD";

    EXPECT_EQ(status() & 0x7FF, 0xFFu);
    EXPECT_NE(status() & (1u << 15), 0u) << "E1 bit 11";
    gp1(0x03000000);
    gp1(0x04000002);
    gp1(0x08000027);   // 320 wide, interlaced
    const uint32_t s = status();
    EXPECT_EQ(s & (1u << 23), 0u) << "display on";
    EXPECT_EQ(s >> 29 & 3, 2u);
    EXPECT_EQ(s >> 17 & 0x3F, 0x27u);
    EXPECT_NE(s & (1u << 25), 0u) << "DMA request of direction 2";
    gp1(0x00000000);
    EXPECT_EQ(status() & 0x7FF, 0u);
    EXPECT_NE(status() & (1u << 23), 0u) << "a reset turns the display off";
    EXPECT_EQ(gpu->area_br, 0u);
    EXPECT_EQ(gpu->gp1_log, (std::vector<uint32_t>{0x10000003, 0x10000004, 0x10000005, 0x10000007, 0x10000007,
                                                   0x10000006, 0x03000000, 0x04000002, 0x08000027, 0}));
    // A command cut short by GP1 0x01 is dropped; the next word starts a new one.
    gp0({0x60000000 | kRed, 0x00000000});
    gp1(0x01000000);
    gp0({0xE1000000 | 0x5});
    EXPECT_EQ(status() & 0x7FF, 0x5u);
}

// Bit 26 is set unless a test holds it clear; bit 31 flips at every vertical blank, which
// also closes the frame's command record; bits a test sets are shown.
TEST_F(GpuTest, StatusReadinessFieldAndFramesFollowTheVerticalBlank) {
    EXPECT_NE(status() & kGpuReadyCommand, 0u);
    gpu->hold_not_ready = true;
    EXPECT_EQ(status() & kGpuReadyCommand, 0u);
    gpu->hold_not_ready = false;
    gpu->extra_status = kDisplayInterlaced;
    EXPECT_NE(status() & kDisplayInterlaced, 0u);
    h.set_cycles_per_vblank(100);
    h.stand_in(0x80010000, [](Host&) {}, "idle");
    gp0({0xE1000001});
    for (int n = 1; n <= 3; ++n) {
        h.add_cycles(100);
        h.call(0x80010000);   // a delivery point: the blank is counted
        EXPECT_EQ(status() & kDisplayField, (n % 2) ? kDisplayField : 0u) << "blank " << n;
        if (n == 1) gp0({0xE1000002, 0xE1000003});
    }
    ASSERT_EQ(gpu->frames.size(), 3u);
    EXPECT_EQ(gpu->frames[0].commands.size(), 1u);
    EXPECT_EQ(gpu->frames[1].commands.size(), 2u);
    EXPECT_TRUE(gpu->frames[2].commands.empty());
    EXPECT_EQ(gpu->status_reads, 6u);
}

// Channel 2 in list mode sends each packet's words to GP0 up to the end link; it stays busy
// for its cycles and flags itself in the DMA interrupt register at its end. It starts only
// with its enable bit in the control register, at once or when the bit is written.
TEST_F(GpuTest, ListTransferWalksThePacketChainAndEndsAfterItsCycles) {
    GuestData(h, 0x80100000).u32(0x02100010).u32(0x60000000 | kRed).u32(0x00000000);   // leads to a 2-word packet
    GuestData(h, 0x80100010).u32(0x01FFFFFF).u32(0xE1000007);
    intr->set(h, 0x00840000);   // channel 2's interrupt and the master enable
    h.set_cycles_per_vblank(100000);
    h.stand_in(0x80010000, [](Host&) {}, "idle");
    dma->busy_cycles[0] = 500;
    h.write32(kDmaGpu + 0, 0x80100000);
    h.write32(kDmaGpu + 4, 0);
    h.write32(kDmaGpu + 8, 0x01000401);
    EXPECT_TRUE(dma->runs.empty()) << "not enabled: waits";
    EXPECT_NE(h.read32(kDmaGpu + 8) & kDmaBusy, 0u);
    h.write32(kDmaControl, 0x00000800);
    ASSERT_EQ(dma->runs.size(), 1u);
    EXPECT_EQ(dma->runs[0].packets, 2u);
    // The rectangle's size word is missing: GP0 still waits for it, then E1 completes it.
    EXPECT_EQ(gpu->gp0_words, 3u);
    EXPECT_EQ(status() & 0x7FF, 0u);
    h.add_cycles(499);
    h.call(0x80010000);
    EXPECT_NE(h.read32(kDmaGpu + 8) & kDmaBusy, 0u) << "one cycle before its end";
    EXPECT_EQ(h.irq_status() & 8, 0u);
    h.add_cycles(1);
    h.call(0x80010000);
    EXPECT_EQ(h.read32(kDmaGpu + 8) & kDmaBusy, 0u);
    EXPECT_NE(h.read32(kDmaIntr) & (1u << 26), 0u);
    EXPECT_EQ(h.irq_status() & 8, 8u);
    // A new start while busy voids the run before it: no flag for it.
    intr->set(h, 0x00840000);
    h.set_irq_status(0);
    h.write32(kDmaGpu + 8, 0x01000401);
    h.write32(kDmaGpu + 8, 0x00000401);   // stopped
    h.add_cycles(1000);
    h.call(0x80010000);
    EXPECT_EQ(h.irq_status() & 8, 0u);
    EXPECT_TRUE(dma->runs[1].stopped);
}

// Block mode moves BCR's blocks of words between memory and the GPU.
TEST_F(GpuTest, BlockTransfersMoveWholeBlocksToAndFromTheGpu) {
    h.write32(kDmaControl, 0x08000800);
    gp0({0xA0000000, 0x00000000, 0x00010004});   // 4 x 1: two words
    GuestData(h, 0x80100000).u32(0x00020001).u32(0x00040003);
    h.write32(kDmaGpu + 0, 0x80100000);
    h.write32(kDmaGpu + 4, 0x00020001);   // two blocks of one word
    h.write32(kDmaGpu + 8, 0x01000201);
    EXPECT_EQ(px(3, 0), 4u);
    gp0({0xC0000000, 0x00000000, 0x00010004});
    h.write32(kDmaGpu + 0, 0x80100100);
    h.write32(kDmaGpu + 8, 0x01000200);
    EXPECT_EQ(h.read32(0x80100100), 0x00020001u);
    EXPECT_EQ(h.read32(0x80100104), 0x00040003u);
    EXPECT_EQ(gpu->download_left(), 0u);
    // A mode the host does not model is a fault.
    const auto faults = faults_of([&] { h.write32(kDmaGpu + 8, 0x01000001); });
    ASSERT_EQ(faults.size(), 1u);
}

// Channel 6 clears an ordering table from its last entry down: each entry links to the one
// below it, the first ends the list; a count of 0 stands for 65536 entries.
TEST_F(GpuTest, OrderingTableClearLinksEachEntryToTheOneBelow) {
    h.write32(kDmaControl, 0x08000000);
    for (uint32_t n : {1u, 4u}) {
        SCOPED_TRACE(n);
        h.fill(0x80100000, 32, 0xAA);
        h.write32(kDmaOtClear + 0, 0x80100000 + 4 * (n - 1));
        h.write32(kDmaOtClear + 4, n);
        h.write32(kDmaOtClear + 8, 0x11000002);
        EXPECT_EQ(h.read32(0x80100000), 0x00FFFFFFu);
        for (uint32_t i = 1; i < n; ++i) EXPECT_EQ(h.read32(0x80100000 + 4 * i), 0x00100000u + 4 * (i - 1));
        EXPECT_EQ(h.read32(0x80100000 + 4 * n), 0xAAAAAAAAu) << "the word above the table";
    }
    const uint32_t top = 0x80100000 + 4 * 0xFFFF;
    h.write32(kDmaOtClear + 0, top);
    h.write32(kDmaOtClear + 4, 0x00010000);   // low 16 bits 0
    h.write32(kDmaOtClear + 8, 0x11000002);
    EXPECT_EQ(dma->runs.back().words, 0x10000u);
    EXPECT_EQ(h.read32(0x80100000), 0x00FFFFFFu);
    EXPECT_EQ(h.read32(top), (top - 4) & 0xFFFFFF);
    // Held busy, the channel never ends.
    dma->hold_busy[1] = true;
    h.write32(kDmaOtClear + 4, 1);
    h.write32(kDmaOtClear + 8, 0x11000002);
    h.add_cycles(1000000);
    EXPECT_NE(h.read32(kDmaOtClear + 8) & kDmaBusy, 0u);
}

}  // namespace
}  // namespace psxhost
