// The 20-state actor's burst step and airborne step.
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

class BurstStep : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        record_points(res_spawn_effect, 1, &spawns);
        record_points(res_emit_effect, 0, &emits);
        record_points(res_emit_effect_at, 0, &emits_at);
        record_points(res_actor_add_sphere_atc, 1, &spheres, 0x801D0000);
        put3(actor + actor_rec::pos, 0x10000 + 1000, -300, 2000);
        set16(actor + actor_rec::height, 401);
        set16(actor + actor_rec::radius, 250);
        set16(actor + actor_rec::speed, 200);
        h.write32(actor + actor_rec::flags, 0x00010008);      // held: the sweep motion step answers 1
        h.write8(actor + actor_rec::state, 9);
        set_anim(9, 920);
        set16(actor + actor_rec::vel, 3);
        set16(actor + actor_rec::vel + 2, 4);
        set16(actor + actor_rec::vel + 4, 5);
    }
    // The calls the burst step itself makes (not those of the sweep motion step it calls).
    std::vector<uint32_t> own_calls() const {
        std::vector<uint32_t> pcs;
        for (const CallRecord& c : h.calls())
            if (c.ra > burst_step && c.ra < effect_emitter) pcs.push_back(c.pc);
        return pcs;
    }
    Recorded<PointCall> spawns{"the calls of res_spawn_effect"}, emits{"the calls of res_emit_effect"},
        emits_at{"the calls of res_emit_effect_at"}, spheres{"the calls of res_actor_add_sphere_atc"};
};

TEST_F(BurstStep, ExportsBothStepsWithTheirReturnPoints) {
    expect_exports(*module, {burst_step,
                             {0x8013D5DC, 0x8013D63C, 0x8013D648, 0x8013D658, 0x8013D660, 0x8013D668, 0x8013D704,
                              0x8013D730, 0x8013D744, 0x8013D750}});
    expect_exports(*module, {airborne_step, {0x8013DB50, 0x8013DB5C, 0x8013DB80, 0x8013DC08, 0x8013DC54, 0x8013DCC4}});
}

// Not held, the floor ahead at home height and not grounded: the sweep motion step moves the
// actor on (0), and the burst step leaves the actor as the sweep step alone leaves it.
TEST_F(BurstStep, MovingOnDoesNothingElse) {
    h.write32(actor + actor_rec::flags, 8);
    svc->otherwise[res_get_actor_floor] = h.read16(actor + actor_rec::home + 2);
    std::vector<uint8_t> before(actor_rec::size), swept(actor_rec::size), after(actor_rec::size);
    for (uint32_t i = 0; i < actor_rec::size; ++i) before[i] = h.read8(actor + i);
    EXPECT_EQ(run(sweep_motion_step), 0u);
    for (uint32_t i = 0; i < actor_rec::size; ++i) swept[i] = h.read8(actor + i);
    EXPECT_EQ(h.calls_to(res_move_actor).size(), 1u) << "moved on";
    for (uint32_t i = 0; i < actor_rec::size; ++i) h.write8(actor + i, before[i]);
    h.write16(gv_rand_seed, 0x777);
    forget();
    run(burst_step);
    EXPECT_EQ(own_calls(), (std::vector<uint32_t>{sweep_motion_step}));
    EXPECT_EQ(h.calls_to(sweep_motion_step)[0].arg(0), actor);
    for (uint32_t i = 0; i < actor_rec::size; ++i) after[i] = h.read8(actor + i);
    EXPECT_EQ(after, swept);
    EXPECT_EQ(seed(), 0x777);
}

