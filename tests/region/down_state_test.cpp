// The down-state handler func_80105598: which stage runs, the cycle step, the lying body held
// inside the ring, the get-up animations from down_depth, the collapse after a count-out and
// the fall's gravity-and-spring pose with its length limits and rest easing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/down_state.h"
#include "guest/region/gte.h"
#include "guest/region/sound_services.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
namespace pl = region_player_rec;

constexpr int X = 0, Y = 1, Z = 2;
constexpr int32_t pose_at(int k, int c) { return pl::pose + 8 * k + 2 * c; }
constexpr int32_t vel_at(int k, int c) { return pl::fall_vel + 8 * k + 2 * c; }
constexpr int32_t sway_at(int c) { return pl::sway + 2 * c; }

// The down state's own animation table: entry e at down_table + offset, frame counts below
// (entries 0 and 3 are never played).
constexpr uint32_t down_table = 0x80186000;
constexpr int16_t down_frames[9] = {3, 12, 40, 5, 20, 25, 30, 14, 16};
constexpr uint32_t down_anim_at(uint32_t e) { return down_table + 0x40 + 0x10 * e; }

// The fixture's rest pose entry 4 (x, y, z).
constexpr int32_t rest4x = fighter_image::rest_pose_value(4, 0);
constexpr int32_t rest4y = fighter_image::rest_pose_value(4, 1);
constexpr int32_t rest4z = fighter_image::rest_pose_value(4, 2);

class DownState : public FighterHost {
protected:
    static constexpr uint32_t me = 0;
    void SetUp() override {
        FighterHost::SetUp();
        for (uint32_t e = 0; e < 9; ++e) {
            h.write32(down_table + 4 * e, down_anim_at(e) - down_table);
            h.write16(down_anim_at(e), static_cast<uint16_t>(down_frames[e]));
        }
        h.write32(gv_anim_table, down_table);
    }
    void fresh() {
        h.clear_records();
        fighter_image::write_records(h);
        h.write16(gv_scene_flags, 0);
    }
    void run() { h.call(rg_down_state, {player(me)}); }
    int32_t get(int32_t off) { return field16(me, off); }
    void put(int32_t off, int32_t v) { set16(me, off, v); }
    uint32_t anim() { return field32(me, pl::anim); }
    int32_t pos() { return get(pl::anim_pos); }
    int16_t frames(uint32_t e) { return down_frames[e]; }
    // A lying player: frame 300, the body inside the ring, heading 0.
    void lying(int32_t depth, int32_t depth_at_fall = 0) {
        put(pl::frame, 300);
        put(pl::down_depth, depth);
        put(pl::down_depth_at_fall, depth_at_fall);
    }
    // A falling player at rest: frame 640, pose[1].y far above the floor, the paired joints'
    // y well above their fold (100), fall_speed -32 and every velocity's y -16, so that the
    // gains leave them at 0 this frame and nothing folds or moves; every other word 0.
    void falling() {
        put(pl::frame, 640);
        put(pose_at(1, Y), -1000);
        put(vel_at(0, Y), -16);
        put(pl::fall_speed, -32);
        for (int k : {1, 2, 3, 4}) put(vel_at(k, Y), -16);
        put(pose_at(2, Y), 100);
        put(pose_at(3, Y), 100);
    }
};

TEST_F(DownState, ExportsThePlainRoutineAlone) {
    expect_exports(*h.modules()[0], psxhost::ExportedRoutine{rg_down_state, {}});
    expect_refused_entry(h, rg_down_state, rg_down_state + 8, rg_down_state);
    // It resumes at the stages, the return addresses of its calls and its exit.
    for (uint32_t pc : {0x801055C8, 0x801059C8, 0x80106004, 0x80106018, 0x801060F4, 0x80106410, 0x801065A0,
                        0x801067DC})
        expect_body_entry(rg_down_state, pc, true);
}

TEST_F(DownState, FrameAndCountedOutFlagChooseTheStage) {
    enum Stage { Fall, Lying, Out };
    struct Case {
        int16_t frame;
        uint16_t flags;
        Stage stage;
    };
    const Case cases[] = {{660, 0, Fall}, {601, 0x10, Fall}, {600, 0, Lying}, {1, 0, Lying},
                          {-1, 0x10, Out}, {-5, 0x90, Out}, {-1, 0, Lying}, {-32768, 0, Lying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.flags);
        fresh();
        put(pl::frame, c.frame);
        put(pl::flags, c.flags);
        put(pl::anim_pos, 1000);
        h.write32(player(me) + pl::anim, down_anim_at(2));
        put(pl::down_depth, 30000);
        run();
        EXPECT_EQ(calls(rg_rotation_xyz), c.stage == Fall ? 0u : 1u) << "the ring limit";
        EXPECT_EQ(calls(rg_vec_length3), c.stage == Fall ? 4u : 0u);
        EXPECT_EQ(calls(rg_vec_length), c.stage == Fall ? 1u : 0u);
        EXPECT_EQ(anim(), down_anim_at(c.stage == Fall ? 1 : 2));
        EXPECT_EQ(pos(), c.stage == Fall ? 1000 : (c.stage == Out ? 1096 : 0)) << "the loop at clock 0";
        EXPECT_EQ(get(pl::frame), c.frame) << "the count is not the handler's";
    }
}

