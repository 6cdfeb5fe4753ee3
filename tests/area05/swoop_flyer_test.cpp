// area05's swooping flyer (update routine 0x801407F8) run through the host's actor library:
// the set-up, the hover's dive test, the dive with its contact, sphere and time limit, the
// return home with its arrival, the contact tail, and the motion steps called directly.
#include <cstdint>
#include <vector>

#include "tests/area05/kinds_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

constexpr int16_t kHomeY = -1000;

class SwoopFlyer : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        anims = svc->anim_table({{12, 15}, {30, 33}});
    }
    uint32_t place(uint8_t state, bool fresh = false) {
        uint32_t a = place_kind(flyer_update, state, 100, kHomeY, 200, fresh);
        set16(a + actor_rec::range_b, 64);
        set16(a + actor_rec::radius, 30);
        set16(a + actor_rec::hit_class, 1);
        set16(a + actor_rec::hit_class_b, 0x103);
        set16(a + actor_rec::turn_rate, 0x7D);
        h.write8(a + actor_rec::sound, 5);
        return a;
    }
    // res_atan2 answers as scripted (the angle of the direction home -> actor).
    void atan2_answers(int32_t angle) {
        h.stand_in(res_atan2, [angle](Host& host) { host.ret(static_cast<uint32_t>(angle)); }, "res_atan2");
    }
};

TEST_F(SwoopFlyer, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {0x80140504, {0x80140524}},
        {0x801405AC, {0x801405D8, 0x801405E0, 0x801405E8}},
        {0x801405F8, {0x80140620, 0x80140654}},
        {0x80140684, {0x8014069C, 0x801406C0, 0x801406C8}},
        {0x801406D8, {0x80140720, 0x8014072C, 0x80140748, 0x80140750}},
        {0x80140760, {0x801407C8, 0x801407D4}},
        {0x801407F8, {0x8014082C, 0x80140880, 0x8014088C, 0x801408C4, 0x8014090C, 0x8014091C, 0x80140928,
                      0x8014093C, 0x80140970, 0x80140980, 0x80140998, 0x801409B8, 0x80140A14, 0x80140A5C}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
}

TEST_F(SwoopFlyer, SetUpOnceThenTheStateStepsInTheSameCall) {
    uint32_t a = place(flyer_hover, true);
    h.write32(a + actor_rec::flags, 0x1000 | 0x40 | 0x80000000);
    h.write16(a + actor_rec::heading, 999);
    h.write8(a + actor_rec::res_param3, 9);
    h.write32(kPlayerY, static_cast<uint32_t>(kHomeY));   // no dive
    frame();
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x7Du);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x103u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 4u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 0x1Eu);
    EXPECT_EQ(h.read8(a + actor_rec::res_param1), 10u);
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 0x32u);
    EXPECT_EQ(h.read16(a + actor_rec::height), 0x32u);
    EXPECT_EQ(h.read16(a + actor_rec::heading), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param3), 0u);
    EXPECT_EQ(flags(), 0x80000000u | 0x40u | 8u) << "bit 12 cleared, bit 3 set, the rest kept";
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 12u);
    EXPECT_EQ(state(), flyer_hover) << "the state is left as placed";
    const auto loop = svc->of(res_start_loop_sound);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(loop[0].args[0], 0x70B4u);
    EXPECT_EQ(loop[0].args[1], 0x1000u);
    EXPECT_EQ(loop[0].args[2], a + actor_rec::pos);
    EXPECT_EQ(h.read8(a + actor_rec::sound), 1u) << "the handle's low byte";
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_start_loop_sound, res_init_actor_flight,
                                                 res_update_actor_flight, res_move_actor}))
        << "no res_actor_begin_frame in this kind";
    EXPECT_EQ(svc->of(res_init_actor_flight)[0].args[1], 0x32u);
    EXPECT_EQ(calls(flyer_setup), 1u);
    EXPECT_EQ(calls(flyer_tail), 1u);
    frame();
    EXPECT_EQ(calls(flyer_setup), 0u) << "set up once";
}

