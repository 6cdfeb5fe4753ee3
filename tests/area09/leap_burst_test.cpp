// area09's leaping burst actor: set-up and upward speed, gravity, the sphere and trail, the
// hit_count hold, the floor test and the burst with its relaunch.
#include <cstdint>
#include <vector>

#include "tests/area09/catcher_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;
using namespace area09test;

namespace {

constexpr uint32_t set_up_done = 8, no_trail = 4;
using P = StageService::Point;

class LeapBurst : public Area09Actor {
protected:
    void SetUp() override {
        load_area09(leap_update);
        stand_in_plain_motion(h);
        set_home(0, -700, 0);
        set16(actor + actor_rec::range_b, -300);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(-100);
        svc->otherwise[res_test_player_near] = 1;
    }
    // A frame of the actor already set up.
    void frame_with(uint32_t more_flags = 0) {
        set_flags(set_up_done | more_flags);
        forget();
        svc->stage->calls.clear();
        run(leap_update);
    }
    std::vector<uint32_t> groups() {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_spawn_effect_group)) v.push_back(c.args[0]);
        return v;
    }
    std::vector<uint32_t> ranges() {
        std::vector<uint32_t> v;
        for (const auto& c : h.calls_to(res_init_actor_range)) v.push_back(c.a[1]);
        return v;
    }
};

TEST_F(LeapBurst, ExportsTheUpdateWithItsReturnPoints) {
    expect_exports(*module, {leap_update, {0x8013FCEC, 0x8013FD64, 0x8013FDCC, 0x8013FDE8, 0x8013FDFC, 0x8013FE38,
                                           0x8013FE5C, 0x8013FEA8, 0x8013FEC4, 0x8013FED8, 0x8013FEF4, 0x8013FF48,
                                           0x8013FF54, 0x8013FF60}});
    expect_refused_entry(h, 0x8013FCEC, leap_update, 0x8013FCEC);
    expect_refused_entry(h, 0x8013FCEC, 0x8013FCC4, 0x8013FCEC);   // the set-up: the plain entry's only
}

TEST_F(LeapBurst, SetUpLeapsWithARandomUpwardSpeed) {
    const struct {
        uint8_t b;
        int16_t speed;
    } cases[] = {{0, -120}, {6, -120}, {7, -121}, {32, -125}, {255, -159}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.b));
        h.write16(gv_rand_seed2, seed_before(c.b, 0x44));
        set_flags(0x10);
        set_pos(5, -2000, 7);
        set_anim(3, 9);
        std::vector<int16_t> moved_with;
        h.stand_in(res_move_actor, [&moved_with](Host& host) {
            moved_with.push_back(static_cast<int16_t>(host.read16(host.arg(0) + actor_rec::vel + 2)));
        }, "res_move_actor");
        forget();
        svc->stage->calls.clear();
        run(leap_update);
        EXPECT_EQ(moved_with, std::vector<int16_t>{static_cast<int16_t>(c.speed + 4)});
        EXPECT_EQ(seed2(), static_cast<uint16_t>(c.b << 8 | 0x44));
        EXPECT_EQ(pos(1), -1900);
        EXPECT_EQ(s16(actor + actor_rec::shadow_size), 50);
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x201u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8202u);
        EXPECT_EQ(anim(), 0);
        EXPECT_EQ(frame(), first_of(0));
        EXPECT_EQ(flags(), 0x18u);
        EXPECT_EQ(ranges(), std::vector<uint32_t>{100});
    }
}

TEST_F(LeapBurst, SphereAndTrailAtThePositionsLowHalves) {
    set_pos(0x10000 - 5, 0x20000 - 900, 3000);
    set_vel(0, -40, 0);
    run(leap_update);                                  // the set-up frame (vel y new)
    set_vel(0, -40, 0);
    set_pos(0x10000 - 5, 0x20000 - 900, 3000);
    h.write16(gv_rand_seed, seed_before(0x10, 0));
    frame_with();
    EXPECT_EQ(vel(1), -36);
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_EQ(s.radius, 100);
    EXPECT_EQ(s.at, (P{-5, -936, 3000}));
    const auto sphere = svc->of(res_actor_add_sphere);
    ASSERT_EQ(sphere.size(), 1u);
    EXPECT_EQ(sphere[0].args[5], 0x201u);
    EXPECT_EQ(sphere[0].args[6], 0xFFFF8202u) << "the class words sign-extended";
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the body is not kept";
    const auto trail = svc->stage->of(res_spawn_effect_group);
    ASSERT_EQ(trail.size(), 3u);
    for (const auto& c : trail) {
        EXPECT_EQ(c.args[2], area09_leap_burst_params);
        EXPECT_EQ(c.args[3], 0u);
        ASSERT_EQ(c.points.size(), 1u);
        EXPECT_EQ(c.points[0], (P{-5, -936, 3000}));
    }
    EXPECT_EQ(groups(), (std::vector<uint32_t>{200, 200, 201}));
}

TEST_F(LeapBurst, SparksWhenBits8To10OfTheDrawAreClear) {
    run(leap_update);
    const struct {
        uint8_t b;
        bool spark;
    } cases[] = {{0x00, true}, {0x08, true}, {0xF8, true}, {0x01, false}, {0x04, false}, {0x07, false}, {0xFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.b));
        set_pos(0, -2000, 0);
        h.write16(gv_rand_seed, seed_before(c.b, 0xFF));
        frame_with();
        EXPECT_EQ(seed(), static_cast<uint16_t>(c.b << 8 | 0xFF));
        EXPECT_EQ(groups(), c.spark ? (std::vector<uint32_t>{200, 200, 201}) : (std::vector<uint32_t>{200, 200}));
    }
}

