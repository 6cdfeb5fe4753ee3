// The sound chip's registers and sound RAM, DMA channel 4 between main RAM and sound RAM, and
// the kernel's events.
#include <gtest/gtest.h>

#include <memory>

#include "host/hardware/dma_interrupt.h"
#include "host/hardware/kernel.h"
#include "host/hardware/sound_chip.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/frames_until.h"

namespace psxhost {
namespace {

constexpr uint32_t kIdle = 0x80010000;
constexpr uint32_t kSrc = 0x80100000, kDst = 0x80110000;

class SoundChipTest : public HostTest {
protected:
    std::shared_ptr<SoundChip> chip;
    std::shared_ptr<DmaInterrupt> intr;
    std::shared_ptr<DmaControl> control;
    std::shared_ptr<SoundDma> dma;

    void SetUp() override {
        chip = install_sound_chip(h);
        intr = install_dma_interrupt(h);
        control = install_dma_control(h);
        dma = install_sound_dma(h, chip, intr, control);
        h.stand_in(kIdle, [](Host&) {}, "idle");
    }
    // Programs the chip and channel 4 the way the sound driver does.
    void transfer(uint32_t mode, uint32_t sound_address, uint32_t madr, uint32_t blocks, uint32_t chcr) {
        h.write16(kSoundChip + SoundChip::kControl, static_cast<uint16_t>(mode << 4));
        h.write16(kSoundChip + SoundChip::kTransferAddress, static_cast<uint16_t>(sound_address >> 3));
        h.write32(kDmaSound + 0, madr);
        h.write32(kDmaSound + 4, blocks << 16 | 16);
        h.write32(kDmaSound + 8, chcr);
    }
    bool busy() { return (h.read32(kDmaSound + 8) & (1u << 24)) != 0; }
};

TEST_F(SoundChipTest, RegistersReadBackAsWrittenButTheScriptedLevels) {
    h.write16(kSoundChip + 0x1AA, 0xC040);
    h.write16(kSoundChip + 0x1B8, 0x1111);   // the current main volume is the chip's, not the writer's
    chip->main_volume_now = {0x3FFF, 0x2000};
    chip->envelope_level[0] = 0x10;
    chip->envelope_level[23] = 0x7FFF;
    EXPECT_EQ(h.read16(kSoundChip + 0x1AA), 0xC040u);
    EXPECT_EQ(h.read16(kSoundChip + 0x1B8), 0x3FFFu);
    EXPECT_EQ(h.read16(kSoundChip + 0x1BA), 0x2000u);
    EXPECT_EQ(h.read16(kSoundChip + 0x00C), 0x10u);
    EXPECT_EQ(h.read16(kSoundChip + 23 * 16 + 12), 0x7FFFu);
    EXPECT_EQ(h.read16(kSoundChip + 24 * 16 + 12), 0u) << "past the last voice: a plain register";
    EXPECT_EQ(h.read32(kSoundChip + 0x1B8), 0x20003FFFu);
}

TEST_F(SoundChipTest, WritesAreLoggedWithTheirFrameAndAWordIsTwoHalfwords) {
    h.write32(kSoundChip + 0x18C, 0x00FF00AA);   // both key-off halves
    h.set_cycles_per_vblank(1000);
    h.add_cycles(2000);
    h.call(kIdle);
    h.write16(kSoundChip + 0x18C, 0x0001);
    ASSERT_EQ(chip->writes.size(), 3u);
    EXPECT_EQ(chip->writes[0].offset, 0x18Cu);
    EXPECT_EQ(chip->writes[0].value, 0x00AAu);
    EXPECT_EQ(chip->writes[1].offset, 0x18Eu);
    EXPECT_EQ(chip->writes[1].value, 0x00FFu);
    EXPECT_EQ(chip->writes[0].frame, 0u);
    EXPECT_EQ(chip->writes[2].frame, 2u);
    EXPECT_EQ(chip->writes_to(0x18C).size(), 2u);
    EXPECT_EQ(chip->reg(0x18E), 0x00FFu);
    EXPECT_EQ(faults_of([&] { h.write8(kSoundChip + 0x1AA, 1); }).size(), 1u);
    EXPECT_EQ(faults_of([&] { h.read8(kSoundChip + 0x1AA); }).size(), 1u);
}

// The default envelope: a voice reads 0 until its first key-on, full from a key-on, and 0
// from release_frames frames after a later key-off on; a key-on again makes it full. Voices
// 16..23 take their bits from the high registers; a script overrides the envelope.
TEST_F(SoundChipTest, VoiceLevelsFollowTheirKeyBitsUnlessScripted) {
    h.set_cycles_per_vblank(1000);
    chip->release_frames = 3;
    auto level = [&](unsigned v) { return h.read16(kSoundChip + 16 * v + 12); };
    auto to_frame = [&](uint64_t f) {
        frames_until(
            [&] {
                h.add_cycles(1000);
                h.call(kIdle);
            },
            [&] { return h.vblanks() >= f; }, 10, "the frame's vertical blank");
    };
    EXPECT_EQ(level(0), 0u) << "never keyed on";
    h.write16(kSoundChip + 0x188, 0x8001);   // voices 0 and 15
    h.write16(kSoundChip + 0x18A, 0x0081);   // voices 16 and 23
    h.write16(kSoundChip + 0x18C, 0x0004);   // voice 2 keyed off without a key-on
    for (unsigned v : {0u, 15u, 16u, 23u}) EXPECT_EQ(level(v), SoundChip::kLevelFull) << v;
    EXPECT_EQ(level(2), 0u);
    EXPECT_EQ(level(1), 0u);
    h.write16(kSoundChip + 0x18C, 0x0001);   // voice 0 off in frame 0
    h.write16(kSoundChip + 0x18E, 0x0080);   // voice 23 off in frame 0
    struct Case {
        uint64_t frame;
        uint16_t v0, v23;
    };
    const Case cases[] = {{0, SoundChip::kLevelFull, SoundChip::kLevelFull},
                          {2, SoundChip::kLevelFull, SoundChip::kLevelFull},   // last frame still full
                          {3, 0, 0}};                                          // first frame below 16
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        to_frame(c.frame);
        EXPECT_EQ(level(0), c.v0);
        EXPECT_EQ(level(23), c.v23);
        EXPECT_EQ(level(15), SoundChip::kLevelFull) << "still keyed on";
    }
    h.write16(kSoundChip + 0x188, 0x0001);
    EXPECT_EQ(level(0), SoundChip::kLevelFull) << "keyed on again";
    h.write16(kSoundChip + 0x18C, 0x0001);   // off in frame 3 ...
    to_frame(5);
    h.write16(kSoundChip + 0x18C, 0x0001);   // ... and again in frame 5: the first key-off counts
    to_frame(6);
    EXPECT_EQ(level(0), 0u);
    chip->envelope_level[15] = 0x20;
    chip->envelope_level[1] = 0x7000;
    EXPECT_EQ(level(15), 0x20u) << "scripted";
    EXPECT_EQ(level(1), 0x7000u) << "scripted without a key-on";
    chip->envelope_level[15].reset();
    EXPECT_EQ(level(15), SoundChip::kLevelFull) << "the envelope again";
}

// A write moves its blocks into sound RAM at the transfer address when it starts, stays busy
// for its blocks' cycles and then ends channel 4 in the DMA interrupt register.
TEST_F(SoundChipTest, ChannelFourWritesSoundRamAndEndsAfterItsBlocks) {
    for (uint32_t k = 0; k < 128; ++k) h.write8(kSrc + k, static_cast<uint8_t>(k + 1));
    intr->set(h, 0x00900000);   // channel 4's interrupt and the master enable
    dma->cycles_per_block = 100;
    transfer(2, 0x1010, kSrc, 2, 0x01000201);
    EXPECT_TRUE(dma->runs.empty()) << "channel 4 not enabled: it waits";
    EXPECT_TRUE(busy());
    h.write32(kDmaControl, 0x000B0000);
    ASSERT_EQ(dma->runs.size(), 1u);
    EXPECT_EQ(dma->runs[0].sound_address, 0x1010u);
    EXPECT_EQ(dma->runs[0].bytes, 128u);
    EXPECT_EQ(chip->ram[0x1010], 1u);
    EXPECT_EQ(chip->ram[0x1010 + 127], 128u);
    EXPECT_EQ(chip->ram[0x1010 + 128], 0u);
    h.add_cycles(199);
    h.call(kIdle);
    EXPECT_TRUE(busy()) << "one cycle before its end";
    EXPECT_EQ(h.irq_status() & 8, 0u);
    h.add_cycles(1);
    h.call(kIdle);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(dma->runs[0].ended);
    EXPECT_NE(h.read32(kDmaIntr) & (1u << 28), 0u);
    EXPECT_EQ(h.irq_status() & 8, 8u);
}

TEST_F(SoundChipTest, ChannelFourReadsSoundRamAndZeroBlocksEndAtOnce) {
    h.write32(kDmaControl, 0x000B0000);
    intr->set(h, 0x00900000);
    chip->ram[0x7FFC0] = 0x5A;
    chip->ram[0x7FFFF] = 0xA5;
    transfer(3, 0x7FFC0, kDst, 1, 0x01000200);   // the last 64 bytes
    EXPECT_EQ(h.read8(kDst), 0x5Au);
    EXPECT_EQ(h.read8(kDst + 63), 0xA5u);
    EXPECT_EQ(faults_of([&] { h.write32(kDmaSound + 8, 0x01000200); }).size(), 1u) << "written while it runs";
    h.add_cycles(dma->cycles_per_block);
    h.call(kIdle);
    transfer(2, 0x80000, kSrc, 0, 0x01000201);   // nothing to move at the very end
    EXPECT_FALSE(busy());
    ASSERT_EQ(dma->runs.size(), 2u);
    EXPECT_TRUE(dma->runs[1].ended);
}

TEST_F(SoundChipTest, ChannelFourFaultsOnWhatItDoesNotModel) {
    h.write32(kDmaControl, 0x000B0000);
    struct Case {
        const char* what;
        uint32_t mode, sound_address, blocks, chcr;
    };
    const Case cases[] = {
        {"mode 3 for a write", 3, 0, 1, 0x01000201},
        {"mode 2 for a read", 2, 0, 1, 0x01000200},
        {"not block mode", 2, 0, 1, 0x01000001},
        {"one byte past the end", 2, 0x7FFC8, 1, 0x01000201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faults_of([&] { transfer(c.mode, c.sound_address, kSrc, c.blocks, c.chcr); }).size(), 1u);
    }
    EXPECT_TRUE(dma->runs.empty());
}

TEST_F(SoundChipTest, KernelEventsAreOpenedEnabledAndClosedByHandle) {
    auto kernel = install_kernel(h);
    constexpr uint32_t stub = 0x80185000;
    auto bios = [&](uint32_t function, std::vector<uint32_t> args) {
        h.stand_in(stub, [function](Host& host) {
            host.set_reg(reg::t1, function);
            host.jump(0xB0);
        });
        return h.call(stub, std::move(args));
    };
    const uint32_t a = bios(0x08, {0xF0000009, 0x20, 0x2000, 0});
    const uint32_t b = bios(0x08, {0xF0000003, 0x8000, 0x1000, 0x80120000});
    EXPECT_NE(a, b);
    EXPECT_EQ(bios(0x0C, {a}), 1u);
    EXPECT_EQ(bios(0x09, {a}), 1u);
    EXPECT_EQ(bios(0x0C, {a}), 0u) << "closed";
    EXPECT_EQ(bios(0x09, {0x12345678}), 0u) << "never opened";
    ASSERT_EQ(kernel->events.size(), 2u);
    EXPECT_EQ(kernel->events[0].cls, 0xF0000009u);
    EXPECT_EQ(kernel->events[0].kind, 0x20u);
    EXPECT_EQ(kernel->events[0].mode, 0x2000u);
    EXPECT_TRUE(kernel->events[0].enabled);
    EXPECT_TRUE(kernel->events[0].closed);
    EXPECT_EQ(kernel->events[1].routine, 0x80120000u);
    EXPECT_FALSE(kernel->events[1].enabled);
    EXPECT_EQ(kernel->enables, (std::vector<uint32_t>{a, a}));
}

}  // namespace
}  // namespace psxhost
