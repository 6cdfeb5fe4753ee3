// area02's effect-group burst: three groups of kind 200 at random points of the plane
// x = -4096, at one of two heights chosen by the player's height.
#include <cstdint>
#include <vector>

#include "guest/area02/drive.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace psxhost {
namespace {

constexpr uint32_t kBurst = 0x801426B0;

using seeddraws::advance;
using seeddraws::rewind;

class GroupBurst : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area02.so");
        svc = install_actor_services(h);
    }
    void run(int32_t player_y, uint16_t seed) {
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(player_y));
        h.write16(gv_rand_seed, seed);
        h.clear_records();
        svc->stage->calls.clear();
        h.set_reg(reg::s0, 0xA0);
        h.set_reg(reg::s3, 0xA3);
        EXPECT_EQ(h.call(kBurst), 0u);
        EXPECT_EQ(h.reg(reg::s0), 0xA0u);
        EXPECT_EQ(h.reg(reg::s3), 0xA3u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    std::shared_ptr<ActorService> svc;
};

TEST_F(GroupBurst, Exports) {
    expect_exports(*h.modules().back(), {kBurst, {0x8014276C, 0x80142814}});
}

TEST_F(GroupBurst, ThreeGroupsAtTheHeightOfThePlayersSide) {
    struct Case {
        int32_t player_y;
        int base;
    };
    const Case cases[] = {
        {-1941, -3419},        // high up: the last value inside
        {-1940, -383},         // at the limit: the low variant
        {0, -383},
        {-0x7FFFFFFF, -3419},
        {0x7FFFFFFF, -383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_y);
        run(c.player_y, 0x2222);
        const auto groups = svc->stage->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), 3u);
        uint16_t s = 0x2222;
        for (const auto& g : groups) {
            EXPECT_EQ(g.args[0], 200u);
            EXPECT_EQ(g.args[2], gv_group_params);
            EXPECT_EQ(g.args[3], 0u);
            EXPECT_EQ(g.args[1], kDefaultStackTop - 48 + 0x10) << "the point on the burst's own frame";
            s = advance(s);
            const int y = c.base + 6 * ((s >> 8) - 128);
            s = advance(s);
            const int z = 300 + 6 * ((s >> 8) - 128);
            EXPECT_EQ(g.points.at(0), (StageService::Point{-4096, y, z}));
        }
        EXPECT_EQ(h.read16(gv_rand_seed), s) << "two draws a group, in either variant";
        EXPECT_EQ(h.calls_to(res_spawn_effect_group).size(), 3u);
    }
}

TEST_F(GroupBurst, PointsSpreadOverTheirRanges) {
    struct Case {
        int r;             // every draw of the run gives this r
        int y_high, y_low, z;
    };
    const Case cases[] = {
        {0, -4187, -1151, -468},
        {128, -3419, -383, 300},
        {255, -2657, 379, 1062},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        for (int high = 0; high < 2; ++high) {
            // Only the first group's draws are set; the first point is checked.
            run(high ? -5000 : 5000, rewind(static_cast<uint16_t>(c.r << 8 | 0x33), 1));
            const auto g = svc->stage->of(res_spawn_effect_group);
            ASSERT_EQ(g.size(), 3u);
            EXPECT_EQ(g[0].points.at(0).y, high ? c.y_high : c.y_low);
        }
        run(0, rewind(static_cast<uint16_t>(c.r << 8 | 0x33), 2));
        EXPECT_EQ(svc->stage->of(res_spawn_effect_group).at(0).points.at(0).z, c.z);
    }
}

}  // namespace
}  // namespace psxhost
