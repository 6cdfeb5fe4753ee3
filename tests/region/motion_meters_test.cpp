// The control and motion step's sway spring, shake timer and get-up meter, and its standing
// pose (entered at 0x8010755C as the step's hand-over test leaves it, and through the step).
#include "motion_fixture.h"

namespace region_test {
namespace {

using MotionMeters = MotionHost;

// ---- phase 8: sway spring ----

TEST_F(MotionMeters, SwaySpringPullsEachAxisBack) {
    struct Case {
        int32_t sway, vel;
        int32_t sway1, vel1, sway2, vel2;   // after one and two frames
    } cases[] = {
        {100, 0, 94, -3, 87, -5},
        {-100, 0, -94, 3, -87, 5},      // t(-100) = -3, rounded toward zero
        {31, 0, 31, 0, 31, 0},          // no force and no damping within 31
        {-31, 0, -31, 0, -31, 0},
        {32, 0, 30, -1, 29, -1},
        {-32, 0, -30, 1, -29, 1},
        {-64, 0, -60, 2, -56, 3},
        {0, 50, 50, 50, 98, 49},
        {200, 10, 198, 4, 190, -2},
    };
    for (int axis = 0; axis < 3; ++axis)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " sway " << c.sway << " vel " << c.vel);
            fighter_image::write_records(h);
            set16(0, pr::sway + 2 * axis, c.sway);
            set16(0, pr::sway_vel + 2 * axis, c.vel);
            step();
            EXPECT_EQ(field16(0, pr::sway + 2 * axis), c.sway1);
            EXPECT_EQ(field16(0, pr::sway_vel + 2 * axis), c.vel1);
            step();
            EXPECT_EQ(field16(0, pr::sway + 2 * axis), c.sway2);
            EXPECT_EQ(field16(0, pr::sway_vel + 2 * axis), c.vel2);
            for (int other = 0; other < 3; ++other)
                if (other != axis) {
                    EXPECT_EQ(field16(0, pr::sway + 2 * other), 0);
                }
        }
}

// ---- phase 9: shake timer ----

TEST_F(MotionMeters, ShakeBuildsWhileItsTimeRunsThenFallsOff) {
    set16(0, pr::shake_time, 2);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int f = 0; f < 6; ++f) {
        step();
        seen.push_back({field16(0, pr::shake_time), field16(0, pr::shake_level)});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}, {0, 12}, {0, 8}, {0, 4}, {0, 0}, {0, 0}}));
}

TEST_F(MotionMeters, ShakeLevelStaysWithin0And120) {
    struct Case {
        int32_t time, level;
        int32_t time1, level1;
    } cases[] = {
        {5, 116, 4, 120}, {5, 114, 4, 120}, {5, 113, 4, 119}, {1, 120, 0, 120},
        {0, 3, 0, 0}, {0, 4, 0, 0}, {0, 5, 0, 1}, {0, 120, 0, 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " level " << c.level);
        fighter_image::write_records(h);
        set16(0, pr::shake_time, c.time);
        set16(0, pr::shake_level, c.level);
        step();
        EXPECT_EQ(field16(0, pr::shake_time), c.time1);
        EXPECT_EQ(field16(0, pr::shake_level), c.level1);
    }
}

// ---- phase 10: get-up meter ----

