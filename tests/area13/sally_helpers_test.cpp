// The sally actor's helpers: the walk-back start 0x8013D6CC, the random cry 0x8013D6EC, the
// motion step 0x8013D738, the walk back 0x8013D764, the link cue 0x8013D834 and the defeat
// 0x8013D868.
#include <cstdint>
#include <vector>

#include "tests/area13/sally_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

using SallyHelpers = SallyTest;

TEST_F(SallyHelpers, ExportsItsReturnPoints) {
    expect_exports(*mod, {a13_sally_walk_back, {}});
    expect_exports(*mod, {a13_sally_cry, {0x8013D728}});
    expect_exports(*mod, {a13_sally_motion, {0x8013D74C, 0x8013D754}});
    expect_exports(*mod, {a13_sally_return, {0x8013D794, 0x8013D7D8, 0x8013D7E8}});
    expect_exports(*mod, {a13_sally_link_cue, {0x8013D858}});
    expect_exports(*mod, {a13_sally_defeat, {0x8013D880, 0x8013D8A8, 0x8013D8B0, 0x8013D8BC}});
    for (uint32_t body : {0x8013D728u, 0x8013D74Cu, 0x8013D794u, 0x8013D858u, 0x8013D880u})
        expect_refused_entry(h, body, a13_sally_root, body);
}

TEST_F(SallyHelpers, WalkBackStartsAnimationOne) {
    ready(3, 2, 33);
    run(a13_sally_walk_back);
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(anim(), 1);
    EXPECT_EQ(frame(), kWalkFirst);
    EXPECT_TRUE(h.call_sequence().empty());
}

// The seed advances on every call; the cry comes when bits 8-10 of seed x 5 + 1 are 0.
TEST_F(SallyHelpers, RandomCryOneCallInEight) {
    struct Case {
        uint16_t seed;
        bool cry;
    };
    for (const Case c : {Case{0, true}, Case{0x33, false}, Case{0x3333, true}, Case{0x666, false}, Case{0x1999, false}}) {
        SCOPED_TRACE(c.seed);
        svc->calls.clear();
        h.write16(gv_rand_seed, c.seed);
        run(a13_sally_cry);
        EXPECT_EQ(h.read16(gv_rand_seed), static_cast<uint16_t>(c.seed * 5 + 1));
        EXPECT_EQ(sounds(), c.cry ? std::vector<uint32_t>{sally_cry} : std::vector<uint32_t>{});
    }
    // Over every seed: one in eight.
    unsigned cries = 0;
    svc->calls.clear();
    for (uint32_t s = 0; s < 0x10000; s += 0x101) {
        h.write16(gv_rand_seed, static_cast<uint16_t>(s));
        h.call(a13_sally_cry, {a});
    }
    cries = static_cast<unsigned>(sounds().size());
    EXPECT_NEAR(cries, 0x10000 / 0x101 / 8, 4u);
}

TEST_F(SallyHelpers, MotionStepMovesThenCries) {
    h.write16(gv_rand_seed, 0);
    run(a13_sally_motion);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_move_actor, a13_sally_cry, res_play_actor_sound}));
    expect_calls(h.calls_to(res_move_actor), {{res_move_actor, {a}}});
}

// Toward the route point with step 12; on arrival the turn toward the facing point (16-bit
// differences), state 5, and in every case the motion step and the animation step after it.
TEST_F(SallyHelpers, WalkBackTowardTheRoutePoint) {
    route(100, -20, 300, 0xFFFF, 10);                 // facing x - 100 is -101 in 16 bits
    struct Case {
        const char* what;
        int32_t x, z;
        bool arrives;
    };
    const Case cases[] = {{"far", 1000, 1000, false}, {"there", 100, 300, true}};
    set16(a + actor_rec::turn_rate, 0x5B);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        ready(4, 1, kWalkFirst);
        set_pos(c.x, -20, c.z);
        h.write16(gv_rand_seed, 0x33);
        svc->answer(res_move_actor_toward, {});
        run(a13_sally_return);
        const auto moves = h.calls_to(res_move_actor_toward);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].a[0], a);
        EXPECT_EQ(moves[0].a[1], 100u);
        EXPECT_EQ(moves[0].a[2], 0xFFFFFFECu);
        EXPECT_EQ(moves[0].a[3], 300u);
        EXPECT_EQ(moves[0].stack[0], 12u);
        const bool arrived = moves[0].v0 != 0;
        EXPECT_EQ(arrived, c.arrives);
        if (arrived) {
            const auto turns = h.calls_to(res_turn_actor_toward);
            ASSERT_EQ(turns.size(), 1u);
            EXPECT_EQ(turns[0].a[1], static_cast<uint32_t>(-101));
            EXPECT_EQ(turns[0].a[2], static_cast<uint32_t>(10 - 300));
            EXPECT_EQ(turns[0].a[3], 0u);
            EXPECT_EQ(turns[0].stack[0], 0x5Bu);
            EXPECT_EQ(state(), 5);
        } else {
            EXPECT_TRUE(h.calls_to(res_turn_actor_toward).empty());
            EXPECT_EQ(state(), 4);
        }
        EXPECT_EQ(h.calls_to(a13_sally_motion).size(), 1u) << "the motion step in both cases";
        EXPECT_EQ(frame(), kWalkFirst + 1);
    }
}

// The animation step after the motion: one frame on, back to the first past the last.
TEST_F(SallyHelpers, WalkBackStepsTheAnimation) {
    struct Case {
        uint16_t frame, after;
    };
    set_pos(0, 0, 0);
    route(5000, 0, 5000, 0, 0);
    for (const Case c : {Case{kWalkFirst, kWalkFirst + 1}, Case{kWalkLast - 1, kWalkLast}, Case{kWalkLast, kWalkFirst},
                         Case{40, kWalkFirst}, Case{0xFFFF, 0}}) {
        SCOPED_TRACE(c.frame);
        ready(4, 1, c.frame);
        run(a13_sally_return);
        EXPECT_EQ(frame(), c.after);
    }
}

TEST_F(SallyHelpers, LinkCueWhileTheKindIsB) {
    struct Case {
        uint32_t link;
        bool cue;
    };
    for (const Case c : {Case{0xB0000000u, true}, Case{0xB0001234u, true}, Case{0x60000000u, false}, Case{0, false},
                         Case{0xA0000000u, false}, Case{0xC0000000u, false}}) {
        SCOPED_TRACE(c.link);
        svc->calls.clear();
        h.write32(a + actor_rec::link, c.link);
        run(a13_sally_link_cue);
        EXPECT_EQ(sounds(), c.cue ? std::vector<uint32_t>{sally_cue} : std::vector<uint32_t>{});
    }
}

TEST_F(SallyHelpers, DefeatCriesBurstsAndRemoves) {
    set_pos(0x12345, -0x10, 0x7FFF8000);
    run(a13_sally_defeat);
    EXPECT_EQ(h.call_sequence(),
              (std::vector<uint32_t>{res_play_actor_sound, res_emit_effect_at, res_note_actor_defeat, res_remove_actor}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{sally_death_cry}));
    const auto fx = svc->stage->of(res_emit_effect_at);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].points[0], (ActorService::Point{0x2345, -0x10, -0x8000})) << "the position's low halves";
    const auto emits = h.calls_to(res_emit_effect_at);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].a[1], ov_sally_defeat_effect);
    EXPECT_EQ(emits[0].a[0], kDefaultStackTop - 32 + 16);
    expect_calls(h.calls_to(res_note_actor_defeat), {{res_note_actor_defeat, {a}}});
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {a, 1}}});
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
}

}  // namespace
