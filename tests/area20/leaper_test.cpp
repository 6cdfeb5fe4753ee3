// area20's leaping actor, call by call: the exports, the set-up, the launch speed, the flight
// effects, the hit-count wait, the landing test and the landing with its relaunch.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area20/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area20;

namespace {

constexpr int16_t kHome = -400;

class LeaperTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area20");
        h.stand_in_value(res_move_actor, 0, "res_move_actor");   // the position stays where a case puts it
        anims = svc->anim_table({{12, 30}});
        actor = svc->place(0, leaper_update, {.x = 700, .y = kHome, .z = -900, .anim_table = anims, .flags = 8});
        set16(actor + actor_rec::home + 2, kHome);
        h.write16(actor + actor_rec::hit_class, 0x201);
        h.write16(actor + actor_rec::hit_class_b, 0x8202);
    }
    void run() { h.call(leaper_update, {actor}); }
    int16_t vel_y() { return s16(actor + actor_rec::vel + 2); }
    std::vector<uint32_t> group_kinds() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_spawn_effect_group)) v.push_back(c.args[0]);
        return v;
    }
    void forget() {
        ActorTest::forget();
        svc->stage->calls.clear();
    }
};

TEST_F(LeaperTest, ExportsTheReturnPointsOfItsCalls) {
    expect_exports(*module, {leaper_update, {0x8013DB4C, 0x8013DBC4, 0x8013DC2C, 0x8013DC48, 0x8013DC5C, 0x8013DC98,
                                             0x8013DCF8, 0x8013DD14, 0x8013DD28, 0x8013DD44, 0x8013DD98, 0x8013DDA4,
                                             0x8013DDB0}});
    expect_refused_entry(h, 0x8013DB4C, 0x8013DB1C, 0x8013DB4C);   // the set-up's first block: plain entry only
    expect_refused_entry(h, 0x8013DB4C, leaper_update, 0x8013DB4C);
}

TEST_F(LeaperTest, SetUpThenTheFirstMotionStepInTheSameCall) {
    h.write32(actor + actor_rec::flags, 0x10);
    set16(actor + actor_rec::home + 2, kHome + 1000);          // no landing in this call
    h.write16(gv_rand_seed2, seeddraws::rewind(0x0600, 1));
    h.write8(actor + actor_rec::anim, 3);
    run();
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 50);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8202);
    EXPECT_EQ(s16(actor + actor_rec::height), 1);
    EXPECT_EQ(s16(actor + actor_rec::radius), 1);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 12);
    EXPECT_EQ(flags(), 0x18u);
    EXPECT_EQ(pos(1), kHome + 100);
    EXPECT_EQ(vel_y(), -120 + 4) << "the launch speed, then the first gravity step";
    const auto range = h.calls_to(res_init_actor_range);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0].a[0], actor);
    EXPECT_EQ(range[0].a[1], 100u);
    EXPECT_EQ(calls(res_move_actor), 1u);
    EXPECT_EQ(h.calls_to(res_move_actor).at(0).a[0], actor);
}

TEST_F(LeaperTest, LaunchSpeedFromTheSecondSeed) {
    struct Case { uint16_t drawn; int16_t speed; };
    const Case cases[] = {{0x0000, -120}, {0x06FF, -120}, {0x0700, -121}, {0x8000, -140}, {0xFF00, -159}, {0xFFFF, -159}};
    set16(actor + actor_rec::home + 2, kHome + 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        h.write32(actor + actor_rec::flags, 0);
        h.write16(gv_rand_seed2, seeddraws::rewind(c.drawn, 1));
        run();
        EXPECT_EQ(h.read16(gv_rand_seed2), c.drawn);
        EXPECT_EQ(vel_y(), c.speed + 4);
    }
}

TEST_F(LeaperTest, FlightCarriesASphereAndTrailGroups) {
    put3(actor + actor_rec::pos, 70000, kHome - 50, -5);       // x's low half 4464
    set16(actor + actor_rec::vel + 2, -60);
    h.write16(gv_rand_seed, seeddraws::rewind(0x0100, 1));
    run();
    EXPECT_EQ(vel_y(), -56);
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_FALSE(s.alt);
    EXPECT_EQ(s.radius, 100);
    EXPECT_EQ(s.at, (ActorService::Point{4464, kHome - 50, -5}));
    EXPECT_EQ(s.class_a, 0x201);
    EXPECT_EQ(s.class_b, 0x8202);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the body is not kept";
    EXPECT_EQ(group_kinds(), (std::vector<uint32_t>{200, 200}));
    for (const auto& g : svc->stage->of(res_spawn_effect_group)) {
        EXPECT_EQ(g.points.at(0), (StageService::Point{4464, kHome - 50, -5}));
        EXPECT_EQ(g.args[2], leaper_group_params);
        EXPECT_EQ(g.args[3], 0u);
    }
}

