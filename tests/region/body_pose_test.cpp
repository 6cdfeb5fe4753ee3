// The body part transforms from an animation: the root and facing matrices, the sampling of
// the current and next keys (the short way round for angles, toward zero, the last key
// never interpolated), the parent chain, part 13, and the second translation of the part
// loop behind its three wrappers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "body_fixture.h"
#include "guest/region/gte.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
using body_image::turn;
using Vec3 = body_image::Vec3;
using Mat3 = body_image::Mat3;

constexpr uint32_t anim_at = 0x801A0000;    // the animation the cases write
constexpr uint32_t buf_angles = 0x80190000, buf_matrix = 0x80190020, buf_product = 0x80190040;

struct Matrix {
    std::array<int32_t, 9> m{};
    uint16_t pad = 0;
    Vec3 t{};
    bool operator==(const Matrix&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Matrix& x) {
    os << "{";
    for (int32_t v : x.m) os << v << " ";
    return os << "pad " << x.pad << " t " << x.t[0] << " " << x.t[1] << " " << x.t[2] << "}";
}

int32_t s16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
int32_t div64(int32_t p) { return (p < 0 ? p + 63 : p) >> 6; }

class BodyPose : public BodyHost {
protected:
    uint32_t keys = 3, entries = 15;

    // Key k, entry e, component c (0..2 offsets, 3..5 angles): a spread of values; entry 13
    // (part 12) has no angles.
    static int16_t anim_value(uint32_t k, uint32_t e, uint32_t c) {
        if (c >= 3) return e == 13 ? 0 : static_cast<int16_t>((977 * (k + 1) + 331 * e + 1409 * c) % 4096);
        return static_cast<int16_t>(static_cast<int32_t>((53 * (k + 2) + 29 * e + 71 * c) % 301) - 150);
    }
    void write_anim() {
        h.write16(anim_at, static_cast<uint16_t>(keys));
        h.write16(anim_at + 2, static_cast<uint16_t>(entries));
        for (uint32_t k = 0; k < keys; ++k)
            for (uint32_t e = 0; e < entries; ++e)
                for (uint32_t c = 0; c < 6; ++c)
                    h.write16(entry(k, e) + 2 * c, static_cast<uint16_t>(anim_value(k, e, c)));
        set32(0, P::anim, anim_at);
    }
    uint32_t entry(uint32_t k, uint32_t e) const { return anim_at + 4 + 12 * (k * entries + e); }

    void SetUp() override {
        BodyHost::SetUp();
        write_anim();
        for (uint32_t n = 0; n < 14; ++n) put_matrix(xform(0, n), {static_cast<int32_t>(n), 2, 3, 4, 5, 6, 7, 8, 9}, {static_cast<int32_t>(n), -1, 2}, 0x1357);
        put_s16x3(player(0) + P::pose + 8, {12, -30, 7});
        put_s16x3(player(0) + P::pose + 128, {300, -700, 1500});
    }

    Matrix read_matrix(uint32_t at) {
        Matrix x;
        x.m = rotation_at(at);
        x.pad = static_cast<uint16_t>(h.read16(at + 18));
        x.t = translation_at(at);
        return x;
    }
    void write_matrix(uint32_t at, const Matrix& x) { put_matrix(at, x.m, x.t, x.pad); }
    // The library's rotations and product, run on the test's own buffers.
    Mat3 rotation(uint32_t routine, const Vec3& a) {
        put_s16x3(buf_angles, a);
        h.call(routine, {buf_angles, buf_matrix});
        return rotation_at(buf_matrix);
    }
    Matrix product(const Matrix& a, const Mat3& b) {
        write_matrix(buf_product, a);
        put_matrix(buf_matrix, b, {0, 0, 0});
        h.call(rg_matrix_product, {buf_product, buf_matrix});
        return read_matrix(buf_product);
    }

