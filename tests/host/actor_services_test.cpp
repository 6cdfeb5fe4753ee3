// The actor library's objects spawned by kind (res_spawn_object placing an actor in the
// table, run from the next frame on), its recorded volume and hit-effect calls, and where it
// hands out sphere bodies and attach records.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kSpawner = 0x80300000, kObject = 0x80300100, kPoint = 0x80180000;

class ActorObjects : public HostTest {
protected:
    void SetUp() override {
        s = install_actor_services(h);
        ActorService::ObjectKind k;
        k.root = kObject;
        k.placement.state = 0;
        k.placement.y = -50;
        s->object_kinds[0x70] = k;
        h.stand_in(kObject, [this](Host& host) { object_calls.push_back(host.arg(0)); host.ret(0); }, "object root");
    }
    std::shared_ptr<ActorService> s;
    std::vector<uint32_t> object_calls;
};

TEST_F(ActorObjects, SpawnPlacesTheMappedKindInTheFirstFreeEntry) {
    s->place(0, kSpawner);
    s->place(2, kSpawner);
    h.write32(kPoint, static_cast<uint32_t>(-300));
    h.write32(kPoint + 4, 0x12345);
    h.write32(kPoint + 8, 7);
    const uint32_t a = h.call(res_spawn_object, {0x70, 0, 0xFFFFFFFE});
    const uint32_t b = h.call(res_spawn_object, {0x70, kPoint, 5});
    EXPECT_EQ(a, actor_slot(1));
    EXPECT_EQ(b, actor_slot(3));
    EXPECT_EQ(h.read8(a + actor_rec::type), 0x70u);
    EXPECT_EQ(h.read8(a + actor_rec::state), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::offset_ca), 0xFEu) << "a2's byte";
    EXPECT_EQ(h.read8(a + actor_rec::index), 1u) << "its own index";
    EXPECT_EQ(static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)), -50) << "the kind's placement without a point";
    EXPECT_EQ(static_cast<int32_t>(h.read32(b + actor_rec::pos)), -300);
    EXPECT_EQ(h.read32(b + actor_rec::pos + 4), 0x12345u);
    EXPECT_EQ(h.read8(b + actor_rec::offset_ca), 5u);
    EXPECT_EQ(h.call(res_spawn_object, {0x30, 0, 5}), 0u) << "a kind not mapped places nothing";
    ASSERT_EQ(s->spawned.size(), 3u);
    EXPECT_EQ(s->spawned[0].param, -2);
    EXPECT_EQ(s->spawned[2].actor, 0u);
    EXPECT_EQ(s->of(res_spawn_object)[1].points, (std::vector<ActorService::Point>{{-300, 0x12345, 7}}));
}

// An object spawned by a root during a frame is first called on the next frame, even from an
// entry after its spawner's.
TEST_F(ActorObjects, SpawnedObjectRunsFromTheNextFrame) {
    // The spawner's root goes on into res_spawn_object(0x70, 0, 0), which returns to its caller.
    h.stand_in(kSpawner, [](Host& host) {
        host.set_reg(reg::a0, 0x70);
        host.set_reg(reg::a1, 0);
        host.set_reg(reg::a2, 0);
        host.jump(res_spawn_object);
    }, "spawner");
    s->place(0, kSpawner);
    s->run_frame();
    ASSERT_EQ(s->spawned.size(), 1u);
    EXPECT_EQ(s->spawned[0].actor, actor_slot(1));
    EXPECT_TRUE(object_calls.empty());
    s->run_frame();
    EXPECT_EQ(object_calls, (std::vector<uint32_t>{actor_slot(1)}));
}

TEST_F(ActorObjects, FullTableIsAFault) {
    for (unsigned i = 0; i < kActorSlots; ++i) s->place(i, kSpawner);
    const auto faults = faults_of([&] { EXPECT_EQ(h.call(res_spawn_object, {0x70, 0, 0}), 0u); });
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(ActorObjects, VolumeAndHitEffectKeepTheirPoints) {
    h.write32(kPoint, 1);
    h.write32(kPoint + 4, static_cast<uint32_t>(-70000));
    h.write32(kPoint + 8, 3);
    h.call(res_draw_volume, {kPoint, 150, 250});
    h.write16(kPoint, 0xFFF0);
    h.write16(kPoint + 2, 20);
    h.write16(kPoint + 4, 30);
    h.call(res_spawn_hit_effect, {kPoint});
    const auto vol = s->of(res_draw_volume);
    ASSERT_EQ(vol.size(), 1u);
    EXPECT_EQ(vol[0].points, (std::vector<ActorService::Point>{{1, -70000, 3}}));
    EXPECT_EQ(vol[0].args[1], 150u);
    EXPECT_EQ(vol[0].args[2], 250u);
    const auto hit = s->of(res_spawn_hit_effect);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].points, (std::vector<ActorService::Point>{{-16, 20, 30}}));
}

