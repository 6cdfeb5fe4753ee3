// The bridge compiled straight into this binary, so its module-internal globals and
// stubs can be checked directly against a recording callback table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "psx_bridge.h"
#include "recorder.h"

using psxtest::Event;
using psxtest::Recorder;

namespace {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_pending_cycles = 0;
        overlay_init(&rec.table);
        rec.record_memory = false;
    }
    void TearDown() override {
        static const psx_host_callbacks empty{};
        overlay_init(&empty);
        s_pending_cycles = 0;
    }
    Recorder rec;
    psx_cpu_ctx& ctx = rec.ctx;
};

// ---- timing step ---------------------------------------------------------------------

TEST_F(BridgeTest, StepCountsOneCycleWithNothingPending) {
    for (int i = 1; i <= 3; ++i) {
        psx_cyc_step(&ctx, 0x20000100);
        EXPECT_EQ(s_pending_cycles, static_cast<uint32_t>(i));
        EXPECT_EQ(ctx.last_load_reg, 32);
        EXPECT_EQ(ctx.pend_load_reg, 32);
    }
}

TEST_F(BridgeTest, LoadCreditOverlapsFollowingInstructionsUntilTheRegisterIsNamed) {
    ctx.pend_load_reg = 5;
    ctx.pend_load_slack = 3;
    ctx.slack_reg = 0;

    psx_cyc_step(&ctx, 0);  // the delay slot: counts, then commits the credit
    EXPECT_EQ(s_pending_cycles, 1u);
    EXPECT_EQ(ctx.load_slack[5], 3);
    EXPECT_EQ(ctx.slack_reg, 5);
    EXPECT_EQ(ctx.last_load_reg, 5);
    EXPECT_EQ(ctx.pend_load_reg, 32);

    psx_cyc_step(&ctx, 1u << 6);  // overlaps
    psx_cyc_step(&ctx, 1u << 7);  // overlaps
    EXPECT_EQ(s_pending_cycles, 1u);
    EXPECT_EQ(ctx.load_slack[5], 1);

    psx_cyc_step(&ctx, 1u << 5);  // names register 5: consumes the last credit, then zeroes it
    EXPECT_EQ(s_pending_cycles, 1u);
    EXPECT_EQ(ctx.load_slack[5], 0);
    psx_cyc_step(&ctx, 1u << 5);  // credit gone: counts
    EXPECT_EQ(s_pending_cycles, 2u);
}

TEST_F(BridgeTest, InstructionNamingTheRegisterCancelsTheRestOfTheCredit) {
    ctx.load_slack[9] = 4;
    ctx.slack_reg = 9;
    psx_cyc_step(&ctx, 1u << 9);
    EXPECT_EQ(s_pending_cycles, 0u);  // consumed one credit
    EXPECT_EQ(ctx.load_slack[9], 0);  // and cancelled the rest
    psx_cyc_step(&ctx, 0);
    EXPECT_EQ(s_pending_cycles, 1u);
}

TEST_F(BridgeTest, MaskBitZeroChangesNoCredit) {
    ctx.load_slack[0] = 2;
    ctx.load_slack[4] = 2;
    ctx.slack_reg = 4;
    psx_cyc_step(&ctx, 1u);
    EXPECT_EQ(ctx.load_slack[0], 2);
    EXPECT_EQ(ctx.load_slack[4], 1);
}

TEST_F(BridgeTest, FullCounterIsHandedOverBeforeTheNextCycle) {
    s_pending_cycles = 0xFFFFFFFFu;
    psx_cyc_step(&ctx, 0);
    ASSERT_EQ(rec.of("add_cycles").size(), 1u);
    EXPECT_EQ(rec.of("add_cycles")[0].args[0], 0xFFFFFFFFu);
    EXPECT_EQ(s_pending_cycles, 1u);

    rec.table.add_cycles = nullptr;
    overlay_init(&rec.table);
    s_pending_cycles = 0xFFFFFFFFu;
    psx_cyc_step(&ctx, 0);
    EXPECT_EQ(s_pending_cycles, 1u);  // the full count is lost without a sink
}

