// area17's ambush actor: its update routine run one frame at a time, from the kind set-up, the
// suspended frames and the state dispatch to the block of each state with the state set.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area17/ambush_fixture.h"

namespace area17test {
namespace {

using V = std::vector<uint32_t>;
using T = std::vector<int32_t>;

class AmbushStates : public AmbushTest {
protected:
    // The attack test's answer: `starts` makes res_test_player_near_point answer 0.
    void attack(bool starts) {
        svc->answer(res_test_player_near_point, {starts ? 0u : 1u});
        svc->answer(res_test_player_in_view, {0});
    }
    // The countdown res_run_actor_timer keeps in hit_count: `left` frames before it runs out.
    void timer_left(uint8_t left) { h.write8(actor + actor_rec::hit_count, left); }
};

// ---- the frame: set-up, suspended frames, the contact hook and the dispatch ----

TEST_F(AmbushStates, SetUpRunsOnceAndTheFrameGoesOnInTheSameCall) {
    for (uint8_t st : {0, 1}) {
        SCOPED_TRACE(int(st));
        ambush(st, 0, 7, 0x00001004);
        h.write8(actor + actor_rec::hit_timer, 0);
        h.write8(actor + actor_rec::res_param2, 9);
        timer_left(3);
        step();
        EXPECT_EQ(s16(actor + actor_rec::shadow_size), 70);
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 182);
        EXPECT_EQ(h.read8(actor + actor_rec::anim2), 2u);
        EXPECT_EQ(s16(actor + actor_rec::height), 260);
        EXPECT_EQ(s16(actor + actor_rec::radius), 90);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 12u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 10u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
        EXPECT_EQ(flags(), 0x0020000Cu) << "bit 21 and bit 3 set, bit 12 cleared";
        EXPECT_EQ(anim(), 9u);
        EXPECT_EQ(frame(), first_frame(9));
        EXPECT_EQ(state(), st) << "the set-up leaves the state";
        EXPECT_EQ(args(res_enter_actor_state, 0), V{actor});
        EXPECT_EQ(calls(ov17_pool_setup), 1u);
        EXPECT_EQ(args(res_actor_begin_frame, 1), V{90});
        EXPECT_EQ(calls(contact_hook), 1u);
        // State 0 runs no block; state 1's block steps the timer.
        EXPECT_EQ(timer_calls(), st == 1 ? T{-1} : T{});
        step();
        EXPECT_EQ(calls(ov17_pool_setup), 1u) << "once per actor";
        EXPECT_EQ(calls(res_actor_begin_frame), 2u);
    }
}

TEST_F(AmbushStates, SuspendedFramesOnlyHandAnimationTwoOverToThree) {
    struct Case { uint8_t hit_timer, anim; uint16_t frame; bool hands_over; };
    const Case cases[] = {
        {0, 2, first_frame(2) + 5, true},
        {0, 2, first_frame(2) + 4, false},
        {0, 2, first_frame(2) + 6, false},
        {0, 3, first_frame(2) + 5, false},
        {1, 2, first_frame(2) + 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hit_timer) << " " << int(c.anim) << " " << c.frame);
        ambush(1, c.anim, c.frame, 0x00200008);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        svc->report(actor, {1});
        step();
        EXPECT_EQ(anim(), c.hands_over ? 3u : c.anim);
        EXPECT_EQ(frame(), c.hands_over ? first_frame(3) : c.frame);
        EXPECT_EQ(flags(), c.hands_over ? 8u : 0x00200008u);
        EXPECT_EQ(calls(contact_hook), 0u);
        EXPECT_EQ(routines(), V{res_actor_begin_frame}) << "no state block";
    }
}

