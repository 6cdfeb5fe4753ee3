// area09's charger over real frames on the actor library's frame driver, from its set-up on:
// walking its route with its footfalls, sighting the player and turning toward its route
// point, the alert, the charge with its horn sphere, the strike on contact with its spheres
// and effect, the walk again; an about-turn on the second reference; a lost player braking
// the charge into the recovery; and a blow's destruction burst taken by the recovery with
// its countdown.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area09/charger_fixture.h"
#include "tests/support/frames_until.h"

namespace area09test {
namespace {

using V = std::vector<uint32_t>;

class ChargerFlow : public ChargerTest {
protected:
    void SetUp() override {
        ChargerTest::SetUp();
        h.write32(actor + actor_rec::attach, 0);     // the set-up makes them
        h.write32(actor + actor_rec::attach_b, 0);
        svc->anim_step = ActorService::AnimStep::Loop;
        h.write16(anims + 4 * 7 + 2, first_frame(7) + 60);   // a strike long enough for its one-off sphere
        route_point(0, 3000, -1000);
        in_view(0, 0);
        area(0);
        h.stand_in(res_actor_sphere_contact, [this](Host& host) {
            const uint32_t body = host.read32(host.arg(0) + actor_rec::sphere);
            host.ret(blow ? 10u : svc->touching.count(body) ? 6u : 0u);
        }, "res_actor_sphere_contact");
    }
    void next_frame() { svc->run_frame(); }
    unsigned until_state(uint8_t s, unsigned limit = 200) {
        return frames_until([this] { next_frame(); }, [this, s] { return state() == s; }, limit, "state");
    }
    // The frames' calls of `pc` over `n` frames.
    size_t over(unsigned n, uint32_t pc) {
        size_t c = 0;
        for (unsigned i = 0; i < n; ++i) {
            forget();
            next_frame();
            c += calls(pc);
        }
        return c;
    }
    bool blow = false;
};

TEST_F(ChargerFlow, WalksSightsChargesStrikesAndWalksAgain) {
    // The first frame: the set-up, then the walk; it looks every frame while the countdown is out.
    next_frame();
    EXPECT_EQ(flags() & 0x2208u, 0x2208u);
    EXPECT_NE(h.read32(actor + actor_rec::attach), 0u);
    EXPECT_NE(h.read32(actor + actor_rec::attach_b), 0u);
    EXPECT_EQ(state(), 1u);
    forget();
    for (unsigned i = 0; i < 45; ++i) next_frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(calls(charger_sighting), 45u);
    EXPECT_EQ(calls(res_actor_prepare_move), 45u);
    EXPECT_EQ(sounds(), (V{172, 173})) << "one footfall pair per walk cycle";

    // The player in the cone: the alert with a turn toward the route point, then the charge.
    in_view(1, 0);
    forget();
    next_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(sounds_of(*svc, actor, 174), 1u);
    const auto turns = svc->of(res_turn_actor_toward);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(turns[0].args[1]), 3000 - 1000);
    EXPECT_EQ(static_cast<int32_t>(turns[0].args[2]), -1000 - 2000);
    const unsigned alert = until_state(3);
    EXPECT_EQ(alert, 40u) << "animation 2 played to its last frame";
    EXPECT_EQ(anim(), 1u);

    // Charging: a horn sphere of radius 120 each frame while nothing touches it.
    forget();
    for (unsigned i = 0; i < 5; ++i) next_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(args_of(charger_horn_sphere, 1), (V{120, 120, 120, 120, 120}));
    EXPECT_EQ(calls(charger_stop), 0u);

    // The sphere touches: the strike, its effect and sound, then 44 frames of renewed spheres,
    // the one-off sphere at the player, and the walk at the animation's end.
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    forget();
    next_frame();
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(anim(), 7u);
    EXPECT_EQ(args_of(res_play_sound, 0), (V{95}));
    svc->touching.clear();
    forget();
    const unsigned striking = until_state(1);
    EXPECT_EQ(striking, 60u);
    EXPECT_EQ(calls(charger_horn_sphere), 43u) << "frames first + 1 .. first + 43 renew it";
    EXPECT_EQ(calls(res_atan2), 1u) << "the one-off sphere at first + 45";
    EXPECT_EQ(svc->spheres.back().class_b, 0x100u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(calls(charger_burst), 0u);
}

TEST_F(ChargerFlow, SecondReferenceTurnsItAboutIntoTheAlert) {
    next_frame();
    in_view(0, 1);
    forget();
    next_frame();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(flags() & 0x40u, 0x40u);
    EXPECT_EQ(args(res_actor_start_reaction, 1), (V{0}));
    in_view(0, 0);
    const unsigned turning = until_state(2);
    EXPECT_EQ(turning, 40u);
    EXPECT_EQ(s16(actor + actor_rec::work_vec), -4096);
    EXPECT_EQ(s16(actor + actor_rec::angle2), 2048);
    EXPECT_EQ(until_state(3), 40u);
}

TEST_F(ChargerFlow, LostPlayerBrakesTheChargeIntoTheRecovery) {
    next_frame();
    in_view(1, 0);
    until_state(3);
    in_view(0, 0);
    forget();
    next_frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(sounds(), (V{152, 180}));
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 31u);
    // Braking: animation 8 to its last frame, then 3, until the countdown runs out.
    forget();
    const unsigned braking = until_state(5);
    EXPECT_EQ(braking, 31u) << "the countdown of 31 ends the braking in its 31st frame";
    EXPECT_EQ(anim(), 9u);
    EXPECT_EQ(calls(charger_body_sphere), 31u) << "the braking's contact step places the body sphere";
    EXPECT_EQ(calls(res_spawn_actor_effect), 31u);
    // Recovery: the contact step every frame of animation 9, then the walk, no countdown.
    forget();
    const unsigned recovering = until_state(1);
    EXPECT_EQ(recovering, 40u);
    EXPECT_EQ(calls(charger_contact), 40u);
    EXPECT_EQ(args(res_run_actor_timer, 1), (V{}));
}

TEST_F(ChargerFlow, BlowBurstsAndTheRecoveryArmsTheCountdown) {
    next_frame();
    in_view(1, 0);
    until_state(3);
    h.write8(actor + actor_rec::hit_timer, 1);
    blow = true;
    forget();
    next_frame();
    blow = false;
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(anim(), 6u);
    EXPECT_EQ(sounds(), (V{78, 77}));
    EXPECT_EQ(calls(res_spawn_effect), 33u);
    EXPECT_EQ(burst_flag(), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u) << "hit_timer 0 at the end step";
    // The recovery on animation 6 asks for no contact; at its end the burst is taken.
    forget();
    EXPECT_EQ(until_state(1), 40u);
    EXPECT_EQ(calls(charger_contact), 0u);
    EXPECT_EQ(burst_flag(), 0u);
    EXPECT_EQ(args(res_run_actor_timer, 1), (V{90}));
    // The walk looks again only once the 90 frames have run out.
    in_view(0, 0);
    EXPECT_EQ(over(89, charger_sighting), 0u);
    EXPECT_EQ(over(2, charger_sighting), 2u);
}

}  // namespace
}  // namespace area09test
