// area05's hopper (update routine 0x80141588) and its subroutines - the hop launch, the
// proximity cue, the effect puffs and the idle step - run through the host's actor library.
#include <cstdint>
#include <vector>

#include "tests/area05/kinds_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

class Hopper : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        anims = svc->anim_table({{10, 24}, {0, 0}, {40, 80}});
    }
    uint32_t place(uint8_t state, bool fresh = false) {
        uint32_t a = place_kind(hopper_update, state, 500, -200, -900, fresh);
        set16(a + actor_rec::range_b, 640);
        set16(a + actor_rec::radius, 90);
        set16(a + actor_rec::turn_rate, 91);
        return a;
    }
    void at(uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    uint16_t frame_no() { return h.read16(actor + actor_rec::anim_frame); }
};

TEST_F(Hopper, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {0x801412C4, {0x801412F4, 0x80141364}},
        {0x801413AC, {0x801413D4, 0x801413E4}},
        {0x801413F8, {0x801414BC, 0x801414D8, 0x801414E4}},
        {0x80141504, {0x80141528, 0x80141538, 0x80141578}},
        {0x80141588, {0x80141670, 0x801416BC, 0x801416C4, 0x8014170C, 0x8014173C, 0x80141768, 0x80141770,
                      0x801417AC, 0x80141808, 0x80141818}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
}

TEST_F(Hopper, SetUpStartsIdleAtAPhaseOfSeventeenFramesPerStep) {
    struct Case {
        int8_t k;
        uint16_t first, last;
        uint16_t frame;
    };
    const Case cases[] = {
        {3, 0, 8, 3}, {-1, 10, 20, 3}, {2, 5, 5, 39}, {0, 7, 9, 7}, {1, 5, 4, 5}, {-2, 100, 200, 66},
        {-1, 10, 10, 0xFFFF & (10 - 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << int(c.k) << " {" << c.first << ", " << c.last << "}");
        anims = svc->anim_table({{c.first, c.last}});
        uint32_t a = place(0, true);
        h.write8(a + actor_rec::index, static_cast<uint8_t>(c.k));
        h.write32(a + actor_rec::flags, 0x40000000);
        frame();
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 100u);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), 90u);
        EXPECT_EQ(h.read16(a + actor_rec::height), 160u);
        EXPECT_EQ(h.read8(a + actor_rec::anim2), 1u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 5u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param3), 1u);
        EXPECT_EQ(flags(), 0x40000008u);
        // The set-up's two frame writes (the idle state of the same call may wind up after).
        const auto w = h.writes_in(a + actor_rec::anim_frame, a + actor_rec::anim_frame + 2);
        ASSERT_GE(w.size(), 2u);
        EXPECT_EQ(w[0].value, c.first);
        EXPECT_EQ(w[1].value, c.frame);
        const auto st = h.writes_in(a + actor_rec::state, a + actor_rec::state + 1);
        ASSERT_GE(st.size(), 1u);
        EXPECT_EQ(st[0].value, hopper_idle);
        EXPECT_EQ(routines().front(), res_actor_begin_frame);
        EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{90}));
        EXPECT_EQ(calls(hopper_puffs), 1u) << "the idle state in the same call";
    }
}

TEST_F(Hopper, AnyOtherStateOnlyBeginsTheFrame) {
    for (uint8_t st : {0, 5, 0xFF}) {
        SCOPED_TRACE(int(st));
        place(st);
        frame();
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame}));
        EXPECT_EQ(h.calls().size(), 1u);
    }
}

TEST_F(Hopper, IdlePuffsStepsAndWindsUpAtTheAnimationsLastFrame) {
    for (uint16_t f : {23, 24}) {
        SCOPED_TRACE(f);
        place(hopper_idle);
        at(0, f);
        frame();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, hopper_puffs, hopper_idle_step,
                                                           res_test_player_near, res_turn_actor_toward}));
        EXPECT_EQ(state(), f == 24 ? hopper_wind_up : hopper_idle);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), f == 24 ? 2u : 0u);
        EXPECT_EQ(frame_no(), f == 24 ? 40u : f);
    }
}

TEST_F(Hopper, WindUpLaunchesFromFrameFirstPlusSeven) {
    for (uint16_t f : {46, 47, 60}) {
        SCOPED_TRACE(f);
        place(hopper_wind_up);
        at(2, f);
        frame();
        EXPECT_EQ(calls(hopper_idle_step), 1u);
        EXPECT_EQ(calls(hopper_launch), f >= 47 ? 1u : 0u);
        EXPECT_EQ(state(), f >= 47 ? hopper_airborne : hopper_wind_up);
    }
}

TEST_F(Hopper, AirborneCountsItsTimerAndCuesAtTwo) {
    struct Case {
        uint8_t timer;
        bool cue;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {0xFF, false}, {0x01, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timer));
        place(hopper_airborne);
        at(2, 40);
        h.write8(actor + actor_rec::timer, c.timer);
        frame();
        EXPECT_EQ(h.read8(actor + actor_rec::timer), static_cast<uint8_t>(c.timer + 1));
        EXPECT_EQ(call_args(hopper_cue, 1), c.cue ? std::vector<uint32_t>{104} : std::vector<uint32_t>{});
        EXPECT_EQ(call_args(res_test_actor_trigger, 0), (std::vector<uint32_t>{actor}));
        EXPECT_EQ(state(), hopper_airborne);
    }
}

