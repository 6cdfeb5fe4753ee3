// setpiece1's breakable objects and their debris in the reference host: the sector choice
// (guest 0x801424A0), the state setter (0x80142508) and the strike (0x80142528), the
// per-frame life cycle (0x801425EC), the fragment launch (0x80142924), the two resets
// (0x801423E8, 0x801428A4) and the hand-over to the second part (0x80141F70).
#include "tests/setpiece/setpiece1_fixture.h"

#include <algorithm>


namespace {

using namespace sp1test;

constexpr uint32_t sector_of = 0x801424A0;
constexpr uint32_t set_state = 0x80142508;
constexpr uint32_t strike = 0x80142528;
constexpr uint32_t step = 0x801425EC;
constexpr uint32_t launch = 0x80142924;
constexpr uint32_t breakable_reset = 0x801423E8;
constexpr uint32_t debris_reset = 0x801428A4;
constexpr uint32_t handover = 0x80141F70;
constexpr uint32_t particles_burst = 0x8013D4A4;
constexpr uint32_t bind_pack_entry = 0x8013D000;
constexpr uint32_t select_ctl_anim = 0x801406F8;

constexpr uint32_t kModels = 0x80162000;
constexpr uint32_t kPoint = 0x80160000;

uint32_t state_of(uint32_t i) { return sp_breakable(i) + sp_breakable_rec::state; }
uint32_t count_of(uint32_t i) { return sp_breakable(i) + sp_breakable_rec::count; }
uint32_t wait_of(uint32_t i) { return sp_breakable(i) + sp_breakable_rec::wait; }

// The fragments each object launches, in order.
const std::vector<uint32_t> kGroup[3] = {{6, 7, 8, 9, 10, 11}, {0, 1, 2}, {3, 4, 5}};

class Breakables : public Stage1Test {
protected:
    struct Event {
        uint32_t n, value;
        bool operator==(const Event& o) const { return n == o.n && value == o.value; }
    };
    std::vector<Event> events() {
        std::vector<Event> out;
        for (const auto& c : sp->of(res_post_event)) {
            EXPECT_EQ(c.args[0], 9u);
            out.push_back({c.args[1], c.args[2]});
        }
        return out;
    }
    void place(uint32_t i, const Xyz& at, uint8_t state, uint8_t count, uint8_t wait) {
        put(sp_breakable(i), at);
        h.write8(state_of(i), state);
        h.write8(count_of(i), count);
        h.write8(wait_of(i), wait);
    }
    std::vector<uint32_t> launched() {
        std::vector<uint32_t> out;
        for (const auto& c : h.calls_to(launch)) out.push_back(c.a[0]);
        return out;
    }
};

TEST_F(Breakables, TheSectorFollowsTheTwoDiagonals) {
    struct Case {
        int64_t x, z;
        uint32_t sector;
    };
    const Case cases[] = {
        {0, 0x1000, 0},       {0, 0x7FFF, 0},       {0, -0x7000, 0},
        {1, 0x1000, 2},       {0x7FFF, 0x1000, 2},  {-1, 0x1000, 1},     {-0x8000, 0x1000, 1},
        {0x100, 0xF00, 0},    {0x100, 0xF01, 2},    {-0x100, 0xF00, 0},  {-0x100, 0xF01, 1},    // on a diagonal: 0
        {0x500, -0x7000, 0},  {-0x500, -0x7000, 0},
        {0x500, -0x7001, 2},  {-0x500, -0x7001, 1},  // below -0x7000 the 16-bit difference wraps
        {0x10001, 0x11000, 2}, {0xFFFEFFFF, 0x1000, 1},   // only the low halves count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.call(sector_of, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.z)}), c.sector)
            << "x " << c.x << " z " << c.z;
    }
}

TEST_F(Breakables, TheSetterWritesTheLowByteOfTheState) {
    for (uint32_t i = 0; i < 3; ++i) {
        h.write8(count_of(i), 0x44);
        EXPECT_EQ(h.call(set_state, {i, 0x1200 + i}), sp_breakable(i)) << "v0 is the object";
        EXPECT_EQ(h.read8(state_of(i)), i);
        EXPECT_EQ(h.read8(count_of(i)), 0x44u);
    }
}

TEST_F(Breakables, AStrikeTakesTheObjectOfItsXBandWhateverItsState) {
    struct Case {
        int16_t x;
        uint32_t object;
        uint8_t state_before;
    };
    const Case cases[] = {{-0x3E8, 0, 1}, {-0x3E9, 1, 0}, {0x3E8, 0, 3}, {0x3E9, 2, 2}, {0, 0, 0}, {-0x7000, 1, 3},
                          {0x7FFF, 2, 1}};
    for (const Case& c : cases) {
        sp->calls.clear();
        audio->played.clear();
        for (uint32_t i = 0; i < 3; ++i) place(i, {0, 0, 0}, c.state_before, 7, 0x99);
        put(kPoint, {c.x, -0x3000, 0x1234});
        h.call(strike, {kPoint});
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(h.read8(state_of(i)), i == c.object ? 2u : c.state_before);
            EXPECT_EQ(h.read8(count_of(i)), i == c.object ? 0x32u : 7u);
            EXPECT_EQ(h.read8(wait_of(i)), 0x99u) << "the wait byte keeps its value";
        }
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[0], kPoint);
        EXPECT_EQ(emits[0].args[1], gv_stage_strike_fx);
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].args[3], 0u);
        EXPECT_EQ(emits[0].args[4], 0u);
        const auto shakes = sp->of(res_shake_camera);
        ASSERT_EQ(shakes.size(), 1u);
        EXPECT_EQ(shakes[0].args[0], 2u);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x80, 0x6C, 0x60}));
        EXPECT_EQ(h.calls_to(particles_burst).back().a[0], kPoint);
    }
    EXPECT_EQ(h.call_sequence().size() % 7, 0u);
}

