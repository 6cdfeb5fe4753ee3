// The scanning sentry's steps, called directly: its range exit and return, its two model
// routines, the particle launch and shot, and the contact reset.
#include <cstdint>
#include <vector>

#include "tests/area02/sentry_fixture.h"
#include "tests/support/export_checks.h"

using namespace area02test;

namespace {

using SentrySteps = SentryTest;

TEST_F(SentrySteps, ExportTheirEntriesAndReturnPoints) {
    const ExportedRoutine routines[] = {
        {sentry_range_exit, {0x80140FE8, 0x8014100C, 0x80141018}},
        {sentry_model_select, {0x8014104C}},
        {sentry_particles, {0x801410E8, 0x801411F4}},
        {sentry_shot, {0x80141230, 0x8014123C}},
        {sentry_contact_reset, {0x80141278, 0x80141280}},
        {sentry_model_reset, {0x801412A8}},
        {sentry_range_return, {0x801412D0, 0x801412E0}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

TEST_F(SentrySteps, RangeExitEntersStateThreeOnlyWhenThePlayerIsOutside) {
    struct Case {
        uint32_t near;          // v0 of res_test_player_near_point
        bool leaves;
    };
    const Case cases[] = {{0, true}, {1, false}, {0x100, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.near);
        place(2);
        h.write16(actor + actor_rec::home, 700);
        h.write16(actor + actor_rec::home + 4, 900);
        h.write16(actor + actor_rec::range, 1200);
        h.write8(actor + actor_rec::timer, 1);
        h.write8(actor + actor_rec::hit_count, 9);
        svc->otherwise[res_test_player_near_point] = c.near;
        h.clear_records();
        svc->calls.clear();
        EXPECT_EQ(h.call(sentry_range_exit, {actor}), c.leaves ? 1u : 0u);
        const auto near = svc->of(res_test_player_near_point);
        ASSERT_EQ(near.size(), 1u) << "through the range test at 0x80140FA0";
        EXPECT_EQ(count(sentry_range_test), 1u);
        EXPECT_EQ(near[0].args[1], 700u);
        EXPECT_EQ(near[0].args[2], static_cast<uint32_t>(-500)) << "the pos y word";
        EXPECT_EQ(near[0].args[3], 900u);
        EXPECT_EQ(near[0].args[4], 1200u);
        if (c.leaves) {
            EXPECT_EQ(state(), 3u);
            EXPECT_EQ(byte(actor_rec::timer), 0u);
            ASSERT_EQ(svc->of(res_run_actor_timer).size(), 1u);
            EXPECT_EQ(svc->of(res_run_actor_timer)[0].args[1], 30u);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{158}));
            const uint64_t timer = first_call(res_run_actor_timer);
            EXPECT_LT(first_write(actor + actor_rec::state), timer) << "state and toggle before the timer";
            EXPECT_LT(first_write(actor + actor_rec::timer), timer);
            EXPECT_LT(timer, first_call(res_play_actor_sound)) << "the sound after it";
        } else {
            EXPECT_EQ(state(), 2u);
            EXPECT_EQ(byte(actor_rec::timer), 1u);
            EXPECT_EQ(byte(actor_rec::hit_count), 9u);
            EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
            EXPECT_TRUE(sounds().empty());
        }
    }
}

TEST_F(SentrySteps, RangeReturnEntersStateOneWithModelSixOnlyWhenThePlayerIsBack) {
    struct Case {
        uint32_t near;
        bool returns;
    };
    const Case cases[] = {{1, true}, {0x8000, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.near);
        place(3);
        h.write8(actor + actor_rec::timer, 1);
        svc->otherwise[res_test_player_near_point] = c.near;
        h.clear_records();
        svc->calls.clear();
        EXPECT_EQ(h.call(sentry_range_return, {actor}), c.returns ? 1u : 0u);
        EXPECT_EQ(count(sentry_range_test), 1u);
        if (c.returns) {
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(byte(actor_rec::timer), 0u);
            EXPECT_EQ(models(), (std::vector<uint32_t>{6}));
            EXPECT_LT(first_write(actor + actor_rec::timer), first_write(actor + actor_rec::state))
                << "model and toggle before the state";
            EXPECT_LT(first_call(res_set_object_model), first_write(actor + actor_rec::state));
        } else {
            EXPECT_EQ(state(), 3u);
            EXPECT_EQ(byte(actor_rec::timer), 1u);
            EXPECT_TRUE(models().empty());
            EXPECT_TRUE(h.writes_in(actor, actor + actor_rec::size).empty());
        }
    }
}

TEST_F(SentrySteps, ModelSelectTakesTwelveForAnyNonZeroSelector) {
    struct Case {
        uint32_t selector, model;
    };
    const Case cases[] = {{0, 6}, {1, 12}, {2, 12}, {0x100, 12}, {0x80000000, 12}};
    place(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector);
        svc->calls.clear();
        h.call(sentry_model_select, {actor, c.selector});
        ASSERT_EQ(svc->of(res_set_object_model).size(), 1u);
        EXPECT_EQ(svc->of(res_set_object_model)[0].args[0], actor);
        EXPECT_EQ(models(), (std::vector<uint32_t>{c.model}));
    }
}

TEST_F(SentrySteps, ModelResetSelectsSixThenClearsTheToggle) {
    place(3);
    h.write8(actor + actor_rec::timer, 1);
    h.clear_records();
    h.call(sentry_model_reset, {actor});
    EXPECT_EQ(models(), (std::vector<uint32_t>{6}));
    EXPECT_EQ(byte(actor_rec::timer), 0u);
    EXPECT_LT(first_call(res_set_object_model), first_write(actor + actor_rec::timer));
}

TEST_F(SentrySteps, ContactResetOnlyForALinkOfKindEleven) {
    struct Case {
        uint32_t link;
        bool resets;
    };
    const Case cases[] = {
        {0xB0000000, true}, {0xBFFFFFFF, true}, {0xB0000123, true},
        {0x60000000, false}, {0x0B000000, false}, {0xA0000000, false}, {0xC0000000, false}, {0, false},
    };
    place(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        h.write32(actor + actor_rec::link, c.link);
        h.clear_records();
        h.call(sentry_contact_reset, {actor});
        if (c.resets) {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_return_actor_idle, res_reset_actor_action}));
            EXPECT_EQ(h.calls_to(res_return_actor_idle)[0].a[0], actor);
            EXPECT_EQ(h.calls_to(res_reset_actor_action)[0].a[0], actor);
        } else {
            EXPECT_TRUE(h.call_sequence().empty());
        }
    }
}

