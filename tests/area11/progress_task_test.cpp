// area11's progress mechanism: the set-up 0x80140FF4 and the step 0x80141084 (task_rec T,
// its scene entry E; the progress T +0x16 counted up to the limit T +0x0A by T +0x0E in step 1).
#include <cstdint>
#include <vector>

#include "tests/area11/task_fixture.h"

using namespace psxhost;
using namespace a11test;

namespace {

constexpr int16_t kEntry = 3;
constexpr uint32_t kBindResult = 0x10, kPhase = 0x14;

class Progress : public A11TaskTest {
protected:
    void SetUp() override {
        A11TaskTest::SetUp();
        t = task(2);
        e = entry(kEntry);
        set16(t + task_rec::entry, kEntry);
    }
    void start(int16_t step, int16_t progress, int16_t limit, int16_t inc) {
        set16(t + task_rec::step, step);
        set16(t + task_rec::work_16, progress);
        set16(t + task_rec::arg_0a, limit);
        set16(t + task_rec::arg_0e, inc);
    }
    int16_t progress() { return get16(t + task_rec::work_16); }
    int16_t phase() { return get16(e + kPhase); }
    uint32_t t = 0, e = 0;
};

TEST_F(Progress, ExportsItsReturnPoints) {
    for (const ExportedRoutine& r : {ExportedRoutine{a11_progress_setup, {0x8014106C}},
                                     ExportedRoutine{a11_progress_step, {0x801410E8, 0x8014112C, 0x80141174}}}) {
        expect_exports(module(), r);
        expect_refusals(h, r);
    }
}

// The set-up moves the entry back to its base and resets the task, whatever they held; the
// bind gets the base vector's first two halfwords zero-extended and its answer lands in the
// entry, not the task; the phase code keeps its earlier value.
TEST_F(Progress, SetUpPutsTheEntryBackAndBindsIt) {
    const int16_t base[6] = {100, -200, 300, -2, 7, -9};
    for (int i = 0; i < 6; ++i) set16(e + 2 * i, base[i]);
    for (uint32_t off : {0x24u, 0x26u, 0x28u, 0x32u, 0x34u, 0x36u}) set16(e + off, 0x5555);
    set16(e + kPhase, 0x77);
    set16(t + task_rec::step, 2);
    set16(t + task_rec::timer, 9);
    set16(t + task_rec::work_16, 40);
    svc->answer(res_task_bind_entry, {0x12345678});
    h.set_reg(reg::s0, 0x5A0);
    EXPECT_EQ(h.call(a11_progress_setup, {t}), 0u);
    EXPECT_EQ(h.reg(reg::s0), 0x5A0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    const int16_t cur[6] = {get16(e + 0x24), get16(e + 0x26), get16(e + 0x28), get16(e + 0x32), get16(e + 0x34), get16(e + 0x36)};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cur[i], base[i]) << i;
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(progress(), 0);
    EXPECT_EQ(phase(), 0x77);
    expect_calls(h.calls_to(res_task_bind_entry), {{res_task_bind_entry, {t, e, 0xFFFE, 7}}});
    EXPECT_EQ(h.read16(e + kBindResult), 0x5678u);
    EXPECT_EQ(get16(t + kBindResult), 0) << "the task's own +0x10 is not written";
    EXPECT_TRUE(h.calls_to(res_task_update_entry).empty());
}

// Step 1 with limit 100 and increment 50: 50, 100 (still step 1), then 150 held at 100 with
// step 2, and steps 2 and on leave the progress; the sound only on the first call, the phase
// 14 once past 50. Every call binds (a2 and a3 as the routine was entered) and reports.
TEST_F(Progress, CountsToTheLimitAndStops) {
    struct Row {
        int16_t progress, step, phase;
        bool sound;
    };
    const Row rows[] = {{50, 1, 6, true}, {100, 1, 14, false}, {100, 2, 14, false}, {100, 2, 14, false}};
    start(1, 0, 100, 50);
    set16(t + task_rec::arg, -3);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        h.clear_records();
        svc->audio->played.clear();
        svc->answer(res_task_bind_entry, {0x8000 + static_cast<uint32_t>(i)});
        EXPECT_EQ(h.call(a11_progress_step, {t, 0x11, 0xA2A2, 0xA3A3}), 0u);
        EXPECT_EQ(progress(), rows[i].progress);
        EXPECT_EQ(step_of(t), rows[i].step);
        EXPECT_EQ(phase(), rows[i].phase);
        EXPECT_EQ(one_shots(), rows[i].sound ? std::vector<uint32_t>{a11_progress_sound} : std::vector<uint32_t>{});
        expect_calls(h.calls_to(res_task_bind_entry), {{res_task_bind_entry, {t, e, 0xA2A2, 0xA3A3}}});
        EXPECT_EQ(h.read16(e + kBindResult), 0x8000u + i);
        expect_calls(h.calls_to(res_task_update_entry),
                     {{res_task_update_entry, {7, 0xFFFFFFFD, static_cast<uint32_t>(rows[i].progress)}}});
    }
}

