// area11's large actor: its set-up (0x8013F3D0) and update routine (0x8013F4F4) run through the
// host's actor library, case by case of the state table, with the kind's own reach, action and
// helper routines (tests/area11/large_fixture.h).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/area11/large_fixture.h"
#include "tests/support/export_checks.h"

using namespace area11test;

namespace {

using LargeRoot = LargeTest;

const ExportedRoutine kRoutines[] = {
        {large_setup, {0x8013F470, 0x8013F484, 0x8013F4A0, 0x8013F4AC, 0x8013F4E4}},
        {large_update,
         {0x8013F524, 0x8013F540, 0x8013F548, 0x8013F560, 0x8013F568, 0x8013F578, 0x8013F5B4, 0x8013F5E8, 0x8013F5F4,
          0x8013F608, 0x8013F614, 0x8013F61C, 0x8013F628, 0x8013F634, 0x8013F648, 0x8013F650, 0x8013F658, 0x8013F664,
          0x8013F678, 0x8013F680, 0x8013F694, 0x8013F704, 0x8013F70C, 0x8013F714, 0x8013F744, 0x8013F74C, 0x8013F764,
          0x8013F770, 0x8013F778, 0x8013F780, 0x8013F788, 0x8013F7B8, 0x8013F7C0, 0x8013F7C8, 0x8013F7F4, 0x8013F7FC,
          0x8013F804, 0x8013F80C, 0x8013F814, 0x8013F81C, 0x8013F854, 0x8013F860, 0x8013F868, 0x8013F870, 0x8013F878,
          0x8013F884, 0x8013F89C, 0x8013F8A4, 0x8013F8AC, 0x8013F8B4, 0x8013F8BC, 0x8013F8D8, 0x8013F8E4, 0x8013F8F4,
          0x8013F8FC, 0x8013F904, 0x8013F954, 0x8013F95C, 0x8013F970, 0x8013F978, 0x8013F9A8, 0x8013F9B0, 0x8013F9B8,
          0x8013F9C0, 0x8013F9C8, 0x8013F9F8}},
};

TEST_F(LargeRoot, ExportsTheSetUpAndTheUpdateRoutineWithEveryEntry) {
    for (const auto& r : kRoutines) expect_exports(*module, r);
}

TEST_F(LargeRoot, EveryEntryIsAcceptedAndRunsToTheReturn) {
    svc->otherwise[res_test_within_radius] = 1;
    for (const auto& r : kRoutines) {
        put(large_idle, 0, 5);
        expect_entries_run(r.wrappers);
    }
}

TEST_F(LargeRoot, EntriesRefuseThePcsTheyDoNotOwn) {
    struct Case {
        uint32_t entry, pc, expected;
    };
    const Case cases[] = {
        {large_setup, 0x8013F3D4, large_setup},           // inside the first block
        {large_setup, 0x8013F4F4, large_setup},           // the next routine
        {0x8013F470, large_setup, 0x8013F470},            // the start belongs to the plain entry
        {0x8013F470, 0x8013F3D0 - 4, 0x8013F470},
        {large_update, 0x8013F4F8, large_update},
        {large_update, 0x8013FA08, large_update},         // just past the epilogue
        {0x8013F524, large_update, 0x8013F524},
        {0x8013F524, 0x8013F51C, 0x8013F524},             // the set-up call: plain entry only
        {0x8013F9F8, 0x8013F9FC, 0x8013F524},             // inside the epilogue
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

// ---- set-up ----

TEST_F(LargeRoot, SetUpWritesTheKindsFieldsAndLiftsTheActorAboveWhatThePlacementLeft) {
    struct Case {
        uint16_t spawn_param;
        std::vector<uint32_t> placement;
        int32_t y_after;
    };
    const Case cases[] = {
        {0, {}, -200 - 3000},
        {1, {res_actor_init_linked, res_actor_init_free}, 500 - 3000},
        {0x8000, {res_actor_init_linked, res_actor_init_free}, 500 - 3000},
    };
    // the second placement call moves the actor: the lift is taken from where it left it
    h.stand_in(res_actor_init_free, [](Host& host) { host.write32(host.arg(0) + actor_rec::pos + 4, 500); },
               "res_actor_init_free");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawn_param);
        put3(actor + actor_rec::pos, 1000, -200, -3000);
        h.write32(actor + actor_rec::flags, 0x02001000u | 0x80000000u | 0x44u);
        h.write16(actor + actor_rec::spawn_param, c.spawn_param);
        h.write8(actor + actor_rec::res_param2, 9);
        h.write8(actor + actor_rec::sound, 3);
        forget();
        h.call(large_setup, {actor});
        EXPECT_EQ(get16(actor + actor_rec::shadow_size), 230);
        EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
        EXPECT_EQ(get16(actor + actor_rec::radius), 280);
        EXPECT_EQ(get16(actor + actor_rec::height), 480);
        EXPECT_EQ(h.read8(actor + actor_rec::anim2), 4u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 6u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 7u);
        EXPECT_EQ(h.read8(actor + actor_rec::rest_on_contact), 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 20u);
        EXPECT_EQ(flags(), 0x80000000u | 0x44u | 0x01000000u | 0x00200000u | 0x2000u)
            << "bits 25 and 12 cleared, 24, 21 and 13 set, bit 3 still clear";
        const auto att = svc->of(res_attach_actor_object);
        ASSERT_EQ(att.size(), 2u);
        EXPECT_EQ(att[0].args[1], 0x11u);
        EXPECT_EQ(att[0].args[2], 0xD7u);
        EXPECT_EQ(att[1].args[2], 0xD9u);
        EXPECT_EQ(h.read32(actor + actor_rec::attach), att[0].v0);
        EXPECT_EQ(h.read32(actor + actor_rec::attach_b), att[1].v0);
        std::vector<uint32_t> placed;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_actor_init_linked || pc == res_actor_init_free) placed.push_back(pc);
        EXPECT_EQ(placed, c.placement);
        if (!c.placement.empty()) {
            EXPECT_EQ(h.calls_to(res_actor_init_linked)[0].a[1], 0u);
            EXPECT_EQ(h.calls_to(res_actor_init_free)[0].a[1], 1u);
        }
        EXPECT_EQ(static_cast<int8_t>(h.read8(actor + actor_rec::sound)), -1);
        EXPECT_EQ(state(), large_hidden);
        EXPECT_EQ(anim(), 10u);
        EXPECT_EQ(frame(), first_of(10));
        EXPECT_EQ(pos(1), c.y_after);
        EXPECT_EQ(pos(0), 1000) << "x and z as placed";
        EXPECT_EQ(h.call_sequence().back(), res_enter_actor_state);
        EXPECT_EQ(h.calls_to(res_enter_actor_state)[0].a[0], actor);
        for (uint32_t pc : h.call_sequence()) {
            if (pc == res_attach_actor_object || pc == res_actor_init_linked || pc == res_actor_init_free ||
                pc == res_enter_actor_state)
                continue;
            ADD_FAILURE() << "unexpected call of " << hex8(pc);
        }
    }
}

