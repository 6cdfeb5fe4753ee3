// The shooter's shots in area06 and area08's copy: the launch and launcher over the shared
// pool, the per-frame shot routine (flight, trail, the three endings, the draw through the shot
// model and the owner's sphere), and the floor test with its copies in area10 and area18.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area06/shooter_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a06test;

namespace {

using area06::shot_rec;

class Shots : public ShooterTest {
protected:
    void SetUp() override {
        ShooterTest::SetUp();
        h.write32(actor + actor_rec::flags, 8);            // set up: the tests place the shots
        other = svc->place(5, 0, {.y = 1000});
    }
    uint32_t launch() { return h.call(at(area06::shot_launch), {actor}); }
    void step() { h.call(at(area06::shot_frame), {actor}); }
    uint32_t other = 0;
};

TEST_P(Shots, ExportsTheShotRoutinesWithTheirReturnPoints) {
    const ExportedRoutine units[] = {
        {0x8013E164, {0x8013E190, 0x8013E1BC, 0x8013E1C8, 0x8013E284}},
        {0x8013E2A4, {0x8013E2C8}},
        {0x8013E360, {0x8013E3DC, 0x8013E418, 0x8013E424, 0x8013E458, 0x8013E464, 0x8013E4B8, 0x8013E4C4, 0x8013E4F0}},
        {0x8013E674, {0x8013E688}},
    };
    for (const auto& u : units) {
        ExportedRoutine moved{at(u.plain), {}};
        for (uint32_t w : u.wrappers) moved.wrappers.push_back(at(w));
        expect_exports(*module, moved);
    }
    expect_body_entry(at(0x8013E3DC), at(0x8013E3A0), true);    // the slot test: the loop comes back to it
    expect_body_entry(at(0x8013E3DC), at(0x8013E4F8), true);
}

// angle2 0 (cos 4096, sin 0) and a quarter turn further round, through the launch (70 above,
// 160 ahead); a cosine of -4096 gives vel x -85, rounded toward zero.
TEST_P(Shots, ALaunchStartsAheadAndAboveWithTheSpeedOfItsAngle) {
    const struct {
        int16_t angle;
        int16_t x, z, vx, vz;
    } cases[] = {{0, 260, 50, 85, 0}, {1024, 100, 210, 0, 85}, {2048, -60, 50, -85, 0}, {3072, 100, -110, 0, -85}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.angle);
        for (unsigned i = 0; i < 8; ++i) shot(i, 0, 0, 0, 0, 0, 0, 0, 0);
        forget();
        put3(actor + actor_rec::pos, 100, 1000, 50);
        set16(actor + actor_rec::angle2, k.angle);
        launch();
        EXPECT_EQ(field(7, 0), k.x);
        EXPECT_EQ(field(7, 2), 930);
        EXPECT_EQ(field(7, 4), k.z);
        EXPECT_EQ(field(7, 6), k.vx);
        EXPECT_EQ(field(7, 8), -40);
        EXPECT_EQ(field(7, 10), k.vz);
        EXPECT_EQ(age(7), 1);
        EXPECT_EQ(field(7, shot_rec::owner), 3);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x77}));
        EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[0], actor);
        EXPECT_EQ(age(6), 0) << "one slot only";
    }
}

TEST_P(Shots, TheLauncherTakesTheHighestFreeSlotAndAFullPoolTakesNone) {
    const struct {
        const char* name;
        std::vector<unsigned> free;
        int taken;
    } cases[] = {{"slots 3 and 5 free", {3, 5}, 5}, {"slot 0 free", {0}, 0}, {"none free", {}, -1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (unsigned i = 0; i < 8; ++i) shot(i, 1, 2, 3, 4, 5, 6, 9, 2);
        for (unsigned i : k.free) shot(i, 1, 2, 3, 4, 5, 6, 0, 2);
        forget();
        const uint32_t v0 = h.call(at(area06::shot_launcher), {actor, 70, 160});
        for (unsigned i = 0; i < 8; ++i) {
            const bool was_free = std::find(k.free.begin(), k.free.end(), i) != k.free.end();
            EXPECT_EQ(age(i), static_cast<int>(i) == k.taken ? 1 : was_free ? 0 : 9) << i;
        }
        if (k.taken < 0) {
            EXPECT_EQ(v0, 0xFFFFFFFFu);
            EXPECT_TRUE(sounds().empty());
            EXPECT_TRUE(h.writes_in(c.shots, c.shots + 160).empty());
        } else {
            EXPECT_EQ(field(static_cast<unsigned>(k.taken), shot_rec::owner), 3);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x77}));
        }
    }
}

