// The shooter over real frames of the host's actor library, from its set-up on, in area06 and
// in area08's copy (a synthetic overlay image: the state table the test chooses): the first
// staggered wait, the exposure and shadow growth, a watch that sees nobody and withdraws, the
// wander again with the countdown of 45, then three exposures that see the player at middle
// distance, turn alert and shoot; each shot flies with its trail, drawn through the shot model by
// the carried renderer, and ends once below the floor, once far below the shooter and once on
// contact of the shooter's sphere; the player stepping too close sends it back to withdraw.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/area06/shooter_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a06test;

namespace {

class ShooterFlow : public ShooterTest {
protected:
    void SetUp() override {
        ShooterTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        h.write8(actor + actor_rec::state, kWander);
        put3(actor + actor_rec::pos, 1000, 1000, 1000);
        set16(actor + actor_rec::home, 0);                 // the first wait: 60 frames
        set_player(20000, 1000, 1000);
        // the player tests by the ground distance between the player and the actor (no cone)
        h.stand_in(res_test_player_in_view, [this](Host& host) { host.ret(player_within(h, actor, host.arg(3))); },
                   "res_test_player_in_view");
        h.stand_in(res_test_player_in_range, [this](Host& host) { host.ret(player_within(h, actor, host.arg(1))); },
                   "res_test_player_in_range");
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(gv_player + actor_rec::pos, x, y, z); }
    void frame() {
        svc->run_frame();
        for (unsigned i = 0; i < 8; ++i)
            if (age(i) != 0) live_frames[i]++;
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    bool any_shot() {
        for (unsigned i = 0; i < 8; ++i)
            if (age(i) != 0) return true;
        return false;
    }
    size_t shot_draws() const {
        size_t n = 0;
        for (const auto& d : svc->model_draws)
            if (d.record == c.shot_model) ++n;
        return n;
    }
    // From the wander on: the exposure, the watch seeing the player at middle distance, the
    // alert and the first frames of shooting, until a shot is in the air.
    void expose_and_shoot() {
        until([&] { return state() == kGrow; }, 80, "exposed");
        until([&] { return state() == kWatch; }, 20, "watching");
        set_player(1000 + 1200, 1000, 1000);                   // in view within 0x800, beyond 0x300
        until([&] { return state() == kPlayShoot; }, 5, "alert");
        EXPECT_EQ(sounds().back(), 97u);
        until([&] { return state() == kShoot; }, 10, "shooting");
        until([&] { return any_shot(); }, 20, "a shot launched");
        EXPECT_EQ(sounds().back(), 0x77u);
    }
    unsigned live_frames[8] = {};
};

TEST_P(ShooterFlow, WandersShootsThreeShotsEndingEachWayAndWithdraws) {
    // ---- the first wait: 60 frames of wandering, then the exposure ----
    const unsigned waited = until([&] { return state() == kGrow; }, 100, "first exposure");
    EXPECT_EQ(waited, 60u) << "the set-up frame arms 60 and counts the first of them";
    EXPECT_EQ(svc->of(res_prime_actor_motion).size(), waited);
    EXPECT_EQ(svc->of(res_apply_actor_velocity).size(), waited);
    EXPECT_EQ(svc->of(res_turn_actor_toward).size(), 1u);
    EXPECT_EQ(effects_106(), 1u);
    EXPECT_EQ(svc->of(res_apply_actor_param).size(), 1u);
    // ---- the shadow grows while animation 1 plays out, then it watches ----
    until([&] { return state() == kWatch; }, 20, "watching");
    EXPECT_EQ(shadow(), 15) << "three frames of growth (frames 21, 22, 23)";
    // ---- nobody near: the watch animation ends into the withdrawal ----
    until([&] { return state() == kShrink; }, 20, "withdrawing unseen");
    EXPECT_TRUE(svc->of(res_test_player_in_range).empty());
    until([&] { return state() == kWander; }, 20, "wandering again");
    EXPECT_EQ(shadow(), 0);
    EXPECT_EQ(args(res_run_actor_timer, 1).back(), 45u);
    EXPECT_EQ(svc->of(res_start_actor_motion).size(), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 45u);
    EXPECT_EQ(effects_106(), 2u);
    forget();

    // ---- the second exposure: alert and a shot that ends below the floor ----
    const unsigned rewait = until([&] { return state() == kGrow; }, 80, "second exposure");
    EXPECT_EQ(rewait, 45u);
    set_player(20000, 1000, 1000);
    until([&] { return state() == kWatch; }, 20, "watching");
    set_player(1000 + 1200, 1000, 1000);
    until([&] { return state() == kPlayShoot; }, 5, "alert");
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{97}));
    until([&] { return state() == kShoot; }, 10, "shooting");
    until([&] { return any_shot(); }, 20, "a shot launched");
    EXPECT_EQ(sounds().back(), 0x77u);
    EXPECT_EQ(age(7), 2) << "slot 7, stepped once in its launch frame";
    EXPECT_EQ(field(7, 0), 1000 + 160 + 85);
    floor = 1100;                                              // 100 below the shooter
    until([&] { return !any_shot(); }, 60, "the first shot's end");
    EXPECT_GT(field(7, 2), 1100) << "below the floor";
    EXPECT_EQ(effects(0x102).size(), 1u);
    EXPECT_EQ(sounds().back(), 0x4Du);
    // counted: the frames that left the shot in flight; the last pass ends it
    EXPECT_EQ(effects(4).size(), static_cast<size_t>(live_frames[7] + 1)) << "a trail every pass";
    EXPECT_EQ(shot_draws(), static_cast<size_t>(live_frames[7])) << "drawn every pass but the last";
    EXPECT_EQ(calls(at(area06::model_draw_scaled)), shot_draws());
    EXPECT_EQ(state(), kShoot) << "one shot per pass of the animation";

