// The stroke mode's two sticks: hold counters, the circle drive and its synthetic stick
// values, strokes with their turn, thrust, flags and sound, and a circle drive over frames.
#include <gtest/gtest.h>

#include <map>

#include "tests/area02/player_motion_fixture.h"

namespace area02test {
namespace {

class StrokeSticks : public MotionHost {
protected:
    void SetUp() override {
        load(kArea02);
        svc->calc_speed = [this](psxhost::Host&, uint32_t) { thrust = static_cast<int32_t>(h.reg(psxhost::reg::s3)); };
    }
    int32_t turn() const {
        const auto a = args(res_rotate_matrix_y, 0);
        return a.empty() ? 0x7FFFFFFF : static_cast<int32_t>(a.front());
    }
    int32_t host_sin(int32_t a) { return static_cast<int32_t>(h.call(res_sin, {static_cast<uint32_t>(a)})); }
    int32_t host_cos(int32_t a) { return static_cast<int32_t>(h.call(res_cos, {static_cast<uint32_t>(a)})); }
    static int8_t sat(int32_t v) { return static_cast<int8_t>(v < -127 ? -127 : v > 127 ? 127 : v); }
    int32_t thrust = 0;
};

TEST_F(StrokeSticks, HoldCountersCountBeyondAHundredAndClearInTheMiddleBand) {
    struct Case {
        const char* name;
        int8_t y0, y1;
        int16_t hold0, hold1, spin0, spin1;   // before
        int16_t hold0_after, hold1_after, spin0_after, spin1_after;
    };
    const Case cases[] = {
        {"100 and -100 are the middle band", 100, -100, 5, -5, 0x300, 0x301, 0, 0, 0, 0x301},
        {"101 and -101 count", 101, -101, 5, -5, 0x300, 0x301, 6, -6, 0x300, 0x301},
        {"the other way steps back by one", -101, 101, 5, -5, 0x300, 0x301, 4, -4, 0x300, 0x301},
        {"at rest: stick 0 restarts its circle, stick 1 keeps its angle", 0, 0, 7, 7, 0x345, 0x346, 0, 0, 0, 0x346},
        {"14 going on to 15 starts the circle drive", 127, 0, 14, 0, 0x0F0, 0, 15, 0, 0x1F0, 0},
        {"-14 going on to -15 drives it backwards", -127, 0, -14, 0, 0x0F0, 0, -15, 0, 0xFF0, 0},
        {"a counter wraps in 16 bits", 127, -128, 0x7FFF, -0x8000, 0, 0, -15, 15, 0xF00, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_sticks(0, c.y0, 0, c.y1);
        set_hold(0, c.hold0);
        set_hold(1, c.hold1);
        set_spin(0, c.spin0);
        set_spin(1, c.spin1);
        stroke();
        EXPECT_EQ(hold(0), c.hold0_after);
        EXPECT_EQ(hold(1), c.hold1_after);
        EXPECT_EQ(spin(0), c.spin0_after);
        EXPECT_EQ(spin(1), c.spin1_after);
    }
}

TEST_F(StrokeSticks, TheCircleDriveWritesThePointOfItsCircleOverTheStickValues) {
    struct Case {
        const char* name;
        int8_t y0, y1;
        int16_t hold0, hold1, spin0, spin1;
        int32_t a0, a1;                 // the angles handed to the sine and cosine
    };
    const Case cases[] = {
        {"stick 0 forward", 127, 0, 15, 0, 0x180, 0, 0x280, -1},
        {"stick 0 backward: angle + 0xF00, not reduced", -127, 0, -15, 0, 0x180, 0, 0x1080, -1},
        {"stick 1 forward", 0, 127, 0, 15, 0, 0x7F0, -1, 0x8F0},
        {"stick 1 backward", 0, -127, 0, -15, 0, 0x010, -1, 0xF10},
        {"both pinned forward: stick 1 takes stick 0's angle first", 127, 127, 15, 15, 0x200, 0x700, 0x300, 0x300},
        {"both pinned backward: the same", -127, -127, -15, -15, 0x200, 0x700, 0x1100, 0x1100},
        {"stick 1 not yet past 15: no copy", 127, 127, 15, 14, 0x200, 0x700, 0x300, 0x800},
        {"pinned opposite ways: no copy", 127, -127, 15, -15, 0x200, 0x700, 0x300, 0x1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_sticks(5, c.y0, -6, c.y1);
        set_hold(0, c.hold0);
        set_hold(1, c.hold1);
        set_spin(0, c.spin0);
        set_spin(1, c.spin1);
        h.clear_records();
        stroke();
        // the bob's sine comes last
        std::vector<uint32_t> sines = args(res_sin, 0), cosines = args(res_cos, 0);
        sines.pop_back();
        std::vector<uint32_t> want;
        for (int32_t a : {c.a0, c.a1})
            if (a >= 0) want.push_back(static_cast<uint32_t>(a));
        EXPECT_EQ(sines, want);
        EXPECT_EQ(cosines, want);
        if (c.a0 >= 0) {
            EXPECT_EQ(axis(0), sat(host_cos(c.a0) >> 5));
            EXPECT_EQ(axis(1), sat((-host_sin(c.a0)) >> 5));
            EXPECT_EQ(spin(0), c.a0 & 0xFFF);
            EXPECT_EQ(hold(0), c.hold0 > 0 ? 15 : -15) << "pinned";
        } else {
            EXPECT_EQ(axis(0), 5) << "the stick's own value";
        }
        if (c.a1 >= 0) {
            EXPECT_EQ(axis(2), sat((-host_cos(c.a1)) >> 5));
            EXPECT_EQ(axis(3), sat((-host_sin(c.a1)) >> 5));
            EXPECT_EQ(spin(1), c.a1 & 0xFFF);
        } else {
            EXPECT_EQ(axis(2), -6);
        }
    }
}

TEST_F(StrokeSticks, SyntheticValuesAreShiftedAfterTheNegationAndSaturated) {
    struct Case {
        int32_t sine, cosine;
        int8_t x0, y0, x1, y1;
    };
    const Case cases[] = {
        {-4096, 4096, 127, 127, -127, 127},      // 128 saturated
        {4096, -4096, -127, -127, 127, -127},    // -128 saturated
        {1, -1, -1, -1, 0, -1},                  // (-1) >> 5 = -1, 1 >> 5 = 0
        {-1, 1, 0, 0, -1, 0},
        {4064, -4064, -127, -127, 127, -127},    // exactly +-127
        {-4063, 4063, 126, 126, -127, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sine);
        h.stand_in(res_sin, [&](psxhost::Host& x) { x.ret(static_cast<uint32_t>(c.sine)); }, "res_sin");
        h.stand_in(res_cos, [&](psxhost::Host& x) { x.ret(static_cast<uint32_t>(c.cosine)); }, "res_cos");
        set_sticks(0, 127, 0, 127);
        set_hold(0, 15);
        set_hold(1, 15);
        stroke();
        EXPECT_EQ(axis(0), c.x0);
        EXPECT_EQ(axis(1), c.y0);
        EXPECT_EQ(axis(2), c.x1);
        EXPECT_EQ(axis(3), c.y1);
    }
}

TEST_F(StrokeSticks, StrokesTurnAndPushWithFlagsAndASoundOnTheirFirstFrame) {
    struct Case {
        const char* name;
        int8_t x0, x1;
        int32_t power0, power1;
        uint8_t flags0, flags1;                  // before
        int32_t turn, thrust;
        uint8_t flags0_after, flags1_after;
        size_t sounds;
    };
    const Case cases[] = {
        {"x 80 and -80 make no stroke", 80, -80, 0x400, 0x400, 0, 0, 0, 0, 0, 0, 0},
        {"x 81 and -81 stroke by hand", 81, -81, 0x400, 0x100, 0, 0, -(0x400 >> 6) - (0x100 >> 6), (0x400 >> 4) - (0x100 >> 4), 17, 17, 2},
        {"stick 0 alone", 127, 0, 0x400, 0x400, 0, 0, -16, 64, 17, 0, 1},
        {"stick 1 alone", 0, -127, 0x400, 0x400, 0, 0, -16, -64, 0, 17, 1},
        {"a strength of -1 turns +1 either way", 127, 0, -1, 0, 0, 0, 1, -1, 17, 0, 1},
        {"a strength of -1 on stick 1", 0, -127, 0, -1, 0, 0, 1, 1, 0, 17, 1},
        {"negative strengths", 127, -127, -0x400, -0x400, 0, 0, 32, 0, 17, 17, 2},
        {"a stroke going on: no sound", 127, -127, 0, 0, 1, 17, 0, 0, 1, 1, 0},
        {"strokes ending", 0, 0, 0, 0, 1, 17, 0, 0, 16, 16, 0},
        {"no stroke after an end", 0, 0, 0, 0, 16, 16, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_sticks(c.x0, 0, c.x1, 0, c.power0, c.power1);
        h.write8(kModel + motion_model_rec::stroke_flags, c.flags0);
        h.write8(kModel + motion_model_rec::stroke_flags + 1, c.flags1);
        svc->audio->played.clear();
        h.clear_records();
        stroke();
        EXPECT_EQ(turn(), c.turn);
        EXPECT_EQ(thrust, c.thrust);
        EXPECT_EQ(flags(0), c.flags0_after);
        EXPECT_EQ(flags(1), c.flags1_after);
        EXPECT_EQ(svc->audio->played, std::vector<uint32_t>(c.sounds, 176));
    }
}

TEST_F(StrokeSticks, BothSticksStartingAStrokeTogetherPlayTheSoundTwiceStickZeroFirst) {
    set_sticks(127, 0, -127, 0, 0x40, 0x40);
    stroke();
    const auto calls = h.calls_to(res_play_sound);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ra, 0x80143900u);
    EXPECT_EQ(calls[1].ra, 0x80143AB0u);
}

TEST_F(StrokeSticks, InTheCircleDriveStrokesTurnAndPushByFixedAmounts) {
    struct Case {
        const char* name;
        int8_t y0, y1;
        int16_t hold0, hold1;
        int32_t turn, thrust;
    };
    // Circles at angle 0 after the step: both x values stroke (127 and -127).
    const Case cases[] = {
        {"stick 0 forward", 127, 0, 15, 0, -32, 256},
        {"stick 0 backward", -127, 0, -15, 0, 32, -256},
        {"stick 1 forward", 0, 127, 0, 15, 32, 256},
        {"stick 1 backward", 0, -127, 0, -15, -32, -256},
        {"both forward: the turns cancel", 127, 127, 15, 15, 0, 512},
        {"both backward", -127, -127, -15, -15, 0, -512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the sticks' own x values would not stroke; the circles' values do
        set_sticks(0, c.y0, 0, c.y1, 0x7FFF, 0x7FFF);
        set_hold(0, c.hold0);
        set_hold(1, c.hold1);
        set_spin(0, c.hold0 > 0 ? 0xF00 : 0x100);
        set_spin(1, c.hold1 > 0 ? 0xF00 : 0x100);
        h.clear_records();
        stroke();
        EXPECT_EQ(turn(), c.turn);
        EXPECT_EQ(thrust, c.thrust);
    }
}

TEST_F(StrokeSticks, TheHeadingTurnsAndTheThrustPushesAlongIt) {
    set_heading(0, 0, 1024);
    set_sticks(127, 0, 0, 0, 0x800, 0);            // turn -32, thrust 128
    set_player(player_rec::accum, {0, 0, 0});
    stroke();
    const Vec3 hd = vec16(kHeading);
    const int32_t s = host_sin(-32), c = host_cos(-32);
    EXPECT_EQ(hd, (Vec3{(s * 1024) >> 12, 0, (c * 1024) >> 12})) << "turned in place about y";
    EXPECT_LT(hd.x, 0);
    const auto& sp = svc->speed_calls.back();
    EXPECT_EQ(sp.velocity.x, (hd.x * 128) >> 2);
    EXPECT_EQ(sp.velocity.z, (hd.z * 128) >> 2);
}

// ---- over real frames ----

TEST_F(StrokeSticks, HoldingBothSticksUpStrokesAtASteadyRhythmAndLeavesOnAButton) {
    // Both sticks held up: in the 15th frame the circle drive takes over; the two circles turn
    // together from angle 0x100 and stroke together while within 0x200 of angle 0 (x above
    // 80), a stroke started every revolution (16 frames) with the sound twice each time;
    // then the sticks are let go (stick 0's circle restarts, stick 1's keeps its angle) and an
    // exit button is pressed.
    std::vector<psxhost::PadFrame> frames(15 + 48, psxhost::sticks(0, 127, 0, 127));
    frames.push_back(psxhost::sticks(0, 0, 0, 0));
    psxhost::PadFrame leave = psxhost::press(0x0002);
    frames.push_back(leave);
    psxhost::PadScript pads(h, frames, psxhost::PadScript::Apply::Manual);
    svc->registered.push_back(carrier.stroke);
    psxhost::Recorded<uint8_t> flag_frames{"the stroke flags in each frame"};
    psxhost::Recorded<int16_t> holds{"the hold counts in each frame"};
    for (size_t f = 0; f < frames.size(); ++f) {
        pads.apply_next();
        svc->run_frame();
        flag_frames.push_back(flags(0));
        holds.push_back(hold(0));
        EXPECT_EQ(flags(0), flags(1)) << f;
        if (f < 63) {
            EXPECT_EQ(spin(0), spin(1)) << f;
        }
    }
    for (size_t f = 0; f < 14; ++f) EXPECT_EQ(holds[f], static_cast<int16_t>(f + 1));
    EXPECT_EQ(holds[14], 15);
    EXPECT_EQ(holds[62], 15);
    EXPECT_EQ(holds[63], 0);
    std::vector<size_t> starts;
    for (size_t f = 0; f < flag_frames.size(); ++f)
        if (flag_frames[f] == 17) starts.push_back(f);
    EXPECT_EQ(starts, (std::vector<size_t>{14, 27, 43, 59})) << "angles 0x100, then 0xE00 each revolution";
    EXPECT_EQ(svc->audio->played, std::vector<uint32_t>(8, 176));
    EXPECT_EQ(flag_frames[15], 1);
    EXPECT_EQ(flag_frames[16], 16) << "angle 0x300: x below 81";
    EXPECT_EQ(spin(0), 0);
    EXPECT_EQ(spin(1), 0x100) << "stick 1's circle stays where it stopped";
    EXPECT_EQ(flag_frames[63], 16) << "released mid-stroke or after, the flags settle";
    EXPECT_EQ(args(res_set_mode_code, 0), (std::vector<uint32_t>{0})) << "the exit on the last frame";
    EXPECT_EQ(count(res_exit_player_mode), 1u);
    EXPECT_EQ(count(res_player_end_motion), frames.size());
    // the strokes turned nothing (they cancel) but pushed along the heading
    EXPECT_EQ(vec16(kHeading), (Vec3{0, 0, 4096}));
}

}  // namespace
}  // namespace area02test
