// area02's task kinds that send a scene entry along its path: the linked travel event and
// the triggered path mover (set-up, step handler and path jump) - tables of cases per
// routine, and each kind over real frames, where the actor library's frame driver moves the
// entries in mode 2 one path step per frame.
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area02/tasks2.h"
#include "tests/area02/handler_fixture.h"
#include "tests/area02/scripted_task.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area02test;

namespace {

struct Vec {
    int16_t x, y, z;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};
std::ostream& operator<<(std::ostream& os, const Vec& v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

class TravelTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 4);
        e = svc->scene_entry(4);
        model = svc->scene_model(6);
        set16(e + scene_entry_rec::model, 6);
        h.write16(e + scene_entry_rec::flags, 0xABC1);
    }
    Vec vec_at(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_vec(uint32_t at, Vec v) {
        set16(at, v.x);
        set16(at + 2, v.y);
        set16(at + 4, v.z);
    }
    // Path point n: position, vector, duration, next.
    uint32_t point(unsigned n, Vec pos, Vec vec, int16_t duration, int16_t next) {
        const uint32_t p = svc->path_point(n);
        set_vec(p + path_point_rec::pos, pos);
        set_vec(p + path_point_rec::vec, vec);
        set16(p + path_point_rec::duration, duration);
        set16(p + path_point_rec::next, next);
        return p;
    }
    int16_t count() { return get16(e + scene_entry_rec::path_count); }
    int16_t flag16() { return get16(model + scene_model_rec::flag_16); }
    uint32_t t = 0, e = 0, model = 0;
};

// ---- the linked travel event ----

class LinkedTravel : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        set16(t + task_rec::link, 5);
        set16(t + task_rec::param_0c, 2);
    }
};

TEST_F(LinkedTravel, OnlyTheLinkedStepTwoStartsTheTrip) {
    for (int16_t linked : {0, 1, 3, -1, 2}) {
        SCOPED_TRACE(linked);
        svc->calls.clear();
        h.clear_records();
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 0x33);
        set16(t + task_rec::work_16, 0x44);
        set16(task(5) + task_rec::step, linked);
        h.write32(kPlayState, 0x1234);
        h.write16(e + scene_entry_rec::flags, 0xABC1);
        const size_t started = svc->audio->loops_started.size();
        mark_writes();
        EXPECT_EQ(h.call(a02_linked_travel, {t}), 0u);
        if (linked != 2) {
            EXPECT_EQ(step_of(t), 0);
            EXPECT_EQ(writes_outside_stack(), 0u);
            EXPECT_TRUE(items().empty());
            continue;
        }
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC2u) << "travel, the other bits kept";
        EXPECT_EQ(items(), std::vector<uint32_t>{2});
        EXPECT_EQ(h.read32(kPlayState), 7u);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        ASSERT_EQ(svc->audio->loops_started.size(), started + 1);
        const auto& loop = svc->audio->loops_started.back();
        EXPECT_EQ(loop.mode, 0u);
        EXPECT_EQ(loop.id, 177u);
        EXPECT_EQ(get16(t + task_rec::work_16), static_cast<int16_t>(loop.handle));
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_select_event_item, res_start_sound}));
        EXPECT_GT(last_write_seq(kPlayState), h.calls_to(res_select_event_item)[0].seq);
        EXPECT_LT(last_write_seq(kPlayState), h.calls_to(res_start_sound)[0].seq);
    }
}

TEST_F(LinkedTravel, TheTripEndsWhenThePathCountReachesTwiceTheParameter) {
    struct Case {
        int16_t half, count;
        bool ends;
    };
    const Case cases[] = {
        {3, 5, false}, {3, 6, true}, {3, 7, true},
        {0, 0, true}, {0, -1, false},
        {-2, -4, true}, {-2, -5, false},
        {16384, 32767, false},               // the limit 32768 is taken in 32 bits
        {-16384, -32768, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "param " << c.half << " count " << c.count);
        svc->calls.clear();
        const size_t stopped = svc->audio->loops_stopped.size();
        set16(t + task_rec::step, 1);
        set16(t + task_rec::param_0c, c.half);
        set16(e + scene_entry_rec::path_count, c.count);
        set16(t + task_rec::work_16, -2);
        h.write16(e + scene_entry_rec::flags, 0xABC2);
        h.write32(kPlayState, 7);
        mark_writes();
        h.call(a02_linked_travel, {t});
        if (!c.ends) {
            EXPECT_EQ(step_of(t), 1);
            EXPECT_EQ(writes_outside_stack(), 0u);
            continue;
        }
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u);
        ASSERT_EQ(svc->audio->loops_stopped.size(), stopped + 1);
        EXPECT_EQ(svc->audio->loops_stopped.back().id, 177u);
        EXPECT_EQ(svc->audio->loops_stopped.back().handle, 0xFFFFFFFEu) << "the handle sign-extended";
        EXPECT_EQ(h.read32(kPlayState), 0u);
        EXPECT_EQ(count(), c.count) << "the count is only read";
    }
}

