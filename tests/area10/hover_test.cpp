// The hover actor's update routine and its steps, each run through the reference host on the
// actor library.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "guest/area10/hover.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area10/hover_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area10;
using namespace hovertest;

namespace {

TEST_F(HoverTest, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {hover_root, {0x8013E10C, 0x8013E118, 0x8013E12C, 0x8013E17C, 0x8013E1A8, 0x8013E1B8, 0x8013E1DC,
                      0x8013E254, 0x8013E28C, 0x8013E2A0, 0x8013E2A8, 0x8013E2DC, 0x8013E2E8, 0x8013E2F0,
                      0x8013E2F8, 0x8013E328, 0x8013E33C, 0x8013E344, 0x8013E374}},
        {hover_pick_goal, {0x8013D7F4, 0x8013D81C}},
        {hover_turn_about, {0x8013D894, 0x8013D8A0, 0x8013D8AC}},
        {hover_sight, {0x8013D8DC, 0x8013D8F4, 0x8013D944}},
        {hover_clamp, {}},
        {hover_height, {0x8013D9D4, 0x8013DA1C, 0x8013DAC0}},
        {hover_float, {0x8013DB08, 0x8013DB14, 0x8013DB3C, 0x8013DB58}},
        {hover_enter_lunge, {}},
        {hover_route_steer, {0x8013DBF8, 0x8013DC18}},
        {hover_steer, {0x8013DC68, 0x8013DC78, 0x8013DC84, 0x8013DCA4, 0x8013DCB4, 0x8013DCC0}},
        {hover_arrival, {0x8013DD70, 0x8013DD7C, 0x8013DD8C}},
        {hover_charge, {0x8013DDCC, 0x8013DDF8}},
        {hover_strike, {0x8013DE98}},
        {hover_cues, {0x8013DEF4}},
        {hover_splash, {0x8013DF70, 0x8013DF7C}},
        {hover_coast, {0x8013DFAC}},
        {hover_recoil, {}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013E10C, hover_root, 0x8013E10C);
    expect_refused_entry(h, hover_clamp, 0x8013D96C, hover_clamp);
}

// ---- set-up and dispatch ----

TEST_F(HoverTest, SetUpInTargetModeMakesNoPlacementCall) {
    place(1, 0x1000 | 0x80000 | 0x4, 0);
    set16(actor + actor_rec::range_b, 1400);
    set16(actor + actor_rec::speed, 77);
    set16(actor + actor_rec::angle2, 5);
    h.write8(actor + actor_rec::flag_8e, 7);
    update();
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 22);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 100);
    EXPECT_EQ(s16(actor + actor_rec::radius), 200);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 1);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8101);
    EXPECT_EQ(s16(actor + actor_rec::height), 0);
    EXPECT_EQ(s16(actor + actor_rec::range), 1400);
    EXPECT_EQ(s16(actor + actor_rec::range_b), 1000);
    EXPECT_EQ(s16(actor + actor_rec::angle2), 2048) << "the course reversal from 0";
    EXPECT_EQ(s16(actor + actor_rec::work_vec), cos_of(2048));
    EXPECT_EQ(s16(actor + kDirZ), sin_of(2048));
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 7) << "target mode leaves the route index";
    EXPECT_EQ(flags(), 0x200u | 0x4 | kSetUp);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(calls(res_actor_init_linked) + calls(res_actor_init_free), 0u);
    EXPECT_EQ(state(), 1) << "no state written";
    EXPECT_EQ(calls(hover_steer), 1u) << "the state's step in the same call";
    EXPECT_EQ(s16(actor + actor_rec::speed), 0) << "speed 0 at set-up is not lowered";
    update();
    EXPECT_EQ(calls(hover_turn_about), 1u);
}

TEST_F(HoverTest, SetUpInRouteModeAimsAtRoutePoint1) {
    place(1, 0, 5);
    h.write8(actor + actor_rec::flag_8e, 1);
    update();
    ASSERT_EQ(calls(res_actor_init_linked), 1u);
    EXPECT_EQ(h.calls_to(res_actor_init_linked)[0].arg(1), 0u);
    ASSERT_EQ(calls(res_actor_init_free), 1u);
    EXPECT_EQ(h.calls_to(res_actor_init_free)[0].arg(1), 1u);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 1) << "0 at set-up, toggled by the goal choice";
    EXPECT_EQ(s16(actor + actor_rec::target), -1000);
    EXPECT_EQ(s16(actor + kTargetZ), 2000);
}

