// The large actor's update routine: the frame entry (set-up, suspended frames, the tests
// before the dispatch), the dispatch through the kind's state table with its indirect exit,
// each state block with its routines running for real, and the entries of its body.
#include <cstdint>

#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeStates : public LargeActorTest {
protected:
    void SetUp() override {
        LargeActorTest::SetUp();
        object(kObjectP, 100, -500, 200);
        object(kObjectQ, 160, -520, 260);
        h.write16(gv_rand_seed, 0x100);   // next draw 0x0501
        work(0, 0, 0, 0);
    }
    void frame(uint32_t a) { h.call(large_actor_root, {a}); }
    void timer(uint32_t a, uint8_t left) { h.write8(a + actor_rec::hit_count, left); }
    uint8_t state(uint32_t a) { return static_cast<uint8_t>(h.read8(a + actor_rec::state)); }
    uint8_t anim(uint32_t a) { return static_cast<uint8_t>(h.read8(a + actor_rec::anim)); }
    uint16_t frame_no(uint32_t a) { return static_cast<uint16_t>(h.read16(a + actor_rec::anim_frame)); }
};

// ---- frame entry and dispatch ----

TEST_F(LargeStates, FirstFrameRunsTheSetUpThenTheFrame) {
    uint32_t a = svc->place(0, large_actor_root, {.state = 11, .anim_table = anims_, .flags = 0});
    frame(a);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x01202008u);
    EXPECT_EQ(svc->of(res_attach_actor_object).size(), 2u);
    auto begin = svc->of(res_actor_begin_frame);
    ASSERT_EQ(begin.size(), 1u);
    EXPECT_EQ(begin[0].args[1], 200u) << "the radius the set-up wrote";
    EXPECT_EQ(calls_of(large_charge_step), 1u);
    frame(a);
    EXPECT_EQ(svc->of(res_attach_actor_object).size(), 2u) << "no second set-up";
    EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 2u);
}

TEST_F(LargeStates, SuspendedFrameOnlyAsksTheGround) {
    struct Case {
        uint32_t ground;
        bool stopped;
    };
    for (const Case& c : {Case{1, true}, Case{0xFFFFFFFF, true}, Case{0, false}}) {
        SCOPED_TRACE(c.ground);
        reset();
        uint32_t a = actor(10, 6, first(6) + 48);
        h.write16(a + actor_rec::vel, 11);
        h.write16(a + actor_rec::vel + 2, 22);
        h.write16(a + actor_rec::vel + 4, 33);
        h.write32(a + actor_rec::flags, 0x00100008);
        work(0, 50, 0, 0);
        svc->report(a, {.suspend = 1});
        svc->answer(res_check_actor_ground, {c.ground});
        frame(a);
        EXPECT_EQ(h.calls_to(res_check_actor_ground).at(0).arg(1), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::vel), c.stopped ? 0u : 11u);
        EXPECT_EQ(h.read16(a + actor_rec::vel + 2), 22u) << "vel y is not touched";
        EXPECT_EQ(h.read16(a + actor_rec::vel + 4), c.stopped ? 0u : 33u);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x00100008u) << "no hit test";
        EXPECT_EQ(charge(), 50) << "no charge step";
        EXPECT_EQ(calls_of(large_hit_test), 0u);
        EXPECT_TRUE(h.calls_to(res_set_actor_motion_mode).empty()) << "no state block";
    }
}

TEST_F(LargeStates, StatesOutsideTheTableRunOnlyTheTestsAndTheTail) {
    for (uint8_t s : {uint8_t{0}, uint8_t{11}, uint8_t{12}, uint8_t{255}}) {
        SCOPED_TRACE(int{s});
        reset();
        uint32_t a = actor(s, 3, first(3) + 5);
        frame(a);
        EXPECT_EQ(calls_of(large_hit_test), 1u);
        EXPECT_EQ(calls_of(large_contact_test), 1u);
        EXPECT_EQ(calls_of(large_charge_step), 1u);
        EXPECT_EQ(h.calls().size(), 4u) << h.call_trace_text();   // begin-frame, two tests, tail
        EXPECT_EQ(state(a), s);
    }
}

