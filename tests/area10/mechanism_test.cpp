// area10's two-position scenery mechanism: the set-up at either rest position (negative
// indices skipped), the step handler's rest steps (the trigger, negative indices), the two
// moves with their progress values and arrivals, a step outside 0..3; and both over real
// frames: to B and back.
#include <cstdint>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area10;

namespace {

class Mechanism : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        task = svc->place_task(0, mechanism_step);
        for (unsigned i = 0; i < 6; ++i) {
            e[i] = svc->scene_entry(i);
            h.write16(e[i] + scene_entry_rec::flags, 0x0F02);
            set16(e[i] + scene_entry_rec::gate, -1);
        }
        set16(task + task_rec::link, 7);
        set16(task + 0x14, 21);
        set16(task + 0x16, 22);
        indices(1, 2, 3, 4);
    }
    void indices(int16_t a1, int16_t b1, int16_t a2, int16_t b2) {
        set16(task + 0x0C, a1);
        set16(task + 0x0E, b1);
        set16(task + 0x10, a2);
        set16(task + 0x12, b2);
    }
    uint16_t flags(unsigned i) { return h.read16(e[i] + scene_entry_rec::flags); }
    int16_t step() { return get16(task + task_rec::step); }
    int16_t timer() { return get16(task + task_rec::timer); }
    // (a1, a2) of each res_task_update_entry call so far.
    std::vector<std::pair<int32_t, int32_t>> updates() {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (const auto& c : svc->of(res_task_update_entry)) {
            EXPECT_EQ(c.args[0], 7u);
            v.push_back({static_cast<int32_t>(c.args[1]), static_cast<int32_t>(c.args[2])});
        }
        return v;
    }
    uint32_t run_step() { return h.call(mechanism_step, {task}); }
    uint32_t task = 0;
    uint32_t e[6] = {};
};

TEST_F(Mechanism, ExportsItsHandlersWithTheirResumePoints) {
    expect_exports(*module, {mechanism_place, {0x80140ED0, 0x80140EE4}});
    expect_exports(*module, {mechanism_step, {0x80140FC4, 0x80140FE0, 0x80140FF4, 0x801410E4, 0x80141100, 0x80141114}});
}

