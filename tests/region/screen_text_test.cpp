// The region program's text renderer, its width measure and layout, and the screen-text
// routines (0x80102034, 0x80102150, 0x80102540, 0x801049F8, 0x80104A04, 0x80104BA4,
// 0x80104BE4, 0x80104CB4, 0x80104D10), run from region_main in the reference host on a
// synthetic font.
#include "screen_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;

constexpr uint16_t A = 'A', B = 'B', C = 'C', D = 'D', kEnd = 0xFFFF;
constexpr uint32_t kText = 0x80160000;
constexpr uint32_t kRect = 0x80161000;

constexpr uint16_t pos(unsigned n = 0) { return static_cast<uint16_t>(0xFF00 | n); }

class ScreenText : public ScreenHost {
protected:
    void SetUp() override {
        ScreenHost::SetUp();
        glyph({A, 1, 2, 0x1020, 10, 16});     // advance 12
        glyph({B, -2, 0, 0x1030, 7, 16});     // advance 6
        glyph({C, 0, -1, 0x10F8, 5, 14});     // advance 6
        glyph({D, -100, 0, 0x2000, 1, 8});    // advance -98
        glyph({0, 0, 0, 0, 6, 0});            // the blank: advance 7
        glyph({0xFF60, 0, 0, 0x3000, 3, 8});  // advance 4
        glyph({0xFF00, 0, 0, 0x3100, 2, 8});  // advance 3
        glyph({0xFF10, 0, 0, 0x3200, 4, 8});  // advance 5
    }
    int32_t width(const std::vector<uint16_t>& codes) {
        text(kText, codes);
        return static_cast<int32_t>(call(rg_text_width, {kText, gv_font_table}));
    }
    // Runs the renderer on the codes with CLUT base 0x40 and texture-page value 5.
    void render(const std::vector<uint16_t>& codes, uint32_t uv_add = 0, uint32_t clut = 0x40, uint32_t page = 5) {
        text(kText, codes);
        call(rg_text_draw, {kText, kEntry14, gv_font_table, uv_add, clut, page});
    }
    // The packets linked, in linking order (the last is the draw mode).
    psxhost::Recorded<uint32_t> linked() const {
        psxhost::Recorded<uint32_t> v{"the packets linked"};
        for (const auto& p : link_pairs()) v.push_back(p.second);
        return v;
    }
    void set_extent(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        h.write16(gv_text_extent, static_cast<uint16_t>(x0));
        h.write16(gv_text_extent + 2, static_cast<uint16_t>(y0));
        h.write16(gv_text_extent + 4, static_cast<uint16_t>(x1));
        h.write16(gv_text_extent + 6, static_cast<uint16_t>(y1));
    }
    std::vector<int16_t> extent() {
        return {s16(gv_text_extent), s16(gv_text_extent + 2), s16(gv_text_extent + 4), s16(gv_text_extent + 6)};
    }
    std::vector<int16_t> rect() { return {s16(kRect), s16(kRect + 2), s16(kRect + 4), s16(kRect + 6)}; }
    std::vector<int16_t> layout(const std::vector<uint16_t>& codes) {
        text(kText, codes);
        call(rg_text_layout, {kText, kRect, gv_font_table});
        return rect();
    }
    // The x of each glyph sprite linked (all but the closing draw mode), in string order.
    std::vector<int16_t> glyph_xs() {
        auto l = linked();
        std::vector<int16_t> xs;
        for (size_t i = 0; i + 1 < l.size(); ++i) xs.push_back(packet(l[i]).x);
        return xs;
    }
};

