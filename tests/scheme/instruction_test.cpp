// Instruction semantics and timing of translated code, through the test module's
// one-routine-per-kind entries (tests/modules/scheme/instructions.cpp).
#include "scheme_fixture.h"

namespace scheme {
namespace {

using SchemeInstructions = SchemeTest;

constexpr uint32_t kAlu = 0x80110000, kLoads = 0x80110100, kStores = 0x80110200;
constexpr uint32_t kMult = 0x80110300, kMultu = 0x80110320, kDiv = 0x80110340, kDivu = 0x80110360;
constexpr uint32_t kSyscall = 0x80110380, kCop0 = 0x80110400, kGte = 0x80110500;

Events entry(uint32_t x, uint32_t count, uint32_t flag = 0) {
    return {ev("trace_call_entry", {x}), ev("slice_block", {x, count, flag}), ev("icache_fetch", {x})};
}
Events cat(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- ALU ---------------------------------------------------------------------------------

TEST_F(SchemeInstructions, AluResults) {
    struct Case {
        const char* what;
        uint32_t a0, a1;
        unsigned reg;
        uint32_t want;
    };
    const Case cases[] = {
        {"addu wraps", 0x7FFFFFFF, 1, R_T0, 0x80000000},
        {"add wraps without a trap", 0x7FFFFFFF, 1, R_T1, 0x80000000},
        {"subu wraps", 0, 1, R_T2, 0xFFFFFFFF},
        {"sub wraps without a trap", 0x80000000, 1, R_T3, 0x7FFFFFFF},
        {"and", 0xF0F0F0F0, 0xFF00FF00, R_T4, 0xF000F000},
        {"or", 0xF0F0F0F0, 0xFF00FF00, R_T5, 0xFFF0FFF0},
        {"xor", 0xF0F0F0F0, 0xFF00FF00, R_T6, 0x0FF00FF0},
        {"nor", 0xF0F0F0F0, 0xFF00FF00, R_T7, 0x000F000F},
        {"slt compares signed", 0xFFFFFFFF, 1, R_S0, 1},
        {"sltu compares unsigned", 0xFFFFFFFF, 1, R_S1, 0},
        {"sllv uses the low 5 bits of the amount", 1, 33, R_S2, 2},
        {"srlv uses the low 5 bits of the amount", 0x80000000, 33, R_S3, 0x40000000},
        {"srav shifts the sign in", 0x80000000, 33, R_S4, 0xC0000000},
        {"addi wraps without a trap", 0x80000000, 0, R_S5, 0x7FFFFFFF},
        {"addiu wraps", 0x7FFFFFFF, 0, R_S6, 0x80007FFE},
        {"slti: -2 < -1", 0xFFFFFFFE, 0, R_S7, 1},
        {"slti: 0 < -1 is false", 0, 0, R_S7, 0},
        {"sltiu: the immediate -1 is 0xFFFFFFFF", 0xFFFFFFFE, 0, R_T8, 1},
        {"sltiu: 0xFFFFFFFF is not below itself", 0xFFFFFFFF, 0, R_T8, 0},
        {"andi zero-extends", 0xFFFFFFFF, 0, R_T9, 0x8001},
        {"ori zero-extends", 0, 0, R_K0, 0x8001},
        {"xori zero-extends", 0xFFFFFFFF, 0, R_K1, 0xFFFF7FFE},
        {"sll", 0x12345678, 0, R_GP, 0x23456780},
        {"srl", 0x80000000, 0, R_FP, 0x08000000},
        {"sra", 0x80000000, 0, R_V0, 0xF8000000},
        {"lui", 0, 0, R_V1, 0x80010000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg(R_A0) = c.a0;
        reg(R_A1) = c.a1;
        reg(R_RA) = kRa;
        run(kAlu);
        EXPECT_EQ(reg(c.reg), c.want);
        EXPECT_EQ(rec.ctx.gpr[0], 0u) << "addu zero, a0, a1 wrote r0";
    }
}

// ---- loads -------------------------------------------------------------------------------

TEST_F(SchemeInstructions, LoadsGoThroughTheLoadSlotsAndAreVisibleAtOnce) {
    rec.w8(kBuf, 0x80);
    rec.w16(kBuf + 2, 0x8001);
    rec.w32(kBuf + 4, 0x40000001);
    rec.w32(kBuf + 8, 0x44332211);
    rec.w32(kBuf + 12, 0x88776655);
    reg(R_A0) = kBuf;
    run(kLoads);
    const uint64_t base = 1u << R_A0;
    const Events want = cat(entry(kLoads, 11), {
        ev("load8", {kBuf, R_T0, base}),
        ev("load8", {kBuf, R_T1, base}),
        ev("load16", {kBuf + 2, R_T2, base}),
        ev("load16", {kBuf + 2, R_T3, base}),
        ev("icache_fetch", {0x80110110}),
        ev("load32", {kBuf + 4, R_T4, base}),
        ev("add_cycles", {1}),  // the addu; loads count nothing in the module
        ev("load32", {kBuf + 8, R_T6, base}),   // lwr: the aligned word
        ev("load32", {kBuf + 12, R_T6, base}),  // lwl
        ev("icache_fetch", {0x80110120}),
        ev("load32", {kBuf + 4, 0, base}),      // lw into r0 still loads
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {kRa}),
    });
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(reg(R_T4), 0x40000001u);
    EXPECT_EQ(reg(R_T5), 0x80000002u) << "the instruction after a load sees its value";
    EXPECT_EQ(reg(R_T6), 0x55443322u) << "lwr/lwl pair reads the unaligned word";
}

// Only the low 8 or 16 bits of what the host returns reach the register, whether the
// value comes from a load slot or from the context's memory function.
TEST_F(SchemeInstructions, NarrowLoadsIgnoreUpperBitsFromTheHost) {
    struct Case {
        const char* what;
        bool via_slot;
        uint8_t byte;
        uint16_t half;
        uint32_t lb, lbu, lh, lhu;
    };
    const Case cases[] = {
        {"negative, load slots", true, 0x80, 0x8001, 0xFFFFFF80, 0x80, 0xFFFF8001, 0x8001},
        {"positive, load slots", true, 0x7F, 0x7FFF, 0x7F, 0x7F, 0x7FFF, 0x7FFF},
        {"negative, context functions", false, 0x80, 0x8001, 0xFFFFFF80, 0x80, 0xFFFF8001, 0x8001},
        {"positive, context functions", false, 0x7F, 0x7FFF, 0x7F, 0x7F, 0x7FFF, 0x7FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.via_slot) {
            rec.table.load8 = [](psx_cpu_ctx*, uint32_t a, uint32_t, uint32_t) -> uint32_t {
                return 0xA5A5A500u | Recorder::current->r8(a);
            };
            rec.table.load16 = [](psx_cpu_ctx*, uint32_t a, uint32_t, uint32_t) -> uint32_t {
                return 0xA5A50000u | Recorder::current->r16(a);
            };
        } else {
            rec.table.load8 = nullptr;
            rec.table.load16 = nullptr;
            rec.ctx.read8 = [](uint32_t a) -> uint32_t { return 0xA5A5A500u | Recorder::current->r8(a); };
            rec.ctx.read16 = [](uint32_t a) -> uint32_t { return 0xA5A50000u | Recorder::current->r16(a); };
        }
        init();
        rec.w8(kBuf, c.byte);
        rec.w16(kBuf + 2, c.half);
        reg(R_A0) = kBuf;
        run(kLoads);
        EXPECT_EQ(reg(R_T0), c.lb);
        EXPECT_EQ(reg(R_T1), c.lbu);
        EXPECT_EQ(reg(R_T2), c.lh);
        EXPECT_EQ(reg(R_T3), c.lhu);
    }
}

// ---- stores ------------------------------------------------------------------------------

// Each store hands the pending cycles over before its memory function; halfword and byte
// stores pass the low bits zero-extended; unaligned stores merge into the aligned word.
TEST_F(SchemeInstructions, StoresFlushThenWrite) {
    rec.w32(kBuf + 8, 0x11111111);
    rec.w32(kBuf + 12, 0x11111111);
    reg(R_A0) = kBuf;
    reg(R_A1) = 0x89ABCDEF;
    run(kStores);
    const Events want = cat(entry(kStores, 7), {
        ev("add_cycles", {1}), ev("write32", {kBuf, 0x89ABCDEF}),
        ev("add_cycles", {1}), ev("write16", {kBuf + 4, 0xCDEF}),
        ev("add_cycles", {1}), ev("write8", {kBuf + 6, 0xEF}),
        ev("add_cycles", {1}), ev("read32", {kBuf + 8}), ev("write32", {kBuf + 8, 0xABCDEF11}),
        ev("icache_fetch", {0x80110210}),
        ev("add_cycles", {1}), ev("read32", {kBuf + 12}), ev("write32", {kBuf + 12, 0x11111189}),
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {kRa}),
    });
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(rec.r32(kBuf + 9), 0x89ABCDEFu) << "swr/swl pair writes the unaligned word";
}

// ---- multiply and divide -----------------------------------------------------------------

TEST_F(SchemeInstructions, MultiplyAndDivideResults) {
    struct Case {
        const char* what;
        uint32_t func, a0, a1;
        uint32_t hi, lo;
    };
    const Case cases[] = {
        {"mult -1 * 2", kMult, 0xFFFFFFFF, 2, 0xFFFFFFFF, 0xFFFFFFFE},
        {"multu of the same bits", kMultu, 0xFFFFFFFF, 2, 1, 0xFFFFFFFE},
        {"mult -3 * 5", kMult, 0xFFFFFFFD, 5, 0xFFFFFFFF, 0xFFFFFFF1},
        {"mult min * min", kMult, 0x80000000, 0x80000000, 0x40000000, 0},
        {"multu max * max", kMultu, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE, 1},
        {"div -5 / 0", kDiv, 0xFFFFFFFB, 0, 0xFFFFFFFB, 1},
        {"div 7 / 0", kDiv, 7, 0, 7, 0xFFFFFFFF},
        {"div 0 / 0", kDiv, 0, 0, 0, 0xFFFFFFFF},
        {"divu 5 / 0", kDivu, 5, 0, 5, 0xFFFFFFFF},
        {"divu 0x80000000 / 0", kDivu, 0x80000000, 0, 0x80000000, 0xFFFFFFFF},
        {"div 0x80000000 / -1 does not trap", kDiv, 0x80000000, 0xFFFFFFFF, 0, 0x80000000},
        {"div -7 / 2 truncates toward zero", kDiv, 0xFFFFFFF9, 2, 0xFFFFFFFF, 0xFFFFFFFD},
        {"div 7 / -2", kDiv, 7, 0xFFFFFFFE, 1, 0xFFFFFFFD},
        {"divu 0x80000000 / 0xFFFFFFFF", kDivu, 0x80000000, 0xFFFFFFFF, 0x80000000, 0},
        {"divu 7 / 2", kDivu, 7, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg(R_A0) = c.a0;
        reg(R_A1) = c.a1;
        run(c.func);
        EXPECT_EQ(rec.ctx.hi, c.hi);
        EXPECT_EQ(rec.ctx.lo, c.lo);
        EXPECT_EQ(reg(R_V0), c.hi);
        EXPECT_EQ(reg(R_V1), c.lo);
    }
}

TEST_F(SchemeInstructions, MultiplyAndDivideHostCalls) {
    struct Case {
        const char* what;
        uint32_t func;
        bool latency_slots;
        Events unit;  // what the multiply or divide itself asks of the host
    };
    const Case cases[] = {
        {"mult: latency of rs sign-extended", kMult, true,
         {ev("mult_latency_s", {0xFFFFFFFFFFFFFFFFull, 0}), ev("add_cycles", {1}), ev("muldiv_set", {9})}},
        {"multu: latency of rs zero-extended", kMultu, true,
         {ev("mult_latency_u", {0xFFFFFFFFull, 0}), ev("add_cycles", {1}), ev("muldiv_set", {9})}},
        {"mult without a latency slot", kMult, false, {ev("add_cycles", {1}), ev("muldiv_set", {0})}},
        {"multu without a latency slot", kMultu, false, {ev("add_cycles", {1}), ev("muldiv_set", {0})}},
        {"div", kDiv, true, {ev("add_cycles", {1}), ev("muldiv_set", {37})}},
        {"divu", kDivu, true, {ev("add_cycles", {1}), ev("muldiv_set", {37})}},
    };
    const auto lat_s = rec.table.mult_latency_s;
    const auto lat_u = rec.table.mult_latency_u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.table.mult_latency_s = c.latency_slots ? lat_s : nullptr;
        rec.table.mult_latency_u = c.latency_slots ? lat_u : nullptr;
        init();
        clear();
        rec.mult_latency = 9;
        reg(R_A0) = 0xFFFFFFFF;
        reg(R_A1) = 2;
        run(c.func);
        const Events want = cat(cat(entry(c.func, 5), c.unit), {
            ev("add_cycles", {1}), ev("muldiv_stall"),  // mfhi
            ev("add_cycles", {1}), ev("muldiv_stall"),  // mflo
            ev("add_cycles", {1}),                      // jr
            ev("icache_fetch", {c.func + 0x10}),
            ev("add_cycles", {1}),                      // nop
            ev("check_interrupts_at", {kRa}),
        });
        EXPECT_EQ(rec.events, want);
    }
}

// mfhi/mflo copy the register first, then wait for the multiply/divide unit.
TEST_F(SchemeInstructions, MoveFromHiLoStallsAfterTheCopy) {
    static std::vector<std::pair<uint32_t, uint32_t>> seen;  // v0, v1 at each stall
    seen.clear();
    rec.table.muldiv_stall = [](psx_cpu_ctx* c) { seen.emplace_back(c->gpr[R_V0], c->gpr[R_V1]); };
    init();
    reg(R_V0) = 0xEEEEEEEE;
    reg(R_V1) = 0xEEEEEEEE;
    reg(R_A0) = 0x10000;
    reg(R_A1) = 0x30001;
    run(kMult);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{3, 0xEEEEEEEE}, {3, 0x10000}};
    EXPECT_EQ(seen, want);
}

// ---- system call -------------------------------------------------------------------------

TEST_F(SchemeInstructions, SyscallContinuesWithTheRegistersTheHostLeft) {
    static uint32_t a0_seen;
    rec.table.syscall = [](psx_cpu_ctx* c, uint32_t code) {
        Recorder::current->record("syscall", {code});
        a0_seen = c->gpr[R_A0];
        c->gpr[R_A0] = 0x77;
    };
    init();
    run(kSyscall);
    const Events want = cat(entry(kSyscall, 4), {
        ev("add_cycles", {2}),
        ev("syscall", {0}),
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {kRa}),
    });
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(a0_seen, 1u);
    EXPECT_EQ(reg(R_V0), 0x77u);
}

