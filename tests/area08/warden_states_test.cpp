// area08's warden: its state cases, run through the update routine one frame at a time with
// the state set (sleep, wake, walk, approach, pursuit, strike; the cases after a hit or a
// burst; the home range, the walk home and falling asleep).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area08/warden_fixture.h"

namespace area08test {
namespace {

using V = std::vector<uint32_t>;

// The player placed so that the home test (range 300 + 200 around home (1000, 2000)) answers 1.
constexpr int32_t kAwayX = 1000 + 501;

class WardenStates : public WardenTest {
protected:
    uint32_t last_writes_seq(uint32_t addr) const {
        uint64_t seq = 0;
        for (const WriteRecord& w : h.writes_in(addr, addr + 1)) seq = w.seq;
        return static_cast<uint32_t>(seq);
    }
};

// ---- 1 sleep, 2 wake ----

TEST_F(WardenStates, SleepKeepsItsLoopingSoundOnAndWakesInTheWakeRange) {
    struct Case {
        uint8_t sound;        // actor_rec.sound before the frame
        uint32_t handle;      // what res_start_loop_sound hands out
        uint32_t in_range;
        V calls;
        uint8_t state, sound_after;
    };
    const Case cases[] = {
        {0xFF, 0x12, 0, {res_start_loop_sound, res_test_player_in_range}, 1, 0x12},
        {0x07, 0x12, 0, {res_test_player_in_range}, 1, 0x07},
        // A handle whose low byte is 0xFF is kept as none: the next frame starts a sound again.
        {0xFF, 0x1FF, 0, {res_start_loop_sound, res_test_player_in_range}, 1, 0xFF},
        // Started and stopped in the same frame.
        {0xFF, 0x34, 1, {res_start_loop_sound, res_test_player_in_range, res_stop_loop_sound, res_play_actor_sound}, 2, 0xFF},
        {0x80, 0x34, 1, {res_test_player_in_range, res_stop_loop_sound, res_play_actor_sound}, 2, 0xFF},
        {0xFF, 0x1FF, 1, {res_start_loop_sound, res_test_player_in_range, res_play_actor_sound}, 2, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sound) << " " << c.handle << " " << c.in_range);
        warden(1, 4, first_frame(4) + 3);
        set16(actor + actor_rec::range_b, -5);
        h.write8(actor + actor_rec::sound, c.sound);
        svc->next_loop_handle = c.handle;
        in_range(c.in_range);
        step();
        EXPECT_EQ(state_calls(), c.calls);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(h.read8(actor + actor_rec::sound), c.sound_after);
        EXPECT_EQ(arg_of(res_test_player_in_range, 1), 0xFFFFFFFBu) << "the wake range sign-extended";
        if (count(res_start_loop_sound)) {
            EXPECT_EQ(arg_of(res_start_loop_sound, 0), 0x70B3u);
            EXPECT_EQ(arg_of(res_start_loop_sound, 1), 0x1000u);
            EXPECT_EQ(arg_of(res_start_loop_sound, 2), actor + actor_rec::pos);
        }
        if (count(res_stop_loop_sound)) {
            const uint32_t stopped = c.sound == 0xFF ? c.handle & 0xFF : c.sound;
            EXPECT_EQ(arg_of(res_stop_loop_sound, 0), static_cast<uint32_t>(static_cast<int8_t>(stopped)));
        }
        if (c.state == 2) {
            EXPECT_EQ(anim(), 5u);
            EXPECT_EQ(frame(), first_frame(5));
            EXPECT_EQ(arg_of(res_play_actor_sound, 1), 180u);
        } else {
            EXPECT_EQ(anim(), 4u);
        }
    }
}

TEST_F(WardenStates, WakeStepsOneFrameAndWalksFromTheLast) {
    struct Case { uint16_t frame; uint8_t state, anim; uint16_t after; };
    const Case cases[] = {
        {last_frame(5) - 2, 2, 5, last_frame(5) - 1},
        {last_frame(5) - 1, 3, 0, first_frame(0)},
        {last_frame(5) + 3, 3, 0, first_frame(0)},
        {0xFFFF, 2, 5, 0},                                   // wraps to 0: below the last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        warden(2, 5, c.frame);
        step();
        EXPECT_EQ(state_calls(), V{});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.after);
    }
}

