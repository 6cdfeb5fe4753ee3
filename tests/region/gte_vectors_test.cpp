// The GTE library's vector normalisation, orthonormal basis, vector rotations, matrix product
// and column scaling, run on the host GTE with the image's reciprocal-square-root table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/gte.h"
#include "guest/region/gte.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kSrc = 0x80150000, kDst = 0x80150100, kMat = 0x80150200, kMat2 = 0x80150240;
constexpr uint32_t kOut = 0x80150300, kOut2 = 0x80150304;

using Vec = std::vector<int32_t>;
using Mat = std::vector<int32_t>;   // nine elements, row-major

class GteVectors : public RegionHost {
protected:
    void put_v16(uint32_t at, const Vec& v, uint16_t pad = 0xBEEF) {
        for (int i = 0; i < 3; ++i) h.write16(at + 2 * i, static_cast<uint16_t>(v[i]));
        h.write16(at + vec16_rec::pad, pad);
    }
    Vec get_v16(uint32_t at) {
        Vec v;
        for (int i = 0; i < 3; ++i) v.push_back(static_cast<int16_t>(h.read16(at + 2 * i)));
        return v;
    }
    void put_v32(uint32_t at, const Vec& v) {
        for (int i = 0; i < 3; ++i) h.write32(at + 4 * i, static_cast<uint32_t>(v[i]));
    }
    Recorded<int32_t> get_v32(uint32_t at) {
        Recorded<int32_t> v{psxhost::selection_name("the components of the vec32_rec at", at)};
        for (int i = 0; i < 3; ++i) v.push_back(static_cast<int32_t>(h.read32(at + 4 * i)));
        return v;
    }
    void put_matrix(uint32_t at, const Mat& m, uint16_t pad = 0x7777) {
        for (int i = 0; i < 9; ++i) h.write16(at + 2 * i, static_cast<uint16_t>(m[i]));
        h.write16(at + matrix_rec::pad, pad);
        for (int i = 0; i < 3; ++i) h.write32(at + matrix_rec::t + 4 * i, 0x11110000u + static_cast<uint32_t>(i));
    }
    Recorded<int32_t> get_matrix(uint32_t at) {
        Recorded<int32_t> m{psxhost::selection_name("the elements of the matrix_rec at", at)};
        for (int i = 0; i < 9; ++i) m.push_back(static_cast<int16_t>(h.read16(at + 2 * i)));
        return m;
    }
    void expect_translation_kept(uint32_t at) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(h.read32(at + matrix_rec::t + 4 * i), 0x11110000u + static_cast<uint32_t>(i));
    }
    // The GTE's rotation words, as a load of the matrix_rec at `at` leaves them.
    void expect_rotation_of(uint32_t at) {
        for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(h.cpu().gte_ctrl[w], h.read32(at + 4 * w)) << "word " << w;
        EXPECT_EQ(h.cpu().gte_ctrl[4], static_cast<uint32_t>(static_cast<int16_t>(h.read16(at + 16))));
    }
    void set_rotation(const Mat& m) {
        auto pair = [](int32_t lo, int32_t hi) { return (static_cast<uint32_t>(lo) & 0xFFFF) | static_cast<uint32_t>(hi) << 16; };
        uint32_t* c = h.cpu().gte_ctrl;
        c[0] = pair(m[0], m[1]);
        c[1] = pair(m[2], m[3]);
        c[2] = pair(m[4], m[5]);
        c[3] = pair(m[6], m[7]);
        c[4] = static_cast<uint32_t>(static_cast<int16_t>(m[8]));
    }
};

double length(const Vec& v) { return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]); }

// ---------------------------------------------------------------- exports

