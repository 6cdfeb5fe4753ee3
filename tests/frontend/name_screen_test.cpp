// Name-entry screen drawing (0x8013BC64), run from the frontend module in the reference
// host: the guest calls it makes (cursor box, labels, name and grid glyphs, icons, frame
// window, backdrop) and the bars, arrow triangles, icon sprites and draw mode it links into
// ordering-table entry 0 of the current frame buffer. The glyph text, label drawer, frame
// window and backdrop are recording stand-ins; the icons are the real icon routine.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "card_menu_fixture.h"
#include "guest/frontend/name_entry.h"
#include "guest/frontend/text_lines.h"
#include "guest/resident.h"

namespace {

using namespace cardmenu;

constexpr uint32_t name_screen = fe_draw_name_screen;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t kStringAt = kDefaultStackTop - 56 + 16;  // the one-character string in the frame

constexpr uint32_t ne(uint32_t field) { return name_entry + field; }
constexpr uint32_t press(uint32_t i) { return ne(name_entry_rec::press) + 2 * i; }

struct Pos {
    int32_t x, y;
    bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};

// The cell geometry, written out independently of the routine.
Pos cell(int32_t page, int32_t i) {
    if (page < 2) {
        const int32_t row = i / 15, col = i - 15 * row;
        return {16 * col + 20 * (col / 5) + 50, 20 * row + 62};
    }
    const int32_t row = i / 11, col = i - 11 * row;
    return {16 * col + 100, 20 * row + 82};
}

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
uint32_t xy(int32_t x, int32_t y) { return static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16; }
constexpr uint32_t kPad = uint32_t{kMarker} << 24;  // a colour word's unwritten fourth byte

class NameScreen : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        h.stand_in_value(res_draw_cursor_box, 0, "res_draw_cursor_box");
        h.stand_in_value(fe_draw_name_labels, 0, "name_labels");
        h.stand_in_value(frame_window, 0, "frame_window");
        h.stand_in_value(backdrop, 0, "backdrop");
        for (uint32_t n = 0; n < 7; ++n)
            GuestData(h, fe_icon_table + fe_icon_entry_size * n).u16(0x100).u16(0x1F0).u16(16 + n).u16(12).u8(16 * n).u8(0).u8(0x40).u8(0);
        for (uint32_t i = 0; i < fe_name_chars_size; ++i) h.write8(fe_name_chars + i, 0x80 + i);
        editor(4, 0, 44, 0, 0);
        GuestData(h, ne(name_entry_rec::name)).bytes({0x41, 0x42, 0x00, 0x44, 0xEF});
        GuestData(h, press(0)).s16s({0, 0, 0, 0, 0});
    }

    void editor(int32_t page, int32_t base, int32_t cells, int32_t cursor, int32_t name_pos) {
        h.write16(ne(name_entry_rec::page), static_cast<uint16_t>(page));
        h.write16(ne(name_entry_rec::page_base), static_cast<uint16_t>(base));
        h.write16(ne(name_entry_rec::cell_count), static_cast<uint16_t>(cells));
        h.write16(ne(name_entry_rec::cursor), static_cast<uint16_t>(cursor));
        h.write16(ne(name_entry_rec::name_pos), static_cast<uint16_t>(name_pos));
    }

    void draw() {
        const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
        for (unsigned r : saved) h.set_reg(r, 0x5A5A0000 + r);
        EXPECT_EQ(h.call(name_screen), 0u);
        for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5A5A0000 + r) << "register " << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    // The glyph calls after the five name characters: the grid.
    psxhost::Recorded<TextCall> grid() const {
        psxhost::Recorded<TextCall> out{"the glyph calls of the grid"};
        if (texts.size() > 5) out.assign(texts.begin() + 5, texts.end());
        return out;
    }
    psxhost::Recorded<GpuPrim> entry0(uint32_t b = 0) {
        psxhost::Recorded<GpuPrim> out{"packets drawn at entry 0"};
        for (const GpuPrim& p : drawn(b)) {
            if (p.ot_entry == 0) out.push_back(p);
        }
        return out;
    }
};

