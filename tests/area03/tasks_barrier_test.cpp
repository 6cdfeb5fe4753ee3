// area03's barrier task: the eight segment levels with their random products, the sound kept
// at the centre, the push body for a player in the box, and the shut-down on gv_stop_trigger.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

class Barrier : public A03TaskTest {
protected:
    void SetUp() override {
        A03TaskTest::SetUp();
        t = task_with(2, 3, -1);
        e = entry(3);
        set16(t + task_rec::work_16, 0x55);
        h.write16(e + scene_entry_rec::flags, 0x1234);
        player(0, 0, 0);
    }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    uint32_t t = 0, e = 0;
};

TEST_F(Barrier, Exports) {
    expect_exports(*h.modules().front(),
                   {a03_barrier, {0x8014259C, 0x80142634, 0x8014266C, 0x801426A4, 0x80142784, 0x801427EC}});
}

TEST_F(Barrier, DrawsEightLevelsOfTwoSegmentsAndKeepsTheSoundAtTheCentre) {
    h.write16(gv_rand_seed, 0);
    h.write32(kFrameCount, 0x1234560A);                  // frame byte 10
    h.call(a03_barrier, {t});
    const auto runs = of(res_run_pool_entry);
    ASSERT_EQ(runs.size(), 16u);
    const uint32_t products[16] = {0, 0, 0, 0, 30, 150, 760, 1250, 1150, 640, 670, 820, 1560, 160, 820, 1550};
    const int16_t ys[8] = {-6257, -6371, -6485, -6599, -6712, -6826, -6940, -7054};
    for (unsigned i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].args[2], products[i]);
        EXPECT_EQ(runs[i].args[1], runs[i].args[0] + 8) << "B right after A";
        const auto& a = runs[i].points[0];
        const auto& b = runs[i].points[1];
        EXPECT_EQ(a.x, -5120);
        EXPECT_EQ(a.y, ys[i / 2]);
        EXPECT_EQ(a.z, -6656);
        EXPECT_EQ(b.x, -5120);
        EXPECT_EQ(b.y, ys[i / 2]);
        EXPECT_EQ(b.z, -7680);
    }
    EXPECT_EQ(h.read16(gv_rand_seed), 39920u);
    const auto moves = of(res_move_sound);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].args[0], a03_barrier_sound);
    EXPECT_EQ(moves[0].args[1], 0x55u);
    EXPECT_EQ(moves[0].args[2], a03_barrier_range);
    EXPECT_EQ(moves[0].points[0].x, -5120);
    EXPECT_EQ(moves[0].points[0].y, -6656);
    EXPECT_EQ(moves[0].points[0].z, -7168);
    EXPECT_TRUE(svc->bodies->links.empty()) << "the player is far away";
    EXPECT_EQ(step_of(t), 0);
    // Frame byte 0: every product 0.
    clear();
    h.write32(kFrameCount, 0x100);
    h.call(a03_barrier, {t});
    for (const auto& c : of(res_run_pool_entry)) EXPECT_EQ(c.args[2], 0u);
}

TEST_F(Barrier, PushesAPlayerInsideTheBoxBackAlongMinusX) {
    struct Case {
        int32_t x, y, z;
        bool inside;
    };
    const Case cases[] = {
        {-5100, -6300, -7000, true},
        {-4992, -6208, -7168, true}, {-4991, -6208, -7168, false},
        {-5248, -6208, -7168, true}, {-5249, -6208, -7168, false},
        {-5120, -6208, -6656, true}, {-5120, -6208, -6655, false},
        {-5120, -6208, -7680, true}, {-5120, -6208, -7681, false},
        {-5120, -5184, -7168, true}, {-5120, -5183, -7168, false},
        {-5120, -7232, -7168, true}, {-5120, -7233, -7168, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        clear();
        svc->bodies->links.clear();
        player(c.x, c.y, c.z);
        h.call(a03_barrier, {t});
        if (!c.inside) {
            EXPECT_TRUE(h.calls_to(res_alloc_body).empty());
            EXPECT_TRUE(svc->bodies->links.empty());
            continue;
        }
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        const auto link = svc->bodies->links[0];
        EXPECT_EQ(link.list, a03_barrier_list);
        EXPECT_EQ(link.owner, 0u);
        const uint32_t b = link.body;
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos)), c.x + 64);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 4)), c.y);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 8)), c.z);
        EXPECT_EQ(vec_at(b + body_rec::push), (Vec{-4096, 0, 0}));
        EXPECT_EQ(get16(b + body_rec::radius), 128);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 0x401u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x202u);
        EXPECT_EQ(h.call_sequence().back(), res_link_body);
    }
    // A fresh body on every call; none when the pool is empty.
    svc->bodies->links.clear();
    player(-5100, -6300, -7000);
    h.call(a03_barrier, {t});
    h.call(a03_barrier, {t});
    ASSERT_EQ(svc->bodies->links.size(), 2u);
    EXPECT_NE(svc->bodies->links[0].body, svc->bodies->links[1].body);
    svc->bodies->handed_out = svc->bodies->count;
    clear();
    h.call(a03_barrier, {t});
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 1u);
    EXPECT_TRUE(h.calls_to(res_link_body).empty());
    EXPECT_EQ(step_of(t), 0);
}

TEST_F(Barrier, OnlyTriggerOneShutsItDownOnce) {
    for (int16_t trigger : {2, 0, -1}) {
        SCOPED_TRACE(trigger);
        clear();
        set16(gv_stop_trigger, trigger);
        h.call(a03_barrier, {t});
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(of(res_run_pool_entry).size(), 16u);
    }
    clear();
    set16(gv_stop_trigger, 1);
    const uint16_t seed = h.read16(gv_rand_seed);
    h.call(a03_barrier, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x9234u);
    EXPECT_EQ(h.call_sequence(), std::vector<uint32_t>{res_stop_sound});
    ASSERT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(svc->audio->loops_stopped[0].id, a03_barrier_sound);
    EXPECT_EQ(svc->audio->loops_stopped[0].handle, 0x55u);
    EXPECT_EQ(get16(t + task_rec::work_16), 0x55) << "the stopped handle is kept";
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
    // Any step but 0: nothing at all.
    for (int16_t s : {1, 2, -1}) {
        clear();
        set16(t + task_rec::step, s);
        set16(gv_stop_trigger, s == 1 ? 1 : 0);
        mark_writes();
        h.call(a03_barrier, {t});
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

}  // namespace
