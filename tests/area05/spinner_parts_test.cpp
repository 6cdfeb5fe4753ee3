// The challenge object's routines below its update routine: the sphere, the touch, the
// frame's sphere by state, the start of the spin, the effect burst with its seed draws and
// the idle motion, each called alone, and their bodies resumed at their return points.
#include <cstdint>
#include <vector>

#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/spinner_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area05;

namespace area05test {
namespace {

constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerZ = gv_player + actor_rec::pos + 8;

class SpinnerParts : public SpinnerTest {
protected:
    void work(int16_t x, int16_t z) {
        set16(actor + actor_rec::work_vec, x);
        set16(actor + actor_rec::work_vec + 4, z);
    }
    // The last sphere made: {x, y, z}, radius, class words.
    const ActorService::Sphere& sphere() { return svc->spheres.back(); }
};

TEST_F(SpinnerParts, ExportsEachRoutineWithItsReturnPoints) {
    expect_exports(*module, {level_above_400, {}});
    expect_exports(*module, {level_above_1600, {}});
    expect_exports(*module, {spinner_sphere, {0x8013D4B4}});
    expect_exports(*module, {spinner_touch, {0x8013D4E0, 0x8013D50C}});
    expect_exports(*module, {spinner_sphere_step, {0x8013D5C8, 0x8013D5D8, 0x8013D5F8}});
    expect_exports(*module, {spinner_start_spin, {0x8013D634, 0x8013D640, 0x8013D64C}});
    expect_exports(*module, {spinner_burst, {0x8013D720, 0x8013D770}});
    expect_exports(*module, {spinner_idle, {0x8013D838, 0x8013D844, 0x8013D850, 0x8013D870, 0x8013D890, 0x8013D89C}});
}

// The sphere lies dist units from the object against work_vec, in 16-bit coordinates from the
// low halves of the position; the class words go on the stack sign-extended from 16 bits.
TEST_F(SpinnerParts, SphereLiesAgainstTheWorkVectorInSixteenBitCoordinates) {
    struct Case {
        int32_t x, y, z;
        int16_t wx, wz;
        uint32_t dist, a, b;
        int32_t sx, sy, sz;
        uint32_t stack_a, stack_b;
    };
    const Case cases[] = {
        {1000, -50, 2000, 4096, 0, 0, 0xB01, 0x200, 1000, -50, 2000, 0xB01, 0x200},
        {1000, -50, 2000, 4096, 0, 50, 1, 0x203, 950, -50, 2000, 1, 0x203},
        {1000, -50, 2000, -2896, 2896, 50, 1, 0x203, 1036, -50, 1965, 1, 0x203},    // the shift rounds down
        {0x12345, 0x10005, -1, 0, 0, 0, 0x10B01, 0xC000, 0x2345, 5, -1, 0xB01, 0xFFFFC000},
        {0x7FF0, 0, -0x7FF0, -4096, 4096, 0x20, 0, 0, -0x7FF0, 0, 0x7FF0, 0, 0},  // 0x8010 wraps to -0x7FF0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sx);
        forget();
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(c.x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(c.z));
        work(c.wx, c.wz);
        h.call(spinner_sphere, {actor, c.dist, c.a, c.b});
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(sphere().radius, 200);
        EXPECT_EQ(sphere().at, (ActorService::Point{c.sx, c.sy, c.sz}));
        const auto call = svc->of(res_actor_add_sphere).at(0);
        EXPECT_EQ(call.args[5], c.stack_a);
        EXPECT_EQ(call.args[6], c.stack_b);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), sphere().body) << "the body is kept";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SpinnerParts, TouchStartsTheReactionOnlyOnContactSix) {
    for (bool touched : {false, true}) {
        SCOPED_TRACE(touched);
        forget();
        h.write8(actor + actor_rec::state, 1);
        anim(0, 5);
        set16(actor + actor_rec::move_result, 9);
        const uint32_t body = 0x801D0400;
        h.write32(actor + actor_rec::sphere, body);
        svc->touching.clear();
        if (touched) svc->touching.insert(body);
        h.call(spinner_touch, {actor});
        EXPECT_EQ(state(), touched ? 2 : 1);
        EXPECT_EQ(anim_no(), touched ? 1 : 0);
        EXPECT_EQ(frame(), touched ? kReactFirst : 5);
        EXPECT_EQ(get16(actor + actor_rec::move_result), touched ? 0 : 9);
        EXPECT_EQ(calls(res_enter_actor_state), touched ? 1u : 0u);
    }
}

// The frame's sphere by state, overcome mark, the player near and the animation frame.
TEST_F(SpinnerParts, SphereStepBuildsTheSphereTheStateAsksFor) {
    enum Kind { None, Body, Strike };
    struct Case {
        uint8_t state;
        bool overcome;
        uint32_t near;
        uint8_t anim;
        uint16_t frame;
        Kind kind;
        bool touch_check;
    };
    const Case cases[] = {
        {1, false, 1, 0, 3, Body, true},
        {1, false, 0, 0, 3, None, true},         // the player is away
        {1, true, 1, 0, 3, None, false},         // overcome: nothing at all
        {0, false, 0, 0, 3, Body, false},
        {2, false, 0, 1, 30, Body, false},
        {3, false, 0, 3, 70, Body, false},
        {4, false, 0, 3, 70, Body, false},
        {6, false, 0, 3, 70, Body, false},
        {7, false, 0, 0, 0, None, false},
        {10, false, 0, 0, 0, None, false},
        {11, false, 0, 0, 0, Body, false},
        {255, false, 0, 0, 0, Body, false},
        {3, true, 0, 3, 70, None, false},
        {5, false, 0, 2, kStrikeFirst + 2, Strike, false},
        {5, false, 0, 2, kStrikeFirst + 1, None, false},
        {5, false, 0, 2, kStrikeFirst + 3, None, false},
        {5, true, 0, 2, kStrikeFirst + 2, None, false},
    };
    work(4096, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " frame " << c.frame);
        forget();
        svc->answers.clear();
        svc->otherwise[res_test_player_near] = c.near;
        h.write8(actor + actor_rec::state, c.state);
        h.write32(actor + actor_rec::flags, kSetUp | (c.overcome ? kOvercome : 0));
        anim(c.anim, c.frame);
        h.call(spinner_sphere_step, {actor});
        EXPECT_EQ(calls(spinner_touch), c.touch_check ? 1u : 0u);
        if (c.touch_check) {
            const auto near = svc->of(res_test_player_near);
            ASSERT_EQ(near.size(), 1u);
            EXPECT_EQ(near[0].args[0], 1000u);
            EXPECT_EQ(near[0].args[1], 2000u);
            EXPECT_EQ(near[0].args[2], 1024u);
        }
        switch (c.kind) {
        case None:
            EXPECT_TRUE(svc->spheres.empty());
            break;
        case Body:
            ASSERT_EQ(svc->spheres.size(), 1u);
            EXPECT_EQ(sphere().at, (ActorService::Point{1000, -50, 2000}));
            EXPECT_EQ(sphere().class_a, 0xB01);
            EXPECT_EQ(sphere().class_b, 0x200);
            break;
        case Strike:
            ASSERT_EQ(svc->spheres.size(), 1u);
            EXPECT_EQ(sphere().at, (ActorService::Point{950, -50, 2000}));
            EXPECT_EQ(sphere().class_a, 1);
            EXPECT_EQ(sphere().class_b, 0x203);
            break;
        }
    }
}

