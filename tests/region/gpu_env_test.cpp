// The GPU library's drawing and display environments (region_main 0x80119B84 .. 0x8011A2AB,
// 0x8011C0E4, 0x8011C1A4), their command words and packets (0x8011A2AC .. 0x8011A9BF,
// 0x8011C2A4) and the primitive initialisers (0x8011C1E4, 0x8011C284).
#include <gtest/gtest.h>

#include <vector>

#include "gpu_env_host.h"
#include "guest/region/time.h"

namespace {

using namespace gpu_env_test;

constexpr uint32_t kRec = 0x80180000, kPacket = 0x80180100, kWin = 0x80180200, kCopy = 0x80180300;

class GpuWords : public GpuEnvHost {};

TEST_F(GpuWords, DrawModeWord) {
    struct Case {
        uint32_t on_display, dither, page, word;
    };
    const Case cases[] = {{1, 1, 0xFFFF, 0xE1000FFF}, {0, 1, 10, 0xE100020A}, {0, 0, 0x0A00, 0xE1000800},
                          {2, 0, 0, 0xE1000400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.word));
        EXPECT_EQ(h.call(rg_gp0_draw_mode, {c.on_display, c.dither, c.page}), c.word);
    }
}

TEST_F(GpuWords, TextureWindowWord) {
    EXPECT_EQ(h.call(rg_gp0_tex_window, {0}), 0u) << "no window: 0, not the bare command";
    struct Case {
        int16_t x, y, w, hh;
        uint32_t word;
    };
    const Case cases[] = {{0, 0, 0, 0, 0xE2000000}, {64, 32, 32, 32, 0xE202239C}, {0, 0, 8, 0, 0xE200001F},
                          {264, 0, 256, 0, 0xE2000400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.word));
        write_rect(kWin, c.x, c.y, c.w, c.hh);
        EXPECT_EQ(h.call(rg_gp0_tex_window, {kWin}), c.word);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(GpuWords, AreaCornersAreClampedToTheLimitsAndOffsetIsCut) {
    struct Case {
        uint32_t routine, x, y, word;
    };
    const Case cases[] = {
        {rg_gp0_area_tl, static_cast<uint32_t>(-5), 600, 0xE307FC00},
        {rg_gp0_area_tl, 0, 8, 0xE3002000},
        {rg_gp0_area_tl, static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), 0xE3000000},   // the first below
        {rg_gp0_area_tl, 2000, static_cast<uint32_t>(-3), 0xE30003FF},
        {rg_gp0_area_br, 319, 231, 0xE4039D3F},
        {rg_gp0_area_br, 1023, 511, 0xE407FFFF},           // the last values inside
        {rg_gp0_area_br, 1024, 512, 0xE407FFFF},           // the first outside
        {rg_gp0_area_br, 0x10005, 0xFFFF, 0xE4000005},     // the low halfword, signed
        {rg_gp0_offset, static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), 0xE53FFFFF},
        {rg_gp0_offset, 0, 8, 0xE5004000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.word));
        EXPECT_EQ(h.call(c.routine, {c.x, c.y}), c.word);
    }
}

