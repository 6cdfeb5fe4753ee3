// Card-screen page texts (0x8014016C), run from the frontend module in the reference host
// over a synthetic case table, line table and text bank. The glyph text and text width
// routines are the real ones, so the lines end up as glyph packets in the ordering table.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "guest/frontend/records.h"
#include "guest/frontend/text_lines.h"
#include "host/testing/guest_data.h"

namespace {

using namespace fetest;

constexpr uint32_t draw_text = 0x80136000;
constexpr uint32_t text_width = 0x80136120;
constexpr uint32_t page_texts = fe_draw_page_texts;
constexpr uint32_t page_texts_end = fe_card_page_jump;
constexpr uint32_t slot_field = gv_card_status + card_status_rec::slot;

// Glyph codes of known widths.
constexpr uint8_t g10 = 0x41, g1 = 0x42, g40 = 0x43;

uint32_t slot_name(uint32_t slot) { return gv_card_slots + card_slot_rec::size * slot + card_slot_rec::name; }
uint32_t text_of(uint32_t k) { return fe_text_line(k) + text_line_rec::text; }

struct Draw {
    uint32_t text;
    int32_t x, y;
    bool operator==(const Draw& o) const { return text == o.text && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Draw& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%08X at %d,%d}", d.text, d.x, d.y);
    return os << buf;
}

class PageTexts : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        h.fill(fe_glyph_widths, 256, 10);
        h.write8(fe_glyph_widths + g10, 10);
        h.write8(fe_glyph_widths + g1, 1);
        h.write8(fe_glyph_widths + g40, 40);
        for (uint32_t k = 0; k < fe_card_page_jump_count; ++k) h.write32(fe_card_page_jump + 4 * k, fe_page_texts_return);
        h.fill(fe_card_page_lines, 66 * page_lines_rec::size, 0);
        for (uint32_t k = 0; k < 60; ++k) record(k, 10 + static_cast<int32_t>(k), 100 + 2 * static_cast<int32_t>(k), {g10});
        h.write16(slot_field, 0);
    }

    void record(uint32_t k, int32_t x, int32_t y, const std::vector<uint8_t>& text) {
        GuestData d(h, fe_text_line(k));
        d.s16(x).s16(y).zeros(text_line_rec::text_size);
        for (size_t i = 0; i < text.size(); ++i) h.write8(text_of(k) + static_cast<uint32_t>(i), text[i]);
    }
    // Page p draws records first .. first + count - 1.
    void page(uint32_t p, int32_t first, int32_t count, bool drawing_case = true) {
        if (p >= 2 && p < 50)
            h.write32(fe_card_page_jump + 4 * (p - 2), drawing_case ? fe_page_texts_draw : fe_page_texts_return);
        GuestData(h, fe_card_page_lines + page_lines_rec::size * p).s16(first).s16(count);
    }
    void name(uint32_t slot, const std::vector<uint8_t>& glyphs) {
        h.fill(slot_name(slot), 16, 0);
        for (size_t i = 0; i < glyphs.size(); ++i) h.write8(slot_name(slot) + static_cast<uint32_t>(i), glyphs[i]);
    }

    void run(uint32_t p) {
        h.write16(fe_card_page, p);
        const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
        for (unsigned r : saved) h.set_reg(r, 0x5A5A0000 + r);
        EXPECT_EQ(h.call(page_texts), 0u);
        for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x5A5A0000 + r) << "register " << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    // Calls this routine made itself (not those the glyph routine makes to measure).
    psxhost::Recorded<CallRecord> own_calls_to(uint32_t pc) const {
        psxhost::Recorded<CallRecord> out{psxhost::selection_name("the page texts' calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) {
            if (c.ra >= page_texts && c.ra < page_texts_end) out.push_back(c);
        }
        return out;
    }
    std::vector<Draw> draws() const {
        std::vector<Draw> out;
        for (const CallRecord& c : own_calls_to(draw_text)) {
            EXPECT_EQ(c.arg(3), 0u) << "palette 0";
            out.push_back({c.arg(0), static_cast<int32_t>(c.arg(1)), static_cast<int32_t>(c.arg(2))});
        }
        return out;
    }
    psxhost::Recorded<GpuPrim> sprites() {
        psxhost::Recorded<GpuPrim> out{"the sprites drawn"};
        for (const GpuPrim& p : drawn()) {
            if (p.kind == GpuPrim::Kind::Sprite) out.push_back(p);
        }
        return out;
    }
};

