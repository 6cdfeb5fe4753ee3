// area03's level-following extender: following, holding and decaying after the linked
// value, the continuing sound above the floor, and the model stretched in z with its length.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

class Extender : public EntryTaskTest {
protected:
    void SetUp() override {
        EntryTaskTest::SetUp();
        set16(t + task_rec::link, 5);
        set16(t + task_rec::arg_0a, 4096);      // A
        set16(t + task_rec::arg, 1000);         // F
        set16(t + task_rec::arg_0e, 300);       // D
        set16(t + task_rec::arg_10, 3);         // T
        set16(t + task_rec::work_14, 200);      // full length
        set16(t + task_rec::work_16, -1);
    }
    void linked(int16_t v) { set16(task(5) + task_rec::work_16, v); }
    void state(int16_t step, int16_t lvl, int16_t timer = 0) {
        set16(t + task_rec::step, step);
        set16(t + task_rec::work_12, lvl);
        set16(t + task_rec::timer, timer);
    }
    int16_t level() { return get16(t + task_rec::work_12); }
    int16_t timer() { return get16(t + task_rec::timer); }
};

TEST_F(Extender, Exports) {
    expect_exports(*h.modules().front(), {a03_level_extender, {0x801416D4, 0x801416E8, 0x80141708, 0x80141750}});
}

TEST_F(Extender, StepsAfterTheLinkedValue) {
    struct Case {
        const char* what;
        int16_t step, lvl, timer, l;
        int16_t step_after, lvl_after, timer_after;
    };
    const Case cases[] = {
        {"follows up", 0, 1500, 9, 2000, 0, 2000, 9},
        {"follows equal", 0, 2000, 9, 2000, 0, 2000, 9},
        {"a drop starts the decay, level kept", 0, 2000, 9, 1999, 2, 2000, 9},
        {"at A: hold T", 0, 2000, 9, 4096, 1, 4096, 3},
        {"above A: hold at A", 0, 2000, 9, 5000, 1, 4096, 3},
        {"hold counts down", 1, 4096, 1, 0, 1, 4096, 0},
        {"hold ends below 0", 1, 4096, 0, 0, 2, 4096, -1},
        {"decays", 2, 3000, 0, 0, 2, 2700, 0},
        {"decay to the floor exactly stays", 2, 1300, 0, 0, 2, 1000, 0},
        {"below the floor: the floor", 2, 1200, 0, 0, 0, 1000, 0},
        {"caught by L", 2, 2000, 0, 1800, 0, 1800, 0},
        {"L equal to the new level is no catch", 2, 2000, 0, 1700, 2, 1700, 0},
        {"caught by L at A: hold F", 2, 4096, 0, 4096, 1, 4096, 1000},
        {"L first: below both L and F", 2, 1000, 0, 900, 0, 900, 0},
        {"other steps: no step work", 3, 1234, 5, 4096, 3, 1234, 5},
        {"negative step", -1, 1234, 5, 4096, -1, 1234, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state(c.step, c.lvl, c.timer);
        linked(c.l);
        h.call(a03_level_extender, {t});
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(level(), c.lvl_after);
        EXPECT_EQ(timer(), c.timer_after);
    }
}

TEST_F(Extender, WithoutALinkTheValueIsZero) {
    set16(t + task_rec::link, -1);
    linked(3000);
    // D > F - 0 drops to L = 0; D <= F alternates between 0 and 2 at the floor.
    set16(t + task_rec::arg_0e, 1001);
    state(2, 1000);
    h.call(a03_level_extender, {t});
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(step_of(t), 0);
    set16(t + task_rec::arg_0e, 1000);
    state(2, 1000);
    std::vector<int16_t> steps;
    for (int i = 0; i < 4; ++i) {
        h.call(a03_level_extender, {t});
        steps.push_back(step_of(t));
        EXPECT_EQ(level(), 1000);
    }
    EXPECT_EQ(steps, (std::vector<int16_t>{0, 2, 0, 2}));
}

TEST_F(Extender, AHoldLastsTPlusOneCalls) {
    state(0, 0);
    linked(4096);
    h.call(a03_level_extender, {t});
    ASSERT_EQ(step_of(t), 1);
    int calls = 0;
    while (step_of(t) == 1 && calls < 10) {
        h.call(a03_level_extender, {t});
        ++calls;
    }
    EXPECT_EQ(calls, 4);
}

// The same run with the start handing out 0x30 and 0: handle 0 is a running sound.
TEST_F(Extender, TheSoundRunsExactlyWhileTheLevelIsAboveTheFloor) {
    set16(e + scene_entry_rec::pos, 11);
    struct Call {
        int16_t l;
        const char* calls;    // s start, m move, x stop, - nothing
    };
    const Call calls[] = {{1000, "-"}, {1001, "s"}, {2000, "m"}, {1001, "m"}, {0, "m"}, {0, "m"}, {0, "m"}, {0, "x"}, {0, "-"}};
    // level: 1000, 1001, 2000, 2000 -> decays 1700, 1400, 1100, 1000 (floor), 1000.
    for (uint32_t first : {0x30u, 0u}) {
        svc->audio->next_handle = first;
        state(0, 0);
        for (size_t i = 0; i < std::size(calls); ++i) {
            SCOPED_TRACE(testing::Message() << "first handle " << first << ", call " << i);
            clear();
            linked(calls[i].l);
            const LoopCounts before = loop_counts();
            h.call(a03_level_extender, {t});
            const std::string what = calls[i].calls;
            check_loop_sound(what, before, t, e, a03_extender_sound, a03_extender_range, first);
            if (what == "s") {
                EXPECT_EQ(get16(t + task_rec::work_16), static_cast<int16_t>(first));
            }
        }
    }
    EXPECT_EQ(level(), 1000);
}

TEST_F(Extender, StretchesAModelAboveIndexZeroAndItsLength) {
    struct Case {
        int16_t model, lvl, full;
        bool scaled;
        int16_t length;
    };
    const Case cases[] = {
        {4, 2048, 201, true, 100},
        {4, 2048, -201, true, -100},    // toward zero
        {4, 4096, 200, true, 200},
        {0, 2048, 200, false, 77},
        {-1, 2048, 200, false, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.full);
        set16(e + scene_entry_rec::model, c.model);
        set16(e + scene_entry_rec::base_vec + 4, 77);
        set16(t + task_rec::work_14, c.full);
        state(3, c.lvl);
        clear();
        h.call(a03_level_extender, {t});
        const auto sc = of(res_scale_instance_matrix);
        ASSERT_EQ(sc.size(), c.scaled ? 1u : 0u);
        if (c.scaled) {
            EXPECT_EQ(sc[0].points[0], (ActorService::Point{4096, 4096, c.lvl}));
            EXPECT_EQ(sc[0].args[1], h.read32(model(4) + scene_model_rec::matrix));
        }
        EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 4), c.length);
    }
}

}  // namespace
