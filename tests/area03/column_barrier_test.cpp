// area03's linked barrier with its shut-down column: the set-up (0x801430B0) and the
// per-frame handler (0x80143158) - the entry segment and its random values, the hum, the
// player's box and push body, the trigger and the 72-call column.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"

using namespace psxhost;
using namespace a03test;

namespace {

using Point = ActorService::Point;

class ColumnBarrier : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task(5);
        e = entry(6);
        set16(t + task_rec::entry, 6);
        set16(t + task_rec::link, 9);
        set_pos(e, 1000, -500, 2000);
        set16(e + scene_entry_rec::base_vec, 400);       // w
        set16(e + scene_entry_rec::base_vec + 2, 300);   // h
        set16(e + scene_entry_rec::base_vec + 4, 200);   // d
        h.write16(e + scene_entry_rec::flags, 0x0042);
        h.write16(gv_rand_seed, 0x1234);
        h.write32(kFrameCount, 0x5537);
        set_player(-9000, 0, -9000);                     // outside
        h.write32(kPlayState, 0x55);
    }
    uint32_t run() { return h.call(column_barrier_task, {t}); }
    // The random values the next n draws hand over, advancing a copy of the seed.
    psxhost::Recorded<uint32_t> draws(uint16_t& seed, uint32_t frame_byte, unsigned n) {
        psxhost::Recorded<uint32_t> r{"the random values drawn"};
        for (unsigned i = 0; i < n; ++i) {
            seed = static_cast<uint16_t>(seed * 5 + 1);
            r.push_back(frame_byte * (seed >> 8));
        }
        return r;
    }
    psxhost::Recorded<ActorService::Call> pool_calls() const { return svc->of(res_run_pool_entry); }
    uint32_t t = 0, e = 0;
};

TEST_F(ColumnBarrier, SetUpStartsTheHumUnlessTheLinkedTaskIsAlreadyAtStepOne) {
    struct Case {
        int16_t linked;
        int16_t step;
        bool hum;
    };
    for (const Case c : {Case{1, 2, false}, Case{0, 0, true}, Case{2, 0, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.linked);
        svc->audio->loops_started.clear();
        svc->audio->next_handle = 0x20007;
        set16(task(9) + task_rec::step, c.linked);
        set16(t + task_rec::step, 5);
        set16(t + task_rec::timer, 11);
        set16(t + task_rec::work_16, -1);
        h.write16(e + scene_entry_rec::flags, 0x0042);
        EXPECT_EQ(h.call(column_barrier_setup, {t}), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(flags_of(e), 0x8042u);
        if (c.hum) {
            ASSERT_EQ(svc->audio->loops_started.size(), 1u);
            EXPECT_EQ(svc->audio->loops_started[0].mode, 1u);
            EXPECT_EQ(svc->audio->loops_started[0].id, column_barrier_sound);
            EXPECT_EQ(h.read16(t + task_rec::work_16), 0x0007u);
        } else {
            EXPECT_TRUE(svc->audio->loops_started.empty());
            EXPECT_EQ(get16(t + task_rec::work_16), -1);
        }
    }
}

TEST_F(ColumnBarrier, StepZeroDrawsTheEntrySegmentTwiceAndMovesTheHum) {
    set16(t + task_rec::work_16, 0x0033);
    EXPECT_EQ(run(), 0u);
    uint16_t seed = 0x1234;
    const auto r = draws(seed, 0x37, 2);
    const auto calls = pool_calls();
    ASSERT_EQ(calls.size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].points[0], (Point{1000 + 400 - 192, -500 - 300 + 128, 2000}));
        EXPECT_EQ(calls[i].points[1], (Point{1000 - 400 + 192, -500 - 300 + 128, 2000}));
        EXPECT_EQ(calls[i].args[2], r[i]);
    }
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
    const auto moves = svc->of(res_move_sound);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args[0], column_barrier_sound);
    EXPECT_EQ(moves[0].args[1], 0x33u);
    EXPECT_EQ(moves[0].args[2], column_sound_range);
    EXPECT_EQ(moves[0].points[0], (Point{1000, -672, 2000}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_run_pool_entry, res_run_pool_entry, res_move_sound}));
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(ColumnBarrier, SegmentEndsWrapAtSixteenBitsAndAZeroFrameByteZeroesTheValues) {
    set_pos(e, 0x7F00, -0x7F00, 5);
    set16(e + scene_entry_rec::base_vec, 0x200);
    set16(e + scene_entry_rec::base_vec + 2, 0x100);
    h.write32(kFrameCount, 0x1200);
    run();
    const auto calls = pool_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].points[0].x, static_cast<int16_t>(0x7F00 + 0x200 - 192));
    EXPECT_EQ(calls[0].points[0].y, static_cast<int16_t>(-0x7F00 - 0x100 + 128));
    EXPECT_EQ(calls[0].args[2], 0u);
    EXPECT_EQ(calls[1].args[2], 0u);
}