// ---- 3 walk, the approach (18), 4 pursuit ----

TEST_F(WardenStates, WalkEndsWithTheSightTriggerTheReactionTestOrAtItsAnimationsEnd) {
    struct Case {
        uint32_t sighted, reacted;
        uint16_t frame;
        uint32_t near;
        int32_t player_x;
        V calls;
        uint8_t state, anim;
    };
    const V moving = {frame_cue, res_apply_actor_rate, res_move_actor, sight_trigger};
    auto with = [&](V tail) { V v = moving; v.insert(v.end(), tail.begin(), tail.end()); return v; };
    const Case cases[] = {
        {1, 1, last_frame(0), 1, kAwayX, moving, 5, 3},
        {0, 1, last_frame(0), 1, kAwayX, with({leap_reaction}), 6, 6},
        {0, 0, last_frame(0) - 1, 1, kAwayX, with({leap_reaction}), 3, 0},
        {0, 0, last_frame(0), 0, 1000, with({leap_reaction, res_test_player_in_range, warden_home_check,
                                            warden_home_test}), 3, 0},
        {0, 0, last_frame(0), 1, 1000, with({leap_reaction, res_test_player_in_range, warden_home_check,
                                            warden_home_test}), 18, 15},
        // Near and beyond the home range: the home check's state 11 stands.
        {0, 0, last_frame(0), 1, kAwayX, with({leap_reaction, res_test_player_in_range, warden_home_check,
                                              warden_home_test}), 11, 0},
        {0, 0, last_frame(0), 0, kAwayX, with({leap_reaction, res_test_player_in_range, warden_home_check,
                                              warden_home_test}), 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sighted << c.reacted << " " << c.frame << " " << c.near << " " << c.player_x);
        warden(3, 0, c.frame);
        sighted(c.sighted);
        reacting(c.reacted);
        in_range(c.near);
        set_player(c.player_x, 0, 2000);
        step();
        EXPECT_EQ(state_calls(), c.calls);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.state == 3 ? c.frame : first_frame(c.anim));
        EXPECT_EQ(arg_of(frame_cue, 1), 16u);
        EXPECT_EQ(arg_of(frame_cue, 2), 56u);
        EXPECT_EQ(arg_of(res_apply_actor_rate, 1), 5u);
        if (count(res_test_player_in_range)) { EXPECT_EQ(arg_of(res_test_player_in_range, 1), 0x600u); }
    }
}

TEST_F(WardenStates, ApproachLeadsIntoThePursuitAtItsAnimationsEnd) {
    struct Case { uint32_t sighted, reacted; uint16_t frame; V calls; uint8_t state, anim; };
    const V base = {res_apply_actor_rate, res_move_actor, sight_trigger};
    const V both = {res_apply_actor_rate, res_move_actor, sight_trigger, leap_reaction};
    const Case cases[] = {
        {1, 0, last_frame(15), base, 5, 3},
        {0, 1, last_frame(15), both, 6, 6},
        {0, 0, last_frame(15) - 1, both, 18, 15},
        {0, 0, last_frame(15), both, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sighted << c.reacted << " " << c.frame);
        warden(18, 15, c.frame);
        sighted(c.sighted);
        reacting(c.reacted);
        step();
        EXPECT_EQ(state_calls(), c.calls);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(arg_of(res_apply_actor_rate, 1), 5u);
        if (c.state == 4) { EXPECT_EQ(frame(), first_frame(2)); }
    }
}

