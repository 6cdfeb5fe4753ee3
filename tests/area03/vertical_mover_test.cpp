// area03's vertical mover task (0x80143E54): travel out and home with the clamp, the travel
// loop and its arrival, and the model sync.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"

using namespace psxhost;
using namespace a03test;

namespace {

constexpr uint32_t kPosY = scene_entry_rec::pos + 2;
constexpr uint32_t kHomeY = scene_entry_rec::leg_start + 2;

class VerticalMover : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(4);
        e = entry(3);
        m = model(7);
        set16(t + task_rec::entry, 3);
        set16(t + task_rec::link, 2);
        set16(t + task_rec::arg_0a, -1000);              // far height = home - 1000
        set16(t + task_rec::arg, 300);                   // out speed
        set16(t + task_rec::arg_0e, 250);                // home speed
        set16(t + task_rec::work_16, -1);
        set16(e + scene_entry_rec::model, 7);
        set16(e + kHomeY, 0);
        set16(e + kPosY, 0);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(vertical_mover_task, {t});
    }
    uint32_t t = 0, e = 0, m = 0;
};

TEST_F(VerticalMover, OtherStepsDoNothing) {
    for (int16_t step : {0, 3, -1, 0x7FFF}) {
        mark_writes();
        EXPECT_EQ(run(step), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(VerticalMover, TravelsOutWithTheLoopAndArrivesPastTheFarHeight) {
    svc->audio->next_handle = 0x40005;
    const int16_t ys[] = {-300, -600, -900, -1000, -1000};
    for (int call = 0; call < 5; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(run(1), 0u);
        EXPECT_EQ(get16(e + kPosY), ys[call]);
        EXPECT_EQ(get16(m + scene_model_rec::pos + 2), ys[call]);
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(t + task_rec::work_16), call < 3 ? 5 : -1);
    }
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
    EXPECT_EQ(svc->audio->loops_started[0].id, mover_sound);
    const auto at = svc->of(res_play_sound_at);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].args[0], mover_sound);
    EXPECT_EQ(at[0].args[1], e);
    const auto sets = svc->of(res_task_set_model);
    ASSERT_EQ(sets.size(), 5u);
    EXPECT_EQ(sets[3].args[0], 2u);
    EXPECT_EQ(sets[3].args[1], e);
    EXPECT_EQ(sets[3].args[2], t + task_rec::arg_10);
    EXPECT_EQ(sets[3].points[0].y, -1000) << "the clamped height";
}

// The loop ends with the id it was started with: 193, not another sound's id. Either end;
// handle 0 is a running loop.
TEST_F(VerticalMover, ArrivalPlaysAtTheEntryThenStopsTheLoopItStarted) {
    struct Case {
        int16_t step, y, handle;
    };
    for (const Case c : {Case{1, -900, 0x11}, Case{1, -900, 0}, Case{2, -249, 0}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", handle " << c.handle);
        h.clear_records();
        svc->audio->loops_stopped.clear();
        set16(t + task_rec::work_16, c.handle);
        set16(e + kPosY, c.y);
        run(c.step);
        EXPECT_EQ(h.call_sequence(),
                  (std::vector<uint32_t>{res_play_sound_at, res_stop_sound, res_task_set_model}));
        ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
        EXPECT_EQ(svc->audio->loops_stopped[0].id, mover_sound);
        EXPECT_EQ(svc->audio->loops_stopped[0].handle, static_cast<uint32_t>(c.handle));
        EXPECT_EQ(get16(t + task_rec::work_16), -1);
    }
}