TEST_F(GpuWords, AreaOffsetAndDrawModePackets) {
    h.write32(kPacket, 0x00ABCDEF);
    write_rect(kRec, 0, 8, 320, 224);
    EXPECT_EQ(h.call(rg_area_packet, {kPacket, kRec}), 0xE4039D3Fu);
    EXPECT_EQ(h.read32(kPacket), 0x02ABCDEFu);
    EXPECT_EQ(h.read32(kPacket + 4), 0xE3002000u);
    EXPECT_EQ(h.read32(kPacket + 8), 0xE4039D3Fu);
    write_rect(kRec, 0, 0, 0, 1);   // w = 0 at x = 0: x - 1 clamped to 0
    h.call(rg_area_packet, {kPacket, kRec});
    EXPECT_EQ(h.read32(kPacket + 8), 0xE4000000u);

    h.write32(kPacket + 32, 0x00123456);
    h.write32(kPacket + 40, 0x77777777);
    write_rect(kRec, -1, -1, 0, 0);
    EXPECT_EQ(h.call(rg_offset_packet, {kPacket + 32, kRec}), 0xE53FFFFFu);
    EXPECT_EQ(h.read32(kPacket + 32), 0x02123456u);
    EXPECT_EQ(h.read32(kPacket + 36), 0xE53FFFFFu);
    EXPECT_EQ(h.read32(kPacket + 40), 0u);

    write_rect(kWin, 64, 32, 32, 32);
    for (auto [window, second] : {std::pair<uint32_t, uint32_t>{0, 0}, {kWin, 0xE202239C}}) {
        SCOPED_TRACE(window);
        h.write32(kPacket + 64, 0x00FFFFFF);
        h.write32(kPacket + 72, 0x99999999);
        h.call(rg_draw_mode_packet, {kPacket + 64, 1, 0, 10, window});
        EXPECT_EQ(h.read32(kPacket + 64), 0x02FFFFFFu);
        EXPECT_EQ(h.read32(kPacket + 68), 0xE100040Au);
        EXPECT_EQ(h.read32(kPacket + 72), second);
    }
    h.call(rg_draw_mode_packet, {kPacket + 64, 0, 7, 0xFFFF, 0});
    EXPECT_EQ(h.read32(kPacket + 68), 0xE1000BFFu);
}

// ---- the environment packet, both forms ----

class GpuEnvPacket : public GpuEnvHost {
protected:
    void write_env(int16_t x, int16_t y, int16_t w, int16_t hh, int16_t ox, int16_t oy, uint8_t clear) {
        write_rect(kRec, x, y, w, hh);
        h.write16(kRec + 8, static_cast<uint16_t>(ox));
        h.write16(kRec + 10, static_cast<uint16_t>(oy));
        write_rect(kRec + 12, 0, 0, 0, 0);
        h.write16(kRec + 20, 10);
        h.write8(kRec + 22, 1);
        h.write8(kRec + 23, 1);
        h.write8(kRec + 24, clear);
        h.write8(kRec + 25, 0x10);
        h.write8(kRec + 26, 0x20);
        h.write8(kRec + 27, 0x30);
    }
    psxhost::Recorded<uint32_t> words(uint32_t at, unsigned n) {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("the words read at", at)};
        for (unsigned i = 0; i < n; ++i) v.push_back(h.read32(at + 4 * i));
        return v;
    }
};