TEST_F(LargeRoot, ANewActorIsSetUpOnceAndItsFirstFrameWatchesForThePlayer) {
    h.write32(actor + actor_rec::flags, 0);
    svc->otherwise[res_test_player_near] = 0;
    update();
    EXPECT_EQ(flags() & 8u, 8u);
    EXPECT_EQ(calls_among({large_setup, res_actor_begin_frame, large_hit_effects, hit_reaction,
                           res_test_player_near}),
              (std::vector<uint32_t>{large_setup, res_actor_begin_frame, large_hit_effects, hit_reaction,
                                     res_test_player_near}));
    EXPECT_EQ(h.calls_to(res_actor_begin_frame)[0].a[1], 280u) << "the radius the set-up wrote";
    update();
    EXPECT_TRUE(h.calls_to(large_setup).empty());
}

TEST_F(LargeRoot, ASuspendedFrameOnlyEndsTheLoopingSoundAndRunsTheSuspendedStep) {
    put(large_idle, 0, 5);
    h.write8(actor + actor_rec::sound, 4);
    svc->report(actor, {.suspend = 1, .hit = true});
    update();
    EXPECT_EQ(h.call_sequence(),
              (std::vector<uint32_t>{res_actor_begin_frame, large_hit_effects, large_loop_stop, res_stop_loop_sound,
                                     note_suspended}));
    EXPECT_EQ(flags() & 0x100000u, 0x100000u) << "the hit waits for a frame that is not suspended";
    EXPECT_EQ(state(), large_idle);
    EXPECT_EQ(h.calls_to(note_suspended)[0].a[0], actor);
}

