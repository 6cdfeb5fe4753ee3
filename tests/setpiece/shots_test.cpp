// setpiece1's shots (0x8013E8D4) in the reference host, from chosen entries: the launch
// flash and the launch, the flight with its widening, effects and collision body, the end
// of the flight at the ground, after 32 steps or at a contact of kind 6, the impact with its
// ground snap and follow-ups, the fade-out and the streaks.
#include <gtest/gtest.h>

#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t step = 0x8013E8D4, body_request = 0x8013D450, scene_query = 0x8013DA54, impact_burst = 0x80142528;
constexpr uint32_t kRear = 0x80170000, kOrigin = 0x80170010;
constexpr uint32_t shot(uint32_t i) { return gv_stage_shots + stage_shot_rec::size * i; }
using Point = StageService::Point;

class Shots : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.stand_in_value(impact_burst, 0, "impact_burst");
        for (uint32_t i = 0; i < stage_shot_count; ++i) h.write8(shot(i) + stage_shot_rec::state, 0);
        h.write32(gv_player + actor_rec::pos, 0);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-20000));   // far: no bodies
        h.write32(gv_player + actor_rec::pos + 8, 0);
    }
    // Entry 0 as the creator leaves it, launched from kRear toward kOrigin.
    void create(uint8_t kind, const Xyz& rear, const Xyz& origin) {
        put(kRear, rear);
        put(kOrigin, origin);
        const uint32_t e = shot(0);
        h.write8(e + stage_shot_rec::state, 1);
        h.write8(e + stage_shot_rec::kind, kind);
        h.write16(e + stage_shot_rec::timer, 64);
        h.write32(e + stage_shot_rec::rear, kRear);
        h.write32(e + stage_shot_rec::origin, kOrigin);
        h.write32(e + stage_shot_rec::body, 0);
    }
    // Entry 0 in flight at `head` with velocity `vel` and width w.
    void flying(uint8_t kind, const Xyz& head, const Xyz& vel, int8_t w = 22, uint16_t flight = 0) {
        const uint32_t e = shot(0);
        h.write8(e + stage_shot_rec::state, 2);
        h.write8(e + stage_shot_rec::kind, kind);
        h.write8(e + stage_shot_rec::width, static_cast<uint8_t>(w));
        h.write16(e + stage_shot_rec::flight_time, flight);
        h.write32(e + stage_shot_rec::body, 0);
        put(e + stage_shot_rec::head, head);
        put(e + stage_shot_rec::tail, head);
        put(e + stage_shot_rec::vel, vel);
    }
    uint8_t state() { return static_cast<uint8_t>(h.read8(shot(0) + stage_shot_rec::state)); }
    int8_t width() { return static_cast<int8_t>(h.read8(shot(0) + stage_shot_rec::width)); }
    uint16_t timer() { return static_cast<uint16_t>(h.read16(shot(0) + stage_shot_rec::timer)); }
    void run() { h.call(step); }
};

TEST_F(Shots, AllFreeDoesNothing) {
    set_seed(0x1234);
    const auto ctl = h.read_bytes(seq_ctl, seq_ctl_rec::size);
    h.clear_records();
    run();
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(seed(), 0x1234u);
    EXPECT_EQ(h.read_bytes(seq_ctl, seq_ctl_rec::size), ctl);
}

