// area03's event and trigger tasks: the triggered event sequence (0x80142908), the
// trigger-state scenery (0x80142ACC) and task switch (0x80142D9C), the crossing trigger
// (0x80142EA0) and the touch switch with its set-up (0x80142F40, 0x80142FB8); and the exports
// of every task handler of this group.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

// ---------------------------------------------------------------------------------------
class EventSequence : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(2);
        e = entry(5);
        set16(t + task_rec::entry, 5);
        set16(t + task_rec::link, 7);
        set16(t + task_rec::arg_0a, 2);
        set16(t + task_rec::arg, 41);
        set16(t + task_rec::arg_0e, 3);
        h.write16(e + scene_entry_rec::flags, 0x8073);
        h.write32(kPlayState, 0x55);
    }
    uint32_t run() { return h.call(event_sequence_task, {t}); }
    uint32_t t = 0, e = 0;
};

TEST_F(EventSequence, StepsOutsideTheTableDoNothing) {
    set16(task(7) + task_rec::step, 1);
    set16(kPlayerTouch, 5);
    for (int16_t step : {5, 0x7FFF, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(EventSequence, AStepWhoseTableWordIsNoCaseLeavesForThatWord) {
    constexpr uint32_t elsewhere = 0x80170100;
    h.write32(event_sequence_table + 8, elsewhere);
    const auto reached = h.ends_run_at(elsewhere);
    set16(t + task_rec::step, 2);
    run();
    EXPECT_EQ(*reached, 1u);
}

TEST_F(EventSequence, TheLinkedTaskAtStepOneStartsScriptSoundAndPlayState) {
    for (int16_t linked : {0, 2, 3}) {
        set16(task(7) + task_rec::step, linked);
        run();
        EXPECT_EQ(step_of(t), 0) << linked;
    }
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(get16(gv_force_trigger), 0);
    set16(task(7) + task_rec::step, 1);
    set16(t + task_rec::timer, 9);
    svc->audio->next_handle = 0x30004;
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_select_event_item, res_start_script, res_start_sound}));
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{0}));
    ASSERT_EQ(svc->of(res_start_script).size(), 1u);
    EXPECT_EQ(svc->of(res_start_script)[0].args[0], 41u);
    EXPECT_EQ(svc->of(res_start_script)[0].args[1], t);
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
    EXPECT_EQ(svc->audio->loops_started[0].id, event_sequence_sound);
    EXPECT_EQ(h.read16(t + task_rec::work_16), 0x0004u);
    EXPECT_EQ(get16(gv_force_trigger), 1);
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    // The flag is raised before the first call, the play state stored after the last.
    uint64_t flag_seq = 0, state_seq = 0;
    for (const auto& w : h.writes()) {
        if (w.addr == gv_force_trigger) flag_seq = w.seq;
        if (w.addr == kPlayState) state_seq = w.seq;
    }
    EXPECT_LT(flag_seq, h.calls_to(res_select_event_item)[0].seq);
    EXPECT_GT(state_seq, h.calls_to(res_start_sound)[0].seq);
}

TEST_F(EventSequence, TheSoundStopsOnTheCallWhoseTimerPassesItsDuration) {
    struct Case {
        int16_t duration;
        int calls;   // step-1 calls until the stop
    };
    for (const Case c : {Case{2, 3}, Case{0, 1}, Case{-4, 1}, Case{1, 2}}) {
        SCOPED_TRACE(c.duration);
        svc->audio->loops_stopped.clear();
        set16(t + task_rec::arg_0a, c.duration);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::work_16, 0x1234);
        for (int i = 1; i < c.calls; ++i) {
            run();
            EXPECT_EQ(get16(t + task_rec::timer), i);
            EXPECT_EQ(step_of(t), 1);
        }
        EXPECT_TRUE(svc->audio->loops_stopped.empty());
        run();
        EXPECT_EQ(step_of(t), 3);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_stopped[0].id, event_sequence_sound);
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0x1234u);
        EXPECT_EQ(h.read16(t + task_rec::work_16), 0x1234u) << "the stopped handle stays";
    }
}

