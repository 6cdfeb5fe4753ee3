// area05's debris pool: the reset (0x8013DF48), the one-record fill (0x8013DF6C) and the burst
// fill (0x8013E068): which records they take, every field they write, the draws behind the
// random fields, and what they leave alone.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area05/debris.h"
#include "guest/records.h"
#include "tests/area05/area05_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area05;

namespace {

constexpr uint32_t point_at = 0x80100402;     // 2-byte aligned only: the copies go through word pairs
constexpr uint32_t velocity_at = 0x80100412;

uint32_t rec(unsigned i) { return gv_debris_pool + debris_size * i; }

class DebrisPool : public area05test::Area05Test {
protected:
    void SetUp() override {
        Area05Test::SetUp();
        fill_pool();
    }
    // every byte of the pool non-zero, so that what a routine leaves shows
    void fill_pool() {
        for (uint32_t a = gv_debris_pool; a < gv_debris_pool + debris_count * debris_size; ++a)
            h.write8(a, 0xA5);
        h.write32(gv_debris_pool + debris_count * debris_size, 0xA5A5A5A5);   // the word after it
        put_vector(point_at, 100, -200, 300, 0x1234);
        put_vector(velocity_at, -5, 7, -9, 0x5678);
    }
    void put_vector(uint32_t at, int16_t x, int16_t y, int16_t z, uint16_t pad) {
        set16(at, x);
        set16(at + 2, y);
        set16(at + 4, z);
        h.write16(at + 6, pad);
    }
    void free_records(const std::vector<unsigned>& which) {
        for (unsigned i : which) h.write8(rec(i) + debris_rec::active, 0);
    }
    std::vector<unsigned> active() {
        std::vector<unsigned> on;
        for (unsigned i = 0; i < debris_count; ++i)
            if (h.read8(rec(i)) != 0) on.push_back(i);
        return on;
    }
    int16_t field(unsigned i, uint32_t off) { return get16(rec(i) + off); }
};

TEST_F(DebrisPool, ExportsEachRoutineAloneWithoutWrappers) {
    for (uint32_t plain : {debris_clear, debris_add, debris_add_burst})
        expect_exports(*module, {plain, {}});
}

TEST_F(DebrisPool, ResetFreesEveryRecordAndTouchesNothingElse) {
    h.set_reg(reg::s0, 0x5050);
    h.call(debris_clear, {});
    for (unsigned i = 0; i < debris_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read8(rec(i)), 0u);
        for (uint32_t off = 1; off < debris_size; ++off) ASSERT_EQ(h.read8(rec(i) + off), 0xA5u) << off;
    }
    EXPECT_EQ(h.read32(0x80143160), 0xA5A5A5A5u) << "the word after the pool";
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(DebrisPool, OneRecordFillTakesTheFirstFreeRecord) {
    struct Case { std::vector<unsigned> free; int taken; };
    const Case cases[] = {
        {{0, 5}, 0},
        {{5, 9}, 5},
        {{63}, 63},
        {{}, -1},          // all in use: nothing written
    };
    for (const Case& c : cases) {
        fill_pool();
        free_records(c.free);
        h.write16(gv_rand_seed, 0x4321);
        const size_t before = h.writes_in(gv_debris_pool, gv_debris_pool + debris_count * debris_size).size();
        h.call(debris_add, {point_at, velocity_at, 0xABCD0FA0});
        std::vector<unsigned> expect;
        for (unsigned i = 0; i < debris_count; ++i)
            if (static_cast<int>(i) == c.taken ||
                std::find(c.free.begin(), c.free.end(), i) == c.free.end())
                expect.push_back(i);
        EXPECT_EQ(active(), expect) << c.taken;
        if (c.taken < 0) {
            EXPECT_EQ(h.writes_in(gv_debris_pool, gv_debris_pool + debris_count * debris_size).size(), before);
            EXPECT_EQ(h.read16(gv_rand_seed), 0x4321u) << "no draw on a full pool";
        }
    }
}

TEST_F(DebrisPool, OneRecordFillWritesEveryFieldAndLeavesThePads) {
    free_records({0});
    h.write16(gv_rand_seed, 0x4321);
    h.call(debris_add, {point_at, velocity_at, 0xABCD0FA0});
    EXPECT_EQ(h.read8(rec(0) + debris_rec::age), 0u);
    EXPECT_EQ(field(0, debris_rec::floor), 0x0FA0);
    const int16_t pos[] = {100, -200, 300, 0x1234}, vel[] = {-5, 7, -9, 0x5678};
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_EQ(field(0, debris_rec::pos + 2 * k), pos[k]) << k;
        EXPECT_EQ(field(0, debris_rec::vel + 2 * k), vel[k]) << k;
    }
    uint16_t s = 0x4321;
    for (unsigned k = 0; k < 3; ++k) {
        s = seeddraws::advance(s);
        EXPECT_EQ(field(0, debris_rec::angle + 2 * k), 0) << k;
        EXPECT_EQ(field(0, debris_rec::spin + 2 * k), s >> 8) << k;
    }
    EXPECT_EQ(h.read16(gv_rand_seed), s);
    EXPECT_EQ(h.read16(rec(0) + 0x1A), 0xA5A5u);
    EXPECT_EQ(h.read16(rec(0) + 0x22), 0xA5A5u);
    EXPECT_EQ(h.read8(rec(1)), 0xA5u) << "the next record is not touched";
}

