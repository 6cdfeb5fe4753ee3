// setpiece4's arc particles in the reference host: the starter filling the ring and the
// runner emitting each live arc's point series toward its target.
#include "setpiece4_fixture.h"
#include "host/resident/stage_services.h"

#include <array>

namespace sp4test {
namespace {

using Point = std::array<int16_t, 3>;
constexpr uint32_t kSeries = 0x800B1B90;
constexpr uint32_t kStart = 0x80175003;   // odd: the start point may lie anywhere
constexpr uint32_t kTarget = 0x80175100;
constexpr uint32_t arc(uint32_t k) { return sp4_particles + 36 * k; }

class Stage4Arcs : public Stage4Test {
protected:
    std::shared_ptr<StageService> sp;

    void SetUp() override {
        Stage4Test::SetUp();
        sp = install_stage_services(h, bodies);
    }
    // Each res_emit_from_table call's series, as copied at the call.
    psxhost::Recorded<std::vector<Point>> emitted() const {
        psxhost::Recorded<std::vector<Point>> out{"the point tables emitted"};
        for (const StageService::Call& c : sp->of(res_emit_from_table)) {
            std::vector<Point> s;
            for (const StageService::Point& q : c.points) {
                s.push_back({static_cast<int16_t>(q.x), static_cast<int16_t>(q.y), static_cast<int16_t>(q.z)});
            }
            out.push_back(s);
        }
        return out;
    }
    void put_point(uint32_t a, Point p) {
        for (uint32_t i = 0; i < 3; ++i) h.write16(a + 2 * i, static_cast<uint16_t>(p[i]));
    }
    // Starts an arc with a caller's frame holding the fifth argument.
    void start(uint32_t target, uint32_t drift, uint32_t b20, uint32_t b21) {
        h.write32(kDefaultStackTop + 16, b21);
        h.call(arc_start, {kStart, target, drift, b20});
    }
};

// The series of an arc with n points left, from its start, target and jitter seed.
std::vector<Point> model(Point s, Point e, uint16_t seed, unsigned n) {
    std::vector<Point> out;
    uint32_t j = seed;
    for (unsigned q = 0; q < n; ++q) {
        const int32_t w = static_cast<int32_t>(n) - 1 - static_cast<int32_t>(q);
        Point p;
        for (int c = 0; c < 3; ++c) {
            int32_t v = (w * s[c] + (7 - w) * e[c]) / 7;
            j = (j & 0xFFFF) * 5 + 1;
            const int32_t b = static_cast<int8_t>(j >> 8);
            v += (b - 128) / 2;
            p[c] = static_cast<int16_t>(v);
        }
        out.push_back(p);
    }
    return out;
}

TEST_F(Stage4Arcs, StarterFillsTheNextSlotAndAdvancesTheRing) {
    const uint8_t bytes[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (uint32_t i = 0; i < 8; ++i) h.write8(kStart + i, bytes[i]);
    struct Case {
        uint8_t next;
        uint32_t drift;
    };
    for (const Case& c : {Case{0, 1}, Case{7, 0}, Case{15, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.next));
        const uint32_t rec = arc(c.next);
        h.fill(rec, 36, 0xEE);
        h.write8(sp4_particle_next, c.next);
        uint16_t seed = 0x4321;
        h.write16(gv_rand_seed, seed);
        start(kTarget, c.drift, 0x1F08, 0x2220);
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(rec + i), bytes[i]);
        EXPECT_EQ(h.read32(rec + 8), kTarget);
        EXPECT_EQ(h.read8(rec + 0x1C), 8u);
        EXPECT_EQ(h.read8(rec + 0x1D), 1u);
        EXPECT_EQ(h.read8(rec + 0x20), 0x08u);
        EXPECT_EQ(h.read8(rec + 0x21), 0x20u);
        EXPECT_EQ(h.read16(rec + 0x22), 0xEEEEu) << "not written";
        seed = advance(seed);
        EXPECT_EQ(h.read16(rec + 0x1E), static_cast<uint32_t>((seed >> 8) << 4));
        Point drift = {0, 0, 0};
        if (c.drift) {
            const uint16_t r1 = advance(seed), r2 = advance(r1), r3 = advance(r2);
            drift = {static_cast<int16_t>(((r1 >> 8) & 0x1F) - 16), static_cast<int16_t>(((r2 >> 8) & 0x0F) - 7),
                     static_cast<int16_t>(((r3 >> 8) & 0x1F) - 16)};
            seed = r3;
        }
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s16(rec + 0x0C + 2 * i), drift[i]) << i;
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(rec + 0x14 + i), h.read8(rec + 0x0C + i)) << "copy " << i;
        EXPECT_EQ(h.read16(gv_rand_seed), seed);
        EXPECT_EQ(h.read8(sp4_particle_next), (c.next + 1u) % 16u);
    }
}

