// The shot burst of area09's shot module and area18's copy of it, each carrier loaded alone:
// one table of cases over both instances.
#include <cstdint>
#include <ostream>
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
    uint32_t burst;
};

const Carrier kCarriers[] = {{"area09", 0x80140338}, {"area18", 0x8013DA0C}};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

constexpr uint32_t kShot = 0x801C4000;   // a shot record: its point first

class ShotBurst : public areatest::ModuleCarrierTest<Carrier> {
protected:
    void point(int16_t x, int16_t y, int16_t z) {
        h.write16(kShot, static_cast<uint16_t>(x));
        h.write16(kShot + 2, static_cast<uint16_t>(y));
        h.write16(kShot + 4, static_cast<uint16_t>(z));
    }
};

INSTANTIATE_TEST_SUITE_P(Carriers, ShotBurst, testing::ValuesIn(kCarriers), areatest::module_name<Carrier>);

TEST_P(ShotBurst, ExportsItsReturnPoints) {
    const uint32_t b = GetParam().burst;
    expect_exports(*mod, {b, {b + 0x3C, b + 0x50, b + 0x6C, b + 0x78}});
    expect_body_entry(b + 0x3C, b, false);
    expect_body_entry(b + 0x3C, b + 0x30, true);    // the loop head: the body's loop comes back to it
    expect_body_entry(b + 0x3C, b + 0x60, true);
}

// Sixteen passes of kind 10, kind 22 after each odd one (never after pass 0), then 5 and 0x108.
TEST_P(ShotBurst, SpawnsTwentySixEffectsInItsOrderAtTheShotsPoint) {
    point(-7, 0x7FFF, -0x8000);
    h.set_reg(reg::s0, 0x5A);
    h.call(GetParam().burst, {kShot});
    std::vector<EffectService::Effect> want;
    for (int pass = 0; pass < 16; ++pass) {
        want.push_back({10, -7, 0x7FFF, -0x8000});
        if (pass & 1) want.push_back({22, -7, 0x7FFF, -0x8000});
    }
    want.push_back({5, -7, 0x7FFF, -0x8000});
    want.push_back({0x108, -7, 0x7FFF, -0x8000});
    EXPECT_EQ(svc->effects->spawned, want);
    ASSERT_EQ(want.size(), 26u);
    for (const auto& e : svc->effects->spawned) EXPECT_EQ(e.point, kDefaultStackTop - 32 + 16) << "the frame's copy";
    EXPECT_EQ(h.reg(reg::s0), 0x5Au);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    const auto writes = h.writes_in(kShot, kShot + 20);
    EXPECT_TRUE(writes.empty()) << "the record is left as it was";
}

// The point is read once: a record changed after the first effect does not move the others.
TEST_P(ShotBurst, TheEffectsStayAtThePointReadAtTheCall) {
    point(100, 200, 300);
    h.stand_in(res_spawn_effect, [](Host& host) {
        host.write16(kShot, 999);
        host.write16(kShot + 2, 999);
        const uint32_t at = host.arg(1);
        EXPECT_EQ(host.read16(at), 100u);
        EXPECT_EQ(host.read16(at + 2), 200u);
        EXPECT_EQ(host.read16(at + 4), 300u);
    }, "res_spawn_effect");
    h.call(GetParam().burst, {kShot});
    EXPECT_EQ(h.calls_to(res_spawn_effect).size(), 26u);
}

}  // namespace
