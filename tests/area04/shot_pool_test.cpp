// area04's lobbed shot pool: the registered shot routine over the eight shot records (the
// flight, the three endings, the drawing through the shot model and the thrower's sphere)
// and the burst, run with the module's own floor test, trail and scaled model draw. The shot
// routine also in area09's copy (each carrier loaded alone, one table of cases over both), whose
// shots end in area09's own burst (16 effects of kind 10 among its 26).
#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/area04/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/area_copies.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

struct Carrier {
    const char* module;
    uint32_t routine, burst, trail, model_draw, shots, shot_model;
    size_t burst_tens;                     // effects of kind 10 in one burst
    uint32_t pool_setup, model_setup;
};

const Carrier kCarriers[] = {
    {"area04", 0x80140CAC, 0x80140C4C, 0x80140C0C, 0x80140938, 0x801440F0, 0x80144190, 32, 0x80140A00, 0x80140898},
    {"area09", 0x801403C0, 0x80140338, 0x801402F8, 0x80140024, 0x801411A0, 0x80141240, 16, 0x801400EC, 0x8013FF84},
};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

class ShotPool : public ActorTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        load_with_actors(GetParam().module);
        c_ = GetParam();
        model_dir = c_.shot_model + model_rec::dir;
        svc->stage->floor_height = [this](int32_t, int32_t, int32_t) { return floor; };
        thrower = svc->place(2, 0, {.y = 1000});
        other = svc->place(5, 0, {.y = 1000});
    }
    uint32_t rec(unsigned i) const { return c_.shots + shot_rec::size * i; }
    void shot(unsigned i, int16_t x, int16_t y, int16_t z, int16_t vx, int16_t vy, int16_t vz, uint16_t age = 1,
              int16_t owner = 2) {
        const int16_t w[] = {x, y, z, vx, vy, vz, static_cast<int16_t>(age), owner};
        for (unsigned k = 0; k < 8; ++k) h.write16(rec(i) + 2 * k, static_cast<uint16_t>(w[k]));
    }
    int16_t field(unsigned i, uint32_t off) { return static_cast<int16_t>(h.read16(rec(i) + off)); }
    uint16_t age(unsigned i) { return h.read16(rec(i) + shot_rec::age); }
    void step() { h.call(c_.routine); }
    // The records dropped, the model draws and effects too.
    void forget() {
        ActorTest::forget();
        svc->model_draws.clear();
        svc->effects->spawned.clear();
    }
    std::vector<EffectService::Effect> effects(uint32_t kind) const {
        std::vector<EffectService::Effect> v;
        for (const auto& e : svc->effects->spawned)
            if (e.kind == kind) v.push_back(e);
        return v;
    }

    int32_t floor = 30000;                 // far below every shot
    uint32_t thrower = 0, other = 0;
    Carrier c_{};
    uint32_t model_dir = 0;
};

INSTANTIATE_TEST_SUITE_P(Carriers, ShotPool, testing::ValuesIn(kCarriers), areatest::module_name<Carrier>);

// area04's own burst (area09's is tested with its area18 copy).
class Area04ShotBurst : public ShotPool {};
INSTANTIATE_TEST_SUITE_P(Area04, Area04ShotBurst, testing::Values(kCarriers[0]), areatest::module_name<Carrier>);

TEST_P(ShotPool, ExportsTheRoutineWithItsReturnPoints) {
    const uint32_t r = c_.routine;
    std::vector<uint32_t> wrappers;
    for (uint32_t d : {0x80u, 0xBCu, 0xD4u, 0xE0u, 0xF0u, 0x11Cu, 0x170u, 0x17Cu, 0x1A8u}) wrappers.push_back(r + d);
    expect_exports(*module, {r, wrappers});
    expect_body_entry(r + 0x80, r, false);
    expect_body_entry(r + 0x80, r + 0x38, true);           // the record test: the loop comes back to it
    expect_body_entry(r + 0x80, r + 0x1AC, true);
}

