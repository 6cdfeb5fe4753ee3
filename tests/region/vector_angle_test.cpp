// The region program's vector angle: the dispatcher and the octant segments of region_main,
// the negative-x half of region_extra and the third-quadrant block both modules carry, and
// the two tails the segments jump into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "tests/support/export_checks.h"
#include "vector_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using vector_image::atan_entry;

class VectorAngle : public RegionHost {
protected:
    void SetUp() override {
        set_up({"region_extra"});
        vector_image::write_vector_tables(h);
    }
    int32_t angle(uint32_t x, uint32_t y) { return static_cast<int32_t>(h.call(rg_vec_angle, {x, y})); }
    bool entered(uint32_t pc) const { return std::count(h.entries().begin(), h.entries().end(), pc) > 0; }
    const Module& module(size_t i) const { return *h.modules()[i]; }
};

constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

TEST_F(VectorAngle, ExportsTheSegmentsAndTheTails) {
    const ExportedRoutine main_routines[] = {
        {rg_vec_angle, {}},
        {rg_vec_angle_x_ge_y, {rg_vec_angle_tail_sub, rg_vec_angle_tail}},
        {rg_vec_angle_x_lt_y, {}},
        {rg_vec_angle_y_neg, {}},
        {rg_vec_angle_both_neg, {}},
    };
    for (const ExportedRoutine& r : main_routines) {
        expect_exports(module(0), r);
        expect_refusals(h, r);
    }
    expect_exports(module(1), {rg_vec_angle_x_neg, {}});
    // The tails' body holds only their four instructions: the segment's head is no entry.
    expect_refused_entry(h, rg_vec_angle_tail, 0x80110AD4, rg_vec_angle_tail_sub);
}

// Axes, diagonals and the octants' interiors (the ratio 3/4: index 768), with the segment or
// tail that finishes each.
TEST_F(VectorAngle, OctantsGiveTheTableAnglesFromTheirBase) {
    const int32_t t = atan_entry(768);
    struct Case {
        int32_t x, y, angle;
        uint32_t tail;   // 0: returned by the segment itself
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 5, 0, 0},
        {5, 0, 1024, 0},
        {0, -5, 2048, rg_vec_angle_tail_sub},
        {-5, 0, 3072, rg_vec_angle_tail},
        {3, 4, t, 0},
        {4, 3, 1024 - t, 0},                         // runs through the tails in line
        {4, -3, 1024 + t, rg_vec_angle_tail},
        {3, -4, 2048 - t, rg_vec_angle_tail_sub},
        {-3, -4, 2048 + t, rg_vec_angle_tail},
        {-4, -3, 3072 - t, 0},
        {-4, 3, 3072 + t, rg_vec_angle_tail},
        {-3, 4, 4096 - t, 0},
        {1, 1, 512, 0},
        {1, -1, 1536, rg_vec_angle_tail},
        {-1, -1, 2560, 0},
        {-1, 1, 3584, rg_vec_angle_tail},
        {32767, 32767, 512, 0},
        {32767, -32767, 1536, rg_vec_angle_tail},
        {-32767, -32767, 2560, 0},
        {-32767, 32767, 3584, rg_vec_angle_tail},
        {-32768, -32768, 2560, 0},
        {-32768, 0, 3072, rg_vec_angle_tail},
        {0, -32768, 2048, rg_vec_angle_tail_sub},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        h.clear_records();
        EXPECT_EQ(angle(u(c.x), u(c.y)), c.angle);
        EXPECT_EQ(entered(rg_vec_angle_x_neg), c.x < 0) << "x < 0 runs region_extra's half";
        EXPECT_FALSE(entered(rg_vec_angle_both_neg)) << "region_extra runs its own third-quadrant block";
        if (c.tail) {
            EXPECT_TRUE(entered(c.tail));
        } else {
            EXPECT_FALSE(entered(rg_vec_angle_tail) || entered(rg_vec_angle_tail_sub));
        }
    }
}

// Ratios at the ends of the table: index 0 beside each axis; beside +y on the negative-x side
// 4096 - 0 is masked to 0, never 4096; only the low halves of a0 and a1 count.
TEST_F(VectorAngle, EdgesOfTheTableAndTheLowHalves) {
    struct Case {
        uint32_t a0, a1;
        int32_t angle;
    };
    const Case cases[] = {
        {u(-1), 2000, 0},
        {u(-1), 30000, 0},
        {u(-30000), u(-1), 3072},
        {u(-1), u(-30000), 2048},
        {u(-1), 0, 3072},
        {1, 30000, 0},
        {30000, u(-1), 1024},
        {0x10000, 0, 0},          // the zero vector
        {0xFFFF0000, 0xFFFF0000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a0 << ", " << c.a1);
        EXPECT_EQ(angle(c.a0, c.a1), c.angle);
    }
    EXPECT_EQ(angle(0x10005, 3), angle(5, 3));
    EXPECT_EQ(angle(5, 3), 1024 - atan_entry((3 << 10) / 5));
}

// The third-quadrant block as region_main's own routine, entered as the negative-x half
// enters it (a2 = x, a1 = y), gives what the dispatcher gives through region_extra.
TEST_F(VectorAngle, BothModulesThirdQuadrantBlocksAgree) {
    const int32_t cases[][2] = {{-3, -4}, {-4, -3}, {-1, -1}, {-1, -30000}, {-30000, -1}, {-32768, -32768}, {-7, -1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c[0] << ", " << c[1] << ")");
        const int32_t through_extra = angle(u(c[0]), u(c[1]));
        h.set_reg(reg::a2, u(c[0]));
        h.set_reg(reg::a1, u(c[1]));
        EXPECT_EQ(static_cast<int32_t>(h.call(rg_vec_angle_both_neg)), through_extra);
        EXPECT_EQ(h.reg(reg::a0), u(-c[0])) << "a0 = -x";
    }
}

TEST_F(VectorAngle, TailsSubtractAndSignExtend) {
    struct Case {
        uint32_t entry, v0, v1;
        int32_t result;
    };
    const Case cases[] = {
        {rg_vec_angle_tail_sub, 2048, 512, 1536},
        {rg_vec_angle_tail_sub, 0, 1, -1},
        {rg_vec_angle_tail, 0x18000, 0, -32768},
        {rg_vec_angle_tail, 0x17FFF, 0, 32767},
        {rg_vec_angle_tail, 3584, 0x8012D774, 3584},
    };
    for (const Case& c : cases) {
        h.set_reg(reg::v0, c.v0);
        h.set_reg(reg::v1, c.v1);
        h.set_reg(reg::a0, 0x5A5A);
        EXPECT_EQ(static_cast<int32_t>(h.call(c.entry)), c.result);
        EXPECT_EQ(h.reg(reg::a0), 0x5A5Au);
    }
}

}  // namespace
