// The pop-up turret's rise sequence and its home-point effects (area02 0x8013FEE8 and
// 0x8013FE00), called directly as the update routine calls them in state 2: the rise in each
// carrier loaded alone (area12's copy 0x1928 bytes lower calling its home-point effects,
// which stay guest code there and which the host stands in for), the effects in area02.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area02/turret_fixture.h"
#include "tests/support/export_checks.h"

namespace turrettest {
namespace {

class RiseTest : public TurretTest {
protected:
    uint32_t clock() { return h.read16(carrier.models + model_rec::anim_frame); }
    void set_clock(uint16_t v) { h.write16(carrier.models + model_rec::anim_frame, v); }
    uint32_t phase(uint32_t a) { return h.read8(a + actor_rec::timer); }
    // A lowered turret at (1000, 5000, -2000) with its home point at (10, -20, 30).
    uint32_t rising() {
        uint32_t a = turret(2, 1);
        set_pos(a, 1000, 5000, -2000);
        h.write16(a + actor_rec::home, 10);
        h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(-20));
        h.write16(a + actor_rec::home + 4, 30);
        return a;
    }
};

class HomeEffects : public RiseTest {
protected:
    void SetUp() override { load(kArea02); }
};

class TurretRise : public RiseTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override { load(GetParam()); }
};

std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }
INSTANTIATE_TEST_SUITE_P(Carriers, TurretRise, testing::ValuesIn(kCarriers), carrier_name);

TEST_F(HomeEffects, OnlyOnFramesWithBothLowBitsClear) {
    struct Case {
        uint32_t frame_count;
        uint32_t variant;
        std::vector<uint32_t> defs;   // the definitions emitted, in order
    };
    const Case cases[] = {
        {0, 0, {0x80144418, 0x8014446C}}, {4, 1, {0x801444C0, 0x80144514}}, {0xFFFFFFFC, 1, {0x801444C0, 0x80144514}},
        {1, 0, {}},  {2, 1, {}},  {3, 0, {}},  {0xFFFFFFFF, 1, {}},
    };
    uint32_t a = rising();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame_count << " variant " << c.variant);
        svc->stage->calls.clear();
        h.clear_records();
        h.write32(kFrameCount, c.frame_count);
        h.call(turret_home_effects, {a, c.variant});
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), c.defs.size());
        for (size_t i = 0; i < emits.size(); ++i) {
            EXPECT_EQ(emits[i].args[1], c.defs[i]);
            EXPECT_EQ(emits[i].args[2], 1u) << "count 1";
            EXPECT_EQ(emits[i].args[3], 0u);
            EXPECT_EQ(emits[i].args[4], 0u) << "the stack word";
            ASSERT_FALSE(emits[i].points.empty());
            EXPECT_EQ(emits[i].points[0], (StageService::Point{10, -20, 30})) << "the home point";
            EXPECT_EQ(h.read16(emits[i].args[0] + 6), 0u) << "the point's fourth halfword";
        }
        if (c.defs.empty()) {
            EXPECT_TRUE(h.calls_to(res_memset).empty());
            for (const WriteRecord& w : h.writes())
                EXPECT_TRUE(w.norm >= kDefaultStackTop - 64 && w.norm < kDefaultStackTop) << hex8(w.addr);
        }
    }
}

// The whole course from a cleared phase and clock, one call a frame, every frame a multiple
// of 4: the looping sound twice, each stop dropping its handle, the climb of 104, and the
// answer 1 from the first call that finds the clock at 55.
TEST_P(TurretRise, CourseOfASequence) {
    uint32_t a = rising();
    struct Step {
        unsigned call;
        uint32_t clock, phase, v0;
        int32_t y;
    };
    const Step steps[] = {
        {1, 1, 0, 0, 5000},   {19, 19, 0, 0, 5000}, {20, 20, 0, 0, 5000}, {24, 24, 0, 0, 5000},
        {38, 38, 0, 0, 5000}, {39, 39, 1, 0, 5000}, {40, 39, 1, 0, 4992}, {51, 39, 1, 0, 4904},
        {52, 39, 2, 0, 4896}, {53, 40, 2, 0, 4896}, {67, 54, 2, 0, 4896}, {68, 55, 2, 0, 4896},
        {69, 55, 2, 1, 4896}, {70, 55, 2, 1, 4896},
    };
    unsigned call = 0;
    psxhost::Recorded<uint32_t> variants{"the variants handed to the home effects"};
    for (const Step& s : steps) {
        uint32_t v0 = 0;
        while (call < s.call) {
            h.write32(kFrameCount, 4 * call);
            h.clear_records();
            v0 = h.call(at(turret_rise_step), {a});
            ++call;
            for (const CallRecord& c : h.calls_to(at(turret_home_effects))) variants.push_back(c.arg(1));
        }
        SCOPED_TRACE(testing::Message() << "call " << s.call);
        EXPECT_EQ(clock(), s.clock);
        EXPECT_EQ(phase(a), s.phase);
        EXPECT_EQ(v0, s.v0);
        EXPECT_EQ(pos_y(a), s.y);
    }
    const auto starts = svc->of(res_start_loop_sound);
    ASSERT_EQ(starts.size(), 2u) << "at clock 1 and at clock 39";
    for (const auto& c : starts) {
        EXPECT_EQ(c.args[0], 0x70AEu);
        EXPECT_EQ(c.args[1], 0x1000u);
        EXPECT_EQ(c.args[2], a + actor_rec::pos);
    }
    const auto stops = svc->of(res_stop_loop_sound);
    ASSERT_EQ(stops.size(), 2u) << "at clock 24 and when the countdown has run out";
    EXPECT_EQ(stops[0].args[0], 1u);
    EXPECT_EQ(stops[1].args[0], 2u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x5C})) << "no 0x5E: phase 2 starts at clock 39";
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 10u);
    ASSERT_EQ(svc->of(res_apply_actor_param).size(), 1u);
    const auto timers = svc->of(res_run_actor_timer);
    ASSERT_EQ(timers.size(), 14u) << "armed once, stepped 13 times";
    EXPECT_EQ(timers[0].args[1], 13u);
    // variant 0 while the clock is below 20 after its step, then 1 (phase 1 too)
    ASSERT_EQ(variants.size(), 52u);
    for (size_t i = 0; i < variants.size(); ++i) EXPECT_EQ(variants[i], i < 19 ? 0u : 1u) << "call " << i + 1;
}