TEST_F(DownState, RestoresTheCallersRegisters) {
    for (int16_t frame : {640, 300}) {
        fresh();
        put(pl::frame, frame);
        h.set_reg(psxhost::reg::s0, 0x11110000);
        h.set_reg(psxhost::reg::s1, 0x11110001);
        h.set_reg(psxhost::reg::s2, 0x11110002);
        h.set_reg(psxhost::reg::s3, 0x11110003);
        run();
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x11110000u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0x11110001u);
        EXPECT_EQ(h.reg(psxhost::reg::s2), 0x11110002u);
        EXPECT_EQ(h.reg(psxhost::reg::s3), 0x11110003u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
}

TEST_F(DownState, CycleRateEasesTowardTheDepthHeldTo64Through256) {
    struct Case {
        int16_t depth, rate, new_rate;
    };
    const Case cases[] = {
        {0, 0, 4},         {-300, 0, 4},      {4095, 48, 49},   {4096, 48, 49},   // 63 raised to 64
        {4160, 49, 50},    {16383, 240, 240}, {16384, 240, 241}, {16448, 241, 241},   // 257 lowered to 256
        {16384, 0, 16},    {0, 100, 97},      {0, 64, 64},       {32767, -32768, -30704},
    };
    for (bool fall : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (fall ? "fall " : "lying ") << c.depth << " " << c.rate);
            fresh();
            if (fall) falling(); else lying(0);
            put(pl::down_depth, c.depth);
            put(pl::cycle_rate, c.rate);
            put(pl::cycle_phase, 1000);
            run();
            EXPECT_EQ(get(pl::cycle_rate), c.new_rate);
            EXPECT_EQ(get(pl::cycle_phase), static_cast<int16_t>(1000 + c.new_rate));
            EXPECT_EQ(get(pose_at(16, Z)), static_cast<int16_t>(1000 + c.new_rate));
        }
    }
}

TEST_F(DownState, CyclePhaseWrapsAt16Bits) {
    for (bool fall : {false, true}) {
        fresh();
        if (fall) falling(); else lying(0);
        put(pl::down_depth, 16384 + 64 * 16 * 2);   // target 256 from rate 32: 32 + 14
        put(pl::cycle_rate, 32);
        put(pl::cycle_phase, 0xFFF0);
        run();
        EXPECT_EQ(get(pl::cycle_rate), 46);
        EXPECT_EQ(h.read16(player(me) + pl::cycle_phase), 0x001Eu);
        EXPECT_EQ(h.read16(player(me) + pose_at(16, Z)), 0x001Eu);
    }
}

// ---- the ring limit ----

TEST_F(DownState, LyingBodyIsHeldInsideTheRing) {
    struct Case {
        int16_t place_x, place_z, body_x, body_z;
        bool limited;
        int16_t new_x, new_z;
    };
    const Case cases[] = {
        {320, 0, 20, 0, false, 20, 0},    {320, 0, 21, 0, true, 20, 0},
        {-320, 0, -20, 0, false, -20, 0}, {-320, 0, -21, 0, true, -20, 0},
        {0, 330, 0, 10, false, 0, 10},    {0, 330, 0, 11, true, 0, 10},
        {0, -330, 0, -10, false, 0, -10}, {0, -330, 0, -11, true, 0, -10},
        {400, -400, 0, 0, true, -60, 60}, {-345, 0, -10, 0, true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place_x << " " << c.place_z << " " << c.body_x << " " << c.body_z);
        fresh();
        lying(0);
        put(pl::place + 0, c.place_x);
        put(pl::place + 4, c.place_z);
        put(pose_at(1, X), c.body_x);
        put(pose_at(1, Y), -7);
        put(pose_at(1, Z), c.body_z);
        run();
        EXPECT_EQ(calls(rg_rotation_xyz), c.limited ? 2u : 1u);
        EXPECT_EQ(calls(rg_rotate_v16), c.limited ? 2u : 1u);
        EXPECT_EQ(get(pose_at(1, X)), c.new_x);
        EXPECT_EQ(get(pose_at(1, Y)), -7);
        EXPECT_EQ(get(pose_at(1, Z)), c.new_z);
    }
}

TEST_F(DownState, RingLimitWorksInTheWorldFrameOfTheHeading) {
    // A quarter turn: w = (z, y, -x) of the body offset; the limit on world x bounds the
    // offset's z, and the limited w turned back by -heading lands in pose[1].
    fresh();
    lying(0);
    put(pl::heading, 1024);
    put(pl::place + 0, 320);
    put(pose_at(1, X), 5);
    put(pose_at(1, Y), 9);
    put(pose_at(1, Z), 30);
    run();
    const auto turns = h.calls_to(rg_rotation_xyz);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].arg(0), psxhost::kDefaultStackTop - 96 + 56);
    EXPECT_EQ(turns[0].arg(1), psxhost::kDefaultStackTop - 96 + 16);
    const auto rot = h.calls_to(rg_rotate_v16);
    ASSERT_EQ(rot.size(), 2u);
    EXPECT_EQ(rot[0].arg(1), player(me) + pose_at(1, X));
    EXPECT_EQ(rot[0].arg(2), psxhost::kDefaultStackTop - 96 + 48);
    EXPECT_EQ(rot[1].arg(1), psxhost::kDefaultStackTop - 96 + 48);
    EXPECT_EQ(rot[1].arg(2), player(me) + pose_at(1, X));
    EXPECT_EQ(get(pose_at(1, X)), 5);
    EXPECT_EQ(get(pose_at(1, Y)), 9);
    EXPECT_EQ(get(pose_at(1, Z)), 20) << "world x 320 + 30 held to 340";
    EXPECT_EQ(s16_at(psxhost::kDefaultStackTop - 96 + 58), -1024) << "the turn back by -heading";
}

