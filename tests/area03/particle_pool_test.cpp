// The bouncing particle pool of area03 and its copies in area16 (same addresses, its own
// pool) and setpiece4 (0x3D60 higher, no free-all), each module loaded alone: the free-all,
// the spawn around a point, the burst with its two effects, and the frame step ageing,
// moving, bouncing and drawing the particles as a shaded triangle after its draw mode,
// decoded from the ordering table; a burst run over real frames by the frame driver.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area03/pool.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/actor_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"
#include "tests/support/pool_fixture.h"
#include "tests/support/seed_draws.h"

namespace psxhost {
namespace {

struct PoolCarrier {
    const char* module;
    int32_t shift;          // added to area03's routine addresses
    uint32_t pool;          // record 0
    bool free_all;          // carries the routine that frees every record
};
const PoolCarrier kCarriers[] = {
    {"area03", 0, gv_bounce_particles, true},
    {"area16", 0, 0x8013FAD0, true},
    {"setpiece4", 0x3D60, 0x80141880, false},
};

constexpr uint32_t kScratch = 0x1F800000;
constexpr uint32_t kCentre = 0x801F0100;
constexpr unsigned kCount = bounce_particle_count;

using seeddraws::advance;
using seeddraws::rewind;

struct Particle {
    int16_t x = 0, y = 0, z = 0, floor_y = 0;
    int8_t vel_x = 0, vel_y = 0, vel_z = 0;
    uint8_t life = 0;
    bool operator==(const Particle& o) const {
        return x == o.x && y == o.y && z == o.z && floor_y == o.floor_y && vel_x == o.vel_x && vel_y == o.vel_y &&
               vel_z == o.vel_z && life == o.life;
    }
};
std::ostream& operator<<(std::ostream& os, const Particle& p) {
    return os << "{" << p.x << "," << p.y << "," << p.z << " floor " << p.floor_y << " v " << int(p.vel_x) << ","
              << int(p.vel_y) << "," << int(p.vel_z) << " life " << int(p.life) << "}";
}

// The record the spawn makes around (cx, cy, cz) over the floor f from the seed `s`.
Particle spawned(uint16_t& s, int16_t cx, int16_t cy, int16_t cz, int16_t f) {
    int r[7];
    for (int& v : r) {
        s = advance(s);
        v = s >> 8;
    }
    Particle p;
    p.life = static_cast<uint8_t>(40 + (r[0] & 31));
    p.floor_y = f;
    p.x = static_cast<int16_t>(cx + (r[1] - 128) / 4);
    p.y = static_cast<int16_t>(cy - (r[2] - 128) / 4);
    p.z = static_cast<int16_t>(cz + (r[3] - 128) / 4);
    p.vel_x = static_cast<int8_t>((r[4] - 128) / 8);
    p.vel_y = static_cast<int8_t>(-24 - (r[5] & 31));
    p.vel_z = static_cast<int8_t>((r[6] - 128) / 8);
    return p;
}

class BouncePool : public PoolTest, public testing::WithParamInterface<PoolCarrier> {
protected:
    void SetUp() override { load_pool(GetParam().module, GetParam().pool, 12 * kCount); }
    uint32_t at(uint32_t area03_address) const { return static_cast<uint32_t>(static_cast<int64_t>(area03_address) + GetParam().shift); }
    uint32_t free_all() const { return at(0x8013D000); }
    uint32_t spawn() const { return at(0x8013D028); }
    uint32_t pass() const { return at(0x8013D218); }
    uint32_t burst() const { return at(0x8013D6B8); }
    uint32_t rec(unsigned i) const { return GetParam().pool + bounce_particle_rec::size * i; }

