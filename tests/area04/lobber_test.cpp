// area04's shot-lobbing actor: its update routine, the kind's set-up, the shot pool's set-up,
// the wake, the throwing step and cue, the launcher, the effect and the flinch, with the
// module's own model slot set-up, free-record search and shot routine; the exports, each
// state's edges, and a whole throwing cycle over real frames of the actor library's driver.
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area04/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kSetUp = 8;
constexpr uint32_t kShadowArg = 0xD0;

class Lobber : public HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area04.so");
        svc = install_actor_services(h);
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 30000; };
        // 0 retreat, 1 dormant and first emerging, 3 throwing, 4 second emerging, 5 flinch
        anims = svc->anim_table({{10, 12}, {20, 23}, {0, 0}, {30, 60}, {40, 44}, {50, 52}});
        actor = svc->place(3, lobber_update, {.state = lobber_dormant, .anim_table = anims});
    }
    uint32_t run(uint32_t routine) { return h.call(routine, {actor}); }
    // The actor set up by one call in state 0, then placed in `s` with the records cleared.
    void set_up(uint8_t s) {
        h.write8(actor + actor_rec::state, 0);
        run(lobber_update);
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        svc->effects->spawned.clear();
        h.clear_records();
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    void put3(uint32_t at, int32_t x, int32_t y, int32_t z) {
        h.write32(at, static_cast<uint32_t>(x));
        h.write32(at + 4, static_cast<uint32_t>(y));
        h.write32(at + 8, static_cast<uint32_t>(z));
    }
    static uint32_t rec(unsigned i) { return ov_shots + shot_rec::size * i; }
    int16_t shot16(unsigned i, uint32_t off) { return static_cast<int16_t>(h.read16(rec(i) + off)); }
    uint8_t state() { return h.read8(actor + actor_rec::state); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    uint32_t flags() { return h.read32(actor + actor_rec::flags); }
    void set_anim(uint8_t a, uint16_t f) {
        h.write8(actor + actor_rec::anim, a);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    std::vector<uint32_t> args(uint32_t routine, unsigned i) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[i]);
        return v;
    }
    std::vector<uint32_t> sounds() const { return args(res_play_actor_sound, 1); }
    size_t calls(uint32_t routine) const { return h.calls_to(routine).size(); }
    size_t effects_106() const { return svc->of(res_spawn_actor_effect).size(); }

    const Module* module = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0;
    uint32_t actor = 0;
};

TEST_F(Lobber, ExportsEveryUnitWithItsReturnPoints) {
    const ExportedRoutine units[] = {
        {lobber_pool_setup, {0x80140A18, 0x80140A44}},
        {lobber_launch, {0x80140ABC, 0x80140AE8, 0x80140AF4}},
        {lobber_effect, {0x80140EA4}},
        {lobber_flinch, {0x80140F24, 0x80140F2C, 0x80140F34}},
        {lobber_wake, {0x80140F80, 0x80140FC4}},
        {lobber_cue, {0x8014100C, 0x80141028}},
        {lobber_setup, {0x801410F8, 0x80141100}},
        {lobber_throw_step, {0x80141124, 0x80141158}},
        {lobber_update,
         {0x801411A0, 0x801411C8, 0x801411E4, 0x8014123C, 0x80141254, 0x80141260, 0x80141280, 0x80141290,
          0x801412A0, 0x801412B0, 0x80141318, 0x8014134C, 0x8014137C, 0x8014138C, 0x801413D0, 0x801413DC,
          0x801413E4}},
    };
    for (const auto& u : units) expect_exports(*module, u);
    expect_body_entry(0x801411A0, lobber_update, false);
    expect_body_entry(0x801411A0, 0x80141194, false);   // the set-up call: plain entry only
    expect_body_entry(0x801411A0, 0x801412F0, true);    // the emerged state
    expect_body_entry(0x80140F24, 0x80140F34, true);    // the flinch's end, where its tests leave
    expect_body_entry(0x80140F24, 0x80140ED8, false);
}

