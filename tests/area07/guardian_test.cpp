// area07's guardian: its update routine's frame (set-up, removal, suspension, dispatch, the
// common tail) and its 23 state steps, one case table per group of states.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area07/guardian_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using V = std::vector<uint32_t>;

TEST_F(GuardianTest, ExportsTheUpdateRoutineWithItsCasesAndReturnPoints) {
    std::vector<uint32_t> wrappers(std::begin(kGuardianCases), std::end(kGuardianCases));
    for (uint32_t w : {0x8013FB68u, 0x8013FB9Cu, 0x8013FBB4u, 0x8013FBD4u, 0x8013FC18u, 0x8013FC34u, 0x8013FC7Cu,
                       0x8013FC90u, 0x8013FCCCu, 0x8013FCDCu, 0x8013FCE8u, 0x8013FCF0u, 0x8013FD90u, 0x8013FD9Cu,
                       0x8013FDA8u, 0x8013FDB8u, 0x8013FDD0u, 0x8013FE0Cu, 0x8013FE20u, 0x8013FE40u, 0x8013FE78u,
                       0x8013FE90u, 0x8013FED0u, 0x8013FED8u, 0x8013FEF8u, 0x8013FF4Cu, 0x8013FF70u, 0x8013FF7Cu,
                       0x8013FF94u, 0x8013FFA8u, 0x8013FFB8u, 0x8013FFD8u, 0x80140008u, 0x80140014u, 0x80140024u,
                       0x80140088u, 0x80140098u, 0x801400F4u, 0x8014014Cu, 0x80140174u, 0x80140190u, 0x801401ACu,
                       0x8014021Cu, 0x80140224u, 0x80140274u, 0x801402C0u, 0x801402C8u, 0x80140314u, 0x8014031Cu,
                       0x80140324u, 0x80140348u, 0x8014037Cu, 0x80140394u, 0x801403ECu, 0x80140408u, 0x80140424u,
                       0x80140434u, 0x80140440u, 0x80140464u, 0x801404B0u, 0x801404BCu, 0x8014055Cu, 0x8014057Cu,
                       0x80140584u, 0x801405C8u, 0x80140614u, 0x80140620u, 0x80140628u, 0x80140630u, 0x801406C8u,
                       0x801406DCu, 0x80140700u, 0x80140724u, 0x80140738u, 0x80140778u, 0x80140868u, 0x80140870u,
                       0x801408E8u, 0x80140974u, 0x801409C8u, 0x801409D8u, 0x801409E0u, 0x80140A08u, 0x80140A30u,
                       0x80140A3Cu, 0x80140A60u, 0x80140AA8u, 0x80140AB4u, 0x80140ACCu, 0x80140AD4u, 0x80140AF8u,
                       0x80140B68u, 0x80140B78u, 0x80140B88u, 0x80140B94u, 0x80140BA4u, 0x80140BACu, 0x80140BB4u,
                       0x80140BBCu})
        wrappers.push_back(w);
    ASSERT_EQ(wrappers.size(), 122u);
    expect_exports(*module, {guardian_root, wrappers});
}

// ---- the frame ----

