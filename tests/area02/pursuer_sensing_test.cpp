// The pursuer's sensing, shape and state-entry routines, each called directly with a
// pursuer record of the actor table and the host's actor library answering its resident
// calls.
#include <cstdint>
#include <vector>

#include "tests/area02/pursuer_fixture.h"

using namespace psxhost;

namespace area02test {
namespace {

constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class PursuerShapeStep : public PursuerTest {};

TEST_F(PursuerShapeStep, SelectorPicksTheModelAndTheAreaEffectComesInEveryCase) {
    struct Case {
        int32_t selector;
        int model;   // -1: no model call
    };
    const Case cases[] = {{1, 0x17}, {0, 0xA8}, {2, 0xA9}, {3, -1}, {-1, -1}, {0x7FFFFFFF, -1},
                          {static_cast<int32_t>(0x80000000), -1}};
    set_pos(0x12345, -7, 0x54321);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        svc->calls.clear();
        h.call(pursuer_shape_step, {actor, static_cast<uint32_t>(c.selector)});
        if (c.model < 0) {
            EXPECT_TRUE(svc->of(res_set_object_model).empty());
        } else {
            EXPECT_EQ(args(res_set_object_model, 0), std::vector<uint32_t>{actor});
            EXPECT_EQ(args(res_set_object_model, 1), std::vector<uint32_t>{static_cast<uint32_t>(c.model)});
        }
        const auto fx = svc->of(res_start_area_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].args[0], actor + actor_rec::pos);
        EXPECT_EQ(fx[0].args[1], 1u);
        EXPECT_EQ(fx[0].args[2], 0u);
        EXPECT_EQ(fx[0].args[3], 0xC8u);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[0], 0x12345u) << "the pos words whole";
        EXPECT_EQ(near[0].args[1], 0x54321u);
        EXPECT_EQ(near[0].args[2], 0x600u);
    }
}

// Near the player the sound comes on frame counts that are multiples of 5 (an unsigned test:
// 0xFFFFFFFF is one) without a draw, and on other frames when bits 8-9 of a fresh draw are
// both 0; away from the player there is neither sound nor draw.
TEST_F(PursuerShapeStep, SoundOnEveryFifthFrameOrOneDrawInFour) {
    struct Case {
        uint32_t near;
        uint32_t frame;
        uint16_t seed;
        bool sound;
        uint16_t seed_after;
    };
    const Case cases[] = {
        {0, 10, 0x1111, false, 0x1111},
        {0, 11, seed_drawing(0x0001), false, seed_drawing(0x0001)},
        {1, 0, 0x1111, true, 0x1111},
        {1, 10, 0x1111, true, 0x1111},
        {1, 0xFFFFFFFF, 0x1111, true, 0x1111},
        {1, 0xFFFFFFFE, seed_drawing(0x0100), false, 0x0100},
        {1, 11, seed_drawing(0x0001), true, 0x0001},
        {1, 11, seed_drawing(0xFCFF), true, 0xFCFF},
        {1, 11, seed_drawing(0x0100), false, 0x0100},
        {1, 11, seed_drawing(0x0200), false, 0x0200},
        {1, 11, seed_drawing(0x0300), false, 0x0300},
        {1, 4, seed_drawing(0x0400), true, 0x0400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " frame " << c.frame << " seed " << c.seed);
        svc->calls.clear();
        svc->answer(res_test_player_near, {c.near});
        h.write32(kFrameCount, c.frame);
        h.write16(gv_rand_seed, c.seed);
        h.call(pursuer_shape_step, {actor, 7});
        EXPECT_EQ(args(res_play_actor_sound, 0), c.sound ? std::vector<uint32_t>{actor} : std::vector<uint32_t>{});
        EXPECT_EQ(args(res_play_actor_sound, 1), c.sound ? std::vector<uint32_t>{0x5B} : std::vector<uint32_t>{});
        EXPECT_EQ(h.read16(gv_rand_seed), c.seed_after);
    }
}

TEST_F(PursuerShapeStep, KeepsS0AndTheStack) {
    h.set_reg(reg::s0, 0x5A5A);
    h.call(pursuer_shape_step, {actor, 1});
    EXPECT_EQ(h.reg(reg::s0), 0x5A5Au);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

class PursuerNotices : public PursuerTest {};

// v0 = 1 only when the chosen test holds and the player is not above the ceiling (y at least
// the ceiling, signed).
TEST_F(PursuerNotices, LevelAndTheChosenTestMustBothHold) {
    struct Case {
        uint32_t selector;
        int32_t player_y, ceiling;
        uint32_t answer;   // of the cone or the home-range test
        uint32_t noticed;
    };
    const Case cases[] = {
        {1, -869, -869, 1, 1},
        {1, -870, -869, 1, 0},
        {1, 5000, -869, 0, 0},
        {1, 5000, -869, 7, 1},
        {0, -869, -869, 1, 1},
        {0, -870, -869, 1, 0},
        {0, -868, -869, 0, 0},
        {2, 0, -869, 1, 1},
        {0, 0x7FFFFFFF, static_cast<int32_t>(0x80000000), 1, 1},
        {0, static_cast<int32_t>(0x80000000), 0x7FFFFFFF, 1, 0},
        {1, static_cast<int32_t>(0x80000000), static_cast<int32_t>(0x80000000), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selector << " y " << c.player_y << " ceiling " << c.ceiling);
        svc->calls.clear();
        set_player(0, c.player_y, 0);
        h.write32(gv_pursuit_ceiling, static_cast<uint32_t>(c.ceiling));
        svc->answer(c.selector ? res_test_player_in_cone : res_test_player_near_point, {c.answer});
        EXPECT_EQ(h.call(pursuer_notices, {actor, c.selector}), c.noticed);
        EXPECT_EQ(svc->of(res_test_player_in_cone).size(), c.selector ? 1u : 0u);
        EXPECT_EQ(svc->of(res_test_player_near_point).size(), c.selector ? 0u : 1u);
    }
}

TEST_F(PursuerNotices, ConeAndHomeRangeArguments) {
    set_home(-300, 77, 0x7FFF);
    set_pos(5, 0x12345, 9);
    set16(actor + actor_rec::range, 111);
    set16(actor + actor_rec::range_b, -2);
    h.call(pursuer_notices, {actor, 1});
    h.call(pursuer_notices, {actor, 0});
    const auto cone = svc->of(res_test_player_in_cone);
    ASSERT_EQ(cone.size(), 1u);
    EXPECT_EQ(cone[0].args[0], actor);
    EXPECT_EQ(cone[0].args[1], 90u);
    EXPECT_EQ(cone[0].args[2], 0xB50u);
    const auto near = svc->of(res_test_player_near_point);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].args[0], actor);
    EXPECT_EQ(near[0].args[1], static_cast<uint32_t>(-300)) << "home x as s16";
    EXPECT_EQ(near[0].args[2], 0x12345u) << "the actor's own pos y, not home y";
    EXPECT_EQ(near[0].args[3], 0x7FFFu);
    EXPECT_EQ(near[0].args[4], static_cast<uint32_t>(-2)) << "the second range word";
}

