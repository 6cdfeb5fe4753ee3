// The control and motion step (0x801067F8 / 0x801067FC): its phases and calls, the control
// vector conditioning (spin meters, peak hold, gate, length limit, shake damping and the
// vibration value) and the steering of the two control points with the exertion and fatigue.
#include <algorithm>

#include "motion_fixture.h"
#include "tests/support/export_checks.h"

namespace region_test {
namespace {

using psxhost::CallRecord;

class MotionStep : public MotionHost {
protected:
    // The calls to the step's callees, in order.
    psxhost::Recorded<uint32_t> callee_pcs() const {
        psxhost::Recorded<uint32_t> v{"the motion callees"};
        for (uint32_t pc : call_pcs())
            if (pc == rg_vec_angle || pc == rg_vec_length || pc == rg_vib_strength || pc == rg_down_state) v.push_back(pc);
        return v;
    }
    psxhost::Recorded<std::pair<int32_t, int32_t>> length_args() const {
        psxhost::Recorded<std::pair<int32_t, int32_t>> v{"the vector length calls"};
        for (const CallRecord& c : h.calls_to(rg_vec_length))
            v.push_back({static_cast<int32_t>(c.a[0]), static_cast<int32_t>(c.a[1])});
        return v;
    }
};

TEST_F(MotionStep, ExportsTheEntryAndTheStepAsPlainRoutines) {
    const psxhost::Module& m = *h.modules()[0];
    for (uint32_t pc : {rg_motion_entry, rg_motion_step}) {
        psxhost::expect_exports(m, psxhost::ExportedRoutine{pc, {}});
        psxhost::expect_refusals(h, psxhost::ExportedRoutine{pc, {}});
    }
    // The step resumes at the return addresses of its calls, the standing pose and its exit.
    for (uint32_t pc : {0x80106870, 0x80106880, 0x801068A0, 0x801068B0, 0x80106D3C, 0x80106D98, 0x80106DAC,
                        0x80106DBC, 0x80106F5C, 0x80107054, 0x80107068, 0x80107078, 0x801071E4, 0x80107554,
                        0x8010755C, 0x801076C4, 0x80107834, 0x80107924, 0x80107A90, 0x80107EF0, 0x80107FF8})
        expect_body_entry(rg_motion_step, pc, true);
}

// The entry loads gv_control_freeze and runs on into the step: natively where the host vouches
// for the code at 0x801067FC, else by leaving with that pc; the step runs the same either way.
TEST_F(MotionStep, EntryRunsOnIntoTheStep) {
    std::vector<std::vector<int32_t>> results;
    for (bool native : {false, true}) {
        SCOPED_TRACE(native ? "native" : "by the host");
        fighter_image::write_records(h);
        set_control(0, 30, 40, -20, 10);
        h.set_native_ok(native);
        h.clear_records();
        step();
        std::vector<uint32_t> entered;
        for (uint32_t pc : h.entries())
            if (pc == rg_motion_entry || pc == rg_motion_step) entered.push_back(pc);
        EXPECT_EQ(entered, (std::vector<uint32_t>{rg_motion_entry, rg_motion_step}));
        results.push_back({field16(0, pr::ctl + 2), s32(0, pr::point_a), s32(0, pr::point_b + 4), field16(0, pose_x(8))});
    }
    EXPECT_EQ(results[0], results[1]);
}

// A standing player: the four raw-vector calls, the vibration value, four lengths per control
// point, then the standing pose's three lengths; nothing is handed to the down-state handler.
TEST_F(MotionStep, StandingPlayerMakesItsCallsInProgramOrder) {
    set_control(0, 30, 40, -20, 10);
    set16(0, pr::shake_level, 16);
    h.clear_records();
    step();
    const uint32_t A = rg_vec_angle, L = rg_vec_length, V = rg_vib_strength;
    EXPECT_EQ(callee_pcs(), (std::vector<uint32_t>{A, L, A, L, V, L, L, L, L, L, L, L, L, L, L, L}));
    const auto angles = h.calls_to(A);
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(angles[0].a[0], 30u);
    EXPECT_EQ(angles[0].a[1], 40u);
    EXPECT_EQ(angles[1].a[0], static_cast<uint32_t>(-20));
    EXPECT_EQ(angles[1].a[1], 10u);
    const auto lengths = length_args();
    EXPECT_EQ(lengths[0], (std::pair<int32_t, int32_t>{30, 40}));
    EXPECT_EQ(lengths[1], (std::pair<int32_t, int32_t>{-20, 10}));
    // Point A from (0, 0): D = T, then P + (0, 20000), T + (0, 20000), the moved point.
    const int32_t tx = field16(0, pr::ctl + 0) * steer_a.scale, ty = field16(0, pr::ctl + 2) * steer_a.scale;
    EXPECT_EQ(lengths[2], (std::pair<int32_t, int32_t>{tx, ty}));
    EXPECT_EQ(lengths[3], (std::pair<int32_t, int32_t>{0, 20000}));
    EXPECT_EQ(lengths[4], (std::pair<int32_t, int32_t>{tx, ty + 20000}));
    EXPECT_EQ(lengths[5], (std::pair<int32_t, int32_t>{s32(0, pr::point_a), s32(0, pr::point_a + 4)}));
    EXPECT_EQ(lengths[9], (std::pair<int32_t, int32_t>{s32(0, pr::point_b), s32(0, pr::point_b + 4)}));
    EXPECT_EQ(calls(rg_down_state), 0u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
}

// While the player is down, phases 1 to 10 still run; then the down-state handler has the rest
// of the frame and the pose is left as it was.
TEST_F(MotionStep, DownPlayerRunsTheControlPhasesThenTheDownStateHandler) {
    set16(0, pr::frame, 500);
    set16(0, pr::down_depth, 4000);
    set_control(0, 64, 0, 0, 0);
    set16(0, pr::sway, 100);
    set16(0, pr::shake_time, 2);
    set16(0, pose_x(8), 1234);
    h.clear_records();
    step();
    EXPECT_EQ(ctl(), (std::vector<int32_t>{64, 0, 0, 0}));
    EXPECT_EQ(s32(0, pr::point_a), 493) << "point A steered";
    EXPECT_EQ(field16(0, pr::sway), 94) << "the sway spring stepped";
    EXPECT_EQ(field16(0, pr::shake_level), 6);
    EXPECT_LT(field16(0, pr::down_depth), 4000) << "the get-up meter lowered";
    EXPECT_EQ(field16(0, pr::frame), 500);
    const auto handler = h.calls_to(rg_down_state);
    ASSERT_EQ(handler.size(), 1u);
    EXPECT_EQ(handler[0].a[0], player(0));
    EXPECT_EQ(calls(rg_vec_length), 10u) << "no standing-pose lengths";
    EXPECT_EQ(field16(0, pose_x(8)), 1234);
    EXPECT_EQ(callee_pcs().back(), rg_down_state);
}

// The frame in which the get-up meter runs out: frame 0 at once, the standing pose is built in
// the same frame, and both players' controls freeze for 30 frames.
TEST_F(MotionStep, GettingUpBuildsTheStandingPoseInTheSameFrame) {
    set16(0, pr::frame, 300);
    set16(0, pr::down_depth, 5);
    set16(0, pose_x(8), 1234);
    step();
    EXPECT_EQ(field16(0, pr::frame), 0);
    EXPECT_EQ(field16(0, pr::down_depth), 0);
    EXPECT_EQ(s16_at(gv_control_freeze), 30);
    EXPECT_EQ(calls(rg_down_state), 0u);
    EXPECT_EQ(calls(rg_vec_length), 13u);
    EXPECT_EQ(pose_entry(0, 8), rest(8));
}

// The single exit restores s0..s7 and fp and pops the 56-byte frame, on the standing path and
// after the down-state handler.
TEST_F(MotionStep, StepKeepsTheCallersRegisters) {
    const unsigned saved[9] = {psxhost::reg::s0, psxhost::reg::s1, psxhost::reg::s2, psxhost::reg::s3, psxhost::reg::s4,
                          psxhost::reg::s5, psxhost::reg::s6, psxhost::reg::s7, psxhost::reg::fp};
    for (int32_t frame : {0, 500}) {
        SCOPED_TRACE(frame);
        fighter_image::write_records(h);
        set16(0, pr::frame, frame);
        set16(0, pr::down_depth, 4000);
        set_control(0, 30, -40, 64, 64);
        for (int i = 0; i < 9; ++i) h.set_reg(saved[i], 0x5A000000u + static_cast<uint32_t>(i));
        step();
        for (int i = 0; i < 9; ++i) EXPECT_EQ(h.reg(saved[i]), 0x5A000000u + static_cast<uint32_t>(i)) << i;
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
        EXPECT_EQ(h.read32(psxhost::kDefaultStackTop - 56 + 52), psxhost::kReturnSentinel) << "ra saved at sp+52";
    }
}

// gv_control_freeze changes only the raw input: a frozen step of a player with controls leaves
// exactly the record of an unfrozen step with no controls; the step does not count it down.
// Entered at 0x801067FC, only v0's being non-zero counts.
TEST_F(MotionStep, FreezeTakesTheRawVectorsAsZeroAndNothingElse) {
    auto prepare = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        fighter_image::write_records(h);
        set_control(0, x1, y1, x2, y2);
        set32(0, pr::point_a, 5000);
        set32(0, pr::point_b_vel + 4, static_cast<uint32_t>(-800));
        set16(0, pr::stick_angle, 1024);
        set16(0, pr::turn_rate + 2, 300);
        set16(0, pr::shake_level, 40);
        set16(0, pr::sway + 2, -200);
    };
    auto record = [&] {
        std::vector<uint16_t> v;
        for (uint32_t o = 0; o < region_player_size; o += 2)   // all but the raw vectors themselves
            v.push_back(o >= pr::control && o < pr::control + 8 ? 0 : static_cast<uint16_t>(h.read16(player(0) + o)));
        return v;
    };
    prepare(0, 0, 0, 0);
    step();
    const auto unfrozen = record();
    struct Case {
        const char* name;
        bool through_entry;
        uint32_t freeze_or_v0;
    } cases[] = {{"entry, freeze 5", true, 5}, {"entry, freeze -1", true, 0xFFFF},
                 {"step, v0 1", false, 1}, {"step, v0 0x10000", false, 0x10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(40, -30, -60, 50);
        h.write16(gv_control_freeze, 0);
        if (c.through_entry) {
            h.write16(gv_control_freeze, c.freeze_or_v0);
            step();
            EXPECT_EQ(h.read16(gv_control_freeze), c.freeze_or_v0);
        } else {
            h.set_reg(psxhost::reg::v0, c.freeze_or_v0);
            h.call(rg_motion_step, {player(0)});
        }
        const auto got = record();
        for (uint32_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], unfrozen[k]) << "offset " << 2 * k;
    }
    // The same player unfrozen does move differently.
    prepare(40, -30, -60, 50);
    h.write16(gv_control_freeze, 0);
    step();
    EXPECT_NE(record(), unfrozen);
}

// ---- phase 2: spin meters ----

// Vector i along +y (direction 0) of length len after a stored direction `before`: the turn d
// wrapped into -2048..2047, q = (s16)(d len / 128), the rate (q + 7 rate) / 8, the meter.
TEST_F(MotionStep, SpinMetersFollowTheTurnOfEachVector) {
    struct Case {
        int32_t before, len, rate_before, spin_before;
        int32_t rate, spin;
    } cases[] = {
        {4090, 1000, 0, 0, 5, 5},            // across the seam: d = 6
        {6, 1000, 0, 0, -5, 5},              // d = -6; the divisions round toward zero
        {2048, 1000, 0, 0, -2000, 1750},     // d = -2048, the last value in range
        {2049, 1000, 0, 0, 1999, 1750},      // d = 2047, not -2049
        {2047, 1000, 0, 0, -1999, 1750},
        {2049, 3000, 0, 0, -2195, 1921},     // q = 47976 taken as s16
        {1024, 0, 64, 0, 56, 49},            // no length: the rate shrinks to 7/8
        {0, 0, 0, 7, 0, 7},                  // a meter of 7 keeps its value
        {0, 0, 0, 8, 0, 7},                  // one of 8 falls to 7
        {0, 0, 0, 100, 0, 88},
        {0, 0, -8, 0, -7, 7},                // |rate| counts
    };
    for (uint32_t v = 0; v < 2; ++v)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vector " << v + 1 << " from " << c.before << " length " << c.len);
            fighter_image::write_records(h);
            set_control(0, 0, v == 0 ? c.len : 0, 0, v == 1 ? c.len : 0);
            set16(0, pr::stick_angle + 2 * v, c.before);
            set16(0, pr::turn_rate + 2 * v, c.rate_before);
            set16(0, pr::spin + 2 * v, c.spin_before);
            step();
            EXPECT_EQ(field16(0, pr::turn_rate + 2 * v), c.rate);
            EXPECT_EQ(field16(0, pr::spin + 2 * v), c.spin);
            EXPECT_EQ(field16(0, pr::stick_angle + 2 * v), 0);
            EXPECT_EQ(field16(0, pr::turn_rate + 2 * (1 - v)), 0) << "the other vector's meter";
        }
}

// The stored direction is the vector's: along +x 1024, -y 2048, -x 3072, (0, 0) 0.
TEST_F(MotionStep, StoredDirectionsAreTheRawVectors) {
    set16(0, pr::stick_angle + 2, 777);
    set_control(0, 50, 0, 0, -50);
    step();
    EXPECT_EQ(field16(0, pr::stick_angle), 1024);
    EXPECT_EQ(field16(0, pr::stick_angle + 2), 2048);
    set_control(0, -50, 0, 0, 0);
    step();
    EXPECT_EQ(field16(0, pr::stick_angle), 3072);
    EXPECT_EQ(field16(0, pr::stick_angle + 2), 0);
}

// ---- phase 3: history and peak hold ----

// One strong value `old` placed k frames back in the ring; the current raw y is `now`. Only the
// odd ages count: (old W[k]) >> 4 replaces y when it is strictly stronger.
TEST_F(MotionStep, PeakHoldTakesTheStrongestOddAgedEntry) {
    struct Case {
        int32_t k, old, now;
        int32_t held;
    } cases[] = {
        {1, 64, 10, 56}, {3, 64, 10, 40}, {5, 64, 10, 24}, {7, 64, 10, 12},
        {2, 64, 10, 10}, {4, 64, 10, 10}, {6, 64, 10, 10},   // even ages take no part
        {1, -64, 10, -56},                                   // the sign is kept
        {7, -60, 10, -12},                                   // >> 4 rounds toward minus infinity
        {7, -50, 10, 10},                                    // -10 is not stronger than 10
        {1, 64, -56, -56},                                   // equal strength: the current stays
        {1, 64, -57, -57},
        {3, 64, -39, 40},
    };
    for (uint32_t v = 0; v < 2; ++v)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "ring " << v + 1 << " k " << c.k << " old " << c.old << " now " << c.now);
            fighter_image::write_records(h);
            const int32_t n = 3;
            set16(0, pr::hist_index, n);
            const int32_t ring = v == 0 ? pr::hist_y1 : pr::hist_y2;
            set16(0, ring + 2 * ((n - c.k) & 7), c.old);
            set_control(0, 0, v == 0 ? c.now : 0, 0, v == 1 ? c.now : 0);
            step();
            EXPECT_EQ(ctl()[1 + 2 * v], c.held);
            EXPECT_EQ(ctl()[3 - 2 * v], 0) << "the other vector";
            EXPECT_EQ(field16(0, ring + 2 * n), c.now) << "the raw value enters the ring";
            EXPECT_EQ(field16(0, pr::hist_index), n + 1);
        }
}

