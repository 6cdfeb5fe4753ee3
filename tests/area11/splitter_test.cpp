// The splitting actor's routines in both modules that carry them (area11, area13): exports, the
// set-up per type, the placement-group search and the set-up gate, the split and the hit
// response, the height rule, the three states and the animation cues.
#include <cstdint>
#include <vector>

#include "guest/area11/splitter.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area11/splitter_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace splittertest;

namespace {

class Splitter : public SplitterTest {};

TEST_P(Splitter, ExportsTheTenRoutinesWithTheirReturnPoints) {
    const std::vector<ExportedRoutine> routines = {
        {at(0x8013FA08), {at(0x8013FA20), at(0x8013FA2C)}},
        {at(0x8013FB38), {}},
        {at(0x8013FBD4), {at(0x8013FBF8)}},
        {at(0x8013FC08), {}},
        {at(0x8013FC30), {at(0x8013FC7C), at(0x8013FC98), at(0x8013FCA8), at(0x8013FCBC), at(0x8013FCC4)}},
        {at(0x8013FCE4), {at(0x8013FD20), at(0x8013FD34)}},
        {at(0x8013FD44), {at(0x8013FD64), at(0x8013FD70)}},
        {at(0x8013FD80), {}},
        {at(0x8013FDE0), {at(0x8013FE40), at(0x8013FE50), at(0x8013FE78)}},
        {at(0x8013FE8C),
         {at(0x8013FEBC), at(0x8013FECC), at(0x8013FEDC), at(0x8013FEF8), at(0x8013FF18), at(0x8013FF34), at(0x8013FF8C),
          at(0x8013FF9C), at(0x8013FFB0), at(0x8013FFB8), at(0x8013FFC4), at(0x8013FFE8), at(0x80140000), at(0x80140054),
          at(0x80140064), at(0x8014006C), at(0x80140078), at(0x80140090), at(0x801400C4)}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*mod, r);
    expect_refused_entry(h, root(), at(0x8013FE90), root());
    expect_refused_entry(h, at(0x8013FEBC), root(), at(0x8013FEBC));
}

// Fields the set-up may write start at 0xEE; a type outside the three keeps them.
TEST_P(Splitter, SetUpWritesTheValuesOfItsType) {
    struct Case {
        uint8_t type;
        bool known;
        uint8_t param2;
        int16_t radius, shadow;
        uint16_t class_b;
        uint8_t hit_timer;
        bool param3;
        uint8_t state, anim;
        uint16_t frame;
    };
    const Case cases[] = {
        {kLarge, true, 16, 110, 80, 0x8203, 30, false, 1, 0, 10},
        {kMedium, true, 12, 55, 40, 0x8202, 20, false, 2, 2, 60},
        {kSmall, true, 7, 27, 20, 0x8103, 2, true, 2, 2, 60},
        {0x66, false, 0, 0, 0, 0, 0, false, 0, 0, 0},
        {0x6A, false, 0, 0, 0, 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        forget();
        const uint32_t a = place(0, c.type, 0xEE);
        for (uint32_t off : {actor_rec::res_param2, actor_rec::hit_timer, actor_rec::res_param3, actor_rec::anim}) h.write8(a + off, 0xEE);
        for (uint32_t off : {actor_rec::radius, actor_rec::shadow_size, actor_rec::hit_class_b, actor_rec::anim_frame}) h.write16(a + off, 0xEEEE);
        h.call(at(area11::splitter_setup), {a});
        expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {a, 0x69}}});
        expect_calls(h.calls_to(res_test_object_model), {{res_test_object_model, {a, 0x69}}});
        EXPECT_EQ(s16(a + actor_rec::turn_rate), 0x5B);
        EXPECT_EQ(h.read8(a + actor_rec::anim2), 2u);
        EXPECT_EQ(s16(a + actor_rec::hit_class), 1);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), c.known ? c.param2 : 0xEEu);
        EXPECT_EQ(s16(a + actor_rec::radius), c.known ? c.radius : int16_t(0xEEEE));
        EXPECT_EQ(s16(a + actor_rec::shadow_size), c.known ? c.shadow : int16_t(0xEEEE));
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), c.known ? c.class_b : 0xEEEEu);
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), c.known ? c.hit_timer : 0xEEu);
        EXPECT_EQ(h.read8(a + actor_rec::res_param3), c.param3 ? 0u : 0xEEu);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.known ? c.state : 0xEEu);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.known ? c.anim : 0xEEu);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.known ? c.frame : 0xEEEEu);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The search over the group: slot 0 is the searching medium actor, the others as a case sets
