// The wander actor's update routine, set-up, contact check, knock-down entry and its roam,
// sidestep and rest steps, each run through the reference host on the actor library.
#include <cstdint>
#include <vector>

#include "guest/area10/wander.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area10/wander_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area10;
using namespace wandertest;

namespace {

constexpr uint32_t kSphere = 0x801E0000;   // a body the actor's last sphere is taken to be

TEST_F(WanderTest, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {wander_root, {0x8013E8E4, 0x8013E900, 0x8013E9A4, 0x8013E9AC, 0x8013E9B4, 0x8013E9E8, 0x8013E9F0,
                       0x8013E9F8, 0x8013EA00, 0x8013EA08, 0x8013EA4C, 0x8013EA54, 0x8013EA60, 0x8013EA9C,
                       0x8013EAE8}},
        {wander_setup, {}},
        {wander_contact, {0x8013E420, 0x8013E430, 0x8013E484, 0x8013E4A8, 0x8013E4BC, 0x8013E4C4, 0x8013E4FC,
                          0x8013E504}},
        {wander_knock_down, {}},
        {wander_roam, {0x8013E534, 0x8013E66C}},
        {wander_rest, {0x8013E694, 0x8013E6B0}},
        {wander_sidestep, {0x8013E7D4, 0x8013E80C}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013E8E4, wander_root, 0x8013E8E4);
    expect_refused_entry(h, wander_sidestep, 0x8013E6E8, wander_sidestep);
}

// ---- update routine ----

TEST_F(WanderTest, SetUpOnceThenTheStateOfThePlacement) {
    place(1, 0x00011000 | 0x40);
    update();
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 50);
    EXPECT_EQ(s16(actor + actor_rec::radius), 50);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0x600);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8204);
    EXPECT_EQ(s16(actor + actor_rec::height), 60);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 2);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 0);
    EXPECT_EQ(s16(actor + actor_rec::speed), 35);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), first_frame(0));
    EXPECT_EQ(flags(), 0x00200000u | 0x40 | kSetUp) << "bits 12 and 16 cleared, 21 and 3 set";
    EXPECT_EQ(state(), 1) << "the set-up writes no state";
    ASSERT_EQ(calls(res_actor_begin_frame), 1u);
    EXPECT_EQ(h.calls_to(res_actor_begin_frame)[0].arg(1), 50u) << "the radius the set-up wrote";
    EXPECT_EQ(calls(wander_roam), 1u) << "state 1 roams in the set-up's frame";
    update();
    EXPECT_EQ(calls(wander_setup), 1u);
}

TEST_F(WanderTest, SuspendedFramesSpinOrHoldAndDoNothingElse) {
    const struct {
        uint32_t flags;
        int16_t spin, spun;
    } cases[] = {
        {0, 3800, 144},          // 4240 rem 4096
        {0, 3655, 4095},         // the last sum below a turn
        {0, 3656, 0},            // a whole turn
        {0, -500, -60},          // the remainder follows the sign of the sum
        {0, -4536, 0},
        {0x00C00000, 0, 440},
        {kNoSpin | 0x00C00000, 3800, 3800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " spin " << c.spin);
        place(1, kSetUp | kHit | c.flags);
        set16(actor + actor_rec::work_d4, c.spin);
        svc->report(actor, {1, false, 11});
        forget();
        update();
        EXPECT_EQ(s16(actor + actor_rec::work_d4), c.spun);
        const uint32_t spinning = (c.flags & kNoSpin) ? 0 : 0x00400000u;
        EXPECT_EQ(flags(), kSetUp | kHit | (c.flags & kNoSpin) | spinning);
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame})) << "no hit answer, contact or state work";
        EXPECT_EQ(calls(wander_contact), 0u);
    }
}

