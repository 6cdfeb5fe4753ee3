// The scene's packet builders run from the scenestream module in the reference host: the
// fade rectangle (0x80138354), the overlay-quad handler (0x801388F0) with its quad
// (0x80138980), and the captured-screen quads (0x801391C8).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "prims_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t fade_rect = 0x80138354;
constexpr uint32_t overlay_handler = 0x801388F0;
constexpr uint32_t overlay_quad = 0x80138980;
constexpr uint32_t capture_quads = 0x801391C8;
constexpr uint32_t kRecord = 0x80120000;
constexpr uint8_t kMarker = 0xCC;
constexpr uint32_t kOverlaySwitch = gv_main + main_rec::scene_byte_9753;

psxhost::Recorded<GpuPrim> at_entry(const std::vector<GpuPrim>& prims, int entry) {
    psxhost::Recorded<GpuPrim> out{"packets drawn at ordering-table entry " + std::to_string(entry)};
    for (const GpuPrim& p : prims) {
        if (p.ot_entry == entry) out.push_back(p);
    }
    return out;
}

class PacketBuilders : public ScenePrimsTest {
protected:
    void reset() override {
        ScenePrimsTest::reset();
        h.fill(kPackets, 0x200, kMarker);
    }
};

TEST_F(PacketBuilders, FadeRectangleCoversTheScreenAtEntry0InTheRecordsColourAndMode) {
    struct Case {
        uint8_t r, g, b, mode;
        uint32_t buffer;
        uint32_t draw_mode;
    };
    const Case cases[] = {
        {64, 64, 64, 2, 0, 0xE1000040},   // background minus colour
        {10, 20, 30, 7, 1, 0xE1000060},   // only bits 0-1 of the mode count
        {255, 0, 128, 0, 0, 0xE1000000},
        {1, 2, 3, 0xFC, 1, 0xE1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " buffer " << c.buffer);
        reset();
        h.write32(kBufIndex, c.buffer);
        h.write_bytes(kRecord, std::array<uint8_t, 4>{c.r, c.g, c.b, c.mode}.data(), 4);
        h.call(fade_rect, {0xDEAD0000, kRecord});
        EXPECT_EQ(h.read32(kPackets), 0x04000000u | kOtEnd) << "linked at entry 0, the end of the table";
        EXPECT_EQ(h.read32(kPackets + 4), c.draw_mode);
        EXPECT_EQ(h.read32(kPackets + 8), 0x63000000u | c.b << 16 | c.g << 8 | c.r);
        EXPECT_EQ(h.read32(kPackets + 12), 0u);
        EXPECT_EQ(h.read32(kPackets + 16), 240u << 16 | 384u);
        EXPECT_EQ(h.read8(kPackets + 20), kMarker);
        EXPECT_EQ(packet_ptr(), kPackets + 20);
        const auto prims = walk_frame(h, c.buffer);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0].ot_entry, 0);
        EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Rect);
        EXPECT_TRUE(prims[1].semi_transparent);
        EXPECT_EQ(prims[1].w, 384);
        EXPECT_EQ(prims[1].h, 240);
        EXPECT_TRUE(h.calls().empty()) << "a leaf";
    }
}