TEST_F(WardenStates, PursuitRunsAllThreeTestsEveryFrameAndTheLastOneStands) {
    struct Case { uint32_t sighted, reacted; int32_t player_x; uint8_t state, anim; };
    const Case cases[] = {
        // Seen short of animation 2's last frame: state 5, the animation left to the strike's unwind.
        {0, 0, 1000, 4, 2}, {1, 0, 1000, 5, 2}, {0, 1, 1000, 6, 6}, {1, 1, 1000, 6, 6},
        {1, 0, kAwayX, 11, 0}, {1, 1, kAwayX, 11, 0}, {0, 0, kAwayX, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sighted << c.reacted << " " << c.player_x);
        warden(4, 2, first_frame(2) + 4);
        sighted(c.sighted);
        reacting(c.reacted);
        set_player(c.player_x, 0, 2000);
        step();
        EXPECT_EQ(state_calls(), (V{frame_cue, res_apply_actor_rate, res_move_actor, sight_trigger,
                                    leap_reaction, warden_home_check, warden_home_test}));
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(arg_of(frame_cue, 1), 9u);
        EXPECT_EQ(arg_of(frame_cue, 2), 16u);
        EXPECT_EQ(arg_of(res_apply_actor_rate, 1), 30u);
        EXPECT_EQ(s16(actor + actor_rec::turn_rate), 45) << "animation 2 when the frame began";
    }
}

// ---- 5 strike ----

TEST_F(WardenStates, StrikeUnwindsTowardAnimationThreeOrEndsOnTheReactionTest) {
    warden(5, 1, first_frame(1) + 20);
    step();
    EXPECT_EQ(state_calls(), (V{res_step_actor_anim, leap_reaction, anim_unwind}));
    EXPECT_EQ(arg_of(anim_unwind, 1), 3u);
    EXPECT_EQ(state(), 5u);

    warden(5, 3, first_frame(3) + 19);
    reacting(1);
    step();
    EXPECT_EQ(state_calls(), (V{res_step_actor_anim, leap_reaction})) << "no sound at offset 20";
    EXPECT_EQ(state(), 6u);
}

TEST_F(WardenStates, StrikeBlowsFollowTheOffsetIntoAnimationThree) {
    // The frame before res_step_actor_anim adds one.
    struct Case { uint16_t offset; V calls; };
    const V start = {res_step_actor_anim, leap_reaction};
    auto with = [&](uint32_t pc) { V v = start; v.push_back(pc); return v; };
    const V hit = {res_step_actor_anim, leap_reaction, res_emit_effect_at, res_spawn_effect, res_emit_effect};
    const Case cases[] = {
        {18, start}, {19, with(res_play_actor_sound)}, {20, start}, {22, start}, {23, with(res_actor_add_sphere)},
        {24, hit}, {25, start}, {31, start}, {32, with(res_play_actor_sound)}, {33, start},
        {36, with(res_actor_add_sphere)}, {37, hit}, {38, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        warden(5, 3, first_frame(3) + c.offset);
        h.write32(actor + actor_rec::link, 0x6000ABCD);
        step();
        EXPECT_EQ(state_calls(), c.calls);
        EXPECT_EQ(state(), 5u);
        if (count(res_play_actor_sound)) { EXPECT_EQ(arg_of(res_play_actor_sound, 1), 109u); }
    }
}

TEST_F(WardenStates, StrikeSphereLies500AheadAtHalfHeight) {
    struct Case { int16_t wx, wz, height; int16_t x, y, z; };
    const Case cases[] = {
        {4096, 0, 400, 1500, -700, 2000},
        {-1, 8, 401, 999, -700, 2000},
        {8, -4096, -3, 1000, -499, 1500},
        {-4096, 4096, 0, 500, -500, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz << " " << c.height);
        warden(5, 3, first_frame(3) + 23);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + kFacingZ, c.wz);
        set16(actor + actor_rec::height, c.height);
        set16(actor + actor_rec::hit_class, -0x7FFF);
        set16(actor + actor_rec::hit_class_b, 0x4203);
        step();
        ASSERT_EQ(count(res_actor_add_sphere), 1u);
        const CallRecord s = h.calls_to(res_actor_add_sphere)[0];
        EXPECT_EQ(s.arg(0), actor);
        EXPECT_EQ(s.arg(1), 200u);
        EXPECT_EQ(s.arg(2), static_cast<uint32_t>(int32_t{c.x}));
        EXPECT_EQ(s.arg(3), static_cast<uint32_t>(int32_t{c.y}));
        EXPECT_EQ(s.arg(4), static_cast<uint32_t>(int32_t{c.z}));
        EXPECT_EQ(s.arg(5), 0xFFFF8001u) << "class words sign-extended";
        EXPECT_EQ(s.arg(6), 0x4203u);
    }
    // Coordinates keep their low 16 bits, sign-extended.
    warden(5, 3, first_frame(3) + 36);
    put3(actor + actor_rec::pos, 0x17F00, 0x8100, -0x8010);
    set16(actor + actor_rec::height, 2);
    step();
    const CallRecord s = h.calls_to(res_actor_add_sphere).at(0);
    EXPECT_EQ(s.arg(2), 0xFFFF80F4u);   // 0x7F00 + 500 = 0x80F4
    EXPECT_EQ(s.arg(3), 0xFFFF80FFu);   // 0x8100 - 1
    EXPECT_EQ(s.arg(4), 0x7FF0u);       // -0x8010
}

