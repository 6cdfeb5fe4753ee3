// The rotation matrices from three angles, Rx Ry Rz and Rz Ry Rx, over the image's
// sine/cosine table (and words a test writes into it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/region/gte.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kAngles = 0x80150000, kMat = 0x80150100;
using Mat = std::vector<int32_t>;

struct Angles {
    int16_t x, y, z;
};

class GteRotation : public RegionHost {
protected:
    // The table word of angle a, as the routines read it: a negative angle reads the word of
    // its magnitude and negates the sine.
    void sincos(int16_t a, int32_t& s, int32_t& c) {
        const int32_t v = a;
        const uint32_t i = static_cast<uint32_t>(v < 0 ? -v : v) & 0xFFF;
        const uint32_t w = h.read32(gv_sincos_table + 4 * i);
        s = static_cast<int16_t>(w & 0xFFFF);
        c = static_cast<int16_t>(w >> 16);
        if (v < 0) s = -s;
    }
    static int32_t p(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)) >> 12; }
    static int32_t np(int32_t a, int32_t b) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a) * static_cast<uint32_t>(b)) >> 12; }

    // The elements in 4.12 with every product brought back at once, as both routines form them.
    Mat xyz(const Angles& g) {
        int32_t sx, cx, sy, cy, sz, cz;
        sincos(g.x, sx, cx);
        sincos(g.y, sy, cy);
        sincos(g.z, sz, cz);
        const int32_t ny = -sy, u = p(cz, ny), v = p(sz, ny);
        return {p(cz, cy), np(sz, cy), sy,
                p(sz, cx) - p(u, sx), p(v, sx) + p(cz, cx), np(cy, sx),
                p(u, cx) + p(sz, sx), p(cz, sx) - p(v, cx), p(cy, cx)};
    }
    Mat zyx(const Angles& g) {
        int32_t sx, cx, sy, cy, sz, cz;
        sincos(g.x, sx, cx);
        sincos(g.y, sy, cy);
        sincos(g.z, sz, cz);
        const int32_t u = p(sx, sy), v = p(sy, cx);
        return {p(cy, cz), p(u, cz) - p(sz, cx), p(sx, sz) + p(v, cz),
                p(sz, cy), p(cx, cz) + p(u, sz), p(v, sz) - p(sx, cz),
                -sy, p(sx, cy), p(cx, cy)};
    }
    // The same rotations in real numbers.
    static Recorded<int32_t> real(const Angles& g, bool z_first) {
        const double k = 2 * 3.14159265358979323846 / 4096;
        const double x = g.x * k, y = g.y * k, z = g.z * k;
        const double sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y), sz = std::sin(z), cz = std::cos(z);
        Mat out(9);
        const double a[9] = {cy * cz, -cy * sz, sy, cx * sz + sx * sy * cz, cx * cz - sx * sy * sz, -sx * cy,
                             sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy};
        const double b[9] = {cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz, cy * sz, cx * cz + sx * sy * sz,
                             cx * sy * sz - sx * cz, -sy, sx * cy, cx * cy};
        for (int i = 0; i < 9; ++i) out[i] = static_cast<int32_t>(std::lround(4096 * (z_first ? a[i] : b[i])));
        return Recorded<int32_t>("the elements of the real rotation", std::move(out));
    }
    Recorded<int32_t> run(uint32_t routine, const Angles& g, uint32_t angles = kAngles) {
        h.write16(angles + 0, static_cast<uint16_t>(g.x));
        h.write16(angles + 2, static_cast<uint16_t>(g.y));
        h.write16(angles + 4, static_cast<uint16_t>(g.z));
        EXPECT_EQ(h.call(routine, {angles, kMat}), kMat);
        Recorded<int32_t> m{"the elements of the matrix built"};
        for (int i = 0; i < 9; ++i) m.push_back(static_cast<int16_t>(h.read16(kMat + 2 * i)));
        return m;
    }
    void fill_rest() {
        h.write16(kMat + matrix_rec::pad, 0x5A5A);
        for (int i = 0; i < 3; ++i) h.write32(kMat + matrix_rec::t + 4 * i, 0xC0DE0000u + static_cast<uint32_t>(i));
    }
    void expect_rest_kept() {
        EXPECT_EQ(h.read16(kMat + matrix_rec::pad), 0x5A5Au);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(h.read32(kMat + matrix_rec::t + 4 * i), 0xC0DE0000u + static_cast<uint32_t>(i));
    }
};

