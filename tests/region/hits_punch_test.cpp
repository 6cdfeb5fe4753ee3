// The glove hit pass as the per-frame update runs it in the fight state: the reach test, the
// punch strength from the arm extension and the closing speed, the hit lock, and the punch's
// resolution (recoil, gate, round score, statistics, damage, the floor of the health values,
// the knock-down decision and the shake).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hits_fixture.h"

namespace hits_test {
namespace {

class HitsPunch : public HitsHost {
protected:
    void SetUp() override {
        HitsHost::SetUp();
        fight();
    }
    // Player k's glove j at the origin, moved by `closing` along z since the last frame; the
    // victim's hit point 30 ahead on z (so the closing speed a is `closing`).
    void touch(uint32_t k, uint32_t j, int32_t closing, int32_t reach = 30) {
        glove(k, j, {0, 0, 0}, {0, 0, -closing});
        hit_point(k ^ 1, {0, 0, reach}, {0, 0, 30});
    }
    void punch(int32_t force, int32_t damage) {
        pending.set_punch = true;
        pending.force = force;
        pending.damage = damage;
    }
    // The first value the update stored at addr (a word or a halfword).
    int32_t first_write(uint32_t addr, uint32_t width) {
        for (const WriteRecord& w : h.writes_in(addr, addr + width))
            if (w.addr == addr && w.width == width) return width == 2 ? s16(w.value) : static_cast<int32_t>(w.value);
        ADD_FAILURE() << "no write at " << std::hex << addr;
        return 0;
    }
    int32_t score() { return s16(h.read16(gv_round_score)); }
};

// A glove 38 or more from the hit point is out of reach: its lock runs down, nothing else.
TEST_F(HitsPunch, ReachAndHitLock) {
    struct Case {
        int32_t reach;
        int16_t lock;
        bool touch;
        int16_t lock_after;
    };
    const Case cases[] = {{37, 0, true, 3}, {37, 2, true, 3}, {38, 3, false, 2}, {38, 1, false, 0}, {38, 0, false, 0}, {60, 2, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reach << " " << c.lock);
        reset();
        touch(0, 1, 10, c.reach);
        set16(0, P::hit_lock + 2, c.lock);
        update();
        EXPECT_EQ(calls(rg_punch_push), c.touch ? 1u : 0u);
        EXPECT_EQ(field16(0, P::hit_lock + 2), c.lock_after);
        EXPECT_EQ(field16(0, P::hit_lock), 0) << "the other glove";
        EXPECT_EQ(score(), c.touch && c.lock == 0 ? 1 : 0);
    }
}

// force and damage from the arm extension e (t = 116 - (L >> 8) folded at 37, within 8..32),
// the closing speed a (a1 above 16 and a2 above 32 compressed, each at least 4), the weaker
// glove 0, and the other hand's y (D = (y >> 6) + 256, at least 256).
TEST_F(HitsPunch, PunchStrength) {
    struct Case {
        uint32_t j;
        int32_t arm_x, arm_y;   // the glove's own control point (point_a for glove 0, point_b for 1)
        int32_t other_y;        // the other hand's y
        int32_t closing;
        int32_t force, damage;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 70, 816, 172},           // L 0: t = -44, e = 8; a1 43, a2 51
        {1, 20480, 0, 0, 3, 256, 64},         // L >> 8 = 80: e = 32; a <= 4: a1 = a2 = 4
        {1, 25856, 0, 0, 100, 1980, 435},     // L >> 8 = 101: e = 15; a 100: a1 58, a2 66
        {1, 20224, 0, 0, 3, 256, 64},         // 79: t = 37, folded to 35, e = 32
        {1, 9216, 0, 0, 3, 64, 16},           // 36: t = 80, folded to -8, e = 8
        {1, 23040, 0, 0, 3, 208, 52},         // 90: t = 26
        {0, 0, 0, 16384, -20, 24, 6},         // glove 0: a quarter of the force, P / 8 of the damage; D = 512
        {0, 20480, 0, 0, 3, 192, 48},
        {1, 0, 0, 63, 70, 816, 172},          // y 63: D = 256
        {1, 0, 0, 64, 70, 812, 171},          // y 64: D = 257
        {1, 0, -16384, -16384, 16, 640, 160}, // L 16384: e = 20; D = 0 held at 256; a 16 uncompressed
        {1, 0, 0, 0, 17, 272, 64},            // a1 = 16
        {1, 0, 0, 0, 32, 512, 96},            // a2 = 32
        {1, 0, 0, 0, 34, 528, 100},           // a2 = 33
        {1, 0, 0, 0, 4, 64, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "glove " << c.j << " arm " << c.arm_x << ", " << c.arm_y << " y " << c.other_y << " a " << c.closing);
        reset();
        touch(0, c.j, c.closing);
        const int32_t own = c.j == 0 ? P::point_a : P::point_b, other = c.j == 0 ? P::point_b : P::point_a;
        set32(0, own, static_cast<uint32_t>(c.arm_x));
        set32(0, own + 4, static_cast<uint32_t>(c.arm_y));
        set32(0, other + 4, static_cast<uint32_t>(c.other_y));
        update();
        ASSERT_EQ(pending.forces.size(), 1u);
        EXPECT_EQ(pending.forces[0], c.force);
        EXPECT_EQ(pending.damages[0], c.damage);
        const auto push = h.calls_to(rg_punch_push);
        EXPECT_EQ(push[0].arg(0), player(1));
        EXPECT_EQ(push[0].arg(1), player(0) + P::matrix + 32);
        EXPECT_EQ(s16(push[0].arg(3)), (c.force >> 1) + 200);
        EXPECT_EQ(pending.push_vectors[0].x, 0);
        EXPECT_EQ(pending.push_vectors[0].z, 30 + 2 * c.closing) << "V";
    }
}

// The closing speed halves the x differences only.
TEST_F(HitsPunch, ClosingHalvesX) {
    glove(0, 1, {0, 0, 0}, {-70, 0, 0});
    hit_point(1, {30, 0, 0});
    update();
    ASSERT_EQ(pending.forces.size(), 1u);
    EXPECT_EQ(pending.forces[0], 528) << "a = 50 - 15 = 35";
    EXPECT_EQ(pending.damages[0], 100);
    EXPECT_EQ(pending.push_vectors[0].x, 100 + 70);
}

// The push vector is taken in 16 bits.
TEST_F(HitsPunch, PushVectorWraps) {
    glove(0, 0, {30000, 0, 0}, {-30000, 0, 0});
    hit_point(1, {30000, 0, 20}, {30000, 0, 20});
    update();
    ASSERT_EQ(pending.push_vectors.size(), 1u);
    EXPECT_EQ(pending.push_vectors[0].x, static_cast<int16_t>((60000 + 60000) & 0xFFFF));
}

// Both attackers' touches in one frame: player 0's first.
TEST_F(HitsPunch, PlayerZeroFirst) {
    touch(0, 1, 10);
    glove(1, 0, {0, 0, 200}, {0, 0, 190});
    hit_point(0, {0, 0, 230}, {0, 0, 230});
    update();
    const auto push = h.calls_to(rg_punch_push);
    ASSERT_EQ(push.size(), 2u);
    EXPECT_EQ(push[0].arg(0), player(1));
    EXPECT_EQ(push[1].arg(0), player(0));
    EXPECT_EQ(push[1].arg(1), player(1) + P::matrix + 32);
    EXPECT_EQ(score(), 0) << "1 - 1";
}

// The recoil's x and z leave the glove's control point on every touch, also a refused one.
TEST_F(HitsPunch, RecoilOnEveryTouch) {
    struct Case {
        uint32_t j;
        int16_t victim_frame;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {1, 660}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.j << " " << c.victim_frame);
        reset();
        touch(0, c.j, 10);
        pending.recoil = {5, 7, -9};
        set32(0, P::point_a_vel + 8 * static_cast<int32_t>(c.j), 100);
        set32(0, P::point_a_vel + 8 * static_cast<int32_t>(c.j) + 4, 200);
        set16(1, P::frame, c.victim_frame);
        update();
        EXPECT_EQ(static_cast<int32_t>(field32(0, P::point_a_vel + 8 * static_cast<int32_t>(c.j))), 95);
        EXPECT_EQ(static_cast<int32_t>(field32(0, P::point_a_vel + 8 * static_cast<int32_t>(c.j) + 4)), 209);
        EXPECT_EQ(static_cast<int32_t>(field32(0, P::point_a_vel + 8 * static_cast<int32_t>(c.j ^ 1))), 0);
        const bool hit = c.victim_frame == 0;
        EXPECT_EQ(score(), hit ? 1 : 0);
        EXPECT_EQ(h.calls_to(rg_vib_pulse).size(), hit ? 2u : 0u);
        EXPECT_EQ(field16(0, P::hit_lock + 2 * static_cast<int32_t>(c.j)), 3);
    }
}