TEST_F(PursuerNotices, KeepsS0ToS2) {
    h.set_reg(reg::s0, 0x1010);
    h.set_reg(reg::s1, 0x2020);
    h.set_reg(reg::s2, 0x3030);
    svc->answer(res_test_player_near_point, {1});
    h.call(pursuer_notices, {actor, 0});
    EXPECT_EQ(h.reg(reg::s0), 0x1010u);
    EXPECT_EQ(h.reg(reg::s1), 0x2020u);
    EXPECT_EQ(h.reg(reg::s2), 0x3030u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

class PursuerInCube : public PursuerTest {};

// Strict on every axis, symmetric about the actor; the difference is the wrapping 32-bit one.
TEST_F(PursuerInCube, PlayerWithinTheHalfSizeOnEachAxis) {
    struct Case {
        int32_t ax, ay, az;   // the actor
        int32_t px, py, pz;   // the player
        int32_t half;
        uint32_t inside;
    };
    const Case cases[] = {
        {1000, -500, 70000, 1149, -351, 70149, 150, 1},
        {1000, -500, 70000, 851, -649, 69851, 150, 1},
        {1000, -500, 70000, 1150, -500, 70000, 150, 0},
        {1000, -500, 70000, 850, -500, 70000, 150, 0},
        {1000, -500, 70000, 1000, -350, 70000, 150, 0},
        {1000, -500, 70000, 1000, -650, 70000, 150, 0},
        {1000, -500, 70000, 1000, -500, 70150, 150, 0},
        {1000, -500, 70000, 1000, -500, 69850, 150, 0},
        {1000, -500, 70000, 1000, -500, 70000, 0, 0},
        {1000, -500, 70000, 1000, -500, 70000, -5, 0},
        {1000, -500, 70000, 1000, -500, 70000, 1, 1},
        {0x7FFFFF00, 0, 0, static_cast<int32_t>(0x80000100), 0, 0, 600, 1},
        {0x7FFFFF00, 0, 0, static_cast<int32_t>(0x80000100), 0, 0, 512, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py << "," << c.pz << " half " << c.half);
        set_pos(c.ax, c.ay, c.az);
        set_player(c.px, c.py, c.pz);
        h.clear_records();
        EXPECT_EQ(h.call(pursuer_in_cube, {actor, static_cast<uint32_t>(c.half)}), c.inside);
        EXPECT_TRUE(h.writes().empty());
        EXPECT_TRUE(h.calls().empty()) << "a leaf: no guest call";
    }
}

class PursuerStateEntries : public PursuerTest {};

// The rest wait is 64 + bits 9-15 of the fresh draw, which is stored back.
TEST_F(PursuerStateEntries, RestArmsARandomWaitOf64To191) {
    struct Case {
        uint16_t drawn;
        uint32_t frames;
    };
    const Case cases[] = {{0x0000, 64}, {0x01FF, 64}, {0x0200, 65}, {0x8000, 128}, {0xFDFF, 190}, {0xFE00, 191},
                          {0xFFFF, 191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        svc->calls.clear();
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::anim, 1);
        set16(actor + actor_rec::anim_frame, 55);
        h.write16(gv_rand_seed, seed_drawing(c.drawn));
        h.call(pursuer_enter_rest, {actor});
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        EXPECT_EQ(h.read16(gv_rand_seed), c.drawn);
        EXPECT_EQ(args(res_run_actor_timer, 1), std::vector<uint32_t>{c.frames});
        EXPECT_EQ(timer(), c.frames);
    }
}

TEST_F(PursuerStateEntries, PursueClearsSpeedAndSetsBit16) {
    struct Case {
        uint32_t flags, after;
    };
    const Case cases[] = {{0, 0x10000}, {0x12345678, 0x12355678}, {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        h.write32(actor + actor_rec::flags, c.flags);
        h.write8(actor + actor_rec::anim, 4);
        set16(actor + actor_rec::speed, 300);
        set16(actor + actor_rec::anim_frame, 55);
        h.clear_records();
        EXPECT_EQ(h.call(pursuer_enter_pursue, {actor}), c.after);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), c.after);
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::speed), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        EXPECT_TRUE(h.calls().empty()) << "a leaf: no guest call";
    }
}

TEST_F(PursuerStateEntries, RestKeepsTheStack) {
    h.call(pursuer_enter_rest, {actor});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace area02test