TEST_F(LargeStates, ATableWordOutsideTheBlocksIsLeftToTheHost) {
    const uint32_t foreign = 0x80170000;
    h.write32(ov_large_state_table + 4 * 2, foreign);   // state 3
    uint32_t seen_actor = 0;
    h.stand_in(foreign, [&](Host& host) {
        seen_actor = host.reg(reg::s0);
        host.jump(0x80141824);                           // back into the epilogue
    }, "foreign");
    uint32_t a = actor(3, 7, first(7));
    frame(a);
    EXPECT_EQ(seen_actor, a);
    EXPECT_EQ(calls_of(large_form_effects), 0u);
    EXPECT_EQ(calls_of(large_charge_step), 0u);
}

TEST_F(LargeStates, TestsBeforeTheDispatchChooseTheBlockOfTheSameFrame) {
    struct Case {
        bool hit;
        uint8_t hit_timer;
        int link;
        uint8_t state, anim;
    };
    const Case cases[] = {
        {true, 20, -1, 9, 1},     // the hit test: state 9, then its block steps the frame
        {true, 0, -1, 4, 4},
        {false, 0, 6, 8, 10},     // contact of link kind 6
        {true, 20, 6, 8, 10},     // both: the contact test comes last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit << " " << int{c.hit_timer} << " " << c.link);
        reset();
        uint32_t a = actor(10, 6, first(6) + 48);   // the defeat's burst frame
        h.write8(a + actor_rec::hit_timer, c.hit_timer);
        timer(a, 5);                                // state 4 keeps counting
        svc->report(a, {.hit = c.hit, .link_kind = c.link});
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.anim);
        EXPECT_TRUE(svc->effects->spawned.empty()) << "the defeat block did not run";
        EXPECT_EQ(h.read32(a + actor_rec::flags) & 0x00100000u, 0u);
        if (c.state == 9) {
            EXPECT_EQ(frame_no(a), first(1) + 1) << "state 9's block in the same frame";
        }
    }
}

// ---- states 1 to 5 ----

TEST_F(LargeStates, State1RestsUntilTheWakeTest) {
    struct Case {
        uint32_t near;
        uint8_t state_after;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 11}}) {
        reset();
        svc->answer(res_test_player_near, {c.near});
        uint32_t a = actor(1, 3, first(3) + 10);
        frame(a);
        auto to = svc->of(res_step_actor_anim_to);
        ASSERT_EQ(to.size(), 1u);
        EXPECT_EQ(to[0].args[1], last(3));
        EXPECT_EQ(state(a), c.state_after);
        EXPECT_EQ(h.read32(ov_phase), c.state_after == 11 ? 2u : 0u);
    }
}

TEST_F(LargeStates, State2WaitsThenStartsTheDefeat) {
    struct Case {
        uint8_t timer;
        bool ends;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(int{c.timer});
        reset();
        uint32_t a = actor(2, 0, first(0) + 60);
        timer(a, c.timer);
        work(1, 0, 0, 0);
        frame(a);
        EXPECT_EQ(calls_of(large_ambient_effects) > 0, true);
        EXPECT_EQ(state(a), c.ends ? 10u : 2u);
        if (!c.ends) {
            EXPECT_EQ(h.read32(ov_phase), 1u);
            continue;
        }
        EXPECT_EQ(anim(a), 6u);
        EXPECT_EQ(frame_no(a), first(6));
        EXPECT_EQ(timer_calls(), (std::vector<int32_t>{-1, 30}));
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 255u);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x04000008u);
        EXPECT_EQ(sread16(a + actor_rec::scale), 0) << "the form effects at count 30";
        EXPECT_EQ(h.read32(ov_phase), 0u);
        EXPECT_EQ(played(), std::vector<uint32_t>{8});
    }
}