    struct Pose {
        std::array<Matrix, 14> xf;
        Mat3 root, transpose;
    };
    // The transforms, worked out from the description with the library's routines.
    Pose expected(int32_t x, int32_t y, int32_t z, int32_t facing, int32_t yaw) {
        Pose p;
        for (uint32_t n = 0; n < 14; ++n) p.xf[n] = read_matrix(xform(0, n));
        Matrix root;
        root.m = rotation(rg_rotation_xyz, {0, s16(facing + yaw), 0});
        const Mat3 face = rotation(rg_rotation_xyz, {0, s16(facing), 0});
        const Vec3 off = turn(face, s16x3(player(0) + P::pose + 8));
        root.t = {s16(x) + off[0], s16(y) + off[1], s16(z) + off[2]};
        p.root = root.m;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.transpose[3 * r + c] = root.m[3 * c + r];
        const int32_t f = field16(0, P::anim_pos);
        const int32_t key = f >> 7;
        int32_t frac = (f >> 1) & 63;
        if (s16_at(anim_at) == key + 1) frac = 0;
        Matrix anim_root;
        for (int32_t c = -1; c <= 12; ++c) {
            const uint32_t cur = entry(static_cast<uint32_t>(key), static_cast<uint32_t>(c + 1));
            const uint32_t next = cur + 12 * entries;
            const Matrix& parent = c == -1 ? root : (c == 0 ? anim_root : p.xf[body_image::part_parent[c]]);
            Vec3 ang, ofs;
            for (int k = 0; k < 3; ++k) {
                const int32_t ca = s16_at(cur + 6 + 2 * k), co = s16_at(cur + 2 * k);
                if (frac == 0) {
                    ang[k] = ca;
                    ofs[k] = co;
                } else {
                    uint32_t d = (h.read16(next + 6 + 2 * k) - h.read16(cur + 6 + 2 * k)) & 0xFFFF;
                    d = (d & 0x800) ? (d | 0xF000) : (d & 0x0FFF);
                    ang[k] = s16(ca + div64(s16(static_cast<int32_t>(d)) * frac));
                    ofs[k] = s16(co + div64((s16_at(next + 2 * k) - co) * frac));
                }
            }
            const Mat3 L = rotation(rg_rotation_zyx, {s16(-ang[0]), ang[1], s16(-ang[2])});
            Matrix d = product(parent, L);
            const Vec3 turned = turn(parent.m, {s16(-ofs[0]), ofs[1], s16(-ofs[2])});
            for (int k = 0; k < 3; ++k) d.t[k] += turned[k];
            if (c == -1)
                anim_root = d;
            else
                p.xf[c] = d;
        }
        const Matrix& parent = p.xf[body_image::part_parent[13]];
        Matrix d = product(parent, rotation(rg_rotation_xyz, s16x3(player(0) + P::pose + 128)));
        const uint32_t e14 = entry(static_cast<uint32_t>(key), 14);
        const Vec3 turned = turn(parent.m, {s16(-s16_at(e14)), s16_at(e14 + 2), s16(-s16_at(e14 + 4))});
        for (int k = 0; k < 3; ++k) d.t[k] += turned[k];
        p.xf[13] = d;
        return p;
    }
    void run(int32_t x, int32_t y, int32_t z, int32_t facing, int32_t yaw) {
        h.call(rg_body_placed, {player(0), static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z),
                              static_cast<uint32_t>(facing), static_cast<uint32_t>(yaw)});
    }
    void expect_pose(const Pose& p) {
        for (uint32_t n = 0; n < 14; ++n) EXPECT_EQ(read_matrix(xform(0, n)), p.xf[n]) << "part " << n;
        EXPECT_EQ(rotation_at(player(0) + P::matrix), p.root);
        EXPECT_EQ(rotation_at(player(0) + P::matrix + 32), p.transpose);
    }
};

TEST_F(BodyPose, ExportsThePlainRoutineAndTheLoopEntries) {
    const ExportedRoutine r{rg_body_placed, {rg_body_placed_loop, rg_body_placed_copy, rg_body_placed_turn}};
    expect_exports(*h.modules().front(), r);
    expect_refusals(h, r);
    // The second translation starts at the loop head: the blocks before it are refused.
    expect_refused_entry(h, rg_body_placed_loop, 0x8010A660, rg_body_placed_loop);
    expect_refused_entry(h, rg_body_placed_loop, 0x8010A780, rg_body_placed_loop);
    // Both translations resume at the blocks of the part loop and part 13, the plain one also
    // at the blocks before the loop.
    const uint32_t loop_blocks[] = {0x8010A7DC, 0x8010A870, 0x8010A8BC, 0x8010A9D8, 0x8010AA00, 0x8010AA24, 0x8010AAC8,
                                    0x8010AAD0, 0x8010AB74, 0x8010ABC0, 0x8010ABF0};
    for (uint32_t pc : {0x8010A660u, 0x8010A67Cu, 0x8010A72Cu}) expect_body_entry(rg_body_placed, pc, true);
    for (uint32_t pc : loop_blocks) {
        expect_body_entry(rg_body_placed, pc, true);
        expect_body_entry(rg_body_placed_loop, pc, true);
    }
}