TEST_F(BridgeTest, CreditIndicesOutsideTheTableStayInsideIt) {
    // A host that leaves slack_reg or pend_load_reg past the 33-entry table must not make
    // the step touch the bytes that follow it.
    ctx.slack_reg = 40;
    ctx.pend_load_reg = 200;
    ctx.pend_load_slack = 0x77;
    const uint8_t before_last = ctx.last_load_reg;
    (void)before_last;
    psx_cyc_step(&ctx, 0);
    EXPECT_EQ(s_pending_cycles, 1u);
    EXPECT_EQ(ctx.load_slack[32], 0x77);
    EXPECT_EQ(ctx.pend_load_slack, 0x77u);  // untouched
    EXPECT_EQ(ctx.last_load_reg, 32);
    EXPECT_EQ(ctx.pend_load_reg, 32);
}

// ---- flush and advance -------------------------------------------------------------------

TEST_F(BridgeTest, FlushHandsOverOnlyNonZeroCounts) {
    overlay_flush_cycles();
    EXPECT_TRUE(rec.of("add_cycles").empty());
    s_pending_cycles = 12;
    overlay_flush_cycles();
    EXPECT_EQ(rec.of("add_cycles"), (std::vector<Event>{{"add_cycles", {12}}}));
    EXPECT_EQ(s_pending_cycles, 0u);

    rec.table.add_cycles = nullptr;
    overlay_init(&rec.table);
    s_pending_cycles = 9;
    overlay_flush_cycles();
    EXPECT_EQ(s_pending_cycles, 0u);
}

TEST_F(BridgeTest, AdvanceCyclesSaturatesIntoTheSink) {
    struct Case {
        uint32_t pending, n;
        bool sink;
        uint32_t result;
        std::vector<Event> handed;
    };
    const Case cases[] = {
        {10, 5, true, 15, {}},
        {0xFFFFFFF0u, 0x0F, true, 0xFFFFFFFFu, {}},
        {0xFFFFFFF0u, 0x20, true, 0x20, {{"add_cycles", {0xFFFFFFF0u}}}},
        {0xFFFFFFF0u, 0x20, false, 0x20, {}},
    };
    const psx_cb_u32 sink = rec.table.add_cycles;
    for (const Case& c : cases) {
        rec.events.clear();
        rec.table.add_cycles = c.sink ? sink : nullptr;
        overlay_init(&rec.table);
        s_pending_cycles = c.pending;
        EXPECT_EQ(psx_advance_cycles(c.n), c.result);
        EXPECT_EQ(s_pending_cycles, c.result);
        EXPECT_EQ(rec.of("add_cycles"), c.handed);
    }
}

// ---- overlay_init ------------------------------------------------------------------------

TEST(OverlayInit, BailPointersTakeOnlyNonNullSlots) {
    static const psx_host_callbacks empty{};
    overlay_init(&empty);
    uint32_t* const d_call = g_psx_call_bail_p;
    uint64_t* const d_first = g_psx_bail_first_p;
    uint64_t* const d_resolved = g_psx_bail_resolved_p;
    ASSERT_NE(d_call, nullptr);
    ASSERT_NE(d_first, nullptr);
    ASSERT_NE(d_resolved, nullptr);

    uint64_t first = 0;
    psx_host_callbacks t{};
    t.bail_first_p = &first;
    overlay_init(&t);
    EXPECT_EQ(g_psx_call_bail_p, d_call);
    EXPECT_EQ(g_psx_bail_first_p, &first);
    EXPECT_EQ(g_psx_bail_resolved_p, d_resolved);

    overlay_init(&empty);  // a later table with nulls keeps the earlier pointers
    EXPECT_EQ(g_psx_bail_first_p, &first);
    EXPECT_EQ(overlay_abi(), 22u);
}