TEST_F(GuardianTest, FirstFrameSetsUpThenRunsStateOneInTheSameCall) {
    guardian(0, 0, 0);
    h.write32(a + actor_rec::flags, 0x10);
    h.write16(a + actor_rec::radius, 0);
    in_home_range(0);
    svc->otherwise[res_test_player_near_point] = 1;   // the player not near: state 1 stays
    step();
    EXPECT_EQ(count(guardian_setup), 1u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(anim(), 9u);
    EXPECT_EQ(frame(), first_frame(9));
    EXPECT_EQ(flags(), 0x10u | 0x8u | 0x01202000u) << "bit 3 and the set-up's bits 13, 21 and 24";
    EXPECT_EQ(args_of(res_actor_begin_frame, 1), (V{0xC8})) << "the radius the set-up wrote";
    EXPECT_EQ(count(res_test_player_near_point), 1u) << "state 1 ran";
    EXPECT_TRUE(tail_ran());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    h.write8(a + actor_rec::anim, 4);
    step();
    EXPECT_EQ(count(guardian_setup), 0u);
    EXPECT_EQ(anim(), 4u) << "set up already: nothing restarted";
}

TEST_F(GuardianTest, RemovalAndSuspensionEndTheFrameEarly) {
    struct Case { uint8_t event, suspend; uint32_t only; };
    for (const Case& c : {Case{4, 0, res_remove_actor}, Case{4, 1, res_remove_actor}, Case{0, 1, suspended_blink},
                          Case{3, 2, suspended_blink}}) {
        SCOPED_TRACE(testing::Message() << int(c.event) << " " << int(c.suspend));
        guardian(4, 0, 0);
        h.write8(a + actor_rec::event, c.event);
        svc->report(a, {.suspend = c.suspend});
        step();
        EXPECT_EQ(callees(), (V{res_actor_begin_frame, c.only}));
        if (c.only == res_remove_actor) { EXPECT_EQ(args_of(res_remove_actor, 1), (V{1})); }
        EXPECT_EQ(state(), 4u);
    }
}

TEST_F(GuardianTest, StatesOutsideTheTableRunOnlyTheTail) {
    for (uint8_t s : {0, 24, 255}) {
        SCOPED_TRACE(int(s));
        guardian(s, 0, 0);
        step();
        EXPECT_EQ(calls_before_tail(), (V{res_actor_begin_frame}));
        EXPECT_TRUE(tail_ran());
        EXPECT_EQ(state(), s);
    }
}

TEST_F(GuardianTest, TableWordOutsideTheCasesLeavesToTheHost) {
    constexpr uint32_t elsewhere = 0x801D6100;
    guardian(1, 9, first_frame(9));
    h.write32(guardian_state_table, elsewhere);
    h.stand_in(elsewhere, [this](Host& host) {        // back into the routine past the dispatch
        host.write8(a + actor_rec::state, 0);
        host.jump(guardian_common_tail);
    }, "elsewhere");
    step();
    EXPECT_EQ(calls_before_tail(), (V{res_actor_begin_frame, elsewhere}));
    EXPECT_TRUE(tail_ran());
}

// ---- 1 wait_home, 2 opening_charge, 3 opening_recover ----

TEST_F(GuardianTest, WaitHomeStartsTheOpeningChargeByPointTestAndHeight) {
    struct Case { uint32_t near; int32_t player_y; bool charge; };
    for (const Case& c : {Case{0, -500 + 199, true}, Case{0, -500 + 200, false}, Case{0, -500 - 5000, true},
                          Case{1, -500, false}}) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.player_y);
        guardian(1, 9, first_frame(9) + 7);
        h.write32(a + actor_rec::flags, 9);
        set_player(0, c.player_y, 0);
        svc->answer(res_test_player_near_point, {c.near});
        step();
        const auto near = svc->of(res_test_player_near_point);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(V(near[0].args.begin() + 1, near[0].args.begin() + 5), (V{1000, static_cast<uint32_t>(-500), 2000, 0x600}));
        EXPECT_EQ(state(), c.charge ? 2u : 1u);
        EXPECT_EQ(frame(), c.charge ? first_frame(9) : first_frame(9) + 7);
        EXPECT_EQ(count(charge_speed), c.charge ? 1u : 0u);
        EXPECT_EQ(flags(), c.charge ? 8u : 9u);
        if (c.charge) { EXPECT_EQ(h.read16(a + actor_rec::speed), 0x2A8u); }
        EXPECT_TRUE(tail_ran());
    }
}

TEST_F(GuardianTest, OpeningChargeRunsWithItsSphereUntilTheRunEnds) {
    for (uint32_t over : {0u, 1u}) {
        SCOPED_TRACE(over);
        guardian(2, 9, first_frame(9));
        h.write32(a + actor_rec::flags, 9);
        charge_over(over);
        step();
        EXPECT_EQ(h.calls_to(target_step).at(0).a[1], static_cast<uint32_t>(-10));
        EXPECT_EQ(count(attack_sphere), over ? 0u : 1u);
        EXPECT_EQ(state(), over ? 3u : 2u);
        EXPECT_EQ(anim(), over ? 10u : 9u);
        EXPECT_EQ(frame(), over ? first_frame(10) : first_frame(9));
        EXPECT_EQ(flags(), over ? 8u : 9u);
    }
}

TEST_F(GuardianTest, OpeningRecoverWalksAtTheAnimationsEnd) {
    for (uint16_t f : {uint16_t(last_frame(10) - 1), last_frame(10)}) {
        SCOPED_TRACE(f);
        guardian(3, 10, f);
        step();
        EXPECT_EQ(calls_before_tail(), (V{res_actor_begin_frame, anim_start_pair, res_apply_actor_rate,
                                          res_apply_actor_velocity}));
        EXPECT_EQ(args_of(res_apply_actor_rate, 1), (V{8}));
        const bool ended = f == last_frame(10);
        EXPECT_EQ(state(), ended ? 4u : 3u);
        EXPECT_EQ(anim(), ended ? 0u : 10u);
        EXPECT_EQ(frame(), ended ? first_frame(0) : f);
    }
}

// ---- 4 walk ----

TEST_F(GuardianTest, WalkPlaysItsStepSoundTwoFramesIntoEachHalfCycle) {
    // Animation 0 runs 0..40 (h = 20); the odd entries make h 0 and -1.
    struct Case { uint16_t first, last, frame; bool sound; };
    for (const Case& c : {Case{0, 40, 2, true}, Case{0, 40, 22, true}, Case{0, 40, 3, false}, Case{0, 40, 21, false},
                          Case{0, 40, 20, false}, Case{50, 51, 52, true}, Case{50, 51, 53, false},
                          Case{50, 48, 52, false}, Case{50, 48, 50, false}}) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " @" << c.frame);
        guardian(4, 0, c.frame);
        h.write16(anims, c.first);
        h.write16(anims + 2, c.last);
        step();
        EXPECT_EQ(args_of(res_play_actor_sound, 1), c.sound ? V{0xA9} : V{});
        EXPECT_EQ(count(res_set_actor_motion_mode), c.sound ? 1u : 0u);
        EXPECT_EQ(state(), 4u);
    }
}