// Frames of every kind: a multiple of 128, halfway, the last 64th, frac 0 from an odd frame,
// and the last key whatever its low bits; facing and yaw turn the body, the yaw not its root.
TEST_F(BodyPose, PosesEveryPartFromTheKeys) {
    struct Case {
        int16_t frame;
        uint32_t entries_per_key;
        int32_t x, y, z, facing, yaw;
    };
    const Case cases[] = {
        {0, 15, 100, -40, 128, 0, 0},       {64, 15, 100, -40, 128, 1024, 0},   {127, 15, -3, 0, 9, 2048, 300},
        {129, 15, 0x12345, 7, -8, 0, 0},    {200, 16, 10, 20, 30, 4000, -1000}, {256 + 100, 15, 0, 0, 0, 500, 600},
        {256 + 127, 16, 5, 5, 5, 0, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " E " << c.entries_per_key);
        entries = c.entries_per_key;
        write_anim();
        set16(0, P::anim_pos, c.frame);
        const Pose p = expected(c.x, c.y, c.z, c.facing, c.yaw);
        h.clear_records();
        run(c.x, c.y, c.z, c.facing, c.yaw);
        expect_pose(p);
        EXPECT_EQ(h.calls_to(rg_rotation_zyx).size(), 14u);
        EXPECT_EQ(h.calls_to(rg_rotation_xyz).size(), 3u);
        EXPECT_EQ(h.calls_to(rg_matrix_product).size(), 15u);
        EXPECT_EQ(h.calls_to(rg_rotate_v16).size(), 16u);
    }
}

// The extra yaw turns the root matrix but not where pose[1] turned by the facing puts the
// root: with no offsets in entries 0 and 1, part 0 sits at the root for every yaw.
TEST_F(BodyPose, YawTurnsTheBodyAboutItsRoot) {
    set16(0, P::anim_pos, 0);
    for (uint32_t e = 0; e < 2; ++e) put_s16x3(entry(0, e), {0, 0, 0});
    const Vec3 offset = turn(rotation(rg_rotation_xyz, {0, 1024, 0}), {12, -30, 7});
    for (int32_t yaw : {0, 1024, -700}) {
        SCOPED_TRACE(yaw);
        const Pose p = expected(40, 50, 60, 1024, yaw);
        run(40, 50, 60, 1024, yaw);
        expect_pose(p);
        EXPECT_EQ(translation_at(xform(0, 0)), (Vec3{40 + offset[0], 50 + offset[1], 60 + offset[2]}));
    }
}

// Single components through entry 1 (part 0 on the animated root, which the identity facing
// and zero entry 0 leave as the plain position): the short way round, rounding toward zero,
// offsets on the full difference.
TEST_F(BodyPose, InterpolatesTheShortWayAndTowardZero) {
    struct Case {
        const char* name;
        int16_t cur, next;
        int16_t frame;
        int32_t angle, offset;   // before the negation of x and z
    };
    const Case cases[] = {
        {"across the wrap", 4000, 100, 64, 4098, 4000 + (-3900 * 32) / 64},
        {"back across the wrap", 100, 4000, 64, 2, 100 + (3900 * 32) / 64},
        {"2047 forward", 0, 2047, 64, 1023, 1023},
        {"2048 taken backward", 0, 2048, 64, -1024, 1024},
        {"-1 x 1 rounds to 0", 5, 4, 2, 5, 5},
        {"-64 x 1 gives -1", 64, 0, 2, 63, 63},
        {"-65 x 1 gives -1", 65, 0, 2, 64, 64},
        {"1 x 63 rounds to 0", 7, 8, 126, 7, 7},
        {"the last 64th", 0, 64, 127, 63, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t k = 0; k < 2; ++k)
            for (uint32_t comp = 0; comp < 6; ++comp) {
                h.write16(entry(k, 0) + 2 * comp, 0);
                h.write16(entry(k, 1) + 2 * comp, static_cast<uint16_t>(k == 0 ? c.cur : c.next));
            }
        set16(0, P::anim_pos, c.frame);
        put_s16x3(player(0) + P::pose + 8, {0, 0, 0});
        run(10, 20, 30, 0, 0);
        const Mat3 L = rotation(rg_rotation_zyx, {s16(-c.angle), s16(c.angle), s16(-c.angle)});
        EXPECT_EQ(rotation_at(xform(0, 0)), L);
        EXPECT_EQ(translation_at(xform(0, 0)), (Vec3{10 - c.offset, 20 + c.offset, 30 - c.offset}));
    }
    // Offsets: -2000 toward 2000 a quarter of the way gives -1000.
    for (uint32_t comp = 0; comp < 6; ++comp) {
        h.write16(entry(0, 1) + 2 * comp, static_cast<uint16_t>(comp < 3 ? -2000 : 0));
        h.write16(entry(1, 1) + 2 * comp, static_cast<uint16_t>(comp < 3 ? 2000 : 0));
    }
    set16(0, P::anim_pos, 32);
    run(0, 0, 0, 0, 0);
    EXPECT_EQ(translation_at(xform(0, 0)), (Vec3{1000, -1000, 1000}));
}

