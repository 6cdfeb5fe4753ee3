// The stroke mode's per-frame routine in area02: floor and ground, floating, gravity and the
// throw-back, the displacement turned into velocity and back, the exit buttons, and the
// registers and frame it gives back.
#include <gtest/gtest.h>

#include <optional>

#include "tests/area02/player_motion_fixture.h"

namespace area02test {
namespace {

using psxhost::ActorService;

class StrokeFrame : public MotionHost {
protected:
    void SetUp() override {
        load(kArea02);
        svc->calc_speed = [this](psxhost::Host&, uint32_t p) {
            move_at_speed = vec32(p + player_rec::move);
            thrust_at_speed = static_cast<int32_t>(h.reg(psxhost::reg::s3));
            if (velocity_from_speed) set_vec32(p + player_rec::velocity, *velocity_from_speed);
        };
    }
    const ActorService::SpeedCall& speed() {
        EXPECT_EQ(svc->speed_calls.size(), 1u);
        return svc->speed_calls.back();
    }
    Vec3 move_at_speed;
    int32_t thrust_at_speed = 0;
    std::optional<Vec3> velocity_from_speed;
};

// ---- floor and ground ----

TEST_F(StrokeFrame, QueriesTheFloorAndTheGroundAtThePlayer) {
    set_player(actor_rec::pos, {100, -200, 300});
    set16(gv_player + player_rec::ground_code, 0x2345);
    floor = 0x18000;
    ground = {0x1234, 0x0010, 0x0004, 0, 0};
    stroke();
    const auto f = svc->of(res_query_floor);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].points.front(), (ActorService::Point{100, -200, 300}));
    EXPECT_EQ(f[0].args[3], gv_player + player_rec::floor_out);
    EXPECT_EQ(get32(gv_player + player_rec::floor_y), -0x8000) << "the low halfword, sign-extended";
    const auto g = svc->of(res_query_ground);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].points.front(), (ActorService::Point{100, -200, 300}));
    EXPECT_EQ(h.read16(gv_player + player_rec::ground_prev), 0x2345u);
    EXPECT_EQ(h.read16(gv_player + player_rec::ground_code), 0x1234u);
    EXPECT_EQ(h.read32(gv_player + player_rec::motion), 1u);
    EXPECT_EQ(h.read16(gv_player + player_rec::surface_top), 0x0010u);
    EXPECT_EQ(get16(gv_player + player_rec::surface_level), 0x000C);
}

