// area01's event-step task handlers: the paired scene-entry mover, the timed event-item
// sequence, the scene exit through its step table and the event trigger - tables of cases
// per handler, and each task over real frames by the actor library's frame driver (the exit
// task from its line to the scene request).
#include <cstdint>
#include <vector>

#include "guest/area01/records.h"
#include "tests/area/task_fixture.h"

using namespace psxhost;
using namespace areatest;

namespace {

constexpr uint32_t kPairMover = 0x8014296C;
constexpr uint32_t kEventItems = 0x80143344;
constexpr uint32_t kSceneExit = 0x801437E8;
constexpr uint32_t kEventTrigger = 0x80143A64;

constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kPlayerZ = gv_player + actor_rec::pos + 8;
constexpr uint32_t kPlayerDz = gv_player + actor_rec::delta + 8;
constexpr uint32_t kPlayerTouch = gv_player + actor_rec::touch_entry;

// ---- the paired scene-entry mover ----

class PairMover : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 4);
        set16(t + task_rec::link, 5);
        e0 = svc->scene_entry(4);
        e1 = svc->scene_entry(5);
        model = svc->scene_model(3);
        set16(e1 + scene_entry_rec::model, 3);
        set16(e0 + scene_entry_rec::model, 3);           // never written by this handler
        for (uint32_t e : {e0, e1}) set16(e + scene_entry_rec::leg_start + 4, 100);
    }
    void configure(int16_t a, int16_t c, int16_t b, int16_t p) {
        set16(t + task_rec::arg_0a, a);
        set16(t + task_rec::arg, c);
        set16(t + task_rec::arg_0e, b);
        set16(t + task_rec::arg_10, p);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(kPairMover, {t});
    }
    uint32_t t = 0, e0 = 0, e1 = 0, model = 0;
};

TEST_F(PairMover, WaitsForTheLinkedTasksStepOneThenStartsItsSound) {
    for (int16_t linked : {0, 2, -1}) {
        set16(task(5) + task_rec::step, linked);
        run(0);
        EXPECT_EQ(step_of(t), 0) << linked;
    }
    EXPECT_TRUE(svc->audio->loops_started.empty());
    set16(task(5) + task_rec::step, 1);
    set16(t + task_rec::timer, 9);
    svc->audio->next_handle = 0x12345;
    EXPECT_EQ(run(0), 0u);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
    EXPECT_EQ(svc->audio->loops_started[0].id, 127u);
    EXPECT_EQ(h.read16(t + 0x14), 0x2345u);
}

TEST_F(PairMover, MovesBothEntriesOverACallsThenCommitsWithTheArrivalSound) {
    struct Case {
        int16_t a, c;
        std::vector<int16_t> z;     // both base z after each moving call
        int16_t end;
    };
    const Case cases[] = {
        {4, 10, {102, 105, 107, 110}, 110},
        {4, -10, {98, 95, 93, 90}, 90},   // truncation toward zero
        {0, 10, {}, 110},                 // arrives on the first call
        {-3, 7, {}, 107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.a << " C " << c.c);
        svc->audio->loops_stopped.clear();
        svc->audio->played.clear();
        configure(c.a, c.c, 0, 4);
        for (uint32_t e : {e0, e1}) set16(e + scene_entry_rec::leg_start + 4, 100);
        set16(t + 0x14, -7);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::step, 1);
        for (int16_t want : c.z) {
            h.call(kPairMover, {t});
            EXPECT_EQ(get16(e0 + scene_entry_rec::base_pos + 4), want);
            EXPECT_EQ(get16(e1 + scene_entry_rec::base_pos + 4), want);
            EXPECT_EQ(get16(model + scene_model_rec::pos + 4), want) << "E1's model follows";
            EXPECT_EQ(step_of(t), 1);
        }
        EXPECT_TRUE(svc->audio->loops_stopped.empty());
        h.call(kPairMover, {t});                          // the arrival
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_stopped[0].id, 127u);
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0xFFFFFFF9u) << "the handle sign-extended";
        EXPECT_EQ(played(), (std::vector<uint32_t>{107}));
        for (uint32_t e : {e0, e1}) {
            EXPECT_EQ(get16(e + scene_entry_rec::base_pos + 4), c.end);
            EXPECT_EQ(get16(e + scene_entry_rec::leg_start + 4), c.end);
        }
        EXPECT_EQ(get16(model + scene_model_rec::pos + 4), c.end);
    }
}