// ---- set-up ----
TEST_F(Lobber, SetUpWritesTheKindOnceAndArmsAStaggeredCountdown) {
    const struct {
        int16_t home_x;
        uint32_t armed;
    } cases[] = {{130, 70}, {-130, 50}, {0, 60}, {59, 119}, {-59, 1}, {60, 60}, {-60, 60}, {32767, 67}, {-32768, 52}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home_x);
        forget();
        h.write8(actor + actor_rec::state, 9);
        h.write32(actor + actor_rec::flags, 0x00101003);   // bits 0, 1, 12, 20
        set16(actor + actor_rec::home, c.home_x);
        set16(actor + actor_rec::hit_class, 0x77);
        set_anim(3, 99);
        h.write8(actor + actor_rec::hit_count, 9);
        h.write8(actor + actor_rec::res_param2, 9);
        run(lobber_update);
        EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{c.armed}));
        EXPECT_EQ(flags(), 0x0010000Au) << "bits 0 and 12 cleared, bit 3 set";
        EXPECT_EQ(get16(actor + actor_rec::radius), 200);
        EXPECT_EQ(get16(actor + actor_rec::turn_rate), 91);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim2), 5u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param1), 8u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u) << "14, then 0 in the root's set-up";
        EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 0u);
        EXPECT_EQ(anim(), 1u);
        EXPECT_EQ(frame(), 20u);
        EXPECT_EQ(get16(actor + actor_rec::shadow_size), 100);
        EXPECT_EQ(state(), 9u) << "the set-up writes no state";
        EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
        EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{200}));
        EXPECT_EQ(calls(lobber_flinch), 1u);
    }
    forget();
    run(lobber_update);
    EXPECT_TRUE(svc->of(res_run_actor_timer).empty()) << "set up once only";
    EXPECT_TRUE(svc->of(res_register_routine).empty());
}

TEST_F(Lobber, PoolSetUpBuildsTheShotModelFreesEveryShotAndRegistersTheRoutine) {
    for (unsigned i = 0; i < shot_count; ++i) h.write16(rec(i) + shot_rec::age, 5 + i);
    h.write32(actor + actor_rec::flags, 1);
    put3(actor + actor_rec::pos, 111, -222, 333);
    set16(actor + actor_rec::work_vec, 0x0A0B);
    set16(actor + actor_rec::work_vec + 6, 0x0C0D);
    h.write8(actor + actor_rec::state, 0);
    run(lobber_update);
    const auto slot = h.calls_to(shot_model_setup);
    ASSERT_EQ(slot.size(), 1u);
    EXPECT_EQ(slot[0].a[0], actor);
    EXPECT_EQ(slot[0].a[1], ov_shot_model);
    EXPECT_EQ(slot[0].a[2], 131u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(ov_shot_model + model_rec::pos + 4)), -222);
    EXPECT_EQ(h.read16(ov_shot_model + model_rec::dir), 0x0A0Bu);
    EXPECT_EQ(h.read16(ov_shot_model + model_rec::dir + 6), 0x0C0Du);
    for (unsigned i = 0; i < shot_count; ++i) EXPECT_EQ(h.read16(rec(i) + shot_rec::age), 0u) << i;
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_routine}));
    // the flags' bit 0 is cleared before the pool's set-up runs
    uint64_t cleared = 0;
    for (const auto& w : h.writes_in(actor + actor_rec::flags, actor + actor_rec::flags + 4))
        if (cleared == 0 && (w.value & 1) == 0) cleared = w.seq;
    ASSERT_NE(cleared, 0u);
    EXPECT_LT(cleared, slot[0].seq);
}

// Setting up a second actor of the kind frees every shot in flight at once, silently, and
// rebuilds the shot model from the new actor.
TEST_F(Lobber, ASecondActorsSetUpFreesShotsInFlightWithoutABurst) {
    set_up(lobber_throwing);
    h.write16(rec(2) + shot_rec::age, 7);
    h.write16(rec(6) + shot_rec::age, 1);
    const uint32_t second = svc->place(4, lobber_update, {.state = lobber_dormant, .x = 900, .anim_table = anims});
    h.call(lobber_update, {second});
    EXPECT_EQ(h.read16(rec(2) + shot_rec::age), 0u);
    EXPECT_EQ(h.read16(rec(6) + shot_rec::age), 0u);
    EXPECT_TRUE(svc->effects->spawned.empty());
    EXPECT_TRUE(svc->of(res_play_actor_sound).empty());
    EXPECT_EQ(static_cast<int32_t>(h.read32(ov_shot_model + model_rec::pos)), 900);
    EXPECT_EQ(args(res_register_routine, 0), (std::vector<uint32_t>{shot_routine}));
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_routine})) << "registered once";
}

