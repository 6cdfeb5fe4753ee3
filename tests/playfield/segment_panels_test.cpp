// The segment-font panels: the digit drawer (0x8013CA94) on decoded packets, the time panel
// of loop A (0x8013CBF0) with its time-out, the eight-digit number panel (0x8013E940) and
// loop B's best-score panel (0x8013E9E0), the panels running the real drawer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "glyph_fixture.h"
#include "guest/playfield/routines.h"

namespace {

using namespace pftest;

constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }

// Segment k's corner bytes: 25 k + 3 j (j = 0..7: x0, y0, .. x3, y3), up to 246, so that
// bytes above 127 show they are read unsigned.
uint8_t corner_byte(uint32_t k, uint32_t j) { return static_cast<uint8_t>(25 * k + 3 * j); }

struct Quad {
    std::array<int16_t, 8> xy;    // x0, y0, .. x3, y3
    bool operator==(const Quad& o) const { return xy == o.xy; }
};
std::ostream& operator<<(std::ostream& os, const Quad& q) {
    for (int16_t v : q.xy) os << v << " ";
    return os;
}

class SegmentPanels : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        for (uint32_t k = 0; k < segment_count; ++k)
            for (uint32_t j = 0; j < 8; ++j) h.write8(gv_segment_quads + 8 * k + j, corner_byte(k, j));
    }
    void set_glyph(uint32_t n, uint32_t mask) { h.write32(gv_segment_glyphs + 4 * n, mask); }
    void set_slots_and_lives(std::array<uint8_t, 2> states, std::array<uint16_t, 2> lives) {
        for (uint32_t i = 0; i < 2; ++i) {
            h.write8(slot(i) + slot_rec::state, states[i]);
            h.write16(slot(i) + slot_rec::lives, lives[i]);
        }
    }

    // The segment quads hanging from the entry, in building order, after the draw-mode
    // packet the GPU meets first (each packet's fixed fields checked).
    std::vector<Quad> quads_built() {
        auto c = chain();
        EXPECT_FALSE(c.empty());
        if (c.empty()) return {};
        EXPECT_EQ(h.read8(c[0] + 3), 1u);
        EXPECT_EQ(h.read32(c[0] + 4), 0xE1000220u) << "the draw mode comes first";
        std::vector<Quad> out;
        for (size_t i = c.size(); i-- > 1;) {
            const uint32_t p = c[i];
            EXPECT_EQ(h.read8(p + 3), 5u);
            EXPECT_EQ(h.read32(p + 4), 0x2800FF00u) << "green opaque quad";
            Quad q;
            for (uint32_t j = 0; j < 8; ++j) q.xy[j] = static_cast<int16_t>(h.read16(p + 8 + 2 * j));
            out.push_back(q);
        }
        return out;
    }
    static Quad expected(uint32_t k, int32_t x, int32_t y, uint32_t shift) {
        Quad q;
        for (uint32_t j = 0; j < 8; ++j)
            q.xy[j] = static_cast<int16_t>((corner_byte(k, j) >> shift) + ((j & 1) ? y : x));
        return q;
    }

    // Glyph numbers (and x) handed to the drawer by calls returning into [lo, hi).
    std::vector<uint32_t> glyphs(uint32_t lo, uint32_t hi, unsigned arg = 0) {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(segment_digit))
            if (c.ra >= lo && c.ra < hi) out.push_back(c.a[arg]);
        return out;
    }
};

TEST_F(SegmentPanels, TheDrawerBuildsTheGlyphsSegmentsBehindOneDrawMode) {
    struct Case {
        const char* what;
        uint32_t mask;
        int32_t x, y;
        uint32_t shift;
        std::vector<uint32_t> segments;
    };
    const Case cases[] = {
        {"no segment", 0, 10, 10, 2, {}},
        {"all ten", 0x3FF, 248, 180, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"bits above 9 ignored", 0xFFFFFC05, 0, 0, 2, {0, 2}},
        {"unscaled, offsets below zero", 0x201, -300, -20, 0, {0, 9}},
        {"shift taken modulo 32", 0x010, 1, 2, 34, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_frame();
        set_glyph(7, c.mask);
        h.call(segment_digit, {7, static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y), c.shift});
        std::vector<Quad> want;
        for (uint32_t k : c.segments) want.push_back(expected(k, c.x, c.y, c.shift & 31));
        EXPECT_EQ(quads_built(), want);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 24 * c.segments.size() + 8);
    }
}

