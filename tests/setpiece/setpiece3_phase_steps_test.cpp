// setpiece3's phase machine (guest 0x8013F464), first form: the steps and ends of the idle and
// teleport phases (1-4) and of the charged attack (10-14).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_first_form_fixture.h"

namespace sp3test {
namespace {

class PhaseSteps : public Stage3FirstForm {
protected:
    // A frame of `p` with the countdown `c`; the records of the previous frame dropped.
    void step(uint8_t p, int32_t c) {
        h.clear_records();
        sp->calls.clear();
        fx->spawned.clear();
        set_phase(p);
        set_countdown(c);
        frame();
    }
    void expect_emit(const StageService::Call& e, uint32_t def, uint32_t count, uint32_t a3) {
        EXPECT_EQ(e.args[0], gv_sp3_target);
        EXPECT_EQ(e.args[1], def);
        EXPECT_EQ(e.args[2], count);
        EXPECT_EQ(e.args[3], a3);
        EXPECT_EQ(e.points[0], pt(target()));
    }
    void expect_point_effects(const std::vector<std::pair<int32_t, uint32_t>>& want) {
        const auto got = sp->of(res_start_point_effect);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].args[0], gv_sp3_target);
            EXPECT_EQ(got[i].args[1], 1u);
            EXPECT_EQ(static_cast<int32_t>(got[i].args[2]), want[i].first);
            EXPECT_EQ(got[i].args[3], want[i].second);
        }
    }
};

// ---- phase 1: idle ----

// Unarmed, each frame draws once: bits 8-13 of 0 start the attack (phase 10, action 2,
// looping sound 174); bits 14 and 15 do not count.
TEST_F(PhaseSteps, UnarmedTheIdleAttacksOneTimeIn64) {
    struct Case {
        uint8_t byte;
        bool attack;
    };
    for (const Case& c : {Case{0x00, true}, Case{0x40, true}, Case{0xC0, true}, Case{0x01, false}, Case{0x3F, false},
                          Case{0x80 | 0x20, false}}) {
        SCOPED_TRACE(int(c.byte));
        h.write8(obj(sp3_obj_rec::teleport_armed), 0);
        playing(0, 0);
        const uint16_t s = seed_giving(1, c.byte);
        set_seed(s);
        step(1, 77);
        EXPECT_EQ(seed(), advance(s));
        EXPECT_EQ(phase(), c.attack ? 10 : 1);
        EXPECT_EQ(action(), c.attack ? 2u : 0u);
        EXPECT_EQ(a0s(kLoopStart), c.attack ? std::vector<uint32_t>{174} : std::vector<uint32_t>{});
        EXPECT_EQ(countdown(), 77);
    }
}

// Idle restarts action 0 only when another action is current.
TEST_F(PhaseSteps, TheIdleKeepsAction0) {
    h.write8(obj(sp3_obj_rec::teleport_armed), 1);
    h.write16(obj(sp3_obj_rec::teleport_wait), 30);
    playing(6, 0);
    step(1, 0);
    EXPECT_EQ(action(), 0u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_playing)), 1u) << "started anew";
    playing(0, 0);
    step(1, 0);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_playing)), 0u) << "not restarted";
}

// Armed, the wait counts down without drawing; a wait of 0 never fires; the frame that counts
// it to 0 starts the teleport.
TEST_F(PhaseSteps, ArmedTheWaitCountsDown) {
    struct Case {
        int16_t wait_before, wait_after;
        uint8_t phase_after;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{2, 1, 1}, Case{-5, -6, 1}, Case{1, 0, 2}}) {
        SCOPED_TRACE(c.wait_before);
        h.write8(obj(sp3_obj_rec::teleport_armed), 2);
        h.write16(obj(sp3_obj_rec::teleport_wait), static_cast<uint16_t>(c.wait_before));
        set_seed(0x2222);
        step(1, 5);
        EXPECT_EQ(s16(obj(sp3_obj_rec::teleport_wait)), c.wait_after);
        EXPECT_EQ(phase(), c.phase_after);
        if (c.phase_after == 1) {
            EXPECT_EQ(seed(), 0x2222);
            EXPECT_EQ(h.read8(obj(sp3_obj_rec::teleport_armed)), 2u);
            EXPECT_TRUE(sp->calls.empty());
        }
    }
}

