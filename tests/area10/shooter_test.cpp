// area10's stationary shooter: the set-up frame, each state's steps and exits, the event
// check, the hit handler (hurt or destroyed), the wreck entry and blast, the firing cue and
// the front contact sphere; the state table's words read at run time.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area10/area10_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area10;

namespace {

constexpr uint32_t kSetUp = 8;
constexpr uint32_t kBody = 0x80165000;          // a body in contact

class Shooter : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        area10test::write_shooter_table(h);
        anims = svc->anim_table({{1, 4}, {10, 14}, {20, 23}});
    }
    // The shooter in slot 2 in `st`, set up unless `fresh`, at (1000, -50, 2000) facing +x.
    void place(uint8_t st = 1, bool fresh = false) {
        ActorService::Placement p;
        p.state = st;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        p.x = 1000;
        p.y = -50;
        p.z = 2000;
        actor = svc->place(2, shooter_root, p);
        set16(actor + actor_rec::radius, 200);
        vec(4096, 0, 0);
        h.write8(actor + actor_rec::hit_timer, 20);
    }
    void vec(int16_t x, int16_t y, int16_t z) {
        set16(actor + actor_rec::work_vec, x);
        set16(actor + actor_rec::work_vec + 2, y);
        set16(actor + actor_rec::work_vec + 4, z);
    }
    void anim(uint8_t n, uint16_t frame) {
        h.write8(actor + actor_rec::anim, n);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    // A hit of kind 0xB from the body with id 5 at (bx, by, bz).
    void hit(int32_t bx = 1100, int32_t by = -300, int32_t bz = 1900) {
        svc->stage->named_bodies[5] = kBody;
        put3(kBody + body_rec::pos, bx, by, bz);
        h.write32(actor + actor_rec::link, 0xB0000005u);
    }
    uint32_t update() { return h.call(shooter_root, {actor}); }
    uint32_t signal() { return h.read32(area10_fire_signal); }
};

TEST_F(Shooter, ExportsItsUnitsWithTheirEntries) {
    expect_exports(*module, {shooter_root, {0x8013FBF0, 0x8013FC04, 0x8013FC38, 0x8013FC40, 0x8013FC7C, 0x8013FC84, 0x8013FC94,
                                            0x8013FCB4, 0x8013FCD4, 0x8013FCDC, 0x8013FD18, 0x8013FD40, 0x8013FD48, 0x8013FDB8,
                                            0x8013FE98, 0x8013FEE8, 0x8013FC74, 0x8013FD10, 0x8013FDC0, 0x8013FCCC, 0x8013FEA0}});
    expect_exports(*module, {shooter_event_check, {0x8013FB68}});
    expect_exports(*module, {shooter_take_hit, {0x8013FA84, 0x8013FA94, 0x8013FAD8, 0x8013FAE4, 0x8013FB20, 0x8013FB28}});
    expect_exports(*module, {shooter_enter_wreck, {0x8013F9B4, 0x8013F9C4}});
    expect_exports(*module, {shooter_blast, {0x8013FA18, 0x8013FA24, 0x8013FA30, 0x8013FA3C}});
    expect_exports(*module, {shooter_fire_cue, {0x8013F944, 0x8013F958, 0x8013F974}});
    expect_exports(*module, {shooter_sphere_step, {0x8013F7D4, 0x8013F864}});
}

TEST_F(Shooter, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x8013FBF0, shooter_root, 0x8013FBF0},      // the plain start: the plain entry's alone
        {shooter_root, 0x8013FB68, shooter_root},      // the event check's return point
        {0x8013FA84, shooter_take_hit, 0x8013FA84},
        {shooter_take_hit, 0x8013FBF0, shooter_take_hit},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

