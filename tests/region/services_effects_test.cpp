// The effect list: the clear, the spawn into the first free record (and its tail for a full
// table), the step that moves the live records and ages them, and a spawned effect stepped
// until it is free again.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "services_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using services_image::effect_image_of;
using services_image::effect_life_of;
namespace fx = effect_rec;

constexpr uint32_t rec(uint32_t i) { return gv_effect_table + fx::stride * i; }
constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
constexpr uint8_t pattern(uint32_t i, uint32_t o) { return static_cast<uint8_t>(0x11 * (i + 1) + 3 * o); }

class ServicesEffects : public ServicesHost {
protected:
    // Every byte of every record set to a pattern; records in `live` get life 5, the others 0.
    void fill_records(const std::vector<uint32_t>& live) {
        for (uint32_t i = 0; i < effect_count; ++i) {
            for (uint32_t o = 0; o < fx::stride; ++o) h.write8(rec(i) + o, pattern(i, o));
            h.write8(rec(i) + fx::life, 0);
        }
        for (uint32_t i : live) h.write8(rec(i) + fx::life, 5);
    }
    std::array<uint8_t, 8 * 40> snapshot() {
        std::array<uint8_t, 8 * 40> b{};
        for (uint32_t o = 0; o < b.size(); ++o) b[o] = static_cast<uint8_t>(h.read8(gv_effect_table + o));
        return b;
    }
    uint32_t spawn(int32_t x, int32_t y, int32_t z, uint32_t kind, uint32_t size) {
        return h.call(rg_effect_spawn, {u(x), u(y), u(z), kind, size});
    }
};

TEST_F(ServicesEffects, ExportsOnePlainRoutineEach) {
    for (uint32_t pc : {rg_effect_clear, rg_effect_spawn, rg_effect_spawn_full, rg_effect_step}) {
        expect_exports(main_module(), {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The clear frees every record and changes nothing else; a step after it changes nothing.
TEST_F(ServicesEffects, ClearFreesEveryRecordAndNothingElse) {
    fill_records({0, 3, 7});
    for (uint32_t i = 0; i < effect_count; ++i) h.write8(rec(i) + fx::life, static_cast<uint8_t>(i + 1));
    h.call(rg_effect_clear);
    for (uint32_t i = 0; i < effect_count; ++i)
        for (uint32_t o = 0; o < fx::stride; ++o)
            EXPECT_EQ(h.read8(rec(i) + o), o == static_cast<uint32_t>(fx::life) ? 0u : pattern(i, o)) << i << " +" << o;
    const auto cleared = snapshot();
    h.call(rg_effect_step);
    EXPECT_EQ(snapshot(), cleared);
}

// The first free record in index order takes the effect, also with higher ones free; every
// field but +6, +14 and +28 is written; only the low halves of the coordinates, the low byte
// of the kind and of the size count, and the table is indexed by the kind's low half.
TEST_F(ServicesEffects, SpawnFillsTheFirstFreeRecord) {
    struct Case {
        std::vector<uint32_t> live;
        int32_t x, y, z;
        uint32_t kind, size;
        uint32_t record;
        int16_t px, py, pz;
        int32_t fx_x, fx_y, fx_z;
        uint8_t kind_byte, size_byte;
        uint32_t k;   // the table index
    };
    const Case cases[] = {
        {{}, 10, -20, 30, 4, 16, 0, 10, -20, 30, 2560, -5120, 7680, 4, 16, 4},
        {{0, 1, 3}, -1, 0, 32767, 0, 200, 2, -1, 0, 32767, -256, 0, 32767 * 256, 0, 200, 0},
        {{0, 1, 2, 3, 4, 5, 6}, 0x10005, -32768, 0x7FFF0000, 0x10003, 0xFF40, 7, 5, -32768, 0,
         1280, -32768 * 256, 0, 3, 0x40, 3},
        {{1, 2}, 100, 100, 100, 0x0101, 8, 0, 100, 100, 100, 25600, 25600, 25600, 1, 8, 0x0101},
    };
    // The kind 0x0101 indexes past the eight kinds (the kind is not checked): entry 0x101 of
    // each table is set up for that case.
    const uint32_t far = 0x0101;
    h.write16(gv_effect_life_table + 2 * far, 0x0009);
    h.write16(gv_effect_sprite_index_table + 2 * far, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << " kind " << std::hex << c.kind);
        fill_records(c.live);
        const auto before = snapshot();
        EXPECT_EQ(spawn(c.x, c.y, c.z, c.kind, c.size), rec(c.record));
        const uint32_t r = rec(c.record);
        EXPECT_EQ(s16(r + fx::pos + 0), c.px);
        EXPECT_EQ(s16(r + fx::pos + 2), c.py);
        EXPECT_EQ(s16(r + fx::pos + 4), c.pz);
        for (int16_t o : {0, 2, 4}) EXPECT_EQ(h.read16(r + fx::vel + o), 0u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx + 0)), c.fx_x);
        EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx + 4)), c.fx_y);
        EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx + 8)), c.fx_z);
        EXPECT_EQ(h.read8(r + fx::kind), c.kind_byte);
        EXPECT_EQ(h.read8(r + fx::scale), 0u);
        EXPECT_EQ(h.read8(r + fx::size), c.size_byte);
        const int16_t image = c.k == far ? 33 : effect_image_of(c.k);
        EXPECT_EQ(h.read32(r + fx::image), gv_image_table + image_rec::size * static_cast<uint32_t>(image));
        EXPECT_EQ(h.read8(r + fx::life), c.k == far ? 9u : effect_life_of(c.k));
        // the bytes no spawn writes, and every other record
        const auto after = snapshot();
        for (uint32_t o = 0; o < after.size(); ++o) {
            const uint32_t i = o / fx::stride, f = o % fx::stride;
            const bool kept = i != c.record || (f >= 6 && f < 8) || (f >= 14 && f < 16) || (f >= 28 && f < 32);
            if (kept) {
                EXPECT_EQ(after[o], before[o]) << "record " << i << " +" << f;
            }
        }
    }
}

