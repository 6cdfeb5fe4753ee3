// area18's zone actor kind, routine by routine: the exports, the set-up, the random effect, the
// cycle value, the two zone tests, the zone reaction, the zone point and the contact sphere.
#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area18;

namespace {

constexpr uint32_t kZoneX = zone_point, kZoneY = zone_point + 2, kZoneZ = zone_point + 4;

// The sine the host's res_sin answers (4.12, rounded).
int32_t host_sin(int32_t angle) {
    return static_cast<int32_t>(std::lround(4096.0 * std::sin(2.0 * 3.14159265358979323846 * (angle & 0xFFF) / 4096.0)));
}

class ZoneActorTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area18");
        anims = svc->anim_table({{10, 26}, {40, 70}});
        actor = svc->place(0, zone_actor_update, {.anim_table = anims, .flags = 8});
        h.write16(actor + actor_rec::work_vec, 4096);       // facing +x
    }
    void set_anim(uint8_t a, uint16_t f) {
        h.write8(actor + actor_rec::anim, a);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    // The zone point and the player's height |dy| apart.
    void zone_height(int16_t zone_y, int32_t player_y) {
        set16(kZoneY, zone_y);
        h.write32(player_height, static_cast<uint32_t>(player_y));
    }
    void player_near(uint32_t v0) { svc->otherwise[res_test_player_near] = v0; }
};

TEST_F(ZoneActorTest, ExportsEachRoutineWithTheReturnPointsOfItsCalls) {
    const ExportedRoutine routines[] = {
        {zone_random_effect, {}},
        {zone_cycle_value, {0x8013D174}},
        {zone_entry_test, {0x8013D210}},
        {zone_exit_test, {0x8013D274}},
        {zone_reaction, {0x8013D2C0, 0x8013D304, 0x8013D37C}},
        {zone_point_update, {}},
        {zone_contact_sphere, {0x8013D464, 0x8013D504}},
        {zone_actor_update, {0x8013D57C, 0x8013D588, 0x8013D608, 0x8013D610, 0x8013D620, 0x8013D638,
                             0x8013D640, 0x8013D648, 0x8013D650}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013D57C, 0x8013D004, 0x8013D57C);
    expect_refused_entry(h, zone_actor_update, 0x8013D51C, zone_actor_update);
}

// ---- set-up ----

TEST_F(ZoneActorTest, SetUpWritesTheKindsValuesAndRunsTheSequenceInTheSameCall) {
    h.write32(actor + actor_rec::flags, 0x1041 | 0x20000 | 0x1);
    h.write16(actor + actor_rec::radius, 77);
    h.write16(actor + actor_rec::hit_class, 5);
    h.write8(actor + actor_rec::flag_8e, 9);
    h.write16(actor + actor_rec::scene_index, 3);
    const uint32_t entry = svc->scene_entry(3);
    set_anim(1, 55);
    h.write16(gv_rand_seed, 0);
    h.call(zone_actor_update, {actor});

    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0);
    EXPECT_EQ(h.read16(actor + actor_rec::radius), 0);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 0);
    EXPECT_EQ(flags(), 0x20000u | 0x40 | 0x8) << "bits 0 and 12 cleared, 6 and 3 set";
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), 10) << "idle from entry 0's first frame";
    EXPECT_EQ(h.read16(entry + 0x06), 250);
    EXPECT_EQ(h.read16(entry + 0x0A), 250);
    EXPECT_EQ(h.read16(gv_rand_seed), 1) << "the sequence ran in the set-up call";
    EXPECT_EQ(calls(res_actor_prepare_move), 1u);
    EXPECT_EQ(calls(res_move_actor), 1u);
}

TEST_F(ZoneActorTest, SetUpPlacesTheActorOnlyWithASpawnParameter) {
    struct Case { uint16_t spawn_param; std::vector<uint32_t> placement; };
    const Case cases[] = {{0, {}}, {1, {res_actor_init_linked, res_actor_init_free}}, {0x8000, {res_actor_init_linked, res_actor_init_free}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawn_param);
        forget();
        h.write32(actor + actor_rec::flags, 0);
        h.write16(actor + actor_rec::spawn_param, c.spawn_param);
        h.call(zone_actor_update, {actor});
        std::vector<uint32_t> placement;
        for (uint32_t r : routines())
            if (r == res_actor_init_linked || r == res_actor_init_free) placement.push_back(r);
        EXPECT_EQ(placement, c.placement);
        if (!c.placement.empty()) {
            EXPECT_EQ(args(res_actor_init_linked, 1), std::vector<uint32_t>{0});
            EXPECT_EQ(args(res_actor_init_free, 1), std::vector<uint32_t>{1});
        }
    }
}

