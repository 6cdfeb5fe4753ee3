// The host's recorded stand-ins for the resident model routines
// (host/resident/model_draw_services.h), res_scale_matrix_b beside the 3D stand-ins, and
// shaded lines in the packet decoder.
#include <gtest/gtest.h>

#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/model_draw_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

constexpr uint32_t kVec = 0x80180000, kMatrix = 0x80180020, kScale = 0x80180040, kPacket = 0x80180100;

MatrixValue rows(std::vector<int16_t> m) {
    MatrixValue v;
    for (size_t i = 0; i < 9; ++i) v.m[i] = m[i];
    return v;
}

TEST_F(HostTest, ScaleMatrixBScalesRowsWhereScaleMatrixScalesColumns) {
    install_3d_services(h);
    struct Case {
        uint32_t pc;
        std::vector<int16_t> want;
    };
    const Case cases[] = {
        {res_scale_matrix_b, {2048, 4096, 6144, 4096, 5120, 6144, -7, 0, 0}},
        {res_scale_matrix, {2048, 8192, 0, 2048, 5120, 0, -2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(h.name_of(c.pc));
        MatrixValue m = rows({1024, 2048, 3072, 1024, 1280, 1536, -1, 0, 0});
        m.t[0] = 5;
        m.t[1] = -6;
        m.t[2] = 7;
        write_matrix(h, kMatrix, m);
        h.write32(kScale, 8192);        // 2.0, 4.0, 0 (rows or columns 0, 1, 2)
        h.write32(kScale + 4, 16384);
        h.write32(kScale + 8, 0);
        if (c.pc == res_scale_matrix_b) h.write32(kScale + 8, 28672);   // 7.0 for the third row
        EXPECT_EQ(h.call(c.pc, {kMatrix, kScale}), kMatrix);
        const MatrixValue got = read_matrix(h, kMatrix);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(got.m[i], c.want[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(got.t[0], 5);
        EXPECT_EQ(got.t[1], -6);
        EXPECT_EQ(got.t[2], 7);
    }
}

TEST_F(HostTest, ModelMatrixBTurnsAboutYTowardTheDirectionAndIsRecorded) {
    auto s = install_model_draw_services(h);
    struct Case {
        int16_t dir[3];
        int16_t c, sn;
    };
    const Case cases[] = {
        {{0, 0, 4096}, 4096, 0},
        {{4096, 0, 0}, 0, 4096},
        {{-300, 999, -400}, -3276, -2457},   // y plays no part; truncated toward zero
        {{0, 77, 0}, 4096, 0},               // no horizontal part: the identity
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 3; ++i) h.write16(kVec + 2 * i, static_cast<uint16_t>(c.dir[i]));
        MatrixValue before = rows({9, 9, 9, 9, 9, 9, 9, 9, 9});
        before.t[2] = 1234;
        write_matrix(h, kMatrix, before);
        EXPECT_EQ(h.call(res_make_model_matrix_b, {kVec, kMatrix}), kMatrix);
        const MatrixValue got = read_matrix(h, kMatrix);
        const std::vector<int16_t> want = {c.c, 0, c.sn, 0, 4096, 0, static_cast<int16_t>(-c.sn), 0, c.c};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(got.m[i], want[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(got.t[2], 1234) << "the translation is left";
        const auto& rec = s->model_matrices.back();
        EXPECT_EQ(rec.matrix, kMatrix);
        EXPECT_EQ(rec.dir[0], c.dir[0]);
        EXPECT_EQ(rec.dir[1], c.dir[1]);
        EXPECT_EQ(rec.dir[2], c.dir[2]);
    }
}

TEST_F(HostTest, ModelDrawsRecordWhatTheyWereHandedAtTheCall) {
    auto s = install_model_draw_services(h);
    h.write32(gv_main + main_rec::frame_count, 41);
    MatrixValue m = rows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    m.t[1] = -200;
    write_matrix(h, kMatrix, m);
    for (uint32_t i = 0; i < 4; ++i) h.write16(kVec + 2 * i, static_cast<uint16_t>(10 * i + 1));
    h.clear_records();
    h.call(res_reset_scene, {0});
    h.call(res_process_scene_models);
    h.call(res_bind_model_data, {0x80138D00, 0x80154100});
    h.call(res_make_draw_matrix, {0x800EC0D0, kMatrix, gv_model_view});
    h.call(res_draw_model_b, {0x800EC3D0, gv_model_view, 0x800EC0D0});
    h.call(res_draw_with_matrix_a, {kMatrix, 0x555, 0});
    h.call(res_draw_with_matrix_b, {kMatrix, kMatrix, kVec, 41 * 128});
    EXPECT_TRUE(h.writes().empty()) << "the recorders write nothing";
    write_matrix(h, kMatrix, MatrixValue{});   // later changes do not reach the records

    EXPECT_EQ(s->resets, (std::vector<uint32_t>{0}));
    EXPECT_EQ(s->scene_passes, (std::vector<uint32_t>{41}));
    ASSERT_EQ(s->binds.size(), 1u);
    EXPECT_EQ(s->binds[0].record, 0x80138D00u);
    EXPECT_EQ(s->binds[0].data, 0x80154100u);
    ASSERT_EQ(s->draw_matrices.size(), 1u);
    EXPECT_EQ(s->draw_matrices[0].record, 0x800EC0D0u);
    EXPECT_EQ(s->draw_matrices[0].view, gv_model_view);
    EXPECT_EQ(s->draw_matrices[0].m.m[8], 9);
    EXPECT_EQ(s->draw_matrices[0].m.t[1], -200);
    ASSERT_EQ(s->draws.size(), 1u);
    EXPECT_EQ(s->draws[0].ot, 0x800EC3D0u);
    EXPECT_EQ(s->draws[0].record, 0x800EC0D0u);
    EXPECT_EQ(s->draws[0].frame, 41u);
    ASSERT_EQ(s->draws_a.size(), 1u);
    EXPECT_EQ(s->draws_a[0].args[1], 0x555u);
    EXPECT_EQ(s->draws_a[0].m.m[0], 1);
    ASSERT_EQ(s->draws_b.size(), 1u);
    EXPECT_EQ(s->draws_b[0].args[3], 41u * 128);
    EXPECT_EQ(s->draws_b[0].m.t[1], -200);
    EXPECT_EQ(std::vector<int16_t>(s->draws_b[0].vec, s->draws_b[0].vec + 4), (std::vector<int16_t>{1, 11, 21, 31}));
}

TEST_F(HostTest, ShadedLinesAreDecodedWithTheirTwoEnds) {
    h.write32(kPacket, 0x04FFFFFF);
    h.write32(kPacket + 4, 0x52202020);
    h.write32(kPacket + 8, (7u << 16) | 0);
    h.write32(kPacket + 12, 0x00101010);
    h.write32(kPacket + 16, (7u << 16) | 384);
    const auto p = decode_packet(h, kPacket);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].kind, GpuPrim::Kind::ShadedLine);
    EXPECT_TRUE(p[0].semi_transparent);
    ASSERT_EQ(p[0].v.size(), 2u);
    EXPECT_EQ(p[0].v[0].x, 0);
    EXPECT_EQ(p[0].v[0].y, 7);
    EXPECT_EQ(p[0].v[0].color, 0x202020u);
    EXPECT_EQ(p[0].v[1].x, 384);
    EXPECT_EQ(p[0].v[1].color, 0x101010u);
    EXPECT_EQ(to_string(p[0]), "line 52 (0,7 202020) (384,7 101010)");
}

}  // namespace
}  // namespace psxhost
