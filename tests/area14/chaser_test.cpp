// area14's chaser actor: the update routine's states, the set-up, the chase step, the trail,
// the contact test, the detonation, the destruction and the looping-sound stop.
#include <cstdint>
#include <vector>

#include "tests/area14/homing_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

class Chaser : public HomingTest {
protected:
    void run(uint32_t routine) {
        h.set_reg(reg::s0, 0x5A0);
        h.call(routine, {actor});
        EXPECT_EQ(h.reg(reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    void forget() {
        HomingTest::forget();
        svc->removed.clear();
    }
    size_t blasts() const {
        size_t n = 0;
        for (const auto& s : svc->spheres) n += s.radius == blast_radius;
        return n;
    }
};

// The first frame sets the kind up once; the flag word keeps the set-up's clearing.
TEST_F(Chaser, SetUpOnTheFirstFrame) {
    place_chaser(0, 500, 0, 700, true);
    h.write32(actor + actor_rec::flags, 0x40003001);
    set16(actor + actor_rec::home + 2, -40);
    set16(actor + actor_rec::radius, 0);
    player_at(0, 5000, 0);                                 // far below: no chase yet
    run(chaser_root);
    EXPECT_EQ(flags(), 0x40000009u);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 50);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 91);
    EXPECT_EQ(s16(actor + actor_rec::radius), 80);
    EXPECT_EQ(s16(actor + actor_rec::height), 130);
    EXPECT_EQ(s16(actor + actor_rec::vel + 2), 0);
    EXPECT_EQ(pos(1), -340);
    EXPECT_EQ(state(), chaser_hover);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
    const auto att = h.calls_to(res_attach_actor_object);
    ASSERT_EQ(att.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{att[0].arg(1), att[0].arg(2)}), (std::vector<uint32_t>{7, 0x5E}));
    EXPECT_EQ(h.read32(actor + actor_rec::attach), att[0].v0);
    ASSERT_EQ(h.calls_to(res_init_actor_flight).size(), 1u);
    EXPECT_EQ(h.calls_to(res_init_actor_flight)[0].arg(1), 6u);
    EXPECT_EQ(h.calls_to(res_actor_begin_frame)[0].arg(1), 80u);   // after the set-up
    forget();
    run(chaser_root);
    EXPECT_TRUE(h.calls_to(chaser_setup).empty());
}

// res_param2 follows the player's distance every frame, in every state; a state other than 1
// and 2 does nothing more.
TEST_F(Chaser, NearByteEveryFrameAndOtherStatesDoNothingMore) {
    struct Case {
        uint8_t state;
        uint32_t near;
        uint8_t param;
    };
    const Case cases[] = {{0, 1, 5}, {3, 0, 0}, {0, 0, 0}, {3, 7, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        place_chaser(c.state, 1000, -200, 3000);
        forget();
        svc->answer(res_test_player_near, {c.near});
        run(chaser_root);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), c.param);
        const auto near = h.calls_to(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{near[0].arg(0), near[0].arg(1), near[0].arg(2)}),
                  (std::vector<uint32_t>{1000, 3000, 0x800}));
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_test_player_near}));
    }
}

// Hovering: the contact test, the patrol about home, the near-point test; the chase starts
// when that test is 0 and the player is within 511 in height.
TEST_F(Chaser, HoverStartsTheChaseWithinFiveHundredElevenInHeight) {
    struct Case {
        int32_t player_y;
        uint32_t near_point;
        bool starts;
    };
    const Case cases[] = {
        {-1000 + 511, 0, true}, {-1000 + 512, 0, false}, {-1000 - 511, 0, true},
        {-1000 - 512, 0, false}, {-1000, 1, false},     {-1000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_y);
        place_chaser(chaser_hover, 100, -1000, 200);
        set16(actor + actor_rec::home, 90);
        set16(actor + actor_rec::home + 4, 210);
        set16(actor + actor_rec::range_b, 600);
        h.write32(actor + actor_rec::flags, 0x8 | 0x10);
        player_at(0, c.player_y, 0);
        forget();
        svc->answer(res_test_player_near_point, {c.near_point});
        run(chaser_root);
        const auto patrol = h.calls_to(res_patrol_actor_home);
        ASSERT_EQ(patrol.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{patrol[0].arg(1), patrol[0].arg(2), patrol[0].arg(3), patrol[0].arg(4)}),
                  (std::vector<uint32_t>{90, 210, 600, 6}));
        const auto np = h.calls_to(res_test_player_near_point);
        ASSERT_EQ(np.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{np[0].arg(1), np[0].arg(2), np[0].arg(3), np[0].arg(4)}),
                  (std::vector<uint32_t>{100, static_cast<uint32_t>(-1000), 200, 0x400}));
        EXPECT_EQ(h.calls_to(chaser_contact).size(), 1u);
        EXPECT_EQ(state(), c.starts ? chaser_chase : chaser_hover);
        if (c.starts) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 1u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 20u);
            ASSERT_EQ(h.calls_to(res_run_actor_timer).size(), 1u);
            EXPECT_EQ(h.calls_to(res_run_actor_timer)[0].arg(1), 70u);
            EXPECT_EQ(loops_started(*svc).size(), 1u);
            EXPECT_EQ(static_cast<int8_t>(h.read8(actor + actor_rec::sound)), static_cast<int8_t>(loops_started(*svc)[0]));
            EXPECT_EQ(flags(), 0x8u | 0x10 | 0x2000);
        } else {
            EXPECT_TRUE(h.calls_to(res_run_actor_timer).empty());
            EXPECT_TRUE(loops_started(*svc).empty());
            EXPECT_EQ(flags(), 0x18u);
        }
    }
}

