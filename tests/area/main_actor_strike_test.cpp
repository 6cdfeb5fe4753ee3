// The main actor's strike (contact test, contact spheres, timed strike, strike step),
// its moving step and its set-up, each run alone.
#include <cstdint>
#include <vector>

#include "main_actor_fixture.h"

using namespace area01test;

namespace {

constexpr uint32_t contact_test = 0x8013E334;
constexpr uint32_t contact_spheres = 0x8013E384;
constexpr uint32_t timed_strike = 0x8013E500;
constexpr uint32_t strike_step = 0x8013E6A4;
constexpr uint32_t moving_step = 0x8013E814;
constexpr uint32_t setup = 0x8013E930;
constexpr uint32_t contact_reaction = 0x8013E1F4;
constexpr uint32_t kP1 = 0x801E0000, kP2 = 0x801E0010;   // the two carried objects

class Strike : public MainActorTest {
protected:
    uint32_t striker(unsigned anim_no, int d, uint32_t flags = 8) {
        uint32_t a = actor(4, 0, flags);
        set_anim(a, anim_no, d);
        h.write32(a + actor_rec::attach, kP2);
        h.write32(a + actor_rec::attach_b, kP1);
        return a;
    }
    void point(uint32_t at, int16_t x, int16_t y, int16_t z, uint16_t w = 0) {
        h.write16(at, static_cast<uint16_t>(x));
        h.write16(at + 2, static_cast<uint16_t>(y));
        h.write16(at + 4, static_cast<uint16_t>(z));
        h.write16(at + 6, w);
    }
};

TEST_F(Strike, ContactTestAsksSphere1OnlyWithoutAContactOfSphere0) {
    struct Case {
        bool s0, s1;
        uint32_t result;
        size_t asked;
    };
    const Case cases[] = {{true, false, 1, 1}, {true, true, 1, 1}, {false, true, 1, 2}, {false, false, 0, 2}};
    for (const Case& c : cases) {
        svc->calls.clear();
        svc->touching.clear();
        uint32_t a = striker(11, 0);
        h.write32(a + actor_rec::sphere, 0x801D0000);
        h.write32(a + actor_rec::sphere2, 0x801D0040);
        if (c.s0) svc->touching.insert(0x801D0000);
        if (c.s1) svc->touching.insert(0x801D0040);
        EXPECT_EQ(h.call(contact_test, {a}), c.result);
        const auto asked = svc->of(res_actor_sphere_contact);
        ASSERT_EQ(asked.size(), c.asked);
        EXPECT_EQ(asked[0].args[1], 0u);
        if (c.asked == 2) {
            EXPECT_EQ(asked[1].args[1], 1u);
        }
    }
}

TEST_F(Strike, SpheresAtP1AndTwoThirdsTowardP2TruncatedTowardZero) {
    struct Case {
        int16_t p1, p2, between;
    };
    const Case cases[] = {
        {0, -1, 0}, {-100, 0, -33}, {100, 0, 33}, {10, 20, 16}, {-10, -20, -16},
        {32767, 32767, 32767}, {-32768, -32768, -32768}, {-32768, 32767, 10922},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << " " << c.p2);
        svc->spheres.clear();
        uint32_t a = striker(11, 33);
        point(kP1, c.p1, 5, -7);
        point(kP2, c.p2, 8, 2);
        h.call(contact_spheres, {a, kP1, kP2});
        ASSERT_EQ(svc->spheres.size(), 2u);
        const auto& s1 = svc->spheres[0];
        const auto& s2 = svc->spheres[1];
        EXPECT_EQ(s1.at, (ActorService::Point{c.p1, 5, -7}));
        EXPECT_EQ(s2.at, (ActorService::Point{c.between, 7, -1}));
        for (const auto& s : svc->spheres) {
            EXPECT_EQ(s.radius, 200);
            EXPECT_EQ(s.class_a, 1u);
            EXPECT_EQ(s.class_b, 0x203u);
        }
        EXPECT_EQ(h.read32(a + actor_rec::sphere), s1.body);
        EXPECT_EQ(h.read32(a + actor_rec::sphere2), s2.body);
    }
}

TEST_F(Strike, NoSpheresOnceTheStrikeHasHit) {
    uint32_t a = striker(11, 33, 9);
    h.call(contact_spheres, {a, kP1, kP2});
    EXPECT_TRUE(svc->calls.empty());
    // The call that finds a contact sets bit 0 and makes none.
    a = striker(11, 33, 8);
    h.write32(a + actor_rec::sphere, 0x801D0100);
    svc->touching.insert(0x801D0100);
    h.call(contact_spheres, {a, kP1, kP2});
    EXPECT_EQ(flags(a), 9u);
    EXPECT_TRUE(svc->spheres.empty());
}

