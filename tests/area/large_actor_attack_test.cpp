// The large actor's attack: the frames of the attack window with their sphere, sounds,
// strike burst and ribbon records, the strike burst itself and the area effects at the two
// attached objects.
#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeAttack : public LargeActorTest {
protected:
    void SetUp() override {
        LargeActorTest::SetUp();
        object(kObjectP, 100, -200, 300);
        object(kObjectQ, 140, -260, 380);
    }
    std::vector<uint32_t> area_effect_points() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_start_area_effect)) v.push_back(c.args[0]);
        return v;
    }
};

TEST_F(LargeAttack, WindowOfFrames48To76CountedFromTheFirstFrame) {
    struct Case {
        int d;
        uint32_t charged;
        bool window;
        std::vector<uint32_t> sounds;
        bool burst;
    };
    const Case cases[] = {
        {-1, 0, false, {}, false},         // below the first frame
        {0, 0, false, {}, false},
        {47, 0, false, {}, false},
        {48, 0, true, {}, false},
        {54, 0, true, {}, false},
        {55, 0, true, {26}, false},
        {65, 0, true, {121}, true},        // the burst's own actor sound
        {76, 0, true, {}, false},
        {77, 0, false, {}, false},
        {77, 1, false, {}, false},         // charged: the glow comes outside the window too
        {65, 1, true, {121}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " charged " << c.charged);
        svc->calls.clear();
        svc->stage->calls.clear();
        svc->spheres.clear();
        fx_starts.clear();
        work(0, 0, 0, c.charged);
        uint32_t a = actor(5, 2, static_cast<uint16_t>(first(2) + c.d), 3);
        h.write8(a + actor_rec::fx_link, 7);
        h.call(large_attack_frames, {a});

        std::vector<uint32_t> glow = c.charged ? std::vector<uint32_t>{kObjectP, kObjectQ}
                                               : std::vector<uint32_t>{};
        EXPECT_EQ(area_effect_points(), glow);
        for (const auto& e : svc->of(res_start_area_effect)) {
            EXPECT_EQ(e.args[1], 0u);
            EXPECT_EQ(e.args[2], 0u);
            EXPECT_EQ(e.args[3], 250u);
        }
        ASSERT_EQ(svc->spheres.size(), c.window ? 1u : 0u);
        ASSERT_EQ(fx_starts.size(), c.window ? 1u : 0u);
        EXPECT_EQ(actor_sounds(), c.sounds);
        EXPECT_EQ(svc->stage->of(res_emit_effect_at).size(), c.burst ? 1u : 0u);
        EXPECT_EQ(svc->stage->of(res_emit_effect).size(), c.burst && c.charged ? 3u : 0u);
        if (!c.window) {
            EXPECT_EQ(h.read8(a + actor_rec::fx_link), 7u);
            continue;
        }
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.actor, a);
        EXPECT_EQ(s.radius, 250);
        EXPECT_EQ(s.at, (ActorService::Point{120, -230, 340}));
        EXPECT_EQ(s.class_a, 1u);
        EXPECT_EQ(s.class_b, 0x203u);
        const FxStart& f = fx_starts[0];
        EXPECT_EQ(f.kind, 0u);
        EXPECT_EQ(f.owner, 3u);
        EXPECT_EQ(f.a, kObjectP);
        EXPECT_EQ(f.b, kObjectQ);
        EXPECT_EQ(f.partner, 7u);
        EXPECT_EQ(h.read8(a + actor_rec::fx_link), 0u) << "the new record's index";
    }
}

TEST_F(LargeAttack, SphereSitsMidwayWithArithmeticShifts) {
    struct Case {
        int16_t p[3], q[3];
        ActorService::Point mid;
    };
    const Case cases[] = {
        {{-3, 10, 7}, {0, 11, -8}, {-2, 10, -1}},
        {{0, -100, 0}, {0, -50, 0}, {0, -75, 0}},
        {{32767, -32768, 1}, {32767, -32768, -2}, {32767, -32768, -1}},
    };
    for (const Case& c : cases) {
        svc->spheres.clear();
        object(kObjectP, c.p[0], c.p[1], c.p[2]);
        object(kObjectQ, c.q[0], c.q[1], c.q[2]);
        uint32_t a = actor(5, 2, first(2) + 50);
        h.call(large_attack_frames, {a});
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].at, c.mid);
    }
}