TEST_F(LeaperTest, OneSeedDrawInEightAddsGroup201) {
    struct Case { uint16_t drawn; bool extra; };
    const Case cases[] = {{0x0000, true}, {0x00FF, true}, {0x0100, false}, {0x0700, false}, {0x0800, true}, {0xF8FF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        forget();
        h.write16(gv_rand_seed, seeddraws::rewind(c.drawn, 1));
        run();
        EXPECT_EQ(group_kinds(), c.extra ? (std::vector<uint32_t>{200, 200, 201}) : (std::vector<uint32_t>{200, 200}));
    }
}

TEST_F(LeaperTest, FlagBit2TurnsTheFlightEffectsOffButNotTheLanding) {
    h.write32(actor + actor_rec::flags, 8 | 4);
    h.write16(gv_rand_seed, 0x1234);
    run();
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(group_kinds().empty());
    EXPECT_EQ(h.read16(gv_rand_seed), 0x1234);
    h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(kHome + 1));
    run();
    EXPECT_EQ(group_kinds(), std::vector<uint32_t>(16, 202));
}

TEST_F(LeaperTest, LandsOnlyBelowItsHomeHeight) {
    struct Case { int32_t y; bool lands; };
    const Case cases[] = {{kHome - 1, false}, {kHome, false}, {kHome + 1, true}, {kHome + 100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        forget();
        h.write8(actor + actor_rec::hit_count, 0);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        run();
        EXPECT_EQ(svc->stage->of(res_emit_effect).size(), c.lands ? 2u : 0u);
        EXPECT_EQ(pos(1), c.lands ? kHome : c.y);
    }
}

TEST_F(LeaperTest, AHitCountDelaysTheLandingOneCallEach) {
    h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(kHome + 10));
    h.write8(actor + actor_rec::hit_count, 3);
    for (int i = 0; i < 3; ++i) run();
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0);
    EXPECT_TRUE(svc->stage->of(res_emit_effect).empty());
    const auto kinds = group_kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 200u), 6) << "the flight effects still ran";
    run();
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 2u);
}

TEST_F(LeaperTest, LandingBurstsAtHomeHeightAndRelaunches) {
    h.write32(actor + actor_rec::flags, 8 | 4);
    put3(actor + actor_rec::pos, 70000, kHome + 7, -5);
    set16(actor + actor_rec::vel, 33);
    set16(actor + actor_rec::vel + 4, -33);
    h.write16(gv_rand_seed2, seeddraws::rewind(0xFF00, 1));
    svc->otherwise[res_test_player_near] = 1;
    run();

    const auto emits = svc->stage->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 2u);
    EXPECT_EQ(emits[0].args[1], landing_effect);
    EXPECT_EQ(emits[1].args[1], landing_effect_b);
    for (const auto& e : emits) {
        EXPECT_EQ(e.points.at(0), (StageService::Point{4464, kHome, -5}));
        EXPECT_EQ(e.args[2], 1u);
        EXPECT_EQ(e.args[3], 0u);
        EXPECT_EQ(e.args[4], 0u);
    }
    const auto groups = svc->stage->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 16u);
    for (const auto& g : groups) {
        EXPECT_EQ(g.args[0], 202u);
        EXPECT_EQ(g.args[2], leaper_group_params);
        EXPECT_EQ(g.args[3], 0u);
        EXPECT_EQ(g.points.at(0), (StageService::Point{4464, kHome, -5}));
    }
    EXPECT_EQ(h.calls_to(res_init_actor_range).at(0).a[1], 300u);
    EXPECT_EQ(s16(actor + actor_rec::vel), 0);
    EXPECT_EQ(s16(actor + actor_rec::vel + 4), 0);
    EXPECT_EQ(pos(1), kHome);
    EXPECT_EQ(vel_y(), -159);
    EXPECT_EQ(args(res_run_actor_timer, 1), std::vector<uint32_t>{30});
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{148, 67}));

    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == res_emit_effect || pc == res_init_actor_range || pc == res_run_actor_timer || pc == proximity_cue)
            order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{res_emit_effect, res_emit_effect, res_init_actor_range, res_run_actor_timer,
                                            proximity_cue, proximity_cue}));
}

TEST_F(LeaperTest, TheCuesAreHeardOnlyNearThePlayer) {
    h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(kHome + 1));
    svc->otherwise[res_test_player_near] = 0;
    run();
    EXPECT_TRUE(sounds().empty());
    const auto near = svc->of(res_test_player_near);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0].args[0], 700u);
    EXPECT_EQ(static_cast<int32_t>(near[0].args[1]), -900);
    EXPECT_EQ(near[0].args[2], 0xA00u);
}

}  // namespace
