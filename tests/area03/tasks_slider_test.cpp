// area03's linked-offset slider and depth-scale set-up: a scene entry placed or stretched in
// z from other tasks' values and the task's parameters.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

class Slider : public EntryTaskTest {
protected:
    void SetUp() override {
        EntryTaskTest::SetUp();
        set16(t + task_rec::link, 5);
        set16(t + task_rec::arg_0a, 6);
        set16(t + task_rec::arg, 100);
        set16(t + task_rec::work_16, -1);
        set16(e + scene_entry_rec::leg_start + 4, 1000);
        set16(e + scene_entry_rec::pos + 4, 1000);
    }
    void values(int16_t plus, int16_t minus) {
        set16(task(5) + task_rec::work_16, plus);
        set16(task(6) + task_rec::work_16, minus);
    }
    int16_t z() { return get16(e + scene_entry_rec::pos + 4); }
};

TEST_F(Slider, Exports) {
    expect_exports(*h.modules().front(), {a03_offset_slider, {0x80140D94, 0x80140DA8, 0x80140DC8}});
    expect_exports(*h.modules().front(), {a03_depth_scale, {0x801414FC}});
}

TEST_F(Slider, TheOffsetIsTheDifferenceWithinTheLimit) {
    struct Case {
        int16_t link, minus_task, plus, minus;
        int16_t z;
    };
    const Case cases[] = {
        {5, 6, 70, 20, 950},
        {5, 6, 150, 50, 900},        // 100: the limit itself
        {5, 6, 151, 50, 900},        // beyond: the limit
        {5, 6, 50, 150, 1100},       // -100
        {5, 6, 50, 151, 1100},
        {5, -1, 30, 999, 970},       // no subtracted term
        {-1, 6, 999, 30, 1030},      // no added term
        {-1, -1, 999, 999, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plus << " - " << c.minus);
        set16(t + task_rec::link, c.link);
        set16(t + task_rec::arg_0a, c.minus_task);
        values(c.plus, c.minus);
        h.call(a03_offset_slider, {t});
        EXPECT_EQ(z(), c.z);
        EXPECT_EQ(get16(m + scene_model_rec::pos + 4), c.z);
    }
    // A negative limit: lim < offset holds for any offset above it.
    set16(t + task_rec::link, 5);
    set16(t + task_rec::arg_0a, 6);
    set16(t + task_rec::arg, -10);
    values(0, 0);
    h.call(a03_offset_slider, {t});
    EXPECT_EQ(z(), 1010);
}

// The same run with the start handing out 0x40 and 0: handle 0 is a running sound.
TEST_F(Slider, TheSoundFollowsWhileTheOffsetIsNotZero) {
    struct Call {
        int16_t plus;
        const char* calls;   // s start, m move, x stop, - nothing
    };
    const Call calls[] = {{0, "-"}, {10, "s"}, {20, "m"}, {20, "m"}, {0, "x"}, {0, "-"}, {-5, "s"}};
    for (uint32_t first : {0x40u, 0u}) {
        svc->audio->next_handle = first;
        set16(t + task_rec::work_16, -1);
        for (size_t i = 0; i < std::size(calls); ++i) {
            SCOPED_TRACE(testing::Message() << "first handle " << first << ", call " << i);
            clear();
            values(calls[i].plus, 0);
            const int16_t z_before = z();
            const LoopCounts before = loop_counts();
            mark_writes();
            h.call(a03_offset_slider, {t});
            const std::string what = calls[i].calls;
            const auto moves = check_loop_sound(what, before, t, e, a03_slider_sound, a03_slider_range, first);
            ASSERT_EQ(moves.size(), what == "m" ? 1u : 0u);
            if (what == "m") {
                EXPECT_EQ(moves[0].points[0].z, z_before) << "moved before the entry";
            }
            EXPECT_GE(writes_outside_stack(), 2u) << "z written every call";
            EXPECT_EQ(z(), 1000 - calls[i].plus);
        }
    }
}

TEST_F(Slider, WithoutAModelOnlyTheEntryMoves) {
    set16(e + scene_entry_rec::model, -1);
    set16(m + scene_model_rec::pos + 4, 5);
    values(30, 0);
    h.call(a03_offset_slider, {t});
    EXPECT_EQ(z(), 970);
    EXPECT_EQ(get16(m + scene_model_rec::pos + 4), 5);
}

// ---- the depth-scale set-up ----

class DepthScale : public Slider {
protected:
    void SetUp() override {
        Slider::SetUp();
        set16(t + task_rec::step, 4);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::arg_0a, 0x66);
        set16(t + task_rec::arg, 0x800);
        set16(e + scene_entry_rec::base_vec + 4, 101);
    }
    int16_t length() { return get16(e + scene_entry_rec::base_vec + 4); }
};

TEST_F(DepthScale, ResetsTheTaskHandsOnTheTimerAndScalesTheLength) {
    EXPECT_EQ(h.call(a03_depth_scale, {t}), 0u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(get16(t + task_rec::work_12), 0x800);
    EXPECT_EQ(get16(t + task_rec::work_14), 101);
    EXPECT_EQ(get16(t + task_rec::work_16), -1);
    EXPECT_EQ(get16(task(5) + task_rec::timer), 0x66);
    const auto sc = of(res_scale_instance_matrix);
    ASSERT_EQ(sc.size(), 1u);
    EXPECT_EQ(sc[0].points[0], (ActorService::Point{4096, 4096, 0x800}));
    EXPECT_EQ(sc[0].args[1], h.read32(m + scene_model_rec::matrix));
    EXPECT_EQ(length(), 50);
    // Every call repeats it: the length halves again, the linked timer is set again.
    set16(task(5) + task_rec::timer, 1);
    h.call(a03_depth_scale, {t});
    EXPECT_EQ(get16(t + task_rec::work_14), 50);
    EXPECT_EQ(length(), 25);
    EXPECT_EQ(get16(task(5) + task_rec::timer), 0x66);
    EXPECT_EQ(of(res_scale_instance_matrix).size(), 2u);
}

TEST_F(DepthScale, ScalesTowardZeroAndOnlyModelsAboveIndexZero) {
    struct Case {
        int16_t model, scale, length;
        bool scaled;
        int16_t after;
    };
    const Case cases[] = {
        {4, 0x800, -101, true, -50},
        {4, 0x1000, 101, true, 101},
        {4, 0x1000, -101, true, -101},
        {0, 0x800, 101, false, 101},
        {-1, 0x800, 101, false, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.scale << " " << c.length);
        clear();
        set16(e + scene_entry_rec::model, c.model);
        set16(t + task_rec::arg, c.scale);
        set16(e + scene_entry_rec::base_vec + 4, c.length);
        h.call(a03_depth_scale, {t});
        EXPECT_EQ(of(res_scale_instance_matrix).size(), c.scaled ? 1u : 0u);
        EXPECT_EQ(length(), c.after);
        EXPECT_EQ(get16(t + task_rec::work_14), c.length);
    }
    // Without a link no other task changes.
    set16(t + task_rec::link, -1);
    set16(task(5) + task_rec::timer, 3);
    h.call(a03_depth_scale, {t});
    EXPECT_EQ(get16(task(5) + task_rec::timer), 3);
}

}  // namespace
