// setpiece1's two scene task handlers in the reference host: the scene exit (guest
// 0x80145684) through its step table and the linked instance-state task (0x80145778).
#include "tests/setpiece/setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t scene_exit = 0x80145684;
constexpr uint32_t instance_task = 0x80145778;
constexpr uint32_t fight_start = 0x80140A20;

constexpr uint32_t kTask = 0x80160000;            // the handler's own task_rec
constexpr uint32_t kTasks = 0x80161000;           // main_rec.tasks
constexpr uint32_t kModels = 0x80162000;          // gv_scene_models

class SceneExit : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.stand_in_value(fight_start, 0, "fight start");
        // The step table as the overlay image holds it: steps 0..2 start the fight.
        write_cases(exit_step_cases, kExitCases);
        h.write16(gv_main + main_rec::scene_id, 0x0123);
        h.write16(gv_main + main_rec::scene_sub, 0x0456);
    }
    int16_t step() { return static_cast<int16_t>(h.read16(kTask + task_rec::step)); }
    uint32_t run(int16_t step_now) {
        h.write16(kTask + task_rec::step, static_cast<uint16_t>(step_now));
        return h.call(scene_exit, {kTask});
    }
};

TEST_F(SceneExit, TheStartBranchStoresStepThreeBeforeItStartsTheFight) {
    for (int16_t s : {0, 1, 2}) {
        bool stored_first = false;
        h.stand_in(fight_start, [&](Host& host) { stored_first = host.read16(kTask + task_rec::step) == 3; }, "start");
        EXPECT_EQ(run(s), 0u);
        EXPECT_EQ(step(), 3) << "step " << s;
        EXPECT_TRUE(stored_first) << "step " << s;
        EXPECT_EQ(h.calls_to(fight_start).size(), static_cast<size_t>(s + 1));
    }
}

TEST_F(SceneExit, StepsOutsideTheTableDoNothing) {
    for (int16_t s : {6, 7, -1, 0x7FFF}) {
        EXPECT_EQ(run(s), 0u);
        EXPECT_EQ(step(), s);
    }
    EXPECT_TRUE(h.writes_in(kTask, kTask + task_rec::size).empty());
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(SceneExit, AnUnknownTableWordLeavesToTheHostWithIt) {
    h.write32(exit_step_cases + 4 * 1, 0x80170000);
    h.stand_in(0x80170000, [](Host& host) { host.set_reg(reg::v0, 0x77); host.end_run(); }, "elsewhere");
    EXPECT_EQ(run(1), 0x77u) << "the jump went on at the word";
    EXPECT_EQ(h.calls_to(fight_start).size(), 0u);
}

TEST_F(SceneExit, TheWaitEndsOnlyWhenTheModeIsDoneExactly) {
    for (uint16_t done : {0, 2, 0xFFFF}) {
        h.write16(gv_mode_done, done);
        EXPECT_EQ(run(3), 0u);
        EXPECT_EQ(step(), 3) << "gv_mode_done " << done;
    }
    EXPECT_TRUE(audio->stops.empty());
    h.write16(gv_mode_done, 1);
    EXPECT_EQ(run(3), 0u);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(audio->stops, (std::vector<uint32_t>{2}));
    ASSERT_EQ(sp->of(res_start_transition).size(), 1u);
    EXPECT_EQ(sp->of(res_start_transition)[0].args[0], 0xBu);
    EXPECT_TRUE(sp->of(res_transition_busy).empty()) << "polled from the next call on";
}

TEST_F(SceneExit, ThePollRequestsTheSceneOnceTheTransitionIsOver) {
    sp->busy_results = {1, 7};
    EXPECT_EQ(run(4), 0u);
    EXPECT_EQ(run(4), 0u);
    EXPECT_EQ(step(), 4);
    EXPECT_TRUE(sp->of(res_request_scene).empty());
    h.write16(gv_main + main_rec::scene_sub, 0x0789);   // the numbers as main_rec holds them now
    EXPECT_EQ(run(4), 0u);
    EXPECT_EQ(step(), 5);
    ASSERT_EQ(sp->of(res_request_scene).size(), 1u);
    const auto req = sp->of(res_request_scene)[0];
    EXPECT_EQ(req.args[0], 0x12u);
    EXPECT_EQ(req.args[1], 0x0123u);
    EXPECT_EQ(req.args[2], 0x0789u);
    EXPECT_EQ(sp->of(res_transition_busy).size(), 3u);
    EXPECT_EQ(h.calls_to(res_transition_busy)[0].a[0], kTask) << "a0 still holds the task";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run(5), 0u);
    EXPECT_EQ(sp->of(res_request_scene).size(), 1u) << "step 5 is idle";
    EXPECT_EQ(step(), 5);
}