TEST_F(EventSequence, ThePlayersTouchOfItsEntrySetsModeTwoAndTheRequests) {
    set16(t + task_rec::step, 3);
    for (int16_t touched : {-1, 4, 6}) {
        set16(kPlayerTouch, touched);
        run();
        EXPECT_EQ(step_of(t), 3) << touched;
    }
    EXPECT_TRUE(h.call_sequence().empty());
    set16(kPlayerTouch, 5);
    set16(t + task_rec::timer, 30);
    run();
    EXPECT_EQ(step_of(t), 4);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(flags_of(e), 0x8072u);
    EXPECT_EQ(played(), (std::vector<uint32_t>{event_touch_sound}));
    EXPECT_EQ(firsts(res_set_mode_code), (std::vector<uint32_t>{event_touch_mode_code}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_play_sound, res_set_mode_code}));
    EXPECT_EQ(h.read32(kPlayState), 0u);
    EXPECT_EQ(get16(kPlayerTouch), 5) << "the touch is left";
}

TEST_F(EventSequence, ModeOneFromTheDelaysLastCallOnAndOnEveryCallAfter) {
    h.write16(e + scene_entry_rec::flags, 0x8072);
    set16(t + task_rec::step, 4);
    set16(t + task_rec::timer, 0);
    const uint16_t expected[] = {0x8072, 0x8072, 0x8071, 0x8071};
    for (uint16_t f : expected) {
        run();
        EXPECT_EQ(flags_of(e), f) << get16(t + task_rec::timer);
        h.write16(e + scene_entry_rec::flags, 0x8072);
    }
    EXPECT_EQ(step_of(t), 4);
    EXPECT_EQ(get16(t + task_rec::timer), 4);
    for (int16_t delay : {1, 0, -5}) {
        set16(t + task_rec::arg_0e, delay);
        set16(t + task_rec::timer, 0);
        run();
        EXPECT_EQ(flags_of(e), 0x8071u) << delay;
        h.write16(e + scene_entry_rec::flags, 0x8072);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(EventSequence, BothTimersWrapAsSignedHalfwords) {
    // The timer is counted in a halfword and compared signed: from 0x7FFF it wraps to -32768,
    // which passes no duration and reaches no delay of 0 or more.
    struct Case {
        int16_t step, timer, limit;   // limit: the duration (step 1) or the delay (step 4)
        bool fires;                   // step 1: the sound stops; step 4: mode 1
    };
    const Case cases[] = {
        {1, 0x7FFE, 2, true}, {1, 0x7FFF, 2, false}, {1, 0x7FFF, -32768, false},
        {4, 0x7FFE, 3, true}, {4, 0x7FFF, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", timer " << c.timer << ", limit " << c.limit);
        svc->audio->loops_stopped.clear();
        h.write16(e + scene_entry_rec::flags, 0x8072);
        set16(t + task_rec::step, c.step);
        set16(t + task_rec::timer, c.timer);
        set16(t + (c.step == 1 ? task_rec::arg_0a : task_rec::arg_0e), c.limit);
        run();
        const int16_t counted = static_cast<int16_t>(c.timer + 1);
        if (c.step == 1) {
            EXPECT_EQ(svc->audio->loops_stopped.size(), c.fires ? 1u : 0u);
            EXPECT_EQ(step_of(t), c.fires ? 3 : 1);
            EXPECT_EQ(get16(t + task_rec::timer), c.fires ? 0 : counted);
        } else {
            EXPECT_EQ(flags_of(e), c.fires ? 0x8071u : 0x8072u);
            EXPECT_EQ(step_of(t), 4);
            EXPECT_EQ(get16(t + task_rec::timer), counted);
        }
    }
}

// ---------------------------------------------------------------------------------------
class Scenery : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(3);
        e = entry(2);
        m = model(4);
        set16(t + task_rec::entry, 2);
        set16(e + scene_entry_rec::model, 4);
        h.write16(e + scene_entry_rec::flags, 0x0012);
        set16(m + scene_model_rec::value_16, -1);
    }
    uint32_t t = 0, e = 0, m = 0;
};

