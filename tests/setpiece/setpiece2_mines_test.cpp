// setpiece2's hovering mines: their release (guest 0x8013F6EC), their burst effects
// (0x8013F838) and the mine pass (0x8013F8B8) - the hold-back delay, the appearance with its
// body and marker, life and contact bursts, hits and knock-backs, the squash of a burst and
// its end, the seeker's homing and clamps, the roamer's circle, launch and box, the smoke and
// blink of a damaged mine, its animation and its draw.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/resident/resident.h"
#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kRelease = 0x8013F6EC, kBurstFx = 0x8013F838, kPass = 0x8013F8B8;
constexpr uint32_t kBurst = 0x8013DE24, kModelDraw = 0x8013E9C8, kBodyRequest = 0x8013D500;
constexpr uint32_t kSceneQuery = 0x8013DB04;
constexpr uint32_t kPoint = 0x80181000, kAnims = 0x80181100, kNearBody = 0x80182000;
using P = sp2_piece_rec;
const uint32_t kQueryDone = sp2_ctrl + sp2_ctrl_rec::query_done;

class Stage2Mines : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        install_3d_services(h);
        install_model_services(h);
        for (uint32_t i = 0; i < sp2_piece_count; ++i) {
            h.fill(sp2_piece(i), P::size, 0);
            h.write32(sp2_piece(i) + P::anim_table, kAnims);
        }
        h.write16(kAnims + 0, 20);       // animation 0: frames 20..23
        h.write16(kAnims + 2, 23);
        h.write8(kQueryDone, 1);
        put_player(0, 0, 0);
    }
    // A mine in flight at `pos` (s32 words) with `vel`.
    void mine(uint32_t i, uint8_t state, std::array<int32_t, 3> pos, const Xyz& vel, uint8_t kind = 2,
              uint8_t hits = 2, uint8_t life = 255) {
        const uint32_t m = sp2_piece(i);
        h.write8(m + P::state, state);
        for (int k = 0; k < 3; ++k) h.write32(m + P::pos + 4 * k, static_cast<uint32_t>(pos[k]));
        put(m + P::vel, vel);
        h.write8(m + P::kind, kind);
        h.write8(m + P::hits, hits);
        h.write8(m + P::life, life);
        h.write16(m + P::anim_frame, 20);
    }
    void pass() {
        h.clear_records();
        sp->calls.clear();
        fx->spawned.clear();
        audio->played.clear();
        h.call(kPass);
    }
    uint8_t state(uint32_t i) { return h.read8(sp2_piece(i) + P::state); }
    int32_t pos(uint32_t i, int k) { return s32(sp2_piece(i) + P::pos + 4 * k); }
    Xyz vel(uint32_t i) { return get(sp2_piece(i) + P::vel); }
    // The scale and colour of the last draw.
    std::array<int32_t, 3> drawn_scale() {
        const CallRecord d = h.calls_to(kModelDraw).back();
        return {s32(d.arg(1)), s32(d.arg(1) + 4), s32(d.arg(1) + 8)};
    }
    int32_t sin_of(int32_t a) { return static_cast<int32_t>(h.call(res_sin, {static_cast<uint32_t>(a)})); }
    int32_t cos_of(int32_t a) { return static_cast<int32_t>(h.call(res_cos, {static_cast<uint32_t>(a)})); }
    std::vector<uint32_t> effect_kinds() const {
        std::vector<uint32_t> k;
        for (const auto& e : fx->spawned) k.push_back(e.kind);
        return k;
    }
};

// ================= release =================

