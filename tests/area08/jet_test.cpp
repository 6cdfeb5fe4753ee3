// The jet emitter task: rest, warning puffs, the rising and sinking column with its sound,
// the player test's collision body, and steps outside 0..3.
#include <array>
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

constexpr uint32_t kBody = 0x801E8000;

class Jet : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        task = svc->place_task(1, jet_task);
        set16(task + task_rec::link, 1000);      // base x, y, z
        set16(task + task_rec::arg_0a, -200);
        set16(task + task_rec::arg, 3000);
        set16(task + task_rec::work_14, 0);
        record_points(res_spawn_effect, 1, &puffs);
        h.stand_in_value(res_start_sound, 0x1234ABCD, "res_start_sound");
        body(kBody);
        h.stand_in(res_normalize_vector, [this](Host& host) {
            const uint32_t v = host.arg(0);
            dir_in.push_back({static_cast<int16_t>(host.read16(v)), static_cast<int16_t>(host.read16(v + 2)),
                              static_cast<int16_t>(host.read16(v + 4))});
            host.write16(host.arg(1), 100);
            host.write16(host.arg(1) + 2, 200);
            host.write16(host.arg(1) + 4, 300);
        }, "res_normalize_vector");
        player(5000, -200, 5000);
    }
    void body(uint32_t v0) { h.stand_in_value(res_alloc_body, v0, "res_alloc_body"); }
    void player(int32_t x, int32_t y, int32_t z) { put3(gv_player + actor_rec::pos, x, y, z); }
    uint32_t step_call() { return h.call(jet_task, {task}); }
    int16_t step() { return s16(task + task_rec::step); }
    int16_t timer() { return s16(task + task_rec::timer); }
    void set_step(int16_t s, int16_t t) {
        set16(task + task_rec::step, s);
        set16(task + task_rec::timer, t);
    }
    // The puff points of puff i from the seed s (advanced).
    std::array<int16_t, 3> puff_at(uint16_t& s, int i) {
        int r[3];
        for (int& v : r) {
            s = seeddraws::advance(s);
            v = (s >> 8) & 0x3F;
        }
        return {static_cast<int16_t>(1000 + r[0]), static_cast<int16_t>(-200 - (r[1] + 32) - 128 * i),
                static_cast<int16_t>(3000 + r[2])};
    }
    void expect_column(uint16_t s, int n) {
        ASSERT_EQ(puffs.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const auto p = puff_at(s, i);
            EXPECT_EQ(puffs[i].args[0], jet_puff_effect);
            EXPECT_EQ(puffs[i].x, p[0]);
            EXPECT_EQ(puffs[i].y, p[1]);
            EXPECT_EQ(puffs[i].z, p[2]);
        }
        EXPECT_EQ(seed(), s);
    }

    uint32_t task = 0;
    Recorded<PointCall> puffs{"the puffs spawned"};
    Recorded<std::array<int16_t, 3>> dir_in{"the directions handed to res_normalize_vector"};
};

TEST_F(Jet, ExportsTheHandlerWithItsReturnPoints) {
    expect_exports(*module, {jet_task,
                             {0x80140A74, 0x80140B04, 0x80140B4C, 0x80140BF0, 0x80140C44, 0x80140CC4, 0x80140CCC,
                              0x80140D78, 0x80140D90, 0x80140E34, 0x80140E88, 0x80140F08, 0x80140F10, 0x80140F78}});
}

TEST_F(Jet, RestLastsItsLengthPlusOneCalls) {
    for (int16_t len : {0, 1, 30, 210}) {
        SCOPED_TRACE(len);
        set16(task + task_rec::work_14, len);
        set_step(0, 0);
        int calls = 0;
        h.clear_records();
        while (step() == 0 && calls < 300) {
            EXPECT_EQ(step_call(), 0u);
            ++calls;
        }
        EXPECT_EQ(calls, len + 1);
        EXPECT_EQ(timer(), 0);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

// 21 warning calls, one puff each; the last also starts the sound before its puff.
TEST_F(Jet, WarningPuffsThenTheSoundStarts) {
    set_step(1, 0);
    h.write16(gv_rand_seed, 0x2468);
    for (int i = 1; i <= 21; ++i) {
        SCOPED_TRACE(i);
        puffs.clear();
        const uint16_t s = seed();
        h.clear_records();
        step_call();
        expect_column(s, 1);
        EXPECT_EQ(step(), i < 21 ? 1 : 2);
        EXPECT_EQ(timer(), i < 21 ? i : 0);
        EXPECT_EQ(h.calls_to(res_start_sound).size(), i < 21 ? 0u : 1u);
    }
    const auto st = h.calls_to(res_start_sound);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].arg(0), 1u);
    EXPECT_EQ(st[0].arg(1), jet_sound);
    EXPECT_LT(st[0].seq, h.calls_to(res_spawn_effect)[0].seq);
    EXPECT_EQ(h.read16(task + task_rec::work), 0xABCDu);
}

