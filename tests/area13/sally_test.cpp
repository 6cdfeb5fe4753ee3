// The sally actor's update routine 0x8013D8CC: set-up, the begin-frame checks (suspend, the
// hit that defeats it), the link cue and the five state blocks reached through the table
// 0x80141150.
#include <cstdint>
#include <vector>

#include "tests/area13/sally_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

using Sally = SallyTest;

const std::vector<uint32_t> kWrappers = {
    0x8013D974, 0x8013D980, 0x8013D99C, 0x8013D9E0, 0x8013D9F0, 0x8013DA24, 0x8013DA40, 0x8013DA78,
    0x8013DA8C, 0x8013DA9C, 0x8013DAAC, 0x8013DAB8, 0x8013DAE8, 0x8013DB24, 0x8013DB2C, 0x8013DB34,
    0x8013DB64, 0x8013DB6C, 0x8013DB74, 0x8013DB7C, 0x8013DBB0, 0x8013DBCC,
};

TEST_F(Sally, ExportsItsReturnPointsAndBlocks) {
    expect_exports(*mod, {a13_sally_root, kWrappers});
    expect_refused_entry(h, a13_sally_root, 0x8013D8D0, a13_sally_root);
    expect_refused_entry(h, 0x8013D974, a13_sally_root, 0x8013D974);
}

// The set-up writes the kind's fields once; the placement calls only with a spawn_param.
TEST_F(Sally, SetUpOnce) {
    for (uint16_t spawn : {0, 7}) {
        SCOPED_TRACE(spawn);
        h.clear_records();
        svc->calls.clear();
        h.write32(a + actor_rec::flags, 0x00C01000);
        h.write16(a + actor_rec::spawn_param, spawn);
        h.write8(a + actor_rec::anim, 2);
        h.write8(a + actor_rec::state, 0);
        run(a13_sally_root);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x5Bu);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0xC000u);
        EXPECT_EQ(h.read8(a + sally_param_83), 2u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 15u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param1), 10u);
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 80u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), 80u);
        EXPECT_EQ(h.read8(a + actor_rec::anim2), 3u);
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 3u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param3), 0u);
        EXPECT_EQ(anim(), 0);
        EXPECT_EQ(frame(), kIdleFirst);
        EXPECT_EQ(flags(), 0x00E00008u) << "bit 12 cleared, bits 21 and 3 set, the rest kept";
        if (spawn) {
            expect_calls(h.calls_to(res_actor_init_linked), {{res_actor_init_linked, {a, 0}}});
            expect_calls(h.calls_to(res_actor_init_free), {{res_actor_init_free, {a, 1}}});
        } else {
            EXPECT_TRUE(h.calls_to(res_actor_init_linked).empty());
            EXPECT_TRUE(h.calls_to(res_actor_init_free).empty());
        }
        expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {a, 80}}});
        // Again: no second set-up.
        h.clear_records();
        h.write8(a + actor_rec::res_param2, 0);
        run(a13_sally_root);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
        EXPECT_TRUE(h.calls_to(res_actor_init_linked).empty());
    }
}

// Suspended: the frame ends after begin-frame; the hit bit is left alone.
TEST_F(Sally, SuspendedEndsTheFrame) {
    ready(1, 0, kIdleFirst);
    h.write32(a + actor_rec::flags, 0x8 | 0x100000);
    svc->report(a, {1, false, -1});
    run(a13_sally_root);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame}));
    EXPECT_EQ(flags(), 0x100008u);
}