// The teleport's start: armed - 1, phase 2, action 7 held, countdown 0, two point effects,
// three emits of definition 4 with a3 = 6, 4, 2 and a fresh random vector each, sound 173,
// guard 0.
TEST_F(PhaseSteps, TheTeleportStarts) {
    for (uint8_t armed : {2, 1}) {
        SCOPED_TRACE(int(armed));
        h.write8(obj(sp3_obj_rec::teleport_armed), armed);
        h.write16(obj(sp3_obj_rec::teleport_wait), 1);
        h.write16(obj(sp3_obj_rec::guard), 0x7000);
        playing(0, 1);
        set_seed(0x5EED);
        step(1, 99);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::teleport_armed)), armed - 1u);
        EXPECT_EQ(phase(), 2);
        EXPECT_EQ(action(), 7u);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), 1u);
        EXPECT_EQ(countdown(), 0);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 0u);
        expect_point_effects({{-1100, 8}, {-450, 0}});
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 3u);
        uint16_t s = 0x5EED;
        for (uint32_t i = 0; i < 3; ++i) {
            expect_emit(emits[i], sp3_emit_def(4), 1, 6 - 2 * i);
            EXPECT_EQ(emits[i].args[4], kFrameSp + 32);
            EXPECT_EQ(emits[i].points[1], pt(random_vector(s)));
        }
        EXPECT_EQ(seed(), s);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{173}));
        EXPECT_EQ(order_of({res_start_point_effect, res_emit_effect, res_play_sound}),
                  (std::vector<uint32_t>{res_start_point_effect, res_start_point_effect, res_emit_effect, res_emit_effect,
                                         res_emit_effect, res_play_sound}));
    }
}

// ---- phases 2-4: out, hidden, in ----

TEST_F(PhaseSteps, TeleportOutEndsOnItsTwelfthFrame) {
    for (int32_t c : {0, 10, 11, 40}) {
        SCOPED_TRACE(c);
        step(2, c);
        const bool ends = c + 1 >= 12;
        EXPECT_EQ(phase(), ends ? 3 : 2);
        EXPECT_EQ(countdown(), ends ? 0 : c + 1);
        if (!ends) {
            EXPECT_TRUE(sp->calls.empty());
            continue;
        }
        EXPECT_EQ(a0s(kVolley), (std::vector<uint32_t>{gv_sp3_target}));
        EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x112, target().x, target().y, target().z}}));
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        expect_emit(emits[0], sp3_emit_def(3), 2, 6);
        EXPECT_EQ(emits[0].args[4], 0u);
        EXPECT_EQ(order_of({kVolley, kSetPhase, res_spawn_effect, res_emit_effect}),
                  (std::vector<uint32_t>{kVolley, kSetPhase, res_spawn_effect, res_emit_effect}));
    }
}

// Hidden for 30 frames, then on another placement point: the pick draws bits 8-10 again while
// it meets the last point; a last point of 8 or more takes the first draw.
TEST_F(PhaseSteps, TheHiddenObjectMovesToAnotherPoint) {
    struct Case {
        uint8_t last;
        std::vector<uint8_t> picks;   // bits 8-10 of the successive draws
        uint32_t spot;
    };
    const Case cases[] = {
        {1, {5}, 5},
        {1, {1, 1, 7}, 7},   // the last point twice, then 7
        {0, {0, 3}, 3},
        {9, {1}, 1},
        {7, {7, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.last));
        h.write8(obj(sp3_obj_rec::last_spot), c.last);
        playing(7, 0);
        // The first seed whose draws give these picks.
        uint32_t start = 0;
        for (; start < 0x10000; ++start) {
            uint16_t t = static_cast<uint16_t>(start);
            bool fits = true;
            for (uint8_t pick : c.picks) {
                t = advance(t);
                fits &= ((t >> 8) & 7) == pick;
            }
            if (fits) break;
        }
        ASSERT_LT(start, 0x10000u);
        uint16_t after = static_cast<uint16_t>(start);
        for (size_t i = 0; i < c.picks.size(); ++i) after = advance(after);
        set_seed(static_cast<uint16_t>(start));
        step(3, 29);
        EXPECT_EQ(seed(), after) << "one draw per pick";
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::last_spot)), c.spot);
        const Xyz p = spot_point(c.spot);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), p.x);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), p.y);
        EXPECT_EQ(s32(obj(sp3_obj_rec::pos_z)), p.z);
        EXPECT_EQ(countdown(), 0);
        EXPECT_EQ(phase(), 4);
        EXPECT_EQ(action(), 8u);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), 1u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{172}));
    }
}

