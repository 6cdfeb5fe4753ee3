// Glyph text: drawing a string as glyph sprites (0x80136000) and measuring it
// (0x80136120), run from the frontend module in the reference host and checked on the
// packets linked into the ordering table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_fixture.h"
#include "guest/frontend/records.h"
#include "host/testing/guest_data.h"

namespace {

using namespace fetest;

constexpr uint32_t draw_text = 0x80136000;
constexpr uint32_t measure_text = 0x80136120;
constexpr uint32_t kText = 0x80109000;
constexpr uint32_t kText2 = 0x80109100;

class GlyphText : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        h.fill(fe_glyph_widths, 256, 10);
        h.write8(fe_glyph_widths + 'A', 12);
        h.write8(fe_glyph_widths + 'B', 9);
        h.write8(fe_glyph_widths + ' ', 6);
        h.write8(fe_glyph_widths + 0xFF, 14);
        h.write8(fe_glyph_widths + 0x07, 0);
    }

    void draw(uint32_t text, const std::string& s, int32_t x, int32_t y, uint32_t palette) {
        h.write_string(text, s);
        h.call(draw_text, {text, static_cast<uint32_t>(x), static_cast<uint32_t>(y), palette});
    }

    // The sprites of the drawn list (every glyph packet is a draw mode, then a sprite).
    psxhost::Recorded<GpuPrim> sprites() {
        psxhost::Recorded<GpuPrim> out{"the sprites drawn"};
        for (const GpuPrim& p : drawn()) {
            if (p.kind == GpuPrim::Kind::Sprite) out.push_back(p);
        }
        return out;
    }
};

TEST_F(GlyphText, EachCharacterBecomesOneGlyphPacketDrawnLastFirst) {
    draw(kText, "AB \xFF", 30, -5, 1);
    ASSERT_TRUE(h.faults().empty());

    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 8u);
    struct Glyph {
        uint8_t c;
        int16_t x;
    };
    // Drawing order is the reverse of the string; x advances by the width of each glyph.
    const Glyph expect[] = {{0xFF, 57}, {' ', 51}, {'B', 42}, {'A', 30}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GpuPrim& mode = prims[2 * i];
        const GpuPrim& s = prims[2 * i + 1];
        EXPECT_EQ(mode.packet, kPacketArea + 24 * (3 - i));
        EXPECT_EQ(mode.kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(mode.words.at(0), 0xE1000226u);
        ASSERT_EQ(s.kind, GpuPrim::Kind::Sprite);
        EXPECT_EQ(s.packet, mode.packet);
        EXPECT_EQ(s.code, 0x67);
        EXPECT_EQ(s.v.at(0).x, expect[i].x);
        EXPECT_EQ(s.v.at(0).y, -5);
        EXPECT_EQ(s.v.at(0).u, (expect[i].c & 0x0F) << 4);
        EXPECT_EQ(s.v.at(0).v, expect[i].c & 0xF0);
        EXPECT_EQ(s.clut, 0x3E5C);  // palette 1: VRAM x 448, y 249
        EXPECT_EQ(s.w, 16);
        EXPECT_EQ(s.h, 16);
        EXPECT_EQ(s.color, 0xCCCCCCu);  // the colour bytes are left as they were
        EXPECT_EQ(h.read8(s.packet + 3), 5u);
    }
    EXPECT_EQ(packet_ptr(), kPacketArea + 4 * 24);
    // Nothing is written but the packets, the entry, the cursor and the routine's frame.
    for (const WriteRecord& w : h.writes()) {
        const bool packets = w.norm >= kPacketArea && w.norm < kPacketArea + 4 * 24;
        const bool frame = w.norm >= kDefaultStackTop - 40 && w.norm < kDefaultStackTop;
        const bool entry = w.norm >= kOtEntry && w.norm < kOtEntry + 3;  // its top byte stays
        EXPECT_TRUE(packets || frame || entry || w.norm == kPacketPtr) << std::hex << w.norm;
    }
}

TEST_F(GlyphText, NegativeXCentresTheLineOnTheWidthItMeasures) {
    struct Case {
        std::string text;
        uint32_t width;
        int32_t x;
        int16_t first_x;
    };
    const Case cases[] = {
        {"ABCD", 41, -1, 172},           // odd width: halved down
        {"ABCD", 41, -200, 172},
        {"ABCD", 41, INT32_MIN, 172},
        {"AB", 21, -1, 182},
        {"ABAA", 45, 0, 0},              // 0 is not negative: drawn where asked
        {"ABAA", 45, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.text);
        reset();
        draw(kText, c.text, c.x, 40, 0);
        const auto s = sprites();
        ASSERT_EQ(s.size(), c.text.size());
        EXPECT_EQ(s.back().v.at(0).x, c.first_x);  // drawn last: the first character
        const auto measured = h.calls_to(measure_text);
        if (c.x < 0) {
            ASSERT_EQ(measured.size(), 1u);
            EXPECT_EQ(measured[0].a[0], kText);
            EXPECT_EQ(measured[0].v0, c.width);
        } else {
            EXPECT_TRUE(measured.empty());
        }
    }
}