// The touch in state 1 is the contact of the sphere built before: the same call then builds
// the new one even though the object has just gone to state 2.
TEST_F(SpinnerParts, SphereStepBuildsTheSphereAfterTheTouchOfTheLastOne) {
    svc->otherwise[res_test_player_near] = 1;
    h.call(spinner_sphere_step, {actor});
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(state(), 1);
    svc->touching.insert(svc->spheres[0].body);
    h.call(spinner_sphere_step, {actor});
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(svc->spheres.size(), 2u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres[1].body);
}

TEST_F(SpinnerParts, StartSpinEntersStateSevenWithSoundAndTwelveFrames) {
    anim(2, 60);
    set16(actor + actor_rec::move_result, 3);
    h.call(spinner_start_spin, {actor});
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(anim_no(), 0);
    EXPECT_EQ(frame(), kIdleFirst);
    EXPECT_EQ(routines_of({res_enter_actor_state, res_play_actor_sound, res_run_actor_timer}),
              (std::vector<uint32_t>{res_enter_actor_state, res_play_actor_sound, res_run_actor_timer}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{154}));
    EXPECT_EQ(timers(), (std::vector<uint32_t>{12}));
    EXPECT_EQ(count(), 12);
    EXPECT_EQ(get16(actor + actor_rec::move_result), 0);
}

