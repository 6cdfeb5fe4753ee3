// The three shot-library routines area04 carries of area02's (the extra model slot set-up, the
// floor test and the trail effect), each carrier loaded alone: one table of cases per routine
// over area02's own instance, area04's copy and area09's copy of area04's.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/area/model_record_checks.h"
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
    {"area09", 0x8013FF84, 0x801402B4, 0x801402F8},
};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

constexpr uint32_t kSource = 0x80150000;   // an actor_rec-shaped source
constexpr uint32_t kRecord = 0x80152000;   // a 112-byte model_rec
constexpr uint32_t kPoint = 0x80150400;    // three s16

class Area02Copies : public areatest::ModuleCarrierTest<Carrier> {};

INSTANTIATE_TEST_SUITE_P(Carriers, Area02Copies, testing::ValuesIn(kCarriers), areatest::module_name<Carrier>);

TEST_P(Area02Copies, ExportTheRoutinesWithTheirResumePoints) {
    const Carrier& c = GetParam();
    expect_exports(*mod, {c.model_setup, {c.model_setup + 0x2C, c.model_setup + 0x38}});
    expect_exports(*mod, {c.floor_test, {c.floor_test + 0x24}});
    expect_exports(*mod, {c.trail_fx, {c.trail_fx + 0x30}});
}

// The set-up stores 3 at +0x66 and then copies the source's eight bytes over it.
TEST_P(Area02Copies, ModelSetUpBindsTheModelAndTakesTheSourcesVectorAndPosition) {
    const Carrier& c = GetParam();
    areatest::check_model_slot_setup(h, c.model_setup, kSource, kRecord, 131);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_set_object_model, res_link_object_model}));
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