// The first pass after a launch moves the shot by (vel x, -36, vel z), leaves the trail at the
// launch point, draws the model at the moved point along the velocity and gives the owner a
// sphere of radius 30 there.
TEST_P(Shots, APassMovesTheShotLeavesItsTrailDrawsItAndGivesTheOwnerItsSphere) {
    shot(4, 100, -500, 40, 85, -40, -3);
    step();
    EXPECT_EQ(field(4, 0), 185);
    EXPECT_EQ(field(4, 2), -536);
    EXPECT_EQ(field(4, 4), 37);
    EXPECT_EQ(field(4, 8), -36);
    EXPECT_EQ(age(4), 2);
    EXPECT_EQ(effects(4), (std::vector<EffectService::Effect>{{4, 100, -500, 40}})) << "the trail where it was";
    EXPECT_EQ(s32(c.shot_model + model_rec::pos), 185);
    EXPECT_EQ(s32(c.shot_model + model_rec::pos + 4), -536);
    EXPECT_EQ(s32(c.shot_model + model_rec::pos + 8), 37);
    const auto norm = h.calls_to(res_normalize_vector);
    ASSERT_EQ(norm.size(), 1u);
    EXPECT_EQ(norm[0].a[0], c.shot_model + model_rec::dir);
    EXPECT_EQ(norm[0].a[1], c.shot_model + model_rec::dir);
    const auto draws = h.calls_to(at(area06::model_draw_scaled));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].a[0], 0u);
    EXPECT_EQ(draws[0].a[1], 3u);
    ASSERT_EQ(svc->model_draws.size(), 1u);
    EXPECT_EQ(svc->model_draws[0].record, c.shot_model);
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_TRUE(s.alt);
    EXPECT_EQ(s.actor, actor);
    EXPECT_EQ(s.radius, 30);
    EXPECT_EQ(s.at, (ActorService::Point{185, -536, 37}));
    EXPECT_EQ(s.class_a, 1u);
    EXPECT_EQ(s.class_b, 0x203u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The three endings, at the moved point: the age cleared before the end effect 0x102, then
// sound 0x4D, and no draw or sphere. Equality in the floor and depth tests flies on; a contact
// code other than 6 does not end the shot.
TEST_P(Shots, AShotEndsBelowTheFloorFarBelowItsOwnerOrOnContactSix) {
    const struct {
        const char* name;
        bool touching;
        int32_t floor;
        int32_t owner_y;
        bool ends;
    } cases[] = {
        {"flies", false, 30000, 1000, false},
        {"on the floor", false, 2536, 1000, false},
        {"below the floor", false, 2535, 1000, true},
        {"floor word's high half", false, 0x10000 + 2535, 1000, false},
        {"1536 below", false, 30000, 1000, false},
        {"1537 below", false, 30000, 999, true},
        {"contact 6", true, 30000, 1000, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        forget();
        floor = k.floor;
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(k.owner_y));
        h.write32(actor + actor_rec::sphere, 0x801D0100);
        svc->touching.clear();
        if (k.touching) svc->touching.insert(0x801D0100);
        shot(6, -20, 2536 - 4, 9, 7, 0, -2, 40);   // falls 4 to y 2536
        step();
        EXPECT_EQ(field(6, 2), 2536);
        EXPECT_EQ(age(6), k.ends ? 0 : 41);
        EXPECT_EQ(effects(4), (std::vector<EffectService::Effect>{{4, -20, 2532, 9}})) << "the trail still left";
        if (k.ends) {
            EXPECT_EQ(effects(0x102), (std::vector<EffectService::Effect>{{0x102, -13, 2536, 7}}));
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4D}));
            EXPECT_TRUE(svc->model_draws.empty());
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0x801D0100u);
            // the age is 0 before the end effect runs
            const auto end = h.calls_to(at(area06::shot_end));
            ASSERT_EQ(end.size(), 1u);
            const auto w = h.writes_in(slot(6) + shot_rec::age, slot(6) + shot_rec::age + 2);
            ASSERT_FALSE(w.empty());
            EXPECT_EQ(w.back().value, 0u);
            EXPECT_LT(w.back().seq, end[0].seq);
            EXPECT_LT(end[0].seq, h.calls_to(res_play_actor_sound)[0].seq);
        } else {
            EXPECT_TRUE(effects(0x102).empty());
            EXPECT_TRUE(sounds().empty());
            EXPECT_EQ(svc->spheres.size(), 1u);
        }
    }
}

