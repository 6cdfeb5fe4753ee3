// setpiece3's late phases (guest 0x80140FFC): one call per frame of the second form. The
// frame (effect point, smoke, the dead path, dispatch, end of frame), the bounce and the reel.
// The tail and roaming are in sp3_late_tail_test.cpp and sp3_late_roam_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_late_fixture.h"

namespace sp3test {
namespace {

using LatePhases = LateFixture;

// Smoke while the object reels (phases 22-24) or lies dead before the closing sequence:
// kind 0xD0 on frame counts = 0 mod 4, 0xD1 on = 2 mod 4.
TEST_F(LatePhases, SmokesByPhaseAndFrameCounter) {
    struct Case {
        uint8_t phase, alive, end_seq;
        uint32_t frame_count;
        std::vector<uint32_t> kinds;
    };
    const Case cases[] = {
        {21, 1, 0, 0, {}},          {20, 1, 0, 4, {}},          {25, 1, 0, 8, {}},
        {22, 1, 0, 0, {0xD0}},      {23, 1, 0, 2, {0xD1}},      {24, 1, 0, 6, {0xD1}},
        {23, 1, 0, 1, {}},          {23, 1, 0, 3, {}},          {23, 1, 1, 0x100, {0xD0}},
        {26, 0, 0, 4, {0xD0}},      {26, 0, 0, 0x7FFFFFFE, {0xD1}},  {26, 0, 1, 0, {}},
        {23, 0, 1, 2, {0xD1}},      {26, 0, 0, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << int(c.phase) << " alive " << int(c.alive) << " end "
                                        << int(c.end_seq) << " frame " << c.frame_count);
        reset();
        set_phase(c.phase);
        h.write8(obj(sp3_obj_rec::alive), c.alive);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::end_seq, c.end_seq);
        h.write32(gv_main + main_rec::frame_count, c.frame_count);
        frame();
        const auto smoke = groups_of({0xD0, 0xD1});
        std::vector<uint32_t> kinds;
        for (const auto& g : smoke) {
            kinds.push_back(g.args[0]);
            EXPECT_EQ(g.args[1], gv_sp3_fx_point);
            EXPECT_EQ(g.args[2], gv_sp3_fx_params);
            EXPECT_EQ(g.args[3], 0u);
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

// The effect point is the object's position raised by 128, from the low halves of its words;
// the end of frame runs its calls in order, effect 7 only below 4 hits. Phase 26 with the
// object alive has no case: the tail and the end of frame alone.
TEST_F(LatePhases, EndOfFrameCallsInOrder) {
    struct Case {
        uint8_t hits;
        bool effect7;
    };
    for (const Case c : {Case{3, true}, Case{4, false}, Case{0, true}, Case{255, false}}) {
        SCOPED_TRACE(int(c.hits));
        reset();
        set_phase(26);
        h.write8(obj(sp3_obj_rec::hits), c.hits);
        put_object(0x00030000 + 500, static_cast<int32_t>(0xFFFE0000u) + 100, -0x10000 - 700);
        frame();
        EXPECT_EQ(get(gv_sp3_fx_point), (Xyz{500, -28, -700}));
        std::vector<uint32_t> want;
        if (c.effect7) want.push_back(res_spawn_effect);
        for (uint32_t pc : {kStepAnim, kModelPass, res_draw_shadow, kParticlesStep, kShardsStep, kStreakPass, kShotsStep})
            want.push_back(pc);
        EXPECT_EQ(order_of({res_spawn_effect, kStepAnim, kModelPass, res_draw_shadow, kParticlesStep, kShardsStep,
                            kStreakPass, kShotsStep}),
                  want);
        if (c.effect7) {
            ASSERT_EQ(fx->spawned.size(), 1u);
            EXPECT_EQ(fx->spawned[0].kind, 7u);
            EXPECT_EQ(fx->spawned[0].point, gv_sp3_fx_point);
        }
        const auto shadow = sp->of(res_draw_shadow);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0].args[0], sp3_obj_body);
        EXPECT_EQ(static_cast<int32_t>(shadow[0].args[1]), -2560);
        EXPECT_EQ(shadow[0].args[2], 64u);
        EXPECT_EQ(shadow[0].args[3], 0u);
        EXPECT_EQ(calls(kStepAnim)[0].arg(0), gv_sp3_obj);
        EXPECT_EQ(calls(kModelPass)[0].arg(0), gv_sp3_obj);
        EXPECT_EQ(calls(kStreakPass)[0].arg(0), gv_sp3_obj);
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 26);
        expect_registers_kept();
    }
}

// Once out of play the frame only plays the death and poses the object while show_dead holds:
// no case, no tail, no pools, no shots.
TEST_F(LatePhases, DeadPath) {
    struct Case {
        uint8_t show_dead;
        uint16_t action;
        uint8_t playing;
        uint16_t action_after;
        bool posed;
    };
    const Case cases[] = {
        {1, 5, 0, 6, true},     // the death has ended: the dead loop
        {1, 5, 1, 5, true},     // still playing
        {1, 6, 1, 6, true},     // the loop goes on
        {1, 6, 0, 6, true},
        {1, 4, 0, 4, true},     // another action that has ended: left
        {0, 5, 0, 5, false},    // after the closing sequence: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "show " << int(c.show_dead) << " action " << c.action << " playing " << int(c.playing));
        reset();
        set_phase(26);
        h.write8(obj(sp3_obj_rec::alive), 0);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::end_seq, 1);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::show_dead, c.show_dead);
        set_action(c.action, c.playing);
        h.write32(obj(sp3_obj_rec::link), 0xB0000005u);    // a contact is not taken
        put_object(1000, -2560, 2000);
        frame();
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), c.action_after);
        EXPECT_EQ(get(gv_sp3_fx_point), (Xyz{1000, -2688, 2000}));
        const std::vector<uint32_t> posed = {kStepAnim, kModelPass, res_draw_shadow};
        EXPECT_EQ(order_of({kStepAnim, kModelPass, res_draw_shadow, kParticlesStep, kShardsStep, kStreakPass, kShotsStep,
                            res_spawn_effect, res_find_body}),
                  c.posed ? posed : std::vector<uint32_t>{});
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::timer)), kTimer) << "no tail";
        expect_registers_kept();
    }
}