TEST_F(LargeStates, State3HoldsTheFirstFrameThenEntersTheCharge) {
    struct Case {
        uint8_t timer;
        bool ends;
    };
    for (const Case& c : {Case{5, false}, Case{1, true}}) {
        SCOPED_TRACE(int{c.timer});
        reset();
        uint32_t a = actor(3, 7, first(7) + 20);
        h.write32(a + actor_rec::flags, 0x04000008);
        timer(a, c.timer);
        frame(a);
        auto to = svc->of(res_step_actor_anim_to);
        ASSERT_EQ(to.size(), 1u);
        EXPECT_EQ(to[0].args[1], first(7)) << "the first frame is the limit";
        EXPECT_EQ(calls_of(large_form_effects), 1u);
        EXPECT_EQ(state(a), c.ends ? 7u : 3u);
        if (!c.ends) continue;
        EXPECT_EQ(anim(a), 6u);
        EXPECT_EQ(frame_no(a), first(6));
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x00000008u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 15u);
        auto param = svc->of(res_apply_actor_param);
        ASSERT_EQ(param.size(), 1u);
        EXPECT_EQ(param[0].args[0], a);
        EXPECT_EQ(played(), std::vector<uint32_t>{12});
    }
}

TEST_F(LargeStates, State4LoopsWhileChargingAndStrikesAtOne) {
    struct Case {
        int32_t charge;
        uint16_t frame;
        uint8_t state;
        uint16_t frame_after;
    };
    const Case cases[] = {
        {2, first(4) + 10, 4, first(4) + 11},
        {2, last(4), 4, first(4)},           // last + 1 is above the last frame: the loop
        {2, last(4) - 1, 4, last(4)},
        {1, first(4) + 10, 5, first(2)},     // the strike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charge << " frame " << c.frame);
        reset();
        uint32_t a = actor(4, 4, c.frame);
        work(0, c.charge, 0, 0);
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(frame_no(a), c.frame_after);
        EXPECT_EQ(charge(), c.charge - 1) << "the tail counts the charge";
        EXPECT_EQ(h.read32(ov_charged_flag), c.state == 5 ? 1u : 0u);
        EXPECT_EQ(played(), c.state == 5 ? std::vector<uint32_t>{9} : std::vector<uint32_t>{});
        auto ramp = svc->of(res_ramp_actor_speed);
        ASSERT_EQ(ramp.size(), 1u);
        EXPECT_EQ(ramp[0].args[1], 40u);
        EXPECT_EQ(calls_of(large_frame_cue), 2u);
        EXPECT_EQ(calls_of(large_reaction), 1u);
    }
}

TEST_F(LargeStates, State4WithoutChargeCountsDownToTheCharge) {
    struct Case {
        uint8_t count;
        uint16_t frame;
        uint8_t state, anim, count_after;
    };
    const Case cases[] = {
        {0, first(4) + 10, 7, 4, 0},         // entered with 0: the charge at once
        {1, first(4) + 10, 7, 4, 0},         // animation kept off the last frame
        {1, last(4), 7, 6, 0},               // at the last frame: animation 6
        {3, first(4) + 10, 4, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.count} << " frame " << c.frame);
        reset();
        uint32_t a = actor(4, 4, c.frame);
        timer(a, c.count);
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.anim);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.count_after);
        EXPECT_EQ(svc->of(res_ramp_actor_speed).at(0).args[1], 20u);
        EXPECT_EQ(calls_of(large_frame_cue), 1u);
    }
}

TEST_F(LargeStates, State5StrikesThroughItsFrames) {
    struct Case {
        int d;
        uint16_t seed;
        bool stepped, sound, record;
        uint32_t model;
    };
    const Case cases[] = {
        {0, 0x3333, true, true, true, 30},       // draw 0x0000: sound and record; flicker 30
        {22, 0x3333, true, true, true, 30},
        {23, 0x3333, true, true, false, 30},     // stepped to first + 24: no record
        {10, 0x0100, true, false, false, 30},    // draw 0x0501: bits 8-9 not both 0
        {47, 0x0100, true, false, false, 30},
        {48, 0x3333, false, false, false, 30},   // model 30, no draw
        {49, 0x3333, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " seed " << std::hex << c.seed);
        reset();
        h.write16(gv_rand_seed, c.seed);
        h.write32(gv_main + main_rec::frame_count, 4);   // flicker: model 30
        uint32_t a = actor(5, 2, static_cast<uint16_t>(first(2) + c.d), 6);
        timer(a, 3);
        frame(a);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), 2u);
        EXPECT_EQ(svc->of(res_step_actor_anim).size(), c.stepped ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_rand_seed), c.stepped ? static_cast<uint16_t>(c.seed * 5 + 1) : c.seed);
        auto sounds = actor_sounds();
        EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(sounds[0], 91u);
        }
        ASSERT_EQ(fx_starts.size() - (c.d + (c.stepped ? 1 : 0) >= 48 ? 1u : 0u), c.record ? 1u : 0u);
        if (c.record) {
            EXPECT_EQ(fx_starts[0].kind, 2u);
            EXPECT_EQ(fx_starts[0].owner, 6u);
            EXPECT_EQ(fx_starts[0].a, kObjectP);
            EXPECT_EQ(fx_starts[0].b, kObjectP);
            EXPECT_EQ(fx_starts[0].partner, 0u);
        }
        if (c.model) {
            EXPECT_EQ(models(), std::vector<uint32_t>{c.model});
        } else {
            EXPECT_TRUE(models().empty());
        }
        EXPECT_EQ(calls_of(large_attack_frames), 1u);
        EXPECT_EQ(state(a), 5u);
    }
}

