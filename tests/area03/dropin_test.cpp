// area03's drop-in actor: the update routine's frame, its thirteen states, the set-up with
// its attach slot and the contact sphere, each by the frame driver with the kind's other
// parts as recording stand-ins.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/area03/dropin_fixture.h"
#include "tests/support/export_checks.h"

namespace area03test {
namespace {

TEST_F(DropinTest, ExportsTheRoutinesWithTheirReturnPointsAndCases) {
    expect_exports(*module, {dropin_root,
                             {0x8013FD68, 0x8013FD84, 0x8013FD8C, 0x8013FD94, 0x8013FDA4, 0x8013FDD8, 0x8013FE0C,
                              0x8013FE18, 0x8013FE28, 0x8013FE30, 0x8013FE38, 0x8013FE44, 0x8013FE54, 0x8013FE5C,
                              0x8013FE6C, 0x8013FEC8, 0x8013FF10, 0x8013FF18, 0x8013FF20, 0x8013FF50, 0x8013FF58,
                              0x8013FF70, 0x8013FF7C, 0x8013FF84, 0x8013FF8C, 0x8013FF94, 0x8013FFB4, 0x8013FFBC,
                              0x8013FFC4, 0x8013FFF4, 0x80140014, 0x80140058, 0x80140068, 0x80140078, 0x801400A8,
                              0x801400C0, 0x801400C8, 0x801400E4, 0x801400EC, 0x801400FC, 0x8014011C, 0x80140124,
                              0x8014016C, 0x80140174, 0x801401DC, 0x801401E4}});
    expect_exports(*module, {dropin_setup, {0x8013FCEC, 0x8013FD0C}});
    expect_exports(*module, {dropin_sphere, {0x8013FB80, 0x8013FBC8}});
}

// ---- the set-up ----

TEST_F(DropinTest, FirstFrameSetsUpAndRunsTheWaitingStateInTheSameCall) {
    stand_in_parts();
    place(0, 0x82001001);
    h.write8(gv_spawn_count, 0);
    h.write32(gv_awake_count, 5);
    h.write16(actor + actor_rec::anim_frame, 77);
    frame();

    struct Field { const char* name; uint32_t off, width, want; };
    const Field fields[] = {
        {"shadow_size", actor_rec::shadow_size, 2, 300}, {"turn_rate", actor_rec::turn_rate, 2, 0x5B},
        {"radius", actor_rec::radius, 2, 230},           {"height", actor_rec::height, 2, 400},
        {"anim2", actor_rec::anim2, 1, 4},               {"res_param1", actor_rec::res_param1, 1, 7},
        {"res_param3", actor_rec::res_param3, 1, 6},     {"sound", actor_rec::sound, 1, 0xFF},
        {"res_param2", actor_rec::res_param2, 1, 0},     {"work_dd", actor_rec::work_dd, 1, 1},
        {"hit_timer", actor_rec::hit_timer, 1, 20},      {"work_de", actor_rec::work_de, 1, 0},
        {"timer", actor_rec::timer, 1, 0},               {"state", actor_rec::state, 1, 1},
        {"anim_frame (untouched)", actor_rec::anim_frame, 2, 77},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.width == 1 ? byte(f.off) : half(f.off), f.want);
    }
    EXPECT_EQ(h.read32(actor + actor_rec::pos + 4), static_cast<uint32_t>(-3500)) << "3000 above its placement";
    EXPECT_EQ(h.read32(actor + actor_rec::flags), 0x81202009u) << "bits 24, 21, 13, 3 set; 25, 12 cleared";
    EXPECT_EQ(h.read32(gv_awake_count), 0u);
    EXPECT_EQ(h.read8(gv_spawn_count), 1u);
    EXPECT_EQ(count(kShotPoolReset), 1u);
    EXPECT_EQ(count(res_enter_actor_state), 1u);
    ASSERT_EQ(count(res_actor_begin_frame), 1u);
    EXPECT_EQ(h.calls_to(res_actor_begin_frame)[0].arg(1), 230u);
    EXPECT_EQ(count(res_test_player_near), 1u) << "state 1 steps on the set-up frame";
    frame();
    EXPECT_EQ(count(kShotPoolReset), 0u) << "the set-up runs once";
}

TEST_F(DropinTest, SetUpTakesTheSlotOfItsSpawnCountAndNeverOneBehindTheTable) {
    struct Case { uint8_t spawn; uint32_t slot; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {255, 1}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spawn));
        for (uint32_t a = gv_attach_slots; a < kDebris + 0x20; a += 4) h.write32(a, 0x5A5A5A5A);
        place(0, 0);
        h.write8(gv_spawn_count, c.spawn);
        frame();
        const uint32_t first = gv_attach_slots + attach_slot_size * c.slot;
        const uint32_t second = first + attach_point_rec::size;
        EXPECT_EQ(h.read32(actor + actor_rec::attach), first);
        EXPECT_EQ(h.read32(actor + actor_rec::attach_b), second);
        EXPECT_EQ(h.read16(first + attach_point_rec::select_a), 7u);
        EXPECT_EQ(h.read16(first + attach_point_rec::select_b), 0x5Du);
        EXPECT_EQ(h.read16(second + attach_point_rec::select_a), 7u);
        EXPECT_EQ(h.read16(second + attach_point_rec::select_b), 0x5Eu);
        EXPECT_EQ(h.read8(gv_spawn_count), static_cast<uint8_t>(c.spawn + 1));
        for (uint32_t a = kDebris; a < kDebris + 0x20; a += 4)
            EXPECT_EQ(h.read32(a), 0x5A5A5A5Au) << "debris word " << hex8(a);
    }
}

