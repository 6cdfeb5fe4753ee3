// Every task kind of area02 in one scene over real frames, run by the actor library's frame
// driver (which moves the scene entries in mode 2 one path step per frame before it runs the
// tasks in index order). The kinds set one another off where the handlers link:
//   - a counter (a scripted task) rises from frame to frame; the row of counter models shows
//     it, and with event word 8 the counter gate and the event trigger pass on it;
//   - the gate's step 1 sets off the linked-step trigger, whose step 1 starts the triggered
//     path mover; the gate's step 2 (event word 0) starts the linked travel;
//   - the travel leaving its step 0 starts the entry-pair ramp (whose waiting calls throw
//     the effect-group bursts of 0x801426B0) and, as the lift's partner, raises the lift;
//   - the event trigger's step 1 sets off the one-shot follower and the timed sound event;
//   - the player touching the touch-started mover sends it along its path with its partner
//     task, which the model-state follower follows; the player on the lift sinks it;
//   - the path placement stands its entry at its place at once.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area02/drive.h"
#include "guest/area02/tasks2.h"
#include "tests/area02/handler_fixture.h"

using namespace psxhost;
using namespace area02test;
using a02test::kPlayerDy;
using a02test::kPlayerTouch;

namespace {

constexpr uint32_t kLiftCases[5] = {0x8013E9DC, 0x8013E8CC, 0x8013E8E4, 0x8013E954, 0x8013E978};
constexpr uint32_t kCounterTask = 0x80170100;     // work_16 := work_16 + 1 on every call, up to 4
constexpr int16_t kCounterModelSetting = 5, kFollowerSetting = 6;

// The tasks, in the order the frame driver runs them.
enum : unsigned {
    kModels = 1,        // the row of models 0..2 showing the counter
    kGate = 2,          // the counter gate, limit 3
    kStepTrigger = 3,   // the linked-step trigger on the gate
    kTravel = 4,        // the linked travel of entry 1 on the gate
    kMover = 5,         // the triggered path mover of entry 8 (model 3) on the linked-step trigger
    kRamp = 6,          // entries 4 and 5 to 90 once the travel moves
    kTrigger = 7,       // the event trigger, on the counter above 3
    kTouch = 8,         // the touch-started mover of entry 2, partner task 9 (entry 3)
    kPartner = 9,       // no handler
    kFollower = 10,     // model 6 follows task 9
    kOneShot = 11,      // model 7's flag cleared on the event trigger's step 1
    kTimed = 12,        // the timed sound event on the event trigger
    kPlacement = 13,    // entry 6 (model 4) placed at count 5
    kLift = 14,         // the lift of entry 7 (model 5), id 11, partner the travel
    kCounter = 17,      // the scripted counter
};

class TaskScene : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        for (uint32_t i = 0; i < a02_lift_step_count; ++i) h.write32(gv_a02_lift_step_table + 4 * i, kLiftCases[i]);
        h.write32(gv_a02_lift_sound, 0xFFFFFFFF);
        h.write32(kPlayState, 0);
        h.write16(gv_rand_seed, 0x1234);
        h.stand_in(
            kCounterTask,
            [this](Host&) {
                const int16_t c = get16(task(kCounter) + task_rec::work_16);
                if (c < 4) set16(task(kCounter) + task_rec::work_16, c + 1);
            },
            "counter task");
        for (unsigned m = 0; m < 8; ++m) model(m);
        svc->stage->player_on = [this](int16_t id) { return id == 11 && on_lift ? 1u : 0u; };

