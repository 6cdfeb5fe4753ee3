// The region program's pseudo-random generator: the reseed and the step on gv_region_seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/region/game_services.h"
#include "guest/region/time.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

class RegionRandom : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(reg::gp, region_gp);   // the state is reached through gp
    }
    int32_t next() { return static_cast<int32_t>(h.call(rg_rand_next)); }
    psxhost::Recorded<int32_t> draw(size_t n) {
        psxhost::Recorded<int32_t> v{"the values drawn"};
        for (size_t i = 0; i < n; ++i) v.push_back(next());
        return v;
    }
};

TEST_F(RegionRandom, ExportsBothRoutines) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_rand_reseed, {}});
    expect_exports(m, {rg_rand_next, {}});
    expect_refused_entry(h, rg_rand_next, rg_rand_next + 4, rg_rand_next);
}

// The reseed stores 0x1234 whatever the state was and changes no register but v0.
TEST_F(RegionRandom, ReseedStartsTheSequenceAt0x1234) {
    for (uint16_t before : {0x0000, 0xFFFF, 0x1234}) {
        h.write16(gv_region_seed, before);
        h.write16(gv_region_seed + 2, 0xABCD);
        h.set_reg(reg::a0, 0x1111);
        h.set_reg(reg::v1, 0x2222);
        EXPECT_EQ(h.call(rg_rand_reseed), 0x1234u);
        EXPECT_EQ(h.read16(gv_region_seed), 0x1234u);
        EXPECT_EQ(h.read16(gv_region_seed + 2), 0xABCDu) << "a halfword store";
        EXPECT_EQ(h.reg(reg::a0), 0x1111u);
        EXPECT_EQ(h.reg(reg::v1), 0x2222u);
    }
}

// The first values after the reseed and from the zeroed state at program start, with the
// states they leave; a state of 0x8000 or more comes back negative.
TEST_F(RegionRandom, StepsGiveTheSequencesSignedFromBit15) {
    struct Case {
        uint16_t start;
        std::vector<int32_t> values;
        std::vector<uint16_t> states;
    };
    const Case cases[] = {
        {0x1234, {20710, -23800, 31885, 13404, -5883}, {0x50E6, 0xA308, 0x7C8D, 0x345C, 0xE905}},
        {0x0000, {-25682, 15285, -9836, 20492, -5970}, {0x9BAE, 0x3BB5, 0xD994, 0x500C, 0xE8AE}},
        {0xB92E, {-18130, -18130}, {0xB92E, 0xB92E}},   // the state that maps to itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start);
        h.write16(gv_region_seed, c.start);
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(next(), c.values[i]) << i;
            EXPECT_EQ(h.read16(gv_region_seed), c.states[i]) << i;
        }
    }
}

// After a reseed the values repeat with period 57 from the 282nd on; from state 0 the same
// cycle is reached at the 160th value.
TEST_F(RegionRandom, SequenceFallsIntoACycleOf57) {
    h.call(rg_rand_reseed);
    const auto a = draw(400);
    EXPECT_EQ(a[338], a[281]);
    EXPECT_NE(a[337], a[280]);
    for (size_t i = 281; i + 57 < a.size(); ++i) EXPECT_EQ(a[i + 57], a[i]) << i;

    h.write16(gv_region_seed, 0);
    const auto b = draw(300);
    EXPECT_EQ(b[159 + 57], b[159]);
    EXPECT_NE(b[158 + 57], b[158]);
    bool same_cycle = false;
    for (size_t k = 0; k < 57; ++k) same_cycle = same_cycle || b[159] == a[281 + k];
    EXPECT_TRUE(same_cycle);
}

}  // namespace