TEST_F(LinkedTravel, OtherStepsDoNothing) {
    set16(task(5) + task_rec::step, 2);
    set16(e + scene_entry_rec::path_count, 100);
    for (int16_t s : {2, 3, -1, 0x7FFF}) {
        SCOPED_TRACE(s);
        set16(t + task_rec::step, s);
        mark_writes();
        h.call(a02_linked_travel, {t});
        EXPECT_EQ(step_of(t), s);
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(LinkedTravel, OverFramesTheEntryTravelsTwiceTheParameterInPathSteps) {
    point(0, {0, 0, 0}, {0, 0, 0}, 1, 1);
    point(1, {100, 0, -40}, {0, 0, 0}, 2, 2);        // a leg of 4 steps
    point(2, {100, 0, 400}, {0, 0, 0}, 2, 1);
    set16(e + scene_entry_rec::target, 1);
    set_vec(e + scene_entry_rec::leg_start, {0, 0, 0});
    set16(e + scene_entry_rec::leg_step, 0);
    set16(e + scene_entry_rec::path_count, 0);
    ScriptedTask linked(h, task(5), task_rec::step, {0, 1, 2});
    svc->place_task(2, a02_linked_travel);
    svc->place_task(5, ScriptedTask::kHandler);
    struct Frame {
        int16_t step;
        uint16_t mode;
        int16_t x, z, count;
        uint32_t play_state;
    };
    // The linked task reaches step 2 in frame 2, seen in frame 3; from frame 4 on the entry
    // makes one path step per frame before the tasks run, and the handler stops it once the
    // count is 4.
    const Frame frames[] = {
        {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0},
        {1, 2, 0, 0, 0, 7},
        {1, 2, 0, 0, 1, 7}, {1, 2, 25, -10, 2, 7}, {1, 2, 50, -20, 3, 7},
        {2, 1, 75, -30, 4, 0},
        {2, 1, 75, -30, 4, 0}, {2, 1, 75, -30, 4, 0},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        svc->run_frame();
        EXPECT_EQ(step_of(t), frames[i].step);
        EXPECT_EQ(mode_of(e), frames[i].mode);
        EXPECT_EQ(get16(e + scene_entry_rec::pos), frames[i].x);
        EXPECT_EQ(get16(e + scene_entry_rec::pos + 4), frames[i].z);
        EXPECT_EQ(count(), frames[i].count);
        EXPECT_EQ(h.read32(kPlayState), frames[i].play_state);
    }
    EXPECT_EQ(items(), std::vector<uint32_t>{2});
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, svc->audio->loops_started[0].handle);
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(vec_at(model + scene_model_rec::pos), (Vec{75, 0, -30})) << "the model moved with the entry";
}

// ---- the triggered path mover ----

class PathMover : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        set16(t + task_rec::param_0a, 5);                // the trigger
        set16(t + task_rec::param_0c, 3);                // the travel length
        set16(t + task_rec::param_0e, 1);                // with sound
        point(0, {0, 0, 0}, {10, 11, 12}, 1, 1);
        point(1, {0, 0, 0}, {20, 21, 22}, 1, 2);
        point(2, {0, 0, 0}, {30, 31, 32}, 1, 3);
        point(3, {0, 0, 0}, {40, 41, 42}, 1, 0);
        set16(e + scene_entry_rec::target, 0);
        set_vec(e + scene_entry_rec::vec, {1, 2, 3});
    }
    void trigger(int16_t step) { set16(task(5) + task_rec::step, step); }
    std::vector<uint32_t> sound_calls() {
        std::vector<uint32_t> s;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_start_sound || pc == res_stop_sound || pc == res_play_sound) s.push_back(pc);
        return s;
    }
    size_t scales() { return svc->of(res_scale_instance_matrix).size(); }
};

