// DMA channel 3 (the CD-ROM drive's data port into memory) on the shared DMA control and
// interrupt registers, and the two bus registers the CD-ROM library writes, driven by word
// writes as the guest makes them.
#include <gtest/gtest.h>

#include <vector>

#include "host/hardware/bus_control.h"
#include "host/hardware/cd_dma.h"
#include "host/hardware/dma_interrupt.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kMadr = kDmaCdrom, kBcr = kDmaCdrom + 4, kChcr = kDmaCdrom + 8;
constexpr uint32_t kBusy = 1u << 24, kEnable3 = 1u << 15;
constexpr uint32_t kIntrChannel3 = 0x00880000;   // channel 3's interrupt and the master enable
constexpr uint32_t kFlag3 = 1u << 27;
constexpr uint32_t kDest = 0x80100000;

class CdDmaTest : public HostTest {
protected:
    std::shared_ptr<DmaInterrupt> intr;
    std::shared_ptr<DmaControl> control;
    std::shared_ptr<CdDma> dma;
    uint32_t next_word = 0x1000;   // the drive's data port counts up

    void SetUp() override {
        intr = install_dma_interrupt(h);
        control = install_dma_control(h);
        dma = install_cd_dma(h, intr, control);
        dma->data = [this] { return next_word++; };
        intr->set(h, kIntrChannel3);
        h.stand_in(0x80010000, [](Host&) {}, "idle");
    }
    void start(uint32_t words, uint32_t chcr) {
        h.write32(kMadr, kDest);
        h.write32(kBcr, 0x10000 | words);
        h.write32(kChcr, chcr);
    }
    bool busy() { return (h.read32(kChcr) & kBusy) != 0; }
    bool flagged() { return (h.read32(kDmaIntr) & kFlag3) != 0; }
    // Guest time passes and the host reaches a delivery point.
    void pass(uint64_t cycles) {
        h.add_cycles(cycles);
        h.call(0x80010000);
    }
};

// A burst takes BCR's word count from the data port in order, stored upwards from MADR, and
// ends with its start; the channel waits for bit 15 of the control register.
TEST_F(CdDmaTest, BurstMovesTheDataPortWordsInOrderOnceEnabled) {
    start(3, kCdDmaBurst);
    EXPECT_TRUE(dma->runs.empty()) << "not enabled: waits";
    EXPECT_TRUE(busy());
    h.write32(kDmaControl, 0x00000800);   // another channel's bit
    EXPECT_TRUE(dma->runs.empty());
    h.write32(kDmaControl, kEnable3);
    ASSERT_EQ(dma->runs.size(), 1u);
    EXPECT_EQ(dma->runs[0].words, 3u);
    EXPECT_FALSE(dma->runs[0].chopped());
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read32(kDest + 4 * k), 0x1000 + k) << k;
    EXPECT_EQ(h.read32(kDest + 12), 0u) << "no word past the count";
    EXPECT_FALSE(busy());
    EXPECT_TRUE(flagged());
    EXPECT_TRUE(dma->runs[0].ended);
}

// The word count is BCR's low 16 bits (the block count is not looked at); 0 stands for 65536.
TEST_F(CdDmaTest, WordCountIsTheLowHalfOfTheBlockRegister) {
    h.write32(kDmaControl, kEnable3);
    struct Case { uint32_t bcr, words; } cases[] = {
        {0x00010001, 1}, {0x00010249, 0x249}, {0x0003FFFF, 0xFFFF}, {0x00010000, 0x10000},
    };
    for (const Case& c : cases) {
        next_word = 0;
        h.write32(kMadr, kDest);
        h.write32(kBcr, c.bcr);
        h.write32(kChcr, kCdDmaBurst);
        EXPECT_EQ(dma->runs.back().words, c.words) << std::hex << c.bcr;
        EXPECT_EQ(next_word, c.words) << std::hex << c.bcr;
        EXPECT_EQ(h.read32(kDest + 4 * (c.words - 1)), c.words - 1) << std::hex << c.bcr;
    }
}

// The chopped transfer moves its words at the start and stays busy for its cycles; its end
// flags the channel. Held busy, it ends only when the test lets it go.
TEST_F(CdDmaTest, ChoppedTransferEndsAfterItsCyclesAndFlagsTheChannel) {
    h.write32(kDmaControl, kEnable3);
    dma->chopped_cycles = 400;
    start(2, kCdDmaChopped);
    ASSERT_EQ(dma->runs.size(), 1u);
    EXPECT_TRUE(dma->runs[0].chopped());
    EXPECT_EQ(h.read32(kDest + 4), 0x1001u) << "the words move at the start";
    pass(399);
    EXPECT_TRUE(busy()) << "one cycle before its end";
    EXPECT_FALSE(flagged());
    pass(1);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(flagged());
    EXPECT_EQ(h.irq_status() & 8, 8u);

    intr->set(h, kIntrChannel3);
    dma->hold_busy = true;
    start(1, kCdDmaChopped);
    pass(10000);
    EXPECT_TRUE(busy());
    dma->finish(h);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(flagged());
}

// A control word written while a run is busy ends that run without its end: no flag for it.
TEST_F(CdDmaTest, NewControlWordVoidsTheRunInProgress) {
    h.write32(kDmaControl, kEnable3);
    start(1, kCdDmaChopped);
    h.write32(kChcr, 0);   // stopped
    EXPECT_FALSE(busy());
    pass(10000);
    EXPECT_FALSE(flagged());
    EXPECT_TRUE(dma->runs[0].stopped);
    EXPECT_FALSE(dma->runs[0].ended);
}

// A control word the host does not model, and a start with no drive behind the data port,
// are faults.
TEST_F(CdDmaTest, UnmodelledStartsAreFaults) {
    h.write32(kDmaControl, kEnable3);
    EXPECT_EQ(faults_of([&] { start(1, 0x01000201); }).size(), 1u);
    dma->data = nullptr;
    EXPECT_EQ(faults_of([&] { start(1, kCdDmaBurst); }).size(), 1u);
}

// The bus registers read back what was written and keep every write with its cycle.
TEST(BusControlRegisters, WritesAreKeptWithTheirCycle) {
    Host h;
    auto bus = install_bus_control(h);
    h.write32(kCommonDelay, 0x1325);
    h.add_cycles(100);
    h.write32(kCommonDelay, 0x1323);
    h.write32(kCdBusConfig, 0x00020943);
    EXPECT_EQ(h.read32(kCommonDelay), 0x1323u);
    EXPECT_EQ(h.read32(kCdBusConfig), 0x00020943u);
    EXPECT_EQ(bus->values(kCommonDelay), (std::vector<uint32_t>{0x1325, 0x1323}));
    EXPECT_EQ(bus->at(kCommonDelay, 99), 0x1325u);
    EXPECT_EQ(bus->at(kCommonDelay, 100), 0x1323u);
    EXPECT_TRUE(h.faults().empty());
    h.write8(kCommonDelay, 1);
    EXPECT_EQ(h.take_faults().size(), 1u);
}

}  // namespace
}  // namespace psxhost