// A hit counts only while hit_timer is 0: then the defeat ends the frame; otherwise it is
// cleared and the frame goes on.
TEST_F(Sally, AHitDefeatsOnlyWhileTheHitTimerIsZero) {
    struct Case {
        uint8_t hit_timer;
        bool defeated;
    };
    for (const Case c : {Case{0, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(int(c.hit_timer));
        h.clear_records();
        svc->removed.clear();
        ready(1, 0, kIdleFirst);
        h.write8(a + actor_rec::hit_timer, c.hit_timer);
        svc->report(a, {0, true, 0xB});
        svc->answer(res_test_player_near_point, {1});
        run(a13_sally_root);
        EXPECT_EQ(flags() & 0x100000, 0u) << "the hit bit cleared";
        if (c.defeated) {
            EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
            EXPECT_TRUE(h.calls_to(a13_sally_link_cue).empty()) << "nothing after the removal";
            EXPECT_TRUE(h.calls_to(res_test_player_near_point).empty());
        } else {
            EXPECT_TRUE(svc->removed.empty());
            EXPECT_EQ(h.calls_to(a13_sally_link_cue).size(), 1u);
            EXPECT_EQ(h.calls_to(res_test_player_near_point).size(), 1u);
        }
    }
}

// States outside 1..5 run no block after the cue; a table word that is no block of the
// routine leaves it as an indirect jump.
TEST_F(Sally, StatesOutsideTheTable) {
    for (uint8_t s : {0, 6, 0xFF}) {
        SCOPED_TRACE(int(s));
        h.clear_records();
        ready(s, 0, kIdleFirst);
        run(a13_sally_root);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, a13_sally_link_cue}));
        EXPECT_EQ(state(), s);
    }
    constexpr uint32_t kElsewhere = 0x80170100;
    // The guest code there is not run: the run ends with it.
    h.ends_run_at(kElsewhere);
    h.write32(ov_sally_state_table + 4 * 2, kElsewhere);
    h.clear_records();
    ready(3, 2, kStrikeFirst);
    h.call(a13_sally_root, {a});
    EXPECT_EQ(h.calls_to(kElsewhere).size(), 1u);
    EXPECT_TRUE(h.calls_to(a13_sally_cry).empty());
}

// Wait: the player test around home (the pos y word, range as s16); 0 sends it out.
TEST_F(Sally, WaitSalliesWhenThePlayerIsNear) {
    for (uint32_t near : {1u, 0u}) {
        SCOPED_TRACE(near);
        h.clear_records();
        ready(1, 0, kIdleFirst);
        set16(a + actor_rec::home, -700);
        set16(a + actor_rec::home + 4, 900);
        set_pos(1, 0x12345, 2);
        set16(a + actor_rec::range, -2);
        h.write8(a + actor_rec::flag_8e, 0);
        svc->answer(res_test_player_near_point, {near});
        run(a13_sally_root);
        const auto t = h.calls_to(res_test_player_near_point);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].a[1], static_cast<uint32_t>(-700));
        EXPECT_EQ(t[0].a[2], 0x12345u);
        EXPECT_EQ(t[0].a[3], 900u);
        EXPECT_EQ(t[0].stack[0], static_cast<uint32_t>(-2));
        EXPECT_EQ(state(), near ? 1 : 2);
        EXPECT_EQ(anim(), near ? 0 : 1);
        EXPECT_EQ(frame(), near ? kIdleFirst : kWalkFirst);
        EXPECT_EQ(h.read8(a + actor_rec::flag_8e), near ? 0u : 1u);
        EXPECT_EQ(flags() & 0x1000, near ? 0u : 0x1000u);
    }
}