TEST_F(LargeStates, State5EndsIntoState2UnlessTheReactionAnswers) {
    struct Case {
        uint16_t frame;
        int link;
        uint8_t state;
        bool cue;
    };
    const Case cases[] = {
        {last(2) - 1, -1, 5, true},
        {last(2), -1, 2, true},
        {last(2), 11, 5, false},           // the reaction: cue and end test skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " link " << c.link);
        reset();
        uint32_t a = actor(5, 2, c.frame);
        if (c.link >= 0) svc->report(a, {.link_kind = c.link});
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(calls_of(large_frame_cue), c.cue ? 1u : 0u);
        if (c.state == 2) {
            EXPECT_EQ(anim(a), 0u);
        }
    }
}

// ---- states 6 to 10 ----

TEST_F(LargeStates, State6MovesWithAnimation0ThenPosesWith6) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint32_t hit_flag;
        uint8_t state, anim_after;
        uint32_t hit_flag_after;
        bool moved, reaction;
    };
    const Case cases[] = {
        {0, first(0) + 5, 1, 6, 0, 1, true, false},       // as the set-up leaves it
        {0, last(0), 1, 6, 6, 1, true, false},            // animation 6 in the same state
        {6, last(6), 1, 3, 7, 0, false, false},           // the pose with a 60-frame timer
        {6, last(6), 0, 3, 7, 0, false, true},
        {6, first(6), 0, 6, 6, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.anim} << " frame " << c.frame << " hit " << c.hit_flag);
        reset();
        uint32_t a = actor(6, c.anim, c.frame);
        work(0, 0, c.hit_flag, 0);
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.anim_after);
        EXPECT_EQ(h.read32(ov_hit_flag), c.hit_flag_after);
        EXPECT_EQ(calls_of(large_motion_step), c.moved ? 1u : 0u);
        EXPECT_EQ(calls_of(large_reaction), c.reaction ? 1u : 0u);
        if (c.state == 3) {
            EXPECT_EQ(frame_no(a), first(7));
            EXPECT_EQ(timer_calls(), std::vector<int32_t>{60});
        }
    }
}

TEST_F(LargeStates, State7ChargesAndPlaysAnimations7To9) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint8_t timer;
        uint8_t state, anim_after;
        uint16_t frame_after;
        uint32_t phase;
        bool cue;
    };
    const Case cases[] = {
        {7, first(7) + 3, 0, 7, 7, first(7) + 3, 1, false},   // timer out but not at the end
        {7, last(7), 5, 7, 7, last(7), 1, false},             // at the end but timer running
        {7, last(7), 0, 7, 8, first(8), 1, false},
        {8, last(8) + 4, 1, 7, 9, first(9), 1, false},
        {9, last(9) - 2, 0, 7, 9, last(9) - 1, 1, false},
        {9, last(9) - 1, 5, 7, 9, last(9), 1, true},          // held at the last frame: the cue
        {9, last(9), 0, 2, 0, first(0), 0, true},             // after 9: state 2
        {4, last(4), 0, 7, 4, last(4), 1, false},             // other animations stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.anim} << " frame " << c.frame << " timer " << int{c.timer});
        reset();
        uint32_t a = actor(7, c.anim, c.frame);
        h.write16(a + actor_rec::work_vec, 4096);
        timer(a, c.timer);
        work(0, 0, 0, 0);
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.anim_after);
        EXPECT_EQ(frame_no(a), c.frame_after);
        EXPECT_EQ(h.read32(ov_phase), c.phase);
        EXPECT_EQ(charge(), 239) << "held at 240, counted by the tail";
        EXPECT_EQ(calls_of(large_object_effects), 1u);
        auto steps = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(steps.size(), c.cue ? 1u : 0u);
        if (c.cue) {
            EXPECT_EQ(static_cast<int32_t>(steps[0].args[4]), 130) << "side 1";
        }
        EXPECT_EQ(calls_of(large_motion_step), c.anim == 9 ? 1u : 0u);
        // The tail arms the actor timer with 120 frames in every frame outside states 3 and 8.
        EXPECT_EQ(timer_calls().back(), 120);
    }
}

