// setpiece1's main sequencer, frame entry and states, one frame at a time in the reference
// host: the mode and hold tests of the entry, the dispatch, the countdown and pattern choice
// of state 0, and each pattern state's timed effects, sounds and next state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "main_sequencer_fixture.h"

namespace {

using namespace sp1test;

using Point = StageService::Point;
using MainSequencerStates = MainSequencerTest;

uint8_t r_of(uint16_t seed) { return static_cast<uint8_t>(seed >> 8); }
constexpr uint32_t def_blast_for_test() { return stage_effect_def(6); }
constexpr uint32_t def_strike_for_test() { return stage_effect_def(2); }

TEST_F(MainSequencerStates, FrameEntryByModeAndHold) {
    struct Case {
        uint8_t mode, hold;
        size_t second, tail;
    };
    const Case cases[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {2, 0, 0, 1}, {0xFF, 1, 0, 1}};
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (const Case& c : cases) {
        h.write8(ctl(seq_ctl_rec::mode), c.mode);
        h.write8(ctl(seq_ctl_rec::hold), c.hold);
        set_state(9, 7);
        h.write16(ctl(seq_ctl_rec::anim_frame), 3);
        for (unsigned i = 0; i < 9; ++i) h.set_reg(saved[i], 0x1000 + i);
        run();
        EXPECT_EQ(count(second_sequencer), c.second) << "mode " << int(c.mode) << " hold " << int(c.hold);
        EXPECT_EQ(count(figures_step), c.tail) << "mode " << int(c.mode) << " hold " << int(c.hold);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim_frame)), c.tail ? 4u : 3u);
        for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(h.reg(saved[i]), 0x1000 + i);
    }
}

TEST_F(MainSequencerStates, AnUnknownTableWordLeavesToTheHost) {
    constexpr uint32_t elsewhere = 0x80150000;
    bool reached = false;
    h.stand_in(
        elsewhere,
        [&](Host& host) {
            reached = host.reg(reg::sp) == kDefaultStackTop - 0x70;
            host.end_run();
        },
        "elsewhere");
    h.write32(gv_stage_seq_cases + 4 * 3, elsewhere);
    set_state(3, 0);
    h.call(main_sequencer);
    EXPECT_TRUE(reached) << "entered with the sequencer's frame still built";
    EXPECT_EQ(timer(), 0) << "no handler ran";
}

TEST_F(MainSequencerStates, StatesWithoutHandlerRunOnlyTheTail) {
    for (uint8_t s : {uint8_t{5}, uint8_t{9}, uint8_t{15}, uint8_t{0xFF}}) {
        set_state(s, 7);
        run();
        EXPECT_EQ(state(), s);
        EXPECT_EQ(timer(), 7);
        EXPECT_TRUE(audio->played.empty());
        EXPECT_EQ(count(figures_step), 1u);
    }
}

TEST_F(MainSequencerStates, HeldStateZeroOnlyKeepsAnimationZero) {
    h.write8(ctl(seq_ctl_rec::hold), 1);
    for (uint16_t current : {uint16_t{0}, uint16_t{4}}) {
        set_state(0, 1);
        set_anim(current, true);
        const uint16_t seed0 = 0x4321;
        set_seed(seed0);
        run();
        EXPECT_EQ(timer(), 1) << "the countdown waits";
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim_frame)), current == 0 ? 3u : 1u) << "restarted only from another";
        EXPECT_EQ(seed(), seed0);
        EXPECT_EQ(state(), 0u);
    }
}