TEST_F(Stage4Arcs, SeventeenthStartOverwritesTheOldestSlot) {
    h.write8(sp4_particle_next, 5);
    for (int i = 0; i < 17; ++i) start(kTarget + 8 * static_cast<uint32_t>(i), 0, 0, 0);
    EXPECT_EQ(h.read32(arc(5) + 8), kTarget + 8 * 16);
    EXPECT_EQ(h.read32(arc(4) + 8), kTarget + 8 * 15);
    EXPECT_EQ(h.read8(sp4_particle_next), 6u);
}

// An arc over its life: n = 8 .. 1 points, following a target that moves, then free.
TEST_F(Stage4Arcs, RunnerEmitsAWithdrawingSeriesTowardTheTarget) {
    for (uint32_t k = 0; k < 16; ++k) h.write8(arc(k) + 0x1C, 0);
    const Point s = {-700, 1234, 4000}, e0 = {300, -2000, 4700};
    put_point(kStart, s);
    put_point(kTarget, e0);
    h.write8(sp4_particle_next, 9);
    start(kTarget, 1, 8, 0x20);
    const uint16_t jitter = static_cast<uint16_t>(h.read16(arc(9) + 0x1E));
    const uint16_t seed = static_cast<uint16_t>(h.read16(gv_rand_seed));
    for (unsigned f = 0; f < 8; ++f) {
        const Point e = {static_cast<int16_t>(e0[0] + 10 * f), e0[1], static_cast<int16_t>(e0[2] - 3 * f)};
        put_point(kTarget, e);
        sp->calls.clear();
        h.clear_records();
        set_callee_saved();
        h.call(particle_step);
        expect_callee_saved();
        ASSERT_EQ(emitted().size(), 1u);
        EXPECT_EQ(emitted()[0], model(s, e, jitter, 8 - f)) << "frame " << f;
        expect_calls(h.calls(), {{res_emit_from_table, {kDefaultStackTop - 128 + 16, 8 - f, kSeries, 8}}});
        EXPECT_EQ(h.read8(arc(9) + 0x1C), 7u - f);
    }
    sp->calls.clear();
    h.call(particle_step);
    EXPECT_TRUE(emitted().empty());
    EXPECT_EQ(h.read16(gv_rand_seed), seed) << "the runner keeps its own sequence";
}

// Jitter offsets at the edges of the signed byte, on an arc whose start is its target.
TEST_F(Stage4Arcs, JitterOffsetsAreNeverPositive) {
    const Point p = {100, 200, 300};
    // Seeds whose first value has bits 8..15 = 0x7F (offset 0), 0x00 (-64), 0xFF (-64), 0x80 (-128).
    const std::pair<uint16_t, int16_t> cases[] = {{0x1990, 0}, {0x0000, -64}, {0x3330, -64}, {0x19A0, -128}};
    for (const auto& [jitter, want] : cases) {
        for (uint32_t k = 0; k < 16; ++k) h.write8(arc(k) + 0x1C, 0);
        const uint32_t rec = arc(0);
        put_point(rec, p);
        put_point(kTarget, p);
        h.write32(rec + 8, kTarget);
        h.write16(rec + 0x1E, jitter);
        h.write8(rec + 0x1C, 1);
        sp->calls.clear();
        h.call(particle_step);
        ASSERT_EQ(emitted().size(), 1u);
        EXPECT_EQ(emitted()[0][0][0], static_cast<int16_t>(100 + want)) << hex8(jitter);
        EXPECT_EQ(emitted()[0], model(p, p, jitter, 1));
    }
}

TEST_F(Stage4Arcs, RunnerWalksEveryLiveRecordInOrder) {
    for (uint32_t k = 0; k < 16; ++k) {
        h.write8(arc(k) + 0x1C, (k % 3 == 0) ? static_cast<uint8_t>(1 + k % 8) : 0);
        h.write32(arc(k) + 8, kTarget);
    }
    h.call(particle_step);
    std::vector<uint32_t> counts;
    for (const CallRecord& c : h.calls_to(res_emit_from_table)) counts.push_back(c.arg(1));
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 4, 7, 2, 5, 8}));
    for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(h.read8(arc(k) + 0x1C), (k % 3 == 0) ? k % 8 : 0u) << k;
    expect_body_entry(0x8013E880, 0x8013E890, true);
    expect_body_entry(0x8013E880, particle_step, false);
}

}  // namespace
}  // namespace sp4test
