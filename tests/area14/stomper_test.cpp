// The leaping stomper's update routine 0x8013F7A8, its set-up 0x8013F528 and its looping-sound
// routine 0x8013F4D4: the set-up in the first call, each of the six state blocks reached
// through a14_stomper_state_table, the landing and death bursts, states outside the table.
#include <cstdint>
#include <vector>

#include "tests/area14/stomper_fixture.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace a14test;

namespace {

using Stomper = A14Test;

const ExportedRoutine kRoot = {a14_stomper_root,
                               {0x8013F7E0, 0x8013F7FC, 0x8013F804, 0x8013F838, 0x8013F840, 0x8013F88C, 0x8013F89C,
                                0x8013F8A4, 0x8013F8AC, 0x8013F8B4, 0x8013F8C0, 0x8013F8D0, 0x8013F8D8, 0x8013F91C,
                                0x8013F974, 0x8013F97C, 0x8013F9A4, 0x8013F9C0, 0x8013F9CC, 0x8013F9D8, 0x8013FA50,
                                0x8013FA5C, 0x8013FA68, 0x8013FA70, 0x8013FA84, 0x8013FB1C, 0x8013FB9C, 0x8013FBBC,
                                0x8013FBC4, 0x8013FC10, 0x8013FC18, 0x8013FC20, 0x8013FC6C, 0x8013FC84, 0x8013FC8C,
                                0x8013FCBC, 0x8013FD5C, 0x8013FD68, 0x8013FDA8, 0x8013FDB0, 0x8013FDE0, 0x8013FDEC}};
const ExportedRoutine kSetUp = {a14_stomper_set_up, {0x8013F5C4}};
const ExportedRoutine kLoopSound = {a14_stomper_loop_sound, {0x8013F500, 0x8013F510}};

TEST_F(Stomper, ExportsItsEntriesAndRefusesOthers) {
    for (const auto& r : {kRoot, kSetUp, kLoopSound}) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// The first call sets the kind up, marks it and runs state 1 in the same call.
TEST_F(Stomper, FirstCallSetsUpAndWaits) {
    h.write32(actor + actor_rec::flags, 0x00401040);
    set_player(0, 5000, 0);                           // far below: not level
    run(a14_stomper_root, actor);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), stomper_shadow);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), stomper_turn_rate);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(s16(actor + actor_rec::radius), stomper_radius);
    EXPECT_EQ(s16(actor + actor_rec::height), stomper_height);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 10u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 14u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 15u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim2), 3u);
    EXPECT_EQ(flags(), 0x00400048u) << "bit 12 cleared, bit 3 set";
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(anim_of(actor), stomper_anim_wait);
    EXPECT_EQ(frame_of(actor), kWait);
    EXPECT_EQ(h.read32(a14_head_armed), 1u);
    EXPECT_EQ(h.read32(a14_stomper_present), 1u);
    EXPECT_EQ(h.read32(a14_stomper_actor), actor);
    EXPECT_TRUE(h.calls_to(a14_stomper_loop_stop).empty()) << "the set-up wrote -1 first";
    expect_calls(h.calls_to(res_start_loop_sound), {{res_start_loop_sound, {0x70B1, 0x1000, actor + actor_rec::pos}}});
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 1u);
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {actor, stomper_radius}}});
    EXPECT_EQ(calls(a14_stomper_contact), 1u);
    EXPECT_EQ(calls(a14_stomper_trail), 1u);
    EXPECT_EQ(calls(a14_stomper_touch), 1u);
    // Again: no second set-up.
    h.clear_records();
    run(a14_stomper_root, actor);
    EXPECT_EQ(calls(a14_stomper_set_up), 0u);
}

// Waiting: the player level (dy in -29..29) and farther than 1536 turns it; otherwise (not
// level, or level and near) the touch reaction runs.
TEST_F(Stomper, WaitingTurnsOnALevelFarPlayer) {
    struct Case {
        int32_t dy;
        uint32_t near;
        bool turns;
    };
    const Case cases[] = {{-30, 0, false}, {-29, 0, true}, {0, 0, true}, {29, 0, true},
                          {30, 0, false},  {0, 1, false},  {-0x7FFFFFFF, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        reset();
        ready(1, stomper_anim_wait, kWait);
        put3(actor + actor_rec::pos, 100, 1000, 300);
        set_player(0, 1000 + c.dy, 0);
        svc->answer(res_test_player_near, {c.near});
        run(a14_stomper_root, actor);
        const bool level = c.dy > -30 && c.dy < 30;
        EXPECT_EQ(calls(res_test_player_near), level ? 1u : 0u);
        if (level) expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {100, 300, 1536}}});
        EXPECT_EQ(calls(a14_stomper_turn), c.turns ? 1u : 0u);
        EXPECT_EQ(calls(a14_stomper_touch), c.turns ? 0u : 1u);
        EXPECT_EQ(state(), c.turns ? 3 : 1);
    }
}

