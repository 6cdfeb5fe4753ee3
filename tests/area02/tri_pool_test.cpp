// The triangle particle pool of area02 and area12's copy, each module loaded alone: the
// spawn filling free records from seven seed draws, the burst at a point with its two
// effects, and the per-frame pass ageing, moving and drawing the particles as a shaded
// triangle after its draw mode, decoded from the ordering table; a whole burst run over
// real frames by the frame driver.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area02/drive.h"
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
    int32_t shift;          // added to area02's routine addresses
    uint32_t pool;          // record 0
};
const PoolCarrier kCarriers[] = {
    {"area02", 0, gv_tri_particles},
    {"area12", -0x2410, 0x80141948},
};

constexpr uint32_t kScratch = 0x1F800000;
constexpr uint32_t kWord = 0x801F0000;        // the word the burst hands on: a vector here

using seeddraws::advance;
using seeddraws::rewind;

struct Particle {
    int16_t x = 0, y = 0, z = 0, vel_y = 0;
    int8_t vel_x = 0, vel_z = 0;
    uint8_t life = 0;
    bool operator==(const Particle& o) const {
        return x == o.x && y == o.y && z == o.z && vel_y == o.vel_y && vel_x == o.vel_x && vel_z == o.vel_z &&
               life == o.life;
    }
};
std::ostream& operator<<(std::ostream& os, const Particle& p) {
    return os << "{" << p.x << "," << p.y << "," << p.z << " v " << int(p.vel_x) << "," << p.vel_y << ","
              << int(p.vel_z) << " life " << int(p.life) << "}";
}

// The record the spawn makes around (cx, cy, cz) from the seed `s` (advanced seven times).
Particle spawned(uint16_t& s, int16_t cx, int16_t cy, int16_t cz) {
    int r[7];
    for (int& v : r) {
        s = advance(s);
        v = s >> 8;
    }
    Particle p;
    p.life = static_cast<uint8_t>(40 + (r[0] & 31));
    p.x = static_cast<int16_t>(cx - 128 + r[1]);
    p.y = static_cast<int16_t>(cy + 128 - r[2]);
    p.z = static_cast<int16_t>(cz - 128 + r[3]);
    p.vel_x = static_cast<int8_t>((r[4] - 128) / 4);
    p.vel_y = static_cast<int16_t>(-8 - (r[5] & 63));
    p.vel_z = static_cast<int8_t>((r[6] - 128) / 4);
    return p;
}

class TriPool : public PoolTest, public testing::WithParamInterface<PoolCarrier> {
protected:
    void SetUp() override {
        load_pool(GetParam().module, GetParam().pool, 12 * tri_particle_count);
        h.write32(kWord, 0x00020001);
        h.write32(kWord + 4, 0x00000003);
    }
    uint32_t at(uint32_t area02_address) const { return static_cast<uint32_t>(static_cast<int64_t>(area02_address) + GetParam().shift); }
    uint32_t spawn() const { return at(0x80142080); }
    uint32_t pass() const { return at(0x80142200); }
    uint32_t burst() const { return at(0x8014263C); }
    uint32_t rec(unsigned i) const { return GetParam().pool + tri_particle_rec::size * i; }

    void set_view(int32_t tz) {
        const int16_t id[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, static_cast<uint16_t>(id[i]));
        h.write32(gv_view_matrix + 0x14, 0);
        h.write32(gv_view_matrix + 0x18, 0);
        h.write32(gv_view_matrix + 0x1C, static_cast<uint32_t>(tz));
    }
    void put(unsigned i, const Particle& p) {
        const uint32_t a = rec(i);
        h.write16(a + 0, static_cast<uint16_t>(p.x));
        h.write16(a + 2, static_cast<uint16_t>(p.y));
        h.write16(a + 4, static_cast<uint16_t>(p.z));
        h.write16(a + tri_particle_rec::vel_y, static_cast<uint16_t>(p.vel_y));
        h.write8(a + tri_particle_rec::vel_x, static_cast<uint8_t>(p.vel_x));
        h.write8(a + tri_particle_rec::vel_z, static_cast<uint8_t>(p.vel_z));
        h.write8(a + tri_particle_rec::life, p.life);
    }
    Particle get(unsigned i) {
        const uint32_t a = rec(i);
        Particle p;
        p.x = static_cast<int16_t>(h.read16(a + 0));
        p.y = static_cast<int16_t>(h.read16(a + 2));
        p.z = static_cast<int16_t>(h.read16(a + 4));
        p.vel_y = static_cast<int16_t>(h.read16(a + tri_particle_rec::vel_y));
        p.vel_x = static_cast<int8_t>(h.read8(a + tri_particle_rec::vel_x));
        p.vel_z = static_cast<int8_t>(h.read8(a + tri_particle_rec::vel_z));
        p.life = static_cast<uint8_t>(h.read8(a + tri_particle_rec::life));
        return p;
    }
    unsigned live() {
        unsigned n = 0;
        for (unsigned i = 0; i < tri_particle_count; ++i) n += get(i).life != 0;
        return n;
    }
    // One resident frame with the pass as its registered routine.
    psxhost::Recorded<GpuPrim> frame() { return run_pass_frame(pass()); }
};