    void put(unsigned i, const Particle& p) {
        const uint32_t a = rec(i);
        h.write16(a + bounce_particle_rec::x, static_cast<uint16_t>(p.x));
        h.write16(a + bounce_particle_rec::y, static_cast<uint16_t>(p.y));
        h.write16(a + bounce_particle_rec::z, static_cast<uint16_t>(p.z));
        h.write16(a + bounce_particle_rec::floor_y, static_cast<uint16_t>(p.floor_y));
        h.write8(a + bounce_particle_rec::vel_x, static_cast<uint8_t>(p.vel_x));
        h.write8(a + bounce_particle_rec::vel_y, static_cast<uint8_t>(p.vel_y));
        h.write8(a + bounce_particle_rec::vel_z, static_cast<uint8_t>(p.vel_z));
        h.write8(a + bounce_particle_rec::life, p.life);
    }
    Particle get(unsigned i) {
        const uint32_t a = rec(i);
        Particle p;
        p.x = static_cast<int16_t>(h.read16(a + bounce_particle_rec::x));
        p.y = static_cast<int16_t>(h.read16(a + bounce_particle_rec::y));
        p.z = static_cast<int16_t>(h.read16(a + bounce_particle_rec::z));
        p.floor_y = static_cast<int16_t>(h.read16(a + bounce_particle_rec::floor_y));
        p.vel_x = static_cast<int8_t>(h.read8(a + bounce_particle_rec::vel_x));
        p.vel_y = static_cast<int8_t>(h.read8(a + bounce_particle_rec::vel_y));
        p.vel_z = static_cast<int8_t>(h.read8(a + bounce_particle_rec::vel_z));
        p.life = static_cast<uint8_t>(h.read8(a + bounce_particle_rec::life));
        return p;
    }
    unsigned live() {
        unsigned n = 0;
        for (unsigned i = 0; i < kCount; ++i) n += get(i).life != 0;
        return n;
    }
    // One resident frame with the frame step as its registered routine.
    psxhost::Recorded<GpuPrim> frame() { return run_pass_frame(pass()); }
};

TEST_P(BouncePool, ExportsItsRoutinesWithTheirResumes) {
    const Module& m = *h.modules().back();
    if (GetParam().free_all) {
        expect_exports(m, {free_all(), {}});
    } else {
        EXPECT_EQ(h.export_at(free_all()), nullptr);
    }
    expect_exports(m, {spawn(), {at(0x8013D068)}});
    expect_exports(m, {pass(), {at(0x8013D44C), at(0x8013D47C), at(0x8013D4D8), at(0x8013D500), at(0x8013D508), at(0x8013D510)}});
    expect_exports(m, {burst(), {at(0x8013D6E8), at(0x8013D704), at(0x8013D710), at(0x8013D724)}});
}

using BouncePoolFreeAll = BouncePool;

TEST_P(BouncePoolFreeAll, ClearsEveryLifeAndNothingElse) {
    for (unsigned i = 0; i < kCount; ++i) put(i, {1, 2, 3, 4, 5, 6, 7, static_cast<uint8_t>(i + 1)});
    h.write8(rec(0) - 1, 0x5A);
    h.write8(rec(kCount), 0xA5);
    EXPECT_EQ(h.call(free_all()), 0u);
    for (unsigned i = 0; i < kCount; ++i) EXPECT_EQ(get(i), (Particle{1, 2, 3, 4, 5, 6, 7, 0})) << i;
    EXPECT_EQ(h.read8(rec(0) - 1), 0x5Au);
    EXPECT_EQ(h.read8(rec(kCount)), 0xA5u) << "the pool's last record ends there";
    EXPECT_TRUE(h.calls().empty());
}

// ---- the spawn ----

TEST_P(BouncePool, SpawnFillsFreeRecordsFromTheTopOverTheFloorOfTheCentre) {
    svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 0x00012345; };
    put(15, {1, 2, 3, 4, 5, 6, 7, 9});                  // live: passed over
    set_seed(0x1234);
    set_point(kCentre, 1000, -2000, -300);
    h.set_reg(reg::s0, 0x5050);
    h.set_reg(reg::s3, 0x5353);
    h.call(spawn(), {kCentre, 2});
    uint16_t s = 0x1234;
    const Particle r14 = spawned(s, 1000, -2000, -300, 0x2345);
    const Particle r13 = spawned(s, 1000, -2000, -300, 0x2345);
    EXPECT_EQ(get(14), r14);
    EXPECT_EQ(get(13), r13);
    EXPECT_EQ(get(15), (Particle{1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(get(12), Particle{}) << "the walk ends once the count is used up";
    EXPECT_EQ(seed(), s);
    const auto floor = svc->stage->of(res_get_floor_height);
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_EQ(floor[0].args[0], 1000u);
    EXPECT_EQ(floor[0].args[1], static_cast<uint32_t>(-2000)) << "sign-extended";
    EXPECT_EQ(floor[0].args[2], static_cast<uint32_t>(-300));
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::s3), 0x5353u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(BouncePool, SpawnCountsAgainstTheFreeRecords) {
    struct Case {
        const char* what;
        uint32_t count;
        std::vector<unsigned> free;   // the records free before (all others live)
        std::vector<unsigned> filled; // in the order they are filled
    };
    std::vector<unsigned> all, all_down;
    for (unsigned i = 0; i < kCount; ++i) all.push_back(i);
    for (unsigned i = kCount; i-- > 0;) all_down.push_back(i);
    const Case cases[] = {
        {"one", 1, all, {15}},
        {"a count of 0 never meets 0 again: every free record", 0, all, all_down},
        {"a count of 0, three free", 0, {0, 7, 15}, {15, 7, 0}},
        {"16 wanted, all free", 16, all, all_down},
        {"17 wanted, all free: stops after record 0", 17, all, all_down},
        {"8 wanted, 4 free: the free ones, highest first", 8, {1, 2, 9, 10}, {10, 9, 2, 1}},
        {"record 0 the last one wanted", 3, {0, 5, 12}, {12, 5, 0}},
        {"none free", 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned i = 0; i < kCount; ++i) put(i, {7, 7, 7, 7, 0, 0, 0, 1});
        for (unsigned i : c.free) put(i, {});
        set_seed(77);
        set_point(kCentre, -5, 6, -7);
        h.call(spawn(), {kCentre, c.count});
        uint16_t s = 77;
        std::vector<bool> filled(kCount, false);
        for (unsigned i : c.filled) {
            EXPECT_EQ(get(i), spawned(s, -5, 6, -7, 0)) << "record " << i;
            filled[i] = true;
        }
        EXPECT_EQ(seed(), s) << "seven draws per record filled";
        for (unsigned i : c.free) {
            if (!filled[i]) {
                EXPECT_EQ(get(i), Particle{}) << i;
            }
        }
        for (unsigned i = 0; i < kCount; ++i) {
            if (std::find(c.free.begin(), c.free.end(), i) == c.free.end()) {
                EXPECT_EQ(get(i).life, 1u) << i;
            }
        }
    }
}

TEST_P(BouncePool, SpawnDrawsAtTheirEdges) {
    // Each case sets the n-th draw (1..7) of the fill to bits 8-15 = r and reads one field.
    struct Case {
        int draw;
        int r;
        int field;        // 0 life, 1 x, 2 y, 3 z, 4 vel_x, 5 vel_y, 6 vel_z
        int expected;
    };
    const Case cases[] = {
        {1, 0, 0, 40}, {1, 31, 0, 71}, {1, 32, 0, 40}, {1, 255, 0, 71},     // life 40..71 from bits 8-12
        {2, 0, 1, 100 - 32}, {2, 1, 1, 100 - 31}, {2, 125, 1, 100}, {2, 128, 1, 100}, {2, 131, 1, 100},
        {2, 132, 1, 101}, {2, 255, 1, 100 + 31},                           // (r - 128) / 4 toward zero
        {3, 0, 2, -50 + 32}, {3, 125, 2, -50}, {3, 132, 2, -51}, {3, 255, 2, -50 - 31},
        {4, 0, 3, -32}, {4, 124, 3, -1}, {4, 125, 3, 0}, {4, 255, 3, 31},
        {5, 0, 4, -16}, {5, 120, 4, -1}, {5, 121, 4, 0}, {5, 135, 4, 0}, {5, 136, 4, 1}, {5, 255, 4, 15},
        {6, 0, 5, -24}, {6, 31, 5, -55}, {6, 32, 5, -24}, {6, 255, 5, -55},
        {7, 0, 6, -16}, {7, 121, 6, 0}, {7, 136, 6, 1}, {7, 255, 6, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " r " << c.r);
        h.fill(GetParam().pool, 12 * kCount, 0);
        set_seed(rewind(static_cast<uint16_t>(c.r << 8 | 0x5A), c.draw));
        set_point(kCentre, 100, -50, 0);
        h.call(spawn(), {kCentre, 1});
        const Particle p = get(15);
        const int got[7] = {p.life, p.x, p.y, p.z, p.vel_x, p.vel_y, p.vel_z};
        EXPECT_EQ(got[c.field], c.expected);
    }
}

TEST_P(BouncePool, SpawnPositionsAreSixteenBitSums) {
    set_seed(rewind(0xFF00, 2));                         // the x draw gives 255
    set_point(kCentre, 32760, -32768, 0);
    h.call(spawn(), {kCentre, 1});
    EXPECT_EQ(get(15).x, static_cast<int16_t>(32760 + 31)) << "wraps";
}

// ---- the burst ----

TEST_P(BouncePool, BurstSpawnsSixteenAboveThePointAndStartsTwoEffects) {
    set_seed(5);
    svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 400; };
    h.set_reg(reg::s1, 0x5151);
    // Only the low 16 bits of the words count.
    h.call(burst(), {0x00010064, 0xFFFF0010, 0x7FFF012C});
    EXPECT_EQ(live(), 16u);
    uint16_t s = 5;
    EXPECT_EQ(get(15), spawned(s, 100, 16 - 96, 300, 400));
    const auto calls = h.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].pc, res_memset);
    const uint32_t point = calls[0].arg(0);
    EXPECT_EQ(calls[0].arg(1), 0u);
    EXPECT_EQ(calls[0].arg(2), 8u);
    EXPECT_EQ(point, kDefaultStackTop - 40 + 16) << "the point in the burst's frame";
    EXPECT_EQ(calls[1].pc, spawn());
    EXPECT_EQ(calls[1].arg(0), point);
    EXPECT_EQ(calls[1].arg(1), 16u);
    EXPECT_EQ(calls[2].pc, res_get_floor_height);
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{274, 100, 16 - 96, 300}));
    EXPECT_EQ(svc->effects->spawned[0].point, point);
    const auto pe = svc->stage->of(res_start_point_effect);
    ASSERT_EQ(pe.size(), 1u);
    EXPECT_EQ(pe[0].args[0], point);
    EXPECT_EQ(pe[0].args[1], 5u);
    EXPECT_EQ(pe[0].args[2], 128u);
    EXPECT_EQ(pe[0].args[3], 0u);
    ASSERT_FALSE(pe[0].points.empty());
    EXPECT_EQ(pe[0].points[0].y, 16 - 96);
    EXPECT_EQ(h.read16(point + 6), 0u) << "the point's fourth halfword from the memset";
    EXPECT_EQ(h.reg(reg::s1), 0x5151u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(BouncePool, BurstOnAFullPoolStillStartsBothEffects) {
    for (unsigned i = 0; i < kCount; ++i) put(i, {1, 1, 1, 1, 0, 0, 0, 50});
    set_seed(5);
    h.call(burst(), {10, 20, 30});
    for (unsigned i = 0; i < kCount; ++i) EXPECT_EQ(get(i), (Particle{1, 1, 1, 1, 0, 0, 0, 50}));
    EXPECT_EQ(seed(), 5u);
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{274, 10, 20 - 96, 30}));
    EXPECT_EQ(svc->stage->of(res_start_point_effect).size(), 1u);
}