TEST_F(PageTexts, PagesWithoutTextsDrawNothing) {
    page(5, 3, 2, false);  // its case is the return
    page(6, 3, 0);         // drawing case, no records
    page(7, 3, -1);
    page(1, 3, 2);         // pages 0, 1 and 50 on have lines in the table, but no case
    page(0, 3, 2);
    page(50, 3, 2);
    page(51, 3, 2);
    for (uint32_t p : {0u, 1u, 5u, 6u, 7u, 50u, 51u, 0x8001u, 0xFFFFu}) {
        SCOPED_TRACE(p);
        reset();
        run(p);
        EXPECT_TRUE(h.calls().empty()) << h.call_trace_text();
        for (const WriteRecord& w : h.writes()) {
            EXPECT_GE(w.norm, kDefaultStackTop - 64) << "only its own frame";
            EXPECT_LT(w.norm, kDefaultStackTop);
        }
        EXPECT_EQ(packet_ptr(), kPacketArea);
    }
}

TEST_F(PageTexts, DrawsThePageRecordsAtTheirOwnPositions) {
    for (uint32_t p : {2u, 30u, 49u}) {
        SCOPED_TRACE(p);
        reset();
        page(p, 20, 3);
        run(p);
        EXPECT_EQ(draws(), (std::vector<Draw>{{text_of(20), 30, 140}, {text_of(21), 31, 142}, {text_of(22), 32, 144}}));
        EXPECT_EQ(h.read32(kDefaultStackTop - 64 + 16), 20u) << "the first record at sp+16";
        const auto s = sprites();
        ASSERT_EQ(s.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s[i].v.at(0).x, 32 - static_cast<int>(i));  // the last line is drawn first
            EXPECT_EQ(s[i].v.at(0).y, 144 - 2 * static_cast<int>(i));
            EXPECT_EQ(s[i].clut, 0x3E1C) << "palette 0";
        }
    }
    // Any other negative x is the line's own: the glyph routine centres it.
    reset();
    page(3, 0, 1);
    record(0, -1, 60, {g10, g10});
    run(3);
    EXPECT_EQ(draws(), (std::vector<Draw>{{text_of(0), -1, 60}}));
    ASSERT_EQ(sprites().size(), 2u);
    EXPECT_EQ(sprites()[1].v.at(0).x, 182) << "a negative x is centred by the glyph routine";
}

