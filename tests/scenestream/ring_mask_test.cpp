// The ring mask's set-up 0x8013A460 and builder 0x8013A684, run from the scenestream module
// in the reference host. The resident matrix routines are test stand-ins over a small GTE
// model (the loaded rotation and translation), computed with the same integer steps as the
// expectations; res_combine_point_lists puts each inner vertex at the centre plus its
// offset.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/resident/resident.h"
#include "scene_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t kSetUp = 0x8013A460, kBuild = 0x8013A684;
constexpr uint32_t kEntry = 0x80150000;     // the ordering-table entry linked into
constexpr uint32_t kPackets = 0x80151000;
constexpr uint32_t kCentre = 0x80152000;

using M3 = std::array<std::array<int64_t, 3>, 3>;

M3 mul(const M3& a, const M3& b) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int64_t s = 0;
            for (int k = 0; k < 3; ++k) s += a[i][k] * b[k][j];
            r[i][j] = s >> 12;
        }
    return r;
}

class RingMask : public SceneTest {
protected:
    void configure() override {
        SceneTest::configure();
        install_3d_services(h);   // res_sqrt, res_rotate_matrix_x
        h.stand_in(res_memset, [](Host& host) { host.fill(host.arg(0), host.arg(2), 0); }, "res_memset");
        h.stand_in(res_load_rotation, [this](Host& host) { rot = read_m3(host.arg(0)); }, "res_load_rotation");
        h.stand_in(res_load_translation, [this](Host& host) {
            for (uint32_t i = 0; i < 3; ++i) trans[i] = static_cast<int32_t>(host.read32(host.arg(0) + 20 + 4 * i));
        }, "res_load_translation");
        h.stand_in(res_mul_matrix_b, [this](Host& host) { write_m3(host.arg(2), mul(read_m3(host.arg(0)), read_m3(host.arg(1)))); },
                   "res_mul_matrix_b");
        h.stand_in(res_transform_point_b, [this](Host& host) {
            const std::array<int64_t, 3> v = vec(host.arg(0));
            for (uint32_t i = 0; i < 3; ++i) {
                const int64_t s = rot[i][0] * v[0] + rot[i][1] * v[1] + rot[i][2] * v[2];
                host.write32(host.arg(1) + 4 * i, static_cast<uint32_t>((s >> 12) + trans[i]));
            }
        }, "res_transform_point_b");
        h.stand_in(res_combine_point_lists, [](Host& host) {
            const uint32_t base = host.arg(0), inner = host.arg(1);
            for (uint32_t k = 0; k < host.arg(2); ++k) {
                const uint32_t c = host.read32(base + 8 * k);
                const uint32_t x = (c + host.read16(inner + 8 * k)) & 0xFFFF;
                const uint32_t y = ((c >> 16) + host.read16(inner + 8 * k + 2)) & 0xFFFF;
                host.write32(base + 8 * k, x | y << 16);
            }
        }, "res_combine_point_lists");
        // The camera turned about z, the base matrix turned about y, with a translation.
        write_m3(gv_camera_matrix, {{{3547, -2048, 0}, {2048, 3547, 0}, {0, 0, 4096}}});
        write_m3(gv_base_matrix, {{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}});
        for (uint32_t i = 0; i < 3; ++i) h.write32(gv_base_matrix + 20 + 4 * i, 100 * (i + 1));
        h.write16(gv_ring_scale, 300);
        h.fill(gv_ss_ring_base, gv_ss_ring_color - gv_ss_ring_base, 0x5A);   // the three rings
        h.write32(gv_ss_ring_ready, 0);
    }
    M3 read_m3(uint32_t at) {
        M3 m{};
        for (uint32_t k = 0; k < 9; ++k) m[k / 3][k % 3] = static_cast<int16_t>(h.read16(at + 2 * k));
        return m;
    }
    void write_m3(uint32_t at, const M3& m) {
        for (uint32_t k = 0; k < 9; ++k) h.write16(at + 2 * k, static_cast<uint32_t>(m[k / 3][k % 3]));
    }
    std::array<int64_t, 3> vec(uint32_t at) {
        return {static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(h.read16(at + 2)), static_cast<int16_t>(h.read16(at + 4))};
    }

    M3 rot{};
    std::array<int32_t, 3> trans{};
};

