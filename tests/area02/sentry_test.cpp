// area02's scanning sentry update routine through the host's actor library: the set-up,
// the dispatch over the overlay's state table, each case by a table of cases, and the
// kind over real frames (moving, waiting, sweeping its view, blinking while it tracks the
// player, firing its particle shot, the contact reset).
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "tests/area02/sentry_fixture.h"
#include "tests/support/export_checks.h"

using namespace area02test;

namespace {

constexpr uint32_t kForeignCase = 0x80170400;
constexpr uint32_t kFrameEnd = 0x80141724;   // the contact reset and the return

// The host's sine and cosine (4.12, 4096 a turn).
constexpr double kTurn = 6.283185307179586;
int32_t fsin(int32_t a) { return static_cast<int32_t>(std::lround(4096.0 * std::sin(kTurn * (a & 0xFFF) / 4096.0))); }
int32_t fcos(int32_t a) { return static_cast<int32_t>(std::lround(4096.0 * std::cos(kTurn * (a & 0xFFF) / 4096.0))); }

using Sentry = SentryTest;

TEST_F(Sentry, ExportsItsEntryReturnPointsAndCases) {
    expect_exports(*module, {sentry_root,
                             {0x8014139C, 0x801413D0, 0x8014142C, 0x80141464, 0x80141474, 0x80141574, 0x80141584,
                              0x801415E4, 0x801415F0, 0x801415FC, 0x80141620, 0x80141640, 0x80141684, 0x8014168C,
                              0x8014169C, 0x801416B0, 0x801416B8, 0x801416E4, 0x801416FC, 0x80141714, 0x80141724,
                              0x8014172C, 0x80141404, 0x8014145C, 0x801414BC, 0x801414E0, 0x80141604, 0x80141628,
                              0x801416C0}});
}

TEST_F(Sentry, BodyResumesFromTheBlockAfterTheSetUpCallOn) {
    struct Case {
        uint32_t pc;
        bool accepted;
    };
    const Case cases[] = {{0x801412FC, false}, {0x80141324, false}, {0x8014139C, true}, {0x801413C4, true},
                          {0x801413E8, true},  {0x80141568, true},  {0x8014172C, true}, {0x80141300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        expect_body_entry(0x8014139C, c.pc, c.accepted);
    }
}

TEST_F(Sentry, SetUpWritesTheKindsFieldsAndHangsTheSentryAboveHome) {
    struct Case {
        uint32_t flags, after;
        int16_t home_y;
        int32_t pos_y;
    };
    const Case cases[] = {
        {0x00000000, 0x02000008, -100, -520},
        {0x01001000, 0x02000008, 0, -420},            // bits 12 and 24 cleared
        {0xFFFFFFF7, 0xFEFFEFFF, 0x7FFF, 0x7FFF - 420},
        {0x02000040, 0x02000048, -0x8000, -0x8000 - 420},   // a whole word below -32768
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        place(0, c.flags);
        h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(c.home_y));
        h.write8(actor + actor_rec::anim, 1);
        h.write8(actor + actor_rec::flag_8e, 3);
        h.write16(actor + actor_rec::speed, 40);
        h.write16(actor + actor_rec::height, 40);
        frame();
        EXPECT_EQ(h.read32(actor + actor_rec::flags), c.after);
        EXPECT_EQ(static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4)), c.pos_y);
        EXPECT_EQ(half(actor_rec::shadow_size), 100u);
        EXPECT_EQ(half(actor_rec::turn_rate), 91u);
        EXPECT_EQ(half(actor_rec::radius), 150u);
        EXPECT_EQ(half(actor_rec::height), 0u);
        EXPECT_EQ(byte(actor_rec::res_param1), 10u);
        EXPECT_EQ(byte(actor_rec::res_param2), 10u);
        EXPECT_EQ(byte(actor_rec::res_param3), 3u);
        EXPECT_EQ(half(actor_rec::hit_class), 0x201u);
        EXPECT_EQ(half(actor_rec::hit_class_b), 0x8203u);
        EXPECT_EQ(byte(actor_rec::sound), 0xFFu);
        EXPECT_EQ(half(actor_rec::speed), 0u);
        EXPECT_EQ(byte(actor_rec::flag_8e), 0u);
        EXPECT_EQ(byte(actor_rec::anim), 0u);
        EXPECT_EQ(half(actor_rec::anim_frame), 30u);
        EXPECT_EQ(state(), 0u);
        const auto init = h.calls_to(res_actor_init_linked);
        ASSERT_EQ(init.size(), 1u);
        EXPECT_EQ(init[0].a[0], actor);
        EXPECT_EQ(init[0].a[1], 0u);
        EXPECT_EQ(init[0].a[2], 0xFCFFFFFFu) << "the flag mask is still in a2";
        EXPECT_LT(first_write(actor + actor_rec::flags), init[0].seq) << "flags stored before the call";
        EXPECT_EQ(svc->of(res_actor_begin_frame).at(0).args[1], 150u);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_init_linked, res_actor_begin_frame,
                                                            sentry_contact_reset}));
    }
    place(0, 8);   // set up already
    frame();
    EXPECT_EQ(half(actor_rec::radius), 0u);
    EXPECT_TRUE(h.calls_to(res_actor_init_linked).empty());
}