// ---- the frame ----

TEST_F(DropinTest, ASuspendedFrameSkipsTheAnimationTheStateAndTheSphere) {
    stand_in_parts();
    place(4);
    h.write8(actor + actor_rec::res_param2, 12);
    h.write8(actor + actor_rec::hit_timer, 20);
    h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(-500));
    svc->report(actor, {.suspend = 1});
    frame();
    EXPECT_EQ(count(kDamageEffects), 1u);
    EXPECT_EQ(count(res_step_actor_anim), 0u);
    EXPECT_EQ(count(dropin_choose_attack), 0u);
    EXPECT_EQ(count(res_actor_sphere_contact), 0u);
    frame();
    EXPECT_EQ(count(res_step_actor_anim), 1u);
    EXPECT_EQ(count(dropin_choose_attack), 1u);
    EXPECT_EQ(count(res_actor_sphere_contact), 1u);
}

TEST_F(DropinTest, AStateOutsideOneToThirteenRunsOnlyTheSphere) {
    stand_in_parts();
    for (uint8_t s : {0, 14, 255}) {
        SCOPED_TRACE(std::to_string(s));
        place(s);
        h.write8(actor + actor_rec::res_param2, 12);
        frame();
        EXPECT_EQ(state(), s);
        EXPECT_EQ(count(res_step_actor_anim), 1u);
        EXPECT_EQ(count(res_test_player_near), 0u);
        EXPECT_EQ(count(res_actor_sphere_contact), 1u);
    }
}

TEST_F(DropinTest, ATableWordNoCaseLeavesForThatAddress) {
    stand_in_parts();
    constexpr uint32_t elsewhere = 0x80150000;
    h.write32(ov_dropin_state_table + 4 * 3, elsewhere);
    // The code there goes back to the dispatch (ra still holds its return point) with the
    // table mended, so the frame ends in the idle case.
    uint32_t back_to = 0;
    h.stand_in(elsewhere, [&back_to](Host& host) {
        back_to = host.reg(reg::ra);
        host.write32(ov_dropin_state_table + 4 * 3, kDropinCases[3]);
    }, "elsewhere");
    place(4);
    h.call(dropin_root, {actor});
    EXPECT_EQ(count(elsewhere), 1u);
    EXPECT_EQ(back_to, 0x8013FDA4u);
    EXPECT_EQ(count(dropin_choose_attack), 1u);
}

// ---- waking and the drop ----

