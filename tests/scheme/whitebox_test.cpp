// White-box tests: the test module's routines, the bridge and the routine helpers are
// compiled into this binary, so the tests can read the module globals (the store pc and
// the pending cycle count) and call the helpers and the alias bodies directly.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "psx_routine.h"
#include "recorder.h"

namespace psxtest {
inline void PrintTo(const Event& e, std::ostream* os) { *os << to_string(e); }
}  // namespace psxtest

// Routines of the test module.
PSX_DECLARE(80100000)
PSX_DECLARE(80104000)
PSX_DECLARE(80105000)
PSX_DECLARE(80106004)
PSX_DECLARE(80108000)
PSX_DECLARE(80110200)
PSX_DECLARE(80110500)
PSX_DECLARE(80136B1C)
PSX_DECLARE(80136F00)
extern "C" void psx_alias_body_80104000(psx_cpu_ctx* ctx, uint32_t entry);

// Routines whose declarations disagree with their code, for the consistency checks.
// Each would run wrongly if it were not stopped.
using namespace psx;

PSX_ROUTINE(8010F000)           // the block holds 2 instructions, not 3
  BLOCK(0x8010F000, 3)
    r.nop();
    r.nop();
  BLOCK(0x8010F008, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010F100)           // the block's jr and delay slot lie past its count
  BLOCK(0x8010F100, 1)
    r.nop();
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010F200)           // the branch's next block is declared at the wrong pc
  BLOCK(0x8010F200, 2)
    BEQ(a0, zero, 0x8010F200, r.nop());
  BLOCK(0x8010F20C, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010F300)           // a status-register move in a block without the flag
  BLOCK(0x8010F300, 3)
    r.mtc0_status(a0);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010F400)           // native code goes on at another block mid-block, steps unwritten
  BLOCK(0x8010F400, 2)
    r.nop();
    if (r.get(a0) != 0) PSX_GOTO(0x8010F408);
    r.nop();
  BLOCK(0x8010F408, 2)
    JR(ra, r.nop());
PSX_END

