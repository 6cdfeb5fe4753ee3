// setpiece4's homing chains in the reference host: launch, flight with its landing tests
// and step, the body near the player, the landed chain and the trails.
#include "setpiece4_fixture.h"

#include <array>

namespace sp4test {
namespace {

using P = std::array<int16_t, 3>;
constexpr uint32_t kC = 0x80140948;   // chain 0

class Stage4Chains : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        isolate({scene_query});
        for (uint32_t k = 0; k < 4; ++k) h.write8(sp4_chain(k) + sp4_chain_rec::active, 0);
        set_player(0x4000, 0, 0x4000);   // far from everything
    }
    void put_p0(uint32_t c, P p) {
        for (uint32_t i = 0; i < 3; ++i) h.write16(c + 4 + 2 * i, static_cast<uint16_t>(p[i]));
    }
    P p0(uint32_t c) { return {s16(c + 4), s16(c + 6), s16(c + 8)}; }
    P vel(uint32_t c) { return {s16(c + 0x4C), s16(c + 0x4E), s16(c + 0x50)}; }
    void set_vel(uint32_t c, P v) {
        for (uint32_t i = 0; i < 3; ++i) h.write16(c + 0x4C + 2 * i, static_cast<uint16_t>(v[i]));
    }
    // A chain in flight at p heading for goal g.
    void flying(uint32_t c, P p, P g, P v, uint16_t timer) {
        h.fill(c, sp4_chain_rec::size, 0);
        h.write8(c + sp4_chain_rec::active, 2);
        h.write8(c + sp4_chain_rec::width, 5);
        h.write16(c + sp4_chain_rec::timer, timer);
        put_p0(c, p);
        for (uint32_t i = 0; i < 3; ++i) h.write16(c + 0x44 + 2 * i, static_cast<uint16_t>(g[i]));
        set_vel(c, v);
    }
    void frame() {
        h.clear_records();
        set_callee_saved();
        h.call(chain_pass);
        expect_callee_saved();
    }
};

TEST_F(Stage4Chains, StartedChainLaunchesInItsFirstFrame) {
    for (uint32_t i = 0; i < 8; ++i) h.write8(kMode + sp4_mode_rec::aim_point + i, 0);
    h.write16(kMode + sp4_mode_rec::aim_point + 0, 100);
    h.write16(kMode + sp4_mode_rec::aim_point + 2, static_cast<uint16_t>(-13000));
    h.write16(kMode + sp4_mode_rec::aim_point + 4, 4000);
    const uint8_t goal[8] = {0, 1, 0, 0, 0x10, 0, 0, 0};
    for (uint32_t i = 0; i < 8; ++i) h.write8(0x80175000 + i, goal[i]);
    h.call(start_chain, {0, 0x80175000});
    uint16_t seed = 0x1111;
    h.write16(gv_rand_seed, seed);
    frame();
    const uint16_t r1 = advance(seed), r2 = advance(r1), r3 = advance(r2);
    EXPECT_EQ(vel(kC), (P{static_cast<int16_t>(((r1 >> 8) - 128) / 3), static_cast<int16_t>(-24 - (r2 >> 11)),
                          static_cast<int16_t>(-((r3 >> 8) / 4))}));
    EXPECT_EQ(h.read8(kC + sp4_chain_rec::active), 2u);
    EXPECT_EQ(h.read16(kC + sp4_chain_rec::timer), 0u);
    EXPECT_EQ(h.read16(kC + sp4_chain_rec::level), 0u);
    EXPECT_EQ(h.read8(kC + sp4_chain_rec::width), 1u);
    std::vector<ExpectedCall> want = {{res_spawn_puffs, {kC + 4, 24, 4, 0x3F3F3F}},
                                      {res_emit_effect, {kC + 4, sp4_burst_def, 1, 0, kC + 0x4C}},
                                      {res_shake_camera, {0}},
                                      {res_spawn_effect, {4, kC + 4}}};
    for (int i = 0; i < 5; ++i) want.push_back({res_spawn_effect_group, {200, kC + 4, sp4_group_params, 0}});
    want.push_back({res_play_sound, {143}});
    want.push_back({res_play_sound, {119}});
    want.push_back({res_emit_from_table, {kC + 4, 7, sp4_chain_table, 1}});
    expect_calls(h.calls(), want);
    for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(p0(kC + 8 * k), (P{100, -13000, 4000})) << "point " << k;
}