// The first call: set-up, begin-frame, event check, state 1 (armed at once here) and the sphere.
TEST_F(Shooter, TheFirstCallSetsUpAndRunsTheWholeFrame) {
    place(0, true);
    h.write8(actor + actor_rec::index + 0, 0xFE);           // +0xCB: the spawn parameter
    h.write32(actor + actor_rec::flags, 0x00001001u);
    h.write32(area10_fire_signal, 7);
    h.write8(actor + actor_rec::work_de, 9);
    h.set_reg(reg::s0, 0x5050);
    update();
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 22);
    EXPECT_EQ(get16(actor + actor_rec::radius), 200);
    EXPECT_EQ(get16(actor + actor_rec::height), 400);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 10u);
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 0);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 20u);
    EXPECT_EQ(flags(), 0x00002009u);
    EXPECT_EQ(h.read32(actor + actor_rec::attach), svc->attach_base);
    expect_calls(h.calls_to(res_attach_actor_object), {{res_attach_actor_object, {actor, 1, 1}}});
    expect_calls(h.calls_to(res_spawn_object), {{res_spawn_object, {59, 0, 0xFFFFFFFE}}});
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {actor, 200}}});
    EXPECT_EQ(h.call_sequence(),
              (std::vector<uint32_t>{res_attach_actor_object, res_spawn_object, res_actor_begin_frame, shooter_event_check,
                                     res_step_actor_anim, shooter_take_hit, res_run_actor_timer, res_test_player_near_point,
                                     shooter_sphere_step, res_actor_sphere_contact, res_actor_add_sphere}));
    EXPECT_EQ(state(), 4u) << "countdown never armed (0) and no player near: armed";
    EXPECT_EQ(signal(), 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::work_de), 0u) << "the set-up's cooldown 0: a sphere at once";
}

// Idle: a hit, a running countdown or the player test each keep it idle.
TEST_F(Shooter, IdleArmsOnlyWhenCountdownAndPlayerTestAllowIt) {
    struct Case { bool hit; uint8_t countdown; uint32_t near; uint8_t st; bool asked_near; };
    const Case cases[] = {
        {false, 0, 0, 4, true}, {false, 2, 0, 1, false}, {false, 1, 0, 4, true}, {false, 0, 1, 1, true}, {true, 0, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit << " " << int(c.countdown) << " " << c.near);
        forget();
        place(1);
        if (c.hit) hit();
        h.write8(actor + actor_rec::hit_count, c.countdown);
        svc->answer(res_test_player_near_point, {c.near});
        h.write32(area10_fire_signal, 3);
        update();
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(signal(), c.st == 4 ? 0u : 3u);
        const auto near = h.calls_to(res_test_player_near_point);
        ASSERT_EQ(near.size(), c.asked_near ? 1u : 0u);
        if (c.asked_near) {
            EXPECT_EQ(near[0].arg(1), 1000u);
            EXPECT_EQ(static_cast<int32_t>(near[0].arg(2)), -50);
            EXPECT_EQ(near[0].arg(3), 2000u);
            EXPECT_EQ(h.read32(kDefaultStackTop - 40 + 16), 3072u);
        }
        svc->answers.clear();
    }
}

TEST_F(Shooter, ArmedFiresOnTheSignal) {
    struct Case { bool hit; uint32_t sig; uint8_t st; };
    const Case cases[] = {{false, 0, 4}, {false, 1, 2}, {false, 0x80000000u, 2}, {true, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sig);
        forget();
        place(4);
        if (c.hit) hit();
        h.write8(actor + actor_rec::timer, 9);
        h.write32(area10_fire_signal, c.sig);
        update();
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(signal(), c.sig) << "the signal is not changed";
        if (c.st == 2) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 1u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
            EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
        }
    }
}

// Firing: the cue gets the offset after the step minus 1; the third end of the loop rests.
TEST_F(Shooter, FiringCuesEachFrameAndRestsAfterTheThirdLoop) {
    struct Case { uint16_t frame; uint8_t loops; int32_t n; uint8_t st, loops_after; bool rests; };
    const Case cases[] = {
        {10, 0, 0, 2, 0, false},     // stepped to 11: the shot frame
        {12, 0, 2, 2, 0, false},
        {13, 0, 3, 2, 1, false},     // stepped onto the last frame 14
        {14, 1, 3, 2, 2, false},     // at the last: not stepped further
        {14, 2, 3, 1, 3, true},
        {9, 0, -1, 2, 0, false},     // below the first: stepped to 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        forget();
        place(2);
        anim(1, c.frame);
        h.write8(actor + actor_rec::timer, c.loops);
        update();
        const auto cue = h.calls_to(shooter_fire_cue);
        ASSERT_EQ(cue.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(cue[0].arg(1)), c.n);
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.loops_after);
        if (c.rests) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 1u);
            expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 90}}});
        }
    }
}

