// Icon sprite (0x8013946C), run from the frontend module in the reference host and checked
// on the sprites it links into the ordering table of the current frame buffer.
#include <gtest/gtest.h>

#include <vector>

#include "card_menu_fixture.h"

namespace {

using namespace cardmenu;

struct Icon {
    uint16_t clut_x, clut_y, w, h;
    uint8_t u, v;
};

class IconSprite : public FrameTest {
protected:
    void set_icon(uint32_t n, const Icon& i) {
        GuestData(h, fe_icon_table + fe_icon_entry_size * n)
            .u16(i.clut_x).u16(i.clut_y).u16(i.w).u16(i.h).u8(i.u).u8(0xEE).u8(i.v).u8(0xEE);
    }
    void draw(uint32_t n, int32_t x, int32_t y) {
        EXPECT_EQ(h.call(draw_icon, {n, static_cast<uint32_t>(x), static_cast<uint32_t>(y)}), 0u);
    }
};

TEST_F(IconSprite, OneRawSpriteFromTheIconsEntryLinkedAtEntryZero) {
    set_icon(3, {0x1F0, 0x1E0, 24, 16, 0x40, 0x90});
    h.write32(ot_entry0(0) - 4, 0xABCDEF01);  // the words around the entry stay as they are
    draw(3, 25, 124);

    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 1u);
    const GpuPrim& p = prims[0];
    EXPECT_EQ(p.packet, kPacketArea);
    EXPECT_EQ(p.ot_entry, 0);
    EXPECT_EQ(p.kind, GpuPrim::Kind::Sprite);
    EXPECT_EQ(p.code, gp0_sprite_raw);
    EXPECT_TRUE(p.raw_texture);
    EXPECT_EQ(h.read8(p.packet + 3), 4u);
    EXPECT_EQ(p.v[0].x, 25);
    EXPECT_EQ(p.v[0].y, 124);
    EXPECT_EQ(p.v[0].u, 0x40);
    EXPECT_EQ(p.v[0].v, 0x90);
    EXPECT_EQ(p.clut, 0x781F);
    EXPECT_EQ(p.w, 24);
    EXPECT_EQ(p.h, 16);
    for (uint32_t off : {4u, 5u, 6u}) EXPECT_EQ(h.read8(p.packet + off), kMarker) << "colour byte " << off;
    EXPECT_EQ(h.read8(p.packet + 20), kMarker);
    EXPECT_EQ(packet_ptr(), kPacketArea + fe_icon_packet_size);
    EXPECT_EQ(h.read32(ot_entry0(0)), kPacketArea & 0xFFFFFF);
    EXPECT_EQ(h.read32(ot_entry0(0) - 4), 0xABCDEF01u);
    EXPECT_TRUE(h.calls().empty());
}

TEST_F(IconSprite, ColourTableWordKeepsXInUnitsOf16AndYInRows) {
    struct Case {
        uint16_t x, y;
        uint16_t clut;
    };
    const Case cases[] = {
        {0x1F0, 0x1E0, 0x781F},
        {0x1F7, 0x1E0, 0x781F},  // low four bits of x are lost
        {0, 0, 0},
        {0x3F0, 0x1FF, 0x7FFF},
        {0x400, 0x001, 0x0040},  // x past 1023 wraps in the six bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        reset();
        set_icon(0, {c.x, c.y, 8, 8, 0, 0});
        draw(0, 0, 0);
        ASSERT_EQ(drawn().size(), 1u);
        EXPECT_EQ(drawn()[0].clut, c.clut);
    }
}

TEST_F(IconSprite, OnlyTheLow16BitsOfThePositionReachThePacket) {
    set_icon(18, {0, 0, 16, 16, 1, 2});
    draw(18, -8, 0x12340050);
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(h.read16(kPacketArea + 8), 0xFFF8u);
    EXPECT_EQ(prims[0].v[0].x, -8);
    EXPECT_EQ(prims[0].v[0].y, 0x50);
}

TEST_F(IconSprite, LaterIconsAreDrawnFirstAndGoToTheCurrentBuffer) {
    set_icon(1, {16, 480, 10, 10, 0, 0});
    set_icon(2, {32, 480, 12, 12, 16, 0});
    h.write32(kBufIndex, 1);
    h.write32(ot_entry0(1), 0x07FFFFFF);  // the entry's top byte stays
    draw(1, 10, 20);
    draw(2, 10, 20);
    draw(1, 10, 20);
    EXPECT_EQ(h.read32(ot_entry0(1)), 0x07000000u | ((kPacketArea + 40) & 0xFFFFFF));
    h.write32(ot_entry0(1), (kPacketArea + 40) & 0xFFFFFF);  // a walk reads a top byte as a packet
    EXPECT_TRUE(drawn(0).empty());
    const auto prims = drawn(1);
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(prims[0].packet, kPacketArea + 40);  // linked last, drawn first
    EXPECT_EQ(prims[1].packet, kPacketArea + 20);
    EXPECT_EQ(prims[1].w, 12);
    EXPECT_EQ(prims[2].packet, kPacketArea);       // linked first, drawn last: on top
    EXPECT_EQ(h.read32(kPacketArea) >> 24, 4u);
    EXPECT_EQ(packet_ptr(), kPacketArea + 60);
}

TEST_F(IconSprite, TheOnlyEntryIsThePlainOne) {
    const auto faults = faults_of([&] {
        h.expect_bad_entries(true);
        h.call(draw_icon + 4);
    });
    ASSERT_EQ(h.bad_entries().size(), 1u);
    EXPECT_EQ(h.bad_entries()[0].expected, draw_icon);
    EXPECT_EQ(h.bad_entries()[0].received, draw_icon + 4);
    EXPECT_EQ(packet_ptr(), kPacketArea);
}

}  // namespace
