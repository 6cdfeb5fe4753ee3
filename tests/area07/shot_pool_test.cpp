// area07's shot pool: the copies of area02's shot library it carries (model slot set-up and
// draw, floor test, trail and burst effects, pool start), the step routine the pool start
// registers, and its burst.
#include <cstdint>
#include <vector>

#include "guest/area07/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/model_record_checks.h"
#include "tests/area07/area07_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area07;

namespace {

constexpr uint32_t kOwnerIndex = 2;
const uint32_t kOwner = actor_slot(kOwnerIndex);
constexpr uint32_t kSource = 0x80150000;

struct Shot {
    int16_t x = 0, y = 0, z = 0;
    int16_t vx = 0, vy = 0, vz = 0;
    uint16_t age = 0;
    int16_t owner = kOwnerIndex;
    int16_t gravity = 0;
    int16_t floor_query = 0;
};

class ShotPool : public area07test::Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 30000; };   // far below
        h.write32(kOwner + actor_rec::pos + 4, 0);
    }
    static uint32_t rec(unsigned i) { return gv_shots + shot_rec::size * i; }
    void put(unsigned i, const Shot& s) {
        const int16_t v[] = {s.x,  s.y, s.z, s.vx, s.vy, s.vz, static_cast<int16_t>(s.age), s.owner, s.gravity,
                             s.floor_query};
        for (uint32_t k = 0; k < 10; ++k) set16(rec(i) + 2 * k, v[k]);
    }
    ActorService::Point pos_of(unsigned i) { return {get16(rec(i)), get16(rec(i) + 2), get16(rec(i) + 4)}; }
    psxhost::Recorded<EffectService::Effect> effects() const { return svc->effects->spawned; }
    psxhost::Recorded<ActorService::Call> sounds_at() const { return svc->of(res_play_sound_at); }
    size_t queries() { return h.calls_to(res_scene_query).size(); }
    void clear() {
        h.clear_records();
        svc->calls.clear();
        svc->spheres.clear();
        svc->model_draws.clear();
        svc->effects->spawned.clear();
    }
};

TEST_F(ShotPool, ExportTheRoutinesWithTheirResumePoints) {
    expect_exports(*module, {model_slot_setup, {0x8013D194, 0x8013D1A0}});
    expect_exports(*module, {model_slot_draw, {0x8013D23C, 0x8013D250, 0x8013D25C, 0x8013D264, 0x8013D29C}});
    expect_exports(*module, {shot_floor_test, {0x8013D7F0}});
    expect_exports(*module, {shot_trail_fx, {0x8013D840}});
    expect_exports(*module, {shot_burst_fx, {0x8013D880}});
    expect_exports(*module, {shot_burst, {0x8013D8E8, 0x8013D8F4, 0x8013D960}});
    expect_exports(*module, {shot_pool_step, {0x8013D9F8, 0x8013DA34, 0x8013DA60, 0x8013DA68, 0x8013DA7C, 0x8013DAD0,
                                              0x8013DAD8, 0x8013DB04}});
    expect_exports(*module, {shot_pool_start, {0x8013DB6C}});
    expect_exports(*module, {0x80141134, {0x801412D0}});
}

TEST_F(ShotPool, ModelSlotSetUpAndDrawServeTheShotModelRecord) {
    areatest::check_model_slot_setup(h, model_slot_setup, kSource, gv_shot_model, shot_model_id);
    h.clear_records();
    h.write32(gv_main + main_rec::buf_index, 1);
    h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
    h.write32(gv_shot_model + model_rec::matrix, 0x801C8000);
    h.call(model_slot_draw, {shot_model_index});
    areatest::expect_model_record_drawn(h, *svc, gv_shot_model, 0x801C8000, 0x800F0448);
}

TEST_F(ShotPool, FloorTestAndPointEffects) {
    struct Case {
        int32_t floor;
        int16_t y;
        uint32_t below;
    };
    const Case cases[] = {{5, 6, 1}, {6, 6, 0}, {7, 6, 0}, {0x10005, 6, 1}, {-32768, -32767, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << k.floor << " y " << k.y);
        svc->stage->floor_height = [f = k.floor](int32_t, int32_t, int32_t) { return f; };
        put(0, {.x = -3, .y = k.y, .z = 9});
        EXPECT_EQ(h.call(shot_floor_test, {rec(0)}), k.below);
    }
    put(0, {.x = -1, .y = 0x7FFF, .z = -32768});
    h.call(shot_trail_fx, {rec(0)});
    h.call(shot_burst_fx, {rec(0)});
    EXPECT_EQ(effects(), (std::vector<EffectService::Effect>{{4, -1, 32767, -32768}, {0x102, -1, 32767, -32768}}));
}

