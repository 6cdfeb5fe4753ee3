// setpiece1's falling debris (0x8013F198) in the reference host, from chosen entries: the
// rise to the top and the fall from a random point with its ground marker, gravity and the
// terminal speed, the landing, the landed time with the scene query once, and the tail of
// puffs and low effect groups.
#include <gtest/gtest.h>

#include <vector>

#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t step = 0x8013F198, body_request = 0x8013D450, scene_query = 0x8013DA54;
constexpr uint32_t debris(uint32_t i) { return gv_stage_debris + stage_debris_rec::size * i; }
using Point = StageService::Point;

class FallingDebris : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        for (uint32_t i = 0; i < stage_debris_count; ++i) h.write8(debris(i) + stage_debris_rec::state, 0);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-20000));   // far: no bodies
    }
    void set(uint32_t i, uint8_t state, const Xyz& p, const Xyz& v = {}, uint16_t timer = 0) {
        h.write8(debris(i) + stage_debris_rec::state, state);
        put(debris(i) + stage_debris_rec::pos, p);
        put(debris(i) + stage_debris_rec::vel, v);
        h.write16(debris(i) + stage_debris_rec::timer, timer);
    }
    uint8_t state(uint32_t i) { return static_cast<uint8_t>(h.read8(debris(i) + stage_debris_rec::state)); }
};

TEST_F(FallingDebris, AllFreeCallsNothing) {
    set_seed(77);
    h.clear_records();
    h.call(step);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(seed(), 77u);
}

TEST_F(FallingDebris, TopOfTheRiseFallsFromARandomPoint) {
    set(0, 1, {5, -16800, 9}, {3, -100, 4});
    set_seed(0);
    h.call(step);
    EXPECT_EQ(state(0), 2u);
    EXPECT_EQ(get(debris(0) + stage_debris_rec::pos), (Xyz{-1536, -16900, 1741}));
    EXPECT_EQ(get(debris(0) + stage_debris_rec::vel), (Xyz{3, 0, 4}));
    const auto marker = sp->of(res_emit_effect);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(marker[0].args[1], 0x80144260u);
    EXPECT_EQ(marker[0].args[2], 2u);
    EXPECT_EQ(marker[0].args[3], 20u);
    EXPECT_EQ(marker[0].args[4], 0u);
    EXPECT_EQ(marker[0].points, (std::vector<Point>{{-1536, -12320, 1741}}));
    // The tail: two puff draws follow the seed 6 the top left.
    const auto puffs = sp->of(res_spawn_puffs);
    ASSERT_EQ(puffs.size(), 2u);
    EXPECT_EQ(puffs[0].args[1], 64u + ((advance(6) >> 8) & 0x7F));
    EXPECT_EQ(puffs[0].args[2], 5u);
    EXPECT_EQ(puffs[1].args[1], 48u + ((advance(advance(6)) >> 8) & 0x3F));
    EXPECT_EQ(puffs[1].args[2], 1u);
    EXPECT_EQ(puffs[1].args[3], 0x404040u);
    EXPECT_TRUE(sp->of(res_spawn_effect_group).empty()) << "high above: no low groups";
    // Still rising below the top.
    set(1, 1, {0, -16700, 0}, {0, -100, 0});
    h.call(step);
    EXPECT_EQ(state(1), 1u);
    EXPECT_EQ(s16(debris(1) + stage_debris_rec::pos + 2), -16800);
}

// The two heights at their edges: a rise turns to a fall only below -16896, a fall lands
// from -12288 on.
TEST_F(FallingDebris, HeightThresholdsAtTheirEdges) {
    struct Case {
        uint8_t state;
        int16_t y, vy;         // the new y is y + vy
        uint8_t state_after;
    };
    const Case cases[] = {
        {1, -16796, -100, 1},  // -16896: still rising
        {1, -16797, -100, 2},  // -16897: falls
        {2, -12309, 20, 2},    // -12289: still falling
        {2, -12308, 20, 3},    // -12288: lands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " new y " << c.y + c.vy);
        set(0, c.state, {0, c.y, 0}, {0, c.vy, 0});
        h.call(step);
        EXPECT_EQ(state(0), c.state_after);
    }
}

