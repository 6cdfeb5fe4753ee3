// setpiece2's camera controller (guest 0x801402D8), one camera step per call: the goals it
// leaves on the scratchpad by the main object's state, the bomb framing, the height limit,
// the camera preparation, the easing and the view-offset sweep, and the far-back path.
//
// The player stands at (1000, -6000, -1000) and the main object at (-3001, O.y, 3001): the
// look-at point is (3000 - 3001) / 4 = 0 and (-3000 + 3001) / 4 = 0 toward zero, so the
// direction is (-1000, 0, 1000) normalised by the host to (-2896, 0, 2896), and the focus
// height fy is -6128.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kCameraRec = 0x80181000;
constexpr int32_t kPx = 1000, kPy = -6000, kPz = -1000;

class Stage2Camera : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        put_player(kPx, kPy, kPz);
        place_object(-8000, 8);
        h.write8(sp2_bombs + sp2_bomb_rec::state, 0);
        h.write8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames, 0);
        h.write8(gv_player + player_rec::status_f2, 0);
        h.write8(gv_alt_mode, 0);
    }
    void place_object(int32_t y, uint8_t state) {
        const uint32_t o = sp2_main_object;
        h.write32(o + sp2_object_rec::pos_x, static_cast<uint32_t>(-3001));
        h.write32(o + sp2_object_rec::pos_y, static_cast<uint32_t>(y));
        h.write32(o + sp2_object_rec::pos_z, 3001);
        h.write8(o + sp2_object_rec::state, state);
    }
    void run() { h.call(kCamera, {kCameraRec}); }
};

struct PlaceCase {
    const char* name;
    uint8_t state;
    int32_t object_y;
    uint8_t bomb;                 // the bomb's state; at (3000, 1000) when not 0
    Xyz eye, look;
    unsigned normalisations;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    // 3 x (-2896 / 4) = -2172 behind the player, O.y - 1000; look-at y -4608.
    {"General", 8, -8000, 0, {3172, -9000, -3172}, {0, -4608, 0}, 1},
    {"GeneralAbove23", 200, -8000, 0, {3172, -9000, -3172}, {0, -4608, 0}, 1},
    {"UnstoredState5", 5, -8000, 0, {3172, -9000, -3172}, {0, -4608, 0}, 1},
    // Halves of the direction, O.y - 1900, 512 farther back.
    {"Perch0", 0, -8000, 0, {2448, -9900, -2960}, {0, -4608, 0}, 1},
    {"Perch3", 3, -8000, 0, {2448, -9900, -2960}, {0, -4608, 0}, 1},
    // n' = (-1000, 0, 2024) normalised = (-1814, 0, 3673): halves -907 and 1836 (shifts).
    {"Run13", 13, -8000, 0, {1907, -6408, -2836}, {93, -6328, 836}, 2},
    {"Run14", 14, -8000, 0, {1907, -6408, -2836}, {93, -6328, 836}, 2},
    // Thirds toward zero (965), eye at fy, look-at y O.y + 1600.
    {"Flight10", 10, -8000, 0, {1965, -6128, -1965}, {0, -6400, 0}, 1},
    {"Flight12", 12, -8000, 0, {1965, -6128, -1965}, {0, -6400, 0}, 1},
    {"Flight15", 15, -8000, 0, {1965, -6128, -1965}, {0, -6400, 0}, 1},
    {"Flight16", 16, -8000, 0, {1965, -6128, -1965}, {0, -6400, 0}, 1},
    {"Flight21", 21, -8000, 0, {1965, -6128, -1965}, {0, -6400, 0}, 1},
    // Beside the player: px + nz/2, fy - 380, pz - nx/2; look-at y O.y.
    {"Side20", 20, -8000, 0, {2448, -6508, 448}, {0, -8000, 0}, 1},
    {"Side22", 22, -8000, 0, {2448, -6508, 448}, {0, -8000, 0}, 1},
    {"NotSide23", 23, -8000, 0, {3172, -9000, -3172}, {0, -4608, 0}, 1},
    {"NotFlight17", 17, -8000, 0, {3172, -9000, -3172}, {0, -4608, 0}, 1},
    // The bomb (3000, 1000): m = (2896, 0, 2896), whatever the state.
    {"BombOverRun", 13, -8000, 1, {-448, -7152, -2448}, {3000, -6328, 1000}, 3},
    {"BombOverGeneral", 8, -8000, 4, {-448, -7152, -2448}, {3000, -6328, 1000}, 2},
    // The height limit on the look-at y: -4607 and above become -4608.
    {"LimitAtMinus4607", 10, -6207, 0, {1965, -6128, -1965}, {0, -4608, 0}, 1},
    {"NoLimitAtMinus4609", 10, -6209, 0, {1965, -6128, -1965}, {0, -4609, 0}, 1},
    {"LimitNearZero", 20, -100, 0, {2448, -6508, 448}, {0, -4608, 0}, 1},
};

class Stage2CameraPlaces : public Stage2Camera, public testing::WithParamInterface<PlaceCase> {};