TEST_F(SwoopFlyer, AnyOtherStateOnlyRunsTheContactTail) {
    for (uint8_t st : {0, 4, 0xFF}) {
        SCOPED_TRACE(int(st));
        place(st);
        frame();
        EXPECT_TRUE(routines().empty());
        EXPECT_EQ(calls(flyer_tail), 1u);
        EXPECT_EQ(state(), st);
    }
}

TEST_F(SwoopFlyer, HoverDivesOnlyAtThePlayerBelowHomeWithinReachAndInView) {
    struct Case {
        int32_t below;       // player y - home y
        uint32_t in_view;
        bool dives;
    };
    const Case cases[] = {
        {0, 1, false},       // at home height
        {0x800, 1, false},   // too far below
        {0x7FF, 1, true},
        {1, 1, true},
        {-5, 1, false},      // above home
        {0x7FF, 0, false},   // not in view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "below " << c.below << " view " << c.in_view);
        uint32_t a = place(flyer_hover);
        set16(a + actor_rec::vel + 2, 33);
        h.write32(kPlayerY, static_cast<uint32_t>(kHomeY + c.below));
        svc->answers[res_test_player_in_view] = {c.in_view};
        frame();
        EXPECT_EQ(get16(a + actor_rec::vel + 2), 0) << "no vertical speed in the hover";
        EXPECT_EQ(args(res_update_actor_flight, 1), (std::vector<uint32_t>{0x32}));
        EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
        const bool asked = c.below > 0 && c.below < 0x800;
        EXPECT_EQ(svc->of(res_test_player_in_view).size(), asked ? 1u : 0u);
        if (asked) {
            const auto v = svc->of(res_test_player_in_view)[0];
            EXPECT_EQ(v.args[1], 0x168u);
            EXPECT_EQ(static_cast<int32_t>(v.args[2]), -4096);
            EXPECT_EQ(v.args[3], 0x400u);
        }
        EXPECT_EQ(state(), c.dives ? flyer_dive : flyer_hover);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), c.dives ? 0x71u : 0x7Du);
        EXPECT_EQ(svc->of(res_run_actor_timer).size(), c.dives ? 1u : 0u);
    }
}

TEST_F(SwoopFlyer, TheDiveLastsFortyToFiftyNineFramesDrawnFromTheSecondSeed) {
    struct Case {
        uint16_t seed;
        uint16_t seed_after;
        uint32_t frames;
    };
    const Case cases[] = {{0, 1, 40}, {0xFFFF, 0xFFFC, 59}, {seeddraws::rewind(0x8000, 1), 0x8000, 40 + (0x80 * 5 >> 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        place(flyer_hover);
        h.write32(kPlayerY, static_cast<uint32_t>(kHomeY + 100));
        svc->answer(res_test_player_in_view, {1});
        h.write16(gv_rand_seed2, c.seed);
        frame();
        EXPECT_EQ(h.read16(gv_rand_seed2), c.seed_after);
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{c.frames}));
    }
}

TEST_F(SwoopFlyer, DiveContactRemovesTheFlyerWithoutSphereTimerOrTail) {
    uint32_t a = place(flyer_dive);
    h.write32(a + actor_rec::sphere, 0x801D0400);
    svc->touching.insert(0x801D0400);
    h.write8(a + actor_rec::hit_count, 9);
    frame();
    EXPECT_EQ(calls(flyer_dive_step), 1u);
    EXPECT_EQ(calls(flyer_removal), 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 9u);
    EXPECT_EQ(calls(flyer_tail), 0u) << "nothing runs on a removed record";
    EXPECT_EQ(args(res_stop_loop_sound, 0), (std::vector<uint32_t>{5})) << "the removal stops the sound";
}