TEST_F(DownState, AnUnlimitedBodyKeepsItsExactOffset) {
    fresh();
    lying(0);
    put(pl::heading, 300);
    put(pose_at(1, X), 77);
    put(pose_at(1, Y), -13);
    put(pose_at(1, Z), -91);
    run();
    EXPECT_EQ(calls(rg_rotation_xyz), 1u);
    EXPECT_EQ(get(pose_at(1, X)), 77);
    EXPECT_EQ(get(pose_at(1, Z)), -91);
}

// ---- lying: the animation from down_depth ----

TEST_F(DownState, LyingAnimationFollowsTheDepth) {
    // a = entry 4 (20 frames), entry 6 30 frames: the loop from 3712, a over 3711..2432,
    // entry 6 over 2431..512, its last position held below.
    struct Case {
        int16_t depth;
        uint32_t entry;
        int32_t pos;
    };
    const Case cases[] = {{20000, 2, 0}, {3712, 2, 0}, {3711, 4, 1},  {3000, 4, 1423}, {2432, 4, 2559},
                          {2431, 6, 1},  {512, 6, 3839}, {511, 6, 3839}, {0, 6, 3839},   {-40, 6, 3839}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        fresh();
        lying(c.depth);
        run();
        EXPECT_EQ(anim(), down_anim_at(c.entry));
        EXPECT_EQ(pos(), c.pos);
        EXPECT_EQ(get(pl::down_depth), c.depth);
    }
}

TEST_F(DownState, TheFirstGetUpAnimationFollowsTheDepthAtTheFall) {
    struct Case {
        int16_t at_fall, depth;
        uint32_t entry;
        int32_t pos;
    };
    // entry 5 has 25 frames: its bounds move by 5 frames of 128 (loop from 4032)
    const Case cases[] = {{16999, 3711, 4, 1}, {17000, 3711, 5, 641}, {17000, 4031, 5, 1}, {17000, 4032, 2, 0},
                          {-1, 2432, 4, 2559}, {32767, 2432, 5, 3199}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at_fall << " " << c.depth);
        fresh();
        lying(c.depth, c.at_fall);
        run();
        EXPECT_EQ(anim(), down_anim_at(c.entry));
        EXPECT_EQ(pos(), c.pos);
    }
}

TEST_F(DownState, TheLoopRunsAtOneAndAHalfTimesTheClock) {
    struct Case {
        int16_t frames;
        int32_t clock, pos;
    };
    const Case cases[] = {{40, 4000, 880}, {40, 3413, 5119}, {40, 3414, 1}, {40, -4000, -880}, {1, 100, 22},
                          {0, 100, 150}, {0, 30000, static_cast<int16_t>(45000)}};   // a count of 0: the dividend
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " " << c.clock);
        fresh();
        h.write16(down_anim_at(2), static_cast<uint16_t>(c.frames));
        lying(20000);
        h.write32(player(me) + pl::down_clock, static_cast<uint32_t>(c.clock));
        run();
        EXPECT_EQ(anim(), down_anim_at(2));
        EXPECT_EQ(pos(), c.pos);
    }
}

TEST_F(DownState, FightSceneBitsBringTheDepthToTheLoopsLastPosition) {
    struct Case {
        uint16_t scene;
        int16_t depth, new_depth;
        uint32_t entry;
        int32_t pos;
    };
    const Case cases[] = {{0x100, 5000, 3712, 2, 0}, {0x400, 5000, 3712, 2, 0}, {0x800, 5000, 3712, 2, 0},
                          {0x100, 3713, 3712, 2, 0}, {0x100, 3712, 3712, 2, 0}, {0x100, 3711, 3711, 4, 1},
                          {0x200, 5000, 5000, 2, 0}, {0x1000, 5000, 5000, 2, 0}, {0, 5000, 5000, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.depth);
        fresh();
        h.write16(gv_scene_flags, c.scene);
        lying(c.depth);
        run();
        EXPECT_EQ(get(pl::down_depth), c.new_depth);
        EXPECT_EQ(anim(), down_anim_at(c.entry));
        EXPECT_EQ(pos(), c.pos);
    }
}

// ---- counted out ----

TEST_F(DownState, CountedOutTheAnimationRunsOnThenTheCollapseChosenByIt) {
    struct Case {
        uint32_t entry;
        int16_t pos;
        uint32_t next;
        int32_t next_pos;
        bool started;
    };
    const Case cases[] = {
        {2, 5000, 2, 5096, false}, {2, 5023, 2, 5119, false}, {2, 5024, 1, 0, true}, {2, 5100, 1, 0, true},
        {4, 2500, 7, 0, true},     {5, 3110, 7, 0, true},     {6, 3800, 8, 0, true}, {1, 1500, 1, 0, true},
        {8, 1960, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " " << c.pos);
        fresh();
        put(pl::frame, -1);
        put(pl::flags, 0x90);
        h.write32(player(me) + pl::anim, down_anim_at(c.entry));
        put(pl::anim_pos, c.pos);
        run();
        EXPECT_EQ(anim(), down_anim_at(c.next));
        EXPECT_EQ(pos(), c.next_pos);
        EXPECT_EQ(h.read16(player(me) + pl::flags), c.started ? 0xD0u : 0x90u);
        EXPECT_EQ(calls(rg_sound_play), 0u);
    }
}

