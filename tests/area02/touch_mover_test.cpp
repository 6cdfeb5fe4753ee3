// area02's touch-started mover (0x8013D6D0): a touch with the latch open sets the entry
// travelling and tells the partner task; the entry's path count gives the middle sound and
// the arrival. Tables per step, and trips over real frames with the frame driver moving
// the entry along its path.
#include <cstdint>
#include <vector>

#include "tests/area02/task_fixture.h"

using namespace psxhost;
using namespace a02test;

namespace {

constexpr int16_t kEntry = 2, kPartnerEntry = 5;

class TouchMover : public A02TaskTest {
protected:
    void SetUp() override {
        A02TaskTest::SetUp();
        t = task(4);
        t2 = task(6);
        set16(t + task_rec::entry, kEntry);
        set16(t + task_rec::param_0c, 2);
        set16(t + task_rec::param_0e, 6);
        set16(t2 + task_rec::entry, kPartnerEntry);
        e = entry(kEntry);
        e2 = entry(kPartnerEntry);
        m2 = model(1);
        set16(e + scene_entry_rec::model, -1);
        set16(e2 + scene_entry_rec::model, 1);
        set16(e + scene_entry_rec::flags, 0x1231);
    }
    uint32_t run(int16_t step) {
        set16(t + task_rec::step, step);
        return h.call(a02_touch_mover, {t});
    }
    // The entries res_play_sound_at was handed, each call checked for sound 156.
    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_play_sound_at)) {
            EXPECT_EQ(c.args[0], a02_mover_sound);
            v.push_back(c.args[1]);
        }
        return v;
    }
    uint32_t t = 0, t2 = 0, e = 0, e2 = 0, m2 = 0;
};

TEST_F(TouchMover, AtRestATouchWithTheLatchOpenStartsATrip) {
    set16(m2 + scene_model_rec::flag_16, 0);
    set16(t + task_rec::timer, 0);
    set16(kPlayerTouch, kEntry);
    EXPECT_EQ(run(1), 0u);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 1);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x1232u);
    EXPECT_EQ(step_of(t2), a02_partner_trip_begun);
    EXPECT_EQ(get16(m2 + scene_model_rec::flag_16), -1);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{e2}));
}

TEST_F(TouchMover, AtRestTheLatchOpensOnlyWhenThePlayerTouchesNoEntry) {
    struct Case {
        int16_t latch, touch;
        int16_t step, latch_after;
    };
    const Case cases[] = {
        {1, kEntry, 1, 1},          // still on the part
        {1, 3, 1, 1},               // another entry keeps the latch
        {1, 0, 1, 1},
        {1, -1, 1, 0},
        {1, -32768, 1, 0},
        {0, -1, 1, 0},
        {0, 3, 1, 0},
        {0, kEntry, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latch << " " << c.touch);
        set16(t + task_rec::timer, c.latch);
        set16(kPlayerTouch, c.touch);
        run(1);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), c.latch_after);
    }
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(TouchMover, APartnerEntryWithoutModelStillHearsTheStart) {
    set16(e2 + scene_entry_rec::model, -1);
    set16(m2 + scene_model_rec::flag_16, 0x55);
    set16(kPlayerTouch, kEntry);
    set16(t + task_rec::timer, 0);
    run(1);
    EXPECT_EQ(get16(m2 + scene_model_rec::flag_16), 0x55);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{e2}));
}

TEST_F(TouchMover, TravellingPlaysTheMiddleSoundAndArrivesAtTheEndValue) {
    struct Case {
        int16_t c, count;
        size_t sounds;      // at E
        bool arrives;
    };
    const Case cases[] = {
        {0, 0, 0, false}, {0, 1, 2, true},          // middle and end coincide
        {3, 2, 0, false}, {3, 3, 1, false}, {3, 6, 0, false}, {3, 7, 1, true}, {3, 8, 1, true},
        {4, 4, 0, false}, {4, 5, 1, false}, {4, 8, 0, false}, {4, 9, 1, true},
        {-3, -1, 2, true},                          // c / 2 toward zero: middle -1, end -5
        {-3, -3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " " << c.count);
        svc->calls.clear();
        set16(e + scene_entry_rec::flags, 0x1232);
        set16(t2 + task_rec::step, 2);
        set16(t + task_rec::param_0c, c.c);
        set16(e + scene_entry_rec::path_count, c.count);
        run(2);
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.sounds, e));
        EXPECT_EQ(step_of(t), c.arrives ? 1 : 2);
        EXPECT_EQ(mode_of(e), c.arrives ? 1u : 2u);
        EXPECT_EQ(step_of(t2), c.arrives ? a02_partner_trip_over : 2);
    }
}

TEST_F(TouchMover, ArrivalSetsTheLatchFromTheTouchAtThatMoment) {
    for (int16_t touch : {kEntry, int16_t{-1}, int16_t{3}}) {
        set16(kPlayerTouch, touch);
        set16(t + task_rec::timer, 1 - (touch == kEntry));
        set16(e + scene_entry_rec::path_count, 5);
        run(2);
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(t + task_rec::timer), touch == kEntry ? 1 : 0) << touch;
    }
}

TEST_F(TouchMover, OtherStepsDoNothing) {
    set16(kPlayerTouch, kEntry);
    set16(t + task_rec::timer, 0);
    set16(e + scene_entry_rec::path_count, 100);
    for (int16_t s : {0, 3, 5, -1}) {
        set16(t + task_rec::step, s);
        mark_writes();
        h.call(a02_touch_mover, {t});
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
        EXPECT_EQ(step_of(t), s);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

// Over real frames: the frame driver moves E one path step per frame while it is in mode
// 2, before the tasks run. E shuttles between A (x 0) and B (x 100), four steps a leg; with
// c = 2 the middle sound comes at count 3 (half way) and the arrival at count 5, on B.
TEST_F(TouchMover, TripsOverRealFrames) {
    svc->place_task(4, a02_touch_mover);
    set_point(1, 100, 0, 0, 2, 2);
    set_point(2, 0, 0, 0, 2, 1);
    set_leg(e, 1, 0, 0, 0);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    auto x = [&] { return get16(e + scene_entry_rec::pos); };

    svc->run_frame();                                   // nobody on the part
    EXPECT_EQ(step_of(t), 1);
    set16(kPlayerTouch, kEntry);
    svc->run_frame();                                   // the trip starts
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(step_of(t2), 2);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{e2}));
    std::vector<int16_t> xs;
    for (int f = 0; f < 5; ++f) {
        svc->run_frame();
        xs.push_back(x());
        if (f == 2) {
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{e2, e})) << "the middle sound at count 3";
        }
    }
    EXPECT_EQ(xs, (std::vector<int16_t>{0, 25, 50, 75, 100}));
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(mode_of(e), 1u);
    EXPECT_EQ(step_of(t2), a02_partner_trip_over);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{e2, e, e}));
    EXPECT_EQ(get16(t + task_rec::timer), 1) << "the player stayed on";

    svc->run_frames(3);                                 // held: no new trip, E stands still
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(x(), 100);
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 5);
    set16(kPlayerTouch, 3);
    svc->run_frame();                                   // another entry keeps the latch
    EXPECT_EQ(get16(t + task_rec::timer), 1);
    set16(kPlayerTouch, -1);
    svc->run_frame();
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    set16(kPlayerTouch, kEntry);
    svc->run_frame();                                   // the next trip starts...
    EXPECT_EQ(step_of(t), 2);
    svc->run_frame();                                   // ...and ends at once: the count is past 5
    EXPECT_EQ(x(), 75);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{e2, e, e, e2, e}));
}

}  // namespace