TEST_F(GpuEnvPacket, FillFormsAndLengths) {
    struct Case {
        const char* what;
        uint32_t routine;
        int16_t x, w, hh;
        uint8_t clear;
        uint32_t length;
        std::vector<uint32_t> fill;   // words 7-9
    };
    const Case cases[] = {
        {"apply form, aligned: VRAM fill", rg_env_packet, 0, 320, 224, 1, 9, {0x02302010, 0x00080000, 0x00E00140}},
        {"buffer form: rectangle", rg_env_packet_buffer, 0, 320, 224, 1, 9, {0x60302010, 0x00000000, 0x00E00140}},
        {"apply form, width 300: rectangle", rg_env_packet, 0, 300, 224, 1, 9, {0x60302010, 0x00000000, 0x00E0012C}},
        {"width at the limit: one less", rg_env_packet, 0, 1024, 600, 1, 9, {0x60302010, 0x00000000, 0x01FF03FF}},
        {"negative sizes: 0", rg_env_packet, 64, -4, -4, 1, 9, {0x02302010, 0x00080040, 0x00000000}},
        {"apply form, x off a 64 column: rectangle", rg_env_packet, 8, 64, 16, 1, 9, {0x60302010, 0x00000008, 0x00100040}},
        {"buffer form, over the limits", rg_env_packet_buffer, 0, 2000, 600, 1, 9, {0x60302010, 0x00000000, 0x01FF03FF}},
        {"buffer form, negative sizes", rg_env_packet_buffer, 0, -1, -1, 1, 9, {0x60302010, 0x00000000, 0x00000000}},
        {"no fill", rg_env_packet, 0, 320, 224, 0, 6, {0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A}},
        {"no fill, buffer form", rg_env_packet_buffer, 0, 320, 224, 0, 6, {0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_env(c.x, 8, c.w, c.hh, 0, 8, c.clear);
        for (unsigned i = 0; i < 16; ++i) h.write32(kPacket + 4 * i, 0x5A5A5A5A);
        h.write32(kPacket, 0x00112233);
        EXPECT_EQ(h.call(c.routine, {kPacket, kRec}), c.length);
        EXPECT_EQ(h.read32(kPacket), c.length << 24 | 0x112233) << "the link bits stay";
        const auto w = words(kPacket + 4, 6);
        EXPECT_EQ(w[3], 0xE100060Au);
        EXPECT_EQ(w[4], 0xE2000000u);
        EXPECT_EQ(w[5], 0xE6000000u);
        EXPECT_EQ(w[2], 0xE5004000u);
        EXPECT_EQ(words(kPacket + 28, 3), c.fill);
        EXPECT_EQ(h.read32(kPacket + 40), 0x5A5A5A5Au);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    write_env(0, 8, 320, 224, 0, 8, 0);
    h.call(rg_env_packet, {kPacket, kRec});
    EXPECT_EQ(words(kPacket + 4, 2), (std::vector<uint32_t>{0xE3002000, 0xE4039D3F}));
}

// ---- drawing environment ----

// The lists an applied packet is linked in front of: one end tag each, drawn after the packet.
class GpuDrawEnv : public GpuEnvPacket {
protected:
    void SetUp() override {
        GpuEnvPacket::SetUp();
        for (uint32_t list : {0x80147000u, 0x80147028u}) h.write32(list, 0x00FFFFFF);
    }
};

TEST_F(GpuDrawEnv, DefaultRecordAllowsDrawingOnTheDisplayBelowTheLineLimit) {
    struct Case {
        uint32_t video_mode;
        int32_t hh;
        uint8_t on_display;
    };
    const Case cases[] = {{0, 256, 1}, {0, 257, 0}, {1, 288, 1}, {1, 289, 0}, {0, -1, 1}, {0, 0x10000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video_mode << " " << c.hh);
        h.write32(gv_video_mode, c.video_mode);
        for (unsigned i = 0; i < 23; ++i) h.write32(kRec + 4 * i, 0xA5A5A5A5);
        EXPECT_EQ(h.call(rg_draw_env_default, {kRec, 0, 8, 320, static_cast<uint32_t>(c.hh)}), kRec);
        EXPECT_EQ(h.read8(kRec + draw_env_rec::draw_on_display), c.on_display);
    }
    EXPECT_EQ(words(kRec, 7), (std::vector<uint32_t>{0x00080000, 0x00000140, 0x00080000, 0, 0, 0x0001000A, 0}));
    EXPECT_EQ(h.read32(kRec + draw_env_rec::packet), 0xA5A5A5A5u) << "the packet area is left alone";
    EXPECT_EQ(h.read32(kRec + 88), 0xA5A5A5A5u);
}

TEST_F(GpuDrawEnv, ApplyBuildsEndsAndQueuesThePacketThenKeepsTheRecord) {
    write_env(0, 8, 320, 224, 0, 8, 1);
    h.write32(kRec + 28, 0x00123456);
    EXPECT_EQ(h.call(rg_draw_env_apply, {kRec}), kRec);
    EXPECT_EQ(h.read32(kRec + 28), 0x09FFFFFFu);
    expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_draw_chain, kRec + 28, 64, 0}}});
    EXPECT_EQ(words(lib(gpu_lib_rec::last_draw_env), 23), words(kRec, 23));
    EXPECT_LT(h.calls_to(rg_gpu_enqueue)[0].seq, h.calls_to(rg_copy)[0].seq);
    EXPECT_EQ(h.call(rg_draw_env_get, {kCopy}), kCopy);
    EXPECT_EQ(words(kCopy, 23), words(kRec, 23));
}

