// The main actor's small routines, each run alone: wake test and wake step (with area08's
// copy), state-4 entry, speed ramp, next-state selector, end event, frame sound cue,
// contact reaction and idle return (with the large actor's copy).
#include <cstdint>
#include <vector>

#include "main_actor_fixture.h"

using namespace area01test;

namespace {

constexpr uint32_t wake_test = 0x8013E888;
constexpr uint32_t wake_step = 0x8013E8EC;
constexpr uint32_t strike_entry = 0x8013E4C4;
constexpr uint32_t speed_ramp = 0x8013E308;
constexpr uint32_t strike_end = 0x8013E7A8;
constexpr uint32_t end_event = 0x8013E134;
constexpr uint32_t sound_cue = 0x8013E654;
constexpr uint32_t contact_reaction = 0x8013E1F4;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;

using Steps = MainActorTest;

TEST_F(Steps, WakeTestNeedsTheNearTestAndThePlayerLessThan300Above) {
    struct Case {
        uint32_t near;
        int32_t player_y;
        uint32_t woken;
    };
    // The actor stands at y = -200 (y grows downward).
    const Case cases[] = {
        {1, -200, 0},      // the near test answers non-zero: never
        {0, -500, 0},      // exactly 300 above
        {0, -499, 1},      // 299 above
        {0, 5000, 1},      // below the actor
        {0, -80000, 0},
    };
    uint32_t a = actor(1);
    h.write16(a + actor_rec::home, 0x8001);        // home x, z and range as signed halfwords
    h.write16(a + actor_rec::home + 4, 0x7FFF);
    h.write16(a + actor_rec::range, 0x8000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_y);
        svc->answer(res_test_player_near_point, {c.near});
        h.write32(player_y, static_cast<uint32_t>(c.player_y));
        EXPECT_EQ(h.call(wake_test, {a}), c.woken);
    }
    const auto calls = svc->of(res_test_player_near_point);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].args[0], a);
    EXPECT_EQ(calls[0].args[1], 0xFFFF8001u);
    EXPECT_EQ(calls[0].args[2], static_cast<uint32_t>(-200));
    EXPECT_EQ(calls[0].args[3], 0x7FFFu);
    EXPECT_EQ(calls[0].args[4], 0xFFFF8000u) << "a range of 0x8000 goes on as a negative distance";
}

// The wake step of both modules that carry it, with its own wake test answering: a stand-in
// for area01's, area08's own home-range test (range 300 + 200 around home (0, 0)) with the
// player at the home point (0) or 501 away (1).
struct WakeInstance {
    const char* module;
    uint32_t code, wake_test;
    unsigned woken_state;
    bool own_test;
};
const WakeInstance kWakeInstances[] = {
    {PSX_MODULE_DIR "/area01.so", 0x8013E8EC, 0x8013E888, 3, false},
    {PSX_MODULE_DIR "/area08.so", 0x8013D578, 0x8013D520, 11, true},
};

class WakeStep : public HostTest, public ::testing::WithParamInterface<WakeInstance> {};

TEST_P(WakeStep, AWokenTestSetsTheStateWithAnimation0EveryTime) {
    const WakeInstance& w = GetParam();
    h.load(w.module);
    auto svc = install_actor_services(h);
    uint32_t table = svc->anim_table({{7, 9}, {20, 30}});
    uint32_t a = svc->place(0, 0x80170000, {.state = 8, .anim_table = table, .flags = 0x41});
    h.write8(a + actor_rec::anim, 1);
    h.write16(a + actor_rec::anim_frame, 25);
    h.write8(a + actor_rec::timer, 9);
    const uint32_t player_x = gv_player + actor_rec::pos;
    if (w.own_test) {
        h.write16(a + actor_rec::range, 300);
        h.write32(player_x, 0);
    } else {
        h.stand_in_values(w.wake_test, {0, 1, 1}, "wake test");
    }
    EXPECT_EQ(h.call(w.code, {a}), 0u);
    if (w.own_test) h.write32(player_x, 501);
    EXPECT_EQ(h.read8(a + actor_rec::state), 8u) << "not woken: the record is untouched";
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 25u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(h.call(w.code, {a}), 7u);
        EXPECT_EQ(h.read8(a + actor_rec::state), w.woken_state);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 7u);
        h.write16(a + actor_rec::anim_frame, 8);   // set again in the state it is already in
    }
    EXPECT_EQ(h.read8(a + actor_rec::timer), 9u) << "timer and flags stay";
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x41u);
    EXPECT_EQ(h.calls_to(w.wake_test).size(), 3u);
    EXPECT_EQ(h.calls_to(w.wake_test)[0].arg(0), a);
}

