// The tick-busy word's accessor and the wait for an idle tick.
#include <gtest/gtest.h>

#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kPolls = 564481;   // s0 from 0 to 0x89D00

class SoundTickBusy : public SoundHost {};

TEST_F(SoundTickBusy, ExportsBothRoutinesAsPlainEntries) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_snd_tick_mode, {}});
    expect_exports(m, {rg_snd_wait_idle_tick, {}});
    expect_refused_entry(h, rg_snd_tick_mode, 0x80126E44, rg_snd_tick_mode);
    expect_refused_entry(h, rg_snd_wait_idle_tick, 0x80126E80, rg_snd_wait_idle_tick);
}

// Values below 2 (signed) are stored; every call answers the word after that.
TEST_F(SoundTickBusy, AccessorStoresValuesBelowTwoAndAnswersTheWord) {
    struct Case {
        uint32_t before, a0, after;
    };
    const Case cases[] = {
        {7, 0, 0}, {7, 1, 1}, {7, 2, 7}, {0, 2, 0}, {1, 3, 1},
        {5, 0xFFFFFFFF, 0xFFFFFFFF},   // -1: below 2 as a signed number
        {5, 0x80000000, 0x80000000},   // the most negative
        {5, 0x7FFFFFFF, 5},            // the largest positive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.before << " " << c.a0);
        h.write32(gv_snd_tick_mode, c.before);
        EXPECT_EQ(h.call(rg_snd_tick_mode, {c.a0}), c.after);
        EXPECT_EQ(h.read32(gv_snd_tick_mode), c.after);
    }
}

TEST_F(SoundTickBusy, WaitReturnsZeroAtTheFirstIdlePoll) {
    h.write32(gv_snd_tick_mode, 0);
    h.set_reg(reg::s0, 0x1111);
    h.set_reg(reg::s1, 0x2222);
    EXPECT_EQ(h.call(rg_snd_wait_idle_tick), 0u);
    expect_calls(h.calls_to(rg_snd_tick_mode), {{rg_snd_tick_mode, {2}}});
    EXPECT_EQ(h.calls_to(rg_snd_tick_mode)[0].ra, 0x80126E84u);
    EXPECT_EQ(h.reg(reg::s0), 0x1111u);
    EXPECT_EQ(h.reg(reg::s1), 0x2222u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A tick that ends during the wait (its last call writes 0, here at a device event) is seen
// at the next poll.
TEST_F(SoundTickBusy, WaitReturnsZeroOnceTheTickHasEnded) {
    h.write32(gv_snd_tick_mode, 1);
    h.schedule(h.cycles() + 3000, [this] { h.write32(gv_snd_tick_mode, 0); });
    EXPECT_EQ(h.call(rg_snd_wait_idle_tick), 0u);
    const size_t polls = h.calls_to(rg_snd_tick_mode).size();
    EXPECT_GT(polls, 1u);
    EXPECT_LT(polls, kPolls);
}

TEST_F(SoundTickBusy, WaitGivesUpAfterItsLastPoll) {
    h.write32(gv_snd_tick_mode, 1);
    h.set_step_limit(20000000);
    h.log_writes(false);
    EXPECT_EQ(h.call(rg_snd_wait_idle_tick), 1u);
    EXPECT_EQ(h.calls_to(rg_snd_tick_mode).size(), kPolls);
    EXPECT_EQ(h.read32(gv_snd_tick_mode), 1u);
}

// The wait's bound poll by poll: the accessor's answer (a stand-in here, counting the
// polls) reads 0 first at poll `idle_at`. The last poll still made is 564481 (idle there:
// 0); a tick still running then is given up with 1, poll 564482 never made.
TEST_F(SoundTickBusy, WaitsForAtMostItsLastPoll) {
    struct Case {
        uint32_t idle_at, result, polls;
    };
    const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {kPolls, 0, kPolls}, {kPolls + 1, 1, kPolls}};
    h.set_step_limit(20000000);
    h.log_writes(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "idle at poll " << c.idle_at);
        uint32_t polls = 0;
        h.stand_in(rg_snd_tick_mode, [&](Host& host) { host.ret(++polls < c.idle_at ? 1 : 0); }, "tick_mode");
        EXPECT_EQ(h.call(rg_snd_wait_idle_tick), c.result);
        EXPECT_EQ(polls, c.polls);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
