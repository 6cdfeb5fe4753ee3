// The camera routines: the intro sweep (0x8010BC34 and its body 0x8010BC38), the orbiting
// camera (0x8010BAF0) and the in-game camera (0x8010BD10), run from region_main over the
// fighter host's two records. The rotations and turned centres they build on come from the
// program's own GTE library.
#include "meter_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kViewA = gv_region_view_matrix, kViewB = gv_region_view_matrix2;
constexpr uint32_t kBodyPoint = 780;   // body part 0's position in the record

class MeterCameras : public MeterHost {
protected:
    // View B filled with a pattern a routine that leaves it alone keeps.
    void mark_view_b() {
        for (uint32_t o = 0; o < 32; o += 2) h.write16(kViewB + o, 0x7100 + o);
    }
    void expect_view_b_marked() {
        for (uint32_t o = 0; o < 32; o += 2) EXPECT_EQ(h.read16(kViewB + o), 0x7100u + o) << o;
    }
    void body_point(uint32_t i, int16_t x, int16_t y, int16_t z) {
        set16(i, kBodyPoint + 0, x);
        set16(i, kBodyPoint + 2, y);
        set16(i, kBodyPoint + 4, z);
    }
};

TEST_F(MeterCameras, Exports) {
    for (uint32_t pc : {rg_camera_orbit, rg_camera_sweep, rg_camera_sweep_body, rg_camera_game}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
    // Each camera resumes at the return addresses of its calls.
    const std::pair<uint32_t, std::vector<uint32_t>> returns[] = {
        {rg_camera_orbit, {0x8010BB4C, 0x8010BBEC}},
        {rg_camera_sweep_body, {0x8010BCB4, 0x8010BCCC}},
        {rg_camera_game, {0x8010BDFC, 0x8010BE0C, 0x8010BE94, 0x8010BF48, 0x8010BFD0, 0x8010C034}},
    };
    for (const auto& [routine, pcs] : returns)
        for (uint32_t pc : pcs) expect_body_entry(routine, pc, true);
}

// ---- the intro sweep ----

TEST_F(MeterCameras, SweepFollowsTheCounterThenHoldsTheEndPose) {
    struct Case {
        uint16_t counter;
        int16_t aux_before;
        Vec3 angles;
        int32_t z;
        int16_t aux_after;
    };
    const Case cases[] = {
        {0, 0, {396, -150, 0}, 4696, 0},
        {1, 0, {396, -150, 0}, 4694, 0},      // h = 0 still; z moves by 2 a frame
        {539, 0, {127, 119, 0}, 3618, 0},
        {540, 0, {126, 120, 0}, 3616, 0},     // the last frame of the sweep proper
        {541, 0, {126, 120, 0}, 3616, 1},     // past it: the end pose, latched
        {0x8000, 0, {126, 120, 0}, 3616, 1},  // a counter that is negative as s16 sweeps on
        {10, 1, {126, 120, 0}, 3616, 1},      // latched: the counter no longer counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << " aux " << c.aux_before);
        h.write16(gv_screen_counter, c.counter);
        h.write16(gv_camera_aux, static_cast<uint16_t>(c.aux_before));
        set_translation(kViewA, {1, 2, 3});
        set_translation(kViewB, {4, 5, 6});
        h.call(rg_camera_sweep, {});
        if (c.counter == 0x8000) {
            // t = -32768: h = -16384, the angles and the depth run on past the start
            EXPECT_EQ(angles(), (Vec3{396 + 16384, static_cast<int16_t>(-16384 - 150), 0}));
            EXPECT_EQ(translation(kViewA), (Vec3{0, 144, 4696 + 65536}));
            EXPECT_EQ(s16_at(gv_camera_aux), 0);
            continue;
        }
        EXPECT_EQ(angles(), c.angles);
        EXPECT_EQ(translation(kViewA), (Vec3{0, 144, c.z}));
        EXPECT_EQ(translation(kViewB), (Vec3{0, 144, c.z}));
        const Rotation want = rotation_of(static_cast<int16_t>(c.angles.x), static_cast<int16_t>(c.angles.y), 0);
        EXPECT_EQ(rotation(kViewA), want);
        EXPECT_EQ(rotation(kViewB), want);
        EXPECT_EQ(s16_at(gv_camera_aux), c.aux_after);
    }
}

TEST_F(MeterCameras, SweepLatchHoldsAfterTheCounterStartsAgain) {
    h.write16(gv_camera_aux, 0);
    h.write16(gv_screen_counter, 541);
    h.call(rg_camera_sweep, {});
    h.write16(gv_screen_counter, 3);
    h.call(rg_camera_sweep, {});
    EXPECT_EQ(angles(), (Vec3{126, 120, 0}));
    EXPECT_EQ(translation(kViewB).z, 3616);
    // the body entered with v0 as the first instruction leaves it: v0 = 0 starts the sweep
    h.write16(gv_camera_aux, 0);
    h.write16(gv_screen_counter, 200);
    h.set_reg(reg::v0, 600);
    h.call(rg_camera_sweep_body, {});
    EXPECT_EQ(angles(), (Vec3{126, 120, 0})) << "v0 = 600 ends the sweep whatever the counter";
    EXPECT_EQ(s16_at(gv_camera_aux), 1);
}

// ---- the orbiting camera ----

TEST_F(MeterCameras, OrbitAdvancesItsYawAndCentresLevelOnTheMidpoint) {
    struct Case {
        uint16_t spin, pitch, base;
        int16_t x0, x1, z0, z1;
        Vec3 mid;
    };
    const Case cases[] = {
        {0, 128, 1000, -3, 0, 100, 301, {-1, 0, 200}},     // toward zero: -3/2 = -1, 401/2 = 200
        {7, 128, 0xFFF0, 3, 0, -301, -100, {1, 0, -200}},  // base + spin wraps in 16 bits
        {0xFFFE, 96, 4000, 1000, -1000, -128, 128, {0, 0, 0}},   // the spin wraps to 1
        {100, 200, 20, 32767, 32767, -32768, -32768, {32767, 0, -32768}},   // 32-bit sums
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spin " << c.spin << " x " << c.x0 << "," << c.x1);
        h.write16(gv_camera_spin, c.spin);
        h.write16(gv_rand_pair, c.pitch);
        h.write16(gv_rand_pair + 2, c.base);
        place(0, c.x0, 55, c.z0);
        place(1, c.x1, -77, c.z1);   // the heights never count
        h.call(rg_camera_orbit, {});
        const uint16_t spin = static_cast<uint16_t>(c.spin + 3);
        const int16_t yaw = static_cast<int16_t>(c.base + spin);
        EXPECT_EQ(h.read16(gv_camera_spin), spin);
        EXPECT_EQ(angles(), (Vec3{static_cast<int16_t>(c.pitch), yaw, 0}));
        const Rotation r = rotation_of(static_cast<int16_t>(c.pitch), yaw, 0);
        EXPECT_EQ(rotation(kViewA), r);
        EXPECT_EQ(rotation(kViewB), r);
        EXPECT_EQ(translation(kViewB), (Vec3{0, 108, 4400})) << "view B keeps the uncentred translation";
        EXPECT_EQ(translation(kViewA), minus({0, 108, 4400}, turned(r, c.mid)));
    }
}

TEST_F(MeterCameras, OrbitYawGrowsByThreeEachCall) {
    h.write16(gv_camera_spin, 0);
    h.write16(gv_rand_pair, 128);
    h.write16(gv_rand_pair + 2, 500);
    for (int n = 1; n <= 4; ++n) {
        h.call(rg_camera_orbit, {});
        EXPECT_EQ(angles().y, 500 + 3 * n);
    }
    const auto rot = h.calls_to(rg_rotation_xyz);
    ASSERT_EQ(rot.size(), 4u);
    EXPECT_EQ(rot[0].arg(0), gv_camera_vec);
    EXPECT_EQ(rot[0].arg(1), kViewA);
    const auto turn = h.calls_to(rg_rotate_v16);
    ASSERT_EQ(turn.size(), 4u);
    EXPECT_EQ(turn[0].arg(0), kViewA);
    EXPECT_EQ(turn[0].arg(1), turn[0].arg(2)) << "the centre is turned in place";
}

// ---- the in-game camera ----

TEST_F(MeterCameras, GameCameraCloseUps) {
    struct Case {
        const char* name;
        uint16_t flags;
        bool dual;
        uint32_t first;      // the player of view A
        int16_t pitch;
        int32_t distance;
        uint16_t flags_after;
    };
    const Case cases[] = {
        {"0x20 alone: player 1", 0x0020, false, 1, 896, 3800, 0x0020},
        {"0x20 with 0x40: player 0", 0x0060, false, 0, 896, 3800, 0x0060},
        {"0x2000 cleared by a single close-up", 0x2060, false, 0, 896, 3800, 0x0060},
        {"0x10A0 lacks 0x40: single", 0x10A0, false, 1, 896, 3800, 0x10A0},
        {"0x10E0: both", 0x10E0, true, 0, 768, 5000, 0x30E0},
        {"both, 0x2000 kept set", 0x30E0, true, 0, 768, 5000, 0x30E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body_point(0, 100, -200, 300);
        body_point(1, -5000, 70, 12);
        set16(0, region_player_rec::heading, 1024);
        set16(1, region_player_rec::heading, 77);
        mark_view_b();
        h.write16(gv_scene_flags, c.flags);
        h.call(rg_camera_game, {});
        EXPECT_EQ(h.read16(gv_scene_flags), c.flags_after);
        EXPECT_EQ(angles(), (Vec3{c.pitch, 0, 0}));
        const Rotation r = rotation_of(c.pitch, 0, 0);
        const Vec3 points[2] = {{100, -200, 300}, {-5000, 70, 12}};
        EXPECT_EQ(rotation(kViewA), r);
        const Vec3 ra = turned(r, points[c.first]);
        EXPECT_EQ(translation(kViewA), (Vec3{-ra.x, -ra.y, c.distance - ra.z}));
        if (!c.dual) {
            expect_view_b_marked();
            continue;
        }
        EXPECT_EQ(rotation(kViewB), r);
        const Vec3 rb = turned(r, points[1]);
        EXPECT_EQ(translation(kViewB), (Vec3{-rb.x, -rb.y, c.distance - rb.z}));
    }
}

TEST_F(MeterCameras, GameCameraStoresTheFlagsBeforeItBuildsAMatrix) {
    h.write16(gv_scene_flags, 0x10E0);
    h.call(rg_camera_game, {});
    const auto rot = h.calls_to(rg_rotation_xyz);
    ASSERT_EQ(rot.size(), 2u);
    const auto flag_writes = h.writes_in(gv_scene_flags, gv_scene_flags + 2);
    ASSERT_EQ(flag_writes.size(), 1u);
    EXPECT_LT(flag_writes[0].seq, rot[0].seq);
    EXPECT_EQ(rot[0].arg(1), kViewA);
    EXPECT_EQ(rot[1].arg(1), kViewB);
    const auto turn = h.calls_to(rg_rotate_v16);
    ASSERT_EQ(turn.size(), 2u);
    EXPECT_EQ(turn[0].arg(1), player(0) + kBodyPoint);
    EXPECT_EQ(turn[1].arg(1), player(1) + kBodyPoint);
}

TEST_F(MeterCameras, GameCameraInNormalPlay) {
    struct Case {
        const char* name;
        uint16_t flags;
        int16_t facing0, facing1;
        int16_t x0, x1, y0, y1, z0, z1;
        Vec3 mid;
    };
    const Case cases[] = {
        {"one view", 0x0000, 300, 1000, -3, 0, 20, 41, -128, 128, {-1, 30, 0}},
        {"0x2000 untouched without 0x20", 0x2000, -300, 0, 3, 0, -41, -20, -129, 128, {1, -30, 0}},
        {"second view", 0x1000, 512, 2048, 10, 31, 0, 0, -100, 201, {20, 0, 50}},
        {"second view, facings wrap", 0x10C0, -32768, 4095, -1000, 999, -1, 0, 0, -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set16(0, region_player_rec::heading, c.facing0);
        set16(1, region_player_rec::heading, c.facing1);
        place(0, c.x0, c.y0, c.z0);
        place(1, c.x1, c.y1, c.z1);
        mark_view_b();
        h.write16(gv_scene_flags, c.flags);
        h.call(rg_camera_game, {});
        EXPECT_EQ(h.read16(gv_scene_flags), c.flags) << "the flags are left alone";
        const int16_t yaw0 = static_cast<int16_t>(-c.facing0);
        EXPECT_EQ(angles(), (Vec3{576, yaw0, 0})) << "gv_camera_vec keeps player 0's yaw";
        const Rotation ra = rotation_of(576, yaw0, 0);
        EXPECT_EQ(rotation(kViewA), ra);
        const bool second = (c.flags & 0x1000) != 0;
        const int32_t back = second ? 600 : 0;
        EXPECT_EQ(translation(kViewA), minus({0, 70, 4000 + back}, turned(ra, c.mid)));
        if (!second) {
            EXPECT_EQ(rotation(kViewB), ra);
            EXPECT_EQ(translation(kViewB), (Vec3{0, 70, 4000}));
            EXPECT_EQ(h.read16(kViewB + 18), h.read16(kViewA + 18)) << "all 32 bytes copied";
            continue;
        }
        const Rotation rb = rotation_of(576, static_cast<int16_t>(-c.facing1), 0);
        EXPECT_EQ(rotation(kViewB), rb);
        EXPECT_EQ(translation(kViewB), minus({0, 70, 4600}, turned(rb, c.mid)));
    }
}

}  // namespace
