// The set-piece scene library's particle burst, run in the reference host from every overlay
// that carries it (setpiece1 to setpiece3, each at its own addresses over its own table):
// the table emptied, bursts drawn from the seed, each live particle moved, turned and
// projected on the host's GTE into a shaded triangle at the ordering-table entry of its
// depth (1 to 4095 only), the draw-mode packet of every call, and bursts stepped frame by
// frame until they die.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "library_copies.h"

namespace {

using namespace psxhost;
using namespace libtest;

constexpr uint32_t kCount = 80, kSize = 12;
// stage_particle_rec
constexpr uint32_t kX = 0x00, kY = 0x02, kZ = 0x04, kVelY = 0x06, kVelX = 0x08, kVelZ = 0x09, kLife = 0x0A,
                   kSpare = 0x0B;

constexpr uint32_t kScratch = 0x1F800000;
constexpr uint32_t kCentre = 0x80170000;
constexpr int kOfx = 160, kOfy = 120, kH = 256;   // screen offset and projection distance of the tests

// GTE registers the tests load.
namespace gtec {
constexpr uint8_t ofx = 24, ofy = 25, h = 26;
}

struct Particle {
    int16_t x = 0, y = 0, z = 0;
    int8_t vel_x = 0;
    int16_t vel_y = 0;
    int8_t vel_z = 0;
    uint8_t life = 0;
};

uint16_t advance(uint16_t seed) { return static_cast<uint16_t>(seed * 5 + 1); }
// The seed from which `draws` advances lead to a new seed with upper byte b.
uint16_t seed_giving(unsigned draws, uint8_t b) {
    uint16_t s = static_cast<uint16_t>(b << 8 | 0x5A);
    for (unsigned i = 0; i < draws; ++i) s = static_cast<uint16_t>((s - 1) * 52429);   // 5 * 52429 = 1 mod 65536
    return s;
}
uint32_t sxy(int x, int y) { return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF); }

class Particles : public LibraryCopyTest {
protected:
    void SetUp() override {
        load_copy();
        install_3d_services(h);
        install_scene_math_services(h);
        frames = install_frame_services(h);
        install_scene_draw_services(h);   // the view loads: res_load_rotation, res_load_translation
        gte_slots::write_ctrl(&h.cpu(), gtec::ofx, static_cast<uint32_t>(kOfx) << 16);
        gte_slots::write_ctrl(&h.cpu(), gtec::ofy, static_cast<uint32_t>(kOfy) << 16);
        gte_slots::write_ctrl(&h.cpu(), gtec::h, kH);
        set_view(4096);
        begin_frame();
    }

    uint32_t particle(uint32_t i) const { return copy().particles + kSize * i; }

    // gv_view_matrix: a uniform scale (4096 = none) and a translation the step does not use.
    void set_view(int16_t scale) {
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, i % 4 == 0 ? static_cast<uint16_t>(scale) : 0);
        for (uint32_t i = 0; i < 3; ++i) h.write32(gv_view_matrix + matrix_rec::t + 4 * i, 0x1000);
    }
    void begin_frame() { h.call(res_begin_frame); }
    uint32_t buffer() { return h.read32(gv_main + main_rec::buf_index); }
    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
    psxhost::Recorded<GpuPrim> drawn() { return walk_frame(h, buffer()); }

    void put(uint32_t i, const Particle& p) {
        const uint32_t a = particle(i);
        h.write16(a + kX, static_cast<uint16_t>(p.x));
        h.write16(a + kY, static_cast<uint16_t>(p.y));
        h.write16(a + kZ, static_cast<uint16_t>(p.z));
        h.write16(a + kVelY, static_cast<uint16_t>(p.vel_y));
        h.write8(a + kVelX, static_cast<uint8_t>(p.vel_x));
        h.write8(a + kVelZ, static_cast<uint8_t>(p.vel_z));
        h.write8(a + kLife, p.life);
    }
    Particle get(uint32_t i) {
        const uint32_t a = particle(i);
        Particle p;
        p.x = static_cast<int16_t>(h.read16(a + kX));
        p.y = static_cast<int16_t>(h.read16(a + kY));
        p.z = static_cast<int16_t>(h.read16(a + kZ));
        p.vel_y = static_cast<int16_t>(h.read16(a + kVelY));
        p.vel_x = static_cast<int8_t>(h.read8(a + kVelX));
        p.vel_z = static_cast<int8_t>(h.read8(a + kVelZ));
        p.life = static_cast<uint8_t>(h.read8(a + kLife));
        return p;
    }
    void empty() { h.call(copy().empty); }
    void burst(int16_t x, int16_t y, int16_t z) {
        h.write16(kCentre, static_cast<uint16_t>(x));
        h.write16(kCentre + 2, static_cast<uint16_t>(y));
        h.write16(kCentre + 4, static_cast<uint16_t>(z));
        h.call(copy().burst, {kCentre});
    }
    void step() { h.call(copy().step); }

    std::shared_ptr<FrameService> frames;
};