TEST(OverlayInit, CopiesTheWholeTable) {
    psx_host_callbacks t;
    std::memset(&t, 0xA5, sizeof t);
    t.call_bail_p = nullptr;
    t.bail_first_p = nullptr;
    t.bail_resolved_p = nullptr;
    overlay_init(&t);
    EXPECT_EQ(std::memcmp(&g_cbs, &t, sizeof t), 0);
    std::memset(&t, 0, sizeof t);  // the host's table is not read again
    EXPECT_NE(g_cbs.reserved43, nullptr);
    overlay_init(&t);
}

// ---- stubs: flush rule, slot and fallback ---------------------------------------------------

struct StubCase {
    const char* slot;          // event name the slot records
    bool flushes;              // pending cycles handed over before the slot
    std::function<void(psx_cpu_ctx*)> call;
    std::function<void(psx_host_callbacks&)> clear;   // null the slot
    std::function<void(Recorder&)> check_fallback;    // what the null slot does instead
};

TEST_F(BridgeTest, StubsFlushWhereTheHostClockMattersAndFallBackWhenNull) {
    static uint64_t result = 0;
    const std::vector<StubCase> cases = {
        {"check_interrupts_at", true, [](psx_cpu_ctx* c) { psx_check_interrupts_at(c, 0x80101234); },
         [](psx_host_callbacks& t) { t.check_interrupts_at = nullptr; },
         [](Recorder& r) { EXPECT_EQ(r.slots().back(), (Event{"check_interrupts", {}})); }},
        {"check_interrupts", true, [](psx_cpu_ctx* c) { psx_check_interrupts(c); }, nullptr, nullptr},
        {"dispatch_call", true, [](psx_cpu_ctx* c) { c->gpr[31] = 0x80100008; psx_dispatch_call(c, 0x80102000); }, nullptr,
         nullptr},
        {"unknown_dispatch", true, [](psx_cpu_ctx* c) { psx_unknown_dispatch(c, 1, 2); }, nullptr, nullptr},
        {"slice_block", true, [](psx_cpu_ctx* c) { result = static_cast<uint64_t>(psx_slice_block(c, 0x80100010, 3, 0)); },
         [](psx_host_callbacks& t) { t.slice_block = nullptr; }, [](Recorder&) { EXPECT_EQ(result, 0u); }},
        {"icache_fetch", true, [](psx_cpu_ctx* c) { psx_icache_fetch(c, 0x80100010); },
         [](psx_host_callbacks& t) { t.icache_fetch = nullptr; }, [](Recorder&) {}},
        {"load32", true, [](psx_cpu_ctx* c) { result = psx_cyc_load_word(c, 0x80000100, 4, 1u << 29); },
         [](psx_host_callbacks& t) { t.load32 = nullptr; }, [](Recorder&) { EXPECT_EQ(result, 0x44332211u); }},
        {"load16", true, [](psx_cpu_ctx* c) { result = psx_cyc_load_half(c, 0x80000102, 4, 1u << 29); },
         [](psx_host_callbacks& t) { t.load16 = nullptr; }, [](Recorder&) { EXPECT_EQ(result & 0xFFFF, 0x4433u); }},
        {"load8", true, [](psx_cpu_ctx* c) { result = psx_cyc_load_byte(c, 0x80000103, 4, 1u << 29); },
         [](psx_host_callbacks& t) { t.load8 = nullptr; }, [](Recorder&) { EXPECT_EQ(result & 0xFF, 0x44u); }},
        {"lwc2_read", true, [](psx_cpu_ctx* c) { result = psx_cyc_lwc2_read(c, 0x80000100); },
         [](psx_host_callbacks& t) { t.lwc2_read = nullptr; }, [](Recorder&) { EXPECT_EQ(result, 0x44332211u); }},
        {"muldiv_set", true, [](psx_cpu_ctx* c) { psx_muldiv_set(c, 37); },
         [](psx_host_callbacks& t) { t.muldiv_set = nullptr; }, [](Recorder&) {}},
        {"muldiv_stall", true, [](psx_cpu_ctx* c) { psx_muldiv_stall(c); },
         [](psx_host_callbacks& t) { t.muldiv_stall = nullptr; }, [](Recorder&) {}},
        {"mult_latency_s", false, [](psx_cpu_ctx*) { result = psx_mult_latency_s(-3); },
         [](psx_host_callbacks& t) { t.mult_latency_s = nullptr; }, [](Recorder&) { EXPECT_EQ(result, 0u); }},
        {"mult_latency_u", false, [](psx_cpu_ctx*) { result = psx_mult_latency_u(3); },
         [](psx_host_callbacks& t) { t.mult_latency_u = nullptr; }, [](Recorder&) { EXPECT_EQ(result, 0u); }},
        {"gte_stall", true, [](psx_cpu_ctx* c) { psx_gte_stall(c); },
         [](psx_host_callbacks& t) { t.gte_stall = nullptr; }, [](Recorder&) {}},
        {"gte_read", true, [](psx_cpu_ctx* c) { psx_gte_read(c, 8); },
         [](psx_host_callbacks& t) { t.gte_read = nullptr; }, [](Recorder&) {}},
        {"gte_execute", true, [](psx_cpu_ctx* c) { gte_execute(c, 0x180001); }, nullptr, nullptr},
        {"gte_read_data", true, [](psx_cpu_ctx* c) { gte_read_data(c, 0x107); }, nullptr, nullptr},
        {"gte_read_ctrl", true, [](psx_cpu_ctx* c) { gte_read_ctrl(c, 0x11F); }, nullptr, nullptr},
        {"gte_write_data", true, [](psx_cpu_ctx* c) { gte_write_data(c, 0x10D, 5); }, nullptr, nullptr},
        {"gte_write_ctrl", true, [](psx_cpu_ctx* c) { gte_write_ctrl(c, 0x104, 5); }, nullptr, nullptr},
        {"gte_precision_store_word", false, [](psx_cpu_ctx*) { gte_precision_store_word(0x1F800000, 0x116); },
         [](psx_host_callbacks& t) { t.gte_precision_store_word = nullptr; }, [](Recorder&) {}},
        {"syscall", true, [](psx_cpu_ctx* c) { psx_syscall(c, 0); }, nullptr, nullptr},
        {"native_bad_entry", true, [](psx_cpu_ctx* c) { psx_native_bad_entry(c, 0x80100000, 0x80100004); },
         [](psx_host_callbacks& t) { t.native_bad_entry = nullptr; }, [](Recorder&) {}},
        {"restore_state_escape", true, [](psx_cpu_ctx*) { psx_restore_state_escape(); },
         [](psx_host_callbacks& t) { t.restore_state_escape = nullptr; }, [](Recorder&) {}},
        {"rfe_mark_escape", true, [](psx_cpu_ctx*) { psx_rfe_mark_escape(); }, nullptr, nullptr},
        {"game_text_native_ok", false, [](psx_cpu_ctx*) { result = static_cast<uint64_t>(psx_game_text_native_ok(0x80100100)); },
         [](psx_host_callbacks& t) { t.game_text_native_ok = nullptr; }, [](Recorder&) { EXPECT_EQ(result, 0u); }},
        {"trace_call_entry", false, [](psx_cpu_ctx*) { debug_server_log_call_entry(0x80100000); },
         [](psx_host_callbacks& t) { t.trace_call_entry = nullptr; }, [](Recorder&) {}},
    };
    for (const StubCase& c : cases) {
        SCOPED_TRACE(c.slot);
        Recorder r;
        r.record_memory = false;
        r.w32(0x80000100, 0x44332211);
        overlay_init(&r.table);
        s_pending_cycles = 5;
        c.call(&r.ctx);
        const auto ev = r.slots();
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.back().name, c.slot);
        if (c.flushes) {
            ASSERT_EQ(ev.size(), 2u) << psxtest::to_string(ev);
            EXPECT_EQ(ev[0], (Event{"add_cycles", {5}}));
            EXPECT_EQ(s_pending_cycles, 0u);
        } else {
            EXPECT_EQ(ev.size(), 1u) << psxtest::to_string(ev);
            EXPECT_EQ(s_pending_cycles, 5u);
        }
        if (c.clear) {
            c.clear(r.table);
            overlay_init(&r.table);
            r.events.clear();
            s_pending_cycles = 0;
            c.call(&r.ctx);
            for (const Event& e : r.slots()) EXPECT_NE(e.name, c.slot);
            c.check_fallback(r);
        }
    }
    Recorder::current = &rec;
}

