// setpiece2's scene-exit task (guest 0x8013D014) one call at a time, and the task routine at
// 0x8013D000. The step table comes from the image (laid out here); the fight start of the
// main sequencer runs for real (a recording stand-in while the module does not carry it), and
// the calls checked are the task's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kTask = 0x80180000;
constexpr uint16_t kSceneId = 0x0123, kSceneSub = 0xBEEF;

class Stage2ExitTask : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        write_exit_steps();
        if (!exported(kFightStart)) h.stand_in_value(kFightStart, 0, "func_80140760");
        h.write16(gv_main + main_rec::scene_id, kSceneId);
        h.write16(gv_main + main_rec::scene_sub, kSceneSub);
        h.fill(kTask, task_rec::size, 0);
    }
    uint32_t run(int16_t step) {
        h.write16(kTask + task_rec::step, static_cast<uint16_t>(step));
        return h.call(kExitTask, {kTask});
    }
    int16_t step() { return s16(kTask + task_rec::step); }
    // The guest calls the task made itself, in order.
    std::vector<uint32_t> own_calls() {
        std::vector<uint32_t> r;
        for (const CallRecord& c : h.calls()) {
            if (c.ra > kExitTask && c.ra < kExitTask + 0x160) r.push_back(c.pc);
        }
        return r;
    }
};