// A downed player (frame 500) with the meter at 1000: the step taken off it. The fatigue comes
// from the exertion (phase 7), the spin sum from the stored meters (phase 2 leaves s - s >> 3).
TEST_F(MotionMeters, GetUpStepGrowsWithTheSpinAndTheHealth) {
    struct Case {
        int32_t health, exertion, spin0, spin1;
        int32_t step;
    } cases[] = {
        {16384, 0, 0, 0, 18},
        {0, 0, 571, 571, 29},             // spin sum 1000
        {16384, 0, 571, 571, 45},
        {16384, 24578, 571, 571, 26},     // fatigue 144
        {20000, 0, 571, 571, 49},         // a = -8, q = 64
        {-20000, 0, 571, 571, 16},        // q < 0: held at 16
        {-13824, 0, 571, 571, 17},        // p / 2048 = -1, rounded toward zero
        {16384, 0, 1142, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " exertion " << c.exertion << " spin " << c.spin0 << "+" << c.spin1);
        fighter_image::write_records(h);
        set16(0, pr::frame, 500);
        set16(0, pr::down_depth, 1000);
        set32(0, pr::hud_vals, static_cast<uint32_t>(c.health));
        set16(0, pr::exertion, c.exertion);
        set16(0, pr::spin, c.spin0);
        set16(0, pr::spin + 2, c.spin1);
        h.clear_records();
        step();
        EXPECT_EQ(field16(0, pr::down_depth), 1000 - c.step);
        EXPECT_EQ(field16(0, pr::frame), 500);
        EXPECT_EQ(calls(rg_down_state), 1u);
    }
}

// The meter below 0 puts the player up; reaching exactly 0 keeps the player down that frame.
TEST_F(MotionMeters, GetUpMeterRunningOutPutsThePlayerUp) {
    struct Case {
        int32_t frame, depth;
        bool up;
        int32_t depth1;
    } cases[] = {{500, 18, false, 0}, {500, 17, true, 0}, {500, 5, true, 0}, {660, 19, false, 1}, {1, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " depth " << c.depth);
        fighter_image::write_records(h);
        h.write16(gv_control_freeze, 0);
        set16(0, pr::frame, c.frame);
        set16(0, pr::down_depth, c.depth);
        h.clear_records();
        step();
        EXPECT_EQ(field16(0, pr::down_depth), c.depth1);
        EXPECT_EQ(field16(0, pr::frame), c.up ? 0 : c.frame);
        EXPECT_EQ(s16_at(gv_control_freeze), c.up ? 30 : 0);
        EXPECT_EQ(calls(rg_down_state), c.up ? 0u : 1u);
    }
}

// Standing (frame 0) or counted out (frame < 0): the meter decays by (d + 43) >> 5 down to 0.
TEST_F(MotionMeters, GetUpMeterDecaysWhileStandingOrCountedOut) {
    struct Case {
        int32_t depth, depth1;
    } cases[] = {{1024, 991}, {100, 96}, {21, 19}, {20, 19}, {12, 11}, {1, 0}, {0, 0}, {-50, 0}, {32767, 31742}};
    for (int32_t frame : {0, -1, -40})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " depth " << c.depth);
            fighter_image::write_records(h);
            set16(0, pr::frame, frame);
            set16(0, pr::down_depth, c.depth);
            h.clear_records();
            step();
            EXPECT_EQ(field16(0, pr::down_depth), c.depth1);
            EXPECT_EQ(field16(0, pr::frame), frame);
            EXPECT_EQ(calls(rg_down_state), frame == 0 ? 0u : 1u);
        }
}

// ---- phases 12 to 14: the standing pose ----

// No input, no sway, no shake: the rest pose, but pose[16].z = the cycle phase and the
// shoulders kept apart (the rest pose's pose[2].x - pose[3].x is -8: M = 16 + 24 / 2).
TEST_F(MotionMeters, StillPlayerStandsInTheRestPose) {
    step();
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        auto want = rest(k);
        if (k == 2) want[0] = 44;
        if (k == 3) want[0] = 12;
        if (k == 16) want[2] = 4;
        EXPECT_EQ(pose_entry(0, k), want);
        EXPECT_EQ(field16(0, pr::pose + 8 * k + 6), fighter_image::rest_pose_value(k, 3)) << "the fourth halfword";
    }
    EXPECT_EQ(field16(0, pr::cycle_rate), 4);
    EXPECT_EQ(field16(0, pr::cycle_phase), 4);
}

