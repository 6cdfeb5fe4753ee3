// area02's shot pool: the pool start that frees the four records and registers the per-frame
// shot routine, the shot routine itself (flight, the three ends, the owner's sphere), its
// below-floor test and its two point effects; in area02 and in area12's copy 0x2134 bytes
// lower over its own records, each module loaded alone.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area02/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kOwnerIndex = 2;
const uint32_t kOwner = actor_slot(kOwnerIndex);

struct Shot {
    int16_t x = 0, y = 0, z = 0;
    int16_t vx = 0, vy = 0, vz = 0;
    uint16_t age = 0;
    int16_t owner = kOwnerIndex;
    int16_t gravity = 0;
};

struct PoolCarrier {
    const char* module;
    uint32_t shift;    // area02's address of a routine less this
    uint32_t shots;    // the four shot records, the four extra model records after them
};
const PoolCarrier kPoolCarriers[] = {{"area02", 0, gv_shots}, {"area12", 0x2134, 0x80141738}};
std::string carrier_name(const testing::TestParamInfo<PoolCarrier>& info) { return info.param.module; }

class ShotPool : public HostTest, public testing::WithParamInterface<PoolCarrier> {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path(GetParam().module));
        svc = install_actor_services(h);
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 30000; };   // far below
        h.write32(kOwner + actor_rec::pos + 4, 0);
    }
    // area02's address of a routine, in the loaded carrier.
    static uint32_t at(uint32_t area02_address) { return area02_address - GetParam().shift; }
    static uint32_t shots() { return GetParam().shots; }
    static uint32_t shot_model() { return shots() + (gv_shot_model - gv_shots); }
    static uint32_t rec(unsigned i) { return shots() + shot_rec::size * i; }
    void put(unsigned i, const Shot& s) {
        const int16_t v[] = {s.x, s.y, s.z, s.vx, s.vy, s.vz, static_cast<int16_t>(s.age), s.owner, s.gravity};
        for (uint32_t k = 0; k < 9; ++k) h.write16(rec(i) + 2 * k, static_cast<uint16_t>(v[k]));
        h.write16(rec(i) + 0x12, 0xBEEF);
    }
    int16_t half(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    ActorService::Point pos_of(unsigned i) { return {half(rec(i)), half(rec(i) + 2), half(rec(i) + 4)}; }
    psxhost::Recorded<EffectService::Effect> effects() const { return svc->effects->spawned; }
    psxhost::Recorded<ActorService::Call> sounds_at() const { return svc->of(res_play_sound_at); }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

TEST_P(ShotPool, ExportsTheirReturnPoints) {
    const ExportedRoutine routines[] = {
        {shot_pool_start, {0x8013FD7C}},
        {shot_routine,
         {0x8013FBC8, 0x8013FC04, 0x8013FC10, 0x8013FC7C, 0x8013FC88, 0x8013FCDC, 0x8013FCE4, 0x8013FD10}},
        {shot_floor_test, {0x8013FAA0}},
        {shot_trail_fx, {0x8013FAF0}},
        {shot_end_fx, {0x8013FB30}},
    };
    for (const ExportedRoutine& r : routines) {
        ExportedRoutine here{at(r.plain), {}};   // at the carrier's addresses
        for (uint32_t w : r.wrappers) here.wrappers.push_back(at(w));
        expect_exports(*mod, here);
        expect_refusals(h, here);
    }
}

TEST_P(ShotPool, StartFreesEveryRecordFromTheLastAndRegistersTheShotRoutineEachTime) {
    for (unsigned i = 0; i < 4; ++i) put(i, {.x = 5, .age = static_cast<uint16_t>(7 + i)});
    EXPECT_EQ(h.call(at(shot_pool_start)), 1u) << "newly registered";
    std::vector<uint32_t> freed;
    for (const WriteRecord& w : h.writes_in(shots(), shots() + 4 * shot_rec::size)) {
        EXPECT_EQ(w.value, 0u);
        EXPECT_EQ(w.width, 2);
        freed.push_back(w.addr);
    }
    EXPECT_EQ(freed, (std::vector<uint32_t>{rec(3) + shot_rec::age, rec(2) + shot_rec::age, rec(1) + shot_rec::age,
                                            rec(0) + shot_rec::age}));
    EXPECT_EQ(h.read16(rec(0)), 5u) << "only the ages";
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{at(shot_routine)}));
    // Again, with shots in flight: freed again, the registration's answer passed through.
    put(1, {.age = 40});
    EXPECT_EQ(h.call(at(shot_pool_start)), 0u) << "already registered";
    EXPECT_EQ(h.read16(rec(1) + shot_rec::age), 0u);
    EXPECT_EQ(svc->registered.size(), 1u);
    EXPECT_TRUE(effects().empty() && sounds_at().empty()) << "freed without sound or effect";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(ShotPool, WithEveryRecordFreeTheRoutineMakesNoCall) {
    for (unsigned i = 0; i < 4; ++i) put(i, {.x = 1, .vx = 3});
    h.clear_records();
    h.call(at(shot_routine));
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_TRUE(h.writes_in(shots(), shots() + 4 * shot_rec::size).empty());
}

