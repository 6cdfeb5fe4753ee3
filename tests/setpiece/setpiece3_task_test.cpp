// setpiece3's scene task (guest 0x80142B54) one call at a time, and the release of the phase
// machine (0x8013F370). The step table comes from the image (laid out by the fixture).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kTaskRec = 0x80180000;

class Stage3Task : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        write_step_table(h);
        h.fill(kTaskRec, task_rec::size, 0);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::gate, 1);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, 0);
    }
    uint32_t run(int16_t step) {
        h.write16(kTaskRec + task_rec::step, static_cast<uint16_t>(step));
        return h.call(kTask, {kTaskRec});
    }
    int16_t step() { return s16(kTaskRec + task_rec::step); }
};

// One call per case: the step it starts in, the state it tests, the step it ends in, the
// resident calls it makes in order and whether the phase machine is released.
struct StepCase {
    const char* name;
    int16_t step;
    uint16_t game_mode;
    uint8_t status;
    uint32_t motion;
    uint32_t busy;
    uint16_t mode_done;
    int16_t next;
    std::vector<uint32_t> calls;
    bool released;
};
const std::vector<uint32_t> kReleaseCalls = {kRelease, kSetPhase, res_audio_status};
const StepCase kSteps[] = {
    {"StartWaitsForStatus3", 0, 0, 2, 0x10, 0, 0, 0, {}, false},
    {"StartWaitsOnClass0", 0, 0, 3, 0x0F, 0, 0, 0, {}, false},
    {"StartWaitsOnClass4", 0, 0, 3, 0x40, 0, 0, 0, {}, false},
    {"StartWithClass1", 0, 0, 3, 0xFF1F, 0, 0, 1, {res_start_transition}, false},
    {"StartWithClass2", 0, 0, 3, 0x20, 0, 0, 1, {res_start_transition}, false},
    {"StartWithClass3", 0, 0, 3, 0x35, 0, 0, 1, {res_start_transition}, false},
    {"PollWhileTheTransitionRuns", 1, 0, 0, 0, 1, 0, 1, {res_transition_busy}, false},
    {"PollReleasesOnceItEnds", 1, 0, 0, 0, 0, 0, 3, {}, true},
    {"ReleaseWaitsForStatus3", 2, 0, 4, 0x20, 0, 0, 2, {}, false},
    {"ReleaseWaitsOnClass4", 2, 0, 3, 0x40, 0, 0, 2, {}, false},
    {"ReleaseWithClass3", 2, 0, 3, 0x30, 0, 0, 3, {}, true},
    {"WaitWhileTheModeRuns", 3, 0, 3, 0x10, 0, 0, 3, {}, false},
    {"WaitForExactlyOne", 3, 0, 3, 0x10, 0, 2, 3, {}, false},
    {"WaitEndsTheTask", 3, 0, 3, 0x10, 0, 1, 5, {}, false},
    {"Step5IsIdle", 5, 0, 3, 0x10, 0, 1, 5, {}, false},
    {"Step6IsOutOfRange", 6, 0, 3, 0x10, 0, 1, 6, {}, false},
    {"NegativeStepsAreOutOfRange", -1, 0, 3, 0x10, 0, 1, -1, {}, false},
    {"GameMode19StopsTheStart", 0, 19, 3, 0x10, 0, 1, 0, {}, false},
    {"GameMode19StopsThePoll", 1, 19, 3, 0x10, 0, 1, 1, {}, false},
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Stage3TaskSteps : public Stage3Task, public testing::WithParamInterface<StepCase> {};

TEST_P(Stage3TaskSteps, OneStepPerCall) {
    const StepCase& c = GetParam();
    h.write16(gv_main + main_rec::game_mode, c.game_mode);
    h.write8(gv_main + main_rec::status_812c, c.status);
    h.write32(gv_player + player_rec::motion, c.motion);
    sp->busy_otherwise = c.busy;
    h.write16(gv_mode_done, c.mode_done);
    h.set_reg(reg::s0, 0x5050);
    EXPECT_EQ(run(c.step), 0u);
    EXPECT_EQ(step(), c.next);
    std::vector<uint32_t> calls = c.calls;
    if (c.released) {
        if (c.step == 1) calls.push_back(res_transition_busy);
        calls.insert(calls.end(), kReleaseCalls.begin(), kReleaseCalls.end());
    }
    EXPECT_EQ(h.call_sequence(), calls);
    EXPECT_EQ(ctl8(sp3_ctl_rec::gate), c.released ? 0 : 1);
    EXPECT_EQ(ctl8(sp3_ctl_rec::phase), c.released ? 1 : 0);
    for (const CallRecord& t : h.calls_to(res_start_transition)) EXPECT_EQ(t.arg(0), 0xDu);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(Steps, Stage3TaskSteps, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

// The step is stored before the call that follows it; the audio status is asked with a0
// still 1 from the release.
TEST_F(Stage3Task, TheStepIsStoredBeforeTheCall) {
    h.write8(gv_main + main_rec::status_812c, 3);
    h.write32(gv_player + player_rec::motion, 0x10);
    for (int16_t s : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(s);
        h.clear_records();
        run(s);
        const auto stores = h.writes_in(kTaskRec + task_rec::step, kTaskRec + task_rec::step + 2);
        ASSERT_EQ(stores.size(), 1u);
        const uint32_t next = s == 0 ? res_start_transition : kRelease;
        EXPECT_LT(stores[0].seq, h.calls_to(next).at(0).seq);
        if (s != 0) {
            EXPECT_EQ(h.calls_to(res_audio_status).at(0).arg(0), 1u);
        }
    }
}

// A step-table word that is none of the cases leaves to the host with that word.
TEST_F(Stage3Task, AnUnknownTableWordLeavesThroughIt) {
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
    h.write32(gv_sp3_step_table + 4 * 4, kElsewhere);
    run(4);
    EXPECT_EQ(reached_with, kTaskRec);
    EXPECT_EQ(step(), 4);
}

// The release alone: the gate first, then phase 1 through the phase change, a0 left 1.
TEST_F(Stage3Task, TheReleaseOpensTheGateAndSetsPhase1) {
    h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, 7);
    h.call(kRelease);
    EXPECT_EQ(ctl8(sp3_ctl_rec::gate), 0);
    EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 1);
    ASSERT_EQ(h.calls_to(kSetPhase).size(), 1u);
    EXPECT_EQ(h.calls_to(kSetPhase)[0].arg(0), 1u);
    EXPECT_LT(h.writes_in(gv_sp3_ctl, gv_sp3_ctl + 1).at(0).seq, h.calls_to(kSetPhase)[0].seq);
    EXPECT_EQ(h.reg(reg::a0), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace sp3test