TEST_F(AmbushStates, DispatchRunsNoBlockOutsideStatesOneToElevenNorForStateTen) {
    for (uint8_t st : {0, 10, 12, 255}) {
        SCOPED_TRACE(int(st));
        ambush(st, 9, first_frame(9));
        step();
        EXPECT_EQ(routines(), V{res_actor_begin_frame});
        EXPECT_EQ(calls(contact_hook), 1u);
        EXPECT_EQ(state(), st);
    }
    // A contact hook answering non-zero ends the frame before the dispatch.
    ambush(3, 9, first_frame(9));
    h.write32(actor + actor_rec::link, 0x60000000);
    step();
    EXPECT_EQ(routines(), V{res_actor_begin_frame});
    // A table word that is no block of the routine is left to the host as the next pc.
    ambush(3, 9, first_frame(9));
    h.write32(ov17_ambush_state_table + 8, 0x80123450);
    h.stand_in_value(0x80123450, 1, "foreign case");
    step();
    EXPECT_EQ(h.calls_to(0x80123450).size(), 1u);
}

// ---- 1 wait, 2 drop ----

TEST_F(AmbushStates, WaitDropsOnceTheTimerHasRunOutAndThePlayerIsNearHome) {
    struct Case { uint8_t left; uint32_t near; uint8_t state; };
    const Case cases[] = {{5, 1, 1}, {2, 1, 1}, {1, 0, 1}, {0, 1, 2}, {1, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.left) << " " << c.near);
        ambush(1, 9, first_frame(9));
        set16(actor + actor_rec::range, -5);
        set16(actor + kHomeZ, -2000);
        h.write8(actor + actor_rec::res_param2, 7);
        timer_left(c.left);
        svc->answer(res_test_player_near, {c.near});
        set_player(3000, 100, -2000);
        floor_at(-100);
        step();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(calls(res_test_player_near), c.left > 1 ? 0u : 1u);
        if (calls(res_test_player_near)) {
            EXPECT_EQ(args(res_test_player_near, 0), V{1000});
            EXPECT_EQ(args(res_test_player_near, 1), V{static_cast<uint32_t>(-2000)});
            EXPECT_EQ(args(res_test_player_near, 2), V{static_cast<uint32_t>(-5)});
        }
        if (c.state == 1) {
            EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
            EXPECT_EQ(calls(drop_position), 0u);
            continue;
        }
        EXPECT_EQ(anim(), 1u);
        EXPECT_EQ(frame(), first_frame(1) + 15);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 5u);
        EXPECT_EQ(calls(res_apply_actor_param), 1u);
        // 1024 from the player towards home, 1024 above the floor; the burst there.
        EXPECT_EQ(pos(0), 3000 - 1024);
        EXPECT_EQ(pos(1), -1124);
        EXPECT_EQ(pos(2), -2000);
        ASSERT_EQ(svc->effects->spawned.size(), 4u);
        EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{6, 3000 - 1024, -1124, -2000}));
    }
}

TEST_F(AmbushStates, DropFallsFasterEachFrameAndLandsIntoTheAttackOrTheChain) {
    struct Case {
        int32_t y;
        int16_t vel;
        uint32_t floor;          // res_get_actor_floor's answer (its low half is the floor)
        bool attack;
        int32_t y_after;
        int16_t vel_after;
        uint8_t state;
    };
    const Case cases[] = {
        {-2000, 0, 0x1FE0C, false, -1986, 14, 2},             // the floor -500: still above
        {-514, 0, 0x1FE0C, false, -500, 14, 7},               // at the floor exactly: landed
        {-400, 20, 0xFE0C, true, -500, 34, 3},                // below it: landed, the attack
        {-40000, 0x7FF8, 0, false, -40000 - 32762, -32762, 2}, // the speed wraps in 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ambush(2, 1, first_frame(1) + 20);
        h.write32(actor + kPosY, static_cast<uint32_t>(c.y));
        set16(actor + kVelY, c.vel);
        svc->otherwise[res_get_actor_floor] = c.floor;
        attack(c.attack);
        step();
        EXPECT_EQ(pos(1), c.y_after);
        EXPECT_EQ(s16(actor + kVelY), c.vel_after);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(args(res_step_actor_anim_to, 1), V{last_frame(1)});
        EXPECT_EQ(calls(res_step_actor_anim), 1u);
        const bool landed = c.state != 2;
        EXPECT_EQ(sounds(), landed ? V{180} : V{});
        EXPECT_EQ(calls(attack_test), landed ? 1u : 0u);
        EXPECT_EQ(timer_calls(), c.state == 7 ? T{30} : T{});
        if (c.state == 3) {
            EXPECT_EQ(anim(), 4u);
            EXPECT_EQ(frame(), first_frame(4));
        }
    }
}