// A kind whose table life is 0 fills the record but leaves it free: the next spawn takes it.
TEST_F(ServicesEffects, KindWithoutLifeLeavesTheRecordFree) {
    fill_records({0});
    EXPECT_EQ(spawn(1, 2, 3, 7, 20), rec(1));
    EXPECT_EQ(h.read8(rec(1) + fx::life), 0u);
    EXPECT_EQ(h.read8(rec(1) + fx::kind), 7u);
    EXPECT_EQ(spawn(4, 5, 6, 2, 20), rec(1));
    EXPECT_EQ(h.read8(rec(1) + fx::life), effect_life_of(2));
}

// With all eight records live the spawn changes nothing and leaves through its tail with 0.
TEST_F(ServicesEffects, FullTableDropsTheSpawn) {
    fill_records({0, 1, 2, 3, 4, 5, 6, 7});
    const auto before = snapshot();
    h.clear_records();
    EXPECT_EQ(spawn(1, 2, 3, 4, 16), 0u);
    EXPECT_TRUE(entered(rg_effect_spawn_full));
    EXPECT_EQ(snapshot(), before);
}

// One step of a live record: its position moves by the velocity (the whole-unit position the
// fixed-point one shifted right, so rounding toward minus infinity), its scale follows from
// the life before the step (4 - life for kind 3, life + 1 for the others, modulo 256), its
// life falls by one; a free record is left as it is.
TEST_F(ServicesEffects, StepMovesAndAgesLiveRecords) {
    struct Case {
        uint8_t kind, life;
        int32_t fx;            // x, y and z start at fx, fx + 1000, fx - 1000
        int16_t vel;           // vx; vy = -vel, vz = 2 vel
        uint8_t scale_after;
    };
    const Case cases[] = {
        {4, 3, -256, -1, 4},       // x -1 in whole units: -257 gives -2
        {3, 3, 0, 0, 1},           // growing: 4 - 3
        {3, 10, 512, 300, 250},    // 4 - 10 modulo 256
        {3, 1, 0, 5, 3},           // the last step: moved once more, then free
        {0, 1, 0, 5, 2},
        {5, 255, 0x7FFFFF00, 0x100, 0},   // life + 1 = 256: scale 0; the fixed-point x wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " life " << int(c.life));
        fill_records({});
        const uint32_t r = rec(2);
        const int32_t start[3] = {c.fx, static_cast<int32_t>(u(c.fx) + 1000u), static_cast<int32_t>(u(c.fx) - 1000u)};
        const int16_t vel[3] = {c.vel, static_cast<int16_t>(-c.vel), static_cast<int16_t>(2 * c.vel)};
        for (uint32_t k = 0; k < 3; ++k) {
            h.write32(r + fx::pos_fx + 4 * k, u(start[k]));
            h.write16(r + fx::vel + 2 * k, static_cast<uint16_t>(vel[k]));
        }
        h.write8(r + fx::kind, c.kind);
        h.write8(r + fx::life, c.life);
        const auto before = snapshot();
        h.call(rg_effect_step);
        for (uint32_t k = 0; k < 3; ++k) {
            const int32_t moved = static_cast<int32_t>(static_cast<uint32_t>(start[k]) + static_cast<uint32_t>(vel[k]));
            EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx + 4 * k)), moved) << k;
            EXPECT_EQ(s16(r + fx::pos + 2 * k), static_cast<int16_t>(moved >> 8)) << k;
        }
        EXPECT_EQ(h.read8(r + fx::scale), c.scale_after);
        EXPECT_EQ(h.read8(r + fx::life), static_cast<uint32_t>(c.life - 1));
        const auto after = snapshot();
        for (uint32_t o = 0; o < after.size(); ++o)
            if (o / fx::stride != 2) {
                EXPECT_EQ(after[o], before[o]) << "record " << o / fx::stride;
            }
    }
}