TEST_F(NameScreen, CallsItsPartsInOrderWithTheirArguments) {
    editor(4, 0, 3, 5, 1);
    GuestData(h, press(0)).s16s({1, 2, 3, 4, -1});
    draw();

    std::vector<uint32_t> expect{res_draw_cursor_box, fe_draw_name_labels};
    expect.insert(expect.end(), 5 + 3, draw_text);
    expect.insert(expect.end(), 6, draw_icon);
    expect.push_back(frame_window);
    expect.push_back(backdrop);
    EXPECT_EQ(h.call_sequence(), expect) << h.call_trace_text();

    const CallRecord box = h.calls_to(res_draw_cursor_box).at(0);
    EXPECT_EQ(box.arg(0), 180u + 8);  // cell 5 of the 11-column layout: (180, 82)
    EXPECT_EQ(box.arg(1), 82u - 2);
    EXPECT_EQ(box.arg(2), 32u);
    EXPECT_EQ(h.calls_to(fe_draw_name_labels).at(0).arg(0), fe_name_labels);

    // The name: one glyph string at sp+16 per character, an empty one for a zero byte.
    ASSERT_EQ(texts.size(), 8u);
    const std::vector<std::vector<uint8_t>> chars = {{0x41}, {0x42}, {}, {0x44}, {0xEF}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].addr, kStringAt);
        EXPECT_EQ(texts[i].text, chars[i]);
        EXPECT_EQ(texts[i].x, 174 + 16 * static_cast<int32_t>(i));
        EXPECT_EQ(texts[i].y, 32);
        EXPECT_EQ(texts[i].palette, 1u);
    }
    EXPECT_EQ(h.read8(kStringAt + 1), 0u) << "the string's terminator";

    const struct {
        uint32_t icon, x, y;
    } icons[] = {{0, 268, 32 + 1}, {1, 288, 32 + 2}, {3, 194, 192 - 1}, {4, 34, 192 + 3}, {5, 156, 192 + 4}, {6, 271, 192}};
    const auto icon_calls = h.calls_to(draw_icon);
    ASSERT_EQ(icon_calls.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icon_calls[i].arg(0), icons[i].icon);
        EXPECT_EQ(icon_calls[i].arg(1), icons[i].x);
        EXPECT_EQ(icon_calls[i].arg(2), icons[i].y);
    }
    EXPECT_EQ(h.calls_to(frame_window).at(0).arg(0), 3u);
}

TEST_F(NameScreen, GridAndBoxFollowTheLayoutOfThePage) {
    struct Case {
        const char* what;
        int32_t page, base, cells, cursor;
        Pos box;
    };
    const Case cases[] = {
        {"page 0, cursor 16, cells 88 and 89 past the character table", 0, 0, 90, 16, {74, 80}},
        {"page 1, the last four cells past the character table", 1, 80, 12, 3, {106, 60}},
        {"page 1, cursor past the cells", 1, 2, 30, 89, {322, 160}},
        {"page 2", 2, 10, 44, 0, {108, 80}},
        {"page 3, cursor 43", 3, 44, 44, 43, {268, 140}},
        {"no cells", 4, 0, 0, 7, {220, 80}},
        {"negative cell count", 4, 0, -5, 7, {220, 80}},
        {"cursor -1, 15 columns (division toward zero)", 0, 0, 20, -1, {42, 60}},
        {"cursor -16, 15 columns", 0, 0, 20, -16, {42, 40}},
        {"cursor -12, 11 columns", 3, 44, 44, -12, {92, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        editor(c.page, c.base, c.cells, c.cursor, 0);
        std::vector<uint8_t> chars;
        for (int32_t i = 0; i < c.cells; ++i) {
            const uint32_t at = static_cast<uint32_t>(c.base + i);
            chars.push_back(at < fe_name_chars_size ? static_cast<uint8_t>(h.read8(fe_name_chars + at)) : 0);
        }
        draw();
        const CallRecord box = h.calls_to(res_draw_cursor_box).at(0);
        EXPECT_EQ((Pos{static_cast<int32_t>(box.arg(0)), static_cast<int32_t>(box.arg(1))}), c.box);
        const auto cells = grid();
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.cells > 0 ? c.cells : 0));
        for (int32_t i = 0; i < c.cells; ++i) {
            SCOPED_TRACE(i);
            const TextCall& t = cells[static_cast<size_t>(i)];
            const bool raised = i == c.cursor;
            const Pos p = cell(c.page, i);
            EXPECT_EQ(t.addr, kStringAt);
            const uint8_t ch = chars[static_cast<size_t>(i)];
            EXPECT_EQ(t.text, ch == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{ch});
            EXPECT_EQ(t.x, p.x);
            EXPECT_EQ(t.y, raised ? p.y - 2 : p.y);
            EXPECT_EQ(t.palette, raised ? 0u : 1u);
        }
    }
}