    // ---- the player too close: withdraw, wander, expose; the second shot falls out of depth ----
    set_player(1000 + 200, 1000, 1000);
    frame();
    EXPECT_EQ(state(), kShrink);
    until([&] { return state() == kWander; }, 20, "wandering again");
    set_player(20000, 1000, 1000);
    forget();
    floor = 30000;
    live_frames[7] = 0;
    expose_and_shoot();
    until([&] { return !any_shot(); }, 200, "the second shot's end");
    EXPECT_GT(field(7, 2), 1000 + 1536) << "more than 1536 below the shooter";
    EXPECT_EQ(effects(0x102).size(), 1u);
    EXPECT_EQ(shot_draws(), static_cast<size_t>(live_frames[7]));

    // ---- again, and the third shot ends on the shooter's sphere contact ----
    set_player(1000 + 200, 1000, 1000);
    until([&] { return state() == kWander; }, 30, "wandering again");
    set_player(20000, 1000, 1000);
    forget();
    live_frames[7] = 0;
    expose_and_shoot();
    frame();
    ASSERT_FALSE(svc->spheres.empty());
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres.back().body) << "the shot's sphere";
    svc->touching.insert(svc->spheres.back().body);
    const int16_t y_before = field(7, 2);
    frame();
    EXPECT_EQ(age(7), 0) << "ended on contact";
    EXPECT_LT(field(7, 2), 1100) << "well above the floor and the depth limit";
    EXPECT_NE(field(7, 2), y_before);
    EXPECT_EQ(effects(0x102).size(), 1u);
    EXPECT_EQ(sounds().back(), 0x4Du);
    EXPECT_EQ(state(), kShoot);
}

// A hit while a shot is in the air withdraws the shooter at once; its shot flies on to its end.
TEST_P(ShooterFlow, AHitWithdrawsWhileItsShotFliesOn) {
    until([&] { return state() == kGrow; }, 100, "first exposure");
    set_player(1000 + 1200, 1000, 1000);
    expose_and_shoot();
    svc->report(actor, {.hit = true});
    frame();
    EXPECT_EQ(state(), kShrink);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(age(7), 3) << "the shot stepped on";
    floor = 1100;
    until([&] { return !any_shot(); }, 60, "the shot's end");
    until([&] { return state() == kWander; }, 20, "wandering again");
}

INSTANTIATE_TEST_SUITE_P(Carriers, ShooterFlow, ::testing::Values(kArea06, kArea08), carrier_name);

}  // namespace