TEST_F(GuardianTest, WalkChoosesBetweenHomeStopChargeAndSwipe) {
    struct Case { uint32_t ground, home, view, near, close; uint8_t to; std::vector<uint32_t> calls; };
    const uint32_t bf = res_actor_begin_frame, cg = res_check_actor_ground, hr = near_home,
                   st = res_steer_actor_to_point, ra = res_apply_actor_rate, vw = res_test_player_in_view,
                   np = res_test_player_near_point, tm = res_run_actor_timer, sd = res_play_actor_sound,
                   av = res_apply_actor_velocity;
    for (const Case& c : {Case{1, 1, 0, 0, 0, 4, {bf, cg, hr, st, av}}, Case{1, 0, 1, 1, 1, 23, {bf, cg, hr, av}},
                          Case{0, 0, 0, 1, 1, 4, {bf, cg, ra, vw, av}}, Case{0, 0, 1, 1, 1, 19, {bf, cg, ra, vw, np, tm, av}},
                          Case{0, 0, 1, 0, 0, 4, {bf, cg, ra, vw, np, vw, av}},
                          Case{0, 0, 1, 0, 1, 9, {bf, cg, ra, vw, np, vw, sd, av}}}) {
        SCOPED_TRACE(testing::Message() << "to " << int(c.to));
        guardian(4, 0, 7);
        h.write32(a + actor_rec::flags, 9);
        h.write16(a + actor_rec::move_result, 5);
        h.write16(a + actor_rec::turn_rate, 0x16);
        in_home_range(c.home);
        svc->answer(res_check_actor_ground, {c.ground});
        svc->answer(res_test_player_in_view, {c.view, c.close});
        svc->answer(res_test_player_near_point, {c.near});
        step();
        EXPECT_EQ(calls_before_tail(), c.calls);
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(args_of(res_check_actor_ground, 1), (V{static_cast<uint32_t>(-100)}));
        if (c.to == 23 || c.to == 19) {
            EXPECT_EQ(anim(), 10u);
            EXPECT_EQ(frame(), last_frame(10) - 1u);
            EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x5Bu);
        }
        if (c.to == 19) { EXPECT_EQ(h.read8(a + actor_rec::hit_count), 60u); }
        if (c.to == 9) {
            EXPECT_EQ(anim(), 6u);
            EXPECT_EQ(frame(), first_frame(6));
            EXPECT_EQ(h.read16(a + actor_rec::move_result), 0u);
            EXPECT_EQ(flags(), 8u);
            EXPECT_EQ(args_of(res_play_actor_sound, 1), (V{0x53}));
        }
        if (c.to == 4) { EXPECT_EQ(flags(), 9u); }
        if (c.home && c.ground) {
            EXPECT_EQ(args_of(st, 1), (V{1000}));
            EXPECT_EQ(args_of(st, 2), (V{2000}));
            EXPECT_EQ(args_of(st, 3), (V{8}));
        }
        const auto views = svc->of(vw);
        if (!views.empty()) { EXPECT_EQ(V(views[0].args.begin() + 1, views[0].args.begin() + 4), (V{0xB4, 0, 0})); }
        if (views.size() > 1) { EXPECT_EQ(V(views[1].args.begin() + 1, views[1].args.begin() + 4), (V{0x78, 0x804, 0x200})); }
        const auto near = svc->of(np);
        if (!near.empty()) {
            EXPECT_EQ(V(near[0].args.begin() + 1, near[0].args.begin() + 5), (V{1000, static_cast<uint32_t>(-500), 2000, 0x400}));
        }
    }
}

// ---- 23 stop_walk, 22 wait_here ----

TEST_F(GuardianTest, StopWalkRunsAnimationTenBackThenStands) {
    // The resident step adds 1, the step takes 3: 2 back a frame; below first + 20 it stands.
    struct Case { uint16_t frame; bool stands; };
    for (const Case& c : {Case{first_frame(10) + 22, false}, Case{first_frame(10) + 21, true}}) {
        SCOPED_TRACE(c.frame);
        guardian(23, 10, c.frame);
        step();
        EXPECT_EQ(state(), c.stands ? 22u : 23u);
        EXPECT_EQ(anim(), c.stands ? 9u : 10u);
        EXPECT_EQ(frame(), c.stands ? first_frame(9) : c.frame - 2u);
    }
}

TEST_F(GuardianTest, WaitHerePuffsAndShootsByTheFrameCounter) {
    struct Case { uint32_t count; uint32_t first_test, second_test; std::vector<uint32_t> calls; uint32_t puff; };
    const uint32_t hr = near_home;
    for (const Case& c : {Case{120, 0, 0, {hr, hr, twin_shot}, 0}, Case{61, 0, 0, {hr, hr, step_pair}, 1},
                          Case{9, 0, 0, {hr, hr, step_pair}, 9}, Case{10, 0, 0, {hr, hr}, 0},
                          Case{59, 0, 0, {hr, hr}, 0}, Case{0xFFFFFFFF, 0, 0, {hr, hr}, 0},
                          Case{60, 0, 1, {hr, hr}, 0}}) {
        SCOPED_TRACE(c.count);
        guardian(22, 9, first_frame(9));
        h.write32(kFrameCount, c.count);
        in_home_range(c.first_test);
        svc->answer(res_test_player_near, {c.first_test, c.second_test});
        step();
        auto calls = calls_before_tail();
        calls.erase(calls.begin(), calls.begin() + 2);   // begin frame, the animation step
        EXPECT_EQ(calls, c.calls);
        if (c.puff) { EXPECT_EQ(h.calls_to(step_pair).at(0).a[1], c.puff); }
        if (!h.calls_to(twin_shot).empty()) { EXPECT_EQ(h.calls_to(twin_shot)[0].a[1], 0x122u); }
        EXPECT_EQ(anim(), 9u);
        EXPECT_EQ(state(), 22u);
    }
}