// The particle launch with res_normalize_vector standing in as a recorder that writes a
// chosen unit vector.
class SentryParticles : public SentryTest {
protected:
    void SetUp() override {
        SentryTest::SetUp();
        h.stand_in(res_normalize_vector, [this](Host& host) {
            const uint32_t v = host.arg(0);
            seen.push_back({static_cast<int16_t>(host.read16(v)), static_cast<int16_t>(host.read16(v + 2)),
                            static_cast<int16_t>(host.read16(v + 4))});
            normalize_args.push_back({host.arg(0), host.arg(1)});
            for (uint32_t i = 0; i < 3; ++i) host.write16(host.arg(1) + 2 * i, static_cast<uint16_t>(unit[i]));
            host.ret(0x1234);
        }, "res_normalize_vector");
        place(7);
    }
    ActorService::Call launch(int32_t lift, uint32_t distance) {
        svc->calls.clear();
        seen.clear();
        normalize_args.clear();
        h.call(sentry_particles, {actor, static_cast<uint32_t>(lift), distance});
        const auto emits = svc->of(res_actor_emit_particles);
        EXPECT_EQ(emits.size(), 1u);
        return emits.empty() ? ActorService::Call{} : emits[0];
    }
    int16_t unit[3] = {4096, 0, 0};
    psxhost::Recorded<ActorService::Point> seen{"the vectors handed to res_normalize_vector"};
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> normalize_args{"the calls of res_normalize_vector"};
};

TEST_F(SentryParticles, AimsAtAPoint128AboveThePlayerFromTheRaisedStart) {
    struct Case {
        int32_t ax, ay, az, px, py, pz, lift;
        ActorService::Point aim;
    };
    const Case cases[] = {
        {1000, -500, 2000, 1500, -100, 2500, 0, {500, 272, 500}},     // -100 - (-500 + 128)
        {1000, -500, 2000, 1500, -100, 2500, 60, {500, 332, 500}},    // the lift raises the origin
        {1000, -500, 2000, 1000, -372, 2000, 0, {0, 0, 0}},
        {-0x8000, 0, 0x7FFF, 0x7FFF, 0, -0x8000, 0, {-1, -128, 1}},   // low halves wrap
        {0x10000, 0x20000, 0, 0, 0x7F80, 0, -1, {0, 0x7EFF, 0}},      // high halves not read
        {0, 0x7F00, 0, 0, -0x8000, 0, 0, {0, 128, 0}},                // 0x8000 - 0x7F80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << " " << c.ay << " " << c.az << " lift " << c.lift);
        set_pos(c.ax, c.ay, c.az);
        set_player(c.px, c.py, c.pz);
        const auto emit = launch(c.lift, 0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.aim);
        EXPECT_EQ(normalize_args[0].first, normalize_args[0].second) << "rewritten in place";
        EXPECT_EQ(emit.args[3], normalize_args[0].first) << "the same record carries the velocity";
        EXPECT_EQ(emit.args[1], actor);
        EXPECT_EQ(emit.args[2], 2u);
        ASSERT_EQ(emit.points.size(), 2u);
        EXPECT_EQ(emit.points[0].y, static_cast<int16_t>(c.ay - c.lift)) << "the start raised by the lift";
    }
}

