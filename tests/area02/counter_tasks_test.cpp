// area02's task kinds that follow another task's step or counter: the linked-step event
// trigger, the counter-gated scene change (set-up and step handler) and the counter
// indicator models - tables of cases per handler, and each kind over real frames by the
// actor library's frame driver.
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "guest/area02/tasks2.h"
#include "tests/area02/handler_fixture.h"
#include "tests/area02/scripted_task.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area02test;

namespace {

// ---- the linked-step event trigger ----

class LinkedStepTrigger : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        t = task(3);
        set16(t + task_rec::link, 5);
    }
    uint32_t t = 0;
};

TEST_F(LinkedStepTrigger, StartsOnlyFromStepZeroOnALinkedStepOfExactlyOne) {
    struct Case {
        int16_t own, linked;
        bool starts;
    };
    const Case cases[] = {
        {0, 0, false}, {0, 2, false}, {0, 3, false}, {0, -1, false}, {0, 1, true},
        {1, 1, false}, {2, 1, false}, {-1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "own step " << c.own << " linked step " << c.linked);
        svc->calls.clear();
        set16(t + task_rec::step, c.own);
        set16(t + task_rec::timer, 0x55);
        set16(task(5) + task_rec::step, c.linked);
        h.write32(kPlayState, 0x1234);
        mark_writes();
        EXPECT_EQ(h.call(a02_linked_step_trigger, {t}), 0u);
        if (c.starts) {
            EXPECT_EQ(step_of(t), 1);
            EXPECT_EQ(get16(t + task_rec::timer), 0);
            EXPECT_EQ(h.read32(kPlayState), 7u);
            EXPECT_EQ(items(), std::vector<uint32_t>{3});
            EXPECT_LT(last_write_seq(t + task_rec::step), h.calls_to(res_select_event_item).back().seq)
                << "the step is stored before the item is selected";
        } else {
            EXPECT_EQ(step_of(t), c.own);
            EXPECT_EQ(writes_outside_stack(), 0u);
            EXPECT_TRUE(items().empty());
            EXPECT_EQ(h.read32(kPlayState), 0x1234u);
        }
        EXPECT_EQ(step_of(task(5)), c.linked) << "the linked task is only read";
    }
}

TEST_F(LinkedStepTrigger, OverFramesTheEventStartsOnceOnTheLinkedStepOne) {
    // The linked task runs after the trigger in each frame, so the trigger sees the step it
    // set in the frame before.
    ScriptedTask linked(h, task(5), task_rec::step, {0, 2, 3, 1, 1, 1, 2, 1});
    svc->place_task(3, a02_linked_step_trigger);
    svc->place_task(5, ScriptedTask::kHandler);
    std::vector<int16_t> steps;
    for (int f = 0; f < 8; ++f) {
        svc->run_frame();
        steps.push_back(step_of(t));
    }
    EXPECT_EQ(steps, (std::vector<int16_t>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(items(), std::vector<uint32_t>{3});
    EXPECT_EQ(h.read32(kPlayState), 7u);
}

// ---- the counter-gated scene change ----

class CounterGate : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        t = task(2);
        set16(t + task_rec::link, 6);
    }
    void counter(int16_t v) { set16(task(6) + task_rec::work_16, v); }
    size_t refreshes() { return svc->of(res_refresh_scene_state).size(); }
    uint32_t t = 0;
};

