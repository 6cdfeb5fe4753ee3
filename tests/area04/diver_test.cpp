// area04's diving flyer: its update routine, wind-up start and dive step, with the state-4
// entry, clearance check, return step and contact check the module carries of area03's
// flyer. The exports, the set-up, the dispatch, each state's edges, and the flyer's whole
// life over real frames of the actor library's frame driver.
#include <cstdint>
#include <vector>

#include "guest/area04/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/dive_checks.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kSetUp = 8;
constexpr uint32_t kDiving = 1u << 16;
constexpr uint32_t kBit22 = 1u << 22, kBit23 = 1u << 23;
constexpr uint32_t kFinished = 0x55;    // res_finish_actor_frame's answer

class Diver : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area04");
        svc->otherwise[res_finish_actor_frame] = kFinished;
        svc->otherwise[res_get_actor_floor] = 0x7FFF;       // far below: never under the floor
        anims = svc->anim_table({{10, 14}, {20, 23}, {30, 45}, {50, 53}, {60, 66}});
        actor = svc->place(1, diver_update, {.state = diver_hover, .anim_table = anims});
    }
    uint32_t run(uint32_t routine) { return h.call(routine, {actor}); }
    // The actor set up by one call in state 0, then placed in `s` with the records cleared.
    void set_up(uint8_t s) {
        h.write8(actor + actor_rec::state, 0);
        run(diver_update);
        h.write8(actor + actor_rec::state, s);
        forget();
    }
};

TEST_F(Diver, ExportsEveryRoutineWithItsReturnPoints) {
    expect_exports(*module, {diver_wind_up, {0x801414B4}});
    expect_exports(*module, {diver_dive_step,
                             {0x801415D0, 0x801415E4, 0x8014160C, 0x80141630, 0x80141640, 0x80141684, 0x801416C8}});
    expect_exports(*module, {diver_update,
                             {0x80141804, 0x80141820, 0x80141828, 0x8014187C, 0x80141888, 0x80141890, 0x8014189C,
                              0x801418B4, 0x801418C4, 0x80141910, 0x801419A8, 0x801419B0, 0x801419C4, 0x801419E4,
                              0x80141A38, 0x80141A40}});
    expect_body_entry(0x80141804, diver_update, false);
    expect_body_entry(0x80141804, 0x80141788, false);   // the set-up
    expect_body_entry(0x80141804, 0x8014197C, true);    // the dive's counter
    expect_body_entry(0x801415D0, diver_dive_step, false);
    expect_body_entry(0x801414B4, diver_wind_up, false);
}

// ---- set-up ----
TEST_F(Diver, SetUpWritesTheKindOnceAndLeavesTheState) {
    h.write8(actor + actor_rec::state, 0);
    h.write32(actor + actor_rec::flags, 0x00101001);   // bits 0, 12, 20
    h.write8(actor + actor_rec::anim, 3);
    set16(actor + actor_rec::home + 2, 100);
    put3(actor + actor_rec::pos, 1, 0x12345678, 2);
    EXPECT_EQ(run(diver_update), kFinished);
    EXPECT_EQ(flags(), 0x00100009u) << "bit 12 cleared, bit 3 set";
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 50);
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(get16(actor + actor_rec::radius), 60);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(get16(actor + actor_rec::height), 100);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u) << "animation 0's first frame";
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -100);
    EXPECT_EQ(pos(1), -100);
    EXPECT_EQ(state(), 0u) << "the set-up writes no state";
    EXPECT_EQ(args(res_init_actor_flight, 1), (std::vector<uint32_t>{8}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{60}));
    EXPECT_EQ(svc->of(res_finish_actor_frame).size(), 1u);

    forget();
    run(diver_update);
    EXPECT_TRUE(svc->of(res_init_actor_flight).empty());
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -100) << "lifted once only";
}

TEST_F(Diver, SetUpLiftsHomeAndPlacesYWithinSixteenBits) {
    for (const auto& c : kFlyerLifts) {
        SCOPED_TRACE(c.home_y);
        h.write32(actor + actor_rec::flags, 0);
        set16(actor + actor_rec::home + 2, c.home_y);
        run(diver_update);
        EXPECT_EQ(get16(actor + actor_rec::home + 2), c.home_after);
        EXPECT_EQ(pos(1), c.pos_y);
    }
}

