// setpiece1's figure step machine (0x8013FAA4) in the reference host: the seven states from
// chosen start values, the animation, the hover's pull, the range and floor limits, the
// chase and the facing, and the plain and tinted draws. The model draw (0x8013D1FC) is a
// stand-in that records what it was handed (the scale block as it was at the call) and
// answers drawn or culled as a test chooses; the trail and shot starters are the module's.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t step = 0x8013FAA4, trail_start = 0x8013E4D0, shot_start = 0x8013E81C, select_anim = 0x8013F75C;
constexpr uint32_t model_draw = 0x8013D1FC;
constexpr uint32_t fig0 = 0x80144AA8, fig1 = 0x80144B48;
constexpr uint32_t kTable = 0x80170000;   // the figures' animation table
constexpr int32_t kHomeY = -0x3300, kHomeZ = 0xBD2;

struct Draw {
    uint32_t figure, scale, tint;
    std::array<uint32_t, 4> block;
};

class FigureStep : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        write_cases(gv_stage_figure_cases, kFigureCases);
        for (uint32_t i = 0; i < 4; ++i) h.write32(gv_stage_figure_flash_scale + 4 * i, 0x1000 + i);
        // Animations: 0 = frames 10..12, 1 = 20..20.
        h.write16(kTable, 10);
        h.write16(kTable + 2, 12);
        h.write16(kTable + 4, 20);
        h.write16(kTable + 6, 20);
        h.stand_in(
            model_draw,
            [this](Host& host) {
                Draw d{host.arg(0), host.arg(1), host.arg(2), {}};
                for (uint32_t i = 0; i < 4; ++i) d.block[i] = host.read32(d.scale + 4 * i);
                draws.push_back(d);
                host.ret(culled ? 1 : 0);
            },
            "model_draw");
        place(fig0, 0, -526, kHomeY, kHomeZ);
        place(fig1, 6, 526, kHomeY, kHomeZ);
        player(0, kHomeY, 8000);
        h.write16(gv_rand_seed2, seed_giving(1, 0xFF));       // no hover kick unless a test asks
    }

    // A figure at home in a state, timer 0, animation 0 at its first frame.
    void place(uint32_t f, uint8_t state, int32_t x, int32_t y, int32_t z, uint16_t timer = 0) {
        h.write32(f + stage_figure_rec::pos, static_cast<uint32_t>(x));
        h.write32(f + stage_figure_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(f + stage_figure_rec::pos + 8, static_cast<uint32_t>(z));
        h.write16(f + stage_figure_rec::home_x, static_cast<uint16_t>(x));
        h.write8(f + stage_figure_rec::state, state);
        h.write16(f + stage_figure_rec::timer, timer);
        h.write32(f + stage_figure_rec::anim_table, kTable);
        h.write16(f + stage_figure_rec::anim, 0);
        h.write16(f + stage_figure_rec::anim_frame, 10);
        for (int i = 0; i < 3; ++i) h.write16(f + stage_figure_rec::drift + 2 * i, 0);
    }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    int32_t pos(uint32_t f, int axis) { return static_cast<int32_t>(h.read32(f + stage_figure_rec::pos + 4 * axis)); }
    uint8_t state(uint32_t f) { return static_cast<uint8_t>(h.read8(f + stage_figure_rec::state)); }
    uint16_t timer(uint32_t f) { return static_cast<uint16_t>(h.read16(f + stage_figure_rec::timer)); }
    psxhost::Recorded<Draw> draws_of(uint32_t f) const {
        psxhost::Recorded<Draw> r{psxhost::selection_name("the draws of figure", f)};
        for (const Draw& d : draws) {
            if (d.figure == f) r.push_back(d);
        }
        return r;
    }
    void run() {
        draws.clear();
        h.call(step);
    }

    std::vector<Draw> draws;
    bool culled = false;
};

