// Card menu page (0x8013888C), run from the frontend module in the reference host: the
// guest calls it makes, and the icons, draw-mode packet, slot pictures and strip it links
// into the frame buffer's ordering table. The texts, window, banner and backdrop are
// recording stand-ins; the icons are the real icon routine.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "card_menu_fixture.h"

namespace {

using namespace cardmenu;

constexpr uint32_t card_menu_page = 0x8013888C;
constexpr uint32_t card_menu_items = 0x8013FC2C;
constexpr uint32_t empty_slot_texts = 0x801400F4;
constexpr uint32_t mode_texts = 0x80140074;
constexpr uint32_t slot_row = 0x80138DC0;
constexpr uint32_t slot_banner = 0x80139570;
constexpr uint32_t standard_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t card_status_slot = gv_card_status + card_status_rec::slot;

constexpr uint32_t slot_state(uint32_t s) { return gv_card_slots + card_slot_rec::size * s + card_slot_rec::state; }
constexpr uint32_t slot_picture(uint32_t s) { return fe_slot_info + slot_info_rec::size * s + slot_info_rec::picture; }

// Texels of the strip tile and of each slot's picture; the sums wrap at 256.
constexpr uint8_t kStripU = 176, kStripV = 245;
constexpr uint16_t kStripClut = 0x7E10;
constexpr uint8_t kPictureU = 200;
constexpr uint8_t picture_v(uint32_t s) { return static_cast<uint8_t>(0x10 * s); }
constexpr uint16_t picture_clut(uint32_t s) { return static_cast<uint16_t>(0x7800 + s); }

class CardMenuPage : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (uint32_t pc : {card_menu_items, empty_slot_texts, mode_texts, slot_row, slot_banner, standard_window, backdrop})
            h.stand_in_value(pc, 0, h.name_of(pc));
        for (uint32_t n = 0; n < 6; ++n)
            GuestData(h, fe_icon_table + fe_icon_entry_size * n).u16(0x100).u16(0x1F0).u16(100 + n).u16(16).u8(n).u8(0).u8(0).u8(0);
        GuestData(h, fe_bar_tex_strip).u16(kStripClut).u8(kStripU).u8(kStripV);
        for (uint32_t s = 0; s < 4; ++s) GuestData(h, fe_bar_tex_pictures + 4 * s).u16(picture_clut(s)).u8(kPictureU).u8(picture_v(s));
        h.write16(fe_menu_index, 3);
        h.write16(fe_slot_mode, 0);
        h.write16(card_status_slot, 2);
        slots({0, -1, 5, -3}, {1, 1, 1, 1});
    }

    void slots(std::array<int16_t, 4> states, std::array<int16_t, 4> pictures) {
        for (uint32_t s = 0; s < 4; ++s) {
            h.write16(slot_state(s), static_cast<uint16_t>(states[s]));
            h.write16(slot_picture(s), static_cast<uint16_t>(pictures[s]));
        }
    }

    void page() {
        h.set_reg(reg::s0, 0x5A5A0000);
        h.set_reg(reg::s1, 0x5A5A0001);
        EXPECT_EQ(h.call(card_menu_page), 0u);
        EXPECT_EQ(h.reg(reg::s0), 0x5A5A0000u);
        EXPECT_EQ(h.reg(reg::s1), 0x5A5A0001u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    struct Call {
        uint32_t pc;
        std::vector<uint32_t> a;  // the arguments that matter
    };
    void expect_calls(const std::vector<Call>& expect) {
        const auto& calls = h.calls();
        ASSERT_EQ(calls.size(), expect.size()) << h.call_trace_text();
        for (size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[i].pc, expect[i].pc) << h.call_trace_text();
            for (size_t k = 0; k < expect[i].a.size(); ++k) EXPECT_EQ(calls[i].a[k], expect[i].a[k]) << "argument " << k;
        }
    }

    static void expect_quad(const GpuPrim& p, int16_t l, int16_t t, int16_t r, int16_t b, uint8_t ul, uint8_t vt, uint8_t ur,
                            uint8_t vb) {
        ASSERT_EQ(p.kind, GpuPrim::Kind::TexturedQuad);
        EXPECT_EQ(p.code, gp0_quad_tex_raw);
        const int16_t xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
        const uint8_t us[4] = {ul, ur, ul, ur}, vs[4] = {vt, vt, vb, vb};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(p.v[k].x, xs[k]);
            EXPECT_EQ(p.v[k].y, ys[k]);
            EXPECT_EQ(p.v[k].u, us[k]);
            EXPECT_EQ(p.v[k].v, vs[k]);
        }
    }
    void expect_untouched_quad_bytes(const GpuPrim& p) {
        EXPECT_EQ(h.read8(p.packet + 3), 9u);
        for (uint32_t off : {4u, 5u, 6u, 30u, 31u, 38u, 39u}) EXPECT_EQ(h.read8(p.packet + off), kMarker) << off;
    }
};