TEST_F(PacketBuilders, OverlayQuadIsDrawnOnlyWhileTheSceneByteIs7) {
    h.stand_in(
        res_memset, [](Host& host) { host.fill(host.arg(0), host.arg(2), 0); host.ret(host.arg(0)); }, "res_memset");
    for (uint8_t byte : {6, 7, 8}) {
        SCOPED_TRACE(static_cast<int>(byte));
        reset();
        h.write8(kOverlaySwitch, byte);
        const uint32_t payload = record(kRecord + 2, halfwords({111, 222, 333, 444}));
        h.call(overlay_handler, {kRecord + 2, payload});
        const auto cleared = h.calls_to(res_memset);
        ASSERT_EQ(cleared.size(), 1u);
        EXPECT_EQ(cleared[0].arg(0), kDefaultStackTop - 32 + 16);
        EXPECT_EQ(cleared[0].arg(1), 0u);
        EXPECT_EQ(cleared[0].arg(2), 8u);
        EXPECT_EQ(h.calls_to(overlay_quad).size(), byte == 7 ? 1u : 0u);
        EXPECT_EQ(packet_ptr(), kPackets + (byte == 7 ? 40u : 0u));
        EXPECT_EQ(drawn(0).size(), byte == 7 ? 1u : 0u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(PacketBuilders, OverlayQuadIsASemiTransparentTexturedQuadAtEntry1) {
    for (uint32_t buffer : {0u, 1u}) {
        SCOPED_TRACE(buffer);
        reset();
        h.write32(kBufIndex, buffer);
        h.call(overlay_quad);
        EXPECT_EQ(packet_ptr(), kPackets + 40);
        const auto prims = walk_frame(h, buffer);
        ASSERT_EQ(prims.size(), 1u);
        const GpuPrim& q = prims[0];
        EXPECT_EQ(q.ot_entry, 1);
        EXPECT_EQ(q.code, 0x2E);
        EXPECT_EQ(q.color, 0x808080u);
        const int xy[4][2] = {{220, 170}, {364, 170}, {220, 206}, {364, 206}};
        const int uv[4][2] = {{64, 192}, {255, 192}, {64, 239}, {255, 239}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(q.v[i].x, xy[i][0]);
            EXPECT_EQ(q.v[i].y, xy[i][1]);
            EXPECT_EQ(q.v[i].u, uv[i][0]);
            EXPECT_EQ(q.v[i].v, uv[i][1]);
        }
        EXPECT_EQ(q.clut, 0x3830);
        EXPECT_EQ(q.tpage, 0x002C);
        EXPECT_EQ(h.read16(kPackets + 30), 0xCCCCu) << "not written";
        EXPECT_EQ(h.read16(kPackets + 38), 0xCCCCu);
    }
}

// ---- captured-screen quads ----

constexpr uint32_t kCamera = gv_camera_matrix;
constexpr uint32_t kFrame = kDefaultStackTop - 144;      // the routine's frame
constexpr uint32_t kM = kFrame + 24;
constexpr uint32_t kV = kFrame + 56;

struct Mat {
    int16_t m[3][3];
};
Mat read_mat(Host& h, uint32_t a) {
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = static_cast<int16_t>(h.read16(a + 2 * (3 * i + j)));
    return r;
}
Mat mul(const Mat& a, const Mat& b) {
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int32_t s = 0;
            for (int k = 0; k < 3; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = static_cast<int16_t>(s >> 12);
        }
    return r;
}
std::array<int16_t, 3> transform(const Mat& a, const std::array<int16_t, 3>& v) {
    std::array<int16_t, 3> r{};
    for (int i = 0; i < 3; ++i) r[i] = static_cast<int16_t>((a.m[i][0] * v[0] + a.m[i][1] * v[1] + a.m[i][2] * v[2]) >> 12);
    return r;
}

class CapturedScreen : public PacketBuilders {
protected:
    void SetUp() override {
        PacketBuilders::SetUp();
        h.stand_in(
            res_memset, [](Host& host) { host.fill(host.arg(0), host.arg(2), 0); host.ret(host.arg(0)); },
            "res_memset");
        h.stand_in(
            res_mul_matrix_b,
            [this](Host& host) {
                product_of.push_back(read_mat(host, host.arg(1)));
                product_translation = {host.read32(host.arg(1) + 20), host.read32(host.arg(1) + 24),
                                       host.read32(host.arg(1) + 28)};
                const Mat c = mul(read_mat(host, host.arg(0)), read_mat(host, host.arg(1)));
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) host.write16(host.arg(2) + 2 * (3 * i + j), static_cast<uint16_t>(c.m[i][j]));
                host.ret(host.arg(2));
            },
            "res_mul_matrix_b");
        h.stand_in(
            res_apply_matrix,
            [](Host& host) {
                const Mat a = read_mat(host, host.arg(0));
                std::array<int16_t, 3> v;
                for (int i = 0; i < 3; ++i) v[i] = static_cast<int16_t>(host.read16(host.arg(1) + 2 * i));
                const auto r = transform(a, v);
                for (int i = 0; i < 3; ++i) host.write16(host.arg(2) + 2 * i, static_cast<uint16_t>(r[i]));
                host.ret(host.arg(2));
            },
            "res_apply_matrix");
        // Eight corners, each (x, y, z, 0x7777).
        for (int k = 0; k < 8; ++k) {
            corners[k] = {static_cast<int16_t>(-96 + 24 * k), static_cast<int16_t>(-60 + 10 * k), static_cast<int16_t>(k)};
            for (int i = 0; i < 3; ++i) h.write16(gv_ss_capture_verts + 8 * k + 2 * i, static_cast<uint16_t>(corners[k][i]));
            h.write16(gv_ss_capture_verts + 8 * k + 6, 0x7777);
        }
        set_camera({{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}});
        h.write16(ss_disp_env0 + disp_env_rec::y, 0);
        h.write16(ss_disp_env1 + disp_env_rec::y, 256);
    }
    void set_camera(const Mat& m) {
        camera = m;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) h.write16(kCamera + 2 * (3 * i + j), static_cast<uint16_t>(m.m[i][j]));
    }
    // Runs the handler with the payload word w.
    void run(uint32_t w) {
        h.write32(kRecord + 4, w);
        h.call(capture_quads, {kRecord, kRecord + 4});
    }
    // Where corner k lands for the scale s.
    std::pair<int16_t, int16_t> screen(int k, int16_t s) {
        const Mat scale{{{s, 0, 0}, {0, s, 0}, {0, 0, s}}};
        const auto v = transform(mul(camera, scale), corners[k]);
        return {static_cast<int16_t>(v[0] + 192), static_cast<int16_t>(v[1] + 120)};
    }

    std::array<std::array<int16_t, 3>, 8> corners{};
    Mat camera{};
    psxhost::Recorded<Mat> product_of{"the matrices handed to res_mul_matrix_b"};
    std::array<uint32_t, 3> product_translation{};
};

TEST_F(CapturedScreen, QuadsShowTheCornersScaledAndTurnedAboutTheScreenCentre) {
    struct Case {
        const char* what;
        uint32_t word;   // payload word: s in the low half
        Mat camera;
    };
    const Case cases[] = {
        {"scale 1, no turn", 0xABCD1000, {{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}}},
        {"scale 1/2, a quarter turn", 0x00000800, {{{0, -4096, 0}, {4096, 0, 0}, {0, 0, 4096}}}},
        {"scale 0: every corner at the centre", 0x12340000, {{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        product_of.clear();
        set_camera(c.camera);
        run(c.word);
        const int16_t s = static_cast<int16_t>(c.word);
        // M handed to the product: s on the diagonal, 0 elsewhere, its translation 0.
        ASSERT_EQ(product_of.size(), 1u);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(product_of[0].m[i][j], i == j ? s : 0);
        EXPECT_EQ(product_translation, (std::array<uint32_t, 3>{0, 0, 0}));
        const auto product = h.calls_to(res_mul_matrix_b);
        EXPECT_EQ(product[0].arg(0), kCamera);
        EXPECT_EQ(product[0].arg(1), kM);
        EXPECT_EQ(product[0].arg(2), kM);
        // Corners 3, 2, 1, 0, then 7, 6, 5, 4, each in place.
        std::vector<uint32_t> applied;
        for (const CallRecord& a : h.calls_to(res_apply_matrix)) {
            EXPECT_EQ(a.arg(0), kM);
            EXPECT_EQ(a.arg(2), a.arg(1));
            applied.push_back((a.arg(1) - kV) / 8);
        }
        EXPECT_EQ(applied, (std::vector<uint32_t>{3, 2, 1, 0, 7, 6, 5, 4}));

        EXPECT_EQ(packet_ptr(), kPackets + 104) << "two quads and the flat quad";
        const auto prims = at_entry(walk_frame(h, 0), 1);
        ASSERT_EQ(prims.size(), 3u);
        // Drawn: the flat quad, the second quad, the first.
        EXPECT_EQ(prims[0].packet, kPackets + 80);
        EXPECT_EQ(prims[0].words, (std::vector<uint32_t>{0x28010101, 0, 384, 240u << 16, 240u << 16 | 384}));
        const uint16_t pages[2] = {0x010D, 0x010A};
        const int uv[4][2] = {{0, 30}, {191, 30}, {0, 209}, {191, 209}};
        for (int q = 0; q < 2; ++q) {
            SCOPED_TRACE(q == 0 ? "second quad" : "first quad");
            const GpuPrim& p = prims[1 + q];
            const int first = q == 0 ? 4 : 0;
            EXPECT_EQ(p.packet, kPackets + (q == 0 ? 40u : 0u));
            EXPECT_EQ(p.code, 0x2D);
            EXPECT_EQ(p.color, 0xCCCCCCu) << "colour not written";
            EXPECT_EQ(p.clut, 0xCCCC) << "CLUT not written";
            EXPECT_EQ(p.tpage, pages[q]);
            for (int i = 0; i < 4; ++i) {
                const auto want = screen(first + i, s);
                EXPECT_EQ(p.v[i].x, want.first) << i;
                EXPECT_EQ(p.v[i].y, want.second) << i;
                EXPECT_EQ(p.v[i].u, uv[i][0]);
                EXPECT_EQ(p.v[i].v, uv[i][1]);
            }
        }
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(CapturedScreen, ScaleZeroPutsEveryCornerOnTheCentre) {
    run(0);
    for (uint32_t q : {0u, 40u})
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read32(kPackets + q + 8 + 8 * i), 120u << 16 | 192u);
}

TEST_F(CapturedScreen, PendingCaptureCopiesTheDisplayedPictureOnceAndIsDrawnFirst) {
    h.write32(kBufIndex, 1);
    h.write32(gv_ss_capture_pending, 1);
    // The display-area y is read before the first call: changing it in the first callee
    // must not move the capture.
    h.stand_in(
        res_memset,
        [](Host& host) {
            host.write16(ss_disp_env1 + disp_env_rec::y, 999);
            host.fill(host.arg(0), host.arg(2), 0);
            host.ret(host.arg(0));
        },
        "res_memset");
    run(0x1000);
    EXPECT_EQ(h.read32(gv_ss_capture_pending), 0u);
    EXPECT_EQ(packet_ptr(), kPackets + 128);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], (CopyCall{kPackets + 104, 0, 256, 384, 240, 640, 0}));
    std::vector<Drawn> first = drawn(1);
    EXPECT_EQ(first, (std::vector<Drawn>{{kPackets + 104, 1}, {kPackets + 80, 1}, {kPackets + 40, 1}, {kPackets, 1}}));

    // A second call of the same frame: no capture.
    copies.clear();
    run(0x1000);
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(packet_ptr(), kPackets + 128 + 104);
    EXPECT_EQ(drawn(1).size(), 7u);
}

}  // namespace
