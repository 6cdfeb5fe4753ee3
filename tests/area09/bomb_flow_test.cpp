// area09's bomb thrower on its host over real frames from its set-up on: the host's animation
// cycling, the thrower in step, watching on the host's frame 0 and throwing bombs; a bomb held
// with its fuse, launched, bouncing twice, resting and exploding; a held bomb suspended on link
// kind 5 raising the front body's hit and exploding; one suspended in flight waiting out its
// count.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/area09/bomb_fixture.h"
#include "tests/area09/frame_stand_ins.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area09;
using namespace a09test;
using area09test::stand_in_cycling_host;

namespace {

class BombFlow : public BombTest {
protected:
    void SetUp() override {
        BombTest::SetUp();
        stand_in_cycling_host(h, kHostRoot);
        h.write16(host + actor_rec::anim_frame, 25);
        svc->note_removed(actor);                         // the fixture's bomb: the throws bring their own
        svc->removed.clear();
        thrower = svc->place(1, thrower_update, {.state = 0, .anim_table = anims});
        h.write8(thrower + actor_rec::offset_ca, 0);
        svc->object_kinds[bomb_object_kind] = {bomb_update, {.anim_table = anims}};
        svc->otherwise[res_test_player_in_view] = 1;
        svc->otherwise[res_get_actor_floor] = 0;             // the floor at y 0, below the hold point
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_plain_motion(h);
    }
    // Runs frames until the thrower has thrown `n` bombs; returns the last.
    uint32_t until_thrown(size_t n) {
        frames_until([this] { svc->run_frame(); }, [&] { return svc->spawned.size() >= n; }, 200, "a throw");
        return svc->spawned.empty() ? 0 : svc->spawned.back().actor;
    }
    bool removed(uint32_t a) const {
        for (uint32_t r : svc->removed)
            if (r == a) return true;
        return false;
    }
};

TEST_F(BombFlow, TheThrowerThrowsABombThatIsHeldLaunchedBouncesRestsAndExplodes) {
    svc->run_frame();                                        // the thrower's set-up frame
    EXPECT_EQ(h.read8(thrower + actor_rec::state), 1u);
    EXPECT_EQ(h.read32(thrower + actor_rec::attach), svc->of(res_attach_actor_object)[0].v0);
    // a thrower of this test holds its hold point at a record of its own
    h.write32(thrower + actor_rec::attach, kHoldRecord);
    const uint32_t bomb = until_thrown(1);
    ASSERT_NE(bomb, 0u);
    EXPECT_EQ(h.read16(host + actor_rec::anim_frame), 0u) << "thrown on the host's frame 0";
    EXPECT_EQ(h.read8(thrower + actor_rec::state), 2u);
    EXPECT_EQ(static_cast<int8_t>(h.read8(bomb + actor_rec::offset_ca)), 1) << "the bomb names its thrower";
    svc->otherwise[res_test_player_in_view] = 0;             // the player out of sight: one bomb

    // held: on the hold point, counting down from 35; sparks from the frame after 27
    svc->run_frame();
    EXPECT_EQ(h.read8(bomb + actor_rec::hit_count), 34u);
    EXPECT_EQ(s32(bomb + actor_rec::pos + 4), -400);
    const unsigned frames =
        1 + frames_until([this] { svc->run_frame(); }, [&] { return h.read8(bomb + actor_rec::hit_count) == 27; }, 40,
                         "the hold's count at 27");
    EXPECT_EQ(frames, 8u);
    EXPECT_TRUE(effects(267).empty());
    svc->run_frame();
    EXPECT_EQ(effects(267).size(), 1u);
    frames_until([this] { svc->run_frame(); }, [&] { return h.read8(bomb + actor_rec::hit_count) == 0; }, 40, "launch");
    EXPECT_EQ(s16(bomb + actor_rec::vel + 2), -56);
    EXPECT_EQ(h.read8(thrower + actor_rec::state), 1u) << "back in step after the throw";
    EXPECT_EQ(h.read8(thrower + actor_rec::anim), 4u);

    // flight: two bounces, rest on the third touchdown, the 40-frame count, the blast
    frames_until([this] { svc->run_frame(); }, [&] { return h.read8(bomb + actor_rec::state) == 2; }, 200, "rest");
    EXPECT_EQ(sounds_of(*svc, bomb, 81), 2u);
    EXPECT_EQ(s32(bomb + actor_rec::pos + 4), 0);
    EXPECT_EQ(s16(bomb + actor_rec::vel + 2), 0);
    EXPECT_FALSE(removed(bomb));
    const size_t sparks = effects(267).size();
    const unsigned rest = frames_until([this] { svc->run_frame(); }, [&] { return removed(bomb); }, 60, "blast");
    EXPECT_EQ(rest, 40u);
    EXPECT_EQ(effects(267).size(), sparks + 40) << "sparking every frame at rest, the blast's frame too";
    EXPECT_EQ(effects(0x102).size(), 1u);
    EXPECT_EQ(sounds_of(*svc, bomb, 110), 1u);
    ASSERT_FALSE(svc->spheres.empty());
    EXPECT_EQ(svc->spheres.back().radius, 300);
    const size_t calls_before = h.calls_to(bomb_update).size();
    svc->run_frame();
    EXPECT_EQ(h.calls_to(bomb_update).size(), calls_before) << "a removed bomb is not called again";

    // the player in sight again: the thrower goes on throwing
    svc->otherwise[res_test_player_in_view] = 1;
    until_thrown(2);
    EXPECT_GE(svc->spawned.size(), 2u);
}

TEST_F(BombFlow, AHeldBombSuspendedOnLinkFiveRaisesTheFrontBodyHitAndExplodes) {
    h.write32(gv_front_body_hit, 0);
    svc->run_frame();
    h.write32(thrower + actor_rec::attach, kHoldRecord);
    const uint32_t bomb = until_thrown(1);
    svc->run_frames(5);
    EXPECT_EQ(h.read8(bomb + actor_rec::hit_count), 30u);
    svc->report(bomb, {.suspend = 1, .link_kind = 5});
    svc->run_frame();
    EXPECT_EQ(flag_word(), 1u);
    EXPECT_TRUE(removed(bomb));
    EXPECT_EQ(effects(0x102).size(), 1u);
    EXPECT_EQ(h.read8(bomb + actor_rec::hit_mark), 0u);
    EXPECT_EQ(std::count(svc->removed.begin(), svc->removed.end(), bomb), 1);
}

TEST_F(BombFlow, ABombSuspendedInFlightStopsAndExplodesWhenItsCountRunsOut) {
    svc->run_frame();
    h.write32(thrower + actor_rec::attach, kHoldRecord);
    const uint32_t bomb = until_thrown(1);
    svc->run_frames(10);                                     // held, count 25
    svc->report(bomb, {.suspend = 1, .link_kind = 3});
    svc->run_frame();
    EXPECT_EQ(h.read8(bomb + actor_rec::state), 2u);
    EXPECT_EQ(h.read8(bomb + actor_rec::hit_count), 25u);
    const int32_t y = s32(bomb + actor_rec::pos + 4);
    const unsigned n = frames_until([this] { svc->run_frame(); }, [&] { return removed(bomb); }, 60, "blast");
    EXPECT_EQ(n, 25u);
    EXPECT_EQ(s32(bomb + actor_rec::pos + 4), y) << "it no longer moves";
    EXPECT_EQ(flag_word(), 0u) << "another link kind leaves the front body alone";
}

}  // namespace
