// The intermission camera (0x80136000) run from the intermission module in the reference
// host with the host's 3D stand-ins: gv_view_matrix rebuilt from the eye and the target,
// checked against the same steps worked out here, and the resident calls it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw_fixture.h"

namespace {

using namespace imtest;

constexpr uint32_t camera = 0x80136000;
constexpr uint32_t kEye = 0x80100000, kTarget = 0x80100008;
constexpr uint32_t kFrame = kDefaultStackTop - 120;

struct P3 {
    int16_t x, y, z;
};

int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// a x b on the 3x3 parts, each sum >> 12 and kept within s16 (the host's matrix product).
MatrixValue mul(const MatrixValue& a, const MatrixValue& b) {
    MatrixValue r = b;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int64_t sum = 0;
            for (int k = 0; k < 3; ++k) sum += int64_t{a.m[3 * i + k]} * b.m[3 * k + j];
            r.m[3 * i + j] = clamp16(sum >> 12);
        }
    return r;
}

// The view matrix the routine is expected to leave, step by step.
MatrixValue expected_view(P3 eye, P3 target, const MatrixValue& cam) {
    MatrixValue v;
    int32_t d[3] = {target.x - eye.x, 0, target.z - eye.z};
    if (d[0] == 0 && d[2] == 0) d[2] = 4096;
    int32_t u[3], n[3];
    unit_vector(d, u);
    const auto hz = static_cast<int16_t>(u[2]), mhx = static_cast<int16_t>(-u[0]);
    d[1] = target.y - eye.y;
    unit_vector(d, n);
    const auto sq = static_cast<uint32_t>(n[0] * n[0] + n[2] * n[2]);
    const auto len = static_cast<int32_t>(isqrt64(sq));
    const int32_t ny = n[1];
    const int16_t m[9] = {hz, 0, mhx,
                          static_cast<int16_t>((mhx * ny) >> 12), static_cast<int16_t>(len),
                          static_cast<int16_t>((-(ny * hz)) >> 12),
                          static_cast<int16_t>((-(len * mhx)) >> 12), static_cast<int16_t>(ny),
                          static_cast<int16_t>((len * hz) >> 12)};
    std::copy(m, m + 9, v.m);
    const int32_t t[3] = {-eye.x, -eye.y, -eye.z};
    for (int i = 0; i < 3; ++i)
        v.t[i] = static_cast<int32_t>((int64_t{m[3 * i]} * t[0] + int64_t{m[3 * i + 1]} * t[1] + int64_t{m[3 * i + 2]} * t[2]) >> 12);
    MatrixValue twice;
    for (int i = 0; i < 3; ++i) twice.m[4 * i] = 8192;
    MatrixValue r = mul(twice, mul(cam, v));
    std::copy(v.t, v.t + 3, r.t);
    return r;
}

MatrixValue turn_y(int16_t c, int16_t s) {
    MatrixValue m;
    m.m[0] = c;
    m.m[2] = s;
    m.m[6] = static_cast<int16_t>(-s);
    m.m[8] = c;
    return m;
}

void expect_matrix(const MatrixValue& got, const MatrixValue& want) {
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got.m[i], want.m[i]) << "element " << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got.t[i], want.t[i]) << "translation " << i;
}

class Camera : public DrawTest {
protected:
    void look(P3 eye, P3 target) {
        h.write16(kEye, static_cast<uint16_t>(eye.x));
        h.write16(kEye + 2, static_cast<uint16_t>(eye.y));
        h.write16(kEye + 4, static_cast<uint16_t>(eye.z));
        h.write16(kTarget, static_cast<uint16_t>(target.x));
        h.write16(kTarget + 2, static_cast<uint16_t>(target.y));
        h.write16(kTarget + 4, static_cast<uint16_t>(target.z));
        h.call(camera, {kEye, kTarget});
    }
};