TEST_F(Stage4Chains, HigherLevelsPuffUntilTheLevelRunsOut) {
    h.fill(kC, sp4_chain_rec::size, 0);
    h.write8(kC + sp4_chain_rec::active, 1);
    h.write16(kC + sp4_chain_rec::level, 4);
    std::vector<uint32_t> spreads, greys;
    for (int f = 0; f < 4; ++f) {
        frame();
        for (const CallRecord& c : h.calls_to(res_spawn_puffs)) {
            spreads.push_back(c.arg(1));
            greys.push_back(c.arg(3));
        }
    }
    // Levels 4, 3, 2, 1 (x 3 / 4 each frame); the frame that reaches 0 launches.
    EXPECT_EQ(spreads, (std::vector<uint32_t>{96, 72, 48, 24}));
    EXPECT_EQ(greys, (std::vector<uint32_t>{0x3C3C3C, 0x3D3D3D, 0x3E3E3E, 0x3F3F3F}));
    EXPECT_EQ(h.read8(kC + sp4_chain_rec::active), 2u);
}

TEST_F(Stage4Chains, FlightLandsOnArrivalAfter64FramesOrOnAContact) {
    struct Case {
        P p, goal;
        uint16_t timer;     // before the frame's + 1
        uint32_t link;      // of the previous frame's body (0: no body)
        bool lands;
    };
    const Case cases[] = {
        {{0, -14000, 0}, {195, -14000, 0}, 0, 0, true},      // 38025 <= 38415
        {{0, -14000, 0}, {196, -14000, 0}, 0, 0, false},     // 38416
        {{0, -14000, 0}, {5000, -14000, 0}, 63, 0, true},    // the 64th frame
        {{0, -14000, 0}, {5000, -14000, 0}, 62, 0, false},
        {{0, -14000, 0}, {5000, -14000, 0}, 10, 0x6ABC0000, true},
        {{0, -14000, 0}, {5000, -14000, 0}, 10, 0x7ABC0000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goal[0] << " timer " << c.timer << " link " << hex8(c.link));
        flying(kC, c.p, c.goal, {0, 0, 0}, c.timer);
        if (c.link != 0) {
            h.write32(kC + sp4_chain_rec::body, bodies->body(30));
            h.write32(bodies->body(30) + 0x2C, c.link);
        }
        frame();
        EXPECT_EQ(h.read8(kC + sp4_chain_rec::active), c.lands ? 3u : 2u);
        EXPECT_EQ(h.read16(kC + sp4_chain_rec::timer), c.timer + 1u);
        if (c.lands) {
            EXPECT_EQ(h.read16(kC + sp4_chain_rec::level), c.timer + 1u) << "lies as long as it flew";
            expect_calls(h.calls_to(res_spawn_effect), {{res_spawn_effect, {275, kC + 4}}});
            expect_calls(h.calls_to(res_emit_effect), {{res_emit_effect, {kC + 4, sp4_burst_def, 1, 0, 0}}});
            // -13856, then the step's gravity (4 + 0) and the floor -13888 above it.
            EXPECT_EQ(s16(kC + 6), -13888);
            EXPECT_TRUE(h.calls_to(chain_body).empty());
        } else {
            EXPECT_EQ(h.calls_to(chain_body).size(), 1u);
            EXPECT_TRUE(h.calls_to(res_spawn_effect).empty());
        }
        EXPECT_EQ(h.calls_to(res_draw_shadow).size(), 1u) << "the step runs either way";
    }
}

TEST_F(Stage4Chains, FlightStepMovesByTheFullVelocityThenLimitsIt) {
    // Goal straight ahead in +x: d = (4096, 0, 0), d >> 8 = 16.
    flying(kC, {1000, -20000, 500}, {30000, -20000, 500}, {300, -10, -250}, 5);
    frame();
    // vx = 300 x 925 >> 10 = 270, + 16 = 286; vy = -10 x 925 >> 10 = -10 (arithmetic), + 4 = -6;
    // vz = -250 x 925 >> 10 = -226.
    EXPECT_EQ(p0(kC), (P{1000 + 286, -20000 - 6, 500 - 226}));
    EXPECT_EQ(vel(kC), (P{196, -6, -196}));
    EXPECT_EQ(h.read8(kC + sp4_chain_rec::width), 7u);
    const auto shadow = h.calls_to(res_draw_shadow);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].arg(1), static_cast<uint32_t>(-13840));
    EXPECT_EQ(shadow[0].arg(2), 64u);
    EXPECT_EQ(shadow[0].arg(3), 0u);
    const uint32_t pt = shadow[0].arg(0);
    EXPECT_EQ(s32(pt), 1286);
    EXPECT_EQ(s32(pt + 4), -20006);
    EXPECT_EQ(s32(pt + 8), 274);
    // The width stops growing at 21; a chain below the floor is put on it.
    flying(kC, {0, -13000, 0}, {30000, -13000, 0}, {0, 0, 0}, 5);
    h.write8(kC + sp4_chain_rec::width, 19);
    frame();
    EXPECT_EQ(h.read8(kC + sp4_chain_rec::width), 21u);
    EXPECT_EQ(s16(kC + 6), -13888);
    frame();
    EXPECT_EQ(h.read8(kC + sp4_chain_rec::width), 21u);
}