// ---- coprocessor 0 -----------------------------------------------------------------------

// mfc0 t0, SR; mtc0 a0, SR; nop; nop; jr k0; rfe. The rfe pops the interrupt-enable and
// mode pairs, then the host is told, then the ordinary jr exit follows.
TEST_F(SchemeInstructions, StatusRegisterMovesAndReturnFromException) {
    static uint32_t sr_at_escape;
    sr_at_escape = 0;
    rec.table.rfe_mark_escape = [] {
        Recorder::current->record("rfe_mark_escape", {});
        sr_at_escape = Recorder::current->ctx.cop0[PSX_COP0_STATUS];
    };
    init();
    rec.ctx.cop0[PSX_COP0_STATUS] = 0x00000404;
    reg(R_A0) = 0x40000034;  // old pair 11, previous 01, current 00
    reg(R_K0) = 0x80031234;
    run(kCop0);
    const Events want = cat(entry(kCop0, 6, 1), {
        ev("add_cycles", {4}),
        ev("icache_fetch", {0x80110410}),
        ev("add_cycles", {2}),
        ev("rfe_mark_escape"),
        ev("check_interrupts_at", {0x80031234}),
    });
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(reg(R_T0), 0x404u);
    EXPECT_EQ(rec.ctx.cop0[PSX_COP0_STATUS], 0x4000003Du);
    EXPECT_EQ(sr_at_escape, 0x4000003Du);
    EXPECT_EQ(rec.ctx.pc, 0x80031234u);
}

