// area03's switch tasks: the one-shot and level switches (0x801438E8, 0x801437B4), the gate
// (0x80143600), the event trigger (0x80143D08) and the timed sound (0x8014369C).
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"

using namespace psxhost;
using namespace a03test;

namespace {

class SwitchTasks : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(3);
        e = entry(2);
        m = model(6);
        set16(t + task_rec::entry, 2);
        set16(t + task_rec::link, 8);
        set16(t + task_rec::arg, 6);
        set16(t + task_rec::arg_0e, 12);
        h.write16(e + scene_entry_rec::flags, 0x0031);
        set16(m + scene_model_rec::value_16, 0x55);
        h.write32(kPlayState, 0x55);
    }
    void linked(int16_t step) { set16(task(8) + task_rec::step, step); }
    void reset_marks() {
        h.write16(e + scene_entry_rec::flags, 0x0031);
        set16(m + scene_model_rec::value_16, 0x55);
        svc->stage->calls.clear();
    }
    std::vector<uint32_t> instance_states() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_set_instance_state)) {
            EXPECT_EQ(c.args[0], m);
            v.push_back(c.args[1]);
        }
        return v;
    }
    uint32_t t = 0, e = 0, m = 0;
};

struct ModeCase {
    int16_t mode;
    int16_t entry;
    int16_t toggle;         // 0x55: untouched
    bool flagged;
    bool state;             // res_set_instance_state(M, 12)
};

TEST_F(SwitchTasks, TheOneShotSwitchAppliesItsModeOnceOnTheTrigger) {
    const ModeCase cases[] = {{0, 2, 0, true, false}, {0, -1, 0, false, false}, {1, 2, -1, false, false},
                              {5, 2, -1, false, false}, {-1, 2, -1, false, false}, {2, 2, 0x55, false, true}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.entry);
        reset_marks();
        set16(t + task_rec::arg_0a, c.mode);
        set16(t + task_rec::entry, c.entry);
        set16(t + task_rec::step, 0);
        linked(1);
        EXPECT_EQ(h.call(oneshot_switch_task, {t}), 0u);
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(m + scene_model_rec::value_16), c.toggle);
        EXPECT_EQ(flags_of(e), c.flagged ? 0x8031u : 0x0031u);
        EXPECT_EQ(instance_states(), c.state ? std::vector<uint32_t>{12} : std::vector<uint32_t>{});
        reset_marks();
        mark_writes();
        h.call(oneshot_switch_task, {t});                // step 1: final
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
    EXPECT_TRUE(svc->runtime->selectors.empty());
}

TEST_F(SwitchTasks, BothSwitchesTakeTheForceFlagOnlyAtOne) {
    struct Case {
        int16_t linked;
        uint16_t flag;
        bool triggered;
    };
    const Case cases[] = {{1, 0, true}, {3, 1, true}, {0, 1, true}, {2, 0, false}, {0, 0xFFFF, false}, {0, 2, false}};
    set16(t + task_rec::arg_0a, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linked << " " << c.flag);
        linked(c.linked);
        h.write16(gv_force_trigger, c.flag);
        set16(t + task_rec::step, 0);
        reset_marks();
        h.call(oneshot_switch_task, {t});
        EXPECT_EQ(step_of(t), c.triggered ? 1 : 0);
        EXPECT_EQ(get16(m + scene_model_rec::value_16), c.triggered ? -1 : 0x55);
        set16(t + task_rec::step, 7);
        h.call(level_switch_task, {t});
        EXPECT_EQ(step_of(t), c.triggered ? 1 : 0);
    }
}

