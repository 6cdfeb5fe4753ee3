// The scene's VRAM rectangles run from the scenestream module in the reference host: their
// save and restore (0x8013BA80) through the host's VRAM, and the tile copy (0x8013BBA8)
// that fills them from the picture.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/hardware/vram.h"
#include "prims_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t save_restore = 0x8013BA80;
constexpr uint32_t tile_copy = 0x8013BBA8;

struct Rect {
    int16_t x, y, w, h;
};

class VramRects : public ScenePrimsTest {
protected:
    void SetUp() override {
        ScenePrimsTest::SetUp();
        vram = install_vram(h);
    }
    void set_rects(const std::array<Rect, 6>& rects) {
        for (uint32_t i = 0; i < 6; ++i) {
            const Rect& r = rects[i];
            const uint32_t e = scene_vram_rects + 8 * i;
            h.write16(e, static_cast<uint16_t>(r.x));
            h.write16(e + 2, static_cast<uint16_t>(r.y));
            h.write16(e + 4, static_cast<uint16_t>(r.w));
            h.write16(e + 6, static_cast<uint16_t>(r.h));
        }
    }
    static VramRect vr(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
    // Every pixel of the rectangle a pattern of its own.
    void paint(const Rect& r, uint16_t seed) {
        std::vector<uint16_t> px(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint16_t>(seed + 7 * i);
        vram->write(vr(r), px);
    }

    std::shared_ptr<Vram> vram;
};

TEST_F(VramRects, RestorePutsBackEveryRectangleAsSaved) {
    struct Case {
        const char* what;
        std::array<Rect, 6> rects;
        std::array<uint32_t, 6> offsets;   // of each rectangle in the save buffer
        uint32_t restore_with;
    };
    const Case cases[] = {
        {"even pixel counts",
         {{{0, 0, 64, 32}, {64, 0, 64, 32}, {128, 0, 16, 2}, {200, 40, 2, 1}, {300, 100, 10, 10}, {900, 500, 4, 4}}},
         {0, 4096, 8192, 8256, 8260, 8460},
         1},
        // An odd count takes a whole last word: the next rectangle starts after it.
        {"odd pixel counts",
         {{{0, 0, 3, 3}, {8, 0, 1, 1}, {16, 0, 5, 1}, {24, 0, 2, 2}, {32, 0, 7, 3}, {48, 0, 1, 1}}},
         {0, 20, 24, 36, 44, 88},
         0x80000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        set_rects(c.rects);
        for (uint16_t i = 0; i < 6; ++i) paint(c.rects[i], static_cast<uint16_t>(0x1000 * (i + 1)));
        psxhost::Recorded<std::vector<uint16_t>> before{"the rectangles' pixels before the save"};
        for (const Rect& r : c.rects) before.push_back(vram->read(vr(r)));

        h.write32(scene_vram_rect_count, 2);
        h.call(save_restore, {0});
        EXPECT_EQ(h.read32(scene_vram_rect_count), 6u);
        const auto stores = h.calls_to(res_store_image);
        ASSERT_EQ(stores.size(), 6u);
        for (uint32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(stores[i].arg(0), scene_vram_rects + 8 * i);
            EXPECT_EQ(stores[i].arg(1), scene_vram_save_buf + c.offsets[i]) << i;
        }

        for (const Rect& r : c.rects) vram->fill(vr(r), 0x7FFF);   // the scene draws over them
        h.call(save_restore, {c.restore_with});
        const auto loads = h.calls_to(res_load_image);
        ASSERT_EQ(loads.size(), 6u);
        for (uint32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(loads[i].arg(1), stores[i].arg(1)) << i;
            EXPECT_EQ(vram->read(vr(c.rects[i])), before[i]) << "rectangle " << i;
        }
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(VramRects, CountIsReadAgainAfterEveryTransferAndTheFirstIsAlwaysMade) {
    set_rects({{{0, 0, 2, 2}, {2, 0, 2, 2}, {4, 0, 2, 2}, {6, 0, 2, 2}, {8, 0, 2, 2}, {10, 0, 2, 2}}});
    struct Case {
        uint32_t count_after_first;
        size_t transfers;
    };
    for (const Case& c : {Case{3, 3}, Case{0, 1}, Case{0xFFFFFFFF, 1}, Case{6, 6}}) {
        SCOPED_TRACE(c.count_after_first);
        h.clear_records();
        h.stand_in(
            res_store_image,
            [c](Host& host) {
                host.write32(scene_vram_rect_count, c.count_after_first);
                host.ret(0);
            },
            "res_store_image");
        h.call(save_restore, {0});
        EXPECT_EQ(h.calls_to(res_store_image).size(), c.transfers);
    }
}

TEST_F(VramRects, TileCopyQueuesOneTileIntoEachRectangleThenTheDrawingState) {
    set_rects({{{700, 10, 64, 64}, {-5, 300, 1, 1}, {800, 20, 8, 8}, {0, 0, 0, 0}, {1000, 500, 2, 2}, {512, 256, 4, 4}}});
    h.write16(scene_tile_rect, 999);                          // x and y are replaced
    h.write16(scene_tile_rect + 2, 999);
    h.write16(scene_tile_rect + 4, 48);
    h.write16(scene_tile_rect + 6, 24);
    h.write16(ss_draw_env0 + draw_env_rec::ofs_y, 16);
    h.write16(ss_draw_env1 + draw_env_rec::ofs_y, 272);
    struct Case {
        uint32_t buffer;
        int16_t y;
    };
    for (const Case& c : {Case{0, 16}, Case{1, 272}}) {
        SCOPED_TRACE(c.buffer);
        reset();
        h.write32(kBufIndex, c.buffer);
        h.write32(scene_vram_rect_count, 6);
        h.call(tile_copy, {0x1234, 0x5678});
        const int16_t dx[6] = {700, -5, 800, 0, 1000, 512}, dy[6] = {10, 300, 20, 0, 500, 256};
        ASSERT_EQ(copies.size(), 6u);
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(copies[i], (CopyCall{kPackets + 24 * i, static_cast<int16_t>(64 * i), c.y, 48, 24, dx[i], dy[i]}));
        EXPECT_EQ(packet_ptr(), kPackets + 156);
        ASSERT_EQ(h.calls_to(res_init_flag_prim).size(), 1u);
        EXPECT_EQ(h.calls_to(res_init_flag_prim)[0].arg(1), 1u);
        std::vector<Drawn> want{{kPackets + 144, 0}};
        for (uint32_t i = 6; i-- > 0;) want.push_back({kPackets + 24 * i, 0});
        EXPECT_EQ(drawn(c.buffer), want) << "drawing state first, then the tiles from the last";
        EXPECT_TRUE(drawn(c.buffer ^ 1).empty());
    }
}

TEST_F(VramRects, TileCopyWithNoRectanglesQueuesOnlyTheDrawingState) {
    for (uint32_t count : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        reset();
        h.write32(scene_vram_rect_count, count);
        h.call(tile_copy);
        EXPECT_TRUE(copies.empty());
        EXPECT_EQ(packet_ptr(), kPackets + 12);
        EXPECT_EQ(drawn(0), (std::vector<Drawn>{{kPackets, 0}}));
    }
}

TEST_F(VramRects, TileCopyKeepsTheSavedRegisters) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5};
    for (unsigned r : saved) h.set_reg(r, 0x3000 + r);
    h.write32(scene_vram_rect_count, 2);
    h.call(tile_copy);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x3000 + r) << r;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