TEST_F(WanderTest, HitAnsweredThenContactAndStateWorkInTheSameFrame) {
    place(1, kSetUp | kHit | 0x40);
    update();
    EXPECT_EQ(flags(), kSetUp | 0x40u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{21}));
    ASSERT_EQ(calls(res_actor_take_hit), 1u);
    EXPECT_EQ(h.calls_to(res_actor_take_hit)[0].arg(0), actor);
    EXPECT_EQ(calls(wander_contact), 1u);
    EXPECT_EQ(calls(wander_roam), 1u);
    const auto order = h.call_sequence();
    EXPECT_EQ(order.front(), res_actor_begin_frame);
    EXPECT_EQ(order[1], res_play_actor_sound);
    EXPECT_EQ(order[2], res_actor_take_hit);
    EXPECT_EQ(order[3], wander_contact);
}

TEST_F(WanderTest, DispatchRunsOnlyStatesOneToFive) {
    const struct {
        uint8_t state;
        uint32_t step;       // the step routine called, 0 = none
        bool contact;
    } cases[] = {
        {0, 0, true}, {1, wander_roam, true}, {2, wander_sidestep, true}, {4, wander_rest, true},
        {6, 0, true}, {7, 0, true}, {255, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state));
        place(c.state, kSetUp);
        h.write16(actor + actor_rec::move_result, 3);
        svc->otherwise[res_test_player_in_reach] = 1;
        forget();
        update();
        EXPECT_EQ(calls(wander_contact), 1u);
        for (uint32_t step : {wander_roam, wander_sidestep, wander_rest})
            EXPECT_EQ(calls(step), step == c.step ? 1u : 0u) << hex8(step);
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(WanderTest, TableWordOutsideTheCasesLeavesToThatPc) {
    constexpr uint32_t elsewhere = 0x80150000;
    h.ends_run_at(elsewhere);
    h.write32(area10_wander_state_table + 4 * 2, elsewhere);
    place(3, kSetUp);
    update();
    EXPECT_EQ(calls(elsewhere), 1u);
}

TEST_F(WanderTest, DownUntilTheLastFrameOfAnimation1ThenRest) {
    const struct {
        uint16_t frame;
        uint8_t state, anim;
        uint16_t after;
    } cases[] = {
        {last_frame(1) - 1, 3, 1, last_frame(1) - 1},
        {last_frame(1), 4, 2, first_frame(2)},
        {last_frame(1) + 1, 4, 2, first_frame(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        place(3, kSetUp);
        set_anim(1, c.frame);
        update();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.after);
    }
}

TEST_F(WanderTest, RestUntilThePlayerLeavesTheReachThenGetUp) {
    place(4, kSetUp);
    set_anim(2, first_frame(2) + 5);
    svc->answer(res_test_actor_distance, {1, 1, 1, 1});
    svc->answer(res_test_player_in_reach, {1});
    update();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(s16(actor + actor_rec::height), -60);
    EXPECT_EQ(flags(), kSetUp | kLying);
    ASSERT_EQ(calls(res_test_player_in_reach), 1u);
    EXPECT_EQ(h.calls_to(res_test_player_in_reach)[0].arg(1), 512u);
    update();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(anim(), 3);
    EXPECT_EQ(frame(), first_frame(3));
    EXPECT_EQ(s16(actor + actor_rec::height), 60);
    EXPECT_EQ(flags(), kSetUp);
}

TEST_F(WanderTest, GetUpAtTheEndOfAnimation3StartsTheGait) {
    place(5, kSetUp);
    set16(actor + actor_rec::speed, 20);
    set_anim(3, last_frame(3) - 1);
    update();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(calls(res_start_actor_speed), 0u);
    set_anim(3, last_frame(3));
    update();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(anim(), 0);
    EXPECT_EQ(frame(), first_frame(0));
    ASSERT_EQ(calls(res_start_actor_speed), 1u);
    const CallRecord c = h.calls_to(res_start_actor_speed)[0];
    EXPECT_EQ(c.arg(0), actor);
    EXPECT_EQ(c.arg(1), 20u);
    EXPECT_EQ(c.arg(2), 1024u);
}

// ---- contact check and knock-down ----

TEST_F(WanderTest, ContactByStateStruckSphereAndLinkKind) {
    const struct {
        const char* what;
        uint8_t state;
        bool struck;
        uint32_t link;
        uint32_t lying;      // flags bit 7
        uint8_t after;
        bool sphere, knock_sound, idle;
    } cases[] = {
        {"state 6 ignores everything", 6, true, 11, 0, 6, false, false, false},
        {"roaming: a fresh sphere", 1, false, 0, 0, 1, true, false, false},
        {"roaming, link 11: sphere, then down", 2, false, 11, 0, 3, true, true, false},
        {"roaming, link 10", 2, false, 10, 0, 2, true, false, false},
        {"struck while roaming: down, then lying", 1, true, 0, 0, 3, false, false, false},
        {"struck with link 11: down, then the idle calls", 1, true, 11, 0, 3, false, false, true},
        {"state 0, link 11: down without a sphere", 0, false, 11, 0, 3, false, true, false},
        {"state 7, link 11", 7, false, 11, 0, 3, false, true, false},
        {"lying, link 11, bit 7 clear", 4, false, 11, 0, 4, false, false, true},
        {"lying, link 11, bit 7 set", 5, false, 11, kLying, 5, false, false, false},
        {"lying, link 12", 3, false, 12, 0, 3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.state, kSetUp | c.lying);
        h.write32(actor + actor_rec::sphere, kSphere);
        svc->touching.clear();
        if (c.struck) svc->touching.insert(kSphere);
        set_link(c.link);
        forget();
        h.call(wander_contact, {actor});
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(calls(res_actor_sphere_contact), c.state == 6 ? 0u : 1u);
        EXPECT_EQ(svc->spheres.size(), c.sphere ? 1u : 0u);
        if (c.sphere) {
            const auto& s = svc->spheres[0];
            EXPECT_EQ(s.radius, 100);
            EXPECT_EQ(s.at.x, 1000);
            EXPECT_EQ(s.at.y, -300);
            EXPECT_EQ(s.at.z, 2000);
            EXPECT_EQ(s.class_a, 0u);
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
        }
        EXPECT_EQ(sounds_of(*svc, actor, 103), c.knock_sound ? 1u : 0u);
        EXPECT_EQ(calls(res_spawn_actor_burst_b), c.knock_sound ? 1u : 0u);
        EXPECT_EQ(calls(res_return_actor_idle), c.idle ? 1u : 0u);
        EXPECT_EQ(calls(res_reset_actor_action), c.idle ? 1u : 0u);
    }
}

TEST_F(WanderTest, SphereTakesTheLowHalvesAndTheClassWords) {
    place(1, kSetUp);
    put3(actor + actor_rec::pos, 0x12348000, 0x7FFF, -70000);
    h.write16(actor + actor_rec::hit_class, 0x600);
    h.write16(actor + actor_rec::hit_class_b, 0x8204);
    h.call(wander_contact, {actor});
    const CallRecord c = h.calls_to(res_actor_add_sphere).at(0);
    EXPECT_EQ(c.arg(2), 0xFFFF8000u);
    EXPECT_EQ(c.arg(3), 0x7FFFu);
    EXPECT_EQ(c.arg(4), static_cast<uint32_t>(static_cast<int16_t>(-70000 & 0xFFFF)));
    EXPECT_EQ(c.arg(5), 0x600u);
    EXPECT_EQ(c.arg(6), 0xFFFF8204u);
}

TEST_F(WanderTest, KnockDownStartsAnimation1TenFramesInWithTheSlowGait) {
    const struct {
        uint16_t first;
        uint16_t frame;
    } cases[] = {{100, 110}, {0xFFFA, 4}};
    for (const auto& c : cases) {
        place(3, kSetUp);
        h.write16(anims + anim_entry::size + anim_entry::first, c.first);
        set16(actor + actor_rec::speed, 35);
        for (uint32_t k = 0; k < 3; ++k) set16(actor + actor_rec::vel + 2 * k, 7);
        set_anim(2, 250);
        h.call(wander_knock_down, {actor});
        EXPECT_EQ(state(), 3);
        EXPECT_EQ(anim(), 1);
        EXPECT_EQ(frame(), c.frame);
        EXPECT_EQ(s16(actor + actor_rec::speed), 20);
        for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(s16(actor + actor_rec::vel + 2 * k), 0);
    }
}

// ---- roam ----

TEST_F(WanderTest, RoamDrawsTurnStopAndGait) {
    const struct {
        const char* what;
        bool d1, d2, d3;
        int16_t speed, vx, vy, vz;
        int16_t speed_after, vx_after, vy_after, vz_after;
    } cases[] = {
        {"no draw hits", false, false, false, 35, 3, 7, 4, 35, 3, 7, 4},
        {"turn about", true, false, false, 35, 3, 7, -4, 35, -3, 7, 4},
        {"stop", false, true, false, 35, 3, 7, 4, 35, 0, 0, 0},
        {"slow to fast doubles x and z", false, false, true, 20, 3, 7, -4, 35, 6, 7, -8},
        {"fast to slow below 26 keeps the velocity", false, false, true, 35, 3, 7, 4, 20, 3, 7, 4},
        {"fast to slow at 26 halves it", false, false, true, 35, 5, 7, 1, 20, 2, 7, 0},
        {"halving shifts arithmetically", false, false, true, 35, -3, 7, -5, 20, -2, 7, -3},
        {"any gait but 20 counts as fast", false, false, true, 50, 0, 0, 0, 20, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t seed = seed_for(c.d1, c.d2, c.d3);
        h.write16(gv_rand_seed, seed);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + actor_rec::vel, c.vx);
        set16(actor + kVelY, c.vy);
        set16(actor + kVelZ, c.vz);
        forget();
        h.call(wander_roam, {actor});
        EXPECT_EQ(s16(actor + actor_rec::speed), c.speed_after);
        EXPECT_EQ(s16(actor + actor_rec::vel), c.vx_after);
        EXPECT_EQ(s16(actor + kVelY), c.vy_after);
        EXPECT_EQ(s16(actor + kVelZ), c.vz_after);
        EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(seed, 3));
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_apply_actor_speed, res_apply_actor_velocity}));
        EXPECT_EQ(h.calls_to(res_apply_actor_speed)[0].arg(1), static_cast<uint32_t>(static_cast<int32_t>(c.speed)));
        EXPECT_EQ(h.calls_to(res_apply_actor_speed)[0].arg(2), 1024u);
        EXPECT_EQ(h.calls_to(res_apply_actor_velocity)[0].arg(0), actor);
        EXPECT_EQ(h.calls_to(res_apply_actor_velocity)[0].arg(1), 20u);
    }
}