TEST_F(PageTexts, BlinkingLineShowsElevenFramesOutOfTwenty) {
    page(14, 7, 3);
    record(8, text_x_blink, 90, {g10, g10, g10, g10});
    struct Case {
        uint32_t frame;
        bool shown;
    };
    const Case cases[] = {{0, true}, {10, true}, {11, false}, {19, false}, {20, true},
                          {20 * 7 + 10, true}, {20 * 7 + 11, false}, {0xFFFFFFFFu, false}, {0xFFFFFFF0u, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        reset();
        h.write32(gv_main + main_rec::frame_count, c.frame);
        run(14);
        std::vector<Draw> expect{{text_of(7), 17, 114}};
        if (c.shown) expect.push_back({text_of(8), text_x_blink, 90});
        expect.push_back({text_of(9), 19, 118});
        EXPECT_EQ(draws(), expect);
        if (c.shown) {
            const auto s = sprites();
            ASSERT_EQ(s.size(), 6u);
            EXPECT_EQ(s[4].v.at(0).x, 192 - 20) << "centred: 192 - 40 / 2";
            EXPECT_EQ(s[4].v.at(0).y, 90);
        }
    }
}

TEST_F(PageTexts, SlotNameLineCentresTheNameAndTheTextTogether) {
    struct Case {
        const char* what;
        std::vector<uint8_t> name, text;
        int32_t name_x, text_x;  // the x handed to the glyph routine
    };
    const std::vector<uint8_t> name40{g10, g10, g10, g10};
    std::vector<uint8_t> text101(10, g10);
    text101.push_back(g1);
    const Case cases[] = {
        {"widths 40 and 101", name40, text101, 122, 162},
        {"odd sum rounds toward zero", {g10, g10, g10, g10, g1}, std::vector<uint8_t>(10, g10), 122, 163},
        {"empty name", {}, text101, 142, 142},
        {"wider than the screen", name40, std::vector<uint8_t>(20, g40), -228, -188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        page(22, 40, 1);
        record(40, text_x_after_name, 150, c.text);
        name(2, c.name);
        h.write16(slot_field, 2);
        run(22);
        // Both widths, the name, the name's width again, the text.
        std::vector<uint32_t> order;
        for (const CallRecord& r : h.calls()) {
            if (r.ra >= page_texts && r.ra < page_texts_end) order.push_back(r.pc);
        }
        EXPECT_EQ(order, (std::vector<uint32_t>{text_width, text_width, draw_text, text_width, draw_text}));
        const auto widths = own_calls_to(text_width);
        ASSERT_EQ(widths.size(), 3u);
        EXPECT_EQ(widths[0].arg(0), slot_name(2));
        EXPECT_EQ(widths[1].arg(0), text_of(40));
        EXPECT_EQ(widths[2].arg(0), slot_name(2));
        EXPECT_EQ(draws(), (std::vector<Draw>{{slot_name(2), c.name_x, 150}, {text_of(40), c.text_x, 150}}));
    }
    // On screen: the name's glyphs from x 122, the text's from x 162, on one line.
    reset();
    page(22, 40, 1);
    record(40, text_x_after_name, 150, text101);
    name(1, name40);
    h.write16(slot_field, 1);
    run(22);
    const auto s = sprites();
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(s.front().v.at(0).x, 162 + 100) << "the text's last glyph";
    EXPECT_EQ(s[10].v.at(0).x, 162) << "the text's first glyph";
    EXPECT_EQ(s[11].v.at(0).x, 152) << "the name's last glyph";
    EXPECT_EQ(s.back().v.at(0).x, 122) << "the name's first glyph";
    for (const GpuPrim& p : s) EXPECT_EQ(p.v.at(0).y, 150);
}

TEST_F(PageTexts, ReReadsThePageCountAndSlotButNotTheFirstRecord) {
    // A glyph stand-in that changes the line table, the page and the slot under the loop.
    std::vector<Draw> seen;
    bool change_table = true;
    h.stand_in(draw_text, [&](Host& host) {
        seen.push_back({host.arg(0), static_cast<int32_t>(host.arg(1)), static_cast<int32_t>(host.arg(2))});
        if (change_table && seen.size() == 1) {
            GuestData(host, fe_card_page_lines + page_lines_rec::size * 9).s16(30);  // first: taken once
            host.write16(fe_card_page, 12);                                         // the count of page 12 from now
        }
        host.ret(0);
    }, "draw_text");
    page(9, 4, 5);
    page(12, 50, 3);
    run(9);
    EXPECT_EQ(seen, (std::vector<Draw>{{text_of(4), 14, 108}, {text_of(5), 15, 110}, {text_of(6), 16, 112}}));

    // The slot is read anew for the name's draw and for its second measure.
    seen.clear();
    change_table = false;
    reset();
    h.stand_in(text_width, [&](Host& host) {
        if (host.arg(0) == slot_name(0)) host.write16(slot_field, 3);
        host.ret(host.arg(0) == slot_name(3) ? 60 : 40);
    }, "text_width");
    page(16, 40, 1);
    record(40, text_x_after_name, 70, {g10});
    run(16);
    // w1 = 40 (slot 0), w2 = 40: x0 = 152; the name of slot 3 there, the text after its width 60.
    EXPECT_EQ(seen, (std::vector<Draw>{{slot_name(3), 152, 70}, {text_of(40), 212, 70}}));
}

TEST_F(PageTexts, ResumesItsOwnBlocksWithoutWrappers) {
    page(22, 40, 2);
    record(40, text_x_after_name, 150, {g10});
    record(41, 5, 160, {g10});
    name(0, {g10});
    h.write32(gv_main + main_rec::frame_count, 0);
    run(22);
    std::vector<uint32_t> entries;
    for (uint32_t pc : h.entries()) {
        if (pc >= page_texts && pc < page_texts_end) entries.push_back(pc);
    }
    EXPECT_EQ(entries, (std::vector<uint32_t>{page_texts})) << "every return point re-enters the plain routine";
    EXPECT_EQ(draws().size(), 3u);
}

}  // namespace