TEST_F(PathMover, SetUpRestsUnlessTheTriggerStandsInStepOne) {
    for (int16_t trig : {0, 2, 3, -1}) {
        SCOPED_TRACE(trig);
        trigger(trig);
        set16(t + task_rec::step, 9);
        set16(t + task_rec::timer, 9);
        set16(model + scene_model_rec::flag_16, -1);
        h.write16(e + scene_entry_rec::flags, 0xABC2);
        EXPECT_EQ(h.call(a02_path_mover_setup, {t}), 0u);
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(flag16(), 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u);
        EXPECT_EQ(count(), 0);
    }
    set16(t + task_rec::param_0a, -1);                  // no trigger at all
    trigger(1);
    h.call(a02_path_mover_setup, {t});
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(scales(), 0u);
    EXPECT_TRUE(sound_calls().empty());
}

TEST_F(PathMover, SetUpAfterTheTriggerJumpsToThePathsEnd) {
    struct Case {
        const char* what;
        int16_t start_count, length;
        int16_t model;
        int16_t count;
        Vec vec;
        int16_t target;
    };
    const Case cases[] = {
        {"three jumps", 0, 3, 6, 3, {30, 31, 32}, 3},
        {"one jump", 0, 1, 6, 1, {10, 11, 12}, 1},
        {"the count already at the length", 3, 3, 6, 3, {1, 2, 3}, 0},
        {"beyond it", 5, 3, 6, 5, {1, 2, 3}, 0},
        {"length 0", 0, 0, 6, 0, {1, 2, 3}, 0},
        {"without a model", 0, 2, -1, 2, {20, 21, 22}, 2},
        {"around the loop", 0, 6, 6, 6, {20, 21, 22}, 2},   // 3 leads back to 0
    };
    trigger(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->calls.clear();
        h.clear_records();
        set16(e + scene_entry_rec::target, 0);
        set16(e + scene_entry_rec::path_count, c.start_count);
        set_vec(e + scene_entry_rec::vec, {1, 2, 3});
        set16(e + scene_entry_rec::model, c.model);
        set16(model + scene_model_rec::flag_16, 0x1234);
        set16(t + task_rec::param_0c, c.length);
        set16(t + task_rec::timer, 9);
        set16(t + task_rec::work_14, 0x5555);
        h.write16(e + scene_entry_rec::flags, 0xABC2);
        h.call(a02_path_mover_setup, {t});
        EXPECT_EQ(step_of(t), 3);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u) << "holds";
        EXPECT_EQ(count(), c.count);
        EXPECT_EQ(vec_at(e + scene_entry_rec::vec), c.vec);
        EXPECT_EQ(get16(e + scene_entry_rec::target), c.target);
        EXPECT_TRUE(sound_calls().empty());
        EXPECT_EQ(get16(t + task_rec::work_14), 0x5555);
        if (c.model < 0) {
            EXPECT_EQ(flag16(), 0x1234);
            EXPECT_EQ(scales(), 0u);
            continue;
        }
        EXPECT_EQ(flag16(), -1);
        const auto s = svc->of(res_scale_instance_matrix);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].points[0], (StageService::Point{0x1000, 0x1000, 0x1000}));
        EXPECT_EQ(s[0].args[1], h.read32(model + scene_model_rec::matrix));
    }
}

// The jumps stop where the path ends: with the target negative a jump changes nothing, and
// the guest's loop would call it for ever.
TEST_F(PathMover, SetUpStopsJumpingWhereThePathEnds) {
    struct Case {
        int16_t first, length;
        int16_t count, target;
        Vec vec;
    };
    const Case cases[] = {
        {2, 5, 2, -1, {40, 41, 42}},         // 2, then 3, whose next is -1
        {-1, 5, 0, -1, {1, 2, 3}},           // no path at all
        {3, 1, 1, -1, {40, 41, 42}},         // the length reached on the last point
    };
    point(3, {0, 0, 0}, {40, 41, 42}, 1, -1);
    trigger(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        svc->calls.clear();
        set16(e + scene_entry_rec::target, c.first);
        set16(e + scene_entry_rec::path_count, 0);
        set_vec(e + scene_entry_rec::vec, {1, 2, 3});
        set16(t + task_rec::param_0c, c.length);
        h.call(a02_path_mover_setup, {t});
        EXPECT_EQ(step_of(t), 3);
        EXPECT_EQ(count(), c.count);
        EXPECT_EQ(get16(e + scene_entry_rec::target), c.target);
        EXPECT_EQ(vec_at(e + scene_entry_rec::vec), c.vec);
        EXPECT_EQ(scales(), 1u) << "the end state is reached all the same";
    }
}