// them; the answer is the record found, or 0.
TEST_P(Splitter, GroupSearchFindsTheFirstOtherMemberOfTheType) {
    struct Case {
        const char* what;
        int16_t count;
        int match_a, match_b;        // slots holding a matching large actor (-1: none)
        int16_t dy, dx;              // the matches' home y and x off the group's
        uint32_t flags;              // the matches' flags
        int found;                   // slot answered, -1 = 0
    };
    const Case cases[] = {
        {"two matches: the lower index", 6, 4, 2, 0, 0, kBit4, 2},
        {"the last entry counted", 4, 3, -1, 0, 0, kBit4, 3},
        {"the first entry past the count", 3, 3, -1, 0, 0, kBit4, -1},
        {"no entries", 0, 1, -1, 0, 0, kBit4, -1},
        {"a negative count", -1, 1, -1, 0, 0, kBit4, -1},
        {"home y differs", 6, 1, -1, 1, 0, kBit4, -1},
        {"home x differs", 6, 1, -1, 0, -1, kBit4, -1},
        {"bit 4 differs", 6, 1, -1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t self = place(0, kLarge, 1, kSetUp | kBit4);   // would match but for its index
        for (unsigned s = 1; s < 6; ++s) place(s, kMedium, 2, kSetUp | kBit4);
        for (int s : {c.match_a, c.match_b}) {
            if (s < 0) continue;
            const uint32_t m = place(static_cast<unsigned>(s), kLarge, 1, c.flags);
            h.write16(m + actor_rec::home + 2, static_cast<uint16_t>(kHomeY + c.dy));
            h.write16(m + actor_rec::home, static_cast<uint16_t>(kHomeX + c.dx));
        }
        svc->set_actor_count(c.count);
        const uint32_t v0 = h.call(at(area11::splitter_search), {self, kLarge, 1});
        EXPECT_EQ(v0, c.found < 0 ? 0u : actor_slot(static_cast<unsigned>(c.found)));
    }
}

// A medium actor's first update: a large actor of its group with bit 4 set removes it.
TEST_P(Splitter, FirstUpdateOfABlockedMediumActorRemovesIt) {
    struct Case {
        const char* what;
        uint8_t type;
        uint32_t large_flags;
        int16_t large_dz;
        bool removed;
    };
    const Case cases[] = {
        {"blocked", kMedium, kSetUp | kBit4, 0, true},
        {"the large one without bit 4", kMedium, kSetUp, 0, false},
        {"the large one elsewhere", kMedium, kSetUp | kBit4, 5, false},
        {"a small one is never blocked", kSmall, kSetUp | kBit4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        const uint32_t large = place(0, kLarge, 1, c.large_flags);
        h.write16(large + actor_rec::home + 4, static_cast<uint16_t>(kHomeZ + c.large_dz));
        const uint32_t a = place(1, c.type, 0, 0);
        h.call(root(), {a});
        if (c.removed) {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{at(area11::splitter_gate), at(area11::splitter_search), res_remove_actor}));
            expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {a, 0}}});
            EXPECT_EQ(h.read32(a + actor_rec::flags) & kSetUp, 0u);
        } else {
            EXPECT_TRUE(svc->removed.empty());
            EXPECT_EQ(h.calls_to(at(area11::splitter_setup)).size(), 1u);
            EXPECT_EQ(h.read32(a + actor_rec::flags) & kSetUp, kSetUp);
            EXPECT_EQ(h.calls_to(res_actor_begin_frame).size(), 1u);
            EXPECT_EQ(h.read8(a + actor_rec::state), 2u) << "waiting";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A reported hit on a large actor: the split (the partner from the group, 15 across work_vec),
// then the burst; bit 20 cleared.
TEST_P(Splitter, AHitSplitsALargeActorAndLaunchesItsPartner) {
    struct Case {
        int16_t wx, wz;
        Vel partner, self;
    };
    const Case cases[] = {
        {4096, 0, {0, -45, 15}, {0, -45, -15}},
        {0, 1, {-1, -45, 0}, {1, -45, 0}},
        {-4096, 4096, {-15, -45, -15}, {15, -45, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wz);
        forget();
        const uint32_t a = place(2, kLarge, 1, kSetUp | 0x20);
        const uint32_t taken = place(0, kMedium, 2, kSetUp | kBit4);   // already out: bit 4 set
        const uint32_t partner = place(3, kMedium, 2, kSetUp | 0x20);
        place(4, kMedium, 2, kSetUp);                                   // a later one waits on
        h.write16(a + actor_rec::work_vec, static_cast<uint16_t>(c.wx));
        h.write16(a + actor_rec::work_vec + 4, static_cast<uint16_t>(c.wz));
        h.write32(a + actor_rec::pos, 111);
        h.write32(a + actor_rec::pos + 4, 222);
        h.write32(a + actor_rec::pos + 8, 333);
        svc->report(a, {0, true, -1});
        h.call(root(), {a});
        const auto links = svc->of(res_link_actor_point);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0].args[0], partner);
        EXPECT_EQ(links[0].args[1], a + actor_rec::pos);
        EXPECT_EQ(links[0].args[2], 2u) << "the splitting actor's own index";
        EXPECT_EQ(links[0].points[0], (ActorService::Point{111, 222, 333}));
        EXPECT_EQ(vel(partner), c.partner);
        EXPECT_EQ(vel(a), c.self);
        EXPECT_EQ(h.read32(partner + actor_rec::flags), kSetUp | 0x400u);
        EXPECT_EQ(h.read32(a + actor_rec::flags), kSetUp | 0x400u) << "bit 20 cleared too";
        EXPECT_EQ(h.read8(a + actor_rec::type), kMedium);
        EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 2u);
        EXPECT_EQ(s16(a + actor_rec::radius), 55) << "set up again as medium";
        EXPECT_EQ(h.read8(partner + actor_rec::type), kMedium) << "the partner keeps its own type";
        EXPECT_EQ(vel(taken), (Vel{0, 0, 0}));
        expect_calls(h.calls_to(res_spawn_actor_burst), {{res_spawn_actor_burst, {a, 0, 0, 0}}});
        EXPECT_GT(h.calls_to(res_spawn_actor_burst)[0].seq, h.calls_to(at(area11::splitter_split))[0].seq);
        EXPECT_TRUE(h.calls_to(at(area11::splitter_gate)).empty()) << "no gate on the split";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Splitter, HitsWithoutAPartnerOrOnASmallActor) {
    struct Case {
        const char* what;
        uint8_t type, state;
        uint8_t type_after, state_after;
        bool split;
    };
    const Case cases[] = {
        {"a medium actor alone in its group", kMedium, 1, kSmall, 2, true},
        {"a medium actor while waiting", kMedium, 2, kSmall, 2, true},
        {"a small actor: only the burst", kSmall, 1, kSmall, 1, false},
        {"a small actor while recovering", kSmall, 3, kSmall, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        const uint32_t a = place(0, c.type, c.state);
        h.write16(a + actor_rec::work_vec, 4096);
        h.write8(a + actor_rec::hit_count, 5);
        svc->report(a, {0, true, -1});
        h.call(root(), {a});
        EXPECT_TRUE(svc->of(res_link_actor_point).empty());
        expect_calls(h.calls_to(res_spawn_actor_burst), {{res_spawn_actor_burst, {a, 0, 0, 0}}});
        EXPECT_EQ(h.read8(a + actor_rec::type), c.type_after);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state_after);
        EXPECT_EQ(vel(a), c.split ? (Vel{0, -45, -15}) : (Vel{0, 0, 0}));
        EXPECT_EQ(h.read32(a + actor_rec::flags) & kHit, 0u);
        EXPECT_TRUE(svc->removed.empty());
    }
}