TEST_P(Stage2CameraPlaces, GoalsByState) {
    const PlaceCase& c = GetParam();
    place_object(c.object_y, c.state);
    if (c.bomb != 0) {
        h.write8(sp2_bombs + sp2_bomb_rec::state, c.bomb);
        h.write32(sp2_bombs + sp2_bomb_rec::pos_x, 3000);
        h.write32(sp2_bombs + sp2_bomb_rec::pos_z, 1000);
    }
    h.set_reg(reg::s1, 0x1111);
    run();
    EXPECT_EQ(get(gv_sp_player_pos), (Xyz{1000, -6128, -1000}));
    EXPECT_EQ(get(gv_sp_eye_goal), c.eye);
    EXPECT_EQ(get(gv_sp_look_goal), c.look);
    EXPECT_EQ(h.calls_to(res_normalize_vector).size(), c.normalisations);
    const auto target = sp->of(res_ease_camera_target), eye = sp->of(res_ease_camera_eye);
    ASSERT_EQ(target.size(), 1u);
    ASSERT_EQ(eye.size(), 1u);
    EXPECT_EQ(target[0].points, (std::vector<StageService::Point>{point(c.look)}));
    EXPECT_EQ(eye[0].points, (std::vector<StageService::Point>{point(c.eye)}));
    EXPECT_EQ((std::vector<uint32_t>{target[0].args[0], target[0].args[1], target[0].args[2], target[0].args[3]}),
              (std::vector<uint32_t>{kCameraRec, 32, 24, 32}));
    EXPECT_EQ((std::vector<uint32_t>{eye[0].args[0], eye[0].args[1], eye[0].args[2], eye[0].args[3]}),
              (std::vector<uint32_t>{kCameraRec, 24, 24, 24}));
    EXPECT_TRUE(sp->of(res_prepare_camera).empty());
    EXPECT_TRUE(sp->of(res_offset_view).empty());
    EXPECT_EQ(h.reg(reg::s1), 0x1111u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(States, Stage2CameraPlaces, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

// The player standing at x 0, z 1024 gives states 13 and 14 a zero vector: the goals follow
// what the normalisation leaves (the host's gives 0, 0, 0).
TEST_F(Stage2Camera, RunAtTheArenaCentreUsesWhatTheNormalisationGives) {
    put_player(0, -6000, 1024);
    place_object(-8000, 13);
    run();
    EXPECT_EQ(get(gv_sp_eye_goal), (Xyz{0, -6408, 1024}));
    EXPECT_EQ(get(gv_sp_look_goal), (Xyz{0, -6328, 1024}));
}

TEST_F(Stage2Camera, FarBackLeavesTheCameraToTheResidentStep) {
    for (int32_t z : {-2651, -100000}) {
        SCOPED_TRACE(z);
        h.clear_records();
        sp->calls.clear();
        put_player(kPx, kPy, z);
        put(gv_sp_eye_goal, {1, 2, 3});
        h.write8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames, 3);
        run();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_step_camera}));
        EXPECT_EQ(h.calls_to(res_step_camera)[0].arg(0), kCameraRec);
        EXPECT_EQ(h.calls_to(res_step_camera)[0].arg(1), 0u);
        EXPECT_EQ(get(gv_sp_eye_goal), (Xyz{1, 2, 3}));
        EXPECT_EQ(h.read8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames), 3u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    h.clear_records();
    put_player(kPx, kPy, -2650);
    run();
    EXPECT_TRUE(h.calls_to(res_step_camera).empty());
    EXPECT_EQ(h.calls_to(res_ease_camera_eye).size(), 1u);
}

TEST_F(Stage2Camera, PreparesTheCameraOnlyForStatusThreeOutsideTheAlternativeMode) {
    struct Prep {
        uint8_t status, alt;
        bool prepared;
    };
    for (const Prep& p : {Prep{3, 0, true}, Prep{3, 2, true}, Prep{3, 1, false}, Prep{2, 0, false}, Prep{0xFF, 0, false}}) {
        SCOPED_TRACE(int{p.status} * 10 + p.alt);
        h.clear_records();
        h.write8(gv_player + player_rec::status_f2, p.status);
        h.write8(gv_alt_mode, p.alt);
        run();
        std::vector<uint32_t> calls = {res_normalize_vector};
        if (p.prepared) calls.push_back(res_prepare_camera);
        calls.insert(calls.end(), {res_ease_camera_target, res_ease_camera_eye});
        EXPECT_EQ(h.call_sequence(), calls);
        if (p.prepared) {
            EXPECT_EQ(h.calls_to(res_prepare_camera)[0].arg(0), kCameraRec);
        }
    }
}

// The sweep a fragment launch starts: 15 calls from -190, 24 apart, then at rest on 0.
TEST_F(Stage2Camera, TheViewOffsetSweepRunsFifteenCallsThenRests) {
    h.write8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames, 15);
    h.write16(sp2_ctrl + sp2_ctrl_rec::view_offset, static_cast<uint16_t>(-190));
    for (int i = 0; i < 17; ++i) run();
    const auto offsets = h.calls_to(res_offset_view);
    ASSERT_EQ(offsets.size(), 15u);
    for (size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_EQ(offsets[i].arg(0), 0u);
        EXPECT_EQ(offsets[i].arg(1), 0u);
        EXPECT_EQ(static_cast<int32_t>(offsets[i].arg(2)), -190 + 24 * static_cast<int32_t>(i)) << i;
    }
    EXPECT_EQ(h.read8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames), 0u);
    EXPECT_EQ(h.read16(sp2_ctrl + sp2_ctrl_rec::view_offset), 0u);
    // After the eye easing, last.
    EXPECT_GT(offsets[0].seq, h.calls_to(res_ease_camera_eye)[0].seq);
}

TEST_F(Stage2Camera, TheLastSweepStepKeepsNoSum) {
    h.write8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames, 1);
    h.write16(sp2_ctrl + sp2_ctrl_rec::view_offset, 122);
    run();
    ASSERT_EQ(h.calls_to(res_offset_view).size(), 1u);
    EXPECT_EQ(h.calls_to(res_offset_view)[0].arg(2), 122u);
    EXPECT_EQ(h.read8(sp2_ctrl + sp2_ctrl_rec::view_offset_frames), 0u);
    EXPECT_EQ(h.read16(sp2_ctrl + sp2_ctrl_rec::view_offset), 0u);
}

}  // namespace
}  // namespace sp2test