// ================= emptying =================

TEST_P(Particles, EmptyingFreesEveryParticleAndTouchesNothingElse) {
    h.fill(copy().particles - 4, kCount * kSize + 8, 0xA5);
    empty();
    const auto writes = h.writes();
    ASSERT_EQ(writes.size(), kCount);
    for (uint32_t k = 0; k < kCount; ++k) {
        EXPECT_EQ(writes[k].norm, particle(79 - k) + kLife) << "particle 79 first, 0 last";
        EXPECT_EQ(writes[k].width, 1u);
        EXPECT_EQ(writes[k].value, 0u);
    }
    EXPECT_EQ(h.read32(copy().particles - 4), 0xA5A5A5A5u);
    EXPECT_EQ(h.read32(particle(80)), 0xA5A5A5A5u);
    EXPECT_EQ(h.read8(particle(0) + kX), 0xA5u);

    // Stepping an empty table moves nothing and draws only the draw-mode packet at entry 0.
    const uint32_t start = cursor();
    h.clear_records();
    step();
    EXPECT_TRUE(h.calls_to(res_make_rot_matrix).empty());
    EXPECT_TRUE(h.writes_in(copy().particles, copy().particles + kCount * kSize).empty());
    EXPECT_EQ(cursor(), start + 8);
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[0].mode, 0x000200u);
    EXPECT_EQ(prims[0].ot_entry, 0);
    EXPECT_EQ(prims[0].packet, start);
    EXPECT_EQ(h.read32(start) >> 24, 1u);
}

// ================= bursts =================

TEST_P(Particles, BurstFieldsComeFromTheirOwnDrawOfTheSeed) {
    enum Field { Life, X, Y, Z, VelX, VelY, VelZ };
    struct Case {
        const char* what;
        uint32_t i;          // particle
        Field field;         // filled from draw field + 1 of the particle
        uint8_t b;           // upper byte of that draw's seed
        int32_t value;
    };
    // Centre (0x7FFF, -100, 1000): x wraps at 16 bits.
    const Case cases[] = {
        {"life: byte & 31 = 0", 79, Life, 0x00, 40},
        {"life: byte & 31 = 31", 79, Life, 0x1F, 71},
        {"life: only the low five bits", 79, Life, 0xE0, 40},
        {"x: byte 0", 79, X, 0, 0x7FFF - 256},
        {"x: byte 128", 79, X, 128, 0x7FFF},
        {"x: byte 255 wraps", 79, X, 255, -32515},
        {"y: byte 0", 79, Y, 0, -100 + 256},
        {"y: byte 255", 79, Y, 255, -100 - 254},
        {"z: byte 0", 79, Z, 0, 1000 - 256},
        {"z: byte 255", 79, Z, 255, 1000 + 254},
        {"vel_x: byte 0", 79, VelX, 0, -64},
        {"vel_x: byte 1, toward zero", 79, VelX, 1, -63},
        {"vel_x: byte 127", 79, VelX, 127, 0},
        {"vel_x: byte 255", 79, VelX, 255, 63},
        {"vel_y: byte & 63 = 0", 79, VelY, 0, -32},
        {"vel_y: byte & 63 = 63", 79, VelY, 63, -95},
        {"vel_y: only the low six bits", 79, VelY, 0x40, -32},
        {"vel_z: byte 0", 79, VelZ, 0, -64},
        {"vel_z: byte 255", 79, VelZ, 255, 63},
        {"particle 78 draws after 79", 78, VelX, 1, -63},
        {"particle 0 draws last", 0, Life, 0x1F, 71},
        {"particle 0's last draw", 0, VelZ, 1, -63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned draw = 7 * (79 - c.i) + static_cast<unsigned>(c.field) + 1;
        h.write16(gv_rand_seed, seed_giving(draw, c.b));
        burst(0x7FFF, -100, 1000);
        const Particle p = get(c.i);
        const int32_t values[] = {p.life, p.x, p.y, p.z, p.vel_x, p.vel_y, p.vel_z};
        EXPECT_EQ(values[c.field], c.value);
    }
}

TEST_P(Particles, BurstRefillsAll80InAFixedOrderAndTheSameSeedGivesTheSameBurst) {
    h.fill(copy().particles, kCount * kSize, 0xA5);
    h.write8(particle(5) + kLife, 0);   // free or live, every particle is refilled
    h.write16(gv_rand_seed, 0x1234);
    h.clear_records();
    burst(-50, 60, 70);

    uint16_t seed = 0x1234;
    for (int i = 0; i < 7 * 80; ++i) seed = advance(seed);
    EXPECT_EQ(h.read16(gv_rand_seed), seed) << "seven draws per particle";
    for (uint32_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const Particle p = get(i);
        EXPECT_GE(p.life, 40);
        EXPECT_LE(p.life, 71);
        EXPECT_GE(p.x, -50 - 256);
        EXPECT_LE(p.x, -50 + 254);
        EXPECT_GE(p.y, 60 - 254);
        EXPECT_LE(p.y, 60 + 256);
        EXPECT_GE(p.vel_y, -95);
        EXPECT_LE(p.vel_y, -32);
        EXPECT_EQ(h.read8(particle(i) + kSpare), 0xA5u) << "byte +0x0B is not written";
    }
    // The stores of a particle go out as life, x, y, vel_x, z, vel_y, vel_z.
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(particle(79), particle(80))) order.push_back(w.norm - particle(79));
    EXPECT_EQ(order, (std::vector<uint32_t>{kLife, kX, kY, kVelX, kZ, kVelY, kVelZ}));

    const std::vector<uint8_t> first = h.read_bytes(copy().particles, kCount * kSize);
    h.write16(gv_rand_seed, 0x1234);
    burst(-50, 60, 70);
    EXPECT_EQ(h.read_bytes(copy().particles, kCount * kSize), first);
}