TEST_F(Breakables, StrikesReseedTheParticlesAroundTheirPoint) {
    put(kPoint, {0x100, -0x3000, 0x800});
    h.call(strike, {kPoint});
    put(kPoint, {0x100, -0x2000, 0x900});
    h.call(strike, {kPoint});
    const auto bursts = h.calls_to(particles_burst);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(h.read8(state_of(0)), 2u);
    EXPECT_EQ(h.read8(count_of(0)), 0x32u);
    // The whole particle table was refilled around the second point: every particle is live.
    for (uint32_t k = 0; k < stage_particle_count; ++k)
        EXPECT_NE(h.read8(gv_stage_particles + stage_particle_rec::size * k + stage_particle_rec::life), 0u);
}

// ---- the life cycle ----

class BreakableSteps : public Breakables {
protected:
    void SetUp() override {
        Breakables::SetUp();
        h.stand_in_value(launch, 0, "launch");
        for (uint32_t i = 0; i < 3; ++i) place(i, {static_cast<int16_t>(-0x708 * i), -0x3000, 0x8FC}, 1, 0, 0);
    }
    void run() { h.call(step); }
};

TEST_F(BreakableSteps, ReadyOrUnknownObjectsAreLeftAlone) {
    h.write8(state_of(1), 4);
    h.write8(state_of(2), 0xFF);
    set_seed(0x1234);
    run();
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(seed(), 0x1234);
    EXPECT_EQ(h.read8(state_of(0)), 1u);
    EXPECT_EQ(h.read8(state_of(1)), 4u);
    EXPECT_EQ(h.read8(state_of(2)), 0xFFu);
}

TEST_F(BreakableSteps, ABrokenObjectWaitsThenReturnsWithoutAReport) {
    place(2, {0x708, -0x3000, 0xCD0}, 0, 0, 2);
    run();
    EXPECT_EQ(h.read8(state_of(2)), 0u);
    EXPECT_EQ(h.read8(wait_of(2)), 1u);
    run();
    EXPECT_EQ(h.read8(state_of(2)), 3u);
    EXPECT_EQ(h.read8(wait_of(2)), 0u);
    EXPECT_EQ(h.read8(count_of(2)), 0x1Eu);
    EXPECT_TRUE(events().empty());
}

TEST_F(BreakableSteps, AReturningObjectReportsTwoOrThreeThenReadyAgain) {
    place(1, {-0x708, -0x3000, 0xCD0}, 3, 0x1E, 0);
    for (int f = 0; f < 29; ++f) run();
    std::vector<Event> expected;
    for (uint32_t c = 0x1D; c >= 1; --c) expected.push_back({2, 2 | (c & 1)});
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(h.read8(state_of(1)), 3u);
    sp->calls.clear();
    bool ready_after_report = false;
    h.stand_in(res_post_event, [&](Host& host) { ready_after_report = host.read8(state_of(1)) == 3; }, "event");
    run();
    EXPECT_EQ(h.calls_to(res_post_event).back().a[2], 0u);
    EXPECT_TRUE(ready_after_report) << "the report comes before the state";
    EXPECT_EQ(h.read8(state_of(1)), 1u);
}