// A queue that times out (63 requests held behind a busy channel 2, the check past its
// deadline) is reported and its result dropped: the record is still kept as the last applied.
TEST_F(GpuDrawEnv, ApplyKeepsTheRecordWhenTheQueueTimesOut) {
    hold_channel2();
    write_env(0, 8, 320, 224, 0, 8, 0);
    for (int i = 0; i < 63; ++i) h.call(rg_draw_env_apply, {kRec});
    ASSERT_EQ(queued(), 63u);
    write_env(0, 16, 256, 240, 0, 16, 1);
    timeout_results = {1};
    h.clear_records();
    EXPECT_EQ(h.call(rg_draw_env_apply, {kRec}), kRec);
    EXPECT_FALSE(h.calls_to(region::rg_print).empty()) << "the time-out report";
    EXPECT_EQ(words(lib(gpu_lib_rec::last_draw_env), 23), words(kRec, 23));
}

TEST_F(GpuDrawEnv, ApplyInFrontOfAListSplicesTheLink) {
    write_env(0, 8, 320, 224, 0, 8, 0);
    h.call(rg_draw_env_apply_link, {0x80147028, kRec});
    EXPECT_EQ(h.read32(kRec + 28), 0x06147028u);
    expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_draw_chain, kRec + 28, 64, 0}}});
    EXPECT_EQ(h.read32(lib(gpu_lib_rec::last_draw_env) + 28), 0x06147028u);
}

TEST_F(GpuDrawEnv, ApplyPrintsAtLevelTwoAndAboveBeforeThePacket) {
    write_env(0, 8, 320, 224, 0, 8, 0);
    for (auto [level, lines] : {std::pair<uint8_t, size_t>{0, 0}, {1, 0}, {2, 1}, {255, 1}}) {
        SCOPED_TRACE(int(level));
        set_debug(level);
        h.clear_records();
        h.call(rg_draw_env_apply, {kRec});
        auto p = h.calls_to(kPrintHook);
        ASSERT_EQ(p.size(), lines);
        if (lines) {
            expect_calls(p, {{kPrintHook, {txt_draw_env_apply, kRec}}});
            EXPECT_LT(p[0].seq, h.calls_to(rg_env_packet)[0].seq);
        }
        h.clear_records();
        h.call(rg_draw_env_apply_link, {0x80147000, kRec});
        p = h.calls_to(kPrintHook);
        ASSERT_EQ(p.size(), lines);
        if (lines) expect_calls(p, {{kPrintHook, {txt_draw_env_apply_link, 0x80147000, kRec}}});
    }
}

TEST_F(GpuDrawEnv, ApplyRunAtOnceDrawsTheEnvironmentAndTheFill) {
    write_env(64, 8, 128, 16, 64, 8, 1);
    h.call(rg_draw_env_apply, {kRec});
    EXPECT_EQ(gpu->area_tl, (8u << 10) | 64);
    EXPECT_EQ(gpu->offset, (8u << 11) | 64);
    EXPECT_EQ(gpu->vram->at(64, 8), vram_pixel(0x10, 0x20, 0x30));
    EXPECT_EQ(gpu->vram->at(191, 23), vram_pixel(0x10, 0x20, 0x30));
}

// ---- display environment ----

class GpuDispEnv : public GpuEnvHost {
protected:
    void SetUp() override {
        GpuEnvHost::SetUp();
        for (uint32_t i = 0; i < 20; ++i) h.write8(lib(gpu_lib_rec::last_disp_env) + i, 0xFF);
    }
    void write_disp(uint32_t at, int16_t x, int16_t y, int16_t w, int16_t hh) {
        h.call(rg_disp_env_default, {at, static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(w),
                                     static_cast<uint16_t>(hh)});
    }
    psxhost::Recorded<uint32_t> apply(uint32_t at) {
        gpu->gp1_log.clear();
        EXPECT_EQ(h.call(rg_disp_env_apply, {at}), at);
        return gpu->gp1_log;
    }
    static uint32_t cmd(uint32_t w) { return w >> 24; }
};

