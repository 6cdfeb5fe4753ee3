// setpiece4's idle pass, launch and player push (start and step) in the reference host.
#include "setpiece4_fixture.h"
#include "host/resident/effect_services.h"
#include "host/resident/stage_services.h"

namespace sp4test {
namespace {

constexpr uint32_t kEntity7 = sp4_entity(7);

class Stage4Idle : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        isolate({entity_draw, push_start, push_step, particle_step});
    }
};

// The push starts while the squared distance on the low halves is at most 0x19C98F.
TEST_F(Stage4Idle, PushesThePlayerNearEntity7) {
    struct Case {
        int32_t px, pz, ex, ez;
        bool push;
    };
    // 1300^2 = 0x19C990, one past the limit.
    const Case cases[] = {
        {1300, 0, 0, 0, false},                       // 1300^2, one past the limit
        {1299, 0, 0, 0, true},
        {1099 + 200, 0, 200, 0, true},                // dx 1099
        {0, 1300, 0, 0, false},
        {0x10000 + 10, 0x20000 + 20, 0, 0, true},     // only the low halves count: (10, 20)
        {-0x10000 + 1300, 0, 0, 0, false},
        {0, 0, 0x8000, 0, false},                     // dx = -0x8000 on 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.pz);
        h.clear_records();
        set_player(c.px, 0, c.pz);
        set_entity(7, c.ex, 0, c.ez);
        h.write16(kEntity7 + sp4_entity_rec::anim_frame, 0x1234);
        set_callee_saved();
        h.call(idle_pass);
        expect_callee_saved();
        EXPECT_EQ(h.read16(kEntity7 + sp4_entity_rec::anim_frame), 0u);
        std::vector<ExpectedCall> want = {{entity_draw, {kEntity7, sp4_draw_scale, 0}}};
        if (c.push) want.push_back({push_start, {kEntity7, 20}});
        want.push_back({push_step});
        want.push_back({particle_step});
        expect_calls(h.calls(), want);
    }
}

TEST_F(Stage4Idle, SquaredDistanceAtTheLimitPushes) {
    // dx = 1299 (1687401) and dz = 0..59: the sums step across 0x19C98F (1689999) between
    // dz = 50 (1689901) and dz = 51 (1690002).
    for (int32_t dz = 0; dz < 60; ++dz) {
        const int64_t sum = 1299LL * 1299 + static_cast<int64_t>(dz) * dz;
        h.clear_records();
        set_player(1299, 0, dz);
        set_entity(7, 0, 0, 0);
        h.call(idle_pass);
        EXPECT_EQ(h.calls_to(push_start).size(), sum <= 0x19C98F ? 1u : 0u) << "dz " << dz << " sum " << sum;
    }
}

TEST_F(Stage4Idle, LaunchTakesTheFirstFreeRecord) {
    struct Case {
        uint8_t active[4];
        int started;   // -1: none
    };
    const Case cases[] = {
        {{0, 1, 0, 1}, 0}, {{1, 1, 1, 0}, 3}, {{1, 0, 0, 0}, 1}, {{1, 1, 1, 1}, -1}, {{0, 0, 0, 0}, 0},
    };
    set_player(0x12345, 0x10020, -300);
    for (const Case& c : cases) {
        h.clear_records();
        for (uint32_t k = 0; k < 4; ++k) {
            h.fill(sp4_projectile(k), 12, 0xAA);
            h.write8(sp4_projectile(k) + sp4_projectile_rec::active, c.active[k]);
        }
        h.call(launch);
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t p = sp4_projectile(k);
            if (static_cast<int>(k) == c.started) {
                EXPECT_EQ(h.read8(p + sp4_projectile_rec::active), 1u);
                EXPECT_EQ(h.read8(p + sp4_projectile_rec::life), 27u);
                EXPECT_EQ(h.read8(p + sp4_projectile_rec::glow), 64u);
                EXPECT_EQ(h.read16(p + 0), 0x2345u);
                EXPECT_EQ(s16(p + 2), 0x20 - 64);             // 64 above the player
                EXPECT_EQ(s16(p + 4), -300);
            } else {
                EXPECT_EQ(h.read8(p + sp4_projectile_rec::active), c.active[k]);
                EXPECT_EQ(h.read8(p + sp4_projectile_rec::life), 0xAAu);
            }
        }
        if (c.started < 0) {
            EXPECT_TRUE(h.calls().empty());
        } else {
            expect_calls(h.calls(), {{res_play_sound, {0x18}}});
        }
    }
}

// ---- push start and step ----
class Stage4Push : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        isolate({vibration_strong, arc_start});
    }
};

TEST_F(Stage4Push, StartDividesTheUnitVectorAndMarksTheMoment) {
    struct Case {
        int32_t px, pz;      // player; the entity stands at (1000, -500, 2000)
        uint32_t divisor;
        int16_t want_x, want_z;
    };
    const Case cases[] = {
        {5000, 2000, 24, 170, 0},            // (4096, 0, 0) / 24
        {1000, 6000, 12, 0, 341},            // (0, 0, 4096) / 12
        {-3000, 2000, 20, -204, 0},          // truncation toward zero
        {1000 + 3, 2000 - 4, 24, 102, -136}, // (2457, -3276) / 24
    };
    for (const Case& c : cases) {
        h.clear_records();
        set_player(c.px, 700, c.pz);
        set_entity(0, 1000, -500, 2000);
        h.write16(kMode + sp4_mode_rec::push_timer, 0);
        set_callee_saved();
        h.call(push_start, {sp4_entity(0), c.divisor});
        expect_callee_saved();
        EXPECT_EQ(s16(kMode + sp4_mode_rec::push_timer), 20);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::push_vel + 0), c.want_x);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::push_vel + 2), 0);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::push_vel + 4), c.want_z);
        const auto spawn = h.calls_to(res_spawn_effect);
        ASSERT_EQ(spawn.size(), 1u);
        expect_calls(h.calls(), {{res_normalize_vector},
                                 {res_spawn_effect, {0x112}},
                                 {res_emit_effect, {spawn[0].arg(1), sp4_push_effect_def, 1, 0, 0}},
                                 {res_shake_camera, {0}},
                                 {res_play_sound, {0x82}},
                                 {res_play_sound, {0x4B}},
                                 {vibration_strong}});
    }
}

