// The intermission screen's two text styles run from the intermission module in the
// reference host: the sprite text (0x80137214), one glyph quad per character linked at the
// word inter_rec.text_ot names, the pen advanced by the glyph widths; and the doubled
// resident text (0x80137334), printed at (x, y) and (x + 1, y).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_fixture.h"

namespace {

using namespace imtest;

constexpr uint32_t sprite_text = 0x80137214;
constexpr uint32_t doubled_text = 0x80137334;
constexpr uint32_t kText = 0x80100000;
constexpr uint32_t kTextWord = 0x80100100;   // a word of its own for the glyphs to hang from
constexpr uint8_t kMarker = 0xCC;

class TextDraw : public DrawTest {
protected:
    void reset() override {
        DrawTest::reset();
        h.fill(kPackets, 0x400, kMarker);
        h.fill(gv_inter_glyph_widths, 256, 0);
        h.write32(kTextWord, 0x12FFFFFF);          // its top byte must stay
        set_pen(0, 0);
        h.write16(R(inter_rec::text_clut), 0x3FDF);
        h.write16(R(inter_rec::text_tpage), 0x26);
        h.write32(R(inter_rec::text_ot), kTextWord);
        h.write32(R(inter_rec::glyph_size), 32);
        text->lines.clear();
    }
    void set_pen(int x, int y) {
        h.write16(R(inter_rec::text_x), static_cast<uint32_t>(x));
        h.write16(R(inter_rec::text_y), static_cast<uint32_t>(y));
    }
    void width(uint8_t code, uint8_t w) { h.write8(gv_inter_glyph_widths + code, w); }
    void draw_sprite(const std::string& s) {
        h.write_string(kText, s);
        h.call(sprite_text, {kText});
    }
    // The glyph packets hanging from the text word, in drawing order.
    std::vector<uint32_t> glyphs_drawn() {
        std::vector<uint32_t> out;
        for (uint32_t at = h.read32(kTextWord) & 0xFFFFFF; at != 0xFFFFFF; at = h.read32(0x80000000u | at) & 0xFFFFFF)
            out.push_back(0x80000000u | at);
        return out;
    }
};

TEST_F(TextDraw, EveryCharacterIsAGlyphQuadAndThePenMovesByItsWidth) {
    struct Glyph {
        uint8_t code, width;
    };
    struct Case {
        const char* what;
        std::vector<Glyph> glyphs;
        int32_t size;
        int x, y;
        std::vector<int> pens;    // x of each glyph, then the pen stored back (as s16)
    };
    const Case cases[] = {
        {"width 16 at size 32: 32 pixels", {{0x41, 16}}, 32, 10, 20, {10, 42}},
        {"width 5: 10 pixels; width 0 stays", {{0x61, 5}, {0x62, 0}, {0x63, 1}}, 32, 0, 0, {0, 10, 10, 12}},
        {"codes past 0x7F index rows 8 to 15", {{0x80, 3}, {0xFF, 7}}, 32, -8, -4, {-8, -2, 12}},
        {"a negative advance rounds toward zero", {{0x31, 1}, {0x32, 5}}, -20, 100, 7, {100, 99, 93}},
        {"coordinates are kept as their low 16 bits", {{0x41, 16}}, 32, 0x7FF0, 0, {0x7FF0, -32752}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        std::string s;
        for (const Glyph& g : c.glyphs) {
            width(g.code, g.width);
            s.push_back(static_cast<char>(g.code));
        }
        set_pen(c.x, c.y);
        h.write32(R(inter_rec::glyph_size), static_cast<uint32_t>(c.size));
        draw_sprite(s);

        const size_t n = c.glyphs.size();
        EXPECT_EQ(packet_ptr(), kPackets + 40 * n);
        EXPECT_EQ(s16(R(inter_rec::text_x)), static_cast<int16_t>(c.pens[n]));
        EXPECT_EQ(s16(R(inter_rec::text_y)), c.y) << "y is only read";
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const uint32_t at = kPackets + 40 * static_cast<uint32_t>(i);
            const auto p = decode_packet(h, at);
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].kind, GpuPrim::Kind::TexturedQuad);
            EXPECT_EQ(p[0].code, 0x2F);
            EXPECT_EQ(p[0].clut, 0x3FDF);
            EXPECT_EQ(p[0].tpage, 0x26);
            const uint8_t code = c.glyphs[i].code;
            const int u = (code & 0x0F) * 16, v = code & 0xF0;
            const auto x = static_cast<int16_t>(c.pens[i]), y = static_cast<int16_t>(c.y);
            const auto x2 = static_cast<int16_t>(c.pens[i] + c.size), y2 = static_cast<int16_t>(c.y + c.size);
            const int16_t xs[4] = {x, x2, x, x2}, ys[4] = {y, y, y2, y2};
            const int us[4] = {u, u + 15, u, u + 15}, vs[4] = {v, v, v + 15, v + 15};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(p[0].v[k].x, xs[k]) << "vertex " << k;
                EXPECT_EQ(p[0].v[k].y, ys[k]) << "vertex " << k;
                EXPECT_EQ(p[0].v[k].u, us[k]) << "vertex " << k;
                EXPECT_EQ(p[0].v[k].v, vs[k]) << "vertex " << k;
            }
            EXPECT_EQ(h.read8(at + 3), 9u);
            for (uint32_t off : {4u, 5u, 6u, 0x1Eu, 0x1Fu, 0x26u, 0x27u})
                EXPECT_EQ(h.read8(at + off), kMarker) << "byte +" << off << " is not written";
        }
    }
}

