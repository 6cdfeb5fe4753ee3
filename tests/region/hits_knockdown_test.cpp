// The knock-down launch and the hit's feedback, as the per-frame update's hit pass runs them:
// the down state and the count clock, down_depth and the bonus, the exertion, the fall's five
// velocities, direction and twist with their eight random draws, the knock-down sound; the
// pulses and rumble, the impact effect and the hit sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hits_fixture.h"

namespace hits_test {
namespace {

class HitsKnockDown : public HitsHost {
protected:
    void SetUp() override {
        HitsHost::SetUp();
        h.write16(gv_scene_flags, scene_bit::count);
    }
    // Player 0's glove 1 lands on player 1 with the punch values given; a victim of mode 20
    // takes no damage, so a negative health alone knocks it down.
    void knock_down(int32_t force, int32_t damage, int16_t depth = 0, bool down = true) {
        reset(0, 20);
        glove(0, 1, {0, 0, 0}, {0, 0, -10});
        hit_point(1, {0, 0, 30});
        pending.set_punch = true;
        pending.force = force;
        pending.damage = damage;
        set16(1, P::down_depth, depth);
        if (down) set32(1, P::hud_vals, static_cast<uint32_t>(-1));
    }
    int32_t fall(uint32_t n, uint32_t c) { return field16(1, P::fall_vel + 8 * static_cast<int32_t>(n) + 2 * static_cast<int32_t>(c)); }
    int32_t sine(int32_t i) { return s16(h.read16(gv_sine_table + 2 * static_cast<uint32_t>(static_cast<int16_t>(i) & 0x3FF))); }
    static int32_t trunc_div(int32_t v, int32_t n) { return v / n; }
};

// From down_depth 0 a force equal to the damage gives down_depth 1024, L = 9, the bonus 81;
// the recoil (2048, y, -2048) gives entry 0 (-72, -63, -72) and fall_speed -140.
TEST_F(HitsKnockDown, DownStateAndMainFall) {
    knock_down(500, 500);
    pending.recoil = {2048, 77, -2048};
    pending.angle = 0;
    set32(1, P::down_clock, 1234);
    update();
    EXPECT_EQ(field16(1, P::frame), knocked_frame);
    EXPECT_EQ(s16(h.read16(gv_down_count)), 660);
    EXPECT_EQ(field16(1, P::down_depth), 1024);
    EXPECT_EQ(field16(1, P::down_depth_at_fall), 1024);
    EXPECT_EQ(field32(1, P::down_clock), 0u);
    EXPECT_EQ(s16(h.read16(gv_round_score)), 2 + 81) << "the hit's step, then the bonus";
    EXPECT_EQ(fall(0, 0), -72);
    EXPECT_EQ(fall(0, 1), -63);
    EXPECT_EQ(fall(0, 2), -72);
    EXPECT_EQ(field16(1, P::fall_speed), -140);
    const auto a = h.calls_to(rg_vec_angle);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(s16(a[0].arg(0)), 2048);
    EXPECT_EQ(s16(a[0].arg(1)), 2048) << "|R.z|";
    EXPECT_TRUE(h.read16(gv_scene_flags) & 0x80) << "the recovery pass's down bit";
}

// Attacker 1's knock-down lowers the score by the bonus, held at -16384.
TEST_F(HitsKnockDown, BonusOfAttackerOne) {
    for (int16_t before : {int16_t{0}, int16_t{-16350}}) {
        reset(20, 0);
        glove(1, 0, {0, 0, 0}, {0, 0, -10});
        hit_point(0, {0, 0, 30});
        pending.set_punch = true;
        pending.force = 500;
        pending.damage = 500;
        set32(0, P::hud_vals, static_cast<uint32_t>(-1));
        h.write16(gv_round_score, static_cast<uint16_t>(before));
        update();
        EXPECT_EQ(field16(0, P::frame), knocked_frame);
        EXPECT_EQ(s16(h.read16(gv_round_score)), before == 0 ? -83 : -16384);
    }
}

// The launch strength L = (down_depth >> 10) + 8, at most 28, and the bonus down_depth / 1024
// + 80; down_depth holds at 32767 (a wrap to -32512 would launch the fall the other way).
TEST_F(HitsKnockDown, LaunchStrengthAndDepth) {
    struct Case {
        int32_t force, damage;
        int16_t depth;
        int32_t depth_after, launch, bonus;
    };
    const Case cases[] = {
        {500, 500, 18432, 19456, 27, 99}, {500, 500, 19456, 20480, 28, 100}, {500, 500, 20480, 21504, 28, 101},
        {500, 400, 0, 1024 + 800, 9, 81}, {400, 500, 0, 1024 - 800, 8, 80},
        {500, 500, 31742, 32766, 28, 111}, {500, 500, 31743, 32767, 28, 111}, {500, 500, 32000, 32767, 28, 111},
        {2000, 0, 32000, 32767, 28, 111}, {500, 500, -4096, -3072, 5, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << " " << c.damage << " " << c.depth);
        knock_down(c.force, c.damage, c.depth);
        pending.recoil = {0, 0, 256};
        update();
        EXPECT_EQ(field16(1, P::down_depth), c.depth_after);
        EXPECT_EQ(field16(1, P::down_depth_at_fall), c.depth_after);
        EXPECT_EQ(field16(1, P::fall_speed), trunc_div(-4000 * c.launch, 256));
        EXPECT_EQ(fall(0, 1), trunc_div(-1800 * c.launch, 256));
        EXPECT_EQ(fall(0, 2), trunc_div(-256 * c.launch, 256));
        EXPECT_EQ(s16(h.read16(gv_round_score)), (c.force / 256 + 1) + c.bonus);
    }
}

// exertion is doubled, at most 0x6000.
TEST_F(HitsKnockDown, ExertionDoubled) {
    struct Case {
        int16_t before, after;
    };
    const Case cases[] = {{10000, 20000}, {12287, 24574}, {12288, 24576}, {13000, 24576}, {0, 0}, {-100, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        knock_down(500, 500);
        set16(1, P::exertion, c.before);
        update();
        EXPECT_EQ(field16(1, P::exertion), c.after);
    }
}

// fall_heading is the direction routine's answer; the twist its 12 bits read signed, x L / 2
// toward zero (L = 9 here).
TEST_F(HitsKnockDown, DirectionAndTwist) {
    struct Case {
        uint32_t angle;
        int32_t heading, twist;
    };
    const Case cases[] = {{0, 0, 0}, {3072, 3072, -4608}, {2047, 2047, 9211}, {2048, 2048, -9216}, {4095, 4095, -4}, {1, 1, 4}, {4096, 4096, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        knock_down(500, 500);
        pending.angle = c.angle;
        update();
        EXPECT_EQ(field16(1, P::fall_heading), c.heading);
        EXPECT_EQ(field16(1, P::fall_twist), c.twist);
    }
}

// Eight draws, in order: entries 1 and 2 three quarters of entry 0 plus a side part 192..319
// table steps either side of H = fall_heading >> 2, entries 3 and 4 320..447 steps either side
// with the size L + 4; each entry's y from its own draw.
TEST_F(HitsKnockDown, SideEntriesFromTheDraws) {
    for (uint32_t angle : {0u, 1000u, 3000u}) {
        for (uint16_t seed : {uint16_t{0x2345}, uint16_t{0x0001}}) {
            SCOPED_TRACE(testing::Message() << angle << " " << seed);
            knock_down(500, 500, 4096);
            h.write16(gv_region_seed, seed);
            pending.recoil = {-1500, 0, 3000};
            pending.angle = angle;
            update();
            const auto d = draws();
            ASSERT_GE(d.size(), 8u);
            const int32_t L = (5120 >> 10) + 8;
            const int32_t H = static_cast<int16_t>(angle) >> 2;
            const int32_t x0 = fall(0, 0), z0 = fall(0, 2);
            EXPECT_EQ(x0, trunc_div(1500 * L, 256));
            EXPECT_EQ(z0, trunc_div(-3000 * L, 256));
            const int32_t i1 = static_cast<int32_t>(d[0] & 0x7F) + 192 + H;
            const int32_t i2 = H - (static_cast<int32_t>(d[2] & 0x7F) + 192);
            const int32_t i3 = H - (static_cast<int32_t>(d[4] & 0x7F) + 320);
            const int32_t i4 = H + static_cast<int32_t>(d[6] & 0x7F) + 320;
            for (auto [n, i] : {std::pair{1u, i1}, std::pair{2u, i2}}) {
                EXPECT_EQ(fall(n, 0), trunc_div(sine(i), 32) + trunc_div(3 * x0, 4)) << n;
                EXPECT_EQ(fall(n, 2), trunc_div(sine(i + 256), 32) + trunc_div(3 * z0, 4)) << n;
            }
            for (auto [n, i] : {std::pair{3u, i3}, std::pair{4u, i4}}) {
                EXPECT_EQ(fall(n, 0), trunc_div(sine(i) * (L + 4), 256)) << n;
                EXPECT_EQ(fall(n, 2), trunc_div(sine(i + 256) * (L + 4), 256)) << n;
            }
            EXPECT_EQ(fall(1, 1), trunc_div((-2800 - static_cast<int32_t>(d[1] & 0x1FF)) * L, 256));
            EXPECT_EQ(fall(2, 1), trunc_div((-2800 - static_cast<int32_t>(d[3] & 0x1FF)) * L, 256));
            EXPECT_EQ(fall(3, 1), trunc_div((-2800 - static_cast<int32_t>(d[5] & 0xFF)) * L, 256));
            EXPECT_EQ(fall(4, 1), trunc_div((-2800 - static_cast<int32_t>(d[7] & 0xFF)) * L, 256));
            for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(field16(1, P::fall_vel + 8 * static_cast<int32_t>(n) + 6), 0) << "the fourth halfword";
        }
    }
}

// The knock-down sound 12 with the levels 2 F + 1024 and the third value 2 (1024 - F) + 4096
// below a force of 1024, else 4096; it comes before the hit's own sound.
TEST_F(HitsKnockDown, KnockDownSound) {
    struct Case {
        int32_t force;
        int32_t level, third;
    };
    const Case cases[] = {{200, 1424, 5744}, {1023, 3070, 4098}, {1024, 3072, 4096}, {3000, 7024, 4096}, {0, 1024, 6144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        knock_down(c.force, c.force);
        update();
        const auto s = sounds();
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s[0].arg(0), 12u);
        EXPECT_EQ(s16(s[0].arg(1)), c.level);
        EXPECT_EQ(s16(s[0].arg(2)), c.level);
        EXPECT_EQ(s16(s[0].arg(3)), c.third);
        EXPECT_EQ(s[1].arg(0) & ~1u, 4u);
    }
}

// A second glove of the same attacker touching in the same frame is refused: the victim is down.
TEST_F(HitsKnockDown, SecondGloveRefused) {
    knock_down(500, 500);
    glove(0, 0, {0, 0, 0}, {0, 0, -10});
    update();
    EXPECT_EQ(calls(rg_punch_push), 2u);
    EXPECT_EQ(s16(h.read16(gv_round_score)), 83);
    EXPECT_EQ(h.calls_to(rg_vec_angle).size(), 1u);
    EXPECT_EQ(field16(0, P::hit_lock), 3);
    EXPECT_EQ(field16(0, P::hit_lock + 2), 3);
}

// The calls of a heavy punch that knocks down return where the passes after them start:
// the resolution after the punch push, the shake step after the knock-down sound and the
// glove's hit lock after the last feedback sound; a layout fault moves one of them.
TEST_F(HitsKnockDown, ReturnAddressesOfThePasses) {
    knock_down(3000, 3000);
    update();
    const auto s = sounds();
    ASSERT_EQ(s.size(), 4u);
    struct Case {
        const char* call;
        uint32_t ra, expected;
    };
    const Case cases[] = {
        {"punch push", h.calls_to(rg_punch_push).at(0).ra, 0x80109238},
        {"knock-down sound", s[0].ra, 0x801099C0},
        {"follow-up sound", s[3].ra, 0x80109C04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.ra, c.expected);
    }
}

// ---- the hit's feedback ----

class HitsFeedback : public HitsKnockDown {
protected:
    void SetUp() override {
        HitsKnockDown::SetUp();
        h.write16(gv_scene_flags, scene_bit::fight_open);
    }
    void hit(int32_t force, int32_t damage) { knock_down(force, damage, 0, false); }
};

// The attacker's pulse damage / 64 + 4, the victim's damage / 32 + 4 and its rumble
// damage / 32 + 8, on the players' ports.
TEST_F(HitsFeedback, Vibration) {
    struct Case {
        int32_t damage;
        uint32_t attacker, victim, rumble;
    };
    const Case cases[] = {{100, 5, 7, 11}, {0, 4, 4, 8}, {63, 4, 5, 9}, {64, 5, 6, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        hit(10, c.damage);
        set16(0, P::port, 1);
        set16(1, P::port, 0);
        update();
        const auto p = h.calls_to(rg_vib_pulse);
        const auto r = h.calls_to(rg_vib_rumble);
        ASSERT_EQ(p.size(), 2u);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(p[0].arg(0), 1u);
        EXPECT_EQ(p[0].arg(1), c.attacker);
        EXPECT_EQ(p[1].arg(0), 0u);
        EXPECT_EQ(p[1].arg(1), c.victim);
        EXPECT_EQ(r[0].arg(0), 0u);
        EXPECT_EQ(r[0].arg(1), c.rumble);
    }
}

// The impact effect between the glove and the hit point: below an intensity force >> 4 of 4
// the small one, else the large one with the intensity, held at 255 (a wrap to 0 would spawn
// the small one for the hardest punches), and the push vector.
TEST_F(HitsFeedback, ImpactEffect) {
    struct Case {
        int32_t force;
        bool large;
        uint32_t intensity;
    };
    const Case cases[] = {{63, false, 0}, {64, true, 4}, {300, true, 18}, {4095, true, 255}, {4096, true, 255}, {4111, true, 255}, {8191, true, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        hit(c.force, 1);
        hit_point(1, {-5, 3, 30});
        update();
        const auto s = h.calls_to(rg_effect_small), l = h.calls_to(rg_effect_large);
        ASSERT_EQ(s.size() + l.size(), 1u);
        const CallRecord& e = c.large ? l.at(0) : s.at(0);
        EXPECT_EQ(s16(e.arg(0)), -2) << "-5 / 2 toward zero";
        EXPECT_EQ(s16(e.arg(1)), 1);
        EXPECT_EQ(s16(e.arg(2)), 15);
        if (c.large) {
            EXPECT_EQ(e.arg(3), c.intensity);
            const uint32_t v = e.arg(4);
            EXPECT_EQ(s16(h.read16(v)), -5) << "V.x";
            EXPECT_EQ(s16(h.read16(v + 4)), 30 + 20) << "V.z";
        }
    }
}

// The hit sound 4 or 5 by one draw; from a force of 1025 the heavy-hit sound 6 and, without
// bit 0x10, the follow-up sound with two more draws.
TEST_F(HitsFeedback, HitSounds) {
    struct Case {
        int32_t force;
        uint16_t flags;
        int32_t level, third;
        size_t sounds;
    };
    const Case cases[] = {
        {0, 0x0000, 1024, 6144, 1}, {1000, 0x0000, 3024, 4144, 1}, {1024, 0x0000, 3072, 4096, 1},
        {1025, 0x0000, 3074, 4096, 3}, {1025, 0x0010, 3074, 4096, 2}, {3000, 0x0000, 7024, 4096, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << " " << c.flags);
        hit(c.force, 1);
        h.write16(gv_scene_flags, c.flags);
        update();
        const auto s = sounds();
        const auto d = draws();
        ASSERT_EQ(s.size(), c.sounds);
        ASSERT_EQ(d.size(), c.sounds == 3 ? 3u : 1u);
        EXPECT_EQ(s[0].arg(0), (d[0] & 1) | 4);
        EXPECT_EQ(s16(s[0].arg(1)), c.level);
        EXPECT_EQ(s16(s[0].arg(2)), c.level);
        EXPECT_EQ(s16(s[0].arg(3)), c.third);
        if (c.sounds >= 2) {
            EXPECT_EQ(s[1].arg(0), 6u);
            EXPECT_EQ(s16(s[1].arg(1)), (c.force - 1024) << 2);
            EXPECT_EQ(s16(s[1].arg(2)), (c.force - 1024) << 2);
            EXPECT_EQ(s16(s[1].arg(3)), 4096);
        }
        if (c.sounds == 3) {
            EXPECT_EQ(s16(s[2].arg(0)), follow_sound(d[2] & 7) + 16);
            EXPECT_EQ(s16(s[2].arg(1)), ((c.force - 1024) << 2) + 2048);
            EXPECT_EQ(s16(s[2].arg(2)), ((c.force - 1024) << 2) + 2048);
            EXPECT_EQ(s16(s[2].arg(3)), static_cast<int32_t>(3584 + (d[1] & 0x3FF)));
        }
    }
}

}  // namespace
}  // namespace hits_test
