// The region program's TIM image upload (0x80110690), run from region_main in the reference
// host: the rectangles and data handed to the upload, the CLUT word's position and the
// fourteen result halfwords.
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "screen_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;
namespace tr = tim_result;

constexpr uint32_t kTim = 0x80170000;

// A TIM as the upload reads it: id, flags, the colour-table block when there is one (its
// length field given), the image block.
struct Tim {
    uint32_t flags;
    uint32_t clut_length;
    uint16_t cx, cy, cw, ch;
    uint16_t ix, iy, iw, ih;
};

class TimUpload : public ScreenHost {
protected:
    void SetUp() override {
        ScreenHost::SetUp();
        const uint16_t factors[8] = {4, 2, 1, 0, 0, 0, 0, 0};
        for (uint32_t i = 0; i < 8; ++i) h.write16(gv_tim_texel_factor + 2 * i, factors[i]);
        // The GPU library reset on its GPU, the interrupt service running.
        h.set_critical(true);
        ASSERT_EQ(call(rg_intr_start_front, {}), gv_intr_state);
        EXPECT_EQ(call(rg_gpu_reset, {0}), 1u);
        fresh();
    }
    // Writes the TIM; returns the address of the image block.
    uint32_t put(const Tim& t) {
        h.write32(kTim, 0x10);
        h.write32(kTim + 4, t.flags);
        uint32_t image = kTim + 8;
        if (t.flags & 8) {
            h.write32(kTim + 8, t.clut_length);
            h.write16(kTim + 12, t.cx);
            h.write16(kTim + 14, t.cy);
            h.write16(kTim + 16, t.cw);
            h.write16(kTim + 18, t.ch);
            image = kTim + 8 + 2 * static_cast<uint32_t>(static_cast<int32_t>(t.clut_length) / 2);
        }
        h.write32(image, 0x12345678);   // not read
        h.write16(image + 4, t.ix);
        h.write16(image + 6, t.iy);
        h.write16(image + 8, t.iw);
        h.write16(image + 10, t.ih);
        return image;
    }
    // A block's pixels: distinct values from its first one.
    void fill_block(uint32_t at, int w, int hh) {
        for (int i = 0; i < w * hh; ++i) h.write16(at + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(0x4000 + at % 97 + i));
    }
    std::vector<uint16_t> results() {
        std::vector<uint16_t> v;
        for (uint32_t a : {tr::clut_h, tr::clut_word, tr::image_h, tr::clut_w, tr::clut_x, tr::clut_y, tr::tpage, tr::image_w,
                           tr::image_x, tr::image_y, tr::uv_tl, tr::uv_tr, tr::uv_bl, tr::uv_br})
            v.push_back(static_cast<uint16_t>(h.read16(a)));
        return v;
    }
};

TEST_F(TimUpload, Exports) {
    expect_exports(module(), {rg_tim_upload, {}});
    expect_refused_entry(h, rg_tim_upload, rg_tim_upload + 2, rg_tim_upload);
}

TEST_F(TimUpload, NotATim) {
    for (uint32_t id : {0x00u, 0x11u, 0x10000010u}) {
        SCOPED_TRACE(id);
        put({2, 0, 0, 0, 0, 0, 0, 0, 16, 16});
        h.write32(kTim, id);
        h.write16(tr::tpage, 0x1234);
        EXPECT_EQ(call(rg_tim_upload, {kTim, 640, 0, 0, 0}), 1u);
        EXPECT_TRUE(uploads().empty());
        EXPECT_EQ(h.read16(tr::tpage), 0x1234u);
        EXPECT_TRUE(h.calls_to(rg_clut_id).empty());
    }
}