// The timed strike over its window, one call per frame offset d.
TEST_F(Strike, TimedStrikeWindowByFrameOffset) {
    struct Case {
        int32_t turn, sound, end;
        int d;
        bool turns, plays;
        size_t spheres;
        bool tested;
        uint32_t result;
    };
    const Case cases[] = {
        // the swing: turn 20, sound 31, end 35
        {20, 31, 35, 0, true, false, 0, false, 0},
        {20, 31, 35, 19, true, false, 0, false, 0},
        {20, 31, 35, 20, false, false, 0, false, 0},
        {20, 31, 35, 30, false, false, 0, false, 0},
        {20, 31, 35, 31, false, true, 0, false, 0},
        {20, 31, 35, 32, false, false, 2, false, 1},
        {20, 31, 35, 34, false, false, 2, false, 1},
        {20, 31, 35, 35, false, false, 0, true, 1},
        {20, 31, 35, 36, false, false, 0, false, 1},
        // the thrust: turn offset 0 turns on every call
        {0, 36, 43, -5, true, false, 0, false, 0},
        {0, 36, 43, 36, true, true, 0, false, 0},
        {0, 36, 43, 42, true, false, 2, false, 1},
        {0, 36, 43, 43, true, false, 0, true, 1},
        {0, 36, 43, 60, true, false, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << "/" << c.d);
        svc->calls.clear();
        svc->spheres.clear();
        h.clear_records();
        uint32_t a = striker(2, c.d);
        h.write16(a + actor_rec::turn_rate, 0xFF80);
        // The sound id is the fifth argument.
        uint32_t result = h.call(timed_strike, {a, static_cast<uint32_t>(c.turn), static_cast<uint32_t>(c.sound),
                                       static_cast<uint32_t>(c.end), 26});
        EXPECT_EQ(result, c.result);
        const auto turns = svc->of(res_turn_actor_toward);
        EXPECT_EQ(turns.size(), c.turns ? 1u : 0u);
        if (c.turns) {
            EXPECT_EQ(turns[0].args[4], 0xFFFFFF80u) << "the rate sign-extended";
        }
        EXPECT_EQ(sounds(), c.plays ? std::vector<uint32_t>{26} : std::vector<uint32_t>{});
        EXPECT_EQ(svc->spheres.size(), c.spheres);
        EXPECT_EQ(count(contact_test), c.tested || c.spheres ? 1u : 0u) << "at the end, or inside the spheres";
    }
}

TEST_F(Strike, ContactAtTheEndOffsetSetsBit0EvenAfterAHit) {
    for (uint32_t before : {8u, 9u}) {
        uint32_t a = striker(2, 43, before);
        h.write32(a + actor_rec::sphere2, 0x801D0200);
        svc->touching = {0x801D0200};
        EXPECT_EQ(h.call(timed_strike, {a, 0, 36, 43, 26}), 1u);
        EXPECT_EQ(flags(a), 9u);
    }
}

// The strike step: sounds by animation and offset, the ribbon chain and r handed on.
TEST_F(Strike, StrikeStepSoundsRibbonAndFacingFlag) {
    struct Case {
        unsigned anim;
        int d;
        bool hit;                        // flags bit 0 before the call
        std::vector<uint32_t> sounds;
        uint32_t r;                      // a1 of the contact reaction
    };
    const Case cases[] = {
        {11, 10, false, {}, 0},
        {11, 31, false, {20, 184}, 0},
        {11, 32, false, {}, 1},
        {11, 35, false, {103}, 1},
        {11, 35, true, {}, 1},
        {2, 35, false, {184}, 1},
        {2, 36, false, {26}, 1},
        {2, 5, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << "/" << c.d << "/" << c.hit);
        h.clear_records();
        uint32_t a = striker(c.anim, c.d, c.hit ? 9 : 8);
        h.call(strike_step, {a});
        EXPECT_EQ(sounds(), c.sounds);
        const auto reaction = h.calls_to(contact_reaction);
        ASSERT_EQ(reaction.size(), 1u);
        EXPECT_EQ(reaction[0].arg(1), c.r);
    }
}

TEST_F(Strike, EveryStepAddsARibbonSegmentJoinedToTheLast) {
    uint32_t a = striker(2, 0);
    h.write8(a + actor_rec::index, 0xFE);   // the owner index is a signed byte
    next_fx = 12;
    for (int i = 0; i < 3; ++i) h.call(strike_step, {a});
    next_fx = 0xFFFFFFFF;                    // a full pool
    h.call(strike_step, {a});
    EXPECT_EQ(h.read8(a + actor_rec::fx_link), 0xFFu);
    h.call(strike_step, {a});
    ASSERT_EQ(fx_starts.size(), 5u);
    const uint32_t partners[] = {0, 12, 13, 14, 0xFF};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fx_starts[i].kind, 0u);
        EXPECT_EQ(fx_starts[i].owner, 0xFFFFFFFEu);
        EXPECT_EQ(fx_starts[i].a, kP1);
        EXPECT_EQ(fx_starts[i].b, kP2);
        EXPECT_EQ(fx_starts[i].partner, partners[i]) << i;
    }
}

