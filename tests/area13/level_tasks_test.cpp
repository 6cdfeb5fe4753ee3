// area13's entry level tasks: the two set-ups (0x801406D4, 0x8014090C), the cycling task
// (0x80140768) and the pulse task (0x801409D8).
#include "tests/area13/task_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

constexpr uint32_t kLevel = task_rec::work_16;

class LevelTasks : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        bind_entry_answers(*svc);
        t = task(4);
        set16(t + task_rec::entry, 5);
        set16(t + task_rec::link, 0);
        set16(t + task_rec::arg_0a, 100);     // bound
        set16(t + task_rec::arg, 0x21);       // id
        set16(t + task_rec::arg_0e, 30);      // rise
        set16(t + task_rec::work, 2);         // wait
        set16(t + task_rec::work_14, 40);     // fall
        e = set_entry(5, 1, 2, 3, 4, 5, -6, -1);
    }
    int16_t level() { return get16(t + kLevel); }
    // One call of a step handler: the level and the update it handed over.
    void step(uint32_t routine) {
        run(routine, t);
        const CallRecord u = h.calls_to(res_task_update_entry).back();
        EXPECT_EQ(static_cast<int16_t>(u.arg(2)), level());
        EXPECT_EQ(u.arg(1), 0x21u);
        EXPECT_EQ(get16(e + area13_tasks::entry_value_10), static_cast<int16_t>(h.calls_to(res_task_bind_entry).back().v0));
    }
    uint32_t t = 0, e = 0;
};

TEST_F(LevelTasks, TheSetUpsCopyTheBaseWordsAndStartTheirTasks) {
    struct Case {
        uint32_t setup;
        int16_t level;
        uint32_t a2, a3;   // left from the copy
        size_t updates;
    };
    const Case cases[] = {{cycling_setup, 100, 4, 5, 0}, {pulse_setup, 0, 3, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.setup));
        set16(t + task_rec::step, 3);
        set16(t + task_rec::timer, 9);
        set16(e + area13_tasks::entry_value_14, 0x5A);
        const size_t updates = count(res_task_update_entry);
        run(c.setup, t);
        const int16_t want[6] = {1, 2, 3, 4, 5, -6};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(get16(e + 0x24 + 2 * i), want[i]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(get16(e + 0x32 + 2 * i), want[3 + i]);
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(level(), c.level);
        const CallRecord b = h.calls_to(res_task_bind_entry).back();
        EXPECT_EQ(b.arg(0), t);
        EXPECT_EQ(b.arg(1), e);
        EXPECT_EQ(b.arg(2), c.a2);
        EXPECT_EQ(b.arg(3), c.a3);
        EXPECT_EQ(get16(e + area13_tasks::entry_value_10), static_cast<int16_t>(b.v0));
        EXPECT_EQ(get16(e + area13_tasks::entry_value_14), 0x5A) << "the set-ups leave it";
        EXPECT_EQ(count(res_task_update_entry), updates + c.updates);
    }
    EXPECT_EQ(s16arg(res_task_update_entry, 2), 0);
    EXPECT_EQ(last_arg(res_task_update_entry, 0), 2u);
}

TEST_F(LevelTasks, TheCyclingTaskFallsWaitsAndRises) {
    run(cycling_setup, t);
    // Level 100: falls 60, 20, then -20 clamps to 0 with the wait.
    step(cycling);
    EXPECT_EQ(level(), 60);
    step(cycling);
    step(cycling);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    step(cycling);
    step(cycling);
    EXPECT_EQ(step_of(t), 1) << "timer 2 is not past the wait of 2";
    EXPECT_EQ(count(res_play_sound_at), 0u);
    step(cycling);
    EXPECT_EQ(step_of(t), 2);
    ASSERT_EQ(count(res_play_sound_at), 1u);
    EXPECT_EQ(last_arg(res_play_sound_at, 0), 0xAFu);
    EXPECT_EQ(last_arg(res_play_sound_at, 1), e);
    EXPECT_EQ(level(), 0) << "the rise starts on the next call";
    for (int16_t want : {30, 60, 90}) {
        step(cycling);
        EXPECT_EQ(level(), want);
    }
    step(cycling);
    EXPECT_EQ(level(), 100) << "120 clamps to the bound";
    EXPECT_EQ(step_of(t), 0);
}