// Rising: columns of 1 to 12 with the sound moved each call, then a call that only switches;
// sinking: 11, 9, 7, 5, 3, 1, then the sound stopped and the next rest drawn.
TEST_F(Jet, ColumnRisesAndSinksWithTheSound) {
    set_step(2, 0);
    h.write16(task + task_rec::work, 0xFF85);    // the handle, read sign-extended
    h.write16(gv_rand_seed, 0x0F0F);
    std::vector<int> heights;
    for (int call = 0; call < 20 && !(step() == 0); ++call) {
        puffs.clear();
        h.clear_records();
        const int16_t s_before = step();
        const uint16_t seed_before = seed();
        step_call();
        const auto mv = h.calls_to(res_move_sound);
        if (!puffs.empty() || !mv.empty()) {
            heights.push_back(static_cast<int>(puffs.size()));
            expect_column(seed_before, static_cast<int>(puffs.size()));
            ASSERT_EQ(mv.size(), 1u);
            EXPECT_EQ(mv[0].arg(0), jet_sound);
            EXPECT_EQ(mv[0].arg(1), 0xFFFFFF85u);
            EXPECT_EQ(mv[0].arg(2), 0x1000u);
            EXPECT_EQ(mv[0].arg(3), task + task_rec::link);
        } else if (s_before == 2) {
            EXPECT_TRUE(h.call_sequence().empty()) << "the switch to sinking does nothing else";
            EXPECT_EQ(timer(), 13);
            heights.push_back(-1);
        }
    }
    EXPECT_EQ(heights, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, 11, 9, 7, 5, 3, 1}));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(timer(), 0);
    const auto stop = h.calls_to(res_stop_sound);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].arg(0), jet_sound);
    EXPECT_EQ(stop[0].arg(1), 0xFFFFFF85u);
    const uint16_t drawn = seed();
    EXPECT_EQ(s16(task + task_rec::work_14), 30 * ((drawn >> 8) & 7));
}

TEST_F(Jet, NextRestIsThirtyTimesThreeBitsOfADraw) {
    for (uint16_t target : {0x0000, 0x0700, 0x03FF, 0xFFFF}) {
        SCOPED_TRACE(target);
        set_step(3, 1);
        h.write16(gv_rand_seed, seeddraws::rewind(target, 1));
        step_call();
        EXPECT_EQ(seed(), target);
        EXPECT_EQ(s16(task + task_rec::work_14), 30 * ((target >> 8) & 7));
    }
}

// The player inside the column (within 192 horizontally, below its top, above base y + 64)
// gets a body each call: at the base with radius 0x80 while rising, at the player's height
// with 0xC4 while sinking.
TEST_F(Jet, PlayerInsideTheColumnGetsABody) {
    const struct {
        int32_t x, y, z;
        bool inside;
    } cases[] = {
        {1000, -300, 3000, true},       {1000 + 191, -300, 3000, true}, {1000 + 192, -300, 3000, false},
        {1000, -300, 3000 - 192, false}, {1000 + 135, -300, 3000 + 135, true},   // 190.9
        {1000, -137, 3000, true},        {1000, -136, 3000, false},               // base y + 64 = -136
        {1000, -200 - 128 * 5 + 1, 3000, true}, {1000, -200 - 128 * 5, 3000, false},   // top of a 5-puff column
    };
    for (int16_t s : {2, 3}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << s << " " << c.x << " " << c.y << " " << c.z);
            set_step(s, s == 2 ? 4 : 7);     // a column of 5 either way
            player(c.x, c.y, c.z);
            h.fill(kBody, 0x30, 0xEE);
            dir_in.clear();
            h.clear_records();
            step_call();
            const auto link = h.calls_to(res_link_body);
            ASSERT_EQ(link.size(), c.inside ? 1u : 0u);
            if (!c.inside) continue;
            EXPECT_EQ(link[0].arg(0), jet_body_list);
            EXPECT_EQ(link[0].arg(1), kBody);
            EXPECT_EQ(link[0].arg(2), 0u);
            ASSERT_EQ(dir_in.size(), 1u);
            EXPECT_EQ(dir_in[0], (std::array<int16_t, 3>{static_cast<int16_t>(c.x - 1000), static_cast<int16_t>(c.y + 200),
                                                          static_cast<int16_t>(c.z - 3000)}));
            EXPECT_EQ(s16(kBody + body_rec::push), 100);
            EXPECT_EQ(s16(kBody + body_rec::push + 2), 200);
            EXPECT_EQ(s16(kBody + body_rec::push + 4), 300);
            EXPECT_EQ(s32(kBody + body_rec::pos), 1000);
            EXPECT_EQ(s32(kBody + body_rec::pos + 4), s == 2 ? -200 : c.y);
            EXPECT_EQ(s32(kBody + body_rec::pos + 8), 3000);
            EXPECT_EQ(s16(kBody + body_rec::radius), s == 2 ? 0x80 : 0xC4);
            EXPECT_EQ(h.read16(kBody + body_rec::height), 0xEEEEu) << "the height is not written";
            EXPECT_EQ(h.read16(kBody + body_rec::class_a), 1u);
            EXPECT_EQ(h.read16(kBody + body_rec::class_b), 0x202u);
        }
    }
}

TEST_F(Jet, NoFreeBodyEndsTheCall) {
    body(0);
    player(1000, -300, 3000);
    set_step(2, 3);
    step_call();
    EXPECT_EQ(puffs.size(), 4u);
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 1u);
    EXPECT_TRUE(h.calls_to(res_link_body).empty());
    EXPECT_EQ(step(), 2);
}

TEST_F(Jet, OtherStepsChangeNothing) {
    for (int16_t s : {4, -1, 0x7FFF}) {
        SCOPED_TRACE(s);
        set_step(s, 5);
        h.clear_records();
        EXPECT_EQ(step_call(), 0u);
        EXPECT_TRUE(h.writes_in(task, task + task_rec::size).empty());
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

}  // namespace
