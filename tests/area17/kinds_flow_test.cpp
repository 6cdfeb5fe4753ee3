// area17's lunging, contact-reacting and leaping actors, its model pool with the model task and
// its two scene tasks over real frames: the module loaded alone, the actor library's frame
// driver calling the kinds' update routines, the registered model task and the tasks' handlers
// frame by frame from their set-up on.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area17/scene_task_pair.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area17;

namespace {

class KindsFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area17");
    }
    void floor_at(int32_t y) { svc->otherwise[res_get_actor_floor] = static_cast<uint32_t>(y); }
    psxhost::Recorded<uint8_t> states_over(unsigned frames) {
        psxhost::Recorded<uint8_t> v{"the states after each frame"};
        for (unsigned i = 0; i < frames; ++i) {
            svc->run_frame();
            v.push_back(state());
        }
        return v;
    }
};

// The lunging actor from its set-up: waiting until the player comes near home, getting ready,
// walking with its cycle sound, a lunge whose speed dies away while animation 1 plays to its last
// frame, walking again with a new direction and the timer armed with 30, and a contact that
// takes its sphere away for 60 frames.
TEST_F(KindsFlow, TheLungingActorWakesWalksLungesAndPausesOnAContact) {
    h.write32(ov17_cycle_sounds, 0x61);
    h.write32(ov17_cycle_sounds + 4, 0x62);
    ActorService::Placement p;
    p.state = 0;
    p.x = 500;
    p.z = -500;
    p.anim_table = svc->anim_table({{10, 50}, {100, 140}});
    actor = svc->place(0, lunger_root, p);
    svc->answer(res_test_player_near, {0, 0, 1, 1});  // two frames waiting, awake, the aim near
    svc->answer(res_actor_prepare_move, {0, 1});
    svc->answer(res_check_actor_ground, {0, 1});
    EXPECT_EQ(states_over(7), (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u) << "the set-up's";
    EXPECT_EQ(svc->of(res_spawn_actor_effect).size(), 5u) << "from the waking frame on";
    EXPECT_EQ(calls(lunger_aim), 1u);
    // Walking at animation 0's first frame: a cycle sound in each frame; the timer has run out,
    // so the ground test runs: 0 the first time, 1 the second (a lunge).
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x61, 0x61, 152})) << "seeds 1 and 6: word 0";
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 100u);
    EXPECT_EQ(s16(actor + actor_rec::speed), 320);
    forget();
    // The lunge, its animation stepped frame by frame: 40 frames to animation 1's last frame, the
    // speed handed on 38, 37, ... down to 0 in the 32nd.
    svc->anim_step = ActorService::AnimStep::Hold;
    const auto lunge = states_over(41);
    EXPECT_EQ(lunge.back(), 3u);
    EXPECT_EQ(std::count(lunge.begin(), lunge.end(), 4), 40);
    const auto handed = args(res_set_actor_speed, 1);
    ASSERT_EQ(handed.size(), 32u);
    EXPECT_EQ(handed[0], 38u);
    EXPECT_EQ(handed[1], 37u);
    EXPECT_EQ(handed[31], 0u);
    EXPECT_EQ(args(res_apply_actor_accel, 1).size(), 32u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u) << "armed with 30";
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(calls(lunger_aim), 1u);
    // Walking on: no ground test while the timer runs.
    forget();
    svc->run_frames(10);
    EXPECT_TRUE(svc->of(res_check_actor_ground).empty());
    // A contact: 60 frames without a sphere, res_apply_actor_param in the 60th, the sphere again
    // in the 61st.
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    forget();
    svc->run_frame();
    svc->touching.clear();
    EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
    EXPECT_TRUE(svc->spheres.empty());
    svc->run_frames(58);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 1u);
    svc->run_frame();
    EXPECT_EQ(svc->of(res_apply_actor_param).size(), 1u);
    EXPECT_TRUE(svc->spheres.empty());
    svc->run_frame();
    EXPECT_EQ(svc->spheres.size(), 1u);
}

// The contact-reacting object: its companion at the set-up, then each contact of kind 0xB in
// state 1 picks animation 1 (state 2), quiet for 21 frames, and back to state 1 at its last
// frame.
TEST_F(KindsFlow, TheContactReactingObjectReactsAndSettlesBack) {
    ActorService::Placement p;
    p.anim_table = svc->anim_table({{0, 0}, {100, 130}});
    actor = svc->place(1, reactor_root, p);
    svc->anim_step = ActorService::AnimStep::Hold;
    ActorService::Report touch;
    touch.link_kind = 11;
    svc->run_frames(3);
    EXPECT_EQ(svc->of(res_spawn_object).size(), 1u);
    EXPECT_TRUE(svc->of(res_pick_actor_variant).empty());
    svc->report(actor, touch);
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{172});
    // The link word keeps kind 0xB: no test before frame 121, a second reaction at 121 restarts
    // animation 1; then, the link cleared, the animation runs to 130 and the state is 1 again.
    auto s = states_over(20);
    EXPECT_EQ(svc->of(res_pick_actor_variant).size(), 1u);
    svc->run_frame();
    EXPECT_EQ(svc->of(res_pick_actor_variant).size(), 2u);
    h.write32(actor + actor_rec::link, 0);
    s = states_over(30);
    EXPECT_EQ(s.back(), 1u);
    EXPECT_EQ(std::count(s.begin(), s.end(), 2), 29);
    EXPECT_EQ(svc->of(res_spawn_object).size(), 1u) << "one companion";
}

