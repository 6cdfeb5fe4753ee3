// The point-pair actor of area01 (root 0x80141AE0) through the host's actor library, on the
// large actor's phase word and effect point set directly: the rows it takes, its waits and
// bursts, the target drawn on the circle, and a whole run over the phase.
#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

constexpr uint32_t pair_root = 0x80141AE0;
constexpr uint32_t new_target = 0x8014183C;
constexpr uint32_t start_wait = 0x80141A38;

uint32_t row(unsigned n) { return ov_point_pairs + point_pair_rec::size * n; }

class PointPair : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        svc = install_actor_services(h);
        h.write32(ov_phase, 0);
        h.write16(ov_effect_point, 1000);
        h.write16(ov_effect_point + 2, static_cast<uint16_t>(-400));
        h.write16(ov_effect_point + 4, 2000);
    }
    uint32_t place(unsigned slot, uint8_t state, int32_t x = 10, int32_t y = -20, int32_t z = 30) {
        return svc->place(slot, pair_root, {.state = state, .x = x, .y = y, .z = z});
    }
    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    std::shared_ptr<ActorService> svc;
};

TEST_F(PointPair, EachActorTakesTheNextRowAndWritesItsLiftedPoint) {
    h.write8(gv_spawn_count, 0);
    uint32_t a = place(0, 0, 10, -20, 30);
    uint32_t b = place(1, 0, -5, 700, 0x12345);
    svc->run_frame();
    EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
    EXPECT_EQ(h.read8(b + actor_rec::timer), 1u);
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    EXPECT_EQ(s16(row(0) + point_pair_rec::source), 10);
    EXPECT_EQ(s16(row(0) + point_pair_rec::source + 2), 280);
    EXPECT_EQ(s16(row(0) + point_pair_rec::source + 4), 30);
    EXPECT_EQ(s16(row(1) + point_pair_rec::source), -5);
    EXPECT_EQ(s16(row(1) + point_pair_rec::source + 2), 1000);
    EXPECT_EQ(h.read16(row(1) + point_pair_rec::source + 4), 0x2345u);
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 5u);
    // state 0: nothing after the set-up, once
    svc->calls.clear();
    h.write32(ov_phase, 1);
    svc->run_frames(2);
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    // a cleared set-up bit takes another row
    h.write32(a + actor_rec::flags, 0);
    svc->run_frame();
    EXPECT_EQ(h.read8(a + actor_rec::timer), 2u);
}

TEST_F(PointPair, WaitIsArmedFromTheSeedAndShorterWhileThePhaseIsRaised) {
    struct Case {
        uint32_t phase;
        uint16_t seed;
        uint32_t wait;
    };
    // new seed = seed * 5 + 1
    const Case cases[] = {
        {1, 0x3333, 0},        // 0x0000: 0 >> 11
        {1, 0x6666, 31},       // 0xFFFF >> 11
        {2, 0x6666, 5},        // 0xFF % 10
        {2, 0x0033, 1},        // 0x0100: 1 % 10
        {2, 0x3333, 0},
        {3, 0x6666, 31},
    };
    uint32_t a = place(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.seed);
        h.write32(ov_phase, c.phase);
        h.write16(gv_rand_seed, c.seed);
        svc->calls.clear();
        h.call(start_wait, {a});
        EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
        const auto timer = svc->of(res_run_actor_timer);
        ASSERT_EQ(timer.size(), 1u);
        EXPECT_EQ(timer[0].args[1], c.wait);
    }
}

TEST_F(PointPair, NewTargetLiesOnTheCircleRaisedByTheSecondDraw) {
    struct Case {
        uint16_t seed;     // h1 = (seed * 5 + 1) >> 8, h2 from the next draw
    };
    const Case cases[] = {{0x3333}, {0x6666}, {0x1000}, {0x0A00}};
    uint32_t a = place(0, 9);
    svc->run_frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        h.write16(gv_rand_seed, c.seed);
        uint16_t s1 = static_cast<uint16_t>(c.seed * 5 + 1), s2 = static_cast<uint16_t>(s1 * 5 + 1);
        int32_t angle = (s1 >> 8) * 4096 / 255;
        uint32_t z = h.call(new_target, {a});
        const int32_t cs = static_cast<int32_t>(h.call(res_cos, {static_cast<uint32_t>(angle)}));
        const int32_t sn = static_cast<int32_t>(h.call(res_sin, {static_cast<uint32_t>(angle)}));
        EXPECT_EQ(s16(row(0) + point_pair_rec::target), static_cast<int16_t>(1000 + ((cs * 100) >> 12)));
        EXPECT_EQ(s16(row(0) + point_pair_rec::target + 2), static_cast<int16_t>(-400 - (s2 >> 8)));
        EXPECT_EQ(s16(row(0) + point_pair_rec::target + 4), static_cast<int16_t>(2000 + ((sn * 100) >> 12)));
        EXPECT_EQ(static_cast<int32_t>(z), 2000 + ((sn * 100) >> 12));
        EXPECT_EQ(h.read16(gv_rand_seed), s2);
    }
    // high byte 255: the angle is a whole turn, the direction of 0
    h.write16(gv_rand_seed, 0x6666);
    h.call(new_target, {a});
    EXPECT_EQ(h.calls_to(res_cos).back().arg(0), 4096u);
    h.write16(gv_rand_seed, 0x3333);
    h.call(new_target, {a});
    EXPECT_EQ(h.calls_to(res_cos).back().arg(0), 0u);
}

