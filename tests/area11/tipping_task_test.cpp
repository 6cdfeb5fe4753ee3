// area11's tipping model: the set-up 0x801408E0 and the step 0x801409F8 (task_rec T, its
// scene entry E, the linked task L = tasks[T +0x12] whose timer fires it, the model
// gv_scene_models[T +0x0C] turned to minus the tip angle T.timer about z).
#include <cstdint>
#include <vector>

#include "tests/area11/task_fixture.h"

using namespace psxhost;
using namespace a11test;

namespace {

constexpr int16_t kEntry = 4, kModel = 2, kLinked = 5;

class Tipping : public A11TaskTest {
protected:
    void SetUp() override {
        A11TaskTest::SetUp();
        t = task(3);
        l = task(kLinked);
        e = entry(kEntry);
        m = model(kModel);
        set16(t + task_rec::entry, kEntry);
        set16(t + task_rec::work, kLinked);
        set16(t + task_rec::arg, kModel);
        set16(t + task_rec::link, 0x100);             // the speed
        // base position, vector
        set16(e + 0x00, 1000);
        set16(e + 0x02, -50);
        set16(e + 0x04, 700);
        set16(e + 0x06, 0x30);
        set16(e + 0x08, 0x10);
        set16(e + scene_entry_rec::flags, 0x8013);
        identity = rotation(matrix_of(m));
    }
    void fire() { set16(l + task_rec::timer, 1); }
    int16_t angle() { return get16(t + task_rec::timer); }
    // The rest rule's result on the set-up's entry: x = current x - w + 0x40, w = 0x40, h + 2w.
    void expect_rest_shape(int16_t cur_x, int16_t w, int16_t hgt) {
        EXPECT_EQ(get16(e + 0x00), static_cast<int16_t>(cur_x - w + 0x40));
        EXPECT_EQ(get16(e + 0x06), 0x40);
        EXPECT_EQ(get16(e + 0x08), static_cast<int16_t>(hgt + 2 * w));
    }
    uint32_t t = 0, l = 0, e = 0, m = 0;
    std::array<uint16_t, 9> identity{};
};

TEST_F(Tipping, ExportsItsReturnPoints) {
    for (const ExportedRoutine& r : {ExportedRoutine{a11_tip_setup, {0x801409D4}},
                                     ExportedRoutine{a11_tip_step, {0x80140AC4, 0x80140B60}}}) {
        expect_exports(module(), r);
        expect_refusals(h, r);
    }
}

TEST_F(Tipping, SetUpBeforeTheTriggerWaits) {
    set16(t + task_rec::timer, 0x123);
    mark_writes();
    EXPECT_EQ(h.call(a11_tip_setup, {t}), 0u);
    EXPECT_EQ(step_of(t), a11_tip_wait_step);
    EXPECT_EQ(angle(), 0);
    EXPECT_EQ(get16(e + 0x24), 1000);
    EXPECT_EQ(get16(e + 0x26), -50);
    EXPECT_EQ(get16(e + 0x28), 700);
    EXPECT_EQ(get16(e + 0x00), 1000) << "the entry is not reshaped";
    EXPECT_EQ(get16(e + 0x06), 0x30);
    EXPECT_TRUE(h.calls_to(res_make_rot_matrix).empty());
    EXPECT_EQ(rotation(matrix_of(m)), identity);
    EXPECT_EQ(writes_outside_stack(), 5u) << "three position halfwords, the step and the angle";
}

// Fired already: at rest at once, the entry reshaped (its flags as they were) and the model
// turned a quarter turn; without a model only the turn is skipped.
TEST_F(Tipping, SetUpAfterTheTriggerRestsAtOnce) {
    for (int16_t model_index : {kModel, static_cast<int16_t>(-1)}) {
        SCOPED_TRACE(model_index);
        h.clear_records();
        set16(t + task_rec::arg, model_index);
        set16(e + 0x06, 0x30);
        set16(e + 0x08, 0x10);
        set16(e + 0x00, 1000);
        set16(e + 0x24, 0x5555);
        fire();
        h.set_reg(reg::s0, 0x5A0);
        EXPECT_EQ(h.call(a11_tip_setup, {t}), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(step_of(t), a11_tip_rest_step);
        EXPECT_EQ(angle(), 0x400);
        expect_rest_shape(1000, 0x30, 0x10);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8013u);
        if (model_index >= 0) {
            expect_calls(h.calls_to(res_make_rot_matrix), {{res_make_rot_matrix, {kDefaultStackTop - 32 + 16, matrix_of(m)}}});
            EXPECT_EQ(rotation(matrix_of(m)), rotation_of(0, 0, -0x400));
        } else {
            EXPECT_TRUE(h.calls_to(res_make_rot_matrix).empty());
        }
    }
}

// Speed 0x100 from step 4: the trigger changes only the step; then 0x100, 0x200, 0x300 (the
// sound), 0x400 (not yet at rest), 0x500 held at 0x400 with step 1, the rest rule and bit 15
// cleared; the model follows on every step-5 call; at rest nothing moves.
TEST_F(Tipping, TipsAQuarterTurnAndComesToRest) {
    h.call(a11_tip_setup, {t});
    h.call(a11_tip_step, {t});
    EXPECT_EQ(step_of(t), a11_tip_wait_step) << "not fired";
    fire();
    h.clear_records();
    h.call(a11_tip_step, {t});
    EXPECT_EQ(step_of(t), a11_tip_moving_step);
    EXPECT_EQ(angle(), 0) << "the angle moves from the next call on";
    EXPECT_TRUE(h.call_sequence().empty());
    struct Row {
        int16_t angle, step;
        bool sound;
    };
    const Row rows[] = {{0x100, 5, false}, {0x200, 5, false}, {0x300, 5, true}, {0x400, 5, false}, {0x400, 1, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i + 1);
        svc->audio->played.clear();
        h.clear_records();
        EXPECT_EQ(h.call(a11_tip_step, {t}), 0u);
        EXPECT_EQ(angle(), rows[i].angle);
        EXPECT_EQ(step_of(t), rows[i].step);
        EXPECT_EQ(one_shots(), rows[i].sound ? std::vector<uint32_t>{a11_tip_sound} : std::vector<uint32_t>{});
        EXPECT_EQ(h.calls_to(res_make_rot_matrix).size(), 1u);
        const std::array<uint16_t, 9> now = rotation(matrix_of(m));
        EXPECT_EQ(now, rotation_of(0, 0, static_cast<int16_t>(-rows[i].angle)));
        if (rows[i].step == 5) {
            EXPECT_EQ(get16(e + 0x06), 0x30) << "not reshaped before the rest";
            EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8013u);
        }
    }
    expect_rest_shape(1000, 0x30, 0x10);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x0013u) << "bit 15 cleared, the rest kept";
    h.clear_records();
    mark_writes();
    h.call(a11_tip_step, {t});
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(writes_outside_stack(), 0u);
}

