// The three shot-library routines area04 carries of area02's (the extra model slot set-up, the
// floor test and the trail effect), each carrier loaded alone: one table of cases per routine
// over area02's own instance and area04's copy.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Carrier {
    const char* module;
    uint32_t model_setup, floor_test, trail_fx;
};

const Carrier kCarriers[] = {
    {"area02", 0x8013F4B0, 0x8013FA7C, 0x8013FAC0},
    {"area04", 0x80140898, 0x80140BC8, 0x80140C0C},
};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }
std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }

constexpr uint32_t kSource = 0x80150000;   // an actor_rec-shaped source
constexpr uint32_t kRecord = 0x80152000;   // a 112-byte model_rec
constexpr uint32_t kPoint = 0x80150400;    // three s16

class Area02Copies : public HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path(GetParam().module));
        svc = install_actor_services(h);
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

INSTANTIATE_TEST_SUITE_P(Carriers, Area02Copies, testing::ValuesIn(kCarriers), carrier_name);

TEST_P(Area02Copies, ExportTheRoutinesWithTheirResumePoints) {
    const Carrier& c = GetParam();
    expect_exports(*mod, {c.model_setup, {c.model_setup + 0x2C, c.model_setup + 0x38}});
    expect_exports(*mod, {c.floor_test, {c.floor_test + 0x24}});
    expect_exports(*mod, {c.trail_fx, {c.trail_fx + 0x30}});
}

// The set-up stores 3 at +0x66 and then copies the source's eight bytes over it.
TEST_P(Area02Copies, ModelSetUpBindsTheModelAndTakesTheSourcesVectorAndPosition) {
    const Carrier& c = GetParam();
    h.fill(kRecord, 112, 0xAA);
    const uint16_t vec[4] = {0x1234, 0xFEDC, 0x0800, 0x7001};
    for (uint32_t i = 0; i < 4; ++i) h.write16(kSource + actor_rec::work_vec + 2 * i, vec[i]);
    h.write32(kSource + actor_rec::pos, 0xFFFF8000u);
    h.write32(kSource + actor_rec::pos + 4, 0x00012345u);
    h.write32(kSource + actor_rec::pos + 8, 0x7FFFFFFFu);
    h.set_reg(reg::s0, 0x50);
    h.set_reg(reg::s1, 0x51);
    h.set_reg(reg::s2, 0x52);

    h.call(c.model_setup, {kSource, kRecord, 131});

    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_set_object_model, res_link_object_model}));
    expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {kRecord, 131}}});
    expect_calls(h.calls_to(res_link_object_model), {{res_link_object_model, {kRecord, 131}}});
    EXPECT_EQ(h.read16(kRecord + model_rec::anim_frame), 0u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read16(kRecord + model_rec::dir + 2 * i), vec[i]) << i;
    EXPECT_EQ(h.read32(kRecord + model_rec::pos), 0xFFFF8000u);
    EXPECT_EQ(h.read32(kRecord + model_rec::pos + 4), 0x00012345u);
    EXPECT_EQ(h.read32(kRecord + model_rec::pos + 8), 0x7FFFFFFFu);
    std::vector<uint32_t> at66;
    for (const WriteRecord& w : h.writes_in(kRecord + 0x66, kRecord + 0x68)) at66.push_back(w.value);
    ASSERT_FALSE(at66.empty());
    EXPECT_EQ(at66.front(), 3u) << "3 first, then the source's halfword over it";
    EXPECT_EQ(h.read8(kRecord + 0x5E), 0xAAu);
    EXPECT_EQ(h.read32(kRecord + model_rec::matrix), 0xAAAAAAAAu);
    EXPECT_EQ(h.reg(reg::s0), 0x50u);
    EXPECT_EQ(h.reg(reg::s1), 0x51u);
    EXPECT_EQ(h.reg(reg::s2), 0x52u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(Area02Copies, FloorTestComparesTheFloorsLowHalfWithTheSignedY) {
    const Carrier& c = GetParam();
    struct Case {
        int32_t floor;
        int16_t y;
        uint32_t below;
    };
    const Case cases[] = {
        {5, 6, 1}, {6, 6, 0}, {7, 6, 0}, {-1, 0, 1}, {0x10005, 6, 1}, {0x8000, 0x7FFF, 1},
        {-32768, -32768, 0}, {-32768, -32767, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << k.floor << " y " << k.y);
        h.clear_records();
        svc->stage->floor_height = [f = k.floor](int32_t, int32_t, int32_t) { return f; };
        h.write16(kPoint, static_cast<uint16_t>(-3));
        h.write16(kPoint + 2, static_cast<uint16_t>(k.y));
        h.write16(kPoint + 4, 0x8000);
        h.set_reg(reg::s0, 0xAB);
        EXPECT_EQ(h.call(c.floor_test, {kPoint}), k.below);
        expect_calls(h.calls_to(res_get_floor_height),
                     {{res_get_floor_height, {0xFFFFFFFDu, static_cast<uint32_t>(k.y), 0xFFFF8000u}}});
        EXPECT_EQ(h.reg(reg::s0), 0xABu);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Area02Copies, TrailSpawnsEffectFourAtACopyOfThePoint) {
    const Carrier& c = GetParam();
    h.write16(kPoint, 0xFFFF);
    h.write16(kPoint + 2, 0x7FFF);
    h.write16(kPoint + 4, 0x8000);
    h.call(c.trail_fx, {kPoint});
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{4, -1, 32767, -32768}));
    const auto calls = h.calls_to(res_spawn_effect);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].a[1], kPoint) << "a copy in the routine's frame";
    EXPECT_EQ(h.read16(kPoint + 2), 0x7FFFu) << "the point itself is left alone";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