TEST_F(DownState, TheCollapseEndsOnItsLastFrameWithOneSound) {
    fresh();
    put(pl::frame, -1);
    put(pl::flags, 0x90);
    h.write32(player(me) + pl::anim, down_anim_at(2));
    put(pl::anim_pos, 5100);
    run();                                              // the collapse from the loop: entry 1
    ASSERT_EQ(anim(), down_anim_at(1));
    // 12 frames of 128 at 96 a call: 16 calls from 0 to the end
    std::vector<int32_t> positions;
    for (int i = 0; i < 20; ++i) {
        put(pl::frame, -2 - i);
        run();
        positions.push_back(pos());
    }
    const int32_t last = (frames(1) - 1) * 128;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(positions[static_cast<size_t>(i)], 96 * (i + 1)) << i;
    EXPECT_EQ(positions[15], last) << "1536 is the end: held at the last frame's start";
    EXPECT_EQ(positions[16], last + 96 - 0) << "then one step on, still inside";
    EXPECT_EQ(positions[17], last) << "and back";
    EXPECT_EQ(positions[18], last + 96);
    EXPECT_EQ(positions[19], last);
    EXPECT_EQ(anim(), down_anim_at(1));
    EXPECT_EQ(h.read16(player(me) + pl::flags), 0xF0u);
    const auto sounds = h.calls_to(rg_sound_play);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].arg(0), collapse_sound);
}

TEST_F(DownState, CountedOutAnAnimationOf256FramesNeverEnds) {
    // its end, 256 x 128, lies beyond the s16 position, which wraps before reaching it
    fresh();
    put(pl::frame, -1);
    put(pl::flags, 0x10);
    h.write16(down_anim_at(2), 256);
    h.write32(player(me) + pl::anim, down_anim_at(2));
    put(pl::anim_pos, 32700);
    run();
    EXPECT_EQ(pos(), static_cast<int16_t>(32796));
    EXPECT_EQ(anim(), down_anim_at(2));
    EXPECT_EQ(h.read16(player(me) + pl::flags), 0x10u);
}

TEST_F(DownState, TheCountedOutStageKeepsTheRingLimitAndTheCycle) {
    fresh();
    put(pl::frame, -1);
    put(pl::flags, 0x10);
    h.write32(player(me) + pl::anim, down_anim_at(2));
    put(pl::place + 0, 340);
    put(pose_at(1, X), 9);
    put(pl::down_depth, 0);
    run();
    EXPECT_EQ(get(pose_at(1, X)), 0);
    EXPECT_EQ(get(pl::cycle_rate), 4);
}

// ---- the fall, first part ----

TEST_F(DownState, FallSetsTheLyingAnimationAndLeavesItsPosition) {
    fresh();
    falling();
    put(pl::anim_pos, 777);
    run();
    EXPECT_EQ(anim(), down_anim_at(1));
    EXPECT_EQ(pos(), 777);
}

TEST_F(DownState, BodyTurnsTowardTheFallTheShortWay) {
    struct Case {
        int16_t x, new_x, y, heading, new_y;
    };
    const Case cases[] = {{-1024, -960, 0, 3840, -16}, {15, 15, 0, 256, 16}, {-1, 0, 0, 2048, -128},
                          {16, 15, 100, 2147, 227},     {0, 0, 4000, 100, 4012}, {0, 0, -4000, -100, -4013}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.heading);
        fresh();
        falling();
        put(pose_at(0, X), c.x);
        put(pose_at(0, Y), c.y);
        put(pl::fall_heading, c.heading);
        run();
        EXPECT_EQ(get(pose_at(0, X)), c.new_x);
        EXPECT_EQ(get(pose_at(0, Y)), c.new_y);
    }
}

TEST_F(DownState, BodyTurnOver60Frames) {
    fresh();
    falling();
    put(pose_at(0, X), -1024);
    for (int i = 0; i < 60; ++i) run();
    EXPECT_EQ(get(pose_at(0, X)), -14);
}

TEST_F(DownState, BodyPointFliesWithDampingTowardZero) {
    struct Case {
        int16_t vx, new_vx, vz, new_vz;
    };
    const Case cases[] = {{31, 31, -31, -31}, {32, 31, -32, -31}, {-33, -32, 100, 97}, {0, 0, -1000, -969}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << " " << c.vz);
        fresh();
        falling();
        put(vel_at(0, X), c.vx);
        put(vel_at(0, Z), c.vz);
        put(pose_at(1, X), 50);
        put(pose_at(1, Z), -50);
        run();
        EXPECT_EQ(get(vel_at(0, X)), c.new_vx);
        EXPECT_EQ(get(vel_at(0, Z)), c.new_vz);
        EXPECT_EQ(get(pose_at(1, X)), 50 + c.new_vx / 16) << "by a sixteenth of the new velocity, toward zero";
        EXPECT_EQ(get(pose_at(1, Z)), -50 + c.new_vz / 16);
        EXPECT_EQ(get(vel_at(0, Y)), 0);
    }
}