TEST_F(Sentry, StatesOutsideOneToSevenRunNoCase) {
    struct Case {
        uint8_t state;
        bool runs;
    };
    const Case cases[] = {{0, false}, {1, true}, {7, true}, {8, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state));
        place(c.state);
        h.write32(actor + actor_rec::link, 0xB0000000);     // the contact reset still runs
        std::vector<uint8_t> before(actor_rec::size);
        for (uint32_t i = 0; i < actor_rec::size; ++i) before[i] = static_cast<uint8_t>(h.read8(actor + i));
        frame();
        EXPECT_EQ(svc->of(res_actor_prepare_move).size(), c.runs ? 1u : 0u) << "cases 1 and 7 prepare a move";
        if (!c.runs) {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, sentry_contact_reset,
                                                                res_return_actor_idle, res_reset_actor_action}));
            for (uint32_t i = 0; i < actor_rec::size; ++i) EXPECT_EQ(h.read8(actor + i), before[i]) << "+" << i;
        }
    }
}

TEST_F(Sentry, AnUnknownTableWordIsLeftToTheHost) {
    place(2);
    h.write32(ov_sentry_state_table + 4, kForeignCase);
    h.stand_in(kForeignCase, [](Host& host) { host.jump(kFrameEnd); }, "foreign case");
    frame();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, kForeignCase, sentry_contact_reset}));
    EXPECT_EQ(state(), 2u);
}

TEST_F(Sentry, MovingCountsDownAndWaitsOnlyOnceTheCountIsZero) {
    struct Case {
        uint8_t count;
        uint32_t prepare;
        int16_t move_result;
        uint8_t count_after, state;
        bool moves;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, true},
        {0, 0, 1, 0, 1, false},
        {0, 1, 5, 40, 2, false},     // waits: a 40-frame timer, move_result cleared
        {0, 0xFFFF0000, 0, 40, 2, false},
        {3, 1, 0, 2, 1, true},       // counting keeps the state, the move still runs
        {3, 1, 1, 2, 1, false},
        {1, 1, 0, 40, 2, false},     // counted to 0 on this frame: waits at once
        {255, 0, 0, 254, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << int(c.count) << " prepare " << c.prepare << " mr "
                                        << c.move_result);
        place(1);
        h.write8(actor + actor_rec::hit_count, c.count);
        h.write16(actor + actor_rec::move_result, static_cast<uint16_t>(c.move_result));
        svc->answer(res_actor_prepare_move, {c.prepare});
        frame();
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].args[1], 40u);
        EXPECT_EQ(prep[0].args[2], 1u);
        EXPECT_EQ(prep[0].args[3], 0u);
        EXPECT_EQ(byte(actor_rec::hit_count), c.count_after);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(svc->of(res_move_actor).size(), c.moves ? 1u : 0u);
        if (c.state == 2) {
            EXPECT_EQ(half(actor_rec::move_result), 0u);
            EXPECT_LT(first_write(actor + actor_rec::state), first_call(res_run_actor_timer));
        }
        EXPECT_EQ(count(sentry_range_test), 0u) << "no range test while moving";
    }
}