TEST_F(HoverTest, PlacementDistanceBelow400LeavesANegativeCircle) {
    place(0, 0, 0);
    set16(actor + actor_rec::range_b, 300);
    update();
    EXPECT_EQ(s16(actor + actor_rec::range_b), -100);
    // the goal at angle 2048 + 256 on a circle of radius -100: opposite the positive radius
    EXPECT_EQ(s16(actor + actor_rec::target), static_cast<int16_t>(1000 + ((cos_of(2304) * -100) >> 12)));
    EXPECT_EQ(s16(actor + kTargetZ), static_cast<int16_t>(2000 + ((sin_of(2304) * -100) >> 12)));
}

TEST_F(HoverTest, DispatchRunsOnlyStatesOneToFive) {
    for (uint8_t s : {0, 6, 255}) {
        place(s, kSetUp, 0);
        forget();
        update();
        EXPECT_TRUE(h.call_sequence().empty()) << int(s);
    }
    constexpr uint32_t elsewhere = 0x80150000;
    const auto reached = h.ends_run_at(elsewhere);
    h.write32(area10_hover_state_table + 4 * 3, elsewhere);
    place(4, kSetUp, 0);
    update();
    EXPECT_EQ(*reached, 1u) << "a jump, not a call: ra is the caller's";
}

// ---- the states ----

TEST_F(HoverTest, RoamLowersTheSpeedAndSteersAtItsRate) {
    const struct {
        int16_t speed, after;
        uint32_t rate;
    } cases[] = {{640, 620, 110}, {20, 0, 33}, {0, 0, 33}, {10, 0, 33}, {-8, 0, 33}};   // the ramp stops at 0
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        place(1, kSetUp, 0);
        set16(actor + actor_rec::speed, c.speed);
        forget();
        update();
        EXPECT_EQ(s16(actor + actor_rec::speed), c.after);
        ASSERT_EQ(calls(hover_steer), 1u);
        EXPECT_EQ(h.calls_to(hover_steer)[0].arg(1), c.rate);
        EXPECT_EQ(calls(hover_sight), 1u);
    }
}

TEST_F(HoverTest, RoamToTheLungeAtTheGoalOrTheChargeOnSighting) {
    place(1, kSetUp, 0);
    svc->answer(res_steer_actor_to_point, {1});
    update();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 3);
    EXPECT_EQ(calls(hover_sight), 0u) << "the goal reached ends the frame";

    place(1, kSetUp, 0);
    svc->answer(res_test_player_in_view, {1, 0});
    set_player(1000, -500, 2000);
    forget();
    update();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(anim(), 2);
    EXPECT_EQ(frame(), first_frame(2));
}

TEST_F(HoverTest, LungeTurnsFirstThenSurgesWithTheStrikeSphere) {
    const uint16_t L = last_frame(3);
    const struct {
        uint16_t frame;
        uint16_t mode;
        bool turn;
        int32_t surge;        // the charge step's value, -1 none
    } cases[] = {
        {static_cast<uint16_t>(L - 26), 0, true, -1},
        {static_cast<uint16_t>(L - 26), 4, false, -1},
        {static_cast<uint16_t>(L - 25), 0, false, 108},
        {static_cast<uint16_t>(L - 16), 0, false, 81},
        {static_cast<uint16_t>(L - 15), 0, false, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " mode " << c.mode);
        place(2, kSetUp, c.mode);
        set_anim(3, c.frame);
        set_player(1000 + 40000, 0, 2000 - 300);
        forget();
        update();
        EXPECT_EQ(calls(res_turn_actor_toward), c.turn ? 1u : 0u);
        if (c.turn) {
            const CallRecord t = h.calls_to(res_turn_actor_toward)[0];
            EXPECT_EQ(t.arg(1), static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(40000))));
            EXPECT_EQ(t.arg(2), static_cast<uint32_t>(-300));
            EXPECT_EQ(t.arg(3), 0u);
            EXPECT_EQ(t.arg(4), 91u);
        }
        EXPECT_EQ(calls(hover_charge), c.surge < 0 ? 0u : 1u);
        if (c.surge >= 0) {
            EXPECT_EQ(h.calls_to(hover_charge)[0].arg(1), static_cast<uint32_t>(c.surge));
            ASSERT_EQ(calls(hover_strike), 1u);
            EXPECT_EQ(h.calls_to(hover_strike)[0].arg(1), 400u);
            EXPECT_EQ(h.calls_to(hover_strike)[0].arg(2), 200u);
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the body is not kept";
        }
        EXPECT_EQ(calls(hover_cues), 1u);
        EXPECT_EQ(state(), 2);
    }
}