// Several held entries: each later age is compared with the value as replaced so far, so the
// strongest wins and the earliest of equals.
TEST_F(MotionStep, PeakHoldComparesWithTheValueReplacedSoFar) {
    struct Case {
        const char* name;
        int32_t y1, y3, y5;   // ring entries 1, 3, 5 frames old
        int32_t held;
    } cases[] = {
        {"1 strongest", 64, 80, 0, 56},        // 56 against 50
        {"3 strongest", 40, 64, 0, 40},        // 35 against 40
        {"equals: the earliest", 40, -56, 0, 35},
        {"5 over both", 16, 16, 160, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fighter_image::write_records(h);
        set16(0, pr::hist_index, 7);
        set16(0, pr::hist_y1 + 2 * 6, c.y1);
        set16(0, pr::hist_y1 + 2 * 4, c.y3);
        set16(0, pr::hist_y1 + 2 * 2, c.y5);
        set_control(0, 0, 1, 0, 0);
        step();
        EXPECT_EQ(ctl()[1], c.held);
        EXPECT_EQ(field16(0, pr::hist_index), 0) << "7 + 1 wraps to 0";
    }
}

// A strong y given for one frame comes back in the 1st, 3rd, 5th and 7th frames after it.
TEST_F(MotionStep, ReleasedInputReturnsInTheOddFramesAfterIt) {
    set_control(0, 0, 0, 0, 64);
    step();
    std::vector<int32_t> y2;
    for (int f = 1; f <= 8; ++f) {
        set_control(0, 0, 0, 0, 1);
        step();
        y2.push_back(ctl()[3]);
    }
    EXPECT_EQ(y2, (std::vector<int32_t>{56, 1, 40, 1, 24, 1, 12, 1}));
}

// ---- phase 4: gate, length limit, shake damping, vibration ----

TEST_F(MotionStep, SceneGateZeroesTheConditionedVectorsOnly) {
    struct Case {
        uint16_t flags;
        bool gated;
    } cases[] = {{0x0040, true}, {0x0080, true}, {0x0100, true}, {0x0400, true}, {0x0800, true}, {0x0DC0, true},
                 {0x0020, false}, {0x0200, false}, {0x1000, false}, {0x023F, false}, {0xF000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        fighter_image::write_records(h);
        h.write16(gv_scene_flags, c.flags);
        set_control(0, 40, 0, 0, -100);
        set16(0, pr::shake_level, 120);
        h.clear_records();
        step();
        EXPECT_EQ(ctl(), c.gated ? (std::vector<int32_t>{0, 0, 0, 0}) : (std::vector<int32_t>{40, 0, 0, -64}));
        EXPECT_EQ(calls(rg_vib_strength), c.gated ? 0u : 1u);
        EXPECT_EQ(field16(0, pr::stick_angle), 1024) << "the meters follow the raw input";
        EXPECT_EQ(field16(0, pr::hist_y2), -100) << "the ring too";
    }
}

// Raw length 64 passes, 65 and more are scaled to 64 (x L / 64 rounded toward zero), each vector
// by its own raw length.
TEST_F(MotionStep, LengthLimitScalesVectorsLongerThan64) {
    struct Case {
        int32_t x, y;
        int32_t cx, cy;
    } cases[] = {
        {64, 0, 64, 0}, {65, 0, 64, 0}, {0, -64, 0, -64}, {0, -65, 0, -64},
        {48, 36, 48, 36},          // length 60
        {60, 80, 38, 51},          // length 100
        {-60, -80, -38, -51},
        {0, 1000, 0, 64},
    };
    for (uint32_t v = 0; v < 2; ++v)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vector " << v + 1 << " (" << c.x << ", " << c.y << ")");
            fighter_image::write_records(h);
            if (v == 0) set_control(0, c.x, c.y, 3, 4);
            else set_control(0, 3, 4, c.x, c.y);
            step();
            const auto got = ctl();
            EXPECT_EQ(got[2 * v], c.cx);
            EXPECT_EQ(got[2 * v + 1], c.cy);
            EXPECT_EQ(got[2 - 2 * v], 3);
            EXPECT_EQ(got[3 - 2 * v], 4);
        }
}

// A shaken player: a vector with y >= 0 is scaled by 32 / D, D = 32 + (level y) / 64; the
// player's port gets the vibration value (level >> 3) + 64.
TEST_F(MotionStep, ShakeDampsVectorsWithYAtLeastZeroAndSetsTheVibrationValue) {
    struct Case {
        int16_t level;
        int32_t x1, y1, x2, y2;
        std::vector<int32_t> out;
        int32_t vib;   // -1: no call
    } cases[] = {
        {120, 0, 64, 0, 0, {0, 13, 0, 0}, 79},            // D = 152
        {120, 20, 60, -20, 60, {4, 13, -4, 13}, 79},      // D = 144, rounded toward zero
        {120, 20, -60, 0, 0, {20, -60, 0, 0}, 79},        // y < 0: not damped, still the value
        {120, 20, -60, 20, 60, {20, -60, 4, 13}, 79},     // each vector by its own y
        {120, 20, 60, 20, -60, {4, 13, 20, -60}, 79},
        {64, 40, 32, 0, 0, {20, 16, 0, 0}, 72},           // D = 64
        {1, 40, 32, 0, 0, {40, 32, 0, 0}, 64},
        {8, 0, 0, 0, 0, {0, 0, 0, 0}, 65},
        {0, 40, 32, 0, 0, {40, 32, 0, 0}, -1},
    };
    for (uint32_t i = 0; i < 2; ++i)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "player " << i << " level " << c.level << " (" << c.x1 << ", " << c.y1 << ")");
            fighter_image::write_records(h);
            set_control(i, c.x1, c.y1, c.x2, c.y2);
            set16(i, pr::shake_level, c.level);
            h.clear_records();
            step(i);
            EXPECT_EQ(ctl(i), c.out);
            const auto vib = h.calls_to(rg_vib_strength);
            ASSERT_EQ(vib.size(), c.vib < 0 ? 0u : 1u);
            if (c.vib >= 0) {
                EXPECT_EQ(vib[0].a[0], i) << "the player's port";
                EXPECT_EQ(vib[0].a[1], static_cast<uint32_t>(c.vib));
                EXPECT_EQ(h.read16(gv_vib_level + vib_level::strength + 2 * i), static_cast<uint32_t>(c.vib));
            }
        }
}