TEST_F(Camera, ViewLooksFromTheEyeAtTheTargetThroughTheCameraMatrixDoubled) {
    struct Case {
        const char* what;
        P3 eye, target;
        MatrixValue cam;
    };
    const MatrixValue identity;
    const MatrixValue turned = turn_y(3547, 2048);    // a twelfth of a turn about y
    const Case cases[] = {
        {"the screen's start values", {0, 0, -4096}, {0, 0, 0}, identity},
        {"the start values, a turned camera", {0, 0, -4096}, {0, 0, 0}, turned},
        {"straight above the target", {100, -500, 200}, {100, 300, 200}, identity},
        {"straight below, a turned camera", {-40, 900, 7}, {-40, -100, 7}, turned},
        {"level with the target", {0, 50, 0}, {300, 50, 400}, identity},
        {"eye and target the same", {7, 8, 9}, {7, 8, 9}, turned},
        {"anywhere", {-1000, -200, -3000}, {500, 100, 800}, turned},
        {"behind and to the left", {2500, 40, 1800}, {-600, -900, -250}, identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        write_matrix(h, gv_camera_matrix, c.cam);
        write_matrix(h, gv_view_matrix, turn_y(1, 2));   // whatever it held
        look(c.eye, c.target);
        expect_matrix(read_matrix(h, gv_view_matrix), expected_view(c.eye, c.target, c.cam));
    }
}

TEST_F(Camera, StartValuesGiveTwiceTheCameraMatrixAndTheEyeDistance) {
    const MatrixValue cam = turn_y(3547, 2048);
    write_matrix(h, gv_camera_matrix, cam);
    look({0, 0, -4096}, {0, 0, 0});
    const MatrixValue v = read_matrix(h, gv_view_matrix);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(v.m[i], 2 * cam.m[i]) << i;
    EXPECT_EQ(v.t[0], 0);
    EXPECT_EQ(v.t[1], 0);
    EXPECT_EQ(v.t[2], 4096);
}

TEST_F(Camera, StraightAboveTheViewTiltsAboutXOnly) {
    write_matrix(h, gv_camera_matrix, MatrixValue{});
    look({30, -800, -60}, {30, 0, -60});
    const MatrixValue v = read_matrix(h, gv_view_matrix);
    EXPECT_EQ(v.m[0], 8192) << "row 0 is (4096, 0, 0), doubled";
    EXPECT_EQ(v.m[1], 0);
    EXPECT_EQ(v.m[2], 0);
    EXPECT_EQ(v.m[3], 0);
    EXPECT_EQ(v.m[6], 0);
}

TEST_F(Camera, CallsTheResidentHelpersInOrderOnItsFrame) {
    look({10, 20, 30}, {40, 50, 60});
    const uint32_t view_t = gv_view_matrix + matrix_rec::t;
    const auto& calls = h.calls();
    ASSERT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_normalize_vector_l, res_normalize_vector_l, res_sqrt,
                                           res_apply_matrix_lv, res_mul_matrix, res_make_identity_matrix,
                                           res_scale_matrix_b, res_mul_matrix}));
    EXPECT_EQ(calls[0].arg(0), kFrame + 16);
    EXPECT_EQ(calls[0].arg(1), kFrame + 32);
    EXPECT_EQ(calls[1].arg(0), kFrame + 16);
    EXPECT_EQ(calls[1].arg(1), kFrame + 32);
    EXPECT_EQ(calls[3].arg(0), gv_view_matrix);
    EXPECT_EQ(calls[3].arg(1), view_t);
    EXPECT_EQ(calls[3].arg(2), view_t);
    EXPECT_EQ(calls[4].arg(0), gv_camera_matrix);
    EXPECT_EQ(calls[4].arg(1), gv_view_matrix);
    EXPECT_EQ(calls[4].arg(2), gv_view_matrix);
    EXPECT_EQ(calls[5].arg(0), kFrame + 48);
    EXPECT_EQ(calls[6].arg(0), kFrame + 48);
    EXPECT_EQ(calls[6].arg(1), kFrame + 80);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(h.read32(kFrame + 80 + 4 * i), 0x2000u) << "scale " << i;
    EXPECT_EQ(calls[7].arg(0), kFrame + 48);
    EXPECT_EQ(calls[7].arg(1), gv_view_matrix);
    EXPECT_EQ(calls[7].arg(2), gv_view_matrix);
    // d as the second normalisation saw it.
    EXPECT_EQ(static_cast<int32_t>(h.read32(kFrame + 16)), 30);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kFrame + 20)), 30);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kFrame + 24)), 30);
}

TEST_F(Camera, KeepsTheSavedRegisters) {
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) h.set_reg(r, 0x4000 + r);
    look({1, 2, 3}, {4, 5, 6});
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) EXPECT_EQ(h.reg(r), 0x4000 + r) << r;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.read32(kEye), 0x00020001u) << "the eye is only read";
}

}  // namespace
