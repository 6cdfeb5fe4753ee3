// setpiece2's helpers of the main object: the range test (0x80140794), the target step
// (0x801407FC), the animation start (0x80140948), the state entries (0x8014097C, 0x80140A18),
// the start of the fight (0x80140760), the mouth burst (0x80140A90) and the side bursts with
// the push on the player (0x80140BF0).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_boss_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kAnimStart = 0x80140948;
constexpr uint32_t kFightStart = 0x80140760;

// ---- range test: v0 = 1 strictly within the radius of the target ----
struct RangeCase {
    const char* name;
    int32_t dx, dy, dz;       // target - position
    int32_t radius;
    uint32_t within;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
class BossRange : public BossTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(BossRange, ComparesTheSquaredDistance) {
    const RangeCase& c = GetParam();
    set_pos(1000, -5000, 2000);
    set_target({static_cast<int16_t>(1000 + c.dx), static_cast<int16_t>(-5000 + c.dy),
                static_cast<int16_t>(2000 + c.dz)});
    EXPECT_EQ(h.call(kRangeTest, {kObj, static_cast<uint32_t>(c.radius)}), c.within);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossRange,
    testing::Values(RangeCase{"exactly_on_the_radius", 3, 4, 0, 5, 0}, RangeCase{"just_inside", 3, 4, 0, 6, 1},
                    RangeCase{"on_the_target", 0, 0, 0, 1, 1}, RangeCase{"radius_zero", 0, 0, 0, 0, 0},
                    RangeCase{"three_axes", -20, 30, -60, 71, 1}, RangeCase{"three_axes_out", -20, 30, -60, 70, 0},
                    RangeCase{"far_below", 0, 1524, 0, 1524, 0}, RangeCase{"far_inside", 0, 1523, 0, 1524, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- target step: each axis moves by step x direction >> 12, or lands within a step ----
struct StepCase {
    const char* name;
    int32_t pos;              // the axis's position
    int16_t target;           // its target
    int32_t step;
    int16_t dir;              // the scratchpad direction component
    int32_t after;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
class BossStep : public BossTest, public testing::WithParamInterface<StepCase> {};

TEST_P(BossStep, MovesEveryAxisAlike) {
    const StepCase& c = GetParam();
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        set_pos(7, 8, 9);
        set_target({7, 8, 9});
        h.write32(kObj + O::pos + 4 * static_cast<uint32_t>(axis), static_cast<uint32_t>(c.pos));
        h.write16(kObj + O::target + 2 * static_cast<uint32_t>(axis), static_cast<uint16_t>(c.target));
        // x and z read gv_sp_to_target, y reads the y of gv_sp_to_target_y
        const uint32_t dir_at = axis == 1 ? gv_sp_to_target_y + 2 : gv_sp_to_target + 2 * static_cast<uint32_t>(axis);
        h.write16(dir_at, static_cast<uint16_t>(c.dir));
        uint32_t steps[3] = {0, 0, 0};
        steps[axis] = static_cast<uint32_t>(c.step);
        h.call(kTargetStep, {kObj, steps[0], steps[1], steps[2]});
        const int32_t want[3] = {axis == 0 ? c.after : 7, axis == 1 ? c.after : 8, axis == 2 ? c.after : 9};
        EXPECT_EQ(pos_x(), want[0]);
        EXPECT_EQ(pos_y(), want[1]);
        EXPECT_EQ(pos_z(), want[2]);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossStep,
    testing::Values(StepCase{"moves_along_the_direction", 0, 1000, 64, 2048, 32},
                    StepCase{"lands_within_the_step", 990, 1000, 64, 4096, 1000},
                    StepCase{"lands_from_above", -4600, -4650, 80, -4096, -4650},
                    StepCase{"exactly_a_step_away_moves", 936, 1000, 64, 4096, 1000},
                    StepCase{"one_past_a_step_moves", 935, 1000, 64, 4096, 999},
                    StepCase{"step_zero_neither_moves_nor_lands", -500, 0, 0, 4096, -500},
                    StepCase{"negative_product_rounds_down", 0, -1000, 1, -1, -1},
                    StepCase{"negative_target_is_sign_extended", -25530, -25536, 24, -4096, -25536}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- animation start ----
TEST_F(BossTest, AnimationStartsOnlyAnotherAnimation) {
    const uint32_t table = h.read32(kObj + O::anim_table);
    h.write16(kObj + O::anim, 4);
    h.write8(kObj + O::anim_new, 0);
    h.write16(kObj + O::anim_frame, 1234);
    h.call(kAnimStart, {kObj, 4});
    EXPECT_EQ(h.read8(kObj + O::anim_new), 0u) << "the current animation is not restarted";
    EXPECT_EQ(h.read16(kObj + O::anim_frame), 1234u);

    h.call(kAnimStart, {kObj, 7});
    EXPECT_EQ(h.read16(kObj + O::anim), 7u);
    EXPECT_EQ(h.read8(kObj + O::anim_new), 1u);
    EXPECT_EQ(h.read16(kObj + O::anim_frame), h.read16(table + 4 * 7));
    EXPECT_EQ(h.read16(kObj + O::anim_frame), anim_first(0, 7));
}

// ---- state entries ----
TEST_F(BossTest, ClimbEntrySetsTheWayToTheCirclingPath) {
    set_pos(300, -4096, 900);
    h.write16(kObj + O::target + 6, 0x5A5A);           // the pad goes to the goal with the target
    h.write8(sp2_ctrl + C::query_done, 1);
    h.write32(kObj + O::orbit_step, 22);
    h.call(kEnterClimb, {kObj});
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(target(), (Xyz{0, -5248, 2424}));
    EXPECT_EQ(goal(), (Xyz{0, -4096, 2424})) << "level with the object";
    EXPECT_EQ(h.read16(kObj + O::goal + 6), 0x5A5Au);
    EXPECT_EQ(s32(kObj + O::orbit_angle), 1024);
    EXPECT_EQ(s32(kObj + O::orbit_radius), 1400);
    EXPECT_EQ(s32(kObj + O::orbit_step), 22) << "not the entry's";
    EXPECT_EQ(h.read16(kObj + O::timer), 40u);
    EXPECT_EQ(h.read32(kObj + O::frames), 0u);
    EXPECT_EQ(vel_y(), -60);
    EXPECT_EQ(h.read16(kObj + O::anim), 5u);
    EXPECT_EQ(h.read8(kObj + O::anim_new), 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{140}));
    EXPECT_EQ(firsts(kLoopBStart), (std::vector<uint32_t>{187}));
    EXPECT_EQ(ctrl8(C::query_done), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(BossTest, ClimbEntryKeepsARunningClimbAnimation) {
    h.call(kAnimStart, {kObj, 5});
    h.write8(kObj + O::anim_new, 0);
    h.call(kEnterClimb, {kObj});
    EXPECT_EQ(h.read8(kObj + O::anim_new), 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{140}));
    EXPECT_EQ(count(kLoopBStart), 1u) << "the looping sound starts again all the same";
}

TEST_F(BossTest, ReturnEntrySetsTheWayAboveThePerch) {
    h.write16(kObj + O::timer, 33);
    h.write32(kObj + O::frames, 44);
    h.write16(kObj + O::trail, 30000);
    h.write32(kObj + O::orbit_angle, 555);
    set_vel(1, 2, 3);
    h.call(kEnterReturn, {kObj});
    EXPECT_EQ(state(), 15u);
    EXPECT_EQ(target(), (Xyz{0, -6144, 5120}));
    EXPECT_EQ(goal(), (Xyz{0, -6144, 5120}));
    EXPECT_EQ(h.read8(kObj + O::turning), 1u);
    EXPECT_EQ(h.read16(kObj + O::trail), 0u);
    EXPECT_EQ(h.read16(kObj + O::anim), 9u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{140, 77}));
    EXPECT_EQ(h.read16(kObj + O::timer), 33u);
    EXPECT_EQ(h.read32(kObj + O::frames), 44u);
    EXPECT_EQ(s32(kObj + O::orbit_angle), 555);
    EXPECT_EQ(vel_y(), 2);
}

TEST_F(BossTest, FightStartReleasesTheHoldFromAnyState) {
    for (uint8_t from : {0, 20}) {
        SCOPED_TRACE(from);
        h.clear_records();
        h.write8(sp2_ctrl + C::flag_0c, from == 0 ? 1 : 0);
        set_state(from);
        h.call(kFightStart);
        EXPECT_EQ(ctrl8(C::flag_0c), 0u);
        EXPECT_EQ(state(), 8u);
        EXPECT_EQ(firsts(res_shake_camera), (std::vector<uint32_t>{1}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- mouth burst ----
struct MouthCase {
    const char* name;
    Xyz dir;
    int32_t pitch;
    Xyz point;                // relative to the object at (1000, -5000, 2000)
};
void PrintTo(const MouthCase& c, std::ostream* os) { *os << c.name; }
class BossMouth : public BossTest, public testing::WithParamInterface<MouthCase> {};

TEST_P(BossMouth, BurstsAQuarterOfTheDirectionAhead) {
    const MouthCase& c = GetParam();
    set_pos(1000, -5000, 2000);
    set_dir(c.dir);
    h.write32(kObj + O::work_a0, static_cast<uint32_t>(c.pitch));
    h.call(kMouthBurst, {kObj});
    const StageService::Point p{1000 + c.point.x, -5000 + c.point.y, 2000 + c.point.z};
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].args[1], sp2_effect_def(3));
    EXPECT_EQ(emits[0].args[2], 1u);
    EXPECT_EQ(emits[0].args[3], 0u);
    ASSERT_EQ(emits[0].points.size(), 2u);
    EXPECT_EQ(emits[0].points[0], p);
    EXPECT_EQ(emits[0].points[1], (StageService::Point{c.dir.x, 0, c.dir.z})) << "the direction, level";
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 16u);
    for (const auto& g : groups) {
        EXPECT_EQ(g.args[0], 206u);
        EXPECT_EQ(g.points[0], p);
    }
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{39, 40}));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossMouth,
    testing::Values(MouthCase{"level", {4096, 0, 0}, 0, {1024, -160, 0}},
                    MouthCase{"pitched_down", {0, 0, 4096}, 300, {0, -160 + 300, 1024}},
                    MouthCase{"pitched_up_is_not_added", {0, 0, 4096}, -300, {0, -160, 1024}},
                    MouthCase{"truncated_toward_zero", {-4095, 800, 1}, 0, {-1023, -160, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- side bursts and the push ----
struct SideCase {
    const char* name;
    int32_t strength;
    uint32_t kind;            // effect-group kind with the spawn flag
    int32_t reach;            // the push starts beyond this z
    std::vector<int32_t> pushes;
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
class BossSide : public BossTest, public testing::WithParamInterface<SideCase> {};

TEST_P(BossSide, BurstsBesideAndPushesAwayTenTimes) {
    const SideCase& c = GetParam();
    set_pos(100, -4096, 5120);
    put_player(0, -4096, c.reach);                     // exactly at the reach: no push
    h.call(kSideBursts, {kObj, static_cast<uint32_t>(c.strength), 0});
    EXPECT_EQ(ctrl8(C::count_02), 0u);
    EXPECT_TRUE(sp->of(res_spawn_effect_group).empty());

    put_player(0, -4096, c.reach + 1);
    const uint16_t s0 = 0x1234;
    set_seed(s0);
    std::vector<int32_t> pushes;
    for (int i = 0; i < 11; ++i) {
        h.write32(gv_player + actor_rec::delta + 8, 0x77777777);
        h.call(kSideBursts, {kObj, static_cast<uint32_t>(c.strength), c.strength < 0 ? 0u : 1u});
        if (i == 0) put_player(0, -4096, 0);           // one trigger only
        if (h.read32(gv_player + actor_rec::delta + 8) != 0x77777777)
            pushes.push_back(s32(gv_player + actor_rec::delta + 8));
    }
    EXPECT_EQ(pushes, c.pushes);
    if (c.strength < 0) {
        EXPECT_TRUE(sp->of(res_spawn_effect_group).empty());
        EXPECT_EQ(seed(), s0) << "no draws without the spawn flag";
        return;
    }
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 22u);
    uint16_t s = s0;
    for (int i = 0; i < 2; ++i) {
        for (int k : {-1024, 1024}) {
            s = advance(s);
            const int r1 = s >> 8;
            s = advance(s);
            const int r2 = s >> 8;
            const auto& g = groups[static_cast<size_t>(i * 2 + (k > 0))];
            EXPECT_EQ(g.args[0], c.kind);
            EXPECT_EQ(g.args[2], sp2_group_params);
            EXPECT_EQ(g.points[0], (StageService::Point{100 + k + 3 * (r1 - 128), -4096 - (256 + 2 * r2), 5120}));
        }
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BossSide,
    testing::Values(
        SideCase{"level_minus_one", -1, 0, 3212, {-64, -48, -36, -27, -20, -15, -11, -8, -6, -4}},
        SideCase{"level_0", 0, 202, 2700, {-80, -60, -45, -33, -24, -18, -13, -9, -6, -4}},
        SideCase{"level_1", 1, 203, 2188, {-96, -72, -54, -40, -30, -22, -16, -12, -9, -6}},
        SideCase{"level_2", 2, 204, 1676, {-112, -84, -63, -47, -35, -26, -19, -14, -10, -7}},
        SideCase{"level_3", 3, 205, 1164, {-128, -96, -72, -54, -40, -30, -22, -16, -12, -9}},
        SideCase{"clamped_to_3", 7, 205, 1164, {-128, -96, -72, -54, -40, -30, -22, -16, -12, -9}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(BossTest, SidePushRestartsAtFullStrengthWhileThePlayerStaysNear) {
    put_player(0, -4096, 3000);
    for (int i = 0; i < 3; ++i) {
        h.call(kSideBursts, {kObj, 0, 0});
        EXPECT_EQ(s32(gv_player + actor_rec::delta + 8), -80);
    }
    EXPECT_EQ(ctrl8(C::count_02), 9u);
    EXPECT_EQ(ctrl16(C::push), 60);
}

}  // namespace
}  // namespace sp2test