TEST_F(PairMover, WithoutAModelOnlyTheEntriesMove) {
    set16(e1 + scene_entry_rec::model, -1);
    set16(model + scene_model_rec::pos + 4, 0x5555);
    configure(2, 10, 0, 4);
    run(1);
    run(1);
    run(1);
    EXPECT_EQ(get16(e1 + scene_entry_rec::base_pos + 4), 110);
    EXPECT_EQ(get16(model + scene_model_rec::pos + 4), 0x5555);
}

TEST_F(PairMover, RampsTheSecondValueFrom360ToTheEndValue) {
    struct Case {
        int16_t p, b;
        std::vector<int16_t> values;   // +0x2E of both entries, call by call
        int16_t timer_end;
    };
    const Case cases[] = {
        {4, 0, {270, 180, 90, 0, 0}, 4},
        {0, 0, {361}, 0},              // a zero divisor: the guest's quotient -1
        {3, 600, {440, 520, 600, 600}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.p << " B " << c.b);
        configure(4, 10, c.b, c.p);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::step, 2);
        for (size_t i = 0; i < c.values.size(); ++i) {
            h.call(kPairMover, {t});
            EXPECT_EQ(get16(e0 + scene_entry_rec::value_2e), c.values[i]) << i;
            EXPECT_EQ(get16(e1 + scene_entry_rec::value_2e), c.values[i]) << i;
        }
        EXPECT_EQ(step_of(t), 3);
        EXPECT_EQ(get16(t + task_rec::timer), c.timer_end);
    }
}

TEST_F(PairMover, LaterAndNegativeStepsDoNothing) {
    configure(4, 10, 0, 4);
    mark_writes();
    for (int16_t s : {3, 4, -1}) {
        EXPECT_EQ(run(s), 0u);
        EXPECT_EQ(step_of(t), s);
    }
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_TRUE(h.calls().empty());
}

TEST_F(PairMover, OverRealFramesTheEntriesSlideThenTheirValueRamps) {
    svc->place_task(2, kPairMover);
    configure(3, 30, 0, 2);
    svc->run_frames(2);
    EXPECT_EQ(step_of(t), 0);
    set16(task(5) + task_rec::step, 1);
    svc->run_frame();
    EXPECT_EQ(svc->audio->running().size(), 1u);
    svc->run_frames(4);                                   // three moving calls and the arrival
    EXPECT_EQ(get16(e0 + scene_entry_rec::leg_start + 4), 130);
    EXPECT_TRUE(svc->audio->running().empty());
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(get16(e1 + scene_entry_rec::value_2e), 0);
    EXPECT_EQ(played(), (std::vector<uint32_t>{107}));
}

// ---- the timed event-item sequence ----

class EventItems : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        t = task(3);
        set16(t + task_rec::link, 6);
        set16(t + task_rec::arg_0a, 3);
        set16(t + task_rec::arg, 2);
        set16(t + task_rec::arg_0e, 7);
        set16(t + task_rec::arg_10, 8);
        set16(t + task_rec::work, 9);
    }
    uint32_t t = 0;
};

TEST_F(EventItems, ANegativeLinkStopsTheHandlerInAnyStep) {
    set16(t + task_rec::link, -1);
    set16(task(6) + task_rec::step, 1);
    for (int16_t s : {0, 1, 2}) {
        set16(t + task_rec::step, s);
        set16(t + task_rec::timer, 100);
        EXPECT_EQ(h.call(kEventItems, {t}), 0u);
    }
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_TRUE(h.calls().empty());
}

