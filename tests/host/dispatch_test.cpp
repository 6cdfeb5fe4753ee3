// Loading modules and running guest code by pc: the order of stand-in, export and owner,
// resuming a routine after a guest call or a time-slice stop, the failures of a run, and
// the call trace and the call counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";

class DispatchTest : public HostTest {
protected:
    void SetUp() override { h.load(kScheme); }
};

bool contains(const std::vector<uint32_t>& v, uint32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(ModuleLoad, ExportsAreToldApartByTheEntryProbe) {
    Host h;
    const Module& m = h.load(kScheme);
    EXPECT_TRUE(contains(m.plain, 0x80120000));
    EXPECT_TRUE(contains(m.plain, 0x80120100));
    EXPECT_TRUE(contains(m.plain, 0x80136D58));
    EXPECT_TRUE(contains(m.wrappers, 0x80120110));
    EXPECT_TRUE(contains(m.wrappers, 0x80136D68));
    EXPECT_FALSE(contains(m.plain, 0x80120110));
    EXPECT_FALSE(contains(m.wrappers, 0x80120100));
    EXPECT_TRUE(std::is_sorted(m.plain.begin(), m.plain.end()));
    // Owners: the greatest plain routine at or below the pc.
    EXPECT_EQ(h.owner_of(0x80120110), 0x80120100u);
    EXPECT_EQ(h.owner_of(0x80120030), 0x80120000u);
    EXPECT_EQ(h.owner_of(0x80120000), 0x80120000u);
    EXPECT_EQ(h.owner_of(0x80050000), 0u);
    EXPECT_TRUE(h.faults().empty());
}

TEST(ModuleLoad, FailuresNameTheReason) {
    Host h;
    try {
        h.load(PSX_BAD_ABI_MODULE);
        FAIL() << "a module of ABI version 21 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ABI version 21"), std::string::npos) << e.what();
    }
    try {
        h.load(PSX_TEST_MODULE_DIR "/no_such_module.so");
        FAIL() << "a missing module was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot load module"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(h.modules().empty());
}

TEST(ModuleLoad, EverySlotOfTheHostTableIsSet) {
    const psx_host_callbacks t = Host::default_callbacks();
    const auto* slots = reinterpret_cast<void* const*>(&t);
    for (unsigned i = 0; i < PSX_HOST_SLOTS; ++i) {
        if (i >= 9 && i <= 11) continue;  // data slots: set per host
        EXPECT_NE(slots[i], nullptr) << "slot " << i;
    }
    Host h;
    EXPECT_NE(h.callbacks().call_bail_p, nullptr);
    EXPECT_NE(h.callbacks().bail_first_p, nullptr);
    EXPECT_NE(h.callbacks().bail_resolved_p, nullptr);
}

// What runs for a pc: a stand-in beats a module export, an export beats the owner, and
// the owner is entered with ctx.pc = the pc (no trace hook call for a resumed block).
TEST_F(DispatchTest, StandInBeatsExportBeatsOwner) {
    struct Case {
        const char* what;
        uint32_t pc;
        bool stand_in;
        uint32_t v0_before;
        uint32_t result;
        std::vector<uint32_t> entries;
    };
    const Case cases[] = {
        {"stand-in at an export", 0x80120200, true, 0, 77, {}},
        {"export (plain routine)", 0x80120200, false, 0, 3, {0x80120200}},
        {"owner resumes a block start", 0x8012020C, false, 1, 3, {}},
        {"export (wrapper) over the owner", 0x80120110, false, 0, 0, {0x80120110}},
    };
    // The wrapper 0x80120110 returns through the frame that 0x80120100 would have built.
    const uint32_t sp = kDefaultStackTop - 24;
    h.set_stack_top(sp);
    h.write32(sp + 16, kReturnSentinel);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h.clear_records();
        if (k.stand_in) h.stand_in_value(k.pc, 77);
        h.set_reg(reg::v0, k.v0_before);
        EXPECT_EQ(h.call(k.pc, {3}), k.result);
        EXPECT_EQ(h.entries(), k.entries);
        EXPECT_TRUE(h.finished());
        h.remove_stand_in(k.pc);
    }
}

TEST_F(DispatchTest, ResumeAfterACallGoesThroughTheWrapperOrTheOwner) {
    h.stand_in_value(0x80050000, 41);
    h.stand_in_value(0x80050100, 0);
    // No wrapper at the return point 0x80120030: the plain routine resumes it, untraced.
    EXPECT_EQ(h.call(0x80120000), 42u);
    EXPECT_EQ(h.entries(), std::vector<uint32_t>{0x80120000});
    // The return point 0x80120110 has a wrapper: it is entered with pc 0 and traced.
    h.clear_records();
    h.call(0x80120100);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x80120100, 0x80120110}));
}

