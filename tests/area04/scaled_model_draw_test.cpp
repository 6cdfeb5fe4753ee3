// area04's scaled model-record renderer: one entry of the 112-byte model records at 0x80144190
// drawn with its vector's rotation and a uniform scale in sixteenths into the ordering table
// of the buffer being built; a culled record is skipped untouched. Also area09's copy over its
// shot model at 0x80141240 (each carrier loaded alone, one table of cases over both).
#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/area04/bouncer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/area/model_record_checks.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kOtBuffer0 = 0x800EC3D0;
constexpr uint32_t kOtBuffer1 = 0x800F0448;
constexpr uint32_t kMatrix = 0x801C8000;
constexpr uint32_t kScaleVector = kDefaultStackTop - 48 + 16;   // the routine's frame

struct Carrier {
    const char* module;
    uint32_t draw, models;
};

const Carrier kCarriers[] = {{"area04", scaled_model_draw, ov_model_records}, {"area09", 0x80140024, 0x80141240}};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

class ScaledModelDraw : public HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path(GetParam().module));
        draw = GetParam().draw;
        svc = install_actor_services(h);
        h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
    }
    uint32_t record(uint32_t i) const { return GetParam().models + model_record_size * i; }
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
    uint32_t draw = 0;
};

INSTANTIATE_TEST_SUITE_P(Carriers, ScaledModelDraw, testing::ValuesIn(kCarriers), areatest::module_name<Carrier>);

TEST_P(ScaledModelDraw, ExportsItsReturnPoints) {
    std::vector<uint32_t> wrappers;
    for (uint32_t d : {0x3Cu, 0x5Cu, 0x68u, 0x74u, 0x7Cu, 0xB4u}) wrappers.push_back(draw + d);
    expect_exports(*mod, {draw, wrappers});
}

// The record's rotation (about y toward its vector) scaled by a1 / 16 in every column.
TEST_P(ScaledModelDraw, DrawsTheIndexedRecordScaledIntoTheCurrentBuffer) {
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
        h.call(draw, {c.index, c.scale});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled, res_make_model_matrix, res_scale_matrix,
                                                             res_prepare_model, res_update_model, res_draw_model}));
        areatest::expect_model_record_drawn(h, *svc, rec, kMatrix, c.ot);
        expect_calls(h.calls_to(res_scale_matrix), {{res_scale_matrix, {kMatrix, kScaleVector}}});
        for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read32(kScaleVector + 4 * k), c.scale * 256) << k;
        const MatrixValue m = read_matrix(h, kMatrix);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k], c.m[k]) << k;
        EXPECT_EQ(m.t[0], 11) << "the translation is left";
        EXPECT_EQ(h.reg(reg::s0), 0x50u);
        EXPECT_EQ(h.reg(reg::s1), 0x51u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(ScaledModelDraw, ACulledRecordMakesTheVisibilityTestAloneAndKeepsItsMatrix) {
    place(0, 4096, 0);
    svc->answer(res_test_point_culled, {1});
    h.write32(record(0) + model_rec::pos, 0x1000);
    h.call(draw, {0, 3});
    areatest::expect_model_record_culled(h, *svc, 0x1000);
    const MatrixValue m = read_matrix(h, kMatrix);
    EXPECT_EQ(m.m[0], 1);
    EXPECT_EQ(m.m[8], 9);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The buffer index is read after the update: a buffer swap the update makes sends the draw to
// the new buffer's table.
TEST_P(ScaledModelDraw, TheBufferIsTheOneCurrentAfterTheUpdate) {
    place(0, 0, 4096);
    h.write32(gv_main + main_rec::buf_index, 0);
    h.stand_in(res_update_model, [](Host& host) { host.write32(gv_main + main_rec::buf_index, 1); }, "res_update_model");
    h.call(draw, {0, 3});
    ASSERT_EQ(svc->model_draws.size(), 1u);
    EXPECT_EQ(svc->model_draws[0].ot, kOtBuffer1);
}

}  // namespace
