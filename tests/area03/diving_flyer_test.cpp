// The diving flyer's update routine, its state-2 entry and its effect and dive routines in
// every module that carries the whole kind (area03, area07, area11, area12), each loaded
// alone: the exports, the set-up, the dispatch, each state's edges, the effect routines, and
// the flyer's whole life over real frames of the actor library's frame driver.
#include <cstdint>
#include <vector>

#include "tests/area03/flyer_fixture.h"
#include "tests/support/dive_checks.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace area03test {
namespace {

constexpr uint32_t kSetUp = 8;
constexpr uint32_t kDiving = 1u << 16;
constexpr uint32_t kBit22 = 1u << 22, kBit23 = 1u << 23;

class Flyer : public FlyerHost, public testing::WithParamInterface<FlyerCarrier> {
protected:
    void SetUp() override { load(GetParam()); }
    // The actor set up by one call in state 0, then placed in `s` with the records cleared.
    void set_up(uint8_t s) {
        h.write8(actor + actor_rec::state, 0);
        run(flyer_update);
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    bool called(uint32_t area03_routine) const { return !h.calls_to(car.at(area03_routine)).empty(); }
};

INSTANTIATE_TEST_SUITE_P(Carriers, Flyer, testing::Values(kArea03, kArea07, kArea11, kArea12), carrier_name);

// ---- exports ----
TEST_P(Flyer, ExportsEveryRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {flyer_launch_effect, {0x8013DB60}},
        {flyer_trail, {0x8013DBAC}},
        {flyer_aura, {0x8013DBF8, 0x8013DC2C}},
        {flyer_marker, {0x8013DC78}},
        {flyer_enter_return, {0x8013DCE0}},
        {flyer_enter_wind_up, {0x8013DD34, 0x8013DD50}},
        {flyer_clearance, {0x8013DD70}},
        {flyer_return_step, {0x8013DDA0, 0x8013DDC4, 0x8013DE04, 0x8013DE1C, 0x8013DE28, 0x8013DE30}},
        {flyer_dive_step,
         {0x8013DE5C, 0x8013DE70, 0x8013DE98, 0x8013DEBC, 0x8013DECC, 0x8013DF14, 0x8013DF1C, 0x8013DF60, 0x8013DF78,
          0x8013DF98}},
        {flyer_contact, {0x8013E010, 0x8013E018}},
        {flyer_update,
         {0x8013E0F0, 0x8013E104, 0x8013E114, 0x8013E130, 0x8013E138, 0x8013E190, 0x8013E19C, 0x8013E1A4,
          0x8013E1B0, 0x8013E1C8, 0x8013E1D8, 0x8013E1FC, 0x8013E240, 0x8013E248, 0x8013E250, 0x8013E25C,
          0x8013E2AC, 0x8013E2D0, 0x8013E2FC, 0x8013E304, 0x8013E30C, 0x8013E314, 0x8013E31C, 0x8013E32C}},
    };
    size_t wrappers = 0;
    for (const ExportedRoutine& r : routines) {
        ExportedRoutine there{car.at(r.plain), {}};
        for (uint32_t w : r.wrappers) there.wrappers.push_back(car.at(w));
        expect_exports(*module, there);
        wrappers += r.wrappers.size();
    }
    EXPECT_EQ(wrappers, 51u);
}

// A body takes its routine from the first return point on, never the start nor the blocks
// before that point (the set-up's first block, the flag test of the aura).
TEST_P(Flyer, BodiesTakeOnlyTheBlocksFromTheirFirstReturnPoint) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013E0F0, flyer_update, false},      {0x8013E0F0, 0x8013E058, false}, {0x8013E0F0, 0x8013E0EC, false},
        {0x8013E0F0, 0x8013E0F0, true},         {0x8013E0F0, 0x8013E124, true},  {0x8013E0F0, 0x8013E168, true},
        {0x8013E0F0, 0x8013E32C, true},         {0x8013DBF8, flyer_aura, false}, {0x8013DBF8, 0x8013DBE0, false},
        {0x8013DBF8, 0x8013DC1C, true},         {0x8013DE5C, flyer_dive_step, false},
        {0x8013DE5C, 0x8013DF64, true},         {0x8013E010, flyer_contact, false},
        {0x8013E010, 0x8013DFD0, false},        {0x8013E010, 0x8013E01C, true},
        {0x8013DD34, flyer_enter_wind_up, false}, {0x8013DDA0, 0x8013DE0C, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(car.at(c.wrapper), car.at(c.pc), c.accepted);
    }
}