TEST_F(HoverTest, LungeWithALastFrameBelow25SurgesFromTheFirstFrame) {
    h.write16(anims + 3 * anim_entry::size + anim_entry::last, 20);
    h.write16(anims + 3 * anim_entry::size + anim_entry::first, 0);
    place(2, kSetUp, 0);
    set_anim(3, 0);
    update();
    EXPECT_EQ(calls(res_turn_actor_toward), 0u);
    ASSERT_EQ(calls(hover_charge), 1u);
    EXPECT_EQ(h.calls_to(hover_charge)[0].arg(1), 93u) << "3 x 20 + 33: F below L - 15 = 5";
}

TEST_F(HoverTest, LungeArrivalEndsTheFrameAndTheEndStartsTheCoast) {
    place(2, kSetUp, 0);
    set_anim(3, last_frame(3) - 20);
    svc->answer(res_check_actor_ground, {1});
    update();
    EXPECT_EQ(calls(hover_strike), 0u);
    EXPECT_EQ(calls(hover_cues), 0u);
    EXPECT_EQ(frame(), first_frame(3)) << "the lunge entered again from its first frame";
    EXPECT_EQ(s16(actor + actor_rec::speed), 264);

    place(2, kSetUp, 0);
    set_anim(3, last_frame(3));
    forget();
    update();
    EXPECT_EQ(calls(hover_strike), 1u);
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), first_frame(0));
}

TEST_F(HoverTest, ChargeAt33IgnoresItsResult) {
    place(3, kSetUp, 0);
    set_anim(2, first_frame(2));
    svc->answer(res_check_actor_ground, {1});
    update();
    ASSERT_EQ(calls(hover_charge), 1u);
    EXPECT_EQ(h.calls_to(hover_charge)[0].arg(1), 33u);
    EXPECT_EQ(state(), 2) << "the arrival entered the lunge";
}

TEST_F(HoverTest, CoastUntilTheFirstFramePlus35ThenSplashAndRecoil) {
    const struct {
        uint16_t frame;
        uint8_t state;
    } cases[] = {{34, 4}, {35, 5}, {36, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        place(4, kSetUp, 0);
        set_anim(0, first_frame(0) + c.frame);
        forget();
        update();
        EXPECT_EQ(calls(hover_coast), 1u);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(calls(hover_splash), c.state == 5 ? 1u : 0u);
        if (c.state == 5) { EXPECT_EQ(s16(actor + actor_rec::speed), 640); }
        EXPECT_EQ(anim(), 0);
    }
}

TEST_F(HoverTest, RecoilUntilTheEndOfAnimation0ThenTurnAbout) {
    place(5, kSetUp, 0);
    set16(actor + actor_rec::speed, 640);
    set_anim(0, last_frame(0) - 1);
    update();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(s16(actor + actor_rec::speed), 620);
    set_anim(0, last_frame(0));
    update();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(frame(), first_frame(0));
    EXPECT_EQ(s16(actor + actor_rec::angle2), 2048);
}

// ---- the steps ----

TEST_F(HoverTest, GoalOnTheCircleAtTheCourseAnglePlus256) {
    const struct {
        int16_t angle2, radius;
        int32_t used;
    } cases[] = {{0, 1000, 256}, {3839, 1000, 4095}, {3840, 1000, 0}, {-3000, 1000, -2744}, {-256, 1000, 0},
                 {-257, 1000, -1}, {0, -1000, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle2);
        set16(actor + actor_rec::angle2, c.angle2);
        set16(actor + actor_rec::range_b, c.radius);
        h.call(hover_pick_goal, {actor});
        EXPECT_EQ(s16(actor + actor_rec::target), static_cast<int16_t>(1000 + ((cos_of(c.used) * c.radius) >> 12)));
        EXPECT_EQ(s16(actor + kTargetZ), static_cast<int16_t>(2000 + ((sin_of(c.used) * c.radius) >> 12)));
        EXPECT_EQ(s16(actor + actor_rec::angle2), c.angle2);
    }
}

TEST_F(HoverTest, GoalAlternatesBetweenTheRoutePoints) {
    place(1, kSetUp, 1);
    const struct {
        uint8_t index, next;
        int16_t x;
    } cases[] = {{0, 1, -1000}, {1, 0, 3000}};
    for (const auto& c : cases) {
        h.write8(actor + actor_rec::flag_8e, c.index);
        forget();
        h.call(hover_pick_goal, {actor});
        EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), c.next);
        EXPECT_EQ(s16(actor + actor_rec::target), c.x);
        EXPECT_EQ(calls(res_cos) + calls(res_sin), 0u);
    }
}