TEST_F(LargeRoot, TheContactReactionEndsTheFrameBeforeAnyStateWork) {
    // armed, and this frame's report links the actor to a body of link kind 0xB
    put(large_idle, 0, 5);
    h.write8(actor + actor_rec::rest_on_contact, 1);
    h.write8(actor + actor_rec::anim2, 4);
    h.write32(actor + actor_rec::link, 0x123);
    svc->stage->named_bodies[0x123] = 0x801E0400;
    h.write16(0x801E0400 + body_rec::class_a, 0x0E00);
    svc->report(actor, {.link_kind = 0xB});
    update();
    EXPECT_EQ(anim(), 4u) << "the resting animation anim2";
    EXPECT_EQ(h.call_sequence().back(), res_reset_actor_action) << "the reaction's last call ends the frame";
    EXPECT_TRUE(h.calls_to(large_at_home).empty());
}

TEST_F(LargeRoot, OnlyStatesOneToThirteenReachACase) {
    struct Case {
        uint8_t state;
        uint32_t first_call;   // the case's first call, 0 = none
    };
    const Case cases[] = {{0, 0}, {1, large_at_home}, {13, large_debris_step}, {14, 0}, {255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        put(c.state, 0, 5);
        h.write8(actor + actor_rec::hit_count, 9);
        update();
        const auto seq = h.call_sequence();
        ASSERT_GE(seq.size(), 3u);
        EXPECT_EQ(seq[2], hit_reaction);
        EXPECT_EQ(seq.size() > 3 ? seq[3] : 0u, c.first_call);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(LargeRoot, ATableWordThatIsNoCaseLeavesToTheHost) {
    // state 3's word pointing elsewhere: the routine leaves for it and the host runs it there
    constexpr uint32_t elsewhere = 0x80150000;
    h.write32(large_state_table + 4 * 2, elsewhere);
    const auto reached = h.ends_run_at(elsewhere, "table word elsewhere");
    put(large_blow, 3, 100);
    update();
    EXPECT_EQ(*reached, 1u);
    EXPECT_TRUE(h.calls_to(blow_window).empty());
    EXPECT_EQ(frame(), 100u);
}

TEST_F(LargeRoot, AHitThatChangesTheStateRunsTheNewStatesCaseInTheSameFrame) {
    struct Case {
        uint8_t entered;
        uint32_t first_call;
    };
    const Case cases[] = {{large_breaking, large_sparks}, {large_close, close_attack_step}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.entered));
        // a hit reported this frame: state 12 at hit_timer 0, else state 4
        put(large_idle, 4, first_of(4));
        h.write8(actor + actor_rec::hit_count, 30);
        h.write8(actor + actor_rec::hit_timer, c.entered == large_breaking ? 0 : 20);
        svc->report(actor, {.hit = true});
        update();
        EXPECT_EQ(state(), c.entered);
        EXPECT_EQ(calls_among({hit_reaction, large_sparks, close_attack_step, large_at_home}),
                  (std::vector<uint32_t>{hit_reaction, c.first_call}));
        EXPECT_TRUE(h.calls_to(large_at_home).empty());
        EXPECT_EQ(timer(), c.entered == large_breaking ? 29u : 30u) << "state 12's first timer step ran in that frame";
    }
}

// ---- the cases ----

TEST_F(LargeRoot, HiddenActorDropsWhenThePlayerIsNearAndLessThanTwoHundredFromHomeHeight) {
    struct Case {
        uint32_t near;
        int16_t home_y;
        int32_t player_y;
        bool drops;
    };
    const Case cases[] = {
        {1, -200, -200 + 199, true},
        {1, -200, -200 + 200, false},
        {1, -200, -200 - 199, true},
        {1, -200, -200 - 200, false},
        {0, -200, -200, false},                 // the player farther than the range
        {1, -5, 60, true},                      // home y sign-extended from 16 bits
        {1, -200, 0x10000 - 200, false},        // the player's full y word counts
        {1, 0, INT32_MIN, false},               // a difference of -2^31 is far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.home_y << " " << c.player_y);
        put(large_hidden, 10, 410);
        set16(actor + actor_rec::home + 2, c.home_y);
        set16(actor + actor_rec::range, 777);
        set16(actor + actor_rec::vel + 2, 55);
        h.write8(actor + actor_rec::res_param2, 0);
        h.write32(kPlayerY, static_cast<uint32_t>(c.player_y));
        svc->otherwise[res_test_player_near] = c.near;
        update();
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[0], 1000u);
        EXPECT_EQ(static_cast<int32_t>(near[0].args[1]), -3000);
        EXPECT_EQ(near[0].args[2], 777u);
        EXPECT_EQ(state(), c.drops ? large_drop : large_hidden);
        EXPECT_EQ(get16(actor + actor_rec::vel + 2), c.drops ? 0 : 55);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), c.drops ? 12u : 0u);
        EXPECT_EQ(frame(), c.drops ? first_of(10) : 410u);
        EXPECT_EQ(h.calls_to(res_apply_actor_param).size(), c.drops ? 1u : 0u);
    }
}

