// area05's burst mover (update routine 0x80140BC8) and its puff routine 0x80140A70 run
// through the host's actor library: the set-up, the quiet and sounding runs on the flag byte,
// the animation switch, the sphere and puff, the burst, and the puff's offsets and draws.
#include <cstdint>
#include <vector>

#include "tests/area05/kinds_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area05;
using namespace area05test;

namespace {

class BurstMover : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        anims = svc->anim_table({{3, 9}, {20, 28}});
    }
    uint32_t place(uint8_t state, uint8_t flag, bool fresh = false) {
        uint32_t a = place_kind(burst_update, state, 0x10100, -300, 0x2FF00, fresh);
        h.write8(a + actor_rec::flag_8e, flag);
        set16(a + actor_rec::radius, 1);
        h.write8(a + actor_rec::sound, 0xFF);
        return a;
    }
    // The effects spawned this frame.
    psxhost::Recorded<EffectService::Effect> effects() const { return svc->effects->spawned; }
    void forget_effects() { svc->effects->spawned.clear(); }
};

TEST_F(BurstMover, ExportsBothRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {0x80140A70, {0x80140BB8}});
    expect_exports(*module, {0x80140BC8, {0x80140C54, 0x80140C7C, 0x80140CD8, 0x80140CF4, 0x80140D6C, 0x80140DA4,
                                          0x80140DC4, 0x80140DD8, 0x80140E24, 0x80140E40, 0x80140E5C, 0x80140E68,
                                          0x80140E88}});
}

TEST_F(BurstMover, SetUpOnceThenTheFrameInTheSameCall) {
    uint32_t a = place(0, 7, true);
    h.write32(a + actor_rec::flags, 0x1000 | 0x40 | 0x10 | 4);
    h.write8(a + actor_rec::sound, 7);
    set16(a + actor_rec::vel, 5);
    set16(a + actor_rec::vel + 2, 6);
    set16(a + actor_rec::vel + 4, 7);
    set16(a + actor_rec::heading, 99);
    set16(a + actor_rec::radius, 50);
    frame();
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 400u);
    EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
    EXPECT_EQ(h.read16(a + actor_rec::height), 800u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 1u);
    EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(h.read16(a + actor_rec::vel + 2 * k), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::heading), 0u);
    EXPECT_EQ(flags(), 0x10u | 4u | 8u) << "bits 12 and 6 cleared, bit 3 set";
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 3u);
    EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu) << "no looping sound yet";
    EXPECT_EQ(state(), 0u) << "the state is left as placed";
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_init_linked, res_actor_begin_frame}));
    EXPECT_EQ(args(res_actor_init_linked, 1), (std::vector<uint32_t>{0})) << "whatever spawn_param holds";
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{1}));
    frame();
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame})) << "set up once";
}

TEST_F(BurstMover, AnyOtherStateOnlyBeginsTheFrame) {
    for (uint8_t st : {0, 4, 0xFF}) {
        SCOPED_TRACE(int(st));
        place(st, 2);
        frame();
        EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame}));
        EXPECT_EQ(state(), st);
    }
}

TEST_F(BurstMover, TheFlagByteStartsTheSoundMovesOrEndsTheRun) {
    struct Case {
        uint8_t state, flag;
        bool sound;
        uint8_t state_after;
        bool moves;
    };
    const Case cases[] = {
        {1, 1, false, 1, true},  {1, 3, false, 1, true},  {1, 2, true, 2, true},
        {1, 0, false, 3, false}, {2, 2, false, 2, true},  {2, 1, false, 2, true}, {2, 0, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " flag " << int(c.flag));
        uint32_t a = place(c.state, c.flag);
        frame();
        EXPECT_EQ(svc->of(res_start_loop_sound).size(), c.sound ? 1u : 0u);
        if (c.sound) {
            const auto s = svc->of(res_start_loop_sound)[0];
            EXPECT_EQ(s.args[0], 0x707Cu);
            EXPECT_EQ(s.args[1], 0x1000u);
            EXPECT_EQ(s.args[2], a + actor_rec::pos);
            EXPECT_EQ(h.read8(a + actor_rec::sound), 1u);
        }
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].args[1], 60u);
        EXPECT_EQ(prep[0].args[2], 0u);
        EXPECT_EQ(prep[0].args[3], 1u);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(svc->of(res_move_actor).size(), c.moves ? 1u : 0u);
        EXPECT_EQ(svc->spheres.size(), c.moves ? 1u : 0u);
        EXPECT_EQ(calls(burst_puff), c.moves ? 1u : 0u);
    }
}