TEST_F(LargeStates, State8HoldsARunningChargeAndEndsIntoState2) {
    struct Case {
        int32_t charge;
        uint16_t frame;
        uint8_t state;
        int32_t charge_after;
        std::vector<uint32_t> models;
    };
    const Case cases[] = {
        {0, first(10) + 5, 8, 0, {}},
        {100, first(10) + 5, 8, 30, {30}},          // held at 31, counted by the tail; flicker
        {100, last(10), 2, 0, {30}},                // stopped: model 30; the tail has no charge
        {0, last(10), 2, 0, {}},                    // no charge: no model
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charge << " frame " << c.frame);
        reset();
        h.write32(gv_main + main_rec::frame_count, 0);
        uint32_t a = actor(8, 10, c.frame);
        work(1, c.charge, 0, 0);
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(charge(), c.charge_after);
        EXPECT_EQ(models(), c.models);
        EXPECT_EQ(calls_of(large_reaction), 1u);
        if (c.state == 2) {
            EXPECT_EQ(h.read32(ov_phase), 0u);
            EXPECT_EQ(timer_calls(), std::vector<int32_t>{120});
        }
    }
}

TEST_F(LargeStates, State9StepsFrameByFrameIntoTheCharge) {
    struct Case {
        uint16_t frame;
        uint8_t state;
        int side;
    };
    const Case cases[] = {
        {first(1) + 17, 9, 1},      // d 18 after the step: side 1
        {first(1), 9, -1},          // d 1: side -1
        {first(1) + 5, 9, 0},
        {last(1) - 1, 7, 0},        // the last frame: state 7 with animation 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        reset();
        uint32_t a = actor(9, 1, c.frame);
        h.write16(a + actor_rec::work_vec, 4096);
        frame(a);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(frame_no(a), c.state == 7 ? first(6) : c.frame + 1);
        auto steps = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(steps.size(), c.side ? 1u : 0u);
        if (c.side) {
            EXPECT_EQ(static_cast<int32_t>(steps[0].args[4]), 130 * c.side);
        }
    }
}

TEST_F(LargeStates, State10BurstsAtFirstPlus48AndRemovesAtTheEnd) {
    uint32_t a = actor(10, 6, first(6) + 48);
    h.write32(a + actor_rec::pos, 5000);
    h.write32(a + actor_rec::pos + 4, 0x10000 + 300);   // low half 300
    h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(-7000));
    const uint16_t seed = 0x1234;
    h.write16(gv_rand_seed, seed);
    frame(a);

    auto modes = svc->of(res_set_actor_motion_mode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].args[1], 2u);
    EXPECT_EQ(played(), std::vector<uint32_t>{121});
    const auto& fx = svc->effects->spawned;
    ASSERT_EQ(fx.size(), 72u);
    uint16_t s = seed;
    for (unsigned i = 0; i < 36; ++i) {
        const uint16_t r1 = s = static_cast<uint16_t>(s * 5 + 1);
        const uint16_t r2 = s = static_cast<uint16_t>(s * 5 + 1);
        const uint16_t r3 = s = static_cast<uint16_t>(s * 5 + 1);
        const EffectService::Effect want{22, static_cast<int16_t>(5000 + ((r1 >> 8) - 128) * 8),
                                         static_cast<int16_t>(300 - (r2 >> 8)),
                                         static_cast<int16_t>(-7000 + ((r3 >> 8) - 128) * 8)};
        EXPECT_EQ(fx[2 * i], want) << i;
        EXPECT_EQ(fx[2 * i + 1].kind, 6u);
        EXPECT_EQ(fx[2 * i + 1], (EffectService::Effect{6, want.x, want.y, want.z}));
        EXPECT_GE(want.x, 5000 - 1024);
        EXPECT_LE(want.x, 5000 + 1016);
    }
    EXPECT_EQ(h.read16(gv_rand_seed), s) << "108 draws";
    auto closing = svc->stage->of(res_emit_effect);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].args[1], gv_defeat_effect);
    EXPECT_EQ(closing[0].args[2], 1u);
    EXPECT_EQ(closing[0].args[3], 0u);
    EXPECT_EQ(closing[0].args[4], 0u);
    EXPECT_EQ(closing[0].points.at(0), (StageService::Point{5000, 268, -7000}));
    EXPECT_TRUE(svc->removed.empty());

    // Later frames of the animation: no burst again; at the end the removal.
    reset();
    h.write16(a + actor_rec::anim_frame, first(6) + 49);
    frame(a);
    EXPECT_TRUE(svc->effects->spawned.empty());
    EXPECT_TRUE(svc->removed.empty());
}

