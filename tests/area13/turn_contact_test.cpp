// area13's quarter-turn task (0x8013F6FC) and contact task (0x8013FA8C).
#include "tests/area13/task_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

class QuarterTurn : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        t = task(3);
        set16(t + task_rec::entry, 2);
        e = set_entry(2, 0, 0, 0x40, 0x100, 0x200, 0x80, 5);
    }
    int16_t angle_passed() const { return s16arg(res_task_update_entry, 2); }
    uint32_t t = 0, e = 0;
};

TEST_F(QuarterTurn, EitherTriggerWordStartsTheTurnWithoutAnUpdate) {
    struct Case {
        int16_t a, b;
        bool starts;
    };
    const Case cases[] = {{0, 0, false}, {0, -1, true}, {5, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 0x55);
        set16(t + task_rec::link, 0);
        set16(e + scene_entry_rec::flags, 0x0012);
        set16(e + 4, 0x40);
        set16(e + area13_tasks::entry_trigger_a, c.a);
        set16(e + area13_tasks::entry_trigger_b, c.b);
        run(quarter_turn, t);
        EXPECT_EQ(step_of(t), c.starts ? 1 : 0);
        EXPECT_EQ(get16(t + task_rec::timer), c.starts ? 0 : 0x55);
        EXPECT_EQ(get16(t + task_rec::link), c.starts ? 7 : 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), c.starts ? 0x8012u : 0x0012u);
        EXPECT_EQ(get16(e + 4), c.starts ? 0 : 0x40) << "base z back by half the z extent";
    }
    EXPECT_EQ(count(res_task_update_entry), 0u);
}

TEST_F(QuarterTurn, TurnsInEightCallsThenHoldsTheFinalAngle) {
    set16(e + area13_tasks::entry_trigger_a, 1);
    run(quarter_turn, t);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        run(quarter_turn, t);
        ASSERT_EQ(count(res_task_update_entry), static_cast<size_t>(k));
        EXPECT_EQ(angle_passed(), std::min(0x80 * k, 0x400));
        EXPECT_EQ(s16arg(res_task_update_entry, 0), 7);
        EXPECT_EQ(s16arg(res_task_update_entry, 1), 5);
        EXPECT_EQ(step_of(t), k < 8 ? 1 : 2);
    }
    // Code 7 on base (0, 0, 0) after the start, extents (0x100, 0x200, 0x80).
    EXPECT_EQ(get16(e + 0x0A), 0x100);
    EXPECT_EQ(get16(e + 0x02), 0x80);
    EXPECT_EQ(get16(e + 0x04), -0x100);
    EXPECT_EQ(get16(e + 0x08), 0x100);
    EXPECT_EQ(get16(e + 0x06), 0x100);
    EXPECT_EQ(get16(e + 0x00), 0);
    EXPECT_EQ(get16(e + area13_tasks::entry_rate), 0x20);
}

TEST_F(QuarterTurn, TheEndTurnsTheBoxByTheCode) {
    struct Case {
        int16_t code;
        int16_t x, y, z, ex, ey, ez;   // after
    };
    // Before: base (10, 20, 30), extents (40, -7, 60); half(-7) = -3, twice.
    const Case cases[] = {
        {2, 13, 60, 30, -3, 80, 60},  {3, 7, 60, 30, -3, 80, 60},   {6, 10, 80, 27, 40, 120, -3},
        {7, 10, 80, 33, 40, 120, -3}, {4, 10, 20, 30, 40, -7, 60},  {0, 10, 20, 30, 40, -7, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        set_entry(2, 10, 20, 30, 40, -7, 60, -1);
        set16(e + area13_tasks::entry_rate, 1);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 0x380);
        set16(t + task_rec::link, c.code);
        run(quarter_turn, t);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(get16(e + 0), c.x);
        EXPECT_EQ(get16(e + 2), c.y);
        EXPECT_EQ(get16(e + 4), c.z);
        EXPECT_EQ(get16(e + 6), c.ex);
        EXPECT_EQ(get16(e + 8), c.ey);
        EXPECT_EQ(get16(e + 10), c.ez);
        EXPECT_EQ(get16(e + area13_tasks::entry_rate), 0x20);
        EXPECT_EQ(s16arg(res_task_update_entry, 0), c.code);
        EXPECT_EQ(s16arg(res_task_update_entry, 1), -1);
        EXPECT_EQ(angle_passed(), 0x400);
    }
}

