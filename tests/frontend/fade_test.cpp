// The fade step (0x8013A634) and its overlay (0x8013A70C), run from the frontend module in
// the reference host: the phase and level words it moves, its answer, and the two packets
// the overlay links at the head of ordering-table entry 0 of the current buffer.
#include <gtest/gtest.h>

#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/frames_until.h"
#include "frontend_routines.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t ot_first(uint32_t buffer) { return gv_ot_first0 + frame_buf_rec::size * buffer; }

uint8_t darkening(int level) { return static_cast<uint8_t>(255 * level / 30); }

class Fade : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.write32(packet_ptr, kPackets);
        h.write32(buf_index, 0);
        // Two tiny tables: entry 1 leads to entry 0, which ends the chain.
        for (uint32_t b : {0u, 1u}) {
            h.write32(ot_first(b), 0xFFFFFF);
            h.write32(ot_first(b) + 4, ot_first(b) & 0xFFFFFF);
        }
    }

    void set(int phase, int level) {
        h.write16(fe_fade_phase, static_cast<uint32_t>(phase));
        h.write16(fe_fade_level, static_cast<uint32_t>(level));
    }
    int16_t phase() { return static_cast<int16_t>(h.read16(fe_fade_phase)); }
    uint16_t level() { return static_cast<uint16_t>(h.read16(fe_fade_level)); }
    int32_t step() { return static_cast<int32_t>(h.call(fade_step)); }
    psxhost::Recorded<GpuPrim> drawn(uint32_t buffer) { return walk_ot(h, ot_first(buffer), 2); }
};

TEST_F(Fade, StepMovesPhaseAndLevelAndDrawsOnlyWhileFading) {
    struct Case {
        int phase, level;
        int32_t result;
        int phase_after, level_after;
        bool draws;
    };
    const Case cases[] = {
        {0, 30, 0, 0, 29, true},     // fading in
        {0, 1, 0, 0, 0, true},
        {0, 0, 0, 1, 0, true},       // level 0 drawn, then steady
        {2, 0, 0, 2, 1, true},       // fading out
        {2, 29, 0, 2, 30, true},
        {2, 30, -1, 1, 0, true},     // level 30 drawn: the fade-out is over
        {2, 40, -1, 1, 0, true},     // already past the end
        {2, 0xFFFF, 0, 2, 0, true},  // a level of -1 counts up from there
        {1, 17, 0, 1, 17, false},    // steady
        {3, 12, 0, 3, 12, false},    // no fade work for any other phase
        {-1, 12, 0, -1, 12, false},
        {0x7FFF, 5, 0, 0x7FFF, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " level " << c.level);
        SetUp();
        h.clear_records();
        set(c.phase, c.level);
        EXPECT_EQ(step(), c.result);
        EXPECT_EQ(phase(), static_cast<int16_t>(c.phase_after));
        EXPECT_EQ(level(), c.level_after);
        EXPECT_EQ(h.calls_to(fade_overlay).size(), c.draws ? 1u : 0u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + (c.draws ? 24u : 0u));
        EXPECT_EQ(drawn(0).size(), c.draws ? 2u : 0u);
    }
}

TEST_F(Fade, FadeInTakes31FramesAndFadeOut31WithTheEndReportedInTheLast) {
    set(0, 30);
    psxhost::Recorded<int> levels{"the fade levels of the frames"};
    for (int frame = 0; frame < 31; ++frame) {
        levels.push_back(level());
        EXPECT_EQ(phase(), 0);
        EXPECT_EQ(step(), 0);
    }
    EXPECT_EQ(phase(), 1);
    EXPECT_EQ(level(), 0);
    for (int frame = 0; frame < 31; ++frame) EXPECT_EQ(levels[frame], 30 - frame);

    h.write16(fe_fade_phase, 2);
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(level(), frame);
        EXPECT_EQ(step(), 0);
    }
    EXPECT_EQ(level(), 30);
    EXPECT_EQ(step(), -1);
    EXPECT_EQ(phase(), 1);
    EXPECT_EQ(level(), 0);
    // 62 overlays drawn, 24 bytes each.
    EXPECT_EQ(h.calls_to(fade_overlay).size(), 62u);
    EXPECT_EQ(h.read32(packet_ptr), kPackets + 62 * 24);
}

TEST_F(Fade, FadeOutStartedPartWayTakesTheRemainingFrames) {
    for (int k : {0, 7, 30}) {
        SCOPED_TRACE(k);
        set(2, k);
        int32_t result = 0;
        const unsigned steps =
            frames_until([&] { result = step(); }, [&] { return result != 0; }, 40, "the fade-out's end");
        EXPECT_EQ(steps, static_cast<unsigned>(31 - k));
    }
}