// The centre lies half the height (rounded toward zero) above the position.
TEST_F(BurstStep, CentreHalfTheHeightAbove) {
    const struct {
        int16_t height;
        int32_t y;
        int16_t by;
    } cases[] = {{401, -300, -500}, {-3, -300, -299}, {0, 7, 7}, {2, -32768, 32767}, {-32768, 0, 16384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        set16(actor + actor_rec::height, c.height);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        h.write32(actor + actor_rec::flags, 0x00010008);   // held again: the last burst cleared it
        spheres.clear();
        run(burst_step);
        ASSERT_EQ(spheres.size(), 1u);
        EXPECT_EQ(spheres[0].x, 1000);
        EXPECT_EQ(spheres[0].y, c.by);
        EXPECT_EQ(spheres[0].z, 2000);
    }
}

TEST_F(BurstStep, BurstCallsAndTheNextPhase) {
    const uint16_t s0 = 0xBEEF;
    h.write16(gv_rand_seed, s0);
    // Why the sweep motion step stops the actor: held (1), the floor ahead more than 200 from
    // home y (2), grounded (1).
    const struct {
        uint32_t flags, floor, ground, swept;
    } stops[] = {{0xFFFFFFFF, 0, 0, 1}, {0xFFFEFFFF, 201, 0, 2}, {0xFFFEFFFF, 0, 1, 1}};
    for (const auto& c : stops) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.floor << " " << c.ground);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(get16(actor + actor_rec::home + 2) + c.floor);
        svc->otherwise[res_check_actor_ground] = c.ground;
        forget();
        spawns.clear();
        emits.clear();
        emits_at.clear();
        spheres.clear();
        h.write16(gv_rand_seed, s0);
        h.write32(actor + actor_rec::flags, c.flags);
        set16(actor + actor_rec::radius, 250);
        run(burst_step);
        ASSERT_EQ(h.calls_to(sweep_motion_step).size(), 1u);
        EXPECT_EQ(h.calls_to(sweep_motion_step)[0].v0, c.swept);
        ASSERT_EQ(spheres.size(), 1u);
        EXPECT_EQ(spheres[0].args[0], actor);
        EXPECT_EQ(static_cast<int32_t>(spheres[0].args[2]), 300);
        EXPECT_EQ(spheres[0].args[3], 0x204u);
        EXPECT_EQ(args_of(res_set_actor_motion_mode, 1), (std::vector<uint32_t>{2}));
        const auto vib = h.calls_to(res_start_vibration);
        ASSERT_EQ(vib.size(), 1u);
        EXPECT_EQ(vib[0].arg(0), 1u);
        EXPECT_EQ(vib[0].arg(1), 240u);
        EXPECT_EQ(vib[0].arg(2), 5u);
        EXPECT_EQ(args_of(res_play_sound), (std::vector<uint32_t>{128, 121}));
        // 32 effects 6 scattered about B, three draws each.
        ASSERT_EQ(spawns.size(), 32u);
        uint16_t s = s0;
        for (const PointCall& p : spawns) {
            EXPECT_EQ(p.args[0], 6u);
            int b[3];
            for (int& v : b) {
                s = seeddraws::advance(s);
                v = s >> 8;
            }
            EXPECT_EQ(p.x, static_cast<int16_t>(1000 + 2 * (b[0] - 128)));
            EXPECT_EQ(p.y, static_cast<int16_t>(-500 + (b[1] - 128)));
            EXPECT_EQ(p.z, static_cast<int16_t>(2000 + 2 * (b[2] - 128)));
        }
        EXPECT_EQ(seed(), seeddraws::advance(s0, 96));
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[0], spheres[0].args[1]) << "the same centre B";
        EXPECT_EQ(emits[0].args[1], 0x800B1CD0u);
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].args[3], 0u);
        EXPECT_EQ(emits[0].args[4], actor + actor_rec::work_vec);
        ASSERT_EQ(emits_at.size(), 2u);
        EXPECT_EQ(emits_at[0].args[1], 0x80141164u);
        EXPECT_EQ(emits_at[1].args[1], 0x80141170u);
        for (const PointCall& e : emits_at) {
            EXPECT_EQ(e.args[0], spheres[0].args[1]);
            EXPECT_EQ(e.y, -500);
        }
        EXPECT_EQ(state(), burst_state);
        EXPECT_EQ(anim(), burst_state);
        EXPECT_EQ(frame(), 800);
        EXPECT_EQ(s16(actor + actor_rec::speed), 280);
        EXPECT_EQ(flags(), 0xFFFEFFFFu);
        EXPECT_EQ(s16(actor + actor_rec::radius), 1);
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(s16(actor + actor_rec::vel + 2 * k), 0);
    }
}

class Airborne : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        record_points(res_spawn_effect, 1, &trail);
        trig(4096, 0);
        put3(actor + actor_rec::pos, 1000, -900, 2000);
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, -300);
        set16(actor + actor_rec::home + 4, 2000);
        set16(actor + actor_rec::range_b, 1000);
        set16(actor + actor_rec::speed, 280);
        h.write8(actor + actor_rec::state, 8);
        set_anim(8, 810);
    }
    void trig(int32_t c, int32_t s) {
        h.stand_in_value(res_cos, static_cast<uint32_t>(c), "res_cos");
        h.stand_in_value(res_sin, static_cast<uint32_t>(s), "res_sin");
    }
    Recorded<PointCall> trail{"the trail effects spawned"};
};