TEST_P(TriPool, ExportsTheThreeRoutinesWithTheirResumes) {
    const Module& m = *h.modules().back();
    expect_exports(m, {spawn(), {}});
    expect_exports(m, {pass(), {at(0x80142460), at(0x80142488), at(0x80142490), at(0x80142498)}});
    expect_exports(m, {burst(), {at(0x80142660), at(0x80142680), at(0x80142698)}});
}

// ---- the spawn ----

TEST_P(TriPool, SpawnFillsFreeRecordsFromTheTopWithSevenDrawsEach) {
    put(63, {1, 2, 3, 4, 5, 6, 9});                  // live: passed over
    put(60, {0, 0, 0, 0, 0, 0, 0});
    set_seed(0x1234);
    set_point(0x801F0100, 1000, -2000, 300);
    h.call(spawn(), {0x801F0100, 2});
    uint16_t s = 0x1234;
    const Particle r62 = spawned(s, 1000, -2000, 300);
    const Particle r61 = spawned(s, 1000, -2000, 300);
    EXPECT_EQ(get(62), r62);
    EXPECT_EQ(get(61), r61);
    EXPECT_EQ(get(63), (Particle{1, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(get(60), Particle{}) << "the walk ends once the count is used up";
    EXPECT_EQ(seed(), s);
    EXPECT_TRUE(h.calls().empty()) << "a leaf";
}

TEST_P(TriPool, SpawnCountsAgainstTheFreeRecords) {
    struct Case {
        const char* what;
        uint32_t count;
        std::vector<unsigned> free;   // the records free before (all others live)
        std::vector<unsigned> filled; // in the order they are filled
    };
    std::vector<unsigned> all, all_down;
    for (unsigned i = 0; i < 64; ++i) all.push_back(i);
    for (unsigned i = 64; i-- > 0;) all_down.push_back(i);
    const Case cases[] = {
        {"one", 1, all, {63}},
        {"a count of 0 never meets 0 again: every free record", 0, all, all_down},
        {"a count of 0, five free", 0, {0, 9, 10, 40, 63}, {63, 40, 10, 9, 0}},
        {"32 wanted, 10 free: the free ones, highest first", 32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"64 wanted, all free", 64, all, all_down},
        {"65 wanted, all free", 65, all, all_down},
        {"record 0 the last one wanted", 3, {0, 20, 50}, {50, 20, 0}},
        {"none free", 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned i = 0; i < 64; ++i) put(i, {7, 7, 7, 0, 0, 0, 1});
        for (unsigned i : c.free) put(i, {});
        set_seed(77);
        set_point(0x801F0100, -5, 6, -7);
        h.call(spawn(), {0x801F0100, c.count});
        uint16_t s = 77;
        for (unsigned i : c.filled) EXPECT_EQ(get(i), spawned(s, -5, 6, -7)) << "record " << i;
        EXPECT_EQ(seed(), s) << "seven draws per record filled";
        for (unsigned i : c.free) {
            if (std::find(c.filled.begin(), c.filled.end(), i) == c.filled.end()) {
                EXPECT_EQ(get(i), Particle{}) << i;
            }
        }
    }
}

TEST_P(TriPool, SpawnDrawsAtTheirEdges) {
    // Each case sets the n-th draw (1..7) of the fill to r and reads one field.
    struct Case {
        int draw;
        int r;
        int field;        // 0 life, 1 x, 2 y, 3 z, 4 vel_x, 5 vel_y, 6 vel_z
        int expected;
    };
    const Case cases[] = {
        {1, 31, 0, 71}, {1, 32, 0, 40}, {1, 0, 0, 40},           // life 40..71 from bits 8-12
        {2, 0, 1, 100 - 128}, {2, 255, 1, 100 + 127},
        {3, 0, 2, -50 + 128}, {3, 255, 2, -50 - 127},
        {4, 0, 3, 0 - 128}, {4, 255, 3, 127},
        {5, 0, 4, -32}, {5, 1, 4, -31}, {5, 125, 4, 0}, {5, 127, 4, 0}, {5, 128, 4, 0}, {5, 131, 4, 0},
        {5, 132, 4, 1}, {5, 255, 4, 31},                          // (r - 128) / 4 toward zero
        {6, 0, 5, -8}, {6, 63, 5, -71}, {6, 64, 5, -8}, {6, 255, 5, -71},
        {7, 0, 6, -32}, {7, 124, 6, -1}, {7, 125, 6, 0}, {7, 255, 6, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " r " << c.r);
        h.fill(GetParam().pool, 12 * tri_particle_count, 0);
        set_seed(rewind(static_cast<uint16_t>(c.r << 8 | 0x5A), c.draw));
        set_point(0x801F0100, 100, -50, 0);
        h.call(spawn(), {0x801F0100, 1});
        const Particle p = get(63);
        const int got[7] = {p.life, p.x, p.y, p.z, p.vel_x, p.vel_y, p.vel_z};
        EXPECT_EQ(got[c.field], c.expected);
    }
}

TEST_P(TriPool, SpawnPositionsAreSixteenBitSums) {
    set_seed(rewind(0xFF00, 2));                      // the x draw gives 255
    set_point(0x801F0100, 32752, -32768, 0);
    h.call(spawn(), {0x801F0100, 1});
    EXPECT_EQ(get(63).x, static_cast<int16_t>(32752 - 128 + 255));   // wraps to -32657
}

// ---- the burst ----

TEST_P(TriPool, BurstSpawnsThirtyTwoAndEmitsTheTwoEffects) {
    unsigned n = 0;
    h.stand_in(res_emit_effect, [&n](Host& host) { host.ret(++n == 1 ? 0x11u : 0x22u); }, "res_emit_effect");
    set_point(0x801F0100, 10, 20, 30);
    set_seed(5);
    EXPECT_EQ(h.call(burst(), {0x801F0100, kWord}), 0x22u) << "v0 of the second effect";
    EXPECT_EQ(live(), 32u);
    EXPECT_EQ(get(31), Particle{}) << "records 63 down to 32";
    const auto calls = h.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].pc, spawn());
    EXPECT_EQ(calls[0].arg(0), 0x801F0100u);
    EXPECT_EQ(calls[0].arg(1), 32u);
    const uint32_t defs[2] = {rd_burst_effect, rd_burst_effect_b};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CallRecord& c = calls[1 + i];
        EXPECT_EQ(c.pc, res_emit_effect);
        EXPECT_EQ(c.arg(0), 0x801F0100u);
        EXPECT_EQ(c.arg(1), defs[i]);
        EXPECT_EQ(c.arg(2), 1u);
        EXPECT_EQ(c.arg(3), 0u);
        EXPECT_EQ(c.arg(4), kWord) << "the caller's word as the fifth argument";
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(TriPool, BurstWithThePoolFullStillEmitsBothEffects) {
    for (unsigned i = 0; i < 64; ++i) put(i, {1, 1, 1, 0, 0, 0, 50});
    set_point(0x801F0100, 10, 20, 30);
    set_seed(5);
    h.call(burst(), {0x801F0100, kWord});
    for (unsigned i = 0; i < 64; ++i) EXPECT_EQ(get(i), (Particle{1, 1, 1, 0, 0, 0, 50}));
    EXPECT_EQ(seed(), 5u);
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 2u);
}

// ---- the pass ----

TEST_P(TriPool, APassWithNoLiveParticleBuildsItsWorkAreaAndDrawsNothing) {
    set_view(1234);
    h.write16(gv_view_matrix + 2, 0x0102);
    set_seed(0);
    h.write32(gv_main + main_rec::packet_ptr, 0x80181230);
    EXPECT_EQ(h.call(pass()), 0u);
    EXPECT_EQ(seed(), 1u) << "one draw a pass";
    for (uint32_t k = 0; k < 32; k += 4) EXPECT_EQ(h.read32(kScratch + 0x20 + k), h.read32(gv_view_matrix + k)) << k;
    EXPECT_EQ(static_cast<int16_t>(h.read16(kScratch + 0x48)), -8) << "shapes built from s = 8";
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), 0x80181230u) << "stored back unchanged";
    EXPECT_TRUE(h.calls().empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_TRUE(frame().empty());
}

