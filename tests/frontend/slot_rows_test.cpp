// Save-slot rows (0x80138DC0) and the string finder (0x80136A88), run from the frontend
// module in the reference host. The icons are drawn by the real icon routine and checked
// on the packets linked into the frame buffer's ordering table; the glyph text routines
// are recording stand-ins.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "card_menu_fixture.h"

namespace {

using namespace cardmenu;

constexpr uint32_t slot_row = 0x80138DC0;
constexpr uint32_t find_string = 0x80136A88;

constexpr uint32_t summary(uint32_t k) { return fe_slot_info + slot_info_rec::size * k; }
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// An icon sprite as the tests expect it: icon number and top-left corner.
struct Sprite {
    uint32_t icon;
    int16_t x, y;
    bool operator==(const Sprite&) const = default;
};
void PrintTo(const Sprite& s, std::ostream* os) { *os << "icon " << s.icon << " at (" << s.x << ", " << s.y << ")"; }

class SlotRows : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Icon n is 100 + n pixels wide, so a sprite names its icon.
        for (uint32_t n = 0; n < 19; ++n)
            GuestData(h, fe_icon_table + fe_icon_entry_size * n).u16(0x100).u16(0x1F0).u16(100 + n).u16(16).u8(n).u8(0).u8(2 * n).u8(0);
        for (uint32_t k = 0; k < 4; ++k) {
            const std::string d = std::to_string(k);
            GuestData(h, gv_card_slots + card_slot_rec::size * k + card_slot_rec::name).str("NAME" + d);
            GuestData s(h, summary(k));
            s.at(summary(k) + slot_info_rec::text_count1).str("C1-" + d);
            s.at(summary(k) + slot_info_rec::text_count2).str("C2-" + d);
            s.at(summary(k) + slot_info_rec::text_high).str("HI-" + d);
            s.at(summary(k) + slot_info_rec::text_low).str("LO-" + d);
            s.at(summary(k) + slot_info_rec::text_percent).str("PC-" + d);
        }
        GuestData(h, fe_progress_names).str("ZERO").str("ONE").str("TWO");
        h.fill(fe_progress_name_of_progress, 25, 0);
        GuestData(h, fe_progress_name_of_progress + 5).s8(2).s8(1).s8(-3).s8(0);
        h.stand_in(progress_index, [this](Host& host) { host.ret(progress[host.arg(0) & 3]); }, "progress_index");
        width = 40;
    }

    void row(uint32_t layout, uint32_t slot, int16_t held) {
        h.write16(fe_shoulder_held, static_cast<uint16_t>(held));
        h.set_reg(reg::s5, 0x5A5A5A5A);
        EXPECT_EQ(h.call(slot_row, {layout, slot}), 0u);
        EXPECT_EQ(h.reg(reg::s5), 0x5A5A5A5Au);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    // The icons drawn, in the order they were linked, and the draw-mode packets.
    std::vector<Sprite> icons_linked() {
        std::vector<Sprite> out;
        const auto d = drawn();
        for (auto it = d.rbegin(); it != d.rend(); ++it) {
            if (it->kind == GpuPrim::Kind::Sprite) out.push_back({it->w - 100u, it->v[0].x, it->v[0].y});
        }
        return out;
    }

    void expect_text(size_t i, const std::string& s, int32_t x, int32_t y, uint32_t palette) {
        ASSERT_LT(i, texts.size());
        EXPECT_EQ(texts[i].text, bytes(s)) << "text " << i;
        EXPECT_EQ(texts[i].x, x) << "text " << i;
        EXPECT_EQ(texts[i].y, y) << "text " << i;
        EXPECT_EQ(texts[i].palette, palette) << "text " << i;
    }

    // The last packet drawn before the icons: the draw mode that gives them page 8.
    void expect_icons_page() {
        const auto d = drawn();
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(d[0].mode, gp0_draw_mode_slot_row & 0xFFFFFF);
        EXPECT_EQ(h.read8(d[0].packet + 3), 1u);
        for (size_t i = 1; i < d.size(); ++i) EXPECT_EQ(d[i].kind, GpuPrim::Kind::Sprite);
    }

    int32_t progress[4] = {5, 6, 7, 8};
};

TEST_F(SlotRows, NormalViewShowsNameProgressAndPercentageAtTheAnchor) {
    struct Case {
        const char* what;
        uint32_t layout, slot;
        int16_t held;
        int32_t x, y;
        std::string progress;
    };
    const Case cases[] = {
        {"list row of slot 3", 0, 3, 0, 150, 176, "ZERO"},
        {"list row of slot 0", 0, 0, -1, 150, 32, "TWO"},
        {"single panel", 1, 2, 3, 110, 80, "ZERO"},   // a negative name number: the first string
        {"single panel, any layout value", 0x80000000, 1, 0x100, 110, 80, "ONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        row(c.layout, c.slot, c.held);
        ASSERT_EQ(texts.size(), 3u);
        const std::string d = std::to_string(c.slot);
        expect_text(0, "NAME" + d, c.x - 46, c.y, 1);
        expect_text(1, c.progress, c.x - 30, c.y + 16, 0);
        expect_text(2, "PC-" + d, c.x + 126 - width, c.y, 0);
        EXPECT_EQ(texts[0].addr, gv_card_slots + card_slot_rec::size * c.slot + card_slot_rec::name);
        EXPECT_EQ(texts[2].addr, summary(c.slot) + slot_info_rec::text_percent);
        ASSERT_EQ(h.calls_to(text_width).size(), 1u);
        EXPECT_EQ(h.calls_to(text_width)[0].a[0], texts[2].addr);
        ASSERT_EQ(h.calls_to(progress_index).size(), 1u);
        EXPECT_EQ(h.calls_to(progress_index)[0].a[0], c.slot);
        EXPECT_TRUE(drawn().empty());
        EXPECT_EQ(packet_ptr(), kPacketArea);
    }
}

TEST_F(SlotRows, APercentageWiderThanTheRowGetsANegativeX) {
    width = 300;
    row(0, 0, 0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].x, 150 + 126 - 300);
}