// The score step force / 256 + 1, a quarter more for an attacker driven from a controller;
// attacker 0 raises the round score, attacker 1 lowers it, within -16384..16384.
TEST_F(HitsPunch, RoundScore) {
    struct Case {
        uint32_t k;
        int32_t force;
        uint16_t human;   // gv_ctrl_flags
        int16_t before, after;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1}, {0, 255, 0x4000, 0, 1}, {0, 256, 0, 0, 2}, {0, 1000, 0, 0, 4}, {0, 1000, 0x4000, 0, 5},
        {0, 1000, 0x8000, 0, 4}, {1, 1000, 0x8000, 0, -5}, {1, 1000, 0x4000, 0, -4}, {1, 2048, 0, 100, 91},
        {0, 1000, 0, 16380, 16384}, {0, 1000, 0, 16381, 16384}, {0, 1000, 0, 16379, 16383},
        {1, 1000, 0, -16380, -16384}, {1, 1000, 0, -16381, -16384}, {1, 1000, 0, -16379, -16383},
        {0, 1000, 0, -100, -96}, {0, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " force " << c.force << " human " << c.human << " from " << c.before);
        reset();
        touch(c.k, 0, 10);
        punch(c.force, 10);
        h.write16(gv_ctrl_flags, c.human);
        h.write16(gv_round_score, static_cast<uint16_t>(c.before));
        update();
        EXPECT_EQ(score(), c.after);
    }
}