// A hit in the firing state comes after that frame's cue (the shot still leaves).
TEST_F(Shooter, AHitWhileFiringComesAfterTheCue) {
    place(2);
    anim(1, 10);
    hit();
    update();
    EXPECT_EQ(state(), 5u);
    ASSERT_EQ(svc->of(res_actor_emit_particles).size(), 1u);
    const auto seq = h.call_sequence();
    const auto cue = std::find(seq.begin(), seq.end(), shooter_fire_cue);
    const auto handler = std::find(seq.begin(), seq.end(), shooter_take_hit);
    EXPECT_LT(cue - seq.begin(), handler - seq.begin());
}

TEST_F(Shooter, TheFiringCueShootsOnOffset0AndReportsOnOffset2) {
    struct Case { int32_t n; size_t sounds, shots; };
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 0}, Case{-1, 0, 0}, Case{1, 0, 0}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.n);
        forget();
        place(2);
        h.call(shooter_fire_cue, {actor, static_cast<uint32_t>(c.n)});
        EXPECT_EQ(sounds_of(*svc, actor, 88), c.sounds);
        EXPECT_EQ(svc->of(res_actor_emit_particles).size(), c.shots);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The muzzle 45/512 of the facing vector ahead and 190 up; the velocity / 32 toward zero.
TEST_F(Shooter, TheShotLeavesTheMuzzleAlongTheFacingVector) {
    struct Case { int16_t vx, vy, vz; ActorService::Point muzzle, speed; };
    const Case cases[] = {
        {4096, 0, 0, {1360, -240, 2000}, {128, 0, 0}},
        {-4096, 31, -33, {640, -240, 1997}, {-128, 0, -1}},
        {-31, -32, 4095, {997, -240, 2359}, {0, -1, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        forget();
        place(2);
        vec(c.vx, c.vy, c.vz);
        h.call(shooter_fire_cue, {actor, 0});
        const auto shots = svc->of(res_actor_emit_particles);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].args[1], actor);
        EXPECT_EQ(shots[0].args[2], 1u);
        EXPECT_EQ(shots[0].points[0], c.muzzle);
        EXPECT_EQ(shots[0].points[1], c.speed);
    }
}

// The wreck smokes on frames 0..4 of every 40, three draws from gv_rand_seed2 a puff.
TEST_F(Shooter, AWreckSmokesOnFiveFramesOfForty) {
    struct Case { uint32_t frame; bool puff; };
    for (const Case& c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{39, false}, Case{40, true}, Case{0xFFFFFFFF, false}}) {
        SCOPED_TRACE(c.frame);
        forget();
        place(3);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        h.write16(actor + actor_rec::aux_count, 0);
        h.write16(gv_rand_seed2, 0x1234);
        update();
        EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
        EXPECT_EQ(state(), 3u);
        const auto puffs = svc->effects->spawned;   // a copy: the record is cleared below
        ASSERT_EQ(puffs.size(), c.puff ? 1u : 0u);
        svc->effects->spawned.clear();
        EXPECT_TRUE(svc->spheres.empty()) << "no sphere for a wreck";
        if (!c.puff) continue;
        const uint16_t s1 = seeddraws::advance(0x1234), s2 = seeddraws::advance(s1), s3 = seeddraws::advance(s2);
        EXPECT_EQ(h.read16(gv_rand_seed2), s3);
        const int x = 1000 + 2 * ((s1 >> 8) - 128), y = -50 - 100 - (s2 >> 8), z = 2000 + 2 * ((s3 >> 8) - 128);
        EXPECT_EQ(puffs[0], (EffectService::Effect{7, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0}));
    }
}