TEST_F(Stage2Mines, TheReleasePutsAllFourAtThePointWithTheirDelays) {
    for (uint32_t i = 0; i < sp2_piece_count; ++i) {
        mine(i, sp2_piece_recoil, {9, 9, 9}, {5, 5, 5}, 7, 1, 3);
        h.write8(sp2_piece(i) + P::launched, 1);
        h.write8(sp2_piece(i) + P::age, 40);
        h.write16(sp2_piece(i) + P::recoil, 4);
        h.write32(sp2_piece(i) + P::near_body, kNearBody);
    }
    put(kPoint, {-300, -5000, 2800});
    set_seed(0);
    h.call(kRelease, {kPoint});
    EXPECT_EQ(seed(), 31u) << "three draws: 1, 6, 31";
    const Xyz vels[4] = {{0, 0, -12}, {0, 7, -24}, {0, 7, -24}, {0, 7, -24}};
    for (uint32_t i = 0; i < sp2_piece_count; ++i) {
        SCOPED_TRACE(i);
        const uint32_t m = sp2_piece(i);
        EXPECT_EQ(state(i), sp2_piece_appear);
        EXPECT_EQ(h.read8(m + P::delay), 30 * i);
        EXPECT_EQ(h.read8(m + P::kind), i == 0 ? 0u : 1u);
        EXPECT_EQ(h.read8(m + P::life), i == 0 ? 255u : 240u);
        EXPECT_EQ(h.read8(m + P::launched), i == 0 ? 1u : 0u) << "the seeker's byte is left";
        EXPECT_EQ(h.read8(m + P::hits), 2u);
        EXPECT_EQ(h.read8(m + P::age), 0u);
        EXPECT_EQ(h.read32(m + P::near_body), 0u);
        EXPECT_EQ(s16(m + P::recoil), 0);
        EXPECT_EQ(h.read16(m + P::anim_frame), 0u);
        EXPECT_EQ((std::array<int32_t, 3>{pos(i, 0), pos(i, 1), pos(i, 2)}), (std::array<int32_t, 3>{-300, -5000, 2800}));
        EXPECT_EQ(vel(i), vels[i]);
    }
}

TEST_F(Stage2Mines, TheSeekersZSpeedComesFromTheThirdDraw) {
    struct Case {
        uint8_t high;     // upper byte of the third draw
        int16_t vz;
    };
    const Case cases[] = {{0x00, -12}, {0x0F, -27}, {0xF7, -19}, {0x10, -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.high));
        set_seed(seed_giving(3, c.high));
        h.call(kRelease, {kPoint});
        EXPECT_EQ(vel(0), (Xyz{0, 0, c.vz}));
    }
}

// ================= burst effects =================

