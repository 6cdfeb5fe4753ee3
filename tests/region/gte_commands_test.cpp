// The GTE library's register loaders and single-command wrappers on the host GTE.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/gte.h"
#include "guest/region/gte.h"
#include "host/hardware/gte/gte.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kIn = 0x80150000, kIn2 = 0x80150020, kIn3 = 0x80150040, kOut = 0x80150100, kOut2 = 0x80150110,
                   kOut3 = 0x80150120, kMat = 0x80150200;

uint32_t pack(int32_t x, int32_t y) { return (static_cast<uint32_t>(x) & 0xFFFF) | static_cast<uint32_t>(y) << 16; }

class GteCommands : public RegionHost {
protected:
    uint32_t* ctrl() { return h.cpu().gte_ctrl; }
    uint32_t* data() { return h.cpu().gte_data; }
    void put_words(uint32_t at, const std::vector<uint32_t>& w) {
        for (size_t i = 0; i < w.size(); ++i) h.write32(at + 4 * static_cast<uint32_t>(i), w[i]);
    }
    psxhost::Recorded<uint32_t> words(uint32_t at, size_t n) {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("the words read at", at)};
        for (size_t i = 0; i < n; ++i) v.push_back(h.read32(at + 4 * static_cast<uint32_t>(i)));
        return v;
    }
    // The identity rotation, no translation, H = 1000, offsets 0 and a depth cue giving 2048.
    void set_view() {
        put_words(kMat, {4096, 0, 4096, 0, 4096, 0, 0, 0});
        h.call(rg_load_rotation, {kMat});
        h.call(rg_load_translation, {kMat});
        h.call(rg_set_screen_offset, {0, 0});
        h.call(rg_set_projection, {1000});
        ctrl()[gte_dqa] = 0;
        ctrl()[gte_dqb] = 0x00800000;
    }
};

TEST_F(GteCommands, ExportsEachLoaderAndWrapperAlone) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_load_rotation, rg_load_translation, rg_set_screen_offset, rg_set_projection, rg_light_colour,
                        rg_depth_cue_light, rg_depth_cue_three, rg_interpolate, rg_square_shifted, rg_square,
                        rg_average_z3, rg_average_z4, rg_outer_shifted, rg_outer, rg_leading_bits, rg_project_point,
                        rg_winding})
        expect_exports(m, {pc, {}});
    expect_refused_entry(h, rg_project_point, rg_project_point + 4, rg_project_point);
}

// ---------------------------------------------------------------- loaders

TEST_F(GteCommands, RotationAndTranslationGoInAsWholeWords) {
    for (uint16_t pad : {0x0000, 0xFFFF, 0x1234}) {
        SCOPED_TRACE(testing::Message() << "pad " << pad);
        put_words(kMat, {0x11112222, 0x33334444, 0x55556666, 0x77778888, 0, 0x80000001, 0xFFFFFFFF, 12345});
        h.write16(kMat + 16, 0x9ABC);
        h.write16(kMat + matrix_rec::pad, pad);
        h.call(rg_load_rotation, {kMat});
        h.call(rg_load_translation, {kMat});
        EXPECT_EQ(std::vector<uint32_t>(ctrl(), ctrl() + 4), words(kMat, 4));
        EXPECT_EQ(ctrl()[gte_rt33], 0xFFFF9ABCu) << "RT33 keeps the low half whatever the pad";
        EXPECT_EQ(std::vector<uint32_t>(ctrl() + gte_trx, ctrl() + gte_trz + 1), words(kMat + matrix_rec::t, 3));
        EXPECT_TRUE(h.writes().empty());
    }
}

TEST_F(GteCommands, ScreenOffsetIsShiftedInPlaceAndProjectionTakesTheWord) {
    struct Case {
        uint32_t x, y, ofx, ofy;
    };
    const Case cases[] = {
        {160, 112, 0x00A00000, 0x00700000},
        {0xFFFFFFFF, 0, 0xFFFF0000, 0},
        {0x18000, 0x7FFF, 0x80000000, 0x7FFF0000},   // upper bits lost in the shift
    };
    for (const Case& c : cases) {
        h.call(rg_set_screen_offset, {c.x, c.y});
        EXPECT_EQ(ctrl()[gte_ofx], c.ofx);
        EXPECT_EQ(ctrl()[gte_ofy], c.ofy);
        EXPECT_EQ(h.reg(reg::a0), c.ofx);
        EXPECT_EQ(h.reg(reg::a1), c.ofy);
    }
    h.call(rg_set_projection, {2048});
    EXPECT_EQ(ctrl()[gte_h], 2048u);
    h.call(rg_set_projection, {0x12345});
    EXPECT_EQ(ctrl()[gte_h], 0x2345u) << "H keeps the low 16 bits";
}