TEST_F(DispatchTest, TimeSliceStopsAreResumedAtTheBlock) {
    h.log_slots(true);
    h.stop_at_block(0x8012020C);  // once
    EXPECT_EQ(h.call(0x80120200, {4}), 4u);
    EXPECT_EQ(h.entries(), std::vector<uint32_t>{0x80120200});
    // Four passes of the loop block, one more call for the stop.
    const std::string log = h.slot_log_text({"slice_block"});
    size_t n = 0;
    for (size_t at = log.find("slice_block(8012020C"); at != std::string::npos; at = log.find("slice_block(8012020C", at + 1)) ++n;
    EXPECT_EQ(n, 5u) << log;

    h.clear_slot_log();
    h.stop_at_block(0x8012020C, true);  // at every arrival
    EXPECT_EQ(h.call(0x80120200, {4}), 4u);
    const std::string log2 = h.slot_log_text({"slice_block"});
    n = 0;
    for (size_t at = log2.find("slice_block(8012020C"); at != std::string::npos; at = log2.find("slice_block(8012020C", at + 1)) ++n;
    EXPECT_EQ(n, 8u) << log2;

    // A stop before the first block of a plain entry: resumed through the routine's own
    // export, which is a plain entry again (traced twice).
    h.clear_records();
    h.stop_at_block(0x80120200);
    EXPECT_EQ(h.call(0x80120200, {2}), 2u);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x80120200, 0x80120200}));
}

TEST_F(DispatchTest, SlotCallsOfAOneBlockRoutineInOrder) {
    h.log_slots(true);
    h.call(0x80120500, {kReturnSentinel});  // jr a0; nop
    EXPECT_EQ(h.slot_log_text(),
              "trace_call_entry(80120500), slice_block(80120500,2,0), icache_fetch(80120500), add_cycles(2), "
              "check_interrupts_at(FFFF0000)");
}

