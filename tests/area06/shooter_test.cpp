// The shooter's update routine with its eight state handlers, the kind's set-up and the shot
// set-up, in area06 and in area08's copy: the exports, the set-up's fields and staggered
// countdown, the dispatch and the hit, and each handler's edges.
#include <cstdint>
#include <vector>

#include "tests/area06/shooter_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a06test;

namespace {

class Shooter : public ShooterTest {};

TEST_P(Shooter, ExportsEveryUnitWithItsReturnPoints) {
    const ExportedRoutine units[] = {
        {0x8013E0E0, {0x8013E0F8}},
        {0x8013E698, {0x8013E758, 0x8013E760, 0x8013E768}},
        {0x8013E778,
         {0x8013E7A8, 0x8013E7C4, 0x8013E808, 0x8013E83C, 0x8013E860, 0x8013E868, 0x8013E874, 0x8013E884,
          0x8013E88C, 0x8013E894, 0x8013E8E0, 0x8013E8F4, 0x8013E920, 0x8013E938, 0x8013E99C, 0x8013E9A4,
          0x8013E9E8, 0x8013E9F0, 0x8013EA34, 0x8013EA3C, 0x8013EA60, 0x8013EA78, 0x8013EACC, 0x8013EAD4,
          0x8013EAE8, 0x8013EB00, 0x8013EB10, 0x8013EB6C, 0x8013EB94, 0x8013EBBC, 0x8013EBD8, 0x8013EC0C,
          0x8013EC34, 0x8013EC40, 0x8013EC48, 0x8013EC50}},
    };
    for (const auto& u : units) {
        ExportedRoutine moved{at(u.plain), {}};
        for (uint32_t w : u.wrappers) moved.wrappers.push_back(at(w));
        expect_exports(*module, moved);
    }
    expect_body_entry(at(0x8013E7A8), at(0x8013E778), false);
    expect_body_entry(at(0x8013E7A8), at(0x8013E7A0), false);   // the set-up call: plain entry only
    expect_body_entry(at(0x8013E7A8), at(0x8013EB18), true);    // the hold's withdrawal
    expect_body_entry(at(0x8013E758), at(0x8013E698), false);
    expect_body_entry(at(0x8013E0F8), at(0x8013E108), true);    // the pool loop
}

// ---- set-up ----
TEST_P(Shooter, SetUpWritesTheKindOnceArmsAStaggeredCountdownAndEmptiesThePool) {
    const struct {
        int16_t home_x;
        uint32_t armed;
    } cases[] = {{0, 60}, {59, 119}, {60, 60}, {-1, 59}, {-59, 1}, {-60, 60}, {130, 70}, {32767, 67}, {-32768, 52}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.home_x);
        forget();
        h.write8(actor + actor_rec::state, 0);
        h.write32(actor + actor_rec::flags, 0x00001003);   // bits 0, 1, 12
        set16(actor + actor_rec::home, k.home_x);
        set16(actor + actor_rec::hit_class, 0x77);
        set16(actor + actor_rec::shadow_size, 40);
        set_anim(3, 99);
        for (unsigned i = 0; i < 8; ++i) shot(i, 1, 2, 3, 4, 5, 6, static_cast<int16_t>(7 + i));
        put3(actor + actor_rec::pos, 111, -222, 333);
        set16(actor + actor_rec::work_vec, 0x0A0B);
        set16(actor + actor_rec::work_vec + 6, 0x0C0D);
        run();
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{k.armed}));
        EXPECT_EQ(flags(), 0x0000000Bu) << "bit 12 cleared, bit 3 set";
        EXPECT_EQ(get16(actor + actor_rec::radius), 200);
        EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 8u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 14u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 5u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim2), 5u);
        EXPECT_EQ(anim(), 1u);
        EXPECT_EQ(frame(), 20u);
        EXPECT_EQ(shadow(), 0);
        EXPECT_EQ(state(), 0u) << "the set-up writes no state";
        const auto slot_setup = h.calls_to(at(area06::model_slot_setup));
        ASSERT_EQ(slot_setup.size(), 1u);
        EXPECT_EQ(slot_setup[0].a[0], actor);
        EXPECT_EQ(slot_setup[0].a[1], c.shot_model);
        EXPECT_EQ(slot_setup[0].a[2], 131u);
        EXPECT_EQ(s32(c.shot_model + model_rec::pos + 4), -222);
        EXPECT_EQ(h.read16(c.shot_model + model_rec::dir), 0x0A0Bu);
        EXPECT_EQ(h.read16(c.shot_model + model_rec::dir + 6), 0x0C0Du);
        for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(age(i), 0) << i;
        EXPECT_EQ(field(4, 0), 1) << "only the ages are cleared";
        EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
        EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{200}));
        // the set-up's calls in order: countdown, shot set-up, state entry, then the frame
        ASSERT_EQ(h.calls_to(at(area06::shot_setup)).size(), 1u);
        EXPECT_LT(h.calls_to(res_run_actor_timer)[0].seq, h.calls_to(at(area06::shot_setup))[0].seq);
        EXPECT_LT(h.calls_to(at(area06::shot_setup))[0].seq, h.calls_to(res_enter_actor_state)[0].seq);
        h.write32(actor + actor_rec::flags, 0);
    }
    forget();
    h.write32(actor + actor_rec::flags, 8);
    run();
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty()) << "set up once only";
    EXPECT_EQ(calls(at(area06::shot_setup)), 0u);
}

