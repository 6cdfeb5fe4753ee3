// The hover actor over real frames: placed in route mode and in target mode, its update
// routine called by the actor library's frame driver from its set-up on, the animation
// stepped by the resident step (held at the last frame), res_move_actor moving it by its
// velocity.
#include <cstdint>
#include <vector>

#include "guest/area10/hover.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area10/hover_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area10;
using namespace hovertest;

namespace {

class HoverFlow : public HoverTest {
protected:
    void SetUp() override {
        HoverTest::SetUp();
        stand_in_plain_motion(h);
        svc->anim_step = ActorService::AnimStep::Hold;
        ground(1, 10000);
    }
    void frame() { svc->run_frame(); }
    unsigned until(uint8_t s, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, [this, s] { return state() == s; }, limit, what);
    }
};

TEST_F(HoverFlow, AlongItsRouteFromSetUpThroughLungeCoastSplashAndRecoil) {
    place(1, 0, 1);
    frame();                                              // set-up and the first roam step
    EXPECT_EQ(flags() & kSetUp, kSetUp);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 1);
    EXPECT_EQ(s16(actor + actor_rec::target), -1000) << "route point 1";
    EXPECT_EQ(pos(1), -510) << "climbing toward the point's height by 10 a frame";
    for (int i = 0; i < 9; ++i) frame();
    EXPECT_EQ(pos(1), -600);
    EXPECT_EQ(state(), 1);

    svc->answer(res_steer_actor_to_point, {1});           // the point reached
    frame();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 3);
    EXPECT_EQ(s16(actor + actor_rec::speed), 264);

    forget();
    until(4, 60, "the lunge's end");
    EXPECT_EQ(calls(res_turn_actor_toward), 0u) << "route mode never turns";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{180, 105}));
    EXPECT_EQ(svc->spheres.size(), 26u) << "a strike sphere in each surge frame, L - 25 .. L (the end's frame too)";
    EXPECT_EQ(calls(hover_charge), 26u);

    forget();
    until(5, 60, "the splash");
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0].y, -2276);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{163}));
    EXPECT_EQ(s16(actor + actor_rec::speed), 640);

    const int32_t x = pos(0);
    forget();
    until(1, 60, "the recoil's end");
    EXPECT_GT(pos(0), x) << "back against the course, which the set-up's reversal turned to -x";
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 0);
    EXPECT_EQ(s16(actor + actor_rec::target), 3000) << "the other route point";
    EXPECT_EQ(s16(actor + actor_rec::angle2), 0);
}

TEST_F(HoverFlow, InTargetModeSightingChargesAndTheArrivalLunges) {
    place(1, 0, 0);
    frame();
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 22);
    svc->answer(res_test_player_in_view, {0, 1, 0});      // seen in the third frame
    frame();
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(anim(), 2);
    svc->answer(res_check_actor_ground, {0, 0, 1});       // the charge ends on the third frame
    until(2, 10, "the charge's arrival");
    EXPECT_EQ(anim(), 3);
    forget();
    set_player(1500, -500, 2000);
    frame();
    ASSERT_EQ(calls(res_turn_actor_toward), 1u) << "target mode turns toward the player first";
    EXPECT_EQ(h.calls_to(res_turn_actor_toward)[0].arg(1), 500u);
}

}  // namespace