// ---- phases 5 and 6: steering; phase 7: exertion and fatigue ----

struct SteerCase {
    const char* name;
    int32_t cx, cy;          // the conditioned vector (raw, length at most 64, no shake)
    int32_t px, py, vx, vy;  // the point and its velocity before
    int32_t nx, ny, nvx, nvy;
    int32_t exertion;        // after phase 7, from 100
};

class MotionSteering : public MotionStep {
protected:
    void run_point(uint32_t point, const SteerCase& c) {
        SCOPED_TRACE(testing::Message() << (point == 0 ? "A: " : "B: ") << c.name);
        fighter_image::write_records(h);
        const int32_t p = point == 0 ? pr::point_a : pr::point_b, v = point == 0 ? pr::point_a_vel : pr::point_b_vel;
        if (point == 0) set_control(0, c.cx, c.cy, 0, 0);
        else set_control(0, 0, 0, c.cx, c.cy);
        set32(0, p, static_cast<uint32_t>(c.px));
        set32(0, p + 4, static_cast<uint32_t>(c.py));
        set32(0, v, static_cast<uint32_t>(c.vx));
        set32(0, v + 4, static_cast<uint32_t>(c.vy));
        set16(0, pr::exertion, 100);
        step();
        EXPECT_EQ(s32(0, p), c.nx);
        EXPECT_EQ(s32(0, p + 4), c.ny);
        EXPECT_EQ(s32(0, v), c.nvx);
        EXPECT_EQ(s32(0, v + 4), c.nvy);
        EXPECT_EQ(field16(0, pr::exertion), c.exertion);
        const int32_t q = point == 0 ? pr::point_b : pr::point_a;
        EXPECT_EQ(s32(0, q), 0) << "the other point stays";
    }
};

