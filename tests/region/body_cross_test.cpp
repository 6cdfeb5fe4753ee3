// The normalised cross product: the product brought within the normaliser's reach by
// halving, the zero product left alone, and the work area it runs in (the hit meter's
// best-peak record above it is never touched).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "fighter_fixture.h"
#include "guest/region/body.h"
#include "guest/region/gte.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t out = 0x80190000, vec_u = 0x80190020, vec_v = 0x80190040, ref = 0x80190060;
constexpr uint32_t beside = gv_cross_work + 16;   // the 16 bytes above the work area

using Vec = std::array<int32_t, 3>;

class BodyCross : public FighterHost {
protected:
    void put(uint32_t at, const Vec& v) {
        for (int i = 0; i < 3; ++i) h.write32(at + 4 * i, static_cast<uint32_t>(v[i]));
    }
    Vec get(uint32_t at) {
        return {static_cast<int32_t>(h.read32(at)), static_cast<int32_t>(h.read32(at + 4)),
                static_cast<int32_t>(h.read32(at + 8))};
    }
    // v x u with wrapping products, halved until every component lies within +-16384.
    static Vec halved_product(const Vec& u, const Vec& v) {
        auto mul = [](int32_t a, int32_t b) { return static_cast<uint32_t>(static_cast<int64_t>(a) * b); };
        Vec c = {static_cast<int32_t>(mul(v[1], u[2]) - mul(v[2], u[1])),
                 static_cast<int32_t>(mul(v[2], u[0]) - mul(v[0], u[2])),
                 static_cast<int32_t>(mul(v[0], u[1]) - mul(v[1], u[0]))};
        auto out_of_range = [](int32_t x) { return (x < 0 ? -static_cast<int64_t>(x) : x) > 16384; };
        while (out_of_range(c[0]) || out_of_range(c[1]) || out_of_range(c[2]))
            for (int32_t& x : c) x >>= 1;
        return c;
    }
    // What the library's normaliser makes of c (run on its own buffer).
    Vec normalised(const Vec& c) {
        put(ref, c);
        h.call(rg_norm_v32, {ref, ref});
        return get(ref);
    }
    uint32_t run(const Vec& u, const Vec& v) {
        put(vec_u, u);
        put(vec_v, v);
        return h.call(rg_cross_unit, {out, vec_u, vec_v});
    }
};

TEST_F(BodyCross, ExportsThePlainRoutine) {
    const ExportedRoutine r{rg_cross_unit, {}};
    expect_exports(*h.modules().front(), r);
    expect_refusals(h, r);
    // It resumes at the return address of the normaliser.
    for (uint32_t pc : {0x8010A588})
        expect_body_entry(rg_cross_unit, pc, true);
}

// Each case's product is halved as far as its largest component needs: the bound 16384 is
// inside, 16385 is halved once more.
TEST_F(BodyCross, HalvesTheProductIntoReachAndNormalisesIt) {
    struct Case {
        const char* name;
        Vec u, v;
        Vec halved;   // the product as the normaliser receives it
    };
    const Case cases[] = {
        {"unit axes at right angles", {4096, 0, 0}, {0, 4096, 0}, {0, 0, -16384}},
        {"16384 is in range", {1, 0, 0}, {0, 0, 16384}, {0, 16384, 0}},
        {"16385 is halved", {1, 0, 0}, {0, 0, 16385}, {0, 8192, 0}},
        {"-16384 is in range", {1, 0, 0}, {0, 0, -16384}, {0, -16384, 0}},
        {"-16385 is halved, the others with it", {1, 0, 0}, {0, 3, -16385}, {0, -8193, -2}},
        {"y out of range", {0, 0, 1}, {20000, 0, 0}, {0, -10000, 0}},
        {"z out of range", {0, 1, 0}, {20000, 0, 0}, {0, 0, 10000}},
        {"products wrap at 32 bits", {0x10000, 0, 0}, {0, 0x10001, 0}, {0, 0, -16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(halved_product(c.u, c.v), c.halved);
        const Vec expected = normalised(c.halved);
        h.write32(out + 12, 0xDEADBEEF);
        h.clear_records();
        EXPECT_EQ(run(c.u, c.v), out);
        EXPECT_EQ(get(out), expected);
        EXPECT_EQ(h.read32(out + 12), 0u) << "the fourth word, written by no code";
        ASSERT_EQ(h.calls_to(rg_norm_v32).size(), 1u);
        EXPECT_EQ(h.calls_to(rg_norm_v32)[0].arg(0), gv_cross_work);
        EXPECT_EQ(h.calls_to(rg_norm_v32)[0].arg(1), gv_cross_work);
    }
}

// Parallel and zero inputs give (0, 0, 0, 0) without the normaliser.
TEST_F(BodyCross, ZeroProductIsNotNormalised) {
    const Vec pairs[][2] = {{{0, 0, 0}, {5, 6, 7}}, {{100, -200, 300}, {-200, 400, -600}}};
    for (const auto& p : pairs) {
        h.fill(out, 16, 0x5A);
        h.clear_records();
        run(p[0], p[1]);
        EXPECT_EQ(get(out), (Vec{0, 0, 0}));
        EXPECT_EQ(h.read32(out + 12), 0u);
        EXPECT_TRUE(h.calls_to(rg_norm_v32).empty());
    }
}

// The normaliser works in gv_cross_work itself: the 16 bytes above it (the hit meter's
// best-peak record) keep what they hold, on both paths.
TEST_F(BodyCross, LeavesTheWordsAboveTheWorkAreaAlone) {
    const Vec inputs[][2] = {{{4096, 0, 0}, {0, 4096, 0}}, {{0, 0, 0}, {1, 2, 3}}};
    for (const auto& p : inputs) {
        for (uint32_t k = 0; k < 4; ++k) h.write32(beside + 4 * k, 0x11223344u * (k + 1));
        h.log_writes(true);
        h.clear_records();
        run(p[0], p[1]);
        EXPECT_TRUE(h.writes_in(beside, beside + 16).empty());
        for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(h.read32(beside + 4 * k), 0x11223344u * (k + 1));
    }
}

}  // namespace