// Chasing: the animation toward its last frame, the countdown, the chase step, the trail and
// the contact test; a spent countdown detonates the chaser, and its frame ends there.
TEST_F(Chaser, ChaseCountsDownThenDetonatesOnce) {
    for (uint8_t count : {3, 1, 0}) {
        SCOPED_TRACE(int(count));
        place_chaser(chaser_chase, 0, 0, 0);
        h.write8(actor + actor_rec::anim, 1);
        h.write8(actor + actor_rec::hit_count, count);
        link(actor, contact_detonate);                     // a blast's contact too
        forget();
        run(chaser_root);
        const auto to = h.calls_to(res_step_actor_anim_to);
        ASSERT_EQ(to.size(), 1u);
        EXPECT_EQ(to[0].arg(1), 25u);
        if (count) {
            EXPECT_EQ(h.read8(actor + actor_rec::hit_count), count - 1);
            EXPECT_EQ((std::vector<size_t>{calls(chaser_chase_step), calls(chaser_trail), calls(chaser_contact)}),
                      (std::vector<size_t>{1, 1, 1}));
        } else {
            EXPECT_EQ(calls(chaser_detonate), 1u);
            EXPECT_EQ((std::vector<size_t>{calls(chaser_chase_step), calls(chaser_trail), calls(chaser_contact)}),
                      (std::vector<size_t>{0, 0, 0}));
        }
        EXPECT_EQ(blasts(), 1u) << "the contact of kind 1 or the countdown: one blast";
        EXPECT_EQ(svc->removed.size(), 1u);
    }
}

// A contact that removes the hovering chaser ends its frame: no patrol, no chase start.
TEST_F(Chaser, HoverContactThatRemovesItEndsTheFrame) {
    for (uint32_t kind : {contact_detonate, contact_destroy}) {
        SCOPED_TRACE(kind);
        place_chaser(chaser_hover, 0, 0, 0);
        link(actor, kind);
        player_at(0, 0, 0);
        forget();
        svc->answer(res_test_player_near_point, {0});
        run(chaser_root);
        EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
        EXPECT_TRUE(h.calls_to(res_patrol_actor_home).empty());
        EXPECT_TRUE(h.calls_to(res_test_player_near_point).empty());
        EXPECT_TRUE(loops_started(*svc).empty());
        EXPECT_EQ(state(), chaser_hover);
    }
}

// The chase step: 12 toward 50 above the player outside a band of 12, the turn toward him,
// then 35 along work_vec.
TEST_F(Chaser, ChaseStepClimbsTurnsAndAdvances) {
    struct Case {
        int32_t dy, y_after;
    };
    const Case cases[] = {{12, 0}, {-12, 0}, {13, 12}, {-13, -12}, {400, 12}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        place_chaser(chaser_chase, 1000, 0, -2000);
        player_at(1000 + 0x9000, c.dy + 50, -2000 - 5);
        set16(actor + actor_rec::work_vec, 4096);
        set16(actor + actor_rec::work_vec + 4, -2048);
        forget();
        run(chaser_chase_step);
        EXPECT_EQ(pos(1), c.y_after);
        const auto t = h.calls_to(res_turn_actor_toward);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(t[0].arg(1)), static_cast<int16_t>(0x9000));
        EXPECT_EQ(static_cast<int32_t>(t[0].arg(2)), -5);
        EXPECT_EQ(t[0].arg(3), 0u);
        EXPECT_EQ(t[0].arg(4), 91u);
        EXPECT_EQ(pos(0), 1000 + 35);
        EXPECT_EQ(pos(2), -2000 - 18);                     // (35 x -2048) >> 12 = -17.5 down
    }
}