TEST_F(DebrisPool, BurstFillsTheFirstTwentyFreeRecordsOrAllThereAre) {
    struct Case { unsigned free_from, free_count; unsigned filled; };
    const Case cases[] = {
        {10, 5, 5},        // five free: those five, six draws each
        {30, 30, 20},      // thirty free: the first twenty
        {44, 20, 20},      // exactly twenty, the last one record 63
        {0, 0, 0},         // none free
    };
    for (const Case& c : cases) {
        fill_pool();
        std::vector<unsigned> freed;
        for (unsigned i = 0; i < c.free_count; ++i) freed.push_back(c.free_from + i);
        free_records(freed);
        h.write16(gv_rand_seed, 0x0777);
        h.call(debris_add_burst, {point_at, 0x0000F830});
        std::vector<unsigned> expect;
        for (unsigned i = 0; i < debris_count; ++i)
            if (i < c.free_from || i >= c.free_from + c.free_count || i < c.free_from + c.filled)
                expect.push_back(i);
        SCOPED_TRACE(c.free_count);
        EXPECT_EQ(active(), expect);
        EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(0x0777, 6 * static_cast<int>(c.filled)));
        for (unsigned i = c.free_from + c.filled; i < c.free_from + c.free_count; ++i)
            EXPECT_EQ(h.read8(rec(i) + debris_rec::age), 0xA5u) << "left free: " << i;
    }
}

TEST_F(DebrisPool, BurstRecordFieldsComeFromSixDrawsInOrder) {
    free_records({3});
    h.write16(gv_rand_seed, 0x9ABC);
    h.call(debris_add_burst, {point_at, 0x0000F830});
    uint16_t s = 0x9ABC;
    auto draw = [&] { s = seeddraws::advance(s); return static_cast<int>(s); };
    const int vx = ((draw() >> 8) - 128) / 8, vy = (draw() >> 10) - 52, vz = ((draw() >> 8) - 128) / 8;
    const int sx = (draw() >> 8) + 64, sy = draw() >> 8, sz = (draw() >> 8) + 64;
    EXPECT_EQ(field(3, debris_rec::vel), vx);
    EXPECT_EQ(field(3, debris_rec::vel + 2), vy);
    EXPECT_EQ(field(3, debris_rec::vel + 4), vz);
    EXPECT_EQ(field(3, debris_rec::spin), sx);
    EXPECT_EQ(field(3, debris_rec::spin + 2), sy);
    EXPECT_EQ(field(3, debris_rec::spin + 4), sz);
    EXPECT_EQ(h.read8(rec(3) + debris_rec::age), 0u);
    EXPECT_EQ(field(3, debris_rec::floor), -2000);
    const int16_t pos[] = {100, -200, 300, 0x1234};
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(field(3, debris_rec::pos + 2 * k), pos[k]) << k;
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(field(3, debris_rec::angle + 2 * k), 0) << k;
    for (uint32_t pad : {0x12u, 0x1Au, 0x22u}) EXPECT_EQ(h.read16(rec(3) + pad), 0xA5A5u) << pad;
}

TEST_F(DebrisPool, BurstVelocityDividesTowardZero) {
    // draw byte -> vel x: ((b - 128) / 8, truncated); the top six bits -> vel y
    struct Case { uint8_t byte; int16_t vel_x; };
    const Case cases[] = {{0, -16}, {120, -1}, {121, 0}, {127, 0}, {128, 0}, {135, 0}, {136, 1}, {255, 15}};
    for (const Case& c : cases) {
        fill_pool();
        free_records({0});
        h.write16(gv_rand_seed, seeddraws::rewind(static_cast<uint16_t>(c.byte << 8), 1));
        h.call(debris_add_burst, {point_at, 0});
        EXPECT_EQ(field(0, debris_rec::vel), c.vel_x) << int{c.byte};
    }
    struct YCase { uint8_t top6; int16_t vel_y; };
    for (const YCase& c : {YCase{0, -52}, YCase{52, 0}, YCase{63, 11}}) {
        fill_pool();
        free_records({0});
        h.write16(gv_rand_seed, seeddraws::rewind(static_cast<uint16_t>(c.top6 << 10), 2));
        h.call(debris_add_burst, {point_at, 0});
        EXPECT_EQ(field(0, debris_rec::vel + 2), c.vel_y) << int{c.top6};
    }
}

}  // namespace
