// The drop-in actor's attack routines in area03: the target test, the attack choice, the
// close-range break, the particle pair and the particle stream. The animation start
// 0x8013F1F4 is a recording stand-in here; the resident distance and normalise services are
// the host's real ones.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area03/dropfx.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

const uint32_t kActor = actor_slot(1);
constexpr uint32_t kAnimTable = 0x80190000;   // 13 entries, entry n first frame 100 n + 10
constexpr uint32_t kPointA = gv_attach_slots;
constexpr uint32_t kPointB = gv_attach_slots + attach_point_rec::size;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerZ = kPlayerX + 8;

uint16_t first_frame(uint32_t anim) { return static_cast<uint16_t>(100 * anim + 10); }

class DropinAttacks : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path("area03"));
        svc = install_actor_services(h);
        h.stand_in_value(dropin_anim_start, 0, "anim_start");
        for (uint32_t n = 0; n < 13; ++n) {
            h.write16(kAnimTable + 4 * n, first_frame(n));
            h.write16(kAnimTable + 4 * n + 2, first_frame(n) + 60);
        }
        h.write32(kActor + actor_rec::anim_table, kAnimTable);
        h.write32(kActor + actor_rec::attach, kPointA);
        h.write32(kActor + actor_rec::attach_b, kPointB);
    }
    // The actor at (x, y, z) words, the player `dx`, `dz` away from it.
    void place(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz) {
        h.write32(kActor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(kActor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(kActor + actor_rec::pos + 8, static_cast<uint32_t>(z));
        h.write32(kPlayerX, static_cast<uint32_t>(x + dx));
        h.write32(kPlayerZ, static_cast<uint32_t>(z + dz));
    }
    void set_point(uint32_t rec, int16_t x, int16_t y, int16_t z) {
        h.write16(rec + attach_point_rec::x, static_cast<uint16_t>(x));
        h.write16(rec + attach_point_rec::y, static_cast<uint16_t>(y));
        h.write16(rec + attach_point_rec::z, static_cast<uint16_t>(z));
    }
    void set_anim(uint32_t anim, uint32_t frame) {
        h.write8(kActor + actor_rec::anim, anim);
        h.write16(kActor + actor_rec::anim_frame, frame);
    }
    void reset_records() {
        h.clear_records();
        svc->calls.clear();
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

TEST_F(DropinAttacks, ExportTheirReturnPoints) {
    expect_exports(*mod, {dropin_reach, {0x8013F2C0, 0x8013F2EC}});
    expect_exports(*mod, {dropin_choose_attack, {0x8013F32C, 0x8013F370}});
    expect_exports(*mod, {dropin_close_break, {0x8013FAE8}});
    expect_exports(*mod, {dropin_particle_pair, {0x8013F4B8}});
    expect_exports(*mod, {dropin_particle_stream, {0x8013F570, 0x8013F5F0, 0x8013F604, 0x8013F61C}});
}

// ---- the target test ----

TEST_F(DropinAttacks, TargetTestMeasuresTheGroundPlaneUpTo5120) {
    struct Case {
        const char* what;
        uint32_t height_answer;
        int32_t dx, dz;
        uint32_t v0;
        bool measured;
    };
    const Case cases[] = {
        {"on the spot", 0, 0, 0, 0, true},
        {"5120 along x: the last in range", 0, 5120, 0, 5120, true},
        {"5121 along x: out of range", 0, 5121, 0, 0xFFFFFFFFu, true},
        {"3072, -4096: 5120 across", 0, 3072, -4096, 5120, true},
        {"-5121 along z", 0, 0, -5121, 0xFFFFFFFFu, true},
        {"far beyond 16 bits", 0, 70000, 0, 0xFFFFFFFFu, true},
        {"height test says no target", 1, 100, 0, 0xFFFFFFFFu, false},
        {"height test's any non-zero", 0x80000000u, 0, 0, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Positions past 16 bits: the routine works on whole words.
        place(0x12345, -0x23456, 0x34567, c.dx, c.dz);
        reset_records();
        svc->answer(res_test_actor_height, {c.height_answer});
        h.set_reg(reg::s0, 0x5050);
        EXPECT_EQ(h.call(dropin_reach, {kActor}), c.v0);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        const auto height = h.calls_to(res_test_actor_height);
        ASSERT_EQ(height.size(), 1u);
        EXPECT_EQ(height[0].arg(0), kActor);
        EXPECT_EQ(height[0].arg(1), static_cast<uint32_t>(-0x23456));
        const auto length = h.calls_to(res_vector_length);
        ASSERT_EQ(length.size(), c.measured ? 1u : 0u);
        if (c.measured) {
            EXPECT_EQ(length[0].arg(0), static_cast<uint32_t>(c.dx));
            EXPECT_EQ(length[0].arg(1), 0u);
            EXPECT_EQ(length[0].arg(2), static_cast<uint32_t>(c.dz));
        }
        EXPECT_TRUE(h.writes_in(kActor, kActor + actor_rec::size).empty());
    }
}

// ---- the attack choice ----

TEST_F(DropinAttacks, AttackChoiceAlternatesVolleyAndWindUpWhileThereIsATarget) {
    struct Case {
        const char* what;
        uint8_t timer;
        bool target;
        uint32_t v0;
        uint8_t state;       // after (4 before)
        int anim;            // animation handed to 0x8013F1F4, -1 none
        uint8_t timer_after;
    };
    const Case cases[] = {
        {"toggle 0: the volley", 0, true, 1, dropin_state_volley, dropin_anim::far_attack, 1},
        {"toggle 1: the wind-up", 1, true, 1, dropin_state_windup, dropin_anim::windup, 0},
        {"any other toggle: the wind-up", 0x80, true, 1, dropin_state_windup, dropin_anim::windup, 0x81},
        {"no target, toggle 0", 0, false, 0, 4, -1, 0},
        {"no target, toggle 1", 1, false, 0, 4, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(0, 0, 0, 2000, 0);
        h.write8(kActor + actor_rec::state, 4);
        h.write8(kActor + actor_rec::timer, c.timer);
        reset_records();
        svc->answer(res_test_actor_height, {c.target ? 0u : 1u});
        EXPECT_EQ(h.call(dropin_choose_attack, {kActor}), c.v0);
        EXPECT_EQ(h.read8(kActor + actor_rec::state), c.state);
        EXPECT_EQ(h.read8(kActor + actor_rec::timer), c.timer_after);
        const auto starts = h.calls_to(dropin_anim_start);
        ASSERT_EQ(starts.size(), c.anim < 0 ? 0u : 1u);
        if (c.anim >= 0) {
            EXPECT_EQ(starts[0].arg(0), kActor);
            EXPECT_EQ(starts[0].arg(1), static_cast<uint32_t>(c.anim));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(DropinAttacks, AttackChoicesInTurnSkipTheOneWithoutTarget) {
    place(0, 0, 0, 1000, 1000);
    h.write8(kActor + actor_rec::timer, 0);   // as the set-up leaves it
    svc->answer(res_test_actor_height, {0, 0, 1, 0});
    std::vector<uint32_t> states;
    for (int i = 0; i < 4; ++i) {
        h.write8(kActor + actor_rec::state, 4);
        h.call(dropin_choose_attack, {kActor});
        states.push_back(h.read8(kActor + actor_rec::state));
    }
    EXPECT_EQ(states, (std::vector<uint32_t>{9, 6, 4, 9}));
}

// ---- the close-range break ----

TEST_F(DropinAttacks, CloseRangeBreakEntersRecoveryBelow1251AndWithoutTarget) {
    struct Case {
        const char* what;
        uint32_t height_answer;
        int32_t dx;
        bool breaks;
    };
    const Case cases[] = {
        {"0", 0, 0, true},
        {"1250: the last that breaks", 0, 1250, true},
        {"1251: the first that does not", 0, 1251, false},
        {"5120", 0, -5120, false},
        {"5121: out of range, -1", 0, 5121, true},
        {"no target by the height test", 1, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(-7000, 50, 9000, c.dx, 0);
        set_anim(7, 0x1234);
        h.write8(kActor + actor_rec::state, 7);
        reset_records();
        svc->answer(res_test_actor_height, {c.height_answer});
        EXPECT_EQ(h.call(dropin_close_break, {kActor}), c.breaks ? 1u : 0u);
        EXPECT_EQ(h.read8(kActor + actor_rec::state), c.breaks ? 11u : 7u);
        EXPECT_EQ(h.read8(kActor + actor_rec::anim), c.breaks ? 11u : 7u);
        EXPECT_EQ(h.read16(kActor + actor_rec::anim_frame), c.breaks ? first_frame(11) : 0x1234u);
        EXPECT_TRUE(h.calls_to(dropin_anim_start).empty()) << "animation 11 is started in place";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the particle pair ----

TEST_F(DropinAttacks, ParticlePairEmitsOnItsOneFrameBetweenTheAttachPoints) {
    struct Case {
        const char* what;
        uint32_t frame;            // anim_frame - first frame of animation 7
        uint32_t side, offset;
        int16_t ax, ay, az, bx, by, bz;
        bool emits;
        int16_t x, y, z;           // the point handed over
    };
    const Case cases[] = {
        {"side 0: a quarter of the way", 1, 0, 0, 400, -50, 800, 800, 70, 0, true, 500, -40, 600},
        {"side 4: three quarters", 1, 4, 0, 400, -50, 800, 800, 70, 0, true, 700, -40, 200},
        {"odd side: 24 below A", 1, 1, 0, 0, 30, 0, 0, 0, 0, true, 0, 54, 0},
        {"negative sums toward zero: -18/16, -20/16", 1, 1, 0, 0, 0, -2, -3, 0, 0, true, -1, 24, -1},
        {"negative sums toward zero: -14/16, -6/16", 1, 1, 0, 1, 0, 0, -4, 0, -1, true, 0, 24, 0},
        {"the first frame itself: nothing", 0, 0, 0, 400, -50, 800, 800, 70, 0, false, 0, 0, 0},
        {"one frame late: nothing", 2, 0, 0, 400, -50, 800, 800, 70, 0, false, 0, 0, 0},
        {"offset 2 picks first + 3", 3, 0, 2, 16, 0, 0, 0, 0, 0, true, 12, 10, 0},
        {"offset 2, first + 1: nothing", 1, 0, 2, 16, 0, 0, 0, 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_point(kPointA, c.ax, c.ay, c.az);
        set_point(kPointB, c.bx, c.by, c.bz);
        set_anim(7, first_frame(7) + c.frame);
        h.write16(gv_rand_seed, 0x1000);
        reset_records();
        h.call(dropin_particle_pair, {kActor, c.side, c.offset});
        const auto emits = svc->of(res_actor_emit_particles);
        ASSERT_EQ(emits.size(), c.emits ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_rand_seed), c.emits ? 0x5001u : 0x1000u) << "one draw per emission";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (!c.emits) continue;
        ASSERT_FALSE(emits[0].points.empty());
        EXPECT_EQ(emits[0].points[0].x, c.x);
        EXPECT_EQ(emits[0].points[0].y, c.y);
        EXPECT_EQ(emits[0].points[0].z, c.z);
        EXPECT_EQ(emits[0].args[1], kActor);
        EXPECT_EQ(emits[0].args[2], dropin_particle_kind);
    }
}

TEST_F(DropinAttacks, ParticlePairDrawsItsValueFromTheAdvancedSeed) {
    struct Case {
        uint16_t seed;
        uint16_t seed_after;
        uint32_t value;            // ((seed_after >> 8) mod 5)
    };
    const Case cases[] = {
        {0x0000, 0x0001, 0},
        {0x3334, 0x0005, 0},       // 5 x 0x3334 + 1 past 16 bits: only the low 16 count
        {0x0100, 0x0501, 0},
        {0x0133, 0x0600, 1},
        {0xFFFF, 0xFFFC, 0},       // 255: without the 16-bit cut it would be 1279, mod 5 = 4
        {0x3300, 0xFF01, 0},
        {0x2E00, 0xE601, 0},
        {0x2E33, 0xE700, 1},
        {0x0266, 0x0BFF, 1},
        {0x0267, 0x0C04, 2},
        {0x029A, 0x0D03, 3},
        {0x02CD, 0x0E02, 4},
    };
    set_point(kPointA, 0, 0, 0);
    set_point(kPointB, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        set_anim(7, first_frame(7) + 1);
        h.write16(gv_rand_seed, c.seed);
        reset_records();
        h.call(dropin_particle_pair, {kActor, 0, 0});
        EXPECT_EQ(h.read16(gv_rand_seed), c.seed_after);
        const auto emits = svc->of(res_actor_emit_particles);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[3], c.value);
    }
}

// ---- the particle stream ----

TEST_F(DropinAttacks, ParticleStreamKeepsItsBeatFromFirstPlus5ToFirstPlus30) {
    struct Case {
        int32_t frame;             // anim_frame - first frame of animation 8
        bool emits;
        bool sound;
    };
    const Case cases[] = {
        {-1, false, false}, {0, false, false}, {4, false, false}, {5, true, true},   {6, false, false},
        {7, false, true},   {8, false, false}, {9, false, false}, {10, true, true},  {12, false, true},
        {27, false, true},  {29, false, false}, {30, true, true}, {31, false, false}, {32, false, false},
        {35, false, false},
    };
    set_point(kPointA, 100, 0, 0);
    set_point(kPointB, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first + " << c.frame);
        set_anim(dropin_anim::far_attack, static_cast<uint32_t>(first_frame(8) + c.frame));
        reset_records();
        h.set_reg(reg::s0, 0xA0A0);
        h.set_reg(reg::s1, 0xB1B1);
        h.call(dropin_particle_stream, {kActor});
        const auto emits = svc->of(res_actor_emit_particles);
        const auto sounds = svc->of(res_play_actor_sound);
        ASSERT_EQ(emits.size(), c.emits ? 1u : 0u);
        ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(sounds[0].args[0], kActor);
            EXPECT_EQ(sounds[0].args[1], dropin_stream_sound);
        }
        if (c.emits) {
            EXPECT_EQ(emits[0].args[0], kPointA);
            EXPECT_EQ(emits[0].args[1], kActor);
            EXPECT_EQ(emits[0].args[2], 1u);
            // the sound comes before the particles
            const auto seq = h.call_sequence();
            const auto at_sound = std::find(seq.begin(), seq.end(), res_play_actor_sound);
            const auto at_emit = std::find(seq.begin(), seq.end(), res_actor_emit_particles);
            EXPECT_LT(at_sound, at_emit);
        }
        EXPECT_EQ(h.reg(reg::s0), 0xA0A0u);
        EXPECT_EQ(h.reg(reg::s1), 0xB1B1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(DropinAttacks, ParticleStreamFliesFromBThroughAOnTheGroundPlane) {
    struct Case {
        const char* what;
        int16_t ax, ay, az, bx, by, bz;
        int16_t vx, vy, vz;
    };
    const Case cases[] = {
        {"+x: 4096 / 48 = 85", 500, 0, 0, 400, 0, 0, 85, 0, 0},
        {"-x: -4096 / 48 toward zero = -85", 400, 0, 0, 500, 0, 0, -85, 0, 0},
        {"the heights are left out", 0, -300, 10, 0, 900, 0, 0, 0, 85},
        {"3 : 4 across, 2457 and -3276", 30, 7, -40, 0, 0, 0, 51, 0, -68},
        {"16-bit differences wrap", -30000, 0, 0, 30000, 0, 0, 85, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_point(kPointA, c.ax, c.ay, c.az);
        set_point(kPointB, c.bx, c.by, c.bz);
        set_anim(dropin_anim::far_attack, first_frame(8) + 5);
        reset_records();
        h.call(dropin_particle_stream, {kActor});
        const auto emits = svc->of(res_actor_emit_particles);
        ASSERT_EQ(emits.size(), 1u);
        ASSERT_EQ(emits[0].points.size(), 2u);
        EXPECT_EQ(emits[0].points[0].x, c.ax) << "from attach point A";
        EXPECT_EQ(emits[0].points[1].x, c.vx);
        EXPECT_EQ(emits[0].points[1].y, c.vy);
        EXPECT_EQ(emits[0].points[1].z, c.vz);
    }
}

}  // namespace