TEST_F(BreakableSteps, AHitObjectReportsAndSpawnsFourEffectsAroundItself) {
    place(0, {0x10, -0x3000, 0x8FC}, 2, 5, 0);
    const uint16_t s0 = 0x4321;
    set_seed(s0);
    run();
    EXPECT_EQ(events(), (std::vector<Event>{{1, 0}}));   // count 4
    EXPECT_EQ(h.read8(count_of(0)), 4u);
    ASSERT_EQ(fx->spawned.size(), 4u);
    uint16_t s = s0;
    for (const auto& e : fx->spawned) {
        s = advance(s);
        const int16_t x = static_cast<int16_t>(0x10 + 12 * ((s >> 8) - 0x80));
        s = advance(s);
        const int16_t z = static_cast<int16_t>(0x8FC + 12 * ((s >> 8) - 0x80));
        EXPECT_EQ(e, (EffectService::Effect{6, x, -0x3000, z}));
    }
    EXPECT_EQ(seed(), s);
}

TEST_F(BreakableSteps, TheEffectOffsetsReachTheirEnds) {
    place(0, {0, 0x100, 0}, 2, 5, 0);
    set_seed(seed_giving(1, 0x00));
    run();
    EXPECT_EQ(fx->spawned[0].x, -0x600);
    place(0, {0, 0x100, 0}, 2, 5, 0);
    fx->spawned.clear();
    set_seed(seed_giving(2, 0xFF));
    run();
    EXPECT_EQ(fx->spawned[0].z, 0x5F4);
}

TEST_F(BreakableSteps, AHitObjectBreaksWhenItsCountRunsOut) {
    place(0, {0, -0x3000, 0x8FC}, 2, 1, 0);
    set_seed(0x1111);
    run();
    EXPECT_EQ(events(), (std::vector<Event>{{1, 3}}));
    EXPECT_EQ(h.read8(state_of(0)), 0u);
    EXPECT_EQ(h.read8(wait_of(0)), 0xB4u);
    EXPECT_TRUE(fx->spawned.empty()) << "no effect of kind 6 on the breaking update";
    EXPECT_EQ(launched(), kGroup[0]);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x6C}));
    EXPECT_EQ(seed(), 0x1111);
}

TEST_F(BreakableSteps, ObjectsBreakingTogetherLaunchTheirGroupsInObjectOrder) {
    for (uint32_t i = 0; i < 3; ++i) place(i, {0, 0, 0}, 2, 1, 0);
    run();
    EXPECT_EQ(events(), (std::vector<Event>{{1, 3}, {2, 3}, {3, 3}}));
    // Launches (their fragment) and sounds (0x6C) merged in call order.
    std::vector<std::pair<uint64_t, uint32_t>> merged;
    for (const auto& c : h.calls_to(launch)) merged.push_back({c.seq, c.a[0]});
    for (const auto& c : h.calls_to(res_play_sound)) merged.push_back({c.seq, c.a[0]});
    std::sort(merged.begin(), merged.end());
    std::vector<uint32_t> sequence;
    for (const auto& m : merged) sequence.push_back(m.second);
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 3; ++i) {
        expected.insert(expected.end(), kGroup[i].begin(), kGroup[i].end());
        expected.push_back(0x6C);
    }
    EXPECT_EQ(sequence, expected);
}

TEST_F(BreakableSteps, ACountOfZeroWrapsAndBreaksOnTheTwoHundredFiftySixthUpdate) {
    place(2, {0, 0, 0}, 2, 0, 0);
    run();
    EXPECT_EQ(h.read8(count_of(2)), 255u);
    EXPECT_EQ(events(), (std::vector<Event>{{3, 1}}));
    h.log_calls(false);
    for (int f = 0; f < 254; ++f) run();
    EXPECT_EQ(h.read8(state_of(2)), 2u);
    h.log_calls(true);
    run();
    EXPECT_EQ(h.read8(state_of(2)), 0u);
    EXPECT_EQ(launched(), kGroup[2]);
}

TEST_F(BreakableSteps, FromAStrikeToReadyAgainTakesTwoHundredSixtyUpdates) {
    place(1, {-0x708, -0x3000, 0xCD0}, 1, 0, 0);
    put(kPoint, {-0x708, -0x3000, 0xCD0});
    h.call(strike, {kPoint});
    h.log_calls(false);
    for (int f = 0; f < 259; ++f) run();
    EXPECT_EQ(h.read8(state_of(1)), 3u);
    run();
    EXPECT_EQ(h.read8(state_of(1)), 1u);
}