TEST_F(Stage2Mines, TheBurstEffectsAllStartAtTheCallersPoint) {
    put(kPoint, {4, 5, 6});
    h.call(kBurstFx, {kPoint});
    std::vector<uint32_t> order;
    for (const CallRecord& c : h.calls()) {
        if (c.pc != kBurst) order.push_back(c.pc);
    }
    std::vector<uint32_t> want(16, res_spawn_effect_group);
    want.insert(want.end(), {res_spawn_effect, res_spawn_effect_group, res_start_point_effect, res_emit_effect});
    EXPECT_EQ(order, want);
    EXPECT_EQ(h.calls_to(kBurst).size(), 2u);
    const auto groups = sp->of(res_spawn_effect_group);
    EXPECT_EQ(groups[0].args[0], 0xCEu);
    EXPECT_EQ(groups[16].args[0], 0xD4u);
    EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x112, 4, 5, 6}}));
    const auto point = sp->of(res_start_point_effect).at(0);
    EXPECT_EQ((std::vector<uint32_t>{point.args[0], point.args[1], point.args[2], point.args[3]}),
              (std::vector<uint32_t>{kPoint, 1, 512, 0}));
    const auto emit = sp->of(res_emit_effect).at(0);
    EXPECT_EQ((std::vector<uint32_t>{emit.args[0], emit.args[1], emit.args[2], emit.args[3], emit.args[4]}),
              (std::vector<uint32_t>{kPoint, sp2_piece_burst_def, 1, 0, 0}));
    for (const auto& c : sp->calls) EXPECT_EQ(c.args[0] == kPoint || c.args[1] == kPoint, true);
    EXPECT_TRUE(h.writes_in(kPoint, kPoint + 6).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ================= the pass =================

TEST_F(Stage2Mines, FreeMinesAreSkippedAndHeldBackOnesWait) {
    pass();
    EXPECT_TRUE(h.call_sequence().empty());
    mine(2, sp2_piece_appear, {0, -5000, 3000}, {0, 7, -24}, 1);
    h.write8(sp2_piece(2) + P::delay, 3);
    for (int call = 1; call <= 3; ++call) {
        pass();
        EXPECT_TRUE(h.call_sequence().empty()) << call;
        EXPECT_EQ(h.read8(sp2_piece(2) + P::delay), 3u - call);
    }
    pass();
    EXPECT_EQ(state(2), sp2_piece_fly) << "it appears on call d + 1";
}

TEST_F(Stage2Mines, AnAppearingMineLinksItsBodyAndAddsItsMarker) {
    mine(1, sp2_piece_appear, {100, -5000, 200}, {0, 7, -24}, 1);
    put_player(100, -5000, 200);
    pass();
    const uint32_t m = sp2_piece(1);
    EXPECT_EQ(state(1), sp2_piece_fly);
    const CallRecord burst = h.calls_to(kBurstFx).at(0);
    EXPECT_EQ(burst.arg(0), burst.sp + 32) << "at V, in the pass's frame";
    const auto links = bodies->links;
    ASSERT_EQ(links.size(), 2u) << "the embedded body, then the proximity body of the tail";
    EXPECT_EQ((std::vector<uint32_t>{links[0].list, links[0].body, links[0].owner}), (std::vector<uint32_t>{5, m + P::body, m}));
    EXPECT_EQ(links[1].list, 7u);
    EXPECT_EQ(h.read32(m + P::near_body), links[1].body);
    EXPECT_EQ(bodies->markers, (std::vector<uint32_t>{m + P::marker}));
    EXPECT_EQ(h.read16(m + P::hit_class), 1u);
    EXPECT_EQ(h.read16(m + P::hit_class + 2), 0x200u);
    EXPECT_EQ(h.read16(m + P::radius), 0x80u);
    EXPECT_EQ(h.read16(m + P::height), 0x80u);
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x8F}));
    EXPECT_EQ(get(m + P::marker), (Xyz{100, -5000, 200}));
    EXPECT_EQ(h.read8(m + P::age), 1u);
}

TEST_F(Stage2Mines, AMineOfLife240BurstsOnItsFrame242AndIsFreeOnFrame250) {
    mine(3, sp2_piece_fly, {0, -5000, 0}, {0, 0, 0}, 5, 2, 240);
    h.write8(sp2_piece(3) + P::kind, 5);                  // steers not at all
    bodies->markers.push_back(sp2_piece(3) + P::marker);
    int frame = 0, burst_frame = 0;
    psxhost::Recorded<std::array<int32_t, 3>> scales{"the scales drawn"};
    while (state(3) != 0 && frame < 300) {
        pass();
        ++frame;
        if (!burst_frame && state(3) == sp2_piece_burst) burst_frame = frame;
        scales.push_back(drawn_scale());
    }
    EXPECT_EQ(burst_frame, 242);
    EXPECT_EQ(frame, 250);
    EXPECT_EQ(scales[241], (std::array<int32_t, 3>{0x1000, 0x1000, 0x1000})) << "the burst frame itself";
    EXPECT_EQ(scales[242], (std::array<int32_t, 3>{0xE00, 0x1800, 0xE00}));
    EXPECT_EQ(scales[245], (std::array<int32_t, 3>{0x800, 0x3000, 0x800}));
    EXPECT_EQ(scales[249], (std::array<int32_t, 3>{0, 0x5000, 0}));
    EXPECT_TRUE(bodies->markers.empty());
    EXPECT_EQ(h.calls_to(res_unlink_body).at(0).arg(0), sp2_piece(3) + P::body);
}

