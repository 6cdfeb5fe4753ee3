// The drop-in actor's damage smoke in area03: the emitters it calls (recording stand-ins
// here) in bands of the remaining strength, on odd frames only and never while breaking apart.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area03/dropfx.h"
#include "guest/records.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kActor = gv_actor_table + actor_rec::size * 2;
constexpr uint32_t kSmoke = 0x8013D73C, kPoint = 0x8013D8A8, kArea = 0x8013D840;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class DropinDamageSmoke : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path("area03"));
        h.stand_in_value(kSmoke, 0, "smoke");
        h.stand_in_value(kPoint, 0, "point");
        h.stand_in_value(kArea, 0, "area");
    }
    // The emitters called, in order, each checked to get the actor in a0.
    std::string run(uint8_t state, uint8_t strength, uint32_t frame) {
        h.write8(kActor + actor_rec::state, state);
        h.write8(kActor + actor_rec::hit_timer, strength);
        h.write32(kFrameCount, frame);
        h.clear_records();
        h.set_reg(reg::s0, 0x5050);
        h.call(dropin_damage_smoke, {kActor});
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        std::string seq;
        for (uint32_t pc : h.call_sequence()) {
            seq += pc == kSmoke ? 'S' : pc == kPoint ? 'P' : pc == kArea ? 'A' : '?';
        }
        for (uint32_t pc : {kSmoke, kPoint, kArea})
            for (const CallRecord& c : h.calls_to(pc)) EXPECT_EQ(c.arg(0), kActor);
        return seq;
    }
    const Module* mod = nullptr;
};

TEST_F(DropinDamageSmoke, ExportsItsReturnPoints) {
    expect_exports(*mod, {dropin_damage_smoke, {0x8013F768, 0x8013F770, 0x8013F778, 0x8013F780, 0x8013F788,
                                                0x8013F790, 0x8013F7A8, 0x8013F7B0, 0x8013F7B8, 0x8013F7D0,
                                                0x8013F7D8, 0x8013F7F0}});
}

TEST_F(DropinDamageSmoke, GrowsInBandsAsTheStrengthFalls) {
    struct Case {
        uint8_t strength;
        const char* calls;     // S smoke 0x8013D73C, P point 0x8013D8A8, A area 0x8013D840
    };
    const Case cases[] = {
        {0, "SSSPPAA"},  {4, "SSSPPAA"}, {5, "SSPA"}, {9, "SSPA"}, {10, "SA"}, {14, "SA"},
        {15, "S"},       {19, "S"},      {20, ""},    {21, ""},    {255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << int(c.strength));
        EXPECT_EQ(run(4, c.strength, 1), c.calls);
    }
}

TEST_F(DropinDamageSmoke, ShowsNothingOnEvenFramesOrWhileBreakingApart) {
    struct Case {
        const char* what;
        uint8_t state;
        uint32_t frame;
        const char* calls;
    };
    const Case cases[] = {
        {"even frame", 4, 2, ""},
        {"frame 0", 4, 0, ""},
        {"odd frame with high bits", 4, 0x80000001u, "SSSPPAA"},
        {"even frame with high bits", 4, 0xFFFFFFFEu, ""},
        {"state 13 on an odd frame", 13, 3, ""},
        {"state 12 on an odd frame", 12, 3, "SSSPPAA"},
        {"state 14 on an odd frame", 14, 3, "SSSPPAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.state, 0, c.frame), c.calls);
    }
}

}  // namespace