// At A: pair A in mode 1 (bit 15 kept), pair B marked, step 0, timer 0, no call; at B the
// other way round, step 2, timer 1024 and the two update calls with 1024.
TEST_F(Mechanism, PlacesTheTaskAtEitherRest) {
    struct Case { int16_t at_b; int16_t step, timer; uint16_t a1, b1, a2, b2; size_t calls; };
    const Case cases[] = {
        {0, 0, 0, 0x0F01, 0x8F02, 0x0F01, 0x8F02, 0},
        {1, 2, 1024, 0x8F02, 0x0F01, 0x8F02, 0x0F01, 2},
        {-1, 2, 1024, 0x8F02, 0x0F01, 0x8F02, 0x0F01, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at_b);
        forget();
        for (unsigned i = 1; i < 5; ++i) h.write16(e[i] + scene_entry_rec::flags, 0x0F02);
        set16(task + 0x0A, c.at_b);
        set16(task + task_rec::step, 9);
        set16(task + task_rec::timer, 77);
        EXPECT_EQ(h.call(mechanism_place, {task}), 0u);
        EXPECT_EQ(step(), c.step);
        EXPECT_EQ(timer(), c.timer);
        EXPECT_EQ(flags(1), c.a1);
        EXPECT_EQ(flags(2), c.b1);
        EXPECT_EQ(flags(3), c.a2);
        EXPECT_EQ(flags(4), c.b2);
        EXPECT_EQ(updates().size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(updates(), (std::vector<std::pair<int32_t, int32_t>>{{21, 1024}, {22, 1024}}));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Mechanism, TheSetUpSkipsNegativeIndices) {
    for (int16_t at_b : {0, 1}) {
        SCOPED_TRACE(at_b);
        h.clear_records();
        indices(-1, -1, -1, -1);
        set16(task + 0x0A, at_b);
        h.call(mechanism_place, {task});
        EXPECT_TRUE(h.writes_in(e[0], e[5] + scene_entry_rec::size).empty());
        EXPECT_EQ(step(), at_b ? 2 : 0);
    }
}

// A rest step waits while the trigger's +0x1E is negative; 0 starts the move: step, marks of
// the own pair (trigger first), the timer, sound 128.
TEST_F(Mechanism, ATriggerStartsTheMoveFromEitherRest) {
    struct Case { int16_t step; unsigned trigger, other; int16_t gate; int16_t step_after, timer_after; };
    const Case cases[] = {
        {0, 3, 1, -1, 0, -5}, {0, 3, 1, 0, 1, 0}, {0, 3, 1, 32767, 1, 0},
        {2, 4, 2, -32768, 2, -5}, {2, 4, 2, 0, 3, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.gate);
        forget();
        for (unsigned i = 1; i < 5; ++i) h.write16(e[i] + scene_entry_rec::flags, 0x0002);
        set16(e[c.trigger] + scene_entry_rec::gate, c.gate);
        set16(task + task_rec::step, c.step);
        set16(task + task_rec::timer, -5);
        EXPECT_EQ(run_step(), 0u);
        EXPECT_EQ(step(), c.step_after);
        EXPECT_EQ(timer(), c.timer_after);
        const bool moved = c.step_after != c.step;
        EXPECT_EQ(flags(c.trigger), moved ? 0x8002 : 0x0002);
        EXPECT_EQ(flags(c.other), moved ? 0x8002 : 0x0002);
        std::vector<uint32_t> order;
        for (const WriteRecord& w : h.writes_in(e[1], e[5])) order.push_back(w.addr);
        if (moved) {
            EXPECT_EQ(order, (std::vector<uint32_t>{e[c.trigger] + scene_entry_rec::flags, e[c.other] + scene_entry_rec::flags}));
        }
        const auto sounds = h.calls_to(res_play_sound);
        ASSERT_EQ(sounds.size(), moved ? 1u : 0u);
        if (moved) {
            EXPECT_EQ(sounds[0].arg(0), 128u);
        }
    }
}

// Negative indices in the step handler: a negative trigger index keeps the mechanism waiting
// (no entry read); a negative index of the other entry skips its mark only.
TEST_F(Mechanism, TheStepHandlerSkipsNegativeIndices) {
    struct Case { int16_t step; int16_t a1, b1, a2, b2; int16_t step_after; };
    const Case cases[] = {
        {0, 1, 2, -1, 4, 0}, {2, 1, 2, 3, -1, 2},
        {0, -1, 2, 3, 4, 1}, {2, 1, -2, 3, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.a1 << c.b1 << c.a2 << c.b2);
        forget();
        for (unsigned i = 0; i < 5; ++i) h.write16(e[i] + scene_entry_rec::flags, 0x0002);
        for (unsigned i = 0; i < 5; ++i) set16(e[i] + scene_entry_rec::gate, 0);
        indices(c.a1, c.b1, c.a2, c.b2);
        set16(task + task_rec::step, c.step);
        run_step();
        EXPECT_EQ(step(), c.step_after);
        for (const WriteRecord& w : h.writes_in(e[0] - 56 * 4, e[0])) ADD_FAILURE() << "below the table: " << hex8(w.addr);
        if (c.step_after == c.step) {
            EXPECT_TRUE(h.writes_in(e[0], e[5]).empty());
        } else {
            EXPECT_EQ(h.writes_in(e[0], e[5]).size(), 1u) << "the trigger's mark only";
        }
    }
    // Arrivals: a negative index is not released, the other is.
    for (int16_t s : {1, 3}) {
        SCOPED_TRACE(s);
        forget();
        for (unsigned i = 0; i < 5; ++i) h.write16(e[i] + scene_entry_rec::flags, 0x8002);
        indices(-1, -1, 3, 4);
        set16(task + task_rec::step, s);
        set16(task + task_rec::timer, s == 1 ? 1024 : 0);
        run_step();
        EXPECT_EQ(step(), s == 1 ? 2 : 0);
        EXPECT_EQ(flags(s == 1 ? 4 : 3), 0x0002);
        EXPECT_EQ(h.writes_in(e[0], e[5]).size(), 1u);
    }
    for (int16_t s : {1, 3}) {
        SCOPED_TRACE(s);
        forget();
        indices(1, 2, -1, -1);
        set16(task + task_rec::step, s);
        set16(task + task_rec::timer, s == 1 ? 1024 : 0);
        run_step();
        EXPECT_EQ(h.writes_in(e[0], e[5]).size(), 1u);
    }
}

// The moves: two update calls per call with the timer before the step; arrival past 1024 or
// below 0 releases the pair of the new rest.
TEST_F(Mechanism, AMoveStepsItsTimerAndArrives) {
    struct Case { int16_t step, timer; int16_t step_after, timer_after; bool arrives; };
    const Case cases[] = {
        {1, 992, 1, 1024, false}, {1, 993, 2, 1025, true}, {1, 1024, 2, 1056, true}, {1, 32767, 1, -32737, false},
        {3, 32, 3, 0, false}, {3, 31, 0, -1, true}, {3, 0, 0, -32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.timer);
        forget();
        for (unsigned i = 1; i < 5; ++i) h.write16(e[i] + scene_entry_rec::flags, 0x8F02);
        set16(task + task_rec::step, c.step);
        set16(task + task_rec::timer, c.timer);
        run_step();
        EXPECT_EQ(updates(), (std::vector<std::pair<int32_t, int32_t>>{{21, c.timer}, {22, c.timer}}));
        EXPECT_EQ(step(), c.step_after);
        EXPECT_EQ(timer(), c.timer_after);
        const unsigned r1 = c.step == 1 ? 2 : 1, r2 = c.step == 1 ? 4 : 3;
        EXPECT_EQ(flags(r1), c.arrives ? 0x0F02 : 0x8F02);
        EXPECT_EQ(flags(r2), c.arrives ? 0x0F02 : 0x8F02);
        EXPECT_EQ(flags(c.step == 1 ? 1 : 2), 0x8F02) << "the other pair stays marked";
    }
}

TEST_F(Mechanism, AStepOutsideZeroToThreeDoesNothing) {
    for (int16_t s : {-1, 4, 0x7FFF}) {
        SCOPED_TRACE(s);
        forget();
        set16(task + task_rec::step, s);
        for (unsigned i = 0; i < 6; ++i) set16(e[i] + scene_entry_rec::gate, 0);
        EXPECT_EQ(run_step(), 0u);
        EXPECT_EQ(step(), s);
        EXPECT_TRUE(h.writes_in(task, task + task_rec::size).empty());
        EXPECT_TRUE(svc->calls.empty());
        EXPECT_TRUE(h.calls_to(res_play_sound).empty());
    }
}

// Over real frames: placed at A, triggered, 33 frames to B (progress 0..1024), then back.
TEST_F(Mechanism, MovesToBAndBackOverRealFrames) {
    set16(task + 0x0A, 0);
    h.call(mechanism_place, {task});
    svc->run_frames(3);
    EXPECT_EQ(step(), 0) << "waiting for the trigger";
    set16(e[3] + scene_entry_rec::gate, 0);
    svc->run_frame();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(flags(1) & 0x8000, 0x8000);
    forget();
    svc->run_frames(33);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(timer(), 1056);
    const auto up = updates();
    ASSERT_EQ(up.size(), 66u);
    for (int k = 0; k < 33; ++k) {
        EXPECT_EQ(up[2 * k].second, 32 * k);
        EXPECT_EQ(up[2 * k + 1].first, 22);
    }
    EXPECT_EQ(flags(2) & 0x8000, 0);
    EXPECT_EQ(flags(4) & 0x8000, 0);
    EXPECT_EQ(flags(1) & 0x8000, 0x8000) << "pair A marked at B";
    set16(e[3] + scene_entry_rec::gate, -1);
    set16(e[4] + scene_entry_rec::gate, 5);
    forget();
    svc->run_frames(34);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(timer(), -32);
    const auto back = updates();
    ASSERT_EQ(back.size(), 66u);
    EXPECT_EQ(back.front().second, 1024);
    EXPECT_EQ(back.back().second, 0);
    EXPECT_EQ(h.calls_to(res_play_sound).size(), 1u);
    EXPECT_EQ(flags(1) & 0x8000, 0);
    EXPECT_EQ(flags(3) & 0x8000, 0);
    EXPECT_EQ(flags(2) & 0x8000, 0x8000);
}

}  // namespace