// The entry's old link goes into the first segment; the entry ends at the draw mode; no top
// byte changes.
TEST_F(SegmentPanels, TheDrawerLinksAtTheHeadOfTheEntry) {
    set_glyph(1, 0x2);
    h.write32(kOtWord, 0xAB123456);
    h.call(segment_digit, {1, 0, 0, 2});
    EXPECT_EQ(h.read32(kPackets), 0x05123456u);
    EXPECT_EQ(h.read32(kPackets + 24), 0x01000000u | (kPackets & 0xFFFFFF));
    EXPECT_EQ(h.read32(kOtWord), 0xAB000000u | ((kPackets + 24) & 0xFFFFFF));
}

TEST_F(SegmentPanels, TheTimePanelShowsMinutesAndSecondsAndCountsDown) {
    struct Case {
        int32_t t;
        std::vector<uint32_t> shown;   // tens of minutes, minutes, separator, tens of seconds, seconds
        int32_t after;
    };
    const Case cases[] = {
        {10800, {0, 3, 10, 0, 0}, 10799}, {3600, {0, 1, 10, 0, 0}, 3599}, {3599, {0, 0, 10, 5, 9}, 3598},
        {60, {0, 0, 10, 0, 1}, 59},       {59, {0, 0, 10, 0, 0}, 58},     {1, {0, 0, 10, 0, 0}, 0},
        {359999, {9, 9, 10, 5, 9}, 359998},   // the largest time the callers set
    };
    set_slots_and_lives({3, 3}, {2, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        h.clear_records();
        reset_frame();
        h.write32(gv_play + play_rec::start_delay, 0);
        h.write32(gv_play + play_rec::time_left, static_cast<uint32_t>(c.t));
        h.call(time_panel);
        EXPECT_EQ(glyphs(time_panel, time_panel + 0x1C0), c.shown);
        EXPECT_EQ(glyphs(time_panel, time_panel + 0x1C0, 1), (std::vector<uint32_t>{248, 266, 284, 302, 320}));
        for (const CallRecord& d : h.calls_to(segment_digit)) {
            EXPECT_EQ(d.a[2], 180u);
            EXPECT_EQ(d.a[3], 2u);
        }
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_play + play_rec::time_left)), c.after);
        EXPECT_EQ(h.read8(slot(0) + slot_rec::state), 3u);
    }
}

// No limit, or the start delay running: nothing is drawn and nothing of the module's
// changes.
TEST_F(SegmentPanels, TheTimePanelWaitsForATimeAndTheEndOfTheStartDelay) {
    const struct {
        int32_t t, delay;
    } cases[] = {{-1, 0}, {-5, 0}, {10800, 1}, {0, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        h.write32(gv_play + play_rec::time_left, static_cast<uint32_t>(c.t));
        h.write32(gv_play + play_rec::start_delay, static_cast<uint32_t>(c.delay));
        h.clear_records();
        h.call(time_panel);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_TRUE(h.writes_in(0x80100000, 0x801F0000).empty()) << "only the frame's saves";
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_play + play_rec::time_left)), c.t);
    }
}