// The pool's set-up (a0 = the actor the shot model is placed from): the model slot set-up with
// the shot model and model 131, the ages of all eight records cleared, the routine registered.
TEST_P(ShotPool, PoolSetUpPlacesTheShotModelFreesEveryRecordAndRegistersTheRoutine) {
    expect_exports(*module, {c_.pool_setup, {c_.pool_setup + 0x18, c_.pool_setup + 0x44}});
    for (unsigned i = 0; i < 9; ++i) h.write16(c_.shots + shot_rec::size * i + shot_rec::age, 5 + i);
    put3(thrower + actor_rec::pos, 111, -222, 333);
    h.call(c_.pool_setup, {thrower});
    expect_calls(h.calls_to(c_.model_setup), {{c_.model_setup, {thrower, c_.shot_model, 131}}});
    EXPECT_EQ(static_cast<int32_t>(h.read32(c_.shot_model + model_rec::pos + 4)), -222);
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(age(i), 0u) << i;
    EXPECT_EQ(age(8), 13u) << "the halfword past the pool is left";
    EXPECT_EQ(svc->registered, std::vector<uint32_t>{c_.routine});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(Area04ShotBurst, ExportsItsReturnPoint) {
    expect_exports(*module, {shot_burst, {0x80140C8C}});
    expect_body_entry(0x80140C8C, shot_burst, false);
}

TEST_P(ShotPool, WithEveryRecordFreeACallTouchesOnlyItsFrame) {
    for (unsigned i = 0; i < 8; ++i) shot(i, 5, 6, 7, 1, 1, 1, 0);
    forget();
    step();
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_TRUE(svc->effects->spawned.empty());
    EXPECT_TRUE(svc->model_draws.empty());
    const auto writes = h.writes_in(0x80000000, 0x80200000);
    EXPECT_EQ(writes.size(), 6u) << "the six saved registers";
    for (const auto& w : writes) {
        EXPECT_GE(w.addr, kDefaultStackTop - 56);
        EXPECT_LT(w.addr, kDefaultStackTop);
    }
}

// A shot thrown with vel y -40 rises by 36, 32, ... 4 on its first nine steps, keeps its
// height on the tenth and falls from the eleventh; each step leaves the trail where it was,
// draws the model at the moved point along the displacement and gives the thrower a sphere.
TEST_P(ShotPool, FlightRisesNineStepsHoldsOneAndFallsWithATrailADrawAndASphere) {
    shot(3, 100, -500, 40, 85, -40, -3);
    const int16_t rises[] = {36, 32, 28, 24, 20, 16, 12, 8, 4, 0, -4, -8};
    int16_t y = -500;
    int16_t x = 100, z = 40;
    for (unsigned n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        forget();
        step();
        const int16_t was_x = x, was_y = y, was_z = z;
        y = static_cast<int16_t>(y - rises[n]);
        x = static_cast<int16_t>(x + 85);
        z = static_cast<int16_t>(z - 3);
        EXPECT_EQ(field(3, 2), y);
        EXPECT_EQ(field(3, 8), -rises[n]);
        EXPECT_EQ(age(3), n + 2);
        EXPECT_EQ(effects(4), (std::vector<EffectService::Effect>{{4, was_x, was_y, was_z}})) << "the trail";
        EXPECT_EQ(static_cast<int32_t>(h.read32(c_.shot_model + model_rec::pos)), x);
        EXPECT_EQ(static_cast<int32_t>(h.read32(c_.shot_model + model_rec::pos + 4)), y);
        EXPECT_EQ(static_cast<int32_t>(h.read32(c_.shot_model + model_rec::pos + 8)), z);
        const auto norm = h.calls_to(res_normalize_vector);
        ASSERT_EQ(norm.size(), 1u);
        EXPECT_EQ(norm[0].a[0], model_dir);
        EXPECT_EQ(norm[0].a[1], model_dir);
        const auto draws = h.calls_to(c_.model_draw);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].a[0], 0u);
        EXPECT_EQ(draws[0].a[1], 3u);
        ASSERT_EQ(svc->model_draws.size(), 1u);
        EXPECT_EQ(svc->model_draws[0].record, c_.shot_model);
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_TRUE(s.alt);
        EXPECT_EQ(s.actor, thrower);
        EXPECT_EQ(s.radius, 30);
        EXPECT_EQ(s.at, (ActorService::Point{x, y, z}));
        EXPECT_EQ(s.class_a, 1u);
        EXPECT_EQ(s.class_b, 0x203u);
        EXPECT_EQ(h.read32(thrower + actor_rec::sphere), s.body);
        EXPECT_TRUE(sounds().empty());
    }
    // the model's vector: the displacement (85, 8, -3) scaled by the stand-in to 4096 / 85
    EXPECT_EQ(static_cast<int16_t>(h.read16(model_dir)), 4096);
    EXPECT_EQ(static_cast<int16_t>(h.read16(model_dir + 2)), 385);
    EXPECT_EQ(static_cast<int16_t>(h.read16(model_dir + 4)), -144);
}