TEST_F(PathMover, PathJumpCopiesTheTargetsVectorAndMovesOn) {
    struct Case {
        int16_t target, count;
        int16_t next;
        Vec vec;
        int16_t count_after, target_after;
    };
    const Case cases[] = {
        {1, 0, 2, {20, 21, 22}, 1, 2},
        {3, 32767, -7, {40, 41, 42}, -32768, -7},   // a 16-bit count; any next is taken
        {-1, 4, 0, {1, 2, 3}, 4, -1},               // no target: nothing changes
        {-32768, 4, 0, {1, 2, 3}, 4, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        if (c.target >= 0) set16(svc->path_point(c.target) + path_point_rec::next, c.next);
        set16(e + scene_entry_rec::target, c.target);
        set16(e + scene_entry_rec::path_count, c.count);
        set_vec(e + scene_entry_rec::vec, {1, 2, 3});
        set_vec(e + scene_entry_rec::pos, {7, 8, 9});
        set_vec(e + scene_entry_rec::leg_start, {4, 5, 6});
        set16(e + scene_entry_rec::leg_step, 3);
        mark_writes();
        EXPECT_EQ(h.call(a02_path_jump, {e}), 0u);
        EXPECT_EQ(vec_at(e + scene_entry_rec::vec), c.vec);
        EXPECT_EQ(count(), c.count_after);
        EXPECT_EQ(get16(e + scene_entry_rec::target), c.target_after);
        EXPECT_EQ(vec_at(e + scene_entry_rec::pos), (Vec{7, 8, 9}));
        EXPECT_EQ(vec_at(e + scene_entry_rec::leg_start), (Vec{4, 5, 6}));
        EXPECT_EQ(get16(e + scene_entry_rec::leg_step), 3);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u);
        if (c.target < 0) {
            EXPECT_EQ(writes_outside_stack(), 0u);
        }
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop) << "a leaf without a frame";
}

TEST_F(PathMover, StepZeroWaitsForATriggerStepOfExactlyOne) {
    struct Case {
        int16_t trigger_task, trigger_step;
        bool armed;
    };
    const Case cases[] = {{5, 0, false}, {5, 2, false}, {5, -1, false}, {-1, 1, false}, {5, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trigger_task << " " << c.trigger_step);
        set16(t + task_rec::param_0a, c.trigger_task);
        trigger(c.trigger_step);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 7);
        mark_writes();
        h.call(a02_path_mover, {t});
        EXPECT_EQ(step_of(t), c.armed ? 1 : 0);
        EXPECT_EQ(get16(t + task_rec::timer), c.armed ? 0 : 7);
        if (!c.armed) {
            EXPECT_EQ(writes_outside_stack(), 0u);
        }
    }
}

TEST_F(PathMover, StepOneStartsTheTravelOnItsEleventhCall) {
    struct Case {
        int16_t timer, with_sound, model;
        bool starts;
    };
    const Case cases[] = {
        {0, 1, 6, false}, {9, 1, 6, false},  // timer 1 .. 10
        {10, 1, 6, true},                    // the 11th
        {10, 0, 6, true}, {10, -1, 6, true}, {10, 1, -1, true},
        {-2, 1, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " sound " << c.with_sound << " model " << c.model);
        h.clear_records();
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, c.timer);
        set16(t + task_rec::param_0e, c.with_sound);
        set16(t + task_rec::work_14, 0x5555);
        set16(e + scene_entry_rec::model, c.model);
        set16(model + scene_model_rec::flag_16, 0);
        h.write16(e + scene_entry_rec::flags, 0xABC1);
        h.call(a02_path_mover, {t});
        EXPECT_EQ(get16(t + task_rec::timer), c.timer + 1);
        EXPECT_EQ(step_of(t), c.starts ? 2 : 1);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), c.starts ? 0xABC2u : 0xABC1u);
        EXPECT_EQ(flag16(), c.starts && c.model >= 0 ? -1 : 0);
        if (c.starts && c.with_sound > 0) {
            EXPECT_EQ(sound_calls(), (std::vector<uint32_t>{res_start_sound, res_play_sound}));
            EXPECT_EQ(svc->audio->loops_started.back().id, 177u);
            EXPECT_EQ(svc->audio->loops_started.back().mode, 0u);
            EXPECT_EQ(get16(t + task_rec::work_14), static_cast<int16_t>(svc->audio->loops_started.back().handle));
            EXPECT_EQ(svc->audio->played.back(), 155u);
        } else {
            EXPECT_TRUE(sound_calls().empty());
            EXPECT_EQ(get16(t + task_rec::work_14), 0x5555);
        }
    }
}