// Each stop of the looping sound leaves -1 in actor_rec.sound, so that the lowering (which
// stops any handle it finds there) stops no handle the sound system has handed on since.
TEST_P(TurretRise, EachStopDropsTheHandle) {
    struct Case {
        uint32_t phase;
        uint16_t clock;
        uint8_t countdown;   // actor_rec.hit_count before a phase-1 step
        uint8_t handle;
    };
    const Case cases[] = {{0, 23, 0, 1}, {1, 39, 1, 2}, {1, 39, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " countdown " << int(c.countdown));
        uint32_t a = rising();
        h.write8(a + actor_rec::timer, static_cast<uint8_t>(c.phase));
        h.write8(a + actor_rec::hit_count, c.countdown);
        h.write8(a + actor_rec::sound, c.handle);
        set_clock(c.clock);
        svc->calls.clear();
        h.call(at(turret_rise_step), {a});
        const bool stopped = !svc->of(res_stop_loop_sound).empty();
        EXPECT_EQ(stopped, c.countdown != 2);
        if (stopped) {
            EXPECT_EQ(svc->of(res_stop_loop_sound)[0].args[0], c.handle);
            EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu);
        } else {
            EXPECT_EQ(h.read8(a + actor_rec::sound), c.handle) << "a running sound keeps its handle";
        }
    }
}

TEST_P(TurretRise, PhasesAndTheirEdges) {
    struct Case {
        const char* what;
        uint8_t phase;
        uint16_t clock_before;
        uint32_t v0;
        uint32_t clock_after, phase_after;
        std::vector<uint32_t> sounds;
        size_t loop_starts;
    };
    const Case cases[] = {
        {"phase 3 does nothing", 3, 30, 0, 30, 3, {}, 0},
        {"phase 255 does nothing", 255, 30, 0, 30, 255, {}, 0},
        {"clock 1 starts the sound", 0, 0, 0, 1, 0, {}, 1},
        {"clock 24 stops it", 0, 23, 0, 24, 0, {0x5C}, 0},
        {"clock 25", 0, 24, 0, 25, 0, {}, 0},
        {"clock 39 starts the climb", 0, 38, 0, 39, 1, {}, 1},
        {"phase 2 at 23 cues 0x5E", 2, 23, 0, 24, 2, {0x5E}, 0},
        {"phase 2 at 54 steps to 55", 2, 54, 0, 55, 2, {}, 0},
        {"phase 2 at 55 is done", 2, 55, 1, 55, 2, {}, 0},
        {"phase 2 at 0xFFFF is done", 2, 0xFFFF, 1, 0xFFFF, 2, {}, 0},
        {"phase 0 at 0xFFFF wraps to 0", 0, 0xFFFF, 0, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t a = rising();
        h.write8(a + actor_rec::timer, c.phase);
        set_clock(c.clock_before);
        h.write32(kFrameCount, 1);   // no effects
        svc->calls.clear();
        h.clear_records();
        EXPECT_EQ(h.call(at(turret_rise_step), {a}), c.v0);
        EXPECT_EQ(clock(), c.clock_after);
        EXPECT_EQ(phase(a), c.phase_after);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(svc->of(res_start_loop_sound).size(), c.loop_starts);
        if (c.phase > 2) {
            EXPECT_TRUE(svc->calls.empty());
            EXPECT_TRUE(h.calls_to(at(turret_home_effects)).empty());
            EXPECT_TRUE(h.writes_in(a, a + actor_rec::size).empty());
        }
    }
}

TEST_P(TurretRise, ClimbLowersYByEightAlsoOnTheLastStep) {
    uint32_t a = rising();
    h.write8(a + actor_rec::timer, 1);
    h.write8(a + actor_rec::hit_count, 1);
    set_pos(a, 0, -7, 0);
    h.call(at(turret_rise_step), {a});
    EXPECT_EQ(pos_y(a), -15);
    EXPECT_EQ(phase(a), 2u);
    ASSERT_EQ(h.calls_to(at(turret_home_effects)).size(), 1u);
    EXPECT_EQ(h.calls_to(at(turret_home_effects))[0].arg(1), 1u);
}

TEST_F(HomeEffects, Exports) {
    expect_exports(*h.modules().back(), {turret_home_effects, {0x8013FE40, 0x8013FEB0, 0x8013FECC}});
}

// area12 exports no home-point effects: the rise reaches the guest code at 0x8013E4D8.
TEST_P(TurretRise, Exports) {
    const Module& m = *h.modules().back();
    std::vector<uint32_t> wrappers = {0x8013FF64, 0x8013FF84, 0x8013FF90, 0x8013FFB8, 0x8013FFEC, 0x8013FFF8,
                                      0x80140004, 0x80140018, 0x80140030, 0x80140044, 0x8014008C};
    for (uint32_t& w : wrappers) w = at(w);
    expect_exports(m, {at(turret_rise_step), wrappers});
    EXPECT_EQ(h.export_at(at(turret_home_effects)) != nullptr, carrier.shift == 0);
}

}  // namespace
}  // namespace turrettest
