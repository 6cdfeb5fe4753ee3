// area19's path-gated task handlers: the path gate (0x8013DAFC) with its partner start
// (0x8013DC70), the path restore (0x8013E3A4), which walks its entry with area19's path walk
// (0x8013E54C), and the path stop (0x8013E4A8).
#include <cstdint>
#include <vector>

#include "tests/area19/area19_fixture.h"

using namespace psxhost;
using namespace a19test;

namespace {

class PathGate : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(1, 2, 3);
        u = task_on(6, 7, 8);
        eu = entry_of(u);
        mu = model_of(eu);
        set16(t + task_rec::arg_0a, 1);
        set16(t + task_rec::arg, 4);
        set16(t + task_rec::arg_0e, 6);
        set16(t + task_rec::arg_10, 9);
        set16(t + task_rec::work, 0x31);
        set16(e + scene_entry_rec::flags, 0x7771);
        set16(eu + scene_entry_rec::flags, 0x5550);
    }
    uint32_t u = 0, eu = 0, mu = 0;
};

TEST_F(PathGate, StepZeroNeedsArgumentOneAndAGate) {
    struct Case {
        const char* what;
        int16_t arg, gate;
    } cases[] = {{"argument 2", 2, 0}, {"argument 0", 0, 0}, {"gate -1", 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::arg_0a, c.arg);
        set16(e + scene_entry_rec::gate, c.gate);
        mark_writes();
        EXPECT_EQ(run(path_gate_task, t), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

// Step 0 travels E and starts the partner: both entries in mode 2, the models' flags -1
// where the task's link is 0, the partner at step 1, T at step 2.
TEST_F(PathGate, StepZeroStartsThePartner) {
    struct Case {
        const char* what;
        int16_t link, partner_link;
        int model;
    } cases[] = {{"links 0", 0, 0, 3}, {"link set", 1, 0, 3}, {"partner link set", 0, 2, 3}, {"no model", 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::link, c.link);
        set16(u + task_rec::link, c.partner_link);
        set16(u + task_rec::step, 0);
        set16(e + scene_entry_rec::model, c.model);
        set16(m + scene_model_rec::flag_16, 0);
        set16(mu + scene_model_rec::flag_16, 0);
        h.clear_records();
        EXPECT_EQ(run(path_gate_task, t), 0u);
        EXPECT_EQ(mode_of(e), scene_mode_travel);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags) & 0xFFF0, 0x7770);
        EXPECT_EQ(flag16(m), c.link == 0 && c.model >= 0 ? -1 : 0);
        EXPECT_EQ(step_of(t), 2);
        expect_calls(h.calls(), {{partner_start, {6, 1}}});
        EXPECT_EQ(step_of(u), 1);
        EXPECT_EQ(mode_of(eu), scene_mode_travel);
        EXPECT_EQ(flag16(mu), c.partner_link == 0 ? -1 : 0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(PathGate, APartnerWithANegativeModelKeepsItsModels) {
    set16(eu + scene_entry_rec::model, -1);
    EXPECT_EQ(h.call(partner_start, {6, 3}), 0u);
    EXPECT_EQ(step_of(u), 3);
    EXPECT_EQ(flag16(mu), 0);
}

TEST_F(PathGate, NoPartnerWithANegativeTaskNumber) {
    set16(t + task_rec::arg_0e, -1);
    EXPECT_EQ(run(path_gate_task, t), 0u);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_TRUE(h.call_sequence().empty());
}

// Step 1 starts once the count reaches 2 x T.arg (8); step 2 ends once it reaches 2 x
// T.arg_10 (18), with the sound when T.work is not negative.
TEST_F(PathGate, CountLimitsOfStepsOneAndTwo) {
    struct Case {
        int16_t step, count, sound;
        int16_t after;
        std::vector<uint32_t> calls;
    } cases[] = {
        {1, 7, 0x31, 1, {}},
        {1, 8, 0x31, 2, {partner_start}},
        {1, -5, 0x31, 1, {}},
        {2, 17, 0x31, 2, {}},
        {2, 18, 0x31, 3, {res_play_sound_at}},
        {2, 300, -1, 3, {}},
        {3, 300, 0x31, 3, {}},
        {-2, 300, 0x31, -2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " count " << c.count);
        set16(t + task_rec::step, c.step);
        set16(e + scene_entry_rec::path_count, c.count);
        set16(t + task_rec::work, c.sound);
        set16(e + scene_entry_rec::flags, 0x7772);
        h.clear_records();
        EXPECT_EQ(run(path_gate_task, t), 0u);
        EXPECT_EQ(step_of(t), c.after);
        EXPECT_EQ(h.call_sequence(), c.calls);
        if (c.step == 2 && c.after == 3) EXPECT_EQ(mode_of(e), scene_mode_hold);
        else EXPECT_EQ(mode_of(e), scene_mode_travel);
        if (!c.calls.empty() && c.calls[0] == res_play_sound_at) {
            expect_calls(h.calls(), {{res_play_sound_at, {0x31, e}}});
        }
    }
}

class PathRestore : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(2, 3, 4);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::arg, 3);
        // A long straight path: point 1 of duration 100 heading for point 2.
        set_point(1, 1000, 0, 0, 100, 2);
        set_point(2, 0, 0, 0, 100, 1);
        set16(e + scene_entry_rec::target, 1);
    }
};

TEST_F(PathRestore, SavedStepOtherThanOneOnlyRestores) {
    struct Case {
        int16_t saved, link;
        int model;
        int16_t flag;
    } cases[] = {{0, 0, 4, 0}, {0, 1, 4, 0x55}, {2, 0, -1, 0x55}, {-1, 0, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << " link " << c.link);
        set16(t + task_rec::work_14, c.saved);
        set16(t + task_rec::link, c.link);
        set16(e + scene_entry_rec::model, c.model);
        set16(m + scene_model_rec::flag_16, 0x55);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::step, 7);
        EXPECT_EQ(run(path_restore_task, t), 0u);
        EXPECT_EQ(step_of(t), c.saved);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(mode_of(e), scene_mode_hold);
        EXPECT_EQ(flag16(m), c.flag);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(PathRestore, SavedStepOneWalksUntilTheCountPassesTwiceTheLimit) {
    set16(t + task_rec::work_14, 1);
    set16(e + scene_entry_rec::path_count, 0);
    EXPECT_EQ(run(path_restore_task, t), 0u);
    EXPECT_EQ(h.calls_to(path_walk).size(), 7u);
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 7);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(flag16(m), -1);
    EXPECT_EQ(get16(e + scene_entry_rec::pos), 30) << "the seventh step at leg step 6: 1000 x 6 / 200";
    for (const auto& c : h.calls_to(path_walk)) EXPECT_EQ(c.a[0], e);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(PathRestore, ACountAlreadyPastTheLimitWalksNothing) {
    set16(t + task_rec::work_14, 1);
    set16(e + scene_entry_rec::path_count, 7);
    EXPECT_EQ(run(path_restore_task, t), 0u);
    EXPECT_TRUE(h.calls_to(path_walk).empty());
    EXPECT_EQ(step_of(t), 2);
}

// A walk that leaves the count where it was (the path ends) or sets it back (a jump point)
// ends the loop instead of walking for ever.
TEST_F(PathRestore, AWalkThatMakesNoProgressEndsTheLoop) {
    struct Case {
        const char* what;
        int16_t target;
        size_t walks;
        int16_t count;
    } cases[] = {{"no path", -1, 1, 2}, {"a jump point next", 3, 1, 0}};
    set_point(3, 50, 60, 70, 1, 4);
    set_point(4, 0, 0, 0, 0, 3);                      // a jump point after point 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::work_14, 1);
        set16(e + scene_entry_rec::target, c.target);
        set16(e + scene_entry_rec::path_count, 2);
        set16(e + scene_entry_rec::leg_step, 1);
        h.clear_records();
        EXPECT_EQ(run(path_restore_task, t), 0u);
        EXPECT_EQ(h.calls_to(path_walk).size(), c.walks);
        EXPECT_EQ(get16(e + scene_entry_rec::path_count), c.count);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

class PathStop : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(4, 9, -1);
        set16(t + task_rec::arg, 5);
        set16(t + task_rec::work_16, 5);
        set16(e + scene_entry_rec::flags, 0x0332);
    }
};

TEST_F(PathStop, StopsAtTwiceTheLimitAndSoundsAtTwiceTheMark) {
    struct Case {
        int16_t step, count, mark;
        int16_t after;
        bool sound;
    } cases[] = {
        {1, 9, 5, 1, false}, {1, 10, 5, 2, true}, {1, 11, 5, 2, false},
        {1, 8, 4, 1, true},  {2, 10, 5, 2, false}, {0, 10, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " count " << c.count << " mark " << c.mark);
        set16(t + task_rec::step, c.step);
        set16(e + scene_entry_rec::path_count, c.count);
        set16(t + task_rec::work_16, c.mark);
        set16(e + scene_entry_rec::flags, 0x0332);
        h.clear_records();
        EXPECT_EQ(run(path_stop_task, t), 0u);
        EXPECT_EQ(step_of(t), c.after);
        EXPECT_EQ(mode_of(e), c.step == 1 && c.after == 2 ? scene_mode_hold : scene_mode_travel);
        if (c.sound) {
            expect_calls(h.calls(), {{res_play_sound, {path_stop_sound, t}}});
        } else {
            EXPECT_TRUE(h.call_sequence().empty());
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// area19's copy of the path walk resumes after res_start_record_sound through its own export.
TEST_F(PathStop, PathWalkResumesThroughItsOwnExport) {
    set_point(1, 1000, 0, 0, 100, 2);
    set16(e + scene_entry_rec::target, 1);
    h.call(path_walk, {e});
    ASSERT_EQ(h.calls_to(res_start_record_sound).size(), 1u);
    EXPECT_EQ(h.calls_to(res_start_record_sound)[0].ra, path_walk_resume);
    bool through_wrapper = false;
    for (const auto& en : h.entries()) through_wrapper = through_wrapper || en == path_walk_resume;
    EXPECT_TRUE(through_wrapper);
}

}  // namespace
