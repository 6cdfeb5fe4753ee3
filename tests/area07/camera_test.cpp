// area07's camera controller and area20's copy of it, each carrier loaded alone.
#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Carrier {
    const char* module;
    uint32_t camera;
};
const Carrier kCarriers[] = {{"area07", 0x8013D000}, {"area20", 0x8013D5C4}};
void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

constexpr uint32_t kCamera = 0x80150000;
constexpr uint32_t kBias = 0x800E68CA;
constexpr uint32_t kDir = 0x1F800048;

class Camera : public areatest::ModuleCarrierTest<Carrier> {
protected:
    void SetUp() override {
        ModuleCarrierTest::SetUp();
        // res_normalize_vector scripted: the z the test wants after it, x and y 0.
        h.stand_in(
            res_normalize_vector,
            [this](Host& host) {
                host.write16(host.arg(1), 0);
                host.write16(host.arg(1) + 2, 0);
                host.write16(host.arg(1) + 4, static_cast<uint16_t>(nz));
                host.ret(0);
            },
            "res_normalize_vector");
    }
    int16_t get16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    void set16(uint32_t a, int32_t v) { h.write16(a, static_cast<uint16_t>(v)); }
    int16_t nz = 0;
};

INSTANTIATE_TEST_SUITE_P(Carriers, Camera, testing::ValuesIn(kCarriers), areatest::module_name<Carrier>);

TEST_P(Camera, ExportsItsPlainEntryAlone) { expect_exports(*mod, {GetParam().camera, {}}); }

TEST_P(Camera, SetsTheGoalsFromThePlayerAndTheAnchor) {
    struct Case {
        const char* what;
        int32_t px, py, pz;         // the player's position words
        int16_t ax, ay, bias, nz;
        int16_t eye_x, eye_y, eye_z;
    };
    const Case cases[] = {
        {"low halves only", 0x00012345, 0x100, 0x10, 0x2345, 0, 0, 0, 0x2345, 0, 0x10},
        {"x toward zero, negative", -9, 0, 0, 0, 50, 0, 0, -1, 50, 0},
        {"x toward zero, positive", 9, 0, 0, 0, 50, 0, 0, 1, 50, 0},
        {"seven eighths toward the anchor", 0, 0, 0, 800, 0, 0x20, 0, 700, -0x20, 0},
        {"a unit z pulls by 1365", 0, 0, 2000, 0, 0, 0, 4096, 0, 0, 2000 - 1365},
        {"a negative unit z pushes by 1365", 0, 0, 2000, 0, 0, 0, -4096, 0, 0, 2000 + 1365},
        {"-2 / 3 is 0", 0, 0, 2000, 0, 0, 0, -2, 0, 0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->stage->calls.clear();
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(c.px));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(c.py));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(c.pz));
        svc->stage->anchor_x = c.ax;
        svc->stage->anchor_y = c.ay;
        svc->stage->anchor_z = 777;
        set16(kBias, c.bias);
        set16(kCamera + camera_rec::eye, 100);
        set16(kCamera + camera_rec::eye + 4, -100);
        nz = c.nz;
        h.set_reg(reg::s0, 0x10);
        h.set_reg(reg::s3, 0x13);
        h.call(GetParam().camera, {kCamera});
        const int16_t fx = static_cast<int16_t>(c.px), fy = static_cast<int16_t>(c.py), fz = static_cast<int16_t>(c.pz);
        EXPECT_EQ(get16(gv_sp_player_pos), fx);
        EXPECT_EQ(get16(gv_sp_player_pos + 2), fy);
        EXPECT_EQ(get16(gv_sp_player_pos + 4), fz);
        EXPECT_EQ(get16(gv_sp_look_goal), fx);
        EXPECT_EQ(get16(gv_sp_look_goal + 2), static_cast<int16_t>(fy - 0x100));
        EXPECT_EQ(get16(gv_sp_look_goal + 4), fz);
        EXPECT_EQ(get16(gv_sp_eye_goal), c.eye_x);
        EXPECT_EQ(get16(gv_sp_eye_goal + 2), c.eye_y);
        EXPECT_EQ(get16(gv_sp_eye_goal + 4), c.eye_z);
        const auto anchors = svc->stage->of(res_get_camera_anchor);
        ASSERT_EQ(anchors.size(), 1u);
        EXPECT_EQ(anchors[0].args[0], kCamera);
        EXPECT_EQ(anchors[0].args[1], 2u);
        // The direction to the player from (from_x, from_z), normalised in place.
        expect_calls(h.calls_to(res_normalize_vector), {{res_normalize_vector, {kDir, kDir}}});
        const auto target = svc->stage->of(res_ease_camera_target);
        const auto eye = svc->stage->of(res_ease_camera_eye);
        ASSERT_EQ(target.size(), 1u);
        ASSERT_EQ(eye.size(), 1u);
        EXPECT_EQ(target[0].args[0], kCamera);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(target[0].args[i], 6u);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(eye[0].args[i], 6u);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_get_camera_anchor, res_ease_camera_target,
                                                             res_normalize_vector, res_ease_camera_eye}));
        EXPECT_EQ(h.reg(reg::s0), 0x10u);
        EXPECT_EQ(h.reg(reg::s3), 0x13u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Camera, TheDirectionRunsFromTheCameraRecordsPointToTheFocus) {
    h.stand_in(
        res_normalize_vector,
        [](Host& host) { host.ret(0); },   // left as it is
        "res_normalize_vector");
    h.write32(gv_player + actor_rec::pos, 50);
    h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(-40));
    set16(kCamera + camera_rec::eye, 20);
    set16(kCamera + camera_rec::eye + 4, 60);
    h.write16(kDir + 2, 0x1234);
    h.call(GetParam().camera, {kCamera});
    EXPECT_EQ(get16(kDir), 30);
    EXPECT_EQ(get16(kDir + 2), 0);
    EXPECT_EQ(get16(kDir + 4), -100);
    EXPECT_EQ(get16(gv_sp_eye_goal + 4), -40 + 33) << "z less a third of what is left there";
}

}  // namespace
