// Nine-cell panel (0x80136554), run from the frontend module in the reference host and
// checked on the quads it links into the ordering table.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixture.h"
#include "guest/frontend/records.h"
#include "host/testing/guest_data.h"

namespace {

using namespace fetest;

constexpr uint32_t draw_panel = 0x80136554;
// Cell builders in table order: row by row, left to right.
constexpr uint32_t builders[9] = {0x80136620, 0x80136664, 0x801366A8, 0x801366EC, 0x80136730,
                                  0x80136774, 0x801367B8, 0x801367F8, 0x80136838};

class NineCellPanel : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        set_cases(builders);
    }

    void set_cases(const uint32_t (&cells)[9]) {
        GuestData table(h, fe_panel_cases);
        for (uint32_t c : cells) table.u32(c);
    }

    // The quads in the order they were linked (pass 0..8).
    psxhost::Recorded<GpuPrim> linked() {
        return in_link_order(drawn(), "the cells in the order they were linked");
    }

    // Cell (row, col) of the panel x, y, w, h at pass i, with every field the routine writes.
    void expect_cell(const GpuPrim& p, int32_t x, int32_t y, int32_t w, int32_t hh, int row, int col) {
        const int32_t xs[4] = {x, x + 8, x + w - 8, x + w};
        const int32_t ys[4] = {y, y + 8, y + hh - 8, y + hh};
        const uint8_t us[4] = {128, 136, 144, 152};
        const uint8_t vs[4] = {160, 168, 176, 184};
        EXPECT_EQ(p.kind, GpuPrim::Kind::TexturedQuad);
        EXPECT_EQ(p.code, 0x2E);
        EXPECT_TRUE(p.semi_transparent);
        EXPECT_FALSE(p.raw_texture);
        EXPECT_EQ(p.color, 0x404040u);
        EXPECT_EQ(h.read8(p.packet + 3), 9u);
        EXPECT_EQ(p.clut, 0x77AB);
        EXPECT_EQ(p.tpage, 0x5A);
        ASSERT_EQ(p.v.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const int c = col + (k & 1), r = row + (k >> 1);
            EXPECT_EQ(p.v[k].x, static_cast<int16_t>(xs[c]));
            EXPECT_EQ(p.v[k].y, static_cast<int16_t>(ys[r]));
            EXPECT_EQ(p.v[k].u, us[c]);
            EXPECT_EQ(p.v[k].v, vs[r]);
        }
        for (uint32_t off : {30u, 31u, 38u, 39u}) EXPECT_EQ(h.read8(p.packet + off), kMarker) << off;
    }

    void expect_panel(int32_t x, int32_t y, int32_t w, int32_t hh) {
        const auto quads = linked();
        ASSERT_EQ(quads.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quads[i].packet, kPacketArea + 40 * i);
            expect_cell(quads[i], x, y, w, hh, i / 3, i % 3);
        }
        EXPECT_EQ(packet_ptr(), kPacketArea + 360);
    }
};

TEST_F(NineCellPanel, NineCellsCoverThePanelFromTheTileArea) {
    struct Case {
        int32_t x, y, w, h;
    };
    const Case cases[] = {
        {100, 50, 40, 24},      // edges 24 x 8, centre 24 x 8
        {0, 0, 16, 16},         // stretched cells of zero size
        {10, 20, 6, 3},         // inner lines cross: built as computed
        {-30, 0x17FFA, 300, 40},  // positions kept as their low 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        reset();
        EXPECT_EQ(h.call(draw_panel, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y),
                                      static_cast<uint32_t>(c.w), static_cast<uint32_t>(c.h)}),
                  0u);
        ASSERT_TRUE(h.faults().empty());
        expect_panel(c.x, c.y, c.w, c.h);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(NineCellPanel, EachPassBuildsTheCellItsTableWordNames) {
    // The table read backwards: pass i builds cell 8 - i.
    uint32_t reversed[9];
    for (int i = 0; i < 9; ++i) reversed[i] = builders[8 - i];
    set_cases(reversed);
    h.call(draw_panel, {40, 60, 80, 32});
    const auto quads = linked();
    ASSERT_EQ(quads.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        expect_cell(quads[i], 40, 60, 80, 32, (8 - i) / 3, (8 - i) % 3);
    }
}

TEST_F(NineCellPanel, LinksIntoTheEntryOtPtrNamesKeepingTopBytes) {
    h.write32(kOtEntry, 0x21000000 | kOtEnd);
    h.call(draw_panel, {0, 0, 24, 24});
    EXPECT_EQ(h.read32(kOtEntry), 0x21000000u | ((kPacketArea + 8 * 40) & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPacketArea), 0x09000000u | kOtEnd);
    EXPECT_EQ(h.read32(kPacketArea + 40), 0x09000000u | (kPacketArea & 0xFFFFFF));
}

}  // namespace
