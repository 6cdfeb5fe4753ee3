// area05's forward-body walker over real frames of the host's actor library, from its set-up
// on, on a synthetic overlay image (the state table written by the test), with the plume pool's
// registered routine 0x8013FA20 running beside it: the rest at the leg's start, the wake and
// the walk along the leg, the watch at its end, the lead-in, the action with its sprays drawn
// by the pool routine until the sphere is touched, the settle, and the walk back once the
// player leaves the home range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "guest/area05/walker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area05/walker_fixture.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

class WalkerFlow : public WalkerTest {
protected:
    void SetUp() override {
        WalkerTest::SetUp();
        stand_in_plain_motion(h);
        // The player near a ground point: within the distance on x and z.
        h.stand_in(res_test_player_near, [](Host& host) {
            const int64_t dx = static_cast<int32_t>(host.read32(kPlayerPos)) - static_cast<int32_t>(host.arg(0));
            const int64_t dz = static_cast<int32_t>(host.read32(kPlayerPos + 8)) - static_cast<int32_t>(host.arg(1));
            const int64_t d = static_cast<int32_t>(host.arg(2));
            host.ret(dx * dx + dz * dz < d * d ? 1u : 0u);
        }, "res_test_player_near");
        stand_in_walk_velocity(h);                        // the walk back's velocity
        svc->anim_step = ActorService::AnimStep::Hold;
    }
    // One frame; the front body is placed from where the walker stood before it moved.
    void frame() {
        const int32_t x = pos(0), y = pos(1), z = pos(2);
        svc->run_frame();
        EXPECT_EQ(s32(walker_front_body), x + 600) << "the front body follows every frame";
        EXPECT_EQ(s32(walker_front_body + 4), y + 530);
        EXPECT_EQ(s32(walker_front_body + 8), z);
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
};

TEST_F(WalkerFlow, RestsWalksActsSettlesAndWalksBack) {
    place(0, 0, -50, 0, true);                       // the resident placement: state 0, set-up due
    route(0, 0, 3000, 0);
    set16(a + actor_rec::range, 6000);
    set16(a + actor_rec::angle2, 0x400);
    direction(4096, 0);
    set_player(20000, 0, 20000);

    // The set-up frame, then rest while the player is away.
    frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(flags() & kSetUpDone, kSetUpDone);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{two_point_effect_routine}));
    ASSERT_EQ(svc->bodies->links.size(), 1u);
    EXPECT_EQ(svc->bodies->links[0].body, walker_front_body);
    frames(20);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(pos(0), 0);

    // The player comes within the home range, level with the point ahead of the leg's end:
    // the walker walks the leg at 80 a frame and stops past its end.
    set_player(4640, 0, 0);
    frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(get16(a + actor_rec::speed), 0x280);
    until([&] { return state() == 3; }, 60, "the leg's end");
    EXPECT_EQ(pos(0), 3040);
    EXPECT_EQ(get16(a + actor_rec::heading), 0x400) << "the heading from angle2";

    // The watch finds the player at the point ahead (4600, 0): the lead-in, then the action.
    until([&] { return state() == 4; }, 3, "the lead-in");
    EXPECT_EQ(h.read8(a + actor_rec::anim), 2u);
    until([&] { return state() == 5; }, 10, "the action");
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);

    // The action sprays every frame; the pool routine runs each effect on three frames.
    svc->calls.clear();
    frames(4);
    EXPECT_EQ(state(), 5u);
    EXPECT_GE(live_effects(), 8u);
    const auto drawn = svc->of(res_run_pool_entry);
    EXPECT_GE(drawn.size(), 8u * 3);
    for (const auto& d : drawn) {
        EXPECT_GE(d.args[0], two_point_effect_pool);
        EXPECT_LT(d.args[0], two_point_effect_pool + two_point_effect_size * two_point_effect_count);
        EXPECT_EQ(d.args[1], d.args[0] + 8) << "the record's second point";
    }
    for (uint32_t i = 0; i < two_point_effect_count; ++i) {
        const uint32_t r = two_point_effect_pool + two_point_effect_size * i;
        if (h.read32(r + two_point_effect_left) == 0) continue;
        EXPECT_EQ(get16(r), 4600) << "every effect starts at the point ahead";
        EXPECT_EQ(get16(r + 2), -150);
        EXPECT_EQ(get16(r + 4), 0);
    }
    EXPECT_EQ(svc->of(res_actor_add_sphere).size(), 4u) << "a new sphere every open frame";
    const auto models = args(res_set_object_model, 1);
    ASSERT_EQ(models.size(), 4u);
    EXPECT_NE(models[0], models[1]) << "the model alternates";
    EXPECT_EQ(flags() & 1, 0u);

    // The sphere is touched: the action closes, and once its 30 frames have run the walker
    // settles and watches again with a 60-frame timer.
    svc->touching.insert(h.read32(a + actor_rec::sphere));
    frame();
    EXPECT_EQ(flags() & 1, 1u);
    svc->touching.clear();
    svc->calls.clear();
    const unsigned closed = until([&] { return state() == 6; }, 40, "the end of the action");
    EXPECT_EQ(closed, 29u) << "30 frames, the contact's own the first";
    EXPECT_TRUE(svc->of(res_actor_add_sphere).empty()) << "no sphere while closed";
    until([&] { return state() == 3; }, 10, "the settle");
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 60u);
    frames(3);
    EXPECT_EQ(live_effects(), 0u) << "the last sprays ran out";

    // The player leaves the home range: back to the leg's start, at rest there.
    set_player(-20000, 0, 0);
    frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(get16(a + actor_rec::turn_rate), 22);
    until([&] { return state() == 1; }, 40, "the leg's start");
    EXPECT_EQ(pos(0), 0);
    EXPECT_EQ(pos(2), 0);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    frames(5);
    EXPECT_EQ(state(), 1u);

    // The player returns: the walker sets out again.
    set_player(4640, 0, 0);
    frame();
    EXPECT_EQ(state(), 2u);
}

}  // namespace
