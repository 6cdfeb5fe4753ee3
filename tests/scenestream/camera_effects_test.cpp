// The scene-wide record handlers: the work-block release 0x80137D74, the cameras 0x8013800C
// and 0x80138094, the effect spawn 0x80138A6C and the effect-pool step 0x80138CE4, run from
// the scenestream module in the reference host with the host's matrix routines.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/resident/resident.h"
#include "scene_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t kRelease = 0x80137D74, kCamera = 0x8013800C, kScaledCamera = 0x80138094;
constexpr uint32_t kEffect = 0x80138A6C, kPoolStep = 0x80138CE4;

class CameraEffects : public SceneTest {
protected:
    void configure() override {
        SceneTest::configure();
        install_3d_services(h);
        h.stand_in_value(res_set_projection_distance, 0, "res_set_projection_distance");
        h.stand_in_value(res_free, 0, "res_free");
        h.stand_in_value(res_spawn_effect, 0, "res_spawn_effect");
        h.stand_in_value(res_run_pool_entry, 0, "res_run_pool_entry");
        write_matrix(gv_camera_matrix, {4096, 0, 0, 0, 2048, 0, 0, 0, -4096, 1, 2, 3});
        write_matrix(gv_view_matrix, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    }
    // A camera record: distance d, then the view matrix.
    void camera(int32_t d, const M& view) {
        record(0);
        h.write32(kPayload, static_cast<uint32_t>(d));
        write_matrix(kPayload + camera_payload_rec::view, view);
    }
};

const M kPayloadView = {1000, 200, 0, -300, 2000, 40, 0, 0, 1000, 11, -22, 33};
// gv_camera_matrix x the payload's 3x3 part, scaled by f / 4096; the payload's translation.
M camera_view(int f) {
    const int32_t cam[3][3] = {{4096, 0, 0}, {0, 2048, 0}, {0, 0, -4096}};
    M out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int64_t sum = 0;
            for (int k = 0; k < 3; ++k) {
                const int32_t scaled = static_cast<int32_t>((int64_t{kPayloadView[3 * k + j]} * f) >> 12);
                sum += int64_t{cam[i][k]} * scaled;
            }
            out[3 * i + j] = static_cast<int32_t>(sum >> 12);
        }
    }
    out[9] = 11;
    out[10] = -22;
    out[11] = 33;
    return out;
}

TEST_F(CameraEffects, ReleaseGivesBackTheWorkBlock) {
    h.write32(gv_ss_work_colors, 0x80170000);
    h.write32(gv_ss_work_elems, 0x80170400);
    record(0);
    handle(kRelease);
    const auto frees = h.calls_to(res_free);
    ASSERT_EQ(frees.size(), 1u);
    EXPECT_EQ(frees[0].arg(0), 0x80170000u);
    EXPECT_EQ(h.read32(gv_ss_work_colors), 0x80170000u);
    EXPECT_EQ(h.read32(gv_ss_work_elems), 0x80170400u);
}

TEST_F(CameraEffects, CameraSetsTheDistanceAndTheViewTimesTheCameraMatrix) {
    camera(500, kPayloadView);
    handle(kCamera);
    const auto dist = h.calls_to(res_set_projection_distance);
    ASSERT_EQ(dist.size(), 1u);
    EXPECT_EQ(dist[0].arg(0), 500u);
    EXPECT_EQ(matrix(gv_view_matrix), camera_view(4096));
    const auto muls = h.calls_to(res_mul_matrix);
    ASSERT_EQ(muls.size(), 1u);
    EXPECT_EQ(muls[0].arg(0), gv_camera_matrix);
    EXPECT_EQ(muls[0].arg(1), gv_view_matrix);
    EXPECT_EQ(muls[0].arg(2), gv_view_matrix);
    EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
}