TEST_F(GlyphText, EmptyStringDrawsNothingButStillMeasuresWhenCentring) {
    h.write32(kOtEntry, kOtEnd);
    draw(kText, "", -7, 10, 0);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(packet_ptr(), kPacketArea);
    EXPECT_EQ(h.read32(kOtEntry), kOtEnd);
    ASSERT_EQ(h.calls_to(measure_text).size(), 1u);
    EXPECT_EQ(h.calls_to(measure_text)[0].v0, 0u);
    EXPECT_EQ(h.read8(kPacketArea), kMarker);
}

// Callers that do not set a3 again pass on what the routine leaves there: 16 after a
// drawn glyph, the palette they gave when the string was empty.
TEST_F(GlyphText, LeavesSixteenInA3AfterDrawingAGlyph) {
    draw(kText, "AB", 10, 10, 1);
    EXPECT_EQ(h.reg(psxhost::reg::a3), 16u);
    draw(kText2, "", 10, 10, 1);
    EXPECT_EQ(h.reg(psxhost::reg::a3), 1u);
}

TEST_F(GlyphText, PaletteSelectsTheColourTableRowAsSixteenBits) {
    struct Case {
        uint32_t palette;
        uint16_t clut;
    };
    const Case cases[] = {
        {0, 0x3E1C},        // x 448, y 248
        {1, 0x3E5C},
        {7, 0x3FDC},        // y 255
        {0x3FF, 0x3DDC},    // (0x3FF + 248) << 6 | 0x1C cut to 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.palette);
        reset();
        draw(kText, "B", 0, 0, c.palette);
        ASSERT_EQ(sprites().size(), 1u);
        EXPECT_EQ(sprites()[0].clut, c.clut);
    }
}

TEST_F(GlyphText, CharactersAreCellsOnlyAndPositionsAreSixteenBits) {
    // Control codes are glyph cells too; a zero-width glyph leaves x where it is.
    draw(kText, "\x07\x01\x0A", 0x12345, static_cast<int32_t>(0xFFFF8000u), 0);
    const auto s = sprites();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].v.at(0).x, 0x2345);  // 0x07
    EXPECT_EQ(s[1].v.at(0).x, 0x2345);  // 0x01, on top of the zero-width 0x07
    EXPECT_EQ(s[0].v.at(0).x, 0x2345 + 10);
    EXPECT_EQ(s[0].v.at(0).y, -32768);
    EXPECT_EQ(s[2].v.at(0).u, 0x70);
    EXPECT_EQ(s[2].v.at(0).v, 0x00);
    EXPECT_EQ(s[0].v.at(0).u, 0xA0);
}

TEST_F(GlyphText, LinkingKeepsTopBytesAndPutsLaterTextUnderEarlierText) {
    h.write32(kOtEntry, 0x3A123456);
    draw(kText, "A", 0, 0, 0);
    EXPECT_EQ(h.read32(kOtEntry), 0x3A000000u | (kPacketArea & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPacketArea), 0x05123456u);

    reset();
    draw(kText, "AB", 0, 0, 0);
    draw(kText2, "\xFF", 0, 20, 0);
    const auto s = sprites();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].v.at(0).y, 20);  // the later call is drawn first, under the earlier text
    EXPECT_EQ(s[0].packet, kPacketArea + 48);
    EXPECT_EQ(packet_ptr(), kPacketArea + 72);
}

TEST_F(GlyphText, MeasuringSumsTheWidthsBeforeTheTerminator) {
    struct Case {
        std::string text;
        uint32_t width;
    };
    const Case cases[] = {{"", 0}, {"A", 12}, {"AB\xFF", 35}, {"\x07", 0}, {"  ", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        h.write_string(kText, c.text);
        h.write8(kText + c.text.size() + 1, 'A');  // past the terminator: not counted
        h.clear_records();
        EXPECT_EQ(h.call(measure_text, {kText}), c.width);
        EXPECT_TRUE(h.writes().empty());
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(GlyphText, ResumesAfterTheMeasuringCallThroughItsWrapper) {
    // Suspended at the return of its measuring call: the frame holds the caller's s0..s4
    // and ra; s0..s4 hold string, cursor, entry, palette and y; v0 is the width.
    const uint32_t sp = kDefaultStackTop - 40;
    GuestData(h, sp + 16).u32s({0x1000, 0x1001, 0x1002, 0x1003, 0x1004, kReturnSentinel});
    h.write_string(kText, "BA");
    h.set_reg(reg::s0, kText);
    h.set_reg(reg::s1, kPacketArea + 48);
    h.set_reg(reg::s2, kOtEntry);
    h.set_reg(reg::s3, 2);
    h.set_reg(reg::s4, 99);
    h.set_reg(reg::v0, 21);
    h.start(0x80136044);
    h.set_reg(reg::sp, sp);
    EXPECT_EQ(h.run(), Outcome::Returned);
    ASSERT_TRUE(h.faults().empty());
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x80136044}));
    const auto s = sprites();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].v.at(0).x, 192 - 10);
    EXPECT_EQ(s[0].v.at(0).x, 192 - 10 + 9);
    EXPECT_EQ(s[1].v.at(0).y, 99);
    EXPECT_EQ(s[1].clut, 0x3E9C);
    EXPECT_EQ(s[1].packet, kPacketArea + 48);
    EXPECT_EQ(packet_ptr(), kPacketArea + 96);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    for (unsigned r = 0; r < 5; ++r) EXPECT_EQ(h.reg(reg::s0 + r), 0x1000u + r);
}

}  // namespace