TEST_F(CardMenuPage, CallsItsPartsInOrderWithTheirArguments) {
    struct Case {
        int16_t mode;
        int16_t slot;
        std::vector<Call> icons_and_banner;
    };
    const Case cases[] = {
        {0, 2, {{draw_icon, {4, 25, 170}}, {draw_icon, {5, 50, 170}}}},
        {1, 2, {{draw_icon, {2, 25, 170}}, {draw_icon, {3, 45, 170}}, {slot_banner, {96, 120}}}},
        {1, 3, {{draw_icon, {2, 25, 170}}, {draw_icon, {3, 45, 170}}, {slot_banner, {96, 168}}}},
        {1, -1, {{draw_icon, {2, 25, 170}}, {draw_icon, {3, 45, 170}}, {slot_banner, {96, 0xFFFFFFE8}}}},
        {2, 0, {{draw_icon, {4, 25, 170}}, {draw_icon, {5, 50, 170}}}},  // like 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.slot);
        reset();
        h.write16(fe_slot_mode, static_cast<uint16_t>(c.mode));
        h.write16(card_status_slot, static_cast<uint16_t>(c.slot));
        page();
        std::vector<Call> expect = {
            {card_menu_items, {3, fe_item_enabled}},
            {slot_row, {0, 0}},
            {empty_slot_texts, {1}},
            {slot_row, {0, 2}},
            {empty_slot_texts, {3}},
            {mode_texts, {static_cast<uint32_t>(c.mode)}},
            {draw_icon, {0, 25, 124}},
            {draw_icon, {1, 45, 124}},
        };
        expect.insert(expect.end(), c.icons_and_banner.begin(), c.icons_and_banner.end());
        expect.push_back({standard_window, {0}});
        expect.push_back({backdrop, {}});
        expect_calls(expect);
    }
}

TEST_F(CardMenuPage, LinksStripPicturesDrawModeAndIconsIntoEntryZero) {
    // Pictures only where the slot holds a save and its summary has a progress index.
    slots({0, 0, -1, 7}, {2, -1, 5, 0});
    h.write16(fe_slot_mode, 1);
    page();

    const auto d = drawn();
    ASSERT_EQ(d.size(), 15u + 2u + 1u + 4u);
    for (const GpuPrim& p : d) EXPECT_EQ(p.ot_entry, 0);
    // The strip, drawn first: the tile linked last is the bottom one.
    for (int16_t k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        const GpuPrim& p = d[14 - k];
        expect_quad(p, 280, static_cast<int16_t>(16 * k), 360, static_cast<int16_t>(16 * k + 16), kStripU, kStripV,
                    static_cast<uint8_t>(kStripU + 79), static_cast<uint8_t>(kStripV + 15));
        EXPECT_EQ(p.clut, kStripClut);
        EXPECT_EQ(p.tpage, fe_tpage_strip);
        expect_untouched_quad_bytes(p);
    }
    // Then the pictures of slots 3 and 0.
    const uint32_t pictured[2] = {3, 0};
    for (int i = 0; i < 2; ++i) {
        const uint32_t s = pictured[i];
        SCOPED_TRACE(s);
        const GpuPrim& p = d[15 + i];
        const int16_t y0 = static_cast<int16_t>(32 + 48 * s);
        expect_quad(p, 288, y0, 352, static_cast<int16_t>(y0 + 32), kPictureU, picture_v(s), static_cast<uint8_t>(kPictureU + 63),
                    static_cast<uint8_t>(picture_v(s) + 31));
        EXPECT_EQ(p.clut, picture_clut(s));
        EXPECT_EQ(p.tpage, fe_tpage_pictures);
        expect_untouched_quad_bytes(p);
    }
    // The draw mode that gives the icons their page, then the icons, icon 0 on top.
    EXPECT_EQ(d[17].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(d[17].mode, gp0_draw_mode_card_page & 0xFFFFFF);
    EXPECT_EQ(h.read8(d[17].packet + 3), 1u);
    const uint32_t icons[4] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(d[18 + i].kind, GpuPrim::Kind::Sprite);
        EXPECT_EQ(d[18 + i].w, 100 + icons[i]);
    }
    EXPECT_EQ(packet_ptr(), kPacketArea + 4 * fe_icon_packet_size + 8 + 2 * fe_quad_packet_size + 15 * fe_quad_packet_size);
}

