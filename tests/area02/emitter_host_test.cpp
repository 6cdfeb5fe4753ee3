// The host actor library's particle emitter and second burst, as area02's sentry and
// ramped mover lean on them: what each call keeps and what the emitter answers.
#include <cstdint>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

class EmitterHost : public HostTest {
protected:
    void SetUp() override { svc = install_actor_services(h); }
    std::shared_ptr<ActorService> svc;
};

TEST_F(EmitterHost, EmitterKeepsTheStartAndAVelocityOnlyWhenA3IsAnAddress) {
    struct Case {
        uint32_t a3;
        bool velocity;
    };
    const Case cases[] = {
        {0x801F0010, true},
        {0x801FFFFA, true},       // the last record that ends inside main RAM
        {0x801FFFFB, false},
        {0x80000000, true},
        {0x7FFFFFFF, false},
        {3, false},               // a plain value
        {0, false},
    };
    const uint32_t start = 0x801F0000;
    h.write16(start, 0xFFF0);
    h.write16(start + 2, 7);
    h.write16(start + 4, 0x8000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a3);
        if (c.velocity) {
            h.write16(c.a3, 1);
            h.write16(c.a3 + 2, 0xFFFE);
            h.write16(c.a3 + 4, 3);
        }
        svc->calls.clear();
        svc->answer(res_actor_emit_particles, {0x55});
        EXPECT_EQ(h.call(res_actor_emit_particles, {start, gv_actor_table, 2, c.a3}), 0x55u);
        const auto emits = svc->of(res_actor_emit_particles);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[1], gv_actor_table);
        EXPECT_EQ(emits[0].args[2], 2u);
        EXPECT_EQ(emits[0].args[3], c.a3);
        ASSERT_EQ(emits[0].points.size(), c.velocity ? 2u : 1u);
        EXPECT_EQ(emits[0].points[0], (ActorService::Point{-16, 7, -32768}));
        if (c.velocity) {
            EXPECT_EQ(emits[0].points[1], (ActorService::Point{1, -2, 3}));
        }
    }
    EXPECT_EQ(h.call(res_actor_emit_particles, {start, gv_actor_table, 2, 0}), 0u) << "nothing scripted: 0";
}

TEST_F(EmitterHost, SecondBurstKeepsItsDifferencesAsAPoint) {
    h.call(res_spawn_actor_burst_b, {gv_actor_table, 0xFFFF8000, 1, 0x7FFF});
    const auto bursts = svc->of(res_spawn_actor_burst_b);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].args[0], gv_actor_table);
    EXPECT_EQ(bursts[0].points.at(0), (ActorService::Point{-32768, 1, 32767}));
    EXPECT_TRUE(svc->of(res_spawn_actor_burst).empty());
}

}  // namespace