TEST_F(FallingDebris, GravityAndTerminalSpeed) {
    struct Case {
        int16_t vy, want;
    };
    for (const Case& c : {Case{120, 127}, Case{121, 128}, Case{125, 128}, Case{-40, -33}}) {
        set(2, 2, {0, -16000, 0}, {0, c.vy, 0});
        h.call(step);
        EXPECT_EQ(s16(debris(2) + stage_debris_rec::vel + 2), c.want) << c.vy;
        EXPECT_EQ(s16(debris(2) + stage_debris_rec::pos + 2), -16000 + c.vy) << "moved by the speed before gravity";
    }
    EXPECT_EQ(h.calls_to(body_request).size(), 4u);
    EXPECT_EQ(h.calls_to(body_request)[0].a[2], 128u);
}

TEST_F(FallingDebris, LandingAndTheLandedTime) {
    set(3, 2, {0, -12300, 0}, {0, 20, 0});
    h.clear_records();
    sp->calls.clear();
    h.call(step);
    EXPECT_EQ(state(3), 3u);
    EXPECT_EQ(s16(debris(3) + stage_debris_rec::pos + 2), -12320);
    EXPECT_EQ(h.read16(debris(3) + stage_debris_rec::timer), 40u);
    EXPECT_EQ(fx->spawned.at(0).kind, 0x112u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x4D}));
    EXPECT_EQ(sp->of(res_shake_camera).size(), 1u);
    EXPECT_TRUE(sp->of(res_spawn_puffs).empty()) << "no tail on the landing call";
    EXPECT_EQ(h.calls_to(body_request).size(), 1u);
    // 40 more calls free it; the last one makes the landed groups, the body, then the tail.
    h.write8(seq_ctl + seq_ctl_rec::cue_sent, 1);
    for (int i = 0; i < 39; ++i) h.call(step);
    EXPECT_EQ(state(3), 3u);
    EXPECT_EQ(h.read16(debris(3) + stage_debris_rec::timer), 1u);
    sp->calls.clear();
    h.clear_records();
    h.call(step);
    EXPECT_EQ(state(3), 0u);
    std::vector<uint32_t> kinds;
    for (const auto& g : sp->of(res_spawn_effect_group)) kinds.push_back(g.args[0]);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{0xCB, 0xCC, 0xCB, 0xCC, 0xCC}));
    const auto groups = sp->of(res_spawn_effect_group);
    EXPECT_EQ(groups[2].points, (std::vector<Point>{{0, -12320 + 96, 0}})) << "96 below";
    EXPECT_EQ(s16(debris(3) + stage_debris_rec::pos + 2), -12320) << "moved back";
    EXPECT_EQ(sp->of(res_spawn_puffs).size(), 2u);
    EXPECT_EQ(h.calls_to(body_request).size(), 1u);
}

TEST_F(FallingDebris, SceneQueryOnlyWhileNotCued) {
    struct Case {
        uint8_t bit8;
        uint8_t cued;
        bool query;
    };
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        set(4, 3, {0, -12320, 0}, {}, 1);
        set_seed(seed_giving(1, c.bit8 ? 0x01 : 0x02));
        h.write8(seq_ctl + seq_ctl_rec::cue_sent, c.cued);
        h.clear_records();
        h.call(step);
        EXPECT_EQ(h.calls_to(scene_query).size(), c.query ? 1u : 0u) << int{c.bit8} << " " << int{c.cued};
        EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::cue_sent), c.query || c.cued ? 1u : 0u);
        if (c.query) {
            EXPECT_EQ(h.calls_to(scene_query)[0].a[0], debris(4) + stage_debris_rec::pos);
            const auto writes = h.writes_in(seq_ctl + seq_ctl_rec::cue_sent, seq_ctl + seq_ctl_rec::cue_sent + 1);
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_LT(writes[0].seq, h.calls_to(scene_query)[0].seq) << "the flag first";
        }
    }
}

TEST_F(FallingDebris, LowGroupsStopAtTheCeiling) {
    struct Case {
        int16_t y;
        bool groups;
    };
    for (const Case& c : {Case{-14847, true}, Case{-14848, false}}) {
        set(5, 4, {0, c.y, 0});                               // 4 and above: only the tail
        sp->calls.clear();
        h.call(step);
        EXPECT_EQ(sp->of(res_spawn_effect_group).size(), c.groups ? 3u : 0u) << c.y;
        EXPECT_EQ(s16(debris(5) + stage_debris_rec::pos + 2), c.y);
        EXPECT_EQ(state(5), 4u);
    }
}

}  // namespace