TEST_F(Sentry, WaitingEndsOutOfRangeOrFacesThePlayerWhenTheTimerRunsOut) {
    struct Case {
        bool near;
        uint8_t count;
        uint8_t state;
        bool turns;
    };
    const Case cases[] = {
        {false, 5, 3, false},     // the range exit: the 30-frame timer, no step
        {true, 5, 2, false},
        {true, 2, 2, false},
        {true, 1, 4, true},       // the step that runs it out
        {true, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.near << " count " << int(c.count));
        place(2);
        in_range(c.near);
        h.write8(actor + actor_rec::hit_count, c.count);
        h.write16(actor + actor_rec::turn_rate, 77);
        frame();
        EXPECT_EQ(state(), c.state);
        const auto timers = svc->of(res_run_actor_timer);
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0].args[1], c.near ? 0xFFFFFFFFu : 30u);
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), c.turns ? 1u : 0u);
        if (c.turns) {
            EXPECT_EQ(turns[0].args[1], 500u);
            EXPECT_EQ(turns[0].args[2], 500u);
            EXPECT_EQ(turns[0].args[3], 0u);
            EXPECT_EQ(turns[0].args[4], 77u);
        }
    }
}

TEST_F(Sentry, TurnsHandTheSixteenBitDifferencesAndTheirRate) {
    struct Case {
        uint8_t state;            // 2: at turn_rate, 3: at 182
        int16_t rate;
        int32_t ax, az, px, pz;
        int32_t dx, dz, sent_rate;
    };
    const Case cases[] = {
        {2, 91, 1000, 2000, 1500, 2500, 500, 500, 91},
        {2, -5, 0xFFF0, 0x10, 0x10, 0xFFF0, 0x20, -0x20, -5},      // the rate sign-extended
        {2, 91, -0x8000, 0, 0x7FFF, 0x18000, -1, -0x8000, 91},
        {3, 91, 1000, 2000, 1500, 2500, 500, 500, 182},
        {3, 91, 0x7FFF, -0x8000, -0x8000, 0x7FFF, 1, -1, 182},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " " << c.ax << " " << c.px);
        place(c.state);
        h.write16(actor + actor_rec::turn_rate, static_cast<uint16_t>(c.rate));
        set_pos(c.ax, -500, c.az);
        set_player(c.px, 0, c.pz);
        h.write8(actor + actor_rec::hit_count, 9);
        in_range(c.state == 2);                   // no range exit in state 2, no return in 3
        frame();
        const auto turns = h.calls_to(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), c.state == 2 ? 0u : 1u);
        if (c.state == 2) {
            h.write8(actor + actor_rec::hit_count, 0);   // run out now
            frame();
        }
        const auto t = h.calls_to(res_turn_actor_toward);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(t[0].a[1]), c.dx);
        EXPECT_EQ(static_cast<int32_t>(t[0].a[2]), c.dz);
        EXPECT_EQ(t[0].a[3], 0u);
        EXPECT_EQ(static_cast<int32_t>(t[0].stack[0]), c.sent_rate);
    }
}