// A second shooter's set-up empties the pool of the first one's shots as well.
TEST_P(Shooter, ASecondShootersSetUpEmptiesTheWholePool) {
    set_up(kWatch);
    shot(2, 0, 0, 0, 1, 0, 0, 7);
    shot(6, 0, 0, 0, 1, 0, 0, 1);
    const uint32_t second = svc->place(4, at(area06::shooter_update), {.state = 0, .x = 900, .anim_table = anims});
    h.call(at(area06::shooter_update), {second});
    EXPECT_EQ(age(2), 0);
    EXPECT_EQ(age(6), 0);
    EXPECT_EQ(s32(c.shot_model + model_rec::pos), 900);
}

// ---- dispatch, the hit and the common tail ----
TEST_P(Shooter, EachStateRunsTheHandlerOfItsTableWordAndEveryFrameEndsInTheTail) {
    const struct {
        uint8_t state;
        uint32_t first_call;   // the handler's first resident call, 0 for none
    } cases[] = {
        {0, 0},
        {kWander, res_prime_actor_motion},
        {kWatch, res_test_player_in_view},
        {kGrow, 0},
        {kShoot, res_step_actor_anim},
        {kHold, res_test_player_in_view},
        {kShrink, res_enter_actor_state},
        {kPlayShoot, res_step_actor_anim},
        {kPlayWithdraw, res_step_actor_anim},
        {9, 0},
        {255, 0},
    };
    set_up(0);
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.state));
        h.write8(actor + actor_rec::state, k.state);
        set_anim(3, 41);                                   // mid-animation
        set16(actor + actor_rec::shadow_size, 10);
        h.write8(actor + actor_rec::hit_count, 5);         // a running countdown
        forget();
        run();
        const auto r = routines();
        ASSERT_GE(r.size(), 1u);
        EXPECT_EQ(r[0], res_actor_begin_frame);
        if (k.first_call == 0) {
            EXPECT_EQ(r.size(), 1u) << "no handler";
        } else {
            ASSERT_GE(r.size(), 2u);
            EXPECT_EQ(r[1], k.first_call);
        }
        EXPECT_EQ(shadow(), k.state == kGrow ? 15 : k.state == kShrink ? 5 : 10);
        EXPECT_EQ(calls(at(area06::contact_reaction)), 1u);
        EXPECT_EQ(calls(at(area06::shot_frame)), 1u);
        EXPECT_LT(h.calls_to(at(area06::contact_reaction))[0].seq, h.calls_to(at(area06::shot_frame))[0].seq);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A table word that is none of the eight handlers leaves to the host with that word as the pc
