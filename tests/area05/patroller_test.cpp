// area05's home patroller (update routine 0x801411B8) run through the host's actor library:
// the set-up, the patrol every frame with its speed argument, the watch and the target pick.
#include <cstdint>
#include <vector>

#include "tests/area05/kinds_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

class Patroller : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        anims = svc->anim_table({{6, 11}});
    }
    uint32_t place(uint8_t state, bool fresh = false) {
        uint32_t a = place_kind(patroller_update, state, -700, 50, 900, fresh);
        set16(a + actor_rec::range_b, 333);
        set16(a + actor_rec::radius, 120);
        return a;
    }
};

TEST_F(Patroller, ExportsTheRoutineWithItsReturnPoints) {
    expect_exports(*module, {0x801411B8, {0x8014122C, 0x80141254, 0x80141280, 0x801412A0}});
}

TEST_F(Patroller, SetUpOnceThenTheFrameInTheSameCall) {
    uint32_t a = place(patroller_watch, true);
    h.write32(a + actor_rec::flags, 0x80000001);
    set16(a + actor_rec::speed, 77);
    h.write8(a + actor_rec::timer, 9);
    h.write8(a + actor_rec::anim, 3);
    frame();
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 50u);
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
    EXPECT_EQ(h.read16(a + actor_rec::speed), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 6u);
    EXPECT_EQ(flags(), 0x80000001u | 0x10000u | 8u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 120u) << "radius, height and classes untouched";
    EXPECT_EQ(state(), patroller_watch);
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_patrol_actor_home, res_test_player_in_reach}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{120}));
    EXPECT_EQ(args(res_patrol_actor_home, 4), (std::vector<uint32_t>{4})) << "the cleared speed";
}

TEST_F(Patroller, PatrolsAboutHomeEveryFrameWithAnEighthOfItsSpeedPlusFour) {
    struct Case {
        uint8_t state;
        int16_t speed;
        int32_t arg;
        int16_t home_z = 900;   // handed sign-extended, as home x
    };
    const Case cases[] = {{0, 0, 4}, {3, 0x280, 84}, {0xFF, -1, 3}, {0, 7, 4}, {0, 8, 5}, {0, -32768, -4092},
                          {0, 0, 4, -900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " speed " << c.speed << " home z " << c.home_z);
        uint32_t a = place(c.state);
        set16(a + actor_rec::home + 4, c.home_z);
        set16(a + actor_rec::speed, c.speed);
        frame();
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_patrol_actor_home}));
        const auto p = svc->of(res_patrol_actor_home)[0];
        EXPECT_EQ(static_cast<int32_t>(p.args[1]), -700);
        EXPECT_EQ(static_cast<int32_t>(p.args[2]), c.home_z);
        EXPECT_EQ(p.args[3], 333u);
        EXPECT_EQ(static_cast<int32_t>(p.args[4]), c.arg);
    }
}

TEST_F(Patroller, WatchTurnsToTheTargetPickOnlyAtThePlayerInReach) {
    for (uint32_t reach : {0u, 1u}) {
        SCOPED_TRACE(reach);
        place(patroller_watch);
        svc->answers[res_test_player_in_reach] = {reach};
        frame();
        EXPECT_EQ(args(res_test_player_in_reach, 1), (std::vector<uint32_t>{350}));
        EXPECT_TRUE(svc->of(res_pick_actor_target).empty()) << "not before the next frame";
        EXPECT_EQ(state(), reach ? patroller_pick : patroller_watch);
    }
}

TEST_F(Patroller, TargetPickClearsTheSpeedAndWatchesAgainOnceATargetIsGiven) {
    for (uint32_t found : {0u, 1u}) {
        SCOPED_TRACE(found);
        uint32_t a = place(patroller_pick);
        set16(a + actor_rec::speed, 0x280);
        svc->answers[res_pick_actor_target] = {found};
        frame();
        const auto p = svc->of(res_pick_actor_target);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].args[1], 20u);
        EXPECT_EQ(p[0].args[2], 80u);
        EXPECT_EQ(static_cast<int32_t>(p[0].args[3]), -6);
        EXPECT_EQ(get16(a + actor_rec::speed), found ? 0 : 0x280);
        EXPECT_EQ(state(), found ? patroller_watch : patroller_pick);
    }
}

}  // namespace