TEST_F(VerticalMover, TheEndsAreStrictAndTheFarSumIsThirtyTwoBits) {
    struct Case {
        int16_t step, home, offset, y;
        uint16_t speed;
        int16_t y_after;
        bool arrived;
    };
    const Case cases[] = {
        {1, 0, -1000, -700, 300, -1000, false},          // lands exactly on the far height
        {1, 0, -1000, -701, 300, -1000, true},
        {1, 30000, 10000, 100, 5, static_cast<int16_t>(40000), true},   // the sum above s16
        {1, 0, -1000, -500, 0, -500, false},             // no speed, never there
        {2, 0, -1000, -250, 250, 0, false},              // exactly home
        {2, 0, -1000, -249, 250, 0, true},
        {2, -20, 0, 32700, 100, static_cast<int16_t>(32800), false},   // y wraps below home
        {2, 100, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.home << " " << c.offset << " " << c.y);
        svc->audio->loops_started.clear();
        set16(t + task_rec::work_16, 0x0022);
        set16(e + kHomeY, c.home);
        set16(t + task_rec::arg_0a, c.offset);
        set16(t + task_rec::arg, static_cast<int16_t>(c.speed));
        set16(t + task_rec::arg_0e, static_cast<int16_t>(c.speed));
        set16(e + kPosY, c.y);
        const size_t plays = svc->of(res_play_sound_at).size();
        run(c.step);
        EXPECT_EQ(get16(e + kPosY), c.y_after);
        EXPECT_EQ(get16(t + task_rec::work_16), c.arrived ? -1 : 0x22);
        EXPECT_EQ(svc->of(res_play_sound_at).size() - plays, c.arrived ? 1u : 0u);
        EXPECT_TRUE(svc->audio->loops_started.empty()) << "a loop runs already";
    }
}

TEST_F(VerticalMover, AFailedStartIsTriedAgainAndAnArrivalWithoutALoopIsSilent) {
    svc->audio->next_handle = 0xFFFFFFFE;                // -2, then -1, then 0
    set16(e + kPosY, 0);
    run(1);
    EXPECT_EQ(get16(t + task_rec::work_16), -2);
    run(1);
    EXPECT_EQ(get16(t + task_rec::work_16), -1);
    run(1);
    EXPECT_EQ(get16(t + task_rec::work_16), 0);
    set16(e + kPosY, 0);                                 // still travelling
    run(1);
    EXPECT_EQ(svc->audio->loops_started.size(), 3u) << "handle 0 counts as running";
    set16(t + task_rec::work_16, -2);
    set16(e + kPosY, -999);
    run(1);
    EXPECT_EQ(get16(e + kPosY), -1000);
    EXPECT_TRUE(svc->of(res_play_sound_at).empty());
    EXPECT_TRUE(svc->audio->loops_stopped.empty());
    EXPECT_EQ(get16(t + task_rec::work_16), -2);
}

TEST_F(VerticalMover, TheModelAndTheResidentRecordFollowOnlyWhenNamed) {
    struct Case {
        int16_t model, link;
        bool model_written, told;
    };
    for (const Case c : {Case{-1, 2, false, true}, Case{7, -1, true, false}, Case{-1, -1, false, false},
                         Case{7, 0, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.link);
        svc->calls.clear();
        set16(e + scene_entry_rec::model, c.model);
        set16(t + task_rec::link, c.link);
        set16(m + scene_model_rec::pos + 2, 77);
        set16(e + kPosY, 0);
        set16(t + task_rec::work_16, 3);
        run(2);
        EXPECT_EQ(get16(m + scene_model_rec::pos + 2), c.model_written ? 0 : 77);
        EXPECT_EQ(svc->of(res_task_set_model).size(), c.told ? 1u : 0u);
    }
}

TEST_F(VerticalMover, AStepChangeMidwayReversesWithTheLoopStillRunning) {
    svc->audio->next_handle = 9;
    run(1);
    run(1);
    EXPECT_EQ(get16(e + kPosY), -600);
    run(2);
    EXPECT_EQ(get16(e + kPosY), -350);
    EXPECT_EQ(svc->audio->loops_started.size(), 1u);
    run(2);
    run(2);
    EXPECT_EQ(get16(e + kPosY), 0);
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 9u);
}

}  // namespace