// ---- dispatch and the contact check ----
TEST_F(Diver, EachStateRunsItsOwnWorkAndOtherStatesNone) {
    set_up(1);
    for (const auto& c : kFlyerDispatch) {
        SCOPED_TRACE(static_cast<int>(c.state));
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::hit_count, 5);        // a running timer
        forget();
        EXPECT_EQ(run(diver_update), kFinished);
        EXPECT_EQ(!svc->of(res_update_actor_flight).empty(), c.watch);   // the hover
        EXPECT_EQ(!svc->of(res_turn_actor_toward).empty(), c.wind_up);
        EXPECT_EQ(calls(diver_dive_step) != 0, c.dive);
        EXPECT_EQ(calls(diver_return_step) != 0, c.ret);
        EXPECT_EQ(calls(diver_contact), 1u);
        EXPECT_EQ(svc->of(res_finish_actor_frame).size(), 1u);
    }
}

TEST_F(Diver, LinkKindElevenEndsTheFrameWithTwoAndNoFinish) {
    set_up(3);
    h.write8(actor + actor_rec::anim, 2);
    h.write32(actor + actor_rec::flags, flags() | kBit22 | kBit23);
    svc->report(actor, {.link_kind = 0xB});
    EXPECT_EQ(run(diver_update), 2u);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 1u) << "anim2";
    EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), 2u);
    EXPECT_EQ(flags() & (kBit22 | kBit23), 0u);
    EXPECT_EQ(calls(diver_dive_step), 0u);
    EXPECT_TRUE(svc->of(res_finish_actor_frame).empty());
}

// ---- state 1: hover ----
TEST_F(Diver, HoverLooksOutOnlyOnceTheTimerHasRunOut) {
    const struct {
        uint8_t countdown;
        uint32_t seen;
        bool tested, winds_up;
    } cases[] = {{2, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}, {0, 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.countdown));
        set_up(1);
        h.write32(actor + actor_rec::flags, flags() | 1);
        h.write8(actor + actor_rec::anim, 0);
        h.write8(actor + actor_rec::hit_count, c.countdown);
        svc->answers[res_test_player_in_view] = {c.seen};
        run(diver_update);
        EXPECT_EQ(args(res_update_actor_flight, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_update_actor_flight_b, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_check_actor_clearance, 1), (std::vector<uint32_t>{20}));
        expect_look_out(*svc, c.tested);
        EXPECT_EQ(state(), c.winds_up ? 2u : 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), c.winds_up ? 2u : 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.winds_up ? 30u : 10u);
        EXPECT_EQ(sounds(), c.winds_up ? std::vector<uint32_t>{98} : std::vector<uint32_t>{});
        EXPECT_EQ(flags() & 1, c.winds_up ? 0u : 1u);
    }
}

// ---- state 2: wind-up ----
TEST_F(Diver, WindUpTurnsAtOnceByTheLowHalvesWrappedToSixteenBits) {
    set_up(2);
    h.write8(actor + actor_rec::anim, 2);
    for (const auto& c : kFlyerTurns) {
        SCOPED_TRACE(c.dx);
        forget();
        h.write16(actor + actor_rec::anim_frame, 30);
        put3(kPlayerPos, c.player_x, 0, c.player_z);
        put3(actor + actor_rec::pos, c.actor_x, 0, c.actor_z);
        run(diver_update);
        expect_turn_toward(*svc, actor, c);
        EXPECT_EQ(state(), 2u);
    }
}

TEST_F(Diver, WindUpDivesTenFramesBeforeTheLastFrame) {
    // a signed compare, so a last frame below 10 dives at once
    for (const auto& c : kFlyerLeads) {
        SCOPED_TRACE(c.frame);
        set_up(2);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        run(diver_update);
        EXPECT_EQ(state(), c.starts ? 3u : 2u);
    }
    const uint32_t short_anims = svc->anim_table({{0, 9}});
    set_up(2);
    h.write32(actor + actor_rec::anim_table, short_anims);
    h.write8(actor + actor_rec::anim, 0);
    h.write16(actor + actor_rec::anim_frame, 0);
    run(diver_update);
    EXPECT_EQ(state(), 3u) << "last 9: the first wind-up frame dives";
}