TEST_F(GuardianTest, WaitHereTurnsAndWalksWhenThePlayerComesBack) {
    guardian(22, 9, first_frame(9));
    in_home_range(1);
    step();
    EXPECT_EQ(count(near_home), 1u);
    EXPECT_EQ(count(step_pair) + count(twin_shot), 0u);
    EXPECT_EQ(anim(), 10u);
    EXPECT_EQ(frame(), first_frame(10));

    struct Case { uint8_t anim; uint16_t frame; uint8_t to; };
    for (const Case& c : {Case{10, uint16_t(last_frame(10) - 2), 22}, Case{10, uint16_t(last_frame(10) - 1), 4},
                          Case{5, 0, 22}}) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " @" << c.frame);
        guardian(22, c.anim, c.frame);
        step();
        EXPECT_EQ(state(), c.to);
        if (c.to == 4) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame(), first_frame(0));
        }
        EXPECT_EQ(count(near_home), 0u);
    }
}

// ---- 19 charge_windup, 17 charge, 18 charge_end ----

TEST_F(GuardianTest, ChargeWindupRunsBackCriesThenCountsDown) {
    struct Case { uint8_t anim; uint16_t frame; uint8_t count; uint8_t to; bool cry, stepped, timed; };
    for (const Case& c : {Case{10, uint16_t(first_frame(10) + 22), 30, 19, false, true, false},
                          Case{10, uint16_t(first_frame(10) + 21), 30, 19, true, true, false},
                          Case{9, first_frame(9), 21, 19, false, true, true},
                          Case{9, first_frame(9), 20, 19, false, false, true},
                          Case{9, first_frame(9), 1, 17, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " @" << c.frame << " count " << int(c.count));
        guardian(19, c.anim, c.frame);
        h.write8(a + actor_rec::hit_count, c.count);
        h.write16(a + actor_rec::move_result, 3);
        step();
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(args_of(res_play_actor_sound, 1), c.cry ? V{0x37} : c.to == 17 ? V{0xA8} : V{})
            << "the cry, or the charge speed's sound";
        EXPECT_EQ(count(res_step_actor_anim), c.stepped ? 1u : 0u);
        EXPECT_EQ(count(res_run_actor_timer), c.timed ? 1u : 0u);
        if (c.cry) {
            EXPECT_EQ(anim(), 9u);
            EXPECT_EQ(frame(), first_frame(9));
        }
        if (c.to == 17) {
            EXPECT_EQ(h.read16(a + actor_rec::speed), 0x410u);
            EXPECT_EQ(h.read16(a + actor_rec::move_result), 0u);
        }
    }
}

TEST_F(GuardianTest, ChargeRunsUntilTheGroundOrTheRunEndsIt) {
    struct Case { uint32_t ground, over; uint8_t to; bool stepped; };
    for (const Case& c : {Case{0, 0, 17, true}, Case{0, 1, 18, true}, Case{1, 0, 18, false}}) {
        SCOPED_TRACE(testing::Message() << c.ground << " " << c.over);
        guardian(17, 9, first_frame(9));
        h.write16(a + actor_rec::radius, 1);
        svc->answer(res_check_actor_ground, {c.ground});
        charge_over(c.over);
        step();
        EXPECT_EQ(args_of(res_check_actor_ground, 1), (V{0}));
        EXPECT_EQ(count(target_step), c.stepped ? 1u : 0u);
        if (c.stepped) { EXPECT_EQ(h.calls_to(target_step)[0].a[1], static_cast<uint32_t>(-30)); }
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(h.read16(a + actor_rec::radius), c.to == 18 ? 0xC8u : 1u);
        if (c.to == 18) { EXPECT_EQ(h.read8(a + actor_rec::hit_count), 90u); }
    }
}

TEST_F(GuardianTest, ChargeEndLeapsAtAPlayerInRangeOrWaits) {
    struct Case { uint8_t anim; uint16_t frame; uint8_t count; uint32_t home; uint8_t to; uint8_t anim_after; };
    for (const Case& c : {Case{9, first_frame(9), 5, 1, 18, 9}, Case{9, first_frame(9), 1, 1, 18, 10},
                          Case{9, first_frame(9), 1, 0, 22, 9}, Case{10, uint16_t(last_frame(10) - 2), 0, 0, 18, 10},
                          Case{10, uint16_t(last_frame(10) - 1), 0, 0, 12, 3}, Case{4, 0, 0, 0, 18, 4}}) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " @" << c.frame << " count " << int(c.count));
        guardian(18, c.anim, c.frame);
        h.write8(a + actor_rec::hit_count, c.count);
        in_home_range(c.home);
        step();
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(count(anim_start_pair), c.anim == 9 ? 1u : 0u);
        if (c.anim == 10) { EXPECT_EQ(frame(), c.to == 12 ? first_frame(3) : c.frame + 1u); }
        if (c.to == 12) {
            EXPECT_EQ(h.calls_to(jump_launch).at(0).a[1], 2u);
        }
        if (c.anim == 9 && c.anim_after == 10) { EXPECT_EQ(frame(), first_frame(10)); }
    }
}

