// Text-line drawers (0x8013FB30 .. 0x801400F4) and the two text-address routines, run from
// the frontend module in the reference host over a synthetic bank of text lines. The glyph
// text routine is the real one, so the lines end up as glyph packets in the ordering
// table; the selection box is a recording stand-in for the resident routine.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "guest/frontend/records.h"
#include "guest/frontend/text_lines.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"

namespace {

using namespace fetest;

constexpr uint32_t draw_text = 0x80136000;
constexpr uint32_t kFlags = 0x80109000;
constexpr int32_t kGlyphWidth = 10;

// One line handed to the glyph routine: the bank record its text belongs to (-1: none).
struct Line {
    int rec;
    int32_t x, y;
    uint32_t palette;
    bool operator==(const Line& o) const { return rec == o.rec && x == o.x && y == o.y && palette == o.palette; }
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{rec " << l.rec << " at " << l.x << "," << l.y << " palette " << l.palette << "}";
}

// Where the synthetic bank puts record k: every record at its own place, two glyphs long.
int32_t rec_x(int k) { return 20 + k; }
int32_t rec_y(int k) { return 30 + 2 * k; }
Line at(int k, uint32_t palette, int32_t dy = 0) { return {k, rec_x(k), rec_y(k) + dy, palette}; }

uint16_t clut_of(uint32_t palette) { return static_cast<uint16_t>(((248 + palette) << 6) | 0x1C); }

class TextLines : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        h.fill(fe_glyph_widths, 256, kGlyphWidth);
        for (int k = 0; k < 148; ++k) record(k, rec_x(k), rec_y(k), {static_cast<uint8_t>(k + 1), 0x30});
        h.stand_in_value(res_draw_cursor_box, 0, "res_draw_cursor_box");
    }

    void record(int k, int32_t x, int32_t y, std::initializer_list<uint8_t> text) {
        GuestData d(h, fe_text_line(static_cast<uint32_t>(k)));
        d.s16(x).s16(y).zeros(text_line_rec::text_size);
        d.at(fe_text_line(static_cast<uint32_t>(k)) + text_line_rec::text).bytes(text);
    }

    void flags(std::initializer_list<int32_t> f) { GuestData(h, kFlags).s16s(f); }

    // Runs a drawer with marker values in the saved registers and checks that it returns
    // 0 with them, and sp, as they were.
    void run(uint32_t pc, std::vector<uint32_t> args = {}) {
        const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
        for (unsigned r : saved) h.set_reg(r, 0x5A5A0000 + r);
        EXPECT_EQ(h.call(pc, std::move(args)), 0u);
        for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5A5A0000 + r) << "register " << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    std::vector<Line> lines() const {
        std::vector<Line> out;
        for (const CallRecord& c : h.calls_to(draw_text)) {
            const uint32_t off = c.arg(0) - text_line_rec::text - fe_text_lines;
            const int rec = off % text_line_rec::size == 0 && off / text_line_rec::size < 200
                                ? static_cast<int>(off / text_line_rec::size)
                                : -1;
            out.push_back({rec, static_cast<int32_t>(c.arg(1)), static_cast<int32_t>(c.arg(2)), c.arg(3)});
        }
        return out;
    }

    psxhost::Recorded<CallRecord> boxes() const { return h.calls_to(res_draw_cursor_box); }

    // The drawer's own entries (the trace hook), in order.
    std::vector<uint32_t> entries_in(uint32_t lo, uint32_t hi) const {
        std::vector<uint32_t> out;
        for (uint32_t pc : h.entries()) {
            if (pc >= lo && pc < hi) out.push_back(pc);
        }
        return out;
    }
};