TEST_F(WanderTest, RoamFromSeedZeroHitsAllThree) {
    h.write16(gv_rand_seed, 0);
    set16(actor + actor_rec::speed, 35);
    set16(actor + actor_rec::vel, 3);
    set16(actor + kVelZ, 4);
    h.call(wander_roam, {actor});
    EXPECT_EQ(h.read16(gv_rand_seed), 31);
    EXPECT_EQ(s16(actor + actor_rec::speed), 20);
    EXPECT_EQ(s16(actor + actor_rec::vel), 0);
}

TEST_F(WanderTest, RoamSidestepsOnlyOnANonZeroLowHalf) {
    const struct {
        uint32_t answer;
        uint8_t state;
    } cases[] = {{0, 1}, {1, 2}, {0x10000, 1}, {0x18000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        place(1, kSetUp);
        h.write16(gv_rand_seed, seed_for(false, false, false));
        svc->answer(res_apply_actor_speed, {c.answer});
        forget();
        h.call(wander_roam, {actor});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(calls(res_apply_actor_velocity), 1u) << "the draws and the velocity run either way";
    }
}

// ---- sidestep ----

TEST_F(WanderTest, SidestepAcrossTheDirectionByMoveResult) {
    const struct {
        const char* what;
        int16_t speed, m, side, wx, wz;
        int32_t dx, dz;
    } cases[] = {
        {"full step at 11", 20, 11, 1, 4096, 0, 0, -40},
        {"10 still shortens (to the full length)", 20, 10, 1, 4096, 0, 0, -40},
        {"9 shortens", 20, 9, 1, 4096, 0, 0, -36},
        {"5 halves", 20, 5, 1, 4096, 0, 0, -20},
        {"negative: the other way", 20, -5, 1, 4096, 0, 0, 20},
        {"the quotient toward zero", 7, -3, 1, 4096, 0, 0, 4},
        {"along z on the > 0 side", 20, 11, 1, 0, 4096, 40, 0},
        {"work_b2 0 is the other side", 20, 11, 0, 4096, 0, 0, 40},
        {"negative work_b2", 20, 11, -3, 0, 4096, -40, 0},
        {"> 0 side rounds the negation down", 1, 11, 1, 1, 0, 0, -1},
        {"<= 0 side rounds the product down", 1, 11, 0, 1, 0, 0, 0},
        {"the step length as s16", 20000, 11, 1, 0, 4096, -25536, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(2, kSetUp);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + actor_rec::move_result, c.m);
        set16(actor + actor_rec::angle_base, c.side);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + kDirZ, c.wz);
        svc->answer(res_get_actor_floor, {0x1234FF00});
        forget();
        h.call(wander_sidestep, {actor});
        EXPECT_EQ(pos(0), 1000 + c.dx);
        EXPECT_EQ(pos(2), 2000 + c.dz);
        EXPECT_EQ(pos(1), -256) << "the floor's low half, sign-extended";
        EXPECT_EQ(state(), 2);
        ASSERT_EQ(calls(res_get_actor_floor), 1u);
        const CallRecord f = h.calls_to(res_get_actor_floor)[0];
        EXPECT_EQ(f.arg(0), actor);
        EXPECT_EQ(f.arg(1) | f.arg(2) | f.arg(3), 0u);
        EXPECT_EQ(h.calls_to(res_check_actor_ground).at(0).arg(1), 0u);
    }
}

