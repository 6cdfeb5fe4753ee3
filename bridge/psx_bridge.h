// The runtime bridge every module carries: module globals, cycle accounting and the
// stubs through which translated code reaches the host's callback table.
//
// Everything here is module-internal (hidden); the only exports of a module are
// overlay_abi, overlay_init, overlay_flush_cycles, overlay_pair_id and its func_ entries.
// The step and the flush are inline so that translated code pays no call for them in
// the common case.
#pragma once

#include "psx_abi.h"

#define PSX_HIDDEN __attribute__((visibility("hidden")))
#define PSX_EXPORT __attribute__((visibility("default"), used))
#define PSX_INLINE inline __attribute__((always_inline))

extern "C" {

// Module globals (one set per loaded module). g_cbs is the host's table as overlay_init
// received it, with every optional slot the host left empty (but the load slots) filled by
// a module function doing what the empty slot means, so that translated code calls each
// slot without testing it first.
PSX_HIDDEN extern uint32_t s_pending_cycles;
PSX_HIDDEN extern psx_host_callbacks g_cbs;
PSX_HIDDEN extern uint32_t g_debug_last_store_pc;
extern uint32_t* g_psx_call_bail_p;
extern uint64_t* g_psx_bail_first_p;
extern uint64_t* g_psx_bail_resolved_p;

// Exports (defined once in psx_bridge.cpp, except overlay_pair_id, which each module's
// generated identity file defines).
PSX_EXPORT uint32_t overlay_abi(void);
PSX_EXPORT void overlay_init(const psx_host_callbacks* table);
PSX_EXPORT void overlay_flush_cycles(void);
PSX_EXPORT uint64_t overlay_pair_id(void);

// Out-of-line slow path of the timing step: the pending counter is full.
PSX_HIDDEN void psx_cyc_saturated(void);

// ---- cycle accounting ------------------------------------------------------------

// Hands the pending cycles to the host's cycle sink (dropped when the sink is null).
PSX_HIDDEN PSX_INLINE void psx_flush_cycles(void) {
    uint32_t n = s_pending_cycles;
    if (n != 0) {
        s_pending_cycles = 0;
        g_cbs.add_cycles(n);
    }
}

// Timing step of one instruction. mask has bit n set for every general register the
// instruction names; bit 0 has no effect. Credit indices that the host left outside
// the 33-entry credit table are taken as entry 32 (no register), so a bad index can
// never reach past the table.
PSX_HIDDEN PSX_INLINE void psx_cyc_step_inline(psx_cpu_ctx* ctx, uint32_t mask) {
    uint8_t* slack = ctx->load_slack;
    uint32_t k = ctx->slack_reg;
    if (k > PSX_NO_LOAD_REG) k = PSX_NO_LOAD_REG;
    if (slack[k] != 0) {
        --slack[k];
    } else if (s_pending_cycles != 0xFFFFFFFFu) {
        ++s_pending_cycles;
    } else {
        psx_cyc_saturated();
    }
    for (uint32_t m = mask & ~1u; m != 0; m &= m - 1) slack[__builtin_ctz(m)] = 0;
    uint32_t d = ctx->pend_load_reg;
    if (d > PSX_NO_LOAD_REG) d = PSX_NO_LOAD_REG;
    slack[d] = static_cast<uint8_t>(ctx->pend_load_slack);
    ctx->slack_reg = static_cast<uint8_t>(ctx->slack_reg | (d & 31));
    ctx->last_load_reg = static_cast<uint8_t>(d);
    ctx->pend_load_reg = PSX_NO_LOAD_REG;
}

PSX_HIDDEN void psx_cyc_step(psx_cpu_ctx* ctx, uint32_t mask);
PSX_HIDDEN uint32_t psx_advance_cycles(uint32_t n);

// Translated code keeps the timing steps in locals between host calls (Cpu in
// psx_routine.h) and writes only their effect on the context before each host call, which
// is exact while the module's timing state is settled: nothing pending to commit, no credit
// at the entry slack_reg names, the last step's commit of "nothing pending" done, the
// counter far from full; a load's credit that translated code follows itself is the one
// exception. Otherwise the module is in slow mode until the state settles again: every
// hand-over's call of the cycle sink then reaches the module's own slow sink, which looks
// up the registers the run's steps named (recorded beside the call site), puts back the
// credits the inline zeroes took, runs the steps on the context out of line and hands the
// count to the host's sink.
//
// A run's steps as one word: their number in the low PSX_STEP_COUNT_BITS bits and, from
// there on, PSX_STEP_BITS for each step: the registers it names as three 5-bit numbers (0
// for none: r0 has no credit to lose; a register named twice is zeroed once).
enum : uint32_t { PSX_STEP_COUNT_BITS = 3, PSX_STEP_BITS = 15 };

// Runs of steps in locals are at most four long (every 16-byte line starts with a host
// call), and a host call that does not flush is followed by at most a few more runs before
// one that does, so a count at most this high cannot fill up before the next hand-over.
#define PSX_COUNT_FAR_FROM_FULL (0xFFFFFFFFu - 0x10000u)

PSX_HIDDEN extern uint8_t s_psx_slow;           // 1 in slow mode
PSX_HIDDEN extern psx_cb_u32 g_psx_step_sink;   // the sink hand-overs call: the host's, or the slow sink

// Leaves slow mode: hand-overs call the host's sink again.
PSX_HIDDEN PSX_INLINE void psx_leave_slow(void) {
    s_psx_slow = 0;
    g_psx_step_sink = g_cbs.add_cycles;
}

// The shape a load slot usually leaves: its own step done and the count handed over, nothing
// at slack_reg 0, the loaded register rt (not r0) pending; and `also` 0. One test of the
// fields together: this runs after every load.
PSX_HIDDEN PSX_INLINE bool psx_usual_load_shape(const psx_cpu_ctx* ctx, uint32_t rt, uint32_t also) {
    // slack_reg and pend_load_reg as one word with their neighbours load_slack[32] and
    // last_load_reg, which the shape leaves free.
    static_assert(offsetof(psx_cpu_ctx, slack_reg) == offsetof(psx_cpu_ctx, load_slack) + 33 &&
                  offsetof(psx_cpu_ctx, pend_load_reg) == offsetof(psx_cpu_ctx, slack_reg) + 2);
    const uint8_t mask_bytes[4] = {0, 0xFF, 0, 0xFF}, want_bytes[4] = {0, 0, 0, static_cast<uint8_t>(rt)};
    uint32_t word, mask, want;
    __builtin_memcpy(&word, &ctx->load_slack[PSX_NO_LOAD_REG], 4);
    __builtin_memcpy(&mask, mask_bytes, 4);
    __builtin_memcpy(&want, want_bytes, 4);
    return rt != 0 && (((word & mask) ^ want) | ctx->load_slack[0] | s_pending_cycles | also) == 0;
}
// After a load slot that left another shape, or in slow mode: true (and slow mode ends) when
// the shape is the usual one, which the steps after the load follow inline; else slow mode
// from the state the slot left. The hand-over before the slot ran the steps so far out of line,
// so the context is exact, and the slot's own step and commit leave nothing of the earlier
// state that the steps to come would see.
PSX_HIDDEN bool psx_load_shape(psx_cpu_ctx* ctx, uint32_t rt);

// Entry to a routine: hands over what the counter holds and sets or leaves slow mode.
PSX_HIDDEN void psx_timing_entry(psx_cpu_ctx* ctx);
// 1 while a routine of this module runs. A routine started while one runs (chained
// natively, or inside a host call of the running one: an interrupt the host delivers inside
// an interrupt check, whose routines may be this module's own, as the front end's interrupt
// handler is) runs through psx_run_inside: its entry and exits set slow mode and the kept
// credits for its own timing state, so the running routine's are kept and given back when
// it ends. The host returns from the call with the context ready for the running routine.
PSX_HIDDEN extern uint8_t s_psx_running;
PSX_HIDDEN void psx_run_inside(void (*run)(psx_cpu_ctx*, uint32_t, uint32_t), psx_cpu_ctx* ctx, uint32_t pc,
                               uint32_t expected);
// The load fields changed outside the steps (a load slot left another shape, mfc0), or a
// load's credit followed inline is still open where translated code stops following it:
// slow mode from the context's present state.
PSX_HIDDEN void psx_enter_slow(psx_cpu_ctx* ctx);
// Slow mode, before a host call that does not flush or where paths meet: the run's steps
// out of line (n: the inline count, the steps plus the adjustment). Returns the pending
// count, which the caller keeps.
PSX_HIDDEN uint32_t psx_slow_steps(psx_cpu_ctx* ctx, uint32_t n, uint64_t steps);

// The hand-over's call of the sink with the pending count n, the run's steps recorded
// beside the call (section psx_step_sites: the call's return address relative to the
// entry, then the steps word) for the slow sink to find.
// Where the steps are not known at compile time (native code whose paths, taking different
// steps, meet again between two host calls), the sink is called through psx_sink_steps_known.
PSX_HIDDEN void psx_sink_steps_known(uint32_t n, uint64_t steps);
PSX_HIDDEN PSX_INLINE void psx_sink_steps(uint32_t n, uint64_t steps) {
#if defined(__x86_64__)
    // The recorded call: in the settled module it is the plain call of the host's sink.
    if (!__builtin_constant_p(steps)) {
        psx_sink_steps_known(n, steps);
        return;
    }
    uint64_t arg = n;
    __asm__ volatile(
        "call *%[sink]\n"
        "1:\n\t"
        ".pushsection psx_step_sites,\"a\",@progbits\n\t"
        ".p2align 2\n\t"
        ".long 1b - .\n\t"
        ".long %c[lo]\n\t"
        ".long %c[hi]\n\t"
        ".popsection"
        : "+D"(arg)
        : [sink] "m"(g_psx_step_sink), [lo] "i"(static_cast<uint32_t>(steps)),
          [hi] "i"(static_cast<uint32_t>(steps >> 32))
        : "rax", "rcx", "rdx", "rsi", "r8", "r9", "r10", "r11", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4",
          "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15",
          "memory", "cc");
#else
    // Elsewhere the steps go along with the count where slow mode needs them.
    if (s_psx_slow) psx_sink_steps_known(n, steps);
    else g_psx_step_sink(n);
#endif
}

// ---- interrupts, time slice, instruction cache -----------------------------------

PSX_HIDDEN inline void psx_check_interrupts_at(psx_cpu_ctx* ctx, uint32_t pc) {
    psx_flush_cycles();
    g_cbs.check_interrupts_at(ctx, pc);
}

PSX_HIDDEN inline void psx_check_interrupts(psx_cpu_ctx* ctx) {
    psx_flush_cycles();
    g_cbs.check_interrupts(ctx);
}

PSX_HIDDEN inline void psx_dispatch_call(psx_cpu_ctx* ctx, uint32_t target) {
    psx_flush_cycles();
    g_cbs.dispatch_call(ctx, target, ctx->gpr[31]);
}

PSX_HIDDEN inline void psx_unknown_dispatch(psx_cpu_ctx* ctx, uint32_t a, uint32_t b) {
    psx_flush_cycles();
    g_cbs.unknown_dispatch(ctx, a, b);
}

PSX_HIDDEN inline int psx_slice_block(psx_cpu_ctx* ctx, uint32_t block_pc, uint32_t count, uint32_t flag) {
    psx_flush_cycles();
    return g_cbs.slice_block(ctx, block_pc, count, flag);
}

PSX_HIDDEN inline void psx_icache_fetch(psx_cpu_ctx* ctx, uint32_t pc) {
    psx_flush_cycles();
    g_cbs.icache_fetch(ctx, pc);
}

// ---- loads -------------------------------------------------------------------------

PSX_HIDDEN inline uint32_t psx_cyc_load_word(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t base_mask) {
    psx_flush_cycles();
    return g_cbs.load32 ? g_cbs.load32(ctx, addr, rt, base_mask) : ctx->read32(addr);
}

PSX_HIDDEN inline uint32_t psx_cyc_load_half(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t base_mask) {
    psx_flush_cycles();
    return g_cbs.load16 ? g_cbs.load16(ctx, addr, rt, base_mask) : ctx->read16(addr);
}

PSX_HIDDEN inline uint32_t psx_cyc_load_byte(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t base_mask) {
    psx_flush_cycles();
    return g_cbs.load8 ? g_cbs.load8(ctx, addr, rt, base_mask) : ctx->read8(addr);
}

PSX_HIDDEN inline uint32_t psx_cyc_lwc2_read(psx_cpu_ctx* ctx, uint32_t addr) {
    psx_flush_cycles();
    return g_cbs.lwc2_read(ctx, addr);
}

// Unaligned accesses (little-endian). The word is always the aligned word at a & ~3: an
// unaligned load merges it (w) into the register's old value r.
PSX_HIDDEN PSX_INLINE uint32_t psx_lwl_merge(uint32_t a, uint32_t r, uint32_t w) {
    const uint32_t b = 8 * (a & 3);
    return (r & (0x00FFFFFFu >> b)) | (w << (24 - b));
}
PSX_HIDDEN PSX_INLINE uint32_t psx_lwr_merge(uint32_t a, uint32_t r, uint32_t w) {
    const uint32_t b = 8 * (a & 3);
    return (r & ~(0xFFFFFFFFu >> b)) | (w >> b);
}
PSX_HIDDEN inline uint32_t psx_lwl(psx_cpu_ctx* ctx, uint32_t a, uint32_t r, uint32_t rt, uint32_t base_mask) {
    return psx_lwl_merge(a, r, psx_cyc_load_word(ctx, a & ~3u, rt, base_mask));
}
PSX_HIDDEN inline uint32_t psx_lwr(psx_cpu_ctx* ctx, uint32_t a, uint32_t r, uint32_t rt, uint32_t base_mask) {
    return psx_lwr_merge(a, r, psx_cyc_load_word(ctx, a & ~3u, rt, base_mask));
}
PSX_HIDDEN void psx_swl(psx_cpu_ctx* ctx, uint32_t a, uint32_t v);
PSX_HIDDEN void psx_swr(psx_cpu_ctx* ctx, uint32_t a, uint32_t v);

// ---- multiply/divide ---------------------------------------------------------------

PSX_HIDDEN inline void psx_muldiv_set(psx_cpu_ctx* ctx, uint32_t cycles) {
    psx_flush_cycles();
    g_cbs.muldiv_set(ctx, cycles);
}

PSX_HIDDEN inline void psx_muldiv_stall(psx_cpu_ctx* ctx) {
    psx_flush_cycles();
    g_cbs.muldiv_stall(ctx);
}

PSX_HIDDEN inline uint32_t psx_mult_latency_s(int64_t rs) {
    return g_cbs.mult_latency_s(rs, 0);
}

PSX_HIDDEN inline uint32_t psx_mult_latency_u(uint64_t rs) {
    return g_cbs.mult_latency_u(rs, 0);
}

// ---- GTE ---------------------------------------------------------------------------

PSX_HIDDEN inline void psx_gte_stall(psx_cpu_ctx* ctx) {
    psx_flush_cycles();
    g_cbs.gte_stall(ctx);
}

PSX_HIDDEN inline void psx_gte_read(psx_cpu_ctx* ctx, uint32_t dest_reg) {
    psx_flush_cycles();
    g_cbs.gte_read(ctx, dest_reg);
}

PSX_HIDDEN inline void gte_execute(psx_cpu_ctx* ctx, uint32_t command) {
    psx_flush_cycles();
    g_cbs.gte_execute(ctx, command);
}

PSX_HIDDEN inline uint32_t gte_read_data(psx_cpu_ctx* ctx, uint32_t reg) {
    psx_flush_cycles();
    return g_cbs.gte_read_data(ctx, static_cast<uint8_t>(reg));
}

PSX_HIDDEN inline uint32_t gte_read_ctrl(psx_cpu_ctx* ctx, uint32_t reg) {
    psx_flush_cycles();
    return g_cbs.gte_read_ctrl(ctx, static_cast<uint8_t>(reg));
}

PSX_HIDDEN inline void gte_write_data(psx_cpu_ctx* ctx, uint32_t reg, uint32_t value) {
    psx_flush_cycles();
    g_cbs.gte_write_data(ctx, static_cast<uint8_t>(reg), value);
}

PSX_HIDDEN inline void gte_write_ctrl(psx_cpu_ctx* ctx, uint32_t reg, uint32_t value) {
    psx_flush_cycles();
    g_cbs.gte_write_ctrl(ctx, static_cast<uint8_t>(reg), value);
}

PSX_HIDDEN inline void gte_precision_store_word(uint32_t addr, uint32_t reg) {
    g_cbs.gte_precision_store_word(addr, static_cast<uint8_t>(reg));
}

// ---- system calls, diagnostics, escapes, chaining ----------------------------------

PSX_HIDDEN inline void psx_syscall(psx_cpu_ctx* ctx, uint32_t code) {
    psx_flush_cycles();
    g_cbs.syscall(ctx, code);
}

PSX_HIDDEN inline void psx_native_bad_entry(psx_cpu_ctx* ctx, uint32_t expected, uint32_t received) {
    psx_flush_cycles();
    g_cbs.native_bad_entry(ctx, expected, received);
}

PSX_HIDDEN inline void psx_restore_state_escape(void) {
    psx_flush_cycles();
    g_cbs.restore_state_escape();
}

PSX_HIDDEN inline void psx_rfe_mark_escape(void) {
    psx_flush_cycles();
    g_cbs.rfe_mark_escape();
}

PSX_HIDDEN inline int psx_game_text_native_ok(uint32_t pc) {
    return g_cbs.game_text_native_ok(pc);
}

PSX_HIDDEN inline void debug_server_log_call_entry(uint32_t pc) {
    g_cbs.trace_call_entry(pc);
}

// ---- widescreen hooks (reached by no translated code) -------------------------------

PSX_HIDDEN int32_t psx_ws_backdrop_x(int32_t x);
PSX_HIDDEN int32_t psx_ws_x_margin(void);
PSX_HIDDEN uint32_t psx_ws_cull_sltiu(int32_t a, int32_t b);
PSX_HIDDEN uint32_t psx_ws_cull_slti(int32_t a, int32_t b);
PSX_HIDDEN uint32_t psx_ws_cull_slti_lower(int32_t a, int32_t b);
PSX_HIDDEN uint32_t psx_ws_cull_bltz(int32_t a);
PSX_HIDDEN uint32_t psx_ws_cull_vxrange(int32_t a, int32_t b);
PSX_HIDDEN void psx_ws_sprite_tag(uint32_t packet);
PSX_HIDDEN int32_t psx_ws_backdrop_value(int32_t v);
PSX_HIDDEN int32_t psx_ws_player_x_bound(int32_t v);
PSX_HIDDEN int32_t psx_ws_depth_bound(int32_t v);
PSX_HIDDEN int32_t psx_ws_plane_nx(int32_t v);
PSX_HIDDEN int32_t psx_ws_xclip_bound(int32_t v);
PSX_HIDDEN int32_t psx_ws_cull_keep_result(int32_t v);
PSX_HIDDEN int32_t psx_ws_aspect_cone_result(int32_t a, int32_t v);
PSX_HIDDEN int32_t psx_ws_angle_widen(int32_t v);

}  // extern "C"