TEST_F(GpuDispEnv, DefaultRecord) {
    for (uint32_t i = 0; i < 5; ++i) h.write32(kRec + 4 * i, 0xFFFFFFFF);
    EXPECT_EQ(h.call(rg_disp_env_default, {kRec, 0, 256, 320, 240}), kRec);
    EXPECT_EQ(h.read32(kRec), 0x01000000u);
    EXPECT_EQ(h.read32(kRec + 4), 0x00F00140u);
    for (uint32_t off : {8u, 12u, 16u}) EXPECT_EQ(h.read32(kRec + off), 0u);
}

TEST_F(GpuDispEnv, FirstApplyWritesAllFourWordsThenOnlyWhatChanged) {
    write_disp(kRec, 0, 0, 320, 240);
    const auto first = apply(kRec);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], 0x05000000u);
    EXPECT_EQ(first[1], 0x08000001u);
    EXPECT_EQ(cmd(first[2]), 6u);
    EXPECT_EQ(cmd(first[3]), 7u);
    EXPECT_EQ(h.read8(kRec + disp_env_rec::video_mode), 0u) << "the video-mode byte after the ranges";
    EXPECT_EQ(apply(kRec), (std::vector<uint32_t>{0x05000000})) << "the same record again";
    h.write16(kRec + 8, 4);   // out_rect alone
    const auto out = apply(kRec);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(cmd(out[1]), 6u);
    EXPECT_EQ(cmd(out[2]), 7u);
    h.write16(kRec + 2, 256);   // the buffer swap: the area's y
    const auto swap = apply(kRec);
    ASSERT_EQ(swap.size(), 4u);
    EXPECT_EQ(swap[0], 0x05040000u);
    uint8_t saved[20];
    for (uint32_t i = 0; i < 20; ++i) saved[i] = h.read8(lib(gpu_lib_rec::last_disp_env) + i);
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(saved[i], h.read8(kRec + i));
    EXPECT_EQ(h.call(rg_disp_env_get, {kCopy}), kCopy);
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(h.read8(kCopy + i), saved[i]);
}

TEST_F(GpuDispEnv, DisplayModeFromTheWidthTheLinesAndTheFlags) {
    struct Case {
        int16_t w, hh;
        uint32_t video, interlace, colour24, disp_flag;
        uint32_t mode;
    };
    const Case cases[] = {
        {280, 240, 0, 0, 0, 0, 0x08000000}, {281, 240, 0, 0, 0, 0, 0x08000001}, {352, 240, 0, 0, 0, 0, 0x08000001},
        {353, 240, 0, 0, 0, 0, 0x08000040}, {400, 240, 0, 0, 0, 0, 0x08000040}, {401, 240, 0, 0, 0, 0, 0x08000002},
        {560, 240, 0, 0, 0, 0, 0x08000002}, {561, 240, 0, 0, 0, 0, 0x08000003}, {-5, 240, 0, 0, 0, 0, 0x08000000},
        {256, 256, 0, 0, 0, 0, 0x08000000}, {256, 257, 0, 0, 0, 0, 0x08000024}, {256, 288, 1, 0, 0, 0, 0x08000008},
        {256, 289, 1, 0, 0, 0, 0x0800002C}, {256, 240, 0, 1, 1, 1, 0x080000B0},
    };
    uint32_t at = kRec;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.hh << " video " << c.video);
        h.write32(gv_video_mode, c.video);
        h.write8(lib(gpu_lib_rec::disp_flag), static_cast<uint8_t>(c.disp_flag));
        at ^= 0x40;   // a fresh record each time, so every field differs from the last
        write_disp(at, 0, static_cast<int16_t>(at & 0xFF), c.w, c.hh);
        h.write8(at + disp_env_rec::interlace, static_cast<uint8_t>(c.interlace));
        h.write8(at + disp_env_rec::colour24, static_cast<uint8_t>(c.colour24));
        const auto w = apply(at);
        ASSERT_EQ(w.size(), 4u);
        EXPECT_EQ(w[1], c.mode);
        EXPECT_EQ(h.read8(at + disp_env_rec::video_mode), c.video);
    }
}