TEST_F(BridgeTest, GteRegisterNumbersAreCutToEightBits) {
    gte_write_data(&ctx, 0x10D, 7);
    gte_write_ctrl(&ctx, 0x21A, 8);
    gte_read_data(&ctx, 0x31F);
    gte_precision_store_word(0x1F800010, 0x116);
    EXPECT_EQ(rec.of("gte_write_data")[0].args, (std::vector<uint64_t>{0x0D, 7}));
    EXPECT_EQ(rec.of("gte_write_ctrl")[0].args, (std::vector<uint64_t>{0x1A, 8}));
    EXPECT_EQ(rec.of("gte_read_data")[0].args, (std::vector<uint64_t>{0x1F}));
    EXPECT_EQ(rec.of("gte_precision_store_word")[0].args, (std::vector<uint64_t>{0x1F800010, 0x16}));
}

TEST_F(BridgeTest, LoadSlotsGetTheDestinationAndBaseMask) {
    rec.w32(0x80000200, 0xCAFEF00D);
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x80000200, 8, 1u << 29), 0xCAFEF00Du);
    EXPECT_EQ(rec.of("load32")[0].args, (std::vector<uint64_t>{0x80000200, 8, 1u << 29}));
}

// ---- unaligned accesses ----------------------------------------------------------------------