TEST_F(Stage2Mines, AKindSixTouchOfTheProximityBodyBurstsIt) {
    struct Case {
        uint32_t kind;
        uint8_t state;
        bool bursts;
    };
    const Case cases[] = {{6, sp2_piece_fly, true}, {6, sp2_piece_recoil, true}, {11, sp2_piece_fly, false}, {5, sp2_piece_fly, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " in state " << int(c.state));
        mine(0, c.state, {0, -5000, 0}, {0, 0, 0}, 5);
        h.write16(sp2_piece(0) + P::recoil, 9);
        h.write32(sp2_piece(0) + P::near_body, kNearBody);
        h.write32(kNearBody + body_rec::link, c.kind << 28);
        pass();
        EXPECT_EQ(state(0), c.bursts ? sp2_piece_burst : c.state);
        EXPECT_EQ(h.calls_to(kBurstFx).size(), c.bursts ? 1u : 0u);
        if (c.bursts) {
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x90}));
            EXPECT_EQ(h.read8(sp2_piece(0) + P::age), 1u);
        }
        size_t trails = 0;
        for (const auto& g : sp->of(res_spawn_effect_group)) trails += g.args[0] == 0xD3;
        EXPECT_EQ(trails, 1u) << "the trail, also on the burst frame";
    }
}

TEST_F(Stage2Mines, TheFirstHitKnocksTheMineBackFromThePlayer) {
    struct Case {
        int32_t x, z;
        Xyz vel;       // after the hit frame: 128 away and 32 up, damped once
    };
    const Case cases[] = {{1000, 0, {112, -28, 0}}, {-1000, 0, {-112, -28, 0}}, {0, -1000, {0, -28, -112}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        mine(0, sp2_piece_fly, {c.x, 0, c.z}, {0, 0, 0}, 0);
        h.write32(sp2_piece(0) + P::link, 11u << 28 | 5);
        pass();
        EXPECT_EQ(state(0), sp2_piece_recoil);
        EXPECT_EQ(h.read8(sp2_piece(0) + P::hits), 1u);
        EXPECT_EQ(vel(0), c.vel);
        EXPECT_EQ(s16(sp2_piece(0) + P::recoil), 19);
        EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{0x113, 0x113}));
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x60}));
        // Recoiling, a kind-11 contact is no hit; back to flying on the 20th frame.
        int frames = 1;
        while (state(0) == sp2_piece_recoil && frames < 40) {
            pass();
            ++frames;
            EXPECT_EQ(h.read8(sp2_piece(0) + P::hits), 1u);
            EXPECT_TRUE(h.calls_to(kBodyRequest).empty()) << "no proximity body while recoiling";
        }
        EXPECT_EQ(frames, 20);
    }
}

TEST_F(Stage2Mines, TheLastHitBurstsItAndMayMakeTheSceneQuery) {
    struct Case {
        uint8_t done;
        uint8_t high;
        bool queried;
    };
    const Case cases[] = {{0, 0x00, true}, {0, 0x01, false}, {1, 0x00, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.done) << " " << int(c.high));
        h.write8(kQueryDone, c.done);
        const uint16_t s = seed_giving(1, c.high);
        set_seed(s);
        mine(0, sp2_piece_fly, {1000, 0, 0}, {3, 4, 5}, 5, 1);
        h.write32(sp2_piece(0) + P::link, 11u << 28);
        pass();
        EXPECT_EQ(state(0), sp2_piece_burst);
        EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{0x113, 0x112})) << "one hit effect, then the burst's";
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x90, 0x6E}));
        EXPECT_EQ(vel(0), (Xyz{3, 4, 5}));
        EXPECT_EQ(seed(), c.done ? s : advance(s));
        EXPECT_EQ(h.calls_to(kSceneQuery).size(), c.queried ? 1u : 0u);
        EXPECT_EQ(h.read8(kQueryDone), c.done || c.queried ? 1u : 0u);
    }
}

