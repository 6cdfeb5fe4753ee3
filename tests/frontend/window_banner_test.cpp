// Window (0x80136160), standard window (0x80139A3C) and banner (0x80139570), run from
// the frontend module in the reference host and checked on the quads they link into
// the ordering table.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixture.h"
#include "guest/frontend/records.h"
#include "host/testing/guest_data.h"

namespace {

using namespace fetest;

constexpr uint32_t draw_window = 0x80136160;
constexpr uint32_t standard_window = 0x80139A3C;
constexpr uint32_t draw_banner = 0x80139570;
// The case blocks of the window, one per quad index, as fe_window_cases names them.
constexpr uint32_t window_cases[6] = {0x80136350, 0x80136394, 0x801363D8, 0x8013641C, 0x8013645C, 0x8013649C};

// A quad as the tests expect it: edges, texel lines, and the top/bottom blue.
struct Quad {
    int16_t l, r, t, b;
    uint8_t ul, ur, vt, vb;
    uint32_t top_blue, bottom_blue;
};

void expect_quad(const GpuPrim& p, const Quad& q) {
    ASSERT_EQ(p.v.size(), 4u);
    const int16_t xs[4] = {q.l, q.r, q.l, q.r};
    const int16_t ys[4] = {q.t, q.t, q.b, q.b};
    const uint8_t us[4] = {q.ul, q.ur, q.ul, q.ur};
    const uint8_t vs[4] = {q.vt, q.vt, q.vb, q.vb};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p.v[k].x, xs[k]);
        EXPECT_EQ(p.v[k].y, ys[k]);
        EXPECT_EQ(p.v[k].u, us[k]);
        EXPECT_EQ(p.v[k].v, vs[k]);
    }
}

class Window : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        GuestData cases(h, fe_window_cases);
        for (uint32_t c : window_cases) cases.u32(c);
    }

    // The six quads in the order they were linked (quad index 0..5).
    psxhost::Recorded<GpuPrim> quads_by_index() {
        return in_link_order(drawn(), "the quads by index");
    }

    void expect_window(const Quad (&q)[6]) {
        const auto quads = quads_by_index();
        ASSERT_EQ(quads.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const GpuPrim& p = quads[k];
            EXPECT_EQ(p.packet, kPacketArea + 52 * k);
            EXPECT_EQ(p.kind, GpuPrim::Kind::ShadedTexturedQuad);
            EXPECT_EQ(p.code, 0x3E);
            EXPECT_EQ(h.read8(p.packet + 3), 12u);
            EXPECT_EQ(p.clut, 0x77AB);
            EXPECT_EQ(p.tpage, 0x003A);
            expect_quad(p, q[k]);
            EXPECT_EQ(p.v[0].color, q[k].top_blue << 16);
            EXPECT_EQ(p.v[1].color, q[k].top_blue << 16);
            EXPECT_EQ(p.v[2].color, q[k].bottom_blue << 16);
            EXPECT_EQ(p.v[3].color, q[k].bottom_blue << 16);
            // Bytes the routine leaves alone.
            for (uint32_t off : {19u, 31u, 38u, 39u, 43u, 50u, 51u}) EXPECT_EQ(h.read8(p.packet + off), kMarker) << off;
        }
        EXPECT_EQ(packet_ptr(), kPacketArea + 312);
    }
};

TEST_F(Window, StandardWindowDrawsTheTopBandAndTheBody) {
    EXPECT_EQ(h.call(standard_window), 0u);
    ASSERT_TRUE(h.faults().empty());
    const auto calls = h.calls_to(draw_window);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::vector<uint32_t>(calls[0].a, calls[0].a + 4), (std::vector<uint32_t>{12, 20, 352, 196}));
    EXPECT_EQ(calls[0].v0, 0u);
    // 1600 / 204 = 7, 200 / 204 = 0, 36000 / 204 = 176. Nothing reaches y + h = 216.
    const Quad q[6] = {
        {12, 20, 20, 28, 128, 136, 160, 168, 200, 193},    // top-left corner
        {356, 364, 20, 28, 144, 152, 160, 168, 200, 193},  // top-right corner
        {20, 356, 20, 28, 136, 144, 160, 168, 200, 193},   // top edge
        {12, 20, 28, 208, 128, 136, 168, 176, 200, 24},    // left edge
        {356, 364, 28, 208, 144, 152, 168, 176, 200, 24},  // right edge
        {20, 356, 28, 208, 136, 144, 168, 176, 200, 24},   // body
    };
    expect_window(q);
}

