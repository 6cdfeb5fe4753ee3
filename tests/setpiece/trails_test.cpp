// setpiece1's trail emitters (0x8013E564) in the reference host: the points laid from the
// fixed point to the target, the jitter of the inner points from the trail's seed, the
// count lowered per step, and a count above the point buffer's nine.
#include <gtest/gtest.h>

#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t step = 0x8013E564;
constexpr uint32_t kTarget = 0x80170000;
constexpr uint32_t trail(uint32_t i) { return gv_stage_trails + stage_trail_rec::size * i; }
using Point = StageService::Point;

class Trails : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        for (uint32_t i = 0; i < stage_trail_count; ++i) h.write8(trail(i) + stage_trail_rec::count, 0);
    }
    void set(uint32_t i, const Xyz& p, const Xyz& t, uint8_t count, uint16_t seed_field) {
        put(trail(i), p);
        put(kTarget + 16 * i, t);
        h.write32(trail(i) + stage_trail_rec::target, kTarget + 16 * i);
        h.write8(trail(i) + stage_trail_rec::count, count);
        h.write16(trail(i) + stage_trail_rec::seed, seed_field);
    }
    psxhost::Recorded<Point> emitted(size_t k) {
        return psxhost::Recorded<Point>("the points emitted", sp->of(res_emit_from_table).at(k).points);
    }
};

TEST_F(Trails, AllFreeCallsNothing) {
    h.clear_records();
    h.call(step);
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(Trails, PointsFromNearTheFixedEndToTheTarget) {
    set(0, {0, 0, 0}, {10, -20, 30}, 1, 0);
    set(1, {0, 0, 0}, {70, 7, -14}, 2, 0);
    set(2, {-10, 0, 0}, {0, 0, 0}, 2, 0);                       // a negative sum divides toward zero
    set(15, {0, 0, 0}, {7, 0, 0}, 3, 0);
    h.call(step);
    const auto calls = sp->of(res_emit_from_table);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].args[1], 1u);
    EXPECT_EQ(calls[0].args[2], 0x800B1B90u);
    EXPECT_EQ(calls[0].args[3], 10u);
    EXPECT_EQ(emitted(0), (std::vector<Point>{{10, -20, 30}}));
    EXPECT_EQ(emitted(1), (std::vector<Point>{{60, 6, -12}, {70, 7, -14}}));
    EXPECT_EQ(emitted(2), (std::vector<Point>{{-1, 0, 0}, {0, 0, 0}}));
    // Count 3, seed 0: the middle point (6, 0, 0) shaken by -64 on each axis.
    EXPECT_EQ(emitted(3), (std::vector<Point>{{5, 0, 0}, {-58, -64, -64}, {7, 0, 0}}));
    EXPECT_EQ(h.read8(trail(0) + stage_trail_rec::count), 0u);
    EXPECT_EQ(h.read8(trail(1) + stage_trail_rec::count), 1u);
    EXPECT_EQ(h.read8(trail(15) + stage_trail_rec::count), 2u);
    EXPECT_EQ(h.read16(trail(15) + stage_trail_rec::seed), 0u) << "the seed field is not written";
}

TEST_F(Trails, SameTrailEmitsTheSameJitterEachStep) {
    set(4, {100, 200, 300}, {-700, 0, 700}, 7, 0x5B0);
    h.call(step);
    h.write8(trail(4) + stage_trail_rec::count, 7);
    h.call(step);
    ASSERT_EQ(sp->of(res_emit_from_table).size(), 2u);
    EXPECT_EQ(emitted(0), emitted(1));
    ASSERT_EQ(emitted(0).size(), 7u);
    EXPECT_EQ(emitted(0).back(), (Point{-700, 0, 700})) << "the last point is the target, unshaken";
    // The first point (6P + T) / 7 is not shaken either.
    EXPECT_EQ(emitted(0).front(), (Point{(600 - 700) / 7, 1200 / 7, (1800 + 700) / 7}));
}

TEST_F(Trails, SevenStepsFromSevenPointsToOne) {
    set(8, {0, 0, 0}, {70, 0, 0}, 7, 9);
    std::vector<uint32_t> counts;
    for (int i = 0; i < 8; ++i) {
        sp->calls.clear();
        h.call(step);
        const auto c = sp->of(res_emit_from_table);
        counts.push_back(c.empty() ? 0 : c[0].args[1]);
    }
    EXPECT_EQ(counts, (std::vector<uint32_t>{7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(Trails, CountEightStartsAtTheFixedPoint) {
    set(3, {-35, 14, 7}, {0, 0, 0}, 8, 0);
    h.call(step);
    EXPECT_EQ(emitted(0).front(), (Point{-35, 14, 7}));
}

TEST_F(Trails, CountsAboveTheBufferAreLoweredWithoutPoints) {
    // Nine points fit the buffer; a count of 10 emits nothing until it is down to 9.
    set(6, {0, 0, 0}, {70, 0, 0}, 10, 0);
    std::vector<uint32_t> counts;
    for (int i = 0; i < 3; ++i) {
        sp->calls.clear();
        h.call(step);
        const auto c = sp->of(res_emit_from_table);
        counts.push_back(c.empty() ? 0 : c[0].args[1]);
    }
    EXPECT_EQ(counts, (std::vector<uint32_t>{0, 9, 8}));
    EXPECT_EQ(h.read8(trail(6) + stage_trail_rec::count), 7u);
}

}  // namespace