INSTANTIATE_TEST_SUITE_P(BothCarriers, WakeStep, ::testing::ValuesIn(kWakeInstances));

TEST_F(Steps, StrikeEntrySetsState4WithTheLowByteOfItsAnimation) {
    uint32_t a = actor(3, 0, 0xA5A5A5A5);
    h.write8(a + actor_rec::timer, 77);
    uint32_t v0 = h.call(strike_entry, {a, 0x10B});
    EXPECT_EQ(state(a), 4u);
    EXPECT_EQ(anim(a), 11u);
    EXPECT_EQ(frame(a), first_of(11));
    EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
    EXPECT_EQ(flags(a), 0xA5A5A5A4u) << "only bit 0 cleared";
    EXPECT_EQ(v0, 0xA5A5A5A4u);
}

TEST_F(Steps, SpeedRampSignExtendsTheLowHalf) {
    struct Case {
        uint32_t answer, speed;
    };
    const Case cases[] = {{25, 25}, {0x7FFF, 0x7FFF}, {0x8000, 0xFFFF8000}, {0xFFFF, 0xFFFFFFFF}, {0x12345, 0x2345}};
    uint32_t a = actor(10);
    for (const Case& c : cases) {
        svc->answer(res_ramp_actor_speed, {c.answer});
        EXPECT_EQ(h.call(speed_ramp, {a}), c.speed) << std::hex << c.answer;
    }
    const auto calls = svc->of(res_ramp_actor_speed);
    EXPECT_EQ(calls[0].args[1], 25u);
    EXPECT_EQ(calls[0].args[2], 4u);
    EXPECT_EQ(calls[0].args[3], 0u);
}

TEST_F(Steps, SelectorAfterTheEndOfAnAnimation) {
    struct Case {
        unsigned anim;
        uint32_t flags;
        unsigned state, next;
    };
    const Case cases[] = {
        {11, 1, 12, 12}, {11, 0xFFFFFFFE, 12, 13}, {12, 1, 3, 0}, {13, 0, 3, 0}, {2, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        uint32_t a = actor(4, 0, c.flags);
        set_anim(a, c.anim, 40);
        EXPECT_EQ(h.call(strike_end, {a}), first_of(c.next));
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.next);
        EXPECT_EQ(frame(a), first_of(c.next));
        EXPECT_EQ(flags(a), c.flags);
    }
}

TEST_F(Steps, EndEventPostsExactly8And6) {
    h.stand_in_value(res_post_event, 0x55, "res_post_event");
    h.set_reg(reg::a1, 0x1234);
    h.set_reg(reg::a2, 0x5678);
    EXPECT_EQ(h.call(end_event, {gv_actor_table}), 0x55u);
    const auto posts = h.calls_to(res_post_event);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].arg(0), 8u);
    EXPECT_EQ(posts[0].arg(1), 6u);
    EXPECT_EQ(posts[0].arg(2), 0u);
}

TEST_F(Steps, SoundCueAtEitherOffsetPastTheFirstFrame) {
    struct Case {
        int offset;            // frame - first frame
        int32_t a, b;
        size_t played;
    };
    const Case cases[] = {
        {0, 0, 18, 1}, {18, 0, 18, 1}, {17, 0, 18, 0}, {-1, -1, -1, 1},   // below the first frame
        {0, -1, -1, 0}, {35, 35, 35, 1}, {32, 32, -1, 1},
    };
    uint32_t a = actor(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        size_t before = count(res_play_actor_sound);
        set_anim(a, 4, c.offset);
        h.call(sound_cue, {a, static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.b)});
        EXPECT_EQ(count(res_play_actor_sound) - before, c.played);
    }
    EXPECT_EQ(sounds(), (std::vector<uint32_t>(5, 184)));
    EXPECT_EQ(h.calls_to(res_play_actor_sound)[0].arg(0), a);
}