TEST_F(SegmentPanels, TheTimeOutGivesEachSlotInPlayALifeAndEndsThePlay) {
    struct Case {
        const char* what;
        std::array<uint8_t, 2> states;
        std::array<uint16_t, 2> lives, after;
    };
    const Case cases[] = {
        {"slot 0 playing", {3, 0}, {2, 5}, {3, 5}},
        {"both in play, lives wrap", {1, 2}, {0xFFFF, 7}, {0, 8}},
        {"nobody in play", {0, 0}, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_slots_and_lives(c.states, c.lives);
        h.write32(gv_play + play_rec::start_delay, 0);
        h.write32(gv_play + play_rec::time_left, 0);
        h.clear_records();
        h.call(time_panel);
        EXPECT_EQ(glyphs(time_panel, time_panel + 0x1C0), (std::vector<uint32_t>{0, 0, 10, 0, 0}));
        EXPECT_EQ(h.read32(gv_play + play_rec::time_left), 0xFFFFFFFFu);
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(h.read16(slot(i) + slot_rec::lives), c.after[i]);
            EXPECT_EQ(h.read8(slot(i) + slot_rec::state), 0u);
        }
        EXPECT_EQ(h.writes_in(slot(0) + slot_rec::state, slot(0) + slot_rec::state + 1).size(), 1u);
        EXPECT_EQ(h.writes_in(slot(1) + slot_rec::state, slot(1) + slot_rec::state + 1).size(), 1u);
        h.clear_records();
        h.call(time_panel);
        EXPECT_TRUE(h.calls().empty()) << "the next call finds no time";
    }
}

TEST_F(SegmentPanels, TheNumberPanelDrawsEightDigitsFromTheUnitsLeftward) {
    const struct {
        uint32_t n;
        std::vector<uint32_t> digits;   // units first
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {12345678, {8, 7, 6, 5, 4, 3, 2, 1}},
        {99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
        {123456789, {9, 8, 7, 6, 5, 4, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        h.clear_records();
        reset_frame();
        h.set_reg(reg::s0, 0x5050);
        h.call(number_panel, {30, 77, c.n});
        EXPECT_EQ(glyphs(number_panel, number_panel + 0xA0), c.digits);
        EXPECT_EQ(glyphs(number_panel, number_panel + 0xA0, 1),
                  (std::vector<uint32_t>{174, 156, 138, 120, 102, 84, 66, 48}));
        for (const CallRecord& d : h.calls_to(segment_digit)) {
            EXPECT_EQ(d.a[2], 77u);
            EXPECT_EQ(d.a[3], 2u);
        }
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SegmentPanels, TheBestScorePanelShowsBothKeptScores) {
    h.write32(gv_play + play_rec::saved_best_2, 50000);
    h.write32(gv_play + play_rec::saved_best_3, 20000);
    h.stand_in_value(set_text_style, 0, "func_80138350");
    h.stand_in_value(draw_text_12, 0, "func_80138368");
    h.call(highscore_panel);
    std::vector<std::vector<uint32_t>> texts;
    std::vector<uint32_t> order;
    for (const CallRecord& c : h.calls()) {
        if (c.pc == set_text_style) texts.push_back({c.a[0]});
        if (c.pc == draw_text_12) texts.push_back({c.a[0], c.a[1], c.a[2], c.a[3]});
        if (c.pc == set_text_style || c.pc == draw_text_12 || c.pc == number_panel) order.push_back(c.pc);
    }
    EXPECT_EQ(texts, (std::vector<std::vector<uint32_t>>{{2},
                                                         {126, 52, gv_highscore_title, 0x808080},
                                                         {0},
                                                         {126, 74, gv_highscore_label2, 0x808080},
                                                         {0},
                                                         {72, 140, gv_highscore_label3, 0x808080}}));
    EXPECT_EQ(order, (std::vector<uint32_t>{set_text_style, draw_text_12, set_text_style, draw_text_12, number_panel,
                                            set_text_style, draw_text_12, number_panel}));
    const auto panels = h.calls_to(number_panel);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(panels[0].a, panels[0].a + 3), (std::vector<uint32_t>{102, 98, 50000}));
    EXPECT_EQ(std::vector<uint32_t>(panels[1].a, panels[1].a + 3), (std::vector<uint32_t>{102, 164, 20000}));
    // 00050000: the units at x 246, the 5 at 174.
    EXPECT_EQ(glyphs(number_panel, number_panel + 0xA0), (std::vector<uint32_t>{0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(h.calls_to(segment_digit)[0].a[1], 246u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