// mfc0 behaves like a load with a zero credit: the next step ends whatever credit its
// register had, so the nops after it are counted.
TEST_F(SchemeInstructions, MoveFromStatusRegisterEndsItsRegistersCredit) {
    rec.ctx.load_slack[R_T0] = 5;
    rec.ctx.slack_reg = R_T0;
    reg(R_A0) = 0;
    run(kCop0);
    // mfc0 and mtc0 still run on the old credit (5 -> 3); the mtc0's step commits the
    // zero credit; nop, nop, jr, rfe are counted.
    EXPECT_EQ(rec.cycles, 4u);
    EXPECT_EQ(rec.ctx.load_slack[R_T0], 0u);
}

// ---- GTE ---------------------------------------------------------------------------------

TEST_F(SchemeInstructions, GteCommandsAndRegisterMoves) {
    rec.w32(kBuf, 0xAAAA0001);
    rec.w32(kBuf + 4, 0xBBBB0002);
    rec.ctx.gte_data[24] = 0x2424;
    rec.ctx.gte_data[7] = 0x0707;
    rec.ctx.gte_ctrl[2] = 0x0202;
    rec.ctx.gte_ctrl[31] = 0x3131;
    rec.ctx.gte_data[14] = 0x1414;
    rec.ctx.gte_data[19] = 0x1919;
    reg(R_A0) = 0x11;
    reg(R_A1) = 0x22;
    reg(R_A2) = kBuf;
    run(kGte);
    const Events want = cat(entry(kGte, 15), {
        ev("add_cycles", {1}), ev("gte_stall"),                                  // mtc2 a0, data 0
        ev("add_cycles", {1}), ev("gte_stall"), ev("gte_write_data", {1, 0x22}), // mtc2 a1, data 1
        ev("add_cycles", {1}), ev("gte_stall"),                                  // ctc2 a0, control 0
        ev("add_cycles", {1}), ev("gte_stall"), ev("gte_write_ctrl", {4, 0x22}), // ctc2 a1, control 4
        ev("icache_fetch", {0x80110510}),
        ev("add_cycles", {1}), ev("gte_execute", {0x180001}),                    // RTPS
        ev("add_cycles", {1}), ev("gte_read", {R_V0}),                           // mfc2 v0, data 24
        ev("add_cycles", {1}), ev("gte_read", {R_V1}), ev("gte_read_data", {7}), // mfc2 v1, data 7
        ev("add_cycles", {1}), ev("gte_read", {R_T0}),                           // cfc2 t0, control 2
        ev("icache_fetch", {0x80110520}),
        ev("add_cycles", {1}), ev("gte_read", {R_T1}), ev("gte_read_ctrl", {31}), // cfc2 t1, control 31
        ev("add_cycles", {1}), ev("gte_stall"), ev("lwc2_read", {kBuf}),
        ev("gte_write_data", {9, 0xAAAA0001}),                                   // lwc2 data 9
        ev("add_cycles", {1}), ev("gte_stall"), ev("lwc2_read", {kBuf + 4}),     // lwc2 data 20
        ev("add_cycles", {1}), ev("gte_stall"), ev("write32", {kBuf + 8, 0x1414}),
        ev("gte_precision_store_word", {kBuf + 8, 14}),                          // swc2 data 14
        ev("icache_fetch", {0x80110530}),
        ev("add_cycles", {1}), ev("gte_stall"), ev("gte_read_data", {19}), ev("write32", {kBuf + 12, 0x1919}),
        ev("gte_precision_store_word", {kBuf + 12, 19}),                         // swc2 data 19
        ev("add_cycles", {2}),
        ev("check_interrupts_at", {kRa}),
    });
    EXPECT_EQ(rec.events, want);
    EXPECT_EQ(rec.ctx.gte_data[0], 0x11u);
    EXPECT_EQ(rec.ctx.gte_ctrl[0], 0x11u);
    EXPECT_EQ(rec.ctx.gte_data[20], 0xBBBB0002u);
    EXPECT_EQ((std::vector<uint32_t>{reg(R_V0), reg(R_V1), reg(R_T0), reg(R_T1)}),
              (std::vector<uint32_t>{0x2424, 0x0707, 0x0202, 0x3131}));
}

