// The swooping flyer in area06 and in the copies area08 and area15 carry, each loaded alone:
// the exports, the set-up, the dispatch through the state table, the suspended frames, and
// each case's edges with the wind-up start, attack start, homeward step and suspend routine.
#include <cstdint>
#include <vector>

#include "tests/area06/flyer_fixture.h"
#include "tests/support/dive_checks.h"
#include "tests/support/export_checks.h"

using namespace area06test;
using namespace area06;

namespace {

class Flyer : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        actor = svc->place(1, at(flyer_update), {.state = 1, .anim_table = anims});
    }
    // The flyer set up by one call in state 0, then placed in `s` with the records cleared.
    void set_up(uint8_t s) {
        h.write8(actor + actor_rec::state, 0);
        run(at(flyer_update));
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    uint32_t frame() { return run(at(flyer_update)); }
};

TEST_P(Flyer, ExportsItsFiveRoutinesWithTheirReturnPointsAndCases) {
    const auto in = [&](std::vector<uint32_t> pcs) {
        for (uint32_t& pc : pcs) pc = at(pc);
        return pcs;
    };
    expect_exports(*module, {at(flyer_wind_up), in({0x8013F1A0})});
    expect_exports(*module, {at(flyer_home_step),
                             in({0x8013F1D0, 0x8013F1F4, 0x8013F234, 0x8013F24C, 0x8013F258, 0x8013F264})});
    expect_exports(*module, {at(flyer_attack_start), {}});
    expect_exports(*module, {at(flyer_suspend), {}});
    expect_exports(*module, {at(flyer_update),
                             in({0x8013F50C, 0x8013F528, 0x8013F550, 0x8013F598, 0x8013F5A4, 0x8013F5B0, 0x8013F5BC,
                                 0x8013F5D4, 0x8013F628, 0x8013F658, 0x8013F690, 0x8013F698, 0x8013F6AC, 0x8013F6CC,
                                 0x8013F720, 0x8013F76C, 0x8013F7C0, 0x8013F7D0, 0x8013F7E8, kHoverCase, kWindUpCase,
                                 kAttackCase, kHomewardCase, kRecoveryCase})});
    expect_body_entry(at(0x8013F50C), at(flyer_update), false);
    expect_body_entry(at(0x8013F50C), at(0x8013F488), false);   // the set-up
    expect_body_entry(at(0x8013F50C), at(0x8013F7D8), true);    // hover again
    expect_body_entry(at(0x8013F1D0), at(flyer_home_step), false);
    expect_body_entry(at(0x8013F1A0), at(flyer_wind_up), false);
}

// ---- set-up ----
TEST_P(Flyer, SetUpWritesTheKindOnceAndLeavesTheState) {
    h.write8(actor + actor_rec::state, 0);
    h.write32(actor + actor_rec::flags, 0x00101001);   // bits 0, 12, 20
    h.write8(actor + actor_rec::anim, 3);
    set16(actor + actor_rec::home + 2, 100);
    put3(actor + actor_rec::pos, 1, 0x12345678, 2);
    EXPECT_EQ(frame(), kFinished);
    EXPECT_EQ(flags(), 0x00101001u | kBit21 | kSetUp) << "bit 21 and bit 3 set, nothing cleared";
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 50);
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(get16(actor + actor_rec::radius), 60);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(get16(actor + actor_rec::height), 100);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 6u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 8u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame_no(), 10u) << "animation 0's first frame";
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -100);
    EXPECT_EQ(pos(1), -100);
    EXPECT_EQ(state(), 0u) << "the set-up writes no state";
    EXPECT_EQ(args(res_init_actor_flight, 1), (std::vector<uint32_t>{8}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{60}));
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_init_actor_flight, res_actor_begin_frame, res_finish_actor_frame}))
        << "state 0: no step";

    forget();
    frame();
    EXPECT_TRUE(svc->of(res_init_actor_flight).empty());
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -100) << "lifted once only";
}

TEST_P(Flyer, SetUpLiftsHomeAndPlacesYWithinSixteenBits) {
    for (const auto& c : kFlyerLifts) {
        SCOPED_TRACE(c.home_y);
        h.write32(actor + actor_rec::flags, 0);
        set16(actor + actor_rec::home + 2, c.home_y);
        frame();
        EXPECT_EQ(get16(actor + actor_rec::home + 2), c.home_after);
        EXPECT_EQ(pos(1), c.pos_y);
    }
}

TEST_P(Flyer, TheFirstFrameAlreadyStepsThePlacedState) {
    h.write8(actor + actor_rec::hit_count, 3);
    frame();
    EXPECT_EQ(svc->of(res_init_actor_flight).size(), 1u);
    EXPECT_EQ(svc->of(res_update_actor_flight).size(), 1u) << "state 1 hovers in the same call";
}