TEST_F(MainSequencerStates, CountdownChoosesAPatternAtZero) {
    struct Case {
        uint8_t pattern_byte;    // upper byte of the first draw: the pattern is its low 2 bits
        uint8_t status4;
        uint8_t state, anim, last;
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {0x10, stage_obj_standing, 4, 3 + 1, 0, {0x74, 0x8E}},
        {0x11, stage_obj_standing, 6, 5 + 1, 1, {0x74, 0x8E}},
        {0x12, stage_obj_standing, 3, 2, 2, {0x82}},
        {0x13, stage_obj_standing, 2, 1, 3, {0x28, 0x80, 0x81, 0x82}},
        {0x12, stage_obj_flying, 4, 3 + 0, 0, {0x74, 0x8E}},   // pattern 2 needs both weak parts on
        {0x12, stage_obj_down, 4, 3 + 0, 0, {0x74, 0x8E}},
    };
    for (const Case& c : cases) {
        set_state(0, 1);
        set_anim(0, true);
        set_active(0);
        h.write8(stage_obj(4) + stage_obj_rec::status, c.status4);
        h.write8(ctl(seq_ctl_rec::last_pattern), 0xFF);
        h.write8(ctl(seq_ctl_rec::cue_sent), 1);
        const uint16_t seed0 = seed_giving(1, c.pattern_byte);
        set_seed(seed0);
        run();
        const bool second_burst = r_of(advance(advance(seed0))) & 1;
        std::vector<uint32_t> sounds = c.sounds;
        if (second_burst) sounds.insert(sounds.end(), {0x28, 0x80});
        EXPECT_EQ(state(), c.state) << "draw " << int(c.pattern_byte);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::last_pattern)), c.last);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::cue_sent)), 0u);
        EXPECT_EQ(h.read8(ctl(seq_ctl_rec::active_slot)), c.status4 == stage_obj_standing ? 1u : 0u);
        EXPECT_EQ(audio->played, sounds) << "draw " << int(c.pattern_byte);
        EXPECT_EQ(h.read16(ctl(seq_ctl_rec::clut_timer)), 0x1Du) << "0x1E, counted once by the frame";
        ASSERT_FALSE(gpu->copies.empty());
        EXPECT_EQ(gpu->copies[0].y, 0xBE + 2) << "palette row 2";
        if (c.state == 6 || c.state == 2) {
            EXPECT_EQ(timer(), 0);
        }
        if (c.state == 6) {
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::anim_hold)), 1u);
        }
    }
}

TEST_F(MainSequencerStates, APatternEqualToTheLastIsDrawnAgain) {
    set_state(0, 1);
    h.write8(ctl(seq_ctl_rec::last_pattern), 1);
    // the first draw gives 1 again, the next one whatever follows
    const uint16_t seed0 = seed_giving(1, 0x21);
    set_seed(seed0);
    uint16_t s = advance(seed0);
    unsigned draws = 1;
    while ((r_of(s) & 3) == 1 && draws < 64) {
        s = advance(s);
        ++draws;
    }
    ASSERT_GT(draws, 1u);
    run();
    EXPECT_NE(h.read8(ctl(seq_ctl_rec::last_pattern)), 1u);
    EXPECT_EQ(h.read8(ctl(seq_ctl_rec::last_pattern)), (r_of(s) & 3) == 2 ? 2u : r_of(s) & 3);
}

// No seed repeats a pattern more than six draws in a row, so the test hands the draw loop a
// seed whose next draw repeats the last pattern before every draw: the 64th repeated draw
// stands, and the countdown goes on with the repeated pattern.
TEST_F(MainSequencerStates, SixtyFourRepeatedDrawsGiveUpWithTheRepeatedPattern) {
    constexpr uint32_t draw_block = 0x80140BE0;
    constexpr uint16_t repeating = 51;                   // 51 x 5 + 1 = 0x100: pattern 1
    set_state(0, 1);
    h.write8(ctl(seq_ctl_rec::last_pattern), 1);
    set_seed(0x1234);
    uint32_t draws = 0, stops = 0;
    h.stop_at_block(draw_block, true);
    std::function<void()> before_draw = [&] {
        if (h.pc() == draw_block && draws < 100) {
            h.set_reg(reg::v0, repeating);
            ++draws;
        }
        if (++stops < 1000) h.schedule(h.cycles() + 1, before_draw);
    };
    h.schedule(h.cycles(), before_draw);
    run();
    EXPECT_EQ(draws, 64u);
    EXPECT_EQ(h.read8(ctl(seq_ctl_rec::last_pattern)), 1u);
    EXPECT_EQ(state(), 6u) << "pattern 1";
}