TEST_F(FigureStep, AppearTrailsEffectsAndTheBurstIntoTheHover) {
    std::vector<uint32_t> trail_calls, effect_calls;
    for (uint16_t t = 0; t <= 9; ++t) {
        const size_t trails0 = h.calls_to(trail_start).size(), fx0 = fx->spawned.size();
        run();
        if (h.calls_to(trail_start).size() > trails0) trail_calls.push_back(t);
        if (fx->spawned.size() > fx0) effect_calls.push_back(t);
        if (t < 9) {
            EXPECT_TRUE(draws_of(fig0).empty()) << "not drawn while appearing, t " << t;
        }
    }
    EXPECT_EQ(trail_calls, (std::vector<uint32_t>{0, 4, 8}));
    EXPECT_EQ(effect_calls, (std::vector<uint32_t>{0, 8, 9}));
    for (const CallRecord& c : h.calls_to(trail_start)) {
        EXPECT_EQ(c.a[1], fig0 + stage_figure_rec::fx_point);
        EXPECT_EQ(c.a[0], kDefaultStackTop - 88 + 0x18);
    }
    // The burst: twenty of kind 6, one 0x112, the definition with the facing, the sound.
    std::vector<uint32_t> kinds;
    for (const auto& e : fx->spawned) kinds.push_back(e.kind);
    std::vector<uint32_t> want = {0x112, 0x112};
    for (int i = 0; i < 20; ++i) want.push_back(6);
    want.push_back(0x112);
    EXPECT_EQ(kinds, want);
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].args[1], 0x80144014u);
    EXPECT_EQ(emits[0].args[4], fig0 + stage_figure_rec::facing);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x74}));
    EXPECT_EQ(state(fig0), 2u);
    EXPECT_EQ(timer(fig0), 1u);
    // Drawn tinted in that same step, stretched at timer 0, red.
    const auto d = draws_of(fig0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].scale, kDefaultStackTop - 88 + 0x20);
    EXPECT_EQ(d[0].block, (std::array<uint32_t, 4>{0, 0x9000, 0x1000, 0x1003}));
    EXPECT_EQ(d[0].tint, 0xFF0000u);
}

TEST_F(FigureStep, TintedDrawByTheTimer) {
    struct Case {
        uint16_t timer;
        std::array<uint32_t, 4> block;
        uint32_t tint;
    };
    const Case cases[] = {
        {7, {0x70, 0x2000, 0x1000, 0x1003}, 0x0000FF},
        {8, {0x1000, 0x1001, 0x1002, 0x1003}, 0xFF0000},       // the block unchanged from 8 on
        {0xFFFF, {0x1000, 0x1001, 0x1002, 0x1003}, 0x0000FF},
    };
    for (const Case& c : cases) {
        place(fig0, 2, -526, kHomeY, kHomeZ, c.timer);
        h.write8(fig0 + stage_figure_rec::offscreen, 7);
        culled = true;
        sp->calls.clear();
        run();
        const auto d = draws_of(fig0);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].block, c.block) << "timer " << c.timer;
        EXPECT_EQ(d[0].tint, c.tint) << "timer " << c.timer;
        EXPECT_EQ(h.read8(fig0 + stage_figure_rec::offscreen), 7u) << "the tinted draw leaves it";
        for (const auto& s : sp->of(res_draw_shadow)) EXPECT_NE(s.args[0], fig0 + stage_figure_rec::pos);
        EXPECT_EQ(timer(fig0), static_cast<uint16_t>(c.timer + 1));
    }
}

TEST_F(FigureStep, AnimationRunsFromFirstToLastAndWraps) {
    place(fig0, 6, -526, kHomeY, kHomeZ);
    std::vector<uint16_t> frames;
    for (int i = 0; i < 4; ++i) {
        run();
        frames.push_back(static_cast<uint16_t>(h.read16(fig0 + stage_figure_rec::anim_frame)));
    }
    EXPECT_EQ(frames, (std::vector<uint16_t>{11, 12, 10, 11}));
    h.write16(fig0 + stage_figure_rec::anim, 1);
    h.write16(fig0 + stage_figure_rec::anim_frame, 20);
    run();
    EXPECT_EQ(h.read16(fig0 + stage_figure_rec::anim_frame), 20u);
}

TEST_F(FigureStep, HoverPullsOnlyFartherThan128) {
    struct Case {
        int32_t dx, dy;
        int32_t moved_x;
    };
    // (128, 0): squared 0x4000, no pull; (128, 1): 0x4001, a pull of 4096 / 128 = 32 in x.
    for (const Case& c : {Case{128, 0, 0}, Case{128, 1, 32}, Case{-300, 0, -32}}) {
        place(fig0, 2, -526, kHomeY, kHomeZ, 100);
        h.write32(fig0 + stage_figure_rec::pos, static_cast<uint32_t>(-526 - c.dx));
        h.write32(fig0 + stage_figure_rec::pos + 4, static_cast<uint32_t>(kHomeY - c.dy));
        run();
        EXPECT_EQ(pos(fig0, 0), -526 - c.dx + c.moved_x) << c.dx << ", " << c.dy;
    }
}