// Resting: the trail, the touch reaction, then the timer poll; run out, the turn.
TEST_F(Stomper, RestingTurnsWhenItsTimerRunsOut) {
    for (uint8_t left : {2, 1}) {
        SCOPED_TRACE(int(left));
        reset();
        ready(2, stomper_anim_wait, kWait);
        h.write8(actor + actor_rec::hit_count, left);
        run(a14_stomper_root, actor);
        EXPECT_EQ(calls(a14_stomper_trail), 1u);
        EXPECT_EQ(calls(a14_stomper_touch), 1u);
        expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 0xFFFFFFFF}}});
        EXPECT_EQ(state(), left == 1 ? 3 : 2);
        EXPECT_EQ(calls(a14_stomper_turn), left == 1 ? 1u : 0u);
    }
}

// Turning: one full turn toward the player (the low halves' differences as s16); at the
// animation's end the leap, or with hit_timer 0 the death.
TEST_F(Stomper, TurningLeapsOrDiesAtTheAnimationsEnd) {
    struct Case {
        uint16_t frame;
        uint8_t hit_timer;
        uint8_t state;
    };
    const Case cases[] = {{kTurnLast - 1, 0, 3}, {kTurnLast, 3, 4}, {kTurnLast + 1, 3, 4}, {kTurnLast, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        reset();
        ready(3, stomper_anim_turn, c.frame);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        put3(actor + actor_rec::pos, 0x7FF0, 50, -100);
        set_player(0x10010, 0, 0x10000 + 200);   // low halves 0x0010 and 200
        run(a14_stomper_root, actor);
        expect_calls(h.calls_to(res_turn_actor_toward),
                     {{res_turn_actor_toward, {actor, 0xFFFF8020, 300, 0, 4096}}});
        EXPECT_EQ(state(), c.state);
        if (c.state == 4) {
            EXPECT_EQ(anim_of(actor), stomper_anim_leap);
            EXPECT_EQ(frame_of(actor), kLeap);
            expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 30}}});
            EXPECT_EQ(effects(), (std::vector<EffectService::Effect>{{5, 0x7FF0, 50, -100}}));
        } else if (c.state == 6) {
            EXPECT_EQ(anim_of(actor), stomper_anim_death);
            EXPECT_EQ(frame_of(actor), kDeath);
            EXPECT_EQ(calls(res_run_actor_timer), 0u);
        } else {
            EXPECT_EQ(anim_of(actor), stomper_anim_turn);
        }
    }
}

// Leaping in the air: hit_count counted down with a resident animation step while non-zero;
// effect 5 only in animation 1; the end of animation 0 starts animation 1 with sound 124.
TEST_F(Stomper, LeapingInTheAir) {
    struct Case {
        uint8_t anim;
        uint16_t frame;
        uint8_t hit_count;
        bool effect, next_anim;
    };
    const Case cases[] = {{0, kLeap, 3, false, false}, {0, kLeapLast, 0, false, true},
                          {1, kAir, 1, true, false},   {1, kAirLast, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        reset();
        ready(4, c.anim, c.frame);
        h.write8(actor + actor_rec::hit_count, c.hit_count);
        h.write8(actor + actor_rec::sound, 7);
        run(a14_stomper_root, actor);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.hit_count ? c.hit_count - 1u : 0u);
        EXPECT_EQ(calls(res_step_actor_anim), c.hit_count ? 1u : 0u);
        expect_calls(h.calls_to(res_set_actor_speed), {{res_set_actor_speed, {actor, 45}}});
        expect_calls(h.calls_to(res_check_actor_ground), {{res_check_actor_ground, {actor, 0}}});
        EXPECT_EQ(effects_of(5), c.effect ? 1u : 0u);
        EXPECT_EQ(calls(res_move_actor), 1u);
        EXPECT_EQ(state(), 4);
        if (c.next_anim) {
            EXPECT_EQ(anim_of(actor), stomper_anim_air);
            EXPECT_EQ(frame_of(actor), kAir);
            EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{7})) << "the old handle first";
            expect_calls(h.calls_to(res_start_loop_sound), {{res_start_loop_sound, {0x707C, 0x1000, actor + actor_rec::pos}}});
        } else {
            EXPECT_EQ(calls(res_start_loop_sound), 0u);
        }
    }
}

