// area15's camera controller 0x8013D000: the focus on the player, the look-at goal above it,
// the eye goal 1850 from the anchor back toward the player turned by 0x111, and the easing
// calls with their rates, through the host's resident camera and matrix routines.
#include <cmath>
#include <cstdint>
#include <vector>

#include "guest/area15/actor_a.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area15;

namespace {

constexpr uint32_t kCamera = 0x801CB000;

class Area15Camera : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(PSX_MODULE_DIR "/area15.so");
        svc = install_actor_services(h);
    }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    void run() {
        for (auto r : {reg::s0, reg::s1, reg::s2, reg::s3}) h.set_reg(r, 0x500 + r);
        h.call(a15_camera, {kCamera});
        for (auto r : {reg::s0, reg::s1, reg::s2, reg::s3}) EXPECT_EQ(h.reg(r), 0x500u + r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

TEST_F(Area15Camera, ExportsOnlyItsPlainEntry) {
    expect_wrapper_count(*mod, a15_camera, 0);
    expect_refused_entry(h, a15_camera, a15_camera + 4, a15_camera);
    // Its return points have no wrapper: the plain entry owns them.
    for (uint32_t pc : {0x8013D04Cu, 0x8013D07Cu, 0x8013D0B0u, 0x8013D0BCu, 0x8013D0C8u, 0x8013D0D8u, 0x8013D150u}) {
        SCOPED_TRACE(hex8(pc));
        EXPECT_TRUE(h.export_at(pc) == nullptr);
    }
}

// The calls in order with what they are handed, and the goals each easing call finds.
TEST_F(Area15Camera, GoalsAndRates) {
    player(0x10000 + 5000, -700, 3000);       // only the low halves count
    svc->stage->anchor_x = 5000 + 2000;
    svc->stage->anchor_z = 3000;
    run();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_get_camera_anchor, res_ease_camera_target, res_normalize_vector,
                                                        res_make_identity_matrix, res_rotate_matrix_y, res_apply_matrix,
                                                        res_ease_camera_eye}));
    const auto anchor = h.calls_to(res_get_camera_anchor);
    ASSERT_EQ(anchor.size(), 1u);
    EXPECT_EQ(anchor[0].a[0], kCamera);
    EXPECT_EQ(anchor[0].a[1], 2u);
    EXPECT_EQ(anchor[0].a[2], kDefaultStackTop - 88 + 16);
    EXPECT_EQ(anchor[0].a[3], static_cast<uint32_t>(-700) & 0xFFFF) << "the focus y left in a3";
    EXPECT_EQ(s16(gv_sp_player_pos), 5000);
    expect_calls(h.calls_to(res_ease_camera_target), {{res_ease_camera_target, {kCamera, 16, 8, 16}}});
    expect_calls(h.calls_to(res_ease_camera_eye), {{res_ease_camera_eye, {kCamera, 16, 16, 16}}});
    const uint32_t v = kDefaultStackTop - 88 + 24, m = kDefaultStackTop - 88 + 32;
    expect_calls(h.calls_to(res_normalize_vector), {{res_normalize_vector, {v, v}}});
    expect_calls(h.calls_to(res_make_identity_matrix), {{res_make_identity_matrix, {m}}});
    expect_calls(h.calls_to(res_rotate_matrix_y), {{res_rotate_matrix_y, {0x111, m}}});
    expect_calls(h.calls_to(res_apply_matrix), {{res_apply_matrix, {m, v, v}}});
    const auto look = svc->stage->of(res_ease_camera_target);
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].points[0], (StageService::Point{5000, -1100, 3000}));
}

// The eye goal: the unit vector from the player toward the anchor, turned by 0x111, scaled
// by 925 >> 11 (1850 for length 4096, rounded down) back from the anchor; y the focus less 1024.
TEST_F(Area15Camera, EyeGoalBackFromTheAnchor) {
    struct Case {
        int16_t px, pz, ax, az;
    };
    const Case cases[] = {
        {1000, 2000, 5000, 2000},     // anchor on the +x side
        {1000, 2000, 1000, -4000},    // on the -z side
        {-300, 700, -2300, 2700},     // diagonal
        {-20000, 0, 20000, 0},        // 40000 apart: the difference wraps, the vector points back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << " " << c.az);
        h.clear_records();
        svc->stage->calls.clear();
        player(c.px, 400, c.pz);
        svc->stage->anchor_x = c.ax;
        svc->stage->anchor_z = c.az;
        run();
        // The vector as the routine hands it on: the difference as 16 bits, normalised in the
        // host, turned by the host's rotation.
        const int16_t dx = static_cast<int16_t>(c.ax - c.px), dz = static_cast<int16_t>(c.az - c.pz);
        const double len = std::sqrt(double(dx) * dx + double(dz) * dz);
        const double ux = dx * 4096.0 / len, uz = dz * 4096.0 / len;
        const double a = 0x111 * 2 * M_PI / 4096;
        const double tx = std::cos(a) * ux + std::sin(a) * uz, tz = -std::sin(a) * ux + std::cos(a) * uz;
        const int16_t vx = s16(kDefaultStackTop - 88 + 24), vz = s16(kDefaultStackTop - 88 + 28);
        EXPECT_NEAR(vx, tx, 4.0);
        EXPECT_NEAR(vz, tz, 4.0);
        const auto eye = svc->stage->of(res_ease_camera_eye);
        ASSERT_EQ(eye.size(), 1u);
        EXPECT_EQ(eye[0].points[0].x, static_cast<int16_t>(c.ax - ((925 * vx) >> 11)));
        EXPECT_EQ(eye[0].points[0].y, 400 - 1024);
        EXPECT_EQ(eye[0].points[0].z, static_cast<int16_t>(c.az - ((925 * vz) >> 11)));
        const double dist = std::hypot(eye[0].points[0].x - c.ax, eye[0].points[0].z - c.az);
        EXPECT_NEAR(dist, 1850.0, 3.0);
        if (c.ax - c.px > 32767) {
            EXPECT_LT(vx, 0) << "the wrapped difference points away";
        }
    }
}

// The focus is rewritten from the player on every call, and read back after the anchor call:
// an anchor routine that moves the focus moves the look-at goal and the vector with it.
TEST_F(Area15Camera, FocusReadBackAfterTheAnchor) {
    player(1000, 500, 2000);
    h.write16(gv_sp_player_pos, 9);
    svc->stage->anchor_x = 4000;
    svc->stage->anchor_z = 2000;
    h.stand_in(res_get_camera_anchor, [](Host& host) {
        const uint32_t buf = host.arg(2);
        host.write16(buf, 4000);
        host.write16(buf + 4, 2000);
        host.write16(gv_sp_player_pos + 2, static_cast<uint16_t>(-50));
        host.write16(gv_sp_player_pos + 4, 2000 + 3000);
    }, "res_get_camera_anchor");
    run();
    const auto look = svc->stage->of(res_ease_camera_target);
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].points[0], (StageService::Point{1000, -450, 5000}));
    const auto eye = svc->stage->of(res_ease_camera_eye);
    EXPECT_EQ(eye[0].points[0].y, -50 - 1024);
    EXPECT_EQ(s16(gv_sp_player_pos), 1000);
}

}  // namespace
