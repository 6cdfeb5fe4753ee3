// The large actor's effects that leave its state alone: the form effects and scale factors
// by count, the ambient effects of state 2, the step effect to either side and the frame
// cue, with the entries of their bodies.
#include <cstdint>

#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeEffects : public LargeActorTest {
protected:
    uint32_t placed(uint8_t count, int32_t x, int32_t y, int32_t z) {
        uint32_t a = actor(3, 7, first(7), 5);
        h.write8(a + actor_rec::hit_count, count);
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
        return a;
    }
    // Emitted definitions as indices 0..3 of the form definitions.
    std::vector<uint32_t> form_defs() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_emit_effect)) v.push_back((c.args[1] - ov_form_defs) / effect_def_size);
        return v;
    }
    static uint16_t seed_next(uint16_t s) { return static_cast<uint16_t>(s * 5 + 1); }
};

TEST_F(LargeEffects, FormFactorsFollowTheCount) {
    struct Case {
        uint8_t count;
        int16_t xz, y;
    };
    const Case cases[] = {
        {0, 6144, 6144}, {1, 5741, 6598}, {7, 3611, 8373}, {10, 2730, 8646}, {14, 1747, 8373},
        {15, 1536, 8192}, {20, 682, 6599}, {29, 6, 864}, {30, 0, 0},
        {36, 245, -6144},                   // s negative: x and z stay positive, y turns negative
        {255, 17920, 24576},                // wrapped to 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.count});
        uint32_t a = placed(c.count, 0, 0, 0);
        h.call(large_form_effects, {a});
        EXPECT_EQ(sread16(a + actor_rec::scale), c.xz);
        EXPECT_EQ(sread16(a + actor_rec::scale + 2), c.y);
        EXPECT_EQ(sread16(a + actor_rec::scale + 4), c.xz);
    }
}

TEST_F(LargeEffects, FormEffectsOnEveryThirdCount) {
    struct Case {
        uint8_t count;
        std::vector<uint32_t> defs;
        bool sound, spawn;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3}, true, true},
        {1, {}, false, false},
        {3, {0, 1, 3}, false, true},
        {6, {0, 1, 3}, false, true},
        {7, {}, false, false},
        {9, {0, 1}, false, true},
        {18, {0, 1, 2}, true, true},
        {27, {0, 1}, false, true},
        {30, {0, 1}, false, false},
        {36, {0, 1, 2}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.count});
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
        svc->audio->played.clear();
        const uint16_t seed = 0x4321;
        h.write16(gv_rand_seed, seed);
        uint32_t a = placed(c.count, 0x10100, -400, 0x20);
        h.call(large_form_effects, {a});
        EXPECT_EQ(form_defs(), c.defs);
        EXPECT_EQ(played(), c.sound ? std::vector<uint32_t>{9} : std::vector<uint32_t>{});
        const auto emits = svc->stage->of(res_emit_effect);
        const bool lowered = c.sound;   // the third definition lowered the point by 32
        for (size_t i = 0; i < emits.size(); ++i) {
            const int32_t y = (c.defs[i] >= 2 && lowered) ? -432 : -400;
            EXPECT_EQ(emits[i].points.at(0), (StageService::Point{0x100, y, 0x20}));
            EXPECT_EQ(emits[i].args[2], 1u);
            EXPECT_EQ(emits[i].args[3], 0u);
            EXPECT_EQ(emits[i].args[4], 0u);
        }
        ASSERT_EQ(svc->effects->spawned.size(), c.spawn ? 1u : 0u);
        if (!c.spawn) {
            EXPECT_EQ(h.read16(gv_rand_seed), seed);
            continue;
        }
        const uint16_t r1 = seed_next(seed), r2 = seed_next(r1), r3 = seed_next(r2);
        EXPECT_EQ(h.read16(gv_rand_seed), r3);
        const auto& e = svc->effects->spawned[0];
        EXPECT_EQ(e.kind, 0x112u);
        EXPECT_EQ(e.y, static_cast<int16_t>((lowered ? -432 : -400) - 4 * (r1 >> 8)));
        EXPECT_EQ(e.x, static_cast<int16_t>(0x100 + 4 * ((r2 >> 8) - 128)));
        EXPECT_EQ(e.z, static_cast<int16_t>(0x20 + 4 * ((r3 >> 8) - 128)));
    }
}

