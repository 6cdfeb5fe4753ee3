// The pursuer's acceleration trace: the sign routine, the trace update over single calls
// and over runs of frames, and the counter decay with a bound, which area02 and area06
// carry from one source (one table over both, each module loaded alone).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area02/pursuer_fixture.h"

using namespace psxhost;

namespace area02test {
namespace {

class PursuerSign : public PursuerTest {};

TEST_F(PursuerSign, OneZeroOrMinusOne) {
    struct Case {
        int32_t n;
        int32_t sign;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {-1, -1}, {0x7FFFFFFF, 1}, {static_cast<int32_t>(0x80000000), -1}, {380, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(static_cast<int32_t>(h.call(pursuer_sign, {static_cast<uint32_t>(c.n)})), c.sign);
    }
}

class PursuerTrace : public PursuerTest {
protected:
    int16_t trace() { return get16(actor + actor_rec::work_d4); }
};

// One call: 20 x the sign of speed - kept speed (signed halfwords) added, then 5 toward 0
// and the bound 380; the frame's speed is kept.
TEST_F(PursuerTrace, OneFrameAddsTwentyByTheSpeedChangeThenDecays) {
    struct Case {
        int16_t speed, kept, trace;
        int16_t after;
    };
    const Case cases[] = {
        {0, 0, 0, 0},           {10, 10, 20, 15},        {1, 0, 0, 15},         {0, 1, 0, -15},
        {0, -1, 0, 15},         {5, 4, 380, 380},        {4, 5, -380, -380},    {5, 4, 365, 380},
        {4, 5, -365, -380},     {0x7FFF, -0x8000, 0, 15}, {-0x8000, 0x7FFF, 0, -15}, {7, 7, 3, -2},
        {7, 7, -2, 3},          {7, 7, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.kept << " " << c.trace);
        set16(actor + actor_rec::speed, c.speed);
        set16(actor + actor_rec::wait, c.kept);
        set16(actor + actor_rec::work_d4, c.trace);
        set16(actor + actor_rec::work_d4 + 2, 0x1234);
        h.call(pursuer_trace, {actor});
        EXPECT_EQ(trace(), c.after);
        EXPECT_EQ(get16(actor + actor_rec::wait), c.speed);
        EXPECT_EQ(get16(actor + actor_rec::speed), c.speed);
        EXPECT_EQ(h.read16(actor + actor_rec::work_d4 + 2), 0x1234u) << "the second work halfword is not touched";
    }
}

// Runs of frames: constant speed decays the trace to 0 and keeps it there; a rise every
// frame levels off at 380, a fall every frame at -380.
TEST_F(PursuerTrace, RunsOfFramesLevelOffAtTheBound) {
    struct Run {
        const char* name;
        int16_t trace;
        int16_t speed_step;
        std::vector<int16_t> first;   // the trace after the first frames
        int16_t settled;              // after 40 frames
    };
    const Run runs[] = {
        {"constant", 40, 0, {35, 30, 25, 20, 15, 10, 5, 0, 0}, 0},
        {"rising", 0, 3, {15, 30, 45, 60}, 380},
        {"falling", 0, -3, {-15, -30, -45, -60}, -380},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        set16(actor + actor_rec::speed, 100);
        set16(actor + actor_rec::wait, 100);
        set16(actor + actor_rec::work_d4, run.trace);
        psxhost::Recorded<int16_t> seen{"the traces after each call"};
        for (int frame = 0; frame < 40; ++frame) {
            set16(actor + actor_rec::speed, get16(actor + actor_rec::speed) + run.speed_step);
            h.call(pursuer_trace, {actor});
            seen.push_back(trace());
        }
        EXPECT_EQ(std::vector<int16_t>(seen.begin(), seen.begin() + static_cast<long>(run.first.size())), run.first);
        EXPECT_EQ(seen.back(), run.settled);
        EXPECT_EQ(seen[seen.size() - 2], run.settled);
    }
}

TEST_F(PursuerTrace, KeepsS0AndCallsSignThenDecay) {
    h.set_reg(reg::s0, 0x4242);
    h.call(pursuer_trace, {actor});
    EXPECT_EQ(h.reg(reg::s0), 0x4242u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{pursuer_sign, pursuer_trace_decay}));
    const auto decay = h.calls_to(pursuer_trace_decay);
    EXPECT_EQ(decay[0].arg(0), actor + actor_rec::work_d4);
    EXPECT_EQ(decay[0].arg(1), 380u);
}

// ---- the counter decay with a bound, in every module that carries it ----
struct DecayCarrier {
    const char* module;
    uint32_t routine;
};
const DecayCarrier kDecayCarriers[] = {{"area02", pursuer_trace_decay}, {"area06", 0x8013FA60}};

class CounterDecay : public HostTest, public testing::WithParamInterface<DecayCarrier> {
protected:
    void SetUp() override { h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so"); }
};

// v0: 1 when the bound was applied, 0 when not, 5 for a counter of 0 (nothing stored).
TEST_P(CounterDecay, FiveTowardZeroThenTheBound) {
    constexpr uint32_t kCounter = 0x80100002;
    struct Case {
        int16_t value;
        int32_t bound;
        int16_t after;
        uint32_t v0;
        size_t stores;
    };
    const Case cases[] = {
        {0, 380, 0, 5, 0},         {5, 380, 0, 0, 1},          {-5, 380, 0, 0, 1},
        {3, 380, -2, 0, 1},        {-2, 380, 3, 0, 1},         {1, 380, -4, 0, 1},
        {385, 380, 380, 0, 1},     {386, 380, 380, 1, 2},      {-385, 380, -380, 0, 1},
        {-386, 380, -380, 1, 2},   {0x7FFF, 380, 380, 1, 2},   {-0x8000, 380, -380, 1, 2},
        {100, 0, 0, 1, 2},         {-100, 0, 0, 1, 2},         {5, 0, 0, 0, 1},
        {-0x7FFE, 0x7FFF, -0x7FF9, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " bound " << c.bound);
        h.write16(kCounter, static_cast<uint16_t>(c.value));
        h.write16(kCounter + 2, 0xBEEF);
        h.clear_records();
        EXPECT_EQ(h.call(GetParam().routine, {kCounter, static_cast<uint32_t>(c.bound)}), c.v0);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kCounter)), c.after);
        EXPECT_EQ(h.writes_in(kCounter, kCounter + 2).size(), c.stores);
        EXPECT_EQ(h.read16(kCounter + 2), 0xBEEFu);
        EXPECT_TRUE(h.calls().empty()) << "a leaf";
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, CounterDecay, testing::ValuesIn(kDecayCarriers),
                         [](const testing::TestParamInfo<DecayCarrier>& info) { return std::string(info.param.module); });

}  // namespace
}  // namespace area02test