// ---- set-up ----
TEST_P(Flyer, SetUpWritesTheKindOnceAndLeavesTheState) {
    h.write8(actor + actor_rec::state, 0);
    h.write32(actor + actor_rec::flags, 0x03001000);   // bits 12, 24, 25
    h.write8(actor + actor_rec::anim, 2);
    set_home(5, 100, -7);
    run(flyer_update);
    EXPECT_EQ(flags(), 0x02002008u) << "bits 12 and 24 cleared, 25, 13 and 3 set";
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 100);
    EXPECT_EQ(get16(actor + actor_rec::height), 100);
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(get16(actor + actor_rec::radius), 60);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u) << "animation 0's first frame";
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -100);
    EXPECT_EQ(pos(1), -100);
    EXPECT_EQ(state(), 0u) << "the set-up writes no state";
    const auto attach = svc->of(res_attach_actor_object);
    ASSERT_EQ(attach.size(), 2u);
    EXPECT_EQ(attach[0].args[1], 10u);
    EXPECT_EQ(attach[0].args[2], 156u);
    EXPECT_EQ(attach[1].args[1], 6u);
    EXPECT_EQ(attach[1].args[2], 112u);
    EXPECT_EQ(h.read32(actor + actor_rec::attach), svc->attach_base);
    EXPECT_EQ(h.read32(actor + actor_rec::attach_b), svc->attach_base + 0x80);
    EXPECT_EQ(args(res_init_actor_flight, 1), (std::vector<uint32_t>{8}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{60}));
    // state 0: inert after the contact check
    EXPECT_TRUE(called(flyer_contact));
    EXPECT_TRUE(svc->of(res_update_actor_flight).empty());
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty());

    forget();
    run(flyer_update);
    EXPECT_TRUE(svc->of(res_attach_actor_object).empty());
    EXPECT_TRUE(svc->of(res_init_actor_flight).empty());
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -100) << "lifted once only";
    EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 1u);
}

TEST_P(Flyer, SetUpLiftsHomeAndPlacesYWithinSixteenBits) {
    const struct {
        int16_t home_y;
        int16_t home_after;
        int32_t pos_y;
    } cases[] = {
        {0, -200, -200}, {200, 0, 0}, {-32568, -32768, -32768}, {-32569, 32767, 32767}, {32767, 32567, 32567},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home_y);
        h.write32(actor + actor_rec::flags, 0);
        h.write8(actor + actor_rec::state, 0);
        set_pos(1, 0x12345678, 2);
        set16(actor + actor_rec::home + 2, c.home_y);
        run(flyer_update);
        EXPECT_EQ(get16(actor + actor_rec::home + 2), c.home_after);
        EXPECT_EQ(pos(1), c.pos_y);
    }
}

// ---- dispatch ----
TEST_P(Flyer, EachStateRunsItsOwnWorkAndOtherStatesNone) {
    set_up(1);
    for (const auto& c : kFlyerDispatch) {
        SCOPED_TRACE(static_cast<int>(c.state));
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::hit_count, 5);   // a running timer: no state changes
        forget();
        run(flyer_update);
        EXPECT_EQ(!svc->of(res_update_actor_flight).empty(), c.watch);
        EXPECT_EQ(!svc->of(res_turn_actor_toward).empty(), c.wind_up);
        EXPECT_EQ(called(flyer_dive_step), c.dive);
        EXPECT_EQ(called(flyer_return_step), c.ret);
        EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 1u);
        EXPECT_TRUE(called(flyer_contact));
    }
}

