// area21's barrier task (set-up 0x8013D308, step routine 0x8013D388) and its three hooks
// (0x8013D2A0, 0x8013D300, 0x8013D66C).
#include <cstdint>
#include <vector>

#include "tests/area21/area21_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a21test;

namespace {

constexpr uint32_t kFrame = kDefaultStackTop - 88;   // the step routine's frame

class BarrierTask : public A21Test {
protected:
    void SetUp() override {
        A21Test::SetUp();
        t = task(2);
        set16(t + task_rec::link, 4);
        set_player(0, 0, 0);
    }
    uint32_t init() { return h.call(barrier_init, {t}); }
    uint32_t step() { return h.call(barrier_step, {t}); }
    uint32_t t = 0;
};

TEST_F(BarrierTask, SetUpByTheLinkedStep) {
    struct Case {
        int16_t linked, step;
        bool sound;
    } cases[] = {{1, 0, true}, {-1, 0, true}, {2, 1, false}, {3, 1, false}};
    int16_t step_at_sound = -100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linked);
        set16(task(4) + task_rec::step, c.linked);
        set16(t + task_rec::timer, 5);
        set16(t + task_rec::step, 9);
        set16(t + task_rec::work_16, 0x55);
        svc->audio->loops_started.clear();
        svc->audio->next_handle = 0x1234;
        h.stand_in(res_start_sound, [&](Host& host) {
            step_at_sound = step_of(t);
            svc->audio->loops_started.push_back({host.arg(0), host.arg(1), 0x1234});
            host.ret(0x1234);
        }, "res_start_sound");
        EXPECT_EQ(init(), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        if (c.sound) {
            ASSERT_EQ(svc->audio->loops_started.size(), 1u);
            EXPECT_EQ(svc->audio->loops_started[0].mode, 1u);
            EXPECT_EQ(svc->audio->loops_started[0].id, barrier_sound);
            EXPECT_EQ(step_at_sound, 0) << "step 0 stored before the call";
            EXPECT_EQ(get16(t + task_rec::work_16), 0x1234);
        } else {
            EXPECT_TRUE(svc->audio->loops_started.empty());
            EXPECT_EQ(get16(t + task_rec::work_16), 0x55);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(BarrierTask, IdleAtStepOne) {
    set16(t + task_rec::step, 1);
    mark_writes();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(BarrierTask, TheLinkedTaskDoneStopsTheHum) {
    set16(task(4) + task_rec::step, 2);
    set16(t + task_rec::work_16, -3);
    int16_t step_at_stop = -100;
    h.stand_in(res_stop_sound, [&](Host& host) { step_at_stop = step_of(t); host.ret(0); }, "res_stop_sound");
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(step_at_stop, 1);
    expect_calls(h.calls(), {{res_stop_sound, {barrier_sound, 0xFFFFFFFD}}});
    EXPECT_EQ(get16(t + task_rec::work_16), -3) << "the handle word keeps its value";
}

// Ten pool entries on five heights, each draw advancing the seed; the hum moved; the player
// far away: no body.
TEST_F(BarrierTask, AnActiveFrameRunsTenPoolEntriesAndMovesTheHum) {
    set16(task(4) + task_rec::step, 1);
    set16(t + task_rec::work_16, 7);
    uint16_t seed = 0x9A31;
    h.write16(gv_rand_seed, seed);
    h.write32(kFrameCount, 0x1C3);
    EXPECT_EQ(step(), 0u);
    const auto pools = h.calls_to(res_run_pool_entry);
    ASSERT_EQ(pools.size(), 10u);
    const int16_t heights[] = {-117, -234, -352, -469, -586};
    for (unsigned k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const uint32_t next = static_cast<uint32_t>(seed) * 5 + 1;
        seed = static_cast<uint16_t>(next);
        EXPECT_EQ(pools[k].a[0], kFrame + 0x10);
        EXPECT_EQ(pools[k].a[1], kFrame + 0x18);
        EXPECT_EQ(pools[k].a[2], 0xC3u * (seed >> 8));
        if (k % 2 == 0) {
            EXPECT_EQ(pools[k].a[3], next) << "the untruncated seed";
        }
        const auto c = svc->of(res_run_pool_entry)[k];
        EXPECT_EQ(c.points[0], (ActorService::Point{barrier_x, heights[k / 2], barrier_z_near}));
        EXPECT_EQ(c.points[1], (ActorService::Point{barrier_x, heights[k / 2], barrier_z_far}));
    }
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
    ASSERT_EQ(svc->of(res_move_sound).size(), 1u);
    const auto mv = svc->of(res_move_sound)[0];
    EXPECT_EQ(mv.args[0], barrier_sound);
    EXPECT_EQ(mv.args[1], 7u);
    EXPECT_EQ(mv.args[2], barrier_sound_range);
    EXPECT_EQ(mv.points[0], (ActorService::Point{barrier_sound_x, barrier_sound_y, barrier_sound_z}));
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 0u);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The player box around the line x = 0xD80, z = -0x300 .. -0x700: the body beside the player
// with its push, by the player's place; its edges inside, one further outside.
TEST_F(BarrierTask, ABodyBesideThePlayerInTheBox) {
    set16(task(4) + task_rec::step, 0);
    struct Case {
        const char* what;
        int32_t x, z;
        bool body;
        int32_t bx, bz;
        int16_t dx, dz;
    } cases[] = {
        {"middle", 0xD80, -0x500, true, 0xDC0, -0x500, -0x1000, 0},
        {"x at +0x100", 0xE80, -0x500, true, 0xEC0, -0x500, -0x1000, 0},
        {"x at -0x100", 0xC80, -0x500, true, 0xCC0, -0x500, -0x1000, 0},
        {"x at +0x101", 0xE81, -0x500, false, 0, 0, 0, 0},
        {"x at -0x101", 0xC7F, -0x500, false, 0, 0, 0, 0},
        {"band edge +0x1C0", 0xD80, -0x500 + 0x1C0, true, 0xDC0, -0x500 + 0x1C0, -0x1000, 0},
        {"band edge -0x1C0", 0xD80, -0x500 - 0x1C0, true, 0xDC0, -0x500 - 0x1C0, -0x1000, 0},
        {"strip +0x1C1", 0xD80, -0x500 + 0x1C1, true, 0xD80, -0x500 + 0x1C1 - 0x40, 0, 0x1000},
        {"strip -0x1C1", 0xD80, -0x500 - 0x1C1, true, 0xD80, -0x500 - 0x1C1 + 0x40, 0, -0x1000},
        {"z at +0x200", 0xD80, -0x300, true, 0xD80, -0x340, 0, 0x1000},
        {"z at -0x200", 0xD80, -0x700, true, 0xD80, -0x6C0, 0, -0x1000},
        {"z at +0x201", 0xD80, -0x2FF, false, 0, 0, 0, 0},
        {"z at -0x201", 0xD80, -0x701, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_player(c.x, -0x77, c.z);
        svc->bodies->links.clear();
        h.write16(kFrame + 0x26, 0xBEEF);              // the push's fourth halfword, never written
        h.clear_records();
        EXPECT_EQ(step(), 0u);
        if (!c.body) {
            EXPECT_EQ(h.calls_to(res_alloc_body).size(), 0u);
            continue;
        }
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        const uint32_t b = svc->bodies->links[0].body;
        EXPECT_EQ(svc->bodies->links[0].list, static_cast<uint32_t>(barrier_body_list));
        EXPECT_EQ(svc->bodies->links[0].owner, 0u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos)), c.bx);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 4)), -0x77);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 8)), c.bz);
        EXPECT_EQ(get16(b + body_rec::push), c.dx);
        EXPECT_EQ(get16(b + body_rec::push + 2), 0);
        EXPECT_EQ(get16(b + body_rec::push + 4), c.dz);
        EXPECT_EQ(h.read16(b + body_rec::push + 6), 0xBEEF) << "the stack's halfword copied along";
        EXPECT_EQ(get16(b + body_rec::radius), barrier_body_radius);
        EXPECT_EQ(h.read16(b + body_rec::class_a), barrier_body_class_a);
        EXPECT_EQ(h.read16(b + body_rec::class_b), barrier_body_class_b);
        EXPECT_EQ(h.read16(b + body_rec::height), 0) << "not written";
    }
}