// ================= stepping and drawing =================

TEST_P(Particles, ALiveParticleIsMovedAndProjectedAsAShadedTriangleAtItsDepth) {
    struct Case {
        const char* what;
        uint32_t i;              // particle i is drawn with shape i & 3
        int16_t view_scale;
        Particle p;              // life 1: drawn unturned, then free
        int x[3], y[3];          // screen vertices
        int entry;
    };
    // Depth z: 512 halves the offsets from the particle, 1024 quarters them, 2048 takes an
    // eighth. The particle moves first: x += vel_x, z += vel_z, y += vel_y.
    const Case cases[] = {
        {"shape 0", 76, 4096, {96, -40, 512, 4, 0, 0, 1}, {198, 222, 210}, {88, 88, 112}, 128},
        {"shape 1", 77, 4096, {0, 10, 1024, 0, -10, 0, 1}, {148, 172, 160}, {108, 108, 132}, 256},
        {"shape 2", 78, 4096, {-200, 80, 2050, 0, 0, -2, 1}, {134, 136, 135}, {124, 124, 139}, 512},
        {"shape 3", 79, 4096, {40, 0, 512, 0, 0, 0, 1}, {174, 186, 180}, {114, 114, 126}, 128},
        // x = -60 - 20 = -80: the vertices at 160 + (-80 + vx) / 2.
        {"moving left, vel_x below 0", 79, 4096, {-60, 0, 512, -20, 0, 0, 1}, {114, 126, 120}, {114, 114, 126}, 128},
        {"the view matrix scales the shape", 76, 2048, {100, -40, 512, 0, 0, 0, 1}, {204, 216, 210}, {94, 94, 106}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty();
        begin_frame();
        set_view(c.view_scale);
        h.fill(kScratch, 0x100, 0xA5);
        put(c.i, c.p);
        const uint32_t start = cursor();
        step();

        const Particle after = get(c.i);
        EXPECT_EQ(after.life, 0);
        EXPECT_EQ(after.x, c.p.x + c.p.vel_x);
        EXPECT_EQ(after.y, c.p.y + c.p.vel_y);
        EXPECT_EQ(after.z, c.p.z + c.p.vel_z);
        EXPECT_EQ(after.vel_y, c.p.vel_y + 3);
        EXPECT_EQ(cursor(), start + 28 + 8);

        // The triangle's words, then its place in the table.
        EXPECT_EQ(h.read32(start) >> 24, 6u);
        EXPECT_EQ(h.read32(start + 4), 0x32808080u);
        EXPECT_EQ(h.read32(start + 8), sxy(c.x[0], c.y[0]));
        EXPECT_EQ(h.read32(start + 12), 0x00404040u);
        EXPECT_EQ(h.read32(start + 16), sxy(c.x[1], c.y[1]));
        EXPECT_EQ(h.read32(start + 20), 0u);
        EXPECT_EQ(h.read32(start + 24), sxy(c.x[2], c.y[2]));
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::ShadedTriangle);
        EXPECT_TRUE(prims[0].semi_transparent);
        EXPECT_EQ(prims[0].ot_entry, c.entry);
        EXPECT_EQ(prims[0].packet, start);
        ASSERT_EQ(prims[0].v.size(), 3u);
        const uint32_t colours[] = {0x808080, 0x404040, 0};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(prims[0].v[k].x, c.x[k]);
            EXPECT_EQ(prims[0].v[k].y, c.y[k]);
            EXPECT_EQ(prims[0].v[k].color, colours[k]);
        }
        EXPECT_EQ(prims[1].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[1].ot_entry, 0);
        EXPECT_EQ(prims[1].packet, start + 28);

        // What the step left on the scratchpad: the particle's angles (0 with no life
        // left), its position as translation, the index.
        for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read16(kScratch + 0x40 + 2 * k), 0u);
        EXPECT_EQ(h.read32(kScratch + 0x14), static_cast<uint32_t>(after.x));
        EXPECT_EQ(h.read32(kScratch + 0x18), static_cast<uint32_t>(after.y));
        EXPECT_EQ(h.read32(kScratch + 0x1C), static_cast<uint32_t>(after.z));
        EXPECT_EQ(h.read32(kScratch + 0xD4), static_cast<uint32_t>(c.entry));
    }
}

