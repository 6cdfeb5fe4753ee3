// The blaster's routines in the three modules that carry them (area12, area13, area17): exports,
// the first frame with the set-up, the contact sphere, the suspension that starts the blast, the
// patrol speeds, the blast steps and the states that do nothing.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area12/blaster_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace blastertest;

namespace {

class Blaster : public BlasterTest {};

TEST_P(Blaster, ExportsTheSixRoutinesWithTheirReturnPoints) {
    std::vector<uint32_t> patrol = {c().patrol + 0x38, c().patrol + 0x98};
    if (c().heading_cue) patrol.push_back(c().patrol + 0xC8);     // after the cue's sound
    const std::vector<ExportedRoutine> routines = {
        {c().contact, {c().contact + 0x24, c().contact + 0x5C}},
        {c().blast_step, {c().blast_step + 0x30, c().blast_step + 0xC4}},
        {c().setup, {}},
        {c().blast_start, {c().blast_start + 0x90, c().blast_start + 0xBC, c().blast_start + 0xE4}},
        {c().patrol, patrol},
        {c().root,
         {c().root + 0x30, c().root + 0x4C, c().root + 0x78, c().root + 0xA0, c().root + 0xD0, c().root + 0x120,
          c().root + 0x134, c().root + 0x13C}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*mod, r);
    expect_refused_entry(h, c().root, c().root + 4, c().root);
    expect_refused_entry(h, c().root + 0x30, c().root, c().root + 0x30);
}

// A new actor: the set-up, then in the same call the frame's begin, sphere and patrol step.
TEST_P(Blaster, FirstCallSetsUpAndGoesOnWithTheFrame) {
    place(1, true);
    h.write32(actor + actor_rec::flags, 0x80000001u);
    h.write16(actor + actor_rec::height, 99);
    h.write16(actor + actor_rec::speed, 99);
    h.write8(actor + actor_rec::anim, 2);
    h.write8(actor + actor_rec::state, 7);
    player_at(0, 0);
    h.set_reg(reg::s0, 0x5050);
    h.call(c().root, {actor});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{c().setup, res_actor_begin_frame, c().contact, res_emit_at_point,
                                                         res_actor_add_sphere, c().patrol, res_vector_length,
                                                         res_patrol_actor_home}));
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 0x32);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 0x88);
    EXPECT_EQ(s16(actor + actor_rec::radius), 0x3C);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 6u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8203u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::state), 1u);
    EXPECT_EQ(s16(actor + actor_rec::height), 0);
    EXPECT_EQ(s16(actor + actor_rec::speed), 0);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags), 0x80200009u);
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {actor, 0x3C}}});
    EXPECT_EQ(h.calls_to(c().setup)[0].v0, 10u) << "the set-up answers the frame it stored";
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The contact sphere: none with flags bit 2; else radius + 50 at the aux point as the effect's
// point copy holds it after res_emit_at_point.
TEST_P(Blaster, ContactSphereAtTheAuxPointUnlessBitTwo) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint16_t radius;
        bool moved;                 // res_emit_at_point moves the copy's x by 5
        int16_t sphere_radius, x;
    };
    const Case cases[] = {
        {"bit 2: no sphere", kSetUp | kNoSphere, 0x3C, false, 0, 0},
        {"radius 60: 110", kSetUp, 0x3C, false, 110, -1190},
        {"the sum taken as s16", kSetUp, 0x7FF0, false, static_cast<int16_t>(0x8022), -1190},
        {"the copy read back", kSetUp, 0x3C, true, 110, -1185},   // last: its stand-in stays
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        forget();
        place();
        h.write32(actor + actor_rec::flags, k.flags);
        h.write16(actor + actor_rec::radius, k.radius);
        if (k.moved) {
            h.stand_in(res_emit_at_point, [](Host& host) {
                const uint32_t p = host.arg(0);
                host.write16(p, static_cast<uint16_t>(host.read16(p) + 5));
            }, "res_emit_at_point");
        }
        h.call(c().root, {actor});
        if (k.sphere_radius == 0) {
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_TRUE(h.calls_to(res_emit_at_point).empty());
            EXPECT_EQ(h.calls_to(c().patrol).size(), 1u) << "the rest of the frame as ever";
            continue;
        }
        ASSERT_EQ(h.calls_to(res_emit_at_point).size(), 1u);
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, k.sphere_radius);
        EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{k.x, -80, 3010}));
        EXPECT_EQ(svc->spheres[0].class_a, 0x201u);
        EXPECT_EQ(svc->spheres[0].class_b, 0x8203u);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the root keeps no body";
    }
}

