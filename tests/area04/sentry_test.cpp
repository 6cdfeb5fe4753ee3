// area04's dropping sentry: its update routine's set-up guard, dispatch and ten cases, with
// the body upkeep and release check at the end of every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area04/large_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace area04test {
namespace {

class SentryTest : public LargeTest {
protected:
    // A set-up sentry of `type` in `state` with body slot 1; its release check never holds
    // (its own and entry 0's hit_timer are not 0).
    uint32_t sentry(uint8_t state, uint8_t type = 0x70) {
        a = place(sentry_root, state, type);
        give_body(a, 1);
        h.write8(a + actor_rec::hit_timer, 9);
        return a;
    }
    void step() {
        svc->calls.clear();
        svc->stage->calls.clear();
        h.clear_records();
        h.call(sentry_root, {a});
    }
    uint32_t state() { return byte(a, actor_rec::state); }
    uint32_t anim() { return byte(a, actor_rec::anim); }
    uint32_t frame_no() { return h.read16(a + actor_rec::anim_frame); }
    int32_t y() { return s32(a, kPosY); }
    // Every frame ends with these, in this order.
    bool tail_ran() {
        const auto c = callees();
        return c.size() >= 5 && c[c.size() - 5] == sentry_upkeep && c.back() == sentry_release;
    }
    uint32_t a = 0;
};

TEST_F(SentryTest, ExportsTheUpdateRoutineWithItsReturnPointsAndCases) {
    expect_exports(*module, {sentry_root,
                             {0x8013F2FC, 0x8013F348, 0x8013F350, 0x8013F360, 0x8013F378, 0x8013F3DC, 0x8013F410,
                              0x8013F458, 0x8013F570, 0x8013F638, 0x8013F678, 0x8013F68C, 0x8013F698, 0x8013F6C8,
                              0x8013F6E4, 0x8013F6F0, 0x8013F720, 0x8013F75C, 0x8013F76C, 0x8013F774, 0x8013F77C,
                              0x8013F340, 0x8013F388, 0x8013F460, 0x8013F4A0, 0x8013F4FC, 0x8013F578, 0x8013F5E4,
                              0x8013F640, 0x8013F6AC, 0x8013F704}});
}

TEST_F(SentryTest, FreshSentrySetsUpAndRunsItsFirstCaseInTheSameCall) {
    a = place(sentry_root, 0, 0x2C, 0);
    h.write32(ov_next_body_slot, 1);
    svc->answer(res_test_player_near, {1});
    step();
    EXPECT_EQ(count(sentry_setup), 1u);
    EXPECT_EQ(h.read32(a + actor_rec::flags) & 8, 8u);
    EXPECT_EQ(state(), 2u) << "state 1 from the set-up, then the player near";
    EXPECT_TRUE(tail_ran());
    step();
    EXPECT_EQ(count(sentry_setup), 0u);
}

TEST_F(SentryTest, StatesOutsideTheTableRunOnlyTheTail) {
    for (uint8_t s : {0, 11, 255}) {
        SCOPED_TRACE(int{s});
        sentry(s);
        step();
        EXPECT_EQ(callees(), (std::vector<uint32_t>{sentry_upkeep, large_shadow, res_get_floor_height, res_draw_shadow,
                                                    sentry_release}));
    }
}

TEST_F(SentryTest, OnPostStrikesWhenThePlayerComesNearAndNoPauseRuns) {
    struct Case {
        const char* name;
        uint8_t pause;
        uint32_t contact_kind, near;
        uint32_t state;
        size_t near_tests;
    };
    const Case cases[] = {
        {"idle", 0, 0, 0, 1, 1},
        {"near", 0, 0, 1, 2, 1},
        {"pausing", 2, 0, 1, 1, 0},
        {"hit while pausing", 2, 11, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sentry(1);
        h.write8(a + actor_rec::hit_count, c.pause);
        svc->stage->set_link(h, body_slot(1), c.contact_kind, 1);
        svc->stage->contact_results = {0};
        svc->answer(res_test_player_near, {c.near});
        step();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(count(res_step_actor_anim), 1u);
        ASSERT_EQ(count(res_test_player_near), c.near_tests);
        if (c.near_tests) {
            const CallRecord t = h.calls_to(res_test_player_near)[0];
            EXPECT_EQ(t.a[0], 1000u);
            EXPECT_EQ(t.a[1], 2000u);
            EXPECT_EQ(t.a[2], 0x400u);
        }
        EXPECT_TRUE(tail_ran());
        svc->answers.clear();
        svc->stage->contact_results.clear();
    }
}

TEST_F(SentryTest, StrikeStepsAnimationZeroThenRunsAnimationOne) {
    sentry(2);
    h.write16(a + actor_rec::anim_frame, 28);
    step();                                           // frame 29 of 0..30
    EXPECT_EQ(frame_no(), 29u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(count(sentry_hit), 0u) << "no hit test while animation 0 steps";
    step();                                           // 30: animation 1 from its first frame
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame_no(), 100u);
    EXPECT_EQ(count(sentry_hit), 1u);
    struct Case {
        uint16_t frame;
        bool sound;
        uint32_t state;
    };
    const Case cases[] = {{115, false, 2}, {116, true, 2}, {117, false, 2}, {129, false, 2}, {130, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        sentry(2);
        h.write8(a + actor_rec::anim, 1);
        h.write16(a + actor_rec::anim_frame, c.frame);
        step();
        EXPECT_EQ(count(res_play_actor_sound), c.sound ? 1u : 0u);
        EXPECT_EQ(state(), c.state);
        if (c.state == 1) {
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(frame_no(), 0u);
            EXPECT_EQ(byte(a, actor_rec::hit_count), 60u) << "the pause";
        }
    }
}

TEST_F(SentryTest, RecoilStandsAgainAtTheAnimationsEnd) {
    for (uint16_t f : {329, 330}) {
        sentry(3);
        h.write8(a + actor_rec::anim, 3);
        h.write16(a + actor_rec::anim_frame, f);
        step();
        EXPECT_EQ(state(), f == 330 ? 1u : 3u);
        EXPECT_EQ(anim(), f == 330 ? 0u : 3u);
    }
}

TEST_F(SentryTest, KnockUpRisesThreeThousandOneHundredTwentyAndHoversThere) {
    sentry(4);
    h.write16(a + kVelY, static_cast<uint16_t>(-160));
    h.write32(a + kPosY, static_cast<uint32_t>(-500));
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(y(), -500 - 3120);
    EXPECT_EQ(state(), 4u);
    step();                                           // the apex: no move
    EXPECT_EQ(y(), -500 - 3120);
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(s16(a, actor_rec::wait), 600);
    EXPECT_EQ(s16(a, kVelY), 0);
    EXPECT_EQ(frame_no(), 0u);
}

TEST_F(SentryTest, HoveringCountsItsWaitThenDropsUnlessHeld) {
    sentry(5);
    h.write16(a + actor_rec::wait, 600);
    h.write32(ov_sentries_aloft, 0);
    for (int i = 0; i < 600; ++i) step();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(s16(a, actor_rec::wait), 0);
    h.write8(a + kHitMark, 20);
    step();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(anim(), 4u);
    EXPECT_EQ(byte(a, actor_rec::res_param2), 15u);
    EXPECT_EQ(byte(a, kHitMark), 0u);
    EXPECT_EQ(count(sentry_heading), 1u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(ov_sentries_aloft)), -1) << "no floor";
    // The hold is tested before the wait.
    sentry(5);
    h.write16(a + actor_rec::wait, 0);
    h.write32(ov_sentry_hold, 1);
    step();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(count(sentry_heading), 0u);
}

TEST_F(SentryTest, HeldSentryHoversARandomWhileOnceTheHoldClears) {
    struct Case {
        uint8_t k;
        int32_t wait;
    };
    const Case cases[] = {{0, 0}, {128, 30}, {255, 60}, {4, 0}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.k});
        sentry(6);
        h.write32(ov_sentry_hold, 1);
        step();
        EXPECT_EQ(state(), 6u);
        h.write32(ov_sentry_hold, 0);
        h.write16(gv_rand_seed, seeddraws::rewind(static_cast<uint16_t>(c.k << 8 | 0x99), 1));
        step();
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(s16(a, actor_rec::wait), c.wait);
    }
}