TEST_F(Hopper, TriggerLandsWithTheHopHalvedAndCuesSeventyOne) {
    struct Case {
        int16_t vx, vz;
        int16_t hx, hz;
    };
    const Case cases[] = {{-3, 5, -2, 2}, {-1, 1, -1, 0}, {10, -10, 5, -5}, {-32768, 32767, -16384, 16383}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vz);
        uint32_t a = place(hopper_airborne);
        at(2, 40);
        h.write8(a + actor_rec::timer, 5);
        set16(a + actor_rec::vel, c.vx);
        set16(a + actor_rec::vel + 2, -98);
        set16(a + actor_rec::vel + 4, c.vz);
        svc->answers[res_test_actor_trigger] = {1};
        frame();
        EXPECT_EQ(state(), hopper_landing);
        EXPECT_EQ(get16(a + actor_rec::vel), c.hx);
        EXPECT_EQ(get16(a + actor_rec::vel + 2), 0);
        EXPECT_EQ(get16(a + actor_rec::vel + 4), c.hz);
        EXPECT_EQ(call_args(hopper_cue, 1), (std::vector<uint32_t>{71}));
    }
}

TEST_F(Hopper, AirborneSphereOnlyPastFrameFirstPlusThirty) {
    for (bool trigger : {false, true}) {
        for (uint16_t f : {70, 71}) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " trigger " << trigger);
            uint32_t a = place(hopper_airborne);
            put3(a + actor_rec::pos, 0x20007, 0x8010, -0x10005);
            at(2, f);
            svc->answers[res_test_actor_trigger] = {trigger ? 1u : 0u};
            frame();
            ASSERT_EQ(svc->spheres.size(), f == 71 ? 1u : 0u);
            if (f == 71) {
                const auto& s = svc->spheres[0];
                EXPECT_EQ(s.radius, 110);
                EXPECT_EQ(s.at.x, 7);
                EXPECT_EQ(s.at.y, 0x7FC0) << "80 above -32752, in 16 bits";
                EXPECT_EQ(s.at.z, -5);
                EXPECT_EQ(s.class_a, 0xA01u);
                EXPECT_EQ(s.class_b, 0x203u);
                EXPECT_EQ(h.read32(a + actor_rec::sphere), 0u) << "not kept";
            }
        }
    }
}

TEST_F(Hopper, LandingMovesAndIdlesAgainAtTheAnimationsLastFrame) {
    for (uint16_t f : {79, 80}) {
        SCOPED_TRACE(f);
        place(hopper_landing);
        at(2, f);
        frame();
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_move_actor}));
        EXPECT_EQ(state(), f == 80 ? hopper_idle : hopper_landing);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), f == 80 ? 0u : 2u);
        EXPECT_EQ(frame_no(), f == 80 ? 10u : f);
    }
}

// ---- the subroutines, called directly ----

TEST_F(Hopper, LaunchAimsAtThePlayerNearHomeElseHomeAndAsksTheLengthUnlessClose) {
    struct Case {
        uint32_t near;
        int32_t tx, tz;      // the target (player or home)
        bool length;
    };
    const Case cases[] = {
        {1, 500 + 19, -900 - 19, false}, {1, 500 + 20, -900, true}, {1, 500, -900 - 20, true},
        {1, 500 - 19, -900 + 19, false}, {0, 500, -900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.near << " target " << c.tx << ", " << c.tz);
        uint32_t a = place(hopper_wind_up);
        h.write32(kPlayerX, static_cast<uint32_t>(c.near ? c.tx : 1 << 20));
        h.write32(kPlayerZ, static_cast<uint32_t>(c.near ? c.tz : 1 << 20));
        h.write8(a + actor_rec::timer, 9);
        set16(a + actor_rec::move_result, 3);
        svc->answers[res_test_player_near] = {c.near};
        forget();
        h.call(hopper_launch, {a});
        const auto n = svc->of(res_test_player_near);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(n[0].args[0]), 500);
        EXPECT_EQ(static_cast<int32_t>(n[0].args[1]), -900);
        EXPECT_EQ(n[0].args[2], 640u);
        const auto len = h.calls_to(res_vector_length);
        ASSERT_EQ(len.size(), c.length ? 1u : 0u);
        if (c.length) {
            EXPECT_EQ(static_cast<int32_t>(len[0].a[0]), c.tx - 500);
            EXPECT_EQ(len[0].a[1], 0u);
            EXPECT_EQ(static_cast<int32_t>(len[0].a[2]), c.tz + 900);
        }
        EXPECT_EQ(get16(a + actor_rec::vel + 2), -98);
        EXPECT_EQ(state(), hopper_airborne);
        EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
        EXPECT_EQ(get16(a + actor_rec::move_result), 0);
    }
}