TEST_F(DownState, BodyPointBouncesOnTheFloor) {
    struct Case {
        int16_t y, vy;         // before the frame
        bool contact;
        int16_t new_vy, new_y;
    };
    const Case cases[] = {{0, -16, false, 0, 0},  {-1, 0, false, 16, 0}, {0, 0, true, -4, 0}, {0, 24, true, -16, 0},
                          {1, -9, true, 0, 0},    {2, -21, true, 0, 0},  {-10, 300, true, -154, 0},
                          {-100, -40, false, -24, -101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.vy);
        fresh();
        falling();
        put(pose_at(1, Y), c.y);
        put(vel_at(0, Y), c.vy);
        put(vel_at(0, X), 64);
        put(vel_at(0, Z), -64);
        run();
        EXPECT_EQ(get(vel_at(0, Y)), c.new_vy);
        EXPECT_EQ(get(pose_at(1, Y)), c.new_y);
        EXPECT_EQ(get(vel_at(0, X)), c.contact ? 0 : 62);
        EXPECT_EQ(get(vel_at(0, Z)), c.contact ? 0 : -62);
    }
}

TEST_F(DownState, PairedJointsEaseFoldAndBounce) {
    struct Case {
        int16_t fall_speed, x2, y2, y3;
        int16_t new_speed, new_x2, new_x3, new_y2, new_y3;
    };
    // fall_speed gains 32; the fold takes trunc(fall_speed / 16) from both y (the body's
    // velocity y is 0 after gravity); pose[3].x starts at -pose[2].x
    const Case cases[] = {
        {8, 100, -14, -13, 40, 99, -100, -16, -15},      // sum -31: no bounce
        {8, 95, -14, -14, -16, 95, -96, -16, -16},       // sum -32: 4 - 20
        {68, 96, -14, -14, -46, 96, -96, -16, -16},      // 100 folds by 6: -40 bounces
        {-42, 0, -20, -20, 0, 6, -6, -16, -16},          // -10 does not fold: 4 + 5 cut to 0
        {-32, 0, -17, 200, 0, 6, -6, -16, 200},
        {-32, 0, 200, -17, 0, 6, -6, 200, -16},
        {32000, -3000, 0, 0, -16012, -2807, 2806, -16, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fall_speed << " " << c.x2 << " " << c.y2 << " " << c.y3);
        fresh();
        falling();
        put(pl::fall_speed, c.fall_speed);
        put(pose_at(2, X), c.x2);
        put(pose_at(3, X), -c.x2);
        put(pose_at(2, Z), 0);
        put(pose_at(3, Z), 200);
        put(pose_at(2, Y), c.y2);
        put(pose_at(3, Y), c.y3);
        run();
        EXPECT_EQ(get(pl::fall_speed), c.new_speed);
        EXPECT_EQ(get(pose_at(2, X)), c.new_x2);
        EXPECT_EQ(get(pose_at(3, X)), c.new_x3);
        EXPECT_EQ(get(pose_at(2, Z)), 8) << "toward 128 by a sixteenth";
        EXPECT_EQ(get(pose_at(3, Z)), 195) << "(128 - 200) >> 4 = -5";
        EXPECT_EQ(get(pose_at(2, Y)), c.new_y2);
        EXPECT_EQ(get(pose_at(3, Y)), c.new_y3);
    }
}

TEST_F(DownState, JointFourFollowsTheFallSpeedAboveSixteenTimesTheBodyPoint) {
    struct Case {
        int16_t fall_speed, sway_y, body_y, x4;   // body_y: pose[1].y after the flight
        int16_t new_x4;
    };
    // t = rest4.x - (sway.y >> 4) + fall_speed + 32, at least 16 pose[1].y
    const Case cases[] = {
        {448, 0, -1000, 0, 64},               // t = 512
        {-764, 0, -40, -640, -640},           // t = -700 raised to -640
        {-664, 0, -40, -640, -635},           // t = -600: (40 >> 3)
        {-32, 160, -1000, 0, 2},              // t = 32 - 10 = 22
        {-32, 0, -1000, 2100, 2353},          // t = 32: wrap12(-2068) = 2028, the short way up
        {-32, 0, -1000, 1000, 879},           // t = 32: wrap12(-968) = -968
        {31968, -32768, -1000, 0, 48},        // t = 34080 taken as an s16 (-31456), raised to -16000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fall_speed << " " << c.sway_y << " " << c.body_y << " " << c.x4);
        fresh();
        falling();
        put(pose_at(2, Y), 30000);
        put(pose_at(3, Y), 30000);
        put(pose_at(1, Y), c.body_y);
        put(pl::fall_speed, c.fall_speed);
        put(sway_at(Y), c.sway_y);
        put(pose_at(4, X), c.x4);
        run();
        EXPECT_EQ(get(pose_at(4, X)), c.new_x4);
    }
}

TEST_F(DownState, JointFourTakesTheSwayAndTheDyingTwist) {
    struct Case {
        int16_t sway_x, twist, new_y4, new_twist, new_z4;
    };
    const Case cases[] = {{-100, 2048, rest4y - 7, 1984, 124}, {100, 3000, rest4y + 6, 2907, -75},
                          {0, -100, rest4y, -96, -6},          {-32768, 31, rest4y - 2048, 31, 1},
                          {0, 2100, rest4y, 2035, 127},        {0, 2112, rest4y, 2046, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sway_x << " " << c.twist);
        fresh();
        falling();
        put(sway_at(X), c.sway_x);
        put(pl::fall_twist, c.twist);
        run();
        EXPECT_EQ(get(pose_at(4, Y)), c.new_y4);
        EXPECT_EQ(get(pl::fall_twist), c.new_twist);
        EXPECT_EQ(get(pose_at(4, Z)), c.new_z4);
    }
}

