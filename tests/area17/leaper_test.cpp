// area17's leaping actor: its set-up, the pull and move of every frame, the trail while flags
// bit 2 is clear, the hit_count wait, the floor test and the landing's burst and restart.
#include <cstdint>
#include <vector>

#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area17;

namespace {

constexpr uint32_t kPosY = actor_rec::pos + 4;
constexpr uint32_t kVelY = actor_rec::vel + 2;
constexpr uint32_t kHomeY = actor_rec::home + 2;

class Leaper : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area17");
        anims = svc->anim_table({{30, 60}});
    }
    // An actor in table entry 6 at (70000, -400, -80) (the low halves 4464 and -80), home y
    // -900, range_b 345, flying with vel y -50, set up unless `flags` says otherwise; the floor
    // far below it.
    void place(uint32_t flags = 8) {
        ActorService::Placement p;
        p.x = 70000;
        p.y = -400;
        p.z = -80;
        p.anim_table = anims;
        p.flags = flags;
        actor = svc->place(6, leaper_root, p);
        set16(actor + kVelY, -50);
        set16(actor + kHomeY, -900);
        set16(actor + actor_rec::range_b, 345);
        set16(actor + actor_rec::hit_class, 0x201);
        set16(actor + actor_rec::hit_class_b, static_cast<int16_t>(0x8202));
        floor_at(30000);
        h.write16(gv_rand_seed, 52);                  // no third trail group
        forget();
        svc->stage->calls.clear();
    }
    void floor_at(int32_t y) { svc->otherwise[res_get_actor_floor] = static_cast<uint32_t>(y); }
    void step() { h.call(leaper_root, {actor}); }
    std::vector<uint32_t> groups() {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_spawn_effect_group)) v.push_back(c.args[0]);
        return v;
    }
    int16_t vel_y() { return s16(actor + kVelY); }
};

TEST_F(Leaper, ExportsTheRoutineWithItsReturnPoints) {
    expect_exports(*module, {leaper_root, {0x8013EA98, 0x8013EB10, 0x8013EB78, 0x8013EB94, 0x8013EBA8, 0x8013EBE4,
                                           0x8013EC08, 0x8013EC54, 0x8013EC70, 0x8013EC84, 0x8013ECA0, 0x8013ECF4,
                                           0x8013ED00, 0x8013ED0C}});
    expect_body_entry(0x8013EA98, 0x8013ED18, true);
    expect_refused_entry(h, leaper_root, 0x8013EA3C, leaper_root);
}