TEST_F(Airborne, StepAlongTheHeadingFromSpeedOverEight) {
    const struct {
        int32_t c, s, speed;
        int32_t dx, dz;
    } cases[] = {{4096, 0, 280, 35, 0}, {0, -4096, 280, 0, -35}, {4096, 0, -280, -35, 0}, {-1, 1, 280, -1, 0},
                 {2896, 2896, 7, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " " << c.s << " " << c.speed);
        trig(c.c, c.s);
        set16(actor + actor_rec::speed, c.speed);
        put3(actor + actor_rec::pos, 1000, -900, 2000);
        set16(actor + actor_rec::heading, -77);
        h.clear_records();
        run(airborne_step);
        EXPECT_EQ(pos(0), 1000 + c.dx);
        EXPECT_EQ(pos(2), 2000 + c.dz);
        const auto p = h.calls_to(res_pick_actor_target);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(p[0].arg(3)), -1);
        EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_cos)[0].arg(0)), -77);
        EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_sin)[0].arg(0)), -77);
    }
}

// The step is taken only when it ends strictly inside the range circle; its trail effect 9
// stands at the new position with y not yet moved.
TEST_F(Airborne, StepOnlyInsideTheRangeCircle) {
    const struct {
        int32_t x, z;
        int16_t range;
        bool taken;
    } cases[] = {
        {1000 + 965, 2000, 1000, false},        // would end at 1000 out: on the circle
        {1000 + 964, 2000, 1000, true},
        {1000 - 1035, 2000, 1000, false},       // ends 1000 out on the other side
        {1000 - 1034, 2000, 1000, true},
        {1000 + 565, 2000 + 800, 1000, false},  // 600, 800: the sum equals range squared
        {1000 + 565, 2000 + 799, 1000, true},
        {1000, 2000, 0, false},
        {1000 - 35, 2000, -1, true},            // range squared 1, the step ends at home
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z << " " << c.range);
        put3(actor + actor_rec::pos, c.x, -900, c.z);
        set16(actor + actor_rec::range_b, c.range);
        trail.clear();
        h.clear_records();
        run(airborne_step);
        const bool expect = c.taken;
        EXPECT_EQ(pos(0), expect ? c.x + 35 : c.x);
        EXPECT_EQ(pos(2), c.z);
        ASSERT_EQ(trail.size(), expect ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_memset).size(), expect ? 1u : 0u);
        if (expect) {
            EXPECT_EQ(trail[0].args[0], 9u);
            EXPECT_EQ(trail[0].x, static_cast<int16_t>(c.x + 35));
            EXPECT_EQ(trail[0].y, -900);
            EXPECT_EQ(trail[0].z, static_cast<int16_t>(c.z));
            EXPECT_EQ(trail[0].pad, 0u);
            const auto m = h.calls_to(res_memset);
            EXPECT_EQ(m[0].arg(1), 0u);
            EXPECT_EQ(m[0].arg(2), 8u);
            EXPECT_NE(m[0].arg(0), trail[0].args[1]) << "the effect gets the copy";
        }
    }
}

TEST_F(Airborne, FallsUnderGravityAndLandsPastHome) {
    put3(actor + actor_rec::pos, 1000, -400, 2000);
    set16(actor + actor_rec::vel + 2, 0);
    h.write32(actor + actor_rec::flags, 0xFFFFFFFF);
    std::vector<int32_t> drops;
    int32_t y = -400;
    for (int i = 0; i < 6; ++i) {
        run(airborne_step);
        drops.push_back(pos(1) - y);
        y = pos(1);
    }
    EXPECT_EQ(drops, (std::vector<int32_t>{0, 1, 3, 5, 7, 8}));
    EXPECT_EQ(s16(actor + actor_rec::vel + 2), 84);
    EXPECT_EQ(state(), 8) << "-376 is still above home y -300";
    // Down to exactly home y: no landing yet; past it: landed at home y.
    put3(actor + actor_rec::pos, 1000, -310, 2000);
    set16(actor + actor_rec::vel + 2, 80);
    forget();
    run(airborne_step);
    EXPECT_EQ(pos(1), -300);
    EXPECT_EQ(state(), 8);
    EXPECT_TRUE(sounds().empty());
    run(airborne_step);
    EXPECT_EQ(pos(1), -300);
    EXPECT_EQ(state(), landing_state);
    EXPECT_EQ(anim(), landing_state);
    EXPECT_EQ(frame(), 700);
    EXPECT_EQ(s16(actor + actor_rec::speed), 320);
    EXPECT_EQ(flags(), 0xFFFEFFFFu);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(s16(actor + actor_rec::vel + 2 * k), 0);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{43}));
}

TEST_F(Airborne, LandingKeepsAnimation7Running) {
    set_anim(7, 733);
    put3(actor + actor_rec::pos, 1000, -250, 2000);
    run(airborne_step);
    EXPECT_EQ(state(), landing_state);
    EXPECT_EQ(anim(), 7);
    EXPECT_EQ(frame(), 733);
}

}  // namespace