// The loop's second translation: entered at its head it runs the pass of the counter at
// sp+160 with the registers the host holds; at 0x8010AA00 it finishes the interpolating
// path's copy of the parent; at 0x8010AAC8 it turns the offset in the frame vector.
class BodyPoseLoop : public BodyPose {
protected:
    static constexpr int16_t frame_size = 208;
    uint32_t frame_sp() const { return kDefaultStackTop - frame_size; }
    // The registers the part loop keeps, for frame f; the frame's saved ra = the return sentinel.
    void loop_registers(int16_t f, uint32_t first_entry = 0) {
        const int32_t key = f >> 7;
        const uint32_t cur = entry(static_cast<uint32_t>(key), first_entry);
        h.set_reg(reg::sp, frame_sp());
        h.set_reg(reg::s0, player(0));
        h.set_reg(reg::s4, cur);
        h.set_reg(reg::s5, cur + 12 * entries);
        h.set_reg(reg::s6, static_cast<uint32_t>((f >> 1) & 63));
        h.set_reg(reg::s7, player(0) + P::xform);
        h.set_reg(reg::fp, gv_part_parent_table);
        h.write32(frame_sp() + 204, kReturnSentinel);
    }
    Pose reference(int16_t f, std::array<Matrix, 14>& before) {
        set16(0, P::anim_pos, f);
        put_s16x3(player(0) + P::pose + 8, {0, 0, 0});
        for (uint32_t n = 0; n < 14; ++n) before[n] = read_matrix(xform(0, n));
        const Pose p = expected(7, 8, 9, 0, 0);
        run(7, 8, 9, 0, 0);
        expect_pose(p);
        return p;
    }
    void restore(const std::array<Matrix, 14>& before, uint32_t from) {
        for (uint32_t n = from; n < 14; ++n) write_matrix(xform(0, n), before[n]);
    }
};

TEST_F(BodyPoseLoop, HeadRunsThePassOfTheStoredCounter) {
    for (int16_t counter : {-1, 5}) {
        SCOPED_TRACE(counter);
        std::array<Matrix, 14> before;
        const Pose p = reference(64, before);
        restore(before, static_cast<uint32_t>(counter < 0 ? 0 : counter));
        h.start(rg_body_placed_loop);
        loop_registers(64, static_cast<uint32_t>(counter + 1));
        h.write16(frame_sp() + 160, static_cast<uint16_t>(counter));
        // The root at sp+80: the facing 0 rotation and the position; the animated root at
        // sp+48 is rebuilt by pass -1.
        put_matrix(frame_sp() + 80, p.root, {7, 8, 9});
        h.run();
        expect_pose(p);
    }
}

TEST_F(BodyPoseLoop, CopyEntryFinishesTheParentCopy) {
    std::array<Matrix, 14> before;
    const Pose p = reference(64, before);
    // Pass 12 (entry 13, no angles): L is the identity; the first half of xform[12] holds the
    // parent's first 16 bytes.
    restore(before, 12);
    const uint32_t parent = xform(0, static_cast<uint32_t>(body_image::part_parent[12]));
    for (uint32_t o = 0; o < 16; o += 4) h.write32(xform(0, 12) + o, h.read32(parent + o));
    h.start(rg_body_placed_copy);
    loop_registers(64);
    h.set_reg(reg::s4, entry(0, 13));
    h.set_reg(reg::s5, entry(1, 13));
    h.set_reg(reg::s1, xform(0, 12));
    h.set_reg(reg::s2, parent);
    h.set_reg(reg::a0, xform(0, 12));
    h.set_reg(reg::a1, frame_sp() + 16);
    h.write16(frame_sp() + 160, 12);
    put_matrix(frame_sp() + 16, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0});
    h.run();
    expect_pose(p);
}

TEST_F(BodyPoseLoop, TurnEntryTurnsTheFrameVector) {
    std::array<Matrix, 14> before;
    const Pose p = reference(128, before);   // frac 0: the offset is entry 13's own, negated
    restore(before, 12);
    const uint32_t parent = xform(0, static_cast<uint32_t>(body_image::part_parent[12]));
    Matrix d = read_matrix(parent);
    d = product(d, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    write_matrix(xform(0, 12), d);
    const uint32_t e13 = entry(1, 13);
    h.start(rg_body_placed_turn);
    loop_registers(128);
    h.set_reg(reg::s4, e13);
    h.set_reg(reg::s5, e13 + 12 * entries);
    h.set_reg(reg::s1, xform(0, 12));
    h.set_reg(reg::s2, parent);
    h.set_reg(reg::a0, parent);
    h.set_reg(reg::a1, frame_sp() + 144);
    h.set_reg(reg::a2, frame_sp() + 144);
    h.write16(frame_sp() + 160, 12);
    put_s16x3(frame_sp() + 144, {s16(-s16_at(e13)), s16_at(e13 + 2), s16(-s16_at(e13 + 4))});
    h.run();
    expect_pose(p);
}

}  // namespace