TEST_F(Shooter, HurtReturnsToIdleOnceItsAnimationIsOver) {
    for (uint16_t frame : {22, 23, 24}) {
        SCOPED_TRACE(frame);
        forget();
        place(5);
        anim(2, frame);
        hit();
        update();
        EXPECT_EQ(state(), frame >= 23 ? 1u : 5u);
        EXPECT_TRUE(h.calls_to(shooter_take_hit).empty()) << "no hits handled while hurt";
        EXPECT_TRUE(h.calls_to(res_step_actor_anim).empty());
        if (frame >= 23) {
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 1u);
        }
    }
}

// States outside 1..5 and a table word that is no case: the event check and the sphere still
// run, or the routine leaves through the word.
TEST_F(Shooter, AStateOutsideTheTableRunsOnlyTheEventCheckAndTheSphere) {
    for (uint8_t st : {0, 6, 255}) {
        SCOPED_TRACE(int(st));
        forget();
        place(st);
        update();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, shooter_event_check, shooter_sphere_step,
                                                             res_actor_sphere_contact, res_actor_add_sphere}));
    }
    forget();
    place(1);
    h.write32(area10_shooter_state_table, 0x80170000);
    h.ends_run_at(0x80170000, "other_code");
    update();
    EXPECT_EQ(h.calls_to(0x80170000).size(), 1u);
}

TEST_F(Shooter, EventFourWrecksTheShooterAndIsCleared) {
    struct Case { uint8_t event, st; uint8_t event_after; };
    for (const Case& c : {Case{4, 3, 0}, Case{3, 1, 3}, Case{5, 1, 5}, Case{0, 1, 0}}) {
        SCOPED_TRACE(int(c.event));
        forget();
        place(1);
        h.write8(actor + actor_rec::hit_count, 5);           // idle stays idle
        h.write8(actor + actor_rec::event, c.event);
        update();
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(h.read8(actor + actor_rec::event), c.event_after);
        EXPECT_EQ(h.calls_to(res_set_object_model).size(), c.st == 3 ? 1u : 0u);
        EXPECT_TRUE(h.calls_to(res_play_actor_sound).empty()) << "no blast";
    }
}

// The hit handler: only kind 0xB; hurt while hit_timer is not 0, else wreck and blast.
TEST_F(Shooter, TheHitHandlerHurtsOrDestroys) {
    struct Case { uint32_t link; uint8_t hit_timer; uint32_t v0; uint8_t st; };
    const Case cases[] = {{0xA0000005u, 20, 0, 1}, {0xC0000005u, 0, 0, 1}, {0xB0000005u, 20, 1, 5},
                          {0xB0000005u, 1, 1, 5}, {0xBFFFF005u, 0, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link << " " << int(c.hit_timer));
        forget();
        place(1);
        hit(1100, -300, 1900);
        h.write32(actor + actor_rec::link, c.link);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        EXPECT_EQ(h.call(shooter_take_hit, {actor}), c.v0);
        EXPECT_EQ(state(), c.st);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (c.v0 == 0) {
            EXPECT_TRUE(svc->calls.empty());
            continue;
        }
        expect_calls(h.calls_to(res_find_body), {{res_find_body, {5}}});
        expect_calls(h.calls_to(res_test_body_contact), {{res_test_body_contact, {actor, kBody}}});
        const auto burst = svc->of(res_spawn_actor_burst);
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_EQ(burst[0].points[0], (ActorService::Point{100, 250, -100}));
        if (c.st == 5) {
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{96}));
            EXPECT_EQ(h.read8(actor + actor_rec::hit_mark), 20u);
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 2u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 20u);
        } else {
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{96, 121}));
            EXPECT_EQ(routines(), (std::vector<uint32_t>{res_spawn_actor_burst, res_play_actor_sound, res_set_object_model,
                                                         res_enter_actor_state, res_set_actor_motion_mode,
                                                         res_play_actor_sound}));
            expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {actor, 159}}});
            EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
            const auto blasts = h.calls_to(res_emit_effect_at);
            ASSERT_EQ(blasts.size(), 2u);
            EXPECT_EQ(blasts[0].arg(1), 0x80141200u);
            EXPECT_EQ(blasts[1].arg(1), 0x8014120Cu);
            EXPECT_EQ(blasts[0].arg(0), blasts[1].arg(0));
            EXPECT_EQ(svc->stage->of(res_emit_effect_at)[0].points[0], (ActorService::Point{1000, -150, 2000}));
            expect_calls(h.calls_to(res_set_actor_motion_mode), {{res_set_actor_motion_mode, {actor, 0}}});
        }
    }
}

