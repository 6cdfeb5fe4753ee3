// area11's large actor: the hit-timer effects (0x8013F184), the burst of effect calls on odd
// frames that grows as actor_rec.hit_timer falls, run with the emitters area11 carries.
#include <cstdint>
#include <vector>

#include "tests/area11/large_fixture.h"
#include "tests/support/export_checks.h"

using namespace area11test;

namespace {

constexpr uint32_t E = emit_effect7, P = emit_point, A = emit_area;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class HitEffects : public LargeTest {
protected:
    std::vector<uint32_t> emitted() const { return calls_among({E, P, A}); }
};

TEST_F(HitEffects, ExportsTheRoutineWithTheReturnPointOfEachCall) {
    expect_exports(*module, {large_hit_effects, {0x8013F1D4, 0x8013F1DC, 0x8013F1E4, 0x8013F1EC, 0x8013F1F4, 0x8013F20C,
                                                 0x8013F214, 0x8013F21C, 0x8013F234, 0x8013F23C, 0x8013F254}});
    expect_refused_entry(h, large_hit_effects, 0x8013F1D0, large_hit_effects);   // a delay slot
    expect_refused_entry(h, 0x8013F1D4, 0x8013F1CC, 0x8013F1D4);
    expect_refused_entry(h, 0x8013F1D4, large_hit_effects, 0x8013F1D4);
    expect_entries_run({0x8013F1D4, 0x8013F1DC, 0x8013F1E4, 0x8013F1EC, 0x8013F1F4, 0x8013F20C, 0x8013F214, 0x8013F21C,
                        0x8013F234, 0x8013F23C, 0x8013F254});
}

TEST_F(HitEffects, TheLowerTheHitTimerTheBiggerTheBurst) {
    struct Case {
        uint8_t hit_timer;
        std::vector<uint32_t> calls;
    };
    const Case cases[] = {
        {0, {E, E, E, P, P, A}},  {4, {E, E, E, P, P, A}}, {5, {E, E, P, A}}, {9, {E, E, P, A}},
        {10, {E, A}},             {14, {E, A}},            {15, {E}},         {19, {E}},
        {20, {}},                 {255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.hit_timer));
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        h.write32(kFrameCount, 7);
        forget();
        h.set_reg(reg::s0, 0x1234);
        h.call(large_hit_effects, {actor});
        EXPECT_EQ(emitted(), c.calls);
        for (uint32_t pc : {E, P, A})
            for (const CallRecord& call : h.calls_to(pc)) EXPECT_EQ(call.a[0], actor);
        EXPECT_EQ(h.reg(reg::s0), 0x1234u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(HitEffects, EvenFramesAndTheDebrisStateAreQuiet) {
    struct Case {
        uint8_t state;
        uint32_t frame_count;
        bool bursts;
    };
    const Case cases[] = {
        {12, 1, true}, {14, 1, true}, {13, 1, false}, {12, 2, false}, {12, 0x80000001u, true}, {12, 0xFFFFFFFEu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " frame " << c.frame_count);
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::hit_timer, 0);
        h.write32(kFrameCount, c.frame_count);
        forget();
        h.call(large_hit_effects, {actor});
        EXPECT_EQ(emitted().size(), c.bursts ? 6u : 0u);
    }
}

TEST_F(HitEffects, AResumedBurstGoesOnWithoutTestingAgain) {
    // the host re-enters after a call: the rest of that burst, whatever the fields say now
    struct Case {
        uint32_t pc;
        std::vector<uint32_t> rest;
    };
    const Case cases[] = {
        {0x8013F1EC, {P, A}}, {0x8013F1F4, {A}}, {0x8013F20C, {E, P, A}}, {0x8013F234, {A}}, {0x8013F23C, {}},
        {0x8013F254, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        h.write8(actor + actor_rec::state, large_debris);
        h.write8(actor + actor_rec::hit_timer, 20);
        h.write32(kFrameCount, 2);
        resume(c.pc);
        EXPECT_EQ(emitted(), c.rest);
        EXPECT_EQ(h.reg(reg::s0), 0x5A5Au);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
