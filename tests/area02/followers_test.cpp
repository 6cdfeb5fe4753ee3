// area02's model-state followers: 0x8013D31C applies its setting to a scene model on every
// call while the linked task is active and mirrors its step; 0x8013D3C4 applies it once,
// when the linked step is exactly 1.
#include <cstdint>
#include <vector>

#include "tests/area02/task_fixture.h"

using namespace psxhost;
using namespace a02test;

namespace {

class Followers : public A02TaskTest {
protected:
    void SetUp() override {
        A02TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::link, 7);
        set16(t + task_rec::param_0c, 3);
        set16(t + task_rec::param_0e, 6);
        m = model(3);
        set16(m + scene_model_rec::flag_16, -1);
    }
    std::vector<uint32_t> settings() {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_set_instance_state)) {
            EXPECT_EQ(c.args[0], m);
            v.push_back(c.args[1]);
        }
        return v;
    }
    uint32_t t = 0, m = 0;
};

TEST_F(Followers, StateFollowerMirrorsTheLinkedStepAndAppliesItsSettingOnEveryActiveCall) {
    struct Case {
        int16_t linked;
        int16_t step;
        size_t settings;   // res_set_instance_state calls after the call
    };
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {5, 1, 3}, {-1, 1, 4}, {0, 0, 4}, {1, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linked);
        set16(task(7) + task_rec::step, c.linked);
        set16(t + task_rec::timer, 77);
        EXPECT_EQ(h.call(a02_model_follower, {t}), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), 0) << "cleared on every call";
        EXPECT_EQ(settings().size(), c.settings);
    }
    EXPECT_EQ(settings(), (std::vector<uint32_t>(5, 6u)));
    EXPECT_EQ(get16(m + scene_model_rec::flag_16), -1) << "a setting leaves the flag alone";
}

TEST_F(Followers, StateFollowerWithoutSettingClearsTheFlagAndWithoutModelTouchesNone) {
    struct Case {
        int16_t model_index, setting;
        int16_t flag;        // the flag of model 3 afterwards
    };
    const Case cases[] = {{3, -1, 0}, {3, -32768, 0}, {-1, 6, -1}, {-1, -1, -1}, {3, 0, -1}};
    set16(task(7) + task_rec::step, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model_index << " " << c.setting);
        svc->stage->calls.clear();
        set16(m + scene_model_rec::flag_16, -1);
        set16(t + task_rec::param_0c, c.model_index);
        set16(t + task_rec::param_0e, c.setting);
        h.call(a02_model_follower, {t});
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(m + scene_model_rec::flag_16), c.flag);
        EXPECT_EQ(settings(), c.model_index >= 0 && c.setting >= 0 ? std::vector<uint32_t>{static_cast<uint32_t>(c.setting)}
                                                                  : std::vector<uint32_t>{});
    }
}

TEST_F(Followers, StateFollowerLeavesTheModelAsItWasWhenTheLinkGoesIdle) {
    set16(task(7) + task_rec::step, 1);
    h.call(a02_model_follower, {t});
    set16(task(7) + task_rec::step, 0);
    set16(t + task_rec::param_0e, -1);
    mark_writes();
    h.call(a02_model_follower, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(m + scene_model_rec::flag_16), -1) << "no clear while the link is idle";
    EXPECT_EQ(settings().size(), 1u);
    EXPECT_EQ(writes_outside_stack(), 2u) << "only the timer and the step";
}

TEST_F(Followers, OneShotTriggersOnlyOnLinkedStepOneSeenInItsOwnStepZero) {
    struct Case {
        int16_t own, linked;
        int16_t step;
        size_t settings;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 2, 0, 0}, {0, -1, 0, 0}, {0, 5, 0, 0},
        {1, 1, 1, 0},            // done: later calls do nothing
        {2, 1, 2, 0}, {-1, 1, -1, 0},
        {0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " " << c.linked);
        set16(t + task_rec::step, c.own);
        set16(task(7) + task_rec::step, c.linked);
        set16(t + task_rec::timer, 99);
        h.call(a02_model_one_shot, {t});
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), 99) << "the timer is not touched";
        EXPECT_EQ(settings().size(), c.settings);
    }
    EXPECT_EQ(settings(), (std::vector<uint32_t>{6}));
}

TEST_F(Followers, OneShotMissesAStepOnePassedBetweenCalls) {
    for (int16_t linked : {0, 2, 5, 0}) {
        set16(task(7) + task_rec::step, linked);
        h.call(a02_model_one_shot, {t});
    }
    EXPECT_EQ(step_of(t), 0);
    EXPECT_TRUE(settings().empty());
}

TEST_F(Followers, OneShotModelChangeOnceByModelAndSetting) {
    struct Case {
        int16_t model_index, setting;
        int16_t flag;
        size_t settings;
    };
    const Case cases[] = {{3, -1, 0, 0}, {-1, 6, -1, 0}, {-5, -1, -1, 0}, {3, 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model_index << " " << c.setting);
        svc->stage->calls.clear();
        set16(m + scene_model_rec::flag_16, -1);
        set16(t + task_rec::param_0c, c.model_index);
        set16(t + task_rec::param_0e, c.setting);
        set16(t + task_rec::step, 0);
        set16(task(7) + task_rec::step, 1);
        h.call(a02_model_one_shot, {t});
        h.call(a02_model_one_shot, {t});
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(m + scene_model_rec::flag_16), c.flag);
        EXPECT_EQ(settings().size(), c.settings);
    }
}

}  // namespace