        // Paths. The touch mover's entry 2: A (x 0) to B (x 100) and back, four steps a leg.
        set_point(1, 100, 0, 0, 2, 2);
        set_point(2, 0, 0, 0, 2, 1);
        set_leg(entry(2), 1, 0, 0, 0);
        set16(entry(2) + scene_entry_rec::model, -1);
        set16(entry(2) + scene_entry_rec::flags, 0x0101);
        set16(entry(3) + scene_entry_rec::model, -1);
        // The placed entry 6: legs of two steps along z.
        set_point(3, 0, 0, 200, 1, 4);
        set_point(4, 0, 0, 400, 1, 3);
        set_leg(entry(6), 3, 0, 0, 0);
        set16(entry(6) + scene_entry_rec::model, 4);
        // The travel's entry 1 heads for point 6 (two steps a leg).
        set_point(5, 0, 0, 0, 1, 6);
        set_point(6, 40, 0, 0, 1, 5);
        set_leg(entry(1), 6, 0, 0, 0);
        set16(entry(1) + scene_entry_rec::model, -1);
        h.write16(entry(1) + scene_entry_rec::flags, scene_mode_hold);
        // The path mover's entry 8 heads for point 7 (four steps a leg).
        set_point(7, 0, -100, 0, 2, 8);
        set_point(8, 0, 0, 0, 2, 7);
        set_leg(entry(8), 7, 0, 0, 0);
        set16(entry(8) + scene_entry_rec::model, 3);
        // The ramp's pair.
        set16(entry(4) + scene_entry_rec::value_2a, 0);
        set16(entry(5) + scene_entry_rec::value_2a, 30);
        // The lift (top -1000, bottom -700).
        set16(entry(7) + scene_entry_rec::model, 5);
        set16(entry(7) + scene_entry_rec::leg_start + 2, -1000);
        set16(entry(7) + scene_entry_rec::pos + 2, -1000);
        set16(model(7) + scene_model_rec::flag_16, -1);

        //                  step entry timer link 0a 0c 0e 10
        place(kModels, a02_counter_models, {0, 0, 0, 3, kCounter, 0, kCounterModelSetting, 0});
        place(kGate, a02_counter_gate, {0, 0, 0, kCounter, 3, 0, 0, 0});
        h.call(a02_counter_gate_setup, {task(kGate)});
        place(kStepTrigger, a02_linked_step_trigger, {0, 0, 0, kGate, 0, 0, 0, 0});
        place(kTravel, a02_linked_travel, {0, 1, 0, kGate, 0, 1, 0, 0});          // two path steps
        place(kMover, a02_path_mover, {0, 8, 0, 0, kStepTrigger, 2, 1, 0});      // two steps, sound
        h.call(a02_path_mover_setup, {task(kMover)});
        place(kRamp, a02_ramp, {0, 4, 0, kTravel, 90, 0, 0, 0});
        h.call(a02_ramp_setup, {task(kRamp)});
        place(kTrigger, a02_event_trigger, {0, 0, 0, kCounter, 3, 2, 50, 51});    // item 1
        place(kTouch, a02_touch_mover, {1, 2, 0, 0, 0, 2, kPartner, 0});
        set_task(kPartner, {0, 3, 0, 0, 0, 0, 0, 0});
        place(kFollower, a02_model_follower, {0, 0, 0, kPartner, 0, 6, kFollowerSetting, 0});
        place(kOneShot, a02_model_one_shot, {0, 0, 0, kTrigger, 0, 7, -1, 0});
        place(kTimed, a02_timed_sound, {0, 0, 0, kTrigger, 0, 1, 0, 0});         // item 0
        place(kPlacement, a02_path_placement, {0, 6, 0, 0, 2, 0, 0, 0});
        place(kLift, a02_lift, {3, 7, 30, 11, 300, 10, 20, 0});
        set16(task(kLift) + task_rec::work_16, kTravel);
        svc->place_task(kCounter, kCounterTask);
    }
    void place(unsigned n, uint32_t handler, std::vector<int16_t> f) {
        svc->place_task(n, handler);
        set_task(n, f);
    }
    // step, entry, timer, link, param_0a, param_0c, param_0e, param_10
    void set_task(unsigned n, std::vector<int16_t> f) {
        const uint32_t t = task(n);
        const uint32_t at[] = {task_rec::step, task_rec::entry, task_rec::timer, task_rec::link,
                               task_rec::param_0a, task_rec::param_0c, task_rec::param_0e, task_rec::param_10};
        for (size_t i = 0; i < f.size(); ++i) set16(t + at[i], f[i]);
    }
    int16_t step(unsigned n) { return step_of(task(n)); }
    size_t settings(int16_t setting) {
        size_t n = 0;
        for (const auto& c : svc->stage->of(res_set_instance_state)) n += c.args[1] == static_cast<uint32_t>(setting);
        return n;
    }
    int16_t lift_y() { return get16(entry(7) + scene_entry_rec::pos + 2); }
    // The sound ids of the handles started and not stopped.
    std::vector<uint32_t> running_ids() {
        std::vector<uint32_t> ids;
        for (uint32_t handle : svc->audio->running())
            for (const auto& l : svc->audio->loops_started)
                if (l.handle == handle) ids.push_back(l.id);
        return ids;
    }

    // What one frame left.
    struct Seen {
        int16_t gate, step_trigger, travel, mover, ramp, trigger, timed, lift, lift_y;
        size_t shown, bursts, groups;
        uint32_t play_state;
    };
    psxhost::Recorded<Seen> seen{"what each frame left"};
    void frame() {
        const size_t shown = settings(kCounterModelSetting);
        const size_t bursts = h.calls_to(a02_ramp_bursts).size();
        const size_t groups = svc->stage->of(res_spawn_effect_group).size();
        svc->run_frame();
        seen.push_back({step(kGate), step(kStepTrigger), step(kTravel), step(kMover), step(kRamp), step(kTrigger),
                        step(kTimed), step(kLift), lift_y(), settings(kCounterModelSetting) - shown,
                        h.calls_to(a02_ramp_bursts).size() - bursts,
                        svc->stage->of(res_spawn_effect_group).size() - groups, h.read32(kPlayState)});
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    bool on_lift = false;
};