TEST_F(Steps, ContactReactionOnlyForLinkKind11) {
    struct Case {
        unsigned kind;
        uint32_t no_facing, in_view;
        unsigned state, anim;   // 0: unchanged
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0}, {6, 0, 1, 0, 0}, {11, 0, 1, 11, 8}, {11, 1, 1, 5, 6}, {11, 0, 0, 5, 6}, {11, 7, 0, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.no_facing << " " << c.in_view);
        h.clear_records();
        svc->calls.clear();
        svc->answers.clear();
        uint32_t a = actor(3, 0, 0xF1);
        h.write32(a + actor_rec::link, c.kind << 28 | 0x123);
        svc->answer(res_test_player_in_view, {c.in_view});
        h.call(contact_reaction, {a, c.no_facing});
        if (c.state == 0) {
            EXPECT_EQ(state(a), 3u);
            EXPECT_EQ(anim(a), 0u);
            EXPECT_TRUE(svc->calls.empty()) << "no resident routine";
            continue;
        }
        const auto view = svc->of(res_test_player_in_view);
        ASSERT_EQ(view.size(), 1u) << "asked first, whatever a1";
        EXPECT_EQ(view[0].args[1], 180u);
        EXPECT_EQ(state(a), c.state);
        EXPECT_EQ(anim(a), c.anim);
        EXPECT_EQ(frame(a), first_of(c.anim));
        if (c.state == 11) {
            EXPECT_EQ(flags(a), 0xF0u);
            EXPECT_EQ(sounds(), std::vector<uint32_t>{103});
            EXPECT_EQ(count(res_enter_actor_state), 1u);
            ASSERT_EQ(svc->of(res_turn_actor_toward).size(), 1u);
            EXPECT_EQ(svc->of(res_turn_actor_toward)[0].args[4], 4096u);
        } else {
            EXPECT_EQ(flags(a), 0xF1u);
            EXPECT_EQ(h.read8(a + actor_rec::anim_prev), 6u);
            const auto reset = h.calls_to(res_reset_actor_action);
            const auto idle = h.calls_to(res_return_actor_idle);
            ASSERT_EQ(reset.size(), 1u);
            ASSERT_EQ(idle.size(), 1u);
            const auto writes = h.writes_in(a + actor_rec::state, a + actor_rec::state + 1);
            ASSERT_FALSE(writes.empty());
            EXPECT_LT(reset[0].seq, writes.back().seq) << "the action is reset before the stores";
            EXPECT_LT(writes.back().seq, idle[0].seq) << "and the idle return runs after them";
        }
    }
}

TEST_F(Steps, FacingTurnsByTheWrappedLowHalves) {
    uint32_t a = actor(3);
    h.write32(a + actor_rec::pos, 0x0001FFF0);
    h.write32(a + actor_rec::pos + 8, 0x00000010);
    h.write32(gv_player + actor_rec::pos, 0x00050010);
    h.write32(gv_player + actor_rec::pos + 8, 0x7FFF8010);
    h.write32(a + actor_rec::link, 11u << 28);
    svc->answer(res_test_player_in_view, {1});
    h.call(contact_reaction, {a, 0});
    const auto turn = svc->of(res_turn_actor_toward);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_EQ(turn[0].args[1], 0x20u);
    EXPECT_EQ(turn[0].args[2], 0xFFFF8000u);
    EXPECT_EQ(turn[0].args[3], 0u);
}

// The idle return and its second copy, which the large actor calls.
TEST_F(Steps, IdleReturnKeepsTheAnimationBeforeHandingBack) {
    for (uint32_t code : {0x8013E1D0u, 0x801401D4u}) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        h.clear_records();
        uint32_t a = actor(5);
        set_anim(a, 9);
        h.call(code, {a});
        EXPECT_EQ(h.read8(a + actor_rec::anim_prev), 9u);
        const auto idle = h.calls_to(res_return_actor_idle);
        ASSERT_EQ(idle.size(), 1u);
        EXPECT_EQ(idle[0].arg(0), a);
        const auto writes = h.writes_in(a + actor_rec::anim_prev, a + actor_rec::anim_prev + 1);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_LT(writes[0].seq, idle[0].seq);
    }
}

}  // namespace