// ---- dispatch ----
TEST_P(Flyer, EachStateRunsTheCaseItsTableWordNamesAndOthersNone) {
    // animation 2 (30..45) at frame 40: the wind-up starts the run (40 >= 35), the recovery
    // waits (40 < 45)
    const struct {
        uint8_t state;
        bool hover, attack, homeward, turn;
        uint8_t state_after;
    } cases[] = {
        {0, false, false, false, false, 0}, {1, true, false, false, false, 1}, {2, false, false, false, true, 3},
        {3, false, true, false, false, 3},  {4, false, false, true, false, 4}, {5, false, false, false, true, 5},
        {6, false, false, false, false, 6}, {255, false, false, false, false, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        set_up(c.state);
        h.write8(actor + actor_rec::hit_count, 5);         // a running timer
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 40);
        set16(actor + actor_rec::target + 2, 0x1000);       // far: the attack step never arrives
        put3(actor + actor_rec::pos, 5000, 0, 0);           // far from home: the homeward step neither
        EXPECT_EQ(frame(), kFinished);
        EXPECT_EQ(!svc->of(res_update_actor_flight).empty(), c.hover);
        EXPECT_EQ(calls(at(flyer_attack_step)), c.attack ? 1u : 0u);
        EXPECT_EQ(calls(at(flyer_home_step)), c.homeward ? 1u : 0u);
        EXPECT_EQ(svc->of(res_turn_actor_toward).size(), c.turn ? 1u : 0u);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(svc->of(res_finish_actor_frame).size(), 1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Flyer, ATableWordThatNamesNoCaseIsLeftToTheHost) {
    constexpr uint32_t elsewhere = 0x80150000;
    h.write32(GetParam().state_table + 4 * 3, elsewhere);
    uint32_t state_seen = 0;
    h.stand_in(
        elsewhere,
        [&](Host& host) {
            state_seen = host.read8(host.reg(reg::s0) + actor_rec::state);
            host.jump(at(0x8013F7E0));   // on to the frame's end
        },
        "elsewhere");
    set_up(4);
    EXPECT_EQ(frame(), kFinished);
    EXPECT_EQ(state_seen, 4u);
    EXPECT_EQ(calls(at(flyer_home_step)), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ---- suspended frames ----
TEST_P(Flyer, SuspendedFramesRunOnlyTheSuspendRoutineWhichMayStartTheFall) {
    constexpr uint32_t before = kSetUp | kBit20 | kBit21 | kBit22 | kBit23 | 1;
    const struct {
        uint8_t hit_timer;
        int16_t vel_y;
        uint32_t flags_after, v0;
        bool falls;
    } cases[] = {
        {0, 100, kSetUp | kBit20 | 1, kSetUp | kBit20 | 1, false},                // bit 21 cleared too
        {6, 56, kSetUp | kBit20 | kBit21 | 1, 1, false},                          // too slow
        {1, -32768, kSetUp | kBit20 | kBit21 | 1, 1, false},
        {6, 57, kSetUp | kBit21 | 1, 5, true},                                    // the fall
        {255, 32767, kSetUp | kBit21 | 1, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.hit_timer} << "/" << c.vel_y);
        set_up(3);
        h.write32(actor + actor_rec::flags, before);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        set16(actor + actor_rec::vel + 2, c.vel_y);
        h.write8(actor + actor_rec::timer, 2);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 33);
        svc->report(actor, {.suspend = 1});
        EXPECT_EQ(frame(), c.v0);
        EXPECT_EQ(flags(), c.flags_after);
        EXPECT_EQ(calls(at(flyer_suspend)), 1u);
        EXPECT_EQ(calls(at(flyer_attack_step)), 0u) << "no state step";
        EXPECT_TRUE(svc->of(res_finish_actor_frame).empty());
        EXPECT_EQ(state(), c.falls ? 5u : 3u);
        EXPECT_EQ(h.read8(actor + actor_rec::suspend), c.falls ? 0u : 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.falls ? 0u : 2u);
        EXPECT_EQ(anim(), c.falls ? 0u : 2u);
        EXPECT_EQ(frame_no(), c.falls ? 10u : 33u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- hover ----
TEST_P(Flyer, HoverLooksOutOnlyOnceTheTimerHasRunOut) {
    const struct {
        uint8_t countdown;
        uint32_t seen;
        bool tested, winds_up;
    } cases[] = {{2, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}, {0, 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.countdown));
        set_up(1);
        h.write8(actor + actor_rec::hit_count, c.countdown);
        svc->answers[res_test_player_in_view] = {c.seen};
        frame();
        EXPECT_EQ(args(res_update_actor_flight, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_update_actor_flight_b, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_check_actor_clearance, 1), (std::vector<uint32_t>{20}));
        expect_look_out(*svc, c.tested);
        EXPECT_EQ(calls(at(flyer_wind_up)), c.winds_up ? 1u : 0u);
        EXPECT_EQ(state(), c.winds_up ? 2u : 1u);
        EXPECT_EQ(anim(), c.winds_up ? 2u : 0u);
        EXPECT_EQ(frame_no(), c.winds_up ? 30u : 10u);
        EXPECT_EQ(sounds(), c.winds_up ? std::vector<uint32_t>{98} : std::vector<uint32_t>{});
    }
}

// ---- wind-up ----
TEST_P(Flyer, WindUpTurnsAtOnceByTheLowHalvesWrappedToSixteenBits) {
    for (uint8_t s : {2, 5}) {                            // the wind-up and the recovery
        set_up(s);
        h.write8(actor + actor_rec::anim, 2);
        for (const auto& c : kFlyerTurns) {
            SCOPED_TRACE(testing::Message() << int{s} << "/" << c.dx);
            forget();
            h.write16(actor + actor_rec::anim_frame, 30);
            put3(kPlayerPos, c.player_x, 0, c.player_z);
            put3(actor + actor_rec::pos, c.actor_x, 0, c.actor_z);
            frame();
            expect_turn_toward(*svc, actor, c);
            EXPECT_EQ(state(), s);
        }
    }
}

TEST_P(Flyer, WindUpStartsTheRunTenFramesBeforeTheLastFrame) {
    // a signed compare, so a last frame below 10 starts at once
    for (const auto& c : kFlyerLeads) {
        SCOPED_TRACE(c.frame);
        set_up(2);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        frame();
        EXPECT_EQ(state(), c.starts ? 3u : 2u);
        EXPECT_EQ(calls(at(flyer_attack_start)), c.starts ? 1u : 0u);
    }
    const uint32_t short_anims = svc->anim_table({{0, 9}});
    set_up(2);
    h.write32(actor + actor_rec::anim_table, short_anims);
    h.write8(actor + actor_rec::anim, 0);
    h.write16(actor + actor_rec::anim_frame, 0);
    frame();
    EXPECT_EQ(state(), 3u) << "last 9: the first wind-up frame starts the run";
}

TEST_P(Flyer, AttackStartAimsTwoHundredAboveThePlayer) {
    for (const auto& c : kFlyerAims) {
        SCOPED_TRACE(c.player_y);
        set_up(1);
        h.write32(actor + actor_rec::flags, kSetUp | kBit23);
        set16(actor + actor_rec::speed, 77);
        h.write8(actor + actor_rec::timer, 9);
        put3(kPlayerPos, 0x11234, c.player_y, -0x4321);
        run(at(flyer_attack_start));
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(get16(actor + actor_rec::speed), 0);
        EXPECT_EQ(flags(), kSetUp | kBit23 | kAttacking);
        EXPECT_EQ(get16(actor + actor_rec::target), 0x1234);
        EXPECT_EQ(get16(actor + actor_rec::target + 2), c.target_y);
        EXPECT_EQ(get16(actor + actor_rec::target + 4), -0x4321);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
        EXPECT_TRUE(svc->calls.empty()) << "a leaf";
    }
}

// ---- attack run ----
TEST_P(Flyer, AttackRunCountsItsFirstThreeFramesAndSoundsOnTheThird) {
    set_up(3);
    set16(actor + actor_rec::target + 2, 0x1000);
    for (const auto& c : kFlyerCounts) {
        SCOPED_TRACE(static_cast<int>(c.before));
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::timer, c.before);
        forget();
        frame();
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.after);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{166} : std::vector<uint32_t>{});
        EXPECT_EQ(calls(at(flyer_attack_step)), 1u);
    }
}

TEST_P(Flyer, AttackRunBelowTheFloorGoesHomeAndAPlayedOutAnimationTurnsToFour) {
    const struct {
        int32_t floor_y, pos_y;
        uint8_t anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
    } cases[] = {
        {100, 101, 2, 30, 4, 0, 10},          // below the floor: the homeward start
        {100, 100, 2, 44, 3, 2, 44},          // on it: on with animation 2
        {100, 100, 2, 45, 3, 4, 60},          // played out: animation 4
        {-1, -2, 3, 53, 3, 4, 60},            // any animation but 4
        {-1, -2, 4, 66, 3, 4, 66},            // animation 4 played out: left alone
        {0x17FFF, 0x7FFF, 0, 14, 3, 4, 60},   // the floor's low 16 bits count
        {0x18000, -0x8000, 2, 45, 3, 4, 60},
        {0x18000, -0x7FFF, 2, 30, 4, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos_y);
        set_up(3);
        h.write8(actor + actor_rec::timer, 3);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        put3(actor + actor_rec::pos, 0, c.pos_y, 0);
        set16(actor + actor_rec::target + 2, 0x1000);       // not reached: speed 0 stays put
        svc->answers[res_get_actor_floor] = {static_cast<uint32_t>(c.floor_y)};
        frame();
        const auto floor = svc->of(res_get_actor_floor);
        ASSERT_EQ(floor.size(), 1u);
        EXPECT_EQ(floor[0].args[1] | floor[0].args[2] | floor[0].args[3], 0u);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame_no(), c.frame_after);
        EXPECT_EQ(calls(at(flyer_home_start)), c.state_after == 4 ? 1u : 0u);
        EXPECT_EQ(svc->of(res_finish_actor_frame).size(), 1u);
    }
}