TEST_F(DownState, JointFiveTakesTheRestOfJointFourAndTheSway) {
    struct Case {
        int16_t fall_speed, sx, sy, sz;
        int16_t x5, y5, z5;
    };
    // t = 32 - (sway.y >> 4) + fall_speed + 32; k = |t| at most 128
    const Case cases[] = {
        {-362, 30, 40, 80, rest4x + 30, rest4y + 40, rest4z + 10 - 6},    // t = -300: k = 128; length 50
        {-7, 0, -101, 0, rest4x, rest4y - 50, rest4z - 12},               // t = 64: -101 x 64 / 128 toward zero
        {71, 0, 128, -9, rest4x, rest4y + 127, rest4z - 2 - 16},           // t = 127
        {72, 0, 128, 0, rest4x, rest4y + 128, rest4z - 16},                // t = 128
        {73, 0, 128, 0, rest4x, rest4y + 128, rest4z - 16},                // t = 129: k = 128
        {-183, 0, 128, 0, rest4x, rest4y + 127, rest4z - 16},              // t = -127
        {-32, 0, 0, 0, rest4x, rest4y, rest4z},                            // the zero sway: length 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fall_speed << " " << c.sx << " " << c.sy << " " << c.sz);
        fresh();
        falling();
        put(pose_at(2, Y), 30000);
        put(pose_at(3, Y), 30000);
        put(pl::fall_speed, c.fall_speed);
        put(sway_at(X), c.sx);
        put(sway_at(Y), c.sy);
        put(sway_at(Z), c.sz);
        run();
        EXPECT_EQ(get(pose_at(5, X)), c.x5);
        EXPECT_EQ(get(pose_at(5, Y)), c.y5);
        EXPECT_EQ(get(pose_at(5, Z)), c.z5);
        const auto len = h.calls_to(rg_vec_length);
        ASSERT_EQ(len.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(len[0].arg(0)), c.sx);
        EXPECT_EQ(static_cast<int32_t>(len[0].arg(1)), c.sy);
    }
}

TEST_F(DownState, SwingVectorsFallWithDampingAndHalfTheFallSpeed) {
    struct Case {
        int16_t fall_speed, vx, vy, vz;
        int16_t new_vx, new_vy, new_vz, x, y, z;
    };
    // h = trunc((fall_speed + 32) / 2); z -= trunc((vy + 16 - h) / 16)
    const Case cases[] = {
        {-32, -100, 24, 100, -94, 40, 94, -5, 5, -2},
        {-32, 15, -16, -15, 15, 0, -15, 0, 0, 0},
        {-32, 16, -16, -16, 15, 0, -15, 0, 0, 0},
        {13, 32, 24, -32, 30, 40, -30, 1, -1, -1},       // h = 22
        {-79, 0, 24, 0, 0, 40, 0, 0, 0, -3},             // h = trunc(-47 / 2) = -23: 63 / 16
        {-32, 0, -64, 0, 0, -48, 0, 0, 0, 3},
    };
    for (int v = 0; v < 2; ++v) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vector " << 8 + v << ": " << c.fall_speed << " " << c.vx << " " << c.vy << " " << c.vz);
            fresh();
            falling();
            put(pose_at(2, Y), 30000);
            put(pose_at(3, Y), 30000);
            put(pl::fall_speed, c.fall_speed);
            put(vel_at(3 + v, X), c.vx);
            put(vel_at(3 + v, Y), c.vy);
            put(vel_at(3 + v, Z), c.vz);
            run();
            EXPECT_EQ(get(vel_at(3 + v, X)), c.new_vx);
            EXPECT_EQ(get(vel_at(3 + v, Y)), c.new_vy);
            EXPECT_EQ(get(vel_at(3 + v, Z)), c.new_vz);
            EXPECT_EQ(get(pose_at(8 + v, X)), c.x);
            EXPECT_EQ(get(pose_at(8 + v, Y)), c.y);
            EXPECT_EQ(get(pose_at(8 + v, Z)), c.z);
            EXPECT_EQ(get(vel_at(4 - v, Y)), 0) << "the other vector's velocity only falls";
        }
    }
}

TEST_F(DownState, SwingVectorsStaySixteenAboveTheBodyPoint) {
    struct Case {
        int16_t z, vy;
        bool contact;
        int16_t new_z, new_vy;
    };
    // pose[1].y = -40: the floor is -56
    const Case cases[] = {{-54, 24, false, -56, 40}, {-55, 24, true, -56, -16}, {-57, -9, true, -56, 0},
                          {-56, -16, false, -56, 0}, {-300, 100, true, -56, -54}};
    for (int v = 0; v < 2; ++v) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vector " << 8 + v << ": " << c.z << " " << c.vy);
            fresh();
            falling();
            put(pose_at(1, Y), -40);
            put(pose_at(8 + v, Z), c.z);
            put(vel_at(3 + v, Y), c.vy);
            put(vel_at(3 + v, X), 64);
            run();
            EXPECT_EQ(get(pose_at(8 + v, Z)), c.new_z);
            EXPECT_EQ(get(vel_at(3 + v, Y)), c.new_vy);
            EXPECT_EQ(get(vel_at(3 + v, X)), 60) << "the horizontal velocity is not stopped";
            EXPECT_EQ(get(pose_at(9 - v, Z)), 0);
        }
    }
}