TEST_F(GteRotation, ExportsBothBuilders) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_rotation_xyz, {}});
    expect_exports(m, {rg_rotation_zyx, {}});
    expect_refused_entry(h, rg_rotation_xyz, rg_rotation_xyz + 4, rg_rotation_xyz);
}

// Both orders over angles of both signs, at the ends of the index range and beyond it; each
// result agrees with the real rotation to the table's precision.
TEST_F(GteRotation, BuildsTheRotationOfEachAxisOrder) {
    const Angles cases[] = {
        {0, 0, 0},        {1024, 0, 0},     {0, 1024, 0},   {0, 0, 1024},     {300, -700, 1500},
        {-1, -2048, 4095}, {4096, -4096, -32768}, {32767, -32767, 12345}, {-300, 700, -1500}, {2048, 2048, 2048},
    };
    for (const Angles& g : cases) {
        SCOPED_TRACE(testing::Message() << g.x << "," << g.y << "," << g.z);
        fill_rest();
        const auto a = run(rg_rotation_xyz, g);
        EXPECT_EQ(a, xyz(g));
        const auto ra = real(g, true);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], ra[i], 4) << "Rx Ry Rz element " << i;
        expect_rest_kept();

        const auto b = run(rg_rotation_zyx, g);
        EXPECT_EQ(b, zyx(g));
        const auto rb = real(g, false);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(b[i], rb[i], 4) << "Rz Ry Rx element " << i;
        expect_rest_kept();
    }
}

TEST_F(GteRotation, ZeroAnglesGiveTheIdentity) {
    const Mat identity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    EXPECT_EQ(run(rg_rotation_xyz, {0, 0, 0}), identity);
    EXPECT_EQ(run(rg_rotation_zyx, {0, 0, 0}), identity);
}

// Words of the table a test sets: the index of a negative angle is its magnitude's (word
// 4095 is never read for -1), the sine negated; 0, 4096, -4096 and -32768 share word 0;
// (0,2) and (2,0) are sy and -sy themselves; (0 - X) >> 12 rounds down where X is no multiple
// of 4096.
TEST_F(GteRotation, ReadsTheTableByMagnitudeAndNegatesTheSine) {
    auto word = [](int32_t s, int32_t c) { return (static_cast<uint32_t>(s) & 0xFFFF) | static_cast<uint32_t>(c) << 16; };
    h.write32(gv_sincos_table + 0, word(7, 4000));
    h.write32(gv_sincos_table + 4, word(3, 4095));
    h.write32(gv_sincos_table + 4 * 4095, word(0x7FFF, 0x7FFF));
    struct Case {
        Angles g;
        int32_t e02, e12;            // Rx Ry Rz: sy and (0 - cy sx) >> 12
        int32_t f20;                 // Rz Ry Rx: -sy
    };
    const Case cases[] = {
        {{1, 1, 0}, 3, (0 - 4095 * 3) >> 12, -3},          // -3, where 0 - (12285 >> 12) is -2
        {{-1, -1, 0}, -3, (0 - 4095 * -3) >> 12, 3},
        {{0, 4096, 0}, 7, (0 - 4000 * 7) >> 12, -7},
        {{-4096, -32768, 0}, -7, (0 - 4000 * -7) >> 12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g.x << "," << c.g.y << "," << c.g.z);
        const auto a = run(rg_rotation_xyz, c.g);
        EXPECT_EQ(a, xyz(c.g));
        EXPECT_EQ(a[2], c.e02);
        EXPECT_EQ(a[5], c.e12);
        const auto b = run(rg_rotation_zyx, c.g);
        EXPECT_EQ(b, zyx(c.g));
        EXPECT_EQ(b[6], c.f20);
    }
}

// With the angles in the destination's first six bytes the result is the same.
TEST_F(GteRotation, AnglesInTheDestinationAreReadBeforeTheFirstStore) {
    const Angles g = {300, -700, 1500};
    const auto a = run(rg_rotation_xyz, g);
    const auto b = run(rg_rotation_zyx, g);
    EXPECT_EQ(run(rg_rotation_xyz, g, kMat), a);
    EXPECT_EQ(run(rg_rotation_zyx, g, kMat), b);
}

}  // namespace