TEST_F(DropinTest, WakesWhenThePlayerIsNearAndWithin200OfHomeHeight) {
    struct Case { uint32_t near; int32_t d; bool wakes; int16_t home_x = 1000; };   // d = home y - player y
    const Case cases[] = {{1, 0, true},     {1, 199, true},  {1, 200, false},  {1, -199, true},
                          {1, -200, false}, {0, 0, false},   {1, 100000, false}, {1, 0, true, -1000}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.near) + " " + std::to_string(c.d) + " home x " + std::to_string(c.home_x));
        place(1);
        h.write16(actor + actor_rec::home, static_cast<uint16_t>(c.home_x));
        h.write32(gv_awake_count, 1);
        set_player(0, -500 - c.d, 0);
        svc->answer(res_test_player_near, {c.near});
        frame();
        ASSERT_EQ(count(res_test_player_near), 1u);
        const auto near = h.calls_to(res_test_player_near)[0];
        EXPECT_EQ(near.arg(0), static_cast<uint32_t>(int32_t{c.home_x})) << "home x as s16";
        EXPECT_EQ(near.arg(1), 2000u);
        EXPECT_EQ(near.arg(2), 0x800u);
        EXPECT_EQ(state(), c.wakes ? 2u : 1u);
        EXPECT_EQ(h.read32(gv_awake_count), c.wakes ? 2u : 1u);
    }
}

TEST_F(DropinTest, DropsOnlyWhenTheAwakeCountEqualsTheSpawnCount) {
    struct Case { uint32_t awake; uint8_t spawned; bool drops; };
    const Case cases[] = {{1, 2, false}, {2, 2, true}, {3, 2, false}, {0, 0, true}, {0x101, 1, false}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.awake) + " " + std::to_string(c.spawned));
        place(2);
        set_anim(0, 3);
        h.write16(actor + actor_rec::vel + 2, 55);
        h.write32(gv_awake_count, c.awake);
        h.write8(gv_spawn_count, c.spawned);
        frame();
        EXPECT_EQ(state(), c.drops ? 3u : 2u);
        EXPECT_EQ(count(res_apply_actor_param), c.drops ? 1u : 0u);
        if (!c.drops) continue;
        EXPECT_EQ(anim(), 12u);
        EXPECT_EQ(frame_no(), 1200u);
        EXPECT_EQ(byte(actor_rec::res_param2), 12u);
        EXPECT_EQ(half(actor_rec::vel + 2), 0u);
    }
}

TEST_F(DropinTest, FallsWithGravityAndLandsWithTwoSoundsAndTheEffect) {
    stand_in_parts();
    place(3);
    set_anim(12);
    h.write16(actor + actor_rec::vel + 2, 0xFFFC);
    svc->answer(res_test_actor_landed, {0, 1});
    frame();
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(half(actor_rec::vel + 2), 3u) << "+7, 16-bit";
    EXPECT_EQ(frame_no(), 1203u) << "two steps and the bounded one";
    ASSERT_EQ(count(res_step_actor_anim_to), 1u);
    EXPECT_EQ(h.calls_to(res_step_actor_anim_to)[0].arg(1), 1240u) << "first frame + 40";
    EXPECT_TRUE(sounds().empty());
    frame();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4B, 0x8D}));
    EXPECT_EQ(count(kLandingEffect), 1u);
    EXPECT_EQ(anim(), 12u) << "the animation goes on";
}

// ---- the states after landing ----

TEST_F(DropinTest, LandingEndsInIdleWithAnimationZero) {
    struct Case { uint32_t at; uint32_t want_state; };   // frame before the two steps
    const Case cases[] = {{6, 5}, {7, 4}, {9, 4}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at));
        place(5);
        set_anim(12, c.at);
        frame();
        EXPECT_EQ(state(), c.want_state);
        if (c.want_state == 4) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame_no(), 0u);
        }
        EXPECT_EQ(count(dropin_choose_attack), 0u);
    }
}

TEST_F(DropinTest, IdleAsksForAnAttackEveryFrame) {
    stand_in_parts();
    place(4);
    frame();
    EXPECT_EQ(count(dropin_choose_attack), 1u);
    EXPECT_EQ(state(), 4u);
}

TEST_F(DropinTest, WindUpEndsInTheMainAttack) {
    struct Case { uint32_t at; bool ends; };
    const Case cases[] = {{7, false}, {8, true}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at));
        place(6);
        set_anim(9, c.at);
        frame();
        EXPECT_EQ(state(), c.ends ? 7u : 6u);
        EXPECT_EQ(anim(), c.ends ? 10u : 9u);
        if (c.ends) { EXPECT_EQ(frame_no(), 1000u); }
    }
}