TEST_P(TriPool, ShapesComeFromOneSizeAPass) {
    struct Case {
        int bits;     // bits 8-11 of the new seed
        int s;
    };
    const Case cases[] = {{0, 8}, {1, 9}, {7, 15}, {15, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        set_seed(rewind(static_cast<uint16_t>(0xA000 | c.bits << 8), 1));
        frame();
        const int s = c.s;
        const int shapes[4][3][2] = {
            {{-s, -s}, {s, -s}, {0, s}},
            {{-2 * s, -2 * s}, {2 * s, -2 * s}, {0, 2 * s}},
            {{-(s / 3), -2 * s}, {s / 3, -2 * s}, {0, 3 * s}},
            {{-(s / 2), -(s / 2)}, {s / 2, -(s / 2)}, {0, s / 2}},
        };
        for (int k = 0; k < 4; ++k) {
            for (int v = 0; v < 3; ++v) {
                const uint32_t a = kScratch + 0x48 + 32 * k + 8 * v;
                EXPECT_EQ(static_cast<int16_t>(h.read16(a)), shapes[k][v][0]) << k << "/" << v;
                EXPECT_EQ(static_cast<int16_t>(h.read16(a + 2)), shapes[k][v][1]) << k << "/" << v;
                EXPECT_EQ(h.read16(a + 4), 0u);
            }
        }
    }
}

TEST_P(TriPool, DrawsInsideSlotsOneTo4095) {
    // A particle whose life turns 32 has the spin angle 0: its depth is its own z.
    struct Case {
        int16_t z;
        int slot;       // -1: not drawn
    };
    const Case cases[] = {{0, -1}, {3, -1}, {4, 1}, {7, 1}, {8, 2}, {16380, 4095}, {16383, 4095}, {16384, -1}, {-8, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        put(63, {0, 0, c.z, 0, 0, 0, 33});
        const auto prims = frame();
        EXPECT_EQ(get(63).life, 32u) << "aged either way";
        if (c.slot < 0) {
            EXPECT_TRUE(prims.empty());
            EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[0]);
            continue;
        }
        expect_triangle_pair(prims, c.slot, 0x648080u, 0x405050u, 0x182020u);
    }
}

TEST_P(TriPool, EachRecordDrawsTheShapeOfItsIndex) {
    // At depth 1000 with H 1000 the screen point is the vertex itself.
    set_seed(0);                                      // s = 8
    for (unsigned i = 4; i < 8; ++i) put(i, {0, 0, 1000, 0, 0, 0, 33});
    const auto tris = triangles(frame());
    ASSERT_EQ(tris.size(), 4u);
    const int s = 8;
    const int shapes[4][3][2] = {
        {{-s, -s}, {s, -s}, {0, s}},
        {{-2 * s, -2 * s}, {2 * s, -2 * s}, {0, 2 * s}},
        {{-2, -2 * s}, {2, -2 * s}, {0, 3 * s}},
        {{-4, -4}, {4, -4}, {0, 4}},
    };
    // All in entry 250: the last linked (record 4) is drawn first.
    for (unsigned k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(tris[k].v[v].x, shapes[k][v][0]);
            EXPECT_EQ(tris[k].v[v].y, shapes[k][v][1]);
        }
        EXPECT_EQ(tris[k].ot_entry, 250);
    }
}