TEST_F(Strike, MovingStepStartsTheSwingWhenThePlayerIsNear) {
    for (uint32_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        h.clear_records();
        svc->answers.clear();
        uint32_t a = actor(3, 0, 0xF9);
        h.write8(a + actor_rec::timer, 5);
        set_anim(a, 0, 18);
        svc->answer(res_ramp_actor_speed, {0x1FFFE});
        svc->answer(res_test_player_near_point, {near});
        h.call(moving_step, {a});
        EXPECT_EQ(svc->of(res_adjust_actor_motion).at(0).args[1], 0xFFFFFFFEu);
        const auto nearq = svc->of(res_test_player_near_point).at(0);
        EXPECT_EQ(nearq.args[1], 1000u);
        EXPECT_EQ(nearq.args[2], static_cast<uint32_t>(-200));
        EXPECT_EQ(nearq.args[3], 3000u);
        EXPECT_EQ(nearq.args[4], 700u);
        EXPECT_EQ(count(res_move_actor), 1u);
        if (near == 0) {
            EXPECT_EQ(state(a), 4u);
            EXPECT_EQ(anim(a), 11u);
            EXPECT_EQ(frame(a), first_of(11));
            EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
            EXPECT_EQ(flags(a), 0xF8u);
            EXPECT_EQ(sounds(), std::vector<uint32_t>{184}) << "the cue runs on the new animation, at its offset 0";
        } else {
            EXPECT_EQ(state(a), 3u);
            EXPECT_EQ(anim(a), 0u);
            EXPECT_EQ(h.read8(a + actor_rec::timer), 5u);
            EXPECT_EQ(sounds(), std::vector<uint32_t>{184}) << "frame 18 of animation 0";
        }
    }
}

TEST_F(Strike, SetUpWritesTheKindAndKeepsTheState) {
    struct Case {
        uint32_t flags_in, flags_out;
        uint16_t spawn_param;
    };
    const Case cases[] = {
        {0x03000000, 0x01202000, 0},
        {0xFFFFFFFF, 0xFDFFEFBF, 1},
        {0x00001040, 0x01202000, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawn_param);
        h.clear_records();
        svc->calls.clear();
        uint32_t a = actor(7, 0, c.flags_in);
        h.write16(a + actor_rec::spawn_param, c.spawn_param);
        h.write8(a + actor_rec::fx_link, 9);
        h.write16(a + actor_rec::hit_class, 0x1234);
        h.call(setup, {a});
        EXPECT_EQ(flags(a), c.flags_out);
        EXPECT_EQ(state(a), 7u);
        EXPECT_EQ(anim(a), 3u);
        EXPECT_EQ(frame(a), first_of(3));
        EXPECT_EQ(h.read8(a + actor_rec::fx_link), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 16u);
        EXPECT_EQ(h.read16(a + actor_rec::height), 700u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), 200u);
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 200u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class), 0x1234u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0xC000u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param1), 8u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 11u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param3), 6u);
        EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u);
        const auto attach = svc->of(res_attach_actor_object);
        ASSERT_EQ(attach.size(), 2u);
        EXPECT_EQ(attach[0].args[1], 18u);
        EXPECT_EQ(attach[0].args[2], 231u);
        EXPECT_EQ(attach[1].args[2], 210u);
        EXPECT_EQ(h.read32(a + actor_rec::attach), attach[0].v0);
        EXPECT_EQ(h.read32(a + actor_rec::attach_b), attach[1].v0);
        // The first record is stored before the second call.
        const auto second = h.calls_to(res_attach_actor_object).at(1);
        const auto stored = h.writes_in(a + actor_rec::attach, a + actor_rec::attach + 4);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_LT(stored[0].seq, second.seq);
        const auto linked = svc->of(res_actor_init_linked);
        const auto free_ = svc->of(res_actor_init_free);
        EXPECT_EQ(linked.size(), c.spawn_param ? 1u : 0u);
        EXPECT_EQ(free_.size(), c.spawn_param ? 1u : 0u);
        if (c.spawn_param) {
            EXPECT_EQ(linked[0].args[1], 0u);
            EXPECT_EQ(free_[0].args[1], 1u);
            EXPECT_LT(h.calls_to(res_actor_init_linked)[0].seq, h.calls_to(res_actor_init_free)[0].seq);
        }
        EXPECT_EQ(count(fx_pool_setup), 1u);
    }
}

}  // namespace
