// The playfield module's text: the style selector (0x80138350) and the 12 x 12 and 8 x 8
// string drawers (0x80138368, 0x801384CC), whose glyph choice goes through the font's case
// table in the module's data and comes back into the drawer at the case block.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "glyph_fixture.h"

namespace {

using namespace pftest;

constexpr uint32_t kText = 0x80100200;

class Text : public GlyphTest {
protected:
    void draw(uint32_t routine, int x, int y, const std::string& s, uint32_t colour = 0x808080) {
        h.write_string(kText, s);
        h.call(routine, {static_cast<uint32_t>(x), static_cast<uint32_t>(y), kText, colour});
    }
};

TEST_F(Text, EveryCodeFindsItsCell) {
    struct Case {
        const char* what;
        uint32_t routine;
        std::string text;
        std::vector<std::pair<int, int>> uv;
    };
    const Case cases[] = {
        {"12: codes 1, 2 below the table", draw_text_12, "\x01\x02", {{12, 136}, {24, 136}}},
        {"12: digits through c - 0x30", draw_text_12, "12", {{12, 136}, {24, 136}}},
        {"12: code 5 is the cell '5' reaches", draw_text_12, "\x05" "5", {{60, 136}, {60, 136}}},
        {"12: capitals through c - 0x37", draw_text_12, "AJZ", {{0, 148}, {108, 148}, {60, 172}}},
        {"12: a-d through c - 0x39", draw_text_12, "ad", {{0, 184}, {36, 184}}},
        {"12: the fixed cells 36, 38, 39", draw_text_12, ".-!", {{72, 172}, {96, 172}, {108, 172}}},
        {"12: codes of the table without a rule are their own glyphs", draw_text_12, " ]",
         {{24, 172}, {36, 244}}},
        {"12: 0x65 past the table is glyph 101, v wraps", draw_text_12, "\x65", {{12, 0}}},
        {"12: a byte above 0x7F is an unsigned code", draw_text_12, "\xC8", {{0, 120}}},
        {"8: codes 1, 2 below the table", draw_text_8, "\x01\x02", {{8, 112}, {16, 112}}},
        {"8: digits through c - 0x30", draw_text_8, "12", {{8, 112}, {16, 112}}},
        {"8: capitals through c - 0x36", draw_text_8, "AZ", {{88, 112}, {32, 128}}},
        {"8: codes of the table without a rule are their own glyphs", draw_text_8, " Za",
         {{0, 128}, {32, 128}, {8, 160}}},
        {"8: 0x5B past the table is glyph 91", draw_text_8, "\x5B", {{88, 152}}},
        {"8: the last code of the table", draw_text_8, "\x5A", {{32, 128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_frame();
        draw(c.routine, 16, 26, c.text);
        const auto g = glyphs_built();
        ASSERT_EQ(g.size(), c.uv.size());
        const int pitch = c.routine == draw_text_12 ? 12 : 8;
        for (size_t i = 0; i < g.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g[i].x, 16 + pitch * static_cast<int>(i));
            EXPECT_EQ(g[i].y, 26);
            EXPECT_EQ(g[i].w, pitch);
            EXPECT_EQ(g[i].h, pitch);
            EXPECT_EQ(g[i].u, c.uv[i].first);
            EXPECT_EQ(g[i].v, c.uv[i].second);
        }
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 24 * c.uv.size());
        EXPECT_EQ(h.read32(kOtWord) & 0xFF000000u, kOtWordTop);
    }
}

// A rule that takes more than the code leaves n as a large unsigned number: the cell is that
// of the unsigned division by 10.
TEST_F(Text, ARuleBelowTheCodeWrapsUnsigned) {
    h.write32(gv_glyph_cases_12 + 4 * ('0' - 0x20), big_minus_39);   // '0' - 0x39 = 0xFFFFFFF7
    h.write32(gv_glyph_cases_8 + 4 * ('0' - 0x20), small_minus_36);  // '0' - 0x36 = 0xFFFFFFFA
    draw(draw_text_12, 0, 0, "0");
    auto g = glyphs_built();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].u, 84);    // r = 7
    EXPECT_EQ(g[0].v, 168);   // 12 * 0x19999998 + 136, low 8 bits
    reset_frame();
    draw(draw_text_8, 0, 0, "0");
    g = glyphs_built();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].u, 80);    // 8 * 10
    EXPECT_EQ(g[0].v, 104);   // 8 * 0x0FFFFFFF + 112, low 8 bits
}

