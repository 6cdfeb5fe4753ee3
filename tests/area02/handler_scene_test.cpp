// Every task kind of area02's handlers here in one scene over real frames, run by the
// actor library's frame driver (which also moves the scene entries in mode 2 along their
// paths): a path placement, a touch-started mover with its partner and a model-state
// follower of that partner, a lift, and an event trigger whose step 1 sets off a one-shot
// follower and a timed sound event.
#include <cstdint>
#include <vector>

#include "tests/area02/task_fixture.h"

using namespace psxhost;
using namespace a02test;

namespace {

constexpr uint32_t kCases[5] = {0x8013E9DC, 0x8013E8CC, 0x8013E8E4, 0x8013E954, 0x8013E978};

class HandlerScene : public A02TaskTest {
protected:
    void SetUp() override {
        A02TaskTest::SetUp();
        for (uint32_t i = 0; i < a02_lift_step_count; ++i) h.write32(gv_a02_lift_step_table + 4 * i, kCases[i]);
        h.write32(gv_a02_lift_sound, 0xFFFFFFFF);
        h.write32(kPlayState, 0);
        // task 1: the event trigger, counting on task 12's work_16 (limit 3)
        svc->place_task(1, a02_event_trigger);
        set_task(1, {0, 0, 0, 12, 3, 2, 50, 51});
        // task 2: the mover on entry 2, partner task 4 (entry 3); task 5 follows task 4 with
        // setting 6 for model 2
        svc->place_task(2, a02_touch_mover);
        set_task(2, {1, 2, 0, 0, 0, 2, 4, 0});
        set_task(4, {0, 3, 0, 0, 0, 0, 0, 0});
        svc->place_task(5, a02_model_follower);
        set_task(5, {0, 0, 0, 4, 0, 2, 6, 0});
        // tasks 6 and 7 wait for the trigger's step 1: a one-shot follower clearing model 3's
        // flag and the timed sound event with item 2
        svc->place_task(6, a02_model_one_shot);
        set_task(6, {0, 0, 0, 1, 0, 3, -1, 0});
        svc->place_task(7, a02_timed_sound);
        set_task(7, {0, 0, 0, 1, 0, 3, 0, 0});
        // task 8: placement of entry 6 at count 5
        svc->place_task(8, a02_path_placement);
        set_task(8, {0, 6, 0, 0, 2, 0, 0, 0});
        // task 9: the lift on entry 7 (top -1000, bottom -700), id 11, partner task 10
        svc->place_task(9, a02_lift);
        set_task(9, {3, 7, 30, 11, 300, 10, 20, 0});
        set16(task(9) + task_rec::work_16, 10);

        // the mover's path: A (x 0) to B (x 100) and back, four steps a leg
        set_point(1, 100, 0, 0, 2, 2);
        set_point(2, 0, 0, 0, 2, 1);
        mover = entry(2);
        set_leg(mover, 1, 0, 0, 0);
        set16(mover + scene_entry_rec::model, -1);
        set16(mover + scene_entry_rec::flags, 0x0101);
        set16(entry(3) + scene_entry_rec::model, -1);
        // the placed entry's path: legs of two steps along z
        set_point(3, 0, 0, 200, 1, 4);
        set_point(4, 0, 0, 400, 1, 3);
        placed = entry(6);
        set_leg(placed, 3, 0, 0, 0);
        set16(placed + scene_entry_rec::model, 4);
        model(4);
        // the lift
        lift = entry(7);
        set16(lift + scene_entry_rec::model, 5);
        set16(lift + scene_entry_rec::leg_start + 2, -1000);
        set16(lift + scene_entry_rec::pos + 2, -1000);
        model(5);
        set16(model(3) + scene_model_rec::flag_16, -1);
        svc->stage->player_on = [this](int16_t id) { return id == 11 && on_lift ? 1u : 0u; };
    }
    // step, entry, timer, link, param_0a, param_0c, param_0e, param_10
    void set_task(unsigned n, std::vector<int16_t> f) {
        const uint32_t t = task(n);
        const uint32_t at[] = {task_rec::step, task_rec::entry, task_rec::timer, task_rec::link,
                               task_rec::param_0a, task_rec::param_0c, task_rec::param_0e, task_rec::param_10};
        for (size_t i = 0; i < f.size(); ++i) set16(t + at[i], f[i]);
    }
    std::vector<uint32_t> settings() {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_set_instance_state)) v.push_back(c.args[1]);
        return v;
    }
    int16_t lift_y() { return get16(lift + scene_entry_rec::pos + 2); }
    uint32_t mover = 0, placed = 0, lift = 0;
    bool on_lift = false;
};