TEST_F(BridgeTest, UnalignedLoadsMergeTheAlignedWord) {
    rec.w32(0x80000400, 0x44332211);
    struct Case {
        uint32_t a, lwl, lwr;
    };
    const uint32_t r = 0xAABBCCDD;
    const Case cases[] = {
        {0x80000400, 0x11BBCCDD, 0x44332211},
        {0x80000401, 0x2211CCDD, 0xAA443322},
        {0x80000402, 0x332211DD, 0xAABB4433},
        {0x80000403, 0x44332211, 0xAABBCC44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(psx_lwl(&ctx, c.a, r, 4, 1u << 29), c.lwl);
        EXPECT_EQ(psx_lwr(&ctx, c.a, r, 4, 1u << 29), c.lwr);
    }
    for (const Event& e : rec.of("load32")) EXPECT_EQ(e.args[0], 0x80000400u);  // aligned, timed
}

TEST_F(BridgeTest, LwlLwrPairReadsAnUnalignedWord) {
    const uint8_t bytes[8] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87};
    for (int i = 0; i < 8; ++i) rec.w8(0x80000500 + i, bytes[i]);
    for (uint32_t off = 0; off < 4; ++off) {
        const uint32_t a = 0x80000500 + off;
        uint32_t expect;
        std::memcpy(&expect, bytes + off, 4);
        uint32_t v = 0x5A5A5A5A;
        v = psx_lwr(&ctx, a, v, 2, 1u << 4);      // lwr rt, 0(base)
        v = psx_lwl(&ctx, a + 3, v, 2, 1u << 4);  // lwl rt, 3(base)
        EXPECT_EQ(v, expect) << "offset " << off;
    }
}