// ---- the fragment launch ----

TEST_F(Breakables, ALaunchStartsFromHomeWithDrawnVelocityAndSpin) {
    for (uint16_t s0 : std::vector<uint16_t>{0x0000, 0x1234, 0xFFFF, seed_giving(1, 0x3F), seed_giving(2, 0xC0)}) {
        for (uint32_t k : {0u, 11u}) {
            const uint32_t d = sp_debris_frag(k);
            put(d + sp_debris_rec::home, {0x111, -0x2F00, 0x333});
            put(d + sp_debris_rec::pos, {1, 2, 3});
            put(d + sp_debris_rec::rot, {4, 5, 6});
            h.write8(d + sp_debris_rec::active, 0);
            h.write32(d + sp_debris_rec::model, 0xABCD);
            set_seed(s0);
            h.call(launch, {k});
            uint16_t s = s0;
            auto bits = [&](unsigned shift, unsigned mask) {
                s = advance(s);
                return static_cast<int16_t>((s >> shift) & mask);
            };
            const Xyz vel{static_cast<int16_t>(bits(8, 0x3F) - 0x20), static_cast<int16_t>(-bits(8, 0x3F) - 0x1A),
                          static_cast<int16_t>(bits(8, 0x3F) - 0x20)};
            const Xyz spin{bits(9, 0x7F), bits(9, 0x7F), bits(9, 0x7F)};
            SCOPED_TRACE(testing::Message() << "seed " << s0 << " fragment " << k);
            EXPECT_EQ(h.read8(d + sp_debris_rec::active), 1u);
            EXPECT_EQ(get(d + sp_debris_rec::pos), (Xyz{0x111, -0x2F00, 0x333}));
            EXPECT_EQ(get(d + sp_debris_rec::rot), (Xyz{0, 0, 0}));
            EXPECT_EQ(get(d + sp_debris_rec::vel), vel);
            EXPECT_EQ(get(d + sp_debris_rec::spin), spin);
            EXPECT_EQ(seed(), s);
            EXPECT_EQ(h.read32(d + sp_debris_rec::model), 0xABCDu);
            EXPECT_GE(vel.x, -0x20);
            EXPECT_LE(vel.x, 0x1F);
            EXPECT_GE(vel.y, -0x59);
            EXPECT_LE(vel.y, -0x1A);
        }
    }
}

// ---- the resets ----

TEST_F(Breakables, TheBreakableResetReportsAllReadyThenPlacesThem) {
    for (uint32_t i = 0; i < 3; ++i) place(i, {0x55, 0x55, 0x55}, static_cast<uint8_t>(i == 1 ? 0 : i + 1), 9, 8);
    h.write8(sp_breakable(0) + 6, 0xA6);
    h.write8(sp_breakable(0) + 0xB, 0xAB);
    psxhost::Recorded<std::vector<uint32_t>> states_at_event{"the breakables' states at each res_post_event"};
    h.stand_in(res_post_event, [&](Host& host) {
        states_at_event.push_back({host.read8(state_of(0)), host.read8(state_of(1)), host.read8(state_of(2))});
        EXPECT_EQ(host.read16(sp_breakable(0)), 0x55u) << "places are written after the reports";
    }, "event");
    h.call(breakable_reset);
    const auto posts = h.calls_to(res_post_event);
    ASSERT_EQ(posts.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(posts[i].a[0], 9u);
        EXPECT_EQ(posts[i].a[1], i + 1);
        EXPECT_EQ(posts[i].a[2], 0u);
        EXPECT_EQ(states_at_event[i][i], 1u) << "object " << i << " is ready before its report";
        EXPECT_EQ(h.read8(state_of(i)), 1u);
        EXPECT_EQ(h.read8(count_of(i)), 9u);
        EXPECT_EQ(h.read8(wait_of(i)), 8u);
    }
    EXPECT_EQ(states_at_event[0][1], 0u) << "object 1 not yet";
    EXPECT_EQ(get(sp_breakable(0)), (Xyz{0, -0x3000, 0x8FC}));
    EXPECT_EQ(get(sp_breakable(1)), (Xyz{-0x708, -0x3000, 0xCD0}));
    EXPECT_EQ(get(sp_breakable(2)), (Xyz{0x708, -0x3000, 0xCD0}));
    EXPECT_EQ(h.read8(sp_breakable(0) + 6), 0xA6u);
    EXPECT_EQ(h.read8(sp_breakable(0) + 0xB), 0xABu);
}

