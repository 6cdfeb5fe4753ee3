// setpiece1's camera routine (guest 0x80143854) in the reference host: the goals on the
// scratchpad, the framing by the running sequencer's state and the eased distance.
#include "tests/setpiece/setpiece1_fixture.h"

#include <algorithm>

#include "host/resident/resident.h"

namespace {

using namespace sp1test;

constexpr uint32_t camera = 0x80143854;
constexpr uint32_t kCamera = 0x80166000;
using C = seq_ctl_rec;

class Camera : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        install_3d_services(h);
        h.write8(seq_ctl + C::hold, 0);
        h.write8(seq_ctl + C::mode, 0);
        h.write8(seq_ctl + C::state, 0);
        h.write8(stage_obj(3) + stage_obj_rec::status, 1);
        h.write8(stage_obj(4) + stage_obj_rec::status, 1);
        h.write8(gv_player + player_rec::status_f2, 0);
        h.write8(gv_alt_mode, 0);
        // The player straight in front of object 0 (along z), at the given horizontal distance.
        place(0x900, 0x40);
        h.write32(kCamera + camera_rec::distance, 0x400);
    }
    void place(int32_t distance, int32_t px, int32_t part_z = 0x10B8) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(px));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-0x2C00));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(part_z - distance));
        h.write32(stage_obj(0) + stage_obj_rec::pos_x, static_cast<uint32_t>(px));
        h.write32(stage_obj(0) + stage_obj_rec::pos_z, static_cast<uint32_t>(part_z));
    }
    uint32_t run() { return h.call(camera, {kCamera}); }
    int32_t distance() { return static_cast<int32_t>(h.read32(kCamera + camera_rec::distance)); }
    Xyz eye() { return get(gv_sp_eye_goal); }
    Xyz look() { return get(gv_sp_look_goal); }
    // The eased distance from D and F.
    static int32_t eased(int32_t d, int32_t f) { return (d + f - 0x12C) / 2; }
};

TEST_F(Camera, AHeldFightLeavesTheCameraAlone) {
    h.write8(seq_ctl + C::hold, 1);
    h.fill(gv_sp_eye_goal, 0x18, 0x5A);
    set_seed(0x1234);
    EXPECT_EQ(run(), 0u);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(distance(), 0x400);
    EXPECT_EQ(seed(), 0x1234);
    EXPECT_EQ(h.read32(gv_sp_eye_goal), 0x5A5A5A5Au);
    EXPECT_EQ(h.read32(gv_sp_player_pos + 4), 0x5A5A5A5Au);
}

TEST_F(Camera, TheHorizontalDistanceIsClampedAndSetsTheBaseGoals) {
    struct Case {
        int32_t d, r;
        int16_t look_y, eye_y;
    };
    const Case cases[] = {{0x5FF, 0x600, -0x3300, -0x3140}, {0x600, 0x600, -0x3300, -0x3140},
                          {0x800, 0x800, -0x3200, -0x31EA}, {0xA00, 0xA00, -0x3100, -0x3295},
                          {0xA01, 0xA00, -0x3100, -0x3295}, {0x100, 0x600, -0x3300, -0x3140}};
    for (const Case& c : cases) {
        place(c.d, 0x40);
        h.write32(kCamera + camera_rec::distance, 0x400);
        EXPECT_EQ(run(), 1u);
        SCOPED_TRACE(testing::Message() << "distance " << c.d);
        EXPECT_EQ(look(), (Xyz{0x40, c.look_y, 0x10B8}));
        EXPECT_EQ(eye(), (Xyz{0x40, c.eye_y, static_cast<int16_t>(std::min(0x10B8 - c.d - 0x400, 0x9C4))}));
        EXPECT_EQ(get(gv_sp_player_pos), (Xyz{0x40, -0x2C00 - 0x80, static_cast<int16_t>(0x10B8 - c.d)}));
        EXPECT_EQ(distance(), eased(0x400, c.r));
    }
}

TEST_F(Camera, TheEyeStaysBehindThePlayerUpToZ0x9C4) {
    struct Case {
        int32_t pz, d;
        int16_t eye_z;
    };
    // With the part ahead along +z the eye goal is pz - D.
    const Case cases[] = {{0xDC4, 0x400, 0x9C4}, {0xDC5, 0x400, 0x9C4}, {0x1000, 0x400, 0x9C4}, {0x200, 0x400, -0x200},
                          {-0x100, 0x800, -0x900}};
    for (const Case& c : cases) {
        place(0x800, 0, c.pz + 0x800);
        h.write32(kCamera + camera_rec::distance, static_cast<uint32_t>(c.d));
        run();
        EXPECT_EQ(eye().z, c.eye_z) << "pz " << c.pz;
    }
}