// ---- dispatch and the flinch ----
TEST_F(Lobber, EachStateRunsItsOwnStepAndOtherStatesOnlyTheFrame) {
    const struct {
        uint8_t state;
        bool dormant, emerging, throwing, retreating;
    } cases[] = {
        {0, false, false, false, false}, {1, true, false, false, false},  {2, false, false, false, false},
        {3, false, true, false, false},  {4, false, false, true, false},  {5, false, false, false, false},
        {6, false, false, false, true},  {7, false, false, false, false}, {255, false, false, false, false},
    };
    set_up(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::hit_count, 5);         // a running countdown
        set_anim(3, 31);                                   // mid-animation
        forget();
        run(lobber_update);
        EXPECT_EQ(!h.calls_to(res_draw_shadow).empty(), c.dormant);
        EXPECT_EQ(!svc->of(res_step_actor_anim).empty() && !c.throwing, c.emerging);
        EXPECT_EQ(calls(lobber_throw_step) != 0, c.throwing);
        EXPECT_EQ(!svc->of(res_enter_actor_state).empty(), c.retreating);
        EXPECT_EQ(svc->of(res_actor_begin_frame).size(), 1u);
        EXPECT_EQ(calls(lobber_flinch), 1u);
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(Lobber, LinkKindElevenFlinchesInEveryStateUnlessFlagsBitOne) {
    const struct {
        uint8_t state;
        int link;
        uint32_t flag_bits;
        bool flinches;
    } cases[] = {{1, 0xB, 0, true},  {3, 0xB, 0, true},  {4, 0xB, 0, true}, {6, 0xB, 0, true},
                 {1, 0xB, 2, false}, {4, 0xA, 0, false}, {1, 6, 0, false},   {7, 0xB, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state * 100 + c.link);
        set_up(c.state);
        h.write32(actor + actor_rec::flags, (flags() & ~2u) | c.flag_bits);
        h.write8(actor + actor_rec::hit_count, 5);
        h.write8(actor + actor_rec::anim_prev, 0x77);
        set_anim(3, 31);
        svc->report(actor, {.link_kind = c.link});
        run(lobber_update);
        EXPECT_EQ(anim(), c.flinches ? 5u : 3u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), c.flinches ? 3u : 0x77u);
        if (c.flinches) {
            EXPECT_EQ(frame(), 50u);
            const auto burst = svc->of(res_spawn_actor_burst);
            ASSERT_EQ(burst.size(), 1u);
            EXPECT_EQ(burst[0].args[1] | burst[0].args[2] | burst[0].args[3], 0u);
            EXPECT_EQ(svc->of(res_return_actor_idle).size(), 1u);
            EXPECT_EQ(svc->of(res_reset_actor_action).size(), 1u);
        } else {
            EXPECT_TRUE(svc->of(res_spawn_actor_burst).empty());
        }
        EXPECT_EQ(state(), c.state) << "the state is kept";
    }
}

