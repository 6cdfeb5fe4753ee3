// area02's timed sound event (0x8013DC5C): the linked task's step 1 starts sound 185 with
// an event item and takes the player's touch; the sound stops in the 61st call after.
#include <cstdint>
#include <vector>

#include "tests/area02/task_fixture.h"

using namespace psxhost;
using namespace a02test;

namespace {

class TimedSound : public A02TaskTest {
protected:
    void SetUp() override {
        A02TaskTest::SetUp();
        t = task(3);
        set16(t + task_rec::link, 8);
        set16(t + task_rec::param_0c, 3);
        h.write32(kPlayState, 0x55);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(a02_timed_sound, {t});
    }
    uint32_t t = 0;
};

TEST_F(TimedSound, ANegativeLinkDoesNothingInAnyStep) {
    set16(t + task_rec::link, -1);
    set16(task(0) + task_rec::step, 1);
    set16(t + task_rec::timer, 100);
    for (int16_t s : {0, 1, 2}) {
        set16(t + task_rec::step, s);
        mark_writes();
        EXPECT_EQ(h.call(a02_timed_sound, {t}), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(TimedSound, StartsOnlyOnTheLinkedStepOneWithItsEventItem) {
    for (int16_t linked : {0, 2, -1, 5}) {
        set16(task(8) + task_rec::step, linked);
        run(0);
        EXPECT_EQ(step_of(t), 0) << linked;
    }
    EXPECT_TRUE(h.call_sequence().empty());
    set16(task(8) + task_rec::step, 1);
    set16(kPlayerTouch, 4);
    set16(t + task_rec::timer, 33);
    svc->audio->next_handle = 0x18001;
    EXPECT_EQ(run(0), 0u);
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
    EXPECT_EQ(svc->audio->loops_started[0].id, a02_timed_sound_id);
    EXPECT_EQ(h.read16(t + task_rec::work_12), 0x8001u) << "the handle's low half";
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{2}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(get16(kPlayerTouch), -1);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_start_sound, res_select_event_item}));
}

TEST_F(TimedSound, ItemNumberZeroSelectsItemMinusOne) {
    set16(t + task_rec::param_0c, 0);
    set16(task(8) + task_rec::step, 1);
    run(0);
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{0xFFFFFFFFu}));
}

TEST_F(TimedSound, TheCallThatRaisesTheTimerAboveSixtyStopsTheSound) {
    struct Case {
        int16_t timer;
        int16_t timer_after, step_after;
    };
    const Case cases[] = {{59, 60, 1}, {60, 61, 2}, {-1, 0, 1}, {100, 101, 2}, {0x7FFF, -32768, 1}};
    set16(t + task_rec::work_12, static_cast<int16_t>(0x8001));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        svc->audio->loops_stopped.clear();
        set16(t + task_rec::timer, c.timer);
        run(1);
        EXPECT_EQ(get16(t + task_rec::timer), c.timer_after);
        EXPECT_EQ(step_of(t), c.step_after);
        if (c.step_after == 2) {
            ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
            EXPECT_EQ(svc->audio->loops_stopped[0].id, a02_timed_sound_id);
            EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0xFFFF8001u) << "the handle sign-extended";
        } else {
            EXPECT_TRUE(svc->audio->loops_stopped.empty());
        }
    }
}

TEST_F(TimedSound, TheSoundRunsThroughExactlySixtyOneCallsOverRealFrames) {
    svc->place_task(3, a02_timed_sound);
    set16(t + task_rec::step, 0);
    svc->run_frames(2);
    EXPECT_EQ(step_of(t), 0);
    set16(task(8) + task_rec::step, 1);
    svc->run_frame();                                    // the trigger call
    EXPECT_EQ(svc->audio->running().size(), 1u);
    set16(task(8) + task_rec::step, 2);
    svc->run_frames(60);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(svc->audio->running().size(), 1u);
    svc->run_frame();                                    // the 61st
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 61);
    EXPECT_TRUE(svc->audio->running().empty());
    set16(task(8) + task_rec::step, 1);
    svc->run_frames(5);                                  // done: nothing starts again
    EXPECT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->of(res_select_event_item).size(), 1u);
    EXPECT_EQ(get16(t + task_rec::timer), 61);
}

}  // namespace