// The resident program may leave any cool-down and sphere word in a fresh record: the set-up
// starts with neither, so the first frame asks about no foreign sphere and makes its own.
TEST_F(ZoneActorTest, SetUpStartsWithoutCoolDownOrSphere) {
    h.write32(actor + actor_rec::flags, 0);
    h.write8(actor + actor_rec::timer, 7);
    h.write32(actor + actor_rec::sphere, 0x801D0000);
    svc->touching.insert(0x801D0000);
    h.call(zone_actor_update, {actor});
    ASSERT_EQ(svc->of(res_actor_sphere_contact).size(), 1u) << "the cool-down was cleared";
    ASSERT_EQ(svc->spheres.size(), 1u) << "no contact reported for a sphere the actor never made";
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres[0].body);
}

TEST_F(ZoneActorTest, UpdateRunsItsSequenceInOrder) {
    set_anim(0, 10);
    h.call(zone_actor_update, {actor});
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == zone_point_update || pc == zone_random_effect || pc == zone_cycle_value || pc == res_actor_prepare_move ||
            pc == res_move_actor || pc == zone_reaction || pc == zone_contact_sphere)
            order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{zone_point_update, zone_random_effect, zone_cycle_value, res_actor_prepare_move,
                                            res_move_actor, zone_reaction, zone_contact_sphere}));
    const auto move = h.calls_to(res_actor_prepare_move).at(0);
    EXPECT_EQ(move.arg(1), 8u) << "the cycle value at the idle's first frame";
    EXPECT_EQ(move.arg(2), 0u);
    EXPECT_EQ(move.arg(3), 0u);
    EXPECT_EQ(h.calls_to(zone_cycle_value).at(0).arg(1), 20u);
    EXPECT_EQ(h.calls_to(zone_cycle_value).at(0).arg(2), 8u);
}

// ---- random effect ----

TEST_F(ZoneActorTest, RandomEffectOnceInSixtyFourSeeds) {
    struct Case { uint16_t seed; uint16_t next; bool emits; };
    const Case cases[] = {
        {0, 1, true},                    // bits 8-13 of 1 clear
        {0x3333, 0x0000, true},          // 0x3333 x 5 + 1 wraps to 0
        {0x0033, 0x0100, false},         // bit 8 set
        {0x0CCC, 0x3FFD, false},         // bits 8-13 all set
        {0x0CCD, 0x4002, true},          // bit 14 only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        svc->stage->calls.clear();
        h.write16(gv_rand_seed, c.seed);
        h.call(zone_random_effect, {actor});
        EXPECT_EQ(h.read16(gv_rand_seed), c.next);
        EXPECT_EQ(svc->stage->of(res_emit_effect).size(), c.emits ? 1u : 0u);
    }
}

TEST_F(ZoneActorTest, RandomEffectLies200BehindTheActor) {
    put3(actor + actor_rec::pos, 1000, -300, 70000);            // z's low half 4464
    set16(actor + actor_rec::work_vec, -2048);
    set16(actor + actor_rec::work_vec + 4, 4096);
    h.write16(gv_rand_seed, 0);
    h.fill(kDefaultStackTop - 40, 40, 0xEE);   // stale stack bytes: the fifth word is stored 0
    h.call(zone_random_effect, {actor});
    const auto e = svc->stage->of(res_emit_effect).at(0);
    EXPECT_EQ(e.points.at(0), (StageService::Point{1100, -300, 4464 - 200}));
    EXPECT_EQ(e.args[1], zone_effect_def);
    EXPECT_EQ(e.args[2], 1u);
    EXPECT_EQ(e.args[3], 0u);
    EXPECT_EQ(e.args[4], 0u);
}

// ---- cycle value ----

TEST_F(ZoneActorTest, CycleValueSwellsAndEbbsOverTheAnimation) {
    // Entry 0 runs frames 10..26 (len 16); the value is (sin x (h - l)) >> 13 + (h + l) / 2.
    struct Case { uint16_t frame; int16_t hi, lo; int32_t value; };
    const Case cases[] = {
        {10, 20, 8, 8},       // first frame: sine of 3072
        {14, 20, 8, 14},      // a quarter on: sine 0
        {18, 20, 8, 20},      // half-way: sine of 1024
        {22, 20, 8, 14},
        {26, 20, 8, 8},       // the last frame is the next cycle's first
        {6, 20, 8, 14},       // below first: negative remainder, angle 2048
        {14, -3, -4, -3},     // (h + l) / 2 truncated toward zero
        {18, 8, 20, 8},       // hi below lo: the swing turns over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        set_anim(0, c.frame);
        EXPECT_EQ(static_cast<int16_t>(h.call(zone_cycle_value, {actor, static_cast<uint16_t>(c.hi), static_cast<uint16_t>(c.lo)})), c.value);
    }
    for (uint16_t f = 10; f < 26; ++f) {
        set_anim(0, f);
        const int16_t v = static_cast<int16_t>(h.call(zone_cycle_value, {actor, 20, 8}));
        EXPECT_GE(v, 8);
        EXPECT_LE(v, 20);
    }
}