TEST_F(SwitchTasks, TheLevelSwitchFollowsTheTriggerOnEveryCall) {
    struct Case {
        int16_t mode;
        ModeCase on, off;
    };
    const Case cases[] = {
        {0, {0, 2, 0, true, false}, {0, 2, 0x55, false, false}},
        {1, {1, 2, 0x55, false, false}, {1, 2, 0, false, false}},
        {2, {2, 2, 0x55, false, true}, {2, 2, 0x55, false, false}},
        {4, {4, 2, 0x55, false, false}, {4, 2, 0x55, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set16(t + task_rec::arg_0a, c.mode);
        for (int round = 0; round < 2; ++round) {
            for (bool on : {true, false}) {
                const ModeCase& x = on ? c.on : c.off;
                reset_marks();
                linked(on ? 1 : 0);
                set16(t + task_rec::step, on ? 0 : 1);
                EXPECT_EQ(h.call(level_switch_task, {t}), 0u);
                EXPECT_EQ(step_of(t), on ? 1 : 0) << on;
                EXPECT_EQ(get16(m + scene_model_rec::value_16), x.toggle) << on;
                EXPECT_EQ(flags_of(e), x.flagged ? 0x8031u : 0x0031u) << on;
                EXPECT_EQ(instance_states(), x.state ? std::vector<uint32_t>{12} : std::vector<uint32_t>{}) << on;
            }
        }
    }
    set16(t + task_rec::arg_0a, 0);
    set16(t + task_rec::entry, -1);
    linked(1);
    reset_marks();
    h.call(level_switch_task, {t});
    EXPECT_EQ(flags_of(e), 0x0031u);
    EXPECT_EQ(get16(m + scene_model_rec::value_16), 0);
}

TEST_F(SwitchTasks, TheGateOpensOnTheLinkOrTheStatusOnEveryCall) {
    struct Case {
        int16_t linked;
        uint32_t answer;
        int16_t step;
        size_t queries;
    };
    const Case cases[] = {{1, 4, 2, 0}, {0, 4, 0, 1}, {0, 5, 2, 1}, {2, 6, 0, 1}, {-1, 5, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linked << " " << c.answer);
        svc->runtime->selectors.clear();
        svc->stage->calls.clear();
        linked(c.linked);
        status(c.answer);
        set16(t + task_rec::step, 9);
        EXPECT_EQ(h.call(gate_task, {t}), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(svc->runtime->selectors.size(), c.queries);
        EXPECT_EQ(instance_states(), c.step == 2 ? std::vector<uint32_t>{12} : std::vector<uint32_t>{});
    }
}

TEST_F(SwitchTasks, TheEventTriggerStartsItemZeroOnceFromStepZero) {
    for (int16_t l : {0, 2, 3, -1}) {
        linked(l);
        set16(t + task_rec::step, 0);
        h.call(event_trigger_task, {t});
        EXPECT_EQ(step_of(t), 0) << l;
    }
    linked(1);
    for (int16_t s : {1, 2, -1}) {
        set16(t + task_rec::step, s);
        mark_writes();
        h.call(event_trigger_task, {t});
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
    }
    EXPECT_TRUE(h.call_sequence().empty());
    set16(t + task_rec::step, 0);
    EXPECT_EQ(h.call(event_trigger_task, {t}), 0u);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{0}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
}

// ---------------------------------------------------------------------------------------
class TimedSound : public SwitchTasks {
protected:
    // a1..a3 hold what the caller left in them, here marks that no step produces.
    uint32_t run() { return h.call(timed_sound_task, {t, 0xA1A1, 0xA2A2, 0xA3A3}); }
};

TEST_F(TimedSound, TheTriggerSetsTheModelStartsTheSoundAndCountsFromThreeHundred) {
    for (int16_t l : {0, 2}) {
        linked(l);
        run();
    }
    EXPECT_TRUE(h.call_sequence().empty());
    linked(1);
    svc->audio->next_handle = 0x50006;
    run();
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 300);
    EXPECT_EQ(instance_states(), (std::vector<uint32_t>{12}));
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
    EXPECT_EQ(svc->audio->loops_started[0].id, timed_sound_id);
    EXPECT_EQ(h.read16(t + task_rec::work_14), 0x0006u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_set_instance_state, res_start_sound}));
}