TEST_F(Sentry, SweepStartsOnceTheTurnIsDone) {
    struct Case {
        int16_t move_result;
        bool near;
        uint8_t state;
        bool starts;
    };
    const Case cases[] = {
        {0, true, 5, true},
        {1, true, 4, false},
        {-1, true, 4, false},
        {0, false, 3, true},      // the range exit overrides state 5 in the same frame
        {2, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mr " << c.move_result << " near " << c.near);
        place(4);
        in_range(c.near);
        h.write16(actor + actor_rec::move_result, static_cast<uint16_t>(c.move_result));
        h.write16(actor + actor_rec::heading, 700);
        h.write16(actor + actor_rec::angle2, 0xF123);
        h.write16(actor + actor_rec::angle_base, 5);
        frame();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(half(actor_rec::heading), c.starts ? 0u : 700u);
        EXPECT_EQ(half(actor_rec::angle_base), c.starts ? 0xF123u : 5u);
        EXPECT_EQ(count(sentry_range_exit), 1u);
    }
}

// The sweep with res_sin and res_cos standing in as recorders of scripted answers.
class SentrySweep : public SentryTest {
protected:
    void SetUp() override {
        SentryTest::SetUp();
        h.stand_in(res_sin, [this](Host& host) {
            sin_args.push_back(host.arg(0));
            int32_t v = 0;
            if (!sines.empty()) {
                v = sines.front();
                sines.pop_front();
            } else {
                v = 1000 + static_cast<int32_t>(sin_args.size());
            }
            host.ret(static_cast<uint32_t>(v));
        }, "res_sin");
        h.stand_in(res_cos, [this](Host& host) {
            cos_args.push_back(host.arg(0));
            host.ret(static_cast<uint32_t>(-777));
        }, "res_cos");
        place(5);
    }
    std::deque<int32_t> sines;
    psxhost::Recorded<uint32_t> sin_args{"the angles handed to res_sin"};
    psxhost::Recorded<uint32_t> cos_args{"the angles handed to res_cos"};
};

TEST_F(SentrySweep, SwingsAQuarterTurnEitherSideOfItsBase) {
    struct Case {
        int16_t heading;          // before the step of 91
        int32_t sine;
        int16_t base;
        uint16_t angle2;
    };
    const Case cases[] = {
        {0, 4096, 0, 1024},
        {0, -4096, 0, 3072},
        {0, -1, 0, 4095},         // the shift rounds down
        {0, 3, 0, 0},
        {0, 4, 0, 1},
        {100, 4096, 4000, 928},
        {100, 0, -100, 3996},
        {4005, 0, 10, 10},        // 4096: still swinging
        {0x7FC0, 0, 0, 0},        // the sum wraps negative: still swinging
        {0, 0, -8000, 0xF0C0},    // a base below -4096: the remainder stays negative (-3904)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " sine " << c.sine << " base " << c.base);
        place(5);
        h.write16(actor + actor_rec::heading, static_cast<uint16_t>(c.heading));
        h.write16(actor + actor_rec::angle_base, static_cast<uint16_t>(c.base));
        sin_args.clear();
        cos_args.clear();
        sines = {c.sine, 321};
        frame();
        const int16_t hs = static_cast<int16_t>(c.heading + 91);
        EXPECT_EQ(shalf(actor_rec::heading), hs);
        EXPECT_EQ(state(), 5u);
        ASSERT_EQ(sin_args.size(), 2u);
        EXPECT_EQ(sin_args[0], static_cast<uint32_t>(static_cast<int32_t>(hs))) << "the heading sign-extended";
        EXPECT_EQ(half(actor_rec::angle2), c.angle2);
        ASSERT_EQ(cos_args.size(), 1u);
        const uint32_t angle = static_cast<uint32_t>(static_cast<int16_t>(c.angle2));
        EXPECT_EQ(cos_args[0], angle) << "angle2 as s16";
        EXPECT_EQ(sin_args[1], angle);
        EXPECT_EQ(shalf(actor_rec::work_vec), -777);
        EXPECT_EQ(shalf(actor_rec::work_vec + 4), 321);
        EXPECT_EQ(count(sentry_range_exit), 1u);
        EXPECT_TRUE(h.calls_to(res_turn_actor_toward).empty());
    }
}

TEST_F(SentrySweep, EndsPastAFullTurnAndFacesTheCurrentRoutePoint) {
    struct Case {
        int16_t heading;
        uint16_t after;
        uint8_t point;
        int32_t dx, dz;
    };
    const Case cases[] = {
        {4006, 1, 0, 100 - 1000, -300 - 2000},      // 4097: the first value past
        {4095, 90, 2, 300 - 1000, -900 - 2000},
        {0x7F00, 3931, 3, 400 - 1000, -1200 - 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading);
        place(5);
        h.write16(actor + actor_rec::heading, static_cast<uint16_t>(c.heading));
        h.write8(actor + actor_rec::flag_8e, c.point);
        h.write16(actor + actor_rec::work_vec, 55);
        h.write16(actor + actor_rec::angle2, 66);
        h.write16(actor + actor_rec::turn_rate, 93);
        sin_args.clear();
        cos_args.clear();
        frame();
        EXPECT_EQ(half(actor_rec::heading), c.after);
        EXPECT_EQ(state(), 6u);
        EXPECT_TRUE(sin_args.empty());
        EXPECT_TRUE(cos_args.empty());
        EXPECT_EQ(half(actor_rec::work_vec), 55u);
        EXPECT_EQ(half(actor_rec::angle2), 66u);
        EXPECT_EQ(count(sentry_range_exit), 0u) << "no range test on the last frame";
        const auto t = h.calls_to(res_turn_actor_toward);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(t[0].a[1]), c.dx);
        EXPECT_EQ(static_cast<int32_t>(t[0].a[2]), c.dz);
        EXPECT_EQ(t[0].a[3], 0u);
        EXPECT_EQ(t[0].stack[0], 93u);
    }
}