TEST_F(PathMover, StepTwoEndsTheTravelAtItsLength) {
    struct Case {
        int16_t count, length, with_sound;
        bool ends;
    };
    const Case cases[] = {
        {2, 3, 1, false}, {3, 3, 1, true}, {4, 3, 1, true},
        {0, 0, 1, true}, {-1, 0, 1, false},
        {3, 3, 0, true}, {3, 3, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " length " << c.length << " sound " << c.with_sound);
        h.clear_records();
        set16(t + task_rec::step, 2);
        set16(e + scene_entry_rec::path_count, c.count);
        set16(t + task_rec::param_0c, c.length);
        set16(t + task_rec::param_0e, c.with_sound);
        set16(t + task_rec::work_14, -3);
        h.write16(e + scene_entry_rec::flags, 0xABC2);
        mark_writes();
        h.call(a02_path_mover, {t});
        EXPECT_EQ(step_of(t), c.ends ? 3 : 2);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), c.ends ? 0xABC1u : 0xABC2u);
        if (!c.ends) {
            EXPECT_EQ(writes_outside_stack(), 0u);
        }
        if (c.ends && c.with_sound > 0) {
            EXPECT_EQ(sound_calls(), (std::vector<uint32_t>{res_stop_sound, res_play_sound}));
            EXPECT_EQ(svc->audio->loops_stopped.back().id, 177u);
            EXPECT_EQ(svc->audio->loops_stopped.back().handle, 0xFFFFFFFDu);
            EXPECT_EQ(svc->audio->played.back(), 155u);
        } else {
            EXPECT_TRUE(sound_calls().empty());
        }
    }
    for (int16_t s : {3, 4, -1}) {                     // arrived, and values past it
        SCOPED_TRACE(s);
        set16(t + task_rec::step, s);
        set16(e + scene_entry_rec::path_count, 0);
        mark_writes();
        h.call(a02_path_mover, {t});
        EXPECT_EQ(step_of(t), s);
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

TEST_F(PathMover, OverFramesTheEntryStartsElevenCallsAfterTheTriggerAndStopsAtItsLength) {
    point(0, {0, 0, 0}, {0, 0, 0}, 2, 1);            // a leg of 4 steps toward point 1
    point(1, {400, -80, 0}, {0, 0, 0}, 2, 0);
    set16(e + scene_entry_rec::target, 1);
    set_vec(e + scene_entry_rec::leg_start, {0, 0, 0});
    set16(t + task_rec::param_0c, 3);
    trigger(0);
    h.call(a02_path_mover_setup, {t});
    ASSERT_EQ(step_of(t), 0);
    // The trigger reaches step 1 in frame 1 and leaves it in frame 3: the delay runs on.
    ScriptedTask trig(h, task(5), task_rec::step, {0, 1, 1, 2});
    svc->place_task(2, a02_path_mover);
    svc->place_task(5, ScriptedTask::kHandler);
    std::vector<int16_t> steps, counts, xs;
    for (int f = 0; f < 20; ++f) {
        svc->run_frame();
        steps.push_back(step_of(t));
        counts.push_back(count());
        xs.push_back(get16(e + scene_entry_rec::pos));
    }
    // Frame 2 sees the trigger: step 1; its 11th call (frame 13) starts the travel; the
    // driver moves the entry from frame 14 on, and frame 16's count of 3 ends it.
    const std::vector<int16_t> want_steps = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
    const std::vector<int16_t> want_counts = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const std::vector<int16_t> want_xs = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 200, 200, 200, 200};
    EXPECT_EQ(steps, want_steps);
    EXPECT_EQ(counts, want_counts);
    EXPECT_EQ(xs, want_xs);
    EXPECT_EQ(mode_of(e), scene_mode_hold);
    EXPECT_EQ(flag16(), -1);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{155, 155}));
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(scales(), 0u) << "only the set-up's end state scales";
}

TEST_F(PathMover, ALengthReachedAtTheStartEndsOnTheNextCall) {
    set16(t + task_rec::param_0c, 0);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 10);
    svc->place_task(2, a02_path_mover);
    svc->run_frame();
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(sound_calls(), (std::vector<uint32_t>{res_start_sound, res_play_sound}));
    h.clear_records();
    svc->run_frame();                                 // the count already stands at 0 or more
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(sound_calls(), (std::vector<uint32_t>{res_stop_sound, res_play_sound}));
}

TEST(TravelTaskExports, EachRoutineWithItsReturnPoints) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/area02.so");
    expect_exports(m, {a02_linked_travel, {0x8013E0A8, 0x8013E0C0, 0x8013E104}});
    expect_exports(m, {a02_path_mover_setup, {0x8013EB2C, 0x8013EB70}});
    expect_exports(m, {a02_path_mover, {0x8013ECB8, 0x8013ED08, 0x8013ED10}});
    expect_exports(m, {a02_path_jump, {}});
}

}  // namespace