// ---- 12 leap_jump, 14 leap_rise, 13 leap_hover ----

TEST_F(GuardianTest, LeapTakeOffMovesOnlyInItsLastFiveFrames) {
    struct Case { uint16_t frame; bool moves; bool ended; };
    for (const Case& c : {Case{uint16_t(last_frame(3) - 5), false, false}, Case{uint16_t(last_frame(3) - 4), true, false},
                          Case{last_frame(3), true, true}}) {
        SCOPED_TRACE(c.frame);
        guardian(12, 3, c.frame);
        set16(a + kVelY, -40);
        set_player(1300, 0, 1900);
        step();
        const V moved = {res_move_actor, twin_trail, res_turn_actor_toward};
        auto calls = calls_before_tail();
        calls.erase(calls.begin());
        if (c.ended) calls.resize(3);
        EXPECT_EQ(calls, c.moves ? moved : V{});
        EXPECT_EQ(vel_y(), c.moves ? -38 : -40);
        if (c.moves) {
            const auto t = svc->of(res_turn_actor_toward);
            EXPECT_EQ(V(t[0].args.begin() + 1, t[0].args.begin() + 5), (V{300, static_cast<uint32_t>(-100), 0, 0x5B}));
        }
        EXPECT_EQ(state(), c.ended ? 14u : 12u);
        if (c.ended) {
            expect_started_with_sound(4, 0x8D);
            EXPECT_EQ(count(loop_sound_start), 1u);
            EXPECT_EQ(args_of(res_start_loop_sound, 0), (V{0x7065})) << "the module's own loop-sound start";
        }
    }
}

TEST_F(GuardianTest, LeapRiseHoversOnceItsUpwardSpeedIsUsedUp) {
    for (int16_t v : {-3, -2}) {
        SCOPED_TRACE(v);
        guardian(14, 4, first_frame(4));
        set16(a + actor_rec::vel, 7);
        set16(a + kVelY, v);
        set16(a + kVelZ, 9);
        step();
        EXPECT_EQ(calls_before_tail(), (v == -3 ? V{res_actor_begin_frame, res_turn_actor_toward, twin_trail, res_move_actor}
                                                : V{res_actor_begin_frame, res_turn_actor_toward, twin_trail, res_move_actor,
                                                    res_run_actor_timer}));
        EXPECT_EQ(state(), v == -3 ? 14u : 13u);
        if (v == -2) {
            EXPECT_EQ(h.read8(a + actor_rec::hit_count), 45u);
            EXPECT_EQ(get16(a + actor_rec::vel), 0);
            EXPECT_EQ(vel_y(), 0);
            EXPECT_EQ(get16(a + kVelZ), 0);
        } else {
            EXPECT_EQ(vel_y(), -1);
        }
    }
}

TEST_F(GuardianTest, LeapHoverActsByTheCountdown) {
    // The count is read before the timer step lowers it.
    struct Case { uint8_t count; std::vector<uint32_t> calls; uint32_t puff; };
    const uint32_t jt = twin_trail;
    for (const Case& c : {Case{11, {jt, res_turn_actor_toward}, 0}, Case{10, {jt, twin_shot}, 0},
                          Case{9, {jt, step_pair}, 1}, Case{6, {jt, step_pair}, 4},
                          Case{5, {jt}, 0}, Case{2, {jt}, 0}, Case{0, {loop_sound_stop}, 0}}) {
        SCOPED_TRACE(int(c.count));
        guardian(13, 4, first_frame(4) + 3);
        h.write8(a + actor_rec::hit_count, c.count);
        h.write8(a + actor_rec::sound, 5);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;
        step();
        auto calls = calls_before_tail();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[1], res_step_actor_anim_to);
        EXPECT_EQ(h.calls_to(res_step_actor_anim_to)[0].a[1], last_frame(4));
        calls.erase(calls.begin(), calls.begin() + 2);
        calls.erase(std::find(calls.begin(), calls.end(), res_run_actor_timer), calls.end());
        EXPECT_EQ(calls, c.calls);
        if (c.puff) { EXPECT_EQ(h.calls_to(step_pair).at(0).a[1], c.puff); }
        if (c.count == 10) { EXPECT_EQ(h.calls_to(twin_shot).at(0).a[1], 0x1A4u); }
        if (c.count == 0) {
            EXPECT_EQ(args_of(res_stop_loop_sound, 0), (V{5}));
            EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu);
        }
    }
}

