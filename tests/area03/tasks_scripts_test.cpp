// area03's script triggers: the gated trigger, the group watch and its group test.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

class ScriptTriggers : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::arg, 0x1234);
    }
    // Watched tasks 5..8 in the given steps; the watch lists them, n = count.
    void group(int16_t n, std::vector<int16_t> steps) {
        set16(t + task_rec::arg_0e, n);
        for (unsigned i = 0; i < 4; ++i) {
            set16(t + task_rec::arg_10 + 2 * i, static_cast<int32_t>(5 + i));
            set16(task(5 + i) + task_rec::step, i < steps.size() ? steps[i] : 7);
        }
    }
    std::vector<uint32_t> scripts() { return firsts(res_start_script); }
    uint32_t t = 0;
};

TEST_F(ScriptTriggers, Exports) {
    const Module& m = *h.modules().front();
    expect_exports(m, {a03_gated_script, {0x80140AD4}});
    expect_exports(m, {a03_group_watch, {0x80140B28, 0x80140B3C, 0x80140B50, 0x80140B64}});
    expect_exports(m, {a03_group_test, {}});
}

TEST_F(ScriptTriggers, GatedTriggerStartsItsScriptOnEveryCallWhileTheGateIsSet) {
    struct Case {
        int16_t gate, step_before;
        bool starts;
    };
    const Case cases[] = {{1, 0, true}, {-1, 1, true}, {0x7FFF, 5, true}, {0, 1, false}, {0, -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        clear();
        set16(t + task_rec::arg_0a, c.gate);
        set16(t + task_rec::step, c.step_before);
        EXPECT_EQ(h.call(a03_gated_script, {t}), 0u);
        EXPECT_EQ(step_of(t), c.starts ? 1 : 0);
        if (c.starts) {
            const auto calls = of(res_start_script);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args[0], 0x1234u);
            EXPECT_EQ(calls[0].args[1], t);
        } else {
            EXPECT_TRUE(scripts().empty());
        }
    }
    // A negative script number is handed over sign-extended.
    clear();
    set16(t + task_rec::arg_0a, 1);
    set16(t + task_rec::arg, -2);
    h.call(a03_gated_script, {t});
    EXPECT_EQ(scripts(), std::vector<uint32_t>{0xFFFFFFFEu});
}

TEST_F(ScriptTriggers, GroupTestNeedsTheFirstNWatchedTasksInStepOne) {
    struct Case {
        int16_t n;
        std::vector<int16_t> steps;
        uint32_t v0;
    };
    const Case cases[] = {
        {1, {1, 0}, 1},
        {2, {1, 0}, 0},
        {2, {1, 2}, 0},              // step 2 is not complete
        {4, {1, 1, 1, 1}, 1},
        {4, {1, 1, 1, -1}, 0},
        {3, {1, 1, 1, 0}, 1},        // the fourth is not watched
        {0, {1, 1, 1, 1}, 0},
        {-1, {1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        group(c.n, c.steps);
        mark_writes();
        EXPECT_EQ(h.call(a03_group_test, {t}), c.v0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

TEST_F(ScriptTriggers, GroupWatchStartsItsScriptWhenTheGroupCompletesAndWhenItBreaks) {
    group(2, {1, 0});
    struct Call {
        std::vector<int16_t> steps;
        int16_t step_after;
        bool starts;
    };
    const Call calls[] = {
        {{1, 0}, 0, false},
        {{1, 1}, 1, true},       // completes
        {{1, 1}, 1, false},
        {{1, 2}, 0, true},       // breaks up
        {{1, 1}, 1, true},       // and completes again on the next call
        {{0, 1}, 0, true},
    };
    set16(t + task_rec::step, 0);
    for (const Call& c : calls) {
        clear();
        group(2, c.steps);
        h.call(a03_group_watch, {t});
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(scripts(), c.starts ? std::vector<uint32_t>{0x1234} : std::vector<uint32_t>{});
        if (c.starts) {
            EXPECT_EQ(of(res_start_script)[0].args[1], t);
        }
    }
}

TEST_F(ScriptTriggers, GroupWatchOverAnEmptyGroupAndOtherSteps) {
    // n 0: never complete; in step 1 the watch starts its script once more and goes back.
    group(0, {1, 1});
    set16(t + task_rec::step, 1);
    h.call(a03_group_watch, {t});
    EXPECT_EQ(step_of(t), 0);
    h.call(a03_group_watch, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(scripts().size(), 1u);
    // Other steps freeze it: no group test, no script.
    group(2, {1, 1});
    for (int16_t s : {2, -1}) {
        clear();
        set16(t + task_rec::step, s);
        mark_writes();
        h.call(a03_group_watch, {t});
        EXPECT_EQ(step_of(t), s);
        EXPECT_TRUE(h.calls_to(a03_group_test).empty());
        EXPECT_TRUE(scripts().empty());
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

}  // namespace