TEST_F(ZoneActorTest, CycleValueOfAnEmptyEntryTakesTheDivisionsOwnResults) {
    // first == last: both divisions by zero; remainder = dividend, quotient -1 (phase -1,
    // angle 3071) or +1 for a frame below first (angle 3073).
    const uint32_t empty = svc->anim_table({{30, 30}});
    h.write32(actor + actor_rec::anim_table, empty);
    struct Case { uint16_t frame; int32_t angle; };
    for (const Case& c : {Case{30, 3071}, Case{29, 3073}}) {
        SCOPED_TRACE(c.frame);
        set_anim(0, c.frame);
        const int32_t expected = ((host_sin(c.angle) * 12) >> 13) + 14;
        EXPECT_EQ(static_cast<int16_t>(h.call(zone_cycle_value, {actor, 20, 8})), expected);
        EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_sin).back().arg(0)), c.angle);
    }
}

// ---- zone tests ----

TEST_F(ZoneActorTest, ZoneTestsCompareHeightsThenAskTheGroundDistance) {
    struct Case { uint32_t test; int32_t dy; uint32_t near; uint32_t result; bool asks; };
    const Case cases[] = {
        {zone_entry_test, 49, 1, 1, true},
        {zone_entry_test, -49, 1, 1, true},
        {zone_entry_test, 49, 0, 0, true},
        {zone_entry_test, 50, 1, 0, false},
        {zone_entry_test, -50, 1, 0, false},
        {zone_exit_test, 50, 1, 0, true},
        {zone_exit_test, -50, 1, 0, true},
        {zone_exit_test, 50, 0, 1, true},
        {zone_exit_test, 51, 1, 1, false},
        {zone_exit_test, -51, 1, 1, false},
    };
    set16(kZoneX, -1234);
    set16(kZoneZ, 4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.test << std::dec << " dy " << c.dy << " near " << c.near);
        forget();
        zone_height(-500, -500 - c.dy);
        player_near(c.near);
        EXPECT_EQ(h.call(c.test, {}), c.result);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(static_cast<int32_t>(near[0].args[0]), -1234);
            EXPECT_EQ(near[0].args[1], 4321u);
            EXPECT_EQ(near[0].args[2], c.test == zone_entry_test ? 200u : 250u);
        }
    }
}

TEST_F(ZoneActorTest, ZoneTestsTakeANonZeroNearAnswerAsNear) {
    zone_height(0, 0);
    player_near(0x100);
    EXPECT_EQ(h.call(zone_entry_test, {}), 1u);
    EXPECT_EQ(h.call(zone_exit_test, {}), 0u);
}

// ---- zone reaction ----

TEST_F(ZoneActorTest, ZoneModeChangesOnlyOnItsOwnTest) {
    struct Case { uint32_t mode; uint32_t near; int32_t dy; uint32_t mode_after; bool reacts; };
    const Case cases[] = {
        {0, 1, 0, 1, true},       // enters
        {0, 0, 0, 0, false},
        {0, 1, 50, 0, false},     // the exit test's height would hold, the entry test's not
        {1, 1, 50, 1, false},     // stays
        {1, 0, 0, 0, true},       // leaves
        {1, 1, 51, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " near " << c.near << " dy " << c.dy);
        forget();
        h.write32(actor + actor_rec::flags, 0x108 | c.mode);
        set_anim(0, 12);
        zone_height(0, -c.dy);
        player_near(c.near);
        h.call(zone_reaction, {actor});
        EXPECT_EQ(flags(), 0x108u | c.mode_after);
        EXPECT_EQ(anim(), c.reacts ? 1 : 0);
        EXPECT_EQ(frame(), c.reacts ? 40 : 12);
        EXPECT_EQ(calls(c.mode ? zone_exit_test : zone_entry_test), 1u);
        EXPECT_EQ(calls(c.mode ? zone_entry_test : zone_exit_test), 0u);
    }
}