TEST_F(FigureStep, HoverKickAndDamping) {
    place(fig0, 2, -526, kHomeY, kHomeZ, 100);
    h.write16(gv_rand_seed2, seed_giving(1, 0x02));            // bits 8-13 = 2: a kick
    set_seed(0);                                               // draws 1, 6, 31: (0 - 128) / 2 each
    run();
    EXPECT_EQ(get(fig0 + stage_figure_rec::drift), (Xyz{-63, -63, -63})) << "-64 damped by 63 / 64";
    EXPECT_EQ(pos(fig0, 0), -526 - 64);
    EXPECT_EQ(pos(fig0, 1), kHomeY - 64);
    h.write16(gv_rand_seed2, seed_giving(1, 0x03));            // 3: no kick
    h.write16(fig0 + stage_figure_rec::drift, 100);
    run();
    EXPECT_EQ(s16(fig0 + stage_figure_rec::drift), 98);      // 100 x 63 / 64 = 98.4
}

TEST_F(FigureStep, RangeAndFloorLimits) {
    struct Case {
        int32_t x, y;
        int32_t want_x, want_y;
    };
    const Case cases[] = {
        {-526 + 1200, kHomeY, -526 + 1200, kHomeY},            // exactly 1200: stays
        {-526 + 1201, kHomeY, -526 + 1200, kHomeY},            // put on the sphere
        {-526, -0x3080 - 0, -526, -0x3080},
        {-526, -0x307F, -526, -0x3080},                        // never lower than -0x3080
        {-526, -0x3200, -526, -0x3200},
    };
    for (const Case& c : cases) {
        place(fig0, 6, -526, kHomeY, kHomeZ);
        h.write32(fig0 + stage_figure_rec::pos, static_cast<uint32_t>(c.x));
        h.write32(fig0 + stage_figure_rec::pos + 4, static_cast<uint32_t>(c.y));
        run();
        EXPECT_EQ(pos(fig0, 0), c.want_x) << c.x << ", " << c.y;
        EXPECT_EQ(pos(fig0, 1), c.want_y) << c.x << ", " << c.y;
    }
}

TEST_F(FigureStep, ReappearSoundsTrailsAndTheWait) {
    place(fig0, 1, -526, kHomeY, kHomeZ, 0);
    run();
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x5B}));
    EXPECT_EQ(h.calls_to(trail_start).size(), 1u);
    EXPECT_TRUE(draws_of(fig0).empty());
    place(fig0, 1, -526, kHomeY, kHomeZ, 20);                 // t 20: a sound, no trail
    place(fig1, 1, 526, kHomeY, kHomeZ, 31);
    audio->played.clear();
    h.clear_records();
    run();
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x5B, 0x2E}));
    EXPECT_TRUE(h.calls_to(trail_start).empty());
    EXPECT_EQ(state(fig1), 3u);
    EXPECT_EQ(s16(fig1 + stage_figure_rec::home_x), 1580);
    EXPECT_EQ(timer(fig1), 32u) << "not cleared";
    EXPECT_EQ(pos(fig1, 0), 526) << "1054 from the new home: within range, not moved";
    EXPECT_EQ(draws_of(fig1).size(), 1u) << "drawn plainly in that step";
    place(fig0, 1, -526, kHomeY, kHomeZ, 31);
    run();
    EXPECT_EQ(s16(fig0 + stage_figure_rec::home_x), -1580);
}

TEST_F(FigureStep, WaitLungeAndBack) {
    place(fig0, 3, -526, kHomeY, kHomeZ, 9);
    h.write8(fig0 + stage_figure_rec::offscreen, 1);
    run();
    EXPECT_EQ(state(fig0), 3u) << "not drawn last time: waits";
    culled = false;
    EXPECT_EQ(h.read8(fig0 + stage_figure_rec::offscreen), 0u) << "the plain draw stores its result";
    player(-526 + 1000, kHomeY, kHomeZ);
    run();
    EXPECT_EQ(state(fig0), 5u);
    EXPECT_EQ(h.read16(fig0 + stage_figure_rec::anim), 1u);
    EXPECT_EQ(timer(fig0), 1u);
    EXPECT_EQ(pos(fig0, 0), -526 + 16) << "the chase starts in that step";
    place(fig0, 5, -526, kHomeY, kHomeZ, 60);
    h.write16(fig0 + stage_figure_rec::anim, 1);
    run();
    EXPECT_EQ(state(fig0), 3u);
    EXPECT_EQ(h.read16(fig0 + stage_figure_rec::anim), 0u);
    EXPECT_EQ(timer(fig0), 61u);
}