TEST_F(DispatchTest, UnknownPcStopsTheRunNamingPcAndCaller) {
    struct Case {
        const char* what;
        uint32_t pc;
        const char* message;
    };
    const Case cases[] = {
        {"called by the test", 0x80050000, "no code for pc 80050000"},
        {"called by a routine", 0x80120000, "no code for pc 80050000"},
        {"jumped to from a routine", 0x80120500, "no code for pc 00000123"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto faults = faults_of([&] { h.call(k.pc, {0x123}); });
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(k.message), std::string::npos) << faults[0];
        EXPECT_TRUE(h.stopped());
        EXPECT_EQ(h.run(), Outcome::Stopped);
    }
    // The caller's return address is named.
    auto faults = faults_of([&] { h.call(0x80120000); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("ra 80120030"), std::string::npos) << faults[0];
}

TEST_F(DispatchTest, BadEntryFailsUnlessExpected) {
    // 0x80120204 lies inside the first block of 0x80120200: its owner refuses it.
    auto faults = faults_of([&] { h.call(0x80120204); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("refused pc 80120204"), std::string::npos) << faults[0];
    EXPECT_TRUE(h.stopped());

    h.expect_bad_entries(true);
    h.call(0x80120204);
    EXPECT_TRUE(h.stopped());
    ASSERT_EQ(h.bad_entries().size(), 2u);
    EXPECT_EQ(h.bad_entries()[1].expected, 0x80120200u);
    EXPECT_EQ(h.bad_entries()[1].received, 0x80120204u);
}

TEST_F(DispatchTest, AStandInCannotRunGuestCode) {
    h.stand_in(0x80050000, [](Host& host) { host.ret(host.call(0x80120200, {2})); });
    auto faults = faults_of([&] { EXPECT_EQ(h.call(0x80120000), 1u); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("call() while guest code runs"), std::string::npos) << faults[0];
    EXPECT_TRUE(h.finished());
}

TEST_F(DispatchTest, BiosCallsGoByTableAndFunctionNumber) {
    h.bios_stand_in(0xA0, 0x44, [](Host& host) { host.ret(host.arg(0) + 1); }, "bios_a44");
    h.set_reg(reg::t1, 0x44);
    EXPECT_EQ(h.call(0xA0, {9}), 10u);

    h.set_reg(reg::t1, 0x45);
    auto faults = faults_of([&] { h.call(0xA0); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("BIOS call A0:45"), std::string::npos) << faults[0];
}

TEST_F(DispatchTest, CallTraceHoldsArgumentsStackArgumentsAndResult) {
    std::vector<uint32_t> seen;
    h.stand_in(0x80050000, [&](Host& host) {
        for (unsigned i = 0; i < 6; ++i) seen.push_back(host.arg(i));
        host.ret(41);
    });
    EXPECT_EQ(h.call(0x80120000), 42u);
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    // One record for the call, though both the routine's exit and the stand-in saw it.
    ASSERT_EQ(h.calls().size(), 1u);
    const CallRecord& c = h.calls()[0];
    EXPECT_EQ(c.pc, 0x80050000u);
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(c.arg(i), i + 1) << i;
    EXPECT_EQ(c.ra, 0x80120030u);
    EXPECT_EQ(c.sp, kDefaultStackTop - 32);
    EXPECT_TRUE(c.returned);
    EXPECT_EQ(c.v0, 41u);
    EXPECT_FALSE(c.interrupt);

    // The stack arguments were guest writes before the call.
    const auto w = h.writes_in(c.sp + 16, c.sp + 24);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].value, 5u);
    EXPECT_EQ(w[1].value, 6u);
    EXPECT_LT(w[1].seq, c.seq);
    EXPECT_LT(c.seq, c.return_seq);
}

// A routine that calls the same target again from the same site leaves ra unchanged;
// every pass is still a call of its own.
TEST_F(DispatchTest, RepeatedCallsFromOneSiteAreEachRecorded) {
    EXPECT_EQ(h.call(0x80120800, {3}), 9u);
    const auto calls = h.calls_to(0x80120200);
    ASSERT_EQ(calls.size(), 3u);
    for (const CallRecord& c : calls) {
        EXPECT_EQ(c.ra, 0x80120828u);
        EXPECT_TRUE(c.returned);
        EXPECT_EQ(c.v0, 3u);
    }
}

// Calls are counted per callee whether or not the trace keeps them: a call into a stand-in
// once though both the routine's exit and the stand-in saw it, repeated calls from one site
// each time.
TEST_F(DispatchTest, CallsAreCountedWithTheTraceOnOrOff) {
    h.stand_in(0x80050000, [](Host& host) { host.ret(41); });
    for (bool trace : {true, false}) {
        SCOPED_TRACE(trace);
        h.clear_records();
        h.log_calls(trace);
        EXPECT_EQ(h.call(0x80120000), 42u);
        EXPECT_EQ(h.call(0x80120800, {3}), 9u);
        EXPECT_EQ(h.call_count(0x80050000), 1u);
        EXPECT_EQ(h.call_count(0x80120200), 3u);
        EXPECT_EQ(h.call_count(0x80120000), 0u) << "the test's own call is not counted";
        EXPECT_EQ(h.calls().size(), trace ? 4u : 0u);
    }
    h.clear_records();
    EXPECT_EQ(h.call_count(0x80120200), 0u);
}

// A callee owes its caller s0-s7, gp and fp back as they were at the call. 0x80120D00's
// prologue misses the save of s1 that its epilogue reloads: called by 0x80120C00 (which keeps
// 0x1234 in s1 across the call and returns what it gets back), with the call trace on or off,
// or by the test, its return is a fault naming it, its return address, the stale word of its
// frame's slot it handed back and the word at the call. A register no test set holds the word a
// new host gives it (s1: 0x5EED0101), so the miss shows even over a fresh stack's 0.
TEST_F(DispatchTest, ACalleeThatHandsBackAnotherSavedRegisterIsAFault) {
    constexpr uint32_t kStale = 0x0BAD0BAD;   // what an earlier frame left in the slot
    struct Case {
        const char* name;
        uint32_t pc;                 // the test's call
        bool trace;
        uint32_t slot;               // 0x80120D00's s1 slot: sp + 0 of its 8-byte frame
        uint32_t stale;              // what an earlier frame left in the slot
        bool set_s1;                 // the test sets s1 = 0x5151 before the call
        uint32_t v0;
        const char* fault;
    };
    const Case cases[] = {
        {"called by the test on a new host, s1 never set, the slot as a fresh stack holds it", 0x80120D00, true,
         kDefaultStackTop - 8, 0, false, 6,
         "func_80120D00 returned to FFFF0000 with s1 = 00000000; it held 5EED0101 at the call"},
        {"called by a guest routine, the trace on", 0x80120C00, true, kDefaultStackTop - 24 - 8, kStale, true, kStale,
         "func_80120D00 returned to 80120C18 with s1 = 0BAD0BAD; it held 00001234 at the call"},
        {"called by a guest routine, the trace off", 0x80120C00, false, kDefaultStackTop - 24 - 8, kStale, true, kStale,
         "func_80120D00 returned to 80120C18 with s1 = 0BAD0BAD; it held 00001234 at the call"},
        {"called by the test", 0x80120D00, true, kDefaultStackTop - 8, kStale, true, 6,
         "func_80120D00 returned to FFFF0000 with s1 = 0BAD0BAD; it held 00005151 at the call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.log_calls(c.trace);
        if (c.set_s1) h.set_reg(reg::s1, 0x5151);
        h.write32(c.slot, c.stale);
        uint32_t v0 = 0;
        const auto faults = faults_of([&] { v0 = h.call(c.pc); });
        EXPECT_EQ(v0, c.v0);
        EXPECT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
        if (faults.size() != 1) continue;
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
        if (c.trace && c.pc == 0x80120C00) {
            const auto calls = h.calls_to(0x80120D00);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].s[1], 0x1234u) << "the record keeps s1 at the call";
        }
    }
}

// A callee owes its caller sp back too. 0x80121200 does not pop its 8-byte frame: called by
// the test, or by 0x80121100 (which comes back to its own frame through fp), with the call
// trace on or off, its return is a fault naming it, its return address and both sp words,
// and nothing else is. A run the test starts as a resume, at 0x80121100's return point, began
// inside a frame it did not build and owes nothing, though it ends with another sp.
TEST_F(DispatchTest, ACalleeThatHandsBackAnotherSpIsAFault) {
    constexpr uint32_t kCallerSp = kDefaultStackTop - 24;
    struct Case {
        const char* name;
        uint32_t pc;   // the test's call
        bool trace;
        const char* fault;
    };
    const Case cases[] = {
        {"called by the test", 0x80121200, true,
         "func_80121200 returned to FFFF0000 with sp = 801FFEF8; it held 801FFF00 at the call"},
        {"called by a guest routine, the trace on", 0x80121100, true,
         "func_80121200 returned to 80121118 with sp = 801FFEE0; it held 801FFEE8 at the call"},
        {"called by a guest routine, the trace off", 0x80121100, false,
         "func_80121200 returned to 80121118 with sp = 801FFEE0; it held 801FFEE8 at the call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.log_calls(c.trace);
        uint32_t v0 = 0;
        const auto faults = faults_of([&] { v0 = h.call(c.pc); });
        EXPECT_EQ(v0, 6u);
        ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
        EXPECT_EQ(h.open_call_count(), 0u);
    }
    // The resume: the caller's frame as 0x80121100 built it, fp naming it, sp elsewhere.
    h.log_calls(true);
    h.write32(kCallerSp + 16, 0x5EED0808);
    h.write32(kCallerSp + 20, kReturnSentinel);
    h.start(0x80121118);
    h.set_reg(reg::fp, kCallerSp);
    h.set_reg(reg::sp, kCallerSp - 8);
    const std::vector<std::string> faults = faults_of([&] { EXPECT_EQ(h.run(), Outcome::Returned); });
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A test that ends its run inside guest code it does not run owes nothing for that run: with
// 0x80121200 ending the run, 0x80121100's run stops at its call, 24 bytes into its frame with
// fp moved, reports nothing and leaves no call open; every arrival is counted. The test's
// next run is its own again and checked as any other: 0x80120C00's callee hands s1 back
// changed (the slot as in the table above).
TEST_F(DispatchTest, ARunEndedInsideGuestCodeOwesNothingAndTheNextRunIsChecked) {
    const auto reached = h.ends_run_at(0x80121200);
    for (unsigned run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const auto faults = faults_of([&] { h.call(0x80121100); });
        EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
        EXPECT_EQ(*reached, run);
        EXPECT_EQ(h.open_call_count(), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop - 24);
        EXPECT_EQ(h.reg(reg::fp), kDefaultStackTop - 24);
    }
    h.write32(kDefaultStackTop - 24 - 8, 0x0BAD0BAD);
    uint32_t v0 = 0;
    const auto faults = faults_of([&] { v0 = h.call(0x80120C00); });
    EXPECT_EQ(v0, 0x0BAD0BADu);
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("func_80120D00 returned to 80120C18 with s1 = 0BAD0BAD; it held 00001234 at the call", 0),
              0u)
        << faults[0];
    EXPECT_EQ(h.open_call_count(), 0u);
}

TEST_F(DispatchTest, NativeChainingPolicyIsTheTestsChoice) {
    h.log_slots(true);
    h.set_native_ok(true);
    EXPECT_EQ(h.callbacks().game_text_native_ok(0x80120000), 1);
    h.set_native_ok(false);
    EXPECT_EQ(h.callbacks().game_text_native_ok(0x80120000), 0);
    EXPECT_EQ(h.slot_log_text(), "game_text_native_ok(80120000), game_text_native_ok(80120000)");
}

}  // namespace
}  // namespace psxhost