TEST_F(QuarterTurn, TheAngleIsComparedAsASignedHalfword) {
    struct Case {
        uint16_t timer;
        int16_t step_after;
        uint16_t passed;
    };
    const Case cases[] = {{0x37F, 1, 0x3FF}, {0x380, 2, 0x400}, {0x7F7F, 2, 0x400}, {0x7F80, 1, 0x8000}, {0xFF80, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::link, 9);
        run(quarter_turn, t);
        EXPECT_EQ(step_of(t), c.step_after);
        EXPECT_EQ(last_arg(res_task_update_entry, 2) & 0xFFFF, c.passed);
    }
}

TEST_F(QuarterTurn, OtherStepsDoNothing) {
    for (int16_t step : {3, -1, 0x7FFF}) {
        set16(t + task_rec::step, step);
        set16(e + area13_tasks::entry_trigger_a, 1);
        mark_writes();
        run(quarter_turn, t);
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
    EXPECT_EQ(count(res_task_update_entry), 0u);
}

// ---- the contact task ----

class Contact : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        t = task(4);
        set16(t + task_rec::entry, 1);
        set16(t + task_rec::arg_0a, 6);
        e = set_entry(1, 100, -50, 300, 6, 20, 8, 3);
        s = set_entry(6, 100, -50, 300, 0, 0, 0, -1);
        set16(model(3) + scene_model_rec::value_16, 0x77);
    }
    void place_s(int16_t x, int16_t y, int16_t z) {
        set16(s + 0, x);
        set16(s + 2, y);
        set16(s + 4, z);
    }
    uint32_t t = 0, e = 0, s = 0;
};

TEST_F(Contact, TheSecondEntryMustLieStrictlyInsideTheBox) {
    struct Case {
        const char* what;
        int16_t dx, dy, dz;
        bool triggers;
    };
    const Case cases[] = {
        {"centre", 0, 0, 0, true},
        {"x last inside", 5, 0, 0, true},
        {"x at the extent", 6, 0, 0, false},
        {"x below, by its absolute value", -5, 0, 0, true},
        {"x below at the extent", -6, 0, 0, false},
        {"z last inside", 0, 0, -7, true},
        {"z at the extent", 0, 0, 8, false},
        {"y widened by 0x80: last inside", 0, 20 + 0x7F, 0, true},
        {"y at the widened extent", 0, -(20 + 0x80), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, 0);
        place_s(100 + c.dx, -50 + c.dy, 300 + c.dz);
        const size_t before = count(res_shake_camera);
        run(contact, t);
        EXPECT_EQ(step_of(t), c.triggers ? 1 : 0);
        EXPECT_EQ(count(res_shake_camera), before + (c.triggers ? 1 : 0));
    }
}

TEST_F(Contact, TheTriggerShakesMarksAndHandsBothEntriesOver) {
    set16(e + scene_entry_rec::flags, 0x0002);
    set16(s + scene_entry_rec::flags, 0x0101);
    run(contact, t);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(h.call_sequence(),
              (std::vector<uint32_t>{res_shake_camera, res_start_vibration, res_model_at_point, res_model_at_point}));
    psxhost::Recorded<CallRecord> calls{"the shake, vibration and model calls"};
    for (uint32_t pc : {res_shake_camera, res_start_vibration}) calls.push_back(h.calls_to(pc).at(0));
    for (const CallRecord& c : h.calls_to(res_model_at_point)) calls.push_back(c);
    EXPECT_EQ(calls[0].arg(0), 0u);
    EXPECT_EQ((std::vector<uint32_t>{calls[1].arg(0), calls[1].arg(1), calls[1].arg(2)}), (std::vector<uint32_t>{0, 1, 3}));
    EXPECT_EQ((std::vector<uint32_t>{calls[2].arg(0), calls[2].arg(1), calls[2].arg(2)}), (std::vector<uint32_t>{e, 3, 1}));
    EXPECT_EQ((std::vector<uint32_t>{calls[3].arg(0), calls[3].arg(1), calls[3].arg(2)}),
              (std::vector<uint32_t>{s, 0xFFFFFFFFu, 1}))
        << "S without a model is still handed over";
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8002u);
    EXPECT_EQ(h.read16(s + scene_entry_rec::flags), 0x8101u);
    EXPECT_EQ(get16(model(3) + scene_model_rec::value_16), 0);
    EXPECT_EQ(svc->of(res_model_at_point).size(), 2u);
    EXPECT_EQ(svc->of(res_model_at_point)[0].points.at(0).z, 300) << "E's base point at the call";

    mark_writes();
    run(contact, t);
    EXPECT_EQ(writes_outside_stack(), 0u) << "triggered for good";
    EXPECT_EQ(count(res_model_at_point), 2u);
}

TEST_F(Contact, ANegativeSecondEntryDisablesTheTask) {
    set16(t + task_rec::arg_0a, -1);
    mark_writes();
    run(contact, t);
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(count(res_shake_camera), 0u);
}

}  // namespace