TEST_F(BridgeTest, UnalignedStoresMergeIntoTheAlignedWord) {
    struct Case {
        uint32_t a, swl, swr;
    };
    const uint32_t v = 0xAABBCCDD;
    const Case cases[] = {
        {0x80000600, 0x443322AA, 0xAABBCCDD},
        {0x80000601, 0x4433AABB, 0xBBCCDD11},
        {0x80000602, 0x44AABBCC, 0xCCDD2211},
        {0x80000603, 0xAABBCCDD, 0xDD332211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        rec.w32(0x80000600, 0x44332211);
        psx_swl(&ctx, c.a, v);
        EXPECT_EQ(rec.r32(0x80000600), c.swl);
        rec.w32(0x80000600, 0x44332211);
        psx_swr(&ctx, c.a, v);
        EXPECT_EQ(rec.r32(0x80000600), c.swr);
    }
    EXPECT_TRUE(rec.of("load32").empty());  // the merge read is untimed, through the context
}

// ---- widescreen hooks -------------------------------------------------------------------------

TEST_F(BridgeTest, WidescreenHooksForwardOrReproduceTheGuestValue) {
    struct Case {
        const char* name;
        std::function<int64_t()> call;
        int64_t with_slots;     // recorder slots add 1 to the value; margin slot answers 0
        int64_t without_slots;  // every slot null
    };
    const std::vector<Case> cases = {
        {"backdrop_x", [] { return psx_ws_backdrop_x(0x18000); }, 0x18001, -0x8000},
        {"x_margin", [] { return psx_ws_x_margin(); }, 0, 0},
        {"backdrop_value", [] { return psx_ws_backdrop_value(5); }, 6, 5},
        {"player_x_bound", [] { return psx_ws_player_x_bound(5); }, 6, 5},
        {"depth_bound", [] { return psx_ws_depth_bound(5); }, 6, 5},
        {"plane_nx", [] { return psx_ws_plane_nx(5); }, 6, 5},
        {"xclip_bound", [] { return psx_ws_xclip_bound(5); }, 6, 5},
        {"cull_keep_result", [] { return psx_ws_cull_keep_result(5); }, 6, 5},
        {"aspect_cone_result", [] { return psx_ws_aspect_cone_result(9, 5); }, 6, 5},
        {"angle_widen", [] { return psx_ws_angle_widen(5); }, 6, 5},
        {"cull_sltiu", [] { return psx_ws_cull_sltiu(0xFFFF, 10); }, 0, 0},  // -1 unsigned is huge
        {"cull_sltiu small", [] { return psx_ws_cull_sltiu(3, 10); }, 1, 1},
        {"cull_slti", [] { return psx_ws_cull_slti(-4, -3); }, 1, 1},
        {"cull_slti_lower", [] { return psx_ws_cull_slti_lower(-5, 0xFFFC); }, 1, 1},
        {"cull_bltz", [] { return psx_ws_cull_bltz(-1); }, 1, 1},
        {"cull_vxrange", [] { return psx_ws_cull_vxrange(0x10005, 6); }, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.with_slots) << c.name;
    static const psx_host_callbacks empty{};
    overlay_init(&empty);
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.without_slots) << c.name << " (null slots)";
}

TEST_F(BridgeTest, WidescreenCullHooksApplyTheMargin) {
    rec.table.ws_x_margin = [] { return int32_t{16}; };
    overlay_init(&rec.table);
    EXPECT_EQ(psx_ws_cull_bltz(-10), 0u);           // -10 < -16 is false
    EXPECT_EQ(psx_ws_cull_slti(20, 10), 1u);        // 20 < 26
    EXPECT_EQ(psx_ws_cull_slti_lower(-10, 0), 0u);  // -10 < -16 is false
    EXPECT_EQ(psx_ws_cull_sltiu(-10, 0), 1u);       // 6 < 32
    EXPECT_EQ(psx_ws_cull_vxrange(-10, 0), 1u);     // 6 < 32
}

}  // namespace