// The set-up's fields, res_init_actor_range (100), 100 lower, animation 0 and bit 3 (state
// left alone), and a leap speed from bits 8-15 of the advanced gv_rand_seed2, -120 to -159; the
// frame then goes on with the pull (+4) and the move.
TEST_F(Leaper, SetUpDrawsALeapSpeedAndTheFrameGoesOn) {
    struct Case {
        uint16_t seed2, after;
        int16_t speed;
    };
    const Case cases[] = {{0, 1, -120}, {51, 256, -120}, {13056, 0xFF01, -159}, {0xFFFF, 0xFFFC, -159},
                          {10000, 50001, -120 - (195 * 5 >> 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed2);
        place(0x40);
        h.write8(actor + actor_rec::state, 9);
        h.write16(gv_rand_seed2, c.seed2);
        step();
        EXPECT_EQ(h.read16(gv_rand_seed2), c.after);
        EXPECT_EQ(vel_y(), c.speed + 4);
        EXPECT_EQ(s16(actor + actor_rec::shadow_size), 50);
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
        EXPECT_EQ(s16(actor + actor_rec::height), 1);
        EXPECT_EQ(s16(actor + actor_rec::radius), 1);
        EXPECT_EQ(pos(1), -300);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 30u);
        EXPECT_EQ(flags(), 0x48u);
        EXPECT_EQ(state(), 9u);
        EXPECT_EQ(args(res_init_actor_range, 1), std::vector<uint32_t>{100});
        EXPECT_EQ(calls(res_move_actor), 1u);
        EXPECT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The trail: a sphere of radius 100 at pos's low halves with the class words, two groups 200
// at that point with the block 0x8013F7E8, and a group 201 when bits 8-10 of the advanced
// gv_rand_seed are all 0; with flags bit 2 none of it, but the move still runs.
TEST_F(Leaper, TheTrailFollowsTheActorUnlessFlagsBitTwo) {
    struct Case {
        uint32_t flags;
        uint16_t seed;
        std::vector<uint32_t> groups;
        size_t spheres;
    };
    const Case cases[] = {{8, 0, {200, 200, 201}, 1},      // 1
                          {8, 52, {200, 200}, 1},          // 0x105
                          {8, 0x3333, {200, 200, 201}, 1}, // 0x10000 wraps to 0
                          {8, 1638, {200, 200}, 1},        // 0x1FFF: bits 8-10 set
                          {0xC, 0, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.seed);
        place(c.flags);
        h.write16(gv_rand_seed, c.seed);
        step();
        EXPECT_EQ(vel_y(), -46);
        EXPECT_EQ(calls(res_move_actor), 1u);
        EXPECT_EQ(groups(), c.groups);
        ASSERT_EQ(svc->spheres.size(), c.spheres);
        if (c.spheres) {
            const auto& sp = svc->spheres[0];
            EXPECT_EQ(sp.radius, 100);
            EXPECT_EQ(sp.at, (ActorService::Point{4464, -400, -80}));
            EXPECT_EQ(sp.class_a, 0x201u);
            EXPECT_EQ(sp.class_b, 0x8202u);
            for (const auto& g : svc->stage->of(res_spawn_effect_group)) {
                EXPECT_EQ(g.args[2], ov17_effect_params);
                EXPECT_EQ(g.args[3], 0u);
                ASSERT_EQ(g.points.size(), 1u);
                EXPECT_EQ(g.points[0], (StageService::Point{4464, -400, -80}));
            }
        }
    }
}

// hit_count counted down (the floor test waits); else a floor strictly above pos y lands it.
TEST_F(Leaper, TheFloorTestWaitsForHitCountAndNeedsTheFloorAbove) {
    struct Case {
        uint8_t hit_count;
        int32_t floor;
        uint8_t count_after;
        bool floor_test, landed;
    };
    const Case cases[] = {{2, -1000, 1, false, false}, {1, -1000, 0, false, false}, {0, -400, 0, true, false},
                          {0, -401, 0, true, true},   {0, 0x10000 - 401, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hit_count) << " " << c.floor);
        place();
        h.write8(actor + actor_rec::hit_count, c.hit_count);
        floor_at(c.floor);
        step();
        EXPECT_EQ(calls(res_get_actor_floor), c.floor_test ? 1u : 0u);
        if (c.floor_test) {
            const auto f = svc->of(res_get_actor_floor)[0];
            EXPECT_EQ(f.args[0], actor);
            EXPECT_EQ(f.args[1], 0u);
            EXPECT_EQ(f.args[2], 0u);
            EXPECT_EQ(f.args[3], 0u);
        }
        EXPECT_EQ(calls(res_emit_effect), c.landed ? 2u : 0u);
        if (!c.landed) {
            EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.count_after);
        }
    }
}

// Landing: the two bursts and sixteen groups 202 at the floor point, res_init_actor_range
// (range_b), at rest at home y with vel x and z 0 and a new leap speed, the timer armed with 30
// and the sounds 148 then 67, each played when the player is near the actor's x and z (0xA00).
TEST_F(Leaper, LandingBurstsAndStartsAgainFromHomeHeight) {
    for (uint32_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        place(0xC);                                   // no trail: only the landing's groups
        set16(actor + actor_rec::vel, 7);
        set16(actor + actor_rec::vel + 4, 8);
        floor_at(-1000);
        h.write16(gv_rand_seed2, 13056);
        svc->otherwise[res_test_player_near] = near;
        step();
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 2u);
        EXPECT_EQ(emits[0].args[1], ov17_burst_effect);
        EXPECT_EQ(emits[1].args[1], landing_effect);
        for (const auto& e : emits) {
            EXPECT_EQ(e.args[2], 1u);
            EXPECT_EQ(e.args[3], 0u);
            EXPECT_EQ(e.args[4], 0u);
            EXPECT_EQ(e.points[0], (StageService::Point{4464, -1000, -80}));
        }
        EXPECT_EQ(groups(), std::vector<uint32_t>(16, 202));
        EXPECT_EQ(args(res_init_actor_range, 1), std::vector<uint32_t>{345});
        EXPECT_EQ(s16(actor + actor_rec::vel), 0);
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), 0);
        EXPECT_EQ(pos(1), -900);
        EXPECT_EQ(vel_y(), -159);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);
        const auto tests = svc->of(res_test_player_near);
        ASSERT_EQ(tests.size(), 2u);
        EXPECT_EQ(tests[0].args[0], 70000u);
        EXPECT_EQ(tests[0].args[1], static_cast<uint32_t>(-80));
        EXPECT_EQ(tests[0].args[2], 0xA00u);
        EXPECT_EQ(sounds(), near ? (std::vector<uint32_t>{148, 67}) : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