TEST_F(SentryTest, DropLandsOnItsPostOnTheFortiethFrame) {
    sentry(7);
    h.write32(a + kPosY, static_cast<uint32_t>(-500 - 3120));
    for (int i = 0; i < 39; ++i) step();
    EXPECT_EQ(y(), -500) << "at the post's height: not landed";
    EXPECT_EQ(state(), 7u);
    step();
    EXPECT_EQ(y(), -500);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(s16(a, kVelY), 160);
    const auto sounds = svc->of(res_play_actor_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[1], 0xB7u);
}

TEST_F(SentryTest, LoneSentryDiesBurstsAndDeparts) {
    sentry(8, 0x2C);
    h.write8(a + actor_rec::anim, 2);
    h.write16(a + actor_rec::anim_frame, 229);
    step();
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(byte(a, kHitMark), 1u);
    h.write16(a + actor_rec::anim_frame, 230);
    step();
    EXPECT_EQ(state(), 9u);
    EXPECT_EQ(frame_no(), 229u) << "one frame back";
    EXPECT_EQ(byte(a, actor_rec::hit_count), 40u);
    EXPECT_EQ(svc->of(res_set_object_model).at(0).args[1], 0xA6u);
    EXPECT_EQ(svc->of(res_play_actor_sound).at(0).args[1], 0x3Bu);
    // Bursts while the count is above 20: the timer takes it from 40 down.
    unsigned bursting = 0, frames = 0;
    while (state() == 9 && frames < 100) {
        const uint32_t before = byte(a, actor_rec::hit_count);
        step();
        ++frames;
        EXPECT_EQ(count(sentry_bursts), before >= 21 ? 1u : 0u) << "count " << before;
        bursting += static_cast<unsigned>(count(sentry_bursts));
    }
    EXPECT_EQ(frames, 40u);
    EXPECT_EQ(bursting, 20u);
    EXPECT_EQ(state(), 10u);
    frames = 0;
    while (svc->removed.empty() && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 56u);
    EXPECT_EQ(y(), -500 - 56 * 57);
    EXPECT_EQ(h.calls_to(res_remove_actor)[0].a[1], 1u);
    const auto events = svc->stage->of(res_post_event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args[0], 12u);
    EXPECT_EQ(events[0].args[1], 2u);
    EXPECT_EQ(events[0].args[2], 0u);
    EXPECT_TRUE(tail_ran()) << "the tail still runs on the record";
}

}  // namespace
}  // namespace area04test