TEST_F(DropinTest, MainAttackEmitsBothSidesThenBreaksOffOrPauses) {
    struct Case { uint32_t at; uint32_t close; uint32_t want_state; size_t timers; };
    const Case cases[] = {{7, 0, 7, 0}, {8, 0, 8, 1}, {8, 1, 7, 0}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.close));
        place(7);
        set_anim(10, c.at);
        close = {c.close};
        frame();
        const auto parts = h.calls_to(kAttackParticles);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].arg(1), 0u);
        EXPECT_EQ(parts[1].arg(1), 4u);
        EXPECT_EQ(parts[0].arg(2), 0u);
        EXPECT_EQ(parts[1].arg(2), 0u);
        EXPECT_EQ(count(dropin_close_break), c.at == 8 ? 1u : 0u);
        EXPECT_EQ(state(), c.want_state);
        ASSERT_EQ(svc->of(res_run_actor_timer).size(), c.timers);
        if (c.timers) { EXPECT_EQ(svc->of(res_run_actor_timer)[0].args[1], 20u); }
    }
}

TEST_F(DropinTest, PauseHoldsItsFrameUntilTheBreakOrTheTimer) {
    struct Case { uint32_t close; uint8_t timer; uint32_t want_state; size_t polls; };
    const Case cases[] = {{1, 5, 8, 0}, {0, 5, 8, 1}, {0, 1, 11, 1}, {0, 0, 11, 1}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.close) + " " + std::to_string(c.timer));
        place(8);
        set_anim(10, 4);
        close = {c.close};
        h.write8(actor + actor_rec::hit_count, c.timer);
        frame();
        ASSERT_EQ(count(res_step_actor_anim_to), 1u);
        EXPECT_EQ(h.calls_to(res_step_actor_anim_to)[0].arg(1), 1000u) << "the first frame";
        EXPECT_EQ(count(dropin_close_break), 1u);
        EXPECT_EQ(svc->of(res_run_actor_timer).size(), c.polls);
        EXPECT_EQ(state(), c.want_state);
        if (c.want_state == 11) {
            EXPECT_EQ(anim(), 11u);
            EXPECT_EQ(frame_no(), 1100u);
        }
    }
}

TEST_F(DropinTest, FarAttackEndsOneFrameBeforeItsLast) {
    struct Case { uint16_t last; uint32_t at; bool ends; };   // frame after the common step
    const Case cases[] = {{9, 7, false}, {9, 8, true}, {9, 9, true}, {0, 0, true}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " " + std::to_string(c.at));
        auto frames = dropin_frames();
        frames[8] = {0, c.last};
        anims = svc->anim_table(frames);
        place(9);
        h.write8(actor + actor_rec::anim, 8);
        h.write16(actor + actor_rec::anim_frame, c.at == 0 ? 0 : c.at - 1);
        h.write8(actor + actor_rec::work_dd, 0);
        frame();
        EXPECT_EQ(count(kFarVolley), 1u);
        EXPECT_EQ(state(), c.ends ? 11u : 9u);
        EXPECT_EQ(byte(actor_rec::work_dd), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame_no(), 0u);
        }
    }
}

TEST_F(DropinTest, NearReactionRunsItsTwoAnimationsThenStopsTheLoopSound) {
    struct Case { uint32_t anim, at; uint32_t want_state, want_anim; size_t stops; };
    const Case cases[] = {{5, 7, 10, 5, 0}, {5, 8, 10, 6, 0}, {6, 8, 11, 7, 1}, {7, 8, 11, 7, 1}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anim) + " " + std::to_string(c.at));
        place(10);
        set_anim(c.anim, c.at);
        frame();
        EXPECT_EQ(count(kNearStream), 1u);
        EXPECT_EQ(state(), c.want_state);
        EXPECT_EQ(anim(), c.want_anim);
        if (c.want_anim != c.anim) { EXPECT_EQ(frame_no(), 100 * c.want_anim); }
        EXPECT_EQ(count(kLoopStop), c.stops);
        EXPECT_EQ(count(res_actor_sphere_contact) + count(res_actor_add_sphere), 0u) << "no sphere at res_param2 0";
    }
}