// ---- the frame step ----

TEST_P(BouncePool, AStepWithNoLiveParticleBuildsItsWorkAreaAndDrawsNothing) {
    h.write16(gv_view_matrix + 2, 0x0102);
    h.write32(gv_view_matrix + 0x1C, 1234);
    set_seed(0x4444);
    h.write32(gv_main + main_rec::packet_ptr, 0x80181230);
    h.set_reg(reg::fp, 0x5E5E);
    EXPECT_EQ(h.call(pass()), 0u);
    EXPECT_EQ(seed(), 0x4444u) << "no draw";
    for (uint32_t k = 0; k < 32; k += 4) EXPECT_EQ(h.read32(kScratch + 0x20 + k), h.read32(gv_view_matrix + k)) << k;
    const int shapes[4][3][2] = {
        {{-28, -28}, {28, -28}, {0, 28}},
        {{-56, -56}, {56, -56}, {0, 56}},
        {{-9, -56}, {9, -56}, {0, 84}},
        {{-14, -14}, {14, -14}, {0, 14}},
    };
    for (int k = 0; k < 4; ++k) {
        for (int v = 0; v < 3; ++v) {
            const uint32_t a = kScratch + 0x48 + 32 * k + 8 * v;
            EXPECT_EQ(static_cast<int16_t>(h.read16(a)), shapes[k][v][0]) << k << "/" << v;
            EXPECT_EQ(static_cast<int16_t>(h.read16(a + 2)), shapes[k][v][1]) << k << "/" << v;
            EXPECT_EQ(h.read16(a + 4), 0u);
        }
    }
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), 0x80181230u) << "stored back unchanged";
    EXPECT_TRUE(h.calls().empty());
    EXPECT_EQ(h.reg(reg::fp), 0x5E5Eu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(BouncePool, AStepAgesMovesAndSpinsEveryLiveRecord) {
    struct Case {
        const char* what;
        Particle before, after;
        int angle;
    };
    const Case cases[] = {
        {"plain", {100, -200, 300, 32767, 5, -10, -7, 50}, {105, -210, 293, 32767, 5, -6, -7, 49}, (49 << 7) & 0xFFF},
        {"16-bit sums", {-32768, 32767, 32767, 32767, -1, 1, 1, 2}, {32767, -32768, -32768, 32767, -1, 5, 1, 1}, 128},
        {"vel_y 124 wraps", {0, -1000, 0, 32767, 0, 124, 0, 10}, {0, -876, 0, 32767, 0, -128, 0, 9}, (9 << 7) & 0xFFF},
        {"vel_y 127 wraps", {0, -1000, 0, 32767, 0, 127, 0, 10}, {0, -873, 0, 32767, 0, -125, 0, 9}, (9 << 7) & 0xFFF},
        {"vel_y 123 does not", {0, -1000, 0, 32767, 0, 123, 0, 10}, {0, -877, 0, 32767, 0, 127, 0, 9}, (9 << 7) & 0xFFF},
        {"life 1: moved, then free", {1, 2, 3, 32767, 0, 0, 0, 1}, {1, 2, 3, 32767, 0, 4, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(10, c.before);
        frame();
        EXPECT_EQ(get(10), c.after);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(h.read16(kScratch + 0x40 + 2 * k), static_cast<uint32_t>(c.angle));
        const auto rot = h.calls_to(res_make_rot_matrix);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_EQ(rot[0].arg(0), kScratch + 0x40);
        EXPECT_EQ(rot[0].arg(1), kScratch);
        EXPECT_TRUE(svc->effects->spawned.empty()) << "no floor contact";
        h.clear_records();
    }
}

TEST_P(BouncePool, FloorContactBouncesOrFrees) {
    // floor_y 0; y 0 before the step; vel_y as given (the step adds it, then 4).
    struct Case {
        const char* what;
        int8_t vel_y;           // before the step
        int16_t y_after;
        int8_t vel_after;
        bool contact, drawn;
    };
    const Case cases[] = {
        {"y lands on the floor: no contact", 0, 0, 4, false, true},
        {"one below", 1, 0, -1, true, false},                  // (0 - 5) / 3 = -1: too weak
        {"vel_y 35 after the gravity: -11, freed", 31, 0, -11, true, false},
        {"vel_y 36: -12, drawn", 32, 0, -12, true, true},
        {"vel_y 38: -12 (toward zero)", 34, 0, -12, true, true},
        {"vel_y 39: -13", 35, 0, -13, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(3, {40, 0, 1000, 0, 0, c.vel_y, 0, 33});
        set_seed(rewind(0x0100, 1));                           // b2 = 1: no sound
        const auto tris = triangles(frame());
        const Particle p = get(3);
        EXPECT_EQ(p.y, c.y_after);
        EXPECT_EQ(p.vel_y, c.vel_after);
        EXPECT_EQ(p.life, c.drawn ? 32u : 0u);
        EXPECT_EQ(tris.size(), c.drawn ? 1u : 0u);
        if (c.contact) {
            ASSERT_EQ(svc->effects->spawned.size(), 1u);
            EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{4, 40, 0, 1000})) << "at the record, y on the floor";
            EXPECT_EQ(svc->effects->spawned[0].point, rec(3));
            EXPECT_EQ(seed(), 0x0100u) << "one draw";
        } else {
            EXPECT_TRUE(svc->effects->spawned.empty());
            EXPECT_EQ(seed(), rewind(0x0100, 1));
        }
        EXPECT_TRUE(svc->audio->played.empty());
        h.clear_records();
        svc->effects->spawned.clear();
    }
}

TEST_P(BouncePool, ContactSoundOneDrawInFour) {
    struct Case {
        uint16_t new_seed;
        bool sound;
    };
    const Case cases[] = {{0x0000, true}, {0xFC00, true}, {0x0100, false}, {0x0300, false}, {0x04FF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_seed);
        for (int8_t vel : {int8_t{1}, int8_t{40}}) {             // freed or bounced: the same chance
            put(0, {0, 0, 1000, 0, 0, vel, 0, 33});
            set_seed(rewind(c.new_seed, 1));
            frame();
            EXPECT_EQ(svc->audio->played, c.sound ? std::vector<uint32_t>{103} : std::vector<uint32_t>{});
            svc->audio->played.clear();
        }
    }
}

TEST_P(BouncePool, DrawsInsideDepthsOneTo4095) {
    // A particle whose life turns 32 has the spin angle 0: its depth is its own z / 4.
    struct Case {
        int16_t z;
        int depth;       // -1: not drawn
    };
    const Case cases[] = {{0, -1}, {3, -1}, {4, 1}, {7, 1}, {8, 2}, {16380, 4095}, {16383, 4095}, {16384, -1}, {-8, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        put(15, {0, 0, c.z, 32767, 0, 0, 0, 33});
        const auto prims = frame();
        EXPECT_EQ(get(15).life, 32u) << "aged either way";
        EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0xD4)), c.z < 0 ? 0 : std::min(c.z / 4, 0xFFFF / 4));
        if (c.depth < 0) {
            EXPECT_TRUE(prims.empty());
            EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[0]);
            continue;
        }
        expect_triangle_pair(prims, c.depth, 0x3C8028u, 0x1E4014u, 0x0A1C00u);
    }
}