TEST_F(Shots, FlashDecaysForThirteenStepsThenLaunches) {
    create(0, {0, -12800, 0}, {0, -12800, 100});
    h.write8(seq_ctl + seq_ctl_rec::mode, 0);
    set_seed(0);
    std::vector<uint32_t> spreads, greys;
    for (int i = 0; i < 13; ++i) {
        sp->calls.clear();
        run();
        const auto puffs = sp->of(res_spawn_puffs);
        ASSERT_EQ(puffs.size(), 1u) << "call " << i;
        EXPECT_EQ(puffs[0].args[0], shot(0) + stage_shot_rec::tail);
        EXPECT_EQ(puffs[0].args[2], 3u);
        EXPECT_EQ(puffs[0].points, (std::vector<Point>{{0, -12800, 100}}));
        spreads.push_back(puffs[0].args[1]);
        greys.push_back(puffs[0].args[3] & 0xFF);
        EXPECT_EQ(puffs[0].args[3], (puffs[0].args[3] & 0xFF) * 0x010101u);
        if (i < 12) {
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(width(), 80);
        }
        // The streak of sixteen equal points every call.
        const auto streaks = sp->of(res_emit_from_table);
        ASSERT_EQ(streaks.size(), 1u);
        EXPECT_EQ(streaks[0].args[1], 16u);
        EXPECT_EQ(streaks[0].args[2], gv_stage_shot_trails);
    }
    EXPECT_EQ(spreads, (std::vector<uint32_t>{1536, 1152, 864, 648, 480, 360, 264, 192, 144, 96, 72, 48, 24}));
    EXPECT_EQ(greys, (std::vector<uint32_t>{0x00, 0x10, 0x1C, 0x25, 0x2C, 0x31, 0x35, 0x38, 0x3A, 0x3C, 0x3D, 0x3E, 0x3F}));
    // Launched in the 13th call.
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(width(), 22);
    EXPECT_EQ(get(shot(0) + stage_shot_rec::vel), (Xyz{0, 0, 170}));
    EXPECT_EQ(h.read16(shot(0) + stage_shot_rec::flight_time), 0u);
    EXPECT_EQ(static_cast<int8_t>(h.read8(seq_ctl + seq_ctl_rec::recoil_step)), -32);
    EXPECT_EQ(static_cast<int8_t>(h.read8(seq_ctl + seq_ctl_rec::recoil_accel)), -32);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_axis), 0u);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::flash_kind), 0u);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::flash_timer), 9u + ((advance(0) >> 8) & 7));
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x8F, 0x77, 0x93}));
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0].kind, 0x114u);
    const auto emit = sp->of(res_emit_effect).at(0);
    EXPECT_EQ(emit.args[0], shot(0) + stage_shot_rec::tail);
    EXPECT_EQ(emit.args[1], gv_stage_effect_defs);
    EXPECT_EQ(emit.args[4], shot(0) + stage_shot_rec::vel);
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 0u);
    EXPECT_EQ(get(shot(0) + stage_shot_rec::head), (Xyz{0, -12800, 100})) << "the head moves from the next call";
    run();
    EXPECT_EQ(get(shot(0) + stage_shot_rec::head), (Xyz{0, -12800, 270}));
}

TEST_F(Shots, LaunchOfAFigureShot) {
    create(1, {0, -12800, 100}, {0, -12800, 0});
    h.write16(shot(0) + stage_shot_rec::timer, 1);
    h.write8(seq_ctl + seq_ctl_rec::flash_timer, 0);
    run();
    EXPECT_EQ(get(shot(0) + stage_shot_rec::vel), (Xyz{0, 0, -170}));
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xA0}));
    EXPECT_EQ(fx->spawned.at(0).kind, 0x113u);
    EXPECT_EQ(sp->of(res_emit_effect).at(0).args[1], gv_stage_effect_defs + 84);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::flash_timer), 0u) << "no flash for kind 1";
    EXPECT_EQ(sp->of(res_spawn_puffs).at(0).args[2], 4u);
}

