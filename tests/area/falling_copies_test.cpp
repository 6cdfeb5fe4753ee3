// The falling object's routines that area04 carries too: each module loaded alone, each
// routine run at its own addresses over its own pool, one table of cases per routine over
// all its instances.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

struct Instance {
    const char* module;
    uint32_t setup, burst, walker, breakup, sphere, pool;
};
const Instance kInstances[] = {
    {PSX_MODULE_DIR "/area01.so", 0x8013F124, 0x8013F1CC, 0x8013F4B4, 0x8013F65C, 0x8013F6DC, ov_shard_pool},
    {PSX_MODULE_DIR "/area04.so", 0x8013DA9C, 0x8013DB44, 0x8013DE2C, 0x8013E11C, 0x8013E19C, 0x80142CE0},
};

class FallingCopies : public HostTest {
protected:
    void load(const Instance& in) {
        h.load(in.module);
        svc = install_actor_services(h);
    }
    std::shared_ptr<ActorService> svc;
};

TEST_F(FallingCopies, ShardSetUpRegistersItsWalkerAndSetsUpItsOwnPool) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.module);
        load(in);
        h.call(in.setup, {0});
        EXPECT_EQ(svc->registered, (std::vector<uint32_t>{in.walker}));
        const auto models = svc->of(res_set_object_model);
        ASSERT_EQ(models.size(), 20u);
        EXPECT_EQ(models[0].args[0], in.pool);
        EXPECT_EQ(models[19].args[0], in.pool + 19 * shard_rec::size);
        EXPECT_EQ(models[19].args[1], 162u);
        EXPECT_EQ(h.read16(in.pool + 19 * shard_rec::size + shard_rec::model_64), 0x1000u);
        EXPECT_EQ(h.read16(in.pool + 19 * shard_rec::size + shard_rec::model_66), 3u);
        svc->calls.clear();
        h.call(in.setup, {0});
        EXPECT_TRUE(svc->of(res_set_object_model).empty()) << "registered before: no set-up";
    }
}

TEST_F(FallingCopies, BurstFillsItsOwnPoolAroundTheActor) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.module);
        load(in);
        uint32_t a = svc->place(5, 0x80170000, {.x = 64, .y = 300, .z = -64});
        h.write16(gv_rand_seed, 0);
        h.write16(gv_rand_seed2, 0);
        h.call(in.burst, {a});
        // first seed 0 -> 1 (r1 = 0); second seed 0 -> 1, 6, 31 (r2 = r3 = r4 = 0)
        EXPECT_EQ(static_cast<int32_t>(h.read32(in.pool + shard_rec::pos)), 64 - 128);
        EXPECT_EQ(static_cast<int32_t>(h.read32(in.pool + shard_rec::pos + 4)), 300);
        EXPECT_EQ(static_cast<int16_t>(h.read16(in.pool + shard_rec::vel)), -32);
        for (unsigned i : {0u, 19u}) {
            EXPECT_EQ(h.read8(in.pool + i * shard_rec::size + shard_rec::life), 30u);
            EXPECT_EQ(h.read8(in.pool + i * shard_rec::size + shard_rec::tag), 5u);
        }
        EXPECT_EQ(h.read16(in.pool + 19 * shard_rec::size + shard_rec::scale), 0x3000u);
    }
}

TEST_F(FallingCopies, TheRegisteredWalkerRunsItsOwnPool) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.module);
        load(in);
        for (unsigned i = 0; i < 20; ++i) h.write32(in.pool + i * shard_rec::size + shard_rec::matrix, 0x801E0000 + 32 * i);
        uint32_t a = svc->place(5, 0x80170000, {.y = -5000});
        h.call(in.setup, {0});
        h.call(in.burst, {a});
        h.call(in.walker);
        ASSERT_EQ(svc->model_draws.size(), 20u);
        EXPECT_EQ(svc->model_draws[0].record, in.pool);
        EXPECT_EQ(svc->model_draws[19].record, in.pool + 19 * shard_rec::size);
        EXPECT_EQ(h.read8(in.pool + shard_rec::life), 29u);
    }
}

TEST_F(FallingCopies, BreakUpCallsItsOwnBurstAndRemovesTheActor) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.module);
        load(in);
        uint32_t a = svc->place(1, 0x80170000);
        h.write8(a + actor_rec::sound, 7);
        h.write8(gv_spawn_count, 1);
        h.call(in.breakup, {a});
        EXPECT_EQ(h.calls_to(in.burst).size(), 1u);
        EXPECT_EQ(h.read8(in.pool + shard_rec::life), 30u);
        EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
        EXPECT_EQ(h.read8(gv_spawn_count), 0u);
        ASSERT_EQ(svc->of(res_stop_loop_sound).size(), 1u);
        EXPECT_EQ(svc->of(res_stop_loop_sound)[0].args[0], 7u);
    }
}

TEST_F(FallingCopies, ContactSphereClassFollowsTheVariant) {
    struct Case {
        uint8_t variant;
        uint16_t class_a;
        ActorService::Point aux = {11, -22, 33};
    };
    for (const Instance& in : kInstances) {
        load(in);
        uint32_t a = svc->place(1, 0x80170000);
        for (const Case& c : {Case{0, 1}, Case{1, 0xA01}, Case{0x80, 0xA01}, Case{0, 1, {-300, -22, -4000}}}) {
            SCOPED_TRACE(testing::Message() << in.module << " variant " << int(c.variant) << " aux x " << c.aux.x);
            h.write16(a + actor_rec::aux_point, static_cast<uint16_t>(c.aux.x));
            h.write16(a + actor_rec::aux_point + 2, static_cast<uint16_t>(c.aux.y));
            h.write16(a + actor_rec::aux_point + 4, static_cast<uint16_t>(c.aux.z));
            svc->spheres.clear();
            svc->calls.clear();
            h.write8(a + actor_rec::work_dd, c.variant);
            uint32_t body = h.call(in.sphere, {a});
            ASSERT_EQ(svc->spheres.size(), 1u);
            EXPECT_EQ(svc->spheres[0].class_a, c.class_a);
            EXPECT_EQ(svc->spheres[0].class_b, 0x201u);
            EXPECT_EQ(svc->spheres[0].radius, 200);
            EXPECT_EQ(svc->spheres[0].at, c.aux);
            // x and y in a2 and a3, z at sp+16: each the s16 sign-extended to a word
            const auto call = svc->of(res_actor_add_sphere).at(0);
            EXPECT_EQ(call.args[2], static_cast<uint32_t>(c.aux.x));
            EXPECT_EQ(call.args[3], static_cast<uint32_t>(c.aux.y));
            EXPECT_EQ(call.args[4], static_cast<uint32_t>(c.aux.z));
            EXPECT_EQ(h.read32(a + actor_rec::sphere), body);
            EXPECT_EQ(body, svc->spheres[0].body);
        }
    }
}

}  // namespace