TEST_F(EventItems, ThreeStagesEachWithTheirItemAndPlayState) {
    h.write16(kPlayerTouch, 4);
    for (int16_t linked : {0, 2}) {
        set16(task(6) + task_rec::step, linked);
        h.call(kEventItems, {t});
        EXPECT_EQ(step_of(t), 0);
    }
    set16(task(6) + task_rec::step, 1);
    h.call(kEventItems, {t});                             // stage 1
    EXPECT_EQ(items(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(get16(kPlayerTouch), -1);
    EXPECT_EQ(step_of(t), 1);
    h.write32(kPlayState, 0);
    h.call(kEventItems, {t});
    h.call(kEventItems, {t});
    EXPECT_EQ(get16(t + task_rec::timer), 2);
    EXPECT_EQ(items().size(), 1u);
    h.call(kEventItems, {t});                             // the third call: stage 2
    EXPECT_EQ(items(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(step_of(task(7)), 1);
    EXPECT_EQ(step_of(task(8)), 1);
    h.call(kEventItems, {t});
    EXPECT_EQ(items().size(), 2u);
    int16_t step_at_sound = 0;
    h.stand_in(res_play_sound, [&](Host&) { step_at_sound = step_of(task(9)); }, "sound");
    h.call(kEventItems, {t});                             // the second call: stage 3
    EXPECT_EQ(items(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(step_of(task(9)), 5);
    EXPECT_EQ(step_at_sound, 5) << "the step is stored before the sound";
    EXPECT_EQ(h.calls_to(res_play_sound)[0].a[0], 179u);
    const size_t calls = h.calls().size();
    for (int16_t s : {3, -1}) {
        set16(t + task_rec::step, s);
        h.call(kEventItems, {t});
    }
    EXPECT_EQ(h.calls().size(), calls);
}

TEST_F(EventItems, ShortDelaysSelectOnTheFirstCallAndStageTwoStoresInOrder) {
    for (int16_t delay : {1, 0, -5}) {
        SCOPED_TRACE(delay);
        svc->calls.clear();
        set16(t + task_rec::arg_0a, delay);
        set16(t + task_rec::arg_0e, 3);                   // this task itself
        set16(t + task_rec::arg_10, 7);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 0);
        h.call(kEventItems, {t});
        EXPECT_EQ(items(), (std::vector<uint32_t>{1}));
        EXPECT_EQ(step_of(t), 1) << "its own index: step 1 stored over the 2";
    }
    set16(t + task_rec::arg_0e, 7);
    set16(t + task_rec::arg_10, 7);
    set16(t + task_rec::step, 1);
    set16(task(7) + task_rec::step, 0);
    h.call(kEventItems, {t});
    EXPECT_EQ(step_of(task(7)), 1);
    EXPECT_EQ(step_of(t), 2);
}

TEST_F(EventItems, OverRealFramesTheSequenceRunsItsStages) {
    svc->place_task(3, kEventItems);
    set16(task(6) + task_rec::step, 1);
    svc->run_frames(1 + 3 + 2 + 2);
    EXPECT_EQ(items(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(played(), (std::vector<uint32_t>{179}));
}

// ---- the scene exit ----

constexpr uint32_t kExitCases[] = {0x80143848, 0x80143880, 0x801438A8, 0x801438CC, 0x80143960, 0x801439B0};

class SceneExit : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        for (uint32_t i = 0; i < exit_step_count; ++i) h.write32(ov_exit_step_table + 4 * i, kExitCases[i]);
        t = task(4);
        set16(t + task_rec::arg, 6);                      // the linked task
        set16(t + task_rec::arg_0e, 2);                   // the call limit of step 4
        h.write16(gv_main + main_rec::scene_id, 0x0123);
        h.write16(gv_main + main_rec::scene_sub, 0x8456);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(kSceneExit, {t});
    }
    uint32_t t = 0;
};

TEST_F(SceneExit, GameModeNineteenAndStepsOutsideTheTableDoNothing) {
    h.write32(kPlayerZ, 100);
    h.write16(gv_main + main_rec::game_mode, 19);
    for (int16_t s : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(run(s), 0u);
    h.write16(gv_main + main_rec::game_mode, 18);
    for (int16_t s : {-1, 6, 0x7FFF}) EXPECT_EQ(run(s), 0u);
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_TRUE(h.calls().empty());
}

TEST_F(SceneExit, AnUnknownTableWordLeavesToTheHostWithIt) {
    h.write32(ov_exit_step_table + 4 * 2, 0x80170400);
    h.stand_in(0x80170400, [](Host& host) { host.set_reg(reg::v0, 0x77); host.end_run(); }, "elsewhere");
    EXPECT_EQ(run(2), 0x77u);
}

TEST_F(SceneExit, TheExitLineAt65StartsTheTransition) {
    h.write32(kPlayerZ, 64);
    run(0);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_TRUE(svc->audio->stops.empty());
    h.write32(kPlayerZ, 65);
    run(0);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(svc->audio->stops, (std::vector<uint32_t>{2}));
    ASSERT_EQ(svc->stage->of(res_start_transition).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_start_transition)[0].args[0], 12u);
    h.write32(kPlayerZ, 64);                              // step 2: the line without a transition
    run(2);
    EXPECT_EQ(step_of(t), 2);
    h.write32(kPlayerZ, 0x7FFFFFFF);
    run(2);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(svc->stage->of(res_start_transition).size(), 1u);
}

TEST_F(SceneExit, TheTransitionsEndClearsTheGoSignal) {
    svc->stage->busy_results = {1};
    set16(t + task_rec::arg_10, 5);
    run(1);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::arg_10), 5);
    run(1);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(get16(t + task_rec::arg_10), 0);
    EXPECT_EQ(h.calls_to(res_audio_status).size(), 1u);
}

TEST_F(SceneExit, WithoutTheGoSignalThePlayerIsHeldAtZeroOrMore) {
    struct Case {
        int32_t z, z_after;
        bool written;
    };
    for (const Case c : {Case{-5, 0, true}, Case{0, 0, false}, Case{30, 30, false}, Case{-0x7FFFFFFF, 0, true}}) {
        SCOPED_TRACE(c.z);
        h.write32(kPlayerZ, static_cast<uint32_t>(c.z));
        h.write32(kPlayerDz, 0x99);
        const size_t before = writes_outside_stack();
        run(3);
        EXPECT_EQ(step_of(t), 3);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kPlayerZ)), c.z_after);
        EXPECT_EQ(h.read32(kPlayerDz), c.written ? 0u : 0x99u);
        EXPECT_EQ(writes_outside_stack() - before, c.written ? 2u : 0u);
    }
}