TEST_F(Scenery, MarksOrShiftsByModeAndTriggerInBothSceneKinds) {
    struct Case {
        uint16_t scene;
        uint16_t flag;      // gv_force_trigger
        uint32_t answer;    // res_query_status(13)
        int16_t mode;
        bool marked;
        int16_t dx;         // per call
    };
    const Case cases[] = {
        {80, 1, 5, 0, false, 0},   {80, 1, 0, 1, true, 0},    {80, 1, 0, 2, false, 100},
        {80, 0xFFFF, 5, 0, true, 0}, {80, 0xFFFF, 5, 1, true, 0}, {80, 0xFFFF, 5, 2, false, 0},
        {80, 0, 5, 0, true, 0},    {80, 0, 5, 1, false, 0},   {80, 1, 0, -3, false, 100},
        {81, 1, 4, 0, true, 0},    {81, 0, 5, 0, false, 0},   {79, 0, 5, 1, true, 0},
        {0, 1, 0, 1, false, 0},    {81, 0, 5, 7, false, 100}, {81, 1, 6, 7, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.flag << " " << c.answer << " " << c.mode);
        svc->runtime->selectors.clear();
        h.write16(kSceneId, c.scene);
        h.write16(gv_force_trigger, c.flag);
        status(c.answer);
        set16(t + task_rec::link, c.mode);
        set16(t + task_rec::arg_0a, 100);
        h.write16(e + scene_entry_rec::flags, 0x0012);
        set16(m + scene_model_rec::value_16, -1);
        set_pos(e, 10, 20, 30);
        set16(m + scene_model_rec::pos, 11);
        for (int call = 1; call <= 2; ++call) EXPECT_EQ(h.call(trigger_scenery_task, {t}), 0u);
        EXPECT_EQ(flags_of(e), c.marked ? 0x8012u : 0x0012u);
        EXPECT_EQ(get16(m + scene_model_rec::value_16), c.marked ? 0 : -1);
        EXPECT_EQ(get16(e + scene_entry_rec::pos), 10 + 2 * c.dx);
        EXPECT_EQ(get16(m + scene_model_rec::pos), 11 + 2 * c.dx);
        EXPECT_EQ(get16(e + scene_entry_rec::pos + 2), 20);
        const std::vector<uint32_t> queries = c.scene == 80 ? std::vector<uint32_t>{} : std::vector<uint32_t>{13, 13};
        EXPECT_EQ(svc->runtime->selectors, queries);
    }
}

TEST_F(Scenery, WithoutAModelOnlyTheEntryChanges) {
    h.write16(kSceneId, 80);
    h.write16(gv_force_trigger, 1);
    set16(e + scene_entry_rec::model, -1);
    set16(t + task_rec::link, 1);
    mark_writes();
    h.call(trigger_scenery_task, {t});
    EXPECT_EQ(flags_of(e), 0x8012u);
    EXPECT_EQ(writes_outside_stack(), 1u);
    set16(t + task_rec::link, 2);
    set16(t + task_rec::arg_0a, 0x20);
    set_pos(e, 0x7FF0, 0, 0);
    mark_writes();
    h.call(trigger_scenery_task, {t});
    EXPECT_EQ(h.read16(e + scene_entry_rec::pos), 0x8010u) << "16-bit wrap";
    EXPECT_EQ(writes_outside_stack(), 1u);
    set16(t + task_rec::arg_0a, 0);
    mark_writes();
    h.call(trigger_scenery_task, {t});
    EXPECT_EQ(writes_outside_stack(), 0u) << "no shift";
}

// ---------------------------------------------------------------------------------------
class TaskSwitch : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(3);
        set16(t + task_rec::link, 6);
        set16(t + task_rec::arg, 9);
        set16(task(9) + task_rec::entry, 4);
        h.write16(entry(4) + scene_entry_rec::flags, 0x0003);
    }
    uint32_t t = 0;
};