TEST_F(SceneExit, TheRegistersTheCallerKeepsAreRestored) {
    h.set_reg(reg::s0, 0x5050);
    run(0);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ---- the linked instance-state task ----

class InstanceTask : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.write32(gv_main + main_rec::tasks, kTasks);
        h.write32(gv_scene_models, kModels);
    }
    struct Case {
        int16_t own_step, first_step, second_step;
        int16_t index, first, second;
        uint16_t shown;                 // the entry's +0x16 after the call (0x5555: untouched)
        std::vector<uint32_t> settings; // a1 of the res_set_instance_state calls
    };
    void run(const Case& c) {
        sp->calls.clear();
        h.write16(kTask + task_rec::step, static_cast<uint16_t>(c.own_step));
        h.write16(kTask + task_rec::link, 5);
        h.write16(kTask + task_rec::arg, static_cast<uint16_t>(c.index));
        h.write16(kTask + task_rec::arg + 2, static_cast<uint16_t>(c.first));
        h.write16(kTask + task_rec::arg + 4, static_cast<uint16_t>(c.second));
        h.write16(kTask + task_rec::work, 9);
        h.write16(kTasks + 5 * task_rec::size + task_rec::step, static_cast<uint16_t>(c.first_step));
        h.write16(kTasks + 9 * task_rec::size + task_rec::step, static_cast<uint16_t>(c.second_step));
        h.write16(kModels + 32 * 3 + 0x16, 0x5555);
        EXPECT_EQ(h.call(instance_task, {kTask}), 0u);
    }
};

TEST_F(InstanceTask, FollowsTheWatchedTasks) {
    const std::vector<Case> cases = {
        {1, 0, 0, 3, 7, 8, 0x5555, {}},          // own step not 0: nothing
        {-1, 0, 0, 3, 7, 8, 0x5555, {}},
        {0, 2, 4, 3, 7, 8, 0x0000, {}},          // first watched task in 2: shown 0, no call
        {0, 4, 2, 3, 7, 8, 0x0000, {}},
        {0, 3, 4, 3, 7, -1, 0xFFFF, {7}},        // no second setting: one call
        {0, 0, 4, 3, 7, 8, 0xFFFF, {7, 8}},      // the second watched task in 4: both settings
        {0, 1, 2, 3, 7, 8, 0xFFFF, {7, 8}},
        {0, 5, 3, 3, 7, 8, 0xFFFF, {7}},         // second watched task in 3: only the first
        {0, 5, 1, 3, 7, 8, 0xFFFF, {7}},
        {0, 5, 5, 3, 7, 8, 0xFFFF, {7}},
        {0, 3, 4, 3, 0, 0, 0xFFFF, {0, 0}},      // settings of 0 are settings
    };
    for (const Case& c : cases) {
        run(c);
        SCOPED_TRACE(testing::Message() << "own " << c.own_step << " first " << c.first_step << " second "
                                        << c.second_step << " index " << c.index);
        EXPECT_EQ(h.read16(kModels + 32 * 3 + 0x16), c.shown);
        std::vector<uint32_t> settings;
        for (const auto& call : sp->of(res_set_instance_state)) {
            EXPECT_EQ(call.args[0], kModels + 32 * 3);
            settings.push_back(call.args[1]);
        }
        EXPECT_EQ(settings, c.settings);
        EXPECT_EQ(h.read16(kTask + task_rec::step), static_cast<uint16_t>(c.own_step)) << "its own step stays";
    }
}

TEST_F(InstanceTask, ANegativeIndexWritesAndCallsNothing) {
    for (int16_t first_step : {2, 3}) {
        h.write32(kModels - 32 + 0x16, 0x12345678);
        run({0, first_step, 4, -1, 7, 8, 0x5555, {}});
        EXPECT_EQ(h.read32(kModels - 32 + 0x16), 0x12345678u);
        EXPECT_TRUE(sp->of(res_set_instance_state).empty());
    }
}

TEST_F(InstanceTask, TheTablePointerIsTakenAtEachUse) {
    // The first setting call moves the table: the second call names the entry in the new one.
    h.stand_in(res_set_instance_state, [](Host& host) { host.write32(gv_scene_models, kModels + 0x400); },
               "set state");
    run({0, 0, 2, 3, 7, 8, 0xFFFF, {}});
    const auto calls = h.calls_to(res_set_instance_state);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a[0], kModels + 32 * 3);
    EXPECT_EQ(calls[1].a[0], kModels + 0x400 + 32 * 3);
}

}  // namespace
