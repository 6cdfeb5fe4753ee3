// The hit effect spawners: the records they fill, the sparks' random direction, the number
// of particles by strength, the flash size (held at 255) and the pool when it is full.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "body_fixture.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/screen.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace fx = effect_rec;
using body_image::turn;
using body_image::turn_matrix;
using Vec3 = body_image::Vec3;

constexpr uint32_t direction = 0x80190000;
constexpr uint32_t slot(uint32_t n) { return gv_effect_table + fx::stride * n; }

struct Expected {
    uint8_t kind, size;
    Vec3 pos, vel;
};

class BodyHitEffects : public BodyHost {
protected:
    void SetUp() override {
        BodyHost::SetUp();
        h.fill(gv_effect_table, fx::stride * effect_count, 0);
    }
    // Slots whose life is not 0 get life 1 and kind 7 (a pattern the spawners must keep).
    void make_live(const std::vector<uint32_t>& slots) {
        for (uint32_t n : slots) {
            h.write8(slot(n) + fx::life, 1);
            h.write8(slot(n) + fx::kind, 7);
        }
    }
    void expect_record(uint32_t n, const Expected& e) {
        SCOPED_TRACE(testing::Message() << "slot " << n);
        const uint32_t r = slot(n);
        EXPECT_EQ(h.read8(r + fx::kind), e.kind);
        EXPECT_EQ(h.read8(r + fx::life), fighter_image::effect_life_of(e.kind));
        EXPECT_EQ(h.read8(r + fx::size), e.size);
        EXPECT_EQ(h.read8(r + fx::scale), 0u);
        EXPECT_EQ(h.read32(r + fx::image), gv_image_table + 16u * static_cast<uint32_t>(fighter_image::effect_image_of(e.kind)));
        EXPECT_EQ(s16x3(r + fx::pos), e.pos);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx + 4 * c)), 256 * e.pos[c]);
        EXPECT_EQ(s16x3(r + fx::vel), e.vel);
    }
    void expect_free(uint32_t n) { EXPECT_EQ(h.read8(slot(n) + fx::life), 0u) << "slot " << n; }
    // The random value the next draw gives, the seed left as it was.
    int32_t next_random() {
        const uint32_t seed = h.read16(gv_region_seed);
        const int32_t r = static_cast<int32_t>(h.call(rg_rand_next));
        h.write16(gv_region_seed, seed);
        h.clear_records();
        return r;
    }
    Vec3 spark_velocity(int32_t r) {
        return {3 * region_image::sine_entry(static_cast<uint32_t>(r) & 1023),
                3 * region_image::sine_entry(static_cast<uint32_t>(r + 256) & 1023), 0};
    }
    void hit(int32_t strength, const Vec3& d, const Vec3& at = {40, -90, 7}) {
        put_s16x3(direction, d);
        h.call(rg_effect_large, {static_cast<uint32_t>(at[0]), static_cast<uint32_t>(at[1]), static_cast<uint32_t>(at[2]),
                              static_cast<uint32_t>(strength), direction});
    }
};

TEST_F(BodyHitEffects, ExportsThePlainRoutines) {
    for (uint32_t pc : {rg_effect_small, rg_effect_large}) {
        const ExportedRoutine r{pc, {}};
        expect_exports(*h.modules().front(), r);
        expect_refusals(h, r);
    }
    // Both resume at the return addresses of their calls.
    for (uint32_t pc : {0x8010C454, 0x8010C670, 0x8010C750})
        expect_body_entry(rg_effect_small, pc, true);
    for (uint32_t pc : {0x8010CAA0, 0x8010CB88})
        expect_body_entry(rg_effect_large, pc, true);
}

// Three sparks of size 16 move by a random direction three table units long and by that
// direction turned by the two turn matrices; the coordinates count by their low 16 bits.
TEST_F(BodyHitEffects, WeakHitThrowsThreeSparks) {
    const uint16_t seeds[] = {0, 0x1234, 0xBEEF};
    for (uint16_t seed : seeds) {
        SCOPED_TRACE(seed);
        h.fill(gv_effect_table, fx::stride * effect_count, 0);
        h.write16(gv_region_seed, seed);
        const int32_t r = next_random();
        const Vec3 v = spark_velocity(r);
        h.call(rg_effect_small, {0x0001FFFB, 0x7FFF, 0xFFFF8000, 0x12345678});
        EXPECT_EQ(h.calls_to(rg_rand_next).size(), 1u);
        const Vec3 at{-5, 32767, -32768};
        expect_record(0, {effect_spark, 16, at, v});
        expect_record(1, {effect_spark, 16, at, turn(turn_matrix[0], v)});
        expect_record(2, {effect_spark, 16, at, turn(turn_matrix[1], v)});
        expect_free(3);
    }
}