TEST_P(BouncePool, EachRecordDrawsTheShapeOfItsIndex) {
    // At depth 1000 with H 1000 the screen point is the vertex itself.
    for (unsigned i = 8; i < 12; ++i) put(i, {0, 0, 1000, 32767, 0, 0, 0, 33});
    h.log_slots(true);
    const auto tris = triangles(frame());
    ASSERT_EQ(tris.size(), 4u);
    std::vector<uint64_t> commands;
    for (const SlotCall& c : h.slot_log()) {
        if (std::string(c.name) == "gte_execute") commands.push_back(c.args[0]);
    }
    EXPECT_EQ(commands, std::vector<uint64_t>(4, 0x0280030)) << "one RTPT a record, its only GTE command";
    const int shapes[4][3][2] = {
        {{-28, -28}, {28, -28}, {0, 28}},
        {{-56, -56}, {56, -56}, {0, 56}},
        {{-9, -56}, {9, -56}, {0, 84}},
        {{-14, -14}, {14, -14}, {0, 14}},
    };
    // All in entry 250: record 8, linked last, is drawn first.
    for (unsigned k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(tris[k].v[v].x, shapes[k][v][0]);
            EXPECT_EQ(tris[k].v[v].y, shapes[k][v][1]);
        }
        EXPECT_EQ(tris[k].ot_entry, 250);
    }
}