TEST_F(TaskSwitch, SetsBothStepsByTheTriggerAndMarksTheSecondTasksEntry) {
    struct Case {
        int16_t linked;
        uint32_t answer;
        int16_t own, second;
        size_t queries;
    };
    const Case cases[] = {{1, 4, 2, 0, 0}, {0, 4, 0, 3, 1}, {0, 5, 2, 0, 1}, {2, 5, 2, 0, 1}, {-1, 6, 0, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linked << " " << c.answer);
        svc->runtime->selectors.clear();
        status(c.answer);
        set16(task(6) + task_rec::step, c.linked);
        set16(t + task_rec::step, 7);
        set16(task(9) + task_rec::step, 7);
        set16(t + task_rec::timer, 5);
        h.write16(entry(4) + scene_entry_rec::flags, 0x0003);
        EXPECT_EQ(h.call(trigger_task_switch, {t}), 0u);
        EXPECT_EQ(step_of(t), c.own);
        EXPECT_EQ(step_of(task(9)), c.second);
        EXPECT_EQ(flags_of(entry(4)), 0x8003u);
        EXPECT_EQ(get16(t + task_rec::timer), -1);
        EXPECT_EQ(svc->runtime->selectors.size(), c.queries);
    }
}

TEST_F(TaskSwitch, NamingItselfTheSecondWriteWins) {
    set16(t + task_rec::arg, 3);
    set16(t + task_rec::entry, 1);
    set16(task(6) + task_rec::step, 1);
    h.call(trigger_task_switch, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(flags_of(entry(1)) & 0x8000u, 0x8000u);
    set16(task(6) + task_rec::step, 0);
    h.call(trigger_task_switch, {t});
    EXPECT_EQ(step_of(t), 3);
}

// ---------------------------------------------------------------------------------------
class TouchSwitch : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(4);
        e = entry(3);
        set16(t + task_rec::entry, 3);
        set16(t + task_rec::link, 2);
        h.write16(e + scene_entry_rec::flags, 0x0125);
        h.write32(kPlayState, 0x55);
    }
    uint32_t t = 0, e = 0;
};

TEST_F(TouchSwitch, SetUpMarksTheEntryAndPicksTheStepByTheStatus) {
    for (const auto& [answer, step] : std::vector<std::pair<uint32_t, int16_t>>{{5, 0}, {4, 3}, {6, 3}, {0, 3}}) {
        h.write16(e + scene_entry_rec::flags, 0x0125);
        set16(t + task_rec::step, 9);
        status(answer);
        EXPECT_EQ(h.call(touch_switch_setup, {t}), 0u);
        EXPECT_EQ(step_of(t), step) << answer;
        EXPECT_EQ(flags_of(e), 0x8125u) << answer;
    }
    EXPECT_EQ(svc->runtime->selectors, (std::vector<uint32_t>{13, 13, 13, 13}));
}

