// The menu screens' backdrop (0x8010CBA8) run from region_main over a synthetic image 22:
// four bricked sprites and the image's draw mode into entry 0 of the current 2D table.
#include "screens_fixture.h"

namespace {

using namespace region_test;

class ScreensBackdrop : public ScreensHost {};

TEST_F(ScreensBackdrop, Exports) {
    expect_exports(module(), {rg_backdrop_draw, {}});
    expect_refusals(h, {rg_backdrop_draw, {}});
}

// The sprites in the order the GPU draws them, behind what the entry held before: the draw
// mode first, then the sprites in the reverse order of their building, then a banner that the
// caller linked there earlier. The tables built in buffer 1 show that only gv_ot2d and
// gv_packet_ptr place them.
TEST_F(ScreensBackdrop, FourBrickedSpritesBehindTheEntrysPackets) {
    image(backdrop_image, 0x0123, 0x7A40, 64, 128, 0x10, 0x20);
    struct Case {
        uint32_t ot, area;
    };
    for (const Case& c : {Case{kOt2d, kArea}, Case{kOt2d + 64, kArea + packet_area_size + 0x100}}) {
        SCOPED_TRACE(hex8(c.ot));
        fresh();
        clear_table(c.ot);
        h.write32(gv_ot2d, c.ot);
        h.write32(gv_packet_ptr, c.area);
        const uint32_t banner = c.area + 0x1000;   // a tile already in entry 0
        h.write32(banner, 0x03000000);
        h.write32(banner + 4, 0x60102030);
        h.write32(banner + 8, 0);
        h.write32(banner + 12, 0x00100010);
        h.write32(c.ot, banner & 0x00FFFFFF);
        h.write32(banner, 0x03000000 | ((c.ot + 4) & 0x00FFFFFF));
        for (uint32_t i = 0; i < 4; ++i) h.write32(c.area + 20 * i + 4, 0xAABBCCDD);

        const uint32_t v0 = call(rg_backdrop_draw, {});
        EXPECT_EQ(cursor(), c.area + 92);
        EXPECT_EQ(v0, c.area + 92);

        const auto prims = drawn(c.ot);
        ASSERT_EQ(prims.size(), 6u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[0].packet, c.area + 80);
        EXPECT_EQ(prims[0].mode, 0x123u & 0x9FF);
        const int16_t xs[4] = {224, -32, 96, -160}, ys[4] = {112, 112, -16, -16};
        for (uint32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const GpuPrim& p = prims[1 + i];
            EXPECT_EQ(p.packet, c.area + 20 * (3 - i));
            EXPECT_EQ(p.code, 0x65);
            EXPECT_EQ(h.read8(p.packet + 3), 4u);
            EXPECT_EQ(p.v[0].x, xs[i]);
            EXPECT_EQ(p.v[0].y, ys[i]);
            EXPECT_EQ(p.v[0].u, 0x10);
            EXPECT_EQ(p.v[0].v, 0x20);
            EXPECT_EQ(p.clut, 0x7A40);
            EXPECT_EQ(p.w, 256);
            EXPECT_EQ(p.h, 128);
            EXPECT_EQ(h.read32(p.packet + 4) & 0x00FFFFFF, 0xBBCCDDu) << "the colour bytes stay";
        }
        EXPECT_EQ(prims[5].packet, banner);
        for (const CallRecord& l : links()) EXPECT_EQ(l.arg(0), c.ot);
        ASSERT_EQ(fills().size(), 1u);
        EXPECT_EQ(fills()[0].arg(1), 0u);
        EXPECT_EQ(fills()[0].arg(2), 0u);
        EXPECT_EQ(fills()[0].arg(3), 0x123u);
        EXPECT_EQ(fills()[0].arg(4), 0u);
    }
}

// The texture-page word is passed sign-extended, as the descriptor's s16.
TEST_F(ScreensBackdrop, PageWordPassedAsSigned) {
    image(backdrop_image, 0x8105, 0x7A40, 64, 128, 0, 0);
    call(rg_backdrop_draw, {});
    ASSERT_EQ(fills().size(), 1u);
    EXPECT_EQ(fills()[0].arg(3), 0xFFFF8105u);
}

}  // namespace
