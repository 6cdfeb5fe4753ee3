// The 20-state actor's ground motion: the floor probe, the heading velocity, the sweep motion
// step with its angle sweep and the state motion step.
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

class GroundMotion : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        set16(actor + actor_rec::home + 2, -300);
        set16(actor + actor_rec::speed, 240);
        set16(actor + actor_rec::heading, 0);
        trig(4096, 0);
        floor(-300);
        ground(0);
    }
    void trig(int32_t c, int32_t s) {
        h.stand_in_value(res_cos, static_cast<uint32_t>(c), "res_cos");
        h.stand_in_value(res_sin, static_cast<uint32_t>(s), "res_sin");
    }
    void floor(uint32_t v0) { h.stand_in_value(res_get_actor_floor, v0, "res_get_actor_floor"); }
    void ground(uint32_t v0) { h.stand_in_value(res_check_actor_ground, v0, "res_check_actor_ground"); }
    void vel(int32_t x, int32_t z) {
        set16(actor + actor_rec::vel, x);
        set16(actor + actor_rec::vel + 4, z);
    }
    int16_t velx() { return s16(actor + actor_rec::vel); }
    int16_t velz() { return s16(actor + actor_rec::vel + 4); }
    void hold(bool on) { h.write32(actor + actor_rec::flags, on ? 0x00010008u : 0x00000008u); }
};

TEST_F(GroundMotion, ExportsEachStepWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {floor_probe, {0x8013D250, 0x8013D270, 0x8013D2B4}},
        {heading_velocity, {0x8013D328, 0x8013D334, 0x8013D35C, 0x8013D3A0}},
        {sweep_motion_step, {0x8013D3E8, 0x8013D408, 0x8013D424, 0x8013D490, 0x8013D49C}},
        {state_motion_step, {0x8013D508, 0x8013D510}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

// A floor within 200 of home y lets the actor go on; 201 above or below stops it.
TEST_F(GroundMotion, ProbeStopsAtAFloorStepOverTwoHundred) {
    const struct {
        uint32_t floor_v0;
        uint32_t stopped;
    } cases[] = {
        {static_cast<uint32_t>(-100), 0}, {static_cast<uint32_t>(-500), 0}, {static_cast<uint32_t>(-99), 1},
        {static_cast<uint32_t>(-501), 1}, {0xABCDFF9Du, 1},             // low half -99
        {0x1234FED4u, 0},                                                 // low half -300
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.floor_v0));
        floor(c.floor_v0);
        vel(7, -9);
        EXPECT_EQ(run(floor_probe), c.stopped);
        EXPECT_EQ(velx(), c.stopped ? 0 : 7);
        EXPECT_EQ(velz(), c.stopped ? 0 : -9);
    }
}

// The probe looks 200 along the heading from the velocity (arithmetic shifts round down).
TEST_F(GroundMotion, ProbePointIsTheVelocityPlusTheReach) {
    const struct {
        int32_t c, s, vx, vz;
        int32_t ox, oz;
    } cases[] = {
        {4096, 0, -30, 0, 170, 0}, {0, -4096, 0, 30, 0, -170}, {-1, 1, 0, 0, -1, 0},
        {2896, 2896, 5, -5, 146, 136}, {4096, 4096, 32700, -32700, static_cast<int16_t>(32900), static_cast<int16_t>(-32500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " " << c.s);
        trig(c.c, c.s);
        vel(c.vx, c.vz);
        set16(actor + actor_rec::heading, 1234);
        h.clear_records();
        run(floor_probe);
        const auto f = h.calls_to(res_get_actor_floor);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].arg(0), actor);
        EXPECT_EQ(static_cast<int32_t>(f[0].arg(1)), c.ox);
        EXPECT_EQ(f[0].arg(2), 0u);
        EXPECT_EQ(static_cast<int32_t>(f[0].arg(3)), c.oz);
        EXPECT_EQ(h.calls_to(res_cos)[0].arg(0), 1234u);
        EXPECT_EQ(h.calls_to(res_sin)[0].arg(0), 1234u);
    }
}

TEST_F(GroundMotion, HeadingVelocityFromSpeedOverEight) {
    const struct {
        int32_t c, s, speed;
        uint32_t reverse;
        int16_t vx, vz;
    } cases[] = {
        {4096, 0, 240, 0, 30, 0},  {4096, 0, 240, 1, -30, 0}, {0, 4096, 240, 5, 0, -30}, {4096, 4096, 7, 0, 0, 0},
        {4096, 0, 8, 0, 1, 0},     {4096, 0, -8, 0, -1, 0},   {-1, -1, 240, 0, -1, -1}, {-1, 0, 240, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " " << c.s << " " << c.speed << " " << c.reverse);
        trig(c.c, c.s);
        set16(actor + actor_rec::speed, c.speed);
        h.clear_records();
        EXPECT_EQ(run(heading_velocity, {0x1FFFB, c.reverse}), 0u);
        EXPECT_EQ(velx(), c.vx);
        EXPECT_EQ(velz(), c.vz);
        const auto p = h.calls_to(res_pick_actor_target);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].arg(1), 0u);
        EXPECT_EQ(p[0].arg(2), 0u);
        EXPECT_EQ(static_cast<int32_t>(p[0].arg(3)), -5) << "the target parameter as s16";
        ASSERT_EQ(h.calls_to(floor_probe).size(), 1u);
    }
}

TEST_F(GroundMotion, HeadingVelocityPassesTheProbesAnswer) {
    floor(static_cast<uint32_t>(-600));
    EXPECT_EQ(run(heading_velocity, {static_cast<uint32_t>(-1), 0}), 1u);
    EXPECT_EQ(velx(), 0);
}