TEST_F(Stage4Push, StartPointsAreThePlayerRaisedAndTheEntityAtPlayerHeight) {
    set_player(0x10000 + 300, 700, 50);
    set_entity(0, 1000, -500, 2000);
    h.write16(kMode + sp4_mode_rec::push_timer, 0);
    const auto fx = install_effect_services(h);
    const auto sp = install_stage_services(h, bodies);
    h.call(push_start, {sp4_entity(0), 24});
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{fx->spawned[0].kind, 300, 700 - 128, 50}));
    ASSERT_EQ(sp->of(res_emit_effect).size(), 1u);
    EXPECT_EQ(sp->of(res_emit_effect)[0].points.at(0), (StageService::Point{1000, 700, 2000}));
}

TEST_F(Stage4Push, StartWhileAPushRunsDoesNothing) {
    h.write16(kMode + sp4_mode_rec::push_timer, 1);
    h.write16(kMode + sp4_mode_rec::push_vel, 77);
    h.clear_records();
    h.call(push_start, {sp4_entity(0), 12});
    EXPECT_TRUE(h.calls().empty());
    EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 56).empty()) << "only the frame is written";
    EXPECT_EQ(s16(kMode + sp4_mode_rec::push_timer), 1);
}

TEST_F(Stage4Push, StepWritesThePlayerPointEveryFrame) {
    set_player(0x20000 + 5, 0x10000 + 100, -7);
    h.write16(kMode + sp4_mode_rec::push_timer, 0);
    h.write32(kPlayerDelta, 0x1111);
    h.call(push_step);
    EXPECT_EQ(s16(kMode + sp4_mode_rec::player_point + 0), 5);
    EXPECT_EQ(s16(kMode + sp4_mode_rec::player_point + 2), 100 - 128);
    EXPECT_EQ(s16(kMode + sp4_mode_rec::player_point + 4), -7);
    EXPECT_EQ(h.read32(kPlayerDelta), 0x1111u);
    EXPECT_TRUE(h.calls().empty());
}

// Displacement from the push before its decay; decay 7/8 toward zero.
TEST_F(Stage4Push, StepDisplacesThePlayerAndDecaysThePush) {
    struct Case {
        int16_t p[3];
        int32_t dx, dz;
        int16_t after[3];
    };
    const Case cases[] = {
        {{170, 9, -40}, 85, -40, {148, 7, -35}},
        {{-5, -1, 5}, -2, 5, {-4, 0, 4}},
        {{1, -8, 0}, 0, 0, {0, -7, 0}},
        {{-32768, 32767, 1}, -16384, 1, {-28672, 28671, 0}},
    };
    for (const Case& c : cases) {
        h.write16(kMode + sp4_mode_rec::push_timer, 6);   // t = 5: no arc
        for (uint32_t i = 0; i < 3; ++i) h.write16(kMode + sp4_mode_rec::push_vel + 2 * i, static_cast<uint16_t>(c.p[i]));
        h.write32(kPlayerDelta + 4, 0x4444);
        h.call(push_step);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::push_timer), 5);
        EXPECT_EQ(s32(kPlayerDelta + 0), c.dx);
        EXPECT_EQ(h.read32(kPlayerDelta + 4), 0x4444u) << "displacement y untouched";
        EXPECT_EQ(s32(kPlayerDelta + 8), c.dz);
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s16(kMode + sp4_mode_rec::push_vel + 2 * i), c.after[i]) << i;
    }
}

// Over a push of 20 steps, arcs start at t = 16, 12, 8, 4 and 0, each from three draws.
TEST_F(Stage4Push, StepStartsArcsOnEveryFourthStep) {
    set_player(1000, -2000, 3000);
    h.write16(kMode + sp4_mode_rec::push_timer, 20);
    uint16_t seed = 0x2468;
    h.write16(gv_rand_seed, seed);
    std::vector<int> arc_steps;
    for (int t = 19; t >= 0; --t) {
        h.clear_records();
        h.call(push_step);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::push_timer), t);
        const auto arcs = h.calls_to(arc_start);
        if (arcs.empty()) continue;
        arc_steps.push_back(t);
        const uint16_t r1 = advance(seed), r2 = advance(r1), r3 = advance(r2);
        seed = r3;
        const CallRecord& c = arcs[0];
        EXPECT_EQ(c.arg(1), kMode + sp4_mode_rec::player_point);
        EXPECT_EQ(c.arg(2), 1u);
        EXPECT_EQ(c.arg(3), 8u);
        EXPECT_EQ(c.arg(4), 0x20u);
        EXPECT_EQ(c.arg(0), kDefaultStackTop - 40 + 24);
        const uint32_t start = c.arg(0);
        EXPECT_EQ(s16(start + 0), static_cast<int16_t>(1000 + 2 * ((r1 >> 8) - 128)));
        EXPECT_EQ(s16(start + 2), static_cast<int16_t>(-2000 - (r2 >> 8)));
        EXPECT_EQ(s16(start + 4), static_cast<int16_t>(3000 + 2 * ((r3 >> 8) - 128)));
    }
    EXPECT_EQ(arc_steps, (std::vector<int>{16, 12, 8, 4, 0}));
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
}

}  // namespace
}  // namespace sp4test