TEST_F(WardenStates, StrikeHitEffectNeedsLinkKindSixAndThePlayersHalfwordOutside464To528) {
    struct Case { uint32_t link; uint16_t value; bool effect; };
    const Case cases[] = {
        {0x60000000, 463, true}, {0x60000000, 529, true},  {0x6FFFFFFF, 0, true},     {0x60000000, 0xFFFF, true},
        {0x60000000, 464, false}, {0x60000000, 500, false}, {0x60000000, 528, false}, {0x50000000, 100, false},
        {0x70000000, 100, false}, {0x06000000, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link << " " << std::dec << c.value);
        warden(5, 3, first_frame(3) + 37);
        h.write32(actor + actor_rec::link, c.link);
        h.write16(gv_player_5e, c.value);
        step();
        // The strike's own calls (the effect emitter puffs with res_spawn_effect too).
        const auto at = own_calls_to(res_emit_effect_at), spawned = own_calls_to(res_spawn_effect),
                   emitted = own_calls_to(res_emit_effect);
        EXPECT_EQ(at.size(), c.effect ? 1u : 0u);
        EXPECT_EQ(spawned.size(), c.effect ? 1u : 0u);
        EXPECT_EQ(emitted.size(), c.effect ? 1u : 0u);
        if (!c.effect) continue;
        EXPECT_EQ(at[0].arg(0), gv_hit_point);
        EXPECT_EQ(at[0].arg(1), warden_hit_effect);
        EXPECT_EQ(spawned[0].arg(0), 0x112u);
        EXPECT_EQ(spawned[0].arg(1), gv_hit_point);
        const CallRecord e = emitted[0];
        EXPECT_EQ(e.arg(0), gv_hit_point);
        EXPECT_EQ(e.arg(1), hit_spray_effect);
        EXPECT_EQ(e.arg(2), 1u);
        EXPECT_EQ(e.arg(3), 0u);
        EXPECT_EQ(e.arg(4), actor + actor_rec::work_vec);
    }
}

TEST_F(WardenStates, StrikeEndsInState14WithAnimationOne) {
    warden(5, 3, last_frame(3) - 1);
    const uint32_t s0 = h.reg(reg::s0);
    step();
    EXPECT_EQ(state(), 14u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame(), first_frame(1));
    EXPECT_EQ(h.reg(reg::s0), s0) << "s0 restored";
}

// ---- the cases after a hit or a burst ----