// (here a routine of the host's that goes on at the common tail).
TEST_P(Shooter, ATableWordOutsideTheHandlersLeavesToTheHostAtThatPc) {
    constexpr uint32_t kElsewhere = 0x80150000;
    set_up(kHold);
    h.write32(c.state_table + 4 * (kHold - 1), kElsewhere);
    unsigned reached = 0;
    h.stand_in(
        kElsewhere,
        [&](Host& host) {
            ++reached;
            host.jump(at(0x8013EC40));
        },
        "elsewhere");
    run();
    EXPECT_EQ(reached, 1u);
    EXPECT_TRUE(svc->of(res_test_player_in_view).empty()) << "the hold handler did not run";
    EXPECT_EQ(calls(at(area06::contact_reaction)), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A hit clears flags bit 20, enters state 6 with animation 0 and the effect, and the state-6
// handler runs in the same frame, whatever the state was (6 included).
TEST_P(Shooter, AHitWithdrawsAtOnceFromAnyState) {
    for (uint8_t s : std::vector<uint8_t>{0, kWander, kShoot, kShrink, 9}) {
        SCOPED_TRACE(static_cast<int>(s));
        set_up(s);
        set_anim(3, 45);
        svc->report(actor, {.hit = true});
        h.write32(actor + actor_rec::flags, flags() | 0x40000000);
        run();
        EXPECT_EQ(flags(), 0x40000008u) << "bit 20 cleared, the rest kept";
        EXPECT_EQ(state(), kShrink);
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame(), 10u);
        EXPECT_EQ(effects_106(), 1u);
        EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u) << "the state-6 handler ran";
        h.write32(actor + actor_rec::flags, 8);
    }
}

// ---- the handlers ----
TEST_P(Shooter, WanderHoldsItsFrameMovesAndStopsToFaceThePlayerWhenTheCountdownRunsOut) {
    h.write32(gv_player + actor_rec::pos, 500);
    h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(-300));
    for (uint32_t timer : {1u, 0u}) {
        SCOPED_TRACE(timer);
        set_up(kWander);
        set_anim(1, 22);
        put3(actor + actor_rec::pos, 100, 1000, 200);
        set16(actor + actor_rec::vel, 7);
        set16(actor + actor_rec::vel + 2, 8);
        set16(actor + actor_rec::vel + 4, 9);
        h.write8(actor + actor_rec::hit_count, timer != 0 ? 5 : 1);   // counted down to 4 or to 0
        run();
        EXPECT_EQ(args(res_prime_actor_motion, 1), (std::vector<uint32_t>{60}));
        EXPECT_EQ(svc->of(res_apply_actor_velocity).size(), 1u);
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{0xFFFFFFFFu}));
        if (timer != 0) {
            EXPECT_EQ(state(), kWander);
            EXPECT_EQ(frame(), 20u) << "held at the first frame";
            EXPECT_EQ(calls(at(area06::face_player)), 0u);
            EXPECT_TRUE(svc->of(res_apply_actor_param).empty());
        } else {
            EXPECT_EQ(state(), 3u);
            EXPECT_EQ(anim(), 1u);
            EXPECT_EQ(frame(), 20u);
            EXPECT_EQ(get16(actor + actor_rec::vel), 0);
            EXPECT_EQ(get16(actor + actor_rec::vel + 4), 0);
            EXPECT_EQ(effects_106(), 1u);
            const auto turn = svc->of(res_turn_actor_toward);
            ASSERT_EQ(turn.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(turn[0].args[1]), 400);
            EXPECT_EQ(static_cast<int32_t>(turn[0].args[2]), -500);
            EXPECT_EQ(svc->of(res_apply_actor_param).size(), 1u);
        }
    }
}

// The shadow grows by 5 each frame; at the animation's last frame the actor watches.
TEST_P(Shooter, ShadowGrowthEndsIntoWatchAtTheLastFrame) {
    const struct {
        uint16_t frame;
        bool ended;
    } cases[] = {{21, false}, {22, false}, {23, true}, {24, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frame);
        set_up(kGrow);
        set_anim(1, k.frame);
        set16(actor + actor_rec::shadow_size, 30);
        run();
        EXPECT_EQ(shadow(), 35);
        EXPECT_EQ(state(), k.ended ? uint8_t{kWatch} : uint8_t{kGrow});
        EXPECT_EQ(anim(), k.ended ? 2u : 1u);
        if (k.ended) {
            EXPECT_EQ(frame(), 30u);
        }
    }
}