TEST_F(SwoopFlyer, DiveMakesThisFramesSphereAndReturnsOnceTheTimeIsUp) {
    for (uint8_t left : {2, 1}) {
        SCOPED_TRACE(int(left));
        uint32_t a = place(flyer_dive);
        put3(a + actor_rec::pos, 0x12345, -2000, -70);
        h.write32(kPlayerY, 0);
        h.write8(a + actor_rec::hit_count, left);
        frame();
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.radius, 0x32);
        EXPECT_EQ(s.at.x, 0x2345) << "the low halfwords";
        EXPECT_EQ(s.at.z, -70);
        EXPECT_EQ(s.class_a, 1u);
        EXPECT_EQ(s.class_b, 0x103u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), s.body);
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{0xFFFFFFFFu}));
        EXPECT_EQ(state(), left == 1 ? flyer_return : flyer_dive);
        EXPECT_EQ(calls(flyer_tail), 1u);
    }
}

TEST_F(SwoopFlyer, ReturnArrivesWithinTheRangeAndNineteenOfHomeHeight) {
    struct Case {
        uint32_t within;
        int32_t dy;          // home y - pos y
        bool arrives;
    };
    const Case cases[] = {{1, 20, false}, {1, 19, true}, {1, -19, true}, {1, -20, false}, {1, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "within " << c.within << " dy " << c.dy);
        uint32_t a = place(flyer_return);
        put3(a + actor_rec::pos, 130, kHomeY - c.dy, 170);
        set16(a + actor_rec::turn_rate, 0x71);
        set16(a + actor_rec::heading, 7);
        svc->answers[res_test_within_radius] = {c.within};
        atan2_answers(0);
        frame();
        EXPECT_EQ(calls(flyer_return_step), 1u);
        const auto w = svc->of(res_test_within_radius);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(w[0].args[0]), 100 - 130);
        EXPECT_EQ(static_cast<int32_t>(w[0].args[1]), 200 - 170);
        EXPECT_EQ(w[0].args[2], 64u);
        EXPECT_EQ(state(), c.arrives ? flyer_hover : flyer_return);
        if (c.arrives) {
            EXPECT_EQ(pos(1), kHomeY) << "snapped to home height";
            EXPECT_EQ(get16(a + actor_rec::vel + 2), 0);
            EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x7Du);
            EXPECT_EQ(h.read16(a + actor_rec::heading), 0x400u);
            const auto at = h.calls_to(res_atan2);
            ASSERT_EQ(at.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(at[0].a[0]), 30) << "home -> actor";
            EXPECT_EQ(static_cast<int32_t>(at[0].a[1]), -30);
        } else {
            EXPECT_EQ(h.calls_to(res_atan2).size(), 0u);
        }
    }
}