TEST_F(Shots, WidthGrowsByKindAndModeAndNarrowsInTheFade) {
    struct Case {
        uint8_t kind, mode;
        std::vector<int8_t> widths;
    };
    const Case cases[] = {
        {0, 1, {30, 38, 46, 54, 62, 70, 78, 86, 94, 94}},
        {0, 0, {26, 30, 34, 38, 42, 46, 46}},
        {1, 1, {25, 28, 31, 34, 34}},
    };
    for (const Case& c : cases) {
        flying(c.kind, {0, -13000, 0}, {0, 0, 10});
        h.write8(seq_ctl + seq_ctl_rec::mode, c.mode);
        std::vector<int8_t> got;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            run();
            got.push_back(width());
        }
        EXPECT_EQ(got, c.widths) << "kind " << int{c.kind} << " mode " << int{c.mode};
    }
    // Kind 0 in mode 1 makes effect 0x2F and three grey puffs at the head.
    sp->calls.clear();
    fx->spawned.clear();
    flying(0, {0, -13000, 0}, {0, 0, 10});
    h.write8(seq_ctl + seq_ctl_rec::mode, 1);
    set_seed(0);
    run();
    EXPECT_EQ(fx->spawned.at(0).kind, 0x2Fu);
    const auto puff = sp->of(res_spawn_puffs).at(0);
    EXPECT_EQ(puff.args[1], 80u + ((advance(0) >> 8) & 0x7F));
    EXPECT_EQ(puff.args[2], 3u);
    EXPECT_EQ(puff.args[3], 0x606060u);
    const auto group = sp->of(res_spawn_effect_group).at(0);
    EXPECT_EQ(group.args[0], 0xC8u);
    EXPECT_EQ(group.points, (std::vector<Point>{{0, -13000, 10}})) << "after the move";
    // The fade-out from 94.
    h.write8(shot(0) + stage_shot_rec::state, 3);
    h.write8(shot(0) + stage_shot_rec::width, 94);
    h.write16(shot(0) + stage_shot_rec::timer, 20);
    std::vector<int8_t> fade;
    for (int i = 0; i < 10; ++i) {
        run();
        fade.push_back(width());
    }
    EXPECT_EQ(fade, (std::vector<int8_t>{84, 74, 64, 54, 44, 34, 24, 14, 8, 8}));
}

TEST_F(Shots, FlightEndsAfterThirtyTwoStepsAndFadesAsLong) {
    flying(1, {0, -14000, 0}, {0, 0, 5});
    int calls = 0;
    while (state() == 2 && calls < 40) {
        run();
        ++calls;
    }
    EXPECT_EQ(calls, 32);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(timer(), 32u);
    EXPECT_EQ(h.calls_to(body_request).size(), 31u) << "a body asked for while the flight goes on";
    int fade = 0;
    while (state() == 3 && fade < 40) {
        run();
        ++fade;
    }
    EXPECT_EQ(fade, 32);
    EXPECT_EQ(get(shot(0) + stage_shot_rec::tail), get(shot(0) + stage_shot_rec::head)) << "the tail reaches the head";
    h.clear_records();
    run();
    EXPECT_TRUE(h.calls_to(res_emit_from_table).empty()) << "free: no streak";
}

TEST_F(Shots, ImpactAtTheGroundSnapsNearIt) {
    struct Case {
        int16_t y0, vy;
        int16_t y_after;
    };
    // -12300 + 20 = -12280 (40 from the ground height): snapped to -12320; -12020 + 20 =
    // -12000 (320 away): kept.
    for (const Case& c : {Case{-12300, 20, -12320}, Case{-12020, 20, -12000}, Case{-12290, 2, -12320}}) {
        flying(0, {0, c.y0, 0}, {0, c.vy, 0});
        h.write8(seq_ctl + seq_ctl_rec::mode, 0);
        fx->spawned.clear();
        run();
        EXPECT_EQ(state(), 3u) << c.y0;
        EXPECT_EQ(s16(shot(0) + stage_shot_rec::head + 2), c.y_after) << c.y0;
        EXPECT_EQ(timer(), 1u) << "a fade-out of one call";
        EXPECT_EQ(fx->spawned.at(0).kind, 0x114u);
    }
    EXPECT_TRUE(h.calls_to(impact_burst).empty()) << "kind 0 in mode 0";
    EXPECT_TRUE(h.calls_to(scene_query).empty());
    // A head above the ground height test goes on.
    flying(0, {0, -12400, 0}, {0, 20, 0});
    run();
    EXPECT_EQ(state(), 2u);
}