TEST_F(HoverTest, CourseReversalTurnsHalfATurnWithTheSign) {
    const struct {
        int16_t angle2, after;
    } cases[] = {{0, 2048}, {2048, 0}, {2047, 4095}, {-3000, -952}, {-2048, 0}, {-2049, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle2);
        set16(actor + actor_rec::angle2, c.angle2);
        forget();
        h.call(hover_turn_about, {actor});
        EXPECT_EQ(s16(actor + actor_rec::angle2), c.after);
        EXPECT_EQ(s16(actor + actor_rec::work_vec), cos_of(c.after));
        EXPECT_EQ(s16(actor + kDirZ), sin_of(c.after));
        EXPECT_EQ(calls(hover_pick_goal), 1u);
    }
}

TEST_F(HoverTest, SightNeedsTheConeNotTooNearTheHeightAndTheGround) {
    const struct {
        const char* what;
        uint32_t far, near;
        int32_t dy;
        uint16_t mode;
        uint32_t ground;
        uint32_t seen;
    } cases[] = {
        {"seen", 1, 0, 0, 0, 0, 1},
        {"not in the cone", 0, 0, 0, 0, 0, 0},
        {"within 256", 1, 1, 0, 0, 0, 0},
        {"1024 below", 1, 0, 1024, 0, 0, 1},
        {"1025 below", 1, 0, 1025, 0, 0, 0},
        {"1024 above", 1, 0, -1024, 0, 0, 1},
        {"1025 above", 1, 0, -1025, 0, 0, 0},
        {"the ground check refuses", 1, 0, 0, 0, 1, 0},
        {"route mode skips the ground check", 1, 0, 0, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(1, kSetUp, c.mode);
        set_player(0, -500 + c.dy, 0);
        svc->answer(res_test_player_in_view, {c.far, c.near});
        svc->answer(res_check_actor_ground, {c.ground});
        forget();
        EXPECT_EQ(h.call(hover_sight, {actor}), c.seen);
        const auto views = h.calls_to(res_test_player_in_view);
        ASSERT_GE(views.size(), 1u);
        EXPECT_EQ(views[0].arg(1), 90u);
        EXPECT_EQ(views[0].arg(2), 2896u);
        EXPECT_EQ(views[0].arg(3), 1024u);
        if (views.size() > 1) { EXPECT_EQ(views[1].arg(3), 256u); }
        EXPECT_EQ(views.size(), c.far ? 2u : 1u);
    }
}

TEST_F(HoverTest, StrikeSphereAheadWrapsAt16Bits) {
    put3(actor + actor_rec::pos, 0x7F00, -500, 0x12340010);
    set16(actor + actor_rec::work_vec, 4096);
    set16(actor + kDirZ, -2048);
    h.write16(actor + actor_rec::hit_class, 1);
    h.write16(actor + actor_rec::hit_class_b, 0x8101);
    const uint32_t body = h.call(hover_strike, {actor, 400, 200});
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(body, svc->spheres[0].body);
    const CallRecord c = h.calls_to(res_actor_add_sphere)[0];
    EXPECT_EQ(c.arg(1), 200u);
    EXPECT_EQ(c.arg(2), static_cast<uint32_t>(static_cast<int16_t>(0x7F00 + 400)));
    EXPECT_EQ(c.arg(3), static_cast<uint32_t>(-500));
    EXPECT_EQ(c.arg(4), static_cast<uint32_t>(0x10 - 200));
    EXPECT_EQ(c.arg(5), 1u);
    EXPECT_EQ(c.arg(6), 0xFFFF8101u);
}

TEST_F(HoverTest, LungeCuesOnlyOnTheirExactFrames) {
    const struct {
        uint16_t offset;
        std::vector<uint32_t> sounds;
    } cases[] = {{19, {}}, {20, {180}}, {21, {}}, {24, {}}, {25, {105}}, {26, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        set_anim(3, first_frame(3) + c.offset);
        forget();
        h.call(hover_cues, {actor});
        EXPECT_EQ(sounds(), c.sounds);
    }
}

TEST_F(HoverTest, SplashAheadAtAFixedHeight) {
    put3(actor + actor_rec::pos, 1000, 777, 2000);
    set16(actor + actor_rec::work_vec, -4096);
    set16(actor + kDirZ, 2048);
    h.call(hover_splash, {actor});
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    const auto& e = svc->effects->spawned[0];
    EXPECT_EQ(e.kind, 0x100u);
    EXPECT_EQ(e.x, 800);
    EXPECT_EQ(e.y, -2276);
    EXPECT_EQ(e.z, 2100);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{163}));
}