TEST_F(LargeEffects, AmbientEffectsOneDrawPerCall) {
    struct Case {
        uint16_t seed;
        uint32_t frame;
        bool tenth;
    };
    const Case cases[] = {
        {0x3333, 0, true},             // next draw 0x0000
        {0x0100, 0xFFFFFFFA, true},    // next draw 0x0501
        {0x0100, 0xFFFFFFFF, false},
        {0x3333, 21, false},
        {0x0033, 20, true},            // next draw 0x0100
        {0x3366, 10, true},            // next draw 0x00FF
        {0x3399, 30, true},            // next draw 0x01FE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.seed << " frame " << c.frame);
        svc->calls.clear();
        svc->stage->calls.clear();
        fx_starts.clear();
        h.write16(gv_rand_seed, c.seed);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        uint32_t a = placed(0, 0x12345, -8, 0x7FFF0010);
        h.call(large_ambient_effects, {a});
        EXPECT_EQ(h.read16(gv_rand_seed), seed_next(c.seed));
        const bool sound = ((seed_next(c.seed) >> 8) & 0xF) == 0;
        EXPECT_EQ(actor_sounds(), sound ? std::vector<uint32_t>{91} : std::vector<uint32_t>{});
        ASSERT_EQ(fx_starts.size(), sound ? 1u : 0u);
        if (sound) {
            const FxStart& f = fx_starts[0];
            EXPECT_EQ(f.kind, 2u);
            EXPECT_EQ(f.owner, 5u);
            EXPECT_EQ(f.a, f.b);
            EXPECT_EQ(f.partner, 0u);
            EXPECT_EQ(h.read_bytes(f.a, 8), (std::vector<uint8_t>{0x45, 0x23, 0xF8, 0xFF, 0x10, 0x00, 0, 0}));
        }
        EXPECT_EQ(svc->of(res_mark_point).size(), c.tenth ? 1u : 0u);
        auto at = svc->stage->of(res_emit_effect_at);
        ASSERT_EQ(at.size(), c.tenth ? 1u : 0u);
        if (c.tenth) {
            EXPECT_EQ(svc->of(res_mark_point)[0].points.at(0), (ActorService::Point{0x2345, -8, 0x10}));
            EXPECT_EQ(at[0].args[1], ov_ambient_effect);
            EXPECT_EQ(at[0].points.at(0), (StageService::Point{0x2345, -8, 0x10}));
        }
        auto clear = h.calls_to(res_memset);
        ASSERT_FALSE(clear.empty());
        EXPECT_EQ(clear.back().arg(1), 0u);
        EXPECT_EQ(clear.back().arg(2), 8u);
    }
}

TEST_F(LargeEffects, StepEffectTurnsTheDirectionAQuarterTurn) {
    struct Case {
        int16_t x, z;
        uint32_t side;
        int32_t a2, fifth;
    };
    const Case cases[] = {
        {4096, 0, 1, 0, 130},
        {4096, 0, 0xFFFFFFFF, 0, -130},
        {0, -4096, 1, 130, 0},
        {0, 4096, 0xFFFFFFFF, 130, 0},
        {-1, 0, 1, 0, -1},                 // the shift rounds toward minus infinity
        {31, 0, 1, 0, 0},
        {2896, 2896, 1, -91, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " side " << static_cast<int32_t>(c.side));
        svc->calls.clear();
        uint32_t a = placed(0, 0, 0, 0);
        h.write16(a + actor_rec::work_vec, static_cast<uint16_t>(c.x));
        h.write16(a + actor_rec::work_vec + 4, static_cast<uint16_t>(c.z));
        h.call(large_step_effect, {a, c.side});
        auto fx = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].args[0], a);
        EXPECT_EQ(fx[0].args[1], 5u);
        EXPECT_EQ(static_cast<int32_t>(fx[0].args[2]), c.a2);
        EXPECT_EQ(fx[0].args[3], 0u);
        EXPECT_EQ(static_cast<int32_t>(fx[0].args[4]), c.fifth);
        EXPECT_EQ(actor_sounds(), std::vector<uint32_t>{183});
        auto modes = svc->of(res_set_actor_motion_mode);
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0].args[1], 0u);
    }
}