// The three endings, each at the moved point with the 32-effect burst and no draw or
// sphere: contact code 6 with the thrower's sound 107, the floor and the fall limit silent.
TEST_P(ShotPool, AShotEndsOnContactBelowTheFloorOrFarBelowItsThrower) {
    const struct {
        const char* name;
        bool touching;
        int32_t floor;
        int32_t thrower_y;
        int16_t y_after;
        bool ends, sound;
    } cases[] = {
        {"flies", false, 30000, 1000, 2536, false, false},
        {"contact", true, 30000, 1000, 2536, true, true},
        {"on the floor", false, 2536, 1000, 2536, false, false},
        {"below the floor", false, 2535, 1000, 2536, true, false},
        {"floor's low half", false, 0x10000 + 2535, 1000, 2536, true, false},
        {"1536 below", false, 30000, 1000, 2536, false, false},
        {"1537 below", false, 30000, 999, 2536, true, false},
        {"thrower dropped", false, 30000, 1100, 2636, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        floor = c.floor;
        h.write32(thrower + actor_rec::pos + 4, static_cast<uint32_t>(c.thrower_y));
        h.write32(thrower + actor_rec::sphere, 0x801D0100);
        svc->touching.clear();
        if (c.touching) svc->touching.insert(0x801D0100);
        shot(6, -20, static_cast<int16_t>(c.y_after - 4), 9, 7, 0, -2, 40);
        step();
        EXPECT_EQ(field(6, 2), c.y_after);
        EXPECT_EQ(age(6), c.ends ? 0u : 41u);
        const auto burst = effects(10);
        if (c.ends) {
            EXPECT_EQ(burst, std::vector<EffectService::Effect>(c_.burst_tens, {10, -13, c.y_after, 7}));
            expect_calls(h.calls_to(c_.burst), {{c_.burst, {rec(6)}}});
            EXPECT_TRUE(svc->model_draws.empty());
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(thrower + actor_rec::sphere), 0x801D0100u);
        } else {
            EXPECT_TRUE(burst.empty());
            EXPECT_EQ(svc->spheres.size(), 1u);
        }
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{107} : std::vector<uint32_t>{});
        if (c.sound) {
            EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[0], thrower);
        }
        EXPECT_EQ(effects(4).size(), 1u) << "the trail still left";
    }
}

// Records are visited from 7 down to 0: a thrower with two shots drawn in one call ends it
// holding the sphere of its lower-indexed shot; each shot's sphere goes to its own thrower.
TEST_P(ShotPool, RecordsRunFromSevenDownAndTheLowerShotKeepsTheSphere) {
    shot(1, 10, 0, 0, 1, 0, 0);
    shot(4, 20, 0, 0, 1, 0, 0, 1, 5);
    shot(6, 30, 0, 0, 1, 0, 0);
    step();
    const auto trail = h.calls_to(c_.trail);
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_EQ(trail[0].a[0], rec(6));
    EXPECT_EQ(trail[1].a[0], rec(4));
    EXPECT_EQ(trail[2].a[0], rec(1));
    ASSERT_EQ(svc->spheres.size(), 3u);
    EXPECT_EQ(svc->spheres[0].actor, thrower);
    EXPECT_EQ(svc->spheres[1].actor, other);
    EXPECT_EQ(svc->spheres[2].actor, thrower);
    EXPECT_EQ(svc->spheres[2].at.x, 11);
    EXPECT_EQ(h.read32(thrower + actor_rec::sphere), svc->spheres[2].body);
    EXPECT_EQ(h.read32(other + actor_rec::sphere), svc->spheres[1].body);
    // the contact test of the next call asks about that last sphere: the first shot visited
    // (record 6) ends on it without a sphere, so record 1 sees the same body and ends too
    svc->touching.insert(svc->spheres[2].body);
    forget();
    step();
    EXPECT_EQ(age(6), 0u);
    EXPECT_EQ(age(4), 3u);
    EXPECT_EQ(age(1), 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{107, 107}));
}

TEST_P(ShotPool, TheAgeWrapsAfter65535StepsAndTheRecordCountsAsFreeNextCall) {
    shot(0, 0, 0, 0, 0, 0, 0, 0xFFFF);
    step();
    EXPECT_EQ(age(0), 0u);
    EXPECT_EQ(svc->model_draws.size(), 1u) << "still stepped to the end of that call";
    EXPECT_EQ(field(0, 8), 4);
    forget();
    step();
    EXPECT_TRUE(h.calls_to(c_.trail).empty());
    EXPECT_EQ(field(0, 8), 4);
}

TEST_P(Area04ShotBurst, BurstSpawnsThirtyTwoEffectsOfKindTenAtTheShot) {
    shot(2, -7, 0x7FFF, -0x8000, 0, 0, 0);
    h.call(shot_burst, {rec(2)});
    EXPECT_EQ(svc->effects->spawned, std::vector<EffectService::Effect>(32, {10, -7, 0x7FFF, -0x8000}));
    for (const auto& e : svc->effects->spawned) EXPECT_EQ(e.point, kDefaultStackTop - 40 + 16);
    EXPECT_EQ(age(2), 1u) << "the burst frees nothing";
}

}  // namespace
