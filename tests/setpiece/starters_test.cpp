// setpiece1's starters: the trail start into the ring, the spark burst, the shot start, the
// debris start and the knock-out launch of an object, run in the reference host.
#include <gtest/gtest.h>

#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t trail_start = 0x8013E4D0, spark_burst = 0x8013E098, shot_start = 0x8013E81C,
                   debris_start = 0x8013F0A4, launch = 0x8013F78C;
constexpr uint32_t kPoint = 0x80170000, kTarget = 0x80170100;
constexpr uint32_t trail(uint32_t i) { return gv_stage_trails + stage_trail_rec::size * i; }
constexpr uint32_t spark(uint32_t i) { return gv_stage_effects + stage_effect_rec::size * i; }
constexpr uint32_t shot(uint32_t i) { return gv_stage_shots + stage_shot_rec::size * i; }
constexpr uint32_t debris(uint32_t i) { return gv_stage_debris + stage_debris_rec::size * i; }

using Starters = Stage1Test;

// ---- trails ----

TEST_F(Starters, TrailFillsTheNextRingSlotAndWraps) {
    h.write8(gv_stage_trail_next, 15);
    set_seed(0x1234);
    const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    h.write_bytes(kPoint + 1, src, 8);                       // an odd address: copied byte for byte
    h.call(trail_start, {kPoint + 1, kTarget});
    EXPECT_EQ(h.read8(gv_stage_trail_next), 0u);
    EXPECT_EQ(h.read_bytes(trail(15), 8), std::vector<uint8_t>(src, src + 8));
    EXPECT_EQ(h.read32(trail(15) + stage_trail_rec::target), kTarget);
    EXPECT_EQ(h.read8(trail(15) + stage_trail_rec::count), 7u);
    EXPECT_EQ(h.read8(trail(15) + stage_trail_rec::filled), 1u);
    EXPECT_EQ(seed(), 0x5B05u);
    EXPECT_EQ(h.read16(trail(15) + stage_trail_rec::seed), 0x5B0u);

    set_seed(0);
    h.call(trail_start, {kPoint, kTarget});
    EXPECT_EQ(h.read16(trail(0) + stage_trail_rec::seed), 0u);
    EXPECT_EQ(seed(), 1u);
}

TEST_F(Starters, SeventeenTrailsOverwriteTheFirst) {
    h.write8(gv_stage_trail_next, 0);
    for (uint32_t n = 0; n < 17; ++n) {
        put(kPoint, {static_cast<int16_t>(n), 0, 0});
        h.call(trail_start, {kPoint, kTarget + n});
    }
    EXPECT_EQ(h.read8(gv_stage_trail_next), 1u);
    EXPECT_EQ(h.read32(trail(0) + stage_trail_rec::target), kTarget + 16);
    EXPECT_EQ(s16(trail(0)), 16);
    EXPECT_EQ(h.read32(trail(15) + stage_trail_rec::target), kTarget + 15);
}

// ---- sparks ----

TEST_F(Starters, SparkBurstFillsAllEntriesFromTheSeed) {
    for (uint32_t i = 0; i < stage_effect_count; ++i) h.write16(spark(i) + 0x0E, 0xABCD);
    put(kPoint, {1000, -2000, 3000});
    set_seed(0);
    h.call(spark_burst, {kPoint});
    EXPECT_EQ(get(spark(31)), (Xyz{488, -2512, 2488}));
    EXPECT_EQ(get(spark(31) + stage_effect_rec::vel), (Xyz{85, 85, 85}));
    EXPECT_EQ(h.read8(spark(31) + stage_effect_rec::delay), 0u);
    EXPECT_EQ(get(spark(30)), (Xyz{1000 - 452, -2000 - 208, 3000 - 12}));
    EXPECT_EQ(get(spark(30) + stage_effect_rec::vel), (Xyz{75, 34, 2}));
    EXPECT_EQ(h.read8(spark(30) + stage_effect_rec::delay), 3u);
    for (uint32_t i = 0; i < stage_effect_count; ++i) {
        EXPECT_EQ(h.read8(spark(i) + stage_effect_rec::life), 6u);
        EXPECT_EQ(h.read16(spark(i) + 0x0E), 0xABCDu) << "not written";
    }
    EXPECT_EQ(seed(), 0x4F80u);
}