TEST_F(CounterGate, SetUpFinishesAtOnceWhenTheCounterReachedItsLimit) {
    struct Case {
        int16_t count, limit;
        int16_t step;
    };
    const Case cases[] = {
        {3, 4, 0}, {4, 4, 2}, {5, 4, 2},                 // equality passes
        {-5, -4, 0}, {-4, -4, 2},                       // signed
        {-32768, 32767, 0}, {32767, -32768, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.count << " limit " << c.limit);
        svc->calls.clear();
        counter(c.count);
        set16(t + task_rec::param_0a, c.limit);
        set16(t + task_rec::step, 7);
        EXPECT_EQ(h.call(a02_counter_gate_setup, {t}), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(refreshes(), c.step == 2 ? 1u : 0u);
        if (c.step == 2) {
            EXPECT_LT(last_write_seq(t + task_rec::step), h.calls_to(res_refresh_scene_state).back().seq)
                << "refreshed after the step is set";
        }
    }
}

TEST_F(CounterGate, StepsWaitForTheCounterWithEventEightThenForEventZero) {
    struct Case {
        int16_t step, count;
        uint16_t event;
        int16_t step_after;
    };
    const Case cases[] = {
        {0, 3, 8, 0},        // below the limit 4
        {0, 4, 8, 1},        // equal passes
        {0, 5, 8, 1},
        {0, 4, 0, 0},        // the counter alone does not move it
        {0, 4, 9, 0},
        {0, 4, 0x108, 0},    // the whole halfword is compared
        {1, 0, 0, 2},        // step 1 looks at the event word only
        {1, 4, 8, 1},
        {1, 4, 1, 1},
        {1, 4, 0x100, 1},
        {2, 9, 0, 2},        // final
        {2, 9, 8, 2},
        {3, 9, 0, 3},
        {-1, 9, 8, -1},
    };
    set16(t + task_rec::param_0a, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " counter " << c.count << " event " << c.event);
        svc->calls.clear();
        set16(t + task_rec::step, c.step);
        counter(c.count);
        h.write16(kEventWord, c.event);
        mark_writes();
        EXPECT_EQ(h.call(a02_counter_gate, {t}), 0u);
        EXPECT_EQ(step_of(t), c.step_after);
        const bool finished = c.step == 1 && c.step_after == 2;
        EXPECT_EQ(refreshes(), finished ? 1u : 0u);
        if (c.step_after == c.step) {
            EXPECT_EQ(writes_outside_stack(), 0u);
        }
    }
}

TEST_F(CounterGate, OverFramesTheSceneChangesOnceAfterEventEightEnds) {
    set16(t + task_rec::param_0a, 2);
    counter(1);
    h.call(a02_counter_gate_setup, {t});
    ASSERT_EQ(step_of(t), 0);
    svc->place_task(2, a02_counter_gate);
    struct Frame {
        int16_t count;
        uint16_t event;
        int16_t step;
    };
    const Frame frames[] = {
        {1, 8, 0}, {2, 0, 0}, {2, 5, 0}, {2, 8, 1}, {1, 8, 1},   // a counter that drops keeps step 1
        {1, 8, 1}, {1, 0, 2}, {0, 8, 2}, {3, 0, 2},
    };
    size_t refreshed_at = 0;
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        counter(frames[i].count);
        h.write16(kEventWord, frames[i].event);
        svc->run_frame();
        EXPECT_EQ(step_of(t), frames[i].step);
        if (refreshes() == 1 && refreshed_at == 0) refreshed_at = i;
    }
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(refreshed_at, 6u);

    svc->calls.clear();                                 // a set-up that finds the counter reached
    counter(2);
    h.call(a02_counter_gate_setup, {t});
    EXPECT_EQ(step_of(t), 2);
    svc->run_frames(3);
    EXPECT_EQ(refreshes(), 1u) << "the step handler does nothing with a finished task";
}

// ---- the counter indicator models ----

class CounterModels : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        t = task(2);
        set16(t + task_rec::param_0a, 7);              // the counter's task
        set16(t + task_rec::param_0c, 3);              // the row's first model
        set16(t + task_rec::param_0e, 9);              // the setting
        for (unsigned m = 0; m < 12; ++m) svc->scene_model(m);
    }
    void counter(int16_t v) { set16(task(7) + task_rec::work_16, v); }
    // The scene model indices given a setting, in order, and the settings handed.
    std::vector<int> shown() {
        std::vector<int> s;
        const uint32_t base = h.read32(gv_scene_models);
        for (const auto& c : svc->stage->of(res_set_instance_state)) {
            s.push_back(static_cast<int>((c.args[0] - base) / scene_model_rec::size));
            EXPECT_EQ((c.args[0] - base) % scene_model_rec::size, 0u);
        }
        return s;
    }
    uint32_t t = 0;
};