// ---- state 1: dormant ----
TEST_F(Lobber, DormantDrawsItsShadowAndWakesOnlyWhenTimerAndPlayerTestBothAnswerZero) {
    const struct {
        uint8_t countdown;
        uint32_t near;
        bool tested, wakes;
    } cases[] = {{2, 0, false, false}, {1, 1, true, false}, {1, 0, true, true}, {0, 0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.countdown) * 10 + c.near);
        set_up(1);
        h.write8(actor + actor_rec::res_param2, 9);
        h.write8(actor + actor_rec::hit_count, c.countdown);
        set16(actor + actor_rec::home, -400);
        set16(actor + actor_rec::home + 4, 700);
        put3(actor + actor_rec::pos, 5, 0x12345, -6);
        set16(actor + actor_rec::shadow_size, -3);
        h.write32(actor + kShadowArg, 0xCAFE);
        set16(actor + actor_rec::vel, 9);
        set_anim(0, 12);
        svc->answers[res_get_actor_floor] = {0x18000};
        svc->answers[res_test_player_near_point] = {c.near};
        run(lobber_update);
        EXPECT_EQ(args(res_get_actor_floor, 1), (std::vector<uint32_t>{0}));
        const auto shadow = h.calls_to(res_draw_shadow);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0].a[0], actor + actor_rec::pos);
        EXPECT_EQ(static_cast<int32_t>(shadow[0].a[1]), -32768) << "the floor's low half, signed";
        EXPECT_EQ(static_cast<int32_t>(shadow[0].a[2]), -3);
        EXPECT_EQ(shadow[0].a[3], 0xCAFEu);
        const auto near = svc->of(res_test_player_near_point);
        ASSERT_EQ(near.size(), c.tested ? 1u : 0u);
        if (c.tested) {
            EXPECT_EQ(static_cast<int32_t>(near[0].args[1]), -400);
            EXPECT_EQ(near[0].args[2], 0x12345u);
            EXPECT_EQ(near[0].args[3], 700u);
            EXPECT_EQ(near[0].args[4], 1500u);
        } else {
            svc->answers[res_test_player_near_point].clear();
        }
        EXPECT_EQ(state(), c.wakes ? 3u : 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), c.wakes ? 14u : 0u);
        EXPECT_EQ(svc->of(res_apply_actor_param).size(), c.wakes ? 1u : 0u);
        EXPECT_EQ(effects_106(), c.wakes ? 1u : 0u);
        EXPECT_EQ(get16(actor + actor_rec::vel), c.wakes ? 0 : 9);
    }
}

TEST_F(Lobber, WakeStartsEmergingAndFacesThePlayerAtOnce) {
    set_up(1);
    set16(actor + actor_rec::vel, 1);
    set16(actor + actor_rec::vel + 2, 2);
    set16(actor + actor_rec::vel + 4, 3);
    put3(actor + actor_rec::pos, -1, 0, 0x7FFF);
    put3(kPlayerPos, 0x17FFF, 0, -0x8000);
    run(lobber_wake);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame(), 20u);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(get16(actor + actor_rec::vel + 2 * k), 0);
    const auto fx = svc->of(res_spawn_actor_effect);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].args[0], actor);
    EXPECT_EQ(fx[0].args[1], 0x106u);
    EXPECT_EQ(fx[0].args[2] | fx[0].args[3] | fx[0].args[4], 0u);
    const auto turn = svc->of(res_turn_actor_toward);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(turn[0].args[1]), -32768) << "0x7FFF - (-1), wrapped";
    EXPECT_EQ(static_cast<int32_t>(turn[0].args[2]), 1) << "-0x8000 - 0x7FFF, wrapped";
    EXPECT_EQ(turn[0].args[3], 0u);
    EXPECT_EQ(turn[0].args[4], 4096u);
    // the effect comes before the turn
    const auto seq = h.call_sequence();
    std::vector<uint32_t> order;
    for (uint32_t pc : seq)
        if (pc == res_spawn_actor_effect || pc == res_turn_actor_toward) order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{res_spawn_actor_effect, res_turn_actor_toward}));
}

// ---- state 3: emerging ----
TEST_F(Lobber, EmergingRunsAnimationOneThenFourThenThrows) {
    const struct {
        uint8_t anim;
        uint16_t frame;                    // before the step (the stand-in adds 1 below the last)
        uint8_t state_after, anim_after;
        uint16_t frame_after;
    } cases[] = {
        {1, 21, 3, 1, 22}, {1, 22, 3, 4, 40}, {1, 23, 3, 4, 40}, {4, 42, 3, 4, 43},
        {4, 44, 4, 3, 30}, {0, 12, 4, 3, 30}, {5, 52, 4, 3, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim * 100 + c.frame);
        set_up(3);
        h.write8(actor + actor_rec::timer, 7);
        set_anim(c.anim, c.frame);
        run(lobber_update);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.state_after == 4 ? 0u : 7u);
    }
}

