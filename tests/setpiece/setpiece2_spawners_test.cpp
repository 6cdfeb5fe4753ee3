// setpiece2's effect starters: the burst of eight effect groups (guest 0x8013DE24), the chunk
// starter (0x8013DE7C) and the spark set (0x8013E53C), with the shared random seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kBurst = 0x8013DE24, kChunkStart = 0x8013DE7C, kSparkSet = 0x8013E53C;
constexpr uint32_t kPoint = 0x80181000;
using C = sp2_chunk_rec;
using S = sp2_spark_rec;

using Stage2Spawners = Stage2Test;

TEST_F(Stage2Spawners, TheBurstAsksForEightGroupsAtThePoint) {
    put(kPoint, {-5, 6, -7});
    h.set_reg(reg::s0, 0xAA);
    h.set_reg(reg::s2, 0xBB);
    h.call(kBurst, {kPoint});
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 8u);
    for (const auto& g : groups) {
        EXPECT_EQ((std::vector<uint32_t>{g.args[0], g.args[1], g.args[2], g.args[3]}),
                  (std::vector<uint32_t>{0xCE, kPoint, sp2_group_params, 0}));
        EXPECT_EQ(g.points, (std::vector<StageService::Point>{{-5, 6, -7}}));
    }
    EXPECT_EQ(h.reg(reg::s0), 0xAAu);
    EXPECT_EQ(h.reg(reg::s2), 0xBBu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Which entry a start takes: the highest free one.
struct FreeCase {
    const char* name;
    uint8_t busy;               // bit i: entry i in use
    int taken;                  // -1: none
};
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }
const FreeCase kFree[] = {
    {"AllFreeTakesSeven", 0x00, 7},
    {"TwoAndFiveFreeTakesFive", 0xDB, 5},
    {"OnlyZeroFree", 0xFE, 0},
    {"AllBusyTakesNone", 0xFF, -1},
};
class Stage2ChunkStart : public Stage2Test, public testing::WithParamInterface<FreeCase> {};