TEST_F(CardMenuPage, EmptySlotsGetTheirTextsAndNoPicture) {
    slots({-1, -1, -1, -2}, {0, 3, 7, 24});
    page();
    EXPECT_TRUE(h.calls_to(slot_row).empty());
    std::vector<uint32_t> empties;
    for (const CallRecord& c : h.calls_to(empty_slot_texts)) empties.push_back(c.a[0]);
    EXPECT_EQ(empties, (std::vector<uint32_t>{0, 1, 2, 3}));
    const auto d = drawn();
    ASSERT_EQ(d.size(), 15u + 1u + 4u);
    EXPECT_EQ(d[15].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(packet_ptr(), kPacketArea + 8 + 4 * fe_icon_packet_size + 15 * fe_quad_packet_size);
}

TEST_F(CardMenuPage, DrawsIntoTheCurrentBuffer) {
    h.write32(kBufIndex, 1);
    slots({0, 0, 0, 0}, {0, 0, 0, 0});
    page();
    EXPECT_TRUE(drawn(0).empty());
    EXPECT_EQ(drawn(1).size(), 15u + 4u + 1u + 4u);
}

TEST_F(CardMenuPage, TheSlotRowsPacketsAreDrawnAfterThePages) {
    h.remove_stand_in(slot_row);  // the real rows, in view 1: icons 17 and 16 and their draw mode
    h.write16(fe_shoulder_held, 1);
    for (uint32_t n = 16; n < 18; ++n)
        GuestData(h, fe_icon_table + fe_icon_entry_size * n).u16(0x100).u16(0x1F0).u16(100 + n).u16(16).u8(n).u8(0).u8(0).u8(0);
    slots({0, -1, -1, 1}, {-1, -1, -1, -1});
    page();
    const auto d = drawn();
    ASSERT_EQ(d.size(), 15u + 1u + 4u + 2u * 3u);
    EXPECT_EQ(d[19].w, 100u);  // the page's icon 0
    // Row 3 (linked later) is drawn before row 0, each as its draw mode and icons 16, 17.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const GpuPrim* p = &d[20 + 3 * row];
        EXPECT_EQ(p[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(p[0].mode, gp0_draw_mode_slot_row & 0xFFFFFF);
        EXPECT_EQ(p[1].w, 116u);
        EXPECT_EQ(p[2].w, 117u);
        EXPECT_EQ(p[2].v[0].y, row == 0 ? 176 : 32);
    }
}

TEST_F(CardMenuPage, EveryReturnPointResumesThroughItsWrapper) {
    for (int16_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        reset();
        h.write16(fe_slot_mode, static_cast<uint16_t>(mode));
        page();
        std::vector<uint32_t> entries;
        for (uint32_t pc : h.entries()) {
            if (pc >= card_menu_page && pc < slot_row) entries.push_back(pc);
        }
        std::vector<uint32_t> expect = {0x8013888C, 0x801388B4, 0x801388E4, 0x801388D4, 0x801388E4, 0x801388D4,
                                        0x80138908, 0x80138918, 0x80138928};
        if (mode == 1) {
            expect.insert(expect.end(), {0x80138948, 0x80138970, 0x80138A1C});
        } else {
            expect.insert(expect.end(), {0x80138960, 0x80138970});
        }
        expect.insert(expect.end(), {0x80138DA0, 0x80138DA8});
        EXPECT_EQ(entries, expect);
    }
}

}  // namespace