// ---- 3 strike, 4 throw ----

TEST_F(AmbushStates, StrikePlaysAnimationFourThenFiveThenThrowsOrRunsAfterSeven) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint16_t last4;          // last frame of animation 4 in the table
        V sounds;
        uint8_t state, anim_after;
        uint16_t frame_after;
        T timer;
    };
    const uint16_t l4 = last_frame(4);
    const Case cases[] = {
        {4, first_frame(4) + 14, l4, {104}, 3, 4, first_frame(4) + 14, {}},
        {4, first_frame(4) + 13, l4, {}, 3, 4, first_frame(4) + 13, {}},
        {4, static_cast<uint16_t>(l4 - 24), l4, {}, 3, 4, static_cast<uint16_t>(l4 - 24), {}},
        {4, static_cast<uint16_t>(l4 - 23), l4, {180}, 3, 5, first_frame(5), {}},
        {4, l4, l4, {180}, 3, 5, first_frame(5), {}},            // to 4 only in a later frame
        // A short animation 4: sound 104 and the switch in one frame.
        {4, first_frame(4) + 14, first_frame(4) + 30, {104, 180}, 3, 5, first_frame(5), {}},
        {5, static_cast<uint16_t>(last_frame(5) - 1), l4, {}, 3, 5, static_cast<uint16_t>(last_frame(5) - 1), {}},
        {5, last_frame(5), l4, {}, 4, 6, first_frame(6), {60}},
        {7, last_frame(7), l4, {}, 5, 0, first_frame(0), {45}},
        {6, last_frame(6), l4, {}, 3, 6, last_frame(6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame << " " << c.last4);
        ambush(3, c.anim, c.frame);
        h.write16(anims + 4 * 4 + 2, c.last4);
        h.write8(actor + actor_rec::timer, 3);
        step();
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(timer_calls(), c.timer);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.state == 4 ? 0u : 3u);
    }
}

TEST_F(AmbushStates, ThrowComesEveryTenthCountUntilThreeAreThrown) {
    struct Case {
        uint8_t count;           // hit_count before the frame
        uint32_t flags;
        uint8_t thrown;          // actor_rec.timer
        uint16_t frame;
        uint32_t link;
        bool throws;
        uint8_t state, anim_after;
        T timer;
    };
    const uint16_t run = first_frame(6) + 3, end = last_frame(6);
    const Case cases[] = {
        {0, 8, 0, run, 0, true, 4, 6, {-1}},
        {10, 8, 0, run, 0, true, 4, 6, {-1}},
        {250, 8, 1, run, 0, true, 4, 6, {-1}},
        {9, 8, 0, run, 0, false, 4, 6, {-1}},
        {255, 8, 0, run, 0, false, 4, 6, {-1}},
        {0, 8 | 4, 0, run, 0, false, 4, 6, {-1}},
        // Three thrown: the timer waits for the animation's end, then 3 with animation 7.
        {0, 8, 3, run, 0, true, 4, 6, {}},
        {0, 8, 3, end, 0, true, 3, 7, {-1}},
        // The link test's state 3 does not stop the block.
        {0, 8, 0, run, 0x60000000, true, 3, 7, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " " << c.flags << " " << int(c.thrown) << " " << c.frame);
        ambush(4, 6, c.frame, c.flags);
        timer_left(c.count);
        h.write8(actor + actor_rec::timer, c.thrown);
        h.write32(actor + actor_rec::link, c.link);
        h.write8(actor + actor_rec::hit_timer, 0);      // the contact hook passes any link on
        step();
        EXPECT_EQ(calls(link_test), 1u);
        EXPECT_EQ(calls(thrower), c.throws ? 1u : 0u);
        EXPECT_EQ(calls(res_step_actor_anim), 1u);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(timer_calls(), c.timer);
    }
}