TEST_F(ShotPool, StartFreesTheShotsAndRegistersTheStepRoutine) {
    for (unsigned i = 0; i < 4; ++i) put(i, {.x = 5, .age = static_cast<uint16_t>(7 + i)});
    h.call(shot_pool_start);
    std::vector<uint32_t> freed;
    for (const WriteRecord& w : h.writes_in(gv_shots, gv_shots + 4 * shot_rec::size)) freed.push_back(w.addr);
    EXPECT_EQ(freed, (std::vector<uint32_t>{rec(3) + shot_rec::age, rec(2) + shot_rec::age, rec(1) + shot_rec::age,
                                            rec(0) + shot_rec::age}));
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_pool_step}));
}

TEST_F(ShotPool, WithEveryRecordFreeTheStepMakesNoCall) {
    for (unsigned i = 0; i < 4; ++i) put(i, {.x = 1, .vx = 3});
    h.clear_records();
    h.call(shot_pool_step);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_TRUE(h.writes_in(gv_shots, gv_shots + 4 * shot_rec::size).empty());
}

// One live shot in record 1: the contact and the fall burst with flag 0 before the floor test,
// the floor with flag 1; else it flies on, drawn, with its sphere.
TEST_F(ShotPool, AShotBurstsOnContactFallOrFloorAndOnceAtMost) {
    enum End { None, Hit, Floor };
    struct Case {
        const char* what;
        int32_t floor;          // floor y under the new position
        int32_t owner_y;
        int16_t y;              // before the move; vel y 6, gravity 0
        bool touching;          // the owner's sphere in contact
        End end;
    };
    const Case cases[] = {
        {"floor above the point", 105, 0, 100, false, Floor},
        {"floor at the point", 106, 0, 100, false, None},
        {"0x600 below the owner", 30000, 1000, 2530, false, None},   // y 2536
        {"0x601 below the owner", 30000, 1000, 2531, false, Hit},    // y 2537
        {"contact", 30000, 0, 100, true, Hit},
        {"contact and below the floor", 105, 0, 100, true, Hit},
        {"fallen and below the floor", 105, -2000, 100, false, Hit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        svc->stage->floor_height = [f = c.floor](int32_t, int32_t, int32_t) { return f; };
        h.write32(kOwner + actor_rec::pos + 4, static_cast<uint32_t>(c.owner_y));
        h.write32(kOwner + actor_rec::sphere, 0x801D0000);
        svc->touching.clear();
        if (c.touching) svc->touching.insert(0x801D0000);
        put(1, {.x = 10, .y = c.y, .z = -20, .vx = 3, .vy = 6, .vz = -4, .age = 5, .floor_query = 1});
        h.set_reg(reg::s0, 0x100);
        h.set_reg(reg::s5, 0x105);
        h.call(shot_pool_step);
        const ActorService::Point moved{13, c.y + 6, -24};
        EXPECT_EQ(pos_of(1), moved);
        ASSERT_GE(effects().size(), 1u);
        EXPECT_EQ(effects()[0], (EffectService::Effect{4, 10, c.y, -20})) << "trail where the shot was";
        EXPECT_EQ(h.calls_to(res_get_floor_height).size(), c.end == Hit ? 0u : 1u);
        if (c.end != None) {
            EXPECT_EQ(h.read16(rec(1) + shot_rec::age), 0u);
            ASSERT_EQ(sounds_at().size(), 1u);
            EXPECT_EQ(sounds_at()[0].args[0], 0x4Du);
            EXPECT_EQ(sounds_at()[0].points[0], moved);
            ASSERT_EQ(effects().size(), 2u);
            EXPECT_EQ(effects()[1], (EffectService::Effect{0x102, 13, static_cast<int16_t>(c.y + 6), -24}));
            EXPECT_TRUE(svc->model_draws.empty());
            EXPECT_TRUE(svc->spheres.empty());
            EXPECT_EQ(h.read16(gv_rand_seed) != 0 || c.end == Floor, c.end == Floor) << "the seed only on the floor";
        } else {
            EXPECT_EQ(h.read16(rec(1) + shot_rec::age), 6u);
            EXPECT_TRUE(sounds_at().empty());
            ASSERT_EQ(svc->model_draws.size(), 1u);
            EXPECT_EQ(svc->model_draws[0].record, gv_shot_model);
            EXPECT_EQ(static_cast<int32_t>(h.read32(gv_shot_model + model_rec::pos + 4)), c.y + 6);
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
        EXPECT_EQ(h.reg(reg::s0), 0x100u);
        EXPECT_EQ(h.reg(reg::s5), 0x105u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        h.write16(gv_rand_seed, 0);
    }
}

// A floor burst queries the scene when the shot asks for it and the advanced seed's bits 8-15
// are below 0x80; the seed advances whenever the flag and floor_query are both set.
TEST_F(ShotPool, AFloorBurstQueriesTheSceneOnHalfOfItsSeeds) {
    struct Case {
        int16_t floor_query;
        uint16_t seed;          // before; the next is 5 seed + 1
        bool advances, queries;
    };
    const Case cases[] = {
        {1, 0x0000, true, true},      // 0x0001
        {1, 0x1999, true, true},      // 0x7FFE
        {1, 0x199A, true, false},     // 0x8003
        {-1, 0x3333, true, false},    // 0xFFFF + 1 wraps to 0x0000... 5 x 0x3333 + 1 = 0x10000
        {0, 0x0000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "query " << c.floor_query << " seed " << c.seed);
        clear();
        h.write16(gv_rand_seed, c.seed);
        put(2, {.x = 1, .y = 7, .z = 2, .floor_query = c.floor_query});
        h.call(shot_burst, {rec(2), 1});
        EXPECT_EQ(h.read16(gv_rand_seed), c.advances ? static_cast<uint16_t>(c.seed * 5 + 1) : c.seed);
        const bool low = ((static_cast<uint16_t>(c.seed * 5 + 1) >> 8) < 0x80);
        EXPECT_EQ(queries(), (c.advances && low) ? 1u : 0u);
        if (queries() == 1) {
            const auto q = h.calls_to(res_scene_query)[0];
            EXPECT_EQ(q.a[0], 1u);
            EXPECT_EQ(q.a[2], 3u);
            EXPECT_EQ(q.a[3], 0u);
            EXPECT_EQ(h.read16(q.a[1] + 2), 7u) << "a copy of the position";
        }
        EXPECT_EQ(h.read16(rec(2) + shot_rec::age), 0u);
    }
    // Flag 0 (a contact or a fall): never the seed.
    clear();
    h.write16(gv_rand_seed, 0);
    put(2, {.floor_query = 1});
    h.call(shot_burst, {rec(2), 0});
    EXPECT_EQ(h.read16(gv_rand_seed), 0u);
    EXPECT_EQ(queries(), 0u);
}

// Records from 3 down; the owner's sphere names the last live shot visited, and the contact
// test of a shot is made against the sphere the shot before it stored.
TEST_F(ShotPool, ShotsRunFromTheLastRecordDownAndShareTheirOwnersSphere) {
    put(3, {.x = 30, .age = 1});
    put(0, {.x = 0, .age = 1});
    h.write32(kOwner + actor_rec::sphere, 0);
    h.call(shot_pool_step);
    ASSERT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(svc->spheres[0].at.x, 30);
    EXPECT_EQ(svc->spheres[1].at.x, 0);
    EXPECT_EQ(h.read32(kOwner + actor_rec::sphere), svc->spheres[1].body);
    // Record 3's new sphere touches: record 0 bursts on it.
    svc->touching = {svc->sphere_base + 0x40 * 2};
    h.call(shot_pool_step);
    EXPECT_EQ(h.read16(rec(3) + shot_rec::age), 3u);
    EXPECT_EQ(h.read16(rec(0) + shot_rec::age), 0u);
}

TEST_F(ShotPool, AnAgeWrappingToZeroStillMakesItsStepInFull) {
    put(0, {.x = 1, .age = 0xFFFF});
    h.call(shot_pool_step);
    EXPECT_EQ(h.read16(rec(0) + shot_rec::age), 0u);
    EXPECT_EQ(svc->model_draws.size(), 1u);
    EXPECT_EQ(svc->spheres.size(), 1u);
    EXPECT_TRUE(sounds_at().empty());
    clear();
    h.call(shot_pool_step);
    EXPECT_TRUE(h.call_sequence().empty()) << "free from the next step on";
}

}  // namespace