TEST_F(HandlerScene, EveryTaskKindOverRealFrames) {
    svc->run_frame();
    // The placement stands its entry at count 5 at once, at the start of its third leg, in
    // mode 1 with its model along.
    EXPECT_EQ(get16(placed + scene_entry_rec::path_count), 5);
    EXPECT_EQ(get16(placed + scene_entry_rec::pos + 4), 400);
    EXPECT_EQ(get16(model(4) + scene_model_rec::pos + 4), 400);
    EXPECT_EQ(mode_of(placed), 1u);
    EXPECT_EQ(step_of(task(5)), 0) << "the follower's partner is idle";
    EXPECT_EQ(step_of(task(9)), 3);

    // The player steps onto the mover: a trip of five frames to B; the partner task shows
    // step 2 meanwhile, so the follower applies its setting every frame, then step 5.
    set16(kPlayerTouch, 2);
    svc->run_frame();
    EXPECT_EQ(step_of(task(2)), 2);
    EXPECT_EQ(step_of(task(4)), 2);
    EXPECT_EQ(settings().size(), 1u) << "task 5 runs after the mover in the same frame";
    svc->run_frames(5);
    EXPECT_EQ(get16(mover + scene_entry_rec::pos), 100);
    EXPECT_EQ(step_of(task(2)), 1);
    EXPECT_EQ(step_of(task(4)), 5);
    EXPECT_EQ(mode_of(mover), 1u);
    EXPECT_EQ(h.read16(mover + scene_entry_rec::flags), 0x0101u);
    EXPECT_EQ(settings(), std::vector<uint32_t>(6, 6u));
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 3u);

    // Off the mover and onto the lift (the resident test names id 11): it sinks 20 a frame
    // and carries the player; off again, it waits 31 frames and returns at 5 a frame.
    set16(kPlayerTouch, -1);
    on_lift = true;
    h.write32(kPlayerDy, 0);
    svc->run_frames(4);
    EXPECT_EQ(lift_y(), -920);
    EXPECT_EQ(get16(model(5) + scene_model_rec::pos + 2), -920);
    EXPECT_EQ(h.read32(kPlayerDy), 80u);
    EXPECT_EQ(svc->audio->running().size(), 1u) << "sound 177";
    EXPECT_EQ(firsts(res_task_set_model), std::vector<uint32_t>(svc->frames, 11u)) << "every frame";
    on_lift = false;
    svc->run_frames(31);
    EXPECT_EQ(step_of(task(9)), 4);
    EXPECT_EQ(lift_y(), -920);
    EXPECT_TRUE(svc->audio->running().empty());
    svc->run_frames(2);
    EXPECT_EQ(lift_y(), -930);

    // The counter passes the trigger's limit with event word 8: the trigger arms, and in the
    // same frame the one-shot follower clears model 3's flag and the timed sound starts its
    // event (item 2, play state 7, the player's touch taken). The lift stands still.
    set16(task(12) + task_rec::work_16, 4);
    h.write16(kEventWord, 8);
    set16(kPlayerTouch, 7);
    const int16_t y = lift_y();
    svc->run_frame();
    EXPECT_EQ(step_of(task(1)), 1);
    EXPECT_EQ(step_of(task(6)), 1);
    EXPECT_EQ(get16(model(3) + scene_model_rec::flag_16), 0);
    EXPECT_EQ(step_of(task(7)), 1);
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{2}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(get16(kPlayerTouch), -1);
    EXPECT_EQ(lift_y(), y);
    EXPECT_EQ(svc->audio->running().size(), 1u) << "sound 185";

    // Event word 0: the trigger starts its two scripts and selects item 1.
    h.write16(kEventWord, 0);
    svc->run_frame();
    EXPECT_EQ(step_of(task(1)), 2);
    EXPECT_EQ(firsts(res_start_script), (std::vector<uint32_t>{50, 51}));
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{2, 1}));

    // The timed sound stops in the 61st frame after its start.
    svc->run_frames(59);
    EXPECT_EQ(step_of(task(7)), 1);
    svc->run_frame();
    EXPECT_EQ(step_of(task(7)), 2);
    EXPECT_TRUE(svc->audio->running().empty());
    ASSERT_FALSE(svc->audio->loops_stopped.empty());
    EXPECT_EQ(svc->audio->loops_stopped.back().id, a02_timed_sound_id);
    EXPECT_EQ(get16(placed + scene_entry_rec::path_count), 5) << "the placement made no further steps";
}

}  // namespace