// The sweep motion step's result and who moves the actor.
TEST_F(GroundMotion, SweepStepResultFromHoldProbeAndGround) {
    const struct {
        bool held;
        uint32_t floor_v0, ground_v0;
        uint32_t result;
        bool picked, moved;
    } cases[] = {
        {false, static_cast<uint32_t>(-300), 0, 0, true, true},
        {false, static_cast<uint32_t>(-600), 0, 2, true, false},
        {false, static_cast<uint32_t>(-600), 1, 1, true, false},
        {false, static_cast<uint32_t>(-300), 0x80000000u, 1, true, false},
        {true, static_cast<uint32_t>(-300), 0, 1, false, false},
        {true, static_cast<uint32_t>(-300), 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " " << c.floor_v0 << " " << c.ground_v0);
        hold(c.held);
        floor(c.floor_v0);
        ground(c.ground_v0);
        vel(50, 60);
        set16(actor + actor_rec::angle2, 2000);   // near the heading's opposite: swept
        h.clear_records();
        EXPECT_EQ(run(sweep_motion_step), c.result);
        EXPECT_EQ(h.calls_to(res_pick_actor_target).size(), c.picked ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_move_actor).size(), c.moved ? 1u : 0u);
        const auto g = h.calls_to(res_check_actor_ground);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].arg(1), 0u);
        if (c.held) {
            EXPECT_EQ(velx(), 0);
            EXPECT_EQ(velz(), 0);
        }
        EXPECT_EQ(s16(actor + actor_rec::angle2), 2022) << "the sweep runs on every path";
    }
}

// angle2 + 22 is stored (with its cos and sin) only while it lies 1366 or more from the heading.
TEST_F(GroundMotion, SweepTurnsAngle2UntilNearTheHeading) {
    const struct {
        int16_t heading, before, after;
    } cases[] = {
        {0, 1343, 1343}, {0, 1344, 1366}, {0, 2048, 2070}, {0, 2707, 2729}, {0, 2708, 2708},
        {2048, 4090, 16}, {0, -3000, -3000}, {0, -2000, -1978}, {1000, 3000, 3022}, {-1000, 0, 0},
        {2048, 4096 - 22, 0}, {0, 4096 - 22, 4096 - 22},
    };
    trig(4096, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.before);
        set16(actor + actor_rec::heading, c.heading);
        set16(actor + actor_rec::angle2, c.before);
        h.write32(actor + actor_rec::work_vec, 0x11112222);
        h.write16(actor + actor_rec::work_vec + 4, 0x3333);
        h.clear_records();
        run(sweep_motion_step);
        EXPECT_EQ(s16(actor + actor_rec::angle2), c.after);
        const bool turned = c.after != c.before;
        const auto cc = h.calls_to(res_cos);
        EXPECT_EQ(cc.size(), turned ? 3u : 2u) << "the velocity's and the probe's cos, then the sweep's";
        if (turned) {
            EXPECT_EQ(cc.back().arg(0), static_cast<uint32_t>(static_cast<int32_t>(c.after)));
            EXPECT_EQ(h.calls_to(res_sin).back().arg(0), static_cast<uint32_t>(static_cast<int32_t>(c.after)));
            EXPECT_EQ(s16(actor + actor_rec::work_vec), 4096);
            EXPECT_EQ(s16(actor + actor_rec::work_vec + 4), 0);
        } else {
            EXPECT_EQ(h.read16(actor + actor_rec::work_vec + 4), 0x3333u);
        }
        EXPECT_EQ(h.read16(actor + actor_rec::work_vec + 2), 0x1111u);
    }
}

TEST_F(GroundMotion, SweepFromTheOppositeStopsAfterThirtySteps) {
    set16(actor + actor_rec::heading, 0);
    set16(actor + actor_rec::angle2, 2048);
    unsigned stored = 0;
    for (int i = 0; i < 40; ++i) {
        const int16_t before = s16(actor + actor_rec::angle2);
        run(sweep_motion_step);
        if (s16(actor + actor_rec::angle2) != before) ++stored;
    }
    EXPECT_EQ(stored, 30u);
    EXPECT_EQ(s16(actor + actor_rec::angle2), 2708);
}

TEST_F(GroundMotion, StateStepForwardInAnimation16ElseBacking) {
    const struct {
        bool held;
        uint8_t anim;
        uint32_t floor_v0;
        int32_t target;
        uint32_t reverse;
    } cases[] = {
        {false, 16, static_cast<uint32_t>(-300), -5, 0},
        {false, 15, static_cast<uint32_t>(-300), -10, 1},
        {false, 17, static_cast<uint32_t>(-300), -10, 1},
        {false, 16, static_cast<uint32_t>(-900), -5, 0},
        {true, 16, static_cast<uint32_t>(-300), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " " << int(c.anim) << " " << c.floor_v0);
        hold(c.held);
        set_anim(c.anim, 1600);
        floor(c.floor_v0);
        vel(3, 4);
        h.clear_records();
        const uint32_t v0 = run(state_motion_step);
        if (c.held) {
            EXPECT_EQ(v0, 16u);
            EXPECT_TRUE(h.call_sequence().empty());
            continue;
        }
        const auto hv = h.calls_to(heading_velocity);
        ASSERT_EQ(hv.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(hv[0].arg(1)), c.target);
        EXPECT_EQ(hv[0].arg(2), c.reverse);
        const auto m = h.calls_to(res_move_actor);
        ASSERT_EQ(m.size(), 1u) << "moved whatever the probe said";
        EXPECT_EQ(velx(), c.floor_v0 == static_cast<uint32_t>(-300) ? (c.reverse ? -30 : 30) : 0);
    }
}

}  // namespace
