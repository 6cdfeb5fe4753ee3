// area18's effect-group spawner: the exports, the point after the trial loop, the seeds' draws
// and the one request per call.
#include <cstdint>
#include <vector>

#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area18;

namespace {

class GroupSpawnerTest : public ActorTest {
protected:
    void SetUp() override { load_with_actors("area18"); }
    void player_at(int32_t x, int32_t y, int32_t z) { put3(gv_player + actor_rec::pos, x, y, z); }
    void seeds(uint16_t a, uint16_t b) {
        h.write16(gv_rand_seed, a);
        h.write16(gv_rand_seed2, b);
    }
    psxhost::Recorded<StageService::Call> groups() const { return svc->stage->of(res_spawn_effect_group); }
};

TEST_F(GroupSpawnerTest, ExportsTheReturnOfItsOneCall) {
    expect_exports(*module, {group_spawner, {0x8013F1A4}});
    expect_refused_entry(h, 0x8013F1A4, 0x8013F100, 0x8013F1A4);
}

TEST_F(GroupSpawnerTest, ZeroSeedsMakeThreePassesAndSpawnAtTheLastPoint) {
    seeds(0, 0);
    player_at(0, 0, 0);
    h.call(group_spawner, {});
    ASSERT_EQ(groups().size(), 1u);
    const auto g = groups()[0];
    EXPECT_EQ(g.args[0], 200u);
    EXPECT_EQ(g.args[2], effect_group_params);
    EXPECT_EQ(g.args[3], 0u);
    EXPECT_EQ(g.points.at(0), (StageService::Point{-61, 0, -49}));
    EXPECT_EQ(h.read16(gv_rand_seed), 156);
    EXPECT_EQ(h.read16(gv_rand_seed2), 3906);
}

// Every pass draws gv_rand_seed once (the bound) and gv_rand_seed2 twice (x, z); the loop ends
// once the pass count reaches the bound drawn last, so the passes p satisfy 3 <= p <= 10 and the
// bound of pass p is at most p, every earlier one above its pass count.
TEST_F(GroupSpawnerTest, TheLoopRunsUntilTheBoundDrawnLastIsReached) {
    const uint16_t starts[][2] = {{0, 0}, {0x1234, 0x8765}, {0xFFFF, 0x0700}, {0x0600, 0x0001}, {0x4321, 0xABCD}};
    for (const auto& s : starts) {
        SCOPED_TRACE(testing::Message() << s[0] << "," << s[1]);
        svc->stage->calls.clear();
        seeds(s[0], s[1]);
        player_at(1000, -200, -3000);
        h.call(group_spawner, {});
        int passes = 0;
        for (int p = 1; p <= 16 && passes == 0; ++p)
            if (seeddraws::advance(s[0], 1 + p) == h.read16(gv_rand_seed) && seeddraws::advance(s[1], 2 * p) == h.read16(gv_rand_seed2))
                passes = p;
        ASSERT_GE(passes, 3);
        ASSERT_LE(passes, 10);
        int bound = ((seeddraws::advance(s[0], 1) >> 8) & 7) + 3;
        for (int p = 1; p <= passes; ++p) {
            bound = ((seeddraws::advance(s[0], 1 + p) >> 8) & 7) + 3;
            if (p < passes) {
                EXPECT_GT(bound, p) << "pass " << p;
            }
        }
        EXPECT_LE(bound, passes);
        const int dx = (seeddraws::advance(s[1], 2 * passes - 1) >> 8) & 0x7F;
        const int dz = (seeddraws::advance(s[1], 2 * passes) >> 8) & 0x7F;
        ASSERT_EQ(groups().size(), 1u) << "one group however many passes";
        EXPECT_EQ(groups()[0].points.at(0), (StageService::Point{1000 + dx - 64, -200, -3000 + dz - 64}));
    }
}

TEST_F(GroupSpawnerTest, PointWrapsInSixteenBitsAndTheSpawnersAnswerIsHandedBack) {
    // 0x7FF0 + 127 - 64 passes 32767: the stored s16 turns negative.
    seeds(0, seeddraws::rewind(0x7F00, 5));          // the last x draw (draw 5 of 6) has 0x7F in bits 8-14
    player_at(0x7FF0, 0x12345, -32768);
    h.stand_in_value(res_spawn_effect_group, 0xBEEF, "res_spawn_effect_group");
    EXPECT_EQ(h.call(group_spawner, {}), 0xBEEFu);
    const auto c = h.calls_to(res_spawn_effect_group).at(0);
    EXPECT_EQ(static_cast<int16_t>(h.read16(c.arg(1))), static_cast<int16_t>(0x7FF0 + 63));
    EXPECT_LT(static_cast<int16_t>(h.read16(c.arg(1))), 0);
    EXPECT_EQ(static_cast<int16_t>(h.read16(c.arg(1) + 2)), 0x2345);
    EXPECT_EQ(c.arg(1), kDefaultStackTop - 32 + 16);
}

}  // namespace