TEST_F(BurstMover, AnimationOneFollowsAnimationZerosLastFrameOnceTheFlagIsTwoOrMore) {
    struct Case {
        uint8_t flag, anim;
        uint16_t frame;
        bool switches;
    };
    const Case cases[] = {{2, 0, 9, true}, {3, 0, 9, true}, {1, 0, 9, false}, {2, 0, 8, false}, {2, 1, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << int(c.flag) << " anim " << int(c.anim) << " frame " << c.frame);
        uint32_t a = place(burst_sounding, c.flag);
        h.write8(a + actor_rec::anim, c.anim);
        h.write16(a + actor_rec::anim_frame, c.frame);
        frame();
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.switches ? 1u : c.anim);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.switches ? 20u : c.frame);
    }
}

TEST_F(BurstMover, SphereFourHundredAboveAndAPuffUnlessFlagsBitTwo) {
    for (bool no_puff : {false, true}) {
        SCOPED_TRACE(no_puff);
        uint32_t a = place(burst_quiet, 1);
        put3(a + actor_rec::pos, 0x10100, 0x18064, -0x2FF00);
        if (no_puff) h.write32(a + actor_rec::flags, 8 | 4);
        frame();
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.radius, 400);
        EXPECT_EQ(s.at.x, 0x100);
        EXPECT_EQ(s.at.y, 32767 - 299) << "(-32668 - 400) in 16 bits";
        EXPECT_EQ(s.at.z, 0x100);
        EXPECT_EQ(s.class_a, 0xA01u);
        EXPECT_EQ(s.class_b, 0x200u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), 0u) << "the body is not kept";
        EXPECT_EQ(calls(burst_puff), no_puff ? 0u : 1u);
        if (!no_puff) {
            EXPECT_EQ(call_args(burst_puff, 1), (std::vector<uint32_t>{400})) << "a1 as the sphere call left it";
        }
    }
}

TEST_F(BurstMover, BurstEmitsAtTheActorSpawnsNineAboveSoundsAndRemoves) {
    uint32_t a = place(burst_bursting, 0);
    put3(a + actor_rec::pos, 0x10123, -0x20100, 0x7FFF);
    h.write8(a + actor_rec::sound, 3);
    h.write8(gv_spawn_count, 5);
    frame();
    const auto m = h.calls_to(res_memset);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].a[1], 0u);
    EXPECT_EQ(m[0].a[2], 8u);
    const auto emit = svc->stage->of(res_emit_effect_at);
    ASSERT_EQ(emit.size(), 1u);
    EXPECT_EQ(emit[0].points[0].x, 0x123);
    EXPECT_EQ(emit[0].points[0].y, -0x100);
    EXPECT_EQ(emit[0].points[0].z, 0x7FFF);
    EXPECT_EQ(h.calls_to(res_emit_effect_at)[0].a[1], burst_effect_def);
    EXPECT_EQ(h.read16(m[0].a[0] + 6), 0u) << "point A's fourth halfword";
    const std::vector<EffectService::Effect> nine(9, {6, 0x123, -0x100 - 128, 0x7FFF});
    EXPECT_EQ(effects(), nine);
    EXPECT_EQ(args(res_stop_loop_sound, 0), (std::vector<uint32_t>{3}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4D}));
    EXPECT_EQ(h.read8(gv_spawn_count), 4u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(args(res_remove_actor, 1), (std::vector<uint32_t>{0}));
    EXPECT_EQ(state(), burst_bursting) << "not written";
}

