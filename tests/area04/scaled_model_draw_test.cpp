// area04's scaled model-record renderer: one entry of the 112-byte model records at 0x80144190
// drawn with its vector's rotation and a uniform scale in sixteenths into the ordering table
// of the buffer being built; a culled record is skipped untouched.
#include <cstdint>
#include <vector>

#include "guest/area04/bouncer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kOtBuffer0 = 0x800EC3D0;
constexpr uint32_t kOtBuffer1 = 0x800F0448;
constexpr uint32_t kMatrix = 0x801C8000;
constexpr uint32_t kScaleVector = kDefaultStackTop - 48 + 16;   // the routine's frame

class ScaledModelDraw : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path("area04"));
        svc = install_actor_services(h);
        h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
    }
    uint32_t record(uint32_t i) const { return ov_model_records + model_record_size * i; }
    void place(uint32_t i, int16_t dx, int16_t dz) {
        const uint32_t rec = record(i);
        write_matrix(h, kMatrix, MatrixValue{{1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 12, 13}});
        h.write32(rec + model_rec::matrix, kMatrix);
        h.write16(rec + model_rec::dir, static_cast<uint16_t>(dx));
        h.write16(rec + model_rec::dir + 2, 0);
        h.write16(rec + model_rec::dir + 4, static_cast<uint16_t>(dz));
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

TEST_F(ScaledModelDraw, ExportsItsReturnPoints) {
    expect_exports(*mod, {scaled_model_draw, {0x80140974, 0x80140994, 0x801409A0, 0x801409AC, 0x801409B4, 0x801409EC}});
}

// The record's rotation (about y toward its vector) scaled by a1 / 16 in every column.
TEST_F(ScaledModelDraw, DrawsTheIndexedRecordScaledIntoTheCurrentBuffer) {
    struct Case {
        uint32_t index, scale, buf_index, ot;
        int16_t dx, dz;
        int16_t m[9];
    };
    const Case cases[] = {
        {0, 3, 0, kOtBuffer0, 0, 4096, {768, 0, 0, 0, 768, 0, 0, 0, 768}},
        {0, 16, 1, kOtBuffer1, 4096, 0, {0, 0, 4096, 0, 4096, 0, -4096, 0, 0}},
        {2, 8, 1, kOtBuffer1, 0, 4096, {2048, 0, 0, 0, 2048, 0, 0, 0, 2048}},
        {1, 0, 0, kOtBuffer0, 0, 4096, {0, 0, 0, 0, 0, 0, 0, 0, 0}},   // zero scale: still drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.index << " scale " << c.scale);
        h.clear_records();
        svc->model_draws.clear();
        svc->scene_draw->prepared.clear();
        svc->scene_draw->updated.clear();
        const uint32_t rec = record(c.index);
        place(c.index, c.dx, c.dz);
        h.write32(gv_main + main_rec::buf_index, c.buf_index);
        h.set_reg(reg::s0, 0x50);
        h.set_reg(reg::s1, 0x51);
        h.call(scaled_model_draw, {c.index, c.scale});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled, res_make_model_matrix, res_scale_matrix,
                                                             res_prepare_model, res_update_model, res_draw_model}));
        expect_calls(h.calls_to(res_test_point_culled), {{res_test_point_culled, {rec + model_rec::pos, 0, 0}}});
        expect_calls(h.calls_to(res_make_model_matrix), {{res_make_model_matrix, {rec + model_rec::dir, kMatrix}}});
        expect_calls(h.calls_to(res_scale_matrix), {{res_scale_matrix, {kMatrix, kScaleVector}}});
        for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read32(kScaleVector + 4 * k), c.scale * 256) << k;
        const MatrixValue m = read_matrix(h, kMatrix);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k], c.m[k]) << k;
        EXPECT_EQ(m.t[0], 11) << "the translation is left";
        ASSERT_EQ(svc->scene_draw->prepared.size(), 1u);
        EXPECT_EQ(svc->scene_draw->prepared[0].record, rec);
        EXPECT_EQ(svc->scene_draw->prepared[0].mode, 3u);
        EXPECT_EQ(svc->scene_draw->updated, (std::vector<uint32_t>{rec}));
        ASSERT_EQ(svc->model_draws.size(), 1u);
        EXPECT_EQ(svc->model_draws[0].ot, c.ot);
        EXPECT_EQ(svc->model_draws[0].view, gv_model_view);
        EXPECT_EQ(svc->model_draws[0].record, rec);
        EXPECT_EQ(h.reg(reg::s0), 0x50u);
        EXPECT_EQ(h.reg(reg::s1), 0x51u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(ScaledModelDraw, ACulledRecordMakesTheVisibilityTestAloneAndKeepsItsMatrix) {
    place(0, 4096, 0);
    svc->answer(res_test_point_culled, {1});
    h.write32(record(0) + model_rec::pos, 0x1000);
    h.call(scaled_model_draw, {0, 3});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled}));
    const auto culled = svc->of(res_test_point_culled);
    ASSERT_EQ(culled.size(), 1u);
    EXPECT_EQ(culled[0].points[0].x, 0x1000);
    const MatrixValue m = read_matrix(h, kMatrix);
    EXPECT_EQ(m.m[0], 1);
    EXPECT_EQ(m.m[8], 9);
    EXPECT_TRUE(svc->model_draws.empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The buffer index is read after the update: a buffer swap the update makes sends the draw to
// the new buffer's table.
TEST_F(ScaledModelDraw, TheBufferIsTheOneCurrentAfterTheUpdate) {
    place(0, 0, 4096);
    h.write32(gv_main + main_rec::buf_index, 0);
    h.stand_in(res_update_model, [](Host& host) { host.write32(gv_main + main_rec::buf_index, 1); }, "res_update_model");
    h.call(scaled_model_draw, {0, 3});
    ASSERT_EQ(svc->model_draws.size(), 1u);
    EXPECT_EQ(svc->model_draws[0].ot, kOtBuffer1);
}

}  // namespace
