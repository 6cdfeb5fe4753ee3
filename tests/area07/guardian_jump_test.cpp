// The guardian's jump launch, its suspended blink and its second entry, with their exports.
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using namespace area07;

class GuardianJump : public GuardianFxTest {
protected:
    int16_t vel(unsigned axis) { return get16(guardian + actor_rec::vel + 2 * axis); }
};

// vel y = -(g n) / 2 toward zero, n = s16(last(4) + 5 - first(4) - 1); the other two zeroed
// and animation 3 started from its first frame; nothing else written.
TEST_F(GuardianJump, LaunchSpeedFromAnimationFourAndTheGravity) {
    struct Case {
        uint16_t first4, last4;
        int32_t g;
        int16_t vy;
    };
    const Case cases[] = {
        {10, 19, 2, -13},          // L = 10: n = 13
        {10, 19, 5, -32},          // -65 / 2 toward zero
        {10, 12, 7, -21},          // n = 6: -42 / 2
        {10, 11, 7, -17},          // n = 5: -35 / 2 = -17, not -18
        {20, 10, 2, 6},            // last below first: n = -6, downward
        {0, 0xFFFF, 1, -1},        // n = s16(0x10003) = 3
        {0, 0, -2, 4},             // n = 4, negative gravity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first4 << ".." << c.last4 << " g " << c.g);
        h.fill(guardian, actor_rec::size, 0);
        set_anims({{0, 0}, {0, 0}, {0, 0}, {37, 50}, {c.first4, c.last4}});
        set_pos(1, 2, 3);
        set16(guardian + actor_rec::vel, 99);
        set16(guardian + actor_rec::vel + 4, -99);
        const uint32_t table = h.read32(guardian + actor_rec::anim_table);
        h.clear_records();
        h.call(jump_launch, {guardian, static_cast<uint32_t>(c.g)});
        EXPECT_EQ(vel(1), c.vy);
        EXPECT_EQ(vel(0), 0);
        EXPECT_EQ(vel(2), 0);
        EXPECT_EQ(h.read8(guardian + actor_rec::anim), 3u);
        EXPECT_EQ(h.read16(guardian + actor_rec::anim_frame), 37u);
        EXPECT_EQ(pos(0), 1);
        EXPECT_EQ(h.read32(guardian + actor_rec::anim_table), table);
        EXPECT_EQ(h.writes_in(guardian, guardian + actor_rec::size).size(), 6u) << "vel z, y, x, anim, anim_frame, vel y";
    }
}

// The blink: the timer counts 1..61 with model 0x8E on even counts, then stays with 0x3F.
TEST_F(GuardianJump, SuspendedBlinkByTheTimer) {
    struct Case {
        uint8_t timer;
        uint8_t after;
        uint32_t model;
    };
    const Case cases[] = {
        {0, 1, 0x3F}, {1, 2, 0x8E}, {59, 60, 0x8E}, {60, 61, 0x3F}, {61, 61, 0x3F}, {62, 62, 0x3F}, {255, 255, 0x3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.timer});
        forget();
        h.write8(guardian + actor_rec::timer, c.timer);
        call_keeping(suspended_blink);
        EXPECT_EQ(h.read8(guardian + actor_rec::timer), c.after);
        const auto set = svc->of(res_set_object_model);
        ASSERT_EQ(set.size(), 1u) << "every suspended frame";
        EXPECT_EQ(set[0].args[0], guardian);
        EXPECT_EQ(set[0].args[1], c.model);
    }
}

// From a cleared timer the blink runs 61 frames (30 of them on 0x8E), then holds 0x3F.
TEST_F(GuardianJump, BlinkRunsSixtyOneFramesFromAClearedTimer) {
    for (int f = 0; f < 70; ++f) h.call(suspended_blink, {guardian});
    const auto models = args_of(res_set_object_model, 1);
    ASSERT_EQ(models.size(), 70u);
    size_t blinks = 0;
    for (size_t f = 0; f < models.size(); ++f) {
        if (models[f] == 0x8E) ++blinks;
        EXPECT_EQ(models[f], (f < 61 && f % 2 == 1) ? 0x8Eu : 0x3Fu) << f;
    }
    EXPECT_EQ(blinks, 30u);
    EXPECT_EQ(h.read8(guardian + actor_rec::timer), 61u);
}