TEST_F(Fade, OverlayIsARectangleInSubtractiveModeAtTheHeadOfEntryZero) {
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        SetUp();
        h.clear_records();
        h.write32(buf_index, b);
        h.fill(kPackets, 24, 0x5A);
        h.write8(ot_first(b) + 3, 0xAB);  // a marker in the entry's top byte, which must stay
        h.write16(fe_fade_level, 15);
        EXPECT_EQ(h.call(fade_overlay), 0u);

        // Chain: entry 1 -> draw mode -> rectangle -> entry 0 (the end).
        const uint32_t rect = kPackets, mode = kPackets + 16;
        EXPECT_EQ(h.read32(ot_first(b)), 0xAB000000u | (mode & 0xFFFFFF));
        EXPECT_EQ(h.read32(mode), 0x01000000u | (rect & 0xFFFFFF));
        EXPECT_EQ(h.read32(rect), 0x03000000u | 0xFFFFFF);
        EXPECT_EQ(h.read32(ot_first(b) + 4), ot_first(b) & 0xFFFFFF);  // entry 1 untouched
        EXPECT_EQ(h.read32(mode + 4), 0xE1000240u);
        EXPECT_EQ(h.read32(rect + 4), 0x627F7F7Fu);   // c = 127 in red, green and blue
        EXPECT_EQ(h.read32(rect + 8), 0u);            // x 0, y 0
        EXPECT_EQ(h.read32(rect + 12), (240u << 16) | 384u);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 24);

        h.write8(ot_first(b) + 3, 0);
        const auto prims = drawn(b);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[0].mode, 0x000240u);
        EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Rect);
        EXPECT_TRUE(prims[1].semi_transparent);
        EXPECT_EQ(prims[1].w, 384);
        EXPECT_EQ(prims[1].h, 240);
        // Only the packets, the entry's link bytes and the cursor are written.
        for (const WriteRecord& w : h.writes()) {
            const bool packets = w.norm >= kPackets && w.norm < kPackets + 24;
            const bool entry = w.norm >= ot_first(b) && w.norm < ot_first(b) + 3;
            EXPECT_TRUE(packets || entry || w.norm == packet_ptr) << std::hex << w.norm;
        }
    }
}

TEST_F(Fade, DarkeningIsTheLevelScaledTo255AndTruncated) {
    struct Case {
        int level;
        uint8_t c;
    };
    const Case cases[] = {{0, 0}, {1, 8}, {2, 17}, {15, 127}, {29, 246}, {30, 255}, {-1, 0xF8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        h.write32(packet_ptr, kPackets);
        h.write16(fe_fade_level, static_cast<uint32_t>(c.level));
        h.call(fade_overlay);
        EXPECT_EQ(h.read32(kPackets + 4), 0x62000000u | c.c * 0x010101u);
        if (c.level >= 0) {
            EXPECT_EQ(c.c, darkening(c.level));
        }
    }
}

TEST_F(Fade, LaterOverlaysGoInFrontOfEarlierOnesInTheSameEntry) {
    h.write16(fe_fade_level, 30);
    h.call(fade_overlay);
    h.write16(fe_fade_level, 0);
    h.call(fade_overlay);
    const auto prims = drawn(0);
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].packet, kPackets + 40);  // the second overlay's draw mode is drawn first
    EXPECT_EQ(prims[1].packet, kPackets + 24);
    EXPECT_EQ(prims[1].color, 0u);
    EXPECT_EQ(prims[3].packet, kPackets);
    EXPECT_EQ(prims[3].color, 0xFFFFFFu);
}

TEST_F(Fade, StepResumesAfterEitherOverlayCall) {
    // Entered at the return point of the fade-in overlay call with s0 = &fe_fade_level,
    // s1 = its upper half and the step's frame on the stack, as the call left them.
    struct Case {
        uint32_t wrapper;
        int level;
        int32_t result;
        int level_after;
    };
    const Case cases[] = {{0x8013A688, 5, 0, 4}, {0x8013A688, 0, 0, 0}, {0x8013A6BC, 5, 0, 6}, {0x8013A6BC, 30, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " level " << std::dec << c.level);
        h.write16(fe_fade_phase, c.wrapper == 0x8013A688 ? 0 : 2);
        h.write16(fe_fade_level, static_cast<uint32_t>(c.level));
        const uint32_t sp = kDefaultStackTop - 32;
        h.write32(sp + 24, kReturnSentinel);   // the saved ra
        h.write32(sp + 16, 0x1111);             // the caller's s0 and s1
        h.write32(sp + 20, 0x2222);
        h.set_stack_top(sp);
        h.set_reg(reg::s0, fe_fade_level);
        h.set_reg(reg::s1, 0x80140000);
        h.clear_records();
        EXPECT_EQ(static_cast<int32_t>(h.call(c.wrapper)), c.result);
        h.set_stack_top(kDefaultStackTop);
        EXPECT_EQ(level(), c.level_after);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.reg(reg::s0), 0x1111u);
        EXPECT_EQ(h.reg(reg::s1), 0x2222u);
        EXPECT_TRUE(h.calls_to(fade_overlay).empty());
    }
}

}  // namespace
