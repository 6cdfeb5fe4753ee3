// area02's entry-pair ramp: the set-up and the step handler by tables, and the whole kind
// over real frames by the actor library's frame driver. The waiting calls' effect bursts
// are area02's own routine at 0x801426B0: three effect groups a call.
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area02/tasks2.h"
#include "tests/area02/handler_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area02test;

namespace {

class EntryRamp : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 4);
        set16(t + task_rec::link, 5);
        set16(t + task_rec::param_0a, 100);
        e0 = svc->scene_entry(4);
        e1 = svc->scene_entry(5);
        h.write16(e0 + scene_entry_rec::flags, 0x1231);
        h.write16(e1 + scene_entry_rec::flags, 0x4562);
    }
    void linked(int16_t step) { set16(task(5) + task_rec::step, step); }
    int16_t v0() { return get16(e0 + scene_entry_rec::value_2a); }
    int16_t v1() { return get16(e1 + scene_entry_rec::value_2a); }
    void values(int16_t a, int16_t b) {
        set16(e0 + scene_entry_rec::value_2a, a);
        set16(e1 + scene_entry_rec::value_2a, b);
    }
    size_t bursts() { return h.calls_to(a02_ramp_bursts).size(); }
    size_t groups() { return svc->stage->of(res_spawn_effect_group).size(); }
    static constexpr uint32_t kLinkedHandler = 0x80170100;
    uint32_t t = 0, e0 = 0, e1 = 0;
};

TEST_F(EntryRamp, SetUpSavesTheStartValuesOrSetsTheEndAtOnce) {
    for (int16_t link_step : {0, 1, 2, -1}) {
        SCOPED_TRACE(link_step);
        h.clear_records();
        const size_t started = svc->audio->loops_started.size();
        linked(link_step);
        values(-7, 300);
        set16(t + task_rec::step, 9);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::work_12, 0x1111);
        set16(t + task_rec::work_14, 0x2222);
        set16(t + task_rec::work_16, 0x3333);
        EXPECT_EQ(h.call(a02_ramp_setup, {t}), 0u);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        if (link_step == 0) {
            EXPECT_EQ(step_of(t), 0);
            EXPECT_EQ(get16(t + task_rec::work_14), -7);
            EXPECT_EQ(get16(t + task_rec::work_16), 300);
            ASSERT_EQ(svc->audio->loops_started.size(), started + 1);
            EXPECT_EQ(svc->audio->loops_started.back().mode, 0u);
            EXPECT_EQ(svc->audio->loops_started.back().id, 180u);
            EXPECT_EQ(get16(t + task_rec::work_12), static_cast<int16_t>(svc->audio->loops_started.back().handle));
            EXPECT_EQ(v0(), -7);
            EXPECT_EQ(v1(), 300);
        } else {
            EXPECT_EQ(step_of(t), 2);
            EXPECT_EQ(v0(), 100);
            EXPECT_EQ(v1(), 100);
            EXPECT_EQ(svc->audio->loops_started.size(), started) << "no sound";
            EXPECT_EQ(get16(t + task_rec::work_12), 0x1111);
            EXPECT_EQ(get16(t + task_rec::work_14), 0x2222);
            EXPECT_EQ(get16(t + task_rec::work_16), 0x3333);
        }
        EXPECT_EQ(h.read16(e0 + scene_entry_rec::flags), 0x1231u);
        EXPECT_EQ(h.read16(e1 + scene_entry_rec::flags), 0x4562u);
        EXPECT_EQ(bursts(), 0u);
    }
}

TEST_F(EntryRamp, StepZeroThrowsTheBurstsOnEveryCallAndStartsOnTheLinkedStep) {
    for (int16_t link_step : {0, 1, 3, -1}) {
        SCOPED_TRACE(link_step);
        h.clear_records();
        svc->stage->calls.clear();
        linked(link_step);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 9);
        EXPECT_EQ(h.call(a02_ramp, {t}), 0u);
        EXPECT_EQ(step_of(t), link_step == 0 ? 0 : 1);
        EXPECT_EQ(get16(t + task_rec::timer), link_step == 0 ? 9 : 0);
        EXPECT_EQ(bursts(), 1u);
        EXPECT_EQ(groups(), 3u);
        EXPECT_TRUE(svc->audio->adjusts.empty());
    }
}

