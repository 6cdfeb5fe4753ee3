// The caption block's set-up 0x8013A8A0 and the palette restore 0x8013AA70, run from the
// scenestream module in the reference host. res_store_image and res_load_image work on a
// small test VRAM (rectangles of s16 x, y, w, h; two bytes a pixel).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t kSetUp = 0x8013A8A0, kRestore = 0x8013AA70;
constexpr uint32_t kBlock = 0x80150000;

class Captions : public SceneTest {
protected:
    void configure() override {
        SceneTest::configure();
        vram.clear();
        h.stand_in(res_store_image, [this](Host& host) { transfer(host, false); }, "res_store_image");
        h.stand_in(res_load_image, [this](Host& host) { transfer(host, true); }, "res_load_image");
        h.stand_in_value(res_wait_gpu_idle, 0, "res_wait_gpu_idle");
        // A 16 x 2 rectangle at (320, 500) whose pixels are 0x100 + i.
        h.write16(gv_ss_palette_rect, 320);
        h.write16(gv_ss_palette_rect + 2, 500);
        h.write16(gv_ss_palette_rect + 4, 16);
        h.write16(gv_ss_palette_rect + 6, 2);
        for (int i = 0; i < 32; ++i) vram[{320 + i % 16, 500 + i / 16}] = static_cast<uint16_t>(0x100 + i);
    }
    void transfer(Host& host, bool load) {
        const uint32_t rect = host.arg(0), mem = host.arg(1);
        const int x = static_cast<int16_t>(host.read16(rect)), y = static_cast<int16_t>(host.read16(rect + 2));
        const int w = static_cast<int16_t>(host.read16(rect + 4)), hh = static_cast<int16_t>(host.read16(rect + 6));
        for (int i = 0; i < w * hh; ++i) {
            const std::pair<int, int> at{x + i % w, y + i / w};
            if (load) {
                vram[at] = static_cast<uint16_t>(host.read16(mem + 2 * static_cast<uint32_t>(i)));
            } else {
                host.write16(mem + 2 * static_cast<uint32_t>(i), vram[at]);
            }
        }
    }
    psxhost::Recorded<uint16_t> pixels() {
        psxhost::Recorded<uint16_t> out{"the pixels of the caption palette"};
        for (int i = 0; i < 32; ++i) out.push_back(vram[{320 + i % 16, 500 + i / 16}]);
        return out;
    }
    // A block of captions: entry k's text at its offset, with its length in caption_rec.lines.
    void block(int32_t count, const std::vector<std::string>& texts) {
        h.write32(kBlock, static_cast<uint32_t>(count));
        uint32_t ofs = 4 + 8 * static_cast<uint32_t>(texts.size()) + 4;
        for (size_t k = 0; k < texts.size(); ++k) {
            const uint32_t e = kBlock + 4 + 8 * static_cast<uint32_t>(k);
            h.write16(e + caption_rec::first, 10 * k);
            h.write16(e + caption_rec::last, 10 * k + 9);
            h.write16(e + caption_rec::text_ofs, ofs);
            h.write16(e + caption_rec::lines, static_cast<uint32_t>(texts[k].size()));
            h.write_bytes(kBlock + ofs, texts[k].data(), texts[k].size());
            h.write8(kBlock + ofs + static_cast<uint32_t>(texts[k].size()), 0x7F);   // just past the text
            ofs += static_cast<uint32_t>(texts[k].size()) + 2;
        }
    }
    std::string text(uint32_t k, size_t n) {
        const uint32_t e = kBlock + 4 + 8 * k;
        const std::vector<uint8_t> b = h.read_bytes(kBlock + h.read16(e + caption_rec::text_ofs), n + 1);
        return std::string(b.begin(), b.end());
    }
    uint32_t lines(uint32_t k) { return h.read16(kBlock + 4 + 8 * k + caption_rec::lines); }

    std::map<std::pair<int, int>, uint16_t> vram;
};

const std::vector<uint16_t> kPalette = {
    0, 0x421, 0x421, 0x421, 0, 0x421, 0x421, 0x421, 0, 0x421, 0x421, 0x421, 0, 0x421, 0x421, 0x421,
    0, 0, 0, 0, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421, 0x421};

