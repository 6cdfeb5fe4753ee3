// area05's swooping flyer, burst mover, home patroller and hopper over real frames of the
// host's actor library, each from its set-up on: the frame driver calls the update routine
// once per frame, res_move_actor moves by the velocity, and the test scripts the player and
// the resident answers each story needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area05/kinds_fixture.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

class KindFlow : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        stand_in_plain_motion(h);
    }
    // Runs frames until `done` holds or `limit` frames have run; the states the actor went
    // through (each change once) are kept in `states`.
    unsigned run_until(const std::function<bool()>& done, unsigned limit) {
        if (states.empty()) states.push_back(state());
        for (unsigned n = 1; n <= limit; ++n) {
            svc->run_frame();
            if (svc->live(3) && states.back() != state()) states.push_back(state());
            if (done()) return n;
        }
        ADD_FAILURE() << "not done after " << limit << " frames";
        return limit;
    }
    std::vector<uint8_t> states;
};

TEST_F(KindFlow, SwoopingFlyerHoversDivesReturnsHomeAndIsRemovedOnContact) {
    anims = svc->anim_table({{12, 15}});
    uint32_t a = place_kind(flyer_update, flyer_hover, 100, -1000, 200, true);
    set16(a + actor_rec::range_b, 80);
    h.write32(kPlayerY, static_cast<uint32_t>(-1000 + 600));   // below home, within reach
    svc->otherwise[res_test_player_in_view] = 0;
    svc->otherwise[res_test_within_radius] = 1;
    run_until([] { return true; }, 1);                           // the set-up, hovering
    EXPECT_EQ(flags() & 8, 8u);
    EXPECT_EQ(h.read8(a + actor_rec::sound), 1u) << "its looping sound";
    svc->answer(res_test_player_in_view, {1});
    h.write16(gv_rand_seed2, 0);                                 // a dive of 40 frames
    run_until([&] { return state() == flyer_dive; }, 2);
    const int32_t start_y = pos(1);
    unsigned dive = run_until([&] { return state() != flyer_dive; }, 100);
    EXPECT_EQ(dive, 40u);
    EXPECT_GT(pos(1), start_y) << "down toward the player";
    EXPECT_EQ(svc->spheres.size(), 40u) << "one sphere each dive frame";
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x71u);
    run_until([&] { return state() == flyer_hover; }, 400);
    EXPECT_EQ(pos(1), -1000) << "home height again";
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x7Du);
    // A second dive that touches something: removed, the sound stopped.
    svc->answer(res_test_player_in_view, {1});
    run_until([&] { return state() == flyer_dive; }, 2);
    run_until([] { return true; }, 1);
    svc->touching.insert(h.read32(a + actor_rec::sphere));
    run_until([&] { return !svc->live(3); }, 2);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(svc->of(res_stop_loop_sound).back().args[0], 1u);
    EXPECT_EQ(states, (std::vector<uint8_t>{flyer_hover, flyer_dive, flyer_return, flyer_hover, flyer_dive}));
    const size_t tails = calls(flyer_tail);
    svc->run_frames(3);
    EXPECT_EQ(calls(flyer_tail), tails) << "no frame after the removal";
}

TEST_F(KindFlow, BurstMoverRunsQuietlySoundsSwitchesItsAnimationAndBursts) {
    anims = svc->anim_table({{0, 5}, {6, 9}});
    svc->anim_step = ActorService::AnimStep::Hold;
    uint32_t a = place_kind(burst_update, burst_quiet, 0, -100, 0, true);
    h.write8(gv_spawn_count, 2);
    run_until([] { return true; }, 1);                           // the set-up, quiet
    EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u);
    set16(a + actor_rec::vel, 16);
    run_until([&] { return h.read16(a + actor_rec::anim_frame) == 5; }, 10);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u) << "no switch while the flag is 1";
    EXPECT_TRUE(svc->of(res_start_loop_sound).empty());
    const int32_t x = pos(0);
    h.write8(a + actor_rec::flag_8e, 2);                         // the resident program's word
    run_until([&] { return state() == burst_sounding; }, 1);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u) << "animation 1 in the same frame";
    EXPECT_EQ(svc->of(res_start_loop_sound).size(), 1u);
    svc->run_frames(4);
    EXPECT_EQ(pos(0), x + 5 * 16) << "moving in both runs";
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    h.write8(a + actor_rec::flag_8e, 0);
    run_until([&] { return state() == burst_bursting; }, 1);
    run_until([&] { return !svc->live(3); }, 1);
    EXPECT_EQ(states, (std::vector<uint8_t>{burst_quiet, burst_sounding, burst_bursting}));
    EXPECT_EQ(svc->effects->spawned.size(), 9u + calls(res_move_actor)) << "a puff each moving frame, nine in the burst";
    EXPECT_EQ(svc->of(res_stop_loop_sound).back().args[0], 1u) << "its own sound";
    EXPECT_EQ(h.read8(gv_spawn_count), 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
}