TEST_F(TextLines, HeadingDrawsItsRecordThenThePagesExtraLines) {
    struct Case {
        int32_t n;
        std::vector<Line> expect;
    };
    const Case cases[] = {
        {0, {at(114, 1), at(117, 0), at(118, 0)}},
        {1, {at(115, 1), at(119, 0)}},
        {2, {at(116, 1), at(120, 0)}},
        {3, {at(117, 1)}},   // the heading of n = 3 is record 117, nothing follows
        {-1, {at(113, 1)}},  // negative n: only its heading record
        {9, {at(123, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        reset();
        run(fe_draw_page_heading, {static_cast<uint32_t>(c.n)});
        EXPECT_EQ(lines(), c.expect);
    }
    reset();
    run(fe_draw_page_heading, {0});
    EXPECT_EQ(entries_in(0x8013FB30, 0x8013FC20), (std::vector<uint32_t>{0x8013FB30, 0x8013FB74, 0x8013FBC4, 0x8013FC08}));
}

TEST_F(TextLines, AddressRoutinesHandOutTheTextsOfRecords120And139) {
    EXPECT_EQ(h.call(fe_status_text_addr), fe_text_line(fe_line_status) + text_line_rec::text);
    EXPECT_EQ(h.call(fe_default_name_addr), fe_text_line(fe_line_default_name) + text_line_rec::text);
    EXPECT_EQ(h.call(fe_status_text_addr), fe_status_text);
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(TextLines, CardMenuListDrawsItemsFlaggedOneAndAlwaysItsBox) {
    struct Case {
        const char* name;
        int32_t s;
        std::vector<int32_t> flags;
        std::vector<Line> expect;
    };
    const Case cases[] = {
        {"all shown", 2, {1, 1, 1, 1, 1}, {at(121, 0), at(122, 0), at(123, 1), at(124, 0), at(125, 0)}},
        {"flags other than 1 hide", 0, {1, 2, -1, 0, 1}, {at(121, 1), at(125, 0)}},
        {"selected item hidden", 2, {1, 1, 0, 1, 1}, {at(121, 0), at(122, 0), at(124, 0), at(125, 0)}},
        {"selection outside the list", 7, {1, 1, 1, 1, 1}, {at(121, 0), at(122, 0), at(123, 0), at(124, 0), at(125, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        GuestData(h, kFlags).s16(c.flags[0]).s16(c.flags[1]).s16(c.flags[2]).s16(c.flags[3]).s16(c.flags[4]);
        run(fe_draw_card_menu_list, {static_cast<uint32_t>(c.s), kFlags});
        EXPECT_EQ(lines(), c.expect);
        ASSERT_EQ(boxes().size(), 1u);
        const int k = 121 + c.s;
        EXPECT_EQ(boxes()[0].arg(0), static_cast<uint32_t>(rec_x(k) + 28));
        EXPECT_EQ(boxes()[0].arg(1), static_cast<uint32_t>(rec_y(k)));
        EXPECT_EQ(boxes()[0].arg(2), 80u);
        // a3 is not set for the box: it is what the last glyph call left, 16 after a
        // drawn glyph.
        EXPECT_EQ(boxes()[0].arg(3), 16u);
        EXPECT_GT(boxes()[0].seq, h.calls_to(draw_text).back().seq) << "the box comes after the items";
    }
}

TEST_F(TextLines, CardMenuListWithNothingShownStillDrawsTheBoxAndLeavesA3) {
    flags({0, 0, 0, 0, 0});
    run(fe_draw_card_menu_list, {3, kFlags, 0, 0x1234});
    EXPECT_TRUE(lines().empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].arg(0), static_cast<uint32_t>(rec_x(124) + 28));
    EXPECT_EQ(boxes()[0].arg(1), static_cast<uint32_t>(rec_y(124)));
    EXPECT_EQ(boxes()[0].arg(2), 80u);
    EXPECT_EQ(boxes()[0].arg(3), 0x1234u);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(TextLines, NameLabelsDrawEveryFlaggedRecordInPaletteZero) {
    flags({1, -1, 1, 0, 2, 1, 1});
    run(fe_draw_name_labels, {kFlags});
    EXPECT_EQ(lines(), (std::vector<Line>{at(132, 0), at(134, 0), at(137, 0), at(138, 0)}));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(entries_in(0x8013FD50, 0x8013FDE4),
              (std::vector<uint32_t>{0x8013FD50, 0x8013FDA8, 0x8013FDA8, 0x8013FDA8, 0x8013FDA8}));
}

TEST_F(TextLines, CardLoopListReadsSevenFlagsAndHighlightsTheSelectedItem) {
    struct Case {
        int32_t s;
        std::vector<Line> expect;
    };
    const Case cases[] = {
        {6, {at(140, 0), at(142, 0), at(143, 0), at(146, 1)}},
        {2, {at(140, 0), at(142, 1), at(143, 0), at(146, 0)}},
        {1, {at(140, 0), at(142, 0), at(143, 0), at(146, 0)}},  // the selected item is hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        reset();
        flags({1, 0, 1, 1, -1, 5, 1});
        run(fe_draw_card_loop_list, {static_cast<uint32_t>(c.s), kFlags});
        EXPECT_EQ(lines(), c.expect);
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(TextLines, CardViewDrawsRecords146And147) {
    run(fe_draw_card_view_lines);
    EXPECT_EQ(lines(), (std::vector<Line>{at(146, 0), at(147, 0)}));
    EXPECT_EQ(entries_in(0x8013FEA0, 0x8013FEFC), (std::vector<uint32_t>{0x8013FEA0, 0x8013FED0, 0x8013FEE4}));
}

TEST_F(TextLines, MessageLinesBlinkElevenFramesOutOfTwenty) {
    // Record 1 and record 43 blink; record 2 is centred (x -1) and always drawn.
    record(1, text_x_blink, 90, {7, 8});
    record(2, -1, 110, {9});
    record(43, text_x_blink, 70, {7});
    struct Case {
        uint32_t frame;
        bool shown;
    };
    const Case cases[] = {
        {0, true},   {10, true},  {11, false}, {19, false}, {20, true},         {30, true},
        {31, false}, {39, false}, {40, true},  {0xFFFFFFFFu, false}, {0xFFFFFFF0u, true},  // unsigned remainder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        for (uint32_t selector : {1u, 0u, 2u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(selector);
            reset();
            h.write32(gv_main + main_rec::frame_count, c.frame);
            run(fe_draw_message, {selector});
            std::vector<Line> expect;
            if (selector == 1) {
                expect.push_back(at(0, 0));
                if (c.shown) expect.push_back({1, text_x_blink, 90, 0});
                expect.push_back({2, -1, 110, 0});
            } else {
                expect.push_back(at(42, 0));
                if (c.shown) expect.push_back({43, text_x_blink, 70, 0});
                expect.push_back(at(44, 0));
            }
            EXPECT_EQ(lines(), expect);
        }
    }
    // The remainder comes from an unsigned multiply that leaves its product in hi and lo.
    reset();
    h.write32(gv_main + main_rec::frame_count, 31);
    run(fe_draw_message, {1});
    const uint64_t product = 31ull * 0xCCCCCCCDull;
    EXPECT_EQ(h.cpu().hi, static_cast<uint32_t>(product >> 32));
    EXPECT_EQ(h.cpu().lo, static_cast<uint32_t>(product));
}

TEST_F(TextLines, BlinkingMessageLineIsCentredInTheOrderingTable) {
    record(42, 50, 60, {0x41});
    record(43, text_x_blink, 70, {0x42, 0x43});
    record(44, 300, 80, {0x44});
    h.write32(gv_main + main_rec::frame_count, 5);
    run(fe_draw_message, {0});
    // Drawn last first: record 44, record 43 (two glyphs, 20 wide, centred at 182), record 42.
    psxhost::Recorded<GpuPrim> sprites{"the sprites drawn"};
    for (const GpuPrim& p : drawn()) {
        if (p.kind == GpuPrim::Kind::Sprite) sprites.push_back(p);
    }
    ASSERT_EQ(sprites.size(), 4u);
    const int16_t xs[] = {300, 192, 182, 50};
    const int16_t ys[] = {80, 70, 70, 60};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i].v.at(0).x, xs[i]);
        EXPECT_EQ(sprites[i].v.at(0).y, ys[i]);
        EXPECT_EQ(sprites[i].clut, clut_of(0));
        EXPECT_EQ(sprites[i].ot_entry, 0);
    }
}

TEST_F(TextLines, ChoicesHighlightTheChosenAnswerAndPutTheBoxOnIt) {
    struct Case {
        uint32_t n;
        uint32_t palette112, palette113;
    };
    const Case cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        reset();
        run(fe_draw_choices, {c.n});
        EXPECT_EQ(lines(), (std::vector<Line>{at(112, c.palette112), at(113, c.palette113)}));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].arg(0), 192u);
        EXPECT_EQ(boxes()[0].arg(1), static_cast<uint32_t>(rec_y(112) + 20 * static_cast<int32_t>(c.n)));
        EXPECT_EQ(boxes()[0].arg(2), 76u);
        // The glyph packets: record 113's two glyphs, then record 112's, last glyph first.
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), 8u);
        const int16_t xs[] = {static_cast<int16_t>(rec_x(113) + kGlyphWidth), static_cast<int16_t>(rec_x(113)),
                              static_cast<int16_t>(rec_x(112) + kGlyphWidth), static_cast<int16_t>(rec_x(112))};
        const uint32_t palettes[] = {c.palette113, c.palette113, c.palette112, c.palette112};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const GpuPrim& s = prims[2 * i + 1];
            ASSERT_EQ(s.kind, GpuPrim::Kind::Sprite);
            EXPECT_EQ(s.v.at(0).x, xs[i]);
            EXPECT_EQ(s.v.at(0).y, rec_y(i < 2 ? 113 : 112));
            EXPECT_EQ(s.clut, clut_of(palettes[i]));
        }
    }
    EXPECT_EQ(entries_in(0x8013FFEC, 0x80140074),
              (std::vector<uint32_t>{0x8013FFEC, 0x80140024, 0x80140038, 0x80140058}));
}