TEST_F(LevelTasks, EdgesOfTheCyclingSteps) {
    struct Case {
        const char* what;
        int16_t step, level, timer, wait, fall, rise;
        int16_t step_after, level_after;
    };
    const Case cases[] = {
        {"fall equal to the level stays for a call", 0, 40, 5, 2, 40, 30, 0, 0},
        {"fall above the level clamps at once", 0, 39, 5, 2, 40, 30, 1, 0},
        {"wait 0", 1, 0, 0, 0, 40, 30, 2, 0},
        {"negative wait", 1, 0, 0, -1, 40, 30, 2, 0},
        {"rise to the bound goes on", 2, 70, 0, 2, 40, 30, 2, 100},
        {"rise past the bound", 2, 71, 0, 2, 40, 30, 0, 100},
        {"other step: no work", 3, 71, 0, 2, 40, 30, 3, 71},
        {"negative step: no work", -2, 71, 0, 2, 40, 30, -2, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, c.step);
        set16(t + kLevel, c.level);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::work, c.wait);
        set16(t + task_rec::work_14, c.fall);
        set16(t + task_rec::arg_0e, c.rise);
        step(cycling);
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(level(), c.level_after);
    }
}

TEST_F(LevelTasks, ThePulseRisesWithItsSoundThenFallsToIdle) {
    run(pulse_setup, t);
    step(pulse);
    EXPECT_EQ(level(), 0) << "idle";
    set16(t + task_rec::step, 1);
    step(pulse);
    EXPECT_EQ(level(), 30);
    EXPECT_EQ(count(res_play_sound_at), 0u);
    step(pulse);
    EXPECT_EQ(level(), 60);
    EXPECT_EQ(count(res_play_sound_at), 1u) << "the level equalled the rise";
    step(pulse);
    step(pulse);
    EXPECT_EQ(level(), 100);
    EXPECT_EQ(step_of(t), 3);
    for (int16_t want : {60, 20}) {
        step(pulse);
        EXPECT_EQ(level(), want);
    }
    set16(t + task_rec::timer, 4);
    step(pulse);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(count(res_play_sound_at), 1u);

    set16(t + task_rec::step, 1);
    set16(t + task_rec::arg_0e, 0);
    step(pulse);
    step(pulse);
    EXPECT_EQ(count(res_play_sound_at), 3u) << "rise 0: the sound on every rise call";
    EXPECT_EQ(step_of(t), 1);
    for (int16_t idle : {2, 4, -1}) {
        set16(t + task_rec::step, idle);
        step(pulse);
        EXPECT_EQ(step_of(t), idle);
    }
}

TEST_F(LevelTasks, TheCommonEndClassesTheLevelAndPicksTheUpdateCode) {
    struct Case {
        int16_t bound, level, link;
        int16_t value_14;
        uint32_t code;
    };
    const Case cases[] = {
        {100, 50, 1, 6, 3},  {100, 51, 0, 14, 2}, {1, 0, 2, 6, 2},   {1, 1, -1, 14, 2},
        {-3, -1, 1, 6, 3},   {-3, 0, 1, 14, 3},
    };
    for (uint32_t routine : {cycling, pulse}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(routine) << " bound " << c.bound << " level " << c.level);
            set16(t + task_rec::step, 7);   // no work: only the end
            set16(t + task_rec::arg_0a, c.bound);
            set16(t + kLevel, c.level);
            set16(t + task_rec::link, c.link);
            step(routine);
            EXPECT_EQ(get16(e + area13_tasks::entry_value_14), c.value_14);
            EXPECT_EQ(last_arg(res_task_update_entry, 0), c.code);
        }
    }
}

}  // namespace