TEST_F(BurstMover, BurstStopsOnlyAStartedSoundAndKeepsTheSpawnCountAtZero) {
    // A record placed with a stray sound byte, set up, never sounding, then bursting.
    uint32_t a = place(burst_quiet, 0, true);
    h.write8(a + actor_rec::sound, 7);
    h.write8(gv_spawn_count, 0);
    frame();                                          // set-up; flag 1: moves
    h.write8(a + actor_rec::flag_8e, 0);
    frame();                                          // state 3
    ASSERT_EQ(state(), burst_bursting);
    frame();                                          // the burst
    EXPECT_TRUE(svc->of(res_stop_loop_sound).empty()) << "no handle of its own to stop";
    EXPECT_EQ(h.read8(gv_spawn_count), 0u) << "not below 0";
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
}

// ---- the puff, called directly ----

TEST_F(BurstMover, PuffOffsetsByTheScaledDirectionOverTheDivisor) {
    struct Case {
        int16_t wx, wz;
        int32_t divisor;
        int32_t dx, dz;
    };
    const Case cases[] = {
        {4096, 0, 1, 200, 0}, {4096, -4096, 400, 0, 0}, {-4096, 0, 100, -2, 0}, {-4096, 4096, 1, -200, 200}, {4096, -4096, 0, -1, 1},
        {100, -100, -1, -4, 5}, {0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << "," << c.wz << " / " << c.divisor);
        uint32_t a = place(burst_quiet, 1);
        put3(a + actor_rec::pos, 1000, 2000, 3000);
        set16(a + actor_rec::work_vec, c.wx);
        set16(a + actor_rec::work_vec + 4, c.wz);
        h.write16(gv_rand_seed, seeddraws::rewind(0x8000, 1));   // j1 0, lift 0x80.., j3 from the third
        forget_effects();
        h.call(burst_puff, {a, static_cast<uint32_t>(c.divisor)});
        const uint16_t s2 = seeddraws::advance(0x8000);
        const uint16_t s3 = seeddraws::advance(0x8000, 2);
        const int32_t j3 = ((s3 >> 8) - 128) / 2;
        ASSERT_EQ(effects().size(), 1u);
        const auto e = effects()[0];
        EXPECT_EQ(e.kind, 5u);
        EXPECT_EQ(e.x, 1000 - c.dx);
        EXPECT_EQ(e.y, 2000 - (s2 >> 8));
        EXPECT_EQ(e.z, 3000 - c.dz + j3);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(BurstMover, PuffJittersByHalvedDrawsTowardZero) {
    uint32_t a = place(burst_quiet, 1);
    put3(a + actor_rec::pos, 0, 0, 0);
    h.write16(gv_rand_seed, 0);
    h.call(burst_puff, {a, 1});
    h.call(burst_puff, {a, 1});
    h.call(burst_puff, {a, 1});
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(0, 9)) << "three draws a puff";
    const auto e = effects();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].x, -64) << "seed1 = 1: (0 - 128) / 2";
    EXPECT_EQ(e[0].y, 0) << "seed2 = 6: no lift";
    EXPECT_EQ(e[0].z, -64) << "seed3 = 31";
    for (int p = 0; p < 3; ++p) {
        const uint16_t s1 = seeddraws::advance(0, 3 * p + 1), s2 = seeddraws::advance(s1), s3 = seeddraws::advance(s2);
        SCOPED_TRACE(p);
        EXPECT_EQ(e[p].x, ((s1 >> 8) - 128) / 2);
        EXPECT_EQ(e[p].y, -(s2 >> 8));
        EXPECT_EQ(e[p].z, ((s3 >> 8) - 128) / 2);
    }
}

}  // namespace