TEST_F(GteVectors, ExportsEachRoutineAndTheEntryInsideTheVec16Normaliser) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_rsqrt_lookup, rg_rsqrt_fail, rg_norm_v32_to_v16, rg_norm_v32, rg_norm_core, rg_basis,
                        rg_rotate_v32_full, rg_matrix_product, rg_rotate_v16_to_v32, rg_rotate_v16, rg_scale_columns})
        expect_exports(m, {pc, {}});
    expect_exports(m, {rg_norm_v16, {rg_norm_regs_to_v16}});
    expect_refused_entry(h, rg_norm_regs_to_v16, rg_norm_v16, rg_norm_regs_to_v16);
    expect_refused_entry(h, rg_norm_regs_to_v16, rg_norm_v16 + 4, rg_norm_regs_to_v16);
    expect_refused_entry(h, rg_norm_v16, rg_norm_v16 + 4, rg_norm_v16);
    expect_refused_entry(h, rg_rsqrt_lookup, rg_rsqrt_fail, rg_rsqrt_lookup);
}

// ---------------------------------------------------------------- normalisation

struct NormCase {
    Vec in, out;
    uint32_t sum;
};
// Exact results of the table's entries (entry 0 = 4096, entry 31 = 3362 for mantissa 95).
const NormCase kExact[] = {
    {{4096, 0, 0}, {4096, 0, 0}, 16777216},
    {{3000, 4000, 0}, {2462, 3283, 0}, 25000000},
    {{-3000, 4000, 0}, {-2463, 3283, 0}, 25000000},    // the shift rounds toward minus infinity
    {{0, 0, 0}, {0, 0, 0}, 0},                          // the lookup below the table meets zeros
    {{1, 0, 0}, {4096, 0, 0}, 1},
    {{0, 0, -1}, {0, 0, -4096}, 1},
};

// The four normalising entries on the same vectors: a vec16_rec, a vec32_rec, a vec32_rec into
// a vec16_rec (through 0x8011C4B0) and the components in t0..t2.
TEST_F(GteVectors, NormalisersScaleToLength4096) {
    for (const NormCase& c : kExact) {
        SCOPED_TRACE(testing::Message() << c.in[0] << "," << c.in[1] << "," << c.in[2]);
        h.fill(kDst, 16, 0xAA);
        put_v16(kSrc, c.in);
        EXPECT_EQ(h.call(rg_norm_v16, {kSrc, kDst}), c.sum);
        EXPECT_EQ(get_v16(kDst), c.out);
        EXPECT_EQ(h.read16(kDst + vec16_rec::pad), 0xAAAAu) << "the pad is not written";
        EXPECT_EQ(h.reg(reg::a3), kReturnSentinel);
        EXPECT_EQ(Vec({int32_t(h.reg(reg::t0)), int32_t(h.reg(reg::t1)), int32_t(h.reg(reg::t2))}), c.out);

        put_v32(kSrc, c.in);
        EXPECT_EQ(h.call(rg_norm_v32, {kSrc, kDst}), c.sum);
        EXPECT_EQ(get_v32(kDst), c.out);

        h.fill(kDst, 16, 0xAA);
        EXPECT_EQ(h.call(rg_norm_v32_to_v16, {kSrc, kDst}), c.sum);
        EXPECT_EQ(get_v16(kDst), c.out);
        EXPECT_EQ(h.call_sequence().back(), rg_norm_core);

        for (int i = 0; i < 3; ++i) h.set_reg(reg::t0 + i, static_cast<uint32_t>(c.in[i]));
        EXPECT_EQ(h.call(rg_norm_regs_to_v16, {0, kDst}), c.sum);
        EXPECT_EQ(get_v16(kDst), c.out);
    }
}

