// area08's warden over real frames on the actor library's frame driver, from its set-up on:
// asleep with its looping sound, woken, walking, sent home by the home check, back at home
// and asleep again; and a walk near the player into the pursuit and the double strike.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area08/warden_fixture.h"

namespace area08test {
namespace {

using V = std::vector<uint32_t>;

class WardenFlow : public WardenFrames {
protected:
    // Counts the calls of `pc` over `n` frames.
    unsigned counting(uint32_t pc, unsigned n) {
        unsigned c = 0;
        for (unsigned i = 0; i < n; ++i) {
            next_frame();
            c += static_cast<unsigned>(count(pc));
        }
        return c;
    }
};

TEST_F(WardenFlow, SleepsWakesWalksHomeAndFallsAsleepAgain) {
    // Asleep: the set-up in the first frame, one looping sound for as long as the player is away.
    next_frame();
    EXPECT_EQ(flags() & 8u, 8u);
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 1u);
    EXPECT_EQ(counting(res_start_loop_sound, 10), 0u);
    EXPECT_EQ(state(), 1u);

    // The player in the wake range: the sound stopped, the wake (animation 5) played through.
    in_range(1);
    next_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(arg_of(res_stop_loop_sound, 0), 1u);
    EXPECT_EQ(arg_of(res_play_actor_sound, 1), 180u);
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
    in_range(0);
    const unsigned waking = until_state(3);
    EXPECT_GT(waking, 10u);
    EXPECT_LT(waking, 41u);
    EXPECT_EQ(anim(), 0u);

    // Walking within the home range: the walk goes on past its animation's end.
    for (unsigned i = 0; i < 50; ++i) next_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(frame(), last_frame(0));

    // The player beyond the home range plus 200: the home check sends the warden home.
    set_player(1000 + 501, -500, 2000);
    next_frame();
    EXPECT_EQ(state(), 11u);
    EXPECT_EQ(anim(), 0u);
    next_frame();
    EXPECT_EQ(arg_of(res_steer_actor_to_point, 3), 5u) << "animation 0 with the player away: rate 5";

    // Within 200 of home: at home, then asleep once its animation has ended.
    svc->otherwise[res_test_within_radius] = 1;
    next_frame();
    EXPECT_EQ(state(), 20u);
    until_state(19);
    EXPECT_EQ(anim(), 5u);
    EXPECT_EQ(frame(), last_frame(5) - 1u + 1u) << "its last frame - 1, then the resident step";
    until_state(1);
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(frame(), first_frame(4) + 1u);
    next_frame();
    EXPECT_EQ(count(res_start_loop_sound), 1u) << "asleep again: the looping sound restarted";
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 2u);
    EXPECT_EQ(state(), 1u);
}

TEST_F(WardenFlow, WalksNearThePlayerIntoThePursuitAndStrikesTwice) {
    in_range(1);
    next_frame();
    EXPECT_EQ(state(), 2u);
    until_state(3);

    // At the end of the walk with the player within 0x600: 18 and animation 15, then the pursuit.
    until_state(18);
    EXPECT_EQ(anim(), 15u);
    until_state(4);
    EXPECT_EQ(anim(), 2u);
    next_frame();
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 45);
    EXPECT_EQ(arg_of(res_apply_actor_rate, 1), 30u);

    // Sighted short of animation 2's last frame: the strike, which unwinds into animation 3.
    sighted(1);
    next_frame();
    sighted(0);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(anim(), 2u);
    EXPECT_GT(until_anim(3), 0u);
    const Strike strike = strike_through();
    EXPECT_EQ(strike.sounds, 2u);
    EXPECT_EQ(strike.spheres, 2u);
    EXPECT_EQ(strike.hits, 2u) << "link kind 6 at both contact frames";
    EXPECT_EQ(state(), 14u);
    EXPECT_EQ(anim(), 1u);

    // After the strike: back to the walk.
    until_state(3);
    EXPECT_EQ(anim(), 0u);
}

}  // namespace
}  // namespace area08test