TEST_F(MainSequencerStates, CountdownAboveOneOnlyCounts) {
    set_state(0, 5);
    set_seed(0x1111);
    run();
    EXPECT_EQ(timer(), 4);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(seed(), 0x1111u);
}

TEST_F(MainSequencerStates, OpeningTicksThenWakesTheFigures) {
    struct Case {
        int16_t timer;
        bool running;
        std::vector<uint32_t> sounds;
        size_t woken;
        uint8_t state;
    };
    const Case cases[] = {
        {7, true, {0x6A}, 0, 1},      {8, true, {}, 0, 1},          {0x27, true, {0x6A}, 0, 1},
        {0x2F, true, {}, 0, 1},       {0x31, true, {0xC, 0x80}, 1, 1},
        {0x31, false, {}, 0, 0},      {7, false, {0x6A}, 0, 0},
    };
    for (const Case& c : cases) {
        set_state(1, c.timer);
        set_anim(1, c.running);
        run();
        EXPECT_EQ(audio->played, c.sounds) << "timer " << c.timer;
        EXPECT_EQ(count(figures_wake), c.woken);
        EXPECT_EQ(sp->of(res_shake_camera).size(), c.woken);
        EXPECT_EQ(state(), c.state);
        if (c.state == 0) {
            EXPECT_TRUE(timer() >= 0x1E && timer() <= 0x27) << timer();
        }
    }
}

TEST_F(MainSequencerStates, PatternThreeTicksAndMovesTheFiguresOn) {
    struct Case {
        int16_t timer;
        bool running;
        std::vector<uint32_t> sounds;
        size_t moved;
        uint8_t state;
    };
    const Case cases[] = {
        {0xF, true, {0x6A}, 0, 2}, {0x1D, true, {}, 1, 2}, {0x1D, false, {}, 0, 0}, {0xF, false, {}, 0, 0},
        {0x2F, true, {}, 0, 2},
    };
    for (const Case& c : cases) {
        set_state(2, c.timer);
        set_anim(1, c.running);
        run();
        EXPECT_EQ(audio->played, c.sounds) << "timer " << c.timer;
        EXPECT_EQ(count(figures_advance), c.moved);
        EXPECT_EQ(state(), c.state);
        if (c.state == 0) {
            EXPECT_TRUE(timer() >= 0x46 && timer() <= 0x46 + 29) << timer();
        }
    }
}

TEST_F(MainSequencerStates, PatternTwoGlowsAtBothWeakParts) {
    put(stage_obj(3) + stage_obj_rec::anchor_b, {100, -200, 300});
    put(stage_obj(4) + stage_obj_rec::anchor_b, {-100, -250, 350});
    h.write16(stage_obj(4) + stage_obj_rec::anchor_b + 6, 0x7777);
    // the first glow frame (timer 1) and the last (0x2C), each with and without a mark at part 3
    for (const auto& [start, first] : {std::pair<int16_t, uint8_t>{0, 0x40}, {0, 0x41}, {0x2B, 0x40}, {0x2B, 0x41}}) {
        SCOPED_TRACE(testing::Message() << "timer " << start + 1 << " draw " << int{first});
        set_state(3, start);
        set_anim(2, true);
        set_seed(seed_giving(1, first));
        run();
        EXPECT_EQ(timer(), start + 1);
        EXPECT_TRUE(sp->of(res_emit_effect_ex).empty()) << "no blast";
        EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{6, 100, -200, 300}, {6, -100, -250, 350}}));
        const auto marks = sp->of(res_emit_effect_at);
        const size_t want = (first & 3) == 0 ? 1 : 0;
        const size_t second = (r_of(advance(advance(seed_giving(1, first)))) & 3) == 0 ? 1 : 0;
        ASSERT_EQ(marks.size(), want + second);
        if (want) {
            EXPECT_EQ(marks[0].args[1], gv_stage_glow_mark);
            EXPECT_EQ(marks[0].points[0], (Point{100, -200, 300}));
        }
        EXPECT_EQ(h.read16(kScratch + 6), 0x7777u) << "S holds part 4's point with its fourth halfword";
        EXPECT_TRUE(audio->played.empty());
    }
}

