// area02's event trigger task (0x8013D08C, and area12's at 0x80140590): the linked counter
// against its limit with event word 8 arms it, event word 0 starts its two scripts and,
// outside game mode 19, an event item when there is an item number and play state 7 - in
// area02 only with the item, in area12 without it too; each carrier loaded alone.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area02/task_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a02test;

namespace {

struct TriggerCarrier {
    const char* module;   // the deliverable's file
    const char* name;
    uint32_t trigger;
    std::vector<uint32_t> wrappers;
    bool state_without_item;   // play state 7 also when no item is requested
};
const TriggerCarrier kTriggers[] = {
    {PSX_MODULE_DIR "/area02.so", "area02", a02_event_trigger, {0x8013D140, 0x8013D14C, 0x8013D17C}, false},
    {PSX_MODULE_DIR "/area12.so", "area12", 0x80140590, {0x80140644, 0x80140650, 0x80140680}, true},
};
std::string carrier_name(const testing::TestParamInfo<TriggerCarrier>& info) { return info.param.name; }

class EventTrigger : public A02TaskTest, public testing::WithParamInterface<TriggerCarrier> {
protected:
    EventTrigger() : A02TaskTest(GetParam().module) {}
    void SetUp() override {
        A02TaskTest::SetUp();
        t = task(3);
        set16(t + task_rec::link, 6);
        set16(t + task_rec::param_0c, 2);
        set16(t + task_rec::param_0e, 40);
        set16(t + task_rec::param_10, 41);
        h.write32(kPlayState, 0x55);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(GetParam().trigger, {t});
    }
    uint32_t t = 0;
};

TEST_P(EventTrigger, ArmsOnceTheLinkedCounterPassesTheLimitWithEventWordEight) {
    struct Case {
        int16_t limit, counter;
        uint16_t event_word;
        int16_t step;
    };
    const Case cases[] = {
        {5, 5, 8, 0},            // equal does not pass
        {5, 6, 8, 1},
        {5, 6, 7, 0},            // the event word must be 8
        {5, 6, 0, 0},
        {5, 6, 9, 0},
        {-3, -3, 8, 0},
        {-3, -2, 8, 1},
        {-1, -32768, 8, 0},      // signed halfwords
        {-2, 32767, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.counter << " " << c.event_word);
        set16(t + task_rec::param_0a, c.limit);
        set16(task(6) + task_rec::work_16, c.counter);
        h.write16(kEventWord, c.event_word);
        EXPECT_EQ(run(0), 0u);
        EXPECT_EQ(step_of(t), c.step);
    }
    EXPECT_TRUE(svc->of(res_start_script).empty());
    EXPECT_TRUE(svc->of(res_select_event_item).empty());
    EXPECT_EQ(h.read32(kPlayState), 0x55u);
}

TEST_P(EventTrigger, ArmedWaitsForEventWordZeroThenStartsBothScriptsWithTheTask) {
    for (uint16_t w : {8, 1, 0xFFFF}) {
        h.write16(kEventWord, w);
        run(1);
        EXPECT_EQ(step_of(t), 1) << w;
    }
    EXPECT_TRUE(svc->of(res_start_script).empty());
    h.write16(kEventWord, 0);
    EXPECT_EQ(run(1), 0u);
    EXPECT_EQ(step_of(t), 2);
    const auto scripts = svc->of(res_start_script);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].args[0], 40u);
    EXPECT_EQ(scripts[0].args[1], t);
    EXPECT_EQ(scripts[1].args[0], 41u);
    EXPECT_EQ(scripts[1].args[1], t);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_start_script, res_start_script, res_select_event_item}));
}

TEST_P(EventTrigger, SelectsItemParamMinusOneOutsideGameModeNineteen) {
    struct Case {
        uint16_t game_mode;
        int16_t item_plus_one;
        std::vector<uint32_t> items;
        uint32_t play_state;
    };
    const Case cases[] = {
        {0, 1, {0}, 7},
        {0, 5, {4}, 7},
        {18, 2, {1}, 7},
        {20, 2, {1}, 7},
        {19, 5, {}, 0x55},        // scripts, no item
        {19, 0, {}, 0x55},
        {0, 0, {}, 0},            // 0: the carrier's play state without an item
        {0, -1, {}, 0},
        {0, -32768, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game_mode << " " << c.item_plus_one);
        svc->calls.clear();
        h.write32(kPlayState, 0x55);
        h.write16(kGameMode, c.game_mode);
        h.write16(kEventWord, 0);
        set16(t + task_rec::param_0c, c.item_plus_one);
        run(1);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(svc->of(res_start_script).size(), 2u);
        EXPECT_EQ(firsts(res_select_event_item), c.items);
        const bool without = c.play_state == 0;
        EXPECT_EQ(h.read32(kPlayState), without ? (GetParam().state_without_item ? 7u : 0x55u) : c.play_state);
    }
}

TEST_P(EventTrigger, NegativeScriptNumbersGoOutSignExtended) {
    set16(t + task_rec::param_0e, -2);
    set16(t + task_rec::param_10, -32768);
    h.write16(kEventWord, 0);
    run(1);
    EXPECT_EQ(firsts(res_start_script), (std::vector<uint32_t>{0xFFFFFFFEu, 0xFFFF8000u}));
}

TEST_P(EventTrigger, StepTwoAndUnknownStepsDoNothing) {
    set16(t + task_rec::param_0a, 0);
    set16(task(6) + task_rec::work_16, 9);
    set16(t + task_rec::timer, 0x1234);
    for (uint16_t w : {0, 8}) {
        h.write16(kEventWord, w);
        for (int16_t s : {2, 3, -1, 0x7FFF}) {
            set16(t + task_rec::step, s);
            mark_writes();
            h.call(GetParam().trigger, {t});
            EXPECT_EQ(writes_outside_stack(), 0u) << s;
            EXPECT_EQ(step_of(t), s);
        }
    }
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(get16(t + task_rec::timer), 0x1234);
}

TEST_P(EventTrigger, ExportsItsReturnPoints) {
    const ExportedRoutine trigger = {GetParam().trigger, GetParam().wrappers};
    expect_exports(*h.modules().back(), trigger);
    expect_refusals(h, trigger);
}

INSTANTIATE_TEST_SUITE_P(Carriers, EventTrigger, testing::ValuesIn(kTriggers), carrier_name);

}  // namespace