TEST_F(TextLines, ModeLinesDrawRecord129OnlyForModeOne) {
    const struct {
        uint32_t n;
        int second;
    } cases[] = {{0, 128}, {1, 129}, {2, 128}, {0xFFFFFFFFu, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        reset();
        run(fe_draw_mode_lines, {c.n});
        EXPECT_EQ(lines(), (std::vector<Line>{at(127, 0), at(c.second, 0)}));
    }
    EXPECT_EQ(entries_in(0x80140074, 0x801400F4), (std::vector<uint32_t>{0x80140074, 0x801400AC, 0x801400D8}));
}

TEST_F(TextLines, EmptySlotRowPatchesItsDigitAndMoves48PixelsPerRow) {
    record(130, 40, 50, {1, 2, 3, 4, 5, 6});
    record(131, 60, 66, {9});
    constexpr uint32_t digit = fe_text_line(fe_line_empty_slot) + text_line_rec::text + 4;
    static_assert(digit == 0x801416C0);
    for (uint32_t n : {3u, 0u}) {
        SCOPED_TRACE(n);
        reset();
        run(fe_draw_empty_slot_row, {n});
        const uint8_t glyph = static_cast<uint8_t>(fe_glyph_row_digit + n);
        EXPECT_EQ(h.read8(digit), glyph);
        const int32_t dy = 48 * static_cast<int32_t>(n);
        EXPECT_EQ(lines(), (std::vector<Line>{{130, 40, 50 + dy, 1}, {131, 60, 66 + dy, 0}}));
        const auto patch = h.writes_in(digit, digit + 1);
        ASSERT_EQ(patch.size(), 1u);
        EXPECT_EQ(patch[0].width, 1);
        EXPECT_LT(patch[0].seq, h.calls_to(draw_text).at(0).seq) << "patched before it is drawn";
        // The fifth glyph of the row's first line is the patched one (u, v from its code).
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), 2u * 7u);
        const GpuPrim& fifth = prims[2 * 2 + 1];  // drawn order: line 131, then glyphs 6, 5, 4 of line 130
        EXPECT_EQ(fifth.v.at(0).x, 40 + 4 * kGlyphWidth);
        EXPECT_EQ(fifth.v.at(0).y, 50 + dy);
        EXPECT_EQ(fifth.v.at(0).u, (glyph & 15) * 16);
        EXPECT_EQ(fifth.v.at(0).v, glyph & 0xF0);
        EXPECT_EQ(fifth.clut, clut_of(1));
    }
    EXPECT_EQ(entries_in(0x801400F4, 0x8014016C), (std::vector<uint32_t>{0x801400F4, 0x8014013C, 0x80140154}));
}