TEST_F(TaskScene, EveryTaskKindOverRealFrames) {
    ASSERT_EQ(step(kGate), 0);
    ASSERT_EQ(step(kMover), 0);
    EXPECT_EQ(get16(model(3) + scene_model_rec::flag_16), 0) << "the path mover at rest";
    ASSERT_EQ(svc->audio->loops_started.size(), 1u) << "the ramp's sound from its set-up";
    const uint32_t ramp_handle = svc->audio->loops_started[0].handle;

    // Frame 0: the placement stands its entry at count 5 at once, at the start of its third
    // leg, in mode 1 with its model along.
    frame();
    EXPECT_EQ(get16(entry(6) + scene_entry_rec::path_count), 5);
    EXPECT_EQ(get16(entry(6) + scene_entry_rec::pos + 4), 400);
    EXPECT_EQ(get16(model(4) + scene_model_rec::pos + 4), 400);
    EXPECT_EQ(mode_of(entry(6)), 1u);
    EXPECT_EQ(step(kFollower), 0) << "the follower's partner is idle";
    EXPECT_EQ(step(kLift), 3);

    // Frames 1-6: the player steps onto the touch mover: a trip of five frames to B; the
    // partner task shows step 2 meanwhile, so the follower applies its setting every frame,
    // then step 5.
    set16(kPlayerTouch, 2);
    frame();
    EXPECT_EQ(step(kTouch), 2);
    EXPECT_EQ(step(kPartner), 2);
    EXPECT_EQ(settings(kFollowerSetting), 1u) << "the follower runs after the mover in the same frame";
    frames(5);
    EXPECT_EQ(get16(entry(2) + scene_entry_rec::pos), 100);
    EXPECT_EQ(step(kTouch), 1);
    EXPECT_EQ(step(kPartner), 5);
    EXPECT_EQ(mode_of(entry(2)), 1u);
    EXPECT_EQ(h.read16(entry(2) + scene_entry_rec::flags), 0x0101u);
    EXPECT_EQ(settings(kFollowerSetting), 6u);
    for (const auto& c : svc->stage->of(res_set_instance_state))
        if (c.args[1] == static_cast<uint32_t>(kFollowerSetting)) {
            EXPECT_EQ(c.args[0], model(6));
        }
    EXPECT_EQ(firsts(res_play_sound_at), (std::vector<uint32_t>(3, a02_mover_sound)));

    // Frames 7-10: off the mover and onto the lift (the resident test names id 11): it sinks
    // 20 a frame and carries the player; frames 11-41: off again, it waits 31 frames, and
    // returns at 5 a frame from frame 42.
    set16(kPlayerTouch, -1);
    on_lift = true;
    h.write32(kPlayerDy, 0);
    frames(4);
    EXPECT_EQ(lift_y(), -920);
    EXPECT_EQ(get16(model(5) + scene_model_rec::pos + 2), -920);
    EXPECT_EQ(h.read32(kPlayerDy), 80u);
    EXPECT_EQ(running_ids(), (std::vector<uint32_t>{a02_ramp_sound, a02_lift_sound_id}));
    EXPECT_EQ(firsts(res_task_set_model), std::vector<uint32_t>(svc->frames, 11u)) << "every frame";
    on_lift = false;
    frames(31);
    EXPECT_EQ(step(kLift), 4);
    EXPECT_EQ(lift_y(), -920);
    EXPECT_EQ(running_ids(), (std::vector<uint32_t>{a02_ramp_sound}));
    frames(2);
    EXPECT_EQ(lift_y(), -930);

    // Frames 44-47: the counter is past the limits long since; event word 8 moves the gate
    // and the event trigger to step 1. In the same frame the linked-step trigger after the
    // gate selects item 3, the path mover after it starts its delay, and after the event
    // trigger the one-shot follower clears model 7's flag and the timed sound starts its
    // event (item 0, play state 7, the player's touch on the lift taken). The lift stands
    // still while the event word is 8.
    const size_t e = seen.size();
    ASSERT_EQ(e, 44u);
    h.write16(kEventWord, 8);
    set16(kPlayerTouch, 7);
    frame();
    EXPECT_EQ(step(kOneShot), 1);
    EXPECT_EQ(get16(model(7) + scene_model_rec::flag_16), 0);
    EXPECT_EQ(get16(kPlayerTouch), -1);
    EXPECT_EQ(items(), (std::vector<uint32_t>{a02_linked_step_item, 0}));
    EXPECT_EQ(running_ids(), (std::vector<uint32_t>{a02_ramp_sound, a02_timed_sound_id}));
    frames(3);

    // From frame 48 event word 0: the gate moves to step 2 (refreshing the scene state), the
    // travel after it starts (item 2) and the event trigger starts its two scripts (item 1).
    h.write16(kEventWord, 0);
    frame();
    EXPECT_EQ(firsts(res_start_script), (std::vector<uint32_t>{50, 51}));
    EXPECT_EQ(items(), (std::vector<uint32_t>{a02_linked_step_item, 0, a02_travel_item, 1}));
    frames(62);

    // The counter models show the counter each frame as the frame before left it.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(seen[f].shown, static_cast<size_t>(std::min(f, 3))) << f;
    EXPECT_EQ(seen.back().shown, 3u);
    // The gate and the event trigger wait for the event word, then step on together.
    for (size_t f : {size_t{0}, e - 1}) {
        EXPECT_EQ(seen[f].gate, 0) << f;
        EXPECT_EQ(seen[f].trigger, 0) << f;
        EXPECT_EQ(seen[f].step_trigger, 0) << f;
        EXPECT_EQ(seen[f].mover, 0) << f;
        EXPECT_EQ(seen[f].timed, 0) << f;
        EXPECT_EQ(seen[f].play_state, 0u) << f;
    }
    EXPECT_EQ(seen[e].gate, 1);
    EXPECT_EQ(seen[e + 3].gate, 1);
    EXPECT_EQ(seen[e + 4].gate, 2);
    EXPECT_EQ(svc->of(res_refresh_scene_state).size(), 1u);
    EXPECT_EQ(seen[e].trigger, 1);
    EXPECT_EQ(seen[e + 3].trigger, 1);
    EXPECT_EQ(seen[e + 4].trigger, 2);
    EXPECT_EQ(seen[e].step_trigger, 1);
    EXPECT_EQ(seen.back().step_trigger, 1);
    // The lift stands still in frames 44-47; in frame 48 the travel, its partner, is in step
    // 1: the lift rises 10 a frame with its sound for two frames, then waits (its sound
    // stopped) 31 frames and returns at 5 a frame to its top.
    for (size_t f = e; f < e + 4; ++f) EXPECT_EQ(seen[f].lift_y, -930) << f;
    EXPECT_EQ(seen[e + 4].lift, a02_lift_rise);
    EXPECT_EQ(seen[e + 4].lift_y, -940);
    EXPECT_EQ(seen[e + 5].lift_y, -950);
    EXPECT_EQ(seen[e + 6].lift, a02_lift_wait_step);
    EXPECT_EQ(seen[e + 6].lift_y, -950);
    EXPECT_EQ(seen[e + 36].lift, a02_lift_return);
    EXPECT_EQ(seen[e + 36].lift_y, -950);
    EXPECT_EQ(seen[e + 37].lift_y, -955);
    EXPECT_EQ(seen[e + 46].lift_y, -1000);
    EXPECT_EQ(seen.back().lift_y, -1000);
    // The travel starts in frame 48, its entry makes its two path steps in frames 49 and 50.
    EXPECT_EQ(seen[e + 3].travel, 0);
    EXPECT_EQ(seen[e + 4].travel, 1);
    EXPECT_EQ(seen[e + 5].travel, 1);
    EXPECT_EQ(seen[e + 6].travel, 2);
    EXPECT_EQ(get16(entry(1) + scene_entry_rec::pos), 20);
    EXPECT_EQ(mode_of(entry(1)), scene_mode_hold);
    // Play state 7 from the linked-step trigger and the timed sound in frame 44 (and the
    // travel and event trigger in frame 48) up to the travel's end in frame 50.
    for (size_t f = e; f < e + 6; ++f) EXPECT_EQ(seen[f].play_state, 7u) << f;
    EXPECT_EQ(seen[e + 6].play_state, 0u);
    EXPECT_EQ(seen.back().play_state, 0u);
    // The path mover sees the linked-step trigger's step 1 in frame 44; the 11th call of its
    // delay (frame 55) starts it, and its two path steps end it in frame 57.
    EXPECT_EQ(seen[e].mover, 1);
    EXPECT_EQ(seen[e + 10].mover, 1);
    EXPECT_EQ(seen[e + 11].mover, 2);
    EXPECT_EQ(seen[e + 12].mover, 2);
    EXPECT_EQ(seen[e + 13].mover, 3);
    EXPECT_EQ(get16(entry(8) + scene_entry_rec::pos + 2), -25);
    EXPECT_EQ(get16(model(3) + scene_model_rec::flag_16), -1);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{a02_mover_mark_sound, a02_mover_mark_sound}));
    // The ramp throws a burst of three effect groups on each waiting call, up to frame 48
    // when the travel leaves step 0, then runs 30 calls.
    for (size_t f = 0; f < seen.size(); ++f) {
        EXPECT_EQ(seen[f].bursts, f <= e + 4 ? 1u : 0u) << f;
        EXPECT_EQ(seen[f].groups, 3 * seen[f].bursts) << f;
    }
    for (const auto& g : svc->stage->of(res_spawn_effect_group)) {
        EXPECT_EQ(g.args[0], 200u);
        EXPECT_EQ(g.args[2], gv_group_params);
        ASSERT_EQ(g.points.size(), 1u);
        EXPECT_EQ(g.points[0].x, -4096);
        EXPECT_GE(g.points[0].y, -383 - 768) << "the player low: the low plane";
        EXPECT_LE(g.points[0].y, -383 + 762);
    }
    EXPECT_EQ(seen[e + 4].ramp, 1);
    EXPECT_EQ(seen[e + 33].ramp, 1);
    EXPECT_EQ(seen[e + 34].ramp, 2);
    EXPECT_EQ(get16(entry(4) + scene_entry_rec::value_2a), 90);
    EXPECT_EQ(get16(entry(5) + scene_entry_rec::value_2a), 90);
    EXPECT_EQ(svc->audio->adjusts.size(), 29u);
    // The timed sound stops in the 61st frame after its start.
    EXPECT_EQ(seen[e].timed, 1);
    EXPECT_EQ(seen[e + 60].timed, 1);
    EXPECT_EQ(seen[e + 61].timed, 2);
    EXPECT_EQ(get16(entry(6) + scene_entry_rec::path_count), 5) << "the placement made no further steps";
    // Every continuing sound was started once where the scene asks for it and stopped with
    // its own handle: the ramp's, the lift's (twice), the timed sound's, the travel's and
    // the path mover's.
    std::vector<uint32_t> started;
    for (const auto& l : svc->audio->loops_started) started.push_back(l.id);
    EXPECT_EQ(started, (std::vector<uint32_t>{a02_ramp_sound, a02_lift_sound_id, a02_timed_sound_id, a02_travel_sound,
                                              a02_lift_sound_id, a02_travel_sound}));
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(svc->audio->loops_stopped.size(), started.size());
    bool ramp_stopped = false;
    for (const auto& l : svc->audio->loops_stopped) ramp_stopped = ramp_stopped || l.handle == ramp_handle;
    EXPECT_TRUE(ramp_stopped);
}

}  // namespace