TEST_P(Particles, OnlyDepths1To4095GetATriangle) {
    struct Case {
        int16_t z;               // the depth of the particle's third vertex
        int entry;               // -1: none
    };
    const Case cases[] = {{3, -1}, {4, 1}, {7, 1}, {16380, 4095}, {16383, 4095}, {16384, -1}, {32767, -1}, {-8, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        empty();
        begin_frame();
        put(10, {5, 5, c.z, 1, 0, 0, 1});
        const uint32_t start = cursor();
        step();
        EXPECT_EQ(get(10).x, 6) << "moved whether drawn or not";
        EXPECT_EQ(get(10).life, 0);
        const auto prims = drawn();
        if (c.entry < 0) {
            ASSERT_EQ(prims.size(), 1u);
            EXPECT_EQ(cursor(), start + 8);
        } else {
            ASSERT_EQ(prims.size(), 2u);
            EXPECT_EQ(prims[0].kind, GpuPrim::Kind::ShadedTriangle);
            EXPECT_EQ(prims[0].ot_entry, c.entry);
            EXPECT_EQ(cursor(), start + 28 + 8);
        }
        EXPECT_EQ(prims.back().kind, GpuPrim::Kind::DrawMode);
    }
}

TEST_P(Particles, EachLiveParticleTurnsByWhatIsLeftOfItsLife) {
    put(3, {0, 0, 4000, 0, 0, 0, 9});
    put(2, {0, 0, 4000, 0, 0, 0, 0});   // free: skipped
    put(1, {0, 0, 4000, 0, 0, 0, 2});
    h.clear_records();
    for (unsigned r = reg::s0; r <= reg::s7; ++r) h.set_reg(r, 0x5000 + r);
    step();
    for (unsigned r = reg::s0; r <= reg::s7; ++r) EXPECT_EQ(h.reg(r), 0x5000 + r) << "restored from the frame";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    // Per live particle, in this order: the turn, the view in front, both loads.
    const std::vector<uint32_t> expected = {res_make_rot_matrix, res_mul_matrix, res_load_rotation, res_load_translation,
                                            res_make_rot_matrix, res_mul_matrix, res_load_rotation, res_load_translation};
    EXPECT_EQ(h.call_sequence(), expected);
    const auto turns = h.calls_to(res_make_rot_matrix);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].arg(0), kScratch + 0x40);
    EXPECT_EQ(turns[0].arg(1), kScratch);
    const CallRecord mul = h.calls_to(res_mul_matrix)[0];
    EXPECT_EQ(mul.arg(0), kScratch + 0x20);
    EXPECT_EQ(mul.arg(1), kScratch);
    EXPECT_EQ(mul.arg(2), kScratch);
    EXPECT_EQ(h.calls_to(res_load_rotation)[0].arg(0), kScratch);
    EXPECT_EQ(h.calls_to(res_load_translation)[0].arg(0), kScratch);
    // Particle 1 came last: life 2 - 1 = 1, turned by 128 about every axis.
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read16(kScratch + 0x40 + 2 * k), 128u);
    EXPECT_EQ(get(3).life, 8);
    EXPECT_EQ(get(1).life, 1);
    EXPECT_EQ(drawn().size(), 3u);
}

