// area15's two-sound set-up 0x8014039C and model binding task 0x80140938.
#include "tests/area/task_fixture.h"

namespace {

using psxhost::CallRecord;

constexpr uint32_t two_sound_setup = 0x8014039C, binding = 0x80140938;

class ModelTasks : public areatest::TaskTest {
protected:
    ModelTasks() : TaskTest(PSX_MODULE_DIR "/area15.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        m4 = svc->scene_model(4);
        set16(m4 + scene_model_rec::pos + 2, -321);
        set16(m4 + scene_model_rec::flag_16, 0x55);
    }
    void run(uint32_t routine) { EXPECT_EQ(h.call(routine, {t}), 0u); }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t t = 0, e = 0, m4 = 0;
};

TEST_F(ModelTasks, TheSetUpFinishesAtRateZeroOrStartsBothSounds) {
    struct Case {
        const char* what;
        int16_t rate, model;
        int16_t step, link, work14;
        bool finished;
    };
    const Case cases[] = {
        {"rate 0, model 4: finished", 0, 4, 1, -321, 0, true},
        {"rate 3, no model: sounds", 3, -1, 0, 77, -1, false},
        {"rate -2 counts as running", -2, 4, 0, -321, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        set16(t + task_rec::step, 5);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::link, 77);
        set16(t + task_rec::arg_0a, c.rate);
        set16(t + task_rec::arg, c.model);
        set16(e + scene_entry_rec::flags, 0x0102);
        set16(m4 + scene_model_rec::flag_16, 0x55);
        run(two_sound_setup);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(get16(t + task_rec::link), c.link);
        if (c.finished) {
            EXPECT_EQ(get16(t + task_rec::work_14), 0);
            EXPECT_EQ(get16(m4 + scene_model_rec::flag_16), 0);
            EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8102);
            ASSERT_EQ(count(res_refresh_scene_state), 1u);
            EXPECT_EQ(h.calls_to(res_refresh_scene_state)[0].arg(0), e) << "a0 left holding the entry";
            EXPECT_EQ(h.calls_to(res_refresh_scene_state)[0].arg(1), 4u);
            EXPECT_EQ(count(res_start_sound), 0u);
        } else {
            const auto s = h.calls_to(res_start_sound);
            ASSERT_EQ(s.size(), 2u);
            EXPECT_EQ(s[0].arg(0), 1u);
            EXPECT_EQ(s[0].arg(1), 0xB1u);
            EXPECT_EQ(s[1].arg(1), 0xB2u);
            EXPECT_EQ(get16(t + task_rec::work_14), static_cast<int16_t>(s[0].v0));
            EXPECT_EQ(get16(t + task_rec::work_16), static_cast<int16_t>(s[1].v0));
            EXPECT_EQ(get16(m4 + scene_model_rec::flag_16), 0x55);
            EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x0102);
            EXPECT_EQ(count(res_refresh_scene_state), 0u);
        }
    }
}

TEST_F(ModelTasks, EverySetUpCallStartsTwoMoreSounds) {
    set16(t + task_rec::arg_0a, 1);
    set16(t + task_rec::arg, -1);
    run(two_sound_setup);
    run(two_sound_setup);
    EXPECT_EQ(count(res_start_sound), 4u);
    EXPECT_EQ(count(res_stop_sound), 0u);
}

TEST_F(ModelTasks, AFinishedSetUpWithoutAModelWritesNoModelWord) {
    // Model -1 would name the 32 bytes below the table: its +0x16 is that entry's word.
    const uint32_t below = h.read32(gv_scene_models) - scene_model_rec::size + scene_model_rec::flag_16;
    h.write16(below, 0x1234);
    set16(t + task_rec::arg_0a, 0);
    set16(t + task_rec::arg, -1);
    run(two_sound_setup);
    EXPECT_EQ(h.read16(below), 0x1234);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags) & 0x8000, 0x8000);
    EXPECT_EQ(count(res_refresh_scene_state), 1u);
}

TEST_F(ModelTasks, TheBindingHandsItsModelOverAtEveryStep) {
    for (int16_t step : {0, 1, 2, -1}) {
        for (int16_t link : {5, -3}) {
            SCOPED_TRACE(testing::Message() << "step " << step << " link " << link);
            h.clear_records();
            set16(t + task_rec::step, step);
            set16(t + task_rec::link, link);
            h.set_reg(psxhost::reg::a3, 0xA3A3);
            run(binding);
            const auto c = h.calls_to(res_task_set_model);
            ASSERT_EQ(c.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(c[0].arg(0)), link);
            EXPECT_EQ(c[0].arg(1), e);
            EXPECT_EQ(c[0].arg(2), t + task_rec::arg_0e);
            EXPECT_EQ(c[0].arg(3), 0xA3A3u) << "a3 as left";
            EXPECT_EQ(step_of(t), step);
        }
    }
}

}  // namespace