// ---- timing ------------------------------------------------------------------------------

// A block counts one cycle per instruction except its loads (lw, lh, lb, lwl, lwr), which
// the host's load slot times; lwc2 and swc2 are counted like other instructions.
TEST_F(SchemeInstructions, BlockCountsItsInstructionsButNotItsLoads) {
    struct Case {
        const char* what;
        uint32_t func;
        uint64_t cycles;
    };
    const Case cases[] = {
        {"27 ALU instructions", kAlu, 27},
        {"11 instructions, 8 of them loads", kLoads, 3},
        {"7 instructions with 5 stores", kStores, 7},
        {"15 GTE instructions with 2 lwc2 and 2 swc2", kGte, 15},
        {"14 instructions, 12 of them loads", 0x80107000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        reg(R_A0) = kBuf;
        reg(R_A2) = kBuf;
        run(c.func);
        EXPECT_EQ(rec.cycles, c.cycles);
    }
}

// The load slot sets a credit for the loaded register (t0); the step after the load
// commits it, and later steps run free until the credit is used up or an instruction
// names t0.
TEST_F(SchemeInstructions, LoadCreditMakesFollowingStepsFree) {
    struct Case {
        const char* what;
        uint32_t func;
        uint32_t credit;
        uint64_t cycles;
        uint8_t credit_left;
    };
    const Case cases[] = {
        // lw t0; nop x5; jr ra; nop  (7 steps)
        {"no credit", 0x80110600, 0, 7, 0},
        {"credit 3, t0 never named", 0x80110600, 3, 4, 0},
        {"credit larger than the rest of the block", 0x80110600, 10, 1, 4},
        // lw t0; nop; addu v0, t0, t0; nop; nop; jr ra; nop  (6 steps)
        {"no credit, t0 named", 0x80110620, 0, 6, 0},
        {"credit 3, t0 named by the second step", 0x80110620, 3, 5, 0},
        // lw t0; addu v0, t0, t0; nop; nop; jr ra; nop  (5 steps)
        {"credit 3, t0 named in the load's delay slot", 0x80110640, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        rec.ctx.load_slack[R_T0] = 0;
        rec.ctx.slack_reg = 0;
        rec.load_credit = c.credit;
        reg(R_A0) = kBuf;
        run(c.func);
        EXPECT_EQ(rec.cycles, c.cycles);
        EXPECT_EQ(rec.ctx.load_slack[R_T0], c.credit_left);
    }
}

}  // namespace
}  // namespace scheme