// The second entry: state 15 rising from home y + 0x538, facing home, with the launch of g =
// 5 and a 20-frame timer; in state 15 already it does nothing and answers 3.
TEST_F(GuardianJump, SecondEntryStartsTheRiseFromBelowHome) {
    struct Case {
        uint8_t state;
        int32_t x, z;
        int16_t home_x, home_z;
        int16_t dx, dz;
    };
    const Case cases[] = {
        {1, 1000, -500, 1200, -800, 200, -300},
        {6, 0x00017000, 0, -0x7000, 0, static_cast<int16_t>(-0x7000 - 0x7000), 0},   // low halves wrap
        {21, -5, 7, -5, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.state});
        forget();
        h.fill(guardian, actor_rec::size, 0);
        set_anims({{0, 0}, {0, 0}, {0, 0}, {44, 60}, {10, 19}});
        set_pos(c.x, 100, c.z);
        set16(guardian + actor_rec::home, c.home_x);
        set16(guardian + actor_rec::home + 2, -250);
        set16(guardian + actor_rec::home + 4, c.home_z);
        h.write8(guardian + actor_rec::state, c.state);
        h.write8(guardian + actor_rec::suspend, 1);
        set16(guardian + actor_rec::turn_rate, 7);
        set16(guardian + actor_rec::vel, 5);
        call_keeping(second_entry);
        EXPECT_EQ(h.read8(guardian + actor_rec::state), 15u);
        EXPECT_EQ(h.read8(guardian + actor_rec::suspend), 0u);
        EXPECT_EQ(get16(guardian + actor_rec::turn_rate), 0x5B);
        EXPECT_EQ(pos(1), -250 + 0x538);
        EXPECT_EQ(h.read8(guardian + actor_rec::anim), 3u);
        EXPECT_EQ(h.read16(guardian + actor_rec::anim_frame), 44u) << "animation 3's first frame from the table";
        EXPECT_EQ(get16(guardian + actor_rec::vel), 0);
        EXPECT_EQ(get16(guardian + actor_rec::vel + 2), -32) << "the launch with g = 5";
        EXPECT_EQ(args_of(res_set_object_model, 1), (std::vector<uint32_t>{0x3F}));
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(turns[0].args[1], static_cast<uint32_t>(int32_t{c.dx}));
        EXPECT_EQ(turns[0].args[2], static_cast<uint32_t>(int32_t{c.dz}));
        EXPECT_EQ(turns[0].args[3], 0u);
        EXPECT_EQ(turns[0].args[4], 0x5Bu) << "the rate just written";
        EXPECT_EQ(args_of(res_run_actor_timer, 1), (std::vector<uint32_t>{20}));
        EXPECT_EQ(callees(), (std::vector<uint32_t>{res_set_object_model, jump_launch, res_turn_actor_toward,
                                                     res_run_actor_timer}));
    }
    forget();
    h.write8(guardian + actor_rec::suspend, 1);
    EXPECT_EQ(call_keeping(second_entry), 3u) << "rising already";
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_TRUE(h.writes_in(guardian, guardian + actor_rec::size).empty());
    EXPECT_EQ(h.read8(guardian + actor_rec::suspend), 1u);
}

TEST_F(GuardianJump, ExportsTheRoutinesWithTheirResumes) {
    using psxhost::expect_exports;
    expect_exports(*module, {jump_launch, {}});
    expect_exports(*module, {suspended_blink, {0x8013F048}});
    expect_exports(*module, {second_entry, {0x8013F6A8, 0x8013F6CC, 0x8013F708, 0x8013F714}});
}

}  // namespace
}  // namespace area07test