TEST_F(Stage4Chains, BodyOnlyWhileThePlayerIsNear) {
    struct Case {
        int32_t px, pz;
        bool body;
    };
    // P0 at (1000, -13000, 2000); 384^2 = 0x24000.
    const Case cases[] = {{1384, 2000, true}, {1385, 2000, false}, {1000, 2000 - 384, true}, {1000 - 271, 2000 + 272, true},
                          {1000 - 272, 2000 + 272, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.pz);
        set_player(c.px, 0, c.pz);
        h.fill(kC, 12, 0x55);
        put_p0(kC, {1000, -13000, 2000});
        bodies->reset();
        h.clear_records();
        h.call(chain_body, {kC, sp4_entity(0), 128});
        if (!c.body) {
            EXPECT_EQ(h.read32(kC), 0u);
            EXPECT_TRUE(h.calls().empty());
            continue;
        }
        const uint32_t b = bodies->body(0);
        EXPECT_EQ(h.read32(kC), b);
        EXPECT_EQ(s32(b + 0), 1000);
        EXPECT_EQ(s32(b + 4), -13000);
        EXPECT_EQ(s32(b + 8), 2000);
        EXPECT_EQ(h.read16(b + body_rec::radius), 128u);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 1u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x200u);
        expect_calls(h.calls(), {{res_alloc_body}, {res_link_body, {7, b, sp4_entity(0)}}});
    }
    // No free body: the word is 0 and nothing is linked.
    set_player(1000, 0, 2000);
    h.stand_in_value(res_alloc_body, 0);
    h.write32(kC, 0x55);
    h.clear_records();
    h.call(chain_body, {kC, sp4_entity(0), 128});
    EXPECT_EQ(h.read32(kC), 0u);
    EXPECT_TRUE(h.calls_to(res_link_body).empty());
}

TEST_F(Stage4Chains, LandedChainLiesThenFreesItselfAndSometimesQueries) {
    int queries = 0, freed = 0;
    uint16_t seed = 0x0000;
    for (int run = 0; run < 40; ++run) {
        h.fill(kC, sp4_chain_rec::size, 0);
        h.write8(kC + sp4_chain_rec::active, 3);
        h.write16(kC + sp4_chain_rec::level, 2);
        h.write16(gv_rand_seed, seed);
        frame();
        EXPECT_EQ(h.read8(kC + sp4_chain_rec::active), 3u);
        EXPECT_EQ(h.read16(kC + sp4_chain_rec::level), 1u);
        EXPECT_EQ(h.calls_to(res_emit_from_table).size(), 1u);
        frame();
        EXPECT_EQ(h.read8(kC + sp4_chain_rec::active), 0u);
        ++freed;
        seed = advance(seed);
        const bool q = ((seed >> 8) & 0xF) == 0;
        EXPECT_EQ(h.calls_to(scene_query).size(), q ? 1u : 0u);
        if (q) {
            ++queries;
            EXPECT_EQ(h.calls_to(scene_query)[0].arg(0), kC + 4);
        }
        EXPECT_TRUE(h.calls_to(res_emit_from_table).empty()) << "freed this frame: no trail";
        EXPECT_EQ(h.read16(gv_rand_seed), seed);
    }
    EXPECT_GT(queries, 0);
    EXPECT_LT(queries, freed);
}

TEST_F(Stage4Chains, TrailMovesOnOnePointPerFrame) {
    h.fill(kC, sp4_chain_rec::size, 0);
    h.write8(kC + sp4_chain_rec::active, 3);
    h.write16(kC + sp4_chain_rec::level, 9);
    for (uint32_t k = 0; k < 8; ++k) put_p0(kC + 8 * k, {static_cast<int16_t>(k), static_cast<int16_t>(10 * k), 7});
    h.write16(kC + 4 + 6, 0x1234);   // w of P0 travels too
    frame();
    EXPECT_EQ(p0(kC), (P{0, 0, 7}));
    for (uint32_t k = 1; k < 8; ++k) {
        EXPECT_EQ(p0(kC + 8 * k), (P{static_cast<int16_t>(k - 1), static_cast<int16_t>(10 * (k - 1)), 7})) << k;
    }
    EXPECT_EQ(h.read16(kC + 8 + 10), 0x1234u);
    for (uint32_t pc : {0x8013DFF0u, 0x8013E234u, 0x8013E45Cu, 0x8013E4A0u}) expect_body_entry(0x8013DFF0, pc, true);
    expect_body_entry(0x8013DFF0, chain_pass, false);
}

}  // namespace
}  // namespace sp4test