TEST_F(GpuDispEnv, RangesFromTheOutputRectangleWithTheirLimits) {
    struct Case {
        uint32_t video;
        int16_t w, ox, oy, ow, oh;
        uint32_t x0, x1, y0, y1;
    };
    const Case cases[] = {
        {0, 320, 0, 0, 0, 0, 608, 3168, 16, 256},                  // the standard range
        {1, 320, 0, 0, 0, 0, 628, 3188, 19, 259},
        {0, 320, 1000, 0, 0, 0, 3250, 3290, 16, 256},             // x0 at its top, x1 at its limit
        {0, 320, 0, 300, 0, 0, 608, 3168, 257, 258},              // y0 at its top, y1 at its limit
        {0, 256, -20, -20, 128, 10, 500, 1688, 16, 18},           // both starts at their bottoms, y1 from y0 + 2
        {0, 256, 0, 0, 1, 0, 608, 648, 16, 256},                  // a span of 10: x1 from x0 + 4u
        {0, 640, 10, 4, 0, 100, 648, 3208, 20, 120},
        {1, 640, 0, 400, 0, 0, 628, 3188, 303, 305},
    };
    uint32_t at = kRec;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << ": " << c.ox << "," << c.oy << " " << c.ow << "x" << c.oh);
        h.write32(gv_video_mode, c.video);
        at ^= 0x40;
        write_disp(at, 0, static_cast<int16_t>(at & 0xFF), c.w, 240);
        write_rect(at + 8, c.ox, c.oy, c.ow, c.oh);
        const auto w = apply(at);
        ASSERT_EQ(w.size(), 4u);
        EXPECT_EQ(w[2], 0x06000000u | (c.x1 & 0xFFF) << 12 | (c.x0 & 0xFFF));
        EXPECT_EQ(w[3], 0x07000000u | (c.y1 & 0x3FF) << 10 | (c.y0 & 0x3FF));
    }
}

TEST_F(GpuDispEnv, APrintFirstAtLevelTwo) {
    set_debug(2);
    write_disp(kRec, 0, 0, 320, 240);
    apply(kRec);
    const auto p = h.calls_to(kPrintHook);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].a[0], txt_disp_env_apply);
    EXPECT_EQ(p[0].a[1], kRec);
    EXPECT_LT(p[0].seq, h.writes_in(kGpuControl, kGpuControl + 4)[0].seq);
}

TEST_F(GpuDispEnv, FieldIsStatusBit31) {
    gpu->field = false;
    EXPECT_EQ(h.call(rg_gpu_field), gpu->status() >> 31);
    gpu->field = true;
    EXPECT_EQ(h.call(rg_gpu_field), 1u);
    EXPECT_EQ(h.call(rg_gpu_field), gpu->status() >> 31);
}

// ---- primitive initialisers ----

TEST_F(GpuWords, ClutIdentifier) {
    struct Case {
        uint32_t x, y, id;
    };
    const Case cases[] = {{0, 0, 0},         {16, 0, 1},          {1008, 0, 63},       {1023, 511, 0x7FFF},
                          {0, 480, 0x7800},  {31, 0, 1},          {static_cast<uint32_t>(-16), 0, 0x3F},
                          {0, 1024, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int32_t>(c.x) << "," << c.y);
        EXPECT_EQ(h.call(rg_clut_id, {c.x, c.y}), c.id);
    }
}

TEST_F(GpuWords, PolyLineInitialiserWritesOnlyItsFixedWords) {
    const uint32_t prim = kPacket;
    const uint32_t before[6] = {0xAA123456, 0xBB102030, 0x00050006, 0x00070008, 0x0009000A, 0x12345678};
    for (uint32_t i = 0; i < 6; ++i) h.write32(prim + 4 * i, before[i]);
    EXPECT_EQ(h.call(rg_polyline3_init, {prim}), 0x48u);
    EXPECT_EQ(h.read32(prim), 0x05123456u);
    EXPECT_EQ(h.read32(prim + 4), 0x48102030u);
    for (uint32_t i = 2; i < 5; ++i) EXPECT_EQ(h.read32(prim + 4 * i), before[i]);
    EXPECT_EQ(h.read32(prim + 20), polyline_end);
}

}  // namespace