TEST_F(HoverTest, CoastAtAnEighthOfTheSpeed) {
    const struct {
        int16_t speed;
        int32_t dx;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {640, 80}, {-8, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        place(4, kSetUp, 0);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + kDirZ, -4096);
        forget();
        h.call(hover_coast, {actor});
        EXPECT_EQ(pos(0), 1000 + c.dx);
        EXPECT_EQ(pos(2), 2000 - c.dx);
        const CallRecord p = h.calls_to(res_pick_actor_target).at(0);
        EXPECT_EQ(p.arg(1) | p.arg(2), 0u);
        EXPECT_EQ(p.arg(3), static_cast<uint32_t>(-4));
    }
}

TEST_F(HoverTest, RecoilBackAtLeast33WhileTheSpeedRunsDown) {
    const struct {
        int16_t speed, after;
        int32_t back;
    } cases[] = {{640, 620, 110}, {20, 0, 33}, {0, 0, 33}, {12, 0, 33}, {-8, 0, 33}};   // stops at 0
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        place(5, kSetUp, 0);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + kDirZ, 4096);
        h.call(hover_recoil, {actor});
        EXPECT_EQ(s16(actor + actor_rec::speed), c.after);
        EXPECT_EQ(pos(0), 1000 - c.back);
        EXPECT_EQ(pos(2), 2000 - c.back);
    }
}