TEST_P(Shots, AContactCodeOtherThanSixFliesOn) {
    h.stand_in_value(res_actor_sphere_contact, 5, "res_actor_sphere_contact");
    shot(2, 0, 0, 0, 1, 0, 0, 3);
    step();
    EXPECT_EQ(age(2), 4);
    EXPECT_EQ(svc->model_draws.size(), 1u);
}

// Slots run from 7 down to 0; only the actor's own shots are stepped (another owner's stay as
// they are), and the actor ends the pass holding the sphere of its lowest drawn slot.
TEST_P(Shots, SlotsRunFromSevenDownAndOnlyTheOwnersShotsAreStepped) {
    shot(1, 10, 0, 0, 1, 0, 0);
    shot(4, 20, 0, 0, 1, 0, 0, 1, 5);
    shot(6, 30, 0, 0, 1, 0, 0);
    shot(7, 40, 0, 0, 1, 0, 0, 0);
    step();
    const auto trail = h.calls_to(at(area06::shot_trail));
    ASSERT_EQ(trail.size(), 2u);
    EXPECT_EQ(trail[0].a[0], slot(6));
    EXPECT_EQ(trail[1].a[0], slot(1));
    EXPECT_EQ(field(4, 0), 20) << "another owner's shot is not moved";
    EXPECT_EQ(age(4), 1);
    EXPECT_EQ(age(7), 0);
    ASSERT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(svc->spheres[1].at.x, 11);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres[1].body);
    // the other owner steps its own shot
    forget();
    h.call(at(area06::shot_frame), {other});
    EXPECT_EQ(field(4, 0), 21);
    EXPECT_EQ(field(6, 0), 31);
}

// The age has no limit: it wraps through 0x7FFF into the negative and the shot flies on.
TEST_P(Shots, TheAgeWrapsAndTheShotFliesOn) {
    shot(0, 0, 0, 0, 1, 0, 0, 0x7FFF);
    step();
    EXPECT_EQ(age(0), -32768);
    step();
    EXPECT_EQ(age(0), -32767);
    EXPECT_EQ(field(0, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Carriers, Shots, ::testing::Values(kArea06, kArea08), carrier_name);

// ---- the floor test and its copies ----
struct FloorCarrier {
    const char* module;
    uint32_t test;
};

class ShotFloorTest : public ActorTest, public ::testing::WithParamInterface<FloorCarrier> {};

TEST_P(ShotFloorTest, BelowTheFloorIsAFloorLessThanTheShotsY) {
    const FloorCarrier fc = GetParam();
    load_with_actors(fc.module);
    expect_exports(*module, {fc.test, {fc.test + 0x24}});
    int32_t floor = 0;
    std::vector<uint32_t> asked;
    svc->stage->floor_height = [&](int32_t x, int32_t y, int32_t z) {
        asked = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z)};
        return floor;
    };
    const struct {
        int16_t y;
        int32_t floor;
        uint32_t below;
    } cases[] = {{100, 99, 1},      {100, 100, 0},      {100, 101, 0},  {-5, -6, 1},
                 {-5, -5, 0},       {100, 0x10000 + 99, 0}, {100, -0x10000 + 101, 1}};
    constexpr uint32_t kShot = 0x801C0000;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.y * 100000 + k.floor);
        floor = k.floor;
        h.write16(kShot, static_cast<uint16_t>(-7));
        h.write16(kShot + 2, static_cast<uint16_t>(k.y));
        h.write16(kShot + 4, 9);
        h.set_reg(reg::s0, 0x5050);
        EXPECT_EQ(h.call(fc.test, {kShot}), k.below);
        EXPECT_EQ(asked, (std::vector<uint32_t>{0xFFFFFFF9u, static_cast<uint32_t>(static_cast<int32_t>(k.y)), 9}));
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, ShotFloorTest,
                         ::testing::Values(FloorCarrier{"area06", 0x8013E2A4}, FloorCarrier{"area08", 0x8013F618},
                                           FloorCarrier{"area10", 0x8013EF68}, FloorCarrier{"area18", 0x8013D990}),
                         [](const auto& p) { return std::string(p.param.module); });

}  // namespace