// Vectors of every size within the limits come out at length 4096 along the input's
// direction, to the precision of the 7- or 8-bit mantissa.
TEST_F(GteVectors, NormalisedLengthStaysWithinTheMantissasPrecision) {
    const Vec cases[] = {
        {1, 1, 1},         {5, -7, 11},        {100, -200, 300},  {255, 0, 0},     {256, 0, 0},
        {-12345, 678, 9},  {26754, 26754, 26754}, {-26754, 0, 26754}, {0, 32767, 0}, {0, -32768, 0},
    };
    for (const Vec& v : cases) {
        SCOPED_TRACE(testing::Message() << v[0] << "," << v[1] << "," << v[2]);
        put_v32(kSrc, v);
        const uint32_t sum = h.call(rg_norm_v32, {kSrc, kSrc});       // in place
        EXPECT_EQ(sum, static_cast<uint32_t>(int64_t(v[0]) * v[0] + int64_t(v[1]) * v[1] + int64_t(v[2]) * v[2]));
        const auto out = get_v32(kSrc);
        EXPECT_NEAR(length(out), 4096.0, 4096.0 * 0.016);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], 4096.0 * v[i] / length(v), 4096.0 * 0.016 + 1);
    }
}

// The core takes and gives t0..t2 and leaves the argument, t7..t9 and saved registers alone.
TEST_F(GteVectors, CoreWorksOnRegistersOnly) {
    const unsigned kept[] = {reg::a0, reg::a1, reg::a2, reg::a3, reg::t7, reg::t8, reg::t9, reg::s0, reg::s7};
    for (unsigned r : kept) h.set_reg(r, 0x1000 + r);
    h.set_reg(reg::t0, 3000);
    h.set_reg(reg::t1, 4000);
    h.set_reg(reg::t2, 0);
    h.call(rg_norm_core, {0x1000 + reg::a0, 0x1000 + reg::a1, 0x1000 + reg::a2, 0x1000 + reg::a3});
    EXPECT_EQ(h.reg(reg::v0), 25000000u);
    EXPECT_EQ(h.reg(reg::t0), 2462u);
    EXPECT_EQ(h.reg(reg::t1), 3283u);
    for (unsigned r : kept) EXPECT_EQ(h.reg(r), 0x1000 + r) << "register " << r;
    EXPECT_TRUE(h.writes().empty());
}

// ---------------------------------------------------------------- reciprocal square root

// e / 2^s = 4096 / sqrt(x): the shift and the entry of x's mantissa, for x at both ends of
// a mantissa's range and of the accepted counts.
TEST_F(GteVectors, ReciprocalSquareRootGivesShiftAndEntry) {
    struct Case {
        uint32_t x;
        uint32_t shift, entry;   // index of the table entry
    };
    const Case cases[] = {
        {1, 0, 0},          {3, 0, 128},       {4, 1, 0},          {255, 3, 191},
        {256, 4, 0},        {0x7FFFFFFF, 15, 63}, {0x40000000, 15, 0}, {0x3FFFFFFF, 14, 191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        h.write32(kOut, 0xDEAD);
        h.write32(kOut2, 0xDEAD);
        EXPECT_EQ(h.call(rg_rsqrt_lookup, {c.x, kOut, kOut2}), 1u);
        EXPECT_EQ(h.read32(kOut2), c.shift);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kOut)), img::rsqrt_entry(c.entry));
        EXPECT_EQ(h.reg(reg::t1), c.shift);
        EXPECT_NEAR(h.read32(kOut) / std::ldexp(1.0, int(c.shift)), 4096.0 / std::sqrt(double(c.x)),
                    4096.0 / std::sqrt(double(c.x)) * 0.016);
    }
}

TEST_F(GteVectors, ReciprocalSquareRootRefusesZeroAndMinusOne) {
    for (uint32_t x : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "x " << hex8(x));
        h.clear_records();
        EXPECT_EQ(h.call(rg_rsqrt_lookup, {x, kOut, kOut2}), 0xFFFFFFFFu);
        EXPECT_TRUE(h.writes().empty());
        EXPECT_EQ(h.call(rg_rsqrt_fail), 0xFFFFFFFFu);
    }
}

// ---------------------------------------------------------------- basis