TEST_F(Chaser, TrailSpawnsBothGroupsAtTheAttachedObject) {
    place_chaser(chaser_chase, 0, 0, 0);
    h.write32(actor + actor_rec::attach, 0x801D8080);
    run(chaser_trail);
    const auto g = h.calls_to(res_spawn_effect_group);
    ASSERT_EQ(g.size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(g[i].arg(0), i ? 0xCBu : 0xCAu);
        EXPECT_EQ(g[i].arg(1), 0x801D8080u);
        EXPECT_EQ(g[i].arg(2), a14_effect_params);
        EXPECT_EQ(g[i].arg(3), 0u);
    }
}

// By link kind: 0xB the scene query at the position then the destruction, 1 the detonation,
// any other nothing.
TEST_F(Chaser, ContactTestByLinkKind) {
    struct Case {
        uint32_t link;
        size_t queries, destroyed, detonated;
    };
    const Case cases[] = {{0xB0000000, 1, 1, 0}, {0xBFFFFFFF, 1, 1, 0}, {0x10000000, 0, 0, 1},
                          {0, 0, 0, 0},          {0x60000000, 0, 0, 0}, {0xA0000000, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        place_chaser(chaser_chase, 0, 0, 0);
        h.write32(actor + actor_rec::link, c.link);
        forget();
        run(chaser_contact);
        EXPECT_EQ(calls(a14_scene_query), c.queries);
        if (c.queries) {
            EXPECT_EQ(h.calls_to(a14_scene_query)[0].arg(0), actor + actor_rec::pos);
        }
        EXPECT_EQ(calls(chaser_destroy), c.destroyed);
        EXPECT_EQ(calls(chaser_detonate), c.detonated);
        EXPECT_EQ(svc->removed.size(), c.destroyed + c.detonated);
    }
}

// The detonation: the effect at the position, sound 0x6E, the blast sphere 100 above the aux
// point (kept to 16 bits), the removal and the looping sound stopped.
TEST_F(Chaser, DetonationBlastsAtTheAuxPoint) {
    struct Case {
        int16_t aux_y, sphere_y;
    };
    const Case cases[] = {{50, -50}, {-32700, -32800 + 65536}, {300, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aux_y);
        place_chaser(chaser_chase, 0x10007, -20, 9);
        set16(actor + actor_rec::aux_point, 11);
        set16(actor + actor_rec::aux_point + 2, c.aux_y);
        set16(actor + actor_rec::aux_point + 4, -13);
        h.write8(actor + actor_rec::sound, 4);
        forget();
        run(chaser_detonate);
        const auto fx = h.calls_to(res_spawn_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].arg(0), 0x102u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x6E}));
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_TRUE(s.alt);
        EXPECT_EQ(s.radius, 300);
        EXPECT_EQ(s.at, (ActorService::Point{11, c.sphere_y, -13}));
        EXPECT_EQ((std::vector<uint32_t>{s.class_a, s.class_b}), (std::vector<uint32_t>{0x201, 0x201}));
        EXPECT_EQ(h.calls_to(res_remove_actor)[0].arg(1), 1u);
        EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{4}));
        EXPECT_EQ(h.read8(actor + actor_rec::sound), 4u);     // the stop leaves the byte
    }
}

TEST_F(Chaser, DetonationEffectPointIsThePositionsLowHalves) {
    place_chaser(chaser_chase, 0x10007, -20, 0x7FFF9);
    run(chaser_detonate);
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{0x102, 7, -20, -7, 0}));
}

TEST_F(Chaser, DestructionBurstsAndSoundsTwice) {
    place_chaser(chaser_chase, 0, 0, 0);
    forget();
    run(chaser_destroy);
    const auto b = h.calls_to(a14_actor_burst);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{b[0].arg(0), b[0].arg(1), b[0].arg(2), b[0].arg(3)}),
              (std::vector<uint32_t>{actor, 0, 0, 0}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x5F}));
    ASSERT_EQ(h.calls_to(res_play_sound).size(), 1u);
    EXPECT_EQ(h.calls_to(res_play_sound)[0].arg(0), 0x15u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(calls(chaser_sound_stop), 1u);
    EXPECT_TRUE(loops_stopped(*svc).empty());              // no looping sound was running
}

TEST_F(Chaser, SoundStopOnlyWithAHandle) {
    place_chaser(chaser_chase, 0, 0, 0);
    EXPECT_EQ(h.call(chaser_sound_stop, {actor}), 0xFFFFFFFFu);
    EXPECT_TRUE(loops_stopped(*svc).empty());
    h.write8(actor + actor_rec::sound, 0x86);               // a handle below 0 as a byte: still one
    h.call(chaser_sound_stop, {actor});
    EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{0xFFFFFF86}));
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0x86u);
}

}  // namespace
