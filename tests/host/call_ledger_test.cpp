// The calls' ledger on its own: each rule of host/core/call_ledger.h as a row, driven with
// register words written out by hand (a call, the arrivals after it), and the faults it
// reports read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/call_ledger.h"
#include "host/core/record.h"

namespace psxhost {
namespace {

constexpr uint32_t kSentinel = 0xFFFF0000;
constexpr uint32_t kRun = 0x80120D00;        // the test's own routine
constexpr uint32_t kRunSp = 0x801FFF00;
constexpr uint32_t kA = 0x80050000, kB = 0x80050100;
constexpr uint32_t kRa1 = 0x80120D18, kRa2 = 0x80120D30;
constexpr uint32_t kSp1 = 0x801FFEE8, kSp2 = 0x801FFEC0;
constexpr uint32_t kT1 = 0x8000C000, kT2 = 0x8000C0C0;   // two thread contexts

// One event: a call (ra, sp, s0 and the thread at the call), or an arrival at pc with sp and
// s0, as a return (the code just run left for the ra it holds) or not, after the
// register-restore exit or not.
struct Event {
    enum Kind { Call, Arrive } kind;
    uint32_t pc;   // the callee of a call, the pc arrived at
    uint32_t ra, sp, s0, thread;
    bool returning, restored;
};
Event call(uint32_t callee, uint32_t ra, uint32_t sp, uint32_t s0 = 1, uint32_t thread = 0) {
    return {Event::Call, callee, ra, sp, s0, thread, false, false};
}
Event ret(uint32_t pc, uint32_t sp, uint32_t s0 = 1, uint32_t thread = 0) {
    return {Event::Arrive, pc, 0, sp, s0, thread, true, false};
}
Event at(uint32_t pc, uint32_t sp, uint32_t s0 = 1) { return {Event::Arrive, pc, 0, sp, s0, 0, false, false}; }
Event restored(uint32_t pc, uint32_t sp, uint32_t s0) { return {Event::Arrive, pc, 0, sp, s0, 0, true, true}; }

class CallLedgerTest : public testing::Test {
protected:
    Recorded<std::string> faults{"the faults the ledger reported"};
    CallLedger ledger{[this](const std::string& m) { faults.push_back(m); },
                      [](uint32_t pc) {
                          char buf[16];
                          std::snprintf(buf, sizeof buf, "func_%08X", pc);
                          return std::string(buf);
                      }};
    uint32_t gpr[32] = {};

    void set(uint32_t sp, uint32_t s0, uint32_t ra = 0) {
        gpr[29] = sp;
        gpr[16] = s0;
        gpr[31] = ra;
    }
    size_t play(const Event& e) {
        set(e.sp, e.s0, e.ra);
        if (e.kind == Event::Call) {
            EXPECT_TRUE(ledger.open(e.pc, gpr, e.thread, 7, 100));
            return CallLedger::kNoRecord;
        }
        return ledger.arrive(e.pc, kSentinel, gpr, e.thread, e.returning, e.restored);
    }
};

std::string owed(uint32_t callee, uint32_t ra, const char* reg, uint32_t now, uint32_t then) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "func_%08X returned to %08X with %s = %08X; it held %08X at the call", callee, ra,
                  reg, now, then);
    return buf;
}