TEST_F(CameraEffects, ScaledCameraScalesTheViewBy328OverTheDistance) {
    struct Case {
        int32_t d;
        int factor;     // q = 0x148000 / d
    };
    const Case cases[] = {{328, 4096}, {656, 2048}, {164, 8192}, {-328, -4096}, {0x148001, 0}, {-1, -0x148000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        configure();
        camera(c.d, kPayloadView);
        handle(kScaledCamera);
        const auto dist = h.calls_to(res_set_projection_distance);
        ASSERT_EQ(dist.size(), 1u);
        EXPECT_EQ(dist[0].arg(0), 328u);
        EXPECT_EQ(h.read32(kDefaultStackTop - 72 + 48), static_cast<uint32_t>(c.factor));   // the scale vector
        if (c.d != -1) {
            EXPECT_EQ(matrix(gv_view_matrix), camera_view(c.factor));
        }
        const auto muls = h.calls_to(res_mul_matrix);
        ASSERT_EQ(muls.size(), 2u);
        EXPECT_EQ(muls[0].arg(1), gv_view_matrix);
        EXPECT_EQ(muls[1].arg(0), gv_camera_matrix);
        EXPECT_EQ(muls[1].arg(2), gv_view_matrix);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
    // d = 328 gives what the plain camera gives for 328.
    configure();
    camera(328, kPayloadView);
    handle(kCamera);
    EXPECT_EQ(matrix(gv_view_matrix), camera_view(4096));
}

TEST_F(CameraEffects, ScaledCameraAtDistanceZeroLeavesTheView) {
    camera(0, kPayloadView);
    h.set_reg(psxhost::reg::s0, 0x51);
    h.set_reg(psxhost::reg::s1, 0x52);
    handle(kScaledCamera);
    EXPECT_EQ(matrix(gv_view_matrix), (M{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_set_projection_distance}));
    EXPECT_EQ(h.reg(psxhost::reg::s0), 0x51u);
    EXPECT_EQ(h.reg(psxhost::reg::s1), 0x52u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
}

TEST_F(CameraEffects, EffectSpawnsByModeAtThePayloadsPoint) {
    struct Case {
        int mode, code;
        bool spawns;
        uint32_t kind;
    };
    const Case cases[] = {
        {1, 99, true, 0x106},    // the code is not read
        {0, 5, true, 9},
        {0, -4, true, 0},
        {0, 0x7FFF, true, 0x8003},
        {2, 5, false, 0},
        {-1, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " code " << c.code);
        configure();
        record(0, halves({c.mode, c.code, 10, -20, 30}));
        handle(kEffect);
        const auto spawns = h.calls_to(res_spawn_effect);
        ASSERT_EQ(spawns.size(), c.spawns ? 1u : 0u);
        if (c.spawns) {
            EXPECT_EQ(spawns[0].arg(0), c.kind);
            EXPECT_EQ(spawns[0].arg(1), kPayload + 4);
        }
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(CameraEffects, PoolStepCopiesTheVectorsAndAdvancesTheSeedOnce) {
    constexpr uint32_t kFirst = kDefaultStackTop - 40 + 16, kSecond = kFirst + 8;
    for (uint32_t seed : {0u, 13107u, 0x1234u, 0xFFFFu}) {
        SCOPED_TRACE(seed);
        configure();
        h.write16(gv_rand_seed, seed);
        h.write16(kFirst + 6, 0xABCD);
        h.write16(kSecond + 6, 0xDCBA);
        record(0, halves({1, -2, 3, -4, 5, -6}));
        handle(kPoolStep);
        const uint32_t next = (seed * 5 + 1) & 0xFFFF;
        EXPECT_EQ(h.read16(gv_rand_seed), next);
        const auto runs = h.calls_to(res_run_pool_entry);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].arg(0), kFirst);
        EXPECT_EQ(runs[0].arg(1), kSecond);
        EXPECT_EQ(runs[0].arg(2), (next >> 4) & 0xFF0);
        EXPECT_EQ(runs[0].arg(2) % 16, 0u);
        EXPECT_LT(runs[0].arg(2), 4096u);
        EXPECT_EQ(h.read_bytes(kFirst, 8), (std::vector<uint8_t>{1, 0, 0xFE, 0xFF, 3, 0, 0xCD, 0xAB}));
        EXPECT_EQ(h.read_bytes(kSecond, 8), (std::vector<uint8_t>{0xFC, 0xFF, 5, 0, 0xFA, 0xFF, 0xBA, 0xDC}));
    }
}

}  // namespace