// ---- homeward ----
TEST_P(Flyer, HomewardStepFliesToThePointAlongTheHeadingFromHome) {
    // cos and sin in 4.12: heading 0 is (4096, 0), 1024 is (0, 4096)
    const struct {
        int16_t heading, range, home_x, home_z;
        int32_t x, z;
    } cases[] = {
        {0, 0, 100, -200, 100, -200},            // range 0: home itself
        {0, 300, 100, -200, 400, -200},
        {1024, 300, 100, -200, 100, 100},
        {2048, -300, 0, 0, 300, 0},
        {0, 100, 32767, 0, -32669, 0},           // kept to 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << "/" << c.range);
        set_up(4);
        set16(actor + actor_rec::heading, c.heading);
        set16(actor + actor_rec::range_b, c.range);
        set16(actor + actor_rec::home, c.home_x);
        set16(actor + actor_rec::home + 4, c.home_z);
        put3(actor + actor_rec::pos, 5000, 0x12345, 5000);
        h.write8(actor + actor_rec::hit_count, 7);
        run(at(flyer_home_step));
        const auto move = svc->of(res_move_actor_toward);
        ASSERT_EQ(move.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(move[0].args[1]), c.x);
        EXPECT_EQ(static_cast<int32_t>(move[0].args[2]), 0x2345) << "pos y's low half";
        EXPECT_EQ(static_cast<int32_t>(move[0].args[3]), c.z);
        EXPECT_EQ(move[0].args[4], 20u);
        EXPECT_EQ(state(), 4u) << "not there yet";
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 7u);
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_move_actor_toward, res_update_actor_flight_b,
                                                     res_check_actor_clearance}));
        EXPECT_EQ(args(res_update_actor_flight_b, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_check_actor_clearance, 1), (std::vector<uint32_t>{20}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Flyer, HomewardArrivalHoversAgainWithThirtyFramesOnTheTimer) {
    set_up(4);
    set16(actor + actor_rec::home, 100);
    set16(actor + actor_rec::home + 4, 0);
    set16(actor + actor_rec::range_b, 0);
    put3(actor + actor_rec::pos, 100, 7, 0);
    frame();
    EXPECT_EQ(calls(at(flyer_home_step)), 1u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_move_actor_toward, res_run_actor_timer,
                                                 res_update_actor_flight_b, res_check_actor_clearance,
                                                 res_finish_actor_frame}));
}