// Each burst makes four groups, each point from two fresh draws of gv_rand_seed; the
// definition effect follows with a non-zero flag on even frames only.
TEST_F(SpinnerParts, BurstSpawnsFourGroupsFromEightDrawsAndEmitsOnEvenFrames) {
    struct Case {
        uint32_t flag;
        uint32_t frame_count;
        bool emits;
    };
    const Case cases[] = {{0, 6, false}, {0, 7, false}, {1, 6, true}, {1, 7, false}, {0x100, 0, true}};
    h.write32(actor + actor_rec::pos, 0x12345);
    h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(-50));
    h.write32(actor + actor_rec::pos + 8, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.frame_count);
        forget();
        const uint16_t start = 0x3A7C;
        h.write16(kSeed, start);
        h.write32(kFrameCount, c.frame_count);
        h.call(spinner_burst, {actor, c.flag});
        const auto groups = svc->stage->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), 4u);
        uint16_t s = start;
        for (const auto& g : groups) {
            s = seeddraws::advance(s);
            const int dx = ((s >> 8) - 128) / 2;
            s = seeddraws::advance(s);
            const int dz = ((s >> 8) - 128) / 2;
            EXPECT_EQ(g.args[0], 0xCAu);
            EXPECT_EQ(g.args[2], effect_group_params);
            EXPECT_EQ(g.args[3], 0u);
            EXPECT_EQ(g.points.at(0), (StageService::Point{0x2345 + dx, -50, 2000 + dz}));
        }
        EXPECT_EQ(h.read16(kSeed), seeddraws::advance(start, 8));
        const auto emits = svc->stage->of(res_emit_effect_at);
        ASSERT_EQ(emits.size(), c.emits ? 1u : 0u);
        if (c.emits) {
            EXPECT_EQ(emits[0].args[1], spinner_emit_def);
            EXPECT_EQ(emits[0].points.at(0), (StageService::Point{0x2345, -50, 2000}));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The offsets are halved toward zero, symmetric around the object.
TEST_F(SpinnerParts, BurstOffsetsAreHalvedTowardZero) {
    struct Case {
        uint8_t high;              // bits 8-15 of the first draw
        int dx;
    };
    const Case cases[] = {{0x00, -64}, {0x7E, -1}, {0x7F, 0}, {0x80, 0}, {0x81, 0}, {0x82, 1}, {0xFF, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.high));
        forget();
        h.write16(kSeed, seeddraws::rewind(static_cast<uint16_t>(c.high << 8 | 0x35), 1));
        h.call(spinner_burst, {actor, 0});
        EXPECT_EQ(svc->stage->of(res_spawn_effect_group).at(0).points.at(0).x, 1000 + c.dx);
    }
}