TEST_F(LargeRoot, TheDropGainsSevenAFrameUpToTheLandingWithItsSoundsAndDust) {
    put(large_drop, 10, first_of(10));
    set16(actor + actor_rec::vel + 2, 0);
    svc->answer(res_test_actor_landed, {0, 0, 1});
    for (int16_t v : {7, 14}) {
        update();
        EXPECT_EQ(get16(actor + actor_rec::vel + 2), v);
        EXPECT_EQ(state(), large_drop);
        EXPECT_TRUE(svc->of(res_play_actor_sound).empty());
    }
    EXPECT_EQ(args(res_step_actor_anim_to, 1), (std::vector<uint32_t>{first_of(10) + 40u}));
    update();
    EXPECT_EQ(get16(actor + actor_rec::vel + 2), 21);
    EXPECT_EQ(state(), large_finish);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4B, 0x8D}));
    EXPECT_EQ(h.calls_to(large_landing_dust).size(), 1u);
    EXPECT_EQ(h.call_sequence().back(), res_emit_effect) << "the landing dust ends the frame";
}

TEST_F(LargeRoot, AnimationRunsToItsLastFrameThenTheActorIdles) {
    // state 10 and state 4 leave at the animation's last frame (the step makes it + 1 in 10,
    // the close attack's step in animation 9)
    struct Case {
        uint8_t state, anim;
        uint16_t frame;
        uint32_t next;   // 0 = the frame only
    };
    const Case cases[] = {
        {large_finish, 10, 468, 0},
        {large_finish, 10, 469, enter_idle},
        {large_close, 9, 348, 0},
        {large_close, 9, 349, close_attack_next},
        {large_close, 9, 350, close_attack_next},
        {large_close, 9, 351, close_attack_next},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " frame " << c.frame);
        put(c.state, c.anim, c.frame);
        update();
        EXPECT_EQ(h.calls_to(enter_idle).size(), c.next == enter_idle ? 1u : 0u);
        EXPECT_EQ(h.calls_to(close_attack_next).size(), c.next == close_attack_next ? 1u : 0u);
        EXPECT_EQ(h.calls_to(close_attack_step).size(), c.state == large_close ? 1u : 0u);
    }
}