TEST_F(Captions, LineBreaksAfterATextByteBecomeStringEnds) {
    struct Case {
        std::string text, after;
        uint32_t lines;
    };
    const Case cases[] = {
        {"", "", 1},
        {"HELLO", "HELLO", 1},
        {"A\rB\r", std::string("A\0B\0", 4), 3},              // a final break counts
        {"\rAB", "\rAB", 1},                                   // at index 0: kept
        {"A\x0F\rB", "A\x0F\rB", 1},                           // after a byte below 16: kept
        {"A\r\rB", std::string("A\0\rB", 4), 2},               // of two in a row only the first
        {"A\x10\r", std::string("A\x10\0", 3), 2},             // 16 is a text byte
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.text);
    block(static_cast<int32_t>(texts.size()), texts);
    h.call(kSetUp, {kBlock});
    for (uint32_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text(k, cases[k].text.size()), cases[k].after + "\x7F");
        EXPECT_EQ(lines(k), cases[k].lines);
        EXPECT_EQ(h.read16(kBlock + 4 + 8 * k + caption_rec::first), 10 * k);   // the range is left
        EXPECT_EQ(h.read16(kBlock + 4 + 8 * k + caption_rec::last), 10 * k + 9);
    }
    EXPECT_EQ(h.read32(gv_ss_caption_list), kBlock + 4);
    EXPECT_EQ(h.read32(gv_ss_caption_index), 0u);
    EXPECT_EQ(h.read32(gv_ss_caption_count), static_cast<uint32_t>(std::size(cases)));
}

TEST_F(Captions, LineCountIsKeptModulo256) {
    std::string many;
    for (int k = 0; k < 255; ++k) many += "A\r";
    std::string fewer;
    for (int k = 0; k < 254; ++k) fewer += "A\r";
    block(2, {many, fewer});
    h.call(kSetUp, {kBlock});
    EXPECT_EQ(lines(0), 0u);      // 256
    EXPECT_EQ(lines(1), 255u);
}

TEST_F(Captions, NoEntriesAreTouchedForACountOfZeroOrLess) {
    for (int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        configure();
        block(count, {"A\rB"});
        h.write32(gv_ss_caption_index, 7);
        h.call(kSetUp, {kBlock});
        EXPECT_EQ(text(0, 3), "A\rB\x7F");
        EXPECT_EQ(lines(0), 3u);
        EXPECT_EQ(h.read32(gv_ss_caption_count), static_cast<uint32_t>(count));
        EXPECT_EQ(h.read32(gv_ss_caption_index), 0u);
        EXPECT_EQ(h.read32(gv_ss_caption_list), kBlock + 4);
        EXPECT_EQ(pixels(), kPalette);
    }
}

TEST_F(Captions, PaletteIsSavedReplacedAndPutBack) {
    const auto before = pixels();
    block(0, {});
    h.call(kSetUp, {kBlock});
    EXPECT_EQ(pixels(), kPalette);
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(h.read16(gv_ss_palette_save + 2 * i), before[i]) << i;
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_store_image, res_load_image, res_wait_gpu_idle}));
    EXPECT_EQ(h.calls_to(res_store_image)[0].arg(1), gv_ss_palette_save);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle)[0].arg(0), 0u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);

    h.clear_records();
    h.call(kRestore);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_load_image, res_wait_gpu_idle}));
    EXPECT_EQ(h.calls_to(res_load_image)[0].arg(1), gv_ss_palette_save);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle)[0].arg(0), 0u);
    EXPECT_TRUE(h.writes_in(gv_ss_palette_rect, gv_ss_palette_rect + 8).empty());
    EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
}

TEST_F(Captions, RestoreWithoutASetUpLoadsTheBuffersContents) {
    for (uint32_t i = 0; i < 32; ++i) h.write16(gv_ss_palette_save + 2 * i, 0x7000 + i);
    h.call(kRestore);
    const auto now = pixels();
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(now[i], 0x7000 + i) << i;
}

}  // namespace
