// area04's three trigger tasks: the count trigger (0x80141AD0: a linked count at its limit,
// event word 8 then 0, the raise step sent, an event item, sound 0x80), the step trigger
// (0x80141C38: a linked step 1 fires an event item and a continuing sound for 89 calls)
// and the table trigger (0x80141D38: a linked step 1 fires table event 1); and the exports
// of every gimmick handler.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area04/gimmick_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a04test;

namespace {

// ---- count trigger ----
class CountTrigger : public GimmickTest {
protected:
    void SetUp() override {
        GimmickTest::SetUp();
        t = task(3);
        set16(t + task_rec::link, 6);
        set16(t + task_rec::arg_0a, 5);
        set16(t + task_rec::arg, 3);                      // event item 2
        set16(t + task_rec::arg_0e, 9);                   // the task to raise
        set16(task(9) + task_rec::step, 4);
        h.write32(kPlayState, 0x55);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(a04_count_trigger, {t});
    }
    uint32_t t = 0;
};

TEST_F(CountTrigger, ArmsWhenTheCountReachesTheLimitWhileTheEventWordIsEight) {
    struct Case {
        int16_t limit, count;
        uint16_t event_word;
        int16_t step;
    };
    const Case cases[] = {
        {5, 5, 8, 1},            // equal passes
        {5, 4, 8, 0},
        {5, 6, 8, 1},
        {5, 6, 0, 0},            // event word 0 before 8: not yet
        {5, 6, 7, 0},
        {5, 6, 9, 0},
        {-3, -3, 8, 1},          // signed halfwords
        {-3, -4, 8, 0},
        {0, -32768, 8, 0},
        {-32768, 32767, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.count << " " << c.event_word);
        set16(t + task_rec::arg_0a, c.limit);
        set16(task(6) + task_rec::work_16, c.count);
        h.write16(kEventWord, c.event_word);
        EXPECT_EQ(run(0), 0u);
        EXPECT_EQ(step_of(t), c.step);
    }
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(step_of(task(9)), 4);
    EXPECT_EQ(h.read32(kPlayState), 0x55u);
}

TEST_F(CountTrigger, ArmedFiresOnEventWordZeroInOrder) {
    for (uint16_t w : {8, 1, 0xFFFF}) {
        h.write16(kEventWord, w);
        run(1);
        EXPECT_EQ(step_of(t), 1) << w;
    }
    EXPECT_TRUE(h.call_sequence().empty());
    set16(task(6) + task_rec::work_16, -100);         // the count is not looked at again
    h.write16(kEventWord, 0);
    h.clear_records();
    EXPECT_EQ(run(1), 0u);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(step_of(task(9)), 5);
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{2}));
    EXPECT_EQ(played(), (std::vector<uint32_t>{0x80}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_select_event_item, res_play_sound}));
    const uint64_t item = call_seq(res_select_event_item), sound = call_seq(res_play_sound);
    EXPECT_LT(write_seq(task(9) + task_rec::step), item);
    EXPECT_GT(write_seq(kPlayState, 4), item);
    EXPECT_LT(write_seq(kPlayState, 4), sound);
    EXPECT_LT(write_seq(t + task_rec::step), sound);
}

TEST_F(CountTrigger, EventItemIsTheParameterMinusOne) {
    const std::pair<int16_t, uint32_t> cases[] = {{1, 0}, {5, 4}, {0, 0xFFFFFFFF}, {-5, 0xFFFFFFFA}};
    for (const auto& [param, item] : cases) {
        svc->calls.clear();
        set16(t + task_rec::arg, param);
        h.write16(kEventWord, 0);
        run(1);
        EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{item})) << param;
    }
}

TEST_F(CountTrigger, NegativeLinkOrOtherStepsDoNothing) {
    set16(task(6) + task_rec::work_16, 9);
    struct Case {
        int16_t link, step;
    };
    const Case cases[] = {{-1, 0}, {-1, 1}, {-32768, 0}, {6, 2}, {6, 3}, {6, -1}, {6, 0x7FFF}};
    for (uint16_t w : {0, 8}) {
        h.write16(kEventWord, w);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << w << " " << c.link << " " << c.step);
            set16(t + task_rec::link, c.link);
            set16(t + task_rec::step, c.step);
            mark_writes();
            EXPECT_EQ(h.call(a04_count_trigger, {t}), 0u);
            EXPECT_EQ(writes_outside_stack(), 0u);
        }
    }
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(step_of(task(9)), 4);
}

// ---- step trigger ----
class StepTrigger : public GimmickTest {
protected:
    void SetUp() override {
        GimmickTest::SetUp();
        t = task(4);
        set16(t + task_rec::link, 7);
        set16(t + task_rec::arg_0a, 4);                   // event item 3
        h.write32(kPlayState, 0x55);
    }
    uint32_t run() { return h.call(a04_step_trigger, {t}); }
    void watched(int16_t step) { set16(task(7) + task_rec::step, step); }
    uint32_t t = 0;
};