TEST_F(Sentry, BackToMovingOnceTheTurnIsDone) {
    struct Case {
        int16_t move_result;
        bool near;
        uint8_t state;
    };
    const Case cases[] = {{0, true, 1}, {3, true, 6}, {0, false, 3}, {3, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mr " << c.move_result << " near " << c.near);
        place(6);
        in_range(c.near);
        h.write16(actor + actor_rec::move_result, static_cast<uint16_t>(c.move_result));
        frame();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(count(sentry_range_exit), 1u);
        EXPECT_TRUE(svc->of(res_move_actor).empty());
    }
}

TEST_F(Sentry, TrackingBlinksTurnsAndFiresWhenTheTimerRunsOut) {
    struct Case {
        uint8_t toggle;
        bool near;
        uint8_t count;
        std::vector<uint32_t> models;
        uint8_t state, toggle_after, count_after;
        bool fires;
    };
    const Case cases[] = {
        {0, true, 5, {12, 6}, 1, 0, 5, false},      // the player is back: model 6, state 1
        {1, true, 5, {6, 6}, 1, 0, 5, false},
        {0, false, 5, {12}, 3, 1, 4, false},
        {1, false, 2, {6}, 3, 0, 1, false},
        {2, false, 3, {12}, 3, 3, 2, false},        // any non-zero toggle selects model 12
        {0, false, 1, {12, 6}, 7, 0, 0, true},      // fires, then model 6
        {1, false, 0, {6, 6}, 7, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "toggle " << int(c.toggle) << " near " << c.near << " count "
                                        << int(c.count));
        place(3);
        in_range(c.near);
        h.write8(actor + actor_rec::timer, c.toggle);
        h.write8(actor + actor_rec::hit_count, c.count);
        frame();
        EXPECT_EQ(models(), c.models);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(byte(actor_rec::timer), c.toggle_after);
        EXPECT_EQ(byte(actor_rec::hit_count), c.count_after);
        EXPECT_EQ(svc->of(res_turn_actor_toward).size(), 1u);
        EXPECT_LT(first_call(res_turn_actor_toward), first_call(sentry_range_return)) << "the turn comes first";
        EXPECT_EQ(svc->of(res_run_actor_timer).size(), c.near ? 0u : 1u);
        EXPECT_EQ(count(sentry_shot), c.fires ? 1u : 0u);
        EXPECT_EQ(svc->of(res_actor_emit_particles).size(), c.fires ? 1u : 0u);
        EXPECT_EQ(sounds(), c.fires ? std::vector<uint32_t>{160} : std::vector<uint32_t>{});
        if (c.fires) {
            EXPECT_LT(first_write(actor + actor_rec::state), first_call(sentry_shot)) << "state 7 before the shot";
            EXPECT_LT(first_call(sentry_shot), first_call(sentry_model_reset));
        }
    }
}

TEST_F(Sentry, AfterTheShotAContactOfKindSixSendsItBackToMoving) {
    struct Case {
        uint32_t link;
        uint32_t prepare;
        int16_t move_result;
        uint8_t state, count;
        bool prepares, moves, resets;
    };
    const Case cases[] = {
        {0x60000000, 1, 0, 1, 45, false, false, false},    // kind 6 first: no move this frame
        {0x6FFFFFFF, 0, 0, 1, 45, false, false, false},
        {0x00000000, 1, 5, 2, 40, true, false, false},
        {0x00000006, 0, 5, 7, 9, true, true, false},       // moves whatever move_result holds
        {0x70000000, 0, 0, 7, 9, true, true, false},
        {0xB0000000, 0, 0, 7, 9, true, true, true},        // and the contact reset after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "link " << c.link << " prepare " << c.prepare);
        place(7);
        h.write32(actor + actor_rec::link, c.link);
        h.write8(actor + actor_rec::hit_count, 9);
        h.write16(actor + actor_rec::move_result, static_cast<uint16_t>(c.move_result));
        svc->answers.clear();
        svc->answer(res_actor_prepare_move, {c.prepare});
        frame();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(byte(actor_rec::hit_count), c.count);
        EXPECT_EQ(svc->of(res_actor_prepare_move).size(), c.prepares ? 1u : 0u);
        EXPECT_EQ(svc->of(res_move_actor).size(), c.moves ? 1u : 0u);
        EXPECT_EQ(svc->of(res_return_actor_idle).size(), c.resets ? 1u : 0u);
        if (c.state == 2) {
            EXPECT_EQ(half(actor_rec::move_result), 0u);
        }
        if (c.resets) {
            const auto seq = h.call_sequence();
            EXPECT_EQ(seq.back(), res_reset_actor_action);
            EXPECT_LT(first_call(res_move_actor), first_call(sentry_contact_reset));
        }
    }
}

TEST_F(Sentry, WholeFlowMovesWaitsSweepsTracksFiresAndRests) {
    place(1, 0);
    h.write16(actor + actor_rec::home + 2, -80);
    h.write16(actor + actor_rec::angle2, 1024);
    svc->answer(res_actor_prepare_move, {0, 0, 0, 1});
    // Moving: three steps, then the move is over and it waits 40 frames.
    frames(3);
    EXPECT_EQ(static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4)), -500);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
    frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(byte(actor_rec::hit_count), 40u);
    frames(39);
    EXPECT_EQ(state(), 2u);
    EXPECT_TRUE(svc->of(res_turn_actor_toward).empty());
    svc->answer(res_turn_actor_toward, {2});               // the turn takes a while
    frame();
    EXPECT_EQ(state(), 4u);
    ASSERT_EQ(svc->of(res_turn_actor_toward).size(), 1u);
    EXPECT_EQ(svc->of(res_turn_actor_toward)[0].args[4], 91u);
    frame();
    EXPECT_EQ(state(), 4u) << "move_result 2: still turning";
    h.write16(actor + actor_rec::move_result, 0);
    frame();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(half(actor_rec::angle_base), 1024u);
    // The sweep: 45 frames of swing around 1024, the 46th ends it.
    for (int k = 1; k <= 45; ++k) {
        frame();
        const int32_t off = (fsin(91 * k) << 10) >> 12;
        const int32_t angle = (1024 + off) & 0xFFF;
        ASSERT_EQ(half(actor_rec::angle2), static_cast<uint32_t>(angle)) << "frame " << k;
        ASSERT_EQ(shalf(actor_rec::work_vec), fcos(angle)) << "frame " << k;
        ASSERT_EQ(shalf(actor_rec::work_vec + 4), fsin(angle)) << "frame " << k;
        ASSERT_EQ(state(), 5u);
    }
    EXPECT_EQ(half(actor_rec::heading), 4095u);
    frame();
    EXPECT_EQ(half(actor_rec::heading), 90u);
    EXPECT_EQ(state(), 6u);
    ASSERT_EQ(svc->of(res_turn_actor_toward).size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(svc->of(res_turn_actor_toward)[0].args[1]), 100 - 1000) << "route point 0";
    frame();
    EXPECT_EQ(state(), 1u);
    // Moving again, the move ends; while it waits the player walks off.
    svc->answer(res_actor_prepare_move, {1});
    frame();
    EXPECT_EQ(state(), 2u);
    in_range(false);
    frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{158}));
    EXPECT_EQ(byte(actor_rec::hit_count), 30u);
    // Tracking: the models blink, one change a frame, the sentry turns at 182; the 30th
    // frame fires the particle shot.
    psxhost::Recorded<uint32_t> blink{"the models set in each tracking frame"};
    for (int k = 1; k <= 29; ++k) {
        frame();
        ASSERT_EQ(state(), 3u) << "frame " << k;
        blink.push_back(models().at(0));
        ASSERT_EQ(svc->of(res_turn_actor_toward).at(0).args[4], 182u);
    }
    for (size_t i = 0; i < blink.size(); ++i) EXPECT_EQ(blink[i], i % 2 == 0 ? 12u : 6u) << i;
    frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(models(), (std::vector<uint32_t>{6, 6}));
    EXPECT_EQ(byte(actor_rec::timer), 0u);
    ASSERT_EQ(svc->of(res_actor_emit_particles).size(), 1u);
    EXPECT_EQ(svc->of(res_actor_emit_particles)[0].points[0], (ActorService::Point{1000, -500, 2000}));
    EXPECT_EQ(svc->of(res_actor_emit_particles)[0].points[1], (ActorService::Point{84, 45, 84}))
        << "(500, 272, 500) at length 4096, over 32";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{160}));
    // After the shot it walks on until a body of kind 6 touches it: back to moving, where
    // the 45 frames of its timer keep it from waiting again.
    frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
    svc->report(actor, {.link_kind = 6});
    frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(byte(actor_rec::hit_count), 45u);
    svc->answer(res_actor_prepare_move, {1});
    frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(byte(actor_rec::hit_count), 44u);
    // A body of kind 0xB: the resident idle and action reset at the end of the frame.
    svc->report(actor, {.link_kind = 0xB});
    frame();
    EXPECT_EQ(h.call_sequence().back(), res_reset_actor_action);
    EXPECT_EQ(svc->of(res_return_actor_idle).size(), 1u);
}

}  // namespace