TEST_P(BouncePool, PlacesEachRecordThroughTheView) {
    put(3, {-40, 50, 500, 32767, 0, 6, 0, 33});
    frame();
    const auto mul = h.calls_to(res_mul_matrix);
    ASSERT_EQ(mul.size(), 1u);
    EXPECT_EQ(mul[0].arg(0), kScratch + 0x20);
    EXPECT_EQ(mul[0].arg(1), kScratch);
    EXPECT_EQ(mul[0].arg(2), kScratch);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0x14)), -40);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0x18)), 56) << "after the move";
    EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0x1C)), 500);
    EXPECT_EQ(h.calls_to(res_load_rotation).at(0).arg(0), kScratch);
    EXPECT_EQ(h.calls_to(res_load_translation).at(0).arg(0), kScratch);
}

TEST_P(BouncePool, LinksIntoTheTableOfTheBufferBeingBuiltBeforeWhatItHeld) {
    h.write32(gv_main + main_rec::buf_index, 1);
    put(1, {0, 0, 400, 32767, 0, 0, 0, 33});
    put(0, {0, 0, 400, 32767, 0, 0, 0, 33});
    const auto prims = frame();
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].packet, svc->packet_area[1] + 64) << "record 0's draw mode, linked last, is drawn first";
    EXPECT_EQ(prims[1].packet, svc->packet_area[1] + 36);
    EXPECT_EQ(prims[2].packet, svc->packet_area[1] + 28);
    EXPECT_EQ(prims[3].packet, svc->packet_area[1]);
    for (const GpuPrim& p : prims) EXPECT_EQ(p.ot_entry, 100);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[1] + 72);
}