// ---- the fall, second part ----

TEST_F(DownState, SwingVectorsAreHeldToLength128) {
    struct Case {
        int16_t x, y, z, new_x, new_y, new_z;
    };
    const Case cases[] = {
        {129, 0, 0, 128, 0, 0},         {128, 0, 0, 128, 0, 0},        {0, -128, 0, 0, -128, 0},
        {-120, 160, 0, -76, 102, 0},    {0, 0, -300, 0, 0, -128},     {30000, 30000, 0, 30000, 30000, 0},
        {-32768, 0, 0, -32768, 0, 0},   {0, 32767, 0, 0, 128, 0},     {200, 200, 200, 74, 74, 74},
    };
    for (int v = 0; v < 2; ++v) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "entry " << 8 + v << ": " << c.x << " " << c.y << " " << c.z);
            fresh();
            falling();
            put(pose_at(8 + v, X), c.x);
            put(pose_at(8 + v, Y), c.y);
            put(pose_at(8 + v, Z), c.z);
            run();
            EXPECT_EQ(get(pose_at(8 + v, X)), c.new_x);
            EXPECT_EQ(get(pose_at(8 + v, Y)), c.new_y);
            EXPECT_EQ(get(pose_at(8 + v, Z)), c.new_z);
            const auto len = h.calls_to(rg_vec_length3);
            ASSERT_EQ(len.size(), 4u);
            EXPECT_EQ(static_cast<int16_t>(len[v].arg(0)), c.x);
            EXPECT_EQ(static_cast<int16_t>(len[v].arg(1)), c.y);
            EXPECT_EQ(static_cast<int16_t>(len[v].arg(2)), c.z);
        }
    }
}

TEST_F(DownState, LimbVelocitiesFallBy16AFrameAgainstTheBody) {
    fresh();
    falling();
    put(vel_at(1, Y), 0);
    put(vel_at(2, Y), 32);
    put(vel_at(0, Y), 0);
    for (int i = 1; i <= 3; ++i) {
        run();
        SCOPED_TRACE(i);
        EXPECT_EQ(get(vel_at(0, Y)), 16 * i);
        EXPECT_EQ(get(vel_at(1, Y)), 16 * i);
        EXPECT_EQ(get(vel_at(2, Y)), 32 + 16 * i);
        EXPECT_EQ(get(pose_at(12, Z)), 0) << "no faster than the body";
        EXPECT_EQ(get(pose_at(13, Z)), -2 * i);
        EXPECT_EQ(get(pose_at(11, Z)), 32 - 2 * i);
    }
}

TEST_F(DownState, LimbChainsMoveByTheirDampedVelocities) {
    struct Case {
        int16_t v, new_v;
    };
    const Case cases[] = {{15, 15}, {-15, -15}, {16, 15}, {-16, -15}, {-100, -94}, {320, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        fresh();
        falling();
        for (int k : {1, 2}) {
            put(vel_at(k, X), c.v);
            put(vel_at(k, Z), c.v);
        }
        for (int e : {10, 11, 12, 13}) {      // the first links well inside length 128
            put(pose_at(e, X), 40);
            put(pose_at(e, Y), 50);
        }
        run();
        const int32_t d = c.new_v / 16;
        for (int k : {1, 2}) {
            EXPECT_EQ(get(vel_at(k, X)), c.new_v);
            EXPECT_EQ(get(vel_at(k, Z)), c.new_v);
        }
        for (int e : {10, 11, 12, 13}) {
            EXPECT_EQ(get(pose_at(e, X)), 40 - d) << e;
            EXPECT_EQ(get(pose_at(e, Y)), 50 - d) << e;
        }
    }
}

TEST_F(DownState, LimbChainsBounceOnTheBodyPoint) {
    struct Case {
        int16_t z, vy;
        bool contact;
        int16_t new_z, new_vy;
    };
    // pose[1].y = -100; the chain's velocity y gains 16, its link rises by a sixteenth of it
    const Case cases[] = {{-99, 4, false, -100, 20}, {-100, 4, true, -100, -6}, {-101, -10, true, -100, 0},
                          {-101, -19, true, -100, 0}, {-500, 984, true, -100, -496}};
    for (int k = 0; k < 2; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "chain " << k + 1 << ": " << c.z << " " << c.vy);
            fresh();
            falling();
            put(pose_at(1, Y), -100);
            put(pose_at(12 + k, Z), c.z);
            put(vel_at(1 + k, Y), c.vy);
            put(vel_at(1 + k, X), 64);
            put(vel_at(1 + k, Z), -64);
            run();
            EXPECT_EQ(get(pose_at(12 + k, Z)), c.new_z);
            EXPECT_EQ(get(vel_at(1 + k, Y)), c.new_vy);
            EXPECT_EQ(get(vel_at(1 + k, X)), c.contact ? 0 : 60);
            EXPECT_EQ(get(vel_at(1 + k, Z)), c.contact ? 0 : -60);
            EXPECT_EQ(get(pose_at(10 + k, Z)), c.new_z + 32) << "the second link follows";
            EXPECT_EQ(get(pose_at(13 - k, Z)), 0) << "the other chain";
        }
    }
}