TEST_F(SceneExit, TheGoSignalReleasesALinkedTaskAtStepFourAndSelectsTheItemEitherWay) {
    for (int16_t linked : {4, 3}) {
        SCOPED_TRACE(linked);
        svc->audio->played.clear();
        svc->calls.clear();
        set16(task(6) + task_rec::step, linked);
        set16(t + task_rec::arg_10, 1);
        set16(t + task_rec::timer, 9);
        h.write32(kPlayState, 0);
        run(3);
        EXPECT_EQ(step_of(t), 4);
        EXPECT_EQ(step_of(task(6)), linked == 4 ? 5 : 3);
        EXPECT_EQ(played(), linked == 4 ? std::vector<uint32_t>{179} : std::vector<uint32_t>{});
        EXPECT_EQ(items(), (std::vector<uint32_t>{0}));
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(h.read32(kPlayState), 7u);
    }
}

TEST_F(SceneExit, StepFourRequestsTheSceneOnceTheCountPassesTheLimit) {
    struct Case {
        int16_t limit, timer;
        unsigned calls_to_end;     // step-4 calls until the request
    };
    const Case cases[] = {
        {0, 0, 1},
        {2, 0, 3},
        {-1, 0x7FFF, 1},           // the count 0x8000 is compared before the timer wraps
        {0x7FFF, 0x7FFE, 2},       // the largest limit ends: the count is compared before it wraps
        {0x7FFF, 0x7FFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " timer " << c.timer);
        svc->stage->calls.clear();
        set16(t + task_rec::arg_0e, c.limit);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::step, 4);
        unsigned n = 0;
        while (step_of(t) == 4 && n < 5) {
            h.write32(kPlayState, 0);
            h.call(kSceneExit, {t});
            EXPECT_EQ(h.read32(kPlayState), 7u) << "on every step-4 call";
            ++n;
        }
        EXPECT_EQ(n, c.calls_to_end);
        EXPECT_EQ(step_of(t), 5);
        const auto req = svc->stage->of(res_request_scene);
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0].args[0], 18u);
        EXPECT_EQ(req[0].args[1], 0x0123u);
        EXPECT_EQ(req[0].args[2], 0x8456u) << "zero-extended";
    }
}

