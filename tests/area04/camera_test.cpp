// area04's camera controllers: the side view's goals and easing calls, the fixed place's eye
// and look-at heights at rest and while following actor-table entry 5, its look-at
// direction, and both run by the actor library's frame driver as the resident program runs
// its camera controller.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area04/platform.h"
#include "guest/area04/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area04/area04_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kPlayer = gv_player + actor_rec::pos;
constexpr uint32_t kEntry5 = gv_actor_table + actor_rec::size * 5;
using Point = StageService::Point;

class Camera : public area04test::Area04Test {
protected:
    void SetUp() override {
        Area04Test::SetUp();
        cam = svc->set_camera(0);
        h.fill(cam, 0x80, 0xAA);
    }
    Point s16_at(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_player(int32_t x, int32_t y, int32_t z, int32_t dy = 0) {
        h.write32(kPlayer, static_cast<uint32_t>(x));
        h.write32(kPlayer + 4, static_cast<uint32_t>(y));
        h.write32(kPlayer + 8, static_cast<uint32_t>(z));
        h.write32(gv_player + actor_rec::delta + 4, static_cast<uint32_t>(dy));
    }
    int16_t eye_y() { return get16(cam + camera_rec::eye_y); }
    int16_t look_y() { return get16(cam + camera_rec::look_at + 2); }
    void set_heights(int16_t eye, int16_t look) {
        set16(cam + camera_rec::eye_y, eye);
        set16(cam + camera_rec::look_at + 2, look);
    }
    // res_normalize_vector as a script: the vector handed in is kept, `unit` written back.
    void script_normalize() {
        h.stand_in(res_normalize_vector, [this](Host& host) {
            const uint32_t v = host.arg(0);
            handed.push_back({static_cast<int16_t>(host.read16(v)), static_cast<int16_t>(host.read16(v + 2)),
                              static_cast<int16_t>(host.read16(v + 4))});
            for (uint32_t k = 0; k < 3; ++k) host.write16(host.arg(1) + 2 * k, static_cast<uint16_t>(unit[k]));
            host.ret(0);
        }, "res_normalize_vector");
    }
    void follow(bool flag, uint32_t unparked, int32_t y5) {
        h.write32(kEntry5 + actor_rec::flags, flag ? 0xFFFFFFFFu : ~0x10u);
        h.write32(ov_weight_unparked, unparked);
        h.write32(kEntry5 + actor_rec::pos + 4, static_cast<uint32_t>(y5));
    }

    uint32_t cam = 0;
    psxhost::Recorded<Point> handed{"the vectors handed to res_normalize_vector"};
    std::array<int16_t, 3> unit{0, 4096, 0};
};

TEST_F(Camera, ExportsBothControllers) {
    expect_exports(*module, {side_camera, {}});
    expect_exports(*module, {fixed_camera, {0x8013D12C}});
}

TEST_F(Camera, FixedPlaceBodyTakesOnlyTheBlocksFromItsReturnPoint) {
    expect_body_entry(0x8013D12C, fixed_camera, false);
    expect_body_entry(0x8013D12C, 0x8013D12C, true);
    expect_body_entry(0x8013D12C, 0x8013D238, true);
}

// ---- the side view ----

TEST_F(Camera, SideViewSetsTheGoalsBesideThePlayerThenEasesTowardThem) {
    struct Case {
        const char* what;
        int32_t x, y, z, dy;
        Point look, eye;
    };
    const Case cases[] = {
        {"no vertical movement: both 96 up", 1000, 2000, 3000, 0, {744, 1904, 3000}, {1256, 1904, 3000}},
        {"moving down: eye 4 dy higher, look-at dy", 0, 0, -5, 10, {-256, -106, -5}, {256, -136, -5}},
        {"moving up", 0, 0, 0, -10, {-256, -86, 0}, {256, -56, 0}},
        {"the low halves, wrapping", 0x17F80, -32700, 0x10000, 0x10000, {0x7E80, 32740, 0},
         {static_cast<int16_t>(0x8080), 32740, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->stage->calls.clear();
        set_player(c.x, c.y, c.z, c.dy);
        h.set_reg(reg::s0, 0x5050);
        h.call(side_camera, {cam});
        EXPECT_EQ(s16_at(gv_sp_player_pos),
                  (Point{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.z)}));
        EXPECT_EQ(s16_at(gv_sp_look_goal), c.look);
        EXPECT_EQ(s16_at(gv_sp_eye_goal), c.eye);
        const auto& calls = svc->stage->calls;
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].routine, res_ease_camera_target);
        EXPECT_EQ(calls[1].routine, res_ease_camera_eye);
        for (const auto& call : calls) {
            EXPECT_EQ(call.args[0], cam);
            EXPECT_EQ(call.args[1], 3u);
            EXPECT_EQ(call.args[2], 3u);
            EXPECT_EQ(call.args[3], 3u);
        }
        EXPECT_EQ(calls[0].points[0], c.look);
        EXPECT_EQ(calls[1].points[0], c.eye);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    EXPECT_EQ(h.read32(cam), 0xAAAAAAAAu) << "the record is only passed on";
}

// The side view has no wrappers: its plain export resumes at both return addresses.
TEST_F(Camera, SideViewResumesThroughItsPlainExport) {
    expect_body_entry(side_camera, 0x8013D07C, true);
    expect_body_entry(side_camera, 0x8013D090, true);
    expect_body_entry(side_camera, 0x8013D084, false);
}

// The eye goal's height is in place before the look-at easing runs.
TEST_F(Camera, SideViewEyeGoalIsCompleteAtTheFirstEasing) {
    Point at_target{};
    h.stand_in(res_ease_camera_target, [&](Host& host) {
        at_target = {static_cast<int16_t>(host.read16(gv_sp_eye_goal)), static_cast<int16_t>(host.read16(gv_sp_eye_goal + 2)),
                     static_cast<int16_t>(host.read16(gv_sp_eye_goal + 4))};
        host.write16(gv_sp_eye_goal + 2, 0);    // the callee may use the scratchpad
        host.ret(0);
    }, "res_ease_camera_target");
    set_player(100, 200, 300, 5);
    h.call(side_camera, {cam});
    EXPECT_EQ(at_target, (Point{356, 84, 300}));
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye)[0].points[0], (Point{356, 0, 300})) << "not written again";
}