TEST_F(TextDraw, GlyphsHangFromTheTextWordTheLastFirst) {
    width('A', 8);
    width('B', 8);
    draw_sprite("ABA");
    EXPECT_EQ(glyphs_drawn(), (std::vector<uint32_t>{kPackets + 80, kPackets + 40, kPackets}));
    EXPECT_EQ(h.read32(kTextWord) >> 24, 0x12u) << "the word's top byte stays";
    EXPECT_EQ(h.read8(kPackets + 3), 9u) << "the glyph keeps its word count";
    EXPECT_TRUE(drawn(0).empty()) << "nothing goes into the frame's own table";
}

TEST_F(TextDraw, AnEmptyTextDrawsNothingAndStoresPenAndCursorBack) {
    set_pen(77, 5);
    draw_sprite("");
    EXPECT_EQ(packet_ptr(), kPackets);
    EXPECT_EQ(s16(R(inter_rec::text_x)), 77);
    EXPECT_TRUE(h.writes_in(kPackets, kPackets + 40).empty());
    EXPECT_EQ(h.writes_in(R(inter_rec::text_x), R(inter_rec::text_x) + 2).size(), 1u);
    EXPECT_EQ(h.writes_in(kPacketPtr, kPacketPtr + 4).size(), 1u);
    EXPECT_EQ(h.read32(kTextWord), 0x12FFFFFFu);
}

TEST_F(TextDraw, ASecondTextStartsWhereTheFirstLeftThePen) {
    width('x', 4);
    set_pen(20, 30);
    draw_sprite("xx");      // 20, 28 -> 36
    draw_sprite("x");
    const auto p = decode_packet(h, kPackets + 80);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].v[0].x, 36);
    EXPECT_EQ(s16(R(inter_rec::text_x)), 44);
    EXPECT_EQ(packet_ptr(), kPackets + 120);
}

TEST_F(TextDraw, DoubledTextIsPrintedTwiceOnePixelApart) {
    struct Case {
        int x, y;
        int second_x;
    };
    const Case cases[] = {{100, 50, 101}, {-3, -7, -2}, {0x7FFF, 12, -32768}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        reset();
        set_pen(c.x, c.y);
        h.write_string(kText, "HELLO");
        for (unsigned r : {reg::s0, reg::s1, reg::s2}) h.set_reg(r, 0x3000 + r);
        h.call(doubled_text, {kText});
        ASSERT_EQ(text->lines.size(), 2u);
        for (const TextService::Line& l : text->lines) {
            EXPECT_EQ(l.output, TextService::Output::Print);
            EXPECT_EQ(l.format, kText);
            EXPECT_EQ(l.text, "HELLO");
            EXPECT_EQ(l.y, c.y);
        }
        EXPECT_EQ(text->lines[0].x, c.x);
        EXPECT_EQ(text->lines[1].x, c.second_x);
        EXPECT_EQ(s16(R(inter_rec::text_x)), static_cast<int16_t>(c.x)) << "the pen stays";
        EXPECT_EQ(packet_ptr(), kPackets);
        EXPECT_TRUE(h.writes_in(inter_rec_addr, inter_rec_addr + inter_rec::size).empty());
        for (unsigned r : {reg::s0, reg::s1, reg::s2}) EXPECT_EQ(h.reg(r), 0x3000 + r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(TextDraw, DoubledTextReadsThePositionAgainForTheSecondCopy) {
    // A resident print that moves the pen: the second copy follows the new position.
    h.write_string(kText, "A");
    set_pen(10, 10);
    int prints = 0;
    h.stand_in(res_text_print, [&](Host& host) {
        if (prints++ == 0) set_pen(200, 90);
        host.ret(0);
    }, "res_text_print");
    h.call(doubled_text, {kText});
    const auto at = h.calls_to(res_text_at);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].arg(0), 10u);
    EXPECT_EQ(at[1].arg(0), 201u);
    EXPECT_EQ(at[1].arg(1), 90u);
}

}  // namespace