// ---------------------------------------------------------------- projection, winding, depth

TEST_F(GteCommands, ProjectionStoresScreenPositionDepthCueAndFlag) {
    struct Case {
        int16_t x, y, z;
        uint32_t ofx, ofy;
        uint32_t sxy, v0;
        bool clamped;            // FLAG's SZ3 bit
    };
    const Case cases[] = {
        {100, 50, 1000, 0, 0, pack(100, 50), 250, false},
        {100, -50, 2000, 160, 112, pack(160 + 50, 112 - 25), 500, false},
        {0, 0, 4, 0, 0, pack(0, 0), 1, false},
        {0, 0, -100, 0, 0, 0, 0, true},   // behind the eye: SZ3 clamped to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        set_view();
        h.call(rg_set_screen_offset, {c.ofx, c.ofy});
        h.write32(kIn, pack(c.x, c.y));
        h.write32(kIn + 4, pack(c.z, 0x7777));
        h.fill(kOut, 16, 0xAA);
        EXPECT_EQ(h.call(rg_project_point, {kIn, kOut, kOut2, kOut3}), c.v0);
        if (c.z > 0) {
            EXPECT_EQ(h.read32(kOut), c.sxy);
            EXPECT_EQ(h.read32(kOut2), 0x800u) << "IR0 from DQA 0, DQB 0x800000";
        }
        EXPECT_EQ(h.read32(kOut3), ctrl()[gte_flag]);
        EXPECT_EQ(h.reg(reg::v1), ctrl()[gte_flag]);
        EXPECT_EQ((ctrl()[gte_flag] & gte::flag::sz_otz) != 0, c.clamped);
        EXPECT_EQ(h.reg(reg::a0), kIn);
    }
}

TEST_F(GteCommands, ProjectionOfAFarPointGivesTheClampedDepth) {
    set_view();
    ctrl()[gte_trz] = 0x20000;                           // 131072 in front of the eye
    h.write32(kIn, 0);
    h.write32(kIn + 4, 0);
    EXPECT_EQ(h.call(rg_project_point, {kIn, kOut, kOut2, kOut2}), 0x3FFFu);
    EXPECT_NE(h.read32(kOut2) & gte::flag::sz_otz, 0u) << "with a2 = a3 the word ends holding FLAG";
}

TEST_F(GteCommands, WindingIsTwiceTheSignedArea) {
    struct Case {
        uint32_t p0, p1, p2;
        int32_t area2;
    };
    const Case cases[] = {
        {pack(0, 0), pack(10, 0), pack(0, 10), 100},
        {pack(0, 0), pack(0, 10), pack(10, 0), -100},     // two points exchanged
        {pack(-5, -5), pack(0, 0), pack(7, 7), 0},        // collinear
        {pack(-300, 200), pack(-100, -240), pack(319, 239), (-300) * (-240) + (-100) * 239 + 319 * 200 - (-300) * 239 -
                                                                (-100) * 200 - 319 * (-240)},
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int32_t>(h.call(rg_winding, {c.p0, c.p1, c.p2})), c.area2);
}

TEST_F(GteCommands, AverageDepthsScaleBySetFactors) {
    struct Case {
        uint32_t zsf;
        std::vector<uint32_t> z;
        uint32_t otz;
    };
    const Case cases[] = {
        {341, {100, 200, 300}, 341 * 600 / 4096},
        {341, {0xFFFF, 0xFFFF, 0xFFFF}, 341 * 3 * 0xFFFF / 4096},
        {0x1000, {0xFFFF, 0xFFFF, 0xFFFF}, 0xFFFF},         // clamped
        {256, {100, 200, 300, 400}, 256 * 1000 / 4096},
        {256, {0, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        if (c.z.size() == 3) {
            ctrl()[gte_zsf3] = c.zsf;
            EXPECT_EQ(h.call(rg_average_z3, {c.z[0], c.z[1], c.z[2]}), c.otz);
        } else {
            ctrl()[gte_zsf4] = c.zsf;
            EXPECT_EQ(h.call(rg_average_z4, {c.z[0], c.z[1], c.z[2], c.z[3]}), c.otz);
        }
    }
}

TEST_F(GteCommands, LeadingBitsCountEqualsBitThirtyOne) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 32}, {0xFFFFFFFF, 32}, {1, 31}, {0x80000000, 1},
                                                   {0x40000000, 1}, {0xC0000000, 2}, {0x0000FFFF, 16}};
    for (auto [x, n] : cases) EXPECT_EQ(h.call(rg_leading_bits, {x}), n) << hex8(x);
}

// ---------------------------------------------------------------- squares, outer products