// ---- state 4: throwing ----
TEST_F(Lobber, ThrowingCuesAtFirstPlusTwentyLaunchingOnceAndEndsOnTheThirdCue) {
    const struct {
        uint8_t timer;
        uint16_t frame;                    // before the step
        uint8_t timer_after;
        std::vector<uint32_t> sounds;
        bool launched, retreats;
    } cases[] = {
        {0, 48, 0, {}, false, false},      // the step makes 49
        {0, 49, 1, {75}, true, false},
        {255, 49, 0, {75}, true, false},   // the 8-bit count wraps: a first cue again
        {1, 49, 2, {72}, false, false},
        {2, 49, 3, {72}, false, true},
        {3, 50, 3, {}, false, true},       // no cue, the count already 3
        {2, 50, 2, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer * 1000 + c.frame);
        set_up(4);
        for (unsigned i = 0; i < shot_count; ++i) h.write16(rec(i) + shot_rec::age, 0);
        h.write8(actor + actor_rec::timer, c.timer);
        set_anim(3, c.frame);
        run(lobber_update);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.timer_after);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(calls(lobber_launch), c.launched ? 1u : 0u);
        EXPECT_EQ(h.read16(rec(7) + shot_rec::age), c.launched ? 1u : 0u);
        EXPECT_EQ(state(), c.retreats ? 6u : 4u);
        EXPECT_EQ(effects_106(), c.retreats ? 1u : 0u);
        if (c.retreats) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame(), 10u);
        }
    }
}

TEST_F(Lobber, LinkKindSixRetreatsFromThrowingOnlyAndSkipsTheCue) {
    set_up(4);
    set_anim(3, 49);
    svc->report(actor, {.link_kind = 6});
    run(lobber_update);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), 10u);
    EXPECT_EQ(effects_106(), 1u);
    EXPECT_TRUE(sounds().empty()) << "no cue that frame";
    // link kind 6 in the emerging state is ignored
    set_up(3);
    set_anim(1, 21);
    svc->report(actor, {.link_kind = 6});
    run(lobber_update);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(effects_106(), 0u);
}

// ---- the launcher ----
TEST_F(Lobber, LaunchPlacesTheShotAheadAndAboveWithAFortyEighthOfTheDirection) {
    const struct {
        int16_t angle;
        int16_t x, y, z, vx, vz;
    } cases[] = {
        {0, 1160, -1070, 3000, 85, 0},      // cos 4096, sin 0
        {2048, 840, -1070, 3000, -85, 0},   // cos -4096
        {1024, 1000, -1070, 3160, 0, 85},
        {3072, 1000, -1070, 2840, 0, -85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        set_up(4);
        for (unsigned i = 0; i < shot_count; ++i) h.write16(rec(i) + shot_rec::age, i == 5 ? 0 : 3);
        set16(actor + actor_rec::angle2, c.angle);
        put3(actor + actor_rec::pos, 0x10000 + 1000, -1000, 3000);
        h.write8(actor + actor_rec::index, 0xFE);
        h.call(lobber_launch, {actor, 70, 160});
        EXPECT_EQ(shot16(5, 0), c.x);
        EXPECT_EQ(shot16(5, 2), c.y);
        EXPECT_EQ(shot16(5, 4), c.z);
        EXPECT_EQ(shot16(5, 6), c.vx);
        EXPECT_EQ(shot16(5, 8), -40);
        EXPECT_EQ(shot16(5, 10), c.vz);
        EXPECT_EQ(h.read16(rec(5) + shot_rec::age), 1u);
        EXPECT_EQ(shot16(5, shot_rec::owner), -2) << "the index byte sign-extended";
    }
}

TEST_F(Lobber, LaunchDividesTowardZeroAndTakesTheLowHalvesOfCosineAndSine) {
    // the stand-ins' sine and cosine at these angles, each divided by 48 toward zero
    const int16_t angles[] = {1, 500, 1500, 2100, 2600, 3500, 4095};
    for (int16_t a : angles) {
        SCOPED_TRACE(a);
        set_up(4);
        for (unsigned i = 0; i < shot_count; ++i) h.write16(rec(i) + shot_rec::age, 0);
        set16(actor + actor_rec::angle2, a);
        put3(actor + actor_rec::pos, 0, 0, 0);
        h.call(lobber_launch, {actor, 0, 4096});
        const int32_t c = static_cast<int16_t>(h.call(res_cos, {static_cast<uint32_t>(a)}));
        const int32_t s = static_cast<int16_t>(h.call(res_sin, {static_cast<uint32_t>(a)}));
        EXPECT_EQ(shot16(7, 6), c / 48);
        EXPECT_EQ(shot16(7, 10), s / 48);
        EXPECT_EQ(shot16(7, 0), static_cast<int16_t>(c));
        EXPECT_EQ(shot16(7, 4), static_cast<int16_t>(s));
    }
}

TEST_F(Lobber, AFullPoolLaunchesNothingAndTheFirstCueStillCries) {
    set_up(4);
    for (unsigned i = 0; i < shot_count; ++i) h.write16(rec(i) + shot_rec::age, 1 + i);
    std::vector<uint16_t> before;
    for (uint32_t a = ov_shots; a < ov_shots + shot_count * shot_rec::size; a += 2) before.push_back(h.read16(a));
    set_anim(3, 49);
    forget();
    run(lobber_update);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{75}));
    EXPECT_TRUE(h.calls_to(res_cos).empty());
    std::vector<uint16_t> after;
    for (uint32_t a = ov_shots; a < ov_shots + shot_count * shot_rec::size; a += 2) after.push_back(h.read16(a));
    EXPECT_EQ(after, before);
}

