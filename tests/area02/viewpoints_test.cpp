// The area camera's viewpoint routines: the player vector copy and the orbit view, one table
// of cases per routine over area02 and area12 (each module loaded alone), the orbit view's
// easing over consecutive calls, and area02's side view.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area02/viewpoints.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kCamera = 0x801E0000;           // the camera record handed in a0
constexpr uint32_t kHeld = gv_input + input_rec::held;
constexpr uint32_t kPlayerVec = gv_player + actor_rec::work_vec;
constexpr uint32_t kPlayerUp = gv_player + 0x68;

struct Carrier {
    const char* module;
    uint32_t copy, vec_copy, orbit;
};

const Carrier kCarriers[] = {
    {"area02", 0x8013F000, gv_a02_player_vec_copy, 0x8013F148},
    {"area12", 0x8013D000, 0x80141730, 0x8013D148},
};

std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }

struct Goal {
    int32_t x, y, z;
    bool operator==(const Goal& o) const { return x == o.x && y == o.y && z == o.z; }
};
std::ostream& operator<<(std::ostream& os, const Goal& g) { return os << "(" << g.x << ", " << g.y << ", " << g.z << ")"; }

class ViewTest : public HostTest {
protected:
    void install() {
        svc = install_actor_services(h);
        h.fill(kCamera, 0x80, 0);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int32_t cam(uint32_t field) { return static_cast<int32_t>(h.read32(kCamera + field)); }
    void set_cam(uint32_t field, int32_t v) { h.write32(kCamera + field, static_cast<uint32_t>(v)); }
    Goal goal(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_point(uint32_t at, int32_t x, int32_t y, int32_t z) {
        set16(at, x);
        set16(at + 2, y);
        set16(at + 4, z);
    }
    // The point an easing routine was handed (its goal as it stood at the call).
    Goal eased(uint32_t routine) {
        const auto c = svc->stage->of(routine);
        EXPECT_EQ(c.size(), 1u);
        if (c.empty()) return {};
        return {c[0].points[0].x, c[0].points[0].y, c[0].points[0].z};
    }
    std::vector<uint32_t> rates(uint32_t routine) {
        const auto c = svc->stage->of(routine);
        if (c.empty()) return {};
        return {c[0].args[0], c[0].args[1], c[0].args[2], c[0].args[3]};
    }
    std::shared_ptr<ActorService> svc;
};

// ---- the player vector copy and the orbit view, in each carrier ----

class CopiedViews : public ViewTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        install();
        // The player's matrix: forward (0, 0, 1), up (0, 1, 0) - the distance vector turns
        // into itself and vy is 0.
        set_point(kPlayerVec, 0, 0, 4096);
        set_point(kPlayerUp, 0, 4096, 0);
    }
    uint32_t orbit() { return h.call(GetParam().orbit, {kCamera}); }
};

TEST_P(CopiedViews, CopyMovesTheEightPlayerBytesThenRefreshesTheView) {
    const uint8_t bytes[] = {0x01, 0x82, 0x03, 0x84, 0x05, 0x86, 0xA7, 0xF8};
    for (uint32_t i = 0; i < 8; ++i) h.write8(kPlayerVec + i, bytes[i]);
    h.write8(GetParam().vec_copy - 1, 0x55);
    h.write8(GetParam().vec_copy + 8, 0x66);
    h.call(GetParam().copy);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(GetParam().vec_copy + i), bytes[i]) << i;
    EXPECT_EQ(h.read8(GetParam().vec_copy - 1), 0x55u);
    EXPECT_EQ(h.read8(GetParam().vec_copy + 8), 0x66u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_begin_view_refresh, res_refresh_view}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(CopiedViews, OrbitAngleWrapsAndTheOffsetDecaysUnlessTurned) {
    struct Case {
        int32_t base, offset;
        uint32_t held;
        int32_t offset_after, angle;
    };
    const Case cases[] = {
        {0, 100, 0, 75, 75},
        {0, -100, 0, -75, -75 + 4096},
        {0, 3, 0, 2, 2},                  // 9 / 4
        {0, -3, 0, -2, 4094},             // -9 / 4 truncates toward zero
        {0, 1, 0, 0, 0},
        {0, -1, 0, 0, 0},
        {4000, 200, pad_left, 200, 104},  // held: the offset stays
        {4000, 200, pad_right, 200, 104},
        {4000, 200, pad_up | pad_down | button_cross, 150, 54},  // other buttons do not hold it
        {-100, 0, 0, 0, 3996},
        {-4096, 0, 0, 0, 0},              // a = 0
        {-4097, 0, 0, 0, -1},             // a = -1: the remainder keeps the sign
        {-5000, 0, 0, 0, -904},
        {4095 - 4096, 0, 0, 0, 4095},
        {8191, 0, 0, 0, 4095},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " offset " << c.offset << " held " << c.held);
        svc->stage->calls.clear();
        set_cam(camera_rec::angle_base, c.base);
        set_cam(camera_rec::angle_offset, c.offset);
        set_cam(camera_rec::angle_prev, 0x1234);
        set_cam(camera_rec::distance, 1024);
        h.write32(kHeld, c.held);
        EXPECT_EQ(orbit(), static_cast<uint32_t>(c.angle)) << "the angle left in v0";
        EXPECT_EQ(cam(camera_rec::angle_offset), c.offset_after);
        EXPECT_EQ(cam(camera_rec::angle), c.angle);
        EXPECT_EQ(cam(camera_rec::angle_prev), c.angle);
        EXPECT_EQ(args_of(res_cos).back(), static_cast<uint32_t>(c.angle)) << "handed on unreduced";
        EXPECT_EQ(args_of(res_sin).back(), static_cast<uint32_t>(c.angle));
    }
}