TEST_F(Text, AnEmptyTextBuildsNothingAndStoresTheCursor) {
    for (uint32_t routine : {draw_text_12, draw_text_8}) {
        SCOPED_TRACE(routine == draw_text_12 ? "12 x 12" : "8 x 8");
        reset_frame();
        h.write32(kPacketPtr, kPackets + 0x40);
        h.clear_records();
        draw(routine, 10, 10, "");
        EXPECT_EQ(h.read32(kOtWord), kOtWordTop | kChainEnd);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 0x40);
        EXPECT_EQ(h.writes_in(kPacketPtr, kPacketPtr + 4).size(), 1u);
        EXPECT_EQ(h.read32(kPackets + 0x40), 0xCCCCCCCCu);
    }
}

// The packet: colour bytes with the command over the colour's top byte, the style word read
// at each glyph, coordinates as their low 16 bits; the large drawer's frame restores s0-s2.
TEST_F(Text, PacketsCarryColourStyleAndPosition) {
    struct Case {
        uint32_t style_index;
        uint16_t clut;
    };
    const Case styles[] = {{0, 0x3C37}, {1, 0x3C77}, {3, 0x3CF7}};
    for (uint32_t routine : {draw_text_12, draw_text_8}) {
        for (const Case& c : styles) {
            SCOPED_TRACE(c.style_index);
            reset_frame();
            h.call(set_text_style, {c.style_index});
            EXPECT_EQ(h.read16(gv_text_style), c.clut);
            h.cpu().gpr[16] = 0x1111;
            h.cpu().gpr[17] = 0x2222;
            h.cpu().gpr[18] = 0x3333;
            draw(routine, -3, 0x12345, "AB", 0xFF203040);
            EXPECT_EQ(h.cpu().gpr[16], 0x1111u);
            EXPECT_EQ(h.cpu().gpr[17], 0x2222u);
            EXPECT_EQ(h.cpu().gpr[18], 0x3333u);
            const auto g = glyphs_built();
            ASSERT_EQ(g.size(), 2u);
            const int16_t pitch = routine == draw_text_12 ? 12 : 8;
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(g[i].clut, c.clut);
                EXPECT_EQ(g[i].color, 0x203040u);
                EXPECT_EQ(g[i].x, static_cast<int16_t>(-3 + pitch * static_cast<int>(i)));
                EXPECT_EQ(g[i].y, 0x2345);
            }
        }
    }
}

// Every glyph goes to the head of the one entry: the GPU meets the last glyph of the last
// text first, and the glyph sprites decode as the draw mode and a 12 x 12 or 8 x 8 sprite.
TEST_F(Text, LaterGlyphsAreMetFirst) {
    draw(draw_text_12, 100, 10, "AB");
    draw(draw_text_8, 100, 40, "CD");
    const auto c = chain();
    ASSERT_EQ(c.size(), 4u);
    const std::vector<uint32_t> expected = {kPackets + 72, kPackets + 48, kPackets + 24, kPackets};
    EXPECT_EQ(c, expected);
    const auto prims = decode_packet(h, kPackets + 48);
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[0].mode, 0x000239u);
    EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Sprite);
    EXPECT_EQ(prims[1].v[0].x, 100);
    EXPECT_EQ(prims[1].v[0].y, 40);
    EXPECT_EQ(prims[1].w, 8);
    EXPECT_EQ(h.read32(kPacketPtr), kPackets + 96);
    // The chain's last packet leads back to where the entry pointed.
    EXPECT_EQ(h.read32(kPackets) & kChainEnd, kChainEnd);
}

}  // namespace