// The idle motion by the player's squared distance S from home against the guard distance
// squared G and the margin 1600.
TEST_F(SpinnerParts, IdleMotionRunsNearFastAndWalksHomeWhenFar) {
    enum Branch { Near, Still, Far };
    struct Case {
        int16_t guard;
        int32_t dx, dz;            // the player from home
        Branch branch;
    };
    const Case cases[] = {
        {500, 100, 0, Near},
        {500, 300, -399, Near},    // S = 249201 < 250000
        {500, 300, 400, Far},      // S = G
        {500, -600, 0, Far},
        {30, 40, 0, Still},        // S = 1600: within the margin
        {30, 24, -32, Still},
        {30, 41, 0, Far},          // S = 1681
        {0, 0, 0, Still},
        {-500, 100, 0, Near},      // the guard is squared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.guard << " " << c.dx << " " << c.dz);
        forget();
        set16(actor + actor_rec::range_b, c.guard);
        h.write32(kPlayerX, static_cast<uint32_t>(1000 + c.dx));
        h.write32(kPlayerZ, static_cast<uint32_t>(2000 + c.dz));
        anim(0, 4);
        h.call(spinner_idle, {actor});
        EXPECT_EQ(frame(), c.branch == Near ? 7 : 4);
        EXPECT_EQ(calls(res_adjust_actor_motion), c.branch == Near ? 1u : 0u);
        EXPECT_EQ(calls(res_ramp_actor_speed), c.branch == Far ? 1u : 0u);
        EXPECT_EQ(calls(res_apply_actor_accel), c.branch == Still ? 0u : 1u);
        if (c.branch == Near) {
            EXPECT_EQ(args(res_adjust_actor_motion, 1), (std::vector<uint32_t>{19}));
        }
        if (c.branch != Still) {
            EXPECT_EQ(args(res_apply_actor_accel, 1), (std::vector<uint32_t>{64}));
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Near home the frame runs 3 ahead and wraps to the first frame with sound 187 from the last
// frame on.
TEST_F(SpinnerParts, IdleMotionNearWrapsTheFastFramesWithASound) {
    struct Case {
        uint16_t before, after;
        bool sound;
    };
    const Case cases[] = {{10, 13, false}, {16, 19, false}, {17, kIdleFirst, true}, {19, kIdleFirst, true},
                          {25, kIdleFirst, true}, {0xFFFE, 1, false}};   // the sum wraps in 16 bits
    set16(actor + actor_rec::range_b, 500);
    h.write32(kPlayerX, 1000);
    h.write32(kPlayerZ, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        forget();
        anim(0, c.before);
        h.call(spinner_idle, {actor});
        EXPECT_EQ(frame(), c.after);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{187} : std::vector<uint32_t>{});
        EXPECT_EQ(calls(res_adjust_actor_motion), 1u);
    }
}

// Far from home: the ramped speed (its low half, sign-extended) and home x, 0, home z go to
// res_move_actor_toward.
TEST_F(SpinnerParts, IdleMotionWalksHomeAtTheRampedSpeed) {
    struct Case {
        uint32_t ramp;
        uint32_t speed;
    };
    const Case cases[] = {{40, 40}, {0x00012345, 0x2345}, {0x0000FFFF, 0xFFFFFFFF}, {0x7FFF, 0x7FFF}, {0x8000, 0xFFFF8000}};
    set16(actor + actor_rec::range_b, 100);
    h.write32(kPlayerX, 5000);
    h.write32(kPlayerZ, 2000);
    set16(actor + actor_rec::home, -300);
    set16(actor + actor_rec::home + 4, 0x7000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ramp);
        forget();
        svc->answers.clear();
        svc->answer(res_ramp_actor_speed, {c.ramp});
        anim(0, 4);
        h.call(spinner_idle, {actor});
        const auto ramp = svc->of(res_ramp_actor_speed).at(0);
        EXPECT_EQ((std::vector<uint32_t>{ramp.args[1], ramp.args[2], ramp.args[3]}), (std::vector<uint32_t>{40, 2, 0}));
        const auto move = svc->of(res_move_actor_toward).at(0);
        EXPECT_EQ(move.args[1], static_cast<uint32_t>(-300));
        EXPECT_EQ(move.args[2], 0u);
        EXPECT_EQ(move.args[3], 0x7000u);
        EXPECT_EQ(move.args[4], c.speed);
        EXPECT_EQ(routines_of({res_ramp_actor_speed, res_move_actor_toward, res_apply_actor_accel}),
                  (std::vector<uint32_t>{res_ramp_actor_speed, res_move_actor_toward, res_apply_actor_accel}));
    }
}

// On the walk home the animation restarts on the last frame - 1 at a 1-in-16 draw: bits 8-11
// of the seed's next value all 0. Other frames leave the seed alone.
TEST_F(SpinnerParts, IdleMotionRestartsTheWalkAtOneDrawInSixteen) {
    struct Case {
        uint16_t frame;
        uint16_t next_seed;        // the draw made on the frame last - 1
        bool draws;
        uint16_t after;
    };
    const Case cases[] = {
        {kIdleLast - 1, 0x00FF, true, kIdleFirst},
        {kIdleLast - 1, 0xF0AB, true, kIdleFirst},    // bits 12-15 do not count
        {kIdleLast - 1, 0x0100, true, kIdleLast - 1},
        {kIdleLast - 1, 0x0800, true, kIdleLast - 1},
        {kIdleLast - 2, 0x00FF, false, kIdleLast - 2},
        {kIdleLast, 0x00FF, false, kIdleLast},
    };
    set16(actor + actor_rec::range_b, 100);
    h.write32(kPlayerX, 5000);
    h.write32(kPlayerZ, 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.next_seed);
        forget();
        const uint16_t seed = seeddraws::rewind(c.next_seed, 1);
        h.write16(kSeed, seed);
        anim(0, c.frame);
        h.call(spinner_idle, {actor});
        EXPECT_EQ(frame(), c.after);
        EXPECT_EQ(h.read16(kSeed), c.draws ? c.next_seed : seed);
    }
}

// ---- the bodies ----

TEST_F(SpinnerParts, BodiesRefuseTheirStartsAndThePlainOnlyBlocks) {
    expect_refused(0x8013D4B4, spinner_sphere, 0x8013D4B4);
    expect_refused(0x8013D4E0, spinner_touch, 0x8013D4E0);
    expect_refused(0x8013D5C8, spinner_sphere_step, 0x8013D5C8);
    for (uint32_t pc : {0x8013D548u, 0x8013D588u, 0x8013D5C0u}) expect_refused(0x8013D5F8, pc, 0x8013D5C8);
    expect_refused(0x8013D634, spinner_start_spin, 0x8013D634);
    expect_refused(0x8013D720, spinner_burst, 0x8013D720);
    expect_refused(0x8013D770, 0x8013D724, 0x8013D720);          // no block start
    expect_refused(0x8013D838, spinner_idle, 0x8013D838);
    for (uint32_t pc : {0x8013D7F8u, 0x8013D858u, 0x8013D860u}) expect_refused(0x8013D89C, pc, 0x8013D838);
}