TEST_P(CopiedViews, OrbitGoalsCircleTheFocus) {
    struct Case {
        const char* what;
        int32_t distance, angle;
        Goal focus;
        int16_t shift_x, shift_z;
        bool tilted;                      // the player's matrix turns (0, 0, -d) into (0, -d, 0)
        Goal look, eye;
    };
    const Case cases[] = {
        {"angle 0", 1024, 0, {0, 0, 0}, 0, 0, false, {0, -60, 0}, {1024, -320, 0}},
        {"quarter turn", 1024, 1024, {0, 0, 0}, 0, 0, false, {0, -60, 0}, {0, -320, 1024}},
        {"focus and shifts", 1024, 0, {100, -200, 300}, 160, -320, false, {110, -260, 280}, {1134, -520, 280}},
        {"shifts truncate toward zero", 1024, 0, {0, 0, 0}, -17, 31, false, {-1, -60, 1}, {1023, -320, 1}},
        {"shift -15 is 0", 1024, 0, {0, 0, 0}, -15, 15, false, {0, -60, 0}, {1024, -320, 0}},
        // cos(1536) = -2896, sin = 2896: 1021 * -2896 / 4096 = -721.9, rounded down
        {"products round down", 1021, 1536, {0, 0, 0}, 0, 0, false, {0, -60, 0}, {-722, -320, 721}},
        {"tilted: vy = -1024", 1024, 0, {0, 500, 0}, 0, 0, true, {0, 500 - 1024 - 60, 0}, {1024, 500 + 1024 - 320, 0}},
        {"16-bit goals", 1024, 0, {32000, -32700, 0}, 0, 0, false, {32000, -32760, 0}, {33024 - 65536, -33020 + 65536, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->stage->calls.clear();
        set_cam(camera_rec::distance, c.distance);
        set_cam(camera_rec::angle_base, c.angle);
        set_cam(camera_rec::angle_offset, 0);
        set_point(gv_sp_player_pos, c.focus.x, c.focus.y, c.focus.z);
        set16(gv_sp_look_shift, c.shift_x);
        set16(gv_sp_look_shift + 4, c.shift_z);
        if (c.tilted) {
            set_point(kPlayerVec, 0, 4096, 0);
            set_point(kPlayerUp, 0, 0, 4096);
        } else {
            set_point(kPlayerVec, 0, 0, 4096);
            set_point(kPlayerUp, 0, 4096, 0);
        }
        orbit();
        EXPECT_EQ(cam(camera_rec::distance), c.distance) << "at rest";
        EXPECT_EQ(goal(gv_sp_look_goal), c.look);
        EXPECT_EQ(goal(gv_sp_eye_goal), c.eye);
        EXPECT_EQ(eased(res_ease_camera_target), c.look);
        EXPECT_EQ(eased(res_ease_camera_eye), c.eye);
        EXPECT_EQ(goal(gv_sp_player_pos), c.focus) << "the focus is only read";
    }
}

TEST_P(CopiedViews, OrbitCallsInOrderAndStepsTheCameraRecord) {
    set_cam(camera_rec::distance, 2048);
    set16(kCamera + camera_rec::eye_y, 0x7FF0);
    set16(kCamera + camera_rec::value_6c, 0x20);        // 16-bit add: wraps
    set16(kCamera + camera_rec::eye_y + 2, 0x1111);     // the halfword after is left alone
    h.write8(kCamera + camera_rec::flag_32, 0xFF);
    h.write8(kCamera + camera_rec::flag_32 + 1, 0x77);
    h.write8(kCamera + camera_rec::flag_34, 0xFF);
    h.write8(kCamera + camera_rec::flag_34 + 1, 0x77);
    orbit();
    EXPECT_EQ(get16(kCamera + camera_rec::eye_y), static_cast<int16_t>(0x8010));
    EXPECT_EQ(h.read16(kCamera + camera_rec::eye_y + 2), 0x1111u);
    EXPECT_EQ(h.read8(kCamera + camera_rec::flag_32), 0u);
    EXPECT_EQ(h.read8(kCamera + camera_rec::flag_34), 0u);
    EXPECT_EQ(h.read8(kCamera + camera_rec::flag_32 + 1), 0x77u);
    EXPECT_EQ(h.read8(kCamera + camera_rec::flag_34 + 1), 0x77u);
    const uint32_t frame = kDefaultStackTop - 72;
    const auto distance = h.writes_in(kCamera + camera_rec::distance, kCamera + camera_rec::distance + 4);
    ASSERT_EQ(distance.size(), 1u);
    EXPECT_EQ(distance[0].value, 1792u);
    EXPECT_LT(distance[0].seq, h.calls_to(res_orbit_camera_update).at(0).seq) << "eased before the call";
    EXPECT_GT(distance[0].seq, h.calls_to(res_orbit_camera_begin).at(0).seq);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_orbit_camera_begin, res_orbit_camera_update, res_make_model_matrix_c,
                                            res_apply_matrix, res_cos, res_sin, res_ease_camera_target,
                                            res_ease_camera_eye, res_orbit_camera_finish}));
    EXPECT_EQ(args_of(res_orbit_camera_begin), std::vector<uint32_t>{kCamera});
    EXPECT_EQ(args_of(res_orbit_camera_update), std::vector<uint32_t>{kCamera});
    EXPECT_EQ(args_of(res_orbit_camera_finish), std::vector<uint32_t>{kCamera});
    const auto m = h.calls_to(res_make_model_matrix_c);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].a[0], kPlayerVec);
    EXPECT_EQ(m[0].a[1], kPlayerUp);
    EXPECT_EQ(m[0].a[2], frame + 24);
    EXPECT_EQ(m[0].a[3], 0u);
    const auto v = h.calls_to(res_apply_matrix);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].a[0], frame + 24);
    EXPECT_EQ(v[0].a[1], frame + 16);
    EXPECT_EQ(v[0].a[2], frame + 16);
    EXPECT_EQ(get16(frame + 20), -1792) << "the vector (0, 0, -distance)";
    EXPECT_EQ(rates(res_ease_camera_target), (std::vector<uint32_t>{kCamera, 2, 8, 2}));
    EXPECT_EQ(rates(res_ease_camera_eye), (std::vector<uint32_t>{kCamera, 2, 4, 2}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The distance closes a quarter of its gap to 1024 per call and the offset a quarter of its
// own, call after call on the same record.
TEST_P(CopiedViews, OrbitEasesOverConsecutiveCalls) {
    struct Case {
        int32_t start;
        std::vector<int32_t> first;       // the first calls' values
        int32_t before_rest, rest;        // the 21st call's value, then the 22nd call's on
    };
    const Case cases[] = {
        {0, {256, 448, 592, 700, 781}, 1020, 1021},
        {2048, {1792, 1600, 1456}, 1025, 1024},
        {1021, {1021}, 1021, 1021},
        {1020, {1021}, 1021, 1021},
        {1025, {1024}, 1024, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        set_cam(camera_rec::distance, c.start);
        psxhost::Recorded<int32_t> seen{"the distances after each call"};
        for (int call = 1; call <= 30; ++call) {
            orbit();
            seen.push_back(cam(camera_rec::distance));
        }
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(seen[i], c.first[i]) << "call " << i + 1;
        EXPECT_EQ(seen[20], c.before_rest);
        for (size_t i = 21; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.rest) << "call " << i + 1;
    }

    const std::vector<int32_t> decay = {75, 56, 42, 31, 23, 17, 12, 9, 6, 4, 3, 2, 1, 0, 0};
    for (int32_t sign : {1, -1}) {
        SCOPED_TRACE(sign);
        set_cam(camera_rec::angle_offset, 100 * sign);
        h.write32(kHeld, 0);
        for (size_t i = 0; i < decay.size(); ++i) {
            if (i == 3) {
                h.write32(kHeld, pad_left);   // a held call keeps the value
                orbit();
                EXPECT_EQ(cam(camera_rec::angle_offset), decay[2] * sign);
                h.write32(kHeld, 0);
            }
            orbit();
            EXPECT_EQ(cam(camera_rec::angle_offset), decay[i] * sign) << "call " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, CopiedViews, testing::ValuesIn(kCarriers), carrier_name);

// ---- area02's side view and the exports ----

class SideView : public ViewTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area02.so");
        install();
    }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    static constexpr uint32_t kSide = 0x8013F37C;
};

TEST_F(SideView, GoalsLieBetweenPlayerAndAnchor) {
    struct Case {
        const char* what;
        int32_t px, py, pz;
        int16_t ax, az;
        Goal focus, look, eye;
    };
    const Case cases[] = {
        {"the example", 1000, -500, 2000, 3000, 6000, {1000, -500, 2000}, {2000, -900, 4000}, {3048, -1300, 5000}},
        {"halves truncate toward zero", -2, 0, -2, -1, -1, {-2, 0, -2}, {-1, -400, -1}, {2046, -800, -1}},
        {"quarters truncate toward zero", 0, 0, -2, 0, 0, {0, 0, -2}, {0, -400, -1}, {2048, -800, 0}},
        {"quarter of -4", 0, 0, -1, 0, -1, {0, 0, -1}, {0, -400, -1}, {2048, -800, -1}},
        {"low halves of the position", 0x10005, 0x2FFFF, -0x10000 + 8, 0, 0, {5, -1, 8}, {2, -401, 4}, {2053, -801, 2}},
        {"16-bit y and x", 31000, -32400, 0, 0, 0, {31000, -32400, 0}, {15500, 32736, 0}, {33048 - 65536, 32336, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->stage->calls.clear();
        player(c.px, c.py, c.pz);
        svc->stage->anchor_x = c.ax;
        svc->stage->anchor_z = c.az;
        h.call(kSide, {kCamera});
        EXPECT_EQ(goal(gv_sp_player_pos), c.focus);
        EXPECT_EQ(goal(gv_sp_look_goal), c.look);
        EXPECT_EQ(goal(gv_sp_eye_goal), c.eye);
        EXPECT_EQ(eased(res_ease_camera_target), c.look);
        EXPECT_EQ(eased(res_ease_camera_eye), c.eye);
    }
}

TEST_F(SideView, CallsTheAnchorFirstThenBothEasings) {
    h.set_reg(reg::s0, 0xA0);
    h.set_reg(reg::s1, 0xA1);
    h.set_reg(reg::s2, 0xA2);
    svc->stage->anchor_x = 7;
    h.call(kSide, {kCamera});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_get_camera_anchor, res_ease_camera_target, res_ease_camera_eye}));
    const auto a = h.calls_to(res_get_camera_anchor);
    EXPECT_EQ(a[0].a[0], kCamera);
    EXPECT_EQ(a[0].a[1], 2u);
    EXPECT_EQ(a[0].a[2], kDefaultStackTop - 40 + 16);
    EXPECT_EQ(rates(res_ease_camera_target), (std::vector<uint32_t>{kCamera, 6, 6, 6}));
    EXPECT_EQ(rates(res_ease_camera_eye), (std::vector<uint32_t>{kCamera, 6, 2, 6}));
    EXPECT_EQ(h.reg(reg::s0), 0xA0u);
    EXPECT_EQ(h.reg(reg::s1), 0xA1u);
    EXPECT_EQ(h.reg(reg::s2), 0xA2u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_TRUE(h.writes_in(kCamera, kCamera + 0x80).empty()) << "the record is only handed on";
}

TEST(ViewExports, EachRoutineWithItsReturnPoints) {
    struct Exports {
        const char* module;
        std::vector<ExportedRoutine> routines;
    };
    const Exports carriers[] = {
        {PSX_MODULE_DIR "/area02.so",
         {{0x8013F000, {0x8013F040, 0x8013F048}},
          {0x8013F148,
           {0x8013F164, 0x8013F194, 0x8013F220, 0x8013F244, 0x8013F2B8, 0x8013F2F8, 0x8013F32C, 0x8013F340, 0x8013F358}},
          {0x8013F37C, {0x8013F3C4, 0x8013F440, 0x8013F498}}}},
        {PSX_MODULE_DIR "/area12.so",
         {{0x8013D000, {}},   // the copy routine by its plain entry alone
          {0x8013D148,
           {0x8013D164, 0x8013D194, 0x8013D220, 0x8013D244, 0x8013D2B8, 0x8013D2F8, 0x8013D32C, 0x8013D340, 0x8013D358}}}},
    };
    for (const Exports& c : carriers) {
        SCOPED_TRACE(c.module);
        Host h;
        const Module& m = h.load(c.module);
        for (const ExportedRoutine& r : c.routines) {
            expect_exports(m, r);
            expect_refusals(h, r);
        }
    }
}

}  // namespace