TEST_F(DropinTest, RecoveryChoosesTheNextAttackOrGoesIdle) {
    struct Case { uint32_t at; uint32_t choice; uint32_t want_state; size_t choices; };
    const Case cases[] = {{7, 0, 11, 0}, {8, 1, 11, 1}, {8, 0, 4, 1}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.choice));
        place(11);
        set_anim(11, c.at);
        choice = {c.choice};
        frame();
        EXPECT_EQ(count(dropin_choose_attack), c.choices);
        EXPECT_EQ(state(), c.want_state);
        if (c.want_state == 4) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame_no(), 0u);
        }
    }
}

TEST_F(DropinTest, StrickenRepeatsItsFirstFourFramesUntilTheDefeat) {
    struct Case { uint32_t at; uint8_t timer; uint32_t want_frame; size_t defeats; };  // at: before the step
    const Case cases[] = {{2, 5, 903, 0}, {3, 5, 900, 0}, {0, 1, 901, 1}};
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.timer));
        place(12);
        set_anim(9, c.at);
        h.write8(actor + actor_rec::hit_count, c.timer);
        frame();
        EXPECT_EQ(frame_no(), c.want_frame);
        EXPECT_EQ(count(kStrickenEmitter), 1u);
        EXPECT_EQ(count(kDefeatStart), c.defeats);
        EXPECT_EQ(count(res_actor_sphere_contact), 0u) << "no sphere in state 12";
    }
}

TEST_F(DropinTest, BreakingApartStepsTheDebrisUntilTheRemoval) {
    struct Case { uint8_t timer; size_t removals; };
    const Case cases[] = {{2, 0}, {1, 1}};
    stand_in_parts();
    h.stand_in_value(dropin_remove, 0, "remove");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timer));
        place(13);
        h.write8(actor + actor_rec::hit_count, c.timer);
        frame();
        EXPECT_EQ(count(kDebrisStep), 1u);
        EXPECT_EQ(count(dropin_remove), c.removals);
    }
}

// ---- the contact sphere ----

TEST_F(DropinTest, SphereIsKeptWhileTheFightGoesOn) {
    struct Case { const char* name; uint8_t param2, state, pause; bool touching;
                  size_t contacts, spheres; uint32_t want_pause; };
    const Case cases[] = {
        {"hidden", 0, 4, 0, false, 0, 0, 0},   {"stricken", 12, 12, 0, false, 0, 0, 0},
        {"breaking", 12, 13, 0, false, 0, 0, 0}, {"paused", 12, 4, 3, false, 0, 0, 2},
        {"touched", 12, 4, 0, true, 1, 0, 10},  {"made", 12, 4, 0, false, 1, 1, 0},
    };
    stand_in_parts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc->spheres.clear();
        h.clear_records();
        place(c.state);
        h.write32(actor + actor_rec::pos, 0x12340400);
        h.write32(actor + actor_rec::pos + 4, 0x000100C0);   // low half 192: 192 - 200 = -8
        h.write32(actor + actor_rec::pos + 8, 0xFFFF8123);
        h.write8(actor + actor_rec::res_param2, c.param2);
        h.write8(actor + actor_rec::work_de, c.pause);
        h.write8(actor + actor_rec::hit_count, 9);
        h.write32(actor + actor_rec::sphere2, 0x801D7000);
        svc->touching.clear();
        if (c.touching) svc->touching.insert(0x801D7000);
        h.call(dropin_sphere, {actor});
        EXPECT_EQ(count(res_actor_sphere_contact), c.contacts);
        EXPECT_EQ(byte(actor_rec::work_de), c.want_pause);
        ASSERT_EQ(svc->spheres.size(), c.spheres);
        if (c.contacts) { EXPECT_EQ(h.calls_to(res_actor_sphere_contact)[0].arg(1), 1u); }
        if (!c.spheres) continue;
        const auto& s = svc->spheres.back();
        EXPECT_EQ(s.radius, 280);
        EXPECT_EQ(s.at.x, 0x400);
        EXPECT_EQ(s.at.y, -8);
        EXPECT_EQ(s.at.z, static_cast<int16_t>(0x8123));
        EXPECT_EQ(s.class_a, 0u);
        EXPECT_EQ(s.class_b, 0x100u);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere2), s.body);
    }
}

}  // namespace
}  // namespace area03test