TEST_F(SlotRows, ViewOneShowsTheCountTexts) {
    row(0, 1, 1);
    EXPECT_EQ(icons_linked(), (std::vector<Sprite>{{17, 114, 80}, {16, 114, 96}}));
    expect_icons_page();
    EXPECT_EQ(packet_ptr(), kPacketArea + 2 * fe_icon_packet_size + 8);
    ASSERT_EQ(texts.size(), 2u);
    expect_text(0, "C1-1", 180, 80, 1);
    expect_text(1, "C2-1", 180, 96, 1);
    EXPECT_TRUE(h.calls_to(progress_index).empty());
}

TEST_F(SlotRows, ViewTwoShowsOneIconPerFlagBitAndTheNumberTexts) {
    struct FlagIcon {
        uint32_t bit, icon;
        int16_t dx;
    };
    const FlagIcon flag_icons[] = {{0x01, 8, -36}, {0x02, 7, -18}, {0x04, 12, 0}, {0x08, 11, 18},
                                   {0x10, 9, 36},  {0x40, 14, 54}, {0x80, 13, 72}, {0x20, 10, 90}};
    for (uint32_t flags : {0x00u, 0xFFu, 0x01u, 0x20u, 0x5Au, 0xFFFFFF00u, 0x80000081u}) {
        SCOPED_TRACE(flags);
        reset();
        h.write32(summary(0) + slot_info_rec::flags, flags);
        row(1, 0, 2);  // single panel: x 110, y 80
        std::vector<Sprite> expect = {{15, 74, 96}, {18, 162, 96}};
        for (const FlagIcon& f : flag_icons) {
            if (flags & f.bit) expect.push_back({f.icon, static_cast<int16_t>(110 + f.dx), 80});
        }
        EXPECT_EQ(icons_linked(), expect);
        expect_icons_page();
        EXPECT_EQ(packet_ptr(), kPacketArea + fe_icon_packet_size * expect.size() + 8);
        ASSERT_EQ(texts.size(), 2u);
        expect_text(0, "HI-0", 182, 96, 1);
        expect_text(1, "LO-0", 94, 96, 1);
    }
}

TEST_F(SlotRows, ViewTwoReadsTheFlagWordBeforeEachTest) {
    h.write32(summary(2) + slot_info_rec::flags, 0x03);
    // An icon routine that clears bit 0x02 when it draws the first flag icon.
    h.stand_in(draw_icon, [](Host& host) {
        if (host.arg(0) == 8) host.write32(summary(2) + slot_info_rec::flags, 0x01);
        host.ret(0);
    }, "draw_icon");
    row(0, 2, 2);
    std::vector<uint32_t> icons;
    for (const CallRecord& c : h.calls_to(draw_icon)) icons.push_back(c.a[0]);
    EXPECT_EQ(icons, (std::vector<uint32_t>{15, 18, 8}));
}

TEST_F(SlotRows, EveryReturnPointResumesThroughItsWrapper) {
    struct Case {
        int16_t held;
        uint32_t flags;
        std::vector<uint32_t> entries;
    };
    const Case cases[] = {
        {1, 0, {0x80138DC0, 0x80138E34, 0x80138E48, 0x80138EE4, 0x80139184}},
        {2, 0xFF, {0x80138DC0, 0x80138F1C, 0x80138F2C, 0x80138F64, 0x80138F84, 0x80138FA4, 0x80138FC4, 0x80138FE4,
                   0x80139004, 0x80139024, 0x80139044, 0x801390D0, 0x80139184}},
        {0, 0, {0x80138DC0, 0x801390F4, 0x80139108, 0x8013913C, 0x80139150, 0x80139168, 0x80139184}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        reset();
        h.write32(summary(3) + slot_info_rec::flags, c.flags);
        row(0, 3, c.held);
        std::vector<uint32_t> entries;
        for (uint32_t pc : h.entries()) {
            if (pc >= slot_row && pc < 0x801391B0) entries.push_back(pc);
        }
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(SlotRows, FindStringSkipsNTerminators) {
    constexpr uint32_t kBlock = 0x80109000;
    struct Case {
        std::vector<uint8_t> block;
        int32_t n;
        uint32_t offset;
    };
    const Case cases[] = {
        {{0x41, 0x00, 0x42, 0x43, 0x00, 0x44, 0x00}, 2, 5},
        {{0x41, 0x00, 0x42, 0x43, 0x00, 0x44, 0x00}, 1, 2},
        {{0x41, 0x00, 0x42, 0x43, 0x00, 0x44, 0x00}, 3, 7},
        {{0x41, 0x00, 0x42, 0x43, 0x00, 0x44, 0x00}, 0, 0},
        {{0x41, 0x00, 0x42, 0x43, 0x00, 0x44, 0x00}, -5, 0},
        {{0x00, 0x00, 0x00}, 1, 1},
        {{0x00, 0x00, 0x00}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        h.write_bytes(kBlock, c.block.data(), c.block.size());
        h.clear_records();
        EXPECT_EQ(h.call(find_string, {kBlock, static_cast<uint32_t>(c.n)}), kBlock + c.offset);
        EXPECT_TRUE(h.writes().empty());
    }
}

}  // namespace