TEST_F(MotionSteering, PointAFollowsItsTarget) {
    const SteerCase cases[] = {
        {"far gain", 64, 0, 0, 0, 0, 0, 493, 0, 1974, 0, 100},
        {"near gain", 16, 0, 0, 0, 0, 0, 41, 0, 164, 0, 98},
        {"dist 6144: far", 64, 0, 5888, 0, 0, 0, 6140, 0, 1008, 0, 99},
        {"dist 6143: near", 64, 0, 5889, 0, 0, 0, 5972, 0, 335, 0, 99},
        {"on its target", 10, -20, 1880, -3760, 0, 0, 1880, -3760, 0, 0, 98},
        {"velocity kept and rounded toward zero", 0, 0, 0, 0, -1000, 333, -232, 77, -929, 309, 98},
        // Farther from (0, -20000) than the target: dist shrinks, here below the threshold.
        {"outward: near", 0, -40, 0, 0, 0, 0, 0, -102, 0, -411, 99},
        {"outward: at least 32/128", 0, -64, 0, 20000, 0, 0, 0, 18687, 0, -5255, 99},
    };
    for (const SteerCase& c : cases) run_point(0, c);
}

TEST_F(MotionSteering, PointBFollowsItsTarget) {
    const SteerCase cases[] = {
        {"far gain", 64, 0, 0, 0, 0, 0, 296, 0, 1184, 0, 100},
        {"near gain", 16, 0, 0, 0, 0, 0, 23, 0, 92, 0, 98},
        {"dist 4096: far", 64, 0, 5376, 0, 0, 0, 5504, 0, 512, 0, 99},
        {"dist 4095: near", 64, 0, 5377, 0, 0, 0, 5416, 0, 159, 0, 98},
        {"velocity kept", 0, 0, 0, 0, -1000, 333, -242, 80, -968, 322, 98},
        {"outward: at least 32/128", 0, -64, 0, 20000, 0, 0, 0, 19079, 0, -3684, 99},
    };
    for (const SteerCase& c : cases) run_point(1, c);
}

