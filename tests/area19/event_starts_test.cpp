// area19's event-start task handlers: the linked event start (0x8013D9A4) and the three
// script starts (0x8013DD08 by the link flag, 0x8013DDD8 on step 1, 0x8013DE90 with a height
// change).
#include <cstdint>
#include <vector>

#include "tests/area19/area19_fixture.h"

using namespace psxhost;
using namespace a19test;

namespace {

class LinkedEvent : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(2, 1, -1);
        set16(t + task_rec::link, 5);
        set16(t + task_rec::arg_0a, 3);
    }
};

TEST_F(LinkedEvent, WaitsForItsLinkedTaskAtStepOne) {
    struct Case {
        const char* what;
        int16_t link, own, linked;
    } cases[] = {{"no link", -1, 0, 1}, {"own step 1", 5, 1, 1}, {"own step -1", 5, -1, 1},
                 {"linked at 0", 5, 0, 0}, {"linked at 2", 5, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::link, c.link);
        set16(t + task_rec::step, c.own);
        set16(task(5) + task_rec::step, c.linked);
        mark_writes();
        EXPECT_EQ(run(linked_event_task, t), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_EQ(step_of(t), c.own);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(LinkedEvent, StartsTheItemBeforeItsNumberAndSetsThePlayState) {
    struct Case {
        int16_t number;
        uint32_t item;
    } cases[] = {{3, 2}, {1, 0}, {0, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::arg_0a, c.number);
        set16(task(5) + task_rec::step, 1);
        h.write32(kPlayState, 0);
        int16_t step_at_call = -100;
        uint32_t state_at_call = 99;
        h.stand_in(res_select_event_item, [&](Host& host) {
            step_at_call = step_of(t);
            state_at_call = host.read32(kPlayState);
            host.ret(0);
        }, "res_select_event_item");
        h.clear_records();
        EXPECT_EQ(run(linked_event_task, t), 0u);
        expect_calls(h.calls(), {{res_select_event_item, {c.item, t}}});
        EXPECT_EQ(step_at_call, 1);
        EXPECT_EQ(state_at_call, 0u);
        EXPECT_EQ(h.read32(kPlayState), linked_event_play_state);
        EXPECT_EQ(step_of(t), 1);
    }
}

class ScriptStarts : public A19Test {
protected:
    void SetUp() override {
        A19Test::SetUp();
        use_task(3, 4, 6);
        set16(t + task_rec::arg, 41);
        set16(e + scene_entry_rec::flags, 0x1234);
        h.write16(e + 0x12, 0xA3C5);
        set16(e + 0x14, 77);
    }
};

// The event writes of 0x8013DD08 and 0x8013DDD8: +0x14 := T.arg_0a, the +0x12 nibble 4 when
// T.arg_0a has one of bits 1-3, else 5; the other twelve bits stay.
TEST_F(ScriptStarts, EventNibbleByTheArgument) {
    struct Case {
        int16_t arg;
        uint16_t nibble;
    } cases[] = {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 4}, {8, 4}, {0xE, 4}, {0x10, 5}, {0x11, 5}, {0x12, 4}, {-1, 4}};
    for (uint32_t handler : {link_event_task, step_event_task}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(handler) << " arg " << c.arg);
            set16(t + task_rec::link, 1);
            set16(t + task_rec::step, 1);
            set16(t + task_rec::arg_0a, c.arg);
            h.write16(e + 0x12, 0xA3C5);
            h.clear_records();
            EXPECT_EQ(run(handler, t), 0u);
            EXPECT_EQ(h.read16(e + 0x12), 0xA0C5 | (c.nibble << 8));
            EXPECT_EQ(get16(e + 0x14), c.arg);
            EXPECT_EQ(step_of(t), 2);
            expect_calls(h.calls(), {{res_start_script, {41, t}}});
        }
    }
}

TEST_F(ScriptStarts, LinkFlagChoosesRestOrEvent) {
    set16(t + task_rec::timer, 9);
    set16(t + task_rec::link, 0);
    set16(t + task_rec::step, 3);
    EXPECT_EQ(run(link_event_task, t), 0u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(e + 0x14), 0);
    EXPECT_EQ(h.read16(e + 0x12), 0xA0C5);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x1231) << "mode 1";
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_TRUE(h.call_sequence().empty());

    set16(t + task_rec::timer, 9);
    set16(t + task_rec::link, -4);
    set16(t + task_rec::arg_0a, 2);
    h.write16(e + 0x12, 0xA3C5);
    EXPECT_EQ(run(link_event_task, t), 0u);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(h.read16(e + 0x12), 0xA4C5);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(h.calls_to(res_start_script).size(), 1u);
}

TEST_F(ScriptStarts, StepOneStartOnlyActsAtStepsZeroAndOne) {
    set16(t + task_rec::timer, 9);
    for (int16_t s : {2, -1, 5}) {
        SCOPED_TRACE(s);
        set16(t + task_rec::step, s);
        mark_writes();
        EXPECT_EQ(run(step_event_task, t), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
    set16(t + task_rec::step, 0);
    EXPECT_EQ(run(step_event_task, t), 0u);
    EXPECT_EQ(get16(e + 0x14), 0) << "step 0 clears +0x14";
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(h.read16(e + 0x12), 0xA3C5);
    EXPECT_TRUE(h.call_sequence().empty());
    set16(t + task_rec::step, 1);
    set16(t + task_rec::arg_0a, 1);
    EXPECT_EQ(run(step_event_task, t), 0u);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 9) << "the timer is not touched";
}

// 0x8013DE90: the event raises E and its model by T.arg_10 (16 bits) after the script; the
// rest state sets +0x14 := 1 and the nibble 5. Mode 1 and timer 0 either way.
TEST_F(ScriptStarts, HeightChangeByTheLinkFlag) {
    struct Case {
        const char* what;
        int model;
        int16_t offset;
    } cases[] = {{"with a model", 6, -32}, {"with a model, up", 6, 40}, {"no model", -1, -32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(e + scene_entry_rec::model, c.model);
        set16(e + scene_entry_rec::pos + 2, 100);
        set16(m + scene_model_rec::pos + 2, -7);
        set16(m + scene_model_rec::flag_16, -1);
        set16(t + task_rec::link, 1);
        set16(t + task_rec::arg_10, c.offset);
        set16(t + task_rec::timer, 9);
        h.write16(e + 0x12, 0xA3C5);
        int16_t step_at_script = -100;
        h.stand_in(res_start_script, [&](Host& host) { step_at_script = step_of(t); host.ret(0); }, "res_start_script");
        EXPECT_EQ(run(raise_event_task, t), 0u);
        EXPECT_EQ(step_at_script, 2) << "the step is written first";
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(get16(e + scene_entry_rec::pos + 2), 100 + c.offset);
        EXPECT_EQ(h.read16(e + 0x12), 0xA0C5);
        EXPECT_EQ(get16(m + scene_model_rec::pos + 2), c.model >= 0 ? -7 + c.offset : -7);
        EXPECT_EQ(flag16(m), c.model >= 0 ? 0 : -1);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(mode_of(e), scene_mode_hold);
    }
    set16(e + scene_entry_rec::model, 6);
    set16(t + task_rec::link, 0);
    set16(t + task_rec::timer, 9);
    set16(t + task_rec::step, 2);
    h.write16(e + 0x12, 0xA3C5);
    h.clear_records();
    EXPECT_EQ(run(raise_event_task, t), 0u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(e + 0x14), 1);
    EXPECT_EQ(h.read16(e + 0x12), 0xA5C5);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_TRUE(h.call_sequence().empty());
}

}  // namespace
