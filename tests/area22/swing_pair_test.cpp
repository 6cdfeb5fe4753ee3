// area22's swing-pair task: the set-up (0x8013D000), the step routine (0x8013D020) with its
// four cases, and the placer (0x8013D1C4).
#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/area22/area22_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a22test;

namespace {

class SwingPair : public A22Test {
protected:
    void set_task(int16_t step, int16_t timer, int16_t lim) {
        set16(t + task_rec::step, step);
        set16(t + task_rec::timer, timer);
        set16(t + task_rec::arg_10, lim);
    }
    size_t placer_calls() { return h.calls_to(swing_pair_place).size(); }
};

TEST_F(SwingPair, SetUpStoresStepLimitAngleAndCounter) {
    for (uint32_t off : {task_rec::step, task_rec::timer, task_rec::arg_10, task_rec::work_14}) set16(t + off, 0x77);
    const size_t before = h.writes().size();
    EXPECT_EQ(init(), 0u);
    EXPECT_EQ(step_of(t), swing_first_step);
    EXPECT_EQ(limit(), swing_open_limit);
    EXPECT_EQ(angle(), 0);
    EXPECT_EQ(get16(t + task_rec::work_14), 0);
    std::vector<uint32_t> order;
    for (size_t i = before; i < h.writes().size(); ++i) order.push_back(h.writes()[i].addr - t);
    EXPECT_EQ(order, (std::vector<uint32_t>{task_rec::step, task_rec::arg_10, task_rec::timer, task_rec::work_14}));
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(SwingPair, StepsOutsideOneToSixEndAtOnce) {
    for (int16_t s : {0, 7, -1, 1, 3}) {
        SCOPED_TRACE(s);
        set_task(s, 10, 1251);
        mark_writes();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SwingPair, AStepWhoseTableWordIsNoCaseLeavesForThatWord) {
    constexpr uint32_t elsewhere = 0x80170100;
    h.write32(swing_pair_table + 4 * 2, elsewhere);
    const auto reached = h.ends_run_at(elsewhere);
    set_task(3, 0, 1251);
    step();
    EXPECT_EQ(*reached, 1u);
}

// One opening call: the sound from angle 0 with a limit of 513 or more; the angle raised by
// the speed; past the limit, clamped, then step 2 below 512 or step 6 (counter cleared).
TEST_F(SwingPair, OpeningCases) {
    struct Case {
        const char* what;
        int16_t timer, lim, speed;
        bool sound;
        int16_t after, step;
    } cases[] = {
        {"from 0, limit 1251", 0, 1251, 100, true, 100, 4},
        {"from 0, limit 513", 0, 513, 100, true, 100, 4},
        {"from 0, limit 512", 0, 512, 100, false, 100, 4},
        {"from 5", 5, 1251, 100, false, 105, 4},
        {"reaches the limit", 200, 300, 100, false, 300, 4},
        {"passes a short limit", 250, 300, 100, false, 300, 2},
        {"passes limit 511", 500, 511, 100, false, 511, 2},
        {"passes limit 512", 500, 512, 100, false, 512, 6},
        {"passes limit 1251", 1200, 1251, 100, false, 1251, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_task(4, c.timer, c.lim);
        set16(t + task_rec::link, c.speed);
        set16(t + task_rec::work_14, 9);
        h.clear_records();
        svc->calls.clear();
        svc->bodies->links.clear();
        EXPECT_EQ(step(), 0u);
        const auto sounds = svc->of(res_play_sound_at);
        ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(sounds[0].args[0], static_cast<uint32_t>(swing_sound));
            EXPECT_EQ(sounds[0].args[1], e);
            EXPECT_EQ(h.call_sequence().front(), res_play_sound_at) << "before the angle moves";
        }
        EXPECT_EQ(angle(), c.after);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::work_14), c.step == 6 ? 0 : 9);
        EXPECT_EQ(placer_calls(), 1u);
        EXPECT_EQ(svc->bodies->links.size(), c.step == 6 ? 0u : 1u) << "no body in step 6";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// One closing call: below 0 the angle stops at 0 and the limit becomes a third (512 or
// more) with step 5, or 1251 again with step 4.
TEST_F(SwingPair, ClosingCases) {
    struct Case {
        int16_t timer, speed, lim;
        int16_t after, step, new_limit;
    } cases[] = {
        {5, 5, 1251, 0, 2, 1251},   {3, 5, 1251, 0, 5, 417}, {3, 5, 417, 0, 4, 1251},
        {0, 1, 512, 0, 5, 170},     {0, 1, 511, 0, 4, 1251}, {0, 1, -7, 0, 4, 1251},
        {300, 100, 600, 200, 2, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timer << " - " << c.speed << ", limit " << c.lim);
        set_task(2, c.timer, c.lim);
        set16(t + task_rec::arg_0e, c.speed);
        h.clear_records();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(angle(), c.after);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(limit(), c.new_limit);
        EXPECT_EQ(placer_calls(), 1u);
    }
}

TEST_F(SwingPair, HoldCountsPastItsLength) {
    set_task(6, 1251, 1251);
    set16(t + task_rec::work, 10);
    set16(t + task_rec::work_14, 0);
    for (int16_t n = 1; n <= 10; ++n) {
        step();
        EXPECT_EQ(get16(t + task_rec::work_14), n);
        EXPECT_EQ(step_of(t), 6) << n;
    }
    step();
    EXPECT_EQ(get16(t + task_rec::work_14), 11);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(h.calls_to(swing_pair_place).size(), 11u);
}

// The placer: both models turned in opposite senses when both are in state 3, and a body
// between them except in step 6.
TEST_F(SwingPair, PlacerTurnsBothModelsAndPlacesTheBody) {
    set_task(4, 300, 1251);
    constexpr uint32_t frame = kDefaultStackTop - 40;
    h.write16(frame + 0x16, 0xCAFE);                  // the vector's fourth halfword, never written
    EXPECT_EQ(h.call(swing_pair_place, {t}), 0u);
    const uint32_t ma = h.read32(a + scene_model_rec::matrix), mb = h.read32(b + scene_model_rec::matrix);
    EXPECT_EQ(turns, (std::vector<Turn>{{0, 300, 0, ma}, {0, -300, 0, mb}}));
    for (const auto& c : h.calls_to(res_make_rot_matrix)) EXPECT_EQ(c.a[0], frame + 0x10);
    ASSERT_EQ(svc->bodies->links.size(), 1u);
    const uint32_t body = svc->bodies->links[0].body;
    EXPECT_EQ(svc->bodies->links[0].list, static_cast<uint32_t>(swing_body_list));
    EXPECT_EQ(svc->bodies->links[0].owner, 0u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(body + body_rec::pos)), 0) << "100 + (-201 / 2)";
    EXPECT_EQ(static_cast<int32_t>(h.read32(body + body_rec::pos + 4)), -40);
    EXPECT_EQ(static_cast<int32_t>(h.read32(body + body_rec::pos + 8)), 900);
    EXPECT_EQ(get16(body + body_rec::push), 0);
    EXPECT_EQ(get16(body + body_rec::push + 2), 0);
    EXPECT_EQ(get16(body + body_rec::push + 4), swing_body_dir_z);
    EXPECT_EQ(h.read16(body + body_rec::push + 6), 0xCAFE) << "the stack's halfword copied along";
    EXPECT_EQ(get16(body + body_rec::radius), swing_body_radius);
    EXPECT_EQ(h.read16(body + body_rec::class_a), swing_body_class_a);
    EXPECT_EQ(h.read16(body + body_rec::class_b), swing_body_class_b);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(SwingPair, BodyMidpointIsHalvedTowardZero) {
    struct Case {
        int16_t ax, bx;
        int32_t x;
    } cases[] = {{100, -101, 0}, {-100, 101, 0}, {0, -3, -1}, {0, 3, 1}, {-32768, 32767, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << " .. " << c.bx);
        place_model(a, c.ax, 0, 0);
        place_model(b, c.bx, 0, 0);
        svc->bodies->links.clear();
        set_task(4, 0, 1251);
        h.call(swing_pair_place, {t});
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(svc->bodies->links[0].body + body_rec::pos)), c.x);
    }
}

TEST_F(SwingPair, PlacerStopsAtAModelOutOfStateOrWithoutABody) {
    struct Case {
        const char* what;
        uint32_t sa, sb;
        int16_t step;
        uint32_t free_bodies;
        size_t turns, allocs, links;
    } cases[] = {
        {"A in state 2", 2, 3, 4, 32, 0, 0, 0},
        {"B in state 2", 3, 2, 4, 32, 1, 0, 0},
        {"both in state 2", 2, 2, 4, 32, 0, 0, 0},
        {"step 6", 3, 3, 6, 32, 2, 0, 0},
        {"no free body", 3, 3, 4, 0, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_states(c.sa, c.sb);
        set_task(c.step, 64, 1251);
        svc->bodies->count = c.free_bodies;
        svc->bodies->links.clear();
        turns.clear();
        h.clear_records();
        EXPECT_EQ(h.call(swing_pair_place, {t}), 0u);
        EXPECT_EQ(turns.size(), c.turns);
        EXPECT_EQ(h.calls_to(res_alloc_body).size(), c.allocs);
        EXPECT_EQ(svc->bodies->links.size(), c.links);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// area22's exports: three plain routines and no wrapper; resumes go through the plain
// exports, and a pc a routine does not own is refused.
TEST_F(SwingPair, ExportsArePlainOnly) {
    const Module& m = *h.modules().front();
    EXPECT_EQ(m.plain, (std::vector<uint32_t>{swing_pair_init, swing_pair_step, swing_pair_place}));
    EXPECT_TRUE(m.wrappers.empty());
    expect_refused_entry(h, swing_pair_step, 0x8013D024, swing_pair_step);
    expect_refused_entry(h, swing_pair_place, 0x8013D1C8, swing_pair_place);
}

}  // namespace