TEST_F(GuardianTest, LeapHoverFallsOntoTheFloorAfterItsCountdown) {
    // y -500, vel y 10 + 7: the next y is -483.
    struct Case { uint8_t count; int16_t floor; uint8_t to; int32_t y; };
    for (const Case& c : {Case{3, -1000, 13, -500}, Case{1, -482, 13, -483}, Case{1, -483, 13, -483},
                          Case{1, -484, 8, -484}}) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " floor " << c.floor);
        guardian(13, 4, first_frame(4));
        h.write8(a + actor_rec::hit_count, c.count);
        set16(a + kVelY, 10);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(c.floor) | 0x50000;
        step();
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(y(), c.y);
        EXPECT_EQ(vel_y(), c.count == 1 ? 17 : 10);
        EXPECT_EQ(count(res_get_actor_floor), c.count == 1 ? 1u : 0u);
        if (c.to == 8) {
            expect_started_with_sound(5, 0x95);
            EXPECT_EQ(args_of(res_set_actor_motion_mode, 1), (V{0}));
        }
    }
}

// ---- 20 recoil_start, 6 recoil_jump, 7 recoil_air, 8 land ----

TEST_F(GuardianTest, RecoilStartJumpsAtOnce) {
    guardian(20, 1, first_frame(1));
    h.write32(a + actor_rec::link, 0xB0000040);
    step();
    EXPECT_EQ(calls_before_tail(), (V{res_actor_begin_frame, res_set_object_model, jump_launch}));
    EXPECT_EQ(args_of(res_set_object_model, 1), (V{0x3F}));
    EXPECT_EQ(h.calls_to(jump_launch)[0].a[1], 5u);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 3u);
    EXPECT_EQ(h.read32(a + actor_rec::link), 0u);
    EXPECT_EQ(vel_y(), -110) << "5 x (40 + 4) / 2 up";
}

TEST_F(GuardianTest, RecoilJumpRisesInItsLastFramesThenFlies) {
    struct Case { uint16_t frame; bool rises, ended; };
    for (const Case& c : {Case{uint16_t(last_frame(3) - 5), false, false}, Case{uint16_t(last_frame(3) - 4), true, false},
                          Case{last_frame(3), true, true}}) {
        SCOPED_TRACE(c.frame);
        guardian(6, 3, c.frame);
        set16(a + kVelY, -110);
        step();
        EXPECT_EQ(y(), c.rises ? -610 : -500);
        EXPECT_EQ(vel_y(), c.rises ? -105 : -110);
        EXPECT_EQ(state(), c.ended ? 7u : 6u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), c.ended ? 1u : 0xC8u);
        if (c.ended) {
            expect_started_with_sound(4, 0x8D);
        }
    }
}

TEST_F(GuardianTest, RecoilAirSteersHomeWithItsSphereThenLands) {
    stand_in_plain_motion(h);
    for (uint16_t f : {uint16_t(last_frame(4) - 1), last_frame(4)}) {
        SCOPED_TRACE(f);
        guardian(7, 4, f);
        h.write16(a + actor_rec::radius, 1);
        set16(a + actor_rec::vel, 3);
        set16(a + kVelY, -20);
        step();
        const auto steer = svc->of(res_steer_actor_to_point);
        EXPECT_EQ(V(steer.at(0).args.begin() + 1, steer.at(0).args.begin() + 4), (V{1000, 2000, 0x1E}));
        EXPECT_EQ(vel_y(), -15);
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_TRUE(s.alt);
        EXPECT_EQ(s.radius, 0xC8);
        EXPECT_EQ(s.at.x, 1003) << "after the move";
        EXPECT_EQ(s.at.y, -520 - 0x15E);
        EXPECT_EQ(s.at.z, 2000);
        EXPECT_EQ(s.class_a, 0x801);
        EXPECT_EQ(s.class_b, 0x201);
        const bool ended = f == last_frame(4);
        EXPECT_EQ(state(), ended ? 8u : 7u);
        if (ended) {
            auto calls = calls_before_tail();
            EXPECT_EQ(V(calls.end() - 4, calls.end()), (V{res_play_actor_sound, res_set_actor_motion_mode,
                                                          res_apply_actor_velocity, landing_burst}));
            expect_started_with_sound(5, 0x95);
        }
        EXPECT_EQ(h.read16(a + actor_rec::radius), 1u) << "kept until the landing ends";
    }
}

TEST_F(GuardianTest, LandWalksWithTheBodyRadiusAtItsEnd) {
    for (uint16_t f : {uint16_t(last_frame(5) - 1), last_frame(5)}) {
        SCOPED_TRACE(f);
        guardian(8, 5, f);
        h.write16(a + actor_rec::radius, 1);
        step();
        const bool ended = f == last_frame(5);
        EXPECT_EQ(state(), ended ? 4u : 8u);
        EXPECT_EQ(anim(), ended ? 0u : 5u);
        EXPECT_EQ(frame(), ended ? first_frame(0) : f);
        EXPECT_EQ(h.read16(a + actor_rec::radius), ended ? 0xC8u : 1u);
    }
}

// ---- 9 swipe, 10 swipe_hold, 11 swipe_slam ----

