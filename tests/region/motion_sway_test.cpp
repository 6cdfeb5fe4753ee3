// The sway pose (0x80108028) and the punch push (0x801081D4), on the GTE library's vector
// rotation and normalisation.
#include "motion_fixture.h"
#include "tests/support/export_checks.h"

namespace region_test {
namespace {

using Vec = std::vector<int32_t>;

class MotionSway : public MotionHost {
protected:
    static constexpr uint32_t movement = 0x801F0000;   // the glove's movement (s16 x, y, z)
    static constexpr uint32_t attacker = 0x801F0010;   // the attacker's matrix[1]
    static constexpr uint32_t scratch = 0x801F0040;

    void write_rotation(uint32_t m, const int16_t rot[9]) {
        for (int i = 0; i < 9; ++i) h.write16(m + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(rot[i]));
    }
    void write_vec(uint32_t a, const Vec& v) {
        for (int i = 0; i < 3; ++i) h.write16(a + 2 * static_cast<uint32_t>(i), static_cast<uint32_t>(v[i]) & 0xFFFF);
    }
    Vec read_vec(uint32_t a) { return {s16_at(a), s16_at(a + 2), s16_at(a + 4)}; }
    // The GTE library's unit vector of v, as the push's normalisations compute it.
    psxhost::Recorded<int32_t> unit(const Vec& v) {
        write_vec(scratch, v);
        h.call(rg_norm_v16, {scratch, scratch});
        return psxhost::Recorded<int32_t>("the unit vector's components", read_vec(scratch));
    }
    Vec sway_vel(uint32_t i = 0) { return read_vec(player(i) + pr::sway_vel); }
    uint32_t push(const Vec& v, int32_t k, uint32_t struck = 1) {
        write_vec(movement, v);
        return h.call(rg_punch_push, {player(struck), attacker, movement, static_cast<uint32_t>(k)});
    }
};

constexpr int16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
constexpr int16_t quarter_turn_z[9] = {0, -4096, 0, 4096, 0, 0, 0, 0, 4096};
constexpr int16_t zero_matrix[9] = {};

TEST_F(MotionSway, ExportsBothRoutinesAsPlainRoutines) {
    const psxhost::Module& m = *h.modules()[0];
    for (uint32_t pc : {rg_sway_pose, rg_punch_push}) {
        psxhost::expect_exports(m, psxhost::ExportedRoutine{pc, {}});
        psxhost::expect_refusals(h, psxhost::ExportedRoutine{pc, {}});
    }
}

// ---- the sway pose ----

// From rest: the figure floats at y -27 and takes the fixed upper-body pose; the other entries
// and every fourth halfword are left alone.
TEST_F(MotionSway, SwayPoseFromRest) {
    for (int k = 0; k < 17; ++k)
        for (int c = 0; c < 4; ++c) set16(0, pr::pose + 8 * k + 2 * c, 1000 + 10 * k + c);
    h.clear_records();
    h.call(rg_sway_pose, {player(0)});
    EXPECT_EQ(field16(0, pr::place + 2), -27);
    EXPECT_EQ(pose_entry(0, 0), (Vec{-1024, 0, 0}));
    EXPECT_EQ(pose_entry(0, 2), (Vec{96, 0, 128}));
    EXPECT_EQ(pose_entry(0, 3), (Vec{-96, 0, 128}));
    EXPECT_EQ(pose_entry(0, 4), (Vec{0, 0, 2048}));
    EXPECT_EQ(pose_entry(0, 5), (Vec{0, 0, 0}));
    for (int k : {1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(pose_entry(0, k), (Vec{1000 + 10 * k, 1001 + 10 * k, 1002 + 10 * k})) << k;
    for (int k = 0; k < 17; ++k) EXPECT_EQ(field16(0, pr::pose + 8 * k + 6), 1003 + 10 * k) << k;
    const auto lengths = h.calls_to(rg_vec_length);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0].a[0], 0u);
    EXPECT_EQ(lengths[0].a[1], 0u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
}

// The spring steps first; the pose follows from the new sway (X, Y, Z) and L = |(X, Y)|.
TEST_F(MotionSway, SwayPoseFollowsTheSteppedSway) {
    struct Case {
        Vec sway, vel;
        Vec sway1, vel1;
        Vec p2, p3, p4, p5;
    } cases[] = {
        {{-64, 0, 0}, {0, 0, 0}, {-60, 0, 0}, {2, 0, 0}, {98, 0, 128}, {-94, 0, 128}, {0, -2, 2048}, {60, 0, -3}},
        {{100, -200, 80}, {5, 0, -10}, {99, -188, 66}, {2, 6, -12}, {93, -6, 128}, {-99, -6, 128}, {-6, 3, 2048}, {-99, 188, -5}},
        {{31, -31, 32}, {0, 0, 0}, {31, -31, 30}, {0, 0, -1}, {96, -1, 128}, {-96, -1, 128}, {-1, 0, 2048}, {-31, 31, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sway " << c.sway[0] << ", " << c.sway[1] << ", " << c.sway[2]);
        fighter_image::write_records(h, 0, 20);
        write_vec(player(1) + pr::sway, c.sway);
        write_vec(player(1) + pr::sway_vel, c.vel);
        h.clear_records();
        h.call(rg_sway_pose, {player(1)});
        EXPECT_EQ(read_vec(player(1) + pr::sway), c.sway1);
        EXPECT_EQ(sway_vel(1), c.vel1);
        EXPECT_EQ(pose_entry(1, 2), c.p2);
        EXPECT_EQ(pose_entry(1, 3), c.p3);
        EXPECT_EQ(pose_entry(1, 4), c.p4);
        EXPECT_EQ(pose_entry(1, 5), c.p5);
        const auto lengths = h.calls_to(rg_vec_length);
        ASSERT_EQ(lengths.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(lengths[0].a[0]), c.sway1[0]);
        EXPECT_EQ(static_cast<int32_t>(lengths[0].a[1]), c.sway1[1]);
    }
}

// ---- the punch push ----

// A zero movement counts as (0, 1, 0): the struck player's sway velocity becomes (0, k, 0) and
// the recoil (0, 2048, 0); v0 is gv_recoil's address.
TEST_F(MotionSway, ZeroMovementPushesAlongY) {
    write_rotation(attacker, identity);
    write_vec(player(1) + pr::sway_vel, {7, 8, 9});
    h.clear_records();
    EXPECT_EQ(push({0, 0, 0}, 300), 0x80135A08u);
    EXPECT_EQ(sway_vel(1), (Vec{0, 300, 0}));
    EXPECT_EQ(read_vec(gv_recoil), (Vec{0, 2048, 0}));
    const auto rotations = h.calls_to(rg_rotate_v16);
    ASSERT_EQ(rotations.size(), 2u);
    EXPECT_EQ(rotations[0].a[0], psxhost::kDefaultStackTop - 80 + 16) << "the transposed copy in the frame";
    EXPECT_EQ(rotations[0].a[1], movement);
    EXPECT_EQ(rotations[0].a[2], gv_recoil);
    EXPECT_EQ(rotations[1].a[0], attacker);
    EXPECT_EQ(rotations[1].a[1], movement);
    EXPECT_EQ(rotations[1].a[2], gv_recoil);
    const auto norms = h.calls_to(rg_norm_v16);
    ASSERT_EQ(norms.size(), 2u);
    for (const auto& n : norms) {
        EXPECT_EQ(n.a[0], gv_recoil);
        EXPECT_EQ(n.a[1], gv_recoil);
    }
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
}

// The struck body part's rotation (xform[2]) is applied transposed: element n of the record
// is element (n % 3, n / 3) of the copy. With k = 4096 the sway velocity is the unit vector.
TEST_F(MotionSway, MovementIsTakenIntoTheStruckBodyPartsFrame) {
    const int16_t rot[9] = {100, 3000, 4000, -2000, 50, 1000, 700, -600, 10};
    struct Case {
        Vec v;
        Vec seen;   // the copy applied to v: row v of the record
    } cases[] = {{{4096, 0, 0}, {100, 3000, 4000}}, {{0, 4096, 0}, {-2000, 50, 1000}}, {{0, 0, 4096}, {700, -600, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << ", " << c.v[1] << ", " << c.v[2]);
        fighter_image::write_records(h);
        write_rotation(player(1) + pr::xform + 64, rot);
        write_rotation(attacker, identity);
        push(c.v, 4096);
        EXPECT_EQ(sway_vel(1), unit(c.seen));
    }
}

// The quarter turn about z taken as its transpose turns +x to -y; the attacker's frame is
// applied as it is (+x to +y).
TEST_F(MotionSway, StruckFrameIsTransposedAttackersIsNot) {
    write_rotation(player(0) + pr::xform + 64, quarter_turn_z);
    write_rotation(attacker, quarter_turn_z);
    const auto down = unit({0, -100, 0}), up = unit({0, 100, 0});
    push({100, 0, 0}, 500, 0);
    EXPECT_EQ(sway_vel(0), (Vec{0, down[1] * 500 / 4096, 0}));
    EXPECT_EQ(read_vec(gv_recoil), (Vec{0, up[1] >> 1, 0}));
    EXPECT_EQ(sway_vel(1), (Vec{0, 0, 0})) << "the other record";
}

// The velocity is (u k) / 4096 rounded toward zero and replaces the old one; the recoil is the
// attacker's unit vector halved with arithmetic shifts.
TEST_F(MotionSway, PushStrengthScalesTheUnitVector) {
    struct Case {
        Vec v;
        int32_t k;
    } cases[] = {{{-3, 4, 0}, 100}, {{-3, 4, 0}, -100}, {{1, -1, 1}, 1000}, {{7, 0, -2}, 0}, {{0, 0, -9}, 65536 + 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << ", " << c.v[1] << ", " << c.v[2] << " k " << c.k);
        fighter_image::write_records(h);
        write_rotation(player(1) + pr::xform + 64, identity);
        write_rotation(attacker, identity);
        write_vec(player(1) + pr::sway_vel, {-5, -5, -5});
        const auto u = unit(c.v);
        push(c.v, c.k);
        const int32_t k = static_cast<int16_t>(c.k);
        Vec want, recoil;
        for (int i = 0; i < 3; ++i) {
            want.push_back(u[i] * k / 4096);
            recoil.push_back(u[i] >> 1);
        }
        EXPECT_EQ(sway_vel(1), want);
        EXPECT_EQ(read_vec(gv_recoil), recoil);
    }
}

// Each direction is checked for zero on its own: a zero attacker's frame gives the recoil
// (0, 2048, 0) while the struck frame still turns the movement.
TEST_F(MotionSway, EachZeroDirectionBecomesY) {
    write_rotation(player(1) + pr::xform + 64, identity);
    write_rotation(attacker, zero_matrix);
    push({0, 0, 4096}, 800);
    EXPECT_EQ(sway_vel(1), (Vec{0, 0, 800}));
    EXPECT_EQ(read_vec(gv_recoil), (Vec{0, 2048, 0}));
    write_rotation(player(1) + pr::xform + 64, zero_matrix);
    write_rotation(attacker, identity);
    push({0, 0, -4096}, 800);
    EXPECT_EQ(sway_vel(1), (Vec{0, 800, 0}));
    EXPECT_EQ(read_vec(gv_recoil), (Vec{0, 0, -2048}));
}

// The saved registers come back.
TEST_F(MotionSway, PushKeepsTheCallersRegisters) {
    const uint32_t kept[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    for (int i = 0; i < 4; ++i) h.set_reg(psxhost::reg::s0 + i, kept[i]);
    write_rotation(attacker, identity);
    push({1, 2, 3}, 10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.reg(psxhost::reg::s0 + i), kept[i]);
}

}  // namespace
}  // namespace region_test