// The cycle rate eases toward 256 (hud_vals[1] below 6144) or 64 by (T - rate) >> 4 a frame;
// the phase adds the rate and is pose[16].z.
TEST_F(MotionMeters, CycleRateEasesTowardItsTarget) {
    struct Case {
        int32_t cap, rate;
        std::vector<int32_t> rates;
    } cases[] = {
        {6143, 0, {16, 31, 45, 58, 70}},
        {6143, 241, {241, 241}},          // settles 15 below the target
        {6143, 240, {241, 241}},
        {6144, 256, {244, 232, 221}},
        {6144, 65, {64, 64}},             // reaches 64 exactly
        {-1, 300, {297, 294}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << " rate " << c.rate);
        fighter_image::write_records(h);
        set32(0, pr::hud_vals + 4, static_cast<uint32_t>(c.cap));
        set16(0, pr::cycle_rate, c.rate);
        set16(0, pr::cycle_phase, 32760);
        int32_t phase = 32760;
        for (int32_t want : c.rates) {
            step();
            phase = static_cast<int16_t>(phase + want);
            EXPECT_EQ(field16(0, pr::cycle_rate), want);
            EXPECT_EQ(field16(0, pr::cycle_phase), phase) << "wraps as a halfword";
            EXPECT_EQ(field16(0, pose_z(16)), phase);
        }
    }
}