TEST_F(CounterModels, ShowsTheCounterLessTheOffsetAlongTheRow) {
    struct Case {
        int16_t count, offset, row;
        std::vector<int> models;
    };
    const Case cases[] = {
        {3, 1, 4, {3, 4}},
        {1, 1, 4, {}},                       // at the offset: nothing
        {0, 1, 4, {}},
        {4, 1, 4, {3, 4, 5}},                // one short of the row
        {5, 1, 4, {3, 4, 5, 6}},             // the whole row
        {10, 1, 4, {3, 4, 5, 6}},            // none beyond it
        {3, -2, 4, {3, 4, 5, 6}},            // a negative offset adds
        {-3, -5, 4, {3, 4}},
        {-32768, 32767, 4, {}},              // 32-bit difference
        {32767, -32768, 2, {3, 4}},
        {5, 0, 1, {3}},
        {5, 0, 0, {}},                       // an empty row
        {5, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.count << " offset " << c.offset << " row " << c.row);
        svc->stage->calls.clear();
        counter(c.count);
        set16(t + task_rec::param_10, c.offset);
        set16(t + task_rec::link, c.row);
        EXPECT_EQ(h.call(a02_counter_models, {t}), 0u);
        EXPECT_EQ(shown(), c.models);
        for (const auto& call : svc->stage->of(res_set_instance_state)) EXPECT_EQ(call.args[1], 9u);
    }
}

TEST_F(CounterModels, ANegativeTaskModelOrSettingDoesNothing) {
    struct Case {
        int16_t counter_task, first, setting;
        size_t calls;
    };
    const Case cases[] = {
        {-1, 3, 9, 0}, {7, -1, 9, 0}, {7, 3, -1, 0}, {7, 3, -32768, 0},
        {7, 0, 0, 2},                        // 0 is a model and a setting
        {0, 3, 9, 0},                        // task 0's counter is 0
    };
    counter(3);
    set16(t + task_rec::param_10, 1);
    set16(t + task_rec::link, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter_task << " " << c.first << " " << c.setting);
        svc->stage->calls.clear();
        set16(t + task_rec::param_0a, c.counter_task);
        set16(t + task_rec::param_0c, c.first);
        set16(t + task_rec::param_0e, c.setting);
        mark_writes();
        EXPECT_EQ(h.call(a02_counter_models, {t}), 0u);
        EXPECT_EQ(svc->stage->of(res_set_instance_state).size(), c.calls);
        EXPECT_EQ(writes_outside_stack(), 0u) << "no step machine: nothing of the task is written";
    }
}

TEST_F(CounterModels, OverFramesEveryCallShowsTheCounterAsItStands) {
    ScriptedTask counting(h, task(7), task_rec::work_16, {0, 1, 2, 3, 2, 0, 9});
    set16(t + task_rec::param_10, 0);
    set16(t + task_rec::link, 3);
    svc->place_task(2, a02_counter_models);
    svc->place_task(7, ScriptedTask::kHandler);
    std::vector<size_t> per_frame;
    for (int f = 0; f < 8; ++f) {
        svc->stage->calls.clear();
        svc->run_frame();
        per_frame.push_back(shown().size());
    }
    // Frame f sees the counter the script set in frame f - 1; a falling counter shows fewer
    // models but unsets none.
    EXPECT_EQ(per_frame, (std::vector<size_t>{0, 0, 1, 2, 3, 2, 0, 3}));
}

TEST(CounterTaskExports, EachHandlerWithItsReturnPoints) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/area02.so");
    expect_exports(m, {a02_linked_step_trigger, {0x8013EFDC}});
    expect_exports(m, {a02_counter_gate_setup, {0x8013DEA4}});
    expect_exports(m, {a02_counter_gate, {0x8013DF5C}});
    expect_exports(m, {a02_counter_models, {0x8013DE18}});
}

}  // namespace