TEST_F(ZoneActorTest, AModeChangeDuringTheReactionKeepsItsFrame) {
    h.write32(actor + actor_rec::flags, 8);
    set_anim(1, 47);
    zone_height(0, 0);
    player_near(1);
    h.call(zone_reaction, {actor});
    EXPECT_EQ(flags(), 9u);
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(frame(), 47);
}

TEST_F(ZoneActorTest, ReactionPlaysItsSoundAndEnds) {
    struct Case { uint8_t anim; uint16_t frame; bool sound; uint8_t anim_after; uint16_t frame_after; };
    const Case cases[] = {
        {1, 54, false, 1, 54},
        {1, 55, true, 1, 55},      // first + 15
        {1, 56, false, 1, 56},
        {1, 69, false, 1, 69},
        {1, 70, false, 0, 10},     // the last frame: idle again
        {0, 55, false, 0, 55},     // idle frames play nothing
        {0, 70, false, 0, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        forget();
        h.write32(actor + actor_rec::flags, 8);
        set_anim(c.anim, c.frame);
        player_near(0);
        h.call(zone_reaction, {actor});
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{173} : std::vector<uint32_t>{});
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
    }
}

// A reaction whose last frame is its sound frame (first + 15) finds the sound frame first on
// every call: while the frame stays there each call plays the sound and the reaction goes on.
TEST_F(ZoneActorTest, AReactionEndingOnItsSoundFramePlaysTheSoundInstead) {
    h.write32(actor + actor_rec::anim_table, svc->anim_table({{10, 26}, {40, 55}}));
    h.write32(actor + actor_rec::flags, 8);
    set_anim(1, 55);
    player_near(0);
    h.call(zone_reaction, {actor});
    h.call(zone_reaction, {actor});
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(frame(), 55);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{173, 173}));
}

// ---- zone point ----

TEST_F(ZoneActorTest, ZonePointLies150BehindTheActor) {
    struct Case { int32_t x, z; int16_t dir_x, dir_z; int16_t aux_y; int16_t zx, zy, zz; };
    const Case cases[] = {
        {1000, 2000, 4096, 0, 100, 850, -80, 2000},
        {1000, 2000, 0, -4096, 0, 1000, -180, 2150},
        {0, 0, 2048, 2048, -32768, -75, 32588, -75},          // y wraps in 16 bits
        {65536 + 5, -1, 1, -1, 180, 4, 0, -1},                 // low halves; (-150 x 1) >> 12 = -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " dir " << c.dir_x << "," << c.dir_z);
        put3(actor + actor_rec::pos, c.x, 0, c.z);
        set16(actor + actor_rec::work_vec, c.dir_x);
        set16(actor + actor_rec::work_vec + 4, c.dir_z);
        set16(actor + actor_rec::aux_point + 2, c.aux_y);
        h.call(zone_point_update, {actor});
        EXPECT_EQ(s16(kZoneX), c.zx);
        EXPECT_EQ(s16(kZoneY), c.zy);
        EXPECT_EQ(s16(kZoneZ), c.zz);
    }
}

// ---- contact sphere ----

TEST_F(ZoneActorTest, ContactSphereAheadOfTheActor) {
    put3(actor + actor_rec::pos, 1000, 500, 70000);            // z's low half 4464
    set16(actor + actor_rec::work_vec, 4096);
    set16(actor + actor_rec::work_vec + 4, -2048);
    h.call(zone_contact_sphere, {actor});
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_TRUE(s.alt);
    EXPECT_EQ(s.radius, 200);
    EXPECT_EQ(s.at, (ActorService::Point{1350, 250, 4464 - 175}));
    EXPECT_EQ(s.class_a, 0);
    EXPECT_EQ(s.class_b, 0x101);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    EXPECT_EQ(args(res_actor_sphere_contact, 1), std::vector<uint32_t>{0});
}

TEST_F(ZoneActorTest, ContactSphereCoolsDownTenCallsAfterATouch) {
    h.call(zone_contact_sphere, {actor});
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    h.call(zone_contact_sphere, {actor});
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 10);
    svc->touching.clear();
    for (int i = 0; i < 10; ++i) h.call(zone_contact_sphere, {actor});
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0);
    EXPECT_EQ(svc->of(res_actor_sphere_contact).size(), 2u) << "the ten calls only count down";
    EXPECT_EQ(svc->spheres.size(), 1u);
    h.call(zone_contact_sphere, {actor});
    EXPECT_EQ(svc->of(res_actor_sphere_contact).size(), 3u);
    EXPECT_EQ(svc->spheres.size(), 2u);
}

}  // namespace