TEST_F(TouchSwitch, TheTouchSetsModeTwoAndAfterTheDelayModeOne) {
    set16(t + task_rec::step, 0);
    set16(kPlayerTouch, 2);
    h.call(touch_switch_task, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(svc->runtime->selectors, (std::vector<uint32_t>{3}));
    set16(kPlayerTouch, 3);
    status(5);                                           // held: nothing at all
    mark_writes();
    h.call(touch_switch_task, {t});
    EXPECT_EQ(writes_outside_stack(), 0u);
    status(0);
    set16(t + task_rec::timer, 40);
    h.call(touch_switch_task, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(flags_of(e), 0x0122u);
    EXPECT_EQ(firsts(res_set_mode_code), (std::vector<uint32_t>{11}));
    EXPECT_EQ(h.read32(kPlayState), 0u);
    EXPECT_EQ(get16(kPlayerTouch), 3);
    h.call(touch_switch_task, {t});                      // timer 1 < 2
    EXPECT_EQ(flags_of(e), 0x0122u);
    h.call(touch_switch_task, {t});                      // timer 2
    EXPECT_EQ(flags_of(e), 0x0121u);
    h.write16(e + scene_entry_rec::flags, 0x0122);
    h.call(touch_switch_task, {t});
    EXPECT_EQ(flags_of(e), 0x0121u) << "rewritten on every call";
    EXPECT_EQ(firsts(res_set_mode_code).size(), 1u);
}

TEST_F(TouchSwitch, TheDelayCountsAsSixteenBitsAndOtherStepsIdle) {
    set16(t + task_rec::step, 1);
    struct Case {
        int16_t timer, delay;
        bool mode1;
    };
    for (const Case c : {Case{0, 1, true}, Case{5, -3, true}, Case{0x7FFF, 2, false}, Case{0, 2, false}, Case{1, 2, true}}) {
        h.write16(e + scene_entry_rec::flags, 0x0122);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::link, c.delay);
        h.call(touch_switch_task, {t});
        EXPECT_EQ(flags_of(e), c.mode1 ? 0x0121u : 0x0122u) << c.timer << " " << c.delay;
        EXPECT_EQ(get16(t + task_rec::timer), static_cast<int16_t>(c.timer + 1));
    }
    set16(kPlayerTouch, 3);
    for (int16_t step : {3, 2, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        h.call(touch_switch_task, {t});
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
}

TEST_F(TouchSwitch, TheCrossingTriggerFiresOncePastXZero) {
    const uint32_t other = task(8);
    struct Case {
        int32_t x;
        int16_t item;
        bool fires;
        std::vector<uint32_t> items;
    };
    const Case cases[] = {{0, 3, false, {}}, {-5, 3, false, {}}, {1, 3, true, {2}}, {1, 1, true, {0}},
                          {400, 0, true, {}}, {400, -2, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.item);
        svc->calls.clear();
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::arg_0a, c.item);
        set16(t + task_rec::arg, 8);
        set16(other + task_rec::step, 4);
        h.write32(kPlayState, 0x55);
        set_player(c.x, 0, 0);
        EXPECT_EQ(h.call(crossing_trigger_task, {t}), 0u);
        EXPECT_EQ(step_of(t), c.fires ? 2 : 0);
        EXPECT_EQ(get16(t + task_rec::timer), c.fires ? 0 : 9);
        EXPECT_EQ(step_of(other), c.fires ? 0 : 4);
        EXPECT_EQ(firsts(res_select_event_item), c.items);
        EXPECT_EQ(h.read32(kPlayState), c.items.empty() ? 0x55u : 5u);
    }
    set16(other + task_rec::step, 4);
    mark_writes();
    h.call(crossing_trigger_task, {t});                  // step 2: done
    EXPECT_EQ(writes_outside_stack(), 0u);
}

// ---------------------------------------------------------------------------------------
class TaskExports : public A03TaskTest {};

TEST_F(TaskExports, EveryHandlerWithItsReturnPoints) {
    const Module& m = *h.modules().front();
    const ExportedRoutine routines[] = {
        {event_sequence_task,
         {0x80142970, 0x801429BC, 0x801429C8, 0x801429D4, 0x801429E4, 0x80142A1C, 0x80142A24, 0x80142A5C, 0x80142A64,
          0x80142A7C}},
        {trigger_scenery_task, {0x80142B10}},
        {trigger_task_switch, {0x80142DF0}},
        {crossing_trigger_task, {0x80142EE8}},
        {touch_switch_setup, {0x80142F8C}},
        {touch_switch_task, {0x80142FD4, 0x80143058}},
        {column_barrier_setup, {0x8014313C}},
        {column_barrier_task,
         {0x80143200, 0x80143214, 0x8014329C, 0x801432D4, 0x80143310, 0x801433B8, 0x80143420, 0x80143494, 0x8014355C,
          0x80143594}},
        {gate_task, {0x80143650, 0x8014367C}},
        {timed_sound_task, {0x80143728, 0x80143734, 0x80143768, 0x80143784, 0x801437A0}},
        {level_switch_task, {0x801438A8}},
        {oneshot_switch_task, {0x801439EC}},
        {ambient_setup_task, {0x80143A84, 0x80143A90, 0x80143AA4, 0x80143AB4, 0x80143AC4, 0x80143AD4}},
        {ambient_update_task, {0x80143B64, 0x80143BA0, 0x80143BA8, 0x80143BC0, 0x80143BD0}},
        {event_trigger_task, {0x80143D64}},
        {vertical_mover_task, {0x80143F10, 0x80143F1C, 0x80143F70, 0x80143F7C, 0x80143F9C, 0x80143FDC}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(m, r);
}

}  // namespace
