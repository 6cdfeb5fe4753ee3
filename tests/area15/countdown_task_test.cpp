// area15's countdown scene event task 0x8013FD2C: the idle sounds, the shaking countdown, the
// event, the 90-call sequence over the listed entries and the linked task's ramp.
#include "tests/area/task_fixture.h"

namespace {

constexpr uint32_t countdown = 0x8013FD2C;

class Countdown : public areatest::TaskTest {
protected:
    Countdown() : TaskTest(PSX_MODULE_DIR "/area15.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        l = task(10);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        set16(e + scene_entry_rec::model, -1);
        set16(e + scene_entry_rec::gate, 0);
        set16(t + task_rec::work_16, 5);     // delay
        set16(t + task_rec::work_14, 10);    // linked task 10
        for (int k = 0; k < 3; ++k) set16(t + task_rec::arg_0a + 2 * k, -1);
        set16(gv_player + actor_rec::touch_entry, 4);
    }
    void run() { EXPECT_EQ(h.call(countdown, {t}), 0u); }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t t = 0, l = 0, e = 0;
};

TEST_F(Countdown, OtherStepsDoNothing) {
    for (int16_t step : {2, 3, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        run();
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(Countdown, TheIdleBranchPlaysASoundOnEveryTenthFrame) {
    set16(e + scene_entry_rec::gate, -1);
    struct Case {
        uint32_t frame;
        size_t sounds;
    };
    const Case cases[] = {{20, 1}, {21, 0}, {29, 0}, {30, 1}, {0, 1}, {0xFFFFFFFB, 0}, {0xFFFFFFFA, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        h.clear_records();
        set16(gv_rand_seed, 0x0301);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        run();
        ASSERT_EQ(count(res_play_sound_at), c.sounds);
        EXPECT_EQ(h.read16(gv_rand_seed), c.sounds ? 0x0F06 : 0x0301);
        if (c.sounds) {
            EXPECT_EQ(h.calls_to(res_play_sound_at)[0].arg(0), 0xB5u + 3) << "bits 8-9 of 0x0F06";
            EXPECT_EQ(h.calls_to(res_play_sound_at)[0].arg(1), e);
        }
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(count(res_shake_camera), 0u);
    }
}

TEST_F(Countdown, SixShakesThenTheEventFires) {
    struct Case {
        int16_t model;
    };
    for (const Case& c : {Case{-1}, Case{4}}) {
        SCOPED_TRACE(c.model);
        h.clear_records();
        svc->calls.clear();
        const uint32_t m4 = svc->scene_model(4);
        set16(m4 + scene_model_rec::flag_16, 7);
        set16(e + scene_entry_rec::model, c.model);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 0);
        set16(e + scene_entry_rec::flags, 0x0102);
        h.write32(gv_main + main_rec::play_state, 1);
        for (int i = 0; i < 5; ++i) run();
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(count(res_start_vibration), 0u);
        run();
        EXPECT_EQ(count(res_shake_camera), 6u);
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8102);
        ASSERT_EQ(count(res_start_vibration), 1u);
        const auto v = h.calls_to(res_start_vibration)[0];
        EXPECT_EQ(v.arg(0), 0u);
        EXPECT_EQ(v.arg(1), 1u);
        EXPECT_EQ(v.arg(2), 3u);
        EXPECT_EQ(items(), (std::vector<uint32_t>{0}));
        EXPECT_EQ(h.read32(gv_main + main_rec::play_state), 7u);
        EXPECT_EQ(get16(gv_player + actor_rec::touch_entry), -1);
        EXPECT_EQ(count(res_model_at_point), c.model < 0 ? 0u : 1u);
        EXPECT_EQ(get16(m4 + scene_model_rec::flag_16), c.model < 0 ? 7 : 0);
        if (c.model >= 0) {
            const auto m = h.calls_to(res_model_at_point)[0];
            EXPECT_EQ(m.arg(0), e);
            EXPECT_EQ(m.arg(1), 4u);
            EXPECT_EQ(m.arg(2), 1u);
        }
    }
}

TEST_F(Countdown, TheSequenceSwaysTheListedEntriesAndRampsTheLinkedTask) {
    const uint32_t a = svc->scene_entry(6), b = svc->scene_entry(7);
    set16(t + task_rec::arg_0a, 6);
    set16(t + task_rec::arg, -1);
    set16(t + task_rec::arg_0e, 7);
    set16(a + 0x2C, 0);
    set16(b + 0x2C, 3);
    set16(b + 0x1C, 0xFFFF);
    set16(a + scene_entry_rec::flags, 0x1236);
    set16(b + scene_entry_rec::flags, 0x4562);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    for (int16_t want : {-1, -2, -3}) {
        run();
        EXPECT_EQ(get16(a + 0x2C), want);
    }
    EXPECT_EQ(get16(b + 0x2C), 6);
    EXPECT_EQ(h.read16(b + 0x1C), 2) << "the third slot's count, 16 bits";
    EXPECT_EQ(h.read16(a + 0x1C), 0) << "only the third slot counts";
    for (int16_t n = 4; n <= 90; ++n) {
        run();
        if (n == 45) {
            EXPECT_EQ(get16(l + task_rec::arg_0a), 5);
        }
        if (n == 89) {
            EXPECT_EQ(get16(l + task_rec::arg_0a), 1) << "10 - 890 / 90 toward zero";
        }
    }
    EXPECT_EQ(get16(l + task_rec::arg_0a), 0);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(h.read16(a + scene_entry_rec::flags), 0x1236);
    set16(l + task_rec::arg_0a, 9);
    run();   // the 91st
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(l + task_rec::arg_0a), 0);
    EXPECT_EQ(h.read16(a + scene_entry_rec::flags), 0x1231);
    EXPECT_EQ(h.read16(b + scene_entry_rec::flags), 0x4561);
    EXPECT_EQ(get16(a + 0x2C), -90) << "the last call moves nothing";
}

TEST_F(Countdown, ANegativeLinkRampsNothingAndANegativeValueRampsUp) {
    struct Case {
        int16_t link, t, want;
    };
    // T = -1 names no task; T as a count goes from T down to 0 (here from a linked index 12).
    const Case cases[] = {{12, 1, 12}, {12, 45, 6}, {12, 90, 0}, {12, 8, 12 - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const uint32_t lt = task(static_cast<unsigned>(c.link));
        set16(t + task_rec::work_14, c.link);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, c.t - 1);
        run();
        EXPECT_EQ(get16(lt + task_rec::arg_0a), c.want);
    }
    set16(t + task_rec::work_14, -1);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 10);
    mark_writes();
    run();
    EXPECT_EQ(writes_outside_stack(), 1u) << "the timer alone";
}

}  // namespace
