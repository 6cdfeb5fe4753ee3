// area07's guardian over real frames on the actor library's frame driver, from its set-up on:
// the opening charge, walking, a swipe, the charge and the leap with its hover and landing,
// a recoil after a hit, rising from below through the second entry, and a last hit to its
// defeat and removal, every routine it calls the module's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area07/guardian_fixture.h"

namespace area07test {
namespace {

using GuardianFlow = GuardianFrames;

TEST_F(GuardianFlow, FromSetUpThroughItsAttacksToDefeatAndRemoval) {
    unset_guardian();
    set_player(1300, -500 + 400, 1900);               // 400 below: no opening charge
    svc->otherwise[res_test_player_near_point] = 0;
    svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(-500);
    svc->otherwise[res_test_other_in_view] = 1;       // hits are taken, not turned aside
    hits_cost_hit_timer(a);

    next_frame();                                          // set-up, state 1
    EXPECT_EQ(count(guardian_setup), 1u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 0xC8u);

    set_player(1300, -500, 1900);                     // level with it: the opening charge
    next_frame();
    EXPECT_EQ(state(), 2u);
    next_frame();
    next_frame();
    EXPECT_EQ(count(attack_sphere), 1u);
    charge_over(1);
    next_frame();
    EXPECT_EQ(state(), 3u);
    charge_over(0);
    EXPECT_EQ(until_state(4), 40u) << "animation 10 shown to its end";
    EXPECT_EQ(frame(), first_frame(0) + 1u) << "the resident step after the root";

    // Walking with the player out of view, then close in front: the swipe.
    svc->otherwise[res_test_player_near_point] = 0;
    const unsigned sounds = run_counting(res_play_actor_sound, [] { return false; }, 40);
    EXPECT_EQ(sounds, 2u) << "two step sounds per walk cycle of 41 frames";
    EXPECT_EQ(state(), 4u);
    svc->otherwise[res_test_player_in_view] = 1;
    next_frame();
    EXPECT_EQ(state(), 9u);
    unsigned contacts = 0;                            // the swipe's, on slot 0 (slot 1: the body sphere's)
    while (state() == 9 && contacts < 100) {
        next_frame();
        for (const auto& c : h.calls_to(res_actor_sphere_contact)) contacts += c.a[1] == 0;
    }
    EXPECT_EQ(contacts, 3u);
    EXPECT_EQ(state(), 4u) << "no touch: back to walking";
    EXPECT_EQ(frame(), first_frame(0) + 21u) << "20 into the walk, then the resident step";
    EXPECT_EQ(h.read16(a + actor_rec::radius), 0xC8u);

    // Near: the wind-up, the charge, standing, then the leap at the player in the home range.
    svc->otherwise[res_test_player_near_point] = 1;
    next_frame();
    EXPECT_EQ(state(), 19u);
    svc->otherwise[res_test_player_in_view] = 0;
    const unsigned windup = until_state(17);
    EXPECT_GT(windup, 60u);
    EXPECT_EQ(h.read16(a + actor_rec::speed), 0x410u);
    end_the_charge(2);
    EXPECT_EQ(until_state(12), 90u + 20u) << "90 frames standing, then animation 10 stepped twice a frame";
    EXPECT_EQ(vel_y(), -44);
    EXPECT_EQ(until_state(14), 40u) << "the take-off animation from its second frame";
    EXPECT_EQ(h.read8(a + actor_rec::sound), 1u) << "the looping sound's handle";
    const int32_t before_rise = y();
    until_state(13);
    EXPECT_LT(y(), before_rise);
    const int32_t apex = y();
    const unsigned shots = run_counting(twin_shot, [&] { return state() != 13; }, 200);
    EXPECT_EQ(shots, 1u);
    EXPECT_EQ(state(), 8u) << "fallen onto the floor";
    EXPECT_EQ(y(), -500);
    EXPECT_LT(apex, -500);
    EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu) << "stopped once the countdown ran out";
    EXPECT_EQ(until_state(4), 40u);

    // A hit: the recoil jump home with its sphere, then the landing.
    svc->otherwise[res_test_player_near_point] = 0;
    in_home_range(0);
    svc->report(a, {.link_kind = 0xB});
    next_frame();
    EXPECT_EQ(state(), 20u);
    next_frame();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(vel_y(), -110);
    EXPECT_EQ(until_state(7), 40u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 1u);
    next_frame();
    ASSERT_EQ(svc->spheres.size(), 2u) << "the recoil sphere, then the body sphere of the tail";
    EXPECT_EQ(svc->spheres[0].class_b, 0x201);
    EXPECT_EQ(svc->spheres[1].class_b, 0x101);
    EXPECT_EQ(until_state(8), 39u);
    EXPECT_EQ(until_state(4), 40u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 0xC8u);

    // Rising from below through the second entry, then falling onto the floor.
    h.call(second_entry, {a});
    EXPECT_EQ(state(), 15u);
    EXPECT_EQ(y(), -500 + 0x538);
    EXPECT_EQ(until_state(16), 19u + 22u) << "the countdown (its last frame moves), then 2361 up at 110 a frame";
    EXPECT_LT(y(), -500 - 0x400);
    until_state(8);
    EXPECT_EQ(y(), -500);

    // The last hit: dying, the defeat, the debris and the removal.
    until_state(4);
    h.write8(a + actor_rec::hit_timer, 6);           // the last 6: this hit leaves none
    svc->report(a, {.link_kind = 0xB});
    next_frame();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(until_state(21), 30u);
    EXPECT_EQ(count(defeat), 1u);
    const unsigned debris = run_counting(debris_step, [&] { return !svc->live(0); }, 100);
    EXPECT_EQ(debris, 60u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    next_frame();
    EXPECT_EQ(count(guardian_root), 0u) << "removed: no longer called";
}

}  // namespace
}  // namespace area07test