TEST_F(Window, BluesFollowTheHeightWithTheProcessorsDivision) {
    struct Case {
        int32_t h;
        uint32_t band_bottom, body_top, body_bottom;
    };
    const Case cases[] = {
        {196, 193, 200, 24},
        {100, 186, 199, 45},
        {16, 134, 192, 200},
        {0, 0, 175, 88},      // body bottom 600, stored as its low 8 bits
        {-8, 201, 201, 199},  // divisor 0: the quotient is -1, or 1 for the negative 200 * (h - 16)
        {-9, 8, 144, 64},     // divisor -1: 1800, 400 and -4800, each cut to 8 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        reset();
        EXPECT_EQ(h.call(draw_window, {0, 0, 40, static_cast<uint32_t>(c.h)}), 0u);
        ASSERT_TRUE(h.faults().empty());
        const auto quads = quads_by_index();
        ASSERT_EQ(quads.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const uint32_t top = k < 3 ? 200 : c.body_top;
            const uint32_t bottom = k < 3 ? c.band_bottom : c.body_bottom;
            EXPECT_EQ(quads[k].v[0].color, top << 16);
            EXPECT_EQ(quads[k].v[1].color, top << 16);
            EXPECT_EQ(quads[k].v[2].color, bottom << 16);
            EXPECT_EQ(quads[k].v[3].color, bottom << 16);
        }
    }
}

TEST_F(Window, SmallOrFarWindowsAreBuiltAsComputed) {
    // w 10, h 4: the inner lines cross (x + w - 8 left of x + 8, y + h - 8 above y + 8);
    // x is stored as its low 16 bits.
    EXPECT_EQ(h.call(draw_window, {0x12340, static_cast<uint32_t>(-20), 10, 4}), 0u);
    const int16_t x = 0x2340;
    const Quad q[6] = {
        {x, x + 8, -20, -12, 128, 136, 160, 168, 200, 200 - 1600 / 12},
        {x + 2, x + 10, -20, -12, 144, 152, 160, 168, 200, 200 - 1600 / 12},
        {x + 8, x + 2, -20, -12, 136, 144, 160, 168, 200, 200 - 1600 / 12},
        {x, x + 8, -12, -24, 128, 136, 168, 176, 200 - 200 / 12, (200 + 2400 / 12) & 0xFF},
        {x + 2, x + 10, -12, -24, 144, 152, 168, 176, 200 - 200 / 12, (200 + 2400 / 12) & 0xFF},
        {x + 8, x + 2, -12, -24, 136, 144, 168, 176, 200 - 200 / 12, (200 + 2400 / 12) & 0xFF},
    };
    expect_window(q);
}

TEST_F(Window, EachQuadIsBuiltByTheCaseItsTableWordNames) {
    // Every word names the top-left case: six top-left quads, coloured by their index.
    GuestData cases(h, fe_window_cases);
    for (int k = 0; k < 6; ++k) cases.u32(window_cases[0]);
    h.call(draw_window, {100, 50, 60, 40});
    const auto quads = quads_by_index();
    ASSERT_EQ(quads.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        expect_quad(quads[k], {100, 108, 50, 58, 128, 136, 160, 168, 0, 0});
        EXPECT_EQ(quads[k].v[0].color, (k < 3 ? 200u : 200u - 200 / 48) << 16);
    }
}

TEST_F(Window, LinksIntoTheEntryOtPtrNamesKeepingItsTopByte) {
    h.write32(kOtEntry, 0x7F000000 | kOtEnd);
    h.call(draw_window, {0, 0, 32, 32});
    EXPECT_EQ(h.read32(kOtEntry), 0x7F000000u | ((kPacketArea + 5 * 52) & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPacketArea), 0x0C000000u | kOtEnd);
    EXPECT_EQ(h.read32(kPacketArea + 52), 0x0C000000u | (kPacketArea & 0xFFFFFF));
}

TEST_F(Window, StandardWindowResumesAfterItsCallThroughItsWrapper) {
    const uint32_t sp = kDefaultStackTop - 24;
    h.write32(sp + 16, kReturnSentinel);
    h.set_reg(reg::v0, 0x55);
    h.start(0x80139A58);
    h.set_reg(reg::sp, sp);
    EXPECT_EQ(h.run(), Outcome::Returned);
    EXPECT_EQ(h.reg(reg::v0), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x80139A58}));
    EXPECT_TRUE(h.call_sequence().empty());
}

