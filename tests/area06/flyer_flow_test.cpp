// The event-switched object and the swooping flyer over real frames of the host's actor
// library, from their set-up on, in area06 and in each carrier of a copy: the frame driver
// calls the update routine once per frame and steps the animation after it, and the test
// delivers the events, the player's position and the resident answers each story needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area06/flyer_fixture.h"

using namespace area06test;
using namespace area06;

namespace {

class KindFlow : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
    }
    // Runs frames until `done` holds or `limit` frames have run; returns the frames run. The
    // states the actor went through (each change once) are kept in `states`.
    unsigned run_until(const std::function<bool()>& done, unsigned limit) {
        if (states.empty()) states.push_back(state());
        for (unsigned n = 1; n <= limit; ++n) {
            svc->run_frame();
            if (states.back() != state()) states.push_back(state());
            if (done()) return n;
        }
        ADD_FAILURE() << "not done after " << limit << " frames";
        return limit;
    }
    // Runs `n` frames, the states kept as run_until keeps them.
    void run_frames(unsigned n) {
        unsigned left = n;
        run_until([&] { return --left == 0; }, n);
    }
    std::vector<uint8_t> states;
};

class SwitchedFlow : public KindFlow {};

TEST_P(SwitchedFlow, EventOnePlaysVariantOneThenTheCountdownPlaysVariantThree) {
    actor = svc->place(2, switched(), {.state = 1, .anim_table = anims});
    h.write16(actor + actor_rec::spawn_param, 4);
    run_frames(1);                 // the set-up
    EXPECT_EQ(svc->of(res_actor_init_free).size(), 1u);
    EXPECT_EQ(get16(actor + actor_rec::radius), 280);
    run_frames(3);                 // nothing happens without an event
    EXPECT_TRUE(svc->of(res_pick_actor_variant).empty());
    h.write8(actor + actor_rec::event, 1);
    run_frames(1);
    EXPECT_EQ(args(res_pick_actor_variant, 2), (std::vector<uint32_t>{1}));
    EXPECT_EQ(state(), 2u) << "the variant starts animation 1 in state 2";
    // animation 1 (20..23) plays out: state 1 with animation 2
    const unsigned played = run_until([&] { return state() == 1; }, 10);
    EXPECT_EQ(played, 3u);
    EXPECT_EQ(anim(), 2u);
    // the 50th frame from the event's picks variant 3; animation 3 (50..53) plays out
    const unsigned waited = run_until([&] { return svc->of(res_pick_actor_variant).size() == 2; }, 60);
    EXPECT_EQ(1 + played + waited, 50u);
    EXPECT_EQ(args(res_pick_actor_variant, 2), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(anim(), 3u);
    run_until([&] { return state() == 1; }, 10);
    EXPECT_EQ(anim(), 0u) << "after animation 3: animation 0";
    EXPECT_EQ(frame_no(), 11u) << "its first frame, stepped once since";
    EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
    EXPECT_EQ(states, (std::vector<uint8_t>{1, 2, 1, 2, 1}));
    EXPECT_EQ(svc->of(res_actor_init_free).size(), 1u);
}

class FlyerFlow : public KindFlow {};

TEST_P(FlyerFlow, HoversAttacksFliesHomeFallsRecoversAndWindsUpAgain) {
    stand_in_plain_motion(h);
    actor = svc->place(1, at(flyer_update), {.state = 1, .x = 0, .y = 0, .z = 0, .anim_table = anims});
    set16(actor + actor_rec::range_b, 100);             // home's point: 100 along heading 0
    put3(kPlayerPos, 3000, 400, 0);
    svc->otherwise[res_test_player_in_view] = 0;
    run_frames(1);                 // the set-up, hovering
    EXPECT_EQ(pos(1), -200) << "200 above its placement";
    EXPECT_EQ(flags() & (kSetUp | kBit21), kSetUp | kBit21);
    EXPECT_EQ(state(), 1u);
    // the player seen: the wind-up, then the run ten frames before the animation's end
    svc->otherwise[res_test_player_in_view] = 1;
    run_until([&] { return state() == 2; }, 1);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98}));
    const unsigned wind_up = run_until([&] { return state() == 3; }, 30);
    EXPECT_EQ(wind_up, 5u) << "frames 31..35 of animation 2";
    EXPECT_EQ(get16(actor + actor_rec::target), 3000);
    EXPECT_EQ(get16(actor + actor_rec::target + 2), 200);
    // the run: the attack step every frame, the sound on its third; the floor ends it
    const size_t steps = calls(at(flyer_attack_step));
    run_frames(4);
    EXPECT_EQ(calls(at(flyer_attack_step)), steps + 4);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98, 166}));
    const unsigned played = run_until([&] { return anim() == 4; }, 20);
    EXPECT_EQ(played, 6u) << "animation 2 (up to 45) played out during the run: animation 4";
    EXPECT_EQ(calls(at(flyer_attack_step)), steps + 4 + played);
    svc->answer(res_get_actor_floor, {static_cast<uint32_t>(-300)});
    run_frames(1);
    EXPECT_EQ(state(), 4u) << "below the floor: homeward";
    EXPECT_EQ(calls(at(flyer_home_start)), 1u);
    EXPECT_EQ(anim(), 0u);
    // homeward to (100, y, 0) at 20 a frame, then hovering with 30 frames on the timer
    put3(actor + actor_rec::pos, 200, -200, 0);
    h.write16(actor + actor_rec::heading, 0);
    svc->otherwise[res_test_player_in_view] = 0;
    const unsigned home = run_until([&] { return state() == 1; }, 20);
    EXPECT_EQ(home, 5u);
    EXPECT_EQ(pos(0), 100);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);
    forget();
    run_frames(30);
    EXPECT_EQ(svc->of(res_test_player_in_view).size(), 1u) << "looked out once the 30 frames ran out";
    // a hit that throws it down while suspended: the fall
    set16(actor + actor_rec::vel + 2, 60);
    svc->report(actor, {.suspend = 1});
    run_frames(1);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(h.read8(actor + actor_rec::suspend), 0u);
    set16(actor + actor_rec::vel + 2, 0);
    // the recovery: animation 0 (10..14) plays out, three frames more, then the player test
    svc->otherwise[res_test_player_in_view] = 1;
    forget();
    const unsigned recovery = run_until([&] { return state() != 5; }, 20);
    EXPECT_EQ(recovery, 6u) << "frames 11..13 of animation 0, then three at its last";
    EXPECT_EQ(state(), 2u) << "seen: winding up again";
    EXPECT_EQ(svc->of(res_turn_actor_toward).size(), 6u) << "turned to the player every recovery frame";
    EXPECT_EQ(states, (std::vector<uint8_t>{1, 2, 3, 4, 1, 5, 2}));
    EXPECT_EQ(svc->of(res_init_actor_flight).size(), 0u) << "set up once";
}

// A run that the carrier's attack step ends on contact.
class ContactFlow : public KindFlow {};

TEST_P(ContactFlow, ARunTheAttackStepEndsOnContactGoesHome) {
    actor = svc->place(1, at(flyer_update), {.state = 1, .anim_table = anims});
    put3(kPlayerPos, 3000, 400, 0);
    svc->otherwise[res_test_player_in_view] = 1;
    run_until([&] { return state() == 3; }, 20);
    run_frames(2);
    ASSERT_FALSE(svc->spheres.empty()) << "the run strikes with a sphere";
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    run_frames(1);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98, 166, 95})) << "its third frame: the run's sound, then the contact's";
    EXPECT_EQ(calls(at(flyer_home_start)), 1u);
}

INSTANTIATE_TEST_SUITE_P(Carriers, SwitchedFlow, testing::Values(kCarriers[0], kCarriers[2]), carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, FlyerFlow, testing::ValuesIn(kCarriers), carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, ContactFlow, testing::ValuesIn(kCarriers), carrier_name);

}  // namespace