TEST_F(GteCommands, SquaresTakeTheLowHalfOfEachWord) {
    put_words(kIn, {3000, static_cast<uint32_t>(-4000), 0x00010000});
    EXPECT_EQ(h.call(rg_square, {kIn, kOut}), kOut);
    EXPECT_EQ(words(kOut, 3), (std::vector<uint32_t>{9000000, 16000000, 0}));
    EXPECT_EQ(h.call(rg_square_shifted, {kIn, kOut}), kOut);
    EXPECT_EQ(words(kOut, 3), (std::vector<uint32_t>{9000000 / 4096, 16000000 / 4096, 0}));
}

TEST_F(GteCommands, OuterProductsBorrowAndRestoreTheRotationDiagonal) {
    struct Case {
        std::vector<uint32_t> a, b;
        bool shifted;
        std::vector<int32_t> out;
    };
    const Case cases[] = {
        {{0x00010003, 2, static_cast<uint32_t>(-5)}, {7, static_cast<uint32_t>(-1), 4}, false, {3, -47, -17}},
        {{4096, 0, 0}, {0, 4096, 0}, true, {0, 0, 4096}},
        {{0, 4096, 0}, {4096, 0, 0}, true, {0, 0, -4096}},
        {{1000, 2000, 3000}, {0x00050004, 5, 6}, true, {(2000 * 6 - 3000 * 5) >> 12, (3000 * 4 - 1000 * 6) >> 12,
                                                        (1000 * 5 - 2000 * 4) >> 12}},
    };
    for (const Case& c : cases) {
        const uint32_t saved[5] = {0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x76543210, 0xFFFF8001};
        for (int w = 0; w < 5; ++w) ctrl()[w] = saved[w];
        put_words(kIn, c.a);
        put_words(kIn2, c.b);
        h.call(c.shifted ? rg_outer_shifted : rg_outer, {kIn, kIn2, kOut});
        const auto got = words(kOut, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int32_t>(got[i]), c.out[i]) << i;
        for (int w = 0; w < 5; ++w) EXPECT_EQ(ctrl()[w], saved[w]) << "control register " << w;
        EXPECT_EQ(h.reg(reg::a2), kOut);
    }
}

// ---------------------------------------------------------------- colours

// Light colour: background plus the light matrix times IR, clamped to 0..0x7FFF.
TEST_F(GteCommands, LightColourClampsToPositiveComponents) {
    for (int i = 0; i < 5; ++i) ctrl()[16 + i] = 0;
    ctrl()[16] = 4096;            // L11
    ctrl()[18] = 4096;            // L22
    ctrl()[20] = 4096;            // L33
    ctrl()[13] = 10;
    ctrl()[14] = static_cast<uint32_t>(-20000);
    ctrl()[15] = 0x7000;
    put_words(kIn, {100, 50, 0x2000});
    h.call(rg_light_colour, {kIn, kOut});
    EXPECT_EQ(words(kOut, 3), (std::vector<uint32_t>{110, 0, 0x7FFF}));
}

// Depth cue and interpolation at both ends of IR0: the colour itself, or the far colour;
// every result with the code byte of RGBC.
TEST_F(GteCommands, DepthCueAndInterpolationMoveTowardTheFarColour) {
    ctrl()[21] = 0x800;           // far colour 0x80, 0x40, 0x00
    ctrl()[22] = 0x400;
    ctrl()[23] = 0;
    struct Case {
        uint32_t ir0;
        uint32_t want_a, want_b, want_c;
    };
    const Case cases[] = {{0, 0x2C102030, 0x2C405060, 0x2C708090}, {4096, 0x2C004080, 0x2C004080, 0x2C004080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IR0 " << c.ir0);
        h.write32(kIn, 0x00102030);
        h.write32(kIn2, 0x00405060);
        h.write32(kIn3, 0x2C708090);
        h.call(rg_depth_cue_three, {kIn, kIn2, kIn3, c.ir0, kOut, kOut2, kOut3});
        EXPECT_EQ(h.read32(kOut), c.want_a);
        EXPECT_EQ(h.read32(kOut2), c.want_b);
        EXPECT_EQ(h.read32(kOut3), c.want_c);
        EXPECT_EQ(h.reg(reg::t0), kOut);

        put_words(kIn, {4096, 4096, 4096});
        h.call(rg_depth_cue_light, {kIn, kIn3, c.ir0, kOut});
        EXPECT_EQ(h.read32(kOut), c.want_c);

        data()[gte_rgbc] = 0x2C000000;
        put_words(kIn, {0x700, 0x800, 0x900});
        h.call(rg_interpolate, {kIn, c.ir0, kOut});
        EXPECT_EQ(h.read32(kOut), c.ir0 ? 0x2C004080u : 0x2C908070u);
    }
}

}  // namespace
