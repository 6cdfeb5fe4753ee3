// area03's touch-triggered rising platform: the rise, hold and sink, the height and the
// model's y scale on every call, the player carried (res_note_player_shift) and the re-arm
// latch.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;

class Rising : public EntryTaskTest {
protected:
    void SetUp() override {
        EntryTaskTest::SetUp();
        set16(t + task_rec::link, 3);             // B: rising calls
        set16(t + task_rec::arg_0a, 120);         // A: height span
        set16(t + task_rec::arg, 2);              // H: hold
        set16(t + task_rec::arg_0e, -1);
        set16(t + task_rec::work_14, 1000);
        set16(e + scene_entry_rec::leg_start + 2, 1000);
        set16(m + scene_model_rec::value_16, 0x55);
        h.write32(kPlayerY, 5000);
    }
    int16_t level() { return get16(t + task_rec::work_12); }
    int16_t height() { return get16(e + scene_entry_rec::base_vec + 2); }
    int16_t toggle() { return get16(m + scene_model_rec::value_16); }
    // The y factor of the last scaling, and how many there were.
    psxhost::Recorded<ActorService::Call> scales() { return of(res_scale_instance_matrix); }
    psxhost::Recorded<ActorService::Call> shifts() { return of(res_note_player_shift); }
    void touch(int16_t n) { set16(kPlayerTouch, n); }
};

TEST_F(Rising, Exports) {
    expect_exports(*h.modules().front(), {a03_rising_platform, {0x80141D88, 0x80141E24, 0x80141F38, 0x80141FB4}});
}

TEST_F(Rising, RisesHoldsAndSinksOverItsCallsAndScalesTheModelEveryCall) {
    svc->audio->next_handle = 0x21;
    touch(3);
    struct Call {
        int16_t step, level;
    };
    // Trigger, B + 1 rising calls (the last enters the hold), H + 1 holding calls, B + 1
    // sinking calls (the last ends it).
    const Call calls[] = {
        {1, 0},
        {1, 1}, {1, 2}, {1, 3}, {2, 3},
        {2, 3}, {2, 3}, {3, 3},
        {3, 2}, {3, 1}, {3, 0}, {0, 0},
    };
    int16_t last = 1000;
    int32_t y = 5000;
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        clear();
        EXPECT_EQ(h.call(a03_rising_platform, {t}), 0u);
        EXPECT_EQ(step_of(t), calls[i].step);
        EXPECT_EQ(level(), calls[i].level);
        const int16_t hgt = static_cast<int16_t>(1000 + 120 * calls[i].level / 3);
        EXPECT_EQ(height(), hgt);
        EXPECT_EQ(get16(t + task_rec::work_14), hgt);
        y += last - hgt;
        EXPECT_EQ(static_cast<int32_t>(h.read32(kPlayerY)), y);
        const auto sh = shifts();
        ASSERT_EQ(sh.size(), 1u);
        EXPECT_EQ(sh[0].args[0], 0u);
        EXPECT_EQ(static_cast<int32_t>(sh[0].args[1]), last - hgt);
        EXPECT_EQ(sh[0].args[2], 0u);
        last = hgt;
        const auto sc = scales();
        ASSERT_EQ(sc.size(), 1u);
        EXPECT_EQ(sc[0].args[1], h.read32(m + scene_model_rec::matrix));
        EXPECT_EQ(sc[0].points[0], (ActorService::Point{4096, calls[i].level * 4096 / 3, 4096}));
        EXPECT_EQ(h.call_sequence().back(), res_scale_instance_matrix);
        if (i == 0) {
            ASSERT_EQ(svc->audio->loops_started.size(), 1u);
            EXPECT_EQ(svc->audio->loops_started[0].mode, 0u);
            EXPECT_EQ(svc->audio->loops_started[0].id, a03_rise_sound);
            EXPECT_EQ(get16(t + task_rec::arg_0e), 0x21);
            EXPECT_EQ(toggle(), -1);
            EXPECT_EQ(get16(t + task_rec::timer), 0);
        }
        EXPECT_EQ(svc->audio->played, i == 7 ? std::vector<uint32_t>{a03_sink_sound} : std::vector<uint32_t>{});
        svc->audio->played.clear();
    }
    EXPECT_EQ(toggle(), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 1) << "the player still on it";
    EXPECT_EQ(get16(t + task_rec::work_16), 0);
    EXPECT_EQ(svc->audio->loops_started.size(), 1u);
}

