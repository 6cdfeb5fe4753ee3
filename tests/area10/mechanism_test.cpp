// area10's two-position scenery mechanism: the set-up at either rest position (negative
// indices skipped), the step handler's rest steps (the trigger, negative indices), the two
// moves with their progress values and arrivals, a step outside 0..3 (over real frames:
// mechanism_flow_test.cpp).
#include <cstdint>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"
#include "tests/area10/mechanism_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area10;

namespace {

TEST_F(Mechanism, ExportsItsHandlersWithTheirResumePoints) {
    expect_exports(*module, {mechanism_place, {0x80140ED0, 0x80140EE4}});
    expect_exports(*module, {mechanism_step, {0x80140FC4, 0x80140FE0, 0x80140FF4, 0x801410E4, 0x80141100, 0x80141114}});
}

TEST_F(Mechanism, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x80140ED0, mechanism_place, 0x80140ED0},      // the plain start: the plain entry's alone
        {mechanism_place, 0x80140FC4, mechanism_place},      // the step handler's return point
        {0x80141100, mechanism_step, 0x80140FC4},
        {mechanism_step, 0x80140ED0, mechanism_step},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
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
    // A negative index taken as one would reach the entries below the table.
    const auto nothing_below_the_table = [&] {
        for (const WriteRecord& w : h.writes_in(e[0] - 56 * 4, e[0])) ADD_FAILURE() << "below the table: " << hex8(w.addr);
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
        nothing_below_the_table();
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
        nothing_below_the_table();
    }
    for (int16_t s : {1, 3}) {
        SCOPED_TRACE(s);
        forget();
        indices(1, 2, -1, -1);
        set16(task + task_rec::step, s);
        set16(task + task_rec::timer, s == 1 ? 1024 : 0);
        run_step();
        EXPECT_EQ(h.writes_in(e[0], e[5]).size(), 1u);
        nothing_below_the_table();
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

}  // namespace