TEST_F(LargeStates, TheRemovedRecordGetsNoChargeStep) {
    for (int32_t running : {0, 100}) {
        SCOPED_TRACE(running);
        reset();
        uint32_t a = actor(10, 6, last(6));
        work(1, running, 0, 0);
        h.stand_in_value(res_post_event, 0, "res_post_event");
        frame(a);
        EXPECT_EQ(svc->removed, std::vector<uint32_t>{a});
        EXPECT_EQ(h.calls_to(res_remove_actor).at(0).arg(1), 1u);
        auto ev = h.calls_to(res_post_event);
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{ev[0].arg(0), ev[0].arg(1), ev[0].arg(2)}), (std::vector<uint32_t>{5, 1, 0}));
        EXPECT_GT(ev[0].seq, h.calls_to(res_remove_actor).at(0).seq) << "the event after the removal";
        EXPECT_EQ(calls_of(large_charge_step), 0u);
        EXPECT_EQ(charge(), running) << "nothing ran on the removed record";
        EXPECT_TRUE(svc->spheres.empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the body's entries ----

TEST_F(LargeStates, BodyEntries) {
    expect_refused(0x80140FBC, 0x80140F84, 0x80140FBC);
    expect_refused(0x80141824, 0x80140F84, 0x80140FBC);
    expect_refused(0x80141014, 0x80140FB4, 0x80140FBC);
    expect_refused(0x8014181C, 0x80141000, 0x80140FBC);

    // The dispatch entry with pc 0: a state outside the table goes to the tail.
    for (uint8_t s : {uint8_t{0}, uint8_t{12}}) {
        reset();
        uint32_t a = actor(s);
        h.set_reg(reg::s0, a);
        resume(0x80141014, 48, 44);
        EXPECT_EQ(calls_of(large_charge_step), 1u);
    }

    // A wrapper handed a block start runs from there: the state 1 entry at the hit test.
    reset();
    uint32_t a = actor(1, 3, first(3));
    h.set_reg(reg::s0, a);
    h.set_reg(reg::a0, a);
    h.cpu().pc = 0x80141004;
    h.export_at(0x80141048)(&h.cpu());
    EXPECT_EQ(h.entries().back(), 0x80141048u);
    EXPECT_EQ(h.cpu().pc, large_hit_test);
    EXPECT_EQ(h.reg(reg::ra), 0x8014100Cu);

    // After the ground test: 0 returns without the tail.
    reset();
    h.set_reg(reg::v0, 0);
    h.set_reg(reg::s0, a);
    resume(0x80140FF0, 48, 44);
    EXPECT_EQ(calls_of(large_charge_step), 0u);

    // The burst loop: 35 passes done runs one more, 36 goes on to the closing effect.
    for (uint32_t passes : {35u, 36u}) {
        reset();
        uint32_t b = actor(10, 6, first(6) + 48);
        h.set_reg(reg::s0, b);
        h.set_reg(reg::s1, 0x800B0000);
        h.set_reg(reg::s2, passes);
        resume(0x8014179C, 48, 44);
        EXPECT_EQ(svc->effects->spawned.size(), passes == 35 ? 2u : 0u);
        EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 1u);
    }
}

}  // namespace