TEST_F(BarrierTask, NoFreeBodyNoLink) {
    set_player(0xD80, 0, -0x500);
    svc->bodies->count = 0;
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 1u);
    EXPECT_TRUE(svc->bodies->links.empty());
    EXPECT_EQ(h.calls_to(res_move_sound).size(), 1u) << "the effects and the hum come first";
}

class Hooks : public A21Test {};

TEST_F(Hooks, StatusWordHook) {
    constexpr uint32_t rec = 0x80171000;
    h.write32(kRec40Word, rec);
    struct Case {
        uint16_t game_mode;
        uint32_t status;
        bool query, store;
    } cases[] = {{19, 0, false, false}, {1, 5, true, false}, {1, 4, true, true}, {1, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.game_mode << " status " << c.status);
        set16(kGameMode, c.game_mode);
        status(hook_word_status, {c.status});
        h.write32(rec + hook_word_offset, 9);
        h.clear_records();
        h.set_reg(reg::s0, 0x5050);
        EXPECT_EQ(h.call(hook_status_word, {}), 0u);
        EXPECT_EQ(h.calls_to(res_query_status).size(), c.query ? 1u : 0u);
        if (c.query) {
            EXPECT_EQ(h.calls_to(res_query_status)[0].a[0], hook_word_status);
        }
        EXPECT_EQ(h.read32(rec + hook_word_offset), c.store ? hook_word_value : 9u);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Hooks, EmptyHookDoesNothing) {
    mark_writes();
    h.set_reg(reg::v0, 7);
    EXPECT_EQ(h.call(hook_nothing, {}), 0u);
    EXPECT_EQ(writes_outside_stack(), 0u);
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(Hooks, FlagHookSetsTheFlagExactlyWhenStatusEightIsFive) {
    for (uint32_t s : {5u, 4u, 0u, 6u}) {
        SCOPED_TRACE(s);
        status(hook_flag_status, {s});
        h.clear_records();
        EXPECT_EQ(h.call(hook_status_flag, {}), 0u);
        expect_calls(h.calls(), {{res_query_status, {hook_flag_status}}, {res_set_flag, {s == 5 ? 1u : 0u}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// area21's exports: eight plain routines and no wrapper; their resumes go through the plain
// exports, and a pc a routine does not own is refused.
TEST_F(Hooks, ExportsArePlainOnly) {
    const Module& m = *h.modules().front();
    EXPECT_EQ(m.plain, (std::vector<uint32_t>{event_task_init, event_task_init_rest, event_task_step, hook_status_word,
                                              hook_nothing, barrier_init, barrier_step, hook_status_flag}));
    EXPECT_TRUE(m.wrappers.empty());
    expect_refused_entry(h, event_task_step, 0x8013D160, event_task_step);
    expect_refused_entry(h, barrier_step, 0x8013D39C, barrier_step);
    expect_refused_entry(h, event_task_init, event_task_init_rest, event_task_init);
}

}  // namespace