// ---- the fixed place ----

TEST_F(Camera, FixedPlaceHandsTheDirectionFromTheReferencePointOnSixteenBits) {
    script_normalize();
    unit = {-100, 200, 300};
    follow(false, 0, 0);
    struct Case {
        int32_t x, y, z;
        Point dir;
    };
    const Case cases[] = {
        {1220, 0, 2639, {0, 4310, 0}},
        {-1, -4310, 0, {-1221, 0, -2639}},
        {0x10000 + 1220, 0x10000 - 4310, 0x20000 + 2640, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        handed.clear();
        set_player(c.x, c.y, c.z);
        h.call(fixed_camera, {cam});
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], c.dir);
        EXPECT_EQ(s16_at(gv_sp_player_pos),
                  (Point{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.z)}));
        const auto call = h.calls_to(res_normalize_vector).back();
        EXPECT_EQ(call.a[0], call.a[1]) << "normalised in place";
        EXPECT_EQ(call.a[0], call.sp + 16);
    }
    // the eye fixed; the look-at half of (nx - 1986, nz + 2443) from it, toward zero
    EXPECT_EQ(get16(cam + camera_rec::eye), 1220);
    EXPECT_EQ(get16(cam + camera_rec::eye + 4), 2639);
    EXPECT_EQ(get16(cam + camera_rec::look_at), 1220 - 1043);
    EXPECT_EQ(get16(cam + camera_rec::look_at + 4), 2639 + 1371);
    unit = {1987, 0, -2444};
    h.call(fixed_camera, {cam});
    EXPECT_EQ(get16(cam + camera_rec::look_at), 1220);
    EXPECT_EQ(get16(cam + camera_rec::look_at + 4), 2639);
    EXPECT_EQ(h.read32(cam), 0xAAAAAAAAu);
    EXPECT_EQ(h.read16(cam + camera_rec::eye + 6), 0xAAAAu);
    EXPECT_EQ(h.read16(cam + camera_rec::look_at + 6), 0xAAAAu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// With the real unit vector: the player right below the reference point.
TEST_F(Camera, FixedPlaceLooksDownAtAPlayerBelowTheReferencePoint) {
    follow(false, 0, 0);
    set_player(1220, 0, 2639);
    set_heights(-4438, 0);
    h.call(fixed_camera, {cam});
    EXPECT_EQ(get16(cam + camera_rec::look_at), 227);
    EXPECT_EQ(get16(cam + camera_rec::look_at + 4), 3860);
    EXPECT_EQ(look_y(), -134) << "(0 - 4438 + 3359) / 8";
    EXPECT_EQ(eye_y(), -4438);
    for (int i = 0; i < 100; ++i) h.call(fixed_camera, {cam});
    EXPECT_EQ(look_y(), -1072) << "settles short of -1079";
}

TEST_F(Camera, FixedPlaceEyeSettlesAtRestWithTruncation) {
    script_normalize();
    follow(true, 0, -10000);   // bit 4 alone: at rest
    struct Case {
        int16_t from;
        int calls;             // calls until it first stands at `settled`
        int16_t settled;
    };
    for (const Case& c : {Case{-5000, 20, -4438}, Case{0, 27, -4435}, Case{-4438, 0, -4438}, Case{-4435, 0, -4435},
                          Case{-4436, 0, -4436}, Case{-4439, 1, -4438}}) {
        SCOPED_TRACE(c.from);
        set_heights(c.from, 0);
        for (int i = 0; i < c.calls; ++i) {
            EXPECT_NE(eye_y(), c.settled);
            h.call(fixed_camera, {cam});
        }
        EXPECT_EQ(eye_y(), c.settled);
        for (int i = 0; i < 3; ++i) h.call(fixed_camera, {cam});
        EXPECT_EQ(eye_y(), c.settled);
    }
}

// Following needs entry 5's bit 4 and the weight off its rest together.
TEST_F(Camera, FixedPlaceFollowsEntryFiveOnlyWhileTheWeightIsUnparked) {
    script_normalize();
    unit = {0, -2622, 0};   // the look-at height's own goal: the eye height
    struct Case {
        const char* what;
        bool flag;
        uint32_t unparked;
        int32_t y5;
        int16_t eye, look;      // before
        int16_t eye_after, look_after;
    };
    const Case cases[] = {
        {"at rest: bit 4 alone", true, 0, -6000, -4000, -4000, -4109, -4000},
        {"at rest: the weight alone", false, 1, -6000, -4000, -4000, -4109, -4000},
        {"following: an eye a quarter of the way", true, 1, -3000, -4000, -4000, -3950, -4000},
        {"a look-at below entry 5 - 128 goes halfway up", true, 0x100, -6000, -3000, -3000, -3950, -4564},
        {"entry 5 far above: both held at their limits", true, 1, -10000, -4438, -4694, -4438, -4694},
        {"look-at level with entry 5 - 128: left", true, 1, -4000 + 128, -4000, -4000, -4168, -4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        follow(c.flag, c.unparked, c.y5);
        set_heights(c.eye, c.look);
        h.call(fixed_camera, {cam});
        EXPECT_EQ(eye_y(), c.eye_after);
        EXPECT_EQ(look_y(), c.look_after);
    }
}

// ---- over frames ----

TEST_F(Camera, FrameDriverRunsEitherControllerEachFrame) {
    set_player(1220, 0, 2639, 0);
    svc->set_camera(side_camera);
    svc->run_frames(3);
    EXPECT_EQ(svc->stage->of(res_ease_camera_target).size(), 3u);
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), 3u);
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye)[0].args[0], cam);

    follow(true, 1, -2000);
    set_heights(-4438, -4694);
    svc->set_camera(fixed_camera);
    svc->run_frames(5);
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), 3u) << "the fixed place eases by itself";
    EXPECT_GT(eye_y(), -4438) << "down toward entry 5";
    h.write32(ov_weight_unparked, 0);   // the weight parks: back to rest
    svc->run_frames(40);
    EXPECT_EQ(eye_y(), -4435);
}

}  // namespace