TEST_P(Shooter, WatchTurnsAlertOrCloseOrWithdrawsWhenItsAnimationEnds) {
    const struct {
        const char* name;
        uint32_t any_dir, front;
        uint16_t frame;
        uint8_t state, anim;
        uint16_t frame_after;
        bool sound;
        unsigned views;
    } cases[] = {
        {"near in any direction", 1, 0, 33, kPlayShoot, 4, 50, true, 1},
        {"close in front", 0, 1, 31, kPlayWithdraw, 4, 50, false, 2},
        {"nothing, animation running", 0, 0, 32, kWatch, 2, 32, false, 2},
        {"nothing, animation ended", 0, 0, 33, kShrink, 0, 10, false, 2},
        {"close, alert animation ended", 0, 1, 53, kShrink, 0, 10, false, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        set_up(kWatch);
        set_anim(2, k.frame);
        svc->answer(res_test_player_in_view, {k.any_dir, k.front});
        // the alert animation starts at frame 50: the "ended" close case has it ended at once
        if (std::string(k.name) == "close, alert animation ended")
            h.write32(anims + 16, 53u << 16 | 53u);
        run();
        EXPECT_EQ(state(), k.state);
        EXPECT_EQ(anim(), k.anim);
        EXPECT_EQ(frame(), k.frame_after);
        EXPECT_EQ(sounds(), k.sound ? std::vector<uint32_t>{97} : std::vector<uint32_t>{});
        const auto views = svc->of(res_test_player_in_view);
        ASSERT_EQ(views.size(), k.views);
        EXPECT_EQ(views[0].args[1], 360u);
        EXPECT_EQ(views[0].args[2], 0xFFFFF000u);
        EXPECT_EQ(views[0].args[3], 0x800u);
        if (k.views == 2) {
            EXPECT_EQ(views[1].args[1], 180u);
            EXPECT_EQ(views[1].args[2], 0u);
            EXPECT_EQ(views[1].args[3], 0x300u);
        }
        EXPECT_EQ(effects_106(), 0u);
        h.write32(anims + 16, 53u << 16 | 50u);
    }
}

// The two play-out handlers step the animation and at its end withdraw (with the effect) or
// start shooting (state 4, animation 3).
TEST_P(Shooter, PlayOutHandlersWithdrawOrShootAtTheEndOfTheirAnimation) {
    const struct {
        uint8_t state;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
        size_t effects;
    } cases[] = {
        {kPlayWithdraw, 51, kPlayWithdraw, 4, 52, 0}, {kPlayWithdraw, 52, kShrink, 0, 10, 1},
        {kPlayWithdraw, 53, kShrink, 0, 10, 1},       {kPlayShoot, 51, kPlayShoot, 4, 52, 0},
        {kPlayShoot, 52, kShoot, 3, 40, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.state) * 100 + k.frame);
        set_up(k.state);
        set_anim(4, k.frame);
        run();
        EXPECT_EQ(svc->of(res_step_actor_anim).size(), 1u);
        EXPECT_EQ(state(), k.state_after);
        EXPECT_EQ(anim(), k.anim_after);
        EXPECT_EQ(frame(), k.frame_after);
        EXPECT_EQ(effects_106(), k.effects);
    }
}

// The shoot handler withdraws on link kind 6, out of view within 0x800 or too close within
// 0x300 (the tests stop at the first that decides); otherwise one shot on the frame that is
// exactly the animation's first + 20.
TEST_P(Shooter, ShootWithdrawsOrLaunchesOnTheTwentiethFrameOnly) {
    const struct {
        const char* name;
        int link;
        std::vector<uint32_t> views;
        uint16_t frame;   // before the step
        bool withdraws, launches;
        size_t views_asked;
    } cases[] = {
        {"link 6", 6, {1, 0}, 59, true, false, 0},
        {"link 5", 5, {1, 0}, 45, false, false, 2},
        {"out of view", -1, {0, 0}, 59, true, false, 1},
        {"too close", -1, {1, 1}, 59, true, false, 2},
        {"frame 59 -> 60", -1, {1, 0}, 59, false, true, 2},
        {"frame 58 -> 59", -1, {1, 0}, 58, false, false, 2},
        {"frame 60 -> 61", -1, {1, 0}, 60, false, false, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        set_up(kShoot);
        set_anim(3, k.frame);
        h.write32(actor + actor_rec::link, k.link < 0 ? 0u : static_cast<uint32_t>(k.link) << 28);
        svc->answer(res_test_player_in_view, k.views);
        run();
        EXPECT_EQ(state(), k.withdraws ? uint8_t{kShrink} : uint8_t{kShoot});
        EXPECT_EQ(effects_106(), k.withdraws ? 1u : 0u);
        EXPECT_EQ(calls(at(area06::shot_launch)), k.launches ? 1u : 0u);
        const auto views = svc->of(res_test_player_in_view);
        ASSERT_EQ(views.size(), k.views_asked);
        if (k.views_asked >= 1) {
            EXPECT_EQ(views[0].args[3], 0x800u);
        }
        if (k.views_asked >= 2) {
            EXPECT_EQ(views[1].args[3], 0x300u);
        }
        if (k.launches) {
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x77}));
            EXPECT_EQ(age(7), 2) << "launched and stepped once by the tail in the same frame";
        }
        for (unsigned i = 0; i < 8; ++i) shot(i, 0, 0, 0, 0, 0, 0, 0);
    }
}

