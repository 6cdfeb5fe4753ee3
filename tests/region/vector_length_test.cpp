// The region program's vector lengths (three components, two components, the ordered pair)
// and its integer square root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "tests/support/export_checks.h"
#include "vector_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using vector_image::hypot_entry;

class VectorLength : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        vector_image::write_vector_tables(h);
    }
    int32_t run(uint32_t pc, std::vector<uint32_t> args) { return static_cast<int32_t>(h.call(pc, std::move(args))); }
    bool entered(uint32_t pc) const { return std::count(h.entries().begin(), h.entries().end(), pc) > 0; }
};

constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

TEST_F(VectorLength, ExportsTheRoutinesAndTheirTails) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_vec_length3, rg_vec_length3_last, rg_vec_length3_zero, rg_vec_length, rg_vec_length_y_major,
                        rg_vec_length_zero, rg_vec_length_ordered, rg_square_root, rg_square_root_search}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// Three components: both hypotenuse steps, the zero vector through 0x80110A6C, and the last
// step left to 0x80110A14 when |L| >= |z|.
TEST_F(VectorLength, ThreeComponentsTakeTwoSteps) {
    struct Case {
        int32_t x, y, z, length;
        uint32_t finisher;   // the export entered to finish, 0: the routine itself
    };
    const Case cases[] = {
        {0, 0, 0, 0, rg_vec_length3_zero},
        {-9, 0, 0, 9, rg_vec_length3_last},
        {0, 12, 0, 12, rg_vec_length3_last},
        {0, 0, -13, 13, 0},
        {-3, 4, 0, 5, rg_vec_length3_last},
        {0, 3, 4, 5, 0},
        {7, 7, 0, 9, rg_vec_length3_last},                        // equal: index 1024
        {3, 4, 5, 7, rg_vec_length3_last},                        // |L| = |z|: index 1024
        {3, 4, -5, 7, rg_vec_length3_last},
        {1, 1, 5, (5 * hypot_entry((1 << 10) / 5)) >> 10, 0},
        {100000, -2000, 300, (((100000 * hypot_entry((2000 << 10) / 100000)) >> 10) * hypot_entry((300 << 10) / ((100000 * hypot_entry((2000 << 10) / 100000)) >> 10))) >> 10, rg_vec_length3_last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        h.clear_records();
        EXPECT_EQ(run(rg_vec_length3, {u(c.x), u(c.y), u(c.z)}), c.length);
        for (uint32_t f : {rg_vec_length3_last, rg_vec_length3_zero}) EXPECT_EQ(entered(f), f == c.finisher) << std::hex << f;
        EXPECT_EQ(h.reg(reg::a2), u(std::abs(c.z))) << "a2 = |z|";
    }
}

// Two components: the zero vector touches nothing but v0; the others leave the magnitudes
// in a0, a1 and the divide guard's 0x80000000 in at. The table's range ends where
// larger x 1448 passes 2^31: (1483068, 1483068) is the last exact pair, one more wraps.
TEST_F(VectorLength, TwoComponentsAsDistances) {
    h.set_reg(reg::v1, 0x1111);
    h.set_reg(reg::at, 0x2222);
    EXPECT_EQ(run(rg_vec_length, {0, 0}), 0);
    EXPECT_TRUE(entered(rg_vec_length_zero));
    EXPECT_EQ(h.reg(reg::v1), 0x1111u);
    EXPECT_EQ(h.reg(reg::at), 0x2222u);

    struct Case {
        int32_t x, y, length;
        bool y_major;
    };
    const Case cases[] = {
        {0, -7, 7, true},
        {5, 0, 5, false},
        {3, 4, 5, true},
        {-4, 3, 5, false},
        {4, -3, 5, false},
        {-10, -10, 14, false},
        {1483068, 1483068, static_cast<int32_t>((1483068LL * 1448) >> 10), false},
        {1483069, -1483069, static_cast<int32_t>(static_cast<uint32_t>(1483069u * 1448u)) >> 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        h.clear_records();
        EXPECT_EQ(run(rg_vec_length, {u(c.x), u(c.y)}), c.length);
        EXPECT_EQ(entered(rg_vec_length_y_major), c.y_major);
        EXPECT_EQ(h.reg(reg::a0), u(std::abs(c.x)));
        EXPECT_EQ(h.reg(reg::a1), u(std::abs(c.y)));
        EXPECT_EQ(h.reg(reg::at), 0x80000000u);
    }
}

TEST_F(VectorLength, OrderedPairInQuarterSteps) {
    struct Case {
        int32_t larger, smaller, length;
    };
    const Case cases[] = {
        {4, 3, 5},            // index 192: 320
        {256, 0, 256},
        {100, 100, 141},      // index 256: 362
        {0, 0, 0},            // the product with 0 is 0
        {1000, 1, 1000},      // (1 << 8) / 1000 = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.larger << ", " << c.smaller << ")");
        EXPECT_EQ(run(rg_vec_length_ordered, {u(c.larger), u(c.smaller)}), c.length);
    }
}

// The nearest integer to the root of |n|; 1 gives -4095 (the program's own result: no
// routine calls it); 45057^2 is the last value of the range.
TEST_F(VectorLength, SquareRootNearest) {
    struct Case {
        int32_t n, root;
    };
    const Case cases[] = {
        {0, 0}, {1, -4095}, {-1, -4095}, {2, 1}, {3, 2}, {4, 2}, {6, 2}, {7, 3}, {-16, 4},
        {4096 * 4096, 4096}, {4097 * 4097 - 1, 4097}, {1000000, 1000}, {1000 * 1000 + 1000, 1000},
        {1000 * 1000 + 1001, 1001}, {2030133249, 45057},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        h.clear_records();
        EXPECT_EQ(run(rg_square_root, {u(c.n)}), c.root);
        EXPECT_EQ(entered(rg_square_root_search), c.n != 0);
        if (c.n != 0) {
            EXPECT_EQ(h.reg(reg::a3), u(c.root)) << "a3 holds the result too";
        }
    }
}

}  // namespace