// A burst run by the frame driver over real frames: the particles fly up, fall, bounce on
// the floor under the burst point until a bounce is too weak or their life runs out, and
// each frame draws exactly the particles still live after it plus those whose life ended in
// it by age.
TEST_P(BouncePool, ABurstFliesFallsAndBouncesOverRealFrames) {
    svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 200; };
    set_seed(0x4321);
    h.call(burst(), {0, 200, 6000});
    ASSERT_EQ(live(), 16u);
    unsigned bounced_frames = 0, floor_effects = 0;
    for (unsigned f = 1; f <= 72; ++f) {
        SCOPED_TRACE(f);
        psxhost::Recorded<Particle> before{"the particles before the frame"};
        for (unsigned i = 0; i < kCount; ++i) before.push_back(get(i));
        const size_t effects_before = svc->effects->spawned.size();
        const auto tris = triangles(frame());
        unsigned expected = 0;
        for (unsigned i = 0; i < kCount; ++i) {
            const Particle& b = before[i];
            if (b.life == 0) continue;
            const Particle a = get(i);
            bool contact = false;
            for (size_t k = effects_before; k < svc->effects->spawned.size(); ++k) contact |= svc->effects->spawned[k].point == rec(i);
            const bool freed_at_floor = contact && a.vel_y >= -11;
            expected += !freed_at_floor;
            EXPECT_EQ(a.life, freed_at_floor ? 0 : b.life - 1) << i;
            EXPECT_LE(a.y, a.floor_y) << "never below its floor after a step";
        }
        EXPECT_EQ(tris.size(), expected);
        const size_t effects = svc->effects->spawned.size() - effects_before;
        floor_effects += static_cast<unsigned>(effects);
        bounced_frames += effects != 0;
        for (size_t k = effects_before; k < svc->effects->spawned.size(); ++k) {
            EXPECT_EQ(svc->effects->spawned[k].kind, 4u);
            EXPECT_EQ(svc->effects->spawned[k].y, 200);
        }
    }
    EXPECT_EQ(live(), 0u) << "no life lasts beyond 71 frames";
    EXPECT_GT(bounced_frames, 0u);
    EXPECT_GE(floor_effects, 16u) << "every particle meets the floor at least once";
    EXPECT_EQ(svc->frames, 72u);
}

INSTANTIATE_TEST_SUITE_P(Carriers, BouncePool, testing::ValuesIn(kCarriers),
                         [](const testing::TestParamInfo<PoolCarrier>& i) { return std::string(i.param.module); });
INSTANTIATE_TEST_SUITE_P(Carriers, BouncePoolFreeAll, testing::ValuesIn(kCarriers, kCarriers + 2),
                         [](const testing::TestParamInfo<PoolCarrier>& i) { return std::string(i.param.module); });

}  // namespace
}  // namespace psxhost