TEST_F(StepTrigger, FiresOnlyOnAWatchedStepOfOne) {
    for (int16_t s : {0, 2, 5, -1}) {
        watched(s);
        run();
        EXPECT_EQ(step_of(t), 0) << s;
    }
    EXPECT_TRUE(h.call_sequence().empty());
    set16(t + task_rec::timer, 0x1234);
    watched(1);
    h.clear_records();
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(h.read32(kPlayState), 3u);
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{3}));
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
    EXPECT_EQ(svc->audio->loops_started[0].id, 0x7Cu);
    EXPECT_EQ(get16(t + task_rec::work_16), static_cast<int16_t>(svc->audio->loops_started[0].handle));
    EXPECT_EQ(played(), (std::vector<uint32_t>{0x74}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_select_event_item, res_start_sound, res_play_sound}));
    const uint64_t item = call_seq(res_select_event_item), start = call_seq(res_start_sound);
    EXPECT_LT(write_seq(t + task_rec::step), item);
    EXPECT_GT(write_seq(kPlayState, 4), item);
    EXPECT_LT(write_seq(kPlayState, 4), write_seq(t + task_rec::timer));
    EXPECT_LT(write_seq(t + task_rec::timer), start);
    EXPECT_GT(write_seq(t + task_rec::work_16), start);
    EXPECT_LT(write_seq(t + task_rec::work_16), call_seq(res_play_sound));
}

TEST_F(StepTrigger, StopsTheContinuingSoundOnThe89thCallAfterFiring) {
    svc->audio->next_handle = 0x1234;
    watched(1);
    run();
    watched(0);                                       // step 1 no longer looks at it
    for (int i = 1; i <= 88; ++i) {
        run();
        ASSERT_EQ(step_of(t), 1) << i;
        EXPECT_EQ(get16(t + task_rec::timer), i);
    }
    EXPECT_TRUE(svc->audio->loops_stopped.empty());
    run();
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 89);
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].id, 0x7Cu);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0x1234u);
    EXPECT_TRUE(svc->audio->running().empty());
    run();                                            // step 2: inert
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(get16(t + task_rec::timer), 89);
}

TEST_F(StepTrigger, TheStopTakesTheStoredHandleWhateverItsSign) {
    // No test of the handle: a failed start's negative handle is stopped like handle 0, the
    // halfword sign-extended.
    const struct {
        int16_t handle;
        uint32_t stopped;
    } cases[] = {{-1, 0xFFFFFFFFu}, {-32768, 0xFFFF8000u}, {0, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        svc->audio->loops_stopped.clear();
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 88);
        set16(t + task_rec::work_16, c.handle);
        run();
        EXPECT_EQ(step_of(t), 2);
        ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_stopped[0].id, 0x7Cu);
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, c.stopped);
    }
}

TEST_F(StepTrigger, NegativeLinkOrOtherStepsDoNothing) {
    watched(1);
    set16(task(0) + task_rec::step, 1);
    struct Case {
        int16_t link, step;
    };
    const Case cases[] = {{-1, 0}, {-1, 1}, {7, 2}, {7, 3}, {7, -1}, {7, 0x7FFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.link << " " << c.step);
        set16(t + task_rec::link, c.link);
        set16(t + task_rec::step, c.step);
        mark_writes();
        run();
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

// ---- table trigger ----
class TableTrigger : public GimmickTest {
protected:
    void SetUp() override {
        GimmickTest::SetUp();
        t = task(2);
        set16(t + task_rec::link, 5);
    }
    uint32_t t = 0;
};

TEST_F(TableTrigger, FiresOnceOnAWatchedStepOfOne) {
    struct Case {
        int16_t own, watched;
        int16_t after;
        bool fires;
    };
    const Case cases[] = {
        {0, 0, 0, false}, {0, 2, 0, false}, {0, -1, 0, false}, {0, 1, 1, true},
        {1, 1, 1, false}, {2, 1, 2, false}, {-1, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " " << c.watched);
        svc->calls.clear();
        set16(t + task_rec::step, c.own);
        set16(task(5) + task_rec::step, c.watched);
        mark_writes();
        EXPECT_EQ(h.call(a04_table_trigger, {t}), 0u);
        EXPECT_EQ(step_of(t), c.after);
        EXPECT_EQ(firsts(res_trigger_table_event), c.fires ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        if (!c.fires) {
            EXPECT_EQ(writes_outside_stack(), 0u);
        }
    }
}

// ---- exports ----
class GimmickExports : public HostTest {};

TEST_F(GimmickExports, EveryHandlerWithItsResumePoints) {
    const Module& m = h.load(std::string(PSX_MODULE_DIR) + "/area04.so");
    const ExportedRoutine routines[] = {
        {0x80141AD0, {0x80141BB4, 0x80141BCC}},
        {0x80141C38, {0x80141CBC, 0x80141CD4, 0x80141CE0, 0x80141D18}},
        {0x80141D38, {0x80141D9C}},
        {0x80141E44, {0x80141EC0, 0x80141FB8}},
        {0x80142164, {0x801421D8}},
        {0x801423F8, {0x80142460, 0x8014246C, 0x80142480, 0x80142498, 0x80142584, 0x80142590, 0x801425C8,
                      0x801425E4, 0x801426BC}},
        {0x801426D4, {}},
        {0x80142810, {0x801429B0}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(m, r);
}

}  // namespace