TEST_F(MainSequencerStates, PatternTwoBlastsAtTimer0x2D) {
    put(stage_obj(3) + stage_obj_rec::anchor_b, {100, -200, 300});
    put(stage_obj(4) + stage_obj_rec::anchor_b, {-100, -250, 350});
    h.write8(stage_obj(4) + stage_obj_rec::status, stage_obj_down);
    set_state(3, 0x2C);
    set_anim(2, true);
    set_seed(0);
    run();
    const auto ex = sp->of(res_emit_effect_ex);
    ASSERT_EQ(ex.size(), 2u) << "both parts, whatever their state";
    EXPECT_EQ(ex[0].points[0], (Point{100, -0x3010, 300}));
    EXPECT_EQ(ex[1].points[0], (Point{-100, -0x3010, 350}));
    for (const auto& e : ex) {
        EXPECT_EQ(e.args[1], def_blast_for_test());
        EXPECT_EQ((std::vector<uint32_t>{e.args[2], e.args[3], e.args[4], e.args[5]}),
                  (std::vector<uint32_t>{2, 1, 2, 0}));
    }
    const auto marks = sp->of(res_emit_effect_at);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].args[1], gv_stage_blast_mark);
    EXPECT_EQ(marks[0].points[0], (Point{100, -0x3010 + 0x80, 300}));
    ASSERT_EQ(fx->spawned.size(), 48u);
    uint16_t s = 0;
    for (const auto& e : fx->spawned) {
        s = advance(s);
        const int16_t x = static_cast<int16_t>((r_of(s) - 0x7F) * 0x10);
        s = advance(s);
        const int16_t z = static_cast<int16_t>(0xEB8 - r_of(s) * 8);
        EXPECT_EQ(e, (EffectService::Effect{6, x, -0x3000, z}));
    }
    ASSERT_EQ(count(particles_burst), 1u);
    EXPECT_EQ(get(kScratch), (Xyz{0, -0x3000, 0xADC}));
    EXPECT_EQ(count(vibration_strong), 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x80, 0x79, 0x60}));
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 2u);
    EXPECT_EQ(count(vibration_weak), 0u);
}

TEST_F(MainSequencerStates, PatternTwoVibratesFrom0x35AndEnds) {
    struct Case {
        int16_t timer;
        bool running;
        size_t weak;
        uint8_t state;
    };
    const Case cases[] = {{0x33, true, 0, 3}, {0x34, true, 1, 3}, {0x60, true, 1, 3}, {0x60, false, 1, 0}};
    for (const Case& c : cases) {
        set_state(3, c.timer);
        set_anim(2, c.running);
        run();
        EXPECT_EQ(count(vibration_weak), c.weak) << "timer " << c.timer;
        EXPECT_EQ(state(), c.state);
        if (c.state == 0) {
            EXPECT_TRUE(timer() >= 0x28 && timer() <= 0x28 + 19) << timer();
        }
    }
}