// ---- 5 run ----

TEST_F(AmbushStates, RunMovesWhilePrimedElseTurnsHomeForTheVanish) {
    struct Case {
        uint32_t primed;
        uint8_t left;            // timer frames left
        int16_t range_b;
        uint8_t state, anim_after;
        int16_t vel_y;
    };
    const Case cases[] = {
        {1, 5, 300, 5, 0, 11},
        {1, 1, 300, 6, 9, 11},
        {0, 5, 300, 9, 1, -21},
        {0, 5, -50, 9, 1, 3},
        {0, 5, 15, 9, 1, -1},
        {0, 5, 14, 9, 1, 0},
        {0, 5, 0, 9, 1, 0},
        // The timer runs out in the same frame: 6 with animation 9 wins, the turn and speed stay.
        {0, 1, 300, 6, 9, -21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.primed << " " << int(c.left) << " " << c.range_b);
        ambush(5, 0, first_frame(0) + 2);
        set16(actor + actor_rec::range_b, c.range_b);
        set16(actor + kVelY, 11);
        put3(actor + actor_rec::pos, 0x10000 + 1300, -500, 1500);
        timer_left(c.left);
        svc->answer(res_prime_actor_motion, {c.primed});
        step();
        EXPECT_EQ(args(res_prime_actor_motion, 1), V{50});
        EXPECT_EQ(timer_calls(), T{-1});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(s16(actor + kVelY), c.vel_y);
        if (c.primed) {
            ASSERT_EQ(h.calls_to(res_apply_actor_velocity).size(), 1u);
            EXPECT_EQ(h.calls_to(res_apply_actor_velocity)[0].a[1], 50u) << "a1 as the priming left it";
            EXPECT_EQ(calls(step_sound), 1u);
            EXPECT_EQ(sounds(), V{180}) << "frame first + 2";
            EXPECT_EQ(calls(res_turn_actor_toward), 0u);
        } else {
            const auto t = svc->of(res_turn_actor_toward);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(t[0].args[1], static_cast<uint32_t>(-300)) << "home x - the low half of pos x";
            EXPECT_EQ(t[0].args[2], 500u);
            EXPECT_EQ(t[0].args[3], 0u);
            EXPECT_EQ(t[0].args[4], 0x1000u);
            EXPECT_EQ(calls(res_apply_actor_velocity), 0u);
        }
    }
}

// ---- 6 airborne, 7 chain, 8 watch ----

TEST_F(AmbushStates, AirborneWaitsFifteenFramesThenFallsUntilItLands) {
    struct Case {
        uint8_t count;
        uint16_t frame;
        int16_t move_result;
        int32_t y;
        uint8_t state;
        int32_t y_after;
        bool moved;
    };
    const uint16_t f15 = first_frame(5) + 15;
    const Case cases[] = {
        {3, static_cast<uint16_t>(f15 - 1), 0, -900, 6, -900, false},
        {0, static_cast<uint16_t>(f15 - 1), 0, -900, 6, -900, false},
        {0, f15, 1, -900, 6, -900, false},
        {1, f15, 0, -900, 6, -893, true},
        {0, f15, 0, -507, 5, -500, true},                   // reaches the floor exactly
        {0, f15, 0, -300, 5, -500, true},
    };
    stand_in_plain_motion(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " " << c.frame << " " << c.move_result << " " << c.y);
        ambush(6, 5, c.frame);
        timer_left(c.count);
        set16(actor + actor_rec::move_result, c.move_result);
        h.write32(actor + kPosY, static_cast<uint32_t>(c.y));
        set16(actor + actor_rec::vel, 3);
        set16(actor + kVelY, 0);
        floor_at(-500);
        step();
        EXPECT_EQ(count(), c.count ? c.count - 1 : 0);
        EXPECT_EQ(h.calls_to(res_step_actor_anim_to).size(), c.frame >= f15 ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_move_actor).size(), c.moved ? 1u : 0u);
        EXPECT_EQ(pos(1), c.y_after);
        EXPECT_EQ(state(), c.state);
        if (c.state == 5) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame(), first_frame(0));
            EXPECT_EQ(sounds(), V{180});
            for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(s16(actor + actor_rec::vel + 2 * k), 0);
        } else if (c.moved) {
            EXPECT_EQ(s16(actor + kVelY), 7);
        }
    }
}