TEST_F(LeapBurst, FlagsBit2LeavesOutTheSphereAndTrailOnly) {
    run(leap_update);
    set_pos(0, 0, 0);                                  // below the floor at -100
    set_vel(0, -4, 0);
    const uint16_t s = seed();
    frame_with(no_trail);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(seed(), s);
    EXPECT_EQ(calls(res_move_actor), 1u);
    EXPECT_EQ(calls(res_get_actor_floor), 1u);
    EXPECT_EQ(groups(), std::vector<uint32_t>(16, 202)) << "the burst still comes";
}

TEST_F(LeapBurst, HitCountHoldsTheFloorTestOff) {
    run(leap_update);
    const struct {
        uint8_t count, after;
        bool floor_test;
    } cases[] = {{2, 1, false}, {1, 0, false}, {0, 30, true}, {255, 254, false}};   // 0: the burst arms 30
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.count));
        set_pos(0, 0, 0);                              // below the floor
        set_vel(0, -4, 0);
        h.write8(actor + actor_rec::hit_count, c.count);
        frame_with();
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.after);
        EXPECT_EQ(calls(res_get_actor_floor), c.floor_test ? 1u : 0u);
        EXPECT_EQ(calls(res_emit_effect), c.floor_test ? 2u : 0u);
    }
}

TEST_F(LeapBurst, BurstsOnlyOnceBelowTheFloor) {
    run(leap_update);
    const struct {
        int32_t y;                                     // after this frame's move
        uint32_t floor;
        bool burst;
    } cases[] = {
        {-100, static_cast<uint16_t>(-100), false},    // on the floor: not yet
        {-99, static_cast<uint16_t>(-100), true},
        {-101, static_cast<uint16_t>(-100), false},
        {-99, 0xFFFF0000u | static_cast<uint16_t>(-100), true},   // the low half, sign-extended
        {0x10000 - 99, static_cast<uint16_t>(-100), true},
        {-0x10000 - 99, static_cast<uint16_t>(-100), false},      // the whole pos y word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        set_vel(0, -4, 0);                             // gravity brings it to 0: pos y stays
        set_pos(10, c.y, 20);
        svc->answer(res_get_actor_floor, {c.floor});
        h.write8(actor + actor_rec::hit_count, 0);     // the last burst's countdown
        frame_with();
        EXPECT_EQ(calls(res_emit_effect), c.burst ? 2u : 0u);
        EXPECT_EQ(calls(res_run_actor_timer), c.burst ? 1u : 0u);
    }
}

TEST_F(LeapBurst, TheBurstAtTheFloorPointAndTheNextLeap) {
    run(leap_update);
    set_pos(0x30000 + 123, 50, -456);
    set_vel(7, 10, -9);
    h.write16(gv_rand_seed2, seed_before(255));
    svc->answer(res_get_actor_floor, {static_cast<uint16_t>(-100)});
    frame_with(no_trail);
    const auto emit = svc->stage->of(res_emit_effect);
    ASSERT_EQ(emit.size(), 2u);
    EXPECT_EQ(emit[0].args[1], area09_leap_landing_def);
    EXPECT_EQ(emit[1].args[1], leap_resident_def);
    for (const auto& e : emit) {
        EXPECT_EQ(e.args[2], 1u);
        EXPECT_EQ(e.args[3], 0u);
        EXPECT_EQ(e.args[4], 0u);
        ASSERT_FALSE(e.points.empty());
        EXPECT_EQ(e.points[0], (P{130, -100, -465}));
    }
    const auto burst = svc->stage->of(res_spawn_effect_group);
    ASSERT_EQ(burst.size(), 16u);
    for (const auto& b : burst) {
        EXPECT_EQ(b.args[0], 202u);
        EXPECT_EQ(b.args[2], area09_leap_burst_params);
        EXPECT_EQ(b.points[0], (P{130, -100, -465}));
    }
    EXPECT_EQ(ranges(), std::vector<uint32_t>{static_cast<uint32_t>(-300)});
    // the relaunch: from home y with x and z where it landed and a fresh speed
    EXPECT_EQ(pos(0), 0x30000 + 130);                 // moved by (7, 14, -9) first
    EXPECT_EQ(pos(1), -700);
    EXPECT_EQ(pos(2), -465);
    EXPECT_EQ(vel(0), 0);
    EXPECT_EQ(vel(2), 0);
    EXPECT_EQ(vel(1), -159);
    const auto timer = svc->of(res_run_actor_timer);
    ASSERT_EQ(timer.size(), 1u);
    EXPECT_EQ(timer[0].args[1], 30u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{148, 67}));
    const auto cue = h.calls_to(proximity_cue);
    ASSERT_EQ(cue.size(), 2u);
    EXPECT_EQ(cue[0].a[0], actor);
    // the order of the calls after the floor test
    std::vector<uint32_t> after;
    bool seen = false;
    for (uint32_t pc : h.call_sequence()) {
        if (pc == res_get_actor_floor) seen = true;
        else if (seen && pc != res_spawn_effect_group && pc != res_test_player_near && pc != res_play_actor_sound)
            after.push_back(pc);
    }
    EXPECT_EQ(after, (std::vector<uint32_t>{res_emit_effect, res_emit_effect, res_init_actor_range, res_run_actor_timer,
                                            proximity_cue, proximity_cue}));
}

TEST_F(LeapBurst, NoSoundsForAFarPlayerButTheEffectsAll) {
    run(leap_update);
    svc->otherwise[res_test_player_near] = 0;
    set_pos(0, 0, 0);
    set_vel(0, -4, 0);
    frame_with();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(calls(res_test_player_near), 2u);
    EXPECT_EQ(calls(res_emit_effect), 2u);
    const auto near = svc->of(res_test_player_near);
    EXPECT_EQ(near[0].args[2], 0xA00u);
}

}  // namespace