TEST_F(LargeRoot, IdleAwayFromHomeStartsTheWalkElseStepsAndWatches) {
    for (uint32_t at_home : {0u, 1u}) {
        SCOPED_TRACE(at_home);
        put(large_idle, 0, 7);
        svc->otherwise[res_test_within_radius] = at_home;
        svc->otherwise[res_test_player_near_point] = 1;   // the player farther than 2048
        update();
        EXPECT_EQ(h.calls_to(large_at_home).size(), 1u);
        if (at_home) {
            EXPECT_EQ(state(), large_idle);
            EXPECT_EQ(frame(), 8u);
            EXPECT_EQ(calls_among({res_step_actor_anim, watch_player}),
                      (std::vector<uint32_t>{res_step_actor_anim, watch_player}));
        } else {
            EXPECT_EQ(state(), large_walk);
            EXPECT_EQ(anim(), 2u);
            EXPECT_EQ(frame(), first_of(2));
            EXPECT_TRUE(h.calls_to(res_step_actor_anim).empty());
            EXPECT_TRUE(h.calls_to(watch_player).empty());
        }
    }
}

TEST_F(LargeRoot, WalkHomeIsTheWalkStepAlone) {
    put(large_walk, 2, 61);
    svc->otherwise[res_test_within_radius] = 1;
    update();
    EXPECT_EQ(h.calls_to(large_walk_home).size(), 1u);
    EXPECT_EQ(state(), large_finish);
    EXPECT_EQ(h.call_sequence().back(), res_test_within_radius);
}

TEST_F(LargeRoot, WindUpStrikesOnceTheFrameReachesLastLessEighteen) {
    for (uint16_t before : {uint16_t(260 - 20), uint16_t(260 - 19)}) {
        SCOPED_TRACE(before);
        put(large_wind_up, 6, before);
        h.write8(actor + actor_rec::hit_count, 0);
        update();
        const bool strikes = before + 1 == 260 - 18;
        EXPECT_EQ(frame(), before + 1);
        EXPECT_EQ(state(), strikes ? large_strike : large_wind_up);
        EXPECT_EQ(timer(), strikes ? 5u : 0u);
        EXPECT_EQ(sounds(), strikes ? std::vector<uint32_t>{0x8E} : std::vector<uint32_t>{});
    }
}

TEST_F(LargeRoot, StrikeHoldsOnWhenItsTimerRunsOut) {
    for (uint8_t left : {2, 1}) {
        SCOPED_TRACE(int(left));
        put(large_strike, 6, 243);
        h.write8(actor + actor_rec::hit_count, left);
        h.write8(actor + actor_rec::sound, 0xFF);
        update();
        std::vector<uint32_t> steps{res_step_actor_anim, reach_handling, res_run_actor_timer};
        if (left == 1) steps.push_back(res_run_actor_timer);
        EXPECT_EQ(calls_among({res_step_actor_anim, reach_handling, res_run_actor_timer}), steps);
        if (left == 1) {
            EXPECT_EQ(state(), large_reach_wait);
            EXPECT_EQ(timer(), 34u);
            EXPECT_EQ(loops_started(*svc).size(), 1u) << "the looping sound starts";
            EXPECT_EQ(svc->of(res_start_loop_sound)[0].args[0], 0x7066u);
            EXPECT_EQ(calls_among({res_run_actor_timer, large_loop_start, aim_reach_tip}).back(), aim_reach_tip)
                << "the aim ends the case";
        } else {
            EXPECT_EQ(state(), large_strike);
            EXPECT_TRUE(h.calls_to(aim_reach_tip).empty());
        }
    }
}