// A control point's offset is its component / 256 rounded toward zero.
TEST_F(MotionMeters, ControlPointOffsetsRoundTowardZero) {
    struct Case {
        int32_t x, offset;
    } cases[] = {{255, 0}, {-255, 0}, {-256, -1}, {256, 1}, {25856, 101}, {-25856, -101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        fighter_image::write_records(h);
        set32(0, pr::point_a, static_cast<uint32_t>(c.x));
        standing_pose(0, 0);
        EXPECT_EQ(field16(0, pose_x(8)), fighter_image::rest_pose_value(8, 0) + c.offset);
    }
}

// The control-point terms: the pose entries each case's branch moves, from the rest pose,
// with the points at offsets (ax, ay) and (bx, by) and the conditioned y values y1, y2.
TEST_F(MotionMeters, ControlPointTermsMoveThePose) {
    struct Check {
        int k, c;
        int32_t value;
    };
    struct Case {
        const char* name;
        int32_t ax, ay, bx, by, y1, y2;
        std::vector<Check> checks;
    } cases[] = {
        {"both points raised", 50, 30, -20, 10, 0, 0, {{8, 0, 114}, {8, 1, -101}, {8, 2, 95}, {9, 0, 52}, {9, 1, -137}, {9, 2, 85}, {2, 1, 20}, {3, 1, -36}, {4, 0, -128}, {4, 2, 114}, {2, 0, 11}, {3, 0, -21}}},
        {"A raised, B lowered: cross term held at -32", 0, 100, 0, -100, 0, 0, {{7, 0, 88}, {9, 0, 104}, {9, 1, -147}, {0, 0, -50}, {0, 2, 202}}},
        {"A raised, B lowered: cross term -4", 0, 50, 0, -10, 0, 0, {{7, 0, 60}, {9, 0, 76}, {9, 1, -150}, {2, 1, 65}}},
        {"A lowered, B raised: cross term on A's side", 0, -100, 0, 100, 0, 0, {{6, 0, 16}, {8, 0, 32}, {8, 1, -131}, {3, 1, 149}}},
        {"A lowered: k 0, m 34, n held at -32, past the knee", 50, -40, 0, 0, 0, 0, {{8, 0, 101}, {8, 1, -156}, {8, 2, 114}, {2, 1, -55}, {1, 2, 3}, {4, 0, 72}}},
        {"A lowered: k 22, m 14, n -10, below the knee", 30, -10, 0, 0, 0, 0, {{8, 0, 91}, {8, 1, -135}, {8, 2, 82}, {2, 1, -40}, {1, 2, 8}, {4, 0, 42}}},
        {"A lowered: m held at 64", 100, -10, 0, 0, 0, 0, {{8, 0, 156}, {8, 1, -143}}},
        {"B lowered: past the knee", 0, 0, -50, -40, 0, 0, {{9, 0, 35}, {9, 1, -172}, {9, 2, 114}, {3, 1, -71}, {1, 2, 3}, {4, 0, 72}}},
        {"B lowered: below the knee, m 0", 0, 0, -16, -20, 0, 0, {{9, 0, 59}, {9, 1, -152}, {9, 2, 92}, {3, 1, -61}, {1, 2, 7}, {4, 0, 52}}},
        {"B lowered: k 22, m held", 0, 0, 70, -10, 0, 0, {{9, 0, 136}, {9, 1, -159}}},
        {"shoulders: ax > 0, bx < 0", 40, 0, -40, 0, 0, 0, {{2, 0, 24}, {3, 0, -8}, {6, 0, 68}, {7, 0, 36}, {1, 0, 8}, {12, 0, 96}, {14, 2, 114}, {10, 0, 80}}},
        {"shoulders: ax < 0, bx > 0", -40, 0, 40, 0, 0, 0, {{2, 0, 96}, {3, 0, -56}, {6, 0, 28}, {7, 0, 76}}},
        {"shoulders: ax 0, bx 0 odd halves", -3, 0, 3, 0, 0, 0, {{6, 0, 47}, {7, 0, 57}}},
        {"conditioned y: 40 and -41", 0, 0, 0, 0, 40, -41, {{6, 1, -59}, {7, 1, -125}}},
        {"conditioned y: -41 and 40", 0, 0, 0, 0, -41, 40, {{6, 1, -109}, {7, 1, -75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fighter_image::write_records(h);
        set32(0, pr::point_a, static_cast<uint32_t>(c.ax * 256));
        set32(0, pr::point_a + 4, static_cast<uint32_t>(c.ay * 256));
        set32(0, pr::point_b, static_cast<uint32_t>(c.bx * 256));
        set32(0, pr::point_b + 4, static_cast<uint32_t>(c.by * 256));
        standing_pose(c.y1, c.y2);
        for (const Check& k : c.checks)
            EXPECT_EQ(field16(0, pr::pose + 8 * k.k + 2 * k.c), k.value) << "pose[" << k.k << "]." << "xyz"[k.c];
    }
}

// The combined y value W from ay and by: the stronger of w1 = 2 ay (ay >= 0, else ay) and w2 =
// 3 by (by >= 0, else by) when their signs agree, their sum when they differ; pose[0].x -= W / 2,
// pose[15].x -= 2 W (W >= 0) and += 8 (W / 8).
TEST_F(MotionMeters, CombinedYValueTakesTheStrongerOrTheSum) {
    struct Case {
        int32_t ay, by;
        int32_t pose0x, pose15x;
    } cases[] = {
        {10, 5, -10, 96},      // W = 20
        {10, 7, -10, 94},      // W = 21
        {-10, 5, -2, 110},     // W = 5
        {10, -20, 0, 120},     // W = 0
        {-10, -20, 10, 104},   // W = -20
        {-10, -3, 5, 112},     // W = -10
        {0, 0, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ay " << c.ay << " by " << c.by);
        fighter_image::write_records(h);
        set32(0, pr::point_a + 4, static_cast<uint32_t>(c.ay * 256));
        set32(0, pr::point_b + 4, static_cast<uint32_t>(c.by * 256));
        standing_pose(0, 0);
        EXPECT_EQ(field16(0, pose_x(0)), c.pose0x);
        EXPECT_EQ(field16(0, pose_x(15)), c.pose15x);
    }
}

// From a shake level of 60 on, pose[4].y jitters by 2 (level - 60), up on odd frame counts.
TEST_F(MotionMeters, ShakeJittersTheTrunk) {
    struct Case {
        int32_t level;
        uint16_t frame_count;
        int32_t pose4y;
    } cases[] = {{59, 1, -67}, {60, 1, -67}, {61, 1, -65}, {61, 0, -69}, {120, 1, 53}, {120, 2, -187}, {0, 1, -67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " frame count " << c.frame_count);
        fighter_image::write_records(h);
        h.write16(gv_frame_count, c.frame_count);
        set16(0, pr::shake_level, c.level);
        standing_pose(0, 0);
        EXPECT_EQ(field16(0, pose_y(4)), c.pose4y);
    }
}

// The sway moves entries 2 to 5; pose[5].z takes (z >> 3) - (|(x, y)| >> 4).
TEST_F(MotionMeters, SwayBendsTheUpperBody) {
    struct Case {
        int32_t x, y, z;
        std::vector<int32_t> p2, p3, p4, p5;
    } cases[] = {
        {64, -96, 40, {47, -32, 17}, {15, -48, 25}, {35, -65, 34}, {104, -179, 40}},
        {-33, 33, -33, {42, -36, 19}, {10, -52, 27}, {31, -69, 34}, {7, -50, 35}},
        {0, 0, -100, {44, -35, 21}, {12, -51, 29}, {32, -67, 34}, {40, -83, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sway " << c.x << ", " << c.y << ", " << c.z);
        fighter_image::write_records(h);
        set16(0, pr::sway + 0, c.x);
        set16(0, pr::sway + 2, c.y);
        set16(0, pr::sway + 4, c.z);
        h.clear_records();
        standing_pose(0, 0);
        EXPECT_EQ(pose_entry(0, 2), c.p2);
        EXPECT_EQ(pose_entry(0, 3), c.p3);
        EXPECT_EQ(pose_entry(0, 4), c.p4);
        EXPECT_EQ(pose_entry(0, 5), c.p5);
        const auto lengths = h.calls_to(rg_vec_length);
        ASSERT_EQ(lengths.size(), 3u);
        EXPECT_EQ(static_cast<int32_t>(lengths[2].a[0]), c.x);
        EXPECT_EQ(static_cast<int32_t>(lengths[2].a[1]), c.y);
    }
}

// The shoulders: with pose[2].x - pose[3].x below 32 at the end, pose[2].x = M + 16 and
// pose[3].x = M - 16, M = pose[2].x + pose[3].x / 2 (not the mean).
TEST_F(MotionMeters, ShouldersAreKeptApart) {
    struct Case {
        int32_t p2, p3;
        int32_t p2_1, p3_1;
    } cases[] = {{20, 10, 41, 9}, {10, 0, 26, -6}, {40, 8, 40, 8}, {39, 8, 59, 27}, {0, -5, 14, -18}, {-100, 100, -34, -66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p2 << ", " << c.p3);
        fighter_image::write_records(h);
        h.write16(gv_rest_pose + 8 * 2, static_cast<uint32_t>(c.p2) & 0xFFFF);
        h.write16(gv_rest_pose + 8 * 3, static_cast<uint32_t>(c.p3) & 0xFFFF);
        standing_pose(0, 0);
        EXPECT_EQ(field16(0, pose_x(2)), c.p2_1);
        EXPECT_EQ(field16(0, pose_x(3)), c.p3_1);
    }
}

// The standing pose reads its conditioned y values from the step: the y of the conditioned
// vectors (+12, +16) as phase 4 left them.
TEST_F(MotionMeters, StepHandsTheConditionedYValuesToThePose) {
    set_control(0, 0, 40, 0, -41);
    step();
    EXPECT_EQ(ctl()[1], 40);
    EXPECT_EQ(ctl()[3], -41);
    EXPECT_EQ(field16(0, pose_y(6)), fighter_image::rest_pose_value(6, 1) + 40);
    EXPECT_EQ(field16(0, pose_y(7)), fighter_image::rest_pose_value(7, 1) - 10);
}

}  // namespace
}  // namespace region_test