// The hold handler: too close, out of view or out of range withdraws without the effect; then
// at the end of the animation current by then, in view shoots again, else it withdraws with
// the effect.
TEST_P(Shooter, HoldWithdrawsOrShootsAgainAtTheEndOfItsAnimation) {
    const struct {
        const char* name;
        std::vector<uint32_t> views;
        uint32_t in_range;
        uint16_t frame;
        uint8_t state;
        uint8_t anim;
        size_t effects, steps;
    } cases[] = {
        {"holds", {0, 1}, 1, 41, kHold, 3, 0, 0},
        {"too close", {1}, 1, 41, kHold, 0, 0, 0},   // withdrawal entered; animation 0 then not ended
        {"out of view", {0, 0}, 1, 41, kHold, 0, 0, 0},
        {"out of range", {0, 1}, 0, 41, kHold, 0, 0, 0},
        {"ended, in view", {0, 1, 1}, 1, 70, kShoot, 3, 0, 1},
        {"ended, out of view", {0, 1, 0}, 1, 70, kShrink, 0, 1, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        set_up(kHold);
        set_anim(3, k.frame);
        svc->answer(res_test_player_in_view, k.views);
        svc->answer(res_test_player_in_range, {k.in_range});
        run();
        // a withdrawal of the first step writes state 6 with animation 0 (frame 10 < 14)
        const bool withdrew = k.anim == 0 && k.effects == 0;
        EXPECT_EQ(state(), withdrew ? uint8_t{kShrink} : k.state);
        EXPECT_EQ(anim(), k.anim);
        EXPECT_EQ(effects_106(), k.effects);
        EXPECT_EQ(svc->of(res_step_actor_anim).size(), k.steps);
        EXPECT_EQ(svc->of(res_test_player_in_view).size(), k.views.size());
        if (k.steps != 0) {
            EXPECT_EQ(frame(), 41u) << "first frame 40, then stepped";
        }
        if (!svc->of(res_test_player_in_range).empty()) {
            EXPECT_EQ(args(res_test_player_in_range, 1), (std::vector<uint32_t>{0x600}));
        }
    }
}

// The shrink handler takes 5 off a non-zero shadow and at the end of its animation re-arms the
// countdown with 45 frames and wanders again (state 1, animation 1, motion (60, 0), effect).
TEST_P(Shooter, ShadowShrinkEndsIntoWanderWithTheCountdownReArmed) {
    const struct {
        int16_t shadow;
        uint16_t frame;
        int16_t shadow_after;
        bool ended;
    } cases[] = {{20, 12, 15, false}, {0, 12, 0, false}, {-5, 12, -10, false}, {5, 13, 0, false}, {20, 14, 0, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shadow * 100 + k.frame);
        set_up(kShrink);
        set_anim(0, k.frame);
        set16(actor + actor_rec::shadow_size, k.shadow);
        run();
        EXPECT_EQ(shadow(), k.shadow_after);
        EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
        EXPECT_EQ(state(), k.ended ? uint8_t{kWander} : uint8_t{kShrink});
        if (k.ended) {
            EXPECT_EQ(anim(), 1u);
            EXPECT_EQ(frame(), 20u);
            EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{45}));
            const auto m = svc->of(res_start_actor_motion);
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].args[0], actor);
            EXPECT_EQ(m[0].args[1], 60u);
            EXPECT_EQ(m[0].args[2], 0u);
            EXPECT_EQ(effects_106(), 1u);
            EXPECT_LT(h.calls_to(res_start_actor_motion)[0].seq, h.calls_to(res_spawn_actor_effect)[0].seq);
        } else {
            EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
            EXPECT_EQ(effects_106(), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Shooter, ::testing::Values(kArea06, kArea08), carrier_name);

}  // namespace