TEST_F(Stage2Mines, OnlyAFlyingMineNearThePlayerAsksForAProximityBody) {
    struct Case {
        uint8_t state;
        int32_t dx, dz;
        bool asked;
    };
    const Case cases[] = {
        {sp2_piece_fly, 511, -511, true}, {sp2_piece_fly, 512, 0, false}, {sp2_piece_fly, 0, -512, false},
        {sp2_piece_fly, -511, 0, true},  {sp2_piece_recoil, 0, 0, false}, {sp2_piece_burst, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.dx << " " << c.dz);
        mine(0, c.state, {c.dx, -5000, c.dz}, {0, 0, 0}, 5);
        h.write16(sp2_piece(0) + P::recoil, 9);
        h.write32(sp2_piece(0) + P::near_body, 0x1234);
        pass();
        const auto asks = h.calls_to(kBodyRequest);
        EXPECT_EQ(asks.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ((std::vector<uint32_t>{asks[0].arg(0), asks[0].arg(1), asks[0].arg(2), asks[0].arg(3)}),
                      (std::vector<uint32_t>{sp2_piece(0) + P::near_body, sp2_piece(0), 80, 0x200}));
        } else {
            EXPECT_EQ(h.read32(sp2_piece(0) + P::near_body), 0x1234u);
        }
    }
}

TEST_F(Stage2Mines, TheSeekerHomesClampsAndGetsALifeWhenFar) {
    struct Case {
        int32_t px, pz;       // the player, the mine at the origin
        Xyz vel, want;
        uint8_t life, life_after;
    };
    const Case cases[] = {
        {2000, 0, {28, 0, 0}, {28, 0, 0}, 255, 240},       // 27 + 4 clamped to 28
        {2000, 0, {0, 0, 0}, {4, 0, 0}, 100, 100},
        {1000, 0, {0, 0, 0}, {4, 0, 0}, 255, 255},          // not farther than 1024
        {0, -2000, {1, -1, -30}, {0, -1, -28}, 255, 240},   // 1 decays, -1 stays; -29 - 4 clamped
        {-2000, 0, {-29, 20, 0}, {-28, 16, 0}, 255, 240},
        {2000, 0, {0, -20, 30}, {4, -16, 28}, 255, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " " << c.pz << " " << c.vel);
        mine(0, sp2_piece_fly, {0, -5000, 0}, c.vel, 0, 2, c.life);
        h.write16(sp2_piece(0) + P::bob_angle, 0);
        put_player(c.px + c.vel.x, -5000 + c.vel.y, c.pz + c.vel.z);   // from where it moves to
        pass();
        EXPECT_EQ(vel(0), c.want);
        EXPECT_EQ(h.read8(sp2_piece(0) + P::life), c.life_after);
    }
}

TEST_F(Stage2Mines, TheSeekerSoundsEvery32FramesByChance) {
    struct Case {
        uint8_t age, high;
        bool sound;
    };
    const Case cases[] = {{0, 0x01, true}, {0, 0x00, false}, {32, 0x03, true}, {5, 0x01, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.age) << " " << int(c.high));
        mine(0, sp2_piece_fly, {0, -5000, 0}, {0, 0, 0}, 0);
        h.write8(sp2_piece(0) + P::age, c.age);
        put_player(3000, -5000, 0);
        const uint16_t s = seed_giving(1, c.high);
        set_seed(s);
        pass();
        EXPECT_EQ(audio->played, c.sound ? std::vector<uint32_t>{0x96} : std::vector<uint32_t>{});
        EXPECT_EQ(seed(), (c.age & 0x1F) ? s : advance(s));
    }
}

