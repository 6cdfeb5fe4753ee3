// area17's ambush actor over real frames, area17 loaded alone: the host's frame driver calls its
// update routine once per frame from its set-up on, the resident animation step holding each
// animation at its last frame, while the test moves the player and scripts the resident answers
// phase by phase: waiting, the drop, the chain, the watch, the strike, three throws into the
// model pool in the actor table (its model task, registered by the pool set-up, run by the frame
// driver after the actor), the run home and the vanish; again with the attack on landing,
// the flight and landing, and last a knock-up falling back to waiting with model 22. (No code
// of the kind sets state 10.)
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area17/ambush_frames.h"

namespace area17test {
namespace {

using V = std::vector<uint32_t>;

class AmbushFlow : public AmbushFrames {
protected:
    void SetUp() override {
        AmbushFrames::SetUp();
        ambush(1, 0, 0, 0);                            // fresh: the set-up runs in the first frame
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_plain_motion(h);
        floor_at(-500);
        set_player(3000, -1500, 2000);
        set16(actor + actor_rec::work_vec, 4096);      // facing +x: throws fly at 80 a frame
    }
    // The scripted answer of the attack test's range call: 0 starts the attack.
    void attack(bool starts) {
        svc->otherwise[res_test_player_near_point] = starts ? 0 : 1;
        svc->otherwise[res_test_player_in_view] = 0;
    }
};

TEST_F(AmbushFlow, WaitsDropsStrikesThrowsRunsVanishesFliesAndRecoversFromAKnockUp) {
    // ---- waiting at home while the player is away ----
    attack(false);
    svc->run_frames(3);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(flags() & 8, 8u);
    EXPECT_EQ(calls(ov17_pool_setup), 1u);

    // ---- the player near home: the drop, 1024 from the player towards home ----
    svc->otherwise[res_test_player_near] = 1;
    run_to(2, 2, "the drop");
    EXPECT_EQ(pos(0), 3000 - 1024);
    EXPECT_EQ(pos(1), -500 - 1024);
    EXPECT_EQ(pos(2), 2000);
    EXPECT_EQ(svc->effects->spawned.size(), 4u);
    const unsigned fall = run_to(7, 30, "the landing without an attack");
    EXPECT_GT(fall, 5u);
    EXPECT_EQ(pos(1), -500);
    EXPECT_EQ(sounds_of(*svc, actor, 180), 1u);

    // ---- the chain of animations 2 to 14, then the watch ----
    forget();
    run_to(8, 400, "the end of the chain");
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(args(res_run_actor_timer, 1), (V{30, 30})) << "armed as animations 10 and 13 start";
    svc->run_frames(3);
    EXPECT_EQ(state(), 8u);
    attack(true);
    run_to(3, 2, "the attack from the watch");

    // ---- the strike: sound 104, animation 5 with sound 180, then the throws ----
    forget();
    attack(false);
    run_to(4, 80, "the end of the strike");
    EXPECT_EQ(sounds(), (V{104, 180}));
    EXPECT_EQ(anim(), 6u);
    forget();
    // Ten frames apart: record 0 is free again (its 20 frames run out) just before the third.
    EXPECT_EQ(throws_until(3, 60, "three throws"), (std::vector<unsigned>{0, 1, 0}));
    EXPECT_EQ(anim(), 7u);
    EXPECT_EQ(h.calls_to(pool_spawn).size(), 3u);
    EXPECT_EQ(sounds_of(*svc, actor, 0xB2), 3u);
    EXPECT_EQ(life(2), 0u);

    // ---- the run home, then the vanish back to waiting ----
    run_to(5, 60, "the dodge's end");
    forget();
    svc->otherwise[res_prime_actor_motion] = 1;
    svc->run_frames(10);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(calls(res_apply_actor_velocity), 10u);
    svc->otherwise[res_prime_actor_motion] = 0;
    run_to(9, 2, "the turn home");
    EXPECT_EQ(s16(actor + kVelY), -21);
    EXPECT_EQ(args(res_turn_actor_toward, 4), V{0x1000});
    svc->effects->spawned.clear();
    run_to(1, 40, "the vanish");
    EXPECT_EQ(svc->effects->spawned.size(), 4u);

    // ---- again: the timer of 60, the drop, the attack on landing ----
    attack(true);
    const unsigned waited = run_to(2, 80, "the second drop");
    EXPECT_GE(waited, 60u);
    run_to(3, 30, "the attack on landing");
    run_to(4, 80, "the second strike");
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(life(i), 0u) << "the first throws' frames are over";
    EXPECT_EQ(throws_until(3, 60, "three more throws"), (std::vector<unsigned>{0, 1, 0}));
    run_to(5, 60, "the second dodge's end");

    // ---- moving until the timer runs out, turned home on its last frame: the flight ----
    std::vector<uint32_t> primed(44, 1);
    primed.push_back(0);
    svc->answer(res_prime_actor_motion, primed);
    svc->otherwise[res_prime_actor_motion] = 1;
    run_to(6, 50, "the flight");
    EXPECT_EQ(anim(), 9u);
    EXPECT_EQ(s16(actor + kVelY), -21);
    int32_t highest = pos(1);
    frames_until([&] { svc->run_frame(); highest = std::min(highest, pos(1)); }, [&] { return state() == 5; }, 40,
                 "the landing");
    EXPECT_LT(highest, -500) << "it rose before it fell";
    EXPECT_EQ(pos(1), -500);
    EXPECT_EQ(anim(), 0u);

    // ---- a rejected contact of link kind 0xB: knocked up, back to waiting with model 22 ----
    svc->stage->named_bodies[0] = 0x801E0000;
    svc->stage->contact_results = {0};
    svc->report(actor, {0, false, 0xB});
    svc->effects->spawned.clear();
    forget();
    svc->run_frame();
    EXPECT_EQ(state(), 11u);
    EXPECT_EQ(args(res_set_object_model, 1), V{0x6E});
    EXPECT_EQ(h.read32(actor + actor_rec::link), 0u);
    const unsigned knocked = run_to(1, 80, "the recovery");
    EXPECT_GE(knocked, 59u);
    EXPECT_EQ(pos(1), -650) << "at rest 150 above the floor";
    EXPECT_EQ(args(res_set_object_model, 1), (V{0x6E, 22}));
    EXPECT_EQ(flags() & 0x00C00000, 0u);
    // The knock-up's burst and one per count from 60 down to 57.
    EXPECT_EQ(svc->effects->spawned.size(), 4u * 5);
    EXPECT_EQ(svc->effects->spawned[4].y, -500) << "count 60: at the floor";
}

}  // namespace
}  // namespace area17test