TEST_F(GuardianTest, SwipeHitWindowCoversFramesTwentyOneToTwentyThree) {
    constexpr uint32_t kept = 0x801D7E00;   // the sphere of the frame before
    struct Case { uint16_t at; uint32_t flag_before; bool touching; bool window, sound, puffs; uint32_t flag_after; };
    for (const Case& c : {Case{20, 0, true, false, false, false, 0}, Case{20, 1, false, false, false, true, 1},
                          Case{21, 0, true, true, true, true, 1}, Case{22, 0, false, true, false, true, 0},
                          Case{23, 0, true, true, false, true, 1}, Case{24, 0, true, false, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "first + " << c.at << " flag " << c.flag_before);
        guardian(9, 6, first_frame(6) + c.at);
        h.write32(a + actor_rec::flags, 8 | c.flag_before);
        h.write32(a + actor_rec::sphere, kept);
        svc->touching.clear();
        if (c.touching) svc->touching.insert(kept);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(-500);
        step();
        EXPECT_EQ(args_of(res_play_actor_sound, 1), c.sound ? V{0x6D} : V{});
        EXPECT_EQ(count(res_actor_sphere_contact), c.window ? 1u : 0u);
        EXPECT_EQ(count(attach_puffs), c.puffs ? 1u : 0u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), c.window ? 1u : 0xC8u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), c.window ? swipe_body() : kept);
        EXPECT_EQ(flags(), 8u | c.flag_after);
        EXPECT_EQ(state(), 9u);
    }
}

TEST_F(GuardianTest, SwipeMovesOnlyWithinTheFloorBand) {
    struct Case { int16_t floor; bool moves; };
    for (const Case& c : {Case{-500 - 199, true}, Case{-500 - 200, false}, Case{-500 + 199, true}, Case{-500 + 200, false},
                          Case{-500, true}}) {
        SCOPED_TRACE(c.floor);
        guardian(9, 6, first_frame(6));
        set16(a + actor_rec::vel, 12);
        set16(a + kVelZ, -7);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(c.floor) | 0x70000;
        step();
        const auto f = svc->of(res_get_actor_floor);
        EXPECT_EQ(V(f.at(0).args.begin() + 1, f.at(0).args.begin() + 4), (V{12, 0, static_cast<uint32_t>(-7)}));
        EXPECT_EQ(count(res_apply_actor_velocity), c.moves ? 1u : 0u);
    }
}

TEST_F(GuardianTest, SwipeEndsInTheHoldOnlyAfterATouchDuringEventSeven) {
    struct Case { uint32_t flag; uint16_t event; uint8_t to; };
    for (const Case& c : {Case{1, 7, 10}, Case{1, 6, 4}, Case{0, 7, 4}}) {
        SCOPED_TRACE(testing::Message() << c.flag << " event " << c.event);
        guardian(9, 6, last_frame(6));
        h.write32(a + actor_rec::flags, 8 | c.flag);
        h.write16(kEventWord, c.event);
        h.write16(a + actor_rec::radius, 1);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(-500);
        step();
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(flags(), 8u);
        if (c.to == 10) {
            EXPECT_EQ(anim(), 7u);
            EXPECT_EQ(frame(), first_frame(7));
            EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x5Bu);
            EXPECT_EQ(h.read16(a + actor_rec::radius), 1u);
        } else {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame(), first_frame(0) + 20u);
            EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 0x16u);
            EXPECT_EQ(h.read16(a + actor_rec::radius), 0xC8u);
        }
    }
}

TEST_F(GuardianTest, SwipeHoldTurnsHomeThenSlams) {
    for (uint16_t f : {uint16_t(last_frame(7) - 1), last_frame(7)}) {
        SCOPED_TRACE(f);
        guardian(10, 7, f);
        h.write32(a + actor_rec::pos, 1200);
        h.write32(a + kPosZ, 0x10000 + 1500);          // only the low halfwords count
        h.write16(a + actor_rec::turn_rate, 0x33);
        set16(a + kVelY, -9);
        step();
        const auto t = svc->of(res_turn_actor_toward);
        EXPECT_EQ(V(t.at(0).args.begin() + 1, t.at(0).args.begin() + 5), (V{static_cast<uint32_t>(-200), 500, 0, 0x33}));
        EXPECT_EQ(count(attach_puffs), 1u);
        const bool ended = f == last_frame(7);
        EXPECT_EQ(state(), ended ? 11u : 10u);
        EXPECT_EQ(vel_y(), ended ? 0 : -9);
        if (ended) {
            EXPECT_EQ(anim(), 8u);
            EXPECT_EQ(frame(), first_frame(8));
        }
    }
}