TEST_F(WardenStates, StrikeOverTestsTheReactionFirstThenWalksAtTheEnd) {
    struct Case { uint32_t reacted; uint16_t frame; uint8_t state, anim; };
    for (const Case& c : {Case{1, last_frame(1), 6, 6}, Case{0, last_frame(1) - 1, 14, 1}, Case{0, last_frame(1), 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.reacted << " " << c.frame);
        warden(14, 1, c.frame);
        reacting(c.reacted);
        step();
        EXPECT_EQ(state_calls(), (V{leap_reaction}));
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        if (c.state == 3) { EXPECT_EQ(frame(), first_frame(0)); }
    }
}

TEST_F(WardenStates, AirborneSwitchesToAnimationSevenOnlyAtTheExactLastFrame) {
    struct Case { uint8_t anim; uint16_t frame, after; uint8_t anim_after; };
    const Case cases[] = {
        {6, last_frame(6), first_frame(7), 7},
        {6, static_cast<uint16_t>(last_frame(6) + 1), static_cast<uint16_t>(last_frame(6) + 1), 6},
        {6, static_cast<uint16_t>(last_frame(6) - 1), static_cast<uint16_t>(last_frame(6) - 1), 6},
        {7, last_frame(7), last_frame(7), 7},
        {2, last_frame(2), first_frame(7), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        warden(6, c.anim, c.frame);
        step();
        EXPECT_EQ(state_calls(), (V{airborne_step}));
        EXPECT_EQ(state(), 6u) << "the state is not written";
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.after);
    }
}

TEST_F(WardenStates, CasesThatWaitForTheirAnimationsEnd) {
    struct Case {
        uint8_t state, anim;
        V calls;
        uint8_t next, next_anim;
        int16_t radius;   // after the frame, from 1 before it
    };
    const Case cases[] = {
        // The burst step bursts at once: the library's floor, 0, lies 500 below home y, so its
        // sweep motion step stops the warden; state 8 is the burst step's own store.
        {7, 7, {burst_step}, 8, 8, 1},
        {8, 8, {state_motion_step}, 9, 10, 280},
        {9, 10, {}, 10, 9, 1},
        {15, 11, {}, 9, 10, 1},
        {17, 13, {}, 3, 0, 1},
        {10, 9, {res_run_actor_timer}, 13, 12, 280},
    };
    for (const Case& c : cases) {
        for (int before : {-1, 0, 1}) {     // the last frame - 1, the last frame, past it
            SCOPED_TRACE(testing::Message() << int(c.state) << " " << before);
            const uint16_t f = static_cast<uint16_t>(last_frame(c.anim) + before);
            warden(c.state, c.anim, f);
            set16(actor + actor_rec::radius, 1);
            step();
            const bool ends = before >= 0 || c.state == 7;
            V calls = c.calls;
            if (!ends && c.state == 10) calls.clear();
            EXPECT_EQ(state_calls(), calls);
            EXPECT_EQ(state(), ends ? c.next : c.state);
            EXPECT_EQ(anim(), ends ? c.next_anim : c.anim);
            EXPECT_EQ(frame(), ends ? first_frame(c.next_anim) : f);
            EXPECT_EQ(s16(actor + actor_rec::radius), ends ? c.radius : 1);
            if (c.state == 7) { EXPECT_EQ(h.calls_to(sweep_motion_step).at(0).v0, 2u) << "stopped by the floor probe"; }
        }
    }
}

TEST_F(WardenStates, ArmingTheCountdownStoresTheFrameBeforeTheTimerCall) {
    warden(10, 9, last_frame(9));
    step();
    EXPECT_EQ(arg_of(res_run_actor_timer, 0), actor);
    EXPECT_EQ(arg_of(res_run_actor_timer, 1), 120u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 120u);
    EXPECT_LT(last_writes_seq(actor + actor_rec::anim_frame), h.calls_to(res_run_actor_timer)[0].seq);
}

TEST_F(WardenStates, CountdownEndsWithState17AndSound180WhenThePollAnswersZero) {
    struct Case { uint8_t count; bool ends; };
    for (const Case& c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(int(c.count));
        warden(13, 12, first_frame(12) + 4);
        h.write8(actor + actor_rec::hit_timer, 9);
        h.write8(actor + actor_rec::hit_count, c.count);
        step();
        EXPECT_EQ(arg_of(res_run_actor_timer, 1), 0xFFFFFFFFu);
        EXPECT_EQ(state(), c.ends ? 17u : 13u);
        EXPECT_EQ(anim(), c.ends ? 13u : 12u);
        EXPECT_EQ(frame(), c.ends ? first_frame(13) : first_frame(12) + 4u);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), c.ends ? 3u : 9u);
        EXPECT_EQ(count(res_play_actor_sound), c.ends ? 1u : 0u);
        if (!c.ends) continue;
        EXPECT_EQ(arg_of(res_play_actor_sound, 1), 180u);
        EXPECT_LT(last_writes_seq(actor + actor_rec::anim_frame), h.calls_to(res_play_actor_sound)[0].seq);
    }
}

