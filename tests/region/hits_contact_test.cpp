// The glove contact between the players, as the per-frame update runs it in the fight state:
// the clash test, the exchange of the velocities along the normal, the vibration level, the
// effect and sound, and the clash cooldowns.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hits_fixture.h"
#include "tests/support/export_checks.h"

namespace hits_test {
namespace {

class HitsContact : public HitsHost {
protected:
    void SetUp() override {
        HitsHost::SetUp();
        fight();
    }
    Vec vel(uint32_t i, uint32_t k) {
        return {static_cast<int32_t>(field32(i, P::point_a_vel + 8 * static_cast<int32_t>(k))), 0,
                static_cast<int32_t>(field32(i, P::point_a_vel + 8 * static_cast<int32_t>(k) + 4))};
    }
    int32_t cooldown(uint32_t i, uint32_t k) { return field16(i, P::clash_cooldown + 2 * static_cast<int32_t>(k)); }
    std::vector<std::pair<uint32_t, uint32_t>> pulses() {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const CallRecord& c : h.calls_to(rg_vib_pulse)) v.push_back({c.arg(0), c.arg(1) & 0xFFFF});
        return v;
    }
};

TEST_F(HitsContact, ExportsNoFurtherEntries) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_players_update_body, {}});
    expect_refusals(h, {rg_players_update_body, {}});
    // The passes resume at the resolution, the knock-down, the feedback and the recovery pass.
    for (uint32_t pc : {0x80109238, 0x80109428, 0x80109A08, 0x80109C74})
        expect_body_entry(rg_players_update_body, pc, true);
}

// Gloves nearer than 20 clash; both cooldowns then read 19, and 18 after the countdown.
TEST_F(HitsContact, ClashBelowTwenty) {
    for (int32_t d : {19, 20, 0}) {
        SCOPED_TRACE(d);
        reset();
        glove(0, 0, {0, 0, 0});
        glove(1, 0, {0, 0, d});
        update();
        const bool clash = d < 20;
        EXPECT_EQ(cooldown(0, 0), clash ? 18 : 0);
        EXPECT_EQ(cooldown(1, 0), clash ? 18 : 0);
        EXPECT_EQ(calls(rg_effect_small), clash ? 1u : 0u);
        EXPECT_EQ(cooldown(0, 1), 0);
        EXPECT_EQ(cooldown(1, 1), 0);
    }
}

// closing = |G1.prev - G0.prev| - |G1 - G0| gives the pulse q = closing / 4 within 0..4;
// from 16 on the clash sounds. Player 0's glove stands, player 1's moved by -closing along z:
// the exchange gives player 0's control point the whole velocity along the normal.
TEST_F(HitsContact, VibrationLevelAndSound) {
    struct Case {
        int32_t closing;
        uint32_t q;
    };
    const Case cases[] = {{-5, 0}, {-3, 0}, {0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {15, 3}, {16, 4}, {19, 4}, {20, 4}, {40, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        reset();
        glove(0, 0, {0, 0, 0});
        glove(1, 0, {0, 0, 10}, {0, 0, 10 + c.closing});
        update();
        if (c.q == 0) {
            EXPECT_TRUE(pulses().empty());
        } else {
            EXPECT_EQ(pulses(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, c.q}, {1, c.q}}));
        }
        const auto s = sounds();
        ASSERT_EQ(s.size(), c.closing >= 16 ? 1u : 0u);
        EXPECT_EQ(calls(rg_effect_small), 1u);
        if (!s.empty()) {
            const auto d = draws();
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(s16(s[0].arg(0)), clash_sound(d[0] & 7) + 8);
            EXPECT_EQ(s16(s[0].arg(1)), 1024 + 32 * c.closing);
            EXPECT_EQ(s16(s[0].arg(2)), 1024 + 32 * c.closing);
            EXPECT_EQ(s16(s[0].arg(3)), 6144 + 32 * (16 - c.closing));
        } else {
            EXPECT_TRUE(draws().empty());
        }
        EXPECT_EQ(vel(0, 0).x, 0);
        EXPECT_EQ(vel(0, 0).z, 96 * -4 * c.closing);
        EXPECT_EQ(vel(1, 0).x, 0);
        EXPECT_EQ(vel(1, 0).z, 0);
    }
}