TEST_F(Starters, SparkCoordinatesWrapInSixteenBits) {
    // Entry 31's offset x is +100: the second draw's upper byte is 128 + 25.
    put(kPoint, {32700, 0, 0});
    set_seed(seed_giving(2, 153));
    h.call(spark_burst, {kPoint});
    EXPECT_EQ(s16(spark(31)), -32736);
    EXPECT_EQ(s16(spark(31) + stage_effect_rec::vel), -16);
}

// ---- shots ----

TEST_F(Starters, ShotTakesTheFirstFreeEntry) {
    const uint32_t obj = stage_obj(3);
    for (uint32_t i = 0; i < stage_shot_count; ++i) {
        h.write8(shot(i) + stage_shot_rec::state, i == 0 || i == 3 ? 2 : 0);
        h.write32(shot(i) + stage_shot_rec::body, 0x801E0040);   // left by an earlier flight
    }
    h.call(shot_start, {obj, 0x101});                             // only the low byte is the kind
    EXPECT_EQ(h.read8(shot(1) + stage_shot_rec::state), 1u);
    EXPECT_EQ(h.read8(shot(1) + stage_shot_rec::kind), 1u);
    EXPECT_EQ(h.read16(shot(1) + stage_shot_rec::timer), 64u);
    EXPECT_EQ(h.read32(shot(1) + stage_shot_rec::rear), obj + 0x74);
    EXPECT_EQ(h.read32(shot(1) + stage_shot_rec::origin), obj + 0x7C);
    EXPECT_EQ(h.read32(shot(1) + stage_shot_rec::body), 0u) << "a taken entry starts without a body";
    EXPECT_EQ(h.read32(shot(2) + stage_shot_rec::body), 0x801E0040u);
    EXPECT_EQ(h.read8(shot(2) + stage_shot_rec::state), 0u);
    ASSERT_EQ(h.calls_to(spark_burst).size(), 1u);
    EXPECT_EQ(h.calls_to(spark_burst)[0].a[0], obj + 0x7C);
}

TEST_F(Starters, ShotSoundByModeAndKind) {
    struct Case {
        uint8_t mode, kind;
        bool sound;
    };
    for (const Case& c : {Case{0, 0, true}, Case{0, 1, true}, Case{1, 1, true}, Case{1, 0, false}, Case{2, 0, true}}) {
        for (uint32_t i = 0; i < stage_shot_count; ++i) h.write8(shot(i) + stage_shot_rec::state, 0);
        h.write8(seq_ctl + seq_ctl_rec::mode, c.mode);
        audio->played.clear();
        h.call(shot_start, {stage_obj(4), c.kind});
        EXPECT_EQ(audio->played, c.sound ? std::vector<uint32_t>{0x92} : std::vector<uint32_t>{})
            << "mode " << int{c.mode} << " kind " << int{c.kind};
    }
}

TEST_F(Starters, NoFreeShotChangesNothing) {
    for (uint32_t i = 0; i < stage_shot_count; ++i) h.write8(shot(i) + stage_shot_rec::state, 1 + i);
    set_seed(0x4444);
    h.clear_records();
    h.call(shot_start, {stage_obj(3), 0});
    EXPECT_EQ(h.call_sequence(), std::vector<uint32_t>{});
    EXPECT_TRUE(h.writes_in(gv_stage_effects, gv_stage_debris).empty());
    EXPECT_EQ(seed(), 0x4444u);
}

// ---- debris ----

TEST_F(Starters, DebrisStartsTheFirstFreeEntryNearTheAnchor) {
    const uint32_t obj = stage_obj(3);
    put(obj + stage_obj_rec::anchor_b, {1000, -12000, 3000});
    for (uint32_t i = 0; i < stage_debris_count; ++i) h.write8(debris(i) + stage_debris_rec::state, i < 2 ? 3 : 0);
    h.write32(debris(2) + stage_debris_rec::body, 0x1234);
    h.write16(debris(2) + stage_debris_rec::timer, 17);
    set_seed(0);
    h.call(debris_start, {obj});
    EXPECT_EQ(h.read8(debris(2) + stage_debris_rec::state), 1u);
    EXPECT_EQ(get(debris(2) + stage_debris_rec::pos), (Xyz{872, -12000, 2872}));
    EXPECT_EQ(get(debris(2) + stage_debris_rec::vel), (Xyz{0, -96, 0}));
    EXPECT_EQ(seed(), 31u);
    EXPECT_EQ(h.read32(debris(2) + stage_debris_rec::body), 0x1234u);
    EXPECT_EQ(h.read16(debris(2) + stage_debris_rec::timer), 17u);
    EXPECT_EQ(h.read8(debris(3) + stage_debris_rec::state), 0u);
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0].kind, 0x112u);
    EXPECT_EQ(fx->spawned[0].point, debris(2) + stage_debris_rec::pos);
}

