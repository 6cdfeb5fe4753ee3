// The pop-up turret's front contact sphere and periodic burst, in area02 and in the modules
// that carry them (each loaded alone): one table of cases per routine over all instances.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Instance {
    const char* module;
    uint32_t routine;
    std::vector<uint32_t> wrappers;
};


const uint32_t kActor = actor_slot(1);

class Carried : public areatest::ModuleCarrierTest<Instance> {
protected:
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(kActor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(kActor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(kActor + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    uint32_t run() {
        h.set_reg(reg::s0, 0x5A0);
        h.set_reg(reg::s1, 0x5A1);
        h.set_reg(reg::s2, 0x5A2);
        const uint32_t v0 = h.call(GetParam().routine, {kActor});
        EXPECT_EQ(h.reg(reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(reg::s1), 0x5A1u);
        EXPECT_EQ(h.reg(reg::s2), 0x5A2u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        return v0;
    }
};

// ---- the front contact sphere ----

using FrontSphere = Carried;

const Instance kFrontSpheres[] = {
    {"area02", 0x80140578, {0x801405CC, 0x8014065C}},
    {"area12", 0x8013EC50, {0x8013ECA4, 0x8013ED34}},
};

TEST_P(FrontSphere, ExportsItsReturnPoints) {
    expect_exports(*mod, {GetParam().routine, GetParam().wrappers});
    expect_refusals(h, {GetParam().routine, GetParam().wrappers});
}

TEST_P(FrontSphere, NothingWhileLoweredOrAWreck) {
    struct Case {
        uint8_t res_param2, state;
    };
    for (const Case c : {Case{0, 3}, Case{0, 7}, Case{1, 7}, Case{0xFF, 7}}) {
        SCOPED_TRACE(testing::Message() << int(c.res_param2) << " state " << int(c.state));
        h.clear_records();
        h.write8(kActor + actor_rec::res_param2, c.res_param2);
        h.write8(kActor + actor_rec::state, c.state);
        h.write8(kActor + actor_rec::work_de, 4);
        EXPECT_EQ(run(), 7u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_TRUE(h.writes_in(kActor, kActor + actor_rec::size).empty());
    }
}

// A contact on one call: the counter is 10 and no sphere is made; the next ten calls count it
// down without a query; the eleventh asks again.
TEST_P(FrontSphere, AContactHoldsTheSphereBackForTenCalls) {
    h.write8(kActor + actor_rec::res_param2, 1);
    h.write8(kActor + actor_rec::state, 6);
    const uint32_t body = 0x801D7000;
    h.write32(kActor + actor_rec::sphere2, body);
    svc->touching = {body};
    EXPECT_EQ(run(), 10u);
    EXPECT_EQ(h.read8(kActor + actor_rec::work_de), 10u);
    expect_calls(h.calls_to(res_actor_sphere_contact), {{res_actor_sphere_contact, {kActor, 1}}});
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(h.read32(kActor + actor_rec::sphere2), body);
    svc->touching.clear();
    for (uint32_t left = 9;; --left) {
        SCOPED_TRACE(left);
        h.clear_records();
        EXPECT_EQ(run(), left);
        EXPECT_EQ(h.read8(kActor + actor_rec::work_de), left);
        EXPECT_TRUE(h.call_sequence().empty());
        if (left == 0) break;
    }
    h.clear_records();
    const uint32_t v0 = run();
    EXPECT_EQ(h.calls_to(res_actor_sphere_contact).size(), 1u);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(v0, svc->spheres[0].body);
    EXPECT_EQ(h.read32(kActor + actor_rec::sphere2), svc->spheres[0].body);
    EXPECT_EQ(h.read8(kActor + actor_rec::work_de), 0u);
}

TEST_P(FrontSphere, TheSphereSits250AheadAnd200Above) {
    struct Case {
        const char* what;
        int16_t wx, wz;
        int32_t x, y, z;
        ActorService::Point at;
    };
    const Case cases[] = {
        {"ahead along +x", 4096, 0, 1000, 500, 0, {1250, 300, 0}},
        {"no direction", 0, 0, 1000, 500, -7, {1000, 300, -7}},
        {"backward and half along -z", -4096, -2048, 0, 0, 0, {-250, -200, -125}},
        {"(1 125) >> 11 is 0", 1, 1, 10, 10, 10, {10, -190, 10}},
        {"(-1 125) >> 11 is -1", -1, -1, 10, 10, 10, {9, -190, 9}},
        {"sums keep their low halves", 4096, 4096, 32767 - 100, -32768 + 100, 0x10000 + 5, {-32619, 32668, 255}},
    };
    h.write8(kActor + actor_rec::res_param2, 1);
    h.write8(kActor + actor_rec::state, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->spheres.clear();
        h.write16(kActor + actor_rec::work_vec, static_cast<uint16_t>(c.wx));
        h.write16(kActor + actor_rec::work_vec + 2, 0x7FFF);
        h.write16(kActor + actor_rec::work_vec + 4, static_cast<uint16_t>(c.wz));
        set_pos(c.x, c.y, c.z);
        run();
        ASSERT_EQ(svc->spheres.size(), 1u);
        const ActorService::Sphere& s = svc->spheres[0];
        EXPECT_FALSE(s.alt);
        EXPECT_EQ(s.actor, kActor);
        EXPECT_EQ(s.radius, 150);
        EXPECT_EQ(s.at, c.at);
        EXPECT_EQ(s.class_a, 0);
        EXPECT_EQ(s.class_b, 0x100);
        EXPECT_EQ(h.read32(kActor + actor_rec::sphere2), s.body);
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, FrontSphere, testing::ValuesIn(kFrontSpheres), areatest::module_name<Instance>);

// ---- the periodic burst ----

using Burst = Carried;

const Instance kBursts[] = {
    {"area02", 0x80140670, {0x80140744, 0x8014078C, 0x801407AC, 0x801407B8, 0x801407C4}},
    {"area11", 0x8013F264, {0x8013F338, 0x8013F380, 0x8013F3A0, 0x8013F3AC, 0x8013F3B8}},
    {"area12", 0x8013ED48, {0x8013EE1C, 0x8013EE64, 0x8013EE84, 0x8013EE90, 0x8013EE9C}},
};

constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

TEST_P(Burst, ExportsItsReturnPoints) {
    expect_exports(*mod, {GetParam().routine, GetParam().wrappers});
    expect_refusals(h, {GetParam().routine, GetParam().wrappers});
}

TEST_P(Burst, BurstsOnFramesThatAreMultiplesOfFiveOrSeventeen) {
    struct Case {
        uint32_t frame;
        bool burst;
    };
    const Case cases[] = {
        {0, true},  {5, true},  {17, true},  {34, true},  {85, true}, {1, false},  {4, false},  {6, false},
        {16, false}, {18, false}, {33, false}, {84, false}, {0xFFFFFFFFu, true}, {0xFFFFFFFEu, false},
        {0x80000000u, false}, {0xFFFFFFFBu, false}, {0xFFFFFFFAu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        h.clear_records();
        svc->calls.clear();
        svc->effects->spawned.clear();
        h.write32(kFrameCount, c.frame);
        h.write16(gv_rand_seed, 0x1234);
        run();
        if (c.burst) {
            EXPECT_EQ(h.read16(gv_rand_seed), (0x1234u * 25 + 6) & 0xFFFF) << "advanced twice";
            EXPECT_EQ(svc->effects->spawned.size(), 1u);
            expect_calls(h.calls_to(res_play_actor_sound),
                         {{res_play_actor_sound, {kActor, 0x4D}}, {res_play_actor_sound, {kActor, 0x6C}}});
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_cos, res_sin, res_spawn_effect, res_play_actor_sound,
                                                                 res_play_actor_sound}));
        } else {
            EXPECT_EQ(h.read16(gv_rand_seed), 0x1234u);
            EXPECT_TRUE(h.call_sequence().empty());
            EXPECT_TRUE(h.writes_in(gv_rand_seed, gv_rand_seed + 2).empty());
        }
    }
    // Over 85 frames: the multiples of 5 and of 17, 85 counted once.
    svc->effects->spawned.clear();
    for (uint32_t f = 1; f <= 85; ++f) {
        h.write32(kFrameCount, f);
        run();
    }
    EXPECT_EQ(svc->effects->spawned.size(), 21u);
}

// The direction runs over half a turn centred on angle2 (r = the first draw's bits 8-15), the
// point 256 out and 250 + (second draw >> 9) above the actor.
TEST_P(Burst, TheEffectLiesOnTheHalfCircleAroundAngle2) {
    struct Case {
        const char* what;
        uint16_t seed;            // before the burst
        int16_t angle2;
        int32_t x, y, z;          // the actor
        int32_t angle;            // handed to res_cos and res_sin
        EffectService::Effect at;
        bool exact_xz = true;     // else x and z from the host's sine and cosine at that angle
    };
    const Case cases[] = {
        {"r 0: a quarter turn short", 0, 0, 0, 1000, 0, 3072, {0x102, 0, 750, -256}},
        {"r 255: a quarter turn past", 13056, 0, 0, 1000, 0, 1024, {0x102, 0, 1000 - 250 - 125, 256}},
        {"the highest point", 2601, 0, 0, 1000, 0, 3072 + 401, {0x102, 0, 623, 0}, false},
        {"angle2 -5000, r 0", 0, -5000, 0, 0, 0, -1928, {0x102, 0, -250, 0}, false},
        {"angle2 1024, r 0: straight along x", 0, 1024, 0x10000 + 100, 0, -32768 + 10, 0, {0x102, 356, -250, -32758}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->effects->spawned.clear();
        h.write32(kFrameCount, 85);
        h.write16(gv_rand_seed, c.seed);
        h.write16(kActor + actor_rec::angle2, static_cast<uint16_t>(c.angle2));
        set_pos(c.x, c.y, c.z);
        run();
        expect_calls(h.calls_to(res_cos), {{res_cos, {static_cast<uint32_t>(c.angle)}}});
        expect_calls(h.calls_to(res_sin), {{res_sin, {static_cast<uint32_t>(c.angle)}}});
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        const EffectService::Effect& e = svc->effects->spawned[0];
        EXPECT_EQ(e.kind, 0x102u);
        EXPECT_EQ(e.y, c.at.y);
        if (c.exact_xz) {
            EXPECT_EQ(e.x, c.at.x);
            EXPECT_EQ(e.z, c.at.z);
        } else {
            const double turn = 2 * 3.14159265358979323846 * c.angle / 4096;
            EXPECT_EQ(e.x, static_cast<int16_t>(c.x + ((std::lround(4096 * std::cos(turn)) << 8) >> 12)));
            EXPECT_EQ(e.z, static_cast<int16_t>(c.z + ((std::lround(4096 * std::sin(turn)) << 8) >> 12)));
        }
        EXPECT_TRUE(h.writes_in(kActor, kActor + actor_rec::size).empty()) << "nothing of the actor is written";
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Burst, testing::ValuesIn(kBursts), areatest::module_name<Instance>);

}  // namespace
