// The emplacement's muzzle effects one call at a time, and the point ahead of an actor that
// they and the charging state use.
#include <cstdint>
#include <vector>

#include "tests/area03/emplacement_fixture.h"

namespace emplacetest {
namespace {

uint16_t advance(uint16_t seed) { return static_cast<uint16_t>(seed * 5 + 1); }

class PointAhead : public EmplacementTest {};

TEST_F(PointAhead, WritesPosPlusTheScaledWorkVectorWithYRaisedBy76) {
    struct Case {
        const char* what;
        int32_t pos[3];
        int16_t vec[3];
        int32_t d;
        int16_t out[3];
    };
    const Case cases[] = {
        {"distance 0", {100, 200, 300}, {4096, 4096, 4096}, 0, {100, 124, 300}},
        {"the low halfwords of pos", {0x12345, -0x10000, 70000}, {4096, -4096, 2048}, 162, {0x2345 + 162, -162 - 76, 4464 + 81}},
        {"a negative product shifts toward minus", {0, 0, 0}, {-1, -1, 1}, 114, {-1, -77, 0}},
        {"a negative distance", {0, 0, 0}, {4096, 0, -4096}, -162, {-162, -76, 162}},
        {"each sum kept to 16 bits", {0x7FFF, -0x8000, 0}, {4096, 4096, 4096}, 162, {-32607, -32682, 162}},
        {"the product's low word", {0, 0, 0}, {0, 0, 0x7FFF}, 0x10000, {0, -76, -16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned i = 0; i < 3; ++i) {
            h.write32(a + actor_rec::pos + 4 * i, static_cast<uint32_t>(c.pos[i]));
            h.write16(a + actor_rec::work_vec + 2 * i, static_cast<uint16_t>(c.vec[i]));
        }
        const uint32_t out = 0x80170000;
        h.write16(out + 6, 0xBEEF);
        h.call(point_ahead, {a, out, static_cast<uint32_t>(c.d)});
        for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int16_t>(h.read16(out + 2 * i)), c.out[i]) << i;
        EXPECT_EQ(h.read16(out + 6), 0xBEEFu) << "three halfwords only";
        const int32_t last_prod = static_cast<int32_t>(static_cast<int64_t>(c.vec[2]) * c.d);
        EXPECT_EQ(h.reg(reg::a3), static_cast<uint32_t>(last_prod));
        EXPECT_EQ(h.reg(reg::v0), static_cast<uint32_t>((c.pos[2] & 0xFFFF) + (last_prod >> 12))) << "the last sum";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

class Muzzle : public EmplacementTest {
protected:
    void SetUp() override {
        EmplacementTest::SetUp();
        h.write16(a + actor_rec::vel, 500);
        h.write16(a + actor_rec::vel + 2, 0xFF00);   // -256
        h.write16(a + actor_rec::vel + 4, 7000);
        h.write16(a + actor_rec::work_vec, 0);
        h.write16(a + actor_rec::work_vec + 2, 0);
        h.write16(a + actor_rec::work_vec + 4, 4096);
        for (unsigned i = 0; i < plume_count; ++i) h.write32(gv_plumes + plume_rec::size * i + plume_rec::life, 0);
    }
    uint16_t seed() { return h.read16(gv_rand_seed); }
};

TEST_F(Muzzle, EachLevelGivesPuffsAPlumeASoundDrawOrNothing) {
    struct Case {
        uint8_t level;
        bool puffs;
        std::vector<uint32_t> sounds;  // with seed 0x33 (no sound 91 on a draw from it or after three)
        bool plume;
        unsigned draws;
        uint8_t after;
    };
    const Case cases[] = {
        {0, true, {}, false, 0, 0},      {1, true, {}, false, 0, 0},      {63, true, {}, false, 0, 47},
        {64, true, {142}, false, 0, 48}, {65, false, {}, false, 0, 65},   {66, false, {}, false, 0, 66},
        {67, false, {}, false, 0, 67},   {68, false, {}, true, 3, 68},    {72, false, {}, true, 3, 72},
        {74, false, {}, false, 0, 74},   {75, false, {}, false, 1, 75},   {76, false, {}, true, 4, 76},
        {255, false, {}, false, 1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.level});
        svc->calls.clear();
        svc->stage->calls.clear();
        h.clear_records();
        h.write8(a + actor_rec::hit_count, c.level);
        h.write16(gv_rand_seed, 0x0033);
        h.write32(gv_plumes + 5 * plume_rec::size + plume_rec::life, 0);
        h.call(muzzle_step, {a});
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.after);
        EXPECT_EQ(sounds(), c.sounds);
        uint16_t s = 0x33;
        for (unsigned i = 0; i < c.draws; ++i) s = advance(s);
        EXPECT_EQ(seed(), s) << "advanced " << c.draws << " times";
        EXPECT_EQ(h.calls_to(plume_start).size(), c.plume ? 1u : 0u);
        EXPECT_EQ(h.read32(gv_plumes + 5 * plume_rec::size + plume_rec::life), c.plume ? 3u : 0u);
        const auto puffs = svc->stage->of(res_spawn_puffs);
        ASSERT_EQ(puffs.size(), c.puffs ? 1u : 0u);
        if (c.puffs) {
            const uint32_t g = 64u - c.level;
            EXPECT_EQ(puffs[0].args[0], a + actor_rec::vel);
            EXPECT_EQ(puffs[0].args[1], 24u * c.level);
            EXPECT_EQ(puffs[0].args[2], 4u);
            EXPECT_EQ(puffs[0].args[3], g * 0x010101u);
        }
        if (!c.puffs && !c.plume && c.draws == 0) {
            EXPECT_TRUE(h.calls().empty()) << "65 to 67 and 74 do nothing";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Muzzle, TheLevelDecaysFrom64ToZeroInThirteenCalls) {
    h.write8(a + actor_rec::hit_count, 64);
    std::vector<uint32_t> levels;
    for (int i = 0; i < 14; ++i) {
        h.call(muzzle_step, {a});
        levels.push_back(h.read8(a + actor_rec::hit_count));
    }
    EXPECT_EQ(levels, (std::vector<uint32_t>{48, 36, 27, 20, 15, 11, 8, 6, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{142}));
}

// Sound 91 from level 75 on a draw whose bits 8-9 are 0.
TEST_F(Muzzle, Sound91FollowsTheDraw) {
    struct Case {
        uint16_t seed;
        bool sound;
    };
    const Case cases[] = {{0x0000, true}, {0x0033, false}, {0x0099, false}, {0x00CC, false}, {0x3333, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        svc->calls.clear();
        h.write8(a + actor_rec::hit_count, 77);
        h.write16(gv_rand_seed, c.seed);
        h.call(muzzle_step, {a});
        EXPECT_EQ(((advance(c.seed) >> 8) & 3) == 0, c.sound) << "the table's own check";
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{91} : std::vector<uint32_t>{});
    }
}

// The plume runs from 114 ahead of the body, 76 up, to the muzzle point jittered by
// 2 (r - 128) in x and z and by -2 (r - 128) in y, r the draw's bits 8-15.
TEST_F(Muzzle, APlumeRunsFromAheadOfTheBodyToTheJitteredMuzzlePoint) {
    struct Case {
        uint16_t seed;
        int16_t jitter[3];
    };
    const Case cases[] = {
        {0x0000, {-256, 256, -256}},                    // draws 0x0001, 0x0006, 0x001F: r = 0
        {0x3300, {254, -2 * (0xFB - 128), 2 * (0xE7 - 128)}},   // 0xFF01, 0xFB06, 0xE71F
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        h.clear_records();
        h.write8(a + actor_rec::hit_count, 68);
        h.write16(gv_rand_seed, c.seed);
        h.write32(gv_plumes + 5 * plume_rec::size + plume_rec::life, 0);
        h.call(muzzle_step, {a});
        const uint32_t rec = gv_plumes + 5 * plume_rec::size;
        const int16_t origin[3] = {1000, -200 - 76, 3000 + 114};
        const int16_t target[3] = {static_cast<int16_t>(500 + c.jitter[0]), static_cast<int16_t>(-256 + c.jitter[1]),
                                   static_cast<int16_t>(7000 + c.jitter[2])};
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<int16_t>(h.read16(rec + plume_rec::origin + 2 * i)), origin[i]) << i;
            EXPECT_EQ(static_cast<int16_t>(h.read16(rec + plume_rec::target + 2 * i)), target[i]) << i;
        }
        const auto starts = h.calls_to(plume_start);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].a[0], kDefaultStackTop - 48 + 24) << "the origin at sp+24";
        EXPECT_EQ(starts[0].a[1], kDefaultStackTop - 48 + 16) << "the target at sp+16";
        expect_calls(h.calls_to(point_ahead), {{point_ahead, {a, kDefaultStackTop - 48 + 24, 114}}});
    }
}

// The decay's three quarters are a signed division by 4: the block that rounds a negative sum
// toward zero runs only when the step is resumed there (the level, a byte, never makes it
// negative).
TEST_F(Muzzle, ResumedAtTheDecaysRoundingBlockANegativeSumRoundsTowardZero) {
    struct Case {
        int32_t sum;
        uint8_t stored;
    };
    const Case cases[] = {{-5, 0xFF}, {-4, 0xFF}, {-3, 0x00}, {-1, 0x00}};
    const uint32_t frame = kDefaultStackTop - 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        h.set_stack_top(frame);
        h.write32(frame + 32, 0x5000);              // s0, s1 and ra as the prologue saved them
        h.write32(frame + 36, 0x5001);
        h.write32(frame + 40, kReturnSentinel);
        h.set_reg(reg::s1, a);
        h.set_reg(reg::v0, static_cast<uint32_t>(c.sum));
        h.call(0x80140578);
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.stored);
        EXPECT_EQ(h.reg(reg::s1), 0x5001u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Muzzle, AFullPoolStartsNothingAndTheFrameGoesOn) {
    for (unsigned i = 0; i < plume_count; ++i) h.write32(gv_plumes + plume_rec::size * i + plume_rec::life, 2);
    h.write8(a + actor_rec::hit_count, 76);
    h.write16(gv_rand_seed, 0);
    h.clear_records();
    h.call(muzzle_step, {a});
    EXPECT_EQ(h.calls_to(plume_start).size(), 1u);
    EXPECT_TRUE(h.writes_in(gv_plumes, gv_plumes + plume_count * plume_rec::size).empty());
    EXPECT_EQ(seed(), advance(advance(advance(advance(0)))));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{91})) << "the sound draw after the lost plume";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace emplacetest