// Handle 0 is a running sound: faded and stopped like handle 6.
TEST_F(TimedSound, TheCountdownFadesTheLastNinetyAndStopsAtMinusOne) {
    set16(t + task_rec::step, 1);
    struct Case {
        int16_t timer;
        int16_t step_after;
        size_t adjusts, statuses, stops;
    };
    const Case cases[] = {{300, 1, 0, 0, 0}, {92, 1, 0, 0, 0}, {91, 1, 0, 1, 0}, {90, 1, 1, 0, 0},
                          {1, 1, 1, 0, 0},   {0, 2, 0, 0, 1}, {-5, 2, 0, 0, 1}, {static_cast<int16_t>(0x8000), 1, 0, 0, 0}};
    for (uint32_t handle : {6u, 0u}) {
        set16(t + task_rec::work_14, static_cast<int16_t>(handle));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "handle " << handle << ", timer " << c.timer);
            svc->audio->adjusts.clear();
            svc->audio->loops_stopped.clear();
            h.clear_records();
            set16(t + task_rec::step, 1);
            set16(t + task_rec::timer, c.timer);
            run();
            const int16_t tt = static_cast<int16_t>(c.timer - 1);
            EXPECT_EQ(get16(t + task_rec::timer), tt);
            EXPECT_EQ(step_of(t), c.step_after);
            ASSERT_EQ(svc->audio->adjusts.size(), c.adjusts);
            if (c.adjusts) {
                EXPECT_EQ(svc->audio->adjusts[0].id, timed_sound_id);
                EXPECT_EQ(svc->audio->adjusts[0].handle, handle);
                EXPECT_EQ(svc->audio->adjusts[0].value, static_cast<uint32_t>(tt));
                EXPECT_EQ(svc->audio->adjusts[0].scale, 90u);
            }
            const auto statuses = h.calls_to(res_audio_status);
            ASSERT_EQ(statuses.size(), c.statuses);
            if (c.statuses) {                           // no arguments of its own: T, 1 and t
                EXPECT_EQ(statuses[0].a[0], t);
                EXPECT_EQ(statuses[0].a[1], 1u);
                EXPECT_EQ(statuses[0].a[2], 90u);
            }
            ASSERT_EQ(svc->audio->loops_stopped.size(), c.stops);
            if (c.stops) {
                EXPECT_EQ(svc->audio->loops_stopped[0].id, timed_sound_id);
                EXPECT_EQ(svc->audio->loops_stopped[0].handle, handle);
            }
        }
    }
    for (int16_t s : {2, 3, -1}) {
        set16(t + task_rec::step, s);
        mark_writes();
        run();
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
    }
}

// A failed start leaves a negative handle: it is faded with t and stopped as it is stored,
// sign-extended, like any other.
TEST_F(TimedSound, AFailedStartIsFadedAndStoppedAllTheSame) {
    for (int16_t handle : {int16_t{-1}, static_cast<int16_t>(0x8000)}) {
        SCOPED_TRACE(handle);
        const uint32_t a1 = static_cast<uint32_t>(int32_t{handle});
        svc->audio->adjusts.clear();
        svc->audio->loops_stopped.clear();
        h.clear_records();
        set16(t + task_rec::step, 1);
        set16(t + task_rec::work_14, handle);
        for (int16_t timer : {91, 50, 1, 0}) {
            set16(t + task_rec::timer, timer);
            run();
        }
        ASSERT_EQ(svc->audio->adjusts.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(svc->audio->adjusts[i].id, timed_sound_id);
            EXPECT_EQ(svc->audio->adjusts[i].handle, a1);
            EXPECT_EQ(svc->audio->adjusts[i].value, i == 0 ? 49u : 0u);
            EXPECT_EQ(svc->audio->adjusts[i].scale, 90u);
        }
        ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_stopped[0].id, timed_sound_id);
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, a1);
        EXPECT_EQ(h.calls_to(res_audio_status).size(), 1u);
        EXPECT_EQ(step_of(t), 2);
    }
}

TEST_F(TimedSound, OverRealFramesTheSoundRunsThreeHundredAndOneCalls) {
    svc->place_task(3, timed_sound_task);
    set16(t + task_rec::step, 0);
    linked(1);
    svc->run_frame();                                    // the trigger
    linked(0);
    svc->run_frames(300);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(svc->audio->adjusts.size(), 90u);
    EXPECT_EQ(svc->audio->running().size(), 1u);
    svc->run_frame();
    EXPECT_EQ(step_of(t), 2);
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(h.calls_to(res_audio_status).size(), 1u);
}

}  // namespace
