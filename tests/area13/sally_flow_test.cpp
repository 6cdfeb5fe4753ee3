// area13's sally actor over real frames from its set-up on (area13 loaded alone, the host's
// frame driver calling its update routine, the resident animation pass holding at an
// animation's last frame): waiting at home, sallying out with a sphere each frame until it
// touches, the strike, the walk back to its route point, the rest on its idle animation for
// the 60-frame timer, waiting again, and a hit once the hit timer is 0: the defeat and removal.
#include <cstdint>
#include <vector>

#include "tests/area13/sally_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a13test;

namespace {

class SallyFlow : public SallyTest {
protected:
    void SetUp() override {
        SallyTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        ActorService::Placement p;
        p.state = 1;
        p.x = 1000;
        p.y = -40;
        p.z = 2000;
        p.anim_table = anims;
        a = svc->place(1, a13_sally_root, p);
        h.write32(a + actor_rec::path, kRoute);
        h.write8(a + actor_rec::sound, 0xFF);
        set16(a + actor_rec::home, 1000);
        set16(a + actor_rec::home + 4, 2000);
        set16(a + actor_rec::range, 600);
        route(1036, -40, 2000, 1200, 2000);               // three steps of 12 away
        svc->otherwise[res_test_player_near_point] = 1;   // the player far
        h.write16(gv_rand_seed, 0x33);
    }
    void frame() { svc->run_frame(); }
};

TEST_F(SallyFlow, SalliesStrikesReturnsRestsAndFallsToAHit) {
    svc->run_frames(3);
    EXPECT_EQ(flags() & 0x8, 0x8u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 3u);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(svc->of(res_test_player_near_point).size(), 3u);

    svc->answer(res_test_player_near_point, {0});         // the player comes near
    frame();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(flags() & 0x1000, 0x1000u);

    // Out: a motion step and a new sphere every frame until one touches.
    svc->run_frames(3);
    EXPECT_EQ(svc->of(res_move_actor).size(), 3u);
    ASSERT_EQ(svc->spheres.size(), 3u);
    svc->touching = {svc->spheres.back().body};
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(anim(), 2);
    EXPECT_EQ(sounds_of(*svc, a, sally_cry), 1u);
    EXPECT_EQ(svc->spheres.size(), 3u);
    svc->touching.clear();

    // The strike lasts until the resident pass has brought the animation to its last frame
    // (its first step came in the touching frame).
    const unsigned strike = frames_until([&] { frame(); }, [&] { return state() == 4; }, 20, "the walk back");
    EXPECT_EQ(strike, static_cast<unsigned>(kStrikeLast - kStrikeFirst));
    EXPECT_EQ(anim(), 1);

    // Back to the route point, 12 a frame; the turn toward the facing point on arrival.
    frames_until([&] { frame(); }, [&] { return state() == 5; }, 10, "the route point");
    EXPECT_EQ(static_cast<int32_t>(h.read32(a + actor_rec::pos)), 1036);
    expect_calls(h.calls_to(res_turn_actor_toward), {{res_turn_actor_toward, {a, 1200 - 1036, 0, 0, 0x5B}}});

    // The rest: the idle animation with the 60-frame timer, then waiting again.
    frame();
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(flags() & 0x1000, 0u);
    const unsigned rest = frames_until([&] { frame(); }, [&] { return state() == 1; }, 80, "waiting again");
    EXPECT_EQ(rest, 59u);
    EXPECT_EQ(svc->of(res_run_actor_timer).front().args[1], 60u);

    // A hit while the hit timer runs is dropped; once the resident program has it at 0 the
    // next hit defeats the actor, and nothing of it runs afterwards.
    svc->report(a, {0, true, -1});
    frame();
    EXPECT_TRUE(svc->removed.empty());
    EXPECT_EQ(flags() & 0x100000, 0u);
    h.write8(a + actor_rec::hit_timer, 0);
    svc->report(a, {0, true, 0xB});
    frame();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(sounds_of(*svc, a, sally_death_cry), 1u);
    EXPECT_EQ(h.calls_to(res_note_actor_defeat).size(), 1u);
    EXPECT_EQ(sounds_of(*svc, a, sally_cue), 0u) << "the frame ended at the removal, before the link cue";
    const size_t calls = h.calls_to(a13_sally_root).size();
    svc->run_frames(3);
    EXPECT_EQ(h.calls_to(a13_sally_root).size(), calls);
}

}  // namespace