TEST_F(AmbushStates, ChainPlaysTheNextAnimationAtTheEndOfEachUpToFourteen) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint8_t state, anim_after;
        T timer;
        size_t entered;
    };
    const Case cases[] = {
        {1, static_cast<uint16_t>(last_frame(1) - 2), 7, 1, {}, 0},
        {1, last_frame(1) - 1, 7, 2, {}, 0},               // stepped to the last frame
        {9, last_frame(9), 7, 10, {30}, 0},
        {12, last_frame(12), 7, 13, {30}, 0},
        {10, last_frame(10), 7, 11, {}, 0},
        {13, last_frame(13), 7, 14, {}, 0},
        {14, last_frame(14), 8, 4, {}, 1},
        {15, last_frame(15), 8, 4, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        ambush(7, c.anim, c.frame);
        h.write8(actor + actor_rec::state, 7);
        step();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.anim_after == c.anim ? c.frame + 1 : first_frame(c.anim_after));
        EXPECT_EQ(timer_calls(), c.timer);
        EXPECT_EQ(calls(res_enter_actor_state), c.entered);
    }
}

TEST_F(AmbushStates, WatchLooksForThePlayerAndFliesOnceTimerAndAnimationHaveRunOut) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        bool attack;
        uint8_t left;
        uint8_t state, anim_after;
        uint16_t frame_after;
        T timer;
    };
    const Case cases[] = {
        {4, first_frame(4) + 3, true, 1, 3, 4, first_frame(4), {}},
        {4, last_frame(4), false, 3, 8, 4, last_frame(4), {-1}},
        {4, first_frame(4) + 3, false, 1, 8, 4, first_frame(4) + 4, {-1}},
        {4, last_frame(4) - 1, false, 1, 6, 5, first_frame(5), {-1}},
        {4, last_frame(4), false, 0, 6, 5, first_frame(5), {-1}},
        // Animation 255 hands animation 0 on: the byte wraps.
        {255, 0, false, 1, 6, 0, first_frame(0), {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame << " " << c.attack << " " << int(c.left));
        ambush(8, c.anim, c.frame);
        if (c.anim == 255) h.write16(anims + 4 * 255 + 2, 0);
        timer_left(c.left);
        attack(c.attack);
        step();
        EXPECT_EQ(calls(res_step_actor_anim), 1u);
        EXPECT_EQ(calls(attack_test), 1u);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(timer_calls(), c.timer);
    }
}

// ---- 9 vanish, 11 knocked up ----