// ---- recovery ----
TEST_P(Flyer, RecoveryWaitsThreeFramesPastTheAnimationThenWindsUpOrHovers) {
    const struct {
        uint16_t frame;
        uint8_t timer, timer_after;
        uint32_t seen;
        bool tested;
        uint8_t state_after;
    } cases[] = {
        {44, 2, 2, 1, false, 5},    // still playing
        {45, 0, 1, 1, false, 5},
        {45, 1, 2, 1, false, 5},
        {45, 2, 3, 1, true, 2},     // the third frame: seen, wind-up
        {46, 2, 3, 0, true, 1},     // not seen: hover
        {45, 3, 4, 1, false, 5},    // past it: never again until the byte wraps
        {45, 255, 0, 1, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << "/" << int{c.timer});
        set_up(5);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        h.write8(actor + actor_rec::timer, c.timer);
        h.write8(actor + actor_rec::hit_count, 9);
        svc->answers[res_test_player_in_view] = {c.seen};
        frame();
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.timer_after);
        expect_look_out(*svc, c.tested);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(calls(at(flyer_wind_up)), c.state_after == 2 ? 1u : 0u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.state_after == 1 ? 0u : 9u);
        EXPECT_EQ(sounds(), c.state_after == 2 ? std::vector<uint32_t>{98} : std::vector<uint32_t>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Flyer, testing::ValuesIn(kCarriers), carrier_name);

}  // namespace