TEST_P(Particles, TheStepWritesTheViewCopyAndTheShapeTableOnTheScratchpad) {
    for (uint32_t i = 0; i < 8; ++i) h.write32(gv_view_matrix + 4 * i, 0x01010101u * (i + 1));
    h.fill(kScratch, 0x100, 0xA5);
    empty();
    step();
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read32(kScratch + 0x20 + 4 * i), 0x01010101u * (i + 1));
    const int16_t shapes[4][3][2] = {
        {{-24, -24}, {24, -24}, {0, 24}},
        {{-48, -48}, {48, -48}, {0, 48}},
        {{-8, -48}, {8, -48}, {0, 72}},
        {{-12, -12}, {12, -12}, {0, 12}},
    };
    for (uint32_t s = 0; s < 4; ++s) {
        for (uint32_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "shape " << s << " vertex " << k);
            const uint32_t v = kScratch + 0x48 + 32 * s + 8 * k;
            EXPECT_EQ(static_cast<int16_t>(h.read16(v)), shapes[s][k][0]);
            EXPECT_EQ(static_cast<int16_t>(h.read16(v + 2)), shapes[s][k][1]);
            EXPECT_EQ(h.read16(v + 4), 0u);
            EXPECT_EQ(h.read16(v + 6), 0xA5A5u) << "not written";
        }
        EXPECT_EQ(h.read32(kScratch + 0x48 + 32 * s + 24), 0xA5A5A5A5u);
    }
}

TEST_P(Particles, ParticlesOfOneDepthAreDrawnLowestNumberFirst) {
    put(40, {0, 0, 800, 0, 0, 0, 1});
    put(41, {10, 0, 800, 0, 0, 0, 1});
    put(7, {20, 0, 800, 0, 0, 0, 1});
    const uint32_t start = cursor();
    step();
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 4u);
    // Built 41, 40, 7; each linked at the head of entry 200.
    EXPECT_EQ(prims[0].packet, start + 56);
    EXPECT_EQ(prims[1].packet, start + 28);
    EXPECT_EQ(prims[2].packet, start);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(prims[k].ot_entry, 200);
}

TEST_P(Particles, MotionWrapsAt16Bits) {
    put(0, {32767, 32767, -32768, 1, 0x7FFE, -1, 1});
    step();
    const Particle p = get(0);
    EXPECT_EQ(p.x, -32768);
    EXPECT_EQ(p.y, -3);
    EXPECT_EQ(p.z, 32767);
    EXPECT_EQ(p.vel_y, -32767);
}

TEST_P(Particles, BurstsAreSteppedUntilTheyDie) {
    h.write16(gv_rand_seed, 0xBEEF);
    burst(0, -500, 8000);
    std::vector<Particle> start(kCount);
    uint8_t longest = 0;
    for (uint32_t i = 0; i < kCount; ++i) {
        start[i] = get(i);
        longest = std::max(longest, start[i].life);
    }
    ASSERT_GE(longest, 40);
    ASSERT_LE(longest, 71);
    for (unsigned frame = 1; frame <= longest + 1u; ++frame) {
        SCOPED_TRACE(frame);
        begin_frame();
        uint32_t live = 0;
        for (uint32_t i = 0; i < kCount; ++i) live += get(i).life != 0;
        const uint32_t first = cursor();
        step();
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), live + 1) << "one triangle per live particle, then the draw mode";
        for (uint32_t k = 0; k < live; ++k) {
            EXPECT_EQ(prims[k].kind, GpuPrim::Kind::ShadedTriangle);
            EXPECT_GE(prims[k].ot_entry, 1);
            EXPECT_LE(prims[k].ot_entry, 4095);
        }
        EXPECT_EQ(cursor(), first + 28 * live + 8);
        for (uint32_t i = 0; i < kCount; ++i) {
            const Particle p = get(i);
            const unsigned steps = std::min<unsigned>(frame, start[i].life);
            EXPECT_EQ(p.life, start[i].life - steps);
            EXPECT_EQ(p.vel_y, start[i].vel_y + 3 * static_cast<int>(steps));
        }
    }
    for (uint32_t i = 0; i < kCount; ++i) EXPECT_EQ(get(i).life, 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, Particles, testing::ValuesIn(copies_with(&LibraryCopy::burst)), copy_name);

}  // namespace
