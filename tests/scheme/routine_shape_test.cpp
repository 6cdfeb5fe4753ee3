// Entries, blocks and exits of translated routines, as the host sees them: the exact
// host calls of each path through the test module's routines.
#include "scheme_fixture.h"

#include <dlfcn.h>
#include <gtest/gtest-spi.h>

#include <filesystem>
#include <string>

namespace scheme {
namespace {

using SchemeRoutineShape = SchemeTest;

// ---- the two worked examples -----------------------------------------------------------

// jr ra; nop. Cycles left pending by an earlier fall-through are flushed after the trace
// hook and before the time-slice call.
TEST_F(SchemeRoutineShape, BareReturnRunsTheFixedSequence) {
    rec.table.game_text_native_ok = nullptr;
    init();
    run(0x80105000);  // leaves 4 cycles pending
    ASSERT_EQ(rec.ctx.pc, 0x80105010u);
    clear();

    run(0x80100000);
    const Events want = {
        ev("trace_call_entry", {0x80100000}),
        ev("add_cycles", {4}),
        ev("slice_block", {0x80100000, 2, 0}),
        ev("icache_fetch", {0x80100000}),
        ev("add_cycles", {2}),  // jr ra and the nop
        ev("check_interrupts_at", {kRa}),
    };
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

TEST_F(SchemeRoutineShape, BareReturnStoppedByTheSliceRunsNothing) {
    rec.slice_stop_pc = 0x80100000;
    rec.slice_stops = 1;
    run(0x80100000);
    const Events want = {
        ev("trace_call_entry", {0x80100000}),
        ev("slice_block", {0x80100000, 2, 0}),
    };
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(rec.ctx.pc, 0u);
}

// lui v0, 0x800E; jal 0x80086408; sw zero, 0x54E0(v0), resumed at its block start.
TEST_F(SchemeRoutineShape, CallBlockWithStoreInTheDelaySlotRunsTheFixedSequence) {
    run(0x80136B1C, 0x80136B2C);
    const Events want = {
        ev("slice_block", {0x80136B2C, 3, 0}),
        ev("icache_fetch", {0x80136B2C}),
        ev("add_cycles", {1}),  // lui
        ev("icache_fetch", {0x80136B30}),
        ev("add_cycles", {2}),  // jal, sw
        ev("write32", {0x800E54E0, 0}),
        ev("check_interrupts_at", {0x80086408}),
    };
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(rec.ctx.pc, 0x80086408u);
    EXPECT_EQ(reg(R_RA), 0x80136B38u);
    EXPECT_EQ(reg(R_V0), 0x800E0000u);
}

// The whole caller, as a host runs it: each call leaves the routine and the host comes
// back in at the return address; the frame survives in guest memory between the calls.
TEST_F(SchemeRoutineShape, HostResumesACallerAtEachReturnAddress) {
    run(0x80136B1C);
    EXPECT_EQ(rec.ctx.pc, 0x80013000u);
    EXPECT_EQ(reg(R_RA), 0x80136B2Cu);
    EXPECT_EQ(reg(R_SP), kSp - 24);
    EXPECT_EQ(rec.r32(kSp - 24 + 16), kRa);

    run(0x80136B1C, reg(R_RA));
    EXPECT_EQ(rec.ctx.pc, 0x80086408u);
    run(0x80136B1C, reg(R_RA));
    EXPECT_EQ(rec.ctx.pc, kRa);
    EXPECT_EQ(reg(R_SP), kSp);
    EXPECT_EQ(rec.of("trace_call_entry").size(), 1u) << "resumes do not call the trace hook";
    EXPECT_EQ(rec.of("native_bad_entry").size(), 0u);
}

TEST_F(SchemeRoutineShape, FifthArgumentOfACallIsOnTheStack) {
    run(0x80136C00);
    EXPECT_EQ(rec.ctx.pc, 0x80140100u);
    const uint32_t sp = reg(R_SP);
    EXPECT_EQ(sp, kSp - 32);
    EXPECT_EQ((std::vector<uint32_t>{reg(R_A0), reg(R_A1), reg(R_A2), reg(R_A3), rec.r32(sp + 16)}),
              (std::vector<uint32_t>{1, 2, 3, 4, 0x5555}));
    EXPECT_EQ(reg(R_RA), 0x80136C24u);

    reg(R_V0) = 41;  // the callee's result
    run(0x80136C00, reg(R_RA));
    EXPECT_EQ(reg(R_V0), 42u);
    EXPECT_EQ(reg(R_SP), kSp);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

// ---- entry checks ----------------------------------------------------------------------

TEST_F(SchemeRoutineShape, PlainEntryWithZeroOrOwnAddressIsTheSame) {
    Events first;
    for (const uint32_t pc : {0u, 0x80100000u}) {
        SCOPED_TRACE(pc);
        clear();
        run(0x80100000, pc);
        EXPECT_EQ(rec.ctx.pc, kRa);
        EXPECT_EQ(rec.events.front(), ev("trace_call_entry", {0x80100000}));
        if (first.empty()) first = rec.events;
        EXPECT_EQ(rec.events, first);
    }
}

// Resuming at the return address of the unit's third call: that block alone, no trace.
TEST_F(SchemeRoutineShape, ResumeAtAReturnAddressSkipsTheTraceHook) {
    run(0x80136D58, 0x80136D78);
    const Events want = {
        ev("slice_block", {0x80136D78, 2, 0}),
        ev("icache_fetch", {0x80136D78}),
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {0x80141B34}),
    };
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(rec.ctx.pc, 0x80141B34u);
    EXPECT_EQ(reg(R_RA), 0x80136D80u);
}

// Refused entries report the routine's own address (plain routines) or the unit's
// lowest extra entry (wrappers) and change nothing of the guest state.
TEST_F(SchemeRoutineShape, RefusedEntriesChangeNothing) {
    struct Case {
        const char* what;
        uint32_t func, pc;
        Events want;
    };
    const Case cases[] = {
        {"pc inside the first block", 0x80136D58, 0x80136D5C,
         {ev("native_bad_entry", {0x80136D58, 0x80136D5C})}},
        {"pc inside a later block", 0x80136D58, 0x80136D84,
         {ev("native_bad_entry", {0x80136D58, 0x80136D84})}},
        {"pc of another routine", 0x80101000, 0x80100000,
         {ev("native_bad_entry", {0x80101000, 0x80100000})}},
        {"wrapper with a pc inside a block", 0x80104030, 0x80104004,
         {ev("trace_call_entry", {0x80104030}), ev("native_bad_entry", {0x80104028, 0x80104004})}},
        {"wrapper with the plain routine's address", 0x80104030, 0x80104000,
         {ev("trace_call_entry", {0x80104030}), ev("native_bad_entry", {0x80104028, 0x80104000})}},
        {"wrapper with a pc of another unit", 0x80136D70, 0x80104028,
         {ev("trace_call_entry", {0x80136D70}), ev("native_bad_entry", {0x80136D68, 0x80104028})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        for (unsigned n = 1; n < 32; ++n) reg(n) = 0x01010101u * n;
        rec.ctx.hi = 0x1111;
        rec.ctx.lo = 0x2222;
        rec.w32(kBuf, 0xCAFEF00D);
        psx_cpu_ctx before = rec.ctx;
        before.pc = c.pc;
        run(c.func, c.pc);
        EXPECT_EQ(rec.events, c.want);
        EXPECT_EQ(std::memcmp(&before, &rec.ctx, sizeof before), 0) << "the context changed";
        EXPECT_EQ(rec.ctx.pc, c.pc);
        EXPECT_EQ(rec.cycles, 0u);
    }
}

// A wrapper resumes its unit at its own address (pc 0 or its address) or at another
// block start of the unit, always with its own trace-hook call first.
TEST_F(SchemeRoutineShape, WrappersResumeTheirUnit) {
    struct Case {
        const char* what;
        uint32_t func, pc;
        uint32_t first_block, exit_pc;
    };
    const Case cases[] = {
        {"pc 0", 0x80136D70, 0, 0x80136D70, 0x80088578},
        {"pc = the wrapper's address", 0x80136D70, 0x80136D70, 0x80136D70, 0x80088578},
        {"pc = another block of the unit", 0x80136D70, 0x80136D68, 0x80136D68, 0x8009BA90},
        {"the lowest entry", 0x80136D68, 0, 0x80136D68, 0x8009BA90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        run(c.func, c.pc);
        const Events want = {
            ev("trace_call_entry", {c.func}),
            ev("slice_block", {c.first_block, 2, 0}),
            ev("icache_fetch", {c.first_block}),
            ev("add_cycles", {2}),
            ev("check_interrupts_at", {c.exit_pc}),
        };
        EXPECT_EQ(rec.events, want);
        EXPECT_EQ(rec.ctx.pc, c.exit_pc);
        EXPECT_EQ(reg(R_RA), c.first_block + 8);
    }
}

struct BodyCase {
    const char* what;
    uint32_t func, pc;
    bool runs;
};

// Entries of a unit at `plain` whose body's lowest extra entry is e0: each case runs (its
// block is entered) or is refused as a bad entry with the pc put back.
class SchemeBodyEntries : public SchemeRoutineShape {
protected:
    void expect_entries(const std::vector<BodyCase>& cases, uint32_t plain, uint32_t e0) {
        for (const BodyCase& c : cases) {
            SCOPED_TRACE(c.what);
            clear();
            run(c.func, c.pc);
            const bool refused = !rec.of("native_bad_entry").empty();
            EXPECT_EQ(refused, !c.runs);
            if (refused) {
                EXPECT_EQ(rec.of("native_bad_entry").front(), ev("native_bad_entry", {c.func == plain ? plain : e0, c.pc}));
                EXPECT_EQ(rec.ctx.pc, c.pc);
                EXPECT_TRUE(rec.of("slice_block").empty());
            } else {
                EXPECT_EQ(rec.of("slice_block").front().args.front(), c.pc == 0 ? e0 : c.pc);
            }
        }
    }
};

// A body without a list resumes at the blocks its extra entries reach by branches, jumps
// and running on, and nowhere else; the plain routine resumes at every block start.
TEST_F(SchemeBodyEntries, BodyResumesAtTheBlocksItsEntriesReach) {
    expect_entries({
        {"wrapper, pc 0", 0x80104210, 0, true},
        {"wrapper, run on after its branch", 0x80104210, 0x80104218, true},
        {"wrapper, its branch's target", 0x80104210, 0x80104220, true},
        {"wrapper, a jump's target", 0x80104210, 0x80104230, true},
        {"wrapper, the plain routine's address", 0x80104210, 0x80104200, false},
        {"wrapper, a block only the plain entry runs on into", 0x80104210, 0x80104208, false},
        {"wrapper, a return address only the plain entry's branch reaches", 0x80104210, 0x80104228, false},
        {"plain, a block the body does not own", 0x80104200, 0x80104228, true},
        {"plain, a block of the body", 0x80104200, 0x80104220, true},
    }, 0x80104200, 0x80104210);
}

// A block runs on into the block at its end, whatever order its records were written in;
// native code that always goes on at another block ends its block.
TEST_F(SchemeBodyEntries, BodyRunsOnByAddressAndStopsAtAnAlwaysTakenGoto) {
    expect_entries({
        {"wrapper, pc 0", 0x80104310, 0, true},
        {"wrapper, the block its entry runs on into, recorded before it", 0x80104310, 0x80104318, true},
        {"wrapper, the branch's and the jump's target", 0x80104310, 0x80104328, true},
        {"wrapper, the block recorded after its entry's, only the prologue's branch reaches", 0x80104310,
         0x80104320, false},
        {"wrapper, the call's block", 0x80104310, 0x80104308, false},
    }, 0x80104300, 0x80104310);
    expect_entries({
        {"wrapper, pc 0", 0x80104410, 0, true},
        {"wrapper, the always-taken goto's target", 0x80104410, 0x80104420, true},
        {"wrapper, the target of the guest jump after the goto", 0x80104410, 0x80104418, false},
        {"wrapper, the call's block", 0x80104410, 0x80104408, false},
    }, 0x80104400, 0x80104410);
}

// The two run as the guest code does: 0x80104310 on to 0x80104318 when a1 <= 0, else to
// 0x80104328; 0x80104410 always at 0x80104420.
TEST_F(SchemeRoutineShape, RunOnRecordedOutOfOrderAndAnAlwaysTakenGotoRunAsWritten) {
    struct Case {
        const char* what;
        uint32_t wrapper, a1, v0;
    } cases[] = {
        {"not taken: on into the block recorded before", 0x80104310, 0, 5},
        {"taken: past it", 0x80104310, 1, 2},
        {"the goto, not the dead jump", 0x80104410, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        reg(R_A1) = c.a1;
        reg(R_V0) = 0;
        run(c.wrapper);
        EXPECT_EQ(rec.ctx.pc, kRa);
        EXPECT_EQ(reg(R_V0), c.v0);
    }
}

// A body that lists its pcs resumes only at them; the plain routine still resumes at
// every block start, the body's and the others.
TEST_F(SchemeBodyEntries, ListedBodyResumesOnlyAtItsPcs) {
    expect_entries({
        {"wrapper, pc 0", 0x80104110, 0, true},
        {"wrapper, a listed block", 0x80104110, 0x80104118, true},
        {"wrapper, the last listed block", 0x80104110, 0x80104120, true},
        {"wrapper, a block only the plain entry reaches", 0x80104110, 0x80104108, false},
        {"wrapper, the plain routine's address", 0x80104110, 0x80104100, false},
        {"plain, a block outside the body's list", 0x80104100, 0x80104108, true},
        {"plain, a block of the body's list", 0x80104100, 0x80104118, true},
    }, 0x80104100, 0x80104110);
}

TEST_F(SchemeRoutineShape, WrapperRunsTheUnitOnToItsReturn) {
    rec.w32(kSp + 16, 0x80123000);  // the frame's saved ra
    run(0x80136D80);
    EXPECT_EQ(rec.ctx.pc, 0x80123000u);
    EXPECT_EQ(reg(R_SP), kSp + 24);
    EXPECT_EQ(rec.events.front(), ev("trace_call_entry", {0x80136D80}));
}

// ---- time slice ------------------------------------------------------------------------

TEST_F(SchemeRoutineShape, SliceStopAtTheFirstBlockThenResumeThere) {
    reg(R_A0) = 2;
    reg(R_V0) = 0x1234;
    rec.slice_stop_pc = 0x80101000;
    rec.slice_stops = 1;
    run(0x80101000);
    EXPECT_EQ(rec.ctx.pc, 0u);
    EXPECT_EQ(reg(R_V0), 0x1234u) << "no instruction may run before the stop";
    EXPECT_EQ(rec.events.back(), ev("slice_block", {0x80101000, 3, 0}));

    run(0x80101000, 0x80101000);
    EXPECT_EQ(reg(R_V0), 2u);
    EXPECT_EQ(reg(R_A0), 0u);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

TEST_F(SchemeRoutineShape, SliceStopInsideALoopThenResumeThere) {
    reg(R_A0) = 3;
    reg(R_V0) = 0x1234;
    rec.slice_stop_pc = 0x80103004;
    rec.slice_stops = 1;
    run(0x80103000);
    EXPECT_EQ(rec.ctx.pc, 0u);
    EXPECT_EQ(reg(R_V0), 0u);
    EXPECT_EQ(reg(R_A0), 3u);
    EXPECT_EQ(rec.cycles, 1u) << "the first block's cycle is handed over before the stop";

    clear();
    run(0x80103000, 0x80103004);
    EXPECT_EQ(reg(R_V0), 8u);
    EXPECT_EQ(rec.ctx.pc, kRa);
    EXPECT_TRUE(rec.of("trace_call_entry").empty());
}

// ---- loops and branches ----------------------------------------------------------------

// Every pass through a loop whose branch goes back to its own block start asks for the
// interrupt check and the time slice once; the branch reads a0 before its delay slot
// decrements it.
TEST_F(SchemeRoutineShape, LoopBackEdgeChecksOncePerPass) {
    for (const uint32_t n : {0u, 1u, 3u}) {
        SCOPED_TRACE(n);
        clear();
        reg(R_A0) = n;
        run(0x80103000);
        Events want = {
            ev("trace_call_entry", {0x80103000}),
            ev("slice_block", {0x80103000, 1, 0}),
            ev("icache_fetch", {0x80103000}),
            ev("add_cycles", {1}),
        };
        for (uint32_t pass = 0; pass <= n; ++pass) {
            if (pass > 0) want.push_back(ev("check_interrupts_at", {0x80103004}));
            want.push_back(ev("slice_block", {0x80103004, 3, 0}));
            want.push_back(ev("icache_fetch", {0x80103004}));
            want.push_back(ev("add_cycles", {3}));
        }
        for (const Event& e : {ev("check_interrupts_at", {0x80103010}), ev("slice_block", {0x80103010, 2, 0}),
                               ev("icache_fetch", {0x80103010}), ev("add_cycles", {2}),
                               ev("check_interrupts_at", {kRa})})
            want.push_back(e);
        EXPECT_EQ(rec.events, want);
        EXPECT_EQ(reg(R_V0), 2 * (n + 1));
        EXPECT_EQ(reg(R_A0), 0xFFFFFFFFu);
        EXPECT_EQ(rec.ctx.pc, kRa);
    }
}

TEST_F(SchemeRoutineShape, ConditionalBranchesDecideOnSignedAndEqualValues) {
    struct Case {
        uint32_t a0, a1, v0;
    };
    // 0x01 a0 == a1, 0x02 a0 != a1, 0x04 a0 <= 0, 0x08 a0 > 0, 0x10 a0 < 0, 0x20 a0 >= 0
    const Case cases[] = {
        {0, 0, 0x25},
        {5, 3, 0x2A},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x15},
        {0x80000000, 0, 0x16},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a0 << " " << c.a1);
        clear();
        reg(R_A0) = c.a0;
        reg(R_A1) = c.a1;
        run(0x80109000);
        EXPECT_EQ(reg(R_V0), c.v0);
        EXPECT_EQ(rec.ctx.pc, kRa);
        // Six branches, each with one interrupt check at its outcome, and the return.
        EXPECT_EQ(rec.of("check_interrupts_at").size(), 7u);
    }
}

TEST_F(SchemeRoutineShape, LinkingBranchesSetRaTakenOrNot) {
    struct Case {
        uint32_t a0, a1, exit_pc, ra;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0, 0x80140500, 0x8010A008},  // bltzal taken
        {0, 0, 0x80140600, 0x8010A010},           // bgezal taken
        {0, 0xFFFFFFFF, 0x80140700, 0x8010A010},  // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.exit_pc);
        clear();
        reg(R_A0) = c.a0;
        reg(R_A1) = c.a1;
        reg(R_RA) = kRa;
        run(0x8010A000);
        EXPECT_EQ(rec.ctx.pc, c.exit_pc);
        EXPECT_EQ(reg(R_RA), c.ra);
        EXPECT_EQ(rec.of("check_interrupts_at").back(), ev("check_interrupts_at", {c.exit_pc}));
    }
}

TEST_F(SchemeRoutineShape, JumpsInsideAndOutOfTheUnit) {
    // a0 < 0: j out of the unit.
    reg(R_A0) = 0xFFFFFFFF;
    run(0x80108000);
    EXPECT_EQ(rec.ctx.pc, 0x80140300u);
    EXPECT_EQ(reg(R_V0), 21u);
    EXPECT_EQ(rec.of("check_interrupts_at").back(), ev("check_interrupts_at", {0x80140300}));

    // a0 >= 0: j inside the unit continues natively, then jalr through a1 links t9.
    clear();
    reg(R_A0) = 0;
    reg(R_A1) = 0x80140400;
    run(0x80108000);
    EXPECT_EQ(rec.ctx.pc, 0x80140400u);
    EXPECT_EQ(reg(R_V0), 11u);
    EXPECT_EQ(reg(R_T9), 0x80108024u);
    EXPECT_EQ(reg(R_V1), 0x80108024u) << "the delay slot sees the link register";
    EXPECT_EQ(reg(R_RA), kRa);
    const Events checks = {ev("check_interrupts_at", {0x8010800C}), ev("check_interrupts_at", {0x8010801C}),
                           ev("check_interrupts_at", {0x80140400})};
    EXPECT_EQ(rec.of("check_interrupts_at"), checks);
    EXPECT_EQ(rec.of("slice_block").back(), ev("slice_block", {0x8010801C, 2, 0}));

    // The host resumes after the jalr.
    run(0x80108000, 0x80108024);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

TEST_F(SchemeRoutineShape, CallLinksRaBeforeItsDelaySlot) {
    run(0x8010B000);
    EXPECT_EQ(rec.ctx.pc, 0x80140800u);
    EXPECT_EQ(reg(R_RA), 0x8010B00Cu);
    EXPECT_EQ(reg(R_V1), 0x8010B00Cu);
    run(0x8010B000, reg(R_RA));
    EXPECT_EQ(rec.ctx.pc, kRa);
}

// ---- jump tables -----------------------------------------------------------------------

// Resolved table: t0 = a0 * 4 + a1, cases 0x80102010 and 0x80102018.
TEST_F(SchemeRoutineShape, ResolvedJumpTableContinuesNativelyOnlyForItsTargets) {
    struct Case {
        const char* what;
        uint32_t a0, a1;
        uint32_t exit_pc, v0;
    };
    const Case cases[] = {
        {"first target", 0, 0x80102010, kRa, 1},
        {"second target", 2, 0x80102010, kRa, 2},
        {"a pc inside a case block", 1, 0x80102010, 0x80102014, 0xAAAA},
        {"a pc outside the unit", 0, 0x80140000, 0x80140000, 0xAAAA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        reg(R_A0) = c.a0;
        reg(R_A1) = c.a1;
        reg(R_V0) = 0xAAAA;
        run(0x80102000);
        EXPECT_EQ(rec.ctx.pc, c.exit_pc);
        EXPECT_EQ(reg(R_V0), c.v0);
        const uint32_t target = c.a0 * 4 + c.a1;
        EXPECT_EQ(rec.of("check_interrupts_at").front(), ev("check_interrupts_at", {target}));
        EXPECT_EQ(rec.of("slice_block").size(), c.exit_pc == kRa ? 2u : 1u);
        EXPECT_TRUE(rec.of("native_bad_entry").empty());
    }
}

// Unresolved table: the routine leaves with the case pc read from guest memory, and the
// host comes back in at that case through the plain routine or the case's wrapper.
TEST_F(SchemeRoutineShape, UnresolvedJumpTableLeavesAndComesBackAtTheCase) {
    rec.w32(0x800F3000, 0x80104028);
    rec.w32(0x800F3004, 0x80104030);
    struct Case {
        uint32_t a0;
        uint32_t case_pc, v0;
    };
    for (const Case& c : {Case{0, 0x80104028, 10}, Case{1, 0x80104030, 11}}) {
        SCOPED_TRACE(c.a0);
        reg(R_A0) = c.a0;
        run(0x80104000);
        ASSERT_EQ(rec.ctx.pc, c.case_pc);

        reg(R_V0) = 0;
        run(0x80104000, c.case_pc);
        EXPECT_EQ(reg(R_V0), c.v0);
        EXPECT_EQ(rec.ctx.pc, kRa);

        reg(R_V0) = 0;
        clear();
        run(c.case_pc);
        EXPECT_EQ(reg(R_V0), c.v0);
        EXPECT_EQ(rec.ctx.pc, kRa);
        EXPECT_EQ(rec.events.front(), ev("trace_call_entry", {c.case_pc}));
    }
    reg(R_A0) = 2;  // out of range: handled inside the unit
    run(0x80104000);
    EXPECT_EQ(reg(R_V0), 0xFFFFFFFFu);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

// ---- fall-through into the next routine --------------------------------------------------

TEST_F(SchemeRoutineShape, FallThroughWithoutNativeChainingExitsWithCyclesPending) {
    struct Case {
        const char* what;
        bool slot_set;
        Events want;
    };
    const Case cases[] = {
        {"slot 42 null", false,
         {ev("trace_call_entry", {0x80105000}), ev("slice_block", {0x80105000, 4, 0}),
          ev("icache_fetch", {0x80105000})}},
        {"slot 42 answers 0", true,
         {ev("trace_call_entry", {0x80105000}), ev("slice_block", {0x80105000, 4, 0}),
          ev("icache_fetch", {0x80105000}), ev("game_text_native_ok", {0x80105010})}},
    };
    const auto native_ok = rec.table.game_text_native_ok;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.table.game_text_native_ok = c.slot_set ? native_ok : nullptr;
        rec.native_ok = 0;
        init();
        clear();
        run(0x80105000);
        EXPECT_EQ(rec.events, c.want);
        EXPECT_EQ(rec.ctx.pc, 0x80105010u);
        EXPECT_EQ(reg(R_V0), 6u);
        flush();
        EXPECT_EQ(rec.of("add_cycles"), Events{ev("add_cycles", {4})});
    }
}

TEST_F(SchemeRoutineShape, FallThroughWithNativeChainingRunsTheNextRoutine) {
    rec.native_ok = 1;
    run(0x80105000);
    const Events want = {
        ev("trace_call_entry", {0x80105000}),
        ev("slice_block", {0x80105000, 4, 0}),
        ev("icache_fetch", {0x80105000}),
        ev("game_text_native_ok", {0x80105010}),
        ev("trace_call_entry", {0x80105010}),
        ev("add_cycles", {4}),
        ev("slice_block", {0x80105010, 2, 0}),
        ev("icache_fetch", {0x80105010}),
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {kRa}),
    };
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(reg(R_V0), 106u);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

// Native chaining reaches the next routine of the same module even when another loaded
// module (here a copy of this one, in the global symbol scope) exports the same func_
// name, as overlays loaded at the same guest address do.
TEST(SchemeNativeChaining, StaysInsideTheModule) {
    const std::string dir = testing::TempDir();
    const std::string foreign_path = dir + "/scheme_chaining_foreign.so";
    const std::string own_path = dir + "/scheme_chaining_own.so";
    for (const std::string& p : {foreign_path, own_path})
        std::filesystem::copy_file(PSX_TEST_MODULE_DIR "/test_scheme.so", p,
                                   std::filesystem::copy_options::overwrite_existing);
    Recorder rec;
    void* foreign = dlopen(foreign_path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(foreign, nullptr) << dlerror();
    reinterpret_cast<psx_overlay_init_fn>(dlsym(foreign, "overlay_init"))(&rec.table);
    {
        psxtest::Module own(own_path);
        own.init(&rec.table);
        rec.native_ok = 1;
        rec.ctx.gpr[R_RA] = kRa;
        own.run(rec.ctx, 0x80105000);
        // The chained routine flushes the 4 cycles its own module counted before it.
        const Events want = {
            ev("trace_call_entry", {0x80105000}), ev("slice_block", {0x80105000, 4, 0}),
            ev("icache_fetch", {0x80105000}),     ev("game_text_native_ok", {0x80105010}),
            ev("trace_call_entry", {0x80105010}), ev("add_cycles", {4}),
            ev("slice_block", {0x80105010, 2, 0}), ev("icache_fetch", {0x80105010}),
            ev("add_cycles", {2}),                ev("check_interrupts_at", {kRa}),
        };
        EXPECT_EQ(rec.events, want);
    }
    dlclose(foreign);
}

// ---- exits with a notification -----------------------------------------------------------

TEST_F(SchemeRoutineShape, RegisterRestoreExitNotifiesAfterThePcIsSet) {
    static uint32_t pc_at_escape;
    pc_at_escape = 0;
    rec.table.restore_state_escape = [] {
        Recorder::current->record("restore_state_escape", {});
        pc_at_escape = Recorder::current->ctx.pc;
    };
    init();
    const uint32_t saved[12] = {0x80125550, 0x800F8000, 0x801FF000, 0x801FF010, 0x10, 0x11,
                                0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
    for (int i = 0; i < 12; ++i) rec.w32(kBuf + 4 * i, saved[i]);
    reg(R_A0) = kBuf;
    reg(R_A1) = 1;
    rec.record_memory = false;
    run(0x80107000);

    EXPECT_EQ(rec.ctx.pc, 0x80125550u);
    EXPECT_EQ(pc_at_escape, 0x80125550u);
    const unsigned regs[12] = {R_RA, R_GP, R_SP, R_FP, R_S0, R_S1, R_S2, R_S3, R_S4, R_S5, R_S6, R_S7};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(reg(regs[i]), saved[i]) << "register " << regs[i];
    EXPECT_EQ(reg(R_V0), 1u);
    const Events tail(rec.events.end() - 3, rec.events.end());
    EXPECT_EQ(tail, (Events{ev("add_cycles", {2}), ev("check_interrupts_at", {0x80125550}),
                            ev("restore_state_escape")}));
}

// ---- shared code -------------------------------------------------------------------------

// The counter routine instantiated at 0x80136F00 (counter 0x800F1000) and at 0x80106004
// (counter 0x800F9ABC, with its join block as an extra entry).
TEST_F(SchemeRoutineShape, SharedCodeInstancesUseTheirOwnAddresses) {
    rec.w32(0x800F1000, 5);
    rec.w32(0x800F9ABC, 10);

    reg(R_A0) = 0;
    run(0x80136F00);
    const Events want_a = {
        ev("trace_call_entry", {0x80136F00}),
        ev("slice_block", {0x80136F00, 5, 0}),
        ev("icache_fetch", {0x80136F00}),
        ev("add_cycles", {1}),
        ev("load32", {0x800F1000, R_V0, 1u << R_V1}),
        ev("add_cycles", {2}),
        ev("icache_fetch", {0x80136F10}),  // the beq's delay slot enters a new line
        ev("add_cycles", {1}),
        ev("check_interrupts_at", {0x80136F18}),
        ev("slice_block", {0x80136F18, 2, 0}),
        ev("icache_fetch", {0x80136F18}),
        ev("add_cycles", {2}),
        ev("write32", {0x800F1000, 6}),
        ev("check_interrupts_at", {kRa}),
    };
    EXPECT_EQ(rec.events, want_a);
    EXPECT_EQ(reg(R_V0), 6u);

    clear();
    reg(R_A0) = 1;
    run(0x80106004);
    const Events want_b = {
        ev("trace_call_entry", {0x80106004}),
        ev("slice_block", {0x80106004, 5, 0}),
        ev("icache_fetch", {0x80106004}),
        ev("add_cycles", {1}),
        ev("load32", {0x800F9ABC, R_V0, 1u << R_V1}),
        ev("add_cycles", {1}),
        ev("icache_fetch", {0x80106010}),  // the beq itself enters a new line
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {0x80106018}),
        ev("slice_block", {0x80106018, 1, 0}),
        ev("icache_fetch", {0x80106018}),
        ev("add_cycles", {1}),
        ev("slice_block", {0x8010601C, 2, 0}),
        ev("icache_fetch", {0x8010601C}),
        ev("add_cycles", {1}),
        ev("icache_fetch", {0x80106020}),  // the sw in the jr's delay slot
        ev("add_cycles", {1}),
        ev("write32", {0x800F9ABC, 12}),
        ev("check_interrupts_at", {kRa}),
    };
    EXPECT_EQ(rec.events, want_b);
    EXPECT_EQ(reg(R_V0), 12u);
    EXPECT_EQ(reg(R_V1), 0x80100000u);
    EXPECT_EQ(rec.r32(0x800F1000), 6u) << "the other instance's counter is untouched";
}

TEST_F(SchemeRoutineShape, SharedCodeInstancesOwnOnlyTheirBlocks) {
    // Each instance refuses the other's join block and resumes its own.
    run(0x80136F00, 0x8010601C);
    EXPECT_EQ(rec.of("native_bad_entry"), Events{ev("native_bad_entry", {0x80136F00, 0x8010601C})});
    clear();
    run(0x80106004, 0x80136F18);
    EXPECT_EQ(rec.of("native_bad_entry"), Events{ev("native_bad_entry", {0x80106004, 0x80136F18})});

    reg(R_V0) = 77;
    reg(R_V1) = 0x80100000;
    run(0x80106004, 0x8010601C);
    EXPECT_EQ(rec.r32(0x800F9ABC), 77u);
    reg(R_V0) = 78;
    reg(R_V1) = 0x800F0000;
    run(0x80136F00, 0x80136F18);
    EXPECT_EQ(rec.r32(0x800F1000), 78u);

    // The second instance's wrapper.
    clear();
    reg(R_V0) = 79;
    reg(R_V1) = 0x80100000;
    run(0x8010601C);
    EXPECT_EQ(rec.events.front(), ev("trace_call_entry", {0x8010601C}));
    EXPECT_EQ(rec.r32(0x800F9ABC), 79u);
    EXPECT_EQ(rec.ctx.pc, kRa);
}

// ---- the recording table's bound ---------------------------------------------------------

// A routine that never ends (test_scheme's worker counts a word up forever) fills the
// recorder to its bound, fails the test once as a runaway and is stopped at its next block,
// so the run returns instead of growing without end.
TEST_F(SchemeRoutineShape, ARoutineThatNeverEndsFailsOnceAtTheRecordersBoundAndReturns) {
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        run(0x80120700);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("runaway: more than 1048576 events recorded"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(rec.events.size(), size_t{1} << 20);
    EXPECT_EQ(rec.ctx.pc, 0u) << "stopped by the time slice at a block start";
}

}  // namespace
}  // namespace scheme
