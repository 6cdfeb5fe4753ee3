// area13's home patrol step 0x8013EE70: area12's patrol sequence (its speeds are tested over all
// carriers in tests/area12/blaster_test.cpp), then the cue of a heading that has turned by more
// than half a turn since the last call, the heading kept in actor_rec.work_d4; its entries.
#include <cstdint>
#include <vector>

#include "guest/area13/carried_kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area12/blaster_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace blastertest;

namespace {

class HomePatrol : public BlasterTest {};

TEST_P(HomePatrol, ExportsTheBodyWithItsThreeReturnPoints) {
    expect_exports(*mod, {area13::home_patrol, {0x8013EEA8, 0x8013EF08, 0x8013EF38}});
    expect_refused_entry(h, area13::home_patrol, 0x8013EE74, area13::home_patrol);
    expect_refused_entry(h, 0x8013EF08, area13::home_patrol, 0x8013EEA8);
    expect_body_entry(0x8013EEA8, 0x8013EF24, true);
    expect_body_entry(0x8013EEA8, 0x8013EF2C, false);
}

// The heading the patrol left against work_d4: more than 2048 either way plays sound 0x2B;
// work_d4 takes the heading in every case, and v0 is the heading as a u16.
TEST_P(HomePatrol, AHeadingJumpOfMoreThanHalfATurnPlaysTheCue) {
    struct Case {
        int16_t before, heading;
        bool cue;
    };
    const Case cases[] = {
        {0, 2048, false}, {0, 2049, true},  {2049, 0, true},   {2048, 0, false},
        {4095, 1, true},  {1, 4095, true},  {100, 120, false}, {-3000, 3000, true},
        {0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.before << " -> " << k.heading);
        forget();
        place();
        h.write16(actor + actor_rec::work_d4, static_cast<uint16_t>(k.before));
        h.write16(actor + actor_rec::heading, static_cast<uint16_t>(k.heading));
        player_at(0, 0);
        h.set_reg(reg::s0, 0x5151);
        EXPECT_EQ(h.call(area13::home_patrol, {actor}), static_cast<uint16_t>(k.heading));
        EXPECT_EQ(sounds(), k.cue ? std::vector<uint32_t>{0x2B} : std::vector<uint32_t>{});
        if (k.cue) expect_calls(h.calls_to(res_play_actor_sound), {{res_play_actor_sound, {actor, 0x2B}}});
        EXPECT_EQ(s16(actor + actor_rec::work_d4), k.heading);
        EXPECT_EQ(h.call_sequence().front(), res_vector_length);
        EXPECT_EQ(h.calls_to(res_patrol_actor_home).size(), 1u);
        EXPECT_EQ(h.reg(reg::s0), 0x5151u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The heading is read after the patrol call, which may turn it.
TEST_P(HomePatrol, ComparesTheHeadingThePatrolLeaves) {
    place();
    h.write16(actor + actor_rec::work_d4, 0);
    h.write16(actor + actor_rec::heading, 0);
    h.stand_in(res_patrol_actor_home, [](Host& host) { host.write16(host.arg(0) + actor_rec::heading, 3000); },
               "res_patrol_actor_home");
    h.call(area13::home_patrol, {actor});
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x2B}));
    EXPECT_EQ(s16(actor + actor_rec::work_d4), 3000);
}

INSTANTIATE_TEST_SUITE_P(Area13, HomePatrol, testing::Values(kArea13), areatest::module_name<BlasterCarrier>);

}  // namespace