TEST_F(MainSequencerStates, PatternZeroShootsAtRandomThenOpensTheWeakPoint) {
    struct Case {
        uint8_t r;
        bool running;
        size_t shots;
        uint8_t state;
    };
    const Case cases[] = {{0x1F, true, 1, 4}, {0x20, true, 0, 4}, {0x00, false, 1, 10}, {0xFF, false, 0, 10}};
    for (const Case& c : cases) {
        set_state(4, 3);
        set_anim(3, c.running);
        set_active(1);
        h.write8(ctl(seq_ctl_rec::anim_hold), 0);
        set_seed(seed_giving(1, c.r));
        run();
        ASSERT_EQ(count(shot_start), c.shots) << "r " << int(c.r);
        if (c.shots) {
            EXPECT_EQ(h.calls_to(shot_start)[0].a[0], stage_obj(4));
            EXPECT_EQ(h.calls_to(shot_start)[0].a[1], 0u);
        }
        EXPECT_EQ(state(), c.state);
        if (c.state == 10) {
            EXPECT_EQ(timer(), 0x5A);
            EXPECT_EQ(anim(), 10u);
        } else {
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::anim_hold)), 1u);
        }
    }
}

TEST_F(MainSequencerStates, PatternOnePuffsOnOddFramesAndFlashesOnEven) {
    const uint32_t part = stage_obj(3);
    put(part + stage_obj_rec::anchor_b, {1000, -2000, 3000});
    for (int16_t t : {int16_t{0}, int16_t{5}, int16_t{1}}) {
        set_state(6, t);
        set_anim(5, true);
        h.write8(ctl(seq_ctl_rec::flash_timer), 0);
        h.write8(ctl(seq_ctl_rec::flash_kind), 0);
        set_seed(0x2222);
        run();
        const int16_t c = static_cast<int16_t>(t + 1);
        EXPECT_EQ(timer(), c);
        const auto puffs = sp->of(res_spawn_puffs);
        if (c & 1) {
            ASSERT_EQ(puffs.size(), 1u);
            const uint32_t g = (2 * c + 0x20) & 0xFF;
            EXPECT_EQ(puffs[0].args[0], part + stage_obj_rec::anchor_b);
            EXPECT_EQ((std::vector<uint32_t>{puffs[0].args[1], puffs[0].args[2], puffs[0].args[3]}),
                      (std::vector<uint32_t>{static_cast<uint32_t>(c * 0x18), 5, g * 0x010101}));
            EXPECT_EQ(count(trail_start), 0u);
            EXPECT_TRUE(audio->played.empty());
        } else {
            EXPECT_TRUE(puffs.empty());
            ASSERT_EQ(count(trail_start), 1u);
            const CallRecord t0 = h.calls_to(trail_start)[0];
            EXPECT_EQ(t0.a[0], kScratch);
            EXPECT_EQ(t0.a[1], part + stage_obj_rec::anchor_b);
            uint16_t s = advance(0x2222);
            const int16_t x = static_cast<int16_t>(1000 + (r_of(s) - 0x80) * 0x10);
            s = advance(s);
            const int16_t y = static_cast<int16_t>(-2000 + (r_of(s) - 0x80) * 0x10);
            s = advance(s);
            const int16_t z = static_cast<int16_t>(3000 + (r_of(s) - 0x80) * 0x10);
            EXPECT_EQ(get(kScratch), (Xyz{x, y, z}));
            s = advance(s);
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::flash_kind)), 1u);
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::flash_timer)), (r_of(s) & 7) + 9u - 1) << "set, then counted once";
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x58}));
        }
    }
}

TEST_F(MainSequencerStates, PatternOneFirstStageEndsWithARandomSecondStage) {
    for (uint8_t r : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
        set_state(6, 2);   // c = 3: odd, no draw before the end
        set_anim(5, false);
        set_seed(seed_giving(1, r));
        run();
        EXPECT_EQ(state(), 7u);
        EXPECT_EQ(timer(), (r + 4) * 4);
    }
}

