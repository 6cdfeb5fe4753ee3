// The body skeleton builder: the root pass (facing, root angles and offset, the facing
// matrices), each joint kind on a part of its own, the skip kinds, the command table of the
// mode, and the two-segment limbs (reach, stretch, the end part above the floor, a zero
// target).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "body_fixture.h"
#include "guest/region/gte.h"
#include "guest/region/vector.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
using Vec3 = body_image::Vec3;
using Mat3 = body_image::Mat3;

constexpr uint32_t joint_table = fighter_image::gv_char_data + fighter_image::file_word1[0];
constexpr uint32_t scratch = 0x80190000;   // the reference's buffers
constexpr int32_t limb_length[2] = {100, 90};
constexpr Mat3 limb_frame = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};
constexpr uint16_t skip = 0x0300;
// The table of the ordered vector length: 256 sqrt(1 + (i/256)^2).
int16_t hypot_256(uint32_t i) { return static_cast<int16_t>(std::lround(256.0 * std::sqrt(1.0 + (double(i) / 256) * (double(i) / 256)))); }

struct Matrix {
    Mat3 m{};
    Vec3 t{};
    bool operator==(const Matrix&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Matrix& x) {
    os << "{";
    for (int32_t v : x.m) os << v << " ";
    return os << "t " << x.t[0] << " " << x.t[1] << " " << x.t[2] << "}";
}
int32_t s16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

class BodySkeleton : public BodyHost {
protected:
    void SetUp() override {
        BodyHost::SetUp();
        for (uint32_t i = 0; i <= 256; ++i) h.write16(gv_hypot_table_256 + 2 * i, static_cast<uint16_t>(hypot_256(i)));
        put_matrix(gv_limb_frame_matrix, limb_frame, {0, 0, 0});
        h.write32(gv_limb_length, static_cast<uint32_t>(limb_length[0]));
        h.write32(gv_limb_length + 4, static_cast<uint32_t>(limb_length[1]));
        for (uint32_t i = 1; i < 14; ++i)
            put_s16x3(joint_table + joint_first + joint_size * i, {static_cast<int32_t>(3 * i), -static_cast<int32_t>(10 + i), 7 - static_cast<int32_t>(i)});
        for (uint32_t k = 0; k < 17; ++k)
            put_s16x3(player(0) + P::pose + 8 * k, {static_cast<int32_t>(37 * k % 200) - 100, static_cast<int32_t>(53 * k % 160) - 80,
                                                   static_cast<int32_t>(29 * k % 120) - 60});
        set16(0, P::place, 25);
        set16(0, P::place + 2, -60);
        set16(0, P::place + 4, -128);
        set16(0, P::heading, 300);
        for (uint32_t n = 0; n < 14; ++n) put_matrix(xform(0, n), {static_cast<int32_t>(n), 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3});
        commands({});
    }
    // Table A (and table B with its own words when given); unlisted parts skip.
    void commands(std::vector<uint16_t> a, std::vector<uint16_t> b = {}) {
        while (a.size() < 22) a.push_back(skip);
        for (uint32_t n = 0; n < 22; ++n) h.write16(gv_joint_cmd_table + 2 * n, a[n]);
        while (b.size() < 13) b.push_back(skip);
        for (uint32_t n = 0; n < 13; ++n) h.write16(gv_joint_cmd_table_b + 2 * n, b[n]);
    }
    Matrix read(uint32_t at) { return {rotation_at(at), translation_at(at)}; }
    Matrix part(uint32_t n) { return read(xform(0, n)); }
    Vec3 pose(uint32_t k) { return s16x3(player(0) + P::pose + 8 * k); }
    Vec3 joint(uint32_t i) { return s16x3(joint_table + joint_first + joint_size * i); }
    Vec3 e_prime(uint32_t i) {
        const Vec3 e = joint(i);
        return {s16(-e[0]), e[1], s16(-e[2])};
    }
    // The library on the test's buffers.
    Mat3 rotxyz(const Vec3& a) {
        put_s16x3(scratch, a);
        h.call(rg_rotation_xyz, {scratch, scratch + 32});
        return rotation_at(scratch + 32);
    }
    Mat3 product(const Mat3& a, const Mat3& b) {
        put_matrix(scratch + 64, a, {0, 0, 0});
        put_matrix(scratch + 96, b, {0, 0, 0});
        h.call(rg_matrix_product, {scratch + 64, scratch + 96});
        return rotation_at(scratch + 64);
    }
    Vec3 v32(uint32_t at) {
        return {static_cast<int32_t>(h.read32(at)), static_cast<int32_t>(h.read32(at + 4)), static_cast<int32_t>(h.read32(at + 8))};
    }
    void put32(uint32_t at, const Vec3& v) {
        for (int c = 0; c < 3; ++c) h.write32(at + 4 * static_cast<uint32_t>(c), static_cast<uint32_t>(v[c]));
    }
    Vec3 turn16(const Mat3& m, const Vec3& v) {
        put_matrix(scratch + 64, m, {0, 0, 0});
        put_s16x3(scratch, v);
        h.call(rg_rotate_v16_to_v32, {scratch + 64, scratch, scratch + 128});
        return v32(scratch + 128);
    }
    Vec3 turn32(const Mat3& m, const Vec3& v) {
        put_matrix(scratch + 64, m, {0, 0, 0});
        put32(scratch + 128, v);
        h.call(rg_rotate_v32_full, {scratch + 64, scratch + 128, scratch + 128});
        return v32(scratch + 128);
    }
    Vec3 unit(const Vec3& v) {
        put32(scratch + 128, v);
        h.call(rg_norm_v32, {scratch + 128, scratch + 128});
        return v32(scratch + 128);
    }
    // unit(b x a), as the cross product routine gives it for (a, b).
    Vec3 cross(const Vec3& a, const Vec3& b) {
        put32(scratch + 160, a);
        put32(scratch + 176, b);
        h.call(rg_cross_unit, {scratch + 192, scratch + 160, scratch + 176});
        return v32(scratch + 192);
    }
    static Mat3 columns(const Vec3& c0, const Vec3& c1, const Vec3& c2) {
        Mat3 m{};
        for (int r = 0; r < 3; ++r) {
            m[3 * r] = s16(c0[r]);
            m[3 * r + 1] = s16(c1[r]);
            m[3 * r + 2] = s16(c2[r]);
        }
        return m;
    }
    static Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
    Mat3 facing() { return rotxyz({0, field16(0, P::heading), 0}); }
    Matrix expected_root() {
        const Mat3 f = facing();
        return {product(f, rotxyz(pose(0))),
                add({field16(0, P::place), field16(0, P::place + 2), field16(0, P::place + 4)}, turn16(f, pose(1)))};
    }
    void run() {
        h.clear_records();
        h.call(rg_body_build, {player(0)});
    }
};

TEST_F(BodySkeleton, ExportsThePlainRoutine) {
    const ExportedRoutine r{rg_body_build, {}};
    expect_exports(*h.modules().front(), r);
    expect_refusals(h, r);
    // It resumes at the return addresses of its calls and at the blocks of the joint kinds and the limbs.
    for (uint32_t pc : {0x8010ACA8, 0x8010AD3C, 0x8010AD48, 0x8010ADF8, 0x8010AE38, 0x8010AF38, 0x8010AF84,
                        0x8010AFD4, 0x8010B020, 0x8010B098, 0x8010B0D8, 0x8010B0E4, 0x8010B140, 0x8010B1B8,
                        0x8010B264, 0x8010B274, 0x8010B2CC, 0x8010B2DC, 0x8010B2EC, 0x8010B3A4, 0x8010B408,
                        0x8010B484, 0x8010B4AC, 0x8010B4BC, 0x8010B4D0, 0x8010B4EC, 0x8010B5F8, 0x8010B624,
                        0x8010B6A4, 0x8010B718, 0x8010B7C4, 0x8010B7D0})
        expect_body_entry(rg_body_build, pc, true);
}

// With every command a skip, only part 0 and the facing matrices are built.
TEST_F(BodySkeleton, RootPassBuildsPartZeroAndTheFacingMatrices) {
    for (int16_t heading : {0, 300, -1500}) {
        SCOPED_TRACE(heading);
        set16(0, P::heading, heading);
        const Matrix root = expected_root();
        const Mat3 f = facing();
        run();
        EXPECT_EQ(part(0), root);
        EXPECT_EQ(rotation_at(player(0) + P::matrix), f);
        Mat3 t{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) t[3 * r + c] = f[3 * c + r];
        EXPECT_EQ(rotation_at(player(0) + P::matrix + 32), t);
        EXPECT_EQ(translation_at(player(0) + P::matrix + 32), (Vec3{17, -34, 51})) << "matrix[1]'s translation stays";
        for (uint32_t n = 1; n < 14; ++n) EXPECT_EQ(part(n), (Matrix{{static_cast<int32_t>(n), 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3}}));
        EXPECT_EQ(h.reg(reg::v0), 0u);
    }
}

// The rotating kinds on part 1 (parent 0, pose index 3).
TEST_F(BodySkeleton, RotatingKindsOnTheirPart) {
    struct Case {
        const char* name;
        uint16_t kind;
    };
    const Case cases[] = {{"rotate", 0x000}, {"rotate and displace", 0x100}, {"orthonormalised rotate", 0x600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands({static_cast<uint16_t>(c.kind | 0), 3});
        const Matrix root = expected_root();
        const Vec3 k = pose(3), k1 = pose(4), e = e_prime(1);
        Matrix want;
        Vec3 offset = e;
        if (c.kind == 0x600) {
            put_matrix(scratch + 224, root.m, {0, 0, 0});
            h.call(rg_basis, {scratch + 224, scratch + 256});
            Mat3 w6 = rotxyz(k);
            for (int r = 0; r < 3; ++r) w6[3 * r + 2] = s16(w6[3 * r + 2] + k1[r]);
            want.m = product(rotation_at(scratch + 256), w6);
            for (int r = 0; r < 3; ++r) offset[r] = s16(e[r] + (k1[r] >> 8));
        } else {
            want.m = product(root.m, rotxyz(k));
            if (c.kind == 0x100)
                for (int r = 0; r < 3; ++r) offset[r] = s16(e[r] + k1[r]);
        }
        want.t = add(root.t, turn16(root.m, offset));
        run();
        EXPECT_EQ(part(1), want);
        EXPECT_EQ(part(2), (Matrix{{2, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3}}));
    }
}

// The aim kind: columns U, S, V from pose[k] and pose[k+1], with the zero substitutions.
TEST_F(BodySkeleton, AimKindBuildsItsColumns) {
    struct Case {
        const char* name;
        Vec3 a, b;   // pose[k], pose[k+1]
    };
    const Case cases[] = {
        {"general", {30, -40, 50}, {-10, 60, 20}},
        {"pose[k] = -pose[k+1]: V = (0, 0, 1)", {30, -40, 50}, {-30, 40, -50}},
        {"pose[k] = pose[k+1]: U = (1, 0, 0)", {30, -40, 50}, {30, -40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_s16x3(player(0) + P::pose + 8 * 5, c.a);
        put_s16x3(player(0) + P::pose + 8 * 6, c.b);
        commands({0x0200, 5});
        const Matrix root = expected_root();
        Vec3 v = {-c.a[0] - c.b[0], -c.a[1] - c.b[1], -c.a[2] - c.b[2]};
        if (v == Vec3{0, 0, 0}) v[2] = 1;
        Vec3 u = {c.b[0] - c.a[0], c.b[1] - c.a[1], c.b[2] - c.a[2]};
        if (u == Vec3{0, 0, 0}) u[0] = 1;
        v = turn32(root.m, unit(v));
        u = turn32(root.m, unit(u));
        const Vec3 s = cross(u, v);
        const Matrix want{columns(u, s, v), add(root.t, turn16(root.m, e_prime(1)))};
        run();
        EXPECT_EQ(part(1), want);
    }
}

// A skip kind takes no parameter word; below 20 table A, from 20 on table B.
TEST_F(BodySkeleton, SkipsAndTheTableOfTheMode) {
    struct Case {
        int16_t mode;
        bool table_b;
    };
    const Case cases[] = {{19, false}, {20, true}, {-5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (uint32_t n = 0; n < 14; ++n) put_matrix(xform(0, n), {static_cast<int32_t>(n), 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3});
        set16(0, P::mode, c.mode);
        commands({skip, 0x0000, 3}, {0x0000, 7});
        const Matrix root = expected_root();
        const uint32_t p = c.table_b ? 1 : 2;   // the part the rotate command lands on
        const Matrix want{product(root.m, rotxyz(pose(c.table_b ? 7 : 3))), add(root.t, turn16(root.m, e_prime(p)))};
        run();
        EXPECT_EQ(part(p), want);
        EXPECT_EQ(part(3 - p), (Matrix{{static_cast<int32_t>(3 - p), 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3}}));
    }
}

// The limbs of part 1 (parent 0): upper segment part 1, lower part 3, end part 5 (0x500).
TEST_F(BodySkeleton, LimbsPlaceTheMiddleJoint) {
    struct Case {
        const char* name;
        uint16_t kind;
        Vec3 target, bend;   // pose[k+2], pose[k]
        int16_t heading;
    };
    const Case cases[] = {
        {"within reach", 0x400, {20, 60, 30}, {0, 0, 50}, 300},
        {"beyond reach: stretched", 0x400, {40, 260, -30}, {0, 0, 50}, 300},
        {"half chord = L: no stretch", 0x400, {0, 0, 200}, {0, 50, 0}, 0},
        {"half chord = L + 1: stretched by 1", 0x400, {0, 0, 202}, {0, 50, 0}, 0},
        {"end part held above the floor", 0x500, {20, 60, 30}, {0, 0, 50}, 300},
        {"end part beyond reach: not stretched", 0x500, {40, -230, -30}, {10, 0, 50}, 300},
        {"zero target", 0x400, {0, 0, 0}, {0, 0, 50}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set16(0, P::heading, c.heading);
        for (uint32_t n = 0; n < 14; ++n) put_matrix(xform(0, n), {static_cast<int32_t>(n), 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3});
        put_s16x3(player(0) + P::pose + 8 * 8, c.bend);
        put_s16x3(player(0) + P::pose + 8 * 10, c.target);
        put_s16x3(player(0) + P::pose + 8 * 12, {100, 200, 300});
        commands({static_cast<uint16_t>(c.kind), 8});
        const bool end = c.kind == 0x500;
        const int32_t L = limb_length[end ? 1 : 0];
        const Matrix root = expected_root();
        const Mat3 F = product(facing(), limb_frame);
        const Vec3 J = add(root.t, turn16(root.m, e_prime(1)));
        Vec3 T = turn16(F, c.target);
        if (end && J[1] + T[1] >= -7) T[1] = -8 - J[1];
        const Vec3 Q = turn16(F, c.bend);
        const Vec3 S = end ? cross(Q, T) : cross(T, Q);
        const Vec3 A = cross(S, T);
        h.clear_records();
        const int32_t d = static_cast<int32_t>(h.call(rg_vec_length3, {static_cast<uint32_t>(T[0]), static_cast<uint32_t>(T[1]), static_cast<uint32_t>(T[2])}));
        const int32_t half = d >> 1;
        int32_t m = static_cast<int32_t>(h.call(rg_vec_length_ordered, {static_cast<uint32_t>(L), static_cast<uint32_t>(L < half ? L : half)}));
        if (end) m = -m;
        Vec3 M;
        for (int r = 0; r < 3; ++r) M[r] = static_cast<int32_t>((static_cast<uint32_t>(T[r]) << 11) + static_cast<uint32_t>(A[r] * m)) >> 12;
        Vec3 mid = add(J, M);
        Vec3 D2 = {T[0] - M[0], T[1] - M[1], T[2] - M[2]};
        if (D2 == Vec3{0, 0, 0}) D2[2] = 1;
        D2 = unit(D2);
        Vec3 D1 = M;
        if (D1 == Vec3{0, 0, 0}) D1[2] = 1;
        D1 = unit(D1);
        if (!end && half - L > 0)
            for (int r = 0; r < 3; ++r) mid[r] += (D2[r] * (half - L)) >> 12;
        const Vec3 A1 = cross(S, D1), A2 = cross(S, D2);
        const Matrix upper{columns(S, A1, D1), J}, lower{columns(S, A2, D2), mid};
        run();
        EXPECT_EQ(part(1), upper);
        EXPECT_EQ(part(3), lower);
        if (end) {
            EXPECT_EQ(part(5), (Matrix{product(lower.m, rotxyz({100, 200, 300})), add(J, T)}));
        } else {
            EXPECT_EQ(part(5), (Matrix{{5, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3}}));
        }
        ASSERT_EQ(h.calls_to(rg_vec_length_ordered).size(), 1u);
        EXPECT_EQ(h.calls_to(rg_vec_length_ordered)[0].arg(0), static_cast<uint32_t>(L));
        EXPECT_EQ(h.calls_to(rg_vec_length_ordered)[0].arg(1), static_cast<uint32_t>(L < half ? L : half));
    }
}

// The end part stays at least 8 above the floor: J.y + T.y of -7 moves it to -8, -8 stays.
TEST_F(BodySkeleton, EndPartIsKeptAboveTheFloor) {
    struct Case {
        int32_t sum;   // J.y + T.y before the clamp
        int32_t end_y;
    };
    const Case cases[] = {{-7, -8}, {-8, -8}, {50, -8}, {-40, -40}};
    put_s16x3(player(0) + P::pose + 8 * 8, {0, 0, 50});
    put_s16x3(player(0) + P::pose + 8 * 12, {0, 0, 0});
    set16(0, P::heading, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        commands({0x0500, 8});
        const Matrix root = expected_root();
        const int32_t jy = root.t[1] + turn16(root.m, e_prime(1))[1];
        // The limb frame turns pose (x, y, z) into (z, y, -x): the target's y is its own.
        put_s16x3(player(0) + P::pose + 8 * 10, {30, c.sum - jy, 0});
        run();
        EXPECT_EQ(translation_at(xform(0, 5))[1], c.end_y);
    }
}

}  // namespace
