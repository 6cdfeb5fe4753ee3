// area02's counter and travel task kinds in one scene over real frames, each set off by the
// one before it: a counter rising from frame to frame (a scripted task), the row of models
// that shows it, the counter gate on it, the linked-step trigger and the triggered path
// mover on the gate's step 1, the linked travel on the gate's step 2, and the entry-pair
// ramp on the travel's leaving step 0. The actor library's frame driver runs the tasks in
// index order and moves the entries in mode 2 one path step per frame before them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area02/tasks2.h"
#include "tests/area02/handler_fixture.h"

using namespace psxhost;
using namespace area02test;

namespace {

constexpr uint32_t kCounter = 0x80170100;     // task 12's handler: work_16 := frame + 1, up to 4

class LinkedScene : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        h.stand_in_value(a02_ramp_bursts, 0, "effect bursts");
        h.stand_in(
            kCounter,
            [this](Host&) {
                const int16_t c = get16(task(12) + task_rec::work_16);
                if (c < 4) set16(task(12) + task_rec::work_16, c + 1);
            },
            "counter task");
        for (unsigned m = 0; m < 4; ++m) model(m);
        // paths: the travel's entry 1 heads for point 1 (two steps a leg), the mover's entry
        // 2 for point 2 (four steps a leg)
        set_point(0, 0, 0, 0, 1, 1);
        set_point(1, 40, 0, 0, 1, 0);
        set_point(2, 0, -100, 0, 2, 3);
        set_point(3, 0, 0, 0, 2, 2);
        set_leg(entry(1), 1, 0, 0, 0);
        set_leg(entry(2), 2, 0, 0, 0);
        set16(entry(1) + scene_entry_rec::model, -1);
        set16(entry(2) + scene_entry_rec::model, 3);
        h.write16(entry(1) + scene_entry_rec::flags, scene_mode_hold);
        set16(entry(4) + scene_entry_rec::value_2a, 0);
        set16(entry(5) + scene_entry_rec::value_2a, 30);

        svc->place_task(2, a02_counter_models);
        task_fields(2, 0, 0, 3, 12, 0, 5, 0);        // row of 3 from model 0, setting 5, offset 0
        svc->place_task(3, a02_counter_gate);
        task_fields(3, 0, 0, 12, 3, 0, 0, 0);        // counter of task 12, limit 3
        h.call(a02_counter_gate_setup, {task(3)});
        svc->place_task(4, a02_linked_step_trigger);
        task_fields(4, 0, 0, 3, 0, 0, 0, 0);
        svc->place_task(5, a02_linked_travel);
        task_fields(5, 0, 1, 3, 0, 1, 0, 0);         // entry 1, two path steps
        svc->place_task(6, a02_path_mover);
        task_fields(6, 0, 2, 0, 4, 2, 1, 0);         // entry 2, trigger task 4, two steps, sound
        h.call(a02_path_mover_setup, {task(6)});
        svc->place_task(7, a02_ramp);
        task_fields(7, 0, 4, 5, 90, 0, 0, 0);        // entries 4 and 5 to 90 once task 5 moves
        h.call(a02_ramp_setup, {task(7)});
        svc->place_task(12, kCounter);
    }
    // step, entry, link, param_0a, param_0c, param_0e, param_10
    void task_fields(unsigned n, int16_t step, int16_t e, int16_t link, int16_t p0a, int16_t p0c, int16_t p0e,
                     int16_t p10) {
        const uint32_t t = task(n);
        set16(t + task_rec::step, step);
        set16(t + task_rec::entry, e);
        set16(t + task_rec::link, link);
        set16(t + task_rec::param_0a, p0a);
        set16(t + task_rec::param_0c, p0c);
        set16(t + task_rec::param_0e, p0e);
        set16(t + task_rec::param_10, p10);
    }
};