TEST_P(Flyer, LinkKindElevenSkipsTheStatesWorkForThatFrame) {
    for (uint8_t s : {1, 3}) {
        SCOPED_TRACE(static_cast<int>(s));
        set_up(s);
        h.write8(actor + actor_rec::anim, 2);
        h.write32(actor + actor_rec::flags, flags() | kBit22 | kBit23);
        svc->report(actor, {.link_kind = 0xB});
        run(flyer_update);
        EXPECT_EQ(state(), s);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), 2u);
        EXPECT_EQ(flags() & (kBit22 | kBit23), 0u);
        EXPECT_TRUE(svc->of(res_run_actor_timer).empty()) << "no timer poll";
        EXPECT_TRUE(svc->of(res_update_actor_flight).empty());
        EXPECT_FALSE(called(flyer_dive_step));
        // the next frame without that contact runs the state again
        svc->report(actor, {.link_kind = 0});
        forget();
        run(flyer_update);
        EXPECT_TRUE(s == 1 ? !svc->of(res_update_actor_flight).empty() : called(flyer_dive_step));
    }
}

// ---- state 1: watch ----
TEST_P(Flyer, WatchTestsTheViewOnlyOnceTheTimerHasRunOut) {
    struct Case {
        uint8_t countdown;          // res_run_actor_timer's byte before the poll
        uint32_t seen;
        bool tested, winds_up;
    };
    const Case cases[] = {{2, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}, {0, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.countdown));
        set_up(1);
        h.write32(actor + actor_rec::flags, flags() | 1);
        h.write8(actor + actor_rec::hit_count, c.countdown);
        svc->answer(res_test_player_in_view, {c.seen});
        run(flyer_update);
        EXPECT_EQ(args(res_update_actor_flight, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_update_actor_flight_b, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(args(res_check_actor_clearance, 1), (std::vector<uint32_t>{20}));
        expect_look_out(*svc, c.tested);
        if (!c.tested) svc->answers[res_test_player_in_view].clear();
        EXPECT_EQ(state(), c.winds_up ? 2u : 1u);
        EXPECT_EQ(sounds(), c.winds_up ? std::vector<uint32_t>{111} : std::vector<uint32_t>{});
        EXPECT_EQ(flags() & 1, c.winds_up ? 0u : 1u);
        if (c.winds_up) {
            EXPECT_EQ(timer(), 10u);
        }
    }
}

// ---- state 2: wind-up ----
TEST_P(Flyer, WindUpTurnsAtOnceByTheLowHalvesWrappedToSixteenBits) {
    set_up(2);
    h.write8(actor + actor_rec::anim, 2);
    for (const auto& c : kFlyerTurns) {
        SCOPED_TRACE(c.dx);
        forget();
        h.write8(actor + actor_rec::hit_count, 5);
        set_player(c.player_x, 0, c.player_z);
        set_pos(c.actor_x, 0, c.actor_z);
        run(flyer_update);
        expect_turn_toward(*svc, actor, c);
        EXPECT_EQ(args(res_step_actor_anim_to, 1), (std::vector<uint32_t>{36})) << "animation 2's last frame";
        EXPECT_TRUE(called(flyer_marker));
        EXPECT_TRUE(called(flyer_aura));
        EXPECT_EQ(state(), 2u) << "the timer still runs";
        EXPECT_FALSE(called(flyer_launch_effect));
    }
}

TEST_P(Flyer, WindUpEndsInADiveAtThePointAboveThePlayer) {
    struct Case {
        int32_t player_y;
        int16_t target_y;
    };
    const Case cases[] = {{0, -200}, {0x10064, -100}, {-32568, -32768}, {-32569, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_y);
        set_up(2);
        set16(actor + actor_rec::speed, 77);
        h.write8(actor + actor_rec::timer, 9);
        h.write8(actor + actor_rec::hit_count, 1);
        set_player(0x11234, c.player_y, -0x4321);
        run(flyer_update);
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(get16(actor + actor_rec::speed), 0);
        EXPECT_EQ(flags() & kDiving, kDiving);
        EXPECT_EQ(get16(actor + actor_rec::target), 0x1234);
        EXPECT_EQ(get16(actor + actor_rec::target + 2), c.target_y);
        EXPECT_EQ(get16(actor + actor_rec::target + 4), -0x4321);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
        const auto launch = h.calls_to(res_emit_effect);
        ASSERT_EQ(launch.size(), 1u);
        EXPECT_EQ(launch[0].a[0], emitter_rec);
        EXPECT_EQ(launch[0].a[1], car.effect_defs + flyer_effect_def_size);
        EXPECT_EQ(launch[0].a[2], 1u);
        EXPECT_EQ(launch[0].a[3], 0u);
        EXPECT_EQ(launch[0].stack[0], actor + actor_rec::work_vec);
    }
}

TEST_P(Flyer, DiveStartStoresInItsOrder) {
    set_up(2);
    h.write8(actor + actor_rec::hit_count, 1);
    run(flyer_update);
    psxhost::Recorded<uint32_t> order{"the fields stored, in order"};
    for (const auto& w : h.writes_in(actor, actor + actor_rec::size)) {
        const uint32_t field = w.addr - actor;
        for (uint32_t f : {actor_rec::state, actor_rec::speed, actor_rec::flags, actor_rec::target,
                           actor_rec::target + 4, actor_rec::timer, actor_rec::target + 2})
            if (field == f && (order.empty() || order.back() != f)) order.push_back(f);
    }
    const std::vector<uint32_t> expected = {actor_rec::state,      actor_rec::speed, actor_rec::flags,
                                            actor_rec::target,     actor_rec::target + 4, actor_rec::timer,
                                            actor_rec::target + 2};
    EXPECT_EQ(order, expected);
}

// ---- state 3: dive ----
TEST_P(Flyer, DiveCountsItsFirstThreeFramesAndCriesOnTheThird) {
    const struct {
        uint8_t before, after;
        bool cry;
    } cases[] = {{0, 1, false}, {1, 2, false}, {2, 3, true}, {3, 3, false}, {255, 255, false}};
    set_up(3);
    svc->otherwise[res_get_actor_floor] = 0x7FFF;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::timer, c.before);
        h.write16(gv_rand_seed, seed_drawing(0x0100));   // no random cry
        forget();
        run(flyer_update);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.after);
        EXPECT_EQ(sounds(), c.cry ? std::vector<uint32_t>{166} : std::vector<uint32_t>{});
        // the dive step, marker, aura and trail, in that order
        std::vector<uint32_t> order;
        for (uint32_t pc : h.call_sequence())
            for (uint32_t r : {flyer_dive_step, flyer_marker, flyer_aura, flyer_trail})
                if (pc == car.at(r)) order.push_back(r);
        EXPECT_EQ(order, (std::vector<uint32_t>{flyer_dive_step, flyer_marker, flyer_aura, flyer_trail}));
    }
}