// A spawned effect with a velocity set by its spawner: stepped once per frame it lives its
// table life in frames, shrinking from life + 1 to 2, moving in a straight line, and then
// stays where it is, free for the next spawn.
TEST_F(ServicesEffects, SpawnedEffectLivesItsLifeInSteps) {
    fill_records({});
    h.call(rg_effect_clear);
    const uint32_t r = spawn(-3, 40, 5, 4, 16);
    ASSERT_EQ(r, rec(0));
    h.write16(r + fx::vel + 0, static_cast<uint16_t>(-100));
    h.write16(r + fx::vel + 2, 64);
    h.write16(r + fx::vel + 4, 0);
    const uint32_t life = effect_life_of(4);
    for (uint32_t step = 1; step <= life; ++step) {
        h.call(rg_effect_step);
        EXPECT_EQ(h.read8(r + fx::scale), life + 2 - step) << step;
    }
    EXPECT_EQ(h.read8(r + fx::life), 0u);
    const int32_t x = -3 * 256 - 100 * static_cast<int32_t>(life), y = 40 * 256 + 64 * static_cast<int32_t>(life);
    EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx)), x);
    EXPECT_EQ(s16(r + fx::pos), static_cast<int16_t>(x >> 8));
    EXPECT_EQ(s16(r + fx::pos + 2), static_cast<int16_t>(y >> 8));
    EXPECT_EQ(s16(r + fx::pos + 4), 5);
    h.call(rg_effect_step);
    EXPECT_EQ(static_cast<int32_t>(h.read32(r + fx::pos_fx)), x) << "a free record stays";
    EXPECT_EQ(spawn(0, 0, 0, 1, 8), rec(0));
}

}  // namespace