TEST_F(Diver, DiveStartAimsTwoHundredAboveThePlayer) {
    for (const auto& c : kFlyerAims) {
        SCOPED_TRACE(c.player_y);
        set_up(2);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 40);
        set16(actor + actor_rec::speed, 77);
        h.write8(actor + actor_rec::timer, 9);
        put3(kPlayerPos, 0x11234, c.player_y, -0x4321);
        run(diver_update);
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(get16(actor + actor_rec::speed), 0);
        EXPECT_EQ(flags() & kDiving, kDiving);
        EXPECT_EQ(get16(actor + actor_rec::target), 0x1234);
        EXPECT_EQ(get16(actor + actor_rec::target + 2), c.target_y);
        EXPECT_EQ(get16(actor + actor_rec::target + 4), -0x4321);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
        EXPECT_TRUE(sounds().empty());
    }
}

// ---- state 3: dive ----
TEST_F(Diver, DiveCountsItsFirstThreeFramesAndCriesOnTheThird) {
    set_up(3);
    for (const auto& c : kFlyerCounts) {
        SCOPED_TRACE(static_cast<int>(c.before));
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::timer, c.before);
        forget();
        run(diver_update);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.after);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{166} : std::vector<uint32_t>{});
        EXPECT_EQ(calls(diver_dive_step), 1u);
    }
}

// The dive step itself (the end on contact, the flight at an eighth of the speed with the
// attack sphere, the end on arrival) runs in tests/area06/dive_step_copies_test.cpp, one
// table over area04 and the carriers of its copies.

TEST_F(Diver, DiveBelowTheFloorGoesHomeAndAnimationTwoTurnsToFour) {
    const struct {
        int32_t floor_y, pos_y;
        uint8_t anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
    } cases[] = {
        {100, 101, 2, 30, 4, 0, 10},   // below the floor: the state-4 entry
        {100, 100, 2, 44, 3, 2, 44},   // on it: on with animation 2
        {100, 100, 2, 45, 3, 4, 60},   // animation 2 run out: animation 4
        {-1, -2, 3, 53, 3, 3, 53},     // another animation run out: left alone
        {0x17FFF, 0x7FFF, 2, 45, 3, 4, 60},   // the floor's low 16 bits count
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
        run(diver_update);
        EXPECT_EQ(args(res_get_actor_floor, 1), (std::vector<uint32_t>{0}));
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), c.anim_after);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame_after);
        EXPECT_EQ(calls(diver_enter_return), c.state_after == 4 ? 1u : 0u);
    }
}

// ---- state 4: fly home ----
TEST_F(Diver, FlyHomeRunsTheReturnStepAndWatchesAgainOnArrival) {
    set_up(4);
    set16(actor + actor_rec::home, 100);
    set16(actor + actor_rec::home + 4, 0);
    set16(actor + actor_rec::range_b, 0);
    put3(actor + actor_rec::pos, 100, 7, 0);
    run(diver_update);
    EXPECT_EQ(calls(diver_return_step), 1u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 30u);
    EXPECT_EQ(svc->of(res_finish_actor_frame).size(), 1u);
}

// ---- the whole life over real frames ----
TEST_F(Diver, HoversWindsUpDivesAndFliesHomeOverFrames) {
    svc->anim_step = ActorService::AnimStep::Hold;
    set16(actor + actor_rec::home, 0);
    set16(actor + actor_rec::home + 2, 0);
    set16(actor + actor_rec::home + 4, 0);
    put3(actor + actor_rec::pos, 0, 0, 0);
    put3(kPlayerPos, 80, 400, 0);
    set16(actor + actor_rec::speed, 0);
    svc->otherwise[res_test_player_in_view] = 1;
    svc->run_frame();                                     // set-up, then the look-out
    EXPECT_EQ(pos(1), -200);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98}));
    unsigned frames = 1;
    while (state() == 2 && frames < 40) { svc->run_frame(); ++frames; }
    ASSERT_EQ(state(), 3u);
    EXPECT_EQ(get16(actor + actor_rec::target + 2), 200);
    // the speed stays 0 (nothing here ramps it): the dive steps in place; the sphere touches
    svc->run_frames(3);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98, 166}));
    ASSERT_FALSE(svc->spheres.empty());
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    svc->run_frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{98, 166, 95}));
    put3(actor + actor_rec::pos, 100, -200, 0);          // 100 off home: five frames at 20
    svc->otherwise[res_test_player_in_view] = 0;
    frames = 0;
    while (state() == 4 && frames < 40) { svc->run_frame(); ++frames; }
    EXPECT_EQ(state(), 1u) << "home at the ring's point";
    EXPECT_EQ(frames, 5u);
    EXPECT_EQ(pos(0), 0);
    EXPECT_EQ(pos(1), -200);
}

}  // namespace