TEST_F(LargeRoot, HoldRunsItsAnimationToTheLastFrameThenIdlesAndEndsTheSound) {
    for (uint8_t left : {2, 1}) {
        SCOPED_TRACE(int(left));
        put(large_reach_wait, 6, 250);
        h.write8(actor + actor_rec::hit_count, left);
        h.write8(actor + actor_rec::sound, 6);
        update();
        EXPECT_EQ(args(res_step_actor_anim_to, 1), (std::vector<uint32_t>{260}));
        EXPECT_EQ(frame(), left == 1 ? first_of(0) : 251u) << "stepped to 251, then idle from its first frame";
        if (left == 1) {
            EXPECT_EQ(state(), large_idle);
            EXPECT_EQ(calls_among({reach_handling, res_step_actor_anim_to, enter_idle, large_loop_stop}),
                      (std::vector<uint32_t>{reach_handling, res_step_actor_anim_to, enter_idle,
                                             large_loop_stop}));
            EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{6}));
        } else {
            EXPECT_TRUE(h.calls_to(enter_idle).empty());
            EXPECT_TRUE(h.calls_to(large_loop_stop).empty());
        }
    }
}

TEST_F(LargeRoot, ContactHoldStepsTheFrameUnlessAnimationTwoAndMovesOnAtTheLast) {
    // the hold goes on: its sphere touches, the level test passes and the player is farther
    // than 512 (no heavy blow)
    struct Case {
        uint8_t anim;
        uint16_t frame;
        bool next;
        uint8_t anim_after;
        uint16_t frame_after;
    };
    const Case cases[] = {
        {6, 258, false, 6, 259},
        {6, 259, true, 5, first_of(5)},   // stepped to 260, the last: the chain's next
        {5, 199, true, 1, first_of(1)},
        {2, 79, false, 2, 79},            // animation 2 moves with the walk: no step here
        {2, 80, true, 2, 80},             // the chain leaves animation 2 as it is
    };
    constexpr uint32_t held = 0x801E0300;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " frame " << c.frame);
        put(large_hold, c.anim, c.frame);
        h.write32(actor + actor_rec::flags, 8 | 1);
        h.write32(actor + actor_rec::sphere, held);
        svc->touching = {held};
        svc->otherwise[res_test_player_near_point] = 1;
        update();
        EXPECT_EQ(state(), large_hold);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(calls_among({reach_handling, hold_step}),
                  (std::vector<uint32_t>{reach_handling, hold_step}));
        EXPECT_EQ(h.calls_to(hold_chain_next).size(), c.next ? 1u : 0u);
    }
}

TEST_F(LargeRoot, HeavyBlowStepsItsFrameAndAtTheLastIdlesWithTheSoundEndedTwice) {
    // frames past the blow window: no step of the window's own
    for (uint16_t f : {uint16_t(188), uint16_t(189)}) {
        SCOPED_TRACE(f);
        put(large_blow, 3, f);
        h.write8(actor + actor_rec::sound, 2);
        update();
        const auto blow = h.calls_to(blow_window);
        ASSERT_EQ(blow.size(), 1u);
        EXPECT_EQ(blow[0].a[0], actor);
        if (f + 1 == last_of(3)) {
            EXPECT_EQ(state(), large_idle);
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame(), first_of(0));
            EXPECT_EQ(calls_among({blow_window, reach_handling, large_loop_stop, enter_idle}),
                      (std::vector<uint32_t>{blow_window, reach_handling, large_loop_stop, enter_idle,
                                             large_loop_stop}));
            EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{2})) << "the second end finds no sound";
            EXPECT_EQ(static_cast<int8_t>(h.read8(actor + actor_rec::sound)), -1);
        } else {
            EXPECT_EQ(frame(), f + 1);
            EXPECT_TRUE(h.calls_to(large_loop_stop).empty());
        }
    }
}