TEST_F(NameScreen, GridReadsThePageWordsAgainForEveryCell) {
    // A glyph stand-in that changes the page, its base, the cursor and the cell count under
    // the loop: each cell follows the words as they stand.
    int grid_calls = 0;
    h.stand_in(draw_text, [&](Host& host) {
        texts.push_back({host.arg(0), {static_cast<uint8_t>(host.read8(host.arg(0)))}, static_cast<int32_t>(host.arg(1)),
                         static_cast<int32_t>(host.arg(2)), host.arg(3)});
        if (texts.size() > 5 && ++grid_calls == 1) {
            host.write16(ne(name_entry_rec::page), 0);
            host.write16(ne(name_entry_rec::page_base), 20);
            host.write16(ne(name_entry_rec::cursor), 1);
            host.write16(ne(name_entry_rec::cell_count), 3);
        }
        host.ret(0);
    }, "draw_text");
    editor(4, 0, 44, 0, 0);
    draw();
    const auto cells = grid();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].x, 100);  // cell 0, 11 columns, raised
    EXPECT_EQ(cells[0].y, 80);
    EXPECT_EQ(cells[0].text, std::vector<uint8_t>{0x80});
    EXPECT_EQ(cells[1].x, 66);  // cell 1, 15 columns, raised: the cursor moved there
    EXPECT_EQ(cells[1].y, 60);
    EXPECT_EQ(cells[1].palette, 0u);
    EXPECT_EQ(cells[1].text, std::vector<uint8_t>{0x80 + 21});
    EXPECT_EQ(cells[2].x, 82);
    EXPECT_EQ(cells[2].palette, 1u);
    EXPECT_EQ(cells[2].text, std::vector<uint8_t>{0x80 + 22});
}