TEST_F(Hopper, LaunchVelocityIsTenAlongTheWorkVector) {
    struct Case {
        int16_t w;
        int16_t v;
    };
    const Case cases[] = {{4096, 10}, {-4096, -10}, {2896, 7}, {-2896, -8}, {0, 0}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        uint32_t a = place(hopper_wind_up);
        set16(a + actor_rec::work_vec, c.w);
        set16(a + actor_rec::work_vec + 4, static_cast<int16_t>(-c.w));
        h.call(hopper_launch, {a});
        EXPECT_EQ(get16(a + actor_rec::vel), c.v);
        EXPECT_EQ(get16(a + actor_rec::vel + 4), static_cast<int16_t>((-c.w * 10) >> 12));
    }
}

TEST_F(Hopper, CuePlaysItsSoundOnlyWithThePlayerNear) {
    for (uint32_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        uint32_t a = place(hopper_airborne);
        put3(a + actor_rec::pos, 0x12345, 0, -0x23456);
        svc->answers[res_test_player_near] = {near};
        forget();
        h.call(hopper_cue, {a, 104});
        const auto n = svc->of(res_test_player_near);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].args[0], 0x12345u) << "the whole words";
        EXPECT_EQ(static_cast<int32_t>(n[0].args[1]), -0x23456);
        EXPECT_EQ(n[0].args[2], 0x400u);
        EXPECT_EQ(sounds(), near ? std::vector<uint32_t>{104} : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Hopper, PuffsAtFramesTenAndSeventeenOnEitherSideOfTheWorkVector) {
    struct Case {
        int16_t wx, wz;
        uint16_t offset;     // frame - first
        bool puffs;
        int32_t a2a, sa, a2b, sb;
    };
    const Case cases[] = {
        {4096, 0, 10, true, 125, 25, 125, -25}, {0, 4096, 17, true, -25, 125, 25, 125},
        {-4096, 0, 10, true, -125, -25, -125, 25}, {2896, 2896, 17, true, 88 - 18, 88 + 17, 88 + 18, 88 - 17},
        {4096, 0, 9, false, 0, 0, 0, 0}, {4096, 0, 11, false, 0, 0, 0, 0}, {4096, 0, 18, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << ", " << c.wz << " at +" << c.offset);
        uint32_t a = place(hopper_idle);
        set16(a + actor_rec::work_vec, c.wx);
        set16(a + actor_rec::work_vec + 4, c.wz);
        at(2, static_cast<uint16_t>(40 + c.offset));
        forget();
        h.call(hopper_puffs, {a});
        const auto e = h.calls_to(res_spawn_actor_effect);
        ASSERT_EQ(e.size(), c.puffs ? 2u : 0u);
        EXPECT_EQ(call_args(hopper_cue, 1), c.puffs ? std::vector<uint32_t>{186} : std::vector<uint32_t>{});
        if (!c.puffs) continue;
        for (const auto& call : e) {
            EXPECT_EQ(call.a[0], a);
            EXPECT_EQ(call.a[1], 4u);
            EXPECT_EQ(call.a[3], 100u);
        }
        EXPECT_EQ(static_cast<int32_t>(e[0].a[2]), c.a2a);
        EXPECT_EQ(static_cast<int32_t>(e[0].stack[0]), c.sa);
        EXPECT_EQ(static_cast<int32_t>(e[1].a[2]), c.a2b);
        EXPECT_EQ(static_cast<int32_t>(e[1].stack[0]), c.sb);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Hopper, IdleStepRunsTheAnimationNearHomeElseTurnsHomeBySixteenBitDifferences) {
    for (uint32_t near : {1u, 0u}) {
        SCOPED_TRACE(near);
        uint32_t a = place(hopper_idle);
        set16(a + actor_rec::home, 0x0010);
        set16(a + actor_rec::home + 4, -0x7FF0);
        put3(a + actor_rec::pos, 0x5FFF0, 0, 0x7FF0);
        at(0, 12);
        svc->answers[res_test_player_near] = {near};
        forget();
        h.call(hopper_idle_step, {a});
        const auto n = svc->of(res_test_player_near);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].args[0], 0x10u);
        EXPECT_EQ(static_cast<int32_t>(n[0].args[1]), -0x7FF0);
        EXPECT_EQ(n[0].args[2], 640u);
        if (near) {
            EXPECT_EQ(frame_no(), 13u) << "res_step_actor_anim";
            EXPECT_TRUE(svc->of(res_turn_actor_toward).empty());
        } else {
            EXPECT_EQ(frame_no(), 12u);
            const auto t = svc->of(res_turn_actor_toward);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(t[0].args[1]), 0x20);
            EXPECT_EQ(static_cast<int32_t>(t[0].args[2]), 0x20) << "-0x7FF0 - 0x7FF0 wraps";
            EXPECT_EQ(t[0].args[3], 0u);
            EXPECT_EQ(t[0].args[4], 91u);
        }
    }
}

}  // namespace