TEST_F(CallLedgerTest, EachRuleOfAReturn) {
    struct Case {
        const char* rule;
        bool resume;                  // the test's run starts as a resume
        std::vector<Event> events;
        std::vector<std::string> faults;
        size_t open;                  // calls still open after the events
    };
    const Case cases[] = {
        {"a call returns to its ra with its sp, its registers as they were", false,
         {call(kA, kRa1, kSp1), ret(kRa1, kSp1)}, {}, 0},
        {"a callee that hands back another s0", false,
         {call(kA, kRa1, kSp1, 1), ret(kRa1, kSp1, 2)}, {owed(kA, kRa1, "s0", 2, 1)}, 0},
        {"a callee that returns to its ra with another sp", false,
         {call(kA, kRa1, kSp1), ret(kRa1, kSp1 - 8)}, {owed(kA, kRa1, "sp", kSp1 - 8, kSp1)}, 0},
        {"a block resumed at the ra with another sp is no return", false,
         {call(kA, kRa1, kSp1), at(kRa1, kSp1 - 8)}, {}, 1},
        {"a return with another sp to an outer call's ra is not the inner call's", false,
         {call(kA, kRa1, kSp1), call(kB, kRa2, kSp2), ret(kRa1, kSp2 - 8)}, {}, 2},
        {"the innermost open call is the running thread's", false,
         {call(kA, kRa1, kSp1, 1, kT1), call(kB, kRa2, kSp2, 1, kT2), ret(kRa1, kSp1 - 8, 1, kT1)},
         {owed(kA, kRa1, "sp", kSp1 - 8, kSp1)}, 1},
        {"older calls of the same ra and sp close with the latest, each owed", false,
         {call(kA, kRa1, kSp1, 1), call(kB, kRa1, kSp1, 1), ret(kRa1, kSp1, 3)},
         {owed(kB, kRa1, "s0", 3, 1), owed(kA, kRa1, "s0", 3, 1)}, 0},
        {"the register-restore exit's return is owed nothing", false,
         {call(kA, kRa1, kSp1, 1), restored(kRa1, kSp1, 9)}, {}, 0},
        {"a run from a plain entry owes its sp at the sentinel", false,
         {ret(kSentinel, kRunSp - 24)}, {owed(kRun, kSentinel, "sp", kRunSp - 24, kRunSp)}, 0},
        {"a run from a plain entry owes its s0 at the sentinel", false,
         {ret(kSentinel, kRunSp, 7)}, {owed(kRun, kSentinel, "s0", 7, 1)}, 0},
        {"a run from a plain entry that hands everything back", false, {ret(kSentinel, kRunSp)}, {}, 0},
        {"a resumed run owes nothing", true, {ret(kSentinel, kRunSp - 24, 7)}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        faults.clear();
        ledger.begin_run(kRun, c.resume);
        set(kRunSp, 1);
        ledger.run_begins(gpr);
        for (const Event& e : c.events) play(e);
        ASSERT_EQ(faults.size(), c.faults.size()) << testing::PrintToString(faults);
        for (size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << faults[i];
        EXPECT_EQ(ledger.open_count(), c.open);
    }
}

// A return hands back the trace entry of the call it closes; the entries of calls made before
// the trace was cleared are gone; the stand-in's look-up finds the call its module recorded.
TEST_F(CallLedgerTest, ReturnsNameTheirTraceEntry) {
    ledger.begin_run(kRun, false);
    play(call(kA, kRa1, kSp1));
    EXPECT_TRUE(ledger.recorded(kA, kRa1, kSp1));
    EXPECT_FALSE(ledger.recorded(kB, kRa1, kSp1));
    EXPECT_EQ(play(ret(kRa1, kSp1)), 7u);
    play(call(kA, kRa1, kSp1));
    ledger.forget_records();
    EXPECT_FALSE(ledger.recorded(kA, kRa1, kSp1));
    EXPECT_EQ(play(ret(kRa1, kSp1)), CallLedger::kNoRecord);
    EXPECT_TRUE(faults.empty());
}

// Calls dropped without a return: those of an exception (from its mark on), every one at a new
// run and at a run the test ends inside guest code, which owes nothing.
TEST_F(CallLedgerTest, DroppedCallsOweNothing) {
    ledger.begin_run(kRun, false);
    set(kRunSp, 1);
    ledger.run_begins(gpr);
    play(call(kA, kRa1, kSp1));
    const uint64_t mark = ledger.mark();
    play(call(kB, kRa2, kSp2));
    play(call(kB, kRa2, kSp2 - 32));
    ledger.drop_from(mark);
    EXPECT_EQ(ledger.open_count(), 1u);
    EXPECT_EQ(play(ret(kRa2, kSp2)), CallLedger::kNoRecord) << "dropped";
    EXPECT_EQ(play(ret(kRa1, kSp1)), 7u) << "kept";

    play(call(kA, kRa1, kSp1));
    ledger.end_run();
    EXPECT_EQ(ledger.open_count(), 0u);
    play(ret(kSentinel, kRunSp - 40, 5));
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);

    play(call(kA, kRa1, kSp1));
    ledger.begin_run(kRun, false);
    EXPECT_EQ(ledger.open_count(), 0u);
}

// A routine named as handing other words back in a register is not held to it; the others
// it still owes.
TEST_F(CallLedgerTest, ARoutineThatChangesARegisterByDesign) {
    ledger.may_change(kA, 1u << 28);   // gp
    ledger.begin_run(kRun, false);
    set(kSp1, 1, kRa1);
    gpr[28] = 0x80010000;
    ledger.open(kA, gpr, 0, 7, 100);
    gpr[28] = 0x80020000;
    gpr[16] = 2;
    ledger.arrive(kRa1, kSentinel, gpr, 0, true, false);
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind(owed(kA, kRa1, "s0", 2, 1), 0), 0u) << faults[0];
}

TEST_F(CallLedgerTest, OpenCallsStopAtTheLimit) {
    ledger.begin_run(kRun, false);
    set(kSp1, 1, kRa1);
    for (uint32_t i = 0; i < 3; ++i) {
        gpr[29] = kSp1 - 8 * i;
        EXPECT_TRUE(ledger.open(kA, gpr, 0, i, 3));
    }
    gpr[29] = kSp1 - 24;
    EXPECT_FALSE(ledger.open(kA, gpr, 0, 3, 3));
    EXPECT_EQ(ledger.open_count(), 3u);
}

// An exit by its target and ra: a return, a call (ra set, or a call again from the same site
// into other code or the routine's own start), or a jump (ra as it came and not the routine's:
// a tail jump or a jump into another owner's stretch; an exit to the routine's own blocks).
TEST(CallLedgerExits, ByTargetAndReturnAddress) {
    constexpr uint32_t kOwn = 0x80120000, kOther = 0x80130000;   // routine starts
    // The routine at kOwn covers 0x80120000..0x8012FFFF; everything else is kOther's.
    const auto owner = [](uint32_t pc) { return pc >= kOwn && pc < kOther ? kOwn : kOther; };
    using Exit = CallLedger::Exit;
    struct Case {
        const char* what;
        uint32_t target, ra_in, ra_out;
        Exit kind;
    };
    const Case cases[] = {
        {"to the ra it leaves with", 0x80130040, 0x80130040, 0x80130040, Exit::Return},
        {"ra set by a jal", 0x80130000, 0x80130040, 0x80120018, Exit::Call},
        {"ra set, into its own start", kOwn, 0x80130040, 0x80120018, Exit::Call},
        {"again from the same site, into other code", 0x80130000, 0x80120018, 0x80120018, Exit::Call},
        {"again from the same site, into its own start", kOwn, 0x80120018, 0x80120018, Exit::Call},
        {"from its own return point into its own block", 0x80120100, 0x80120018, 0x80120018, Exit::Jump},
        // A tail jump, or a stretch of another routine's code jumping back into it: ra is that
        // routine's own.
        {"into other code with ra as it came, not the routine's", 0x80134000, 0x80130040, 0x80130040, Exit::Jump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CallLedger::exit_kind(c.target, c.ra_in, c.ra_out, kOwn + 0x10, owner), c.kind);
    }
}

}  // namespace
}  // namespace psxhost
