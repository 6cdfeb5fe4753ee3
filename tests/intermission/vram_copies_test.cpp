// The intermission screen's tile blink (0x801373A4), strip copy (0x80137D4C) and variant
// request (0x80138468), run from the intermission module in the reference host: the copy
// primitives built, their links at entry 4095 of the current buffer's ordering table, the
// packet cursor, the item started, and the bodies' accepted pcs.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/item_start.h"
#include "host/testing/psxhost_gtest.h"

#include "root_fixture.h"

namespace {

using namespace psxhost;
using namespace imtest;

constexpr uint32_t tile_blink = 0x801373A4;
constexpr uint32_t strip_copy = 0x80137D4C;
constexpr uint32_t variant_request = 0x80138468;
constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kOldLink = 0x00123456;    // entry 4095's link before the copies

class VramCopies : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        gpu = install_gpu_setup(h);
        items = install_item_start(h);
        reset(0);
    }
    void reset(uint32_t buffer) {
        gpu->copies.clear();
        h.write32(packet_ptr, kPackets);
        h.write32(buf_index, buffer);
        for (uint32_t b : {0u, 1u}) h.write32(ot_last(b), 0xAB000000u | kOldLink);
    }
    void set_clock(int32_t c) { h.write32(inter_rec_addr + inter_rec::clock, static_cast<uint32_t>(c)); }
    // The entry's link is P, its top byte kept; P's tag links on to the entry's old link.
    void expect_linked(uint32_t buffer, std::vector<uint32_t> chain) {
        uint32_t word = h.read32(ot_last(buffer));
        EXPECT_EQ(word >> 24, 0xABu) << "the entry's top byte stays";
        for (uint32_t p : chain) {
            ASSERT_EQ(word & 0xFFFFFF, p & 0xFFFFFF);
            word = h.read32(p);
            EXPECT_EQ(word >> 24, 5u) << "the primitive keeps its word count";
        }
        EXPECT_EQ(word & 0xFFFFFF, kOldLink);
    }

    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<ItemStartService> items;
};

TEST_F(VramCopies, TileBlinkCopiesImageAOrBOnlyOnItsClockValues) {
    struct Case {
        int32_t clock;
        std::optional<int16_t> source_y;
    };
    const Case cases[] = {
        {5, std::nullopt},   {6, std::nullopt},   {7, 176},   {15, 112},  {22, 176},
        {30, 112},           {90, 112},           {97, 176},  {99, std::nullopt},
        {100, std::nullopt}, {105, std::nullopt}, {0, std::nullopt},
        {-8, std::nullopt},  // clock - 6 taken unsigned is large
        {-15, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        reset(0);
        h.clear_records();
        set_clock(c.clock);
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s1, 0x6060);
        h.call(tile_blink);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s1), 0x6060u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (!c.source_y) {
            EXPECT_TRUE(gpu->copies.empty());
            EXPECT_EQ(h.read32(packet_ptr), kPackets);
            EXPECT_EQ(h.read32(ot_last(0)), 0xAB000000u | kOldLink);
            continue;
        }
        ASSERT_EQ(gpu->copies.size(), 1u);
        EXPECT_EQ(gpu->copies[0], (VramCopyPrim{kPackets, 560, *c.source_y, 16, 16, 560, 48}));
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 24);
        expect_linked(0, {kPackets});
    }
}

TEST_F(VramCopies, StripCopyTakesStripNOverTheTargetStrip) {
    struct Case {
        int32_t n;
        int16_t source_y;
    };
    const Case cases[] = {
        {0, 64}, {1, 128}, {2, 192}, {-1, 0},
        {1022, -64},   // 64 n + 64 = 65472, stored as a halfword
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        reset(1);
        h.call(strip_copy, {static_cast<uint32_t>(c.n)});
        ASSERT_EQ(gpu->copies.size(), 1u);
        EXPECT_EQ(gpu->copies[0], (VramCopyPrim{kPackets, 560, c.source_y, 16, 64, 560, 0}));
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 24);
        expect_linked(1, {kPackets});
        EXPECT_EQ(h.read32(ot_last(0)), 0xAB000000u | kOldLink) << "the other buffer's table is left";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A strip copy and then the tile blink in one frame: the blink, linked last, is drawn first.
TEST_F(VramCopies, LaterCopyGoesAtTheHeadOfTheEntry) {
    h.call(strip_copy, {1});
    set_clock(15);
    h.call(tile_blink);
    EXPECT_EQ(h.read32(packet_ptr), kPackets + 48);
    expect_linked(0, {kPackets + 24, kPackets});
}

TEST_F(VramCopies, VariantRequestStartsTheVariantsItem) {
    h.write32(inter_rec_addr + inter_rec::variant_arg, 27);
    items->result = 0x1234;
    EXPECT_EQ(h.call(variant_request), 0x1234u) << "v0 as res_start_item left it";
    EXPECT_EQ(items->started, (std::vector<uint32_t>{27}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(VramCopies, BodiesAcceptTheirResumePcsOnly) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x801374A0, 0x801374A0, true},  {0x801374A0, 0x801374BC, true},
        {0x801374A0, 0x801373A4, false},  // the routine's own start
        {0x801374A0, 0x8013743C, false},  // a block only the start reaches
        {0x801374A0, 0x801374A4, false},  // inside a block
        {0x80137DA0, 0x80137DA0, true},  {0x80137DA0, 0x80137D4C, false},
        {0x80138480, 0x80138480, true},  {0x80138480, 0x80138468, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

// The wrappers entered with pc 0 run from their own block: the strip copy's links the
// primitive the frame names and returns through the saved ra; the variant request's pops
// its frame and returns with v0 as it was.
TEST_F(VramCopies, WrappersRunOnFromTheirCallsReturn) {
    constexpr uint32_t kSp = kDefaultStackTop - 0x100;
    h.write32(kSp + 0x18, 0x1111);   // saved s0
    h.write32(kSp + 0x1C, 0x2222);   // saved s1
    h.write32(kSp + 0x20, 0x80101234);  // saved ra
    h.set_reg(reg::sp, kSp);
    h.set_reg(reg::s0, kPackets + 0x40);
    h.set_reg(reg::s1, gv_main);
    h.cpu().pc = 0;
    h.export_at(0x80137DA0)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, 0x80101234u);
    EXPECT_EQ(h.read32(packet_ptr), kPackets + 0x40 + 24);
    EXPECT_EQ(h.read32(ot_last(0)) & 0xFFFFFF, (kPackets + 0x40) & 0xFFFFFF);
    EXPECT_EQ(h.reg(reg::s0), 0x1111u);
    EXPECT_EQ(h.reg(reg::s1), 0x2222u);
    EXPECT_EQ(h.reg(reg::sp), kSp + 40);

    h.write32(kSp + 0x10, 0x80105678);
    h.set_reg(reg::sp, kSp);
    h.set_reg(reg::v0, 0xBEEF);
    h.cpu().pc = 0;
    h.export_at(0x80138480)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, 0x80105678u);
    EXPECT_EQ(h.reg(reg::sp), kSp + 24);
    EXPECT_EQ(h.reg(reg::v0), 0xBEEFu);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x80137DA0, 0x80138480}));
}

}  // namespace