TEST_P(Splitter, HeightRuleStretchesDownToTheAuxPoint) {
    struct Case {
        uint8_t type;
        uint32_t flags;
        int32_t pos_y;
        int16_t aux_y;
        int16_t height;
    };
    const Case cases[] = {
        {kLarge, kFixedHeight, 300, 0, 280},
        {kMedium, kFixedHeight, 300, 0, 140},
        {kSmall, kFixedHeight, 300, 0, 70},
        {0x6A, kFixedHeight, 300, 0, 70},
        {kLarge, 0, 300, 250, 380},           // the aux point above
        {kMedium, 0, 300, 350, 40},           // below: under the base
        {kSmall, 0, 300, 300, 70},
        {kLarge, 0, 40000, -30000, static_cast<int16_t>(280 + 140000)},   // the low half kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.aux_y);
        const uint32_t a = place(0, c.type, 1, kSetUp | c.flags);
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(c.pos_y));
        h.write16(a + actor_rec::aux_point + 2, static_cast<uint16_t>(c.aux_y));
        h.call(at(area11::splitter_height), {a});
        EXPECT_EQ(s16(a + actor_rec::height), c.height);
    }
}

// State 1: the motion routine by the player's distance from home, the velocity step, the
// contact test and this frame's sphere.
TEST_P(Splitter, ActiveFrameMovesAndAsksForItsSphere) {
    for (uint32_t far : {0u, 1u}) {
        SCOPED_TRACE(far);
        forget();
        const uint32_t a = place(0, kLarge);
        h.call(at(area11::splitter_setup), {a});
        h.write16(a + actor_rec::range, 777);
        h.write32(a + actor_rec::pos, 0x12345);
        h.write32(a + actor_rec::pos + 4, 0x10400);
        h.write32(a + actor_rec::pos + 8, 0x7FF0);
        h.write32(a + actor_rec::flags, kSetUp | kFixedHeight);
        svc->answer(res_test_player_near_point, {far});
        forget();
        h.call(root(), {a});
        const auto near = h.calls_to(res_test_player_near_point);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].arg(0), a);
        EXPECT_EQ(near[0].arg(1), static_cast<uint32_t>(kHomeX));
        EXPECT_EQ(near[0].arg(2), 0x10400u) << "the whole pos y word";
        EXPECT_EQ(near[0].arg(3), static_cast<uint32_t>(kHomeZ));
        EXPECT_EQ(near[0].arg(4), 777u);
        if (far) {
            EXPECT_TRUE(h.calls_to(res_apply_actor_rate).empty());
            expect_calls(h.calls_to(res_apply_actor_speed), {{res_apply_actor_speed, {a, 14, 0}}});
        } else {
            expect_calls(h.calls_to(res_apply_actor_rate), {{res_apply_actor_rate, {a, 14}}});
            EXPECT_TRUE(h.calls_to(res_apply_actor_speed).empty());
        }
        expect_calls(h.calls_to(res_apply_actor_velocity), {{res_apply_actor_velocity, {a, 14}}}, "a1 as the motion call had it");
        expect_calls(h.calls_to(res_actor_sphere_contact), {{res_actor_sphere_contact, {a, 0}}});
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.radius, 160);
        EXPECT_EQ(s.at, (ActorService::Point{0x2345, 0x400 - 140, 0x7FF0}));
        EXPECT_EQ(s.class_a, 1u);
        EXPECT_EQ(s.class_b, 0x8203u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), s.body);
        EXPECT_EQ(h.calls_to(at(area11::splitter_cues)).size(), 1u);
    }
}