// ---- the home range ----

TEST_F(WardenStates, HomeTestAnswersWhetherThePlayerIsBeyondTheRangePlus200) {
    struct Case { int16_t range; int32_t px, pz; uint32_t away; };
    const Case cases[] = {
        {300, 500, 0, 0}, {300, 501, 0, 1}, {300, 300, 400, 0}, {300, -501, 0, 1}, {300, 0, -500, 0},
        {-200, 0, 0, 0}, {-200, 1, 0, 1}, {-200, 0, -1, 1},
        {-32768, 32568, 0, 0}, {-32768, 32569, 0, 1},   // r = -32568: its square is positive
        // The 32-bit squares and sum are kept: 65536 squared wraps to 0, and a sum past
        // 2^31 - 1 compares as negative.
        {300, 65536, 0, 0}, {300, 46341, 0, 0}, {300, 46340, 0, 1},
    };
    warden(0, 0, 0);
    set16(actor + actor_rec::home, 0);
    set16(actor + kHomeZ, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.px << " " << c.pz);
        set16(actor + actor_rec::range, c.range);
        set_player(c.px, 12345, c.pz);
        h.set_reg(reg::a3, 0x3333);
        h.set_reg(reg::t0, 0x4444);
        h.set_reg(reg::s0, 0x5555);
        forget();
        EXPECT_EQ(h.call(warden_home_test, {actor}), c.away);
        EXPECT_EQ(h.reg(reg::a0), actor);
        EXPECT_EQ(h.reg(reg::a3), 0x3333u);
        EXPECT_EQ(h.reg(reg::t0), 0x4444u);
        EXPECT_EQ(h.reg(reg::s0), 0x5555u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_TRUE(h.writes().empty()) << "nothing stored";
        EXPECT_TRUE(h.call_sequence().empty());
    }
    // Home (-1000, 700) taken sign-extended.
    set16(actor + actor_rec::home, -1000);
    set16(actor + kHomeZ, 700);
    set16(actor + actor_rec::range, 300);
    set_player(-1000, 0, 700 + 500);
    EXPECT_EQ(h.call(warden_home_test, {actor}), 0u);
    set_player(-1000 - 501, 0, 700);
    EXPECT_EQ(h.call(warden_home_test, {actor}), 1u);
}