TEST_F(NameScreen, BarsArrowsIconsAndDrawModeInEntryZero) {
    struct Case {
        int32_t name_pos;
        int warm;  // the bar drawn in warm colours (-1: none)
    };
    const Case cases[] = {{0, 0}, {2, 2}, {4, 4}, {5, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name_pos);
        reset();
        editor(4, 0, 2, 0, c.name_pos);
        GuestData(h, press(0)).s16s({4, 3, 2, 1, 4});
        draw();
        EXPECT_EQ(packet_ptr(), kPacketArea + 5 * 36 + 2 * 28 + 6 * 20 + 8);

        const auto e = entry0();
        ASSERT_EQ(e.size(), 1u + 6u + 2u + 5u);
        // Drawing order: the draw mode, icons 6, 5, 4, 3, 1, 0, the right arrow, the left arrow,
        // bars 4 down to 0.
        EXPECT_EQ(e[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(e[0].words.at(0), 0xE1000217u);
        EXPECT_EQ(e[0].packet, kPacketArea + 356);
        EXPECT_EQ(h.read8(e[0].packet + 3), 1u);
        const struct {
            uint32_t icon;
            int16_t x, y;
        } icons[] = {{6, 271, 192}, {5, 156, 193}, {4, 34, 194}, {3, 194, 196}, {1, 288, 35}, {0, 268, 36}};
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const GpuPrim& s = e[1 + i];
            ASSERT_EQ(s.kind, GpuPrim::Kind::Sprite);
            EXPECT_EQ(s.v.at(0).u, 16 * icons[i].icon);
            EXPECT_EQ(s.v.at(0).x, icons[i].x);
            EXPECT_EQ(s.v.at(0).y, icons[i].y);
        }
        // The arrows: three-point shaded polygons, left (55, 200) and right (155, 200).
        const uint32_t c0 = rgb(200, 220, 245), c1 = rgb(40, 70, 230), c2 = rgb(60, 70, 196);
        const std::vector<uint32_t> right = {0x31u << 24 | c0, xy(155, 200), kPad | c1, xy(147, 208), kPad | c2, xy(147, 192)};
        const std::vector<uint32_t> left = {0x31u << 24 | c0, xy(55, 200), kPad | c1, xy(63, 192), kPad | c2, xy(63, 208)};
        EXPECT_EQ(e[7].code, 0x31);
        EXPECT_EQ(e[7].words, right);
        EXPECT_EQ(e[7].packet, kPacketArea + 5 * 36 + 28);
        EXPECT_EQ(e[8].words, left);
        EXPECT_EQ(e[8].packet, kPacketArea + 5 * 36);
        EXPECT_EQ(h.read8(e[8].packet + 3), 6u);
        // The bars: four-point shaded polygons 12 x 4 under the name characters.
        for (int bar = 4; bar >= 0; --bar) {
            SCOPED_TRACE(bar);
            const GpuPrim& p = e[9 + static_cast<size_t>(4 - bar)];
            EXPECT_EQ(p.packet, kPacketArea + 36 * static_cast<uint32_t>(bar));
            EXPECT_EQ(h.read8(p.packet + 3), 8u);
            EXPECT_EQ(p.code, 0x38);
            const bool warm = bar == c.warm;
            const uint32_t cols[4] = {warm ? rgb(245, 220, 200) : rgb(200, 220, 245), warm ? rgb(230, 70, 40) : rgb(40, 70, 230),
                                      warm ? rgb(196, 70, 60) : rgb(60, 70, 196), warm ? rgb(95, 10, 8) : rgb(8, 10, 95)};
            const int32_t l = 176 + 16 * bar, r = 188 + 16 * bar;
            EXPECT_EQ(p.words, (std::vector<uint32_t>{0x38u << 24 | cols[0], xy(l, 48), kPad | cols[1], xy(r, 48),
                                                      kPad | cols[2], xy(l, 52), kPad | cols[3], xy(r, 52)}));
        }
    }
}

TEST_F(NameScreen, PacketsGoToEntryZeroOfTheCurrentBuffer) {
    h.write32(kBufIndex, 1);
    draw();
    EXPECT_TRUE(entry0(0).empty());
    EXPECT_EQ(entry0(1).size(), 14u);
    // What entry 0 held before stays behind this routine's packets.
    reset();
    GuestData(h, kPacketArea + 0x1000).u32(0x01FFFFFF).u32(0xE1000123);
    h.write32(ot_entry0(0), (kPacketArea + 0x1000) & 0xFFFFFF);
    draw();
    const auto e = entry0();
    ASSERT_EQ(e.size(), 15u);
    EXPECT_EQ(e.back().packet, kPacketArea + 0x1000);
    EXPECT_EQ(e.back().mode, 0x000123u);
}

TEST_F(NameScreen, ResumesThroughItsWrappersAfterEveryCall) {
    editor(4, 0, 3, 1, 0);
    draw();
    std::vector<uint32_t> expect{0x8013BC64, 0x8013BDA4, 0x8013BDB0};
    expect.insert(expect.end(), 5, 0x8013BDEC);
    expect.insert(expect.end(), 3, 0x8013BF2C);
    for (uint32_t pc : {0x8013C3DCu, 0x8013C3F0u, 0x8013C404u, 0x8013C418u, 0x8013C42Cu, 0x8013C43Cu, 0x8013C4ACu, 0x8013C4B4u})
        expect.push_back(pc);
    std::vector<uint32_t> entries;
    for (uint32_t pc : h.entries()) {
        if (pc >= name_screen && pc < 0x8013C4E0) entries.push_back(pc);
    }
    EXPECT_EQ(entries, expect);
}

TEST_F(NameScreen, BarFieldsAreStoredInOrderThenLinkedThenTheCursorAdvances) {
    editor(4, 0, 0, 0, 0);
    draw();
    std::vector<uint32_t> offsets;
    for (const WriteRecord& w : h.writes_in(kPacketArea, kPacketArea + 36)) offsets.push_back(w.norm - kPacketArea);
    // Tag size, command, the corners, the colours corner by corner, then the link (the tag word).
    EXPECT_EQ(offsets, (std::vector<uint32_t>{3, 7, 8, 10, 16, 18, 24, 26, 32, 34, 4, 5, 6, 12, 13, 14, 20, 21, 22, 28, 29, 30, 0}));
    const auto link = h.writes_in(kPacketArea, kPacketArea + 4);
    psxhost::Recorded<WriteRecord> cursor{"writes of the packet cursor"};
    for (const WriteRecord& w : h.writes_in(kPacketPtr, kPacketPtr + 4)) cursor.push_back(w);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(cursor[0].value, kPacketArea + 36);
    EXPECT_GT(cursor[0].seq, link.back().seq);
}

}  // namespace