// Sphere bodies come from a ring of sphere_slots below the attach records, so a long run
// never writes past it; attach records past their room are a fault, not a write into the
// animation tables above them.
TEST_F(ActorObjects, SphereBodiesRingBelowTheAttachRecordsWhichHaveABound) {
    const uint32_t actor = s->place(0, kSpawner);
    Recorded<uint32_t> bodies{"the sphere bodies handed out"};
    for (uint32_t i = 0; i <= ActorService::sphere_slots; ++i) bodies.push_back(h.call(res_actor_add_sphere, {actor, 100}));
    EXPECT_EQ(bodies[0], s->sphere_base);
    EXPECT_EQ(bodies[ActorService::sphere_slots - 1], s->attach_base - 0x40) << "the last slot, just below the records";
    EXPECT_EQ(bodies[ActorService::sphere_slots], bodies[0]) << "the next one starts the ring again";
    uint32_t last = 0;
    for (uint32_t i = 0; i < ActorService::attach_slots; ++i) last = h.call(res_attach_actor_object, {actor, 0, 0});
    EXPECT_EQ(last, s->attach_base + 0x80 * (ActorService::attach_slots - 1));
    const auto faults = faults_of([&] { h.call(res_attach_actor_object, {actor, 0, 0}); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("attach records"), std::string::npos);
}

// A word the resident routine takes as s16 (s8) comes sign-extended from bit 15 (bit 7); any
// other word is a fault naming the routine, the argument and the word.
// Calls `routine` with `args` as the call at return address `ra` makes it (0: the test's own
// call, whose return address is the sentinel); a stand-in at `ra` ends the run there.
void call_from(Host& h, uint32_t ra, uint32_t routine, const std::vector<uint32_t>& args) {
    if (ra == 0) {
        h.call(routine, args);
        return;
    }
    h.stand_in(ra, [](Host& host) { host.jump(kReturnSentinel); }, "return point");
    h.start(routine, args);
    h.set_reg(reg::ra, ra);
    h.run();
    h.remove_stand_in(ra);
}

TEST_F(ActorObjects, AnS16OrS8ArgumentThatIsNotSignExtendedIsAFault) {
    // area09's roaming actor hands res_patrol_actor_home its roam radius as a whole word at
    // kRoamCall; kOtherCall is another of its return points, where no call is exempt.
    h.load(std::string(PSX_MODULE_DIR) + "/area09.so");
    constexpr uint32_t kRoamCall = 0x8013E2C8, kOtherCall = 0x8013E458;
    struct Case {
        uint32_t routine;
        std::vector<uint32_t> args;
        const char* fault;   // the start of the fault's message; null: none
        uint32_t ra = 0;     // the call's return address; 0: the test's own call
    };
    const uint32_t task = 0x80300200, actor = 0x80181000;   // the approach reads its actor's record
    const Case cases[] = {
        {res_start_script, {0x0000FFFF, task}, "res_start_script: a0 = 0000FFFF is not an s16"},   // -1 zero-extended
        {res_start_script, {0xFFFFFFFF, task}, nullptr},
        {res_start_script, {0x00007FFF, task}, nullptr},
        {res_start_script, {0x00008000, task}, "res_start_script: a0 = 00008000 is not an s16"},
        {res_start_script, {0xFFFF8000, task}, nullptr},
        {res_start_script, {0xFFFF7FFF, task}, "res_start_script: a0 = FFFF7FFF is not an s16"},
        {res_patrol_actor_home, {kSpawner, 0xFFFFFD44, 900, 333, 0x0000FFFC},
         "res_patrol_actor_home: sp+16 = 0000FFFC is not an s16"},
        {res_stop_loop_sound, {0x00000080}, "res_stop_loop_sound: a0 = 00000080 is not an s8"},
        {res_stop_loop_sound, {0xFFFFFF80}, nullptr},
        {res_stop_loop_sound, {0x0000007F}, nullptr},
        {res_stop_loop_sound, {0xFFFFFF7F}, "res_stop_loop_sound: a0 = FFFFFF7F is not an s8"},
        // the ground point of the nearness test
        {res_test_player_near, {0x0000FC18, 0, 1000}, "res_test_player_near: a0 = 0000FC18 is not an s16"},
        {res_test_player_near, {0, 0x00008000, 1000}, "res_test_player_near: a1 = 00008000 is not an s16"},
        {res_test_player_near, {0xFFFFFC18, 0x00007FFF, 1000}, nullptr},
        // x and z of the point test; y (a2) is a whole word
        {res_test_player_near_point, {kSpawner, 0x0000FF38, 0, 0, 700},
         "res_test_player_near_point: a1 = 0000FF38 is not an s16"},
        {res_test_player_near_point, {kSpawner, 0, 0, 0x00010000, 700},
         "res_test_player_near_point: a3 = 00010000 is not an s16"},
        {res_test_player_near_point, {kSpawner, 0xFFFF8000, 0x00012345, 0x7FFF, 700}, nullptr},
        // the patrol's radius
        {res_patrol_actor_home, {kSpawner, 0, 0, 0x0000FE0C, 4}, "res_patrol_actor_home: a3 = 0000FE0C is not an s16"},
        {res_patrol_actor_home, {kSpawner, 0, 0, 0xFFFFFE0C, 4}, nullptr},
        {res_patrol_actor_home, {kSpawner, 0, 0, 0, 4}, nullptr},
        {res_patrol_actor_home, {kSpawner, 0, 0, 600, 4}, nullptr},
        // the approach's speed word
        {res_move_actor_toward, {actor, 0, 0, 0, 0x0000FFF8}, "res_move_actor_toward: sp+16 = 0000FFF8 is not an s16"},
        {res_move_actor_toward, {actor, 0, 0, 0, 0xFFFFFFF8}, nullptr},
        {res_move_actor_toward, {actor, 0, 0, 0, 16}, nullptr},
        // the floor's point
        {res_get_floor_height, {0x0000FED4, 0, 0}, "res_get_floor_height: a0 = 0000FED4 is not an s16"},
        {res_get_floor_height, {0, 0x00008000, 0}, "res_get_floor_height: a1 = 00008000 is not an s16"},
        {res_get_floor_height, {0, 0, 0x00010000}, "res_get_floor_height: a2 = 00010000 is not an s16"},
        {res_get_floor_height, {0xFFFFFED4, 0, 0x7FFF}, nullptr},
        // the effect's two push halves; a3 is a plain word
        {res_spawn_actor_effect, {kSpawner, 5, 0x0000FFC0, 0, 0}, "res_spawn_actor_effect: a2 = 0000FFC0 is not an s16"},
        {res_spawn_actor_effect, {kSpawner, 5, 0, 0, 0x0000FF00}, "res_spawn_actor_effect: sp+16 = 0000FF00 is not an s16"},
        {res_spawn_actor_effect, {kSpawner, 5, 0xFFFFFFC0, 0, 0x40}, nullptr},
        {res_spawn_actor_effect, {kSpawner, 6, 0, 0x80, 0}, nullptr},
        // the vertical speed of the point emitter is handed zero-extended
        {res_emit_at_point_v, {kPoint, 0x0000FFFF, 0}, nullptr},
        // a call that hands the word whole on purpose is exempt at its own return address only
        {res_patrol_actor_home, {kSpawner, 0, 0, 0x00010000, 4}, nullptr, kRoamCall},
        {res_patrol_actor_home, {kSpawner, 0, 0, 0x00010000, 4}, "res_patrol_actor_home: a3 = 00010000 is not an s16",
         kOtherCall},
        {res_patrol_actor_home, {kSpawner, 0, 0, 0, 0x0000FFFC}, "res_patrol_actor_home: sp+16 = 0000FFFC is not an s16",
         kRoamCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << h.name_of(c.routine) << " " << std::hex << c.args[0] << " ra " << c.ra);
        const auto faults = faults_of([&] { call_from(h, c.ra, c.routine, c.args); });
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
            continue;
        }
        EXPECT_EQ(faults.size(), 1u);
        if (!faults.empty()) {
            EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
        }
    }
}