TEST_F(SentryParticles, VelocityIsTheUnitVectorOverTheSignedDivisorByte) {
    struct Case {
        uint8_t byte;
        int16_t unit[3];
        ActorService::Point vel;
    };
    const Case cases[] = {
        {0, {-100, 4096, -4096}, {-3, 128, -128}},       // 32 by default; toward zero
        {1, {-100, 4096, -4096}, {-100, 4096, -4096}},
        {3, {-100, 4096, -4096}, {-33, 1365, -1365}},
        {0xFF, {-100, 4096, -4096}, {100, -4096, 4096}}, // -1 turns the launch round
        {0x80, {-100, 4096, -4096}, {0, -32, 32}},       // -128
        {0x7F, {-100, 4096, -4096}, {0, 32, -32}},
        {0, {31, -31, 32}, {0, 0, 1}},
        {0, {-32, 33, -33}, {-1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisor byte " << int(c.byte) << " unit " << c.unit[0]);
        h.write8(gv_particle_divisor, c.byte);
        for (int i = 0; i < 3; ++i) unit[i] = c.unit[i];
        const auto emit = launch(0, 0);
        ASSERT_EQ(emit.points.size(), 2u);
        EXPECT_EQ(emit.points[1], c.vel);
    }
}

TEST_F(SentryParticles, StartPointIsPushedAlongTheViewByTheForwardDistance) {
    struct Case {
        int16_t dir_x, dir_z;
        uint32_t distance;        // a2: its low 16 bits, signed
        int32_t lift;
        ActorService::Point start;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {1000, -500, 2000}},
        {-1, 1, 1, 0, {999, -500, 2000}},                 // -1 >> 12 rounds down, +1 >> 12 is 0
        {4096, -4096, 100, 0, {1100, -500, 1900}},
        {2048, 2048, static_cast<uint32_t>(-3), 0, {998, -500, 1998}},
        {4096, 0, 0x10005, 0, {1005, -500, 2000}},        // only the low halfword counts
        {4096, 4096, 0xFFFF, 0, {999, -500, 1999}},
        {0, 0, 0, 40, {1000, -540, 2000}},
        {0, 0, 0, -0x10000, {1000, -500, 2000}},          // the lift's high half drops out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir_x << " " << c.dir_z << " d " << c.distance);
        h.write16(actor + actor_rec::work_vec, static_cast<uint16_t>(c.dir_x));
        h.write16(actor + actor_rec::work_vec + 4, static_cast<uint16_t>(c.dir_z));
        const auto emit = launch(c.lift, c.distance);
        ASSERT_FALSE(emit.points.empty());
        EXPECT_EQ(emit.points[0], c.start);
    }
}

TEST_F(SentryParticles, ReturnsWhatTheEmitterLeftAndKeepsTheCallersRegisters) {
    svc->answer(res_actor_emit_particles, {0xBEEF});
    h.set_reg(reg::s0, 0x11);
    h.set_reg(reg::s1, 0x22);
    h.set_reg(reg::s2, 0x33);
    h.set_reg(reg::s3, 0x44);
    h.set_reg(reg::s4, 0x55);
    EXPECT_EQ(h.call(sentry_particles, {actor, 0, 0}), 0xBEEFu);
    EXPECT_EQ(h.reg(reg::s0), 0x11u);
    EXPECT_EQ(h.reg(reg::s1), 0x22u);
    EXPECT_EQ(h.reg(reg::s2), 0x33u);
    EXPECT_EQ(h.reg(reg::s3), 0x44u);
    EXPECT_EQ(h.reg(reg::s4), 0x55u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(SentryParticles, TheShotLaunchesFromTheActorThenPlaysItsSound) {
    for (uint32_t answer : {0u, 1u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(answer);
        h.write16(actor + actor_rec::work_vec, 4096);     // no push at distance 0
        svc->answer(res_actor_emit_particles, {answer});
        svc->calls.clear();
        h.clear_records();
        h.call(sentry_shot, {actor});
        const auto launches = h.calls_to(sentry_particles);
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].a[0], actor);
        EXPECT_EQ(launches[0].a[1], 0u);
        EXPECT_EQ(launches[0].a[2], 0u);
        EXPECT_EQ(svc->of(res_actor_emit_particles).at(0).points.at(0), (ActorService::Point{1000, -500, 2000}));
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{160}));
        EXPECT_LT(first_call(res_actor_emit_particles), first_call(res_play_actor_sound));
    }
}

}  // namespace