TEST_F(StrokeFrame, FloatsOnClassOneAndFallsAndIsThrownBackElsewhere) {
    struct Case {
        const char* name;
        uint16_t code, top, base;
        int32_t pos_y;
        int32_t delta_y, accum_y;
        // expected
        int32_t vel_y;                  // player_rec.velocity y at the speed call
        bool thrown_back;
        int16_t level;
    };
    constexpr uint32_t kGravity = 3;    // accum y += 3 << 7 = 384 off class 1
    const Case cases[] = {
        {"class 1, 32 below the level: no lift", 0x1000, 0x10, 0, 48, 0, 0, 0, false, 16},
        {"class 1, 33 below: lifted", 0x1000, 0x10, 0, 49, 0, 0, -0x3000, false, 16},
        {"class 1, 33 below, rising: lifted all the same", 0x1000, 0x10, 0, 49, -1, 7, -0x1000 + 7 - 0x3000, false, 16},
        {"class 1, 32 below and rising: the rise stops", 0x1000, 0x10, 0, 48, -1, 7, 0, false, 16},
        {"class 1, 32 below, not rising: nothing changes", 0x1000, 0x10, 0, 48, 0, 7, 7, false, 16},
        {"class 1, sinking at the level: kept", 0x1000, 0x10, 0, 48, 2, 7, 0x2000 + 7, false, 16},
        {"class 1 above the level", 0x1000, 0x10, 0, -500, -1, 0, 0, false, 16},
        {"the level in 16 bits: 0x10 - 0x20 = -16, 32 below", 0x1000, 0x10, 0x20, 16, 0, 0, 0, false, -16},
        {"the level in 16 bits, 33 below", 0x1000, 0x10, 0x20, 17, 0, 0, -0x3000, false, -16},
        {"code 0x1234 is class 1", 0x1234, 0x10, 0, 49, 0, 0, -0x3000, false, 16},
        {"code 0x0FFF is class 0: gravity above the floor", 0x0FFF, 0x10, 0, 99, 1, 0, 0x1000 + 384, false, 0},
        {"class 0 at the floor: thrown back, gravity too", 0x0000, 0, 0, 100, 5, 0, 384, true, 0},
        {"class 15 below the floor: thrown back", 0xF000, 0, 0, 101, 5, 0, 384, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.write32(gv_gravity, kGravity);
        floor = 100;
        ground = {c.code, c.top, c.base, 0, 0};
        set16(gv_player + player_rec::surface_level, 0);
        set_player(actor_rec::pos, {0x1234, c.pos_y, -0x777});
        set_player(actor_rec::delta, {0, c.delta_y, 0});
        set_player(player_rec::accum, {0, c.accum_y, 0});
        set_player(player_rec::move, {3, 0, -4});
        set_vec16(kModel + motion_model_rec::safe_pos, {-20, 30, 0x7000});
        svc->speed_calls.clear();
        stroke();
        EXPECT_EQ(speed().velocity.y, c.vel_y);
        if (c.thrown_back) {
            EXPECT_EQ(player(actor_rec::pos), (Vec3{-20, 30, 0x7000}));
            EXPECT_EQ(move_at_speed, (Vec3{-3 << 12, 384, 4 << 12})) << "the last displacement reversed, y stopped";
        } else {
            EXPECT_EQ(player(actor_rec::pos), (Vec3{0x1234, c.pos_y, -0x777}));
        }
        const bool afloat = (c.code >> 12) == 1;
        if (afloat) {
            EXPECT_EQ(get16(gv_player + player_rec::surface_level), c.level);
            EXPECT_EQ(vec16(kModel + motion_model_rec::safe_pos), (Vec3{0x1234, static_cast<int16_t>(c.pos_y), -0x777}));
        } else {
            EXPECT_EQ(get16(gv_player + player_rec::surface_level), 0) << "left alone off class 1";
            EXPECT_EQ(vec16(kModel + motion_model_rec::safe_pos), (Vec3{-20, 30, 0x7000})) << "not saved";
        }
    }
}

TEST_F(StrokeFrame, TheSavedPositionKeepsSixteenBitsPerAxis) {
    ground = {0x1000, 0, 0, 0, 0};
    set_player(actor_rec::pos, {0x12345, 0x9000, -0x10001});
    stroke();
    EXPECT_EQ(vec16(kModel + motion_model_rec::safe_pos), (Vec3{0x2345, -0x7000, -1}));
    ground = {0x0000, 0, 0, 0, 0};
    floor = 0;                                    // the player is now below the floor
    set_player(actor_rec::pos, {5, 0x10000, 5});
    stroke();
    EXPECT_EQ(player(actor_rec::pos), (Vec3{0x2345, -0x7000, -1})) << "sign-extended back";
}

// ---- displacement to velocity and back ----

TEST_F(StrokeFrame, TheLastDisplacementIsClampedAndJoinsTheRemainder) {
    struct Case {
        const char* name;
        Vec3 delta, accum;
        Vec3 move;          // player_rec.move at the speed call
        int32_t vel_y;
    };
    const Case cases[] = {
        {"inside", {32, 5, -32}, {1, 2, 3}, {(32 << 12) + 1, (5 << 12) + 2, (-32 << 12) + 3}, (5 << 12) + 2},
        {"x and z clamped to 32", {33, 0, -33}, {0, 0, 0}, {32 << 12, 0, -32 << 12}, 0},
        {"y not clamped, its velocity is", {0, 100, 0}, {0, 0, 0}, {0, 100 << 12, 0}, 0x1E000},
        {"velocity y at its top", {0, 30, 0}, {0, 0, 0}, {0, 30 << 12, 0}, 0x1E000},
        {"velocity y one above its top", {0, 30, 0}, {0, 1, 0}, {0, (30 << 12) + 1, 0}, 0x1E000},
        {"velocity y at its bottom", {0, -30, 0}, {0, 0, 0}, {0, -30 << 12, 0}, -0x1E000},
        {"velocity y one below its bottom", {0, -30, 0}, {0, -1, 0}, {0, (-30 << 12) - 1, 0}, -0x1E000},
    };
    ground = {0x0000, 0, 0, 0, 0};                // above the floor, without gravity
    h.write32(gv_gravity, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_player(actor_rec::pos, {0, 0, 0});
        set_player(actor_rec::delta, c.delta);
        set_player(player_rec::accum, c.accum);
        svc->speed_calls.clear();
        stroke();
        EXPECT_EQ(move_at_speed, c.move);
        EXPECT_EQ(speed().velocity, (ActorService::Point{0, c.vel_y, 0})) << "no thrust: x and z stay 0";
    }
}

TEST_F(StrokeFrame, TheVelocityIsSplitIntoDisplacementAndRemainderTowardZero) {
    struct Case {
        int32_t v, d, rem;
    };
    const Case cases[] = {{-1, 0, -1}, {-4095, 0, -4095}, {-4096, -1, 0}, {-4097, -1, -1},
                          {4095, 0, 4095}, {4096, 1, 0}, {0x1E000, 30, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        velocity_from_speed = Vec3{c.v, -c.v, c.v + 4096};
        stroke();
        const int32_t d2 = c.v + 4096 >= 0 ? (c.v + 4096) >> 12 : -((-(c.v + 4096)) >> 12);
        EXPECT_EQ(player(actor_rec::delta), (Vec3{c.d, -c.d, d2}));
        EXPECT_EQ(player(player_rec::move), (Vec3{c.d, -c.d, d2}));
        EXPECT_EQ(player(player_rec::accum), (Vec3{c.rem, -c.rem, c.v + 4096 - (d2 << 12)}));
    }
}

TEST_F(StrokeFrame, HorizontalVelocityIsLimitedAndAThirdArgumentTellsOfAFastBackwardX) {
    // Both sticks held up in the circle drive with their circles at angle 0: both stroke in
    // the same frame, the turns cancel and the thrust is 512, pushed along the heading as is.
    struct Case {
        int16_t heading_x, heading_z;
        int32_t vel_x, vel_z;           // at the call (a1 = vel_x)
        uint32_t a3;
    };
    const Case cases[] = {
        {-640, 640, -0x14000, 0x14000, 0},   // 512 * 640 / 4 = 0x14000: the limits themselves
        {-641, 641, -0x14000, 0x14000, 1},
        {640, -640, 0x14000, -0x14000, 0},
        {641, -641, 0x14000, -0x14000, 0},
        {-1, 0, -128, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading_x);
        set_heading(c.heading_x, 0, c.heading_z);
        set_hold(0, 15);
        set_hold(1, 15);
        set_spin(0, 0xF00);
        set_spin(1, 0x123);                    // copied over from stick 0's circle
        set_sticks(0, 127, 0, 127);
        h.write8(kModel + motion_model_rec::stroke_flags, 1);
        h.write8(kModel + motion_model_rec::stroke_flags + 1, 1);
        svc->speed_calls.clear();
        h.clear_records();
        stroke();
        EXPECT_EQ(args(res_rotate_matrix_y, 0).front(), 0u) << "the turns cancel";
        EXPECT_EQ(thrust_at_speed, 512);
        const auto& s = speed();
        EXPECT_EQ(s.thrust, 0x3000u);
        EXPECT_EQ(s.vel_x, c.vel_x);
        EXPECT_EQ(s.velocity.x, c.vel_x);
        EXPECT_EQ(s.velocity.z, c.vel_z);
        EXPECT_EQ(s.flag, c.a3);
        EXPECT_EQ(s.player, gv_player);
    }
}

TEST_F(StrokeFrame, WithTheSticksSwitchedOffNothingTurnsOrPushes) {
    struct Case {
        uint8_t ctrl_mode;
        bool sticks_run;
    };
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
        SCOPED_TRACE(int(c.ctrl_mode));
        h.write8(gv_ctrl_mode, c.ctrl_mode);
        set_heading(100, 0, 4000);
        set_sticks(127, 0, -127, 0, 0x400, 0x100);   // both sticks stroke by hand
        set_player(player_rec::accum, {11, 0, 13});
        svc->speed_calls.clear();
        h.clear_records();
        stroke();
        const auto& s = speed();
        if (c.sticks_run) {
            EXPECT_EQ(count(res_make_identity_matrix), 1u);
            EXPECT_EQ(thrust_at_speed, (0x400 >> 4) - (0x100 >> 4));
            EXPECT_EQ(s.thrust, 0x3000u);
            EXPECT_NE(vec16(kHeading), (Vec3{100, 0, 4000}));
        } else {
            EXPECT_EQ(count(res_make_identity_matrix), 0u);
            EXPECT_TRUE(h.calls_to(res_play_sound).empty());
            EXPECT_EQ(s.thrust, 0x2AAu);
            EXPECT_EQ(s.velocity.x, 0);
            EXPECT_EQ(s.velocity.z, 0);
            EXPECT_EQ(vec16(kHeading), (Vec3{100, 0, 4000}));
            EXPECT_EQ(hold(0), 0);
            EXPECT_EQ(flags(0), 0u);
        }
    }
}

// ---- leaving the mode, the result, the frame ----

TEST_F(StrokeFrame, LeavesTheModeOnANewlyPressedExitButton) {
    struct Case {
        uint32_t held, edge;
        bool leaves;
    };
    const Case cases[] = {
        {0x0002, 0x0002, true}, {0x0008, 0x0008, true}, {0xFFFF, 0x0002, true},
        {0x000A, 0x0000, false},   // held, not new
        {0x0000, 0x000A, false},
        {0x0002, 0x0008, false},   // not the same button
        {0x0005, 0x0005, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(psxhost::hex8(c.held) + " " + psxhost::hex8(c.edge));
        set_buttons(c.held, c.edge);
        svc->answer(res_player_end_motion, {0x5A5A});
        h.clear_records();
        EXPECT_EQ(stroke(), 0x5A5Au) << "the end routine's v0";
        std::vector<uint32_t> tail;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_set_mode_code || pc == res_exit_player_mode || pc == res_player_end_motion) tail.push_back(pc);
        if (c.leaves) {
            EXPECT_EQ(tail, (std::vector<uint32_t>{res_set_mode_code, res_exit_player_mode, res_player_end_motion}));
            EXPECT_EQ(args(res_set_mode_code, 0), (std::vector<uint32_t>{0}));
        } else {
            EXPECT_EQ(tail, (std::vector<uint32_t>{res_player_end_motion}));
        }
    }
}

TEST_F(StrokeFrame, GivesTheCallerItsRegistersAndStackBack) {
    using namespace psxhost::reg;
    const unsigned saved[] = {s0, s1, s2, s3, s4, s5, s6};
    for (unsigned i = 0; i < 7; ++i) h.set_reg(saved[i], 0x51510000 + i);
    set_hold(0, 15);                                  // the circle drive's calls as well
    set_sticks(0, 127, -127, 0);
    stroke();
    for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(h.reg(saved[i]), 0x51510000u + i) << i;
    EXPECT_EQ(h.reg(sp), psxhost::kDefaultStackTop);
}

// ---- over real frames: falling off the water and thrown back ----

TEST_F(StrokeFrame, OverFramesThePlayerFallsOffClassOneGroundAndIsThrownBack) {
    // Class-1 ground for x < 1000, class 0 beyond with the floor 200 below; the resident
    // program moves the player by its displacement after each frame.
    h.write32(gv_gravity, 8);
    svc->ground_at = [](int32_t x, int32_t, int32_t) {
        return x < 1000 ? ActorService::Ground{0x1000, 0, 0, 0, 0} : ActorService::Ground{0x0000, 0, 0, 0, 0};
    };
    svc->floor_at = [](int32_t, int32_t, int32_t) { return 200u; };
    svc->registered.push_back(carrier.stroke);
    set_player(actor_rec::pos, {990, 0, 0});
    set_player(actor_rec::delta, {0, 0, 0});
    set_player(player_rec::accum, {0, 0, 0});
    velocity_from_speed.reset();
    int32_t last_safe_x = 0;
    bool thrown = false;
    psxhost::Recorded<int32_t> ys{"the player's heights in each frame"};
    for (int frame = 0; frame < 60 && !thrown; ++frame) {
        const Vec3 before = player(actor_rec::pos);
        // a push of 4 units a frame in x that the speed routine adds
        svc->calc_speed = [this](psxhost::Host&, uint32_t p) { set32(p + player_rec::velocity, 4 << 12); };
        svc->run_frame();
        const Vec3 after = player(actor_rec::pos);
        if (after.x < before.x) {
            thrown = true;
            EXPECT_EQ(after, (Vec3{last_safe_x, 0, 0})) << "back at the last position on class 1";
            EXPECT_GE(before.y, 200) << "only once at or below the floor";
            break;
        }
        if (after.x < 1000) last_safe_x = after.x;
        const Vec3 d = player(actor_rec::delta);
        set_player(actor_rec::pos, {after.x + d.x, after.y + d.y, after.z + d.z});
        ys.push_back(after.y);
    }
    EXPECT_TRUE(thrown);
    ASSERT_GE(ys.size(), 4u);
    EXPECT_EQ(ys[0], 0) << "afloat while on class 1";
    EXPECT_LT(ys[ys.size() - 2], ys.back()) << "falling faster once off it";
}

}  // namespace
}  // namespace area02test