// One live shot in record 1: where it ends and where it flies on.
TEST_P(ShotPool, AShotEndsBelowTheFloorFarBelowItsOwnerOrOnContact) {
    struct Case {
        const char* what;
        int32_t floor;          // floor y under the new position
        int32_t owner_y;
        int16_t y;              // before the move; vel y 6, gravity 0
        uint32_t contact;       // res_actor_sphere_contact's answer
        bool ends;
    };
    const Case cases[] = {
        {"floor above the point", 105, 0, 100, 0, true},
        {"floor at the point", 106, 0, 100, 0, false},
        {"floor wrapped to its low half", 0x10000 + 105, 0, 100, 0, true},
        {"0x600 below the owner", 30000, 1000, 2530, 0, false},      // y 2536
        {"0x601 below the owner", 30000, 1000, 2531, 0, true},       // y 2537
        {"0x600 below an owner at -2000", 30000, -2000, -470, 0, false},   // y -464
        {"0x601 below an owner at -2000", 30000, -2000, -469, 0, true},    // y -463
        {"contact 6", 30000, 0, 100, 6, true},
        {"contact 5", 30000, 0, 100, 5, false},
        {"contact 7", 30000, 0, 100, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        svc->spheres.clear();
        svc->model_draws.clear();
        svc->effects->spawned.clear();
        svc->stage->floor_height = [f = c.floor](int32_t, int32_t, int32_t) { return f; };
        h.stand_in_value(res_actor_sphere_contact, c.contact, "res_actor_sphere_contact");
        h.write32(kOwner + actor_rec::pos + 4, static_cast<uint32_t>(c.owner_y));
        h.write32(kOwner + actor_rec::sphere, 0x12345678);
        put(1, {.x = 10, .y = c.y, .z = -20, .vx = 3, .vy = 6, .vz = -4, .age = 5});
        h.set_reg(reg::s0, 0x100);
        h.set_reg(reg::s5, 0x105);
        h.call(at(shot_routine));
        const ActorService::Point moved{13, c.y + 6, -24};
        EXPECT_EQ(pos_of(1), moved);
        ASSERT_GE(effects().size(), 1u);
        EXPECT_EQ(effects()[0], (EffectService::Effect{4, 10, c.y, -20})) << "trail where the shot was";
        expect_calls(h.calls_to(res_actor_sphere_contact), {{res_actor_sphere_contact, {kOwner, 0}}});
        const auto floors = h.calls_to(res_get_floor_height);
        ASSERT_EQ(floors.size(), 1u);
        EXPECT_EQ(floors[0].a[0], 13u);
        EXPECT_EQ(floors[0].a[1], static_cast<uint32_t>(c.y + 6));
        EXPECT_EQ(floors[0].a[2], static_cast<uint32_t>(-24));
        if (c.ends) {
            EXPECT_EQ(h.read16(rec(1) + shot_rec::age), 0u);
            ASSERT_EQ(sounds_at().size(), 1u);
            EXPECT_EQ(sounds_at()[0].args[0], 0x4Du);
            EXPECT_EQ(sounds_at()[0].points[0], moved);
            ASSERT_EQ(effects().size(), 2u);
            EXPECT_EQ(effects()[1], (EffectService::Effect{0x102, 13, static_cast<int16_t>(c.y + 6), -24}));
            EXPECT_TRUE(svc->model_draws.empty());
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read32(kOwner + actor_rec::sphere), 0x12345678u);
        } else {
            EXPECT_EQ(h.read16(rec(1) + shot_rec::age), 6u);
            EXPECT_TRUE(sounds_at().empty());
            EXPECT_EQ(effects().size(), 1u);
            ASSERT_EQ(svc->model_draws.size(), 1u);
            EXPECT_EQ(svc->model_draws[0].record, shot_model());
            ASSERT_EQ(svc->spheres.size(), 1u);
            const ActorService::Sphere& s = svc->spheres[0];
            EXPECT_TRUE(s.alt);
            EXPECT_EQ(s.actor, kOwner);
            EXPECT_EQ(s.radius, 100);
            EXPECT_EQ(s.at, moved);
            EXPECT_EQ(s.class_a, 0x201);
            EXPECT_EQ(s.class_b, 0x203);
            EXPECT_EQ(h.read32(kOwner + actor_rec::sphere), s.body);
        }
        EXPECT_EQ(h.read16(rec(1) + 0x12), 0xBEEFu);
        EXPECT_EQ(h.reg(reg::s0), 0x100u);
        EXPECT_EQ(h.reg(reg::s5), 0x105u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(ShotPool, GravityGoesIntoTheVelocityBeforeTheMoveAndEverySumWraps) {
    struct Case {
        Shot shot;
        Shot after;
    };
    const Case cases[] = {
        {{.x = 0, .y = -500, .vx = 85, .vy = -20, .age = 1, .gravity = 2},
         {.x = 85, .y = -518, .vx = 85, .vy = -18, .age = 2, .gravity = 2}},
        {{.x = 32767, .y = -32768, .z = -32768, .vx = 1, .vy = 32767, .vz = -1, .age = 3, .gravity = 1},
         {.x = -32768, .y = 0, .z = 32767, .vx = 1, .vy = -32768, .vz = -1, .age = 4, .gravity = 1}},
        {{.y = -3000, .vy = -5, .age = 0x7FFF, .gravity = -1},
         {.y = -3006, .vy = -6, .age = 0x8000, .gravity = -1}},
    };
    h.write32(kOwner + actor_rec::pos + 4, 40000);   // the owner far below: no shot is below it
    for (const Case& c : cases) {
        put(2, c.shot);
        h.call(at(shot_routine));
        const Shot& a = c.after;
        const int16_t want[] = {a.x, a.y, a.z, a.vx, a.vy, a.vz, static_cast<int16_t>(a.age), a.owner, a.gravity};
        for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(half(rec(2) + 2 * k), want[k]) << "halfword " << k;
    }
}

// Record 3 first, down to record 0; the shot model keeps the last shot that flew on, its
// direction the normalised velocity; every shot of one owner asks about the sphere the shot
// before it stored.
TEST_P(ShotPool, ShotsRunFromTheLastRecordDownAndShareTheirOwnersSphere) {
    h.write32(kOwner + actor_rec::pos + 4, 0);
    put(0, {.x = 100, .y = -100, .z = 7, .vx = 0, .vy = 0, .vz = 30, .age = 1});
    put(1, {.x = 200, .y = -100, .vx = 3, .vy = 4, .age = 1});
    put(3, {.x = 300, .y = -100, .vx = -8, .age = 1});
    h.call(at(shot_routine));
    std::vector<int32_t> trail_x;
    for (const auto& e : effects()) trail_x.push_back(e.x);
    EXPECT_EQ(trail_x, (std::vector<int32_t>{300, 200, 100}));
    ASSERT_EQ(svc->spheres.size(), 3u);
    EXPECT_EQ(svc->model_draws.size(), 3u);
    expect_calls(h.calls_to(at(extra_model_draw)),
                 {{at(extra_model_draw), {3}}, {at(extra_model_draw), {3}}, {at(extra_model_draw), {3}}});
    EXPECT_EQ(h.read32(shot_model() + model_rec::pos), 100u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(shot_model() + model_rec::pos + 4)), -100);
    EXPECT_EQ(h.read32(shot_model() + model_rec::pos + 8), 37u);
    EXPECT_EQ(half(shot_model() + model_rec::dir), 0);
    EXPECT_EQ(half(shot_model() + model_rec::dir + 2), 0);
    EXPECT_EQ(half(shot_model() + model_rec::dir + 4), 4096);
    const auto asked = svc->of(res_actor_sphere_contact);
    ASSERT_EQ(asked.size(), 3u);

    // Now the first shot's new sphere is touching: the shots after it end on it.
    svc->spheres.clear();
    svc->effects->spawned.clear();
    svc->touching = {svc->sphere_base + 0x40 * 0};
    h.write32(kOwner + actor_rec::sphere, 0);
    h.call(at(shot_routine));
    EXPECT_EQ(svc->spheres.size(), 1u) << "record 3 flies on";
    EXPECT_EQ(h.read16(rec(3) + shot_rec::age), 3u);
    EXPECT_EQ(h.read16(rec(1) + shot_rec::age), 0u);
    EXPECT_EQ(h.read16(rec(0) + shot_rec::age), 0u);
    EXPECT_EQ(sounds_at().size(), 2u);
}

TEST_P(ShotPool, AnAgeWrappingToZeroFreesTheRecordWithoutItsEnd) {
    put(0, {.x = 50, .y = -300, .vx = 2, .age = 0xFFFF});
    h.call(at(shot_routine));
    EXPECT_EQ(h.read16(rec(0) + shot_rec::age), 0u);
    EXPECT_EQ(half(rec(0)), 52) << "that frame's move still happens";
    EXPECT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->model_draws.size(), 1u);
    EXPECT_TRUE(sounds_at().empty());
    EXPECT_EQ(effects().size(), 1u) << "the trail alone";
    svc->calls.clear();
    h.clear_records();
    h.call(at(shot_routine));
    EXPECT_TRUE(h.call_sequence().empty()) << "then the record is free";
}

TEST_P(ShotPool, BelowFloorTestComparesTheFloorsLowHalfWithTheSignedY) {
    struct Case {
        int32_t floor;
        int16_t y;
        uint32_t below;
    };
    const Case cases[] = {
        {5, 6, 1}, {6, 6, 0}, {7, 6, 0}, {-1, 0, 1}, {0x10005, 6, 1}, {0xFFFF, 0, 1}, {0x8000, 0x7FFF, 1},
        {-32768, -32768, 0}, {-32768, -32767, 1},
    };
    const uint32_t point = 0x80150000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor << " y " << c.y);
        h.clear_records();
        svc->stage->floor_height = [f = c.floor](int32_t, int32_t, int32_t) { return f; };
        h.write16(point, static_cast<uint16_t>(-3));
        h.write16(point + 2, static_cast<uint16_t>(c.y));
        h.write16(point + 4, 0x8000);
        h.set_reg(reg::s0, 0xAB);
        EXPECT_EQ(h.call(at(shot_floor_test), {point}), c.below);
        expect_calls(h.calls_to(res_get_floor_height),
                     {{res_get_floor_height, {0xFFFFFFFDu, static_cast<uint32_t>(c.y), 0xFFFF8000u}}});
        EXPECT_EQ(h.reg(reg::s0), 0xABu);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(ShotPool, PointEffectsSpawnTheirKindAtACopyOfThePoint) {
    struct Case {
        uint32_t routine, kind;
    };
    const uint32_t point = 0x80150010;
    for (const Case& c : {Case{at(shot_trail_fx), 4}, Case{at(shot_end_fx), 0x102}}) {
        SCOPED_TRACE(c.kind);
        h.clear_records();
        svc->effects->spawned.clear();
        h.write16(point, 0xFFFF);
        h.write16(point + 2, 0x7FFF);
        h.write16(point + 4, 0x8000);
        h.set_reg(reg::a2, 0xA2);
        h.set_reg(reg::a3, 0xA3);
        h.call(c.routine, {point});
        ASSERT_EQ(effects().size(), 1u);
        EXPECT_EQ(effects()[0], (EffectService::Effect{c.kind, -1, 32767, -32768}));
        const auto calls = h.calls_to(res_spawn_effect);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].a[1], point) << "a copy in the routine's frame";
        EXPECT_EQ(calls[0].a[2], 0xA2u) << "a2 and a3 as the caller left them";
        EXPECT_EQ(calls[0].a[3], 0xA3u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Over real frames: the pool start registers the shot routine, a lob leaves the owner at
// (0, 0, 0) toward the player at (1300, 0, 0) with vel (85, -3, 0) and gravity 2, so its y
// after n frames is n * n - 2n - 200: it flies 15 frames and ends below the floor (y 0) in
// the 16th, at (1810, 24, 0).
TEST_P(ShotPool, ALobbedShotFliesFrameByFrameUntilTheFloor) {
    svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 0; };
    h.write8(kOwner + actor_rec::index, kOwnerIndex);
    h.write32(gv_player + actor_rec::pos, 1300);
    h.call(at(shot_pool_start));
    EXPECT_EQ(h.call(at(shot_launch), {kOwner, 0, 200, 450, 0}), 0u);
    EXPECT_EQ(pos_of(3), (ActorService::Point{450, -200, 0}));
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        svc->run_frame();
        EXPECT_EQ(pos_of(3), (ActorService::Point{450 + 85 * n, n * n - 2 * n - 200, 0}));
        EXPECT_EQ(h.read16(rec(3) + shot_rec::age), static_cast<uint32_t>(n + 1));
        ASSERT_EQ(svc->spheres.size(), static_cast<size_t>(n));
        EXPECT_EQ(h.read32(kOwner + actor_rec::sphere), svc->spheres.back().body);
    }
    EXPECT_TRUE(sounds_at().empty());
    svc->run_frame();
    EXPECT_EQ(h.read16(rec(3) + shot_rec::age), 0u);
    EXPECT_EQ(svc->spheres.size(), 15u);
    ASSERT_EQ(sounds_at().size(), 1u);
    EXPECT_EQ(sounds_at()[0].points[0], (ActorService::Point{1810, 24, 0}));
    ASSERT_EQ(effects().size(), 17u) << "16 trails and the end";
    EXPECT_EQ(effects().back(), (EffectService::Effect{0x102, 1810, 24, 0}));
    svc->calls.clear();
    svc->run_frame();
    EXPECT_TRUE(svc->calls.empty()) << "the pool is empty again";
}

INSTANTIATE_TEST_SUITE_P(Carriers, ShotPool, testing::ValuesIn(kPoolCarriers), carrier_name);

}  // namespace