TEST_F(SwoopFlyer, ArrivalHeadingIsAQuarterTurnOnTruncatedToATurn) {
    struct Case {
        int32_t angle;
        int16_t heading;
    };
    const Case cases[] = {{0, 0x400}, {3072, 0}, {-1024, 0}, {2047, 3071}, {-5121, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        uint32_t a = place(flyer_return);
        svc->answer(res_test_within_radius, {1});
        atan2_answers(c.angle);
        frame();
        EXPECT_EQ(get16(a + actor_rec::heading), c.heading);
    }
}

TEST_F(SwoopFlyer, ContactTailOnLinkKindElevenEveryFrameWithoutAStateChange) {
    for (uint8_t st : {flyer_hover, flyer_return}) {
        SCOPED_TRACE(int(st));
        uint32_t a = place(st);
        h.write32(a + actor_rec::link, 0xB0000123);
        h.write32(kPlayerY, static_cast<uint32_t>(kHomeY));
        svc->answer(res_test_within_radius, {0});
        for (int f = 0; f < 2; ++f) {
            frame();
            EXPECT_EQ(calls(flyer_stop), 1u);
            const std::vector<uint32_t> tail{res_return_actor_idle, res_reset_actor_action};
            const auto all = routines();
            ASSERT_GE(all.size(), 2u);
            EXPECT_EQ(std::vector<uint32_t>(all.end() - 2, all.end()), tail);
            EXPECT_EQ(state(), st);
        }
    }
    uint32_t a = place(0);
    h.write32(a + actor_rec::link, 0xA0000000);
    frame();
    EXPECT_EQ(calls(flyer_stop), 0u) << "another kind";
    EXPECT_TRUE(routines().empty());
}

// ---- the motion steps, called directly ----

TEST_F(SwoopFlyer, ClimbClampsTheValueAndAddsThirtySineOfTheHeading) {
    struct Case {
        int32_t value, limit;
        int16_t heading;     // after res_apply_actor_step's turn of 60
        int16_t vel_y;
    };
    const Case cases[] = {
        {60, 50, 0, 50},    {-60, 50, 0, -50}, {50, 50, 0, 50}, {-50, 50, 0, -50}, {51, 50, 0, 50},
        {7, 50, 1024, 37},  {7, 50, 3072, -23}, {-1, 0, 0, 0},  {0, 20, 2048, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " limit " << c.limit << " heading " << c.heading);
        uint32_t a = place(flyer_hover);
        set16(a + actor_rec::heading, (c.heading - 60) & 0xFFF);
        forget();
        h.call(flyer_climb, {a, static_cast<uint32_t>(c.value), static_cast<uint32_t>(c.limit)});
        EXPECT_EQ(args(res_apply_actor_step, 1), (std::vector<uint32_t>{0x3C}));
        EXPECT_EQ(get16(a + actor_rec::vel + 2), c.vel_y);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SwoopFlyer, DiveStepAimsAnEighthOfTheWayTo256AboveThePlayer) {
    struct Case {
        int32_t player_minus_pos;
        int32_t value;
    };
    const Case cases[] = {{0x100, 0}, {0x100 - 0x200, -64}, {0x100 + 80, 10}, {0x100 - 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_minus_pos);
        uint32_t a = place(flyer_dive);
        put3(a + actor_rec::pos, 0, -3000, 0);
        h.write32(kPlayerY, static_cast<uint32_t>(-3000 + c.player_minus_pos));
        forget();
        h.call(flyer_dive_step, {a});
        EXPECT_EQ(args(res_apply_actor_rate, 1), (std::vector<uint32_t>{0x12}));
        EXPECT_EQ(call_args(flyer_climb, 1), (std::vector<uint32_t>{static_cast<uint32_t>(c.value)}));
        EXPECT_EQ(call_args(flyer_climb, 2), (std::vector<uint32_t>{0x32}));
        EXPECT_EQ(routines().back(), res_move_actor);
    }
}

TEST_F(SwoopFlyer, ReturnStepTurnsHomeBySixteenBitDifferencesAndClimbsAQuarterOfTheWay) {
    uint32_t a = place(flyer_return);
    set16(a + actor_rec::home, 0x0010);
    set16(a + actor_rec::home + 4, -5);
    put3(a + actor_rec::pos, 0x3FFF0, kHomeY + 41, 0x7FFF);
    set16(a + actor_rec::turn_rate, 0x71);
    forget();
    h.call(flyer_return_step, {a});
    const auto t = svc->of(res_turn_actor_toward);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(t[0].args[1]), 0x20) << "0x0010 - 0xFFF0 in 16 bits";
    EXPECT_EQ(static_cast<int32_t>(t[0].args[2]), 0x7FFC) << "-5 - 0x7FFF wraps";
    EXPECT_EQ(t[0].args[3], 0u);
    EXPECT_EQ(t[0].args[4], 0x71u);
    EXPECT_EQ(args(res_set_actor_speed, 1), (std::vector<uint32_t>{0x12}));
    EXPECT_EQ(call_args(flyer_climb, 1), (std::vector<uint32_t>{static_cast<uint32_t>(-41 >> 2)}));
    EXPECT_EQ(call_args(flyer_climb, 2), (std::vector<uint32_t>{0x14}));
    EXPECT_EQ(routines().back(), res_move_actor);
}

}  // namespace