TEST_F(GteVectors, BasisRowsAreTheNormalisedVectorsOfTwoCrossProducts) {
    struct Case {
        const char* what;
        Vec a, b;
        Mat rows;
    };
    const Case cases[] = {
        {"identity", {4096, 0, 0}, {0, 4096, 0}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},
        {"a parallel to b", {0, 0, 2048}, {0, 0, 1024}, {0, 0, 0, 0, 0, 4096, 0, 0, 0}},
        {"a across b's plane", {0, 4096, 4096}, {0, 0, -4096}, {0, 4096, 0, 0, 0, -4096, -4096, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        const Mat rotation = {1, 2, 3, 4, 5, 6, 7, 8, -9};
        set_rotation(rotation);
        const uint32_t before[5] = {h.cpu().gte_ctrl[0], h.cpu().gte_ctrl[1], h.cpu().gte_ctrl[2], h.cpu().gte_ctrl[3],
                                    h.cpu().gte_ctrl[4]};
        put_matrix(kMat, {9, 9, 9, 9, 9, 9, 9, 9, 9});
        for (int i = 0; i < 3; ++i) {
            h.write16(kSrc + 2 * i, static_cast<uint16_t>(c.a[i]));
            h.write16(kSrc + 6 + 2 * i, static_cast<uint16_t>(c.b[i]));
        }
        h.call(rg_basis, {kSrc, kMat});
        EXPECT_EQ(get_matrix(kMat), c.rows);
        EXPECT_EQ(h.read16(kMat + matrix_rec::pad), 0x7777u);
        expect_translation_kept(kMat);
        for (int w = 0; w < 5; ++w) EXPECT_EQ(h.cpu().gte_ctrl[w], before[w]) << "rotation word " << w;
        EXPECT_EQ(h.reg(reg::a3), kReturnSentinel);
        EXPECT_EQ(h.calls_to(rg_norm_core).size(), 3u);
    }
}

// A general pair gives a right-handed orthonormal basis with row 1 along b.
TEST_F(GteVectors, BasisOfAGeneralPairIsOrthonormalAndRightHanded) {
    const Vec a = {1200, -300, 2500}, b = {-700, 3100, 900};
    for (int i = 0; i < 3; ++i) {
        h.write16(kSrc + 2 * i, static_cast<uint16_t>(a[i]));
        h.write16(kSrc + 6 + 2 * i, static_cast<uint16_t>(b[i]));
    }
    h.call(rg_basis, {kSrc, kMat});
    const auto m = get_matrix(kMat);
    const Vec r0 = {m[0], m[1], m[2]}, r1 = {m[3], m[4], m[5]}, r2 = {m[6], m[7], m[8]};
    auto dot = [](const Vec& p, const Vec& q) { return double(p[0]) * q[0] + double(p[1]) * q[1] + double(p[2]) * q[2]; };
    for (const Vec* r : {&r0, &r1, &r2}) EXPECT_NEAR(length(*r), 4096.0, 70.0);
    EXPECT_NEAR(dot(r0, r1) / 4096.0, 0.0, 70.0);
    EXPECT_NEAR(dot(r1, r2) / 4096.0, 0.0, 70.0);
    EXPECT_NEAR(dot(r0, r2) / 4096.0, 0.0, 70.0);
    EXPECT_NEAR(dot(r1, b) / length(b), 4096.0, 70.0);
    const Vec cross = {int32_t((double(r0[1]) * r1[2] - double(r0[2]) * r1[1]) / 4096),
                       int32_t((double(r0[2]) * r1[0] - double(r0[0]) * r1[2]) / 4096),
                       int32_t((double(r0[0]) * r1[1] - double(r0[1]) * r1[0]) / 4096)};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cross[i], r2[i], 100.0) << i;
    EXPECT_GT(dot(r0, a), 0.0) << "row 0 is a's part across b";
}

// ---------------------------------------------------------------- rotations

int64_t row_dot(const Mat& m, int row, const Vec& v) {
    return int64_t(m[3 * row]) * v[0] + int64_t(m[3 * row + 1]) * v[1] + int64_t(m[3 * row + 2]) * v[2];
}
int64_t floor_shift12(int64_t x) { return x >= 0 ? x / 4096 : -((-x + 4095) / 4096); }
int32_t saturate16(int64_t x) { return x > 32767 ? 32767 : (x < -32768 ? -32768 : int32_t(x)); }

const Mat kIdentity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
const Mat kTurn = {2896, -2896, 0, 2896, 2896, 0, 0, 0, 4096};       // 45 degrees about z
const Mat kDouble = {8192, 0, 0, 0, 8192, 0, 0, 0, -8192};
const Mat kMixed = {-4000, 1234, 300, 77, -2048, 4095, -1, 32767, -32768};

// 0x8011C944 saturates, 0x8011C8F4 does not; both load the matrix as the GTE rotation.
TEST_F(GteVectors, RotationsOfVec16GiveSaturatedAndFullResults) {
    struct Case {
        Mat m;
        Vec v;
    };
    const Case cases[] = {
        {kIdentity, {123, -456, 789}}, {kTurn, {1000, 0, -50}}, {kDouble, {16384, -16384, 16383}},
        {kDouble, {16383, -16385 + 1, -16384}}, {kMixed, {-32768, 32767, 1}}, {kMixed, {5, -5, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "," << c.v[1] << "," << c.v[2]);
        put_matrix(kMat, c.m);
        put_v16(kSrc, c.v, 0x8001);
        h.fill(kDst, 16, 0xAA);
        EXPECT_EQ(h.call(rg_rotate_v16, {kMat, kSrc, kDst}), kDst);
        Vec sat, full;
        for (int i = 0; i < 3; ++i) {
            full.push_back(int32_t(floor_shift12(row_dot(c.m, i, c.v))));
            sat.push_back(saturate16(full.back()));
        }
        EXPECT_EQ(get_v16(kDst), sat);
        EXPECT_EQ(h.read16(kDst + 6), 0xAAAAu);
        EXPECT_EQ(Vec({int32_t(h.reg(reg::t0)), int32_t(h.reg(reg::t1)), int32_t(h.reg(reg::t2))}), sat);
        expect_rotation_of(kMat);

        EXPECT_EQ(h.call(rg_rotate_v16_to_v32, {kMat, kSrc, kDst}), kDst);
        EXPECT_EQ(get_v32(kDst), full);
        expect_rotation_of(kMat);
        EXPECT_EQ(h.cpu().gte_data[gte_vxy0], h.read32(kSrc));
    }
}

// The split into high and low parts keeps the full 32-bit range up to 2^30.
TEST_F(GteVectors, FullPrecisionRotationOfVec32IsExact) {
    struct Case {
        Mat m;
        Vec v;
    };
    const Case cases[] = {
        {kIdentity, {-32769, 32768, 32767}},
        {kIdentity, {(1 << 30) - 1, -(1 << 30), 0}},
        {kIdentity, {123456789, -987654, -1}},
        {kTurn, {1000000, -3000000, 65535}},
        {kMixed, {-65536, 40000, -7}},
        {kDouble, {-1, 1, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "," << c.v[1] << "," << c.v[2]);
        put_matrix(kMat, c.m);
        put_v32(kSrc, c.v);
        EXPECT_EQ(h.call(rg_rotate_v32_full, {kMat, kSrc, kDst}), kDst);
        Vec want;
        for (int i = 0; i < 3; ++i) want.push_back(int32_t(floor_shift12(row_dot(c.m, i, c.v))));
        EXPECT_EQ(get_v32(kDst), want);
        expect_rotation_of(kMat);
    }
}

// ---------------------------------------------------------------- matrix product

Recorded<int32_t> product(const Mat& a, const Mat& b) {
    Mat c(9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int64_t s = 0;
            for (int k = 0; k < 3; ++k) s += int64_t(a[3 * i + k]) * b[3 * k + j];
            c[3 * i + j] = saturate16(floor_shift12(s));
        }
    return Recorded<int32_t>("the elements of the product worked out", std::move(c));
}

TEST_F(GteVectors, MatrixProductWritesAxBOverA) {
    struct Case {
        const char* what;
        Mat a, b;
    };
    const Case cases[] = {
        {"B identity", kMixed, kIdentity},
        {"turn by turn", kTurn, kTurn},
        {"saturating", kDouble, kMixed},
        {"mixed", kMixed, kTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_matrix(kMat, c.a);
        put_matrix(kMat2, c.b, 0x1234);
        EXPECT_EQ(h.call(rg_matrix_product, {kMat, kMat2}), kMat);
        const auto want = product(c.a, c.b);
        EXPECT_EQ(get_matrix(kMat), want);
        EXPECT_EQ(h.read16(kMat + matrix_rec::pad), want[8] < 0 ? 0xFFFFu : 0u);
        expect_translation_kept(kMat);
        EXPECT_EQ(get_matrix(kMat2), c.b);
        for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(h.cpu().gte_ctrl[w], ((uint32_t(c.a[2 * w]) & 0xFFFF) | uint32_t(c.a[2 * w + 1]) << 16));
        EXPECT_EQ(h.cpu().gte_data[gte_vxy0], (uint32_t(c.b[2]) & 0xFFFF) | uint32_t(c.b[5]) << 16) << "V0 = column 2 of B";
    }
}

TEST_F(GteVectors, MatrixProductWithItselfSquaresTheMatrixAsPassed) {
    put_matrix(kMat, kMixed);
    h.call(rg_matrix_product, {kMat, kMat});
    EXPECT_EQ(get_matrix(kMat), product(kMixed, kMixed));
    put_matrix(kMat, kTurn);
    h.call(rg_matrix_product, {kMat, kMat});
    EXPECT_EQ(get_matrix(kMat), (Mat{0, -4096, 0, 4095, 0, 0, 0, 0, 4096}));
}

// ---------------------------------------------------------------- column scaling

TEST_F(GteVectors, ColumnScalingMultipliesEachColumnByItsFactor) {
    struct Case {
        const char* what;
        Mat m;
        Vec s;
    };
    const Case cases[] = {
        {"unit factors", kMixed, {4096, 4096, 4096}},
        {"column 0 doubled", kMixed, {8192, 4096, 4096}},
        {"halved, negated, zero", kMixed, {2048, -4096, 0}},
        {"wraps to 16 bits", {30000, -30000, 20000, 1, 2, 3, 4, 5, 30000}, {8192, 8192, 12288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_matrix(kMat, c.m);
        put_v32(kSrc, c.s);
        EXPECT_EQ(h.call(rg_scale_columns, {kMat, kSrc}), kMat);
        Mat want(9);
        for (int k = 0; k < 9; ++k) want[k] = int16_t(uint16_t(uint32_t(int32_t(int64_t(c.m[k]) * c.s[k % 3] >> 12))));
        EXPECT_EQ(get_matrix(kMat), want);
        const int32_t last = int32_t(int64_t(c.m[8]) * c.s[2]) >> 12;
        EXPECT_EQ(h.read16(kMat + matrix_rec::pad), uint16_t(uint32_t(last) >> 16)) << "bits 16-31 of (2,2)'s product";
        expect_translation_kept(kMat);
        EXPECT_EQ(h.cpu().lo, uint32_t(int64_t(c.m[8]) * c.s[2]));
        EXPECT_EQ(h.cpu().hi, uint32_t((uint64_t(uint32_t(c.m[8])) * uint64_t(uint32_t(c.s[2]))) >> 32)) << "an unsigned product";
    }
}

}  // namespace
