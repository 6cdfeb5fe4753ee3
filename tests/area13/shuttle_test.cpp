// area13's shuttle task (0x801400E4): moves started by new touches, ended by the path
// count, the touch latch, and the fast-forward to the far end through the path stepper.
#include "tests/area13/task_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

class Shuttle : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 3);
        set16(t + task_rec::arg, 10);
        e = set_entry(3, 0, 0, 0, 0, 0, 0, -1);
        set16(e + scene_entry_rec::flags, 0x1231);
        set16(e + scene_entry_rec::target, -1);
        set_player(0, -5000, -9000);                      // outside the region
    }
    void touch(int16_t n) { set16(kPlayerTouch, n); }
    uint32_t mode() { return h.read16(e + scene_entry_rec::flags) & scene_mode_mask; }
    // A path of legs of two steps from point 1 to point 2 and back, the entry at point 1.
    void set_path() {
        const int16_t pts[2][3] = {{0, 0, 0}, {0, 0, 400}};
        for (unsigned n = 1; n <= 2; ++n) {
            const uint32_t p = svc->path_point(n);
            for (int i = 0; i < 3; ++i) set16(p + 2 * i, pts[n - 1][i]);
            set16(p + path_point_rec::duration, 1);
            set16(p + path_point_rec::next, n == 1 ? 2 : 1);
        }
        set16(e + scene_entry_rec::target, 2);
        set16(e + scene_entry_rec::leg_step, 0);
        set16(e + scene_entry_rec::path_count, 0);
    }
    uint32_t t = 0, e = 0;
};

TEST_F(Shuttle, ATouchStartsOneMoveAndTheLatchOpensOnlyWithNoEntryTouched) {
    touch(3);
    run(shuttle, t);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(mode(), 2u);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags) & 0xFFF0, 0x1230u);
    EXPECT_EQ(get16(t + task_rec::timer), 1);
    ASSERT_EQ(count(res_play_sound_at), 1u);
    EXPECT_EQ(last_arg(res_play_sound_at, 0), 0x80u);
    EXPECT_EQ(last_arg(res_play_sound_at, 1), e);
    ASSERT_EQ(count(res_start_sound), 1u);
    EXPECT_EQ(last_arg(res_start_sound, 0), 0u);
    EXPECT_EQ(last_arg(res_start_sound, 1), 0x7Cu);
    const uint16_t handle = static_cast<uint16_t>(h.calls_to(res_start_sound).back().v0);
    EXPECT_EQ(h.read16(t + task_rec::work_16), handle);

    // Step 1 until the count passes 2 x 10, the player still on the entry.
    for (int16_t c : {0, 19, 20}) {
        set16(e + scene_entry_rec::path_count, c);
        run(shuttle, t);
        EXPECT_EQ(step_of(t), 1) << c;
    }
    set16(e + scene_entry_rec::path_count, 21);
    run(shuttle, t);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(mode(), 1u);
    EXPECT_EQ(count(res_play_sound_at), 2u);
    ASSERT_EQ(count(res_stop_sound), 1u);
    EXPECT_EQ(last_arg(res_stop_sound, 0), 0x7Cu);
    EXPECT_EQ(last_arg(res_stop_sound, 1), static_cast<uint32_t>(static_cast<int16_t>(handle)));
    EXPECT_EQ(get16(t + task_rec::timer), 1) << "still touched: the latch stays closed";

    run(shuttle, t);
    touch(5);
    run(shuttle, t);
    EXPECT_EQ(step_of(t), 2) << "touching E again or another entry starts nothing";
    EXPECT_EQ(get16(t + task_rec::timer), 1);
    touch(-1);
    run(shuttle, t);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    touch(3);
    run(shuttle, t);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(count(res_start_sound), 2u);

    // Step 3 ends only on a count of exactly 1.
    for (int16_t c : {0, 2, 21}) {
        set16(e + scene_entry_rec::path_count, c);
        run(shuttle, t);
        EXPECT_EQ(step_of(t), 3) << c;
    }
    touch(-1);
    set16(e + scene_entry_rec::path_count, 1);
    run(shuttle, t);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0) << "the player off E: the latch opens at the end";
    EXPECT_EQ(count(res_stop_sound), 2u);
}

TEST_F(Shuttle, TheRegionStartsAtYMinus3071AndZMinus8191) {
    struct Case {
        int32_t y, z;
        bool inside;
    };
    const Case cases[] = {{-3071, -8191, true}, {-3072, -8191, false}, {-3071, -8192, false}, {5000, 5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.z);
        set16(t + task_rec::step, 0);
        set16(e + scene_entry_rec::path_count, 21);   // already past the far-end bound
        set_player(0, c.y, c.z);
        run(shuttle, t);
        EXPECT_EQ(step_of(t), c.inside ? 2 : 0);
    }
    EXPECT_EQ(count(path_stepper), 0u);
    EXPECT_EQ(count(res_play_sound_at), 0u);
    EXPECT_EQ(mode(), 1u);
}

TEST_F(Shuttle, InsideTheRegionTheEntryIsRunToTheFarEndAtOnce) {
    set_path();
    set_player(0, 0, 0);
    run(shuttle, t);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(count(path_stepper), 21u) << "counts 0 to 20 each make a step";
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 21);
    EXPECT_EQ(count(res_start_sound), 0u);
    EXPECT_EQ(mode(), 1u);
}

// A step that leaves the count not above its value before ends the run, with step 2 set,
// instead of stepping without end: an entry without a path (the stepper leaves the count as
// it is), and a path that jumps back before the far-end bound (its jump point puts the count
// to 0: counts 0, 1, 2, 0, ... never pass 2 x 10).
TEST_F(Shuttle, AStepThatLeavesTheCountUnraisedEndsTheFastForward) {
    struct Case {
        const char* what;
        bool looping_path;
        int16_t count_before;
        size_t steps;
        int16_t count_after;
    };
    for (const Case& c : {Case{"no path", false, 4, 1, 4}, Case{"a jump back before the bound", true, 0, 2, 0}}) {
        SCOPED_TRACE(c.what);
        if (c.looping_path) {
            const uint32_t p1 = svc->path_point(1), p2 = svc->path_point(2);
            set16(p1 + path_point_rec::duration, 1);
            set16(p1 + path_point_rec::next, 2);
            set16(p2 + path_point_rec::duration, 0);   // a jump point, back to point 1
            set16(p2 + path_point_rec::next, 1);
            set16(e + scene_entry_rec::target, 1);
            set16(e + scene_entry_rec::leg_step, 0);
        }
        set16(t + task_rec::step, 0);
        set_player(0, 0, 0);
        set16(e + scene_entry_rec::path_count, c.count_before);
        h.clear_records();
        run(shuttle, t);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(count(path_stepper), c.steps);
        EXPECT_EQ(get16(e + scene_entry_rec::path_count), c.count_after);
    }
}

TEST_F(Shuttle, OtherStepsDoNothing) {
    touch(3);
    for (int16_t step : {4, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        run(shuttle, t);
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
}

}  // namespace