TEST_F(ColumnBarrier, APushBodyWhileThePlayerIsWithinTheBoxEdgesIncluded) {
    struct Case {
        int32_t dx, dz;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},       {400, 200, true},   {-400, -200, true}, {401, 0, false},
                          {-401, 0, false},   {0, 201, false},    {0, -201, false},   {399, -199, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz);
        svc->bodies->reset();
        set_player(1000 + c.dx, -777, 2000 + c.dz);
        run();
        ASSERT_EQ(svc->bodies->links.size(), c.inside ? 1u : 0u);
        if (!c.inside) continue;
        const auto& link = svc->bodies->links[0];
        EXPECT_EQ(link.list, column_push_list);
        EXPECT_EQ(link.owner, 0u);
        const uint32_t b = link.body;
        EXPECT_EQ(h.read32(b + body_rec::pos), static_cast<uint32_t>(1000 + c.dx));
        EXPECT_EQ(h.read32(b + body_rec::pos + 4), static_cast<uint32_t>(-777));
        EXPECT_EQ(h.read32(b + body_rec::pos + 8), static_cast<uint32_t>(2000 + c.dz + 64));
        EXPECT_EQ(get16(b + body_rec::push), 0);
        EXPECT_EQ(get16(b + body_rec::push + 2), 0);
        EXPECT_EQ(get16(b + body_rec::push + 4), -4096);
        EXPECT_EQ(get16(b + body_rec::radius), 128);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 0x401u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x202u);
        EXPECT_EQ(get16(b + body_rec::height), 0) << "not written";
    }
}

TEST_F(ColumnBarrier, NoBodyWhenNoneIsFreeOrTheBoxIsNegative) {
    set_player(1000, 0, 2000);
    svc->bodies->count = 0;
    run();
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 1u);
    EXPECT_TRUE(svc->bodies->links.empty());
    svc->bodies->count = 32;
    set16(e + scene_entry_rec::base_vec, -1);
    run();
    EXPECT_TRUE(svc->bodies->links.empty());
    set16(e + scene_entry_rec::base_vec, 400);
    run();
    run();
    EXPECT_EQ(svc->bodies->links.size(), 2u) << "one body per call, no count kept";
}

TEST_F(ColumnBarrier, TheTriggerStopsTheHumAndTheStepZeroWorkStillRuns) {
    set16(task(9) + task_rec::step, 1);
    set16(t + task_rec::work_16, 0x0021);
    set16(t + task_rec::timer, 8);
    set_player(1000, 0, 2000);
    run();
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(firsts(res_select_event_item), (std::vector<uint32_t>{0}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].id, column_barrier_sound);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0x21u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_select_event_item, res_stop_sound, res_run_pool_entry,
                                                        res_run_pool_entry, res_move_sound, res_alloc_body,
                                                        res_link_body}));
    EXPECT_EQ(svc->of(res_move_sound)[0].args[1], 0x21u) << "the stopped handle";
}

TEST_F(ColumnBarrier, TheColumnLosesALevelEveryNineCallsAndEndsOnTheSeventyThird) {
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    set16(task(9) + task_rec::step, 1);
    psxhost::Recorded<unsigned> levels{"the column's levels after each call"};
    std::vector<int> sounds;
    for (int call = 1; call <= 72; ++call) {
        svc->calls.clear();
        svc->audio->played.clear();
        run();
        levels.push_back(static_cast<unsigned>(pool_calls().size() / 2));
        if (!played().empty()) sounds.push_back(call);
        EXPECT_EQ(step_of(t), 1);
    }
    for (int call = 1; call <= 72; ++call) EXPECT_EQ(levels[call - 1], static_cast<unsigned>(8 - call / 9)) << call;
    EXPECT_EQ(sounds, (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72}));
    svc->calls.clear();
    svc->audio->played.clear();
    mark_writes();
    run();
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_TRUE(pool_calls().empty());
    EXPECT_TRUE(played().empty());
    for (int16_t step : {2, 3, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        run();
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
}

TEST_F(ColumnBarrier, TheFirstColumnCallDrawsEightLevelsFromTheLowestUp) {
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    run();
    uint16_t seed = 0x1234;
    const auto r = draws(seed, 0x37, 16);
    const int32_t ys[] = {-23153, -23267, -23381, -23495, -23608, -23722, -23836, -23950};
    const auto calls = pool_calls();
    ASSERT_EQ(calls.size(), 16u);
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(calls[i].points[0], (Point{2048, ys[i / 2], -1536})) << i;
        EXPECT_EQ(calls[i].points[1], (Point{2048, ys[i / 2], -2560})) << i;
        EXPECT_EQ(calls[i].args[2], r[i]) << i;
    }
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