// A point that ends its move beyond radius 25856 is put back onto the circle along the line
// to (0, 0); one exactly on it stays.
TEST_F(MotionSteering, PointsStayWithinTheDisc) {
    const SteerCase cases[] = {
        {"ends at 25856", 0, 0, 25000, 0, 8095, 0, 25856, 0, 3424, 0, 101},
        {"ends at 25857", 0, 0, 25000, 0, 8100, 0, 25856, 0, 3428, 0, 101},
        {"far out", 0, 0, 25000, 0, 50000, 0, 25856, 0, 42382, 0, 101},
        {"below", 0, 0, 0, -25000, 0, -12000, 0, -25856, 0, -7054, 104},
    };
    for (const SteerCase& c : cases) run_point(0, c);
    // Point B's limit, pushed out along each axis.
    struct Push {
        int32_t px, py, vx, vy;
        int32_t nx, ny;
    } pushes[] = {{25000, 0, 60000, 0, 25856, 0}, {0, -25000, 0, -60000, 0, -25856}, {-30000, 0, 0, 0, -25856, 0}};
    for (const Push& c : pushes) {
        SCOPED_TRACE(testing::Message() << "B from (" << c.px << ", " << c.py << ")");
        fighter_image::write_records(h);
        set32(0, pr::point_b, static_cast<uint32_t>(c.px));
        set32(0, pr::point_b + 4, static_cast<uint32_t>(c.py));
        set32(0, pr::point_b_vel, static_cast<uint32_t>(c.vx));
        set32(0, pr::point_b_vel + 4, static_cast<uint32_t>(c.vy));
        step();
        EXPECT_EQ(s32(0, pr::point_b), c.nx);
        EXPECT_EQ(s32(0, pr::point_b + 4), c.ny);
    }
}

// The meter settles by 2 a frame within 0..0x6000; the fatigue follows from it.
TEST_F(MotionSteering, ExertionSettlesAndGivesTheFatigue) {
    struct Case {
        int32_t before;
        int32_t exertion, fatigue;
    } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0},
        {24578, 24576, 144}, {24579, 24576, 144}, {24577, 24575, 142},
        {4097, 4095, 0}, {4098, 4096, 0}, {4353, 4351, 0}, {4354, 4352, 1},
        {8449, 8447, 16}, {8450, 8448, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        fighter_image::write_records(h);
        set16(0, pr::exertion, c.before);
        step();
        EXPECT_EQ(field16(0, pr::exertion), c.exertion);
        EXPECT_EQ(field16(0, pr::fatigue), c.fatigue);
    }
}

}  // namespace
}  // namespace region_test