// An exemption belongs to the module whose routine holds the return address: area09's roam
// call at 0x8013E2C8 hands the radius whole, but the same address in area10 is none of it.
TEST_F(ActorObjects, AnExemptionHoldsOnlyInItsOwnModule) {
    constexpr uint32_t kRoamCall = 0x8013E2C8;
    const Module& m = h.load(std::string(PSX_MODULE_DIR) + "/area10.so");
    ASSERT_EQ(h.module_owning(kRoamCall), &m);
    const auto faults = faults_of([&] { call_from(h, kRoamCall, res_patrol_actor_home, {kSpawner, 0, 0, 0x00010000, 4}); });
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("res_patrol_actor_home: a3 = 00010000 is not an s16", 0), 0u) << faults[0];
}

// A test's own stand-in at a checked routine is checked as the shared one is, and still runs.
TEST_F(ActorObjects, ATestsOwnStandInAtACheckedRoutineIsChecked) {
    const std::pair<uint32_t, std::string> routines[] = {{res_test_player_near, "res_test_player_near"},
                                                         {res_get_floor_height, "res_get_floor_height"}};
    for (const auto& [routine, name] : routines) {
        SCOPED_TRACE(name);
        unsigned ran = 0;
        h.stand_in(routine, [&ran](Host& host) { ++ran; host.ret(1); }, "own stand-in");
        const auto faults = faults_of([&] {
            EXPECT_EQ(h.call(routine, {0x0000FF9C, 0xFFFFFF9C, 0}), 1u);
        });
        EXPECT_EQ(ran, 1u);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].rfind(name + ": a0 = 0000FF9C is not an s16", 0), 0u) << faults[0];
        EXPECT_TRUE(faults_of([&] { h.call(routine, {0xFFFFFF9C, 0xFFFFFF9C, 0}); }).empty());
    }
}

}  // namespace
}  // namespace psxhost