TEST_F(Camera, TheEyeSitsOnTheLineFromThePartThroughThePlayer) {
    // Object 0 at (0x600, z0), the player 0x600 to its left and 0x600 in front: nx = nz = 0xB50.
    h.write32(stage_obj(0) + stage_obj_rec::pos_x, 0x600);
    h.write32(stage_obj(0) + stage_obj_rec::pos_z, 0x1000);
    h.write32(gv_player + actor_rec::pos, 0);
    h.write32(gv_player + actor_rec::pos + 8, 0xA00);
    h.write32(kCamera + camera_rec::distance, 0x800);
    run();
    const int16_t n = static_cast<int16_t>(h.read16(kDefaultStackTop - 48 + 16));   // the normalised vector
    EXPECT_EQ(eye().x, static_cast<int16_t>(0 - ((n * 0x800) >> 12)));
    EXPECT_EQ(eye().z, static_cast<int16_t>(0xA00 - ((n * 0x800) >> 12)));
    EXPECT_EQ(h.calls_to(res_sqrt)[0].a[0], h.calls_to(res_normalize_vector)[0].v0);
}

struct Framing {
    uint8_t mode, state;
    uint32_t falling;       // the object that falls: 3 or 4 (0: none)
    int32_t f;              // framing distance
    int16_t look_dy;        // look-at y relative to the base
    int16_t eye_dy;         // eye y relative to the base (kEyeSet: set to -0x30C0)
    bool quartered;
};
constexpr int16_t kEyeSet = 0x7FFF;

TEST_F(Camera, TheFramingFollowsTheSequencersState) {
    const Framing cases[] = {
        {0, 0, 0, 0x900, 0, 0, false},          {0, 6, 0, 0x900, -0x200, 0, false},
        {0, 7, 0, 0x9C4, 0x200, -0x4B0, false}, {0, 8, 4, 0x9C4, 0x200, -0x4B0, false},
        {0, 4, 0, 0x898, 0x190, -0x200, false}, {0, 13, 0, 0xAF0, 0x200, -0x5DC, false},
        {0, 14, 0, 0xAF0, 0x200, -0x5DC, false}, {0, 9, 4, 0xAF0, 0x200, -0x5DC, false},
        {0, 9, 3, 0xAF0, 0x200, -0x5DC, false}, {0, 12, 3, 0xAF0, 0x200, -0x5DC, false},
        {0, 12, 0, 0x834, 0, kEyeSet, true},    {0, 12, 4, 0xAF0, 0x200, -0x5DC, false},
        {0, 3, 0, 0x900, 0, 0, false},          {0, 11, 0, 0x900, 0, 0, false},
        {1, 7, 0, 0x834, 0, kEyeSet, true},     {1, 8, 0, 0x3E8, -0x80, 0x80, false},
        {1, 9, 0, 0xAF0, 0, -0x230, false},     {1, 1, 0, 0xAF0, 0x200, -0x5DC, false},
        {1, 4, 0, 0xAF0, 0x200, -0x5DC, false}, {1, 5, 4, 0x900, 0, 0, false},
        {1, 0, 0, 0x900, 0, 0, false},          {1, 10, 0, 0x900, 0, 0, false},
        {2, 7, 4, 0x900, 0, 0, false},
    };
    for (const Framing& c : cases) {
        place(0x900, -5);
        h.write32(kCamera + camera_rec::distance, 0x400);
        h.write8(seq_ctl + C::mode, c.mode);
        h.write8(seq_ctl + C::state, c.state);
        h.write8(stage_obj(3) + stage_obj_rec::status, c.falling == 3 ? 2 : 1);
        h.write8(stage_obj(4) + stage_obj_rec::status, c.falling == 4 ? 2 : 1);
        set_seed(0x4444);
        run();
        SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " state " << int{c.state}
                                        << " object " << c.falling << " falling");
        const int16_t base_look = 0x900 / 2 - 0x3600, base_eye = static_cast<int16_t>(-0x2F40 - 0x900 / 3);
        EXPECT_EQ(look().y, base_look + c.look_dy);
        EXPECT_EQ(eye().y, c.eye_dy == kEyeSet ? -0x30C0 : base_eye + c.eye_dy);
        EXPECT_EQ(eye().x, c.quartered ? -1 : -5) << "a quartered x rounds toward zero";
        EXPECT_EQ(distance(), eased(0x400, c.f));
        EXPECT_EQ(seed(), 0x4444) << "no draw outside the main sequencer's states 1 and 2";
    }
}