TEST_F(Rising, TheLatchWaitsForThePlayerToTouchNothing) {
    set16(t + task_rec::timer, 1);
    struct Case {
        int16_t touch, timer_before;
        int16_t step, timer_after;
    };
    const Case cases[] = {
        {3, 1, 0, 1},      // still on it
        {5, 1, 0, 1},      // straight onto another entry
        {-1, 1, 0, 0},     // touching nothing re-arms
        {5, 0, 0, 0},
        {-1, 0, 0, 0},
        {3, 0, 1, 0},      // armed and touched: starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touch << " " << c.timer_before);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, c.timer_before);
        touch(c.touch);
        clear();
        h.call(a03_rising_platform, {t});
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), c.timer_after);
        EXPECT_EQ(h.calls_to(res_start_sound).size(), c.step == 1 ? 1u : 0u);
    }
    // The sink's last call with the player elsewhere leaves the latch at 0.
    set16(t + task_rec::step, 3);
    set16(t + task_rec::work_12, 0);
    set16(t + task_rec::timer, 1);
    touch(5);
    h.call(a03_rising_platform, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
}

TEST_F(Rising, OnlyAPlayerOnThePlatformIsCarried) {
    for (int16_t other : {-1, 2, 4}) {
        SCOPED_TRACE(other);
        touch(other);
        set16(t + task_rec::step, 1);
        clear();
        h.call(a03_rising_platform, {t});
        EXPECT_EQ(h.read32(kPlayerY), 5000u);
        EXPECT_TRUE(shifts().empty());
    }
    // The difference is taken in 32 bits for y, in 16 bits for the call; the carry uses the
    // previous height the task holds, whatever it was set up with.
    touch(3);
    set16(t + task_rec::step, 7);                 // no step work: the tail alone
    set16(t + task_rec::work_12, 0);
    set16(e + scene_entry_rec::leg_start + 2, -30000);
    set16(t + task_rec::work_14, 30000);
    clear();
    h.call(a03_rising_platform, {t});
    EXPECT_EQ(static_cast<int32_t>(h.read32(kPlayerY)), 5000 + 60000);
    ASSERT_EQ(shifts().size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(shifts()[0].args[1]), static_cast<int16_t>(60000));
    EXPECT_EQ(step_of(t), 7);
    EXPECT_EQ(scales().size(), 1u);
}

TEST_F(Rising, HeightAndScaleDivideAsTheGuestDoes) {
    struct Case {
        int16_t span, rise, lvl;
        int16_t height, scale_y;
    };
    const Case cases[] = {
        {-100, 3, 1, 1000 - 33, 1365},           // toward zero
        {120, 3, 3, 1120, 4096},
        {120, 0, 0, 999, -1},                    // B 0: 0 / 0 is -1
        {-120, 0, 2, 1001, -1},                  // a negative dividend over 0 gives +1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.span << " " << c.rise << " " << c.lvl);
        set16(t + task_rec::step, 9);
        set16(t + task_rec::arg_0a, c.span);
        set16(t + task_rec::link, c.rise);
        set16(t + task_rec::work_12, c.lvl);
        clear();
        h.call(a03_rising_platform, {t});
        EXPECT_EQ(height(), c.height);
        ASSERT_EQ(scales().size(), 1u);
        EXPECT_EQ(scales()[0].points[0].y, c.scale_y);
    }
}

TEST_F(Rising, WithoutAModelTheRestStillRuns) {
    set16(e + scene_entry_rec::model, -1);
    touch(3);
    h.call(a03_rising_platform, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(toggle(), 0x55);
    EXPECT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(shifts().size(), 1u);
    EXPECT_TRUE(scales().empty());
    h.call(a03_rising_platform, {t});
    EXPECT_EQ(height(), 1040);
    set16(t + task_rec::step, 3);
    set16(t + task_rec::work_12, 0);
    h.call(a03_rising_platform, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(toggle(), 0x55);
    EXPECT_TRUE(scales().empty());
}

}  // namespace