TEST_F(EntryRamp, StepOneMovesBothValuesATimerthOfTheWay) {
    struct Case {
        int16_t s0, s1, target, timer;
        int16_t want0, want1;
        bool ends;
    };
    const Case cases[] = {
        {0, 0, 100, 0, 3, 3, false},              // t = 1
        {0, 0, 100, 14, 50, 50, false},           // t = 15
        {0, 0, 100, 28, 96, 96, false},           // t = 29
        {0, 0, 100, 29, 100, 100, true},          // t = 30
        {100, 100, 0, 0, 97, 97, false},          // -3.3 truncates toward zero
        {0, -200, 100, 0, 3, -190, false},        // each entry from its own start
        {-32768, 32767, 32767, 28, 30582, 32767, false},
        {0, 0, 100, 40, 100, 100, true},          // any t past 30 ends too
        {0, 0, 100, -6, -16, -16, false},         // t = -5: -16.7 toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.s0 << "/" << c.s1 << " to " << c.target << " timer " << c.timer);
        h.clear_records();
        svc->audio->adjusts.clear();
        const size_t stopped = svc->audio->loops_stopped.size();
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::param_0a, c.target);
        set16(t + task_rec::work_14, c.s0);
        set16(t + task_rec::work_16, c.s1);
        set16(t + task_rec::work_12, -4);
        linked(0);                                         // step 1 no longer looks at it
        values(0x5555, 0x5555);
        h.call(a02_ramp, {t});
        const int16_t now = static_cast<int16_t>(c.timer + 1);
        EXPECT_EQ(get16(t + task_rec::timer), now);
        EXPECT_EQ(v0(), c.want0);
        EXPECT_EQ(v1(), c.want1);
        EXPECT_EQ(step_of(t), c.ends ? 2 : 1);
        EXPECT_EQ(bursts(), 0u);
        if (c.ends) {
            EXPECT_TRUE(svc->audio->adjusts.empty());
            ASSERT_EQ(svc->audio->loops_stopped.size(), stopped + 1);
            EXPECT_EQ(svc->audio->loops_stopped.back().id, 180u);
            EXPECT_EQ(svc->audio->loops_stopped.back().handle, 0xFFFFFFFCu);
        } else {
            ASSERT_EQ(svc->audio->adjusts.size(), 1u);
            const auto& a = svc->audio->adjusts[0];
            EXPECT_EQ(a.id, 180u);
            EXPECT_EQ(a.handle, 0xFFFFFFFCu) << "the handle sign-extended";
            EXPECT_EQ(a.value, static_cast<uint32_t>(30 - now));
            EXPECT_EQ(a.scale, 30u);
            EXPECT_EQ(svc->audio->loops_stopped.size(), stopped);
            EXPECT_LT(h.calls_to(res_adjust_sound)[0].seq, last_write_seq(e0 + scene_entry_rec::value_2a))
                << "the sound is adjusted before the values move";
        }
    }
}

TEST_F(EntryRamp, OtherStepsDoNothing) {
    for (int16_t s : {2, 3, -1}) {
        SCOPED_TRACE(s);
        h.clear_records();
        set16(t + task_rec::step, s);
        mark_writes();
        h.call(a02_ramp, {t});
        EXPECT_EQ(step_of(t), s);
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(EntryRamp, OverFramesThePairRampsInThirtyCallsWithItsSound) {
    // The linked task (run after the ramp in each frame) leaves step 0 in frame 2 and comes
    // back to it in frame 10: the ramp runs on.
    std::vector<int16_t> link_steps = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    size_t next = 0;
    h.stand_in(
        kLinkedHandler,
        [&](Host& host) {
            if (next < link_steps.size()) host.write16(task(5) + task_rec::step, static_cast<uint16_t>(link_steps[next++]));
        },
        "linked task");
    values(0, 60);
    set16(t + task_rec::param_0a, 300);
    linked(0);
    h.call(a02_ramp_setup, {t});
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    h.clear_records();
    svc->place_task(2, a02_ramp);
    svc->place_task(5, kLinkedHandler);

    psxhost::Recorded<int16_t> steps{"the ramp's steps in each frame"}, first{"the first values in each frame"},
        second{"the second values in each frame"};
    psxhost::Recorded<size_t> burst_count{"the bursts set by each frame"};
    for (int f = 0; f < 36; ++f) {
        svc->run_frame();
        steps.push_back(step_of(t));
        first.push_back(v0());
        second.push_back(v1());
        burst_count.push_back(bursts());
    }
    // Frames 0-3 wait (frame 3 sees the step and moves to 1, with its bursts); frames 4-33
    // ramp, t = 1 .. 30.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(steps[f], 0) << f;
    EXPECT_EQ(steps[3], 1);
    EXPECT_EQ(burst_count[3], 4u) << "a burst set on every waiting call, the last one included";
    EXPECT_EQ(burst_count.back(), 4u);
    EXPECT_EQ(groups(), 12u) << "three effect groups a burst";
    for (int f = 4; f < 34; ++f) {
        SCOPED_TRACE(f);
        const int tt = f - 3;
        EXPECT_EQ(first[f], tt == 30 ? 300 : tt * 300 / 30);
        EXPECT_EQ(second[f], tt == 30 ? 300 : 60 + tt * 240 / 30);
        EXPECT_EQ(steps[f], tt == 30 ? 2 : 1);
    }
    EXPECT_EQ(first.back(), 300);
    EXPECT_EQ(second.back(), 300);
    ASSERT_EQ(svc->audio->adjusts.size(), 29u);
    EXPECT_EQ(svc->audio->adjusts.front().value, 29u);
    EXPECT_EQ(svc->audio->adjusts.back().value, 1u);
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, svc->audio->loops_started[0].handle);
    EXPECT_TRUE(svc->audio->running().empty());
}

TEST_F(EntryRamp, ASetUpThatFindsTheLinkedTaskMovedOnLeavesNothingRunning) {
    linked(1);
    values(5, 6);
    h.call(a02_ramp_setup, {t});
    svc->place_task(2, a02_ramp);
    svc->run_frames(5);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(v0(), 100);
    EXPECT_EQ(v1(), 100);
    EXPECT_EQ(bursts(), 0u);
    EXPECT_TRUE(svc->audio->loops_started.empty());
    EXPECT_TRUE(svc->audio->adjusts.empty());
}

TEST(EntryRampExports, BothHandlersWithTheirReturnPoints) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/area02.so");
    expect_exports(m, {a02_ramp_setup, {0x8013E388}});
    expect_exports(m, {a02_ramp, {0x8013E418, 0x8013E454, 0x8013E4BC}});
}

}  // namespace
