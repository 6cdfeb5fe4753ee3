// The region group of stand-ins (host/standins/region_fighters.h): each answers only while no
// loaded module exports its pc, and each does to guest memory what its callers rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t all_pcs[] = {kRegionSoundPlay,   kRegionSoundPlayLevels, kRegionVibPulse,  kRegionVibRumble,
                                kRegionVibStrength, kRegionHitStatistics,   kRegionEffectStep};

// A host with no module loaded: every routine of the group is stood in for.
class RegionStandIns : public HostTest {
protected:
    std::shared_ptr<RegionFighterStandIns> s;
    void SetUp() override {
        s = install_region_fighter_standins(h);
        fighter_image::write_tables(h);
        h.write32(gv_options_word, 1);
    }
    static constexpr uint32_t gv_options_word = region_gp + 212;
};

TEST_F(RegionStandIns, WithoutModulesEveryRoutineIsStoodInFor) {
    for (uint32_t pc : all_pcs) EXPECT_TRUE(s->installed_at(pc)) << hex8(pc);
}

// region_main carries the two sound routines: they run as the module has them, and only the
// other five are stood in for.
TEST_F(FighterHost, TheModulesOwnRoutinesAreNotStoodInFor) {
    for (uint32_t pc : all_pcs) {
        const bool exported = h.export_at(pc) != nullptr;
        EXPECT_EQ(standins->installed_at(pc), !exported) << hex8(pc);
        EXPECT_EQ(h.has_stand_in(pc), !exported) << hex8(pc);
    }
}

// Sounds: refused at 24 and more (low 16 bits) and for a table entry with bit 15 (sound 23 of
// the image); the levels averaged when the options' bit 0 is clear.
TEST_F(RegionStandIns, SoundsAreNotedOrRefused) {
    struct Case {
        uint32_t pc, number, left, right, options;
        bool played;
        int32_t got_left, got_right;
    };
    const Case cases[] = {
        {kRegionSoundPlay, 0, 0, 0, 1, true, 0, 0},
        {kRegionSoundPlay, 22, 0, 0, 1, true, 0, 0},
        {kRegionSoundPlay, 23, 0, 0, 1, false, 0, 0},
        {kRegionSoundPlay, 24, 0, 0, 1, false, 0, 0},
        {kRegionSoundPlay, 0x10005, 0, 0, 1, true, 0, 0},   // only the low 16 bits count
        {kRegionSoundPlayLevels, 3, 100, 0xFFFFFFF0, 1, true, 100, -16},
        {kRegionSoundPlayLevels, 3, 100, 0xFFFFFFF1, 0, true, 42, 42},
        {kRegionSoundPlayLevels, 3, 0x10064, 0, 0, true, 50, 50},   // levels taken as s16
        {kRegionSoundPlayLevels, 24, 10, 20, 1, false, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.pc) << " sound " << c.number);
        s->sounds.clear();
        h.write32(gv_options_word, c.options);
        const uint32_t v0 = h.call(c.pc, {c.number, c.left, c.right, 7});
        EXPECT_EQ(v0, c.played ? 0u : 0xFFFFFFFFu);
        ASSERT_EQ(s->sounds.size(), 1u);
        EXPECT_EQ(s->sounds[0].played, c.played);
        EXPECT_EQ(s->sounds[0].levels, c.pc == kRegionSoundPlayLevels);
        if (c.pc == kRegionSoundPlayLevels) {
            EXPECT_EQ(s->sounds[0].left, c.got_left);
            EXPECT_EQ(s->sounds[0].right, c.got_right);
            EXPECT_EQ(s->sounds[0].third, 7);
        }
    }
}

TEST_F(RegionStandIns, VibrationWordsStoreTheirHalfword) {
    struct Case {
        uint32_t pc, a0, value, at, v0;
    };
    const Case cases[] = {
        {kRegionVibPulse, 0, 0x12345, gv_vib_level + vib_level::pulse, gv_vib_level + vib_level::pulse},
        {kRegionVibPulse, 3, 9, gv_vib_level + vib_level::pulse + 2, gv_vib_level + vib_level::pulse},
        {kRegionVibRumble, 1, 40, gv_vib_level + vib_level::rumble + 2, gv_vib_level + vib_level::rumble},
        {kRegionVibRumble, 2, 41, gv_vib_level + vib_level::rumble, gv_vib_level + vib_level::rumble},
        {kRegionVibStrength, 1, 200, gv_vib_level + vib_level::strength + 2, gv_vib_level + vib_level::strength + 2},
        // the index is not masked: 2 reaches the first rumble count
        {kRegionVibStrength, 2, 77, gv_vib_level + vib_level::strength + 4, gv_vib_level + vib_level::strength + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.pc) << " a0 " << c.a0);
        for (uint32_t o = 0; o < 12; o += 2) h.write16(gv_vib_level + o, 0xAAAA);
        EXPECT_EQ(h.call(c.pc, {c.a0, c.value}), c.v0);
        for (uint32_t o = 0; o < 12; o += 2)
            EXPECT_EQ(h.read16(gv_vib_level + o), gv_vib_level + o == c.at ? (c.value & 0xFFFF) : 0xAAAAu) << o;
    }
}