// Bit 0x10: the hit goes to the statistics with the force.
TEST_F(HitsPunch, HitStatistics) {
    for (uint16_t flags : {uint16_t{0x0010}, uint16_t{0x0000}}) {
        reset();
        touch(0, 1, 10);
        punch(777, 10);
        h.write16(gv_scene_flags, flags);
        update();
        const auto s = h.calls_to(rg_hit_statistics);
        ASSERT_EQ(s.size(), flags & 0x10 ? 1u : 0u);
        if (!s.empty()) {
            EXPECT_EQ(s[0].arg(0), 777u);
        }
    }
}

// A victim below mode 20 loses 2 damage of its cap and 2 force of its health, and its
// down_depth gains damage << 4, held at 32767 (a wrap would read as a fall the other way).
TEST_F(HitsPunch, DamageAndDownDepth) {
    struct Case {
        int16_t mode;
        int16_t depth;
        int32_t cap_after, health_after;
        int16_t depth_after;
    };
    const Case cases[] = {
        {19, 0, 16384 - 200, 16384 - 600, 1600}, {-1, 0, 16384 - 200, 16384 - 600, 1600},
        {20, 0, 16384, 16384, 0},
        {19, 31000, 16184, 15784, 32600}, {19, 31167, 16184, 15784, 32767}, {19, 31168, 16184, 15784, 32767},
        {19, 32000, 16184, 15784, 32767}, {19, 32767, 16184, 15784, 32767}, {19, -2000, 16184, 15784, -400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " depth " << c.depth);
        reset(0, c.mode);
        touch(0, 1, 10);
        punch(300, 100);
        set16(1, P::down_depth, c.depth);
        update();
        if (c.mode < 20) {
            EXPECT_EQ(first_write(player(1) + P::hud_vals + 4, 4), c.cap_after);
            EXPECT_EQ(first_write(player(1) + P::hud_vals, 4), c.health_after);
            EXPECT_EQ(first_write(player(1) + P::down_depth, 2), c.depth_after);
        } else {
            EXPECT_TRUE(h.writes_in(player(1) + P::hud_vals, player(1) + P::hud_vals + 8).empty());
        }
        EXPECT_EQ(field16(1, P::down_depth), c.depth_after);
        EXPECT_EQ(score(), 2);
    }
}

