// area14's camera controller (0x8013D000): the hand-over within the switching distance, the
// steering beyond it.
#include <cstdint>
#include <vector>

#include "tests/area14/homing_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

constexpr uint32_t kModes[] = {0x800E6912, 0x800E690F, 0x800E6910};

class Camera : public HomingTest {
protected:
    void SetUp() override {
        HomingTest::SetUp();
        camera = svc->set_camera(a14_camera);
    }
    void focus(int16_t x, int16_t y, int16_t z) {
        set16(gv_sp_player_pos, x);
        set16(gv_sp_player_pos + 2, y);
        set16(gv_sp_player_pos + 4, z);
    }
    // res_normalize_vector answering `length2` and leaving the unit vector (4096, 0, 0).
    void normalize_answers(uint32_t length2) {
        h.stand_in(res_normalize_vector, [length2](Host& host) {
            const uint32_t v = host.arg(1);
            host.write16(v, 4096);
            host.write16(v + 2, 0);
            host.write16(v + 4, 0);
            host.ret(length2);
        }, "res_normalize_vector");
    }
    std::vector<uint8_t> modes() {
        std::vector<uint8_t> m;
        for (uint32_t a : kModes) m.push_back(h.read8(a));
        return m;
    }
    uint32_t camera = 0;
};

// The squared length chooses: 0x63FFFF or less hands over, more steers.
TEST_F(Camera, SwitchingDistance) {
    struct Case {
        uint32_t length2;
        bool steers;
    };
    const Case cases[] = {{0, false}, {0x63FFFF, false}, {0x640000, true}, {0x7FFFFFFF, true}, {0x80000000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length2);
        normalize_answers(c.length2);
        for (uint32_t a : kModes) h.write8(a, c.steers ? 1 : 0);
        h.write32(0x800E6904, 0);
        h.clear_records();
        h.set_reg(reg::s2, 0x5A2);
        h.call(a14_camera, {camera});
        EXPECT_EQ(h.reg(reg::s2), 0x5A2u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(modes(), (std::vector<uint8_t>(3, c.steers ? 0 : 1)));
        EXPECT_EQ(s16(0x800E6904), c.steers ? 0 : -210);
        EXPECT_EQ(s16(0x800E6906), c.steers ? 0 : 1504);
        EXPECT_EQ(h.calls_to(res_ease_camera_target).size(), c.steers ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_ease_camera_eye).size(), c.steers ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_rotate_matrix_y).size(), c.steers ? 1u : 0u);
    }
}

// Steering: the look-at goal 30 below the focus's y, the eye 840 above that, 4832 back from
// the reference point along the turned direction; 16-bit sums wrap.
TEST_F(Camera, SteeringGoals) {
    struct Case {
        int16_t fy, look_y, eye_y;
    };
    const Case cases[] = {{-500, -470, -1310}, {32760, -32746, 31950}, {-32000, -31970, 32726}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fy);
        svc->stage->anchor_x = 6000;
        svc->stage->anchor_z = 100;
        focus(100, c.fy, 100);
        h.clear_records();
        h.call(a14_camera, {camera});
        EXPECT_EQ((std::vector<int16_t>{s16(gv_sp_look_goal), s16(gv_sp_look_goal + 2), s16(gv_sp_look_goal + 4)}),
                  (std::vector<int16_t>{100, c.look_y, 100}));
        EXPECT_EQ(s16(gv_sp_eye_goal + 2), c.eye_y);
        const auto rot = h.calls_to(res_rotate_matrix_y);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_EQ(rot[0].arg(0), 0x2Du);
        const auto ap = h.calls_to(res_apply_matrix);
        ASSERT_EQ(ap.size(), 1u);
        EXPECT_EQ(ap[0].arg(0), rot[0].arg(1));
        const uint32_t dir = ap[0].arg(1);
        EXPECT_EQ(ap[0].arg(2), dir);
        EXPECT_EQ(s16(gv_sp_eye_goal), static_cast<int16_t>(6000 - ((s16(dir) * 4832) >> 12)));
        EXPECT_EQ(s16(gv_sp_eye_goal + 4), static_cast<int16_t>(100 - ((s16(dir + 4) * 4832) >> 12)));
        const auto t = h.calls_to(res_ease_camera_target)[0];
        EXPECT_EQ((std::vector<uint32_t>{t.arg(0), t.arg(1), t.arg(2), t.arg(3)}), (std::vector<uint32_t>{camera, 2, 0x14, 2}));
        const auto e = h.calls_to(res_ease_camera_eye)[0];
        EXPECT_EQ((std::vector<uint32_t>{e.arg(0), e.arg(1), e.arg(2), e.arg(3)}), (std::vector<uint32_t>{camera, 2, 0x20, 2}));
        const auto anchor = h.calls_to(res_get_camera_anchor)[0];
        EXPECT_EQ(anchor.arg(1), 2u);
    }
}

TEST_F(Camera, TurnedDirectionAlongXPutsTheEye4832Back) {
    normalize_answers(0x640000);
    h.stand_in(res_apply_matrix, [](Host& host) { host.ret(host.arg(2)); }, "res_apply_matrix");
    svc->stage->anchor_x = 0x1000;
    svc->stage->anchor_z = -7;
    focus(0, 0, 0);
    h.call(a14_camera, {camera});
    EXPECT_EQ(s16(gv_sp_eye_goal), 0x1000 - 4832);
    EXPECT_EQ(s16(gv_sp_eye_goal + 4), -7);
}

}  // namespace