TEST_F(WardenStates, ReturnHomeSteersAtRate30OrBy5AfterTheHomeTestOnAnimationZero) {
    struct Case {
        uint8_t anim;
        int32_t player_x;
        uint32_t arrived, reacted;
        V calls;
        uint32_t rate;
        uint8_t state, anim_after;
    };
    const V steer_on = {res_steer_actor_to_point, res_move_actor, res_test_within_radius, leap_reaction};
    auto tested = [&](V v) { v.insert(v.begin(), {frame_cue, warden_home_test}); return v; };
    const V back = tested({res_move_actor, res_test_within_radius, leap_reaction});
    const Case cases[] = {
        {2, 1000, 0, 0, steer_on, 30, 11, 2},
        {0, kAwayX, 0, 0, tested(steer_on), 5, 11, 0},
        {0, 1000, 0, 0, back, 0, 18, 15},
        {0, 1000, 1, 0, back, 0, 20, 15},          // 18, then the arrival's 20
        {2, 1000, 1, 0, steer_on, 30, 20, 2},
        {0, kAwayX, 1, 1, tested(steer_on), 5, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.player_x << " " << c.arrived << c.reacted);
        warden(11, c.anim, first_frame(c.anim) + 2);
        set16(actor + actor_rec::home, -1000);
        set16(actor + kHomeZ, 0x8000);
        put3(actor + actor_rec::pos, 1000, 0, 2000);
        set16(actor + actor_rec::range, 300);
        set_player(c.player_x == 1000 ? -1000 : -1000 + 501, 0, -32768);
        svc->answer(res_test_within_radius, {c.arrived});
        reacting(c.reacted);
        step();
        EXPECT_EQ(state_calls(), c.calls);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        if (c.rate) {
            const CallRecord s = h.calls_to(res_steer_actor_to_point).at(0);
            EXPECT_EQ(s.arg(1), static_cast<uint32_t>(-1000));
            EXPECT_EQ(s.arg(2), 0xFFFF8000u) << "home z sign-extended";
            EXPECT_EQ(s.arg(3), c.rate);
        }
        const CallRecord r = h.calls_to(res_test_within_radius).at(0);
        EXPECT_EQ(r.arg(0), static_cast<uint32_t>(-2000));
        EXPECT_EQ(r.arg(1), static_cast<uint32_t>(-32768 - 2000));
        EXPECT_EQ(r.arg(2), 200u);
        if (c.anim == 0) {
            EXPECT_EQ(arg_of(frame_cue, 1), 16u);
            EXPECT_EQ(arg_of(frame_cue, 2), 56u);
        }
    }
}

TEST_F(WardenStates, AtHomeFallsAsleepWithThePlayerAwayElseWalks) {
    struct Case { uint16_t frame; int32_t player_x; uint32_t reacted; uint8_t state, anim; uint16_t after; };
    const Case cases[] = {
        {last_frame(0) - 1, kAwayX, 0, 20, 0, last_frame(0) - 1},
        {last_frame(0), kAwayX, 0, 19, 5, last_frame(5) - 1},
        {last_frame(0), 1000, 0, 3, 0, first_frame(0)},
        {last_frame(0) - 1, kAwayX, 1, 6, 6, first_frame(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.player_x << " " << c.reacted);
        warden(20, 0, c.frame);
        set_player(c.player_x, 0, 2000);
        reacting(c.reacted);
        step();
        V calls = {res_move_actor, leap_reaction};
        if (c.frame == last_frame(0)) calls.push_back(warden_home_test);
        EXPECT_EQ(state_calls(), calls);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.after);
    }
}

TEST_F(WardenStates, FallAsleepStepsTwoFramesBackUntilTheFirstFrame) {
    struct Case { uint8_t anim; uint16_t frame; uint8_t state, anim_after; uint16_t after; };
    const Case cases[] = {
        {5, first_frame(5) + 11, 19, 5, first_frame(5) + 9},
        {5, first_frame(5) + 3, 19, 5, first_frame(5) + 1},
        {5, first_frame(5) + 2, 1, 4, first_frame(4)},     // exactly the first frame: asleep
        {5, first_frame(5) + 1, 1, 4, first_frame(4)},
        {0, 1, 19, 0, 0xFFFF},                             // wraps above any first frame
        {0, 2, 1, 4, first_frame(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        warden(19, c.anim, c.frame);
        step();
        EXPECT_EQ(state_calls(), V{});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.after);
    }
}

}  // namespace
}  // namespace area08test
