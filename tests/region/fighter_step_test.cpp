// The player frame step: the motion logic by figure, the fight state's animation speed and
// wrap, and the down counter's placement of a downed player.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
using fighter_image::anim_at;

constexpr uint32_t anim_long = 0x80187000;   // 256 frames

// The motion routines and the body geometry only record their calls: the cases pin the pose
// words and the frame the step itself writes, which the real routines would change.
void pending_callees(Host& h) {
    h.stand_in_value(rg_motion_entry, 0, "control and motion step");
    h.stand_in_value(rg_sway_pose, 0, "sway pose");
    h.stand_in_value(rg_body_placed, 0, "body placed");
    h.stand_in_value(rg_body_build, 0, "body built");
    h.stand_in_value(rg_body_points, 0, "body points");
}

class FighterStep : public FighterHost {
protected:
    void SetUp() override {
        FighterHost::SetUp();
        pending_callees(h);
        h.write16(anim_long + anim_rec::frames, 256);
    }
    void step(uint32_t i) {
        h.clear_records();
        h.call(rg_player_step, {player(i)});
    }
};

TEST_F(FighterStep, ExportsThePlainRoutine) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_player_step, {}});
    expect_refusals(h, {rg_player_step, {}});
}

// Below mode 20 (signed) the control and motion step, from 20 on the sway pose.
TEST_F(FighterStep, TheFigureChoosesTheMotion) {
    struct Case {
        int16_t mode;
        bool motion;
    };
    const Case cases[] = {{0, true}, {19, true}, {20, false}, {-1, true}, {0x7FFF, false}, {-32768, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set16(1, P::mode, c.mode);
        step(1);
        EXPECT_EQ(calls(rg_motion_entry), c.motion ? 1u : 0u);
        EXPECT_EQ(calls(rg_sway_pose), c.motion ? 0u : 1u);
        const uint32_t pc = c.motion ? rg_motion_entry : rg_sway_pose;
        expect_calls(h.calls_to(pc), {{pc, {player(1)}}});
        EXPECT_LT(h.calls_to(pc)[0].seq, h.calls_to(rg_body_points)[0].seq);
    }
}

// flags & 0x500 = 0x100: the fight state; every other value the down counter's branch.
TEST_F(FighterStep, TheSceneChoosesTheBranch) {
    struct Case {
        uint16_t flags;
        bool fight;
    };
    const Case cases[] = {{0x0100, true}, {0x0300, true}, {0x0900, true}, {0x0500, false}, {0x0600, false},
                          {0x0200, false}, {0x0000, false}, {0x0400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        h.write16(gv_scene_flags, c.flags);
        set16(0, P::anim_pos, 0);
        step(0);
        EXPECT_EQ(calls(rg_body_placed), c.fight ? 1u : 0u);
        EXPECT_EQ(calls(rg_body_build), c.fight ? 0u : 1u);
        EXPECT_EQ(field16(0, P::anim_pos), c.fight ? 16 : 0);
        EXPECT_EQ(calls(rg_body_points), 1u);
    }
}

// The speed ((0x4000 - health) >> 7) + 16, held at 128; the position wraps once by n x 128.
TEST_F(FighterStep, FightStateAdvancesByHealth) {
    struct Case {
        int32_t health;
        uint32_t anim;
        uint16_t pos, pos_after;
    };
    const uint32_t a0 = anim_at(0);   // 10 frames: 1280
    const Case cases[] = {
        {0x4000, a0, 100, 116},    {0x2000, a0, 100, 180},   {0x0801, a0, 100, 227},   {0x0800, a0, 100, 228},
        {0, a0, 100, 228},         {-0x10000, a0, 100, 228}, {0x4800, a0, 100, 100},   {0x4880, a0, 100, 99},
        {0x4000, a0, 1263, 1279},  {0x4000, a0, 1264, 0},    {0x4000, a0, 1270, 6},    {0, a0, 1270, 118},
        // 256 frames: n x 128 reads negative as the compare takes it, so every step wraps
        {0x4000, anim_long, 100, static_cast<uint16_t>(116 - 32768)},
    };
    h.write16(gv_scene_flags, 0x0100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " pos " << c.pos);
        set32(0, P::hud_vals, static_cast<uint32_t>(c.health));
        set32(0, P::anim, c.anim);
        set16(0, P::anim_pos, c.pos);
        step(0);
        EXPECT_EQ(h.read16(player(0) + P::anim_pos), c.pos_after);
    }
}

// The fight state builds the body at (0, 0, 128) facing 2048 with pose[1] cleared, and
// leaves the down counter alone.
TEST_F(FighterStep, FightStatePlacesTheBodyForTheView) {
    h.write16(gv_scene_flags, 0x0100);
    set16(1, P::frame, 450);
    set32(1, P::down_clock, 1000);
    for (int k = 0; k < 4; ++k) set16(1, P::pose + 8 + 2 * k, 0x0101 * (k + 1));
    step(1);
    expect_calls(h.calls_to(rg_body_placed), {{rg_body_placed, {player(1), 0, 0, 128, 2048, 0}}});
    expect_calls(h.calls_to(rg_body_points), {{rg_body_points, {player(1)}}});
    EXPECT_EQ(field16(1, P::pose + 8), 0);
    EXPECT_EQ(field16(1, P::pose + 10), 0);
    EXPECT_EQ(field16(1, P::pose + 12), 0);
    EXPECT_EQ(field16(1, P::pose + 14), 0x0404);
    EXPECT_EQ(field16(1, P::frame), 450);
    EXPECT_EQ(field32(1, P::down_clock), 1000u);
    EXPECT_EQ(h.read16(gv_scene_flags), 0x0100u);
}

// Outside the fight: a standing player is built from its record; a downed one is raised to
// the running count, its clock runs, and from 600 down (and after a count-out) it lies.
TEST_F(FighterStep, DownCounterPlacesTheDownedPlayer) {
    struct Case {
        int16_t frame, down_count;
        int16_t frame_after;
        bool clock, lying;
    };
    const Case cases[] = {
        {0, 300, 0, false, false},     {100, 300, 300, true, true},  {299, 300, 300, true, true},
        {300, 300, 300, true, true},   {400, 300, 400, true, true},  {5, 0, 5, true, true},
        {-1, 300, -1, true, true},     {-40, 0, -40, true, true},    {600, 0, 600, true, true},
        {601, 0, 601, true, false},    {660, 0, 660, true, false},   {500, 660, 660, true, false},
    };
    h.write16(gv_scene_flags, 0x0600 | 0x40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " count " << c.down_count);
        h.write16(gv_scene_flags, 0x0640);
        h.write16(gv_down_count, static_cast<uint16_t>(c.down_count));
        set16(0, P::frame, c.frame);
        set16(0, P::down_depth, 0);
        set32(0, P::down_clock, 1000);
        set16(0, P::place, -200);
        set16(0, P::place + 2, -27);
        set16(0, P::place + 4, 300);
        set16(0, P::heading, 0xF000);
        set16(0, P::fall_heading, 3072);
        step(0);
        EXPECT_EQ(field16(0, P::frame), c.frame_after);
        EXPECT_EQ(field32(0, P::down_clock), c.clock ? 1008u : 1000u);
        if (c.lying) {
            expect_calls(h.calls_to(rg_body_placed), {{rg_body_placed, {player(0), 0xFFFFFF38, 0, 300, 0xFFFFF000, 3072}}});
            EXPECT_EQ(calls(rg_body_build), 0u);
        } else {
            EXPECT_EQ(calls(rg_body_placed), 0u);
            expect_calls(h.calls_to(rg_body_build), {{rg_body_build, {player(0)}}});
        }
        expect_calls(h.calls_to(rg_body_points), {{rg_body_points, {player(0)}}});
        EXPECT_EQ(h.read16(gv_scene_flags), c.lying ? 0x0660u : 0x0640u);
    }
}

// The clock moves by down_depth >> 9, at least 8.
TEST_F(FighterStep, DownClockRateFollowsTheGetUpMeter) {
    struct Case {
        int16_t depth;
        uint32_t step;
    };
    const Case cases[] = {{0, 8}, {-5, 8}, {-32768, 8}, {4095, 8}, {4096, 8}, {4607, 8}, {4608, 9}, {8192, 16}, {32767, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        set16(1, P::frame, 620);
        set16(1, P::down_depth, c.depth);
        set32(1, P::down_clock, 0xFFFFFFFC);
        step(1);
        EXPECT_EQ(field32(1, P::down_clock), 0xFFFFFFFCu + c.step);
    }
}

}  // namespace