// The landing: state 5 with animation 2, the velocity halved toward zero and reversed, the
// landing calls in order, the signal, 32 drops and the emitted effect set off by work_vec / 16.
TEST_F(Stomper, LandingHalvesTheVelocityAndBursts) {
    struct Case {
        int16_t vx, vz, wx, wz;
        int16_t nvx, nvz, ox, oz;
    };
    const Case cases[] = {{7, -7, -17, 17, -3, 3, -1, 1}, {-1, 1, -16, 15, 0, 0, -1, 0}, {-32768, 2, 0, -1, 16384, -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        reset();
        ready(4, stomper_anim_air, kAir + 3);
        h.write8(actor + actor_rec::hit_count, 0);
        h.write8(actor + actor_rec::sound, 9);
        h.write32(a14_stomper_landed, 0);
        put3(actor + actor_rec::pos, 0x10100, 0x20200, -0x300);
        set16(actor + actor_rec::vel, c.vx);
        set16(actor + actor_rec::vel + 4, c.vz);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 4, c.wz);
        set16(actor + actor_rec::move_result, 5);
        const uint16_t seed = 0x1234;
        h.write16(gv_rand_seed, seed);
        svc->answer(res_check_actor_ground, {1});
        run(a14_stomper_root, actor);
        EXPECT_EQ(state(), 5);
        EXPECT_EQ(anim_of(actor), stomper_anim_land);
        EXPECT_EQ(frame_of(actor), kLand) << "animation 2 does not end with its first frame";
        EXPECT_EQ(s16(actor + actor_rec::vel), c.nvx);
        EXPECT_EQ(s16(actor + actor_rec::vel + 4), c.nvz);
        EXPECT_EQ(s16(actor + actor_rec::move_result), 0);
        EXPECT_EQ(h.read32(a14_stomper_landed), 1u);
        EXPECT_EQ(calls(res_move_actor), 0u) << "no state-5 code in the landing frame";
        std::vector<uint32_t> order;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_set_actor_motion_mode || pc == res_set_object_model || pc == res_play_actor_sound ||
                pc == a14_stomper_loop_stop || pc == res_play_sound || pc == res_emit_effect)
                order.push_back(pc);
        EXPECT_EQ(order, (std::vector<uint32_t>{res_set_actor_motion_mode, res_set_object_model, res_play_actor_sound,
                                                a14_stomper_loop_stop, res_play_sound, res_emit_effect}));
        EXPECT_EQ(h.calls_to(res_set_actor_motion_mode).at(0).arg(1), 1u);
        EXPECT_EQ(h.calls_to(res_set_object_model).at(0).arg(1), 57u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{178}));
        EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{121}));
        EXPECT_EQ(loops_stopped(*svc), (std::vector<uint32_t>{9}));
        // 32 drops, three draws each: x and z within 2 x (-128..127), y up to 255 above.
        ASSERT_EQ(effects().size(), 32u);
        uint16_t s = seed;
        for (const auto& e : effects()) {
            const int r1 = (s = seeddraws::advance(s)) >> 8, r2 = (s = seeddraws::advance(s)) >> 8,
                      r3 = (s = seeddraws::advance(s)) >> 8;
            EXPECT_EQ(e, (EffectService::Effect{6, static_cast<int16_t>(0x100 + 2 * (r1 - 128)),
                                                static_cast<int16_t>(0x200 - r2),
                                                static_cast<int16_t>(-0x300 + 2 * (r3 - 128))}));
        }
        EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(seed, 96));
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[1], stomper_effect_def);
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].args[3], 0u);
        EXPECT_EQ(emits[0].args[4], actor + actor_rec::work_vec);
        EXPECT_EQ(emits[0].points.at(0), (StageService::Point{0x100 + c.ox, 0x200 - 256, -0x300 + c.oz}));
    }
}

// Landing (state 5): the motion step; at the animation's end the rest with its timer, the
// touch reaction armed and the waiting sound.
TEST_F(Stomper, LandingRestsAtTheAnimationsEnd) {
    for (uint16_t frame : {uint16_t(kLandLast - 1), kLandLast}) {
        SCOPED_TRACE(frame);
        reset();
        ready(5, stomper_anim_land, frame);
        h.write32(a14_head_armed, 0);
        run(a14_stomper_root, actor);
        EXPECT_EQ(calls(res_move_actor), 1u);
        const bool rests = frame == kLandLast;
        EXPECT_EQ(state(), rests ? 2 : 5);
        EXPECT_EQ(h.read32(a14_head_armed), rests ? 1u : 0u);
        if (rests) {
            EXPECT_EQ(anim_of(actor), stomper_anim_wait);
            EXPECT_EQ(frame_of(actor), kWait);
            expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 60}}});
            expect_calls(h.calls_to(res_start_loop_sound), {{res_start_loop_sound, {0x70B1}}});
        }
    }
}

