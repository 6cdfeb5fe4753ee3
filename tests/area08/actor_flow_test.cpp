// area08's 20-state actor over real frames of the actor library's frame driver, from its
// set-up on, with its own helper routines (sight trigger, reaction test, unwind, frame cue,
// emitter, model selection, airborne, burst and motion steps) running for real: asleep,
// woken, walking into the pursuit, the double strike with its link-6 hit effects, the
// leap-away on a link-11 contact, the landing and the burst, the recovery states and the
// countdown, the walk home and asleep again. The table words are the warden fixture's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "tests/area08/warden_fixture.h"

namespace area08test {
namespace {

class ActorFlow : public WardenFrames {
protected:
    uint32_t model() { return h.read8(actor + actor_rec::work_dd); }
};

TEST_F(ActorFlow, FromSleepThroughStrikeLeapBurstAndCountdownBackToSleep) {
    // Asleep from the set-up on, the model chosen on the first frame.
    next_frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(args_of(res_set_object_model, 1), (std::vector<uint32_t>{area08::model_lit})) << "animation 4";

    // Woken, then walking into the pursuit with the player near.
    in_range(1);
    next_frame();
    EXPECT_EQ(state(), 2u);
    until_state(3);
    until_state(18);
    until_state(4);
    EXPECT_EQ(anim(), 2u);

    // Seen in the pursuit: the sight trigger's state 5; the unwind brings in animation 3.
    sighted(1);
    next_frame();
    sighted(0);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(arg_of(res_play_actor_sound, 1), area08::sight_sound);
    EXPECT_GT(until_anim(3), 0u);

    // The double strike: a contact of link kind 6 at both contact frames.
    const Strike strike = strike_through();
    EXPECT_EQ(strike.spheres, 2u);
    EXPECT_EQ(strike.hits, 2u);
    EXPECT_EQ(state(), 14u);

    // A link-11 contact: the leap away from the player, the burst 200 above.
    h.write32(gv_player + actor_rec::pos, 1300);
    h.write32(actor + actor_rec::link, 0xB0000000);
    next_frame();
    h.write32(actor + actor_rec::link, 0);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 6u);
    EXPECT_EQ(s16(actor + actor_rec::speed), 240);
    EXPECT_EQ(args_of(res_play_sound), (std::vector<uint32_t>{95, 21}));
    ASSERT_FALSE(svc->effects->spawned.empty());
    EXPECT_EQ(svc->effects->spawned[0].kind, area08::burst_effect_kind);
    EXPECT_EQ(svc->effects->spawned[0].y, -700);
    EXPECT_EQ(model(), area08::model_leap);

    // Airborne: up and away from the player, then down to the landing at home height.
    const int32_t x0 = pos(0);
    int32_t top = pos(1);
    while (state() == 6 && frames < 900) {
        next_frame();
        top = std::min(top, pos(1));
    }
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(anim(), 7u);
    EXPECT_EQ(pos(1), -500);
    EXPECT_LT(top, -500);
    EXPECT_LT(pos(0), x0) << "away from the player at +x";
    EXPECT_EQ(s16(actor + actor_rec::speed), 320);

    // The landing's state runs the burst step: the floor ahead stops the actor, the burst.
    next_frame();
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(anim(), 8u);
    EXPECT_EQ(count(res_actor_add_sphere_atc), 1u);
    unsigned scattered = 0;
    for (const auto& e : svc->effects->spawned) scattered += e.kind == area08::burst_scatter_effect ? 1u : 0u;
    EXPECT_EQ(scattered, 32u);
    EXPECT_EQ(s16(actor + actor_rec::radius), 1);

    // Recovery: the slide to its end (radius back), 9, 10, then the countdown of 120 frames.
    until_state(9);
    EXPECT_EQ(s16(actor + actor_rec::radius), 280);
    until_state(10);
    until_state(13);
    const unsigned counting = until_state(17);
    EXPECT_GE(counting, 120u);
    until_state(3);

    // The player far off: home, at home, asleep.
    in_range(0);
    set_player(1000 + 900, -500, 2000);
    until_state(11);
    svc->otherwise[res_test_within_radius] = 1;
    until_state(20);
    until_state(19);
    until_state(1);
    EXPECT_EQ(anim(), 4u);
}

}  // namespace
}  // namespace area08test