// Equal previous positions: the normal is the unit z axis, so nothing along x or y is
// exchanged; each player's velocity is turned by its matrix[1] (player 1's a quarter turn
// about y here, its matrix[0] something else).
TEST_F(HitsContact, ZeroNormalIsTheZAxis) {
    glove(0, 0, {0, 0, 0}, {5, 5, 5});
    glove(1, 0, {3, 0, 0}, {5, 5, 5});
    const int16_t turn[9] = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};
    for (uint32_t k = 0; k < 9; ++k) {
        h.write16(player(1) + P::matrix + 32 + 2 * k, static_cast<uint16_t>(turn[k]));
        h.write16(player(1) + P::matrix + 2 * k, 0x0123);
    }
    update();
    ASSERT_EQ(h.calls_to(rg_norm_v16).size(), 1u);
    const uint32_t n = h.calls_to(rg_norm_v16)[0].arg(0);
    EXPECT_EQ(h.calls_to(rg_norm_v16)[0].arg(1), n) << "normalised in place";
    EXPECT_EQ(s16(h.read16(n)), 0);
    EXPECT_EQ(s16(h.read16(n + 2)), 0);
    EXPECT_EQ(s16(h.read16(n + 4)), 4096);
    EXPECT_EQ(vel(0, 0).x, 96 * -20);
    EXPECT_EQ(vel(0, 0).z, 96 * -20);
    EXPECT_EQ(vel(1, 0).x, 96 * -20) << "O.x = W1.z";
    EXPECT_EQ(vel(1, 0).z, 96 * 8) << "O.z = -W1.x";
    EXPECT_TRUE(pulses().empty()) << "closing -3";
}

// An oblique normal: the velocities' parts along it are exchanged, P = N (N.R / 4096) / 4096
// toward zero.
TEST_F(HitsContact, ExchangeAlongTheNormal) {
    glove(0, 0, {0, 0, 0}, {-2, 0, 1});
    glove(1, 0, {7, 0, 7}, {9, 1, 9});
    update();
    ASSERT_EQ(h.calls_to(rg_norm_v16).size(), 1u);
    const uint32_t n = h.calls_to(rg_norm_v16)[0].arg(0);
    const int32_t N[3] = {s16(h.read16(n)), s16(h.read16(n + 2)), s16(h.read16(n + 4))};
    const int32_t U0[3] = {8, 0, -4}, U1[3] = {-8, -4, -8};
    int32_t dot = 0;
    for (int c = 0; c < 3; ++c) dot += N[c] * (U1[c] - U0[c]);
    const int32_t s = dot / 4096;
    int32_t W0[3], W1[3];
    for (int c = 0; c < 3; ++c) {
        const int32_t p = N[c] * s / 4096;
        W0[c] = U0[c] + p;
        W1[c] = U1[c] - p;
    }
    EXPECT_NE(s, 0);
    EXPECT_EQ(vel(0, 0).x, 96 * W0[0]);
    EXPECT_EQ(vel(0, 0).z, 96 * W0[2]);
    EXPECT_EQ(vel(1, 0).x, 96 * W1[0]);
    EXPECT_EQ(vel(1, 0).z, 96 * W1[2]);
}

// The effect goes off at the gloves' midpoint, each axis halved toward zero.
TEST_F(HitsContact, EffectAtTheMidpoint) {
    struct Case {
        Vec g0, g1, mid;
    };
    const Case cases[] = {{{-5, 1, 0}, {0, 2, 4}, {-2, 1, 2}}, {{5, -1, -3}, {6, -2, -4}, {5, -1, -3}}};
    for (const Case& c : cases) {
        reset();
        glove(0, 1, c.g0);
        glove(1, 1, c.g1);
        update();
        const auto e = h.calls_to(rg_effect_small);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(s16(e[0].arg(0)), c.mid.x);
        EXPECT_EQ(s16(e[0].arg(1)), c.mid.y);
        EXPECT_EQ(s16(e[0].arg(2)), c.mid.z);
        EXPECT_EQ(cooldown(0, 1), 18);
        EXPECT_EQ(cooldown(1, 1), 18);
    }
}