// The phase needs the progress strictly past half the limit, the half toward zero.
TEST_F(Progress, PhaseCodeAroundHalfTheLimit) {
    struct Case {
        int16_t limit, progress, phase;
    };
    const Case cases[] = {
        {101, 50, 6}, {101, 51, 14}, {100, 50, 6}, {100, 51, 14}, {0, 0, 6}, {0, 1, 14},
        {-3, -1, 6}, {-3, 0, 14}, {-3, -2, 6}, {32767, 16383, 6}, {32767, 16384, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.progress);
        start(0, c.progress, c.limit, 5);
        set16(e + kPhase, 0x77);
        h.call(a11_progress_step, {t});
        EXPECT_EQ(phase(), c.phase);
        EXPECT_EQ(progress(), c.progress) << "step 0 does not count";
    }
}

// Step 1's edges: the limit compared strictly; increment 0 sounds on every call and never
// ends; a sum past 32767 wraps negative and is then not past the limit (kept as the guest
// has it); a progress that starts non-zero makes no sound.
TEST_F(Progress, StepOneEdges) {
    struct Case {
        const char* what;
        int16_t progress, limit, inc;
        int16_t after, step;
        bool sound;
    };
    const Case cases[] = {
        {"reaches the limit: still moving", 60, 100, 40, 100, 1, false},
        {"one past: held at the limit", 61, 100, 40, 100, 2, false},
        {"increment 0 from 0", 0, 100, 0, 0, 1, true},
        {"wraps past 32767", 32760, 32767, 10, -32766, 1, false},
        {"a negative increment", 10, 100, -20, -10, 1, false},
        {"a negative limit: past at once", 0, -5, 1, -5, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->audio->played.clear();
        start(1, c.progress, c.limit, c.inc);
        h.call(a11_progress_step, {t});
        EXPECT_EQ(progress(), c.after);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(one_shots().size(), c.sound ? 1u : 0u);
    }
    // Increment 0: the sound on every call, step 2 never.
    svc->audio->played.clear();
    start(1, 0, 100, 0);
    for (int i = 0; i < 5; ++i) h.call(a11_progress_step, {t});
    EXPECT_EQ(one_shots(), std::vector<uint32_t>(5, a11_progress_sound));
    EXPECT_EQ(step_of(t), 1);
}

// Steps other than 1 only bind, set the phase and report.
TEST_F(Progress, OtherStepsOnlyReport) {
    for (int16_t step : {0, 2, 3, -1}) {
        SCOPED_TRACE(step);
        h.clear_records();
        start(step, 0, 100, 50);
        h.call(a11_progress_step, {t});
        EXPECT_EQ(progress(), 0);
        EXPECT_EQ(step_of(t), step);
        EXPECT_TRUE(h.calls_to(res_play_sound).empty());
        EXPECT_EQ(h.calls_to(res_task_bind_entry).size(), 1u);
        EXPECT_EQ(h.calls_to(res_task_update_entry).size(), 1u);
    }
}

}  // namespace