TEST_F(SpinnerParts, TouchResumesAfterTheContactQuery) {
    for (uint32_t v0 : {5u, 6u}) {
        SCOPED_TRACE(v0);
        forget();
        h.write8(actor + actor_rec::state, 1);
        anim(0, 5);
        h.set_reg(reg::v0, v0);
        resume(0x8013D4E0, 24, 20);
        EXPECT_EQ(state(), v0 == 6 ? 2 : 1);
        EXPECT_EQ(frame(), v0 == 6 ? kReactFirst : 5);
        EXPECT_EQ(calls(res_enter_actor_state), v0 == 6 ? 1u : 0u);
    }
}

TEST_F(SpinnerParts, SphereStepResumesAfterThePlayerTest) {
    for (uint32_t v0 : {0u, 1u, 0x80000000u}) {
        SCOPED_TRACE(v0);
        forget();
        h.set_reg(reg::v0, v0);
        resume(0x8013D5D8, 24, 20);
        const auto made = svc->of(res_actor_add_sphere);
        ASSERT_EQ(made.size(), v0 ? 1u : 0u);
        if (v0) {
            EXPECT_EQ(sphere().class_a, 0xB01);
        }
    }
}

// Resumed after a spawn the burst makes the spawns s0 still counts, then the emit test.
TEST_F(SpinnerParts, BurstResumesWithTheSpawnsLeftAndItsFlag) {
    struct Case {
        uint32_t left, flag, frame_count;
        size_t spawns, emits;
    };
    const Case cases[] = {{0, 0, 6, 0, 0}, {2, 0, 6, 2, 0}, {0, 1, 6, 0, 1}, {0, 1, 7, 0, 0}, {3, 1, 8, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.flag << " " << c.frame_count);
        forget();
        h.write32(kFrameCount, c.frame_count);
        h.set_reg(reg::s1, 0x800B0000);
        h.set_reg(reg::s2, actor);
        h.set_reg(reg::s3, 0x80140000);
        h.set_reg(reg::s4, c.flag);
        const uint32_t sp = kDefaultStackTop - 48;
        h.set_stack_top(sp);
        h.write32(sp + 44, kReturnSentinel);
        h.set_reg(reg::s0, c.left);
        h.call(0x8013D720);
        h.set_stack_top(kDefaultStackTop);
        EXPECT_EQ(svc->stage->of(res_spawn_effect_group).size(), c.spawns);
        EXPECT_EQ(svc->stage->of(res_emit_effect_at).size(), c.emits);
    }
}

TEST_F(SpinnerParts, IdleMotionResumesAtItsReturnPoints) {
    // after the ramp: the walk with the speed the ramp answered
    h.set_reg(reg::v0, 0x12345);
    resume(0x8013D870, 32, 28);
    EXPECT_EQ(svc->of(res_move_actor_toward).at(0).args[4], 0x2345u);
    EXPECT_EQ(calls(res_apply_actor_accel), 1u);
    // after the near branch's sound: the motion and the acceleration
    forget();
    resume(0x8013D838, 32, 28);
    EXPECT_EQ(routines_of({res_adjust_actor_motion, res_apply_actor_accel}),
              (std::vector<uint32_t>{res_adjust_actor_motion, res_apply_actor_accel}));
    // after the near branch's acceleration: nothing more
    forget();
    resume(0x8013D850, 32, 28);
    EXPECT_TRUE(svc->calls.empty());
    // after the walk's acceleration, the restart draw
    forget();
    anim(0, kIdleLast - 1);
    h.write16(kSeed, seeddraws::rewind(0x0005, 1));
    resume(0x8013D89C, 32, 28);
    EXPECT_EQ(frame(), kIdleFirst);
}

TEST_F(SpinnerParts, StartSpinResumesAfterEachCall) {
    resume(0x8013D634, 24, 20);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{154}));
    EXPECT_EQ(timers(), (std::vector<uint32_t>{12}));
    forget();
    set16(actor + actor_rec::move_result, 4);
    resume(0x8013D64C, 24, 20);
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_EQ(get16(actor + actor_rec::move_result), 0);
}

}  // namespace
}  // namespace area05test