// One call per case: the step it starts in, what it waits on, the step it ends in and the
// resident calls it makes, in order.
struct StepCase {
    const char* name;
    int16_t step;
    uint16_t game_mode;
    int32_t player_z;
    uint32_t busy;            // res_transition_busy's answer
    uint16_t mode_done;
    int16_t next;
    std::vector<uint32_t> calls;
};
const StepCase kSteps[] = {
    {"Step0WaitsBelowTheLine", 0, 0, -2048, 0, 0, 0, {}},
    {"Step0StartsTheFirstTransition", 0, 0, -2047, 0, 0, 1, {res_start_transition, res_audio_stop}},
    {"Step1WaitsForTheTransition", 1, 0, 0, 1, 0, 1, {res_transition_busy}},
    {"Step1StartsTheFight", 1, 0, 0, 0, 0, 3, {res_transition_busy, kFightStart, res_audio_status}},
    {"Step2WaitsBelowTheLine", 2, 0, -2048, 0, 0, 2, {}},
    {"Step2StartsTheFightAtOnce", 2, 0, 5000, 0, 0, 3, {kFightStart}},
    {"Step3WaitsForTheModeToEnd", 3, 0, 0, 0, 0, 3, {}},
    {"Step3WaitsForExactlyOne", 3, 0, 0, 0, 2, 3, {}},
    {"Step3StartsTheSecondTransition", 3, 0, 0, 0, 1, 4, {res_start_transition, res_audio_stop}},
    {"Step4WaitsForTheTransition", 4, 0, 0, 7, 1, 4, {res_transition_busy}},
    {"Step4RequestsTheNextScene", 4, 0, 0, 0, 1, 5, {res_transition_busy, res_audio_status, res_request_scene}},
    {"Step5IsTheEnd", 5, 0, 5000, 0, 1, 5, {}},
    {"StepSixIsOutOfRange", 6, 0, 5000, 0, 1, 6, {}},
    {"StepMaxIsOutOfRange", 32767, 0, 5000, 0, 1, 32767, {}},
    {"NegativeStepsAreOutOfRange", -1, 0, 5000, 0, 1, -1, {}},
    {"GameMode19StopsEveryStep", 0, 19, 5000, 0, 1, 0, {}},
    {"GameMode19StopsStep4", 4, 19, 5000, 0, 1, 4, {}},
    {"OtherGameModesRun", 2, 18, 5000, 0, 1, 3, {kFightStart}},
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Stage2ExitSteps : public Stage2ExitTask, public testing::WithParamInterface<StepCase> {};

TEST_P(Stage2ExitSteps, OneStepPerCall) {
    const StepCase& c = GetParam();
    h.write16(gv_main + main_rec::game_mode, c.game_mode);
    put_player(0, 0, c.player_z);
    sp->busy_otherwise = c.busy;
    h.write16(gv_mode_done, c.mode_done);
    h.set_reg(reg::s0, 0x5050);
    EXPECT_EQ(run(c.step), 0u);
    EXPECT_EQ(step(), c.next);
    EXPECT_EQ(own_calls(), c.calls);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    for (const CallRecord& t : h.calls_to(res_start_transition)) EXPECT_EQ(t.arg(0), c.step == 0 ? 0u : 1u);
    for (const CallRecord& a : h.calls_to(res_audio_stop)) EXPECT_EQ(a.arg(0), 2u);
    for (const CallRecord& r : h.calls_to(res_request_scene)) {
        EXPECT_EQ(r.arg(0), 18u);
        EXPECT_EQ(r.arg(1), kSceneId);
        EXPECT_EQ(r.arg(2), kSceneSub);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, Stage2ExitSteps, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

// Where each step stores its next step among its calls: after the transition start and
// before the audio stop in steps 0 and 3, before the fight start and the audio status in 1
// and 4.
TEST_F(Stage2ExitTask, EachStepStoresItsNextStepWhereItShould) {
    struct Order {
        int16_t step;
        uint32_t after, before;   // 0 = no call on that side
    };
    put_player(0, 0, 0);
    h.write16(gv_mode_done, 1);
    for (const Order& o : {Order{0, res_start_transition, res_audio_stop}, Order{1, res_transition_busy, kFightStart},
                           Order{2, 0, kFightStart}, Order{3, res_start_transition, res_audio_stop},
                           Order{4, res_transition_busy, res_audio_status}}) {
        SCOPED_TRACE(o.step);
        h.clear_records();
        run(o.step);
        const auto stores = h.writes_in(kTask + task_rec::step, kTask + task_rec::step + 2);
        ASSERT_EQ(stores.size(), 1u);
        if (o.after != 0) {
            EXPECT_GT(stores[0].seq, h.calls_to(o.after).at(0).return_seq);
        }
        EXPECT_LT(stores[0].seq, h.calls_to(o.before).at(0).seq);
    }
}

// A word in the step table that is none of the six steps leaves to the host with that word.
TEST_F(Stage2ExitTask, AnUnknownTableWordLeavesThroughIt) {
    constexpr uint32_t kElsewhere = 0x80190000;
    uint32_t reached_with = 0;
    h.stand_in(
        kElsewhere,
        [&](Host& host) {
            reached_with = host.arg(0);
            host.ret(0);
            host.end_run();
        },
        "elsewhere");
    h.write32(kExitSteps + 4 * 2, kElsewhere);
    put_player(0, 0, 0);
    run(2);
    EXPECT_EQ(reached_with, kTask);
    EXPECT_TRUE(h.calls_to(kFightStart).empty());
    EXPECT_EQ(step(), 2);
}

// The task routine: timer 0 first, then the step from the u16 link.
TEST_F(Stage2ExitTask, TheRestartTakesItsStepFromTheLink) {
    for (uint16_t link : {uint16_t{3}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(link);
        h.clear_records();
        h.write16(kTask + task_rec::timer, 77);
        h.write16(kTask + task_rec::link, link);
        EXPECT_EQ(h.call(kTaskRestart, {kTask}), 0u);
        EXPECT_EQ(h.read16(kTask + task_rec::step), link);
        EXPECT_EQ(h.read16(kTask + task_rec::timer), 0u);
        const auto w = h.writes();
        ASSERT_EQ(w.size(), 2u);
        EXPECT_EQ(w[0].addr, kTask + task_rec::timer);
    }
    // A step of 0xFFFF is then out of range for the exit task.
    h.clear_records();
    h.call(kExitTask, {kTask});
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(step(), -1);
}

}  // namespace
}  // namespace sp2test