// The exit task over real frames: from the player crossing the line through the transition,
// the go signal and the count to the scene request, made once.
TEST_F(SceneExit, OverRealFramesFromTheExitLineToSceneRequest18) {
    h.log_writes(false);
    svc->place_task(4, kSceneExit);
    set16(task(6) + task_rec::step, 4);
    h.write32(kPlayerZ, 10);
    svc->run_frames(3);
    EXPECT_EQ(step_of(t), 0);
    h.write32(kPlayerZ, 70);                              // the player crosses the line
    svc->stage->busy_results = {1, 1};
    svc->run_frames(4);                                   // the transition runs, then ends
    EXPECT_EQ(step_of(t), 3);
    h.write32(kPlayerZ, -40);                             // walked back: held at the line's far side
    svc->run_frame();
    EXPECT_EQ(h.read32(kPlayerZ), 0u);
    set16(t + task_rec::arg_10, 1);                       // the go signal
    svc->run_frames(4);
    EXPECT_EQ(step_of(task(6)), 5);
    const auto req = svc->stage->of(res_request_scene);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].args[0], 18u);
    svc->run_frames(3);
    EXPECT_EQ(svc->stage->of(res_request_scene).size(), 1u) << "step 5 rests";
    EXPECT_EQ(svc->audio->stops, (std::vector<uint32_t>{2}));
    EXPECT_EQ(played(), (std::vector<uint32_t>{179}));
}

// ---- the event trigger ----

TEST_F(TaskTest, EventTriggerFiresOnceOnStepOne) {
    const uint32_t t = task(2);
    set16(t + task_rec::link, 5);
    set16(t + task_rec::arg_0a, 6);
    for (int16_t s : {0, 2, 3, -1}) {
        set16(t + task_rec::step, s);
        EXPECT_EQ(h.call(kEventTrigger, {t}), 0u);
    }
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_TRUE(h.calls().empty());
    struct Case {
        int16_t first, second;
        uint16_t second_index;
        int16_t first_after, second_after;
    };
    const Case cases[] = {
        {4, 4, 6, 5, 5},
        {4, 3, 6, 5, 3},
        {2, 4, 6, 2, 5},
        {4, 4, 5, 5, 5},   // both links name one task: changed once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.second_index);
        svc->calls.clear();
        set16(t + task_rec::arg_0a, c.second_index);
        set16(task(5) + task_rec::step, c.first);
        set16(task(6) + task_rec::step, c.second);
        set16(t + task_rec::step, 1);
        h.write32(kPlayState, 0);
        h.call(kEventTrigger, {t});
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(step_of(task(5)), c.first_after);
        if (c.second_index == 6) {
            EXPECT_EQ(step_of(task(6)), c.second_after);
        }
        EXPECT_EQ(items(), (std::vector<uint32_t>{0}));
        EXPECT_EQ(h.read32(kPlayState), 7u);
    }
}

TEST_F(TaskTest, EventTriggerOverRealFramesReleasesItsTasksOnce) {
    const uint32_t t = svc->place_task(2, kEventTrigger);
    set16(t + task_rec::link, 5);
    set16(t + task_rec::arg_0a, 6);
    set16(task(5) + task_rec::step, 4);
    set16(task(6) + task_rec::step, 4);
    svc->run_frames(2);
    EXPECT_TRUE(items().empty());
    set16(t + task_rec::step, 1);
    svc->run_frames(3);
    EXPECT_EQ(items(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(step_of(task(5)), 5);
    EXPECT_EQ(step_of(task(6)), 5);
}

}  // namespace