TEST_F(KindFlow, PatrollerWatchesPicksATargetAndWatchesAgain) {
    anims = svc->anim_table({{0, 3}});
    uint32_t a = place_kind(patroller_update, patroller_watch, 50, 0, 60, true);
    svc->answer(res_test_player_in_reach, {0, 0, 1});
    svc->answer(res_pick_actor_target, {0, 0, 1});
    run_until([] { return true; }, 1);
    set16(a + actor_rec::speed, 0x280);
    run_until([&] { return state() == patroller_pick; }, 5);
    run_until([&] { return state() == patroller_watch; }, 5);
    svc->run_frames(2);
    EXPECT_EQ(states, (std::vector<uint8_t>{patroller_watch, patroller_pick, patroller_watch}));
    EXPECT_EQ(svc->of(res_patrol_actor_home).size(), svc->frames) << "a patrol every frame";
    const auto speeds = args(res_patrol_actor_home, 4);
    EXPECT_EQ(speeds.front(), 4u);
    EXPECT_EQ(speeds[1], 84u);
    EXPECT_EQ(speeds.back(), 4u) << "the speed cleared with the target";
    EXPECT_EQ(svc->of(res_pick_actor_target).size(), 3u);
}

TEST_F(KindFlow, HopperIdlesWindsUpHopsLandsAndIdlesAgain) {
    anims = svc->anim_table({{0, 20}, {0, 0}, {30, 70}});
    svc->otherwise[res_test_player_near] = 1;                    // the player about: the cues play, the idle step runs the animation
    uint32_t a = place_kind(hopper_update, 0, 400, -50, 400, true);
    h.write8(a + actor_rec::index, 0);
    set16(a + actor_rec::range_b, 500);
    set16(a + actor_rec::work_vec, 4096);
    run_until([&] { return state() == hopper_wind_up; }, 40);
    run_until([&] { return state() == hopper_airborne; }, 40);
    EXPECT_EQ(get16(a + actor_rec::vel), 10);
    EXPECT_EQ(get16(a + actor_rec::vel + 2), -98);
    svc->anim_step = ActorService::AnimStep::Hold;               // in the air the resident program steps it
    run_until([&] { return h.read16(a + actor_rec::anim_frame) == 61; }, 40);
    const int32_t x = pos(0);
    const size_t moves = calls(res_move_actor);
    svc->answer(res_test_actor_trigger, {1});
    run_until([&] { return state() == hopper_landing; }, 1);
    EXPECT_EQ(get16(a + actor_rec::vel), 5);
    EXPECT_EQ(get16(a + actor_rec::vel + 2), 0);
    run_until([&] { return state() == hopper_idle; }, 40);
    EXPECT_EQ(pos(0), x + 5 * static_cast<int32_t>(calls(res_move_actor) - moves)) << "landing at half the hop";
    EXPECT_EQ(states, (std::vector<uint8_t>{0, hopper_idle, hopper_wind_up, hopper_airborne, hopper_landing, hopper_idle}));
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 1u) << "animation 0 from its first frame, stepped once";
    const auto cues = call_args(hopper_cue, 1);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), 186u), 2) << "two puff frames in the idle animation";
    EXPECT_EQ(std::count(cues.begin(), cues.end(), 104u), 1);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), 71u), 1);
    EXPECT_EQ(svc->effects->spawned.size(), 0u);
    EXPECT_EQ(svc->of(res_spawn_actor_effect).size(), 4u);
    EXPECT_FALSE(svc->spheres.empty()) << "late in the hop";
}

}  // namespace