// Sally: the move's end starts the walk back, else a motion step; then a contact strikes
// (also in the frame the move ended), else a new sphere 100 above.
TEST_F(Sally, SallyStrikesOnContactOrMakesASphere) {
    struct Case {
        const char* what;
        uint32_t move_over;
        bool contact;
        uint8_t state, anim;
    };
    const Case cases[] = {
        {"moving, no contact", 0, false, 2, 1},
        {"moving, contact", 0, true, 3, 2},
        {"move over, no contact", 1, false, 4, 1},
        {"move over, contact", 1, true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        svc->spheres.clear();
        ready(2, 1, kWalkFirst + 2);
        set_pos(0x10005, 50, -3);
        const uint32_t body = 0x801D7000;
        h.write32(a + actor_rec::sphere, body);
        svc->touching.clear();
        if (c.contact) svc->touching.insert(body);
        svc->answer(res_actor_prepare_move, {c.move_over});
        h.write16(gv_rand_seed, 0x33);
        run(a13_sally_root);
        expect_calls(h.calls_to(res_actor_prepare_move), {{res_actor_prepare_move, {a, 50, 0, 1}}});
        EXPECT_EQ(h.calls_to(a13_sally_walk_back).size(), c.move_over ? 1u : 0u);
        EXPECT_EQ(h.calls_to(a13_sally_motion).size(), c.move_over ? 0u : 1u);
        expect_calls(h.calls_to(res_actor_sphere_contact), {{res_actor_sphere_contact, {a, 0}}});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        if (c.contact) {
            EXPECT_EQ(frame(), kStrikeFirst);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{sally_cry}));
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(a + actor_rec::sphere), body);
        } else {
            ASSERT_EQ(svc->spheres.size(), 1u);
            const auto& s = svc->spheres[0];
            EXPECT_EQ(s.radius, 130);
            EXPECT_EQ(s.at, (ActorService::Point{5, -50, -3}));
            EXPECT_EQ(s.class_a, 1);
            EXPECT_EQ(s.class_b, 0x202);
            EXPECT_EQ(h.read32(a + actor_rec::sphere), s.body);
        }
    }
    // The sphere's y is the low half less 100, sign-extended.
    svc->spheres.clear();
    svc->touching.clear();
    ready(2, 1, kWalkFirst);
    set_pos(0, -32768 + 50, 0);
    svc->answer(res_actor_prepare_move, {0});
    run(a13_sally_root);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].at.y, 32767 - 49);
}

// Strike: the random cry every frame; the walk back at the animation's last frame or past it.
TEST_F(Sally, StrikeWalksBackAtTheLastFrame) {
    struct Case {
        uint16_t frame;
        bool back;
    };
    for (const Case c : {Case{kStrikeFirst, false}, Case{kStrikeLast - 1, false}, Case{kStrikeLast, true}, Case{kStrikeLast + 5, true}}) {
        SCOPED_TRACE(c.frame);
        h.clear_records();
        ready(3, 2, c.frame);
        run(a13_sally_root);
        EXPECT_EQ(h.calls_to(a13_sally_cry).size(), 1u);
        EXPECT_EQ(state(), c.back ? 4 : 3);
        EXPECT_EQ(frame(), c.back ? kWalkFirst : c.frame) << "the block does not step the animation";
    }
}

TEST_F(Sally, WalkBackCallsTheReturnHelper) {
    ready(4, 1, kWalkFirst);
    route(0, 0, 0, 0, 0);
    run(a13_sally_root);
    EXPECT_EQ(h.calls_to(a13_sally_return).size(), 1u);
    EXPECT_EQ(state(), 5) << "already at the route point";
}

// Rest: once the turn is done (move_result 0) the idle animation starts with the timer armed
// once; state 1 when the timer has run out with animation 0.
TEST_F(Sally, RestArmsTheTimerOnceThenWaitsAgain) {
    ready(5, 1, kWalkFirst + 3);
    h.write32(a + actor_rec::flags, 0x1008);
    set16(a + actor_rec::move_result, 1);
    run(a13_sally_root);
    EXPECT_EQ(anim(), 1) << "still turning";
    expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {a, 0xFFFFFFFF}}});
    EXPECT_EQ(flags(), 0x1008u);
    h.clear_records();
    set16(a + actor_rec::move_result, 0);
    run(a13_sally_root);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), kIdleFirst);
    EXPECT_EQ(flags(), 0x8u);
    expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {a, 60}}, {res_run_actor_timer, {a, 0xFFFFFFFF}}});
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 59u);
    for (int f = 58; f >= 0; --f) {
        h.clear_records();
        run(a13_sally_root);
        EXPECT_EQ(h.calls_to(res_run_actor_timer).size(), 1u) << "armed only once";
        EXPECT_EQ(state(), f == 0 ? 1 : 5) << f;
    }
    // The timer out while an animation still runs (move_result non-zero): no state 1.
    ready(5, 2, kStrikeFirst);
    set16(a + actor_rec::move_result, 1);
    h.write8(a + actor_rec::hit_count, 0);
    run(a13_sally_root);
    EXPECT_EQ(state(), 5);
}

}  // namespace