TEST_P(Stage2ChunkStart, TakesTheHighestFreeEntry) {
    const FreeCase& c = GetParam();
    for (uint32_t i = 0; i < sp2_chunk_count; ++i) {
        h.fill(sp2_chunk(i), C::size, 0xEE);
        h.write8(sp2_chunk(i) + C::state, (c.busy >> i) & 1 ? 1 : 0);
    }
    set_seed(0);
    put(kPoint, {300, -4200, 900});
    h.write16(kPoint + 6, 0x7777);
    h.clear_records();
    h.call(kChunkStart, {kPoint});
    if (c.taken < 0) {
        EXPECT_TRUE(h.writes().empty());
        EXPECT_EQ(seed(), 0u);
        return;
    }
    const uint32_t e = sp2_chunk(static_cast<uint32_t>(c.taken));
    EXPECT_EQ(get(e + C::pos), (Xyz{300, -4200, 900}));
    EXPECT_EQ(h.read8(e + C::state), 1u);
    EXPECT_EQ(h.read8(e + C::timer), 16u);
    EXPECT_EQ(h.read8(e + C::mode), 0u);
    EXPECT_EQ(h.read32(e + C::body), 0u);
    // Seed 0: draws 1, 6, 31.
    EXPECT_EQ(get(e + C::vel), (Xyz{-256, 96, -256}));
    EXPECT_EQ(seed(), 31u);
    EXPECT_EQ(h.read8(e + 0x13), 0xEEu) << "the last byte is not written";
    for (const WriteRecord& w : h.writes()) {
        if (w.norm != gv_rand_seed) {
            EXPECT_TRUE(w.norm >= e && w.norm < e + C::size) << std::hex << w.norm;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, Stage2ChunkStart, testing::ValuesIn(kFree),
                         [](const testing::TestParamInfo<FreeCase>& i) { return std::string(i.param.name); });

// vx's ends: a first draw with upper byte 0 gives -256, 255 gives 254; vz and vy follow
// the next two draws.
TEST_F(Stage2Spawners, AChunkVelocityCoversItsRange) {
    for (uint8_t b1 : {uint8_t{0}, uint8_t{255}, uint8_t{128}}) {
        SCOPED_TRACE(int{b1});
        h.fill(sp2_chunks, C::size * sp2_chunk_count, 0);
        set_seed(seed_giving(1, b1));
        const uint16_t s1 = advance(seed()), s2 = advance(s1), s3 = advance(s2);
        h.call(kChunkStart, {kPoint});
        const uint32_t e = sp2_chunk(7);
        EXPECT_EQ(s16(e + C::vel_x), (int{b1} - 128) * 2);
        EXPECT_EQ(s16(e + C::vel_z), ((s2 >> 8) - 128) * 2);
        EXPECT_EQ(s16(e + C::vel_y), (s3 >> 9) + 96);
        EXPECT_EQ(seed(), s3);
        (void)s1;
    }
}

// A chunk's point lies anywhere in the caller's frame: the 8 bytes are copied as they lie.
TEST_F(Stage2Spawners, AChunkPointAtAHalfwordAddressIsCopiedWhole) {
    h.fill(sp2_chunks, C::size * sp2_chunk_count, 0);
    put(kPoint + 2, {-1, 2, -3});
    h.call(kChunkStart, {kPoint + 2});
    EXPECT_EQ(get(sp2_chunk(7) + C::pos), (Xyz{-1, 2, -3}));
}

TEST_F(Stage2Spawners, TheSparkSetRewritesAllThirtyTwo) {
    for (uint32_t i = 0; i < sp2_spark_count; ++i) {
        h.fill(sp2_spark(i), S::size, 0x33);
        h.write8(sp2_spark(i) + S::steps, 9);                // still flying
    }
    put(kPoint, {0, 0, 0});
    set_seed(0);
    h.call(kSparkSet, {kPoint, 0x101});
    // Spark 0 from seed 0: draws 1, 6, 31, 156, 781.
    const uint32_t s0 = sp2_spark(0);
    EXPECT_EQ(h.read8(s0 + S::spawns_group), 0u);
    EXPECT_EQ(h.read8(s0 + S::delay), 0u);
    EXPECT_EQ(get(s0 + S::pos), (Xyz{-1024, -1024, -12}));
    EXPECT_EQ(get(s0 + S::vel), (Xyz{64, 64, 0}));
    uint16_t s = 0;
    for (uint32_t i = 0; i < sp2_spark_count; ++i) {
        SCOPED_TRACE(i);
        const uint32_t e = sp2_spark(i);
        const uint16_t d1 = advance(s), d2 = advance(d1), d3 = advance(d2), d4 = advance(d3), d5 = advance(d4);
        s = d5;
        EXPECT_EQ(h.read8(e + S::steps), 16u);
        EXPECT_EQ(h.read8(e + S::colour), 1u) << "the low byte of a1";
        EXPECT_EQ(h.read8(e + S::spawns_group), (d1 >> 8) & 1u);
        EXPECT_EQ(h.read8(e + S::delay), (d2 >> 8) & 15u);
        const Xyz p = get(e + S::pos);
        EXPECT_EQ(p, (Xyz{static_cast<int16_t>(((d3 >> 8) - 128) * 8), static_cast<int16_t>(((d4 >> 8) - 128) * 8),
                          static_cast<int16_t>(-(d5 >> 8) * 4)}));
        EXPECT_EQ(get(e + S::vel), (Xyz{static_cast<int16_t>(-p.x / 16), static_cast<int16_t>(-p.y / 16),
                                        static_cast<int16_t>(-p.z / 16)}));
    }
    EXPECT_EQ(seed(), s);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The velocity is a sixteenth of the way in, toward zero: an offset of +1016 gives -63.
TEST_F(Stage2Spawners, SparkVelocitiesRoundTowardZero) {
    struct Edge {
        uint8_t high;            // upper byte of the x draw (the third)
        int16_t x, vx;
    };
    for (const Edge& e : {Edge{255, 1016 + 100, -63}, Edge{0, -1024 + 100, 64}, Edge{129, 8 + 100, 0},
                          Edge{127, -8 + 100, 0}}) {
        SCOPED_TRACE(int{e.high});
        put(kPoint, {100, -300, 500});
        set_seed(seed_giving(3, e.high));
        h.call(kSparkSet, {kPoint, 0});
        EXPECT_EQ(s16(sp2_spark(0) + S::pos), e.x);
        EXPECT_EQ(s16(sp2_spark(0) + S::vel), e.vx);
    }
}

}  // namespace
}  // namespace sp2test