// A touch in state 1: a bigger actor recovers for 60 frames; a small one bursts, is removed
// and nothing more runs on it that frame (no cues).
TEST_P(Splitter, ATouchSendsABigActorToRecoverAndRemovesASmallOne) {
    for (uint8_t type : {kLarge, kMedium, kSmall}) {
        SCOPED_TRACE(int(type));
        forget();
        const uint32_t a = place(0, type);
        h.write32(a + actor_rec::sphere, 0x801D7F00);
        svc->touching = {0x801D7F00};
        h.call(root(), {a});
        EXPECT_TRUE(svc->spheres.empty()) << "no sphere after a touch";
        if (type == kSmall) {
            EXPECT_EQ(h.call_sequence().back(), res_remove_actor);
            expect_calls(h.calls_to(res_spawn_actor_burst), {{res_spawn_actor_burst, {a, 0, 0, 0}}});
            expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {a, 1}}});
            EXPECT_TRUE(h.calls_to(at(area11::splitter_cues)).empty()) << "a removed actor has no cues";
            EXPECT_EQ(h.read8(a + actor_rec::state), 1u);
        } else {
            EXPECT_EQ(h.read8(a + actor_rec::state), 3u);
            expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {a, 60}}});
            EXPECT_EQ(h.read8(a + actor_rec::hit_count), 60u);
            EXPECT_TRUE(svc->removed.empty());
            EXPECT_EQ(h.calls_to(at(area11::splitter_cues)).size(), 1u);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        svc->touching.clear();
    }
}