TEST_F(LargeEffects, FrameCueStepsToTheSideWhoseOffsetMatches) {
    struct Case {
        int d;
        uint32_t a1, a2;
        int side;   // 0: no step
    };
    const Case cases[] = {
        {23, 23, 57, 1}, {57, 23, 57, -1}, {24, 23, 57, 0}, {5, 5, 5, 1},
        {-1, 18, 0xFFFFFFFF, -1},           // below the first frame only a negative offset
        {-1, 18, 1, 0}, {0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " cues " << c.a1 << "," << c.a2);
        svc->calls.clear();
        uint32_t a = actor(9, 1, static_cast<uint16_t>(first(1) + c.d));
        h.write16(a + actor_rec::work_vec, 4096);
        h.call(large_frame_cue, {a, c.a1, c.a2});
        auto fx = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(fx.size(), c.side ? 1u : 0u);
        if (c.side) {
            EXPECT_EQ(static_cast<int32_t>(fx[0].args[4]), 130 * c.side);
        }
    }
}

TEST_F(LargeEffects, BodiesResumeOnlyWhereTheirEntriesLead) {
    expect_refused(0x8014099C, 0x8014098C, 0x8014099C);
    expect_refused(0x8014099C, 0x80140994, 0x8014099C);
    expect_refused(0x80140D88, 0x80140D54, 0x80140D88);
    expect_refused(0x80140ECC, 0x80140C54, 0x80140D88);
    expect_refused(0x80140B64, 0x80140B40, 0x80140B64);
    expect_refused(0x80140934, 0x801408C8, 0x80140934);

    // The cue's return entry restores ra and returns to the cue's caller.
    EXPECT_EQ(resume(0x8014099C, 24, 16), h.reg(reg::v0));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // The form effects resumed after the second definition: the tests read the count anew.
    struct Case {
        uint8_t count;
        std::vector<uint32_t> defs;
        bool sound, spawn;
    };
    for (const Case& c : {Case{18, {2}, true, true}, Case{0, {2, 3}, true, true}, Case{7, {3}, false, true},
                          Case{30, {}, false, false}}) {
        SCOPED_TRACE(int{c.count});
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
        svc->audio->played.clear();
        uint32_t a = placed(c.count, 0, 0, 0);
        h.set_reg(reg::s0, a);
        h.set_reg(reg::s1, ov_form_defs);
        resume(0x80140DA0, 48, 40);
        EXPECT_EQ(form_defs(), c.defs);
        EXPECT_EQ(played(), c.sound ? std::vector<uint32_t>{9} : std::vector<uint32_t>{});
        EXPECT_EQ(svc->effects->spawned.size(), c.spawn ? 1u : 0u);
    }

    // The ambient effects resumed at the frame-counter test.
    for (uint32_t frame : {20u, 21u}) {
        svc->calls.clear();
        h.write32(gv_main + main_rec::frame_count, frame);
        h.set_reg(reg::s0, kDefaultStackTop - 56 + 24);
        resume(0x80140BEC, 56, 48);
        EXPECT_EQ(svc->of(res_mark_point).size(), frame == 20 ? 1u : 0u);
    }
}

}  // namespace