TEST_F(Stage2Mines, TheRoamerCirclesUntilInsideThenLaunches) {
    mine(1, sp2_piece_fly, {0, -5000, 3000}, {0, 7, -24}, 1);
    h.write16(sp2_piece(1) + P::orbit_angle, 4000);
    h.write16(sp2_piece(1) + P::bob_angle, 4090);
    pass();
    // x by the circle, y by vel twice and the bob, z by vel and the circle.
    EXPECT_EQ(pos(1, 0), cos_of(4000) >> 8);
    EXPECT_EQ(pos(1, 1), -5000 + 14 + (sin_of(4090) >> 8));
    EXPECT_EQ(pos(1, 2), 3000 - 24 + (sin_of(4000) >> 8));
    EXPECT_EQ(s16(sp2_piece(1) + P::orbit_angle), (4000 + 113) % 4096);
    EXPECT_EQ(s16(sp2_piece(1) + P::bob_angle), (4090 + 227) % 4096);
    EXPECT_TRUE(audio->played.empty());
    EXPECT_EQ(h.read8(sp2_piece(1) + P::launched), 0u);
    // Inside z 2700: a random velocity and sound 0x96.
    mine(1, sp2_piece_fly, {0, -5000, 2707}, {0, 7, -24}, 1);
    h.write16(sp2_piece(1) + P::orbit_angle, 1024);         // sine 1: z 2707 - 24 + 16 = 2699
    const uint16_t s = 0x1234;
    set_seed(s);
    pass();
    const uint16_t s1 = advance(s), s2 = advance(s1);
    EXPECT_EQ(h.read8(sp2_piece(1) + P::launched), 1u);
    // Launched at z 2699, the box's far wall at once puts it at 2560 and turns vel z round.
    EXPECT_EQ(vel(1), (Xyz{static_cast<int16_t>(((s1 >> 8) & 0x7F) - 64), 0, static_cast<int16_t>(8 + ((s2 >> 8) & 0x3F))}));
    EXPECT_EQ(pos(1, 2), 2560);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x96}));
}

TEST_F(Stage2Mines, AKnockedBackRoamerIsRelaunchedAtRecoilOne) {
    mine(1, sp2_piece_recoil, {0, -5000, 0}, {0, 0, 0}, 1, 1);
    h.write8(sp2_piece(1) + P::launched, 1);
    h.write16(sp2_piece(1) + P::recoil, 2);
    pass();
    EXPECT_EQ(s16(sp2_piece(1) + P::recoil), 1);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x96}));
}

TEST_F(Stage2Mines, ALaunchedRoamerBouncesOffTheBox) {
    struct Case {
        int32_t x, z;
        Xyz vel;
        int32_t x_after, z_after;
        Xyz vel_after;
    };
    const Case cases[] = {
        {-1530, 0, {-10, 0, 0}, -1536, 0, {10, 0, 0}},
        {1530, 0, {10, 0, 0}, 1536, 0, {-10, 0, 0}},
        {-1526, 0, {-10, 0, 0}, -1536, 0, {-10, 0, 0}},   // -1536 itself is inside
        {0, -500, {0, 0, -20}, 0, -512, {0, 0, 20}},
        {0, 2550, {0, 0, 20}, 0, 2560, {0, 0, -20}},
        {1600, 2600, {5, 0, 5}, 1536, 2560, {-5, 0, -5}},
        {0, 2755, {0, 0, 5}, 0, 2560, {0, 0, -5}},         // launched, beyond z 2700 as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        mine(2, sp2_piece_fly, {c.x, -5000, c.z}, c.vel, 1);
        h.write8(sp2_piece(2) + P::launched, 1);
        h.write16(sp2_piece(2) + P::orbit_angle, 1024);   // cosine 0: x by vel alone
        h.write16(sp2_piece(2) + P::bob_angle, 0);
        put(sp2_piece(2) + P::vel, c.vel);
        // The circle adds 16 to z: start that much nearer.
        h.write32(sp2_piece(2) + P::pos_z, static_cast<uint32_t>(c.z - 16));
        pass();
        EXPECT_EQ(pos(2, 0), c.x_after);
        EXPECT_EQ(pos(2, 2), c.z_after);
        EXPECT_EQ(vel(2), c.vel_after);
    }
}

