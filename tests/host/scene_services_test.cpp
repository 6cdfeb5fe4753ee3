// The host's stand-ins for the resident 3D helpers and the collision-body pool that the
// set-piece code calls (host/resident/scene_body_services.h).
#include <gtest/gtest.h>

#include <vector>

#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/view_services.h"

namespace psxhost {
namespace {

constexpr uint32_t kIn = 0x80180000, kOut = 0x80180010, kMatrix = 0x80180020;

void put_s16(Host& h, uint32_t a, std::vector<int16_t> v) {
    for (size_t i = 0; i < v.size(); ++i) h.write16(a + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(v[i]));
}
std::vector<int16_t> get_s16(Host& h, uint32_t a, size_t n) {
    std::vector<int16_t> v;
    for (size_t i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(h.read16(a + 2 * static_cast<uint32_t>(i))));
    return v;
}

class SceneMath : public HostTest {
protected:
    void SetUp() override { install_scene_math_services(h); }
};

TEST_F(SceneMath, NormaliseGivesA4_12UnitVectorAndTheSquaredLength) {
    struct Case {
        std::vector<int16_t> v;
        bool in_place;
        std::vector<int16_t> unit;
        uint32_t squared;
    };
    const Case cases[] = {
        {{3, 4, 0}, false, {2457, 3276, 0}, 25},
        {{-3, 0, 4}, true, {-2457, 0, 3276}, 25},           // truncated toward zero
        {{0, 0, 0}, false, {0, 0, 0}, 0},
        {{0, -100, 0}, true, {0, -4096, 0}, 10000},
        {{32767, 32767, 32767}, false, {2364, 2364, 2364}, 3221028867u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << "," << c.v[1] << "," << c.v[2]);
        put_s16(h, kIn, c.v);
        put_s16(h, kOut, {9, 9, 9});
        const uint32_t out = c.in_place ? kIn : kOut;
        EXPECT_EQ(h.call(res_normalize_vector, {kIn, out}), c.squared);
        EXPECT_EQ(get_s16(h, out, 3), c.unit);
    }
}

TEST_F(SceneMath, VectorLengthIsTheFloorOfTheRootOfThe32BitComponentsSquares) {
    struct Case {
        int32_t x, y, z;
        uint32_t length;
    };
    const Case cases[] = {
        {3, 4, 12, 13}, {-850, 0, 0, 850}, {0, 0, 0, 0}, {1, 1, 0, 1}, {0, 0, -1025, 1025},
        {100000, 0, 100000, 141421}, {-2147483647 - 1, 0, 0, 2147483648u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        EXPECT_EQ(h.call(res_vector_length, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y), static_cast<uint32_t>(c.z)}),
                  c.length);
    }
}

TEST_F(SceneMath, ApplyMultipliesByTheRotationPartWithAnArithmeticShift) {
    put_s16(h, kMatrix, {4096, 0, 0, 0, 2048, 0, 1024, 0, -4096});
    put_s16(h, kIn, {100, -3, 7});
    EXPECT_EQ(h.call(res_apply_matrix, {kMatrix, kIn, kIn}), kIn);
    EXPECT_EQ(get_s16(h, kIn, 3), (std::vector<int16_t>{100, -2, 18}));
}

TEST_F(SceneMath, TransformPointGoesThroughTheLoadedRotationAndTranslation) {
    install_view_loads(h);
    struct Case {
        std::vector<int16_t> rotation;
        int32_t tx, ty, tz;
        std::vector<int16_t> point, result;
        bool flagged;
    };
    const Case cases[] = {
        {{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, 100, 200, 300, {10, -20, 30}, {110, 180, 330}, false},
        {{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}, 0, 0, 0, {10, -20, 30}, {30, -20, -10}, false},   // a quarter about y
        {{2048, 0, 0, 0, 2048, 0, 0, 0, 2048}, 0, 0, 0, {-3, 5, 7}, {-2, 2, 3}, false},           // 4.12, toward -infinity
        {{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, 32767, -32768, 0, {1, -1, 0}, {32767, -32768, 0}, true},   // saturated to s16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point[0] << "," << c.point[1] << "," << c.point[2]);
        put_s16(h, kMatrix, c.rotation);
        h.write32(kMatrix + 0x14, static_cast<uint32_t>(c.tx));
        h.write32(kMatrix + 0x18, static_cast<uint32_t>(c.ty));
        h.write32(kMatrix + 0x1C, static_cast<uint32_t>(c.tz));
        h.call(res_load_rotation, {kMatrix});
        h.call(res_load_translation, {kMatrix});
        put_s16(h, kIn, c.point);
        h.write32(kIn + 0x30, 0x55555555);
        const uint32_t flag = h.call(res_transform_point, {kIn, kOut, kIn + 0x30});
        EXPECT_EQ(get_s16(h, kOut, 3), c.result);
        EXPECT_EQ(h.read32(kIn + 0x30), flag) << "the flag word";
        EXPECT_EQ(flag != 0, c.flagged);
    }
}

TEST_F(SceneMath, ModelMatrixFromTwoVectorsHasTheForwardRowLastAndLeavesTheTranslation) {
    struct Case {
        std::vector<int16_t> forward, up;
        std::vector<int16_t> m;
    };
    const Case cases[] = {
        {{0, 0, -4096}, {0, 4096, 0}, {-4096, 0, 0, 0, 4096, 0, 0, 0, -4096}},
        {{-4096, 0, 0}, {0, 0, 4096}, {0, -4096, 0, 0, 0, 4096, -4096, 0, 0}},
        {{0, 0, 3}, {0, 200, 0}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},       // lengths do not matter
        {{0, 0, 4096}, {0, 0, 4096}, {0, 0, 0, 0, 0, 0, 0, 0, 4096}},         // parallel: zero rows
    };
    constexpr uint32_t kUp = kIn + 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward[0] << "," << c.forward[1] << "," << c.forward[2]);
        put_s16(h, kIn, c.forward);
        put_s16(h, kUp, c.up);
        h.write32(kMatrix + 20, 0x11111111);
        EXPECT_EQ(h.call(res_make_model_matrix_c, {kIn, kUp, kMatrix, 0}), kMatrix);
        EXPECT_EQ(get_s16(h, kMatrix, 9), c.m);
        EXPECT_EQ(h.read32(kMatrix + 20), 0x11111111u);
    }
}

TEST_F(SceneMath, MatrixProductInPlaceEndsInTheFirstMatrix) {
    constexpr uint32_t kSecond = kMatrix + 0x40;
    put_s16(h, kMatrix, {0, -4096, 0, 4096, 0, 0, 0, 0, 2048});
    put_s16(h, kSecond, {4096, 0, 0, 0, 2048, 0, 0, 0, -4096});
    h.write32(kMatrix + 20, 0x22222222);
    EXPECT_EQ(h.call(res_mul_matrix_c, {kMatrix, kSecond}), kMatrix);
    EXPECT_EQ(get_s16(h, kMatrix, 9), (std::vector<int16_t>{0, -2048, 0, 4096, 0, 0, 0, 0, -2048}));
    EXPECT_EQ(get_s16(h, kSecond, 9), (std::vector<int16_t>{4096, 0, 0, 0, 2048, 0, 0, 0, -4096}));
    EXPECT_EQ(h.read32(kMatrix + 20), 0x22222222u);
}

TEST_F(SceneMath, RotationMatrixTurnsAboutXThenYThenZAndLeavesTheTranslation) {
    struct Case {
        std::vector<int16_t> angles;
        std::vector<int16_t> m;
    };
    const Case cases[] = {
        {{0, 0, 0}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},
        {{0, 0, 1024}, {0, -4096, 0, 4096, 0, 0, 0, 0, 4096}},
        {{1024, 1024, 0}, {0, 4096, 0, 0, 0, -4096, -4096, 0, 0}},
        {{4096 + 2048, 0, 0}, {4096, 0, 0, 0, -4096, 0, 0, 0, -4096}},   // taken modulo a turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angles[0] << "," << c.angles[1] << "," << c.angles[2]);
        put_s16(h, kIn, c.angles);
        h.write32(kMatrix + 20, 0x11111111);
        EXPECT_EQ(h.call(res_make_rot_matrix, {kIn, kMatrix}), kMatrix);
        EXPECT_EQ(get_s16(h, kMatrix, 9), c.m);
        EXPECT_EQ(h.read32(kMatrix + 20), 0x11111111u);
    }
}

TEST_F(HostTest, BodyPoolHandsOutClearedBodiesUntilEmptyAndListsWhatIsLinked) {
    auto pool = install_scene_body_services(h);
    pool->count = 2;
    h.fill(pool->base, 2 * pool->stride, 0x77);
    EXPECT_EQ(h.call(res_alloc_body), pool->body(0));
    EXPECT_EQ(h.call(res_alloc_body), pool->body(1));
    EXPECT_EQ(h.call(res_alloc_body), 0u) << "the pool is empty";
    EXPECT_EQ(h.read32(pool->body(1) + pool->stride - 4), 0u) << "a body is handed out cleared";
    h.call(res_link_body, {7, pool->body(1), 0x80170000});
    h.call(res_link_body, {5, 0x80170024, 0x80170000});
    h.call(res_link_body, {7, pool->body(0), 0});
    EXPECT_EQ(pool->list(7), (std::vector<uint32_t>{pool->body(1), pool->body(0)}));
    EXPECT_EQ(pool->list(5), (std::vector<uint32_t>{0x80170024}));
    pool->reset();
    EXPECT_TRUE(pool->list(7).empty());
    EXPECT_EQ(h.call(res_alloc_body), pool->body(0));
}

}  // namespace
}  // namespace psxhost