TEST_F(PhaseSteps, HiddenFor30Frames) {
    for (int32_t c : {0, 28}) {
        set_seed(0x1111);
        step(3, c);
        EXPECT_EQ(phase(), 3) << c;
        EXPECT_EQ(countdown(), c + 1);
        EXPECT_EQ(seed(), 0x1111);
    }
}

// Teleport in: the arrival effects on the first frame only, the end on the sixteenth.
TEST_F(PhaseSteps, TeleportInHasItsEffectsFirstAndEndsOnTheSixteenthFrame) {
    struct Case {
        int32_t before;
        bool effects, ends;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{14, false, false}, Case{15, false, true},
                          Case{-1, false, false}}) {
        SCOPED_TRACE(c.before);
        h.write8(obj(sp3_obj_rec::teleport_armed), 1);
        step(4, c.before);
        EXPECT_EQ(countdown(), c.before + 1);
        if (c.effects) {
            expect_point_effects({{1024, 8}, {600, 0}});
            const auto emits = sp->of(res_emit_effect);
            ASSERT_EQ(emits.size(), 1u);
            expect_emit(emits[0], sp3_emit_def(5), 2, 6);
            EXPECT_EQ(emits[0].args[4], 0u);
        } else {
            EXPECT_TRUE(sp->calls.empty());
        }
        EXPECT_EQ(phase(), c.ends ? 1 : 4);
        EXPECT_EQ(a0s(kVolley), c.ends ? std::vector<uint32_t>{gv_sp3_target} : std::vector<uint32_t>{});
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::teleport_armed)), c.ends ? 0u : 1u);
    }
}

// The arrival effects happen at the new point: the frame rebuilds the target before the step.
TEST_F(PhaseSteps, TheArrivalIsAtTheNewPoint) {
    put_object(1000, -2580, -250);
    step(4, 0);
    EXPECT_EQ(sp->of(res_start_point_effect)[0].points[0], (StageService::Point{1000, -3170, -250}));
}

// ---- phases 10-14: the attack ----

// Phases 10, 12, 14 wait for their action; 11 and 13 count down; each end's state and calls.
TEST_F(PhaseSteps, EachAttackPhaseWaitsThenEnds) {
    struct Case {
        uint8_t phase;
        uint16_t action;
        uint8_t still;
        int32_t before;
        uint8_t phase_after;
        uint16_t action_after;
        int32_t count_after;
        std::vector<uint32_t> own;   // the step's calls, the aura's and the tail's left out
    };
    const Case cases[] = {
        {10, 2, 1, 9, 10, 2, 9, {}},
        {10, 2, 0, 9, 11, 3, 40, {kSetPhase, kStartAction, kStreakBurst}},
        {11, 3, 1, 2, 11, 3, 1, {}},
        {11, 3, 1, 1, 12, 4, 0, {kSetPhase, kStartAction, kLoopStop, kLoopStart, res_play_sound}},
        {12, 4, 1, 0, 12, 4, 0, {}},
        {12, 4, 0, 0, 13, 5, 120,
         {kSetPhase, kStartAction, res_start_point_effect, kLaunch, res_spawn_effect, res_emit_effect, kLoopStop,
          kLoopStart}},
        {13, 5, 0, 2, 13, 5, 1, {}},
        {13, 5, 0, 1, 14, 6, 0, {kSetPhase, kStartAction, kLoopStop}},
        {14, 6, 1, 7, 14, 6, 7, {}},
        {14, 6, 0, 7, 1, 0, 7, {kSetPhase, kStartAction}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.phase) << " " << int(c.still) << " " << c.before);
        playing(c.action, c.still);
        h.write8(obj(sp3_obj_rec::teleport_armed), 0);
        step(c.phase, c.before);
        EXPECT_EQ(phase(), c.phase_after);
        EXPECT_EQ(action(), c.action_after);
        EXPECT_EQ(countdown(), c.count_after);
        std::vector<uint32_t> own;
        for (uint32_t pc : own_calls()) {
            if (pc == res_normalize_vector || pc == res_start_area_effect) continue;
            if (pc == res_emit_effect && c.phase != 12) continue;   // the aura's
            own.push_back(pc);
        }
        EXPECT_EQ(own, c.own);
    }
}