TEST_F(LargeRoot, BreakingKeepsItsFirstThreeFramesAndBurstsWhenTheTimerRunsOut) {
    struct Case {
        uint16_t frame, kept;
    };
    const Case cases[] = {{150, 150}, {152, 152}, {153, 150}, {160, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        put(large_breaking, 4, c.frame);
        h.write8(actor + actor_rec::hit_count, 5);
        update();
        EXPECT_EQ(frame(), c.kept);
        EXPECT_EQ(h.calls_to(large_sparks).size(), 1u);
        EXPECT_EQ(state(), large_breaking);
        EXPECT_EQ(timer(), 4u);
    }
    put(large_breaking, 4, 151);
    put3(actor + actor_rec::pos, 0x12345, -0x10007, 0x8001);
    h.write8(actor + actor_rec::hit_count, 1);
    h.write8(actor + actor_rec::res_param2, 12);
    update();
    EXPECT_EQ(state(), large_debris);
    EXPECT_EQ(timer(), 60u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
    EXPECT_EQ(calls_among({res_enter_actor_state, large_debris_burst, res_note_actor_defeat, res_play_actor_sound,
                           res_spawn_effect_xyz}),
              (std::vector<uint32_t>{res_enter_actor_state, large_debris_burst, res_note_actor_defeat,
                                     res_play_actor_sound, res_spawn_effect_xyz}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4D}));
    const auto fx = h.calls_to(res_spawn_effect_xyz);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].a[0], 0x2345u) << "the low halfwords, sign-extended";
    EXPECT_EQ(fx[0].a[1], 0xFFFFFFF9u);
    EXPECT_EQ(fx[0].a[2], 0xFFFF8001u);
    EXPECT_EQ(h.call_sequence().back(), res_spawn_effect_xyz);
}

TEST_F(LargeRoot, DebrisStepsUntilTheTimerRunsOutThenTheActorLeavesPlay) {
    for (uint8_t left : {2, 1}) {
        SCOPED_TRACE(int(left));
        put(large_debris, 4, 150);
        h.write8(actor + actor_rec::hit_count, left);
        update();
        EXPECT_EQ(h.calls_to(large_debris_step).size(), 1u);
        if (left == 1) {
            EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
            EXPECT_EQ(h.calls_to(res_remove_actor)[0].a[1], 1u);
            EXPECT_EQ(h.call_sequence().back(), res_remove_actor) << "nothing runs after the removal";
        } else {
            EXPECT_TRUE(svc->removed.empty());
        }
    }
}

TEST_F(LargeRoot, ResumePointsGoOnWithTheRestOfTheirCase) {
    // each entry as the host re-enters it, with the v0 its call answered: the calls that follow
    struct Case {
        uint32_t pc;
        uint32_t v0;
        std::vector<uint32_t> then;
    };
    const Case cases[] = {
        {0x8013F524, 0, {res_actor_begin_frame, large_hit_effects, hit_reaction, large_at_home, res_step_actor_anim}},
        {0x8013F568, 0, {}},
        {0x8013F578, 1, {}},
        {0x8013F5F4, 0, {res_enter_actor_state, res_run_actor_timer, large_debris_burst, res_note_actor_defeat,
                         res_play_actor_sound, res_spawn_effect_xyz}},
        {0x8013F664, 0, {res_remove_actor}},
        {0x8013F694, 0, {}},
        {0x8013F74C, 1, {res_play_actor_sound, res_play_actor_sound, large_landing_dust, res_emit_effect}},
        {0x8013F7C8, 1, {res_step_actor_anim, watch_player}},
        {0x8013F884, 0, {res_run_actor_timer, large_loop_start, res_start_loop_sound, aim_reach_tip}},
        {0x8013F8E4, 0, {enter_idle, large_loop_stop}},
        {0x8013F9A8, 0, {enter_idle, large_loop_stop}},
        {0x8013F9F8, 0, {}},
    };
    svc->otherwise[res_test_within_radius] = 1;   // at home
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        put(large_idle, 0, 5);
        h.write8(actor + actor_rec::sound, 0xFF);
        resume(c.pc, c.v0);
        EXPECT_EQ(h.entries().front(), c.pc);
        if (c.then.empty()) {
            EXPECT_TRUE(h.call_sequence().empty());
        } else {
            EXPECT_EQ(calls_among(c.then), c.then);
        }
        EXPECT_EQ(h.reg(reg::s0), 0x5A5Au) << "s0 restored from the frame";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