TEST_P(TriPool, APassAgesMovesAndSpinsEveryLiveRecord) {
    struct Case {
        Particle before, after;
        int angle;
    };
    const Case cases[] = {
        {{100, -200, 300, -10, 5, -7, 50}, {105, -210, 293, -7, 5, -7, 49}, (49 << 7) & 0xFFF},
        {{-32768, 32767, 0, 1, -1, 1, 2}, {32767, -32768, 1, 4, -1, 1, 1}, 128},   // 16-bit sums
        {{0, 0, 0, 32766, 0, 0, 255}, {0, 32766, 0, -32767, 0, 0, 254}, 0xF00},
        {{1, 2, 3, 4, 0, 0, 1}, {1, 6, 3, 7, 0, 0, 0}, 0},                         // life 1: moved, then free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before);
        put(10, c.before);
        frame();
        EXPECT_EQ(get(10), c.after);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(h.read16(kScratch + 0x40 + 2 * k), static_cast<uint32_t>(c.angle));
        const auto rot = h.calls_to(res_make_rot_matrix);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_EQ(rot[0].arg(0), kScratch + 0x40);
        EXPECT_EQ(rot[0].arg(1), kScratch);
        h.clear_records();
    }
}

TEST_P(TriPool, AParticleOfLifeOneIsDrawnOnceMore) {
    put(0, {0, 0, 1000, 0, 0, 0, 1});
    EXPECT_EQ(triangles(frame()).size(), 1u);
    EXPECT_EQ(get(0).life, 0u);
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(get(0), (Particle{0, 0, 1000, 3, 0, 0, 0})) << "a free record is not moved";
}