TEST_F(TextLines, ListDrawersResumeThroughTheirWrappers) {
    flags({1, 1, 0, 1, 1, 1, 1});
    run(fe_draw_card_menu_list, {1, kFlags});
    EXPECT_EQ(entries_in(0x8013FC2C, 0x8013FD44),
              (std::vector<uint32_t>{0x8013FC2C, 0x8013FCCC, 0x8013FCCC, 0x8013FCCC, 0x8013FCCC, 0x8013FD10}));
    reset();
    run(fe_draw_card_loop_list, {1, kFlags});
    std::vector<uint32_t> expect{0x8013FDE4};
    expect.insert(expect.end(), 6, 0x8013FE60);  // one per item drawn
    EXPECT_EQ(entries_in(0x8013FDE4, 0x8013FEA0), expect);
    reset();
    h.write32(gv_main + main_rec::frame_count, 0);
    run(fe_draw_message, {1});
    EXPECT_EQ(entries_in(0x8013FEFC, 0x8013FFEC),
              (std::vector<uint32_t>{0x8013FEFC, 0x8013FFB0, 0x8013FFB0, 0x8013FFB0}));
}

TEST_F(TextLines, ExportsEveryRoutineAndReturnPointWrapper) {
    const Module& m = *h.modules().at(0);
    auto in = [](const std::vector<uint32_t>& v, uint32_t lo, uint32_t hi) {
        std::vector<uint32_t> out;
        for (uint32_t pc : v) {
            if (pc >= lo && pc < hi) out.push_back(pc);
        }
        return out;
    };
    // The drawers and the address routines, then the page texts (no wrappers).
    EXPECT_EQ(in(m.plain, 0x8013FB30, 0x801403B0),
              (std::vector<uint32_t>{0x8013FB30, 0x8013FC20, 0x8013FC2C, 0x8013FD44, 0x8013FD50, 0x8013FDE4, 0x8013FEA0,
                                     0x8013FEFC, 0x8013FFEC, 0x80140074, 0x801400F4, 0x8014016C}));
    EXPECT_EQ(in(m.wrappers, 0x8013FB30, 0x801403B0),
              (std::vector<uint32_t>{0x8013FB74, 0x8013FBC4, 0x8013FC08, 0x8013FCCC, 0x8013FD10, 0x8013FDA8, 0x8013FE60,
                                     0x8013FED0, 0x8013FEE4, 0x8013FFB0, 0x80140024, 0x80140038, 0x80140058, 0x801400AC,
                                     0x801400D8, 0x8014013C, 0x80140154}));
    // The name-entry screen: one wrapper per return point of its calls.
    EXPECT_EQ(in(m.plain, 0x8013BC64, 0x8013C4E0), (std::vector<uint32_t>{0x8013BC64}));
    EXPECT_EQ(in(m.wrappers, 0x8013BC64, 0x8013C4E0),
              (std::vector<uint32_t>{0x8013BDA4, 0x8013BDB0, 0x8013BDEC, 0x8013BF2C, 0x8013C3DC, 0x8013C3F0, 0x8013C404,
                                     0x8013C418, 0x8013C42C, 0x8013C43C, 0x8013C4AC, 0x8013C4B4}));
}

}  // namespace