TEST_F(WanderTest, SidestepEndsOnMoveResultZeroOrStaysOnARefusedStep) {
    place(2, kSetUp);
    set16(actor + actor_rec::speed, 20);
    set16(actor + actor_rec::work_vec, 4096);
    set16(actor + actor_rec::move_result, 0);
    h.call(wander_sidestep, {actor});
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(routines().empty());
    EXPECT_EQ(pos(0), 1000);

    place(2, kSetUp);
    set16(actor + actor_rec::speed, 20);
    set16(actor + actor_rec::work_vec, 4096);
    set16(actor + actor_rec::move_result, 11);
    svc->answer(res_check_actor_ground, {1});
    forget();
    h.call(wander_sidestep, {actor});
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_check_actor_ground}));
    EXPECT_EQ(pos(0), 1000);
    EXPECT_EQ(pos(1), -300);
    EXPECT_EQ(pos(2), 2000);
    EXPECT_EQ(state(), 2);
}

// ---- rest ----

TEST_F(WanderTest, RestHeightAndMarkFromTheTwoRanges) {
    const struct {
        uint32_t near, mark;
        int16_t height;
        bool lying;
    } cases[] = {{1, 1, -60, true}, {0, 0, 60, false}, {1, 0, -60, false}, {0, 1, 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << c.mark);
        place(4, kSetUp | 0x40000 | (c.lying ? 0 : kLying));
        svc->answer(res_test_actor_distance, {c.near, c.mark});
        forget();
        h.call(wander_rest, {actor});
        EXPECT_EQ(s16(actor + actor_rec::height), c.height);
        EXPECT_EQ(flags(), kSetUp | 0x40000u | (c.lying ? kLying : 0));
        EXPECT_EQ(args(res_test_actor_distance, 1), (std::vector<uint32_t>{150, 100}));
        EXPECT_EQ(args(res_test_actor_distance, 0), (std::vector<uint32_t>{actor, actor}));
    }
}

}  // namespace