// A table word that is none of the six cases leaves the routine for it.
TEST_F(LatePhases, AnUnknownTableWordLeavesForIt) {
    h.write32(gv_sp3_phase_table + 4 * 3, 0x80150000);
    h.stand_in(
        0x80150000,
        [](Host& host) {
            host.ret(0);
            host.end_run();
        },
        "unknown code");
    set_phase(23);
    frame();
    EXPECT_EQ(h.calls_to(0x80150000).size(), 1u);
    EXPECT_TRUE(calls(kStepAnim).empty());
}

// The bounce: the velocity added to the s32 position words, gravity 6, landing at y -2560 as
// soon as y is no longer above it; the tail then runs with phase 21 (the timer of 120 set by
// the landing counts once).
TEST_F(LatePhases, Bounce) {
    struct Case {
        int32_t y;
        int16_t vy;
        int32_t y_after;
        int16_t vy_after;
        uint8_t phase_after;
        int16_t timer_after;
    };
    const Case cases[] = {
        {-2560, -48, -2608, -42, 20, kTimer},
        {-2570, 9, -2561, 15, 20, kTimer},
        {-2566, 6, -2560, 12, 21, 119},
        {-2570, 20, -2560, 26, 21, 119},     // below the ground: put back on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.vy);
        reset();
        set_phase(20);
        set_action(3, 1);
        put_object(0x12340, c.y, -0x12340);
        put(obj(sp3_obj_rec::vel), {-32, c.vy, 20});
        frame();
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), 0x12340 - 32);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), c.y_after);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_z)), -0x12340 + 20);
        EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), c.vy_after);
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), c.phase_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::timer)), c.timer_after);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), 0u) << "action 0 from the first frame";
    }
}

// From the second form's set-up values the bounce lasts 17 frames.
TEST_F(LatePhases, TheBounceLandsOnItsSeventeenthFrame) {
    set_phase(20);
    put_object(-256, -2560, -256);
    put(obj(sp3_obj_rec::vel), {0, -48, 0});
    for (int k = 1; k <= 17; ++k) {
        SCOPED_TRACE(k);
        frame();
        if (k < 17) {
            EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), -2560 - 48 * k + 3 * k * (k - 1));
            EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 20);
        }
    }
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), -2560);
    EXPECT_EQ(s16(obj(sp3_obj_rec::vel_y)), 54);
    EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 21);
}