TEST_F(DownState, LimbChainsAreHeldToLength128ByTheirFirstLinks) {
    struct Case {
        int16_t x, y, z, second_x;
        int16_t new_x, new_y, new_z, new_second_x, new_second_z;
    };
    // pose[1].y = -300; the second link's y is the first's, its z the first's + 32
    const Case cases[] = {
        {0, 0, -200, 50, 0, 0, -128, 32, -107},
        {0, 0, -128, 50, 0, 0, -128, 50, -96},
        {-129, 0, 0, 1000, -128, 0, 0, 992, 31},
        {30000, 30000, 0, 7, 30000, 30000, 0, 7, 32},
    };
    for (int k = 0; k < 2; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "chain " << k + 1 << ": " << c.x << " " << c.y << " " << c.z);
            fresh();
            falling();
            put(pose_at(1, Y), -300);
            put(pose_at(12 + k, X), c.x);
            put(pose_at(12 + k, Y), c.y);
            put(pose_at(12 + k, Z), c.z);
            put(pose_at(10 + k, X), c.second_x);
            put(pose_at(10 + k, Y), 555);
            run();
            EXPECT_EQ(get(pose_at(12 + k, X)), c.new_x);
            EXPECT_EQ(get(pose_at(12 + k, Y)), c.new_y);
            EXPECT_EQ(get(pose_at(12 + k, Z)), c.new_z);
            EXPECT_EQ(get(pose_at(10 + k, X)), c.new_second_x);
            EXPECT_EQ(get(pose_at(10 + k, Y)), c.new_y) << "the second link's y is the first's";
            EXPECT_EQ(get(pose_at(10 + k, Z)), c.new_second_z);
            const auto len = h.calls_to(rg_vec_length3);
            ASSERT_EQ(len.size(), 4u);
            EXPECT_EQ(static_cast<int16_t>(len[2 + k].arg(0)), c.x);
            EXPECT_EQ(static_cast<int16_t>(len[2 + k].arg(2)), c.z);
        }
    }
}

TEST_F(DownState, EntriesFourteenAndFifteenEaseToRestTheShortWay) {
    struct Case {
        int16_t value, toward_minus, toward_plus;   // new value for the target -256 and +256
    };
    const Case cases[] = {
        {0, -32, 32},          {3840, 3840, 3904},   {2000, 2230, 1782},  {-255, -256, -192},
        {-257, -257, -193},    {-263, -263, -199},   {-249, -250, -186},  {255, 191, 255},
        {257, 192, 256},       {1792, 1536, 1600},   {4352, 4288, 4352},  {-2304, -2560, -2496},
    };
    const int32_t angles[4] = {pose_at(14, X), pose_at(15, X), pose_at(14, Z), pose_at(15, Z)};
    for (int a = 0; a < 4; ++a) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "angle " << a << ": " << c.value);
            fresh();
            falling();
            for (int32_t off : angles) put(off, 100);
            put(angles[a], c.value);
            run();
            EXPECT_EQ(get(angles[a]), a == 3 ? c.toward_plus : c.toward_minus);
            EXPECT_EQ(get(angles[(a + 1) % 4]), (a + 1) % 4 == 3 ? 119 : 55) << "the others from 100";
        }
    }
}

// The record words each stage writes (offsets of halfwords; anim as a word at +944).
std::vector<int32_t> written_by(bool fall, bool limited) {
    std::vector<int32_t> v = {pl::cycle_rate, pl::cycle_phase, pose_at(16, Z), pl::anim, pl::anim + 2};
    if (!fall) {
        v.push_back(pl::anim_pos);
        if (limited) v.insert(v.end(), {pose_at(1, X), pose_at(1, Y), pose_at(1, Z)});
        return v;
    }
    for (int k : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13})
        for (int c : {X, Y, Z}) v.push_back(pose_at(k, c));
    for (int k : {14, 15}) v.insert(v.end(), {pose_at(k, X), pose_at(k, Z)});
    for (int k = 0; k < 5; ++k)
        for (int c : {X, Y, Z}) v.push_back(vel_at(k, c));
    v.insert(v.end(), {pl::fall_speed, pl::fall_twist});
    return v;
}

TEST_F(DownState, EachStageWritesOnlyItsOwnWordsOfTheRecord) {
    struct Case {
        const char* name;
        int16_t frame;
        int16_t place_x;
        bool fall, limited;
    };
    const Case cases[] = {{"fall", 640, 0, true, false}, {"lying", 300, 0, false, false},
                          {"lying at the ropes", 300, 339, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        put(pl::frame, c.frame);
        put(pl::place + 0, c.place_x);
        put(pose_at(1, X), 9);
        h.clear_records();
        run();
        const std::vector<int32_t> own = written_by(c.fall, c.limited);
        for (const psxhost::WriteRecord& w : h.writes_in(player(me), player(me) + region_player_size)) {
            const auto off = static_cast<int32_t>(w.norm - player(me));
            EXPECT_NE(std::find(own.begin(), own.end(), off), own.end()) << "a write at +" << off;
        }
        EXPECT_TRUE(h.writes_in(player(1), player(1) + region_player_size).empty()) << "the other record";
    }
}

}  // namespace