// Positions from the arguments or, when negative as 16 bits, from the blocks; the results
// describe the image and colour table uploaded.
TEST_F(TimUpload, Uploads) {
    struct Case {
        const char* what;
        Tim tim;
        uint32_t a1, a2, a3, a5;
        std::vector<Upload> uploads;   // data as offsets from kTim of the first pixel
        std::vector<uint16_t> results;
        int clut_word_calls;
    };
    const Case cases[] = {
        {"16-bit, no colour table, at (640, 0)", {2, 0, 0, 0, 0, 0, 1, 2, 16, 32}, 640, 0, 0xFFFF, 0,
         {{640, 0, 16, 32, 20}},
         {0xFFFF, 0xFFFF, 32, 0xFFFF, 0xFFFF, 0xFFFF, 0x10A, 16, 640, 0, 0x0000, 0x000F, 0x1F00, 0x1F0F}, 0},
        {"4-bit with colour table: main's second image", {8, 44, 9, 9, 16, 1, 1, 2, 16, 64}, 512, 256, 512, 511,
         {{512, 511, 16, 1, 20}, {512, 256, 16, 64, 52 + 12}},
         {1, 0x7FE0, 64, 16, 512, 511, 0x18, 16, 512, 256, 0x0000, 0x003F, 0x3F00, 0x3F3F}, 1},
        {"positions from the file", {9, 44, 768, 510, 16, 1, 576, 768, 8, 16}, 0xFFFFFFFF, 5, 0x8000, 7,
         {{768, 510, 16, 1, 20}, {576, 768, 8, 16, 64}},
         {1, static_cast<uint16_t>((510 << 6) | 48), 16, 16, 768, 510, 0x899, 8, 576, 768, 0x0000, 0x000F, 0x0F00, 0x0F0F}, 1},
        {"image from the file, colour table from the arguments", {8, 44, 0, 0, 16, 1, 700, 300, 4, 4}, 0x18000, 0, 32, 0x12340100,
         {{32, 0x100, 16, 1, 20}, {700, 300, 4, 4, 64}},
         {1, static_cast<uint16_t>((0x100 << 6) | 2), 4, 16, 32, 0x100, 0x1A, 4, 700, 300, 0x2CF0, 0x2CFF, 0x2FF0, 0x2FFF}, 1},
        {"odd colour-table length", {8, 45, 0, 0, 16, 1, 0, 0, 1, 1}, 63, 511, 0, 480,
         {{0, 480, 16, 1, 20}, {63, 511, 1, 1, 64}},
         {1, 480 << 6, 1, 16, 0, 480, 0x10, 1, 63, 511, 0xFFFC, 0xFFFF, 0xFFFC, 0xFFFF}, 1},
        {"u carries into v", {1, 0, 0, 0, 0, 0, 0, 0, 100, 2}, 63, 10, 0xFFFF, 0,
         {{63, 10, 100, 2, 20}},
         {0xFFFF, 0xFFFF, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0x80, 100, 63, 10, 0x0A7E, 0x0B45, 0x0B7E, 0x0C45}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        put(c.tim);
        for (const Upload& u : c.uploads) fill_block(kTim + u.data, u.w, u.h);
        EXPECT_EQ(call(rg_tim_upload, {kTim, c.a1, c.a2, c.a3, c.a5}), 0u);
        EXPECT_EQ(call(rg_gpu_sync, {0}), 0u);
        // The rectangles reach the GPU, each with the block's pixels.
        std::vector<Upload> want = c.uploads;
        for (Upload& u : want) u.data = 0;
        EXPECT_EQ(uploads(), want);
        for (const Upload& u : c.uploads) {
            for (int i = 0; i < u.w * u.h; ++i) {
                ASSERT_EQ(gpu->vram->at((u.x + i % u.w) & 1023, (u.y + i / u.w) & 511),
                          h.read16(kTim + u.data + 2 * static_cast<uint32_t>(i))) << i;
            }
        }
        EXPECT_EQ(results(), c.results);
        const auto words = h.calls_to(rg_clut_id);
        ASSERT_EQ(words.size(), static_cast<size_t>(c.clut_word_calls));
        if (!words.empty()) {
            EXPECT_EQ(words[0].arg(0), static_cast<uint32_t>(static_cast<int16_t>(c.results[4])));
            EXPECT_EQ(words[0].arg(1), static_cast<uint32_t>(static_cast<int16_t>(c.results[5])));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