TEST_F(LargeAttack, RibbonRecordsChainThroughFxLinkAndAFullPoolGives0xFF) {
    fx_answers = {4, 0xFFFFFFFF, 9};
    uint32_t a = actor(5, 2, first(2) + 48, 2);
    h.write8(a + actor_rec::fx_link, 0);
    for (int i = 0; i < 3; ++i) {
        h.call(large_attack_frames, {a});
        h.write16(a + actor_rec::anim_frame, h.read16(a + actor_rec::anim_frame) + 1);
    }
    ASSERT_EQ(fx_starts.size(), 3u);
    EXPECT_EQ(fx_starts[0].partner, 0u);
    EXPECT_EQ(fx_starts[1].partner, 4u);
    EXPECT_EQ(fx_starts[2].partner, 0xFFu);
    EXPECT_EQ(h.read8(a + actor_rec::fx_link), 9u);
}

TEST_F(LargeAttack, StrikeBurstAtTheFirstObjectAndOneSeedDraw) {
    struct Case {
        uint16_t seed, seed_after;
        uint32_t charged;
        bool query;
    };
    const Case cases[] = {
        {0x0000, 0x0001, 0, false},
        {0x0100, 0x0501, 0, true},
        {0x0033, 0x0100, 1, true},
        {0xFFFF, 0xFFFC, 1, true},
        {0x3333, 0x0000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.seed);
        svc->calls.clear();
        svc->stage->calls.clear();
        svc->bodies->queries.clear();
        h.write16(gv_rand_seed, c.seed);
        uint32_t a = actor(5, 2, 0);
        h.write32(a + actor_rec::pos + 4, 0x12345);          // low half 0x2345
        h.call(large_strike_burst, {a, c.charged});
        EXPECT_EQ(h.read16(gv_rand_seed), c.seed_after);

        const ActorService::Point v{100, 0x2345 - 90, 300};
        auto at = svc->stage->of(res_emit_effect_at);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].args[1], ov_strike_effect);
        EXPECT_EQ(at[0].points.at(0), (StageService::Point{v.x, v.y, v.z}));
        EXPECT_EQ(actor_sounds(), std::vector<uint32_t>{121});
        auto modes = svc->of(res_set_actor_motion_mode);
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0].args[1], 2u);
        auto marks = svc->of(res_mark_point);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].points.at(0), (ActorService::Point{100, -200, 300})) << "the object's own height";

        auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), c.charged ? 3u : 0u);
        for (size_t i = 0; i < emits.size(); ++i) {
            EXPECT_EQ(emits[i].args[1], ov_burst_defs + effect_def_size * i);
            EXPECT_EQ(emits[i].args[2], 1u);
            EXPECT_EQ(emits[i].args[3], 0u);
            EXPECT_EQ(emits[i].args[4], 0u);
            EXPECT_EQ(emits[i].points.at(0), (StageService::Point{v.x, v.y, v.z}));
        }
        ASSERT_EQ(svc->bodies->queries.size(), c.query ? 1u : 0u);
        if (c.query) {
            EXPECT_EQ(svc->bodies->queries[0].kind, 1u);
            EXPECT_EQ(svc->bodies->queries[0].a2, 3u);
            EXPECT_EQ(svc->bodies->queries[0].a3, 0u);
            EXPECT_EQ(svc->bodies->queries[0].point, at[0].args[0]) << "the same point V";
        }
    }
}

TEST_F(LargeAttack, AreaEffectsAtAPointAndAtBothObjects) {
    struct Case {
        uint32_t increment, size;
    };
    for (const Case& c : {Case{0, 250}, Case{30, 280}, Case{50, 300}, Case{0xFFFFFF06, 0}}) {
        svc->calls.clear();
        h.call(large_area_effect, {ov_effect_point, c.increment, 0xDEAD, 0xBEEF});
        auto e = svc->of(res_start_area_effect);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].args[0], 0x80145D30u);
        EXPECT_EQ(e[0].args[1], 0u);
        EXPECT_EQ(e[0].args[2], 0u);
        EXPECT_EQ(e[0].args[3], c.size);
    }
    svc->calls.clear();
    uint32_t a = actor(7);
    h.call(large_object_effects, {a});
    EXPECT_EQ(area_effect_points(), (std::vector<uint32_t>{kObjectP, kObjectQ}));
}

}  // namespace