TEST_F(Shots, ContactKindSixEndsTheFlight) {
    const uint32_t body = 0x801E0100;
    for (uint32_t kind : {0xBu, 6u}) {
        flying(1, {0, -13000, 0}, {0, 0, 10});
        h.write32(shot(0) + stage_shot_rec::body, body);
        h.write32(body + 0x2C, kind << 28 | 0x123);
        h.clear_records();
        run();
        EXPECT_EQ(state(), kind == 6 ? 3u : 2u) << "contact kind " << kind;
        EXPECT_EQ(h.calls_to(body_request).size(), kind == 6 ? 0u : 1u);
    }
}

TEST_F(Shots, ImpactFollowUpsByKindAndMode) {
    // Kind 1, seed 0: n = 1 gives the first query (bits 8-9 = 0 < 3); the second draw decides
    // on bit 8 from whatever the query left.
    flying(1, {0, -12300, 0}, {0, 20, 0});
    h.write8(seq_ctl + seq_ctl_rec::cue_sent, 1);
    h.write8(seq_ctl + seq_ctl_rec::mode, 1);
    set_seed(0);
    run();
    ASSERT_GE(h.calls_to(scene_query).size(), 1u);
    EXPECT_EQ(h.calls_to(scene_query)[0].a[0], shot(0) + stage_shot_rec::head);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::cue_sent), 1u);
    EXPECT_TRUE(h.calls_to(impact_burst).empty()) << "never for kind 1";
    // Kind 1 with draws giving bits 8-9 = 3 and then bit 8 clear: no query at all.
    flying(1, {0, -12300, 0}, {0, 20, 0});
    const uint16_t s = seed_giving(1, 0x03);
    set_seed(s);
    h.write8(seq_ctl + seq_ctl_rec::cue_sent, 0);
    h.clear_records();
    run();
    const bool second = ((advance(advance(s)) >> 8) & 1) != 0;
    EXPECT_EQ(h.calls_to(scene_query).size(), second ? 1u : 0u);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::cue_sent), second ? 1u : 0u);
    // Kind 0 in mode 1: the impact burst at the head after the impact effects.
    flying(0, {0, -12300, 0}, {0, 20, 0});
    h.clear_records();
    run();
    ASSERT_EQ(h.calls_to(impact_burst).size(), 1u);
    EXPECT_EQ(h.calls_to(impact_burst)[0].a[0], shot(0) + stage_shot_rec::head);
    const auto seq = h.call_sequence();
    EXPECT_EQ(std::vector<uint32_t>(seq.end() - 2, seq.end()), (std::vector<uint32_t>{impact_burst, res_emit_from_table}));
}

TEST_F(Shots, StreakPointsFromTheTailTowardTheHead) {
    const uint32_t e = shot(2);
    h.write8(e + stage_shot_rec::state, 4);                    // not stepped, but streaked
    h.write8(e + stage_shot_rec::kind, 1);
    h.write8(e + stage_shot_rec::width, static_cast<uint8_t>(-5));
    put(e + stage_shot_rec::tail, {0, 0, 0});
    put(e + stage_shot_rec::head, {160, -40, 16});
    run();
    const auto streaks = sp->of(res_emit_from_table);
    ASSERT_EQ(streaks.size(), 1u);
    EXPECT_EQ(streaks[0].args[2], gv_stage_shot_trails + 8);
    EXPECT_EQ(streaks[0].args[3], 0xFFFFFFFBu) << "the width sign-extended";
    ASSERT_EQ(streaks[0].points.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const int y = (-40 * i) / 16;                          // toward zero
        EXPECT_EQ(streaks[0].points[i], (Point{10 * i, y, i})) << "point " << i;
    }
}

}  // namespace