// The reel: each phase waits for its action's last frame (anim_playing 0), then sets the next
// phase and starts the next action held; phase 25 goes back to roaming and raises the shield.
TEST_F(LatePhases, ReelSteps) {
    struct Case {
        uint8_t phase;
        uint8_t playing;
        uint8_t phase_after;
        uint16_t action_after;
        uint8_t hold_after;
    };
    const Case cases[] = {
        {22, 1, 22, 1, 1}, {22, 0, 23, 2, 1}, {23, 1, 23, 1, 1}, {23, 0, 24, 3, 1},
        {24, 0, 25, 4, 1}, {25, 1, 25, 1, 1}, {25, 0, 21, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.phase) << " playing " << int(c.playing));
        reset();
        set_phase(c.phase);
        set_action(1, c.playing);
        h.write8(obj(sp3_obj_rec::anim_hold), 1);
        h.write16(obj(sp3_obj_rec::shield), 3);
        put_object(-256, -2560, -256);
        const Xyz vel{11, 0, -7};
        put(obj(sp3_obj_rec::vel), vel);
        const bool moved_on = c.playing == 0;
        frame();
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), c.phase_after);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), c.action_after);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), c.hold_after);
        const bool raised = c.phase == 25 && moved_on;
        EXPECT_EQ(calls(kShieldBurst).size(), raised ? 1u : 0u);
        if (raised) {
            EXPECT_EQ(calls(kShieldBurst)[0].arg(0), gv_sp3_obj);
            EXPECT_EQ(calls(kShieldBurst)[0].arg(1), gv_sp3_fx_point);
            EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), 15);
            EXPECT_EQ(s16(obj(sp3_obj_rec::timer)), 29) << "30, counted once by the tail in phase 21";
        } else {
            EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), 3);
            EXPECT_EQ(get(obj(sp3_obj_rec::vel)), vel) << "the reel does not move the object";
            EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), -256);
        }
    }
}

// A hit starts the reel; actions 1 to 4 each play to their last frame and the object comes
// back to roaming with the shield raised.
TEST_F(LatePhases, TheReelRunsThroughToRoaming) {
    set_phase(21);
    put_object(-256, -2560, -256);
    put_player(-256, -2560, 3000);
    h.write32(obj(sp3_obj_rec::link), 0xB0000001u);
    frame();
    ASSERT_EQ(ctl8(sp3_ctl_rec::phase), 22);
    h.write32(obj(sp3_obj_rec::link), 0);
    std::vector<uint8_t> phases = {22};
    for (int f = 0; f < 40 && ctl8(sp3_ctl_rec::phase) != 21; ++f) {
        frame();
        if (ctl8(sp3_ctl_rec::phase) != phases.back()) phases.push_back(ctl8(sp3_ctl_rec::phase));
    }
    EXPECT_EQ(phases, (std::vector<uint8_t>{22, 23, 24, 25, 21}));
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), 0u);
    EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), 15);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), 4u);
}

// Every return address of the routine resumes inside its frame with s1 and s4 as the call
// left them; a few across the routine, each running on to the end of frame.
TEST_F(LatePhases, ResumeEntriesRunOnToTheEndOfFrame) {
    struct Case {
        uint32_t entry;
        uint32_t first_call;
    };
    const Case cases[] = {
        {0x80141104, res_normalize_vector},   // alive test; phase 26 has no case: the facing
        {0x80141BC0, res_spawn_effect},
        {0x80141BE0, kStepAnim},
        {0x80141C1C, kShotsStep},
        {0x80141A84, res_play_sound},
        {0x80141978, res_spawn_effect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry);
        reset();
        set_phase(26);
        h.write8(obj(sp3_obj_rec::hits), 3);
        h.write8(obj(sp3_obj_rec::alive), 1);
        h.set_reg(reg::s4, gv_sp3_obj);
        h.set_reg(reg::s1, gv_sp3_fx_point);
        h.set_reg(reg::s7, 5000);
        resume(c.entry, 128, 120);
        ASSERT_FALSE(h.calls().empty());
        EXPECT_EQ(h.calls()[0].pc, c.first_call);
        EXPECT_EQ(h.calls().back().pc, kShotsStep);
    }
}

}  // namespace
}  // namespace sp3test
