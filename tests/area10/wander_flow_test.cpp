// The wander actor over real frames: placed in state 1, its update routine called by the actor
// library's frame driver from its set-up on, the animation stepped by the resident step (held
// at the last frame): roaming, a sidestep and back, a suspended spin, a reported hit, a body of
// link kind 11 knocking it down, the rest while the player is near and getting up again.
#include <cstdint>
#include <vector>

#include "guest/area10/wander.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area10/wander_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area10;
using namespace wandertest;

namespace {

class WanderFlow : public WanderTest {
protected:
    void SetUp() override {
        WanderTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
    }
    void frame() { svc->run_frame(); }
    unsigned until(uint8_t s, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, [this, s] { return state() == s; }, limit, what);
    }
};

TEST_F(WanderFlow, RoamSidestepSpinHitKnockDownRestAndGetUp) {
    place(1, 0);
    h.write16(gv_rand_seed, seed_for(false, false, false));
    frame();                                              // set-up, then the first roam step
    EXPECT_EQ(flags() & kSetUp, kSetUp);
    EXPECT_EQ(s16(actor + actor_rec::speed), 35);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(svc->spheres.size(), 1u) << "a contact sphere every roaming frame";

    // the motion routine asks for the sidestep; the resident program keeps move_result
    set16(actor + actor_rec::move_result, 20);
    set16(actor + actor_rec::angle_base, 1);
    set16(actor + actor_rec::work_vec, 4096);
    svc->answer(res_apply_actor_speed, {0x20000, 1});
    frame();
    frame();
    EXPECT_EQ(state(), 2);
    frame();
    EXPECT_EQ(pos(2), 2000 - 70) << "one step of 2 x 35 across the direction";
    set16(actor + actor_rec::move_result, 0);
    frame();
    EXPECT_EQ(state(), 1);

    // held by the resident program: the spin, nothing else
    forget();
    svc->report(actor, {1, true, -1});
    svc->report(actor, {1, false, -1});
    frame();
    frame();
    EXPECT_EQ(s16(actor + actor_rec::work_d4), 880);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(sounds().empty());
    frame();                                              // free again: the hit answered
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{21}));
    EXPECT_EQ(calls(res_actor_take_hit), 1u);
    EXPECT_EQ(flags() & kHit, 0u);

    // a body of link kind 11: knocked down with sound 103 and a burst
    forget();
    svc->report(actor, {0, false, 11});
    svc->report(actor, {0, false, 0});
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{103}));
    EXPECT_EQ(calls(res_spawn_actor_burst_b), 1u);
    EXPECT_EQ(s16(actor + actor_rec::speed), 20);

    // down to the end of animation 1, then the rest while the player stays near
    svc->otherwise[res_test_player_in_reach] = 1;
    svc->otherwise[res_test_actor_distance] = 1;
    const unsigned down = until(4, 60, "the rest");
    EXPECT_EQ(down, 30u) << "from ten frames in (110, stepped after each call) to the last frame 140";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(s16(actor + actor_rec::height), -60);
    EXPECT_EQ(flags() & kLying, kLying);

    // the player gone: getting up, then roaming with the knock-down's gait
    svc->otherwise[res_test_player_in_reach] = 0;
    frame();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(s16(actor + actor_rec::height), 60);
    forget();
    until(1, 60, "roaming again");
    ASSERT_EQ(calls(res_start_actor_speed), 1u);
    EXPECT_EQ(h.calls_to(res_start_actor_speed)[0].arg(1), 20u);
    frame();
    EXPECT_EQ(svc->spheres.size(), 1u);
}

}  // namespace