TEST_P(Flyer, DiveStepEndsOnContactBeforeAnyMove) {
    set_up(3);
    h.write32(actor + actor_rec::sphere, 0x801D0040);
    svc->touching.insert(0x801D0040);
    h.write32(actor + actor_rec::flags, flags() | kDiving);
    run(flyer_dive_step);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{95}));
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(h.calls_to(car.at(flyer_enter_return)).size(), 1u);
    EXPECT_TRUE(svc->of(res_pick_actor_target).empty());
    EXPECT_TRUE(svc->of(res_move_actor_toward).empty());
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(svc->of(res_get_actor_floor).empty()) << "no floor test that frame";
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0x801D0040u);
}

TEST_P(Flyer, DiveStepMovesAtAnEighthOfTheSpeedAndStrikesWithASphere) {
    struct Case {
        int16_t speed;
        int32_t step;
        bool picks;
    };
    const Case cases[] = {{800, 100, true}, {7, 0, false}, {8, 1, true}, {-1, -1, false}, {-8, -1, true}, {-9, -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        set_up(3);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;
        set16(actor + actor_rec::speed, c.speed);
        h.write32(actor + actor_rec::flags, (flags() & ~kDiving) | (c.picks ? kDiving : 0) | kBit22);
        set_pos(0x10010, -0x7FF0, 0x20);
        set16(actor + actor_rec::target, 3000);
        set16(actor + actor_rec::target + 2, -5);
        set16(actor + actor_rec::target + 4, 7);
        set16(actor + actor_rec::vel, 0);
        set16(actor + actor_rec::vel + 2, -300);
        set16(actor + actor_rec::vel + 4, 400);
        run(flyer_dive_step);
        expect_dive_toward(*svc, c.picks, 3000, -5, 7, c.step);
        // not arrived: the flight direction, the flags and the sphere
        EXPECT_EQ(get16(actor + actor_rec::work_vec), 0);
        EXPECT_EQ(get16(actor + actor_rec::work_vec + 2), -2457);   // (0, -300, 400) / 500 in 4.12
        EXPECT_EQ(get16(actor + actor_rec::work_vec + 4), 3276);
        EXPECT_EQ(flags() & (kBit22 | kBit23), kBit23);
        EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
        expect_attack_sphere(h, *svc, actor, 110, 0x401);
        EXPECT_EQ(state(), 3u);
    }
}

TEST_P(Flyer, DiveStepSphereWrapsItsRadiusAndHeightToSixteenBits) {
    struct Case {
        int16_t radius;
        int32_t y;
        int16_t r_out, y_out;
    };
    const Case cases[] = {{32717, -32738, 32767, -32768}, {32718, -32739, -32768, 32767}, {60, 0x10000, 110, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        set_up(3);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;
        set16(actor + actor_rec::radius, c.radius);
        set16(actor + actor_rec::speed, 0);
        set_pos(-2, c.y, 0x18000);
        set16(actor + actor_rec::target, 500);
        run(flyer_dive_step);
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, c.r_out);
        EXPECT_EQ(svc->spheres[0].at.x, -2);
        EXPECT_EQ(svc->spheres[0].at.y, c.y_out);
        EXPECT_EQ(svc->spheres[0].at.z, -0x8000);
    }
}

TEST_P(Flyer, ReachingTheTargetEndsTheDiveWithoutASphere) {
    set_up(3);
    svc->otherwise[res_get_actor_floor] = 0x7FFF;
    set_pos(10, 20, 30);
    set16(actor + actor_rec::target, 10);
    set16(actor + actor_rec::target + 2, 20);
    set16(actor + actor_rec::target + 4, 30);
    set16(actor + actor_rec::vel, 100);
    set16(actor + actor_rec::work_vec, 9);
    run(flyer_dive_step);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(h.calls_to(car.at(flyer_enter_return)).size(), 1u);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(svc->of(res_move_actor).empty());
    EXPECT_EQ(get16(actor + actor_rec::work_vec), 9) << "the flight direction kept";
    EXPECT_EQ(svc->of(res_get_actor_floor).size(), 1u) << "the floor test still runs";
}

// The floor's low 16 bits, signed, against the whole pos y word: a floor above the actor
// (smaller y) ends the dive, also on the frame the target was reached (a second entry).
TEST_P(Flyer, FloorAboveTheActorEndsTheDive) {
    struct Case {
        uint32_t floor;
        int32_t y;
        bool arrived;
        size_t entries;
    };
    const Case cases[] = {
        {100, 101, false, 1},      {100, 100, false, 0},         {0xFFFF, 0, false, 1},
        {0x18000, -32768, false, 0}, {0x18000, -32767, false, 1}, {0x7FFF, 0x10000, false, 1},
        {100, 101, true, 2},       {100, 100, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floor << " " << c.y << " " << c.arrived);
        set_up(3);
        svc->otherwise[res_get_actor_floor] = c.floor;
        set_pos(0, c.y, 0);
        set16(actor + actor_rec::target + 2, c.arrived ? static_cast<int16_t>(c.y) : static_cast<int16_t>(c.y + 1000));
        set16(actor + actor_rec::target, c.y != static_cast<int16_t>(c.y) ? 1 : 0);   // 1: never there
        run(flyer_dive_step);
        const auto floor = svc->of(res_get_actor_floor);
        ASSERT_EQ(floor.size(), 1u);
        EXPECT_EQ(floor[0].args[1], 0u);
        EXPECT_EQ(floor[0].args[2], 0u);
        EXPECT_EQ(floor[0].args[3], 0u);
        EXPECT_EQ(h.calls_to(car.at(flyer_enter_return)).size(), c.entries);
        EXPECT_EQ(state(), c.entries ? 4u : 3u);
    }
}

// ---- the effect routines ----
TEST_P(Flyer, AuraSkipsItsEffectOnFlagBitTwoAndCriesOnOneDrawInSixteen) {
    struct Case {
        bool skip;
        uint16_t drawn;
        bool cry;
    };
    const Case cases[] = {{false, 0x1000, true}, {false, 0x10FF, true}, {false, 0x0100, false},
                          {false, 0xF7FF, false}, {true, 0x2000, true}, {true, 0x0800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        forget();
        h.write32(actor + actor_rec::flags, c.skip ? 4u : 0xFFFFFFFBu);
        h.write16(gv_rand_seed, seed_drawing(c.drawn));
        run(flyer_aura);
        EXPECT_EQ(h.read16(gv_rand_seed), c.drawn) << "one draw every call";
        const auto area = svc->of(res_start_area_effect);
        ASSERT_EQ(area.size(), c.skip ? 0u : 1u);
        if (!c.skip) {
            EXPECT_EQ(area[0].args[0], actor + actor_rec::pos);
            EXPECT_EQ(area[0].args[1], 1u);
            EXPECT_EQ(area[0].args[2], 0u);
            EXPECT_EQ(area[0].args[3], 100u);
        }
        EXPECT_EQ(sounds(), c.cry ? std::vector<uint32_t>{91} : std::vector<uint32_t>{});
    }
}

TEST_P(Flyer, TrailOnOddFramesOnly) {
    for (uint32_t frame : {0u, 1u, 2u, 3u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(frame);
        forget();
        h.write32(kFrameCount, frame);
        run(flyer_trail);
        const auto emit = h.calls_to(res_emit_effect);
        ASSERT_EQ(emit.size(), frame & 1);
        if (frame & 1) {
            EXPECT_EQ(emit[0].a[0], emitter_rec);
            EXPECT_EQ(emit[0].a[1], car.effect_defs);
            EXPECT_EQ(emit[0].a[2], 1u);
            EXPECT_EQ(emit[0].a[3], 0u);
            EXPECT_EQ(emit[0].stack[0], actor + actor_rec::work_vec);
        }
    }
}

TEST_P(Flyer, MarkerStandsTwoHundredTwentyAboveTheAttachedPoint) {
    const struct {
        int16_t y, marker_y;
    } cases[] = {{0, 220}, {-220, 0}, {32547, 32767}, {32548, -32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        forget();
        set16(marker_rec, -5);
        set16(marker_rec + 2, c.y);
        set16(marker_rec + 4, 0x7001);
        run(flyer_marker);
        const auto m = svc->of(res_spawn_marker);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].points.at(0).x, -5);
        EXPECT_EQ(m[0].points.at(0).y, c.marker_y);
        EXPECT_EQ(m[0].points.at(0).z, 0x7001);
        EXPECT_EQ(m[0].args[1], 2u);
        EXPECT_EQ(m[0].args[2], 1u);
    }
}

TEST_P(Flyer, StateTwoEntryCriesClearsBitZeroAndArmsTheWindUp) {
    h.write32(actor + actor_rec::flags, 0xFFFFFFFF);
    h.write8(actor + actor_rec::state, 1);
    run(flyer_enter_wind_up);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(flags(), 0xFFFFFFFEu);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{111}));
    EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{10}));
}