// ---- state 6: retreating ----
TEST_F(Lobber, RetreatingWaitsForTheAnimationThenLiesDormantWithSixtyFrames) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        bool dormant;
    } cases[] = {{0, 11, false}, {0, 12, true}, {0, 13, true}, {5, 51, false}, {5, 52, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        set_up(6);
        set_anim(c.anim, c.frame);
        run(lobber_update);
        EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
        EXPECT_EQ(state(), c.dormant ? 1u : 6u);
        EXPECT_EQ(frame(), c.dormant ? 20u : c.frame) << "the kind leaves the frame to the resident program";
        EXPECT_EQ(effects_106(), c.dormant ? 1u : 0u);
        EXPECT_EQ(args(res_run_actor_timer, 1), c.dormant ? std::vector<uint32_t>{60} : std::vector<uint32_t>{});
    }
}

// ---- a whole cycle over real frames ----
TEST_F(Lobber, WakesEmergesThrowsOneShotAndRetreatsOverFrames) {
    // the resident program loops the animations; the throwing one ends at its cue frame, so
    // every pass through it gives one cue
    svc->anim_step = ActorService::AnimStep::Loop;
    h.write32(actor + actor_rec::anim_table,
              svc->anim_table({{10, 12}, {20, 23}, {0, 0}, {30, 50}, {40, 44}, {50, 52}}));
    set16(actor + actor_rec::home, 0);
    put3(actor + actor_rec::pos, 0, 2000, 0);
    put3(kPlayerPos, 500, 2000, 0);
    svc->otherwise[res_test_player_near_point] = 0;
    svc->run_frame();                                    // set-up, countdown 60 + 0 (then cleared)
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_routine}));
    unsigned frames = 1;
    while (state() != lobber_throwing && frames < 200) { svc->run_frame(); ++frames; }
    ASSERT_EQ(state(), lobber_throwing);
    while (state() == lobber_throwing && frames < 400) { svc->run_frame(); ++frames; }
    ASSERT_EQ(state(), lobber_retreating);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{75, 72, 72}));
    EXPECT_EQ(h.calls_to(lobber_launch).size(), 1u);
    // the shot was lobbed from 160 ahead and flies on under the registered routine
    EXPECT_GT(h.read16(rec(7) + shot_rec::age), 10u);
    EXPECT_GT(static_cast<int16_t>(h.read16(rec(7))), 160);
    while (state() == lobber_retreating && frames < 500) { svc->run_frame(); ++frames; }
    EXPECT_EQ(state(), lobber_dormant);
    EXPECT_EQ(args(res_run_actor_timer, 1).back(), 60u);
    svc->otherwise[res_test_player_near_point] = 1;
    svc->run_frames(3);
    EXPECT_EQ(state(), lobber_dormant);
}

}  // namespace