TEST_P(Splitter, RecoveryEndsOnTheFirstRunOutTimerStep) {
    struct Case {
        uint8_t count;
        uint8_t state;
    };
    for (const Case& c : {Case{2, 3}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(int(c.count));
        forget();
        const uint32_t a = place(0, kMedium, 3);
        h.write8(a + actor_rec::hit_count, c.count);
        h.call(root(), {a});
        EXPECT_EQ(routines_of({res_prime_actor_motion_b, res_apply_actor_velocity, res_run_actor_timer}),
                  (std::vector<uint32_t>{res_prime_actor_motion_b, res_apply_actor_velocity, res_run_actor_timer}));
        expect_calls(h.calls_to(res_prime_actor_motion_b), {{res_prime_actor_motion_b, {a, 14}}});
        expect_calls(h.calls_to(res_apply_actor_velocity), {{res_apply_actor_velocity, {a, 14}}});
        expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {a, 0xFFFFFFFF}}});
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
        EXPECT_TRUE(svc->spheres.empty());
    }
}

TEST_P(Splitter, WaitingUntilTheTriggerFires) {
    for (uint32_t fired : {0u, 1u}) {
        SCOPED_TRACE(fired);
        forget();
        const uint32_t a = place(0, kSmall, 2);
        h.write8(a + actor_rec::anim, 2);
        h.write16(a + actor_rec::anim_frame, 66);       // offset 6: no cue while waiting
        h.write16(a + actor_rec::vel, 5);
        h.write16(a + actor_rec::vel + 2, 6);
        h.write16(a + actor_rec::vel + 4, 7);
        svc->answer(res_test_actor_trigger, {fired});
        svc->otherwise[res_test_player_near] = 1;
        h.call(root(), {a});
        expect_calls(h.calls_to(res_test_actor_trigger), {{res_test_actor_trigger, {a}}});
        EXPECT_EQ(vel(a), fired ? (Vel{0, 0, 0}) : (Vel{5, 6, 7}));
        EXPECT_EQ(h.read8(a + actor_rec::state), fired ? 1u : 2u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), fired ? 0u : 2u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), fired ? 10u : 66u);
        EXPECT_TRUE(svc->spheres.empty());
        EXPECT_TRUE(h.calls_to(res_test_player_near_point).empty());
        EXPECT_TRUE(h.calls_to(res_test_player_near).empty()) << (fired ? "offset 0 now" : "waiting: no cues");
        svc->otherwise.clear();
    }
}

TEST_P(Splitter, OtherStatesRunOnlyTheFrameCalls) {
    for (uint8_t s : {0, 4, 255}) {
        SCOPED_TRACE(int(s));
        forget();
        const uint32_t a = place(0, kLarge, s);
        h.call(root(), {a});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, at(area11::splitter_height), at(area11::splitter_cues)}));
        expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {a, 0}}});
    }
}

// The cues by the frame's offset from the animation's first frame (animation 1: 40..50).
TEST_P(Splitter, AnimationCuesAtFramesSixAndTwentyOne) {
    struct Case {
        uint8_t state;
        uint16_t frame;
        uint32_t near;
        bool asks, sound, effect;
    };
    const Case cases[] = {
        {1, 46, 1, true, true, false},
        {1, 46, 0, true, false, false},
        {3, 61, 1, false, false, true},
        {1, 45, 1, false, false, false},
        {1, 47, 1, false, false, false},
        {1, 60, 1, false, false, false},
        {1, 62, 1, false, false, false},
        {1, 39, 1, false, false, false},       // below the first frame: negative
        {2, 46, 1, false, false, false},       // waiting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.frame);
        forget();
        const uint32_t a = place(0, kLarge, c.state);
        h.write8(a + actor_rec::anim, 1);
        h.write16(a + actor_rec::anim_frame, c.frame);
        h.write32(a + actor_rec::pos, 0xFFFFFF00);
        h.write32(a + actor_rec::pos + 8, 0x20000);
        svc->answer(res_test_player_near, {c.near});
        h.call(at(area11::splitter_cues), {a});
        if (c.asks) {
            expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {0xFFFFFF00, 0x20000, 0x800}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_test_player_near).empty());
        }
        if (c.sound) {
            expect_calls(h.calls_to(res_play_actor_sound), {{res_play_actor_sound, {a, 0x68}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_play_actor_sound).empty());
        }
        if (c.effect) {
            expect_calls(h.calls_to(res_spawn_actor_effect), {{res_spawn_actor_effect, {a, 5, 0, 0, 0}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_spawn_actor_effect).empty());
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        svc->answers.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Splitter, testing::ValuesIn(kSplitterCarriers), areatest::module_name<SplitterCarrier>);

}  // namespace