TEST_F(Camera, TheWindUpAndStrikeShakeTheFramingWithTwoDraws) {
    struct Case {
        uint8_t state;
        uint8_t r1, r2;
    };
    const Case cases[] = {{1, 0x00, 0x00}, {2, 0xFF, 0x3F}, {1, 0x7F, 0x20}, {2, 0x80, 0xFF}};
    for (const Case& c : cases) {
        place(0x900, 5);
        h.write32(kCamera + camera_rec::distance, 0x400);
        h.write8(seq_ctl + C::state, c.state);
        // First draw: r1 in bits 8-15; second: r2 in bits 8-13.
        const uint16_t s1 = static_cast<uint16_t>(c.r1 << 8 | 0x11);
        uint16_t s0 = static_cast<uint16_t>((s1 - 1) * 52429);
        uint16_t s2 = advance(s1);
        const int32_t r2 = (s2 >> 8) & 0x3F;
        set_seed(s0);
        run();
        SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " r1 " << int{c.r1});
        EXPECT_EQ(seed(), s2);
        EXPECT_EQ(distance(), eased(0x400, 0x6A4 + 3 * (c.r1 - 0x7F)));
        EXPECT_EQ(look().y, 0x900 / 2 - 0x3680);
        EXPECT_EQ(eye().y, static_cast<int16_t>(-0x2F40 - 0x900 / 3 + r2 - 0x20));
        EXPECT_EQ(eye().x, 5);
    }
}

TEST_F(Camera, TheDistanceMovesHalfwayAndRoundsTowardZero) {
    h.write8(seq_ctl + C::mode, 1);
    h.write8(seq_ctl + C::state, 8);                       // F = 0x3E8
    const struct {
        int32_t d, after;
    } cases[] = {{0x12C - 0x3E8 + 1, 0}, {0x12C - 0x3E8 - 3, -1}, {0x12C - 0x3E8 + 3, 1}, {0x1000, (0x1000 + 0x2BC) / 2}};
    for (const auto& c : cases) {
        h.write32(kCamera + camera_rec::distance, static_cast<uint32_t>(c.d));
        run();
        EXPECT_EQ(distance(), c.after) << "from " << c.d;
    }
}

TEST_F(Camera, ThePlayersStatusThreeCallsThePreparationOutsideTheAltMode) {
    struct Case {
        int8_t status;
        uint8_t alt;
        bool prepared;
    };
    const Case cases[] = {{3, 0, true}, {3, 2, true}, {3, 1, false}, {2, 0, false}, {-3, 0, false}};
    for (const Case& c : cases) {
        sp->calls.clear();
        h.write8(gv_player + player_rec::status_f2, static_cast<uint8_t>(c.status));
        h.write8(gv_alt_mode, c.alt);
        // The preparation moves the distance: the update reads it afterwards.
        h.stand_in(res_prepare_camera, [](Host& host) { host.write32(kCamera + camera_rec::distance, 0x1000); }, "prep");
        h.write32(kCamera + camera_rec::distance, 0x400);
        run();
        SCOPED_TRACE(testing::Message() << "status " << int{c.status} << " alt " << int{c.alt});
        EXPECT_EQ(distance(), eased(c.prepared ? 0x1000 : 0x400, 0x900));
        EXPECT_EQ(eye().z, static_cast<int16_t>(0x10B8 - 0x900 - 0x400)) << "the eye uses the distance found on entry";
    }
    const auto preps = h.calls_to(res_prepare_camera);
    ASSERT_EQ(preps.size(), 2u);
    EXPECT_EQ(preps[0].a[0], kCamera);
}

TEST_F(Camera, BothGoalsAreHandedToTheEasing) {
    run();
    const auto target = sp->of(res_ease_camera_target), eye_calls = sp->of(res_ease_camera_eye);
    ASSERT_EQ(target.size(), 1u);
    ASSERT_EQ(eye_calls.size(), 1u);
    EXPECT_EQ(target[0].args[0], kCamera);
    EXPECT_EQ(target[0].args[1], 0x10u);
    EXPECT_EQ(target[0].args[2], 0x18u);
    EXPECT_EQ(target[0].args[3], 0x10u);
    EXPECT_EQ(eye_calls[0].args[1], 8u);
    EXPECT_EQ(eye_calls[0].args[2], 0x18u);
    EXPECT_EQ(eye_calls[0].args[3], 8u);
    EXPECT_EQ(target[0].points[0], point(look()));
    EXPECT_EQ(eye_calls[0].points[0], point(eye()));
    const auto seq = h.call_sequence();
    EXPECT_EQ(seq.back(), res_ease_camera_eye);
}

}  // namespace