// The pool: a spawn takes the lowest free slot; the first spawn that finds none ends the
// call, and the random generator has moved on all the same.
TEST_F(BodyHitEffects, WeakHitTakesTheLowestFreeSlotsWhileAnyIsFree) {
    struct Case {
        const char* name;
        std::vector<uint32_t> live;
        std::vector<uint32_t> filled;   // slots that receive the sparks, in order
    };
    const Case cases[] = {
        {"free slots scattered", {0, 2, 3, 5}, {1, 4, 6}},
        {"two free", {0, 1, 2, 3, 4, 5}, {6, 7}},
        {"one free", {0, 1, 2, 3, 4, 5, 6}, {7}},
        {"none free", {0, 1, 2, 3, 4, 5, 6, 7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.fill(gv_effect_table, fx::stride * effect_count, 0);
        make_live(c.live);
        const int32_t r = next_random();
        const Vec3 v = spark_velocity(r);
        const uint32_t seed_before = h.read16(gv_region_seed);
        h.call(rg_effect_small, {1, 2, 3});
        EXPECT_NE(h.read16(gv_region_seed), seed_before);
        const Vec3 vel[] = {v, turn(turn_matrix[0], v), turn(turn_matrix[1], v)};
        for (size_t k = 0; k < c.filled.size(); ++k) expect_record(c.filled[k], {effect_spark, 16, {1, 2, 3}, vel[k]});
        for (uint32_t n : c.live) {
            EXPECT_EQ(h.read8(slot(n) + fx::kind), 7u) << "a live record is never overwritten";
            EXPECT_EQ(h.read8(slot(n) + fx::life), 1u);
        }
        EXPECT_EQ(h.calls_to(rg_rotate_v16).size(), c.filled.size() > 1 ? c.filled.size() - 1 : 0u);
    }
}

// A flash that never moves, then particles by strength: one below 32, two below 96, three
// from 96; their speed s = strength + 32 held at 128 and their size (s >> 4) + 12. The flash
// size strength + 16 holds at 255.
TEST_F(BodyHitEffects, HitThrowsAFlashAndParticlesByStrength) {
    struct Case {
        int32_t strength;
        uint8_t flash_size;
        int32_t speed;
        uint32_t particles;
    };
    const Case cases[] = {
        {4, 20, 36, 1},   {31, 47, 63, 1},   {32, 48, 64, 2},    {95, 111, 127, 2},  {96, 112, 128, 3},
        {97, 113, 128, 3}, {200, 216, 128, 3}, {239, 255, 128, 3}, {240, 255, 128, 3}, {250, 255, 128, 3},
    };
    const Vec3 d{100, -300, 51};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        h.fill(gv_effect_table, fx::stride * effect_count, 0);
        h.clear_records();
        hit(c.strength, d);
        const Vec3 at{40, -90, 7};
        expect_record(0, {effect_flash, c.flash_size, at, {0, 0, 0}});
        const uint8_t p = static_cast<uint8_t>((c.speed >> 4) + 12);
        const Vec3 v{(d[0] * c.speed) >> 1, (d[1] * c.speed) >> 1, (d[2] * c.speed) >> 1};
        const Vec3 vel[] = {v, turn(turn_matrix[0], v), turn(turn_matrix[1], v)};
        for (uint32_t k = 0; k < c.particles; ++k) expect_record(1 + k, {effect_particle, p, at, vel[k]});
        expect_free(1 + c.particles);
        EXPECT_TRUE(h.calls_to(rg_rand_next).empty());
    }
}

// The velocity keeps the low 16 bits of each product.
TEST_F(BodyHitEffects, HitVelocityKeepsTheLowHalfOfTheProduct) {
    hit(100, {1000, -2000, 32767});
    const Vec3 v{static_cast<int16_t>((1000 * 128) >> 1), static_cast<int16_t>((-2000 * 128) >> 1),
                 static_cast<int16_t>((32767 * 128) >> 1)};
    EXPECT_EQ(s16x3(slot(1) + fx::vel), v);
}

// The full pool spawns nothing; with one slot free only the flash appears; with two the
// flash and one particle, whatever the strength.
TEST_F(BodyHitEffects, HitStopsAtTheFirstSpawnWithoutASlot) {
    struct Case {
        std::vector<uint32_t> live;
        std::vector<uint32_t> filled;   // flash first
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, {}},
        {{0, 1, 2, 3, 5, 6, 7}, {4}},
        {{1, 2, 3, 5, 6, 7}, {0, 4}},
        {{1, 3, 5, 6, 7}, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        h.fill(gv_effect_table, fx::stride * effect_count, 0);
        make_live(c.live);
        hit(200, {2, 4, 6});
        for (size_t k = 0; k < c.filled.size(); ++k)
            EXPECT_EQ(h.read8(slot(c.filled[k]) + fx::kind), k == 0 ? effect_flash : effect_particle);
        for (uint32_t n : c.live) EXPECT_EQ(h.read8(slot(n) + fx::kind), 7u);
        uint32_t live = 0;
        for (uint32_t n = 0; n < effect_count; ++n) live += h.read8(slot(n) + fx::life) != 0;
        EXPECT_EQ(live, c.live.size() + c.filled.size());
    }
}

}  // namespace