TEST_F(MainSequencerStates, PatternOneSecondStageSparksEveryFourthFrame) {
    const uint32_t part = stage_obj(4);
    set_active(1);
    put(part + stage_obj_rec::anchor_b, {-500, -600, 700});
    struct Case {
        int16_t timer;
        size_t sparks;
        uint8_t state;
    };
    const Case cases[] = {{16, 0, 7}, {13, 1, 7}, {1, 1, 8}, {2, 0, 7}};
    for (const Case& c : cases) {
        set_state(7, c.timer);
        set_anim(5, true);
        h.fill(ctl(seq_ctl_rec::recoil_step), 3, 0);
        set_seed(0x3333);
        run();
        EXPECT_EQ(count(debris_start), c.sparks) << "timer " << c.timer;
        EXPECT_EQ(state(), c.state);
        if (c.sparks) {
            EXPECT_EQ(h.calls_to(debris_start)[0].a[0], part);
            EXPECT_EQ(static_cast<int8_t>(h.read8(ctl(seq_ctl_rec::recoil_step))), -24);
            EXPECT_EQ(static_cast<int8_t>(h.read8(ctl(seq_ctl_rec::recoil_accel))), -24);
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::recoil_axis)), 1u);
            uint16_t s = advance(0x3333);
            const int16_t x = static_cast<int16_t>(-500 + (r_of(s) - 0x80) * 4);
            s = advance(s);
            const int16_t y = static_cast<int16_t>(-600 + (r_of(s) - 0x80) * 4);
            s = advance(s);
            const int16_t z = static_cast<int16_t>(700 + (r_of(s) - 0x80) * 4);
            EXPECT_EQ(get(kScratch), (Xyz{x, y, z}));
            EXPECT_EQ(h.calls_to(trail_start).at(0).a[1], part + stage_obj_rec::anchor_b);
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x77}));
        }
        if (c.state == 8) {
            EXPECT_EQ(anim(), 8u);
            EXPECT_EQ(h.read8(ctl(seq_ctl_rec::anim_hold)), 1u);
        }
    }
}

TEST_F(MainSequencerStates, EndStatesReturnToIdle) {
    struct Case {
        uint8_t state;
        bool running;
        uint8_t cooldown;
        int16_t lo, hi;   // countdown range after the return; lo 0: no return
    };
    const Case cases[] = {
        {8, true, 0, 0, 0},    {8, false, 0, 0x1E, 0x1E + 59},  {11, true, 0, 0, 0}, {11, false, 0, 0x1E, 0x1E + 59},
        {12, false, 1, 0, 0},  {12, true, 0, 0, 0},            {12, false, 0, 0x3C, 0x3C + 59},
    };
    for (const Case& c : cases) {
        set_state(c.state, 77);
        set_anim(7, c.running);
        h.write8(ctl(seq_ctl_rec::hit_cooldown), c.cooldown);
        run();
        if (c.lo == 0) {
            EXPECT_EQ(state(), c.state);
            EXPECT_EQ(timer(), 77);
        } else {
            EXPECT_EQ(state(), 0u) << int(c.state);
            EXPECT_TRUE(timer() >= c.lo && timer() <= c.hi) << int(c.state) << ": " << timer();
        }
    }
}

TEST_F(MainSequencerStates, WeakPointStageTimesItsRowsAndBurst) {
    struct Case {
        int16_t timer;
        std::vector<int16_t> rows;   // first-row copies (source rows)
        size_t bursts;
        uint8_t state;
    };
    const Case cases[] = {
        {0x44, {0xBE}, 0, 10}, {0x43, {}, 0, 10}, {0x15, {}, 1, 10}, {1, {0xBF}, 0, 11}, {0x5A, {}, 0, 10},
    };
    for (const Case& c : cases) {
        set_state(10, c.timer);
        set_anim(9, true);
        set_active(1);
        run();
        std::vector<int16_t> rows;
        for (const auto& cp : gpu->copies) {
            if (cp.dy == 0xBD) rows.push_back(cp.y);
        }
        EXPECT_EQ(rows, c.rows) << "timer " << c.timer;
        EXPECT_EQ(sp->of(res_spawn_effect_group).size(), 20 * c.bursts);
        EXPECT_EQ(state(), c.state);
        if (c.state == 11) {
            EXPECT_EQ(anim(), 0xDu + 1);
        }
    }
}