TEST_F(Starters, DebrisOffsetsAndRiseSpeedAtTheirEnds) {
    // Draw bytes 255 and 0 for the offsets, bits 8-13 = 63 for the speed.
    const uint32_t obj = stage_obj(4);
    put(obj + stage_obj_rec::anchor_b, {0, 0, 0});
    uint16_t s = seed_giving(1, 255);
    const uint16_t s1 = advance(s);
    uint16_t s2 = advance(s1);
    ASSERT_EQ(s1 >> 8, 255);
    set_seed(s);
    for (uint32_t i = 0; i < stage_debris_count; ++i) h.write8(debris(i) + stage_debris_rec::state, 0);
    h.call(debris_start, {obj});
    EXPECT_EQ(s16(debris(0) + stage_debris_rec::pos), 127);
    EXPECT_EQ(s16(debris(0) + stage_debris_rec::pos + 4), (s2 >> 8) - 128);
    EXPECT_EQ(s16(debris(0) + stage_debris_rec::vel + 2), -96 - ((advance(s2) >> 8) & 0x3F));
}

TEST_F(Starters, NoFreeDebrisChangesNothing) {
    for (uint32_t i = 0; i < stage_debris_count; ++i) h.write8(debris(i) + stage_debris_rec::state, 1 + i % 3);
    set_seed(9);
    h.clear_records();
    h.call(debris_start, {stage_obj(3)});
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(seed(), 9u);
}

// ---- the knock-out launch ----

TEST_F(Starters, LaunchSetsFlightAndStartsItsEffects) {
    const uint32_t obj = stage_obj(1);
    put(obj + stage_obj_rec::anchor_a, {5, -6, 7});
    h.write16(obj + stage_obj_rec::fly_vel + 6, 0x7777);
    h.write8(obj + stage_obj_rec::status, 1);
    set_seed(0);
    fx->spawned.clear();
    h.call(launch, {obj, 0x12345, 0xFFFFFF6C, 0xFFFFFFE2});
    EXPECT_EQ(get(obj + stage_obj_rec::fly_vel), (Xyz{0x2345, -148, -30}));
    EXPECT_EQ(h.read16(obj + stage_obj_rec::fly_vel + 6), 0u);
    EXPECT_EQ(h.read8(obj + stage_obj_rec::status), 2u);
    EXPECT_EQ(seed(), 0x1Fu);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_start_point_effect, res_emit_effect, res_spawn_effect}));
    const auto pe = sp->of(res_start_point_effect).at(0);
    EXPECT_EQ(pe.args[0], obj + 0x74);
    EXPECT_EQ(pe.args[2], 0x300u);
    const auto em = sp->of(res_emit_effect).at(0);
    EXPECT_EQ(em.args[1], 0x80144068u);
    EXPECT_EQ(em.args[2], 1u);
    EXPECT_EQ(em.points, (std::vector<StageService::Point>{{5, -6, 7}, {0, 0, 0}}));
    EXPECT_EQ(fx->spawned.at(0).kind, 0x109u);
}

TEST_F(Starters, LaunchSpreadTakesBitsEightToFifteen) {
    const uint32_t obj = stage_obj(5);
    set_seed(0x3333);                                            // n = 0x10000: seed 0, value 0
    h.call(launch, {obj, 1, 2, 3});
    EXPECT_EQ(sp->of(res_emit_effect).at(0).points.at(1), (StageService::Point{0, 0, 0}));
    EXPECT_EQ(seed(), 6u);
    set_seed(seed_giving(1, 0xFF));
    h.call(launch, {obj, 1, 2, 3});
    EXPECT_EQ(sp->of(res_emit_effect).at(1).points.at(1).x, 0xFF0);
}

}  // namespace