TEST_F(AmbushStates, VanishBurstsWithinTwentyThreeFramesOfTheEndAndWaitsAgain) {
    struct Case { uint16_t last9, frame; bool vanishes; };
    const Case cases[] = {
        {last_frame(9), static_cast<uint16_t>(last_frame(9) - 24), false},
        {last_frame(9), static_cast<uint16_t>(last_frame(9) - 23), true},
        {last_frame(9), last_frame(9), true},
        {10, 0, true},                                       // last - 23 below 0: the first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last9 << " " << c.frame);
        ambush(9, 9, c.frame);
        h.write16(anims + 4 * 9 + 2, c.last9);
        step();
        EXPECT_EQ(state(), c.vanishes ? 1u : 9u);
        EXPECT_EQ(timer_calls(), c.vanishes ? T{60} : T{});
        EXPECT_EQ(svc->effects->spawned.size(), c.vanishes ? 4u : 0u);
        if (c.vanishes) { EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{6, 1000, -500, 2000})); }
        EXPECT_EQ(frame(), c.frame) << "the animation is not stepped";
        EXPECT_EQ(pos(1), -500);
    }
}

TEST_F(AmbushStates, KnockedUpFallsToRestAboveTheFloor) {
    struct Case { int32_t y; int16_t vel; int32_t y_after; };
    const Case cases[] = {
        {-1000, 10, -990},       // by the old speed
        {-200, 60, -150},        // past 150 above the floor: held there
        {-160, 10, -150},
        {-140, -20, -160},       // rising back: not held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ambush(11, 9, first_frame(9));
        timer_left(30);
        h.write32(actor + kPosY, static_cast<uint32_t>(c.y));
        set16(actor + kVelY, c.vel);
        floor_at(0);
        step();
        EXPECT_EQ(pos(1), c.y_after);
        EXPECT_EQ(s16(actor + kVelY), c.vel + 14);
        EXPECT_EQ(state(), 11u);
    }
}

TEST_F(AmbushStates, KnockedUpBurstsAtItsFirstCountsAndBlinksItsParameterBelowTwenty) {
    struct Case {
        uint8_t count;           // hit_count as the block reads it (the timer steps it after)
        int32_t floor;
        bool burst;
        int16_t burst_y;
        uint8_t param;
    };
    const Case cases[] = {
        {60, 1000, true, 1000, 15},
        {57, 1000, true, 700, 15},
        {57, -32700, true, static_cast<int16_t>(-33000), 15},  // truncated to 16 bits
        {56, 1000, false, 0, 15},
        {20, 0, false, 0, 15},
        {19, 0, false, 0, 15},
        {18, 0, false, 0, 0},
        {1, 0, false, 0, 15},
        {255, 0, true, static_cast<int16_t>(-100 * (60 - 255)), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count));
        ambush(11, 9, first_frame(9));
        timer_left(c.count);
        h.write32(actor + kPosY, static_cast<uint32_t>(c.floor - 150));
        floor_at(c.floor);
        step();
        ASSERT_EQ(svc->effects->spawned.size(), c.burst ? 4u : 0u);
        if (c.burst) { EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{6, 1000, c.burst_y, 2000})); }
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), c.param);
    }
}

TEST_F(AmbushStates, KnockedUpWaitsAgainWithModelTwentyTwoWhenItsTimerRunsOut) {
    for (uint8_t left : {1, 2}) {
        SCOPED_TRACE(int(left));
        ambush(11, 9, first_frame(9), 0x00C00008 | 0x00200000);
        set16(actor + actor_rec::work_d4, 0xC00);
        timer_left(left);
        floor_at(-500);
        step();
        const bool ends = left == 1;
        EXPECT_EQ(state(), ends ? 1u : 11u);
        EXPECT_EQ(timer_calls(), ends ? (T{-1, 60}) : (T{-1}));
        EXPECT_EQ(args(res_set_object_model, 1), ends ? V{22} : V{});
        EXPECT_EQ(h.calls_to(res_test_object_model).size(), ends ? 1u : 0u);
        if (ends) { EXPECT_EQ(h.calls_to(res_test_object_model)[0].a[1], 22u); }
        EXPECT_EQ(s16(actor + actor_rec::work_d4), ends ? 0 : 0xC00);
        EXPECT_EQ(flags(), ends ? 0x00200008u : 0x00E00008u);
    }
}

}  // namespace
}  // namespace area17test