TEST_F(FigureStep, CountdownEndsWithTheShotAndStops) {
    place(fig0, 4, -526, kHomeY, kHomeZ, 80);
    for (uint32_t i = 0; i < stage_shot_count; ++i) h.write8(gv_stage_shots + stage_shot_rec::size * i + stage_shot_rec::state, 0);
    player(-526, kHomeY, 5000);
    put(fig0 + stage_figure_rec::facing, {1, 2, 3});
    run();
    ASSERT_EQ(h.calls_to(shot_start).size(), 1u);
    EXPECT_EQ(h.calls_to(shot_start)[0].a[0], fig0);
    EXPECT_EQ(h.calls_to(shot_start)[0].a[1], 1u);
    EXPECT_EQ(state(fig0), 6u);
    EXPECT_EQ(timer(fig0), 1u);
    EXPECT_EQ(pos(fig0, 2), kHomeZ) << "no chase in that step";
    EXPECT_EQ(get(fig0 + stage_figure_rec::facing), (Xyz{1, 2, 3})) << "no turn in that step";
    // Earlier in the countdown: the chase, and the sound with chance 1/4.
    place(fig0, 4, -526, kHomeY, kHomeZ, 5);
    set_seed(seed_giving(1, 0x04));                            // bits 8-9 = 0: the sound
    audio->played.clear();
    run();
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x5B}));
    EXPECT_EQ(pos(fig0, 2), kHomeZ + 16);
    place(fig0, 4, -526, kHomeY, kHomeZ, 5);
    set_seed(seed_giving(1, 0x01));
    audio->played.clear();
    run();
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(FigureStep, FacingAimAndShadowOfThePlainDraw) {
    place(fig0, 3, -526, kHomeY, kHomeZ, 0);
    h.write8(fig0 + stage_figure_rec::offscreen, 1);
    player(-526 + 300, kHomeY, kHomeZ);
    culled = true;
    run();
    EXPECT_EQ(get(fig0 + stage_figure_rec::facing), (Xyz{4096, 0, 0}));
    EXPECT_EQ(get(fig0 + stage_figure_rec::aim_base), (Xyz{-526, kHomeY, kHomeZ}));
    EXPECT_EQ(get(fig0 + stage_figure_rec::aim_tip), (Xyz{-526 + 64, kHomeY, kHomeZ}));
    EXPECT_EQ(get(fig0 + stage_figure_rec::fx_point), (Xyz{-526, kHomeY, kHomeZ}));
    const auto d = draws_of(fig0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].scale, gv_stage_figure_scale);
    EXPECT_EQ(d[0].tint, 0u);
    EXPECT_EQ(h.read8(fig0 + stage_figure_rec::offscreen), 1u);
    const auto shadows = sp->of(res_draw_shadow);
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[0].args[0], fig0 + stage_figure_rec::pos);
    EXPECT_EQ(shadows[0].args[1], 0xFFFFCFF0u);
    EXPECT_EQ(shadows[0].args[2], 0x80u);
    // Negative facing: the tip rounds toward zero.
    player(-526 - 300, kHomeY, kHomeZ);
    run();
    EXPECT_EQ(get(fig0 + stage_figure_rec::aim_tip).x, -526 - 64);
}

TEST_F(FigureStep, StatesSevenAndAboveHoverAndDrawPlainly) {
    place(fig0, 7, -526, kHomeY, kHomeZ, 3);
    h.write32(fig0 + stage_figure_rec::pos, static_cast<uint32_t>(-526 - 300));
    run();
    EXPECT_EQ(pos(fig0, 0), -526 - 300 + 32) << "the hover's pull";
    const auto d = draws_of(fig0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].scale, gv_stage_figure_scale);
    EXPECT_EQ(state(fig0), 7u);
}

TEST_F(FigureStep, AnyOtherTableWordLeavesTheRoutine) {
    h.write32(gv_stage_figure_cases + 4 * 6, 0x80150000);
    const auto reached = h.ends_run_at(0x80150000);
    place(fig0, 6, -526, kHomeY, kHomeZ);
    h.call(step);
    EXPECT_EQ(*reached, 1u) << "the word is jumped to";
    EXPECT_TRUE(draws.empty());
}

}  // namespace
