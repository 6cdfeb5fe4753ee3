// The variant's turning object (0x801380D8) run from the intermission module in the
// reference host: the view matrix copied from the camera, the object matrix turned from the
// base matrix by the frame counter, and the object each variant draws with the matrix it
// hands on. The expected matrices are made by the same resident stand-ins, called here on a
// matrix of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw_fixture.h"

namespace {

using namespace imtest;

constexpr uint32_t variant_object = 0x801380D8;
constexpr uint32_t kFrame = kDefaultStackTop - 120;
constexpr uint32_t kM = kFrame + 16, kCopy = kFrame + 56, kS = kFrame + 64;
constexpr uint32_t kScratch = 0x80103000, kScratchS = 0x80103020, kAngles = 0x80103040;
constexpr uint32_t record(uint32_t k) { return gv_object_models + 16 * k; }

MatrixValue camera_values() {
    MatrixValue m;
    const int16_t v[9] = {4000, -300, 120, 250, 3900, -800, -100, 790, 3950};
    for (int i = 0; i < 9; ++i) m.m[i] = v[i];
    m.t[0] = 11;
    m.t[1] = -22;
    m.t[2] = 33;
    return m;
}
MatrixValue base_values() {
    MatrixValue m;
    const int16_t v[9] = {4096, 0, 0, 0, 3547, -2048, 0, 2048, 3547};
    for (int i = 0; i < 9; ++i) m.m[i] = v[i];
    m.t[0] = 999;
    m.t[1] = 999;
    m.t[2] = 999;
    return m;
}

bool same(const MatrixValue& a, const MatrixValue& b) {
    for (int i = 0; i < 9; ++i)
        if (a.m[i] != b.m[i]) return false;
    for (int i = 0; i < 3; ++i)
        if (a.t[i] != b.t[i]) return false;
    return true;
}

class VariantObject : public DrawTest {
protected:
    void reset() override {
        DrawTest::reset();
        write_matrix(h, gv_camera_matrix, camera_values());
        write_matrix(h, gv_base_matrix, base_values());
        MatrixValue junk;
        junk.m[4] = -7;
        junk.t[1] = 12345;
        write_matrix(h, gv_view_matrix, junk);
    }
    void run(uint32_t variant, uint32_t frame_count, uint32_t buffer = 0) {
        h.write32(R(inter_rec::variant), variant);
        h.write32(kFrameCount, frame_count);
        h.write32(kBufIndex, buffer);
        h.clear_records();
        h.call(variant_object, {0x1111, 0x2222, 0x3333, 0x4444});
    }
    // M: the base matrix turned by the tilt and by frame_count * 16, with a translation.
    MatrixValue turned(uint32_t frame_count, int32_t x, int32_t y, int32_t z) {
        MatrixValue m = base_values();
        write_matrix(h, kScratch, m);
        h.call(res_rotate_matrix_x, {0x8C8, kScratch});
        h.call(res_rotate_matrix_y, {frame_count * 16, kScratch});
        m = read_matrix(h, kScratch);
        m.t[0] = x;
        m.t[1] = y;
        m.t[2] = z;
        return m;
    }
};

TEST_F(VariantObject, EachVariantDrawsItsObjectWithItsMatrix) {
    struct Case {
        uint32_t variant, frame_count, buffer;
    };
    const Case cases[] = {
        {3, 0, 0}, {4, 256, 1}, {6, 37, 0}, {8, 1000, 1}, {0, 5, 0}, {9, 5, 0},
        {7, 0, 0}, {7, 300, 1}, {2, 0, 0}, {2, 77, 1}, {5, 0, 0}, {5, 123, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " frame " << c.frame_count);
        reset();
        run(c.variant, c.frame_count, c.buffer);
        const uint32_t ot = ot_entry(c.buffer, 0);

        // The view is the camera's, written before any call.
        EXPECT_TRUE(same(read_matrix(h, gv_view_matrix), camera_values()));
        const auto view_writes = h.writes_in(gv_view_matrix, gv_view_matrix + 32);
        ASSERT_EQ(view_writes.size(), 8u);
        EXPECT_LT(view_writes.back().seq, h.calls().front().seq);

        const auto rx = h.calls_to(res_rotate_matrix_x), ry = h.calls_to(res_rotate_matrix_y);
        ASSERT_EQ(rx.size(), 1u);
        ASSERT_EQ(ry.size(), 1u);
        EXPECT_EQ(rx[0].arg(0), 0x8C8u);
        EXPECT_EQ(rx[0].arg(1), kM);
        EXPECT_EQ(ry[0].arg(0), c.frame_count * 16);
        EXPECT_EQ(ry[0].arg(1), kM);

        if (c.variant == 2) {
            EXPECT_TRUE(models->draws.empty());
            ASSERT_EQ(models->draws_b.size(), 1u);
            const auto& d = models->draws_b[0];
            EXPECT_EQ(d.args[0], kM);
            EXPECT_EQ(d.args[1], kM);
            EXPECT_EQ(d.args[2], kCopy);
            EXPECT_EQ(d.args[3], c.frame_count * 128);
            EXPECT_TRUE(same(d.m, turned(c.frame_count, 64, 86, 512)));
            const uint32_t t = c.frame_count * 64;
            const auto sn = static_cast<int16_t>(h.call(res_sin, {t})), cs = static_cast<int16_t>(h.call(res_cos, {t}));
            EXPECT_EQ(d.vec[0], sn);
            EXPECT_EQ(d.vec[1], 0);
            EXPECT_EQ(d.vec[2], cs);
            EXPECT_EQ(d.vec[3], 0);
            const auto clear = h.calls_to(res_memset);
            ASSERT_EQ(clear.size(), 1u);
            EXPECT_EQ(clear[0].arg(0), kFrame + 48);
            EXPECT_EQ(clear[0].arg(1), 0u);
            EXPECT_EQ(clear[0].arg(2), 8u);
            EXPECT_EQ(h.calls_to(res_sin)[0].arg(0), t);
        } else if (c.variant == 5) {
            EXPECT_TRUE(models->draws.empty());
            ASSERT_EQ(models->draws_a.size(), 1u);
            const auto& d = models->draws_a[0];
            EXPECT_EQ(d.args[0], kS);
            EXPECT_EQ(d.args[1], 0x555u);
            EXPECT_EQ(d.args[2], 0u);
            // S = M x a quarter turn about the first axis, translation (0, -200, 0).
            write_matrix(h, kScratch, turned(c.frame_count, 64, 16, 328));
            h.call(res_make_identity_matrix, {kScratchS});
            h.write32(kScratchS + matrix_rec::t + 4, static_cast<uint32_t>(-200));
            h.write16(kAngles, 0x400);
            h.write16(kAngles + 2, 0);
            h.write16(kAngles + 4, 0);
            h.call(res_make_rot_matrix, {kAngles, kScratchS});
            h.call(res_mul_matrix, {kScratch, kScratchS, kScratchS});
            EXPECT_TRUE(same(d.m, read_matrix(h, kScratchS)));
            EXPECT_EQ(d.m.t[1], -200);
            const auto mul = h.calls_to(res_mul_matrix);
            ASSERT_GE(mul.size(), 1u);
            EXPECT_EQ(mul[0].arg(0), kM);
            EXPECT_EQ(mul[0].arg(1), kS);
            EXPECT_EQ(mul[0].arg(2), kS);
        } else {
            EXPECT_TRUE(models->draws_a.empty());
            EXPECT_TRUE(models->draws_b.empty());
            std::vector<uint32_t> records;
            std::vector<MatrixValue> matrices;
            if (c.variant == 7) {
                records = {record(7), record(11)};
                MatrixValue second = turned(c.frame_count, 128, 80, 512);
                write_matrix(h, kScratch, second);
                h.call(res_rotate_matrix_z, {0x800, kScratch});
                second = read_matrix(h, kScratch);
                matrices = {turned(c.frame_count, 64, 16, 512), second};
            } else {
                records = {record(c.variant)};
                matrices = {turned(c.frame_count, 64, 16, 328)};
            }
            ASSERT_EQ(models->draw_matrices.size(), records.size());
            ASSERT_EQ(models->draws.size(), records.size());
            for (size_t i = 0; i < records.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(models->draw_matrices[i].record, records[i]);
                EXPECT_EQ(models->draw_matrices[i].matrix, kM);
                EXPECT_EQ(models->draw_matrices[i].view, gv_model_view);
                EXPECT_TRUE(same(models->draw_matrices[i].m, matrices[i]));
                EXPECT_EQ(models->draws[i].ot, ot);
                EXPECT_EQ(models->draws[i].view, gv_model_view);
                EXPECT_EQ(models->draws[i].record, records[i]);
            }
        }
    }
}

TEST_F(VariantObject, AFullTurnEvery256Frames) {
    run(3, 0);
    const MatrixValue at0 = models->draw_matrices.at(0).m;
    reset();
    *models = ModelDrawService{};
    run(3, 256);
    EXPECT_TRUE(same(models->draw_matrices.at(0).m, at0));
}

TEST_F(VariantObject, KeepsTheSavedRegisters) {
    for (uint32_t v : {2u, 5u, 7u, 4u}) {
        SCOPED_TRACE(v);
        reset();
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) h.set_reg(r, 0x6000 + r);
        run(v, 9);
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) EXPECT_EQ(h.reg(r), 0x6000 + r) << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