TEST_F(RegionStandIns, HitStatisticsKeepTheBestForceAndCount) {
    constexpr uint32_t best = region_gp + 446, mark = region_gp + 450, count = region_gp + 444,
                       best_count = region_gp + 292, new_best = region_gp + 418;
    struct Case {
        uint32_t force;
        int16_t best_before, count_before, best_count_before;
        int16_t best_after, mark_after, count_after, best_count_after, new_best_after;
    };
    const Case cases[] = {
        {500, 499, 3, 10, 500, 16, 4, 10, 0},    // stronger: the force and its mark
        {500, 500, 3, 10, 500, 0, 4, 10, 0},     // equal: nothing but the count
        {0x1FFFF, 0, 0, 5, 0, 0, 1, 5, 0},       // -1 as s16 is not stronger than 0
        {10, 20, 9, 9, 20, 0, 10, 10, 1},        // the count passes the best
        {10, 20, 8, 9, 20, 0, 9, 9, 0},          // equal to the best: no new best
        {10, 20, 0x7FFF, 9, 20, 0, -32768, 9, 0},   // the count wraps negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << " count " << c.count_before);
        h.write16(best, static_cast<uint16_t>(c.best_before));
        h.write16(mark, 0);
        h.write16(count, static_cast<uint16_t>(c.count_before));
        h.write16(best_count, static_cast<uint16_t>(c.best_count_before));
        h.write16(new_best, 0);
        h.call(kRegionHitStatistics, {c.force});
        EXPECT_EQ(static_cast<int16_t>(h.read16(best)), c.best_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(mark)), c.mark_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(count)), c.count_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(best_count)), c.best_count_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(new_best)), c.new_best_after);
    }
}

// Live records move by their velocity and count their life down; free ones stay as they are.
TEST_F(RegionStandIns, EffectStepMovesLiveRecords) {
    using fighter_image::effect_table;
    auto rec = [](uint32_t i) { return effect_table + 40 * i; };
    for (uint32_t i = 0; i < 8; ++i) h.fill(rec(i), 40, 0);
    // record 0: kind 4, life 3, at x 1.5 (384), velocity (-256, 128, 1)
    h.write32(rec(0) + 16, 384);
    h.write32(rec(0) + 20, 0xFFFFFF00);
    h.write32(rec(0) + 24, 0);
    h.write16(rec(0) + 8, 0xFF00);
    h.write16(rec(0) + 10, 128);
    h.write16(rec(0) + 12, 1);
    h.write8(rec(0) + 32, 4);
    h.write8(rec(0) + 33, 3);
    // record 2: kind 3 (grows), life 1
    h.write8(rec(2) + 32, 3);
    h.write8(rec(2) + 33, 1);
    h.write16(rec(2) + 0, 0x7777);
    // record 5: free, with a velocity
    h.write16(rec(5) + 8, 100);
    h.write16(rec(5) + 0, 0x1234);
    h.call(kRegionEffectStep);
    EXPECT_EQ(h.read32(rec(0) + 16), 128u);
    EXPECT_EQ(h.read32(rec(0) + 20), 0xFFFFFF80u);
    EXPECT_EQ(h.read32(rec(0) + 24), 1u);
    EXPECT_EQ(h.read16(rec(0) + 0), 0u);
    EXPECT_EQ(h.read16(rec(0) + 2), 0xFFFFu);   // -128 >> 8 = -1
    EXPECT_EQ(h.read16(rec(0) + 4), 0u);
    EXPECT_EQ(h.read8(rec(0) + 35), 4u);        // life + 1
    EXPECT_EQ(h.read8(rec(0) + 33), 2u);
    EXPECT_EQ(h.read8(rec(2) + 35), 3u);        // 4 - life
    EXPECT_EQ(h.read8(rec(2) + 33), 0u);
    EXPECT_EQ(h.read16(rec(2) + 0), 0u);
    EXPECT_EQ(h.read16(rec(5) + 0), 0x1234u);
    EXPECT_EQ(h.read32(rec(5) + 16), 0u);
    h.call(kRegionEffectStep);   // record 2 is free now
    EXPECT_EQ(h.read8(rec(2) + 35), 3u);
    EXPECT_EQ(h.read8(rec(0) + 33), 1u);
}

}  // namespace