// Without bit 0x200 the health values stop at 0 and nobody goes down; with it a negative one
// knocks the victim down, also a victim of mode 20 whose value is already negative.
TEST_F(HitsPunch, FloorAndKnockDownDecision) {
    struct Case {
        uint16_t flags;
        int16_t mode;
        int32_t cap, health;
        int32_t cap_after, health_after;
        bool down;
    };
    const Case cases[] = {
        {0x0000, 0, 16384, 10, 16364, 0, false},      // 10 - 12 -> 0
        {0x0200, 0, 16384, 10, 16364, -2, true},
        {0x0200, 0, 16384, 12, 16364, 0, false},      // 0 is not below zero
        {0x0000, 0, 15, 16384, 0, 16372, false},      // the cap 15 - 20 -> 0
        {0x0200, 0, 15, 16384, -5, 16372, true},
        {0x0200, 0, 20, 12, 0, 0, false},
        {0x0200, 20, 16384, -1, 16384, -1, true},     // no damage, but already below zero
        {0x0000, 20, -7, 100, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " mode " << c.mode << " cap " << c.cap << " health " << c.health);
        reset(0, c.mode);
        touch(0, 1, 10);
        punch(6, 10);
        set32(1, P::hud_vals + 4, static_cast<uint32_t>(c.cap));
        set32(1, P::hud_vals, static_cast<uint32_t>(c.health));
        h.write16(gv_scene_flags, c.flags);
        update();
        const auto cap_w = h.writes_in(player(1) + P::hud_vals + 4, player(1) + P::hud_vals + 8);
        const auto health_w = h.writes_in(player(1) + P::hud_vals, player(1) + P::hud_vals + 4);
        // The value the hit left: the last write before the knock-down or the recovery pass.
        auto hit_value = [&](const std::vector<WriteRecord>& w, int32_t initial) {
            int32_t v = initial;
            for (const WriteRecord& r : w)
                if (r.seq < h.calls_to(rg_vib_pulse).at(0).seq) v = static_cast<int32_t>(r.value);
            return v;
        };
        EXPECT_EQ(hit_value(cap_w, c.cap), c.cap_after);
        EXPECT_EQ(hit_value(health_w, c.health), c.health_after);
        EXPECT_EQ(field16(1, P::frame), c.down ? knocked_frame : 0);
        EXPECT_EQ(h.read16(gv_down_count), c.down ? 660u : 0u);
    }
}

// A force of 301 or more shakes the victim: m = (force - 100) >> 4, at most 90; a shake_time
// below m goes halfway to it.
TEST_F(HitsPunch, Shake) {
    struct Case {
        int32_t force;
        int16_t shake, shake_after;
    };
    const Case cases[] = {
        {300, 0, 0}, {301, 0, 6}, {301, 12, 12}, {301, 11, 11}, {301, 10, 11}, {301, -4, 4},
        {1539, 0, 44}, {1540, 0, 45}, {1556, 0, 45}, {5000, 0, 45}, {5000, 89, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << " " << c.shake);
        reset();
        touch(0, 1, 10);
        punch(c.force, 1);
        set16(1, P::shake_time, c.shake);
        update();
        EXPECT_EQ(field16(1, P::shake_time), c.shake_after);
    }
}

// A glove that stays in reach scores once; it must spend three frames out of reach before
// its next hit counts.
TEST_F(HitsPunch, OneHitPerStay) {
    std::vector<int32_t> scores;
    const bool in_reach[] = {true, true, true, false, false, true, false, false, false, true};
    for (bool in : in_reach) {
        set_apart();
        if (in) touch(0, 1, 10);
        update();
        scores.push_back(score());
    }
    EXPECT_EQ(scores, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
}

}  // namespace
}  // namespace hits_test