// Destroyed by a hit in the armed state: the sphere step of that call already sees the wreck.
TEST_F(Shooter, ADestroyingHitEndsTheSphereInTheSameCall) {
    place(4);
    hit();
    h.write8(actor + actor_rec::hit_timer, 0);
    update();
    EXPECT_EQ(state(), 3u);
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(h.calls_to(res_actor_sphere_contact).empty());
}

// The sphere: none for a wreck; a cooldown counts down; a contact starts one of 10; else a
// sphere 25/512 of the facing vector ahead, 190 up.
TEST_F(Shooter, TheFrontSphereFollowsItsCooldown) {
    struct Case { uint8_t st, cooldown; bool touching; bool made; uint8_t cooldown_after; };
    const Case cases[] = {{3, 0, false, false, 0}, {3, 4, false, false, 4}, {1, 1, false, false, 0},
                          {1, 0, true, false, 10}, {1, 0, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.st) << " " << int(c.cooldown) << " " << c.touching);
        forget();
        svc->touching.clear();
        place(c.st);
        h.write32(actor + actor_rec::sphere2, 0x801D0F00);
        if (c.touching) svc->touching.insert(0x801D0F00);
        h.write8(actor + actor_rec::work_de, c.cooldown);
        h.call(shooter_sphere_step, {actor});
        EXPECT_EQ(h.read8(actor + actor_rec::work_de), c.cooldown_after);
        ASSERT_EQ(svc->spheres.size(), c.made ? 1u : 0u);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere2), c.made ? svc->spheres[0].body : 0x801D0F00u);
        if (!c.made) continue;
        expect_calls(h.calls_to(res_actor_sphere_contact), {{res_actor_sphere_contact, {actor, 1}}});
        EXPECT_EQ(svc->spheres[0].radius, 150);
        EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{1200, -240, 2000}));
        EXPECT_EQ(svc->spheres[0].class_a, 0);
        EXPECT_EQ(svc->spheres[0].class_b, 0x100);
    }
}

// After a contact: the call that saw it and the next 10 make no sphere; the 12th asks again.
TEST_F(Shooter, AContactPausesTheSphereForTenCalls) {
    place(1);
    h.write8(actor + actor_rec::hit_count, 200);
    update();
    svc->touching.insert(h.read32(actor + actor_rec::sphere2));
    forget();
    update();
    ASSERT_EQ(h.read8(actor + actor_rec::work_de), 10u);
    svc->touching.clear();
    for (int i = 0; i < 10; ++i) update();
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(h.calls_to(res_actor_sphere_contact).size(), 1u);
    update();
    EXPECT_EQ(svc->spheres.size(), 1u);
}

TEST_F(Shooter, ThePointsAreBuiltFromTheLowHalvesOfThePosition) {
    place(1);
    put3(actor + actor_rec::pos, 0x12347FFF, 0x00010000 + 100, -5);
    vec(4096, 0, 0);
    h.call(shooter_sphere_step, {actor});
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{static_cast<int16_t>(0x7FFF + 200), 100 - 190, -5}));
    // x and y in a2 and a3, z in the word at sp+16: each sign-extended from 16 bits
    const auto call = svc->of(res_actor_add_sphere).at(0);
    EXPECT_EQ(call.args[2], 0xFFFF80C7u);
    EXPECT_EQ(call.args[3], 0xFFFFFFA6u);
    EXPECT_EQ(call.args[4], 0xFFFFFFFBu);
}

}  // namespace