TEST_F(PointPair, WaitingDrawsAnEffectOnOneInFiveAndBurstsWhenTheWaitRunsOut) {
    struct Case {
        uint16_t seed;        // the update's draw: (seed * 5 + 1) >> 8 mod 5
        uint32_t flags;       // bit 2: no effect
        uint32_t phase;
        uint8_t wait;         // +0xC9 before the update
        bool effect;
        uint8_t state;
    };
    const Case cases[] = {
        {0x3333, 0, 1, 5, true, 2},       // draw 0
        {0x0033, 0, 1, 5, false, 2},      // draw 1
        {0x3333, 4, 1, 5, false, 2},
        {0x3333, 0, 0, 5, true, 1},       // phase over: idle next
        {0x0033, 0, 1, 1, false, 3},      // the wait runs out: a burst
        {0x0033, 0, 0, 1, false, 3},      // both: the burst wins
    };
    uint32_t a = place(0, 2);
    svc->run_frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seed << " flags " << c.flags << " phase " << c.phase << " wait " << int(c.wait));
        h.write8(a + actor_rec::state, 2);
        h.write32(a + actor_rec::flags, 8 | c.flags);
        h.write32(ov_phase, c.phase);
        h.write8(a + actor_rec::hit_count, c.wait);
        h.write16(gv_rand_seed, c.seed);
        svc->calls.clear();
        h.clear_records();
        svc->run_frame();
        const auto fx = svc->of(res_start_area_effect);
        ASSERT_EQ(fx.size(), c.effect ? 1u : 0u);
        if (c.effect) {
            EXPECT_EQ(fx[0].args[0], row(0));
            EXPECT_EQ(fx[0].args[3], 100u);
        }
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
        if (c.state == 3) {
            EXPECT_EQ(h.read8(a + actor_rec::hit_count), 4u);
            ASSERT_EQ(svc->of(res_play_actor_sound).size(), 1u);
            EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[1], 120u);
            EXPECT_EQ(h.calls_to(new_target).size(), 1u);
            h.clear_records();
        }
    }
}

TEST_F(PointPair, BurstStepsRunThePoolEntryWithTheRowsPoints) {
    struct Case {
        uint8_t count;
        uint32_t phase;
        bool step;
        uint8_t count_after;
        uint8_t state;
        bool new_wait;
    };
    const Case cases[] = {
        {4, 1, true, 3, 3, false},
        {1, 1, true, 0, 2, true},
        {1, 0, true, 0, 1, true},     // the new wait, then idle: idle wins
        {0, 1, false, 0, 3, false},   // no count: no step, stays
        {0, 0, false, 0, 1, false},
    };
    uint32_t a = place(0, 3);
    svc->run_frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " phase " << c.phase);
        h.write8(a + actor_rec::state, 3);
        h.write8(a + actor_rec::hit_count, c.count);
        h.write32(ov_phase, c.phase);
        h.write32(gv_main + main_rec::frame_count, 0x12345678);
        h.clear_records();
        svc->calls.clear();
        svc->run_frame();
        const auto pool = svc->of(res_run_pool_entry);
        ASSERT_EQ(pool.size(), c.step ? 1u : 0u);
        if (c.step) {
            EXPECT_EQ(pool[0].args[0], row(0) + 8);
            EXPECT_EQ(pool[0].args[1], row(0));
            EXPECT_EQ(pool[0].args[2], 0x5678u);
        }
        EXPECT_EQ(h.calls_to(start_wait).size(), c.new_wait ? 1u : 0u);
        if (!c.new_wait) {
            EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.count_after);
        }
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
    }
}

TEST_F(PointPair, WholeRunIdlesWaitsBurstsFourTimesAndIdlesWhenThePhaseEnds) {
    h.log_writes(false);
    uint32_t a = place(0, 1);
    svc->run_frames(3);
    EXPECT_EQ(h.read8(a + actor_rec::state), 1u);
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
    h.write32(ov_phase, 2);
    h.write16(gv_rand_seed, 0x3333);   // the wait: 0
    svc->run_frame();
    EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
    svc->run_frame();
    ASSERT_EQ(h.read8(a + actor_rec::state), 3u) << "a wait of 0 runs out at the first step";
    for (int i = 0; i < 4; ++i) svc->run_frame();
    EXPECT_EQ(svc->of(res_run_pool_entry).size(), 4u);
    EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
    h.write8(a + actor_rec::hit_count, 5);   // a wait still running
    h.write32(ov_phase, 0);
    svc->run_frame();
    EXPECT_EQ(h.read8(a + actor_rec::state), 1u);
    svc->calls.clear();
    svc->run_frames(2);
    EXPECT_TRUE(svc->calls.empty()) << "idle: no calls at all, not even begin-frame";
}

}  // namespace