TEST_F(Breakables, TheDebrisResetStopsEveryFragmentAndGivesItsModelAndHome) {
    h.write32(gv_scene_models, kModels);
    for (uint32_t k = 0; k < sp_debris_count; ++k) {
        h.write8(sp_debris_model_ids + k, static_cast<uint8_t>(k * 7 + 1));
        for (uint32_t b = 0; b < 8; ++b) h.write8(sp_debris_homes + 8 * k + b, static_cast<uint8_t>(0x10 * k + b));
        const uint32_t d = sp_debris_frag(k);
        h.write8(d + sp_debris_rec::active, 1);
        put(d + sp_debris_rec::pos, {7, 8, 9});
        put(d + sp_debris_rec::vel, {10, 11, 12});
    }
    h.write32(sp_debris_frag(12), 0x5A5A5A5A);   // the word after the last fragment
    h.call(debris_reset);
    for (uint32_t k = 0; k < sp_debris_count; ++k) {
        const uint32_t d = sp_debris_frag(k);
        EXPECT_EQ(h.read8(d + sp_debris_rec::active), 0u);
        EXPECT_EQ(h.read32(d + sp_debris_rec::model), kModels + 32 * (k * 7 + 1));
        for (uint32_t b = 0; b < 8; ++b) EXPECT_EQ(h.read8(d + sp_debris_rec::home + b), 0x10 * k + b);
        EXPECT_EQ(get(d + sp_debris_rec::pos), (Xyz{7, 8, 9}));
        EXPECT_EQ(get(d + sp_debris_rec::vel), (Xyz{10, 11, 12}));
    }
    EXPECT_EQ(h.read32(sp_debris_frag(12)), 0x5A5A5A5Au);
    // A later change of the table pointer shows only at the next reset.
    h.write32(gv_scene_models, kModels + 0x1000);
    EXPECT_EQ(h.read32(sp_debris_frag(3)), kModels + 32 * 22);
}

// ---- the hand-over ----