TEST_F(Stage2Mines, ADamagedMineSmokesBlinksAndKeepsItsHeading) {
    mine(0, sp2_piece_fly, {0, -5000, 0}, {10, 0, 0}, 5, 1);
    put(sp2_piece(0) + P::dir, {0, 0, 4096});
    psxhost::Recorded<uint32_t> colours{"the mine's colours"};
    psxhost::Recorded<size_t> smokes{"the smokes spawned"};
    for (int frame = 0; frame < 8; ++frame) {
        pass();
        colours.push_back(h.calls_to(kModelDraw).back().arg(2));
        smokes.push_back(fx->spawned.size());
    }
    for (int frame = 0; frame < 8; ++frame) {
        const int age = frame + 1;
        EXPECT_EQ(colours[frame], age % 2 ? sp2_blink_colour : 0u) << frame;
        EXPECT_EQ(smokes[frame], age % 4 == 0 ? 1u : 0u) << frame;
    }
    EXPECT_EQ(get(sp2_piece(0) + P::dir), (Xyz{0, 0, 4096}));
    // The smoke of the last frame: effect 7 and the emission at the same copy of the point.
    set_seed(0x0101);
    h.write8(sp2_piece(0) + P::age, 3);
    pass();
    const uint16_t s1 = advance(0x0101), s2 = advance(s1), s3 = advance(s2);
    const int32_t x = pos(0, 0), y = pos(0, 1), z = pos(0, 2);
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{7, static_cast<int16_t>(x + (s1 >> 8) - 128),
                                                     static_cast<int16_t>(y - (s2 >> 8)),
                                                     static_cast<int16_t>(z + (s3 >> 8) - 128)}));
    EXPECT_EQ(sp->of(res_emit_at_point).at(0).args[0], fx->spawned[0].point);
    EXPECT_EQ(h.read16(fx->spawned[0].point + 6), 0u);
}

TEST_F(Stage2Mines, AnUndamagedMineFacesAlongANonZeroVelocity) {
    struct Case {
        Xyz vel;
        Xyz dir;
    };
    const Case cases[] = {{{0, 0, -20}, {0, 0, -4096}}, {{0, 0, 0}, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vel);
        mine(0, sp2_piece_fly, {0, -5000, 0}, c.vel, 5);
        put(sp2_piece(0) + P::dir, {1, 2, 3});
        pass();
        EXPECT_EQ(get(sp2_piece(0) + P::dir), c.dir);
        EXPECT_EQ(h.calls_to(kModelDraw).back().arg(2), 0u);
        const auto shadow = sp->of(res_draw_shadow).at(0);
        EXPECT_EQ((std::vector<uint32_t>{shadow.args[0], shadow.args[1], shadow.args[2], shadow.args[3]}),
                  (std::vector<uint32_t>{sp2_piece(0) + P::pos, static_cast<uint32_t>(-0x1010), 0x80, 0}));
    }
}

TEST_F(Stage2Mines, TheAnimationLoopsOverEntryZero) {
    struct Case {
        uint16_t frame, after;
    };
    const Case cases[] = {{20, 21}, {22, 23}, {23, 20}, {60, 20}, {0xFFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        mine(0, sp2_piece_fly, {0, -5000, 0}, {0, 0, 0}, 5);
        h.write16(sp2_piece(0) + P::anim_frame, c.frame);
        pass();
        EXPECT_EQ(h.read16(sp2_piece(0) + P::anim_frame), c.after);
    }
}

TEST_F(Stage2Mines, TheRoutinesResumeAfterTheirLastCalls) {
    resume(0x8013F8A8, 32, 28);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    h.set_reg(reg::fp, 0);
    resume(0x80140298, 104, 100);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Stage2Mines, AMineReleasedAgainWhileLinkedIsEnteredASecondTime) {
    mine(0, sp2_piece_appear, {0, -5000, 0}, {0, 0, 0}, 0);
    pass();                                              // appears: body and marker in
    ASSERT_EQ(bodies->markers.size(), 1u);
    put(kPoint, {0, -5000, 0});
    h.call(kRelease, {kPoint});
    pass();                                              // mine 0 has no delay: it appears again
    const uint32_t m = sp2_piece(0);
    EXPECT_EQ(bodies->markers, (std::vector<uint32_t>{m + P::marker, m + P::marker}));
    size_t embedded = 0;
    for (const auto& l : bodies->links) embedded += l.list == 5 && l.body == m + P::body;
    EXPECT_EQ(embedded, 2u) << "nothing is removed first; the lists keep both entries";
}

}  // namespace
}  // namespace sp2test