// The sound plays only when the new angle is exactly 3 x the speed; the rest test is for an
// angle past 0x400 (a wrapped negative angle is not); a negative model index skips only the
// turn.
TEST_F(Tipping, StepFiveEdges) {
    struct Case {
        const char* what;
        int16_t angle, speed, model;
        int16_t after, step;
        bool sound, turned;
    };
    const Case cases[] = {
        {"3 x speed", 0x200, 0x100, kModel, 0x300, 5, true, true},
        {"not from 0: 3 x speed missed", 0x50, 0x100, kModel, 0x150, 5, false, true},
        {"exactly 0x400", 0x3F0, 0x10, kModel, 0x400, 5, false, true},
        {"0x401: at rest", 0x3F1, 0x10, kModel, 0x400, 1, false, true},
        {"speed 0: 0 is 3 x 0", 0, 0, kModel, 0, 5, true, true},
        {"wraps negative", 0x7FF0, 0x20, kModel, -0x7FF0, 5, false, true},
        {"no model", 0x2F0, 0x20, -1, 0x310, 5, false, false},
        {"no model, at rest", 0x3F0, 0x20, -1, 0x400, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->audio->played.clear();
        set16(t + task_rec::step, 5);
        set16(t + task_rec::timer, c.angle);
        set16(t + task_rec::link, c.speed);
        set16(t + task_rec::arg, c.model);
        set16(e + 0x06, 0x30);
        set16(e + 0x08, 0x10);
        set16(e + 0x24, 900);
        h.call(a11_tip_step, {t});
        EXPECT_EQ(angle(), c.after);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(one_shots().size(), c.sound ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_make_rot_matrix).size(), c.turned ? 1u : 0u);
        if (c.step == 1) expect_rest_shape(900, 0x30, 0x10);
    }
}

// The rest rule in 16 bits.
TEST_F(Tipping, RestRuleWraps) {
    set16(t + task_rec::step, 5);
    set16(t + task_rec::timer, 0x400);
    set16(e + 0x24, -32768);
    set16(e + 0x06, 0x50);
    set16(e + 0x08, 32767);
    h.call(a11_tip_step, {t});
    EXPECT_EQ(get16(e + 0x00), static_cast<int16_t>(-32768 - 0x50 + 0x40));
    EXPECT_EQ(get16(e + 0x08), static_cast<int16_t>(32767 + 0xA0));
}

// Steps other than 4 and 5 do nothing, also before the set-up.
TEST_F(Tipping, OtherStepsDoNothing) {
    fire();
    for (int16_t step : {0, 1, 2, 3, 6, -1}) {
        SCOPED_TRACE(step);
        set16(t + task_rec::step, step);
        h.clear_records();
        mark_writes();
        EXPECT_EQ(h.call(a11_tip_step, {t}), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

}  // namespace