// Cooling gloves: an owner whose glove cools gets no pulse; with both cooling there is no
// effect or sound either, but the velocities are exchanged and both cooldowns start again.
TEST_F(HitsContact, CooldownsGateTheFeedback) {
    struct Case {
        int16_t cd0, cd1;
        std::vector<std::pair<uint32_t, uint32_t>> pulses;
        bool effect;
    };
    const Case cases[] = {
        {0, 0, {{0, 4}, {1, 4}}, true}, {5, 0, {{1, 4}}, true}, {0, 7, {{0, 4}}, true}, {5, 7, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cd0 << " " << c.cd1);
        reset();
        glove(0, 0, {0, 0, 0});
        glove(1, 0, {0, 0, 10}, {0, 0, 26});
        set16(0, P::clash_cooldown, c.cd0);
        set16(1, P::clash_cooldown, c.cd1);
        update();
        EXPECT_EQ(pulses(), c.pulses);
        EXPECT_EQ(calls(rg_effect_small), c.effect ? 1u : 0u);
        EXPECT_EQ(sounds().size(), c.effect ? 1u : 0u);
        EXPECT_EQ(vel(0, 0).z, 96 * -64);
        EXPECT_EQ(cooldown(0, 0), 18);
        EXPECT_EQ(cooldown(1, 0), 18);
    }
}

// Without further clashes the cooldowns run down to 0 in 18 more frames; 0 stays 0.
TEST_F(HitsContact, CooldownsRunDown) {
    glove(0, 0, {0, 0, 0});
    glove(1, 0, {0, 0, 10});
    set16(0, P::clash_cooldown + 2, 5);
    set16(1, P::clash_cooldown + 2, 1);
    update();
    EXPECT_EQ(cooldown(0, 1), 4);
    EXPECT_EQ(cooldown(1, 1), 0);
    set_apart();
    for (int32_t f = 17; f >= 0; --f) {
        update();
        EXPECT_EQ(cooldown(0, 0), f);
        EXPECT_EQ(cooldown(1, 0), f);
    }
    update();
    EXPECT_EQ(cooldown(0, 0), 0);
    EXPECT_EQ(cooldown(0, 1), 0);
}

// One glove against both of the other player's gloves: its control point keeps the second
// pair's velocity, its owner's pulse comes from the first pair only.
TEST_F(HitsContact, OneGloveAgainstBoth) {
    glove(0, 0, {0, 0, 0});
    glove(1, 0, {0, 0, 10}, {0, 0, 18});
    glove(1, 1, {0, 0, -10}, {0, 0, -22});
    update();
    EXPECT_EQ(pulses(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 2}, {1, 3}}));
    EXPECT_EQ(vel(0, 0).z, 96 * 48);
    EXPECT_EQ(vel(1, 0).z, 0);
    EXPECT_EQ(vel(1, 1).z, 0);
    EXPECT_EQ(calls(rg_effect_small), 2u);
}

// The passes run while neither the rest bit 0x100 nor bit 0x400 (introduction, call, bell) is set
// and bit 0x800 (the ending) is clear: in the fight, the challenge run's and the attract run's
// timed phases; not in the rest, the introduction, the call, the bell nor the endings.
TEST_F(HitsContact, OnlyInTheFightState) {
    struct Case {
        uint16_t flags;
        bool runs;
    };
    const Case cases[] = {
        {0x0000, true}, {0x0200, true}, {0x1200, true}, {0x0210, true},          // timed phases, the fight
        {0x0100, false}, {0x0300, false}, {0x0500, false}, {0x0600, false},      // rest, introduction, call
        {0x0900, false}, {0x0A00, false}, {0x0800, false},                       // the knock-out ending
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        reset();
        glove(0, 0, {0, 0, 0});
        glove(1, 0, {0, 0, 10});
        h.write16(gv_scene_flags, c.flags);
        update();
        EXPECT_EQ(cooldown(0, 0), c.runs ? 18 : 0);
    }
}

}  // namespace
}  // namespace hits_test
