// The leaper over real frames of the actor library's driver, from its set-up on: resting,
// roused by the player, leaping at him (launch cry, landing effect and cry), held by a
// contact, sent home when he leaves, settling and resting again; in area06, and a shorter run
// (set-up to the first landing) in each copy.
#include <cstdint>
#include <functional>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area06/leaper_fixture.h"

using namespace psxhost;

namespace {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

class LeaperFlow : public LeaperTest {
protected:
    void SetUp() override {
        LeaperTest::SetUp();
        h.write32(actor + actor_rec::flags, 0);            // the set-up runs in the first frame
        set16(actor + actor_rec::range, 2000);
        set16(actor + actor_rec::range_b, 1500);
        set16(actor + actor_rec::work_vec, 4096);          // leaps along +x
        put3(kPlayerPos, 22 * 40, 0, 0);                   // 880 away: k = 40
        svc->anim_step = ActorService::AnimStep::Loop;
        svc->otherwise[res_get_actor_floor] = 300;
        h.write16(gv_rand_seed, 0x0101);
    }
    void player_near(bool near) { svc->otherwise[res_test_player_near] = near ? 1 : 0; }
    // Frames until `done` holds after one (at most `limit`); fails past the limit.
    unsigned frames_until(const std::function<bool()>& done, unsigned limit) {
        for (unsigned n = 1; n <= limit; ++n) {
            svc->run_frame();
            if (done()) return n;
        }
        ADD_FAILURE() << "not reached in " << limit << " frames";
        return limit;
    }
    size_t emits() const { return svc->stage->of(res_emit_effect).size(); }
    size_t count_of(uint32_t sound) const {
        size_t n = 0;
        for (uint32_t s : sounds()) n += s == sound;
        return n;
    }
    // From the set-up to the first landing, as every carrier runs it.
    void rouse_and_land() {
        player_near(false);
        svc->run_frame();
        EXPECT_EQ(flags() & 8u, 8u);
        EXPECT_EQ(latch(), 1u);
        EXPECT_EQ(s16(actor + actor_rec::radius), 100);
        svc->run_frames(4);
        EXPECT_EQ(state(), 1u) << "resting while the player is away";
        player_near(true);
        svc->run_frame();
        EXPECT_EQ(state(), 2u);
        EXPECT_EQ(anim(), 2u);
        EXPECT_EQ(frames_until([&] { return state() == 3; }, 10), 5u) << "animation 2: frames 41 .. 45";
        EXPECT_EQ(anim(), 3u);
        EXPECT_EQ(frames_until([&] { return count_of(104) == 1; }, 10), 4u) << "stepped to 102, 104, 106, 108";
        EXPECT_EQ(latch(), 0u);
        EXPECT_EQ(s16(actor + actor_rec::vel), 40) << "4096 x 40 >> 12";
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), -88);
        EXPECT_EQ(s16(actor + actor_rec::speed), 1);
        const size_t before = emits();
        EXPECT_EQ(frames_until([&] { return count_of(75) == 1; }, 40), 23u) << "frames 109 .. 131";
        EXPECT_EQ(emits(), before + 1);
        const auto e = svc->stage->of(res_emit_effect).back();
        EXPECT_EQ(e.args[1], GetParam().landing_effect);
        EXPECT_EQ(e.points[0], (StageService::Point{0, 300, 0}));
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), -88 + 23) << "vel y grew by the speed in frames 109 .. 131";
        EXPECT_EQ(state(), 3u);
        // a sphere every frame, none touched
        EXPECT_EQ(svc->spheres.size(), svc->of(res_actor_sphere_contact).size());
    }
};

class LeaperCopyFlow : public LeaperFlow {};

TEST_P(LeaperFlow, RestsLeapsIsHeldGoesHomeAndRestsAgain) {
    rouse_and_land();
    svc->run_frames(3);
    EXPECT_EQ(state(), 3u);
    // a contact of the frame's sphere: state 4 for 30 frames, then leaping again
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    svc->run_frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(count(), 30u);
    svc->touching.clear();
    const size_t primed = svc->of(res_prime_actor_motion_b).size() + svc->of(res_apply_actor_velocity).size();
    EXPECT_EQ(frames_until([&] { return state() == 3; }, 40), 30u);
    EXPECT_EQ(svc->of(res_prime_actor_motion_b).size() + svc->of(res_apply_actor_velocity).size(), primed + 30);
    // the player leaves: home (the leaper never left it), settling, then rest
    player_near(false);
    const unsigned to_settle = frames_until([&] { return state() == 5; }, 40);
    EXPECT_LE(to_settle, 40u);
    EXPECT_EQ(anim(), 4u);
    EXPECT_GE(svc->of(res_turn_actor_toward).size(), 1u);
    EXPECT_EQ(frames_until([&] { return state() == 1; }, 10), 5u) << "animation 4: frames 51 .. 55";
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(s16(actor + actor_rec::speed), 0);
    // resting again until the player comes back
    svc->run_frames(20);
    EXPECT_EQ(state(), 1u);
    player_near(true);
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A hit in the middle of resting sends the leaper straight to its leaps.
TEST_P(LeaperFlow, HitWhileRestingStartsTheLeaps) {
    player_near(false);
    svc->run_frames(3);
    ASSERT_EQ(state(), 1u);
    player_near(true);
    svc->report(actor, {.hit = true});
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(flags() & 0x00100000u, 0u);
}

TEST_P(LeaperCopyFlow, SetUpToTheFirstLanding) { rouse_and_land(); }

auto carrier_name = [](const ::testing::TestParamInfo<LeaperCarrier>& i) { return std::string(i.param.module); };
INSTANTIATE_TEST_SUITE_P(Home, LeaperFlow, ::testing::Values(kLeaperCarriers[0]), carrier_name);
INSTANTIATE_TEST_SUITE_P(Copies, LeaperCopyFlow, ::testing::Values(kLeaperCarriers[1], kLeaperCarriers[2]), carrier_name);

}  // namespace