TEST_F(HoverTest, ClampHoldsTheWordWithinItsBounds) {
    constexpr uint32_t word = 0x801E1000;
    const struct {
        int32_t v, after;
        uint32_t inside;
    } cases[] = {{-10, -10, 1}, {10, 10, 1}, {-11, -10, 0}, {11, 10, 0}, {0, 0, 1}, {-70000, -10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        h.write32(word, static_cast<uint32_t>(c.v));
        EXPECT_EQ(h.call(hover_clamp, {word, 10, static_cast<uint32_t>(-10)}), c.inside);
        EXPECT_EQ(s32(word), c.after);
    }
    h.write32(word, 5);
    EXPECT_EQ(h.call(hover_clamp, {word, 0, 10}), 0u);
    EXPECT_EQ(s32(word), 10) << "the lower bound is tested first";
}

TEST_F(HoverTest, HeightOverClass1GroundFollowsOrHoldsAboveTheFloor) {
    const struct {
        const char* what;
        int16_t vel_y;
        int32_t dy, base;
        int16_t floor;
        int32_t y;            // pos y after
        int16_t vel_after;
    } cases[] = {
        {"free in the band", 100, 5, -1000, 2000, -695, 105},
        {"|vel y + dy| 767 moves", 762, 5, -1000, 2000, -695, 767},
        {"768 leaves it", 763, 5, -1000, 2000, -500, 763},
        {"-768 leaves it", -763, -5, -1000, 2000, -500, -763},
        {"held 150 above the floor", 0, 0, -1000, -800, -950, 0},
        {"floor - 150 equal to probe + 300 is free", 0, 0, -1000, -550, -700, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(1, kSetUp, 0);
        set16(actor + kVelY, c.vel_y);
        ground(1, c.floor);
        forget();
        h.call(hover_height, {actor, static_cast<uint32_t>(c.dy), static_cast<uint32_t>(c.base)});
        EXPECT_EQ(pos(1), c.y);
        EXPECT_EQ(s16(actor + kVelY), c.vel_after);
        const CallRecord q = h.calls_to(res_query_ground).at(0);
        EXPECT_EQ(q.arg(0), 1000u);
        EXPECT_EQ(q.arg(1), static_cast<uint32_t>(c.dy + c.base));
        EXPECT_EQ(q.arg(2), 2000u);
    }
}

TEST_F(HoverTest, HeightOverOtherGroundEmitsTwiceIn30Frames) {
    const struct {
        uint32_t frame;
        bool emits;
    } cases[] = {{60, true}, {61, false}, {64, false}, {65, true}, {66, false}, {89, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        place(1, kSetUp, 0);
        put3(actor + actor_rec::pos, 0x12345, -500, -7);
        ground(2, 0);
        h.write32(kFrameCount, c.frame);
        svc->stage->calls.clear();
        h.call(hover_height, {actor, 3, static_cast<uint32_t>(-1000)});
        EXPECT_EQ(pos(1), -500);
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), c.emits ? 1u : 0u);
        if (c.emits) {
            EXPECT_EQ(emits[0].args[1], hover_splash_effect);
            EXPECT_EQ(emits[0].args[2], 1u);
            EXPECT_EQ(emits[0].args[3], 0u);
            EXPECT_EQ(emits[0].args[4], 0u);
            ASSERT_FALSE(emits[0].points.empty());
            EXPECT_EQ(emits[0].points[0], (StageService::Point{0x2345, -2276, -7}));
        }
        EXPECT_EQ(calls(res_get_actor_floor), 0u);
    }
}

TEST_F(HoverTest, HoverStepClampsTheClimbAndSways) {
    const struct {
        int32_t player_y;
        int16_t heading;
        int32_t dy;
    } cases[] = {{-500 + 100, 0, 5}, {-500 - 100, 1024, -5}, {-497, 3072, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player_y);
        place(1, kSetUp, 0);
        set_player(0, c.player_y, 0);
        set16(actor + actor_rec::heading, c.heading);
        set16(actor + kVelY, 40);
        ground(1, 10000);
        forget();
        h.call(hover_float, {actor});
        ASSERT_EQ(calls(res_apply_actor_step), 1u);
        EXPECT_EQ(h.calls_to(res_apply_actor_step)[0].arg(1), 8u);
        const int16_t heading = s16(actor + actor_rec::heading);   // after the turn step
        const int32_t sway = (200 * sin_of(heading)) >> 12;
        const CallRecord a = h.calls_to(hover_height).at(0);
        EXPECT_EQ(a.arg(1), static_cast<uint32_t>(c.dy));
        EXPECT_EQ(a.arg(2), static_cast<uint32_t>(-500 + 40 + sway));
        EXPECT_EQ(pos(1), -500 + 40 + sway + c.dy + 300);
    }
}

TEST_F(HoverTest, LungeEntryClearsOnlyFlagsBit16) {
    h.write32(actor + actor_rec::flags, 0xFFFFFFFF);
    h.write16(actor + actor_rec::move_result, 9);
    EXPECT_EQ(h.call(hover_enter_lunge, {actor}), 0xFFFEFFFFu);
    EXPECT_EQ(flags(), 0xFFFEFFFFu);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(anim(), 3);
    EXPECT_EQ(frame(), first_frame(3));
    EXPECT_EQ(s16(actor + actor_rec::speed), 264);
    EXPECT_EQ(s16(actor + actor_rec::move_result), 0);
}

TEST_F(HoverTest, RouteSteerClimbsAtMost10TowardThePoint) {
    const struct {
        int32_t y;
        int16_t vel;
        uint32_t answer, result;
    } cases[] = {{-700 + 11, -10, 0, 0}, {-700 - 7, 7, 5, 1}, {-700 - 10, 10, 0, 0}, {-700 - 11, 10, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        place(1, kSetUp, 1);
        h.write32(actor + kPosY, static_cast<uint32_t>(c.y));
        svc->answer(res_steer_actor_to_point, {c.answer});
        forget();
        EXPECT_EQ(h.call(hover_route_steer, {actor, 0x10005}), c.result);
        EXPECT_EQ(s16(actor + kVelY), c.vel);
        const CallRecord s = h.calls_to(res_steer_actor_to_point).at(0);
        EXPECT_EQ(s.arg(1), 3000u);
        EXPECT_EQ(s.arg(2), 2000u);
        EXPECT_EQ(s.arg(3), 5u) << "the rate's low half";
    }
}

TEST_F(HoverTest, SteerStepByModeEntersTheLungeAndStillMoves) {
    const struct {
        uint16_t mode;
        uint32_t answer, result;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {3, 0, 0}, {3, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.answer);
        place(1, kSetUp, c.mode);
        set16(actor + actor_rec::target, 5000);
        set16(actor + kTargetZ, -6000);
        set16(actor + actor_rec::vel, 30);
        set16(actor + kVelZ, -40);
        ground(1, 10000);
        svc->answer(res_steer_actor_to_point, {c.answer});
        forget();
        EXPECT_EQ(h.call(hover_steer, {actor, 0xFFFF0021}), c.result);
        EXPECT_EQ(state(), c.result ? 2 : 1);
        const CallRecord s = h.calls_to(res_steer_actor_to_point).at(0);
        EXPECT_EQ(s.arg(3), 33u);
        if (c.mode) {
            EXPECT_EQ(calls(res_move_actor), 1u) << "also in the frame the point is reached";
            EXPECT_EQ(calls(hover_float), 0u);
            EXPECT_EQ(s.arg(1), 3000u);
        } else {
            EXPECT_EQ(s.arg(1), 5000u);
            EXPECT_EQ(s.arg(2), static_cast<uint32_t>(-6000));
            EXPECT_EQ(calls(hover_float), 1u);
            EXPECT_EQ(pos(0), 1030);
            EXPECT_EQ(pos(2), 1960);
        }
    }
}

TEST_F(HoverTest, ArrivalInsideTheSquaredDistanceOrOnTheGround) {
    const struct {
        uint16_t mode;
        int16_t tx, tz;
        int32_t d;
        uint32_t ground, arrived;
    } cases[] = {
        {1, 1300, 2400, 500, 0, 0},     // 300^2 + 400^2 = 500^2: not arrived
        {1, 1300, 2400, 501, 0, 1},
        {1, 1300, 2400, -501, 0, 1},
        {1, 1299, 2400, 500, 0, 1},
        {0, 0, 0, 500, 0, 0},
        {0, 0, 0, 500, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.tx << " " << c.d);
        place(1, kSetUp, c.mode);
        set16(actor + actor_rec::target, c.tx);
        set16(actor + kTargetZ, c.tz);
        ground(1, 10000);
        svc->answer(res_check_actor_ground, {c.ground});
        forget();
        EXPECT_EQ(h.call(hover_arrival, {actor, static_cast<uint32_t>(c.d)}), c.arrived);
        EXPECT_EQ(state(), c.arrived ? 2 : 1);
        EXPECT_EQ(calls(hover_float), c.mode ? 0u : 1u);
        EXPECT_EQ(calls(res_check_actor_ground), c.mode ? 0u : 1u);
    }
}

TEST_F(HoverTest, ChargeSetsTheSpeedMovesAndTestsAtThatDistance) {
    place(3, kSetUp, 1);
    set16(actor + actor_rec::vel, -30);
    set16(actor + kVelZ, 20);
    set16(actor + actor_rec::target, 1000 - 30 + 60);
    set16(actor + kTargetZ, 2000 + 20);
    EXPECT_EQ(h.call(hover_charge, {actor, 0x12340041}), 1u);   // 60 < 65
    EXPECT_EQ(h.calls_to(res_set_actor_speed).at(0).arg(1), 0x41u);
    EXPECT_EQ(h.calls_to(hover_arrival).at(0).arg(1), 0x41u);
    EXPECT_EQ(pos(0), 970);
    EXPECT_EQ(pos(2), 2020);
    EXPECT_EQ(state(), 2);
}

}  // namespace