TEST_F(RingMask, SetUpTurnsTheTwoOffsetsFifteenTimesAboutTheCamera) {
    struct Case {
        uint32_t w, hh;
    };
    for (const Case c : {Case{384, 240}, Case{0x10000 + 100, 0xFFFF0000 + 60}}) {   // only the low halves count
        SCOPED_TRACE(testing::Message() << std::hex << c.w << " " << c.hh);
        configure();
        h.write32(0x80153000, 0x12345678);
        EXPECT_EQ(h.call(kSetUp, {0x80153000, c.w, c.hh}), 1u);
        EXPECT_EQ(h.read32(gv_ss_ring_ready), 1u);
        EXPECT_EQ(h.read32(gv_ss_ring_color), 0x12345678u);

        const int64_t w = static_cast<int16_t>(c.w), hh = static_cast<int16_t>(c.hh);
        const auto roots = h.calls_to(res_sqrt);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0].arg(0), static_cast<uint32_t>(w * w + hh * hh));
        const int64_t ax = static_cast<int16_t>((hh * 300) >> 13);
        const int64_t bx = static_cast<int16_t>(c.hh + (roots[0].v0 >> 1));
        EXPECT_EQ(h.calls_to(res_rotate_matrix_x).at(0).arg(0), 273u);

        // R: the base matrix turned by 273 about x (left in the set-up's frame); step k uses
        // camera x R^(k+1).
        const M3 r = read_m3(kDefaultStackTop - 136 + 64);
        EXPECT_NE(r[1][2], 0);
        M3 m = {{{3547, -2048, 0}, {2048, 3547, 0}, {0, 0, 4096}}};
        for (uint32_t k = 0; k < 15; ++k) {
            SCOPED_TRACE(k);
            m = mul(m, r);
            for (int ring = 0; ring < 2; ++ring) {
                const int64_t x = ring == 0 ? ax : bx;
                const uint32_t at = (ring == 0 ? gv_ss_ring_inner : gv_ss_ring_outer) + 8 * k;
                EXPECT_EQ(static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(((m[0][0] * x) >> 12) + 100)) << ring;
                EXPECT_EQ(static_cast<int16_t>(h.read16(at + 2)), static_cast<int16_t>(((m[1][0] * x) >> 12) + 200)) << ring;
                EXPECT_EQ(h.read16(at + 4), 0u);
                EXPECT_EQ(h.read16(at + 6), 0x5A5Au);   // not written
            }
        }
        EXPECT_EQ(h.calls_to(res_mul_matrix_b).size(), 15u);
        EXPECT_EQ(h.calls_to(res_transform_point_b).size(), 30u);
        EXPECT_EQ(h.calls_to(res_load_translation).size(), 1u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(RingMask, BuilderDrawsAClosedBandOfFifteenPolygons) {
    // Rings as a set-up left them: inner offset k = (k, -k), outer offset k = (1000 + k, 30000).
    h.write32(gv_ss_ring_ready, 1);
    h.write32(gv_ss_ring_color, 0x77102030);          // code byte 0x77: replaced
    for (uint32_t k = 0; k < 15; ++k) {
        h.write16(gv_ss_ring_inner + 8 * k, k);
        h.write16(gv_ss_ring_inner + 8 * k + 2, static_cast<uint32_t>(-static_cast<int32_t>(k)));
        h.write16(gv_ss_ring_outer + 8 * k, 1000 + k);
        h.write16(gv_ss_ring_outer + 8 * k + 2, 30000);
    }
    h.write16(kCentre, 192);
    h.write16(kCentre + 2, 5000);
    h.write32(kEntry, 0x04ABCDEF);
    EXPECT_EQ(h.call(kBuild, {kEntry, kPackets, kCentre, 0x99}), kPackets + 360);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_combine_point_lists}));
    const auto comb = h.calls_to(res_combine_point_lists)[0];
    EXPECT_EQ((std::vector<uint32_t>{comb.arg(0), comb.arg(1), comb.arg(2), comb.arg(3)}),
              (std::vector<uint32_t>{gv_ss_ring_base, gv_ss_ring_inner, 15, 0x99}));
    EXPECT_EQ(h.read8(gv_ss_ring_color + 3), 0x29u);

    // The chain from the entry: polygon 14 first, polygon 0 last, then the entry's old link.
    uint32_t link = h.read32(kEntry);
    EXPECT_EQ(link >> 24, 0x04u);
    for (int k = 14; k >= 0; --k) {
        SCOPED_TRACE(k);
        const uint32_t p = kPackets + 24 * static_cast<uint32_t>(k);
        EXPECT_EQ(link & 0xFFFFFF, p & 0xFFFFFF);
        const uint32_t tag = h.read32(p);
        EXPECT_EQ(tag >> 24, 5u);
        link = tag;
        EXPECT_EQ(h.read32(p + 4), 0x29102030u);
        const uint32_t n = (static_cast<uint32_t>(k) + 1) % 15, kk = static_cast<uint32_t>(k);
        auto inner = [](uint32_t i) { return (192 + i) | ((5000 - i) & 0xFFFF) << 16; };
        EXPECT_EQ(h.read32(p + 8), inner(n));
        EXPECT_EQ(h.read32(p + 12), inner(kk));
        EXPECT_EQ(static_cast<int16_t>(h.read16(p + 16)), static_cast<int16_t>(1192 + n));
        EXPECT_EQ(static_cast<int16_t>(h.read16(p + 18)), static_cast<int16_t>(35000));   // wraps past s16
        EXPECT_EQ(static_cast<int16_t>(h.read16(p + 20)), static_cast<int16_t>(1192 + kk));
        EXPECT_EQ(static_cast<int16_t>(h.read16(p + 22)), static_cast<int16_t>(35000));
    }
    EXPECT_EQ(link & 0xFFFFFF, 0xABCDEFu);
    for (uint32_t k = 0; k < 15; ++k) EXPECT_EQ(h.read32(gv_ss_ring_base + 8 * k + 4), 0x5A5A5A5Au);

    // A second call makes no set-up either.
    h.clear_records();
    h.call(kBuild, {kEntry, kPackets + 400, kCentre, 0});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_combine_point_lists}));
}

TEST_F(RingMask, FirstBuildComputesTheRingsForABlackBandOnTheScreen) {
    h.write32(gv_ss_ring_color, 0xFFFFFFFF);
    h.write16(kCentre, 100);
    h.write16(kCentre + 2, 50);
    h.call(kBuild, {kEntry, kPackets, kCentre, 0});
    const auto setups = h.calls_to(kSetUp);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].arg(1), 384u);
    EXPECT_EQ(setups[0].arg(2), 240u);
    EXPECT_EQ(h.calls_to(res_memset).at(0).arg(0), setups[0].arg(0));
    EXPECT_EQ(h.calls_to(res_sqrt).at(0).arg(0), 205056u);
    EXPECT_EQ(h.read32(gv_ss_ring_color), 0x29000000u);
    EXPECT_EQ(h.read32(gv_ss_ring_ready), 1u);
    EXPECT_EQ(h.read32(kPackets + 4), 0x29000000u);
    EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
}

}  // namespace