TEST_F(ScreenText, Exports) {
    for (uint32_t pc : {rg_text_width, rg_text_draw, rg_text_layout, rg_banner_stop, rg_banner_start, rg_text_print,
                        rg_label_print, rg_text_rect, rg_group_width}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

// The width: each glyph's x offset + width + 1, a blank's width + 1, up to the next position
// or end code; control codes add nothing, a box is stepped over, a repeat counts from a0.
TEST_F(ScreenText, Width) {
    struct Case {
        const char* what;
        std::vector<uint16_t> codes;
        int32_t width;
    };
    const Case cases[] = {
        {"nothing", {kEnd}, 0},
        {"two glyphs", {A, B, kEnd}, 18},
        {"to the next position code", {A, pos(2), 10, 10, B, kEnd}, 12},
        {"palette and extent codes", {A, 0xFF13, 0xFF30, 0xFF3F, kEnd}, 12},
        {"a box's values are stepped over", {0xFF20, A, A, A, A, B, kEnd}, 6},
        {"skip", {0xFF52, A, A, B, kEnd}, 6},
        {"repeat from the first code", {C, A, 0xFF40, kEnd}, 24},
        {"blank", {0, 0, kEnd}, 14},
        {"negative", {D, kEnd}, -98},
        {"0xFF60 is a glyph", {0xFF60, kEnd}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(width(c.codes), c.width);
    }
}

// The width is a leaf: of the registers only v0, v1, a0, a2, a3, t0, t1 and t2 change; the
// renderer and the layout give back every saved register and the stack.
TEST_F(ScreenText, RegistersKept) {
    const unsigned kept_by_width[] = {reg::a1, reg::t3, reg::t4, reg::t5, reg::t6, reg::t7, reg::t8, reg::t9, reg::s0,
                                      reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp, reg::gp};
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    text(kText, {pos(0), 0x4000 | 100, 50, A, 0xFF20, 1, 2, 3, 4, 0, 0xFF41, 0xFF51, B, kEnd});
    struct Run {
        uint32_t pc;
        std::vector<uint32_t> args;
        bool leaf;
    };
    const Run runs[] = {{rg_text_width, {kText + 6, gv_font_table}, true},
                        {rg_text_draw, {kText, kEntry14, gv_font_table, 0, 0x40, 5}, false},
                        {rg_text_layout, {kText, kRect, gv_font_table}, false}};
    for (const Run& run : runs) {
        SCOPED_TRACE(hex8(run.pc));
        for (unsigned r : kept_by_width) h.set_reg(r, 0x5A000000 + r);
        h.set_reg(reg::gp, region_gp);
        h.call(run.pc, run.args);
        for (unsigned r : run.leaf ? std::vector<unsigned>(std::begin(kept_by_width), std::end(kept_by_width))
                                   : std::vector<unsigned>(std::begin(saved), std::end(saved))) {
            if (r == reg::gp || (run.leaf && r == reg::a1)) continue;
            EXPECT_EQ(h.reg(r), 0x5A000000u + r) << "r" << r;
        }
        if (run.leaf) {
            EXPECT_EQ(h.reg(reg::a1), gv_font_table);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(ScreenText, EmptyStringDrawsTheDrawModeAlone) {
    set_extent(1, 2, 3, 4);
    render({kEnd}, 0, 0x40, 0x00018005);
    EXPECT_EQ(cursor(), kArea + 12);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{kArea}));
    ASSERT_EQ(fills().size(), 1u);
    const CallRecord f = fills()[0];
    EXPECT_EQ(f.arg(0), kArea);
    EXPECT_EQ(f.arg(1), 0u);
    EXPECT_EQ(f.arg(2), 1u);
    EXPECT_EQ(f.arg(3), 0xFFFF8005u);   // the low half, sign-extended
    EXPECT_EQ(f.arg(4), 0u);
    EXPECT_EQ(extent(), (std::vector<int16_t>{1, 2, 3, 4}));
}

// One sprite per glyph from the font entry, linked in string order; the draw mode last.
TEST_F(ScreenText, GlyphSprites) {
    render({pos(0), 10, 20, A, B, kEnd}, 0xF0000FF0, 0x12340010);
    EXPECT_EQ(cursor(), kArea + 52);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{kArea, kArea + 20, kArea + 40}));
    const Packet a = packet(kArea), b = packet(kArea + 20);
    EXPECT_EQ(a.len, 4);
    EXPECT_EQ(a.code, 0x65);
    EXPECT_EQ(a.x, 11);
    EXPECT_EQ(a.y, 22);
    EXPECT_EQ(a.uv, 0x2010);       // 0x1020 + 0x0FF0: 16 bits
    EXPECT_EQ(a.clut, 0x0010);
    EXPECT_EQ(a.w, 10);
    EXPECT_EQ(a.h, 16);
    EXPECT_EQ(b.x, 20);            // pen 22, x offset -2
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.w, 7);
    EXPECT_EQ(fills()[0].arg(0), kArea + 40);
}

// Position codes: alignment by bits 14-15 of x, the palette from the low four bits.
TEST_F(ScreenText, Positions) {
    struct Case {
        const char* what;
        std::vector<uint16_t> codes;
        std::vector<int16_t> xs;
        uint16_t clut;   // of the last glyph
    };
    const Case cases[] = {
        {"right-aligned ends at x", {pos(0), 0x4000 | 100, 50, A, B, kEnd}, {83, 92}, 0x40},
        {"centred, odd width", {pos(0), 0x8000 | 100, 50, B, A, 0, kEnd}, {86, 95}, 0x40},
        {"centred, negative width", {pos(0), 0x8000 | 100, 50, D, kEnd}, {49}, 0x40},
        {"both flag bits: x as read", {pos(0), 0xC000 | 100, 50, A, kEnd}, {static_cast<int16_t>(0xC065)}, 0x40},
        {"palette 3 with the position", {pos(3), 10, 50, A, kEnd}, {11}, 0x43},
        {"a later palette code", {pos(3), 10, 50, 0xFF15, A, kEnd}, {11}, 0x45},
        {"the pen starts at 0", {A, kEnd}, {1}, 0x40},
        {"a second position", {A, pos(1), 0x4000 | 50, 0, B, kEnd}, {1, 42}, 0x41},
        {"skip", {0xFF52, A, A, B, kEnd}, {-2}, 0x40},
        {"repeat from the string's start", {A, 0xFF40, kEnd}, {1, 13}, 0x40},
        {"a repeated control code is a glyph", {0xFF10, 0xFF40, kEnd}, {0}, 0x40},
        {"0xFF60 is a glyph", {0xFF60, A, kEnd}, {0, 5}, 0x40},
        // the width counts the repeat from after the position code (A, A = 24), the renderer
        // from the string's start (the position code itself, 3 wide)
        {"repeat after a position code", {pos(0), 0x4000 | 100, 50, A, 0xFF40, kEnd}, {77, 88}, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        render(c.codes);
        EXPECT_EQ(glyph_xs(), c.xs);
        const auto l = linked();
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(packet(l[l.size() - 2]).clut, c.clut);
    }
}

// Box codes and the extent: the extent reset takes the pen, glyphs widen it, the extent
// draw code shows it as a black semi-transparent box.
TEST_F(ScreenText, BoxesAndTheExtent) {
    struct Case {
        const char* what;
        std::vector<uint16_t> codes;
        int16_t x, y;
        uint16_t w, h;
        std::vector<int16_t> extent;
    };
    const Case cases[] = {
        {"a box", {0xFF20, 5, 6, 7, 8, kEnd}, 5, 6, 7, 8, {-2, 0, 2, 0}},
        {"the extent of two glyphs", {pos(0), 10, 20, 0xFF30, A, B, 0xFF31, kEnd}, 8, 19, 22, 18, {8, 19, 30, 37}},
        {"a blank widens the y extent", {pos(0), 10, 100, 0xFF30, 0, 0xFF3F, kEnd}, 8, 99, 11, 18, {8, 99, 19, 117}},
        {"a reset alone", {pos(0), 10, 20, 0xFF30, 0xFF31, kEnd}, 8, 20, 4, 0, {8, 20, 12, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        set_extent(0, 0, 0, 0);
        render(c.codes);
        const auto l = linked();
        ASSERT_GE(l.size(), 2u);
        const uint32_t box = l[l.size() - 2];
        EXPECT_EQ(h.read8(box + 3), 3u);
        EXPECT_EQ(h.read32(box + 4), 0x62000000u);
        const Packet t = tile(box);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.y, c.y);
        EXPECT_EQ(t.w, c.w);
        EXPECT_EQ(t.h, c.h);
        EXPECT_EQ(cursor(), box + 16 + 12);
        EXPECT_EQ(extent(), c.extent);
    }
}

// The extent is shared by every call: a later string widens what an earlier one left.
TEST_F(ScreenText, ExtentOutlivesTheCall) {
    set_extent(0, 0, 0, 0);
    render({pos(0), 50, 60, 0xFF30, A, kEnd});
    render({pos(0), 100, 10, B, kEnd});
    EXPECT_EQ(extent(), (std::vector<int16_t>{48, 9, 108, 77}));
}

TEST_F(ScreenText, Layout) {
    struct Case {
        const char* what;
        std::vector<uint16_t> codes;
        std::vector<int16_t> rect;
    };
    const Case cases[] = {
        {"empty", {kEnd}, {-32768, -32768, 0, 0}},
        {"palette and skip only", {0xFF12, 0xFF50, kEnd}, {-32768, -32768, 0, 0}},
        {"one glyph", {A, kEnd}, {10, 0, 4, 0}},
        {"two glyphs", {A, B, kEnd}, {10, -1, 10, 18}},
        {"after a position", {pos(0), 20, 30, A, B, kEnd}, {18, 29, 22, 18}},
        {"right-aligned", {pos(2), 0x4000 | 100, 30, A, B, kEnd}, {80, 29, 22, 18}},
        {"centred, negative width", {pos(0), 0x8000 | 100, 30, D, kEnd}, {49, 29, 102, 18}},
        {"both flag bits", {pos(0), 0xC000 | 100, 30, A, kEnd}, {static_cast<int16_t>(0xC062), 29, 16, 18}},
        {"repeat from the string's start", {A, 0xFF40, kEnd}, {10, -1, 16, 18}},
        // Index 2 is the halfword 4 bytes in, B (advance 6); the one 2 bytes in is A (12).
        // Pens after each: 6, 18, 24, 30; x extent 6 - 2 .. 30 + 2.
        {"repeat of a later index", {C, A, B, 0xFF42, kEnd}, {4, -1, 28, 18}},
        {"skip", {0xFF51, A, B, kEnd}, {4, 0, 4, 0}},
        {"blank", {0, kEnd}, {5, 0, 4, 0}},
        {"position only", {pos(0), 20, 30, kEnd}, {18, 30, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout(c.codes), c.rect);
    }
    EXPECT_TRUE(links().empty()) << "the layout builds no packets";
}

// The rectangle of a position and glyphs is the renderer's extent box for the same string.
TEST_F(ScreenText, LayoutMatchesTheExtentBox) {
    const std::vector<int16_t> laid = layout({pos(0), 0x4000 | 200, 40, A, C, B, kEnd});
    render({pos(0), 0x4000 | 200, 40, 0xFF30, A, C, B, 0xFF31, kEnd});
    const auto l = linked();
    const Packet box = tile(l[l.size() - 2]);
    EXPECT_EQ(laid, (std::vector<int16_t>{box.x, box.y, static_cast<int16_t>(box.w), static_cast<int16_t>(box.h)}));
}

TEST_F(ScreenText, TextRect) {
    text(kText, {pos(0), 20, 30, A, B, kEnd});
    call(rg_text_rect, {kText, kRect});
    EXPECT_EQ(rect(), (std::vector<int16_t>{18, 29, 22, 18}));
    const auto calls = h.calls_to(rg_text_layout);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg(2), gv_font_table);
}

// The standard text call: entry 14 of this buffer's table, the font, 0, the font's CLUT
// and page as s16.
TEST_F(ScreenText, StandardText) {
    h.write32(gv_ot2d, kOt2d + 64);
    h.write16(gv_font_clut, 0x8001);
    h.write16(gv_font_tpage, 0x0105);
    text(kText, {A, kEnd});
    call(rg_text_print, {kText});
    const auto calls = h.calls_to(rg_text_draw);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg(0), kText);
    EXPECT_EQ(calls[0].arg(1), kOt2d + 64 + 56);
    EXPECT_EQ(calls[0].arg(2), gv_font_table);
    EXPECT_EQ(calls[0].arg(3), 0u);
    EXPECT_EQ(calls[0].arg(4), 0xFFFF8001u);
    EXPECT_EQ(calls[0].arg(5), 0x0105u);
    EXPECT_EQ(packet(kArea).clut, 0x8001);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A label: palette 3 at (x, y), at most 15 of its bytes.
TEST_F(ScreenText, Labels) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t glyphs;
    };
    const Case cases[] = {
        {"two", "AB", 2},
        {"empty", "", 0},
        {"fifteen", std::string(15, 'A'), 15},
        {"sixteen: cut after fifteen", std::string(16, 'B'), 15},
        {"twenty", std::string(20, 'B'), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        label(2, 0x80162000, c.bytes);
        call(rg_label_print, {60, 0x10007, 0x50002});
        const auto draws = h.calls_to(rg_text_draw);
        ASSERT_EQ(draws.size(), 1u);
        const uint32_t t = draws[0].arg(0);
        EXPECT_EQ(h.read16(t), 0xFF03u);
        EXPECT_EQ(h.read16(t + 2), 60u);
        EXPECT_EQ(h.read16(t + 4), 7u);
        for (size_t i = 0; i < c.glyphs; ++i) EXPECT_EQ(h.read16(t + 6 + 2 * static_cast<uint32_t>(i)), static_cast<uint8_t>(c.bytes[i]));
        EXPECT_EQ(h.read16(t + 6 + 2 * static_cast<uint32_t>(c.glyphs)), 0xFFFFu);
        EXPECT_EQ(draws[0].arg(1), kEntry14);
        EXPECT_EQ(draws[0].arg(4), 0x783Cu);
        EXPECT_EQ(draws[0].arg(5), 5u);
        EXPECT_EQ(links().size(), c.glyphs + 1);
        if (c.glyphs != 0) {
            EXPECT_EQ(packet(kArea).clut, 0x783C + 3);
            EXPECT_EQ(packet(kArea).x, c.bytes[0] == 'A' ? 61 : 58);
        }
    }
}

TEST_F(ScreenText, BannerStartAndStop) {
    for (uint32_t i = 0; i < 5; ++i) h.write32(gv_banner_table + 4 * i, 0x80170000 + 0x100 * i);
    EXPECT_EQ(call(rg_banner_start, {0x10002, 90}), 0x80170200u);
    EXPECT_EQ(h.read32(gv_banner_list), 0x80170200u);
    EXPECT_EQ(h.read16(gv_banner_time), 90u);
    EXPECT_EQ(call(rg_banner_start, {0, 0x7002D}), 0x80170000u);
    EXPECT_EQ(h.read16(gv_banner_time), 45u);
    call(rg_banner_stop, {});
    EXPECT_EQ(h.read16(gv_banner_time), 0u);
    EXPECT_EQ(h.read32(gv_banner_list), 0x80170000u) << "the list stays";
}

TEST_F(ScreenText, GroupWidth) {
    groups({{{0, 0, 0, 0, 16, 1}, {20, 0, 0, 0, 8, 1}},
            {},
            {{200, 0, 0, 0, 100, 1}},
            {{10, 0, 0, 0, 30, 1}, {0, 0, 0, 0, 5, 1}}});
    struct Case {
        uint32_t group, width;
    };
    for (const Case& c : {Case{0, 28}, Case{1, 0}, Case{2, 300}, Case{3, 40}, Case{0x10000, 28}}) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(call(rg_group_width, {c.group}), c.width);
    }
}

}  // namespace