namespace {

using psxtest::Event;
using psxtest::Recorder;
using Events = std::vector<Event>;

constexpr uint32_t kRa = 0x8003A000;
constexpr uint32_t kBuf = 0x80180000;

class SchemeWhitebox : public ::testing::Test {
protected:
    void SetUp() override {
        rec.ctx.gpr[ra] = kRa;
        rec.ctx.gpr[sp] = 0x801FFF00;
        overlay_init(&rec.table);
        s_pending_cycles = 0;
        g_debug_last_store_pc = 0;
    }
    Recorder rec;
};

// ---- stores ------------------------------------------------------------------------------

struct StoreSeen {
    uint32_t store_pc, pending;
    bool operator==(const StoreSeen&) const = default;
};
std::vector<StoreSeen> g_stores;

void note_store() { g_stores.push_back({g_debug_last_store_pc, s_pending_cycles}); }

// Every store's memory function runs with the store's pc in g_debug_last_store_pc and
// no cycles pending.
TEST_F(SchemeWhitebox, StoresSeeTheirPcAndNoPendingCycles) {
    rec.ctx.write32 = [](uint32_t, uint32_t) { note_store(); };
    rec.ctx.write16 = [](uint32_t, uint32_t) { note_store(); };
    rec.ctx.write8 = [](uint32_t, uint32_t) { note_store(); };
    struct Case {
        const char* what;
        psx_func_fn func;
        uint32_t pc;
        std::vector<uint32_t> store_pcs;
    };
    const Case cases[] = {
        {"sw, sh, sb, swr, swl", func_80110200, 0, {0x80110200, 0x80110204, 0x80110208, 0x8011020C, 0x80110210}},
        {"swc2 read directly and through the host", func_80110500, 0, {0x8011052C, 0x80110530}},
        {"sw in a call's delay slot", func_80136B1C, 0x80136B2C, {0x80136B34}},
        {"sw in a return's delay slot, shared code at 0x80136F00", func_80136F00, 0, {0x80136F1C}},
        {"the same code at 0x80106004", func_80106004, 0, {0x80106020}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_stores.clear();
        rec.ctx.gpr[a0] = kBuf;
        rec.ctx.gpr[a2] = kBuf;
        rec.ctx.gpr[ra] = kRa;
        rec.ctx.pc = c.pc;
        c.func(&rec.ctx);
        std::vector<StoreSeen> want;
        for (uint32_t pc : c.store_pcs) want.push_back({pc, 0});
        EXPECT_EQ(g_stores, want);
    }
}

// ---- pending cycles at exits -------------------------------------------------------------

// Every exit but a fall-through without native chaining hands all cycles to the host;
// the fall-through leaves its own cycles pending for the next flush.
TEST_F(SchemeWhitebox, PendingCyclesAtEachKindOfExit) {
    struct Case {
        const char* what;
        psx_func_fn func;
        uint32_t pc, a0;
        bool stop_at_first_block;
        uint64_t handed_over;
        uint32_t pending;
    };
    const Case cases[] = {
        {"return", func_80100000, 0, 0, false, 7 + 2, 0},
        {"call", func_80136B1C, 0, 0, false, 7 + 4, 0},
        {"jump out of the unit", func_80108000, 0, 0xFFFFFFFF, false, 7 + 5, 0},
        {"time-slice stop", func_80100000, 0, 0, true, 7, 0},
        {"bad entry", func_80100000, 0x80100004, 0, false, 7, 0},
        {"fall-through, no native chaining", func_80105000, 0, 0, false, 7, 4},
    };
    rec.table.game_text_native_ok = nullptr;
    overlay_init(&rec.table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.events.clear();
        rec.cycles = 0;
        rec.slice_stop_pc = 0x80100000;
        rec.slice_stops = c.stop_at_first_block ? 1 : 0;
        rec.ctx.gpr[a0] = c.a0;
        rec.ctx.pc = c.pc;
        s_pending_cycles = 7;  // left by earlier code
        c.func(&rec.ctx);
        EXPECT_EQ(rec.cycles, c.handed_over);
        EXPECT_EQ(s_pending_cycles, c.pending);
    }
}

// ---- entries of an alias body ------------------------------------------------------------

// Only wrappers call the body, always with their own entry; called with pc 0 and an
// entry that is not an extra entry, the body refuses it like any foreign pc.
TEST_F(SchemeWhitebox, AliasBodyRefusesEntriesOutsideItsList) {
    for (const uint32_t entry : {0x80104000u, 0x80104038u, 0x80104004u}) {
        SCOPED_TRACE(entry);
        rec.events.clear();
        rec.ctx.pc = 0;
        psx_alias_body_80104000(&rec.ctx, entry);
        const Events want = {Event{"native_bad_entry", {0x80104028, entry}}};
        EXPECT_EQ(rec.events, want);
        EXPECT_EQ(rec.ctx.pc, entry);
    }
    rec.events.clear();
    rec.ctx.pc = 0;
    psx_alias_body_80104000(&rec.ctx, 0x80104030);
    EXPECT_EQ(rec.ctx.gpr[v0], 11u);
    EXPECT_EQ(rec.ctx.pc, kRa);
    EXPECT_TRUE(rec.of("trace_call_entry").empty()) << "the body never calls the trace hook";
}

// ---- GTE register access -----------------------------------------------------------------

// Which GTE registers the modules access directly in the context and which through the
// host's register slots.
TEST_F(SchemeWhitebox, GteRegisterAccessFollowsTheRegisterTable) {
    struct Row {
        const char* what;
        std::vector<uint32_t> direct, host;
    };
    const Row data_write = {"data write", {0, 2, 4, 6, 20, 21, 22},
                            {1, 3, 5, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 30}};
    const Row data_read = {"data read", {0, 2, 12, 13, 14, 20, 21, 22, 24, 25, 26, 27},
                           {1, 7, 8, 9, 10, 11, 19, 31}};
    const Row ctrl_write = {"control write", {0, 1, 2, 3, 5, 6, 7, 24, 25, 28}, {4, 26, 27, 29, 30}};
    const Row ctrl_read = {"control read", {0, 2}, {4, 31}};

    rec.record_memory = false;
    // op(n) carries out one instruction on GTE register n; slot is the host slot that a
    // bridged access calls; the value moves between the register and dest.
    enum Dest { kRegisterFile, kV0, kMemory };
    struct Access {
        const char* instruction;
        const Row* row;
        bool ctrl;
        Dest from_or_to;
        const char* slot;
        void (*op)(Cpu&, uint32_t n);
    };
    const Access accesses[] = {
        {"mtc2", &data_write, false, kRegisterFile, "gte_write_data", [](Cpu& r, uint32_t n) { r.mtc2(a0, n); }},
        {"lwc2", &data_write, false, kRegisterFile, "gte_write_data", [](Cpu& r, uint32_t n) { r.lwc2(n, 0, a2); }},
        {"mfc2", &data_read, false, kV0, "gte_read_data", [](Cpu& r, uint32_t n) { r.mfc2(v0, n); }},
        {"swc2", &data_read, false, kMemory, "gte_read_data", [](Cpu& r, uint32_t n) { r.swc2(n, 0, a2); }},
        {"ctc2", &ctrl_write, true, kRegisterFile, "gte_write_ctrl", [](Cpu& r, uint32_t n) { r.ctc2(a0, n); }},
        {"cfc2", &ctrl_read, true, kV0, "gte_read_ctrl", [](Cpu& r, uint32_t n) { r.cfc2(v0, n); }},
    };
    for (const Access& acc : accesses) {
        for (const bool host : {false, true}) {
            for (const uint32_t n : host ? acc.row->host : acc.row->direct) {
                SCOPED_TRACE(testing::Message() << acc.instruction << " register " << n);
                rec.events.clear();
                uint32_t* file = acc.ctrl ? rec.ctx.gte_ctrl : rec.ctx.gte_data;
                const uint32_t value = 0x5A5A0000 + n;
                const bool write = acc.from_or_to == kRegisterFile;
                file[n] = write ? 0 : value;
                rec.ctx.gpr[a0] = value;
                rec.ctx.gpr[v0] = 0;
                rec.ctx.gpr[a2] = kBuf;
                rec.w32(kBuf, write ? value : 0);
                Cpu r{&rec.ctx};
                acc.op(r, n);
                EXPECT_EQ(rec.of(acc.slot).size(), host ? 1u : 0u);
                const uint32_t moved = acc.from_or_to == kRegisterFile ? file[n]
                                       : acc.from_or_to == kV0         ? rec.ctx.gpr[v0]
                                                                       : rec.r32(kBuf);
                EXPECT_EQ(moved, value);
            }
        }
    }
}

// ---- coprocessor 0 -----------------------------------------------------------------------

TEST_F(SchemeWhitebox, MoveFromStatusRegisterSetsAZeroPendingCredit) {
    rec.ctx.cop0[PSX_COP0_STATUS] = 0x40000401;
    rec.ctx.pend_load_slack = 9;
    Cpu r{&rec.ctx};
    r.blk_flag = 1;
    r.mfc0_status(t0);
    EXPECT_EQ(rec.ctx.gpr[t0], 0x40000401u);
    EXPECT_EQ(rec.ctx.pend_load_reg, t0);
    EXPECT_EQ(rec.ctx.pend_load_slack, 0u);
}

// ---- block consistency checks ------------------------------------------------------------

using SchemeWhiteboxDeathTest = SchemeWhitebox;

TEST_F(SchemeWhiteboxDeathTest, InconsistentRoutinesStopWithAFault) {
    struct Case {
        const char* what;
        psx_func_fn func;
        const char* message;
    };
    const Case cases[] = {
        {"count too large", func_8010F000, "fault at guest pc 8010F008 \\(expected 8010F008\\): block runs on"},
        {"count too small", func_8010F100, "fault at guest pc 8010F10C \\(expected 8010F104\\): control transfer"},
        {"next block at the wrong pc", func_8010F200, "fault at guest pc 8010F208 \\(expected 8010F20C\\): block runs on"},
        {"status-register move without the flag", func_8010F300, "fault at guest pc 8010F300.*without the flag"},
        {"native jump without GOTO_BLOCK", func_8010F400, "fault at guest pc 8010F404 \\(expected 8010F400\\): block starts with steps unwritten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.ctx.gpr[a0] = 1;
        rec.ctx.pc = 0;
        EXPECT_DEATH(c.func(&rec.ctx), c.message);
    }
}

}  // namespace