// The leaping actor: set up 100 lower with a leap speed, the pull of 4 each frame, a trail each
// frame, landing in the first frame with the floor above it, then 30 frames of the timer before
// the floor is tested again, and a second landing.
TEST_F(KindsFlow, TheLeapingActorLeapsLandsAndLeapsAgain) {
    ActorService::Placement p;
    p.y = -1000;
    p.anim_table = svc->anim_table({{0, 10}});
    actor = svc->place(2, leaper_root, p);
    set16(actor + actor_rec::home + 2, -1000);
    h.write16(gv_rand_seed2, 0);
    floor_at(30000);
    svc->run_frames(5);
    EXPECT_EQ(pos(1), -900);
    EXPECT_EQ(s16(actor + actor_rec::vel + 2), -120 + 5 * 4);
    EXPECT_EQ(svc->spheres.size(), 5u);
    EXPECT_TRUE(svc->stage->of(res_emit_effect).empty());
    floor_at(-1000);                                  // above pos y
    svc->run_frame();
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 2u);
    EXPECT_EQ(pos(1), -1000) << "at home height again";
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);
    forget();
    svc->run_frames(30);
    EXPECT_TRUE(svc->of(res_get_actor_floor).empty()) << "the timer's 30 frames";
    EXPECT_EQ(svc->spheres.size(), 30u) << "the trail goes on";
    put3(actor + actor_rec::pos, 0, -500, 0);
    svc->run_frame();
    EXPECT_EQ(svc->of(res_get_actor_floor).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 4u);
}

// The model pool: set up behind the area's two actors, the model task registered and run by the
// frame driver; a record thrown with life 20 is moved and drawn for 19 frames, its owner given
// a sphere in each, and is free in the 20th.
TEST_F(KindsFlow, TheModelTaskDrawsAThrownObjectForNineteenFrames) {
    svc->set_actor_count(2);
    h.call(ov17_pool_setup);
    ASSERT_EQ(svc->registered, std::vector<uint32_t>{ov17_model_task});
    const uint32_t rec = actor_slot(2) + ov17_pool_rec::size * 4;
    const int16_t words[] = {100, -200, 300, 0, 10, -5, 0, 0};
    for (unsigned k = 0; k < 8; ++k) h.write16(rec + 2 * k, static_cast<uint16_t>(words[k]));
    h.write8(rec + ov17_pool_rec::life, 20);
    h.write8(rec + ov17_pool_rec::owner, 1);
    forget();
    svc->model_draws.clear();
    svc->run_frames(19);
    EXPECT_EQ(h.read8(rec + ov17_pool_rec::life), 1u);
    EXPECT_EQ(s16(rec), 100 + 19 * 10);
    EXPECT_EQ(s16(rec + 2), -200 - 19 * 5);
    EXPECT_EQ(svc->model_draws.size(), 19u);
    ASSERT_EQ(svc->spheres.size(), 19u);
    for (const auto& s : svc->spheres) EXPECT_EQ(s.actor, actor_slot(1));
    EXPECT_EQ(svc->spheres.back().at, (ActorService::Point{290, -295, 300}));
    svc->run_frames(3);
    EXPECT_EQ(h.read8(rec + ov17_pool_rec::life), 0u);
    EXPECT_EQ(svc->model_draws.size(), 19u);
    EXPECT_EQ(s16(rec), 290) << "not moved in the frame it is freed";
}

// The two tasks: the slide task linked to the trigger task waits until the trigger fires on its
// entry's status, then slides its entry and scene model to start + limit x distance.
TEST_F(KindsFlow, TheSlideFollowsTheTrigger) {
    const uint32_t m = svc->scene_model(3);
    const auto [trigger, slide] = area17test::place_task_pair(h, *svc, -1, 3);
    const uint32_t e0 = svc->scene_entry(0), e1 = svc->scene_entry(1);
    svc->run_frames(10);
    EXPECT_EQ(s16(slide + task_rec::step), 0);
    h.write16(e0 + scene_entry_rec::gate, 0x0700);
    svc->run_frame();                                 // the trigger fires, the slide (after it) starts
    EXPECT_EQ(s16(trigger + task_rec::step), 1);
    EXPECT_EQ(s16(slide + task_rec::step), 1);
    svc->run_frames(20);
    EXPECT_EQ(s16(slide + task_rec::step), 1);
    svc->run_frame();
    EXPECT_EQ(s16(slide + task_rec::step), 2);
    EXPECT_EQ(s16(e1 + scene_entry_rec::base_pos), 700 + 40 * 5);
    EXPECT_EQ(s16(m + 0x10), 700 + 40 * 5);
    EXPECT_EQ(h.calls_to(res_play_sound).size(), 5u) << "timer 0, 10, 20, 30, 40";
    EXPECT_EQ(svc->bodies->vibrations.size(), 1u);
}

}  // namespace