TEST_F(MainSequencerStates, BreakUpCountdownEndsWithFallsAndANewTable) {
    set_state(13, 2);
    run();
    EXPECT_EQ(state(), 13u);
    EXPECT_EQ(count(launch_obj), 0u);

    set_anim(0, true);
    h.write8(ctl(seq_ctl_rec::anim_hold), 1);
    set_state(13, 1);
    run();
    EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{0x105}));
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{0x105, 0, -0x3300, 0xEB8}));
    const auto starts = sp->of(res_start_point_effect);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args[2], 0x3E8u);
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].args[1], def_strike_for_test());
    EXPECT_EQ(emits[0].points.at(1), (Point{kPlayer.x - 0, kPlayer.y + 0x3300, kPlayer.z - 0xEB8}));
    const std::vector<std::vector<uint32_t>> falls = {
        {stage_obj(1), 0x1E, static_cast<uint32_t>(-0x94), static_cast<uint32_t>(-0x1E)},
        {stage_obj(2), static_cast<uint32_t>(-0x19), static_cast<uint32_t>(-0x41), static_cast<uint32_t>(-0x28)},
        {stage_obj(5), 0x1C, static_cast<uint32_t>(-0x6E), static_cast<uint32_t>(-0x3C)},
        {stage_obj(6), static_cast<uint32_t>(-0x24), static_cast<uint32_t>(-0x50), static_cast<uint32_t>(-0xC)},
    };
    std::vector<std::vector<uint32_t>> got;
    for (const CallRecord& c : h.calls_to(launch_obj)) got.push_back({c.a[0], c.a[1], c.a[2], c.a[3]});
    EXPECT_EQ(got, falls);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x82, 0xBA, 0x79}));
    EXPECT_EQ(state(), 14u);
    EXPECT_EQ(timer(), 0x3C);
    ASSERT_EQ(count(bind_pack_entry), 1u);
    const CallRecord b = h.calls_to(bind_pack_entry)[0];
    EXPECT_EQ((std::vector<uint32_t>{b.a[0], b.a[1], b.a[2]}),
              (std::vector<uint32_t>{7, stage_obj(0), stage_obj(0) + stage_obj_rec::anim_table}));
    EXPECT_EQ(h.read32(ctl(seq_ctl_rec::anim_table)), kAnims7);
    EXPECT_EQ(h.read8(ctl(seq_ctl_rec::anim_hold)), 0u);
    EXPECT_EQ(h.read16(ctl(seq_ctl_rec::anim_frame)), 701u) << "entry 0's first frame, then the frame's step";
    EXPECT_EQ(count(vibration_strong), 1u);
    EXPECT_EQ(count(particles_burst), 1u);
}

TEST_F(MainSequencerStates, FinalCountdownHandsOverToTheSecondPart) {
    set_state(14, 1);
    run();
    EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x105, 0, -0x3370, 0xEB8}, {0x109, 0, -0x3370, 0xEB8}}));
    EXPECT_EQ(sp->of(res_start_point_effect).at(0).args[2], 0x640u);
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 2u);
    EXPECT_EQ(sp->of(res_emit_effect).at(0).points.at(1), (Point{kPlayer.x, kPlayer.y + 0x3370, kPlayer.z - 0xEB8}));
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x82, 0xBA}));
    EXPECT_EQ(h.read16(stage_obj(0) + stage_obj_rec::radius), 0xC8u);
    EXPECT_EQ(count(second_setup), 1u);
    EXPECT_EQ(count(figures_step), 1u) << "the tail still runs in that frame";
    EXPECT_EQ(h.calls_to(second_setup)[0].seq < h.calls_to(figures_step)[0].seq, true);
}

}  // namespace