// Suspended: with vel y above 0 the blast starts; nothing more either way.
TEST_P(Blaster, ASuspensionWhileMovingDownStartsTheBlast) {
    struct Case {
        const char* what;
        uint8_t state, timer;
        int16_t vel_y;
        bool starts;
    };
    const Case cases[] = {
        {"vel y 0", 1, 5, 0, false},
        {"vel y -1", 1, 5, -1, false},
        {"vel y 1 while patrolling", 1, 5, 1, true},
        {"vel y 1 during the blast: again from step 0", 2, 5, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        forget();
        place(k.state);
        h.write32(actor + actor_rec::flags, kSetUp | 0x101000u);
        h.write8(actor + actor_rec::timer, k.timer);
        h.write8(actor + actor_rec::anim, 1);
        h.write16(actor + actor_rec::anim_frame, 40);
        h.write16(actor + actor_rec::vel + 2, static_cast<uint16_t>(k.vel_y));
        h.write32(actor + actor_rec::pos, 0x10005);
        h.write32(actor + actor_rec::pos + 4, 0xFFFF0100);
        h.write32(actor + actor_rec::pos + 8, 0x2FFFF);
        h.write32(kPlayerX, 0x7FFF0);
        h.write32(kPlayerZ, 0x1);
        svc->report(actor, {1, false, -1});
        h.call(c().root, {actor});
        EXPECT_EQ(svc->spheres.size(), 1u) << "the contact sphere comes first";
        EXPECT_TRUE(h.calls_to(c().patrol).empty());
        EXPECT_TRUE(h.calls_to(c().blast_step).empty());
        if (!k.starts) {
            EXPECT_EQ(h.read8(actor + actor_rec::suspend), 1u);
            EXPECT_EQ(h.read8(actor + actor_rec::state), k.state);
            EXPECT_EQ(h.read8(actor + actor_rec::timer), k.timer);
            EXPECT_TRUE(h.calls_to(c().blast_start).empty());
            continue;
        }
        EXPECT_EQ(h.read8(actor + actor_rec::state), 2u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 3u);
        EXPECT_EQ(h.read8(actor + actor_rec::suspend), 0u);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), kSetUp);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 70u);
        // 16-bit differences of the low halves: 0xFFF0 - 0x0005 and 0x0001 - 0xFFFF
        expect_calls(h.calls_to(res_turn_actor_toward),
                     {{res_turn_actor_toward, {actor, static_cast<uint32_t>(-21), 2, 0, 0x1000}}});
        const auto starts = svc->stage->of(res_start_point_effect);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].points[0], (StageService::Point{5, 0x100, -1}));
        expect_calls(h.calls_to(res_start_point_effect), {{res_start_point_effect, {starts[0].args[0], 0, 0x1B0, 12}}});
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].points[0], (StageService::Point{5, 0x80, -1})) << "128 higher";
        expect_calls(h.calls_to(res_emit_effect), {{res_emit_effect, {starts[0].args[0], 0x800B1C28, 1, 12, 0}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The patrol speed from d, the player's ground distance from home, and R (range_b); the call
// of every carrier's state-1 step the same.
TEST_P(Blaster, PatrolSpeedFromThePlayersDistanceToHome) {
    struct Case {
        int16_t range;
        int32_t d;
        int16_t speed;
    };
    const Case cases[] = {
        {0, 0, 32},       {0, 100, 30},    {0, 700, 21},     {0, 1536, 8},    {0, 1537, 8},
        {300, 299, 32},   {300, 300, 27},  {300, 1836, 4},   {300, 1837, 8},  {1000, 999, 32},
        {1000, 1000, 16}, {1000, 2500, -7}, {1024, 2560, -8}, {100, 1600, 7},  {100, 1537, 8},
        {0, 1600, 8},     {512, 2048, 0},  {576, 2112, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.range << " " << k.d);
        forget();
        place();
        h.write16(actor + actor_rec::range_b, static_cast<uint16_t>(k.range));
        h.write16(actor + actor_rec::range, 0x7777);
        player_at(0, k.d);
        h.call(c().root, {actor});
        expect_calls(h.calls_to(res_vector_length), {{res_vector_length, {0, 0, static_cast<uint32_t>(k.d)}}});
        expect_calls(h.calls_to(res_patrol_actor_home),
                     {{res_patrol_actor_home, {actor, static_cast<uint32_t>(kHomeX), static_cast<uint32_t>(kHomeZ),
                                               static_cast<uint32_t>(k.range), static_cast<uint32_t>(k.speed)}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The vector to the player: 32-bit differences of the player's words and the s16 home.
TEST_P(Blaster, PatrolDistanceIsTakenFromTheWholePlayerWords) {
    place();
    h.write32(kPlayerX, 0x00012345);
    h.write32(kPlayerZ, 0xFFFE0000);
    h.call(c().root, {actor});
    expect_calls(h.calls_to(res_vector_length),
                 {{res_vector_length, {0x00012345u - static_cast<uint32_t>(kHomeX), 0, 0xFFFE0000u - static_cast<uint32_t>(kHomeZ)}}});
}

// State 2: one step each time the frame stands at the animation's last frame (animation 3:
// 70..77); the step that brings the timer to 8 removes the actor as defeated.
TEST_P(Blaster, BlastStepsGrowTheSphereAndTheEighthEndsIt) {
    struct Case {
        uint8_t timer;
        uint16_t frame;
        bool steps;
        int16_t radius;
        bool sound, ends;
    };
    const Case cases[] = {
        {0, 76, false, 0, false, false},
        {0, 78, false, 0, false, false},
        {0, 77, true, 35, false, false},
        {1, 77, true, 70, true, false},
        {2, 77, true, 105, false, false},
        {6, 77, true, 245, false, false},
        {7, 77, true, 280, false, true},
        {8, 77, true, 315, false, false},
        {255, 77, true, 0, false, false},     // the byte wraps to step 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.timer) << " " << k.frame);
        forget();
        place(2);
        h.write32(actor + actor_rec::flags, kSetUp | kNoSphere);
        h.write8(actor + actor_rec::anim, 3);
        h.write8(actor + actor_rec::timer, k.timer);
        h.write16(actor + actor_rec::anim_frame, k.frame);
        h.call(c().root, {actor});
        if (!k.steps) {
            EXPECT_TRUE(h.calls_to(c().blast_step).empty());
            EXPECT_EQ(h.read8(actor + actor_rec::timer), k.timer);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), k.frame);
            continue;
        }
        const uint8_t step = static_cast<uint8_t>(k.timer + 1);
        expect_calls(h.calls_to(c().blast_step), {{c().blast_step, {actor, 8, step}}});
        EXPECT_EQ(h.read8(actor + actor_rec::timer), step);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 76u);
        EXPECT_EQ(radii(), (std::vector<int16_t>{k.radius}));
        EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{-1190, -80, 3010})) << "the aux point itself";
        EXPECT_EQ(sounds(), k.sound ? std::vector<uint32_t>{0x79} : std::vector<uint32_t>{});
        if (k.ends) {
            EXPECT_EQ(h.call_sequence().back(), res_note_actor_defeat);
            expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {actor, 1}}});
            expect_calls(h.calls_to(res_note_actor_defeat), {{res_note_actor_defeat, {actor}}});
        } else {
            EXPECT_TRUE(svc->removed.empty());
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The step itself with other counts: 280 k / n toward zero, v0 = k == n; a count of 0 divides
// as the guest's division does (-1 for a dividend of 0 or more).
TEST_P(Blaster, BlastStepRadiusIsAShareOfTheCount) {
    struct Case {
        uint32_t n, k;
        int16_t radius;
        uint32_t v0;
    };
    const Case cases[] = {
        {8, 8, 280, 1}, {3, 1, 93, 0}, {3, static_cast<uint32_t>(-1), -93, 0}, {0, 5, -1, 0}, {0, 0, -1, 1},
        {static_cast<uint32_t>(-1), 1, -280, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.n << " " << static_cast<int32_t>(k.k));
        forget();
        place(2);
        h.set_reg(reg::s1, 0x11);
        h.set_reg(reg::s2, 0x22);
        EXPECT_EQ(h.call(c().blast_step, {actor, k.n, k.k}), k.v0);
        EXPECT_EQ(radii(), (std::vector<int16_t>{k.radius}));
        EXPECT_EQ(h.reg(reg::s1), 0x11u);
        EXPECT_EQ(h.reg(reg::s2), 0x22u);
    }
}

TEST_P(Blaster, OtherStatesMakeOnlyTheContactSphere) {
    for (uint8_t s : {0, 3, 200}) {
        SCOPED_TRACE(int(s));
        forget();
        place(s);
        h.write16(actor + actor_rec::anim_frame, 20);
        h.call(c().root, {actor});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, c().contact, res_emit_at_point, res_actor_add_sphere}));
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Blaster, testing::ValuesIn(kBlasterCarriers), areatest::module_name<BlasterCarrier>);

}  // namespace