// ---- the whole life over real frames ----
// Watch, wind-up and three dives: ended by contact, by reaching the target and by the floor,
// each followed by the flight back to the ring around home and 30 frames of watching.
TEST_P(Flyer, WholeFlowDivesThreeWaysAndReturnsToItsRing) {
    set_home(1000, 0, -1000);
    set_pos(1000, 0, -1000);
    set16(actor + actor_rec::range_b, 300);
    set_player(1600, 200, -200);
    svc->otherwise[res_get_actor_floor] = 0x7FFF;
    svc->answer(res_test_player_in_view, {0, 0, 1});
    // the kind's own cries, without the aura's random one
    auto cries = [&]() {
        std::vector<uint32_t> v;
        for (uint32_t s : sounds())
            if (s != 91) v.push_back(s);
        return v;
    };

    svc->run_frames(3);   // set-up; seen on the third frame
    EXPECT_EQ(get16(actor + actor_rec::home + 2), -200);
    EXPECT_EQ(pos(1), -200);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{111}));
    EXPECT_EQ(svc->of(res_test_player_in_view).size(), 3u);

    svc->run_frames(9);   // the wind-up's timer: 9 polls still running
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(svc->of(res_turn_actor_toward).size(), 9u);
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(get16(actor + actor_rec::target + 2), 0);

    // Dive 1: the resident picker raises the speed; contact on the fourth frame.
    auto dive = [&](unsigned frames) {
        for (unsigned i = 0; i < frames; ++i) {
            set16(actor + actor_rec::speed, 160);   // 20 a frame
            svc->run_frame();
        }
    };
    forget();
    dive(3);
    EXPECT_EQ(cries(), (std::vector<uint32_t>{166}));
    EXPECT_EQ(svc->spheres.size(), 3u);
    EXPECT_EQ(pos(0), 1060);
    svc->touching.insert(h.read32(actor + actor_rec::sphere));
    dive(1);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(cries(), (std::vector<uint32_t>{166, 95}));
    EXPECT_EQ(svc->spheres.size(), 3u) << "no sphere on the contact frame";
    svc->touching.clear();

    // The return: toward home, to the ring 300 beyond it, at the flyer's own height.
    auto fly_home = [&]() {
        for (int i = 0; i < 400 && state() == 4; ++i) svc->run_frame();
        ASSERT_EQ(state(), 1u);
        EXPECT_EQ(timer(), 30u);
    };
    // from (1060, -140, -940) toward home (1000, -200, -1000): 135 degrees back, 2560
    EXPECT_EQ(get16(actor + actor_rec::heading), 2560);
    const int32_t ring_x = 1000 + ((static_cast<int32_t>(h.call(res_cos, {2560})) * 300) >> 12);
    const int32_t ring_z = -1000 + ((static_cast<int32_t>(h.call(res_sin, {2560})) * 300) >> 12);
    fly_home();
    EXPECT_EQ(pos(0), ring_x);
    EXPECT_EQ(pos(1), -140) << "back at the flyer's own height";
    EXPECT_EQ(pos(2), ring_z);
    EXPECT_LT(ring_x, 1000);
    EXPECT_LT(ring_z, -1000);

    // Dive 2: 30 frames of watching, seen at once, wind-up, then a dive that reaches its target.
    forget();
    svc->otherwise[res_test_player_in_view] = 1;
    svc->run_frames(29);
    EXPECT_EQ(state(), 1u);
    EXPECT_TRUE(svc->of(res_test_player_in_view).empty()) << "29 frames of the timer";
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    svc->run_frames(10);
    ASSERT_EQ(state(), 3u);
    for (int i = 0; i < 200 && state() == 3; ++i) {
        set16(actor + actor_rec::speed, 8000);   // 1000 a frame
        svc->run_frame();
    }
    ASSERT_EQ(state(), 4u);
    EXPECT_EQ(pos(0), 1600);
    EXPECT_EQ(pos(1), 0);
    EXPECT_EQ(pos(2), -200);
    fly_home();

    // Dive 3: ended by the floor under a frame of its way.
    svc->run_frames(30 + 10);
    ASSERT_EQ(state(), 3u);
    dive(1);
    EXPECT_EQ(state(), 3u);
    svc->otherwise[res_get_actor_floor] = static_cast<uint32_t>(pos(1) - 1);
    dive(1);
    EXPECT_EQ(state(), 4u);
    svc->otherwise[res_get_actor_floor] = 0x7FFF;
    fly_home();
}

}  // namespace
}  // namespace area03test
