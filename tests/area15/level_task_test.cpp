// area15's level follower task 0x801400C4: the level following its target, the hold at the
// limit, the fall, the level's sound and the placement of the entry, its model and the
// companion task's model.
#include "guest/area15/riders.h"
#include "tests/area/task_fixture.h"

namespace {

constexpr uint32_t follower = 0x801400C4;
constexpr uint32_t kHandle = area15_riders::level_sound_handle;

class LevelTask : public areatest::TaskTest {
protected:
    LevelTask() : TaskTest(PSX_MODULE_DIR "/area15.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        linked = task(5);
        comp = task(6);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        set16(e + scene_entry_rec::model, -1);
        set16(t + task_rec::link, 5);
        set16(t + task_rec::arg_0a, 5);     // limit
        set16(t + task_rec::arg, 3);        // hold time
        set16(t + task_rec::arg_0e, 2);     // fall
        set16(t + task_rec::arg_10, 4);     // factor
        set16(t + task_rec::work_14, 100);  // base height
        set16(t + task_rec::work_16, -1);   // no companion
        set16(kHandle, -1);
    }
    void target(int16_t g) { set16(linked + task_rec::work_16, g); }
    int16_t level() { return get16(t + task_rec::work); }
    void run() { EXPECT_EQ(h.call(follower, {t}), 0u); }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t t = 0, linked = 0, comp = 0, e = 0;
};

TEST_F(LevelTask, EachStepMovesTheLevelAsItsTargetAndLimitSay) {
    struct Case {
        const char* what;
        int16_t step, lvl, timer, g, link;
        int16_t step_after, level_after, timer_after;
    };
    const Case cases[] = {
        {"follow: up to the target at once", 0, 1, 9, 4, 5, 0, 4, 9},
        {"follow: the target equal to the level", 0, 4, 9, 4, 5, 0, 4, 9},
        {"follow: the target at the limit holds", 0, 1, 9, 5, 5, 1, 5, 3},
        {"follow: above the limit holds at the limit", 0, 1, 9, 8, 5, 1, 5, 3},
        {"follow: below the level starts the fall", 0, 4, 9, 3, 5, 2, 2, 9},
        {"follow without a link: target 0", 0, 0, 9, 4, -1, 0, 0, 9},
        {"hold: counts down", 1, 5, 1, 0, 5, 1, 5, 0},
        {"hold: below 0 falls", 1, 5, 0, 0, 5, 2, 5, -1},
        {"fall: on down", 2, 5, 9, 0, 5, 2, 3, 9},
        {"fall: onto the target stays falling", 2, 5, 9, 3, 5, 2, 3, 9},
        {"fall: past the target follows it", 2, 5, 9, 4, 5, 0, 4, 9},
        {"fall: past a target at the limit holds", 2, 5, 9, 6, 5, 1, 5, 3},
        {"fall: below 0 stops at 0", 2, 1, 9, 0, 5, 0, 0, 9},
        {"fall: to 0 exactly", 2, 2, 9, 0, 5, 2, 0, 9},
        {"other step: nothing", 7, 3, 9, 5, 5, 7, 3, 9},
        {"negative step: nothing", -1, 3, 9, 5, 5, -1, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, c.step);
        set16(t + task_rec::work, c.lvl);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::link, c.link);
        target(c.g);
        run();
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(level(), c.level_after);
        EXPECT_EQ(get16(t + task_rec::timer), c.timer_after);
    }
}

// The same run with the start handing out 1 and 0: handle 0 is a running sound.
TEST_F(LevelTask, TheSoundRunsWhileTheLevelIsAboveZero) {
    for (uint32_t first : {1u, 0u}) {
        SCOPED_TRACE(testing::Message() << "first handle " << first);
        h.clear_records();
        svc->audio->next_handle = first;
        set16(t + task_rec::step, 0);
        set16(t + task_rec::work, 0);
        set16(kHandle, -1);
        target(3);
        run();
        ASSERT_EQ(count(res_start_sound), 1u);
        EXPECT_EQ(h.calls_to(res_start_sound)[0].arg(0), 1u);
        EXPECT_EQ(h.calls_to(res_start_sound)[0].arg(1), 0x7Fu);
        const int16_t handle = get16(kHandle);
        EXPECT_EQ(handle, static_cast<int16_t>(first));
        set16(e + 2, 40);
        run();
        ASSERT_EQ(count(res_move_sound), 1u);
        const auto m = h.calls_to(res_move_sound)[0];
        EXPECT_EQ(m.arg(0), 0x7Fu);
        EXPECT_EQ(static_cast<int16_t>(m.arg(1)), handle);
        EXPECT_EQ(m.arg(2), 0x2000u);
        EXPECT_EQ(m.arg(3), e);
        target(0);
        run();   // level 3 - 2 = 1: still above 0
        EXPECT_EQ(count(res_move_sound), 2u);
        run();   // -1: 0
        EXPECT_EQ(level(), 0);
        ASSERT_EQ(count(res_stop_sound), 1u);
        EXPECT_EQ(static_cast<int16_t>(h.calls_to(res_stop_sound)[0].arg(1)), handle);
        EXPECT_EQ(get16(kHandle), -1);
        run();
        EXPECT_EQ(count(res_stop_sound), 1u) << "no handle: nothing to stop";
        EXPECT_EQ(count(res_start_sound), 1u);
    }
}

TEST_F(LevelTask, ThePlacementMovesTheEntryItsModelAndTheCompanionsModel) {
    struct Case {
        int16_t model, comp, comp_model;
        bool own, other;
    };
    const Case cases[] = {{4, 6, 7, true, true}, {-1, 6, 7, false, true}, {4, -1, 7, true, false}, {4, 6, -1, true, false}};
    const uint32_t m4 = svc->scene_model(4), m7 = svc->scene_model(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.comp << " " << c.comp_model);
        set16(m4 + scene_model_rec::pos + 2, 1);
        set16(m7 + scene_model_rec::pos + 2, 1);
        set16(e + scene_entry_rec::model, c.model);
        set16(e + scene_entry_rec::leg_step, 9);
        set16(t + task_rec::work_16, c.comp);
        set16(comp + 0x08, 50);
        set16(comp + 0x0C, c.comp_model);
        set16(t + task_rec::step, 7);
        set16(t + task_rec::work, 3);
        run();
        EXPECT_EQ(get16(e + 2), 112);
        EXPECT_EQ(get16(e + 0x26), 112);
        EXPECT_EQ(get16(e + scene_entry_rec::leg_step), 0);
        EXPECT_EQ(get16(m4 + scene_model_rec::pos + 2), c.own ? 112 : 1);
        EXPECT_EQ(get16(m7 + scene_model_rec::pos + 2), c.other ? 62 : 1);
    }
}

TEST_F(LevelTask, TheMoveTakesTheEntrysPositionBeforeItsYIsRewritten) {
    set16(kHandle, 9);
    set16(t + task_rec::step, 7);
    set16(t + task_rec::work, 2);
    set16(e + 2, -7);
    h.stand_in(res_move_sound, [this](psxhost::Host& host) {
        EXPECT_EQ(static_cast<int16_t>(host.read16(host.arg(3) + 2)), -7);
        host.ret(0);
    }, "res_move_sound");
    run();
    EXPECT_EQ(get16(e + 2), 108);
}

}  // namespace