// The looping sounds: 174 stopped and 175 started at the charge's end, 175 stopped and 176
// started at the release, 176 stopped at the hold's end; the charge's end plays 178.
TEST_F(PhaseSteps, TheAttacksLoopingSounds) {
    playing(3, 1);
    step(11, 1);
    EXPECT_EQ(a0s(kLoopStop), (std::vector<uint32_t>{174}));
    EXPECT_EQ(a0s(kLoopStart), (std::vector<uint32_t>{175}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{178}));
    EXPECT_EQ(order_of({kLoopStop, kLoopStart}), (std::vector<uint32_t>{kLoopStop, kLoopStart}));
    playing(4, 0);
    step(12, 0);
    EXPECT_EQ(a0s(kLoopStop), (std::vector<uint32_t>{175}));
    EXPECT_EQ(a0s(kLoopStart), (std::vector<uint32_t>{176}));
    playing(5, 0);
    step(13, 1);
    EXPECT_EQ(a0s(kLoopStop), (std::vector<uint32_t>{176}));
    EXPECT_TRUE(a0s(kLoopStart).empty());
}

// The opening's end starts the wide streak burst on the object.
TEST_F(PhaseSteps, TheChargeStartsTheWideBurst) {
    playing(2, 0);
    step(10, 0);
    ASSERT_EQ(h.calls_to(kStreakBurst).size(), 1u);
    EXPECT_EQ(h.calls_to(kStreakBurst)[0].arg(0), gv_sp3_obj);
    EXPECT_EQ(h.calls_to(kStreakBurst)[0].arg(1), 1u);
}

// The release launches the bomb from the target, with a point effect (1, 310, 0), effect 0x112
// and an emit of definition 3 along the facing.
TEST_F(PhaseSteps, TheReleaseLaunchesTheBomb) {
    playing(4, 0);
    step(12, 0);
    EXPECT_EQ(a0s(kLaunch), (std::vector<uint32_t>{gv_sp3_target}));
    expect_point_effects({{310, 0}});
    EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x112, target().x, target().y, target().z}}));
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    expect_emit(emits[0], sp3_emit_def(3), 1, 0);
    EXPECT_EQ(emits[0].args[4], obj(sp3_obj_rec::facing));
    EXPECT_EQ(emits[0].points[1], pt(get(obj(sp3_obj_rec::facing))));
}

// The charge lasts 40 frames from the opening's end, the hold 120 from the release.
TEST_F(PhaseSteps, TheChargeAndTheHoldLast40And120Frames) {
    struct Case {
        uint8_t from;
        uint16_t action;
        uint8_t counting;
        int frames;
    };
    for (const Case& c : {Case{10, 2, 11, 40}, Case{12, 4, 13, 120}}) {
        playing(c.action, 0);
        step(c.from, 0);
        ASSERT_EQ(phase(), c.counting);
        int frames = 0;
        while (phase() == c.counting && frames < 500) {
            h.clear_records();
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << int(c.from);
    }
}

// The closing's end arms the next teleport 60 + bits 8-12 of one draw frames ahead.
TEST_F(PhaseSteps, TheClosingArmsTheNextTeleport) {
    struct Case {
        uint8_t byte;
        int16_t wait;
    };
    for (const Case& c : {Case{0x00, 60}, Case{0x1F, 91}, Case{0x20, 60}, Case{0xE5, 65}}) {
        playing(6, 0);
        const uint16_t s = seed_giving(1, c.byte);
        set_seed(s);
        step(14, 0);
        EXPECT_EQ(seed(), advance(s));
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::teleport_armed)), 1u);
        EXPECT_EQ(s16(obj(sp3_obj_rec::teleport_wait)), c.wait) << int(c.byte);
    }
}

// An action whose first and last frames are equal ends all the same (the animation step
// clears the flag on the step past its last frame): the opening goes on a frame later.
TEST_F(PhaseSteps, AnActionOfOneFrameStillEnds) {
    h.write16(obj(sp3_obj_rec::action), 9);
    h.write16(obj(sp3_obj_rec::anim_frame), anim_first(0, 9));
    h.write8(obj(sp3_obj_rec::anim_playing), 1);
    step(10, 0);
    EXPECT_EQ(phase(), 10);
    h.clear_records();
    frame();
    EXPECT_EQ(phase(), 11);
}

}  // namespace
}  // namespace sp3test