TEST_F(GuardianTest, SwipeSlamMakesOneLargeSphereAheadAtFrameThirtyTwo) {
    struct Case { uint16_t at; bool puffs, sphere; };
    for (const Case& c : {Case{19, true, false}, Case{20, false, false}, Case{31, false, false}, Case{32, false, true},
                          Case{33, false, false}, Case{40, false, false}}) {
        SCOPED_TRACE(c.at);
        guardian(11, 8, first_frame(8) + c.at);
        h.write16(a + actor_rec::radius, 1);
        set16(a + actor_rec::work_vec, 4096);       // facing +x
        set16(a + actor_rec::work_vec + 4, -2048);  // and half back in z
        step();
        EXPECT_EQ(count(attach_puffs), c.puffs ? 1u : 0u);
        psxhost::Recorded<ActorService::Sphere> large{"the large spheres"};     // all but the puffs' sphere at the attached object
        for (const auto& s : svc->spheres)
            if (s.routine != res_actor_add_sphere_at) large.push_back(s);
        ASSERT_EQ(large.size(), c.sphere ? 1u : 0u);
        if (c.sphere) {
            const auto& s = large[0];
            EXPECT_EQ(s.radius, 0x12C);
            EXPECT_EQ(s.at.x, 1000 + 200);
            EXPECT_EQ(s.at.y, -500 - 0x190);
            EXPECT_EQ(s.at.z, 2000 - 100);
            EXPECT_EQ(s.class_a, 0x801);
            EXPECT_EQ(s.class_b, 0x204);
        }
        const bool ended = c.at == 40;
        EXPECT_EQ(state(), ended ? 4u : 11u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), ended ? 0xC8u : 1u);
        if (ended) { EXPECT_EQ(frame(), first_frame(0)); }
    }
}

// ---- 15 emerge_rise, 16 emerge_fall ----

TEST_F(GuardianTest, EmergeRiseClimbsAfterItsCountdownToAboveTheLimit) {
    struct Case { uint8_t count; int32_t y; uint8_t to; bool moves; };
    for (const Case& c : {Case{4, -2000, 15, false}, Case{1, -500 - 0x400, 15, true}, Case{1, -500 - 0x400 - 1, 16, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " y " << c.y);
        guardian(15, 3, first_frame(3));
        h.write8(a + actor_rec::hit_count, c.count);
        h.write32(a + kPosY, static_cast<uint32_t>(c.y));
        step();
        EXPECT_EQ(count(res_move_actor), c.moves ? 1u : 0u);
        EXPECT_EQ(count(twin_trail), c.moves ? 1u : 0u);
        EXPECT_EQ(state(), c.to);
        if (c.to == 16) { EXPECT_EQ(args_of(res_steer_actor_to_point, 3), (V{0x50})); }
    }
}

TEST_F(GuardianTest, EmergeFallLandsOrSteersHome) {
    // y -500, vel y 3 + 7: the next y is -490.
    struct Case { uint8_t count; int16_t floor; uint8_t to; bool steers; };
    for (const Case& c : {Case{5, 0, 16, false}, Case{1, -490, 16, true}, Case{1, -491, 8, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " floor " << c.floor);
        guardian(16, 3, first_frame(3) + 2);
        h.write8(a + actor_rec::hit_count, c.count);
        set16(a + kVelY, 3);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(c.floor);
        step();
        EXPECT_EQ(h.calls_to(res_step_actor_anim_to).at(0).a[1], last_frame(3));
        EXPECT_EQ(state(), c.to);
        EXPECT_EQ(count(res_steer_actor_to_point), c.steers ? 1u : 0u);
        EXPECT_EQ(count(res_move_actor), c.steers ? 1u : 0u);
        EXPECT_EQ(y(), c.to == 8 ? -491 : -500);
        if (c.to == 8) {
            expect_started_with_sound(5, 0x95);
        }
    }
}

// ---- 5 dying, 21 defeated ----

TEST_F(GuardianTest, DyingHoldsThenShowsAnimationTwoWithCircleEffects) {
    struct Case { uint8_t count; uint8_t anim; uint16_t frame; uint8_t anim_after; uint16_t frame_after; bool circles; };
    for (const Case& c : {Case{25, 4, 410, 4, 409, false}, Case{21, 4, 410, 4, 409, false},
                          Case{20, 4, 410, 2, first_frame(2), false}, Case{19, 2, first_frame(2) + 2, 2, first_frame(2) + 2, true},
                          Case{19, 2, first_frame(2) + 3, 2, first_frame(2), true}}) {
        SCOPED_TRACE(int(c.count));
        guardian(5, c.anim, c.frame);
        h.write8(a + actor_rec::hit_count, c.count);
        step();
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(count(circle_effect), c.circles ? 1u : 0u);
        EXPECT_EQ(state(), 5u);
    }
    guardian(5, 2, first_frame(2));
    h.write8(a + actor_rec::hit_count, 1);
    step();
    EXPECT_EQ(count(defeat), 1u);
    EXPECT_EQ(state(), 21u);
}

TEST_F(GuardianTest, DefeatedStepsTheDebrisUntilItsRemoval) {
    for (uint8_t n : {2, 1}) {
        SCOPED_TRACE(int(n));
        guardian(21, 2, first_frame(2));
        h.write8(a + actor_rec::hit_count, n);
        step();
        V expected{res_actor_begin_frame, debris_step, res_run_actor_timer};
        if (n == 1) expected.push_back(res_remove_actor);
        EXPECT_EQ(calls_before_tail(), expected);
        EXPECT_EQ(tail_ran(), n == 2) << "the removed guardian gets no sphere, effects or hit test";
    }
}

}  // namespace
}  // namespace area07test