TEST_F(LinkedScene, EachKindSetsOffTheNext) {
    ASSERT_EQ(step_of(task(3)), 0);
    ASSERT_EQ(step_of(task(6)), 0);
    ASSERT_EQ(svc->audio->loops_started.size(), 1u) << "the ramp's sound from its set-up";
    const uint32_t ramp_handle = svc->audio->loops_started[0].handle;

    struct Seen {
        int16_t gate, trigger, travel, mover, ramp;
        size_t shown;
        uint32_t play_state;
    };
    std::vector<Seen> seen;
    for (int f = 0; f < 42; ++f) {
        h.write16(kEventWord, f >= 5 && f < 9 ? 8 : 0);
        svc->stage->calls.clear();
        svc->run_frame();
        seen.push_back({step_of(task(3)), step_of(task(4)), step_of(task(5)), step_of(task(6)), step_of(task(7)),
                        svc->stage->of(res_set_instance_state).size(), h.read32(kPlayState)});
    }
    // The models show the counter each frame as the frame before left it.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(seen[f].shown, static_cast<size_t>(std::min(f, 3))) << f;
    // The counter passed its limit in frame 3; event 8 from frame 5 moves the gate on, and
    // the trigger (after it in the frame) starts item 3 at once; event 0 in frame 9 ends it.
    EXPECT_EQ(seen[4].gate, 0);
    EXPECT_EQ(seen[5].gate, 1);
    EXPECT_EQ(seen[8].gate, 1);
    EXPECT_EQ(seen[9].gate, 2);
    EXPECT_EQ(svc->of(res_refresh_scene_state).size(), 1u);
    EXPECT_EQ(seen[4].trigger, 0);
    EXPECT_EQ(seen[5].trigger, 1);
    EXPECT_EQ(seen[5].play_state, 7u);
    // The travel starts in frame 9, its entry makes its two path steps in frames 10 and 11.
    EXPECT_EQ(seen[8].travel, 0);
    EXPECT_EQ(seen[9].travel, 1);
    EXPECT_EQ(seen[10].travel, 1);
    EXPECT_EQ(seen[11].travel, 2);
    EXPECT_EQ(seen[10].play_state, 7u);
    EXPECT_EQ(seen[11].play_state, 0u);
    EXPECT_EQ(get16(entry(1) + scene_entry_rec::pos), 20);
    EXPECT_EQ(mode_of(entry(1)), scene_mode_hold);
    EXPECT_EQ(items(), (std::vector<uint32_t>{3, 2}));
    // The mover sees the trigger's step 1 in frame 5; the 11th call of its delay (frame 16)
    // starts it, and its two path steps end it in frame 18.
    EXPECT_EQ(seen[4].mover, 0);
    EXPECT_EQ(seen[5].mover, 1);
    EXPECT_EQ(seen[15].mover, 1);
    EXPECT_EQ(seen[16].mover, 2);
    EXPECT_EQ(seen[17].mover, 2);
    EXPECT_EQ(seen[18].mover, 3);
    EXPECT_EQ(get16(entry(2) + scene_entry_rec::pos + 2), -25);
    EXPECT_EQ(get16(model(3) + scene_model_rec::flag_16), -1);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{155, 155}));
    // The ramp waits with its bursts up to frame 9, when the travel leaves step 0, then runs
    // 30 calls.
    EXPECT_EQ(h.calls_to(a02_ramp_bursts).size(), 10u);
    EXPECT_EQ(seen[9].ramp, 1);
    EXPECT_EQ(seen[38].ramp, 1);
    EXPECT_EQ(seen[39].ramp, 2);
    EXPECT_EQ(get16(entry(4) + scene_entry_rec::value_2a), 90);
    EXPECT_EQ(get16(entry(5) + scene_entry_rec::value_2a), 90);
    EXPECT_EQ(svc->audio->adjusts.size(), 29u);
    // Every continuing sound was stopped with its own handle.
    ASSERT_EQ(svc->audio->loops_started.size(), 3u);
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(svc->audio->loops_stopped.back().handle, ramp_handle);
}

}  // namespace
