// area11's large actor: its homing movement (the movement step 0x8013EA38, the home test
// 0x8013EABC and the walk home 0x8013EAF4) run through the host's actor library.
#include <cstdint>
#include <vector>

#include "tests/area11/large_fixture.h"
#include "tests/support/export_checks.h"

using namespace area11test;

namespace {

class Homing : public LargeTest {
protected:
    void at(int32_t x, int32_t y, int32_t z) { put3(actor + actor_rec::pos, x, y, z); }
    void home(int16_t x, int16_t y, int16_t z) {
        set16(actor + actor_rec::home, x);
        set16(actor + actor_rec::home + 2, y);
        set16(actor + actor_rec::home + 4, z);
    }
};

TEST_F(Homing, ExportsEachRoutineWithTheReturnPointsOfItsCalls) {
    const ExportedRoutine routines[] = {
        {large_move_step, {0x8013EA60, 0x8013EAAC}},
        {large_at_home, {0x8013EAE4}},
        {large_walk_home, {0x8013EB14, 0x8013EB2C, 0x8013EB34, 0x8013EB3C}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, large_move_step, 0x8013EA3C, large_move_step);
    expect_refused_entry(h, 0x8013EA60, 0x8013EA58, 0x8013EA60);   // the velocity call: plain entry only
    expect_refused_entry(h, large_at_home, 0x8013EAF4, large_at_home);
    expect_refused_entry(h, 0x8013EAE4, large_at_home, 0x8013EAE4);
    expect_refused_entry(h, 0x8013EB14, 0x8013EB10, 0x8013EB14);
    expect_entries_run({0x8013EA60, 0x8013EAAC, 0x8013EB14, 0x8013EB2C, 0x8013EB34, 0x8013EB3C});
    expect_entries_run({0x8013EAE4}, 16);
}

TEST_F(Homing, HomeTestAsksTheRadiusOfFiftyOnTheGroundPlane) {
    struct Case {
        int32_t x, y, z;
        int16_t hx, hz;
        int32_t dx, dz;
    };
    const Case cases[] = {
        {1000, -200, -3000, 1000, -3000, 0, 0},
        {1050, 5000, -3000, 1000, -3000, 50, 0},      // height plays no part
        {10, 0, -20, -5, 20, 15, -40},                // home sign-extended from 16 bits
        {0x20000, 0, 0, 0, 0, 0x20000, 0},            // 32-bit differences
    };
    for (const Case& c : cases) {
        for (uint32_t answer : {0u, 1u, 7u}) {
            SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz << " answer " << answer);
            at(c.x, c.y, c.z);
            home(c.hx, -200, c.hz);
            svc->answer(res_test_within_radius, {answer});
            forget();
            EXPECT_EQ(h.call(large_at_home, {actor}), answer);
            const auto t = svc->of(res_test_within_radius);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(t[0].args[0]), c.dx);
            EXPECT_EQ(static_cast<int32_t>(t[0].args[1]), c.dz);
            EXPECT_EQ(t[0].args[2], 50u);
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
    }
}

TEST_F(Homing, MovementStepAppliesTheVelocityOnlyWhenNoMoveIsRunning) {
    for (int16_t result : {0, 1, -1}) {
        SCOPED_TRACE(result);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 61);   // no step sound
        set16(actor + actor_rec::move_result, result);
        forget();
        h.set_reg(reg::s0, 0x4444);
        h.call(large_move_step, {actor, 0xABCD});
        const auto v = h.calls_to(res_apply_actor_velocity);
        ASSERT_EQ(v.size(), result == 0 ? 1u : 0u);
        if (!v.empty()) {
            EXPECT_EQ(v[0].a[0], actor);
            EXPECT_EQ(v[0].a[1], 0xABCDu) << "a1 as the caller left it";
        }
        EXPECT_TRUE(svc->of(res_play_actor_sound).empty());
        EXPECT_EQ(h.reg(reg::s0), 0x4444u);
    }
}

TEST_F(Homing, StepSoundPlaysOnTheFirstAndTheMiddleFrameOnly) {
    struct Case {
        uint16_t first, last, frame;
        bool sounds;
    };
    const Case cases[] = {
        {10, 20, 10, true}, {10, 20, 15, true}, {10, 20, 11, false}, {10, 20, 14, false}, {10, 20, 16, false},
        {10, 20, 20, false}, {10, 11, 10, true}, {10, 11, 11, false}, {10, 13, 11, true}, {10, 13, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " frame " << c.frame);
        const uint32_t table = svc->anim_table({{c.first, c.last}});
        h.write32(actor + actor_rec::anim_table, table);
        h.write8(actor + actor_rec::anim, 0);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        set16(actor + actor_rec::move_result, 1);
        forget();
        h.call(large_move_step, {actor});
        EXPECT_EQ(sounds(), c.sounds ? std::vector<uint32_t>{0x4B} : std::vector<uint32_t>{});
    }
}

TEST_F(Homing, WalkHomeSteersAtTheRampedSpeedAndArrivesInStateTen) {
    struct Case {
        uint32_t speed;
        int32_t steer_speed;
        uint32_t within;
    };
    const Case cases[] = {{60, 60, 0}, {0x1FFFF, -1, 0}, {0x00018000, -0x8000, 1}, {45, 45, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.speed << " within " << c.within);
        put(large_walk, 2, 61);
        home(-1000, -200, 3000);
        set16(actor + actor_rec::move_result, 0);
        svc->answer(res_ramp_actor_speed, {c.speed});
        svc->answer(res_test_within_radius, {c.within});
        forget();
        EXPECT_EQ(h.call(large_walk_home, {actor}), 10u) << "10 either way";
        EXPECT_EQ(calls_among({res_ramp_actor_speed, res_steer_actor_to_point, large_move_step,
                               res_apply_actor_velocity, large_at_home}),
                  (std::vector<uint32_t>{res_ramp_actor_speed, res_steer_actor_to_point, large_move_step,
                                         res_apply_actor_velocity, large_at_home}));
        const auto ramp = svc->of(res_ramp_actor_speed)[0];
        EXPECT_EQ(ramp.args[1], 60u);
        EXPECT_EQ(ramp.args[2], 0u);
        EXPECT_EQ(ramp.args[3], 0u);
        const auto steer = h.calls_to(res_steer_actor_to_point)[0];
        EXPECT_EQ(static_cast<int32_t>(steer.a[1]), -1000);
        EXPECT_EQ(steer.a[2], 3000u);
        EXPECT_EQ(static_cast<int32_t>(steer.a[3]), c.steer_speed);
        EXPECT_EQ(h.calls_to(res_apply_actor_velocity)[0].a[1], steer.a[1]) << "the steering's a1 left over";
        EXPECT_EQ(state(), c.within ? large_finish : large_walk);
        EXPECT_EQ(anim(), 2u) << "the animation is not changed here";
        EXPECT_EQ(frame(), 61u);
    }
}

}  // namespace