// Dying: the burst exactly ten frames before the animation's end; at the end event 6 and the
// removal, nothing of the actor touched after it. An animation shorter than ten frames never
// bursts.
TEST_F(Stomper, DyingBurstsThenLeaves) {
    struct Case {
        uint16_t last, frame;
        bool burst, removed;
    };
    const Case cases[] = {{kDeathLast, kDeathLast - 11, false, false}, {kDeathLast, kDeathLast - 10, true, false},
                          {kDeathLast, kDeathLast - 9, false, false},  {kDeathLast, kDeathLast, false, true},
                          {9, 9, false, true},                         {10, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " " << c.frame);
        reset();
        const uint32_t table = svc->anim_table({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, c.last}});
        ready(6, stomper_anim_death, c.frame);
        h.write32(actor + actor_rec::anim_table, table);
        put3(actor + actor_rec::pos, 1000, 2000, 3000);
        const uint16_t seed = 0xBEEF;
        h.write16(gv_rand_seed, seed);
        run(a14_stomper_root, actor);
        if (c.burst) {
            expect_calls(h.calls_to(res_set_actor_motion_mode), {{res_set_actor_motion_mode, {actor, 2}}});
            ASSERT_EQ(effects().size(), 48u);
            uint16_t s = seed;
            for (size_t i = 0; i < 48; i += 2) {
                const int r1 = (s = seeddraws::advance(s)) >> 8, r2 = (s = seeddraws::advance(s)) >> 9,
                          r3 = (s = seeddraws::advance(s)) >> 8;
                const EffectService::Effect e{22, static_cast<int16_t>(1000 + 4 * (r1 - 128)),
                                              static_cast<int16_t>(2000 - r2), static_cast<int16_t>(3000 + 4 * (r3 - 128))};
                EXPECT_EQ(effects()[i], e);
                EXPECT_EQ(effects()[i + 1], (EffectService::Effect{6, e.x, e.y, e.z}));
            }
            EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(seed, 72));
            const auto emits = svc->stage->of(res_emit_effect);
            ASSERT_EQ(emits.size(), 1u);
            EXPECT_EQ(emits[0].args[1], stomper_effect_def);
            EXPECT_EQ(emits[0].args[4], 0u);
            EXPECT_EQ(emits[0].points.at(0), (StageService::Point{1000, 1968, 3000}));
            EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{121}));
        } else {
            EXPECT_TRUE(effects().empty());
            EXPECT_EQ(calls(res_set_actor_motion_mode), 0u);
        }
        EXPECT_EQ(calls(a14_stomper_event), c.removed ? 1u : 0u);
        EXPECT_EQ(svc->removed, c.removed ? std::vector<uint32_t>{actor} : std::vector<uint32_t>{});
        if (c.removed) {
            EXPECT_EQ(h.calls_to(res_remove_actor).at(0).arg(1), 0u);
            EXPECT_EQ(h.call_sequence().back(), res_remove_actor) << "nothing after the removal";
        }
        EXPECT_EQ(h.read32(a14_stomper_present), 0u) << "never cleared, never set outside the set-up";
    }
}

// A state of 0 or above 6 runs no block; a table word that is no block here leaves to the host.
TEST_F(Stomper, StatesOutsideTheTable) {
    for (uint8_t s : {0, 7, 0xFF}) {
        SCOPED_TRACE(int(s));
        reset();
        ready(s, 0, kLeap);
        run(a14_stomper_root, actor);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, a14_stomper_contact,
                                                            res_actor_sphere_contact}));
    }
    constexpr uint32_t kElsewhere = 0x80170100;
    h.ends_run_at(kElsewhere);
    h.write32(a14_stomper_state_table + 4 * 4, kElsewhere);
    reset();
    ready(5, stomper_anim_land, kLand);
    h.call(a14_stomper_root, {actor});
    EXPECT_EQ(calls(kElsewhere), 1u);
    EXPECT_EQ(calls(res_move_actor), 0u);
}

// The looping-sound routine stops a handle it holds first, then starts 0x7000 | id.
TEST_F(Stomper, LoopSoundStopsTheOldHandleFirst) {
    for (uint8_t held : {0xFF, 0x05}) {
        SCOPED_TRACE(int(held));
        reset();
        h.write8(actor + actor_rec::sound, held);
        svc->next_loop_handle = 0x42;
        h.call(a14_stomper_loop_sound, {actor, 124});
        EXPECT_EQ(loops_stopped(*svc), held == 0xFF ? std::vector<uint32_t>{} : std::vector<uint32_t>{5});
        expect_calls(h.calls_to(res_start_loop_sound), {{res_start_loop_sound, {0x707C, 0x1000, actor + actor_rec::pos}}});
        EXPECT_EQ(h.read8(actor + actor_rec::sound), 0x42u);
    }
}

}  // namespace