TEST_P(TriPool, PlacesEachRecordThroughTheView) {
    set_view(500);
    put(3, {-40, 50, 500, 0, 0, 0, 33});
    frame();
    const auto mul = h.calls_to(res_mul_matrix);
    ASSERT_EQ(mul.size(), 1u);
    EXPECT_EQ(mul[0].arg(0), kScratch + 0x20);
    EXPECT_EQ(mul[0].arg(1), kScratch);
    EXPECT_EQ(mul[0].arg(2), kScratch);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0x14)), -40);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0x18)), 50);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kScratch + 0x1C)), 500);
    EXPECT_EQ(h.calls_to(res_load_rotation).at(0).arg(0), kScratch);
    EXPECT_EQ(h.calls_to(res_load_translation).at(0).arg(0), kScratch);
}

TEST_P(TriPool, LinksIntoTheTableOfTheBufferBeingBuiltBeforeWhatItHeld) {
    h.write32(gv_main + main_rec::buf_index, 1);
    put(1, {0, 0, 400, 0, 0, 0, 33});
    put(0, {0, 0, 400, 0, 0, 0, 33});
    const auto prims = frame();
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].packet, svc->packet_area[1] + 64) << "record 0's draw mode, linked last, is drawn first";
    EXPECT_EQ(prims[1].packet, svc->packet_area[1] + 36);
    EXPECT_EQ(prims[2].packet, svc->packet_area[1] + 28);
    EXPECT_EQ(prims[3].packet, svc->packet_area[1]);
    for (const GpuPrim& p : prims) EXPECT_EQ(p.ot_entry, 100);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[1] + 72);
}

// A burst run by the frame driver: every particle is drawn in as many frames as its life,
// and the pool is empty again after the longest life.
TEST_P(TriPool, ABurstFliesApartFallsAndFadesOverRealFrames) {
    set_point(0x801F0100, 0, -500, 8000);             // all particles stay in depth range
    set_seed(0x4321);
    h.call(burst(), {0x801F0100, kWord});
    std::vector<unsigned> lives;
    for (unsigned i = 32; i < 64; ++i) lives.push_back(get(i).life);
    const Particle first = get(63);
    for (unsigned f = 1; f <= 72; ++f) {
        SCOPED_TRACE(f);
        unsigned expected = 0;
        for (unsigned l : lives) expected += l >= f;
        const auto tris = triangles(frame());
        EXPECT_EQ(tris.size(), expected);
        if (f == 1) {
            EXPECT_EQ(get(63).x, static_cast<int16_t>(first.x + first.vel_x));
            EXPECT_EQ(get(63).y, static_cast<int16_t>(first.y + first.vel_y)) << "thrown up first";
        }
    }
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(svc->frames, 72u);
}

INSTANTIATE_TEST_SUITE_P(Carriers, TriPool, testing::ValuesIn(kCarriers),
                         [](const testing::TestParamInfo<PoolCarrier>& i) { return std::string(i.param.module); });

}  // namespace
}  // namespace psxhost
