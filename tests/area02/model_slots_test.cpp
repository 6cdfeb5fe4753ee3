// area02's extra model slots: the set-up that binds a model_rec to a model and places it on
// a source actor, and the draw of one record of gv_extra_models by index; in area02 and in
// area12's copy 0x2134 bytes lower over its own records, each module loaded alone.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area02/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/area/model_record_checks.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kSource = 0x80150000;   // an actor_rec-shaped source
constexpr uint32_t kOtBuffer0 = 0x800EC3D0;
constexpr uint32_t kOtBuffer1 = 0x800F0448;

struct SlotCarrier {
    const char* module;
    uint32_t setup, draw, models;
    std::vector<uint32_t> setup_wrappers, draw_wrappers;
};
const SlotCarrier kSlotCarriers[] = {
    {"area02", extra_model_setup, extra_model_draw, gv_extra_models, {0x8013F4DC, 0x8013F4E8},
     {0x8013F584, 0x8013F598, 0x8013F5A4, 0x8013F5AC, 0x8013F5E4}},
    {"area12", 0x8013D37C, 0x8013D41C, 0x80141788, {0x8013D3A8, 0x8013D3B4},
     {0x8013D450, 0x8013D464, 0x8013D470, 0x8013D478, 0x8013D4B0}},
};
std::string carrier_name(const testing::TestParamInfo<SlotCarrier>& info) { return info.param.module; }

class ModelSlots : public HostTest, public testing::WithParamInterface<SlotCarrier> {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path(GetParam().module));
        svc = install_actor_services(h);
    }
    uint32_t record(unsigned i) const { return GetParam().models + extra_model_size * i; }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

TEST_P(ModelSlots, ExportsTheirReturnPoints) {
    for (const ExportedRoutine& r : {ExportedRoutine{GetParam().setup, GetParam().setup_wrappers},
                                     ExportedRoutine{GetParam().draw, GetParam().draw_wrappers}}) {
        expect_exports(*mod, r);
        expect_refusals(h, r);
    }
}

TEST_P(ModelSlots, SetUpBindsTheModelAndTakesTheSourcesVectorAndPosition) {
    const uint32_t rec = record(2);
    EXPECT_EQ(areatest::check_model_slot_setup(h, GetParam().setup, kSource, rec, 0xB4), 0x7FFFFFFFu)
        << "v0: the source's z word";
}

TEST_P(ModelSlots, DrawTakesTheRecordByIndexAndTheBufferBeingBuilt) {
    struct Case {
        uint32_t index, buf_index, ot;
    };
    const Case cases[] = {{0, 0, kOtBuffer0}, {1, 1, kOtBuffer1}, {3, 0, kOtBuffer0}, {2, 1, kOtBuffer1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.index << " buffer " << c.buf_index);
        h.clear_records();
        svc->model_draws.clear();
        svc->scene_draw->prepared.clear();
        svc->scene_draw->updated.clear();
        const uint32_t rec = record(c.index);
        h.write32(gv_main + main_rec::buf_index, c.buf_index);
        h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
        h.write32(rec + model_rec::matrix, 0x801C8000);
        h.write16(rec + model_rec::dir, 0);
        h.write16(rec + model_rec::dir + 4, 4096);
        h.set_reg(reg::s0, 0x77);
        h.call(GetParam().draw, {c.index});
        areatest::expect_model_record_drawn(h, *svc, rec, 0x801C8000, c.ot);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled, res_make_model_matrix,
                                                             res_prepare_model, res_update_model, res_draw_model}));
        EXPECT_EQ(h.reg(reg::s0), 0x77u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(ModelSlots, ACulledRecordMakesTheVisibilityTestAlone) {
    svc->answer(res_test_point_culled, {1});
    h.write32(record(1) + model_rec::pos, 0x1000);
    EXPECT_EQ(h.call(GetParam().draw, {1}), 1u) << "v0: the culling result";
    areatest::expect_model_record_culled(h, *svc, 0x1000);
}

INSTANTIATE_TEST_SUITE_P(Carriers, ModelSlots, testing::ValuesIn(kSlotCarriers), carrier_name);

}  // namespace