TEST_F(Breakables, TheHandOverSetsUpTheSecondPart) {
    h.stand_in(bind_pack_entry, [](Host& host) {
        host.write32(host.reg(reg::a2), 0x80170104);                      // the animation table
        host.write32(host.reg(reg::a1) + stage_obj_rec::model, 0x80170200);
    }, "bind");
    h.write16(0x80170104, 0x0033);                                        // entry 0: first frame 0x33
    h.write16(0x80170106, 0x0040);
    h.write16(seq_ctl + seq_ctl_rec::anim, 4);
    h.write8(seq_ctl + seq_ctl_rec::hold, 1);
    h.write8(seq_ctl + seq_ctl_rec::flash_kind, 0x77);
    h.write8(seq_ctl + seq_ctl_rec::recoil_step, 0xE0);
    h.write16(seq_ctl + seq_ctl_rec::frame_tick, 0x1234);
    h.write8(seq_ctl + seq_ctl_rec::core_hidden, 1);
    h.write8(sp_core_weakpoint + stage_obj_rec::height, 0x55);
    h.write16(sp_core + stage_obj_rec::height, 0x6666);
    h.write32(gv_scene_models, kModels);
    for (uint32_t k = 0; k < sp_debris_count; ++k) h.write8(sp_debris_frag(k) + sp_debris_rec::active, 1);
    bool class_after_link = false;
    h.stand_in(res_link_body, [&](Host& host) {
        class_after_link = host.read16(sp_core_weakpoint + stage_obj_rec::class_b) != 0xC000;
    }, "link");
    h.set_reg(reg::s0, 0x5050);
    h.set_reg(reg::s1, 0x5151);
    h.set_reg(reg::s2, 0x5252);
    h.call(handover);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::s1), 0x5151u);
    EXPECT_EQ(h.reg(reg::s2), 0x5252u);

    const auto links = h.calls_to(res_link_body);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].a[0], 5u);
    EXPECT_EQ(links[0].a[1], sp_core_weakpoint + stage_obj_rec::body);
    EXPECT_EQ(links[0].a[2], sp_core_weakpoint);
    EXPECT_TRUE(class_after_link);
    using O = stage_obj_rec;
    const uint32_t w = sp_core_weakpoint, c = sp_core;
    EXPECT_EQ(h.read32(w + O::pos_x), 0u);
    EXPECT_EQ(h.read32(w + O::pos_y), static_cast<uint32_t>(-0x3200));
    EXPECT_EQ(h.read32(w + O::pos_z), 0xF28u);
    EXPECT_EQ(h.read16(w + O::radius), 0x100u);
    EXPECT_EQ(h.read16(w + O::height), 0x100u);
    EXPECT_EQ(h.read16(w + O::class_a), 0u);
    EXPECT_EQ(h.read16(w + O::class_b), 0xC000u);
    EXPECT_EQ(get(w + O::facing), (Xyz{0, 0, -0x1000}));
    EXPECT_EQ(h.read32(w + O::word_88), 0u);

    const auto binds = h.calls_to(bind_pack_entry);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].a[0], 7u);
    EXPECT_EQ(binds[0].a[1], c);
    EXPECT_EQ(binds[0].a[2], c + O::anim_table);
    EXPECT_EQ(h.read8(c + O::hits_left), 3u);
    EXPECT_EQ(h.read8(c + O::hits_full), 3u);
    EXPECT_EQ(h.read32(c + O::pos_x), 0u);
    EXPECT_EQ(h.read32(c + O::pos_y), static_cast<uint32_t>(-0x3000));
    EXPECT_EQ(h.read32(c + O::pos_z), 0x10B8u);
    EXPECT_EQ(h.read16(c + O::radius), 0x200u);
    EXPECT_EQ(h.read16(c + O::height), 0x6666u) << "the core's height is not written";
    EXPECT_EQ(get(c + O::facing), (Xyz{0, 0, -0x1000}));
    EXPECT_EQ(get(c + O::anchor_a), (Xyz{0, -0x3200, 0xEB8}));
    EXPECT_EQ(get(c + O::anchor_b), (Xyz{0, -0x3100, 0xEB8}));
    EXPECT_EQ(h.read8(c + O::status), 1u);
    EXPECT_EQ(h.read8(c + O::byte_8d), 0u);
    EXPECT_EQ(h.read32(c + O::word_88), 0u);

    using C = seq_ctl_rec;
    EXPECT_EQ(h.read8(seq_ctl + C::mode), 1u);
    EXPECT_EQ(h.read8(seq_ctl + C::state), 0u);
    EXPECT_EQ(h.read32(seq_ctl + C::anim_table), 0x80170104u);
    EXPECT_EQ(h.read16(seq_ctl + C::anim), 0u);
    EXPECT_EQ(h.read16(seq_ctl + C::anim_frame), 0x33u);
    EXPECT_EQ(h.read8(seq_ctl + C::anim_running), 1u);
    EXPECT_EQ(h.read8(seq_ctl + C::recoil_step), 0u);
    EXPECT_EQ(h.read8(seq_ctl + C::hit_cooldown), 0u);
    EXPECT_EQ(h.read16(seq_ctl + C::timer), 0x5Au);
    EXPECT_EQ(h.read8(seq_ctl + C::flash_timer), 0u);
    EXPECT_EQ(h.read16(seq_ctl + C::frame_tick), 0u);
    EXPECT_EQ(h.read8(seq_ctl + C::cue_sent), 0u);
    EXPECT_EQ(h.read8(seq_ctl + C::core_hidden), 0u);
    EXPECT_EQ(h.read8(seq_ctl + C::hold), 1u) << "the hold is not touched";
    EXPECT_EQ(h.read8(seq_ctl + C::flash_kind), 0x77u);

    EXPECT_EQ(h.calls_to(res_post_event).size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(h.read8(state_of(i)), 1u);
    for (uint32_t k = 0; k < sp_debris_count; ++k) EXPECT_EQ(h.read8(sp_debris_frag(k) + sp_debris_rec::active), 0u);
    const auto seq = h.call_sequence();
    EXPECT_EQ(seq.back(), debris_reset);
}

TEST_F(Breakables, AHandOverWithAnimationZeroKeepsTheAnimationGoing) {
    h.stand_in(bind_pack_entry, [](Host& host) { host.write32(host.reg(reg::a2), 0x80170104); }, "bind");
    h.write16(0x80170104, 0x0033);
    h.write16(seq_ctl + seq_ctl_rec::anim, 0);
    h.write16(seq_ctl + seq_ctl_rec::anim_frame, 0x21);
    h.write8(seq_ctl + seq_ctl_rec::anim_running, 0);
    h.call(handover);
    EXPECT_EQ(h.read16(seq_ctl + seq_ctl_rec::anim_frame), 0x21u);
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::anim_running), 0u);
    EXPECT_EQ(h.read32(seq_ctl + seq_ctl_rec::anim_table), 0x80170104u);
}

}  // namespace