// ---- banner ----

constexpr uint32_t kBufferOt[2] = {gv_main + main_rec::buf + frame_buf_rec::ot,
                                   gv_main + main_rec::buf + frame_buf_rec::size + frame_buf_rec::ot};

class Banner : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        h.write32(kBufferOt[0], kOtEnd);
        h.write32(kBufferOt[1], kOtEnd);
    }

    void set_texture(uint16_t clut, uint8_t u, uint8_t v) { GuestData(h, fe_bar_tex).u16(clut).u8(u).u8(v); }

    // The quads of the bar in the order they were linked: left cap, tiles, right cap.
    psxhost::Recorded<GpuPrim> linked(uint32_t buffer) {
        return in_link_order(walk_ot(h, kBufferOt[buffer], 1), "the quads in the order they were linked");
    }

    void expect_bar(uint32_t buffer, int16_t x, int16_t y, uint16_t clut, uint8_t u, uint8_t v) {
        const auto quads = linked(buffer);
        ASSERT_EQ(quads.size(), 18u);
        for (int i = 0; i < 18; ++i) {
            SCOPED_TRACE(i);
            const GpuPrim& p = quads[i];
            EXPECT_EQ(p.packet, kPacketArea + 40 * i);
            EXPECT_EQ(p.kind, GpuPrim::Kind::TexturedQuad);
            EXPECT_EQ(p.code, 0x2D);
            EXPECT_EQ(h.read8(p.packet + 3), 9u);
            EXPECT_EQ(p.clut, clut);
            EXPECT_EQ(p.tpage, 8);
            EXPECT_EQ(p.color, 0xCCCCCCu);  // raw texture: the colour is not written
            Quad q{};
            if (i == 0) {
                q = {x, static_cast<int16_t>(x + 8), y, y, u, static_cast<uint8_t>(u + 7), 0, 0, 0, 0};
            } else if (i < 17) {
                const int16_t l = static_cast<int16_t>(x + 8 + 16 * (i - 1));
                q = {l, static_cast<int16_t>(l + 16), y, y, static_cast<uint8_t>(u + 8), static_cast<uint8_t>(u + 23),
                     0, 0, 0, 0};
            } else {
                q = {static_cast<int16_t>(x + 264), static_cast<int16_t>(x + 272), y, y, static_cast<uint8_t>(u + 24),
                     static_cast<uint8_t>(u + 31), 0, 0, 0, 0};
            }
            q.b = static_cast<int16_t>(y + 48);
            q.vt = v;
            q.vb = static_cast<uint8_t>(v + 47);
            expect_quad(p, q);
            for (uint32_t off : {30u, 31u, 38u, 39u}) EXPECT_EQ(h.read8(p.packet + off), kMarker) << off;
        }
        EXPECT_EQ(packet_ptr(), kPacketArea + 720);
    }
};

TEST_F(Banner, DrawsCapsAndSixteenTilesIntoTheCurrentBuffersFirstEntry) {
    set_texture(0x1234, 16, 64);
    const uint32_t text_entry = h.read32(kOtEntry);
    EXPECT_EQ(h.call(draw_banner, {56, 72}), 0u);
    ASSERT_TRUE(h.faults().empty());
    expect_bar(0, 56, 72, 0x1234, 16, 64);
    EXPECT_EQ(h.read32(kBufferOt[1]), kOtEnd);
    EXPECT_EQ(h.read32(kOtEntry), text_entry);  // main_rec.ot_ptr's entry is not used
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(Banner, OtherBufferAndTexelsWrappingAtEightBits) {
    h.write32(kBufIndex, 1);
    h.write32(kBufferOt[1], 0x7F000000 | kOtEnd);
    set_texture(0x7FC0, 240, 220);
    h.call(draw_banner, {96, static_cast<uint32_t>(-10)});
    EXPECT_EQ(h.read32(kBufferOt[1]) >> 24, 0x7Fu);
    h.write32(kBufferOt[1], h.read32(kBufferOt[1]) & 0xFFFFFF);  // for the walk
    expect_bar(1, 96, -10, 0x7FC0, 240, 220);
    EXPECT_EQ(h.read32(kBufferOt[0]), kOtEnd);
}

}  // namespace
